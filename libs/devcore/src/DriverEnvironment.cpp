#include <devcore/DriverEnvironment.h>

DriverEnvironment::DriverEnvironment() = default;
DriverEnvironment::DriverEnvironment(const DriverEnvironment& other) = default;
DriverEnvironment& DriverEnvironment::operator=(const DriverEnvironment& other) = default;
DriverEnvironment::~DriverEnvironment() = default;

String DriverEnvironment::ConfigPath() const
{
    return m_config_path;
}

void DriverEnvironment::SetConfigPath(const String& path)
{
    m_config_path = path;
}

String DriverEnvironment::DataPath() const
{
    return m_data_path;
}

void DriverEnvironment::SetDataPath(const String& path)
{
    m_data_path = path;
}

String DriverEnvironment::JobName() const
{
    return m_job_name;
}

void DriverEnvironment::SetJobName(const String& name)
{
    m_job_name = name;
}

String DriverEnvironment::NMEALogPath() const
{
    return m_nmea_log_path;
}

void DriverEnvironment::SetNMEALogPath(const String& path)
{
    m_nmea_log_path = path;
}
