#include <devcore/DriverEnvironment.h>

DriverEnvironment::DriverEnvironment() = default;

DriverEnvironment::DriverEnvironment(const DriverEnvironment& other)
{
    std::lock_guard<std::mutex> lock(other.m_lock);
    m_config_path = other.m_config_path;
    m_data_path = other.m_data_path;
    m_job_name = other.m_job_name;
    m_nmea_log_path = other.m_nmea_log_path;
}

DriverEnvironment& DriverEnvironment::operator=(const DriverEnvironment& other)
{
    if (this != &other)
    {
        std::scoped_lock lock(m_lock, other.m_lock);
        m_config_path = other.m_config_path;
        m_data_path = other.m_data_path;
        m_job_name = other.m_job_name;
        m_nmea_log_path = other.m_nmea_log_path;
    }
    return *this;
}

DriverEnvironment::~DriverEnvironment() = default;

String DriverEnvironment::ConfigPath() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_config_path;
}

void DriverEnvironment::SetConfigPath(const String& path)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_config_path = path;
}

String DriverEnvironment::DataPath() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_data_path;
}

void DriverEnvironment::SetDataPath(const String& path)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_data_path = path;
}

String DriverEnvironment::JobName() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_job_name;
}

void DriverEnvironment::SetJobName(const String& name)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_job_name = name;
}

String DriverEnvironment::NMEALogPath() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_nmea_log_path;
}

void DriverEnvironment::SetNMEALogPath(const String& path)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_nmea_log_path = path;
}
