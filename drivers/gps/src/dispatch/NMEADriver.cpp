#include <gps/dispatch/NMEADriver.h>

namespace
{
bool RefusedByPlainNMEA(CommandType type)
{
    return type == CMD_POWER_ON || type == CMD_POWER_OFF || type == CMD_RESET ||
           type == CMD_GET_GPS_BASE_OPTIONS;
}

void ClearRadioList(InternalRadio* radios)
{
    for (int i = 0; i < GPS_OPTIONS_RADIO_COUNT; ++i)
        radios[i] = INTERNAL_RADIO_END;
}
} // namespace

NMEADriver::NMEADriver(const DoDynObjectInfo& info, IProtocol* protocol) : NMEABase(info, protocol) {}

NMEADriver::~NMEADriver() = default;

bool NMEADriver::AcceptsCommand(CommandType type)
{
    if (static_cast<int>(type) >= 0 && RefusedByPlainNMEA(type))
        return false;
    return NMEABase::AcceptsCommand(type);
}

NMEADGPSDriver::NMEADGPSDriver(const DoDynObjectInfo& info, IProtocol* protocol) : NMEABase(info, protocol)
{
    for (auto& type : m_rover_options.m_rtk_types)
        type = RTK_TYPE_END;
    m_rover_options.m_rtk_types[0] = RTK_RTCM_V3_1;
    m_rover_options.m_rtk_types[1] = RTK_AUTO;
    m_rover_options.m_rtk_ports = PORT_DATA;
    m_gps_settings.m_rtk_port.m_port = PORT_DATA;
    m_gps_defaults.m_rtk_port.m_port = PORT_DATA;
}

NMEADGPSDriver::~NMEADGPSDriver() = default;

bool NMEADGPSDriver::AcceptsCommand(CommandType type)
{
    if (type == CMD_SEND_RTK_TO_ROVER)
        return true;
    if (static_cast<int>(type) >= 0 && RefusedByPlainNMEA(type))
        return false;
    return NMEABase::AcceptsCommand(type);
}

EmlidReach::EmlidReach(const DoDynObjectInfo& info, IProtocol* protocol) : NMEADGPSDriver(info, protocol)
{
    m_com_options.m_categories = 2;
    // Not offered as a base: no correction port of its own.
    m_base_options.m_baud_rates = 0;
    m_base_options.m_rtk_ports = 0;
    m_internal_antenna_manufacturer = L"Emlid";
    m_internal_antenna_model = L"Reach RS";
}

EmlidReach::~EmlidReach() = default;

EmlidRS2::EmlidRS2(const DoDynObjectInfo& info, IProtocol* protocol) : EmlidReach(info, protocol)
{
    m_internal_antenna_manufacturer = L"Emlid";
    m_internal_antenna_model = L"Reach RS2";
}

EmlidRS2::~EmlidRS2() = default;

MarxActUni::MarxActUni(const DoDynObjectInfo& info, IProtocol* protocol) : NMEADGPSDriver(info, protocol)
{
    m_internal_antenna_manufacturer = L"MarXact";
    m_internal_antenna_model = L"UNI";
}

MarxActUni::~MarxActUni() = default;

NMEADriverWithHeading::NMEADriverWithHeading(const DoDynObjectInfo& info, IProtocol* protocol)
    : NMEABase(info, protocol)
{
    m_rover_options.m_heading = 2;
}

NMEADriverWithHeading::~NMEADriverWithHeading() = default;

bool NMEADriverWithHeading::AcceptsCommand(CommandType type)
{
    if (static_cast<int>(type) >= 0 && RefusedByPlainNMEA(type))
        return false;
    return NMEABase::AcceptsCommand(type);
}

SIMComSIM68Driver::SIMComSIM68Driver(const DoDynObjectInfo& info, IProtocol* protocol)
    : NMEABase(info, protocol)
{
}

SIMComSIM68Driver::~SIMComSIM68Driver() = default;

bool SIMComSIM68Driver::AcceptsCommand(CommandType type)
{
    if (type == CMD_POWER_ON || type == CMD_POWER_OFF || type == CMD_GET_GPS_BASE_OPTIONS)
        return false;
    return NMEABase::AcceptsCommand(type);
}

QMiniM3Driver::QMiniM3Driver(const DoDynObjectInfo& info, IProtocol* protocol)
    : SIMComSIM68Driver(info, protocol)
{
    m_com_defaults.m_port = PORT_COM3;
    m_com_defaults.m_baud = BAUD_19200;
    m_com_options.m_categories = 1;
    m_com_options.m_baud_rates = BAUD_19200;
    for (GPSOptions* options : {&m_base_options, &m_rover_options})
    {
        options->m_rtk_ports = 0;
        ClearRadioList(options->m_internal_radios);
        options->m_antenna_always_internal = true;
        options->m_has_internal_antenna = true;
    }
    m_gps_settings.m_internal_antenna = true;
    m_gps_defaults.m_internal_antenna = true;
}

QMiniM3Driver::~QMiniM3Driver() = default;

bool QMiniM3Driver::AcceptsCommand(CommandType type)
{
    if (type == CMD_GET_COM_OPTIONS || type == CMD_GET_INTERNAL_ANTENNA)
        return true;
    return SIMComSIM68Driver::AcceptsCommand(type);
}
