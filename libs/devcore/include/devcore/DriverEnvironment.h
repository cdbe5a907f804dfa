#pragma once
// The process-wide settings that the main program gives the drivers: the
// folder of instrument configuration files, the data folder, the name of the
// open job and the folder of NMEA log files. One instance, g_environment, is
// created on first use and lives until the library is unloaded.
//
// The main program sets the values while driver threads read them, so every
// accessor works on a copy taken under the object's lock.

#include <basekit/Errors.h>
#include <basekit/String.h>
#include <mutex>

class DriverEnvironment
{
public:
    DriverEnvironment();
    DriverEnvironment(const DriverEnvironment& other);
    DriverEnvironment& operator=(const DriverEnvironment& other);
    ~DriverEnvironment();

    String ConfigPath() const;
    void SetConfigPath(const String& path);
    String DataPath() const;
    void SetDataPath(const String& path);
    String JobName() const;
    void SetJobName(const String& name);
    // A log file's full name is this path directly followed by the file name
    // (no separator is added).
    String NMEALogPath() const;
    void SetNMEALogPath(const String& path);

private:
    mutable std::mutex m_lock;
    String m_config_path;
    String m_data_path;
    String m_job_name;
    String m_nmea_log_path;
};

extern autocreate_ptr<DriverEnvironment> g_environment;
