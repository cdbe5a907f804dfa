#include <gps/satlab/SatlabModelDrivers.h>

namespace SatlabGPS
{
SatlabSL800GPSDriver::SatlabSL800GPSDriver(const DoDynObjectInfo& info) : SatlabGPSDriver(info)
{
    m_name = L"SL800";
    m_internal_antenna_manufacturer = L"SatLab";
    m_internal_antenna_model = L"SLGSL800        NONE";
    for (GPSOptions* options : {&m_base_options, &m_rover_options})
    {
        options->m_supports_tilt = false;
        options->m_imu_tilt = false;
    }
}

SatlabSL800GPSDriver::~SatlabSL800GPSDriver() = default;

SatlabSL900GPSDriver::SatlabSL900GPSDriver(const DoDynObjectInfo& info) : SatlabGPSDriver(info)
{
    m_name = L"SL900";
    m_internal_antenna_manufacturer = L"SLG";
    m_internal_antenna_model = L"SLGSL900        NONE";
    SetTiltCapabilities(true, true, 2244);
}

SatlabSL900GPSDriver::~SatlabSL900GPSDriver() = default;

SatlabSL700GPSDriver::SatlabSL700GPSDriver(const DoDynObjectInfo& info) : SatlabSL900GPSDriver(info)
{
    m_name = L"SL700";
    m_internal_antenna_manufacturer = L"SLG";
    m_internal_antenna_model = L"SLGSL700        NONE";
    SetTiltCapabilities(false, false, 0);
}

SatlabSL700GPSDriver::~SatlabSL700GPSDriver() = default;

HiTargetiRTK5Driver::HiTargetiRTK5Driver(const DoDynObjectInfo& info) : SatlabGPSDriver(info)
{
    m_name = L"iRTK5";
    m_internal_antenna_manufacturer = L"Hi-Target";
    m_internal_antenna_model = L"HITRTK5         NONE";
    SetTiltCapabilities(true, true, 2244);
}

HiTargetiRTK5Driver::~HiTargetiRTK5Driver() = default;

ErrorID HiTargetiRTK5Driver::StartStream(MessageType type, StatusReport* report)
{
    return SatlabGPSDriver::StartStream(type, report);
}

ErrorID HiTargetiRTK5Driver::KickstartDriver(StatusReport*)
{
    return 0;
}
} // namespace SatlabGPS
