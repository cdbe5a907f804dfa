// Correction forwarding of GPSDriver: corrections handed to the rover, the
// base position that a rover learns from RTCM 3 reference-station messages
// (RTCM 10403 messages 1005/1006 for the position, 1007/1008/1033 for the
// antenna), the check of base identifiers, and the relay that copies
// corrections between the data collector's correction port and the receiver.

#include <atomic>
#include <basekit/BufferSearch.h>
#include <basekit/DebugLog.h>
#include <cstdio>
#include <devcore/GeoTransform.h>
#include <devcore/drivers/GPSCorrections.h>
#include <devcore/drivers/GPSDriver.h>
#include <devcore/ports/Com232Port.h>
#include <devcore/ports/IPort.h>
#include <devcore/ports/RTKPort.h>
#include <devcore/protocols/IProtocol.h>
#include <new>

namespace
{
// The X coordinate of the last reference-station position, shared by every
// GNSS driver of the process: the same position is not taken twice while it
// is known.
std::atomic<double> s_last_reference_x{0.0};

// Backlog, in bytes behind the current message, above which the bulky
// legacy observation messages are not forwarded.
constexpr unsigned int BACKLOG_LIMIT = 600;

// RTCM 3 legacy GPS and GLONASS observation messages.
bool IsLegacyObservation(int number)
{
    return (number >= 1001 && number <= 1004) || (number >= 1009 && number <= 1012) || number == 1015 ||
           number == 1016;
}

// The deleter kept with the driver's correction relay.
void DeleteConnector(RTKPortConnectorThread* connector)
{
    delete connector;
}

// Phase centre, ellipsoidal height.
constexpr int32_t PHASE_CENTER_ELLIPSOIDAL = 0x40001;

// WGS 84.
constexpr double WGS84_A = 6378137.0;
constexpr double WGS84_F = 0.0033528106647474805;

void Log(const char* text)
{
    if (g_debug->IsDebugLoggingOn(DRIVER))
        g_debug->WriteDebugComment(DRIVER, "%s", text);
}

// A serial port with the port of where and the line parameters of line,
// without flow control.
PortSettings CorrectionPortSettings(const PortSettings& where, const PortSettings& line)
{
    PortSettings settings = where;
    settings.m_baud = line.m_baud;
    settings.m_parity = line.m_parity;
    settings.m_data_bits = line.m_data_bits;
    settings.m_stop_bits = line.m_stop_bits;
    settings.m_flow_control = FLOW_CONTROL_NONE;
    return settings;
}
} // namespace

bool IsRTCM_DGPS(RtkType type)
{
    return (type >= 1 && type <= 6) || type == 34;
}

bool IsRTCM_2(RtkType type)
{
    return (type >= 7 && type <= 11) || type == 13 || type == 14 || type == 16 ||
           (type >= 36 && type <= 38) || type == 43;
}

bool IsRTCM_3_1(RtkType type)
{
    return type == 58 || type == 59 || type == 63;
}

bool IsRTCM_3_2(RtkType type)
{
    return type == 59 || type == 64 || type == 66 || type == 67;
}

bool IsRTCM_3(RtkType type)
{
    return type == 32 || type == 33 || type == 39 || type == 58 || type == 63 || IsRTCM_3_2(type);
}

bool IsRTCM(RtkType type)
{
    return IsRTCM_DGPS(type) || IsRTCM_2(type) || IsRTCM_3(type);
}

bool IsCMRorCMRPlus(RtkType type)
{
    return type == 12 || type == 15 || (type >= 28 && type <= 30) || type == 62;
}

bool IsNCT(RtkType type)
{
    return type >= 49 && type <= 51;
}

bool IsAtom(RtkType type)
{
    return type >= 53 && type <= 55;
}

bool RadioCanBeUsedInPassThrough(RadioType type)
{
    return !(type == 6 || type == 7 || type == 17 || type == 24 || type == 35);
}

bool RTKDeviceConnectedToDC(RadioType type)
{
    return type == 6 || type == 17 || type == 24 || type == 35;
}

ErrorID GPSDriver::SendRTKToRover(const unsigned char* data, unsigned int length)
{
    CriticalSectionLocker lock(m_lock);
    if (IsRTCM_3(m_gps_settings.m_rtk_type))
        GetReferenceStationFromRTCM3(data, length);
    return SendProcessedRTKToRover(data, length);
}

ErrorID GPSDriver::SendRTCM3ToRover(const unsigned char* data, unsigned int length)
{
    CriticalSectionLocker lock(m_lock);
    if (m_protocol == nullptr)
        return ErrorString(47);
    if (!m_rtcm3_parser)
        m_rtcm3_parser = std::make_unique<RTCM3Parser>();

    ErrorID result = 0;
    const unsigned char* rest = data;
    unsigned int remaining = length;
    unsigned int frame_length = 0;
    while (const unsigned char* frame = m_rtcm3_parser->FindMessage(rest, remaining, frame_length))
    {
        // When the link falls behind, the observation messages that newer
        // ones replace are shed; reference-station, antenna, system and MSM
        // messages always go through.
        if (remaining > BACKLOG_LIMIT && IsLegacyObservation(m_rtcm3_parser->MessageNumber(frame)))
        {
            if (g_debug->IsDebugLoggingOn(DRIVER))
                g_debug->WriteDebugComment(DRIVER, "SendRTCM3ToRover Flushing %d bytes",
                                           static_cast<int>(frame_length));
            continue;
        }
        result = SendProcessedRTKToRover(frame, frame_length);
    }
    return result;
}

ErrorID GPSDriver::SendProcessedRTKToRover(const unsigned char* data, unsigned int length)
{
    if (m_protocol == nullptr)
        return ErrorString(47);
    return m_protocol->SendRaw(data, length, m_default_timeout, nullptr);
}

ErrorID GPSDriver::GetReferenceStationFromRTCM3(const unsigned char* data, unsigned int length)
{
    if (!m_rtcm3_parser)
        m_rtcm3_parser = std::make_unique<RTCM3Parser>();
    String antenna;
    int station = -1;
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    if (!m_rtcm3_parser->GetReferenceStation(data, length, &antenna, &station, &x, &y, &z))
        return 0;

    if (station >= 0)
        std::snprintf(m_cached_raw.m_reading.m_base_station_id,
                      sizeof m_cached_raw.m_reading.m_base_station_id, "%d", station);

    // The station reports its antenna reference point; the antenna's L1
    // offset lifts it to the phase centre.
    const double l1_offset = ReferenceStationAntenna(antenna, m_antenna.m_offset_type);

    if (x == 0.0 || (x == s_last_reference_x.load() && m_base_known))
        return 0;
    s_last_reference_x = x;

    double latitude = 0.0;
    double longitude = 0.0;
    double height = 0.0;
    if (!GeoTransform::ecef2lat(x, y, z, &latitude, &longitude, &height, WGS84_A, WGS84_F))
        return 0;
    m_base_latitude = latitude;
    m_base_longitude = longitude;
    m_base_elevation.value = height + l1_offset;
    m_base_elevation.type = static_cast<ElevationType>(PHASE_CENTER_ELLIPSOIDAL);
    m_base_known = true;
    return 0;
}

ErrorID GPSDriver::GetBasePositionFromRover(double* latitude, double* longitude, TypedElevation* elevation,
                                            char* id, StatusReport* /*report*/)
{
    if (!m_base_known)
        return ErrorString(313);
    if (latitude == nullptr || longitude == nullptr || elevation == nullptr)
        return ErrorString(20);
    *latitude = m_base_latitude;
    *longitude = m_base_longitude;
    *elevation = m_base_elevation;
    if (id != nullptr)
        safe_strcpy(id, m_cached_raw.m_reading.m_base_station_id, GPS_BASE_STATION_ID_LENGTH);
    return 0;
}

void GPSDriver::ClearCachedBaseInfo()
{
    m_base_latitude = 0.0;
    m_base_longitude = 0.0;
    m_base_elevation.value = 0.0;
    m_base_elevation.type = static_cast<ElevationType>(0);
    m_base_known = false;
    ClearVectorData(m_cached_raw.m_reading);
}

bool GPSDriver::BasePositionExpected()
{
    if (IsBase())
        return false;
    const GPSSolutionType solution = m_cached_raw.m_reading.m_solution_type;
    return solution == GPS_SOLUTION_FLOAT || solution == GPS_SOLUTION_FIXED;
}

ErrorID GPSDriver::ValidateBaseID(int id, RtkType type)
{
    g_errors->FlushErrors();
    if (id <= -2)
        return ErrorString(20);
    int highest = 0;
    if (IsRTCM_3(type) || IsAtom(type))
        highest = 4095;
    else if (IsRTCM(type))
        highest = 1023;
    else if (IsCMRorCMRPlus(type))
        highest = 31;
    else
        return 0; // the format carries any identifier
    if (id > highest)
        return ErrorString(468, String::Format(L"0-%d", highest), GetRtkTypeUIString(type));
    return 0;
}

bool GPSDriver::SupportsExternalRadio(RadioType type)
{
    switch (static_cast<int32_t>(type))
    {
    case 0:
    case 1:
    case 2:
    case 3:
    case 6:
    case 32:
    case 33:
    case 35:
        return true; // both roles
    case 10:
    case 12:
    case 18:
    case 22:
    case 26:
    case 27:
        return IsBase();
    case 4:
    case 7:
    case 14:
    case 17:
    case 21:
    case 24:
    case 25:
        return IsRover();
    default:
        return false;
    }
}

ErrorID GPSDriver::SetRTKPortCallback(PortDataCallback callback)
{
    m_rtk_port_callback = callback;
    if (m_external_port_thread)
    {
        // A base's callback sees what the receiver sends toward the
        // correction device; a rover's what the device sends to the receiver.
        if (IsBase())
            m_external_port_thread->SetSecondPortCallback(callback, 0);
        else
            m_external_port_thread->SetFirstPortCallback(callback, 0);
    }
    return 0;
}

ErrorID GPSDriver::CreateExternalPortThread()
{
    if (m_external_port_thread)
        return 0;
    ErrorID result = 0;

    // The data collector's port to the correction device, which runs at the
    // receiver's correction-port parameters.
    IPort* dc_port = NewCom232Port();
    if (dc_port != nullptr)
    {
        dc_port->UseGlobalDebugLog(PORT_CONNECTOR1);
        Log("CreateExternalPortThread m_dc_to_rtk_device_port");
        dc_port->SetSettings(
            CorrectionPortSettings(m_gps_settings.m_dc_to_rtk_device_port, m_gps_settings.m_rtk_port));
    }
    else
        result = ErrorString(21, L"dc_port in CreateExternalPortThread");

    // The port toward the receiver: the driver itself when the receiver takes
    // corrections on its data link, else a second serial port.
    IPort* rtk_port = nullptr;
    const PortSettings& receiver = m_gps_settings.m_dc_to_receiver_rtk_port;
    if (receiver.m_port == PORT_DATA)
    {
        Log("CreateExternalPortThread Creating RTKPort");
        rtk_port = new (std::nothrow) RTKPort(nullptr, this, m_gps_settings.m_output_nmea);
    }
    else
    {
        rtk_port = NewCom232Port();
        if (rtk_port != nullptr)
        {
            rtk_port->UseGlobalDebugLog(PORT_CONNECTOR2);
            Log("CreateExternalPortThread m_dc_to_receiver_rtk_port");
            rtk_port->SetSettings(CorrectionPortSettings(receiver, receiver));
        }
    }
    if (rtk_port == nullptr)
        result = ErrorString(21, L"rtk_port in CreateExternalPortThread");

    // The connector owns the ports from here on; it is made even when a port
    // is missing, so that the one that exists still relays.
    auto* connector = new (std::nothrow) RTKPortConnectorThread(dc_port, rtk_port);
    if (connector == nullptr)
    {
        if (dc_port != nullptr)
            dc_port->Release();
        if (rtk_port != nullptr)
            rtk_port->Release();
        return ErrorString(20);
    }
    m_external_port_thread = {connector, &DeleteConnector};

    if (m_rtk_port_callback != nullptr)
        SetRTKPortCallback(m_rtk_port_callback);
    return result;
}
