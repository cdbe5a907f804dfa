#include <basekit/DebugLog.h>
#include <core/instruments/DriverFactory.h>
#include <core/instruments/GPSDriverController.h>

GPSDriverController::GPSDriverController()
{
    m_controller_settings.instrument_type = MAKE_GNSS_SIMULATION;
    m_controller_settings.model = 0;
}

GPSDriverController::~GPSDriverController()
{
    m_gps_settings = nullptr;
    ReleaseDriver();
}

void GPSDriverController::FetchSettingsPointer()
{
    m_gps_settings = nullptr;
    if (m_driver && m_driver->AcceptsCommand(CMD_GET_GPS_SETTINGS_POINTER))
    {
        GPSSettings* pointer = nullptr;
        if (m_driver->ProcessCommand(CMD_GET_GPS_SETTINGS_POINTER, &pointer) == 0)
            m_gps_settings = pointer;
    }
}

ErrorID GPSDriverController::Select(const ControllerSettings& settings)
{
    ErrorID result = PositionDriverController::Select(settings);
    FetchSettingsPointer();
    return result;
}

bool GPSDriverController::CreateSimulationDriver()
{
    m_controller_settings.instrument_type = MAKE_GNSS_SIMULATION;
    m_controller_settings.model = 0;
    m_driver = CreatePositionDriver(MAKE_GNSS_SIMULATION, 0);
    FetchSettingsPointer();
    return m_driver != nullptr;
}

void GPSDriverController::ReleaseDriver()
{
    m_gps_settings = nullptr;
    PositionDriverController::ReleaseDriver();
}

GPSSettings& GPSDriverController::GetGPSSettings()
{
    if (m_driver && m_gps_settings)
        return *m_gps_settings;
    if (g_debug->IsDebugLoggingOn(NOT_SPECIFIED))
        g_debug->WriteDebugComment(NOT_SPECIFIED,
                                   "GPSDriverController::GetGPSSettings Driver not created !!");
    static GPSSettings spare;
    Initialize(spare);
    return spare;
}

ErrorID GPSDriverController::ApplyGPSControllerSettings(const GPSControllerSettings& settings)
{
    m_gps_controller_settings = settings;
    return 0;
}

ErrorID GPSDriverController::SendGPSSettings(const GPSSettings& settings)
{
    if (!m_driver)
        return ErrorString(20);
    if (m_driver->AcceptsCommand(CMD_SET_14_PARAM_DATUM_SHIFT))
        m_driver->ProcessCommand(CMD_SET_14_PARAM_DATUM_SHIFT, &m_gps_controller_settings.m_ds14, 0);
    if (m_driver->AcceptsCommand(CMD_SET_IGNORE_SENSOR_MOTION))
        m_driver->ProcessCommand(CMD_SET_IGNORE_SENSOR_MOTION,
                                 !m_gps_controller_settings.m_check_for_unit_motion);
    return m_driver->ProcessCommand(CMD_SET_GPS_SETTINGS, &settings);
}
