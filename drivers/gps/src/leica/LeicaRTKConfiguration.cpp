#include <basekit/DebugLog.h>
#include <basekit/Errors.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <devcore/PortBitMaps.h>
#include <devcore/drivers/GPSCorrections.h>
#include <devcore/drivers/IRadioDriver.h>
#include <devcore/drivers/SimpleRadios.h>
#include <gps/leica/LeicaGPSDriver.h>
#include <gps/leica/LeicaInternalModem.h>
#include <gps/leica/LeicaInternalRadio.h>
#include <gps/leica/LeicaMessages.h>
#include <string>

// How a Leica receiver becomes a base or a rover: its configuration set, the
// device that carries the corrections, and the RTK set sentence.

namespace LeicaGPS
{
namespace
{
BinaryBuffer Bytes(const std::string& text)
{
    return BinaryBuffer(text.c_str(), static_cast<unsigned>(text.size()));
}

std::string PayloadField(const ParsedMessage& message, unsigned int index)
{
    const BinaryBuffer field = message.Payload().GetField(index, ',');
    return std::string(field.c_char_str(), field.Size());
}

// Radians to degrees times 100 plus minutes (DDMM.mmmm), signed.
double PackedDegreesMinutes(double radians)
{
    const double degrees = std::fabs(radians * 180.0 / 3.14159265358979323846);
    const double whole = std::floor(degrees);
    const double packed = whole * 100.0 + (degrees - whole) * 60.0;
    return radians < 0 ? -packed : packed;
}
} // namespace

std::string GetBaseRTKFormatParameters(RtkType type)
{
    if (static_cast<int>(type) == 57)
        return "4,8,8,1";
    if (static_cast<int>(type) == 0)
        return "0,0,0,12,15,4,0";
    if (IsRTCM_3(type))
        return "4,8,8,0,1";
    switch (static_cast<int>(type))
    {
    case 1:
        return "12,4,4,5";
    case 4:
        return "12,4,0,4,5";
    case 7:
    case 10:
        return "0,12,0,4,0";
    case 12:
    case 15:
        return "0,4";
    default:
        if (g_debug->IsDebugLoggingOn(GPS_DRIVER_LOG))
            g_debug->WriteDebugComment(GPS_DRIVER_LOG, "GetBaseRTKFormatParameters did not recognize %d",
                                       static_cast<int>(type));
        return "0";
    }
}

void LeicaGPSDriver::GetRTKFormatAndVersion(RtkType type, int& format, int& version, bool& rtcm2)
{
    format = 0;
    version = 0;
    rtcm2 = false;
    switch (static_cast<int>(type))
    {
    case 0:
        return;
    case 57:
        format = 16;
        return;
    case 64:
        format = 18;
        version = 4;
        return;
    case 67:
        format = 19;
        version = 4;
        return;
    default:
        break;
    }
    if (IsRTCM_3(type))
    {
        format = 13;
        version = 4;
        return;
    }
    switch (static_cast<int>(type))
    {
    case 1:
        format = 3;
        break;
    case 4:
        format = 5;
        break;
    case 7:
        format = 7;
        break;
    case 10:
        format = 8;
        break;
    case 12:
        format = 9;
        return;
    case 15:
        format = 12;
        return;
    default:
        return;
    }
    version = 3;
    rtcm2 = true;
}

bool LeicaGPSDriver::IsLeicaFirmwareModem(InternalRadio radio) const
{
    return static_cast<int>(radio) >= 49 && static_cast<int>(radio) <= 61;
}

int LeicaGPSDriver::GetRTKInterface() const
{
    return m_gps_settings.m_reserved_flag ? 101 : 102;
}

BinaryBuffer LeicaGPSDriver::GetRTKDeviceName(RadioType type, InternalRadio radio)
{
    if (static_cast<int>(type) != 0)
        return Bytes("|RS232");
    const OptionStringMap& names = GetInternalRadioStringMap(false);
    const auto found = names.find(static_cast<int>(radio));
    return found != names.end() ? Bytes(found->second.c_char_str()) : BinaryBuffer();
}

BinaryBuffer LeicaGPSDriver::QueryCurrentDeviceName(int port, StatusReport* report)
{
    ParsedMessage reply;
    const std::string payload =
        "0,200," + std::to_string(GetRTKInterface()) + "," + std::to_string(port) + ",0";
    if (QueryAndReceiveOWI(Bytes("DPM"), Bytes(payload), reply, m_default_timeout, report) != 0)
        return BinaryBuffer();
    if (PayloadField(reply, 2) == "0")
        return BinaryBuffer();
    return Bytes(PayloadField(reply, 4));
}

ErrorID LeicaGPSDriver::SetCurrentDeviceIfNecessary(int, RadioType type, InternalRadio radio,
                                                    StatusReport* report)
{
    const int port = GetRTKPortNumber();
    const BinaryBuffer wanted = GetRTKDeviceName(m_radio_type, m_internal_radio);
    if (QueryCurrentDeviceName(port, report) == wanted)
        return 0;
    const std::string payload = std::to_string(GetRTKInterface()) + "," +
                                GetRTKDeviceName(type, radio).c_char_str() + "," + std::to_string(port);
    if (SetAndCheckAckOWI(Bytes("DPM"), Bytes(payload), m_default_timeout, report) == 0)
    {
        if (UsleepAndCheckForCancel(3000, report))
            return ErrorString(234);
    }
    if (QueryCurrentDeviceName(port, report) != wanted && g_debug->IsDebugLoggingOn(GPS_DRIVER_LOG))
        g_debug->WriteDebugComment(GPS_DRIVER_LOG, "%s", "Failed to set RTK device.");
    return 0;
}

ErrorID LeicaGPSDriver::SetCurrentDeviceIfNecessary(StatusReport* report)
{
    return SetCurrentDeviceIfNecessary(GetRTKPortNumber(), m_radio_type, m_internal_radio, report);
}

ErrorID LeicaGPSDriver::SelectRadio(RadioType type, InternalRadio radio, StatusReport* report)
{
    CriticalSectionLocker lock(m_lock);
    SetRadio(type, radio);
    m_radio_type = type;
    m_internal_radio = radio;
    if (static_cast<int>(type) != 0)
        return SelectLeicaExternalDevice(report);
    if (IsLeicaFirmwareModem(radio))
        return SelectLeicaModem(report);
    return SelectLeicaRadio(report);
}

ErrorID LeicaGPSDriver::SelectLeicaModem(StatusReport*)
{
    return 0;
}

ErrorID LeicaGPSDriver::SelectLeicaRadio(StatusReport* report)
{
    if (DisableInternet(report) == 234 || StopRTKOnAllPorts(report) == 234)
        return 234;
    const int port = GetRTKPortNumber();
    if (QueryCurrentDeviceName(port, report) != GetRTKDeviceName(m_radio_type, m_internal_radio))
        SetCurrentDeviceIfNecessary(port, m_radio_type, m_internal_radio, report);
    if (m_gps_settings.m_reserved_flag)
        return ConfigureBaseRTKPort(report);
    if (ConfigureRoverRTKPort(report) == 234)
        return 234;
    return SetRoverRTKMode(report);
}

ErrorID LeicaGPSDriver::SelectLeicaExternalDevice(StatusReport* report)
{
    if (DisableInternet(report) == 234)
        return 234;
    ErrorID result = StopRTKOnAllPorts(report);
    if (result == 234)
        return result;
    const bool data = m_gps_settings.m_rtk_port.m_port == PORT_DATA;
    if (!data)
    {
        const int port = GetRTKPortNumber();
        const BinaryBuffer wanted = GetRTKDeviceName(m_radio_type, m_internal_radio);
        if (QueryCurrentDeviceName(port, report) != wanted)
        {
            if (SetCurrentDeviceIfNecessary(port, m_radio_type, m_internal_radio, report) == 234)
                return 234;
            result = SetAndCheckAckOWI(Bytes("DCT"),
                                       Bytes(std::to_string(port) + "," + wanted.c_char_str() + ",0"),
                                       m_default_timeout, report);
            if (result == 234)
                return result;
        }
    }
    if (m_gps_settings.m_reserved_flag)
        return data ? result : ConfigureBaseRTKPort(report);
    if (!data && ConfigureRoverRTKPort(report) == 234)
        return 234;
    return SetRoverRTKMode(report);
}

ErrorID LeicaGPSDriver::ConfigureRoverRTKPort(StatusReport* report)
{
    return SetPortBaud(m_gps_settings.m_rtk_port.m_port,
                       MapBaudBitEncodedIntToBaudNum(static_cast<unsigned>(m_gps_settings.m_rtk_port.m_baud)),
                       report);
}

ErrorID LeicaGPSDriver::ConfigureBaseRTKPort(StatusReport* report)
{
    return ConfigureRoverRTKPort(report);
}

ErrorID LeicaGPSDriver::SetConfigurationSet(bool base, StatusReport* report)
{
    return SetAndCheckAckOWI(Bytes("CNF"), Bytes(base ? "Base" : "Rover"), m_default_timeout, report);
}

BinaryBuffer LeicaGPSDriver::MakeRTKCommandToRTCMField(int port)
{
    int format = 0;
    int version = 0;
    bool rtcm2 = false;
    GetRTKFormatAndVersion(m_gps_settings.m_rtk_type, format, version, rtcm2);
    const bool base = m_gps_settings.m_reserved_flag;
    const bool any = !base && m_gps_settings.m_use_any_base;
    const int station = base ? 1 : any ? 65535 : std::atoi(m_gps_settings.m_station_id);
    const std::string station_text = any ? std::string() : std::string(m_gps_settings.m_station_id);
    char fields[160];
    std::snprintf(fields, sizeof fields, "%d,%d,%d,%d,%d,%s,0,%d,%d", base ? 0 : 1, 1, port, format, station,
                  station_text.c_str(), rtcm2 ? 6 : 0, version);
    return Bytes(fields);
}

ErrorID LeicaGPSDriver::SetRoverRTKMode(StatusReport* report)
{
    if (!IsOWIText(m_gps_settings.m_station_id))
        return ErrorString(
            31, L"LeicaGPSDriver: the station identifier holds a character the receiver cannot take");
    const std::string payload =
        std::string(MakeRTKCommandToRTCMField(GetRTKPortNumber()).c_char_str()) + ",1,1," +
        std::to_string(BitToIndex(static_cast<unsigned>(m_gps_settings.network_solution_type))) + ",0,0";
    return SetAndCheckAckOWI(Bytes("RTK"), Bytes(payload), m_default_timeout, report);
}

ErrorID LeicaGPSDriver::SetAsBase(StatusReport* report)
{
    SetConfigurationSet(true, report);
    m_set_as_base = true;
    return 0;
}

ErrorID LeicaGPSDriver::SetAsRover(StatusReport* report)
{
    SetConfigurationSet(false, nullptr);
    ClearCachedBaseInfo();
    m_set_as_base = false;
    if (m_rover_options.m_supports_xrtk)
    {
        const std::string payload = "4096," + std::string(m_gps_settings.m_xRTK ? "1" : "0");
        if (SetAndCheckAckOWI(Bytes("CFG"), Bytes(payload), m_default_timeout, report) == 234)
            return 234;
    }
    ErrorID result = 0;
    if (CheckUserCancelled(SetAndCheckAckOWI(Bytes("AMG"), Bytes("1,0"), m_default_timeout, report), result))
        return result;
    const PortSettings& nmea = m_gps_settings.m_rcvr_nmea_port;
    if (nmea.m_port != static_cast<PortNames>(0))
        CheckUserCancelled(StartNMEA(nmea.m_port, nmea.m_baud, m_gps_settings.m_rcvr_nmea_output, report),
                           result);
    return result;
}

ErrorID LeicaGPSDriver::SetBasePosition(double latitude, double longitude, double height,
                                        StatusReport* report)
{
    m_set_as_base = false;
    if (!IsOWIText(m_gps_settings.m_station_id))
        return ErrorString(
            31, L"LeicaGPSDriver: the station identifier holds a character the receiver cannot take");
    const double ground = height - m_antenna.APCToGround();
    char position[128];
    std::snprintf(position, sizeof position, ",%.10lf,%.10lf,%.4lf,%d,%d,%d,", PackedDegreesMinutes(latitude),
                  PackedDegreesMinutes(longitude), ground, 0, 0, 1);
    const std::string payload = std::string(MakeRTKCommandToRTCMField(GetRTKPortNumber()).c_char_str()) +
                                position + GetBaseRTKFormatParameters(m_gps_settings.m_rtk_type);
    // A base position the receiver refused is reported.
    ErrorID result = 0;
    if (CheckUserCancelled(SetAndCheckAckOWI(Bytes("RTK"), Bytes(payload), m_default_timeout, report),
                           result))
        return result;
    const PortSettings& nmea = m_gps_settings.m_rcvr_nmea_port;
    if (nmea.m_port != static_cast<PortNames>(0))
        CheckUserCancelled(StartNMEA(nmea.m_port, nmea.m_baud, m_gps_settings.m_rcvr_nmea_output, report),
                           result);
    return result;
}

ErrorID LeicaGPSDriver::QueryRuntimeRoverOptions(StatusReport* report)
{
    CriticalSectionLocker lock(m_lock);
    GetModelInfo(m_default_timeout, report);
    ErrorID result = 0;
    struct Option
    {
        const char* payload;
        bool GPSOptions::*flag;
    };
    for (Option option : {Option{"0,200,2,12", &GPSOptions::m_supports_glonass},
                          Option{"0,200,2,19", &GPSOptions::m_supports_galileo},
                          Option{"0,200,2,22", &GPSOptions::m_supports_beidou}})
    {
        ParsedMessage reply;
        result = QueryAndReceiveOWI(Bytes("INF"), Bytes(option.payload), reply, m_default_timeout, report);
        const bool on = result == 0 && std::atoi(PayloadField(reply, 4).c_str()) > 0;
        m_base_options.*option.flag = on;
        m_rover_options.*option.flag = on;
    }
    return result;
}

ErrorID LeicaGPSDriver::QueryRuntimeBaseOptions(StatusReport* report)
{
    return QueryRuntimeRoverOptions(report);
}

ErrorID LeicaGPSDriver::CreateInternalRadio(IRadioDriver*& out, InternalRadio radio)
{
    out = nullptr;
    SetRadio(static_cast<RadioType>(0), radio);
    m_radio_type = static_cast<RadioType>(0);
    m_internal_radio = radio;
    const int value = static_cast<int>(radio);
    if ((value >= 49 && value <= 57) || value == 59)
        out = new (std::nothrow) LeicaInternalModem(this, radio);
    else if ((value >= 39 && value <= 45) || value == 47 || value == 72)
        out = new (std::nothrow) LeicaInternalRadio(this, radio);
    else
        out = new (std::nothrow) DoNothingRadio();
    return out != nullptr ? 0 : ErrorString(29);
}

bool LeicaGPSDriver::SupportsExternalRadio(RadioType type)
{
    if (static_cast<int>(type) == 1)
        return true;
    if (static_cast<int>(type) == 6)
        return (m_rover_options.m_ports & PORT_BLUETOOTH) != 0;
    return false;
}
} // namespace LeicaGPS
