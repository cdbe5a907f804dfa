#include <algorithm>
#include <basekit/DebugLog.h>
#include <basekit/Errors.h>
#include <basekit/Format.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <devcore/GNSSConversions.h>
#include <devcore/PortBitMaps.h>
#include <devcore/SatOnOffStatus.h>
#include <gps/leica/LeicaGPSDriver.h>
#include <gps/leica/LeicaMessages.h>
#include <string>
#include <vector>

// What a Leica rover learns about its base, the receiver's own antenna, the
// constellations it tracks and the NMEA sentences it sends.

namespace LeicaGPS
{
namespace
{
BinaryBuffer Bytes(const std::string& text)
{
    return BinaryBuffer(text.c_str(), static_cast<unsigned>(text.size()));
}

// The comma-separated fields of the whole sentence, without the checksum:
// field 0 is "$PLEIR", field 1 the identifier.
std::vector<std::string> MessageFields(const ParsedMessage& message)
{
    std::string text(message.MessagePtr()->c_char_str(), message.Size());
    const size_t star = text.rfind('*');
    if (star != std::string::npos)
        text.erase(star);
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;)
    {
        const size_t comma = text.find(',', start);
        fields.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
            return fields;
        start = comma + 1;
    }
}

void Log(const char* format, const char* text = "")
{
    if (g_debug->IsDebugLoggingOn(GPS_DRIVER_LOG))
        g_debug->WriteDebugComment(GPS_DRIVER_LOG, format, text);
}

void FillAntenna(GPSAntennaInfo& antenna, const std::vector<std::string>& f)
{
    // Payload fields 1, 3, 5 and 6 are message fields 3, 5, 7 and 8.
    antenna.m_model = String(f[3].c_str());
    antenna.m_extra_offset = std::atof(f[5].c_str());
    antenna.m_has_absolute = true;
    antenna.m_absolute_source = L"Receiver";
    antenna.m_absolute_l1 = std::atof(f[7].c_str());
    antenna.m_absolute_l2 = std::atof(f[8].c_str());
    antenna.m_has_relative = false;
}
} // namespace

bool LeicaGPSDriver::ParseRTP(const ParsedMessage& message)
{
    const std::vector<std::string> f = MessageFields(message);
    if (f.size() < 8)
        return false;
    const int kind = std::atoi(f[2].c_str());
    const ElevationType type = static_cast<ElevationType>(kind == 0   ? 0x40001
                                                          : kind == 1 ? 0x10001
                                                                      : 0x20001);
    const double latitude = Format::dm2r(std::atof(f[5].c_str()) * 0.01);
    const double longitude = Format::dm2r(std::atof(f[6].c_str()) * 0.01);
    const double height = std::atof(f[7].c_str());
    CriticalSectionLocker lock(m_lock);
    GPSReading& reading = m_cached_raw.m_reading;
    reading.m_base_latitude = latitude;
    reading.m_base_longitude = longitude;
    reading.m_base_height = height;
    reading.m_base_height_type = type;
    m_base_latitude = latitude;
    m_base_longitude = longitude;
    m_base_elevation.value = height;
    m_base_elevation.type = type;
    m_base_known = true;
    if (g_debug->IsDebugLoggingOn(GPS_DRIVER_LOG))
        g_debug->WriteDebugComment(GPS_DRIVER_LOG, "ParseRTP base elv: %.3lf", height);
    return true;
}

bool LeicaGPSDriver::ParseRTK(const ParsedMessage& message)
{
    const std::vector<std::string> f = MessageFields(message);
    if (f.size() < 3)
        return false;
    const int mode = std::atoi(f[2].c_str());
    if (mode == 0)
        Log("ParseRTK base mode");
    else if (mode == 1 && f.size() > 7)
    {
        CriticalSectionLocker lock(m_lock);
        char* id = m_cached_raw.m_reading.m_base_station_id;
        std::strncpy(id, f[7].c_str(), GPS_BASE_STATION_ID_LENGTH - 1);
        id[GPS_BASE_STATION_ID_LENGTH - 1] = '\0';
        Log("ParseRTK rover got base %s", id);
    }
    else
        Log("ParseRTK rtk mode off");
    return true;
}

bool LeicaGPSDriver::ParseANT(const ParsedMessage& message)
{
    Log("GetAntenna information received");
    const std::vector<std::string> f = MessageFields(message);
    if (f.size() < 9 || std::atoi(f[2].c_str()) != 1)
        return true;
    CriticalSectionLocker lock(m_lock);
    FillAntenna(m_base_antenna, f); // the antenna record of the base's height
    m_base_antenna_known = true;
    return true;
}

bool LeicaGPSDriver::ParseAHT(const ParsedMessage& message)
{
    Log("GetAntenna height information received");
    const std::vector<std::string> f = MessageFields(message);
    if (f.size() < 6)
        return false;
    m_base_rod_height = std::atof(f[5].c_str());
    return true;
}

ErrorID LeicaGPSDriver::GetBasePositionFromRover(double* latitude, double* longitude,
                                                 TypedElevation* elevation, char* id, StatusReport* report)
{
    CriticalSectionLocker lock(m_lock);
    ErrorID rtk_result = 0;
    if (!m_base_known)
    {
        ParsedMessage rtp;
        if (QueryAndReceiveOWI(Bytes("RTP"), Bytes("0,200,0"), rtp, m_default_timeout, report) == 0)
            ParseRTP(rtp);
        ParsedMessage rtk;
        rtk_result = QueryAndReceiveOWI(Bytes("RTK"), Bytes("0,200," + std::to_string(GetRTKPortNumber())),
                                        rtk, m_default_timeout, report);
        if (rtk_result == 0)
            ParseRTK(rtk);
    }
    if (!m_base_known)
        return rtk_result;
    const GPSReading& reading = m_cached_raw.m_reading;
    if (latitude != nullptr)
        *latitude = reading.m_base_latitude;
    if (longitude != nullptr)
        *longitude = reading.m_base_longitude;
    if (elevation != nullptr)
    {
        elevation->value = reading.m_base_height;
        elevation->type = reading.m_base_height_type;
    }
    if (id != nullptr)
    {
        std::strncpy(id, reading.m_base_station_id, 31);
        id[31] = '\0';
    }
    return rtk_result;
}

ErrorID LeicaGPSDriver::GetBaseAntFromRover(GPSAntennaInfo* antenna, StatusReport* report)
{
    if (antenna == nullptr)
        return ErrorString(20);
    CriticalSectionLocker lock(m_lock);
    ParsedMessage reply;
    const ErrorID result =
        QueryAndReceiveOWI(Bytes("ANT"), Bytes("0,200,1"), reply, m_default_timeout, report);
    if (result != 0)
        return result;
    const std::vector<std::string> f = MessageFields(reply);
    if (f.size() < 9)
        return ErrorString(31);
    Log("GetBaseAntFromRover successful");
    FillAntenna(*antenna, f);
    return 0;
}

ErrorID LeicaGPSDriver::GetBaseRodHeightFromRover(double* height, StatusReport* report)
{
    if (height == nullptr)
        return ErrorString(20);
    CriticalSectionLocker lock(m_lock);
    ParsedMessage reply;
    if (ErrorID e = QueryAndReceiveOWI(Bytes("AHT"), Bytes("0,200,1"), reply, m_default_timeout, report))
        return e;
    const std::vector<std::string> f = MessageFields(reply);
    *height = f.size() > 3 ? std::atof(f[3].c_str()) : 0.0;
    if (g_debug->IsDebugLoggingOn(GPS_DRIVER_LOG))
        g_debug->WriteDebugComment(GPS_DRIVER_LOG, "GetBaseRodHeightFromRover rod_hgt = %.3lf", *height);
    return 0;
}

ErrorID LeicaGPSDriver::SetGPSAntenna(GPSAntennaHeight* antenna, StatusReport* report)
{
    if (antenna == nullptr)
        return ErrorString(20);
    const std::string model = antenna->Model().c_char_str();
    // The model name is one field of the sentence.
    if (!IsOWIText(model))
        return ErrorString(31,
                           L"LeicaGPSDriver::SetGPSAntenna: the antenna name holds a character the receiver "
                           L"cannot take");
    CriticalSectionLocker lock(m_lock);
    ErrorID result = 0;
    char payload[160];
    std::snprintf(payload, sizeof payload, "%d,%.3lf,%d", m_gps_settings.m_reserved_flag ? 0 : 2,
                  antenna->UserEnteredARPToGround(), antenna->GetSlant() ? 1 : 0);
    if (CheckUserCancelled(SetAndCheckAckOWI(Bytes("AHT"), Bytes(payload), m_default_timeout, report),
                           result))
        return result;
    std::snprintf(payload, sizeof payload, "0,%s,,0,0,%.4lf,%.4lf,0,0,0,0", model.c_str(),
                  antenna->L1Offset(), antenna->L2Offset());
    if (CheckUserCancelled(SetAndCheckAckOWI(Bytes("ANT"), Bytes(payload), m_default_timeout, report),
                           result))
        return result;
    ParsedMessage reply;
    const ErrorID read = QueryAndReceiveOWI(Bytes("ANT"), Bytes("0,200,0"), reply, m_default_timeout, report);
    if (CheckUserCancelled(read, result))
        return result;
    if (read == 0)
    {
        const std::vector<std::string> f = MessageFields(reply);
        const double l1 = f.size() > 7 ? std::atof(f[7].c_str()) : 0.0;
        const double l2 = f.size() > 8 ? std::atof(f[8].c_str()) : 0.0;
        if (std::fabs(l1 - antenna->L1Offset()) > 0.01 || std::fabs(l2 - antenna->L2Offset()) > 0.01)
        {
            Log("SetGPSAntenna offsets don't match!!");
            return ErrorString(318);
        }
    }
    // Every step counts: a height the receiver refused is reported even when
    // the antenna went through.
    return result;
}

ErrorID LeicaGPSDriver::SetConstellations(StatusReport* report)
{
    const GPSOptions& rover = m_rover_options;
    int mask = 0;
    if (m_gps_settings.m_glonass && rover.m_supports_glonass)
        mask |= 1;
    if (m_gps_settings.m_use_galileo && rover.m_supports_galileo)
        mask |= 4;
    if (m_gps_settings.m_use_beidou && rover.m_supports_beidou)
        mask |= 16;
    if (m_gps_settings.m_use_qzss && rover.m_supports_qzss)
        mask |= 32;
    if (!m_gps_settings.m_use_gps_sats && rover.m_supports_gps)
        mask |= 128;
    const ErrorID result =
        SetAndCheckAckOWI(Bytes("CFG"), Bytes("64," + std::to_string(mask)), m_default_timeout, report);
    if (result == 55)
        return ErrorString(45, L"Selected Constellation");
    return result;
}

ErrorID LeicaGPSDriver::GetConstellationOnOff(uint32_t& mask, LeicaConstellation constellation,
                                              StatusReport* report)
{
    ParsedMessage reply;
    if (ErrorID e = QueryAndReceiveOWI(Bytes("CSS"), Bytes("0,200," + std::to_string(constellation) + ",0"),
                                       reply, m_default_timeout, report))
        return e;
    const std::vector<std::string> f = MessageFields(reply);
    if (f.size() < 4)
        return ErrorString(31);
    const int count = std::min(std::max(std::atoi(f[3].c_str()), 0), 32);
    // A reply cut short changes nothing: its missing entries would read as
    // satellites switched on.
    if (count > 0 && f.size() < 4 + 3 * static_cast<size_t>(count - 1) + 2)
        return ErrorString(31);
    uint32_t changed = mask;
    for (int i = 0; i < count; ++i)
    {
        const size_t at = 4 + 3 * static_cast<size_t>(i);
        if (std::atoi(f[at + 1].c_str()) == 2)
            changed &= ~IndexToBit(std::atoi(f[at].c_str()) - 1);
    }
    mask = changed;
    return 0;
}

ErrorID LeicaGPSDriver::SetConstellationOnOff(int count, uint32_t mask, LeicaConstellation constellation,
                                              StatusReport* report)
{
    std::string payload = std::to_string(constellation) + "," + std::to_string(count);
    for (int i = 1; i <= count; ++i)
        payload += "," + std::to_string(i) + "," + ((mask & IndexToBit(i - 1)) != 0 ? "0" : "2");
    return SetAndCheckAckOWI(Bytes("CSS"), Bytes(payload), m_default_timeout, report);
}

ErrorID LeicaGPSDriver::GetSatOnOff(SatOnOffStatus* status, StatusReport* report)
{
    if (status == nullptr)
        return ErrorString(20);
    CriticalSectionLocker lock(m_lock);
    ::Initialize(*status);
    // The numbers the screens show for the receiver's satellite 1 minus one.
    status->m_glonass_base = 64;
    status->m_galileo_base = 139;
    status->m_beidou_base = 190;
    status->m_galileo_mask = 0xFFFFFFFFu;
    status->m_beidou_mask = 0xFFFFFFFFu;
    const GPSOptions& rover = m_rover_options;
    struct Constellation
    {
        LeicaConstellation number;
        bool tracked;
        uint32_t& mask;
        int32_t& enabled;
    };
    const Constellation constellations[] = {
        {LEICA_GPS, rover.m_supports_gps && m_gps_settings.m_use_gps_sats, status->m_gps_mask,
         status->m_gps_enabled},
        {LEICA_GLONASS, rover.m_supports_glonass && m_gps_settings.m_glonass, status->m_glonass_mask,
         status->m_glonass_enabled},
        {LEICA_GALILEO, rover.m_supports_galileo && m_gps_settings.m_use_galileo, status->m_galileo_mask,
         status->m_galileo_enabled},
        {LEICA_BEIDOU, rover.m_supports_beidou && m_gps_settings.m_use_beidou, status->m_beidou_mask,
         status->m_beidou_enabled},
    };
    ErrorID result = 0;
    for (const Constellation& c : constellations)
    {
        c.enabled = c.tracked ? 1 : 0;
        if (!c.tracked)
            continue;
        const ErrorID e = GetConstellationOnOff(c.mask, c.number, report);
        if (e == 234)
            return e;
        if (e != 0)
            result = e;
    }
    return result;
}

ErrorID LeicaGPSDriver::SetSatOnOff(SatOnOffStatus* status, StatusReport* report)
{
    if (status == nullptr)
        return ErrorString(20);
    CriticalSectionLocker lock(m_lock);
    m_gps_settings.m_use_gps_sats = status->m_gps_enabled != 0;
    m_gps_settings.m_glonass = status->m_glonass_enabled != 0;
    m_gps_settings.m_use_galileo = status->m_galileo_enabled != 0;
    m_gps_settings.m_use_beidou = status->m_beidou_enabled != 0;
    ErrorID result = SetConstellations(report);
    if (result == 234)
        return result;
    struct Constellation
    {
        LeicaConstellation number;
        int32_t enabled;
        int count;
        uint32_t mask;
    };
    const Constellation constellations[] = {
        {LEICA_GPS, status->m_gps_enabled, 32, status->m_gps_mask},
        {LEICA_GLONASS, status->m_glonass_enabled, 24, status->m_glonass_mask},
        {LEICA_GALILEO, status->m_galileo_enabled, 36, status->m_galileo_mask},
        {LEICA_BEIDOU, status->m_beidou_enabled, 37, status->m_beidou_mask},
    };
    // Every step is tried; a failure is not hidden by a later step that
    // succeeds.
    for (const Constellation& c : constellations)
    {
        if (c.enabled == 0)
            continue;
        const ErrorID e = SetConstellationOnOff(c.count, c.mask, c.number, report);
        if (e == 234)
            return e;
        if (e != 0)
            result = e;
    }
    return result;
}

ErrorID LeicaGPSDriver::SendSettings(StatusReport* report)
{
    CriticalSectionLocker lock(m_lock);
    ErrorID result = 0;
    ParsedMessage reply;
    if (CheckUserCancelled(
            QueryAndReceiveOWI(Bytes("MSG"), Bytes("0,201,0"), reply, m_default_timeout, report), result))
        return result;
    const int rate = static_cast<int>(m_gps_settings.m_pos_rate);
    if (SetAndCheckAckOWI(Bytes("PUR"),
                          Bytes(rate == 4   ? "2"
                                : rate == 2 ? "3"
                                            : "4"),
                          m_default_timeout, report))
        g_errors->FlushLastError();
    const int mask =
        static_cast<int>(Format::Round(m_gps_settings.m_elv_mask * 180.0 / 3.14159265358979323846));
    if (CheckUserCancelled(
            SetAndCheckAckOWI(Bytes("CUT"), Bytes(std::to_string(mask)), m_default_timeout, report), result))
        return result;
    if (CheckUserCancelled(SetConstellations(report), result))
        return result;
    return result;
}

ErrorID LeicaGPSDriver::StartNMEA(PortNames port, BaudRate baud, NMEAOutputRate* rates, StatusReport* report)
{
    if (m_gps_settings.m_rcvr_nmea_port.m_port == static_cast<PortNames>(0))
        return 0;
    ErrorID result = 0;
    std::string digit = "0";
    if (port != PORT_DATA)
    {
        const int number = PortNamesToLeicaPort(port);
        digit = std::to_string(number % 10);
        if (CheckUserCancelled(
                SetPortBaud(port, MapBaudBitEncodedIntToBaudNum(static_cast<unsigned>(baud)), report),
                result))
            return result;
        if (CheckUserCancelled(SetAndCheckAckOWI(Bytes("STP"), Bytes(std::to_string(number) + ",0"),
                                                 m_default_timeout, nullptr),
                               result))
            return result;
    }
    if (rates == nullptr)
        return result;
    const int32_t messages = (m_gps_settings.m_reserved_flag ? m_base_options : m_rover_options).m_nmea_msgs;
    const OptionStringMap& names = GetNMEAMsgsStringMap(false);
    for (int i = 0; i < 27; ++i)
    {
        if ((messages & (1 << i)) == 0)
            continue;
        const auto name = names.find(1 << i);
        if (name == names.end())
            continue;
        const unsigned long ms = static_cast<unsigned long>(NMEAOutputRateToSeconds(rates[i]) * 1000.0);
        const BinaryBuffer code = IntervalToOWIRate(ms);
        if (std::strcmp(code.c_char_str(), "0") == 0)
            continue;
        ParsedMessage reply;
        const std::string payload = digit + "," + code.c_char_str();
        if (CheckUserCancelled(QueryAndReceiveOWI(Bytes(name->second.c_char_str()), Bytes(payload), reply,
                                                  m_default_timeout, report),
                               result))
            return result;
    }
    return result;
}
} // namespace LeicaGPS
