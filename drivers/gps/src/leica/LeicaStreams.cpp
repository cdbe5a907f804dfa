#include <basekit/DebugLog.h>
#include <basekit/Errors.h>
#include <basekit/Format.h>
#include <basekit/KorvaneTime.h>
#include <basekit/Thread.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <devcore/GNSSConversions.h>
#include <devcore/GeoTransform.h>
#include <devcore/drivers/GPSCorrections.h>
#include <devcore/drivers/GPSSentenceParsing.h>
#include <devcore/drivers/SatelliteSentences.h>
#include <devcore/protocols/IProtocol.h>
#include <gps/leica/LeicaGPSDriver.h>
#include <gps/leica/LeicaMessages.h>
#include <string>
#include <vector>

// The streams of the Leica receivers and the parsers of what they send.

namespace LeicaGPS
{
namespace
{
constexpr double kPi = 3.14159265358979323846;

BinaryBuffer Bytes(const std::string& text)
{
    return BinaryBuffer(text.c_str(), static_cast<unsigned>(text.size()));
}

void Log(const char* text)
{
    if (g_debug->IsDebugLoggingOn(GPS_DRIVER_LOG))
        g_debug->WriteDebugComment(GPS_DRIVER_LOG, "%s", text);
}

// The comma-separated fields of the payload (after the identifier), without
// the checksum.
std::vector<std::string> PayloadFields(const ParsedMessage& message)
{
    const BinaryBuffer payload = message.Payload();
    std::string text(payload.c_char_str(), payload.Size());
    std::vector<std::string> fields;
    if (text.empty())
        return fields;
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

bool ReadNumber(const std::string& text, double& value)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return end != nullptr && *end == '\0';
}

uint32_t Since(uint32_t then)
{
    const uint32_t now = static_cast<uint32_t>(Uclock());
    return now - then;
}
} // namespace

SatType SatTypeFromLeicaPRN(int number)
{
    if (number <= 32)
        return SatGPS;
    if (number <= 39)
        return SatSBAS;
    if (number <= 64)
        return SatNone;
    if (number <= 139)
        return SatGLONASS;
    if (number <= 190)
        return SatGalileo;
    if (number <= 229)
        return SatBeiDou;
    return SatQZSS;
}

void LeicaSatStatusFlags(int code, bool& used, bool& tracked)
{
    used = code == 7;
    tracked = code == 7 || code == 3;
}

int LeicaGPSDriver::GetGSVPrn(int number, SatType system)
{
    if (system == SatGalileo)
        return number - 139;
    if (system == SatBeiDou)
        return number - 190;
    return number;
}

ErrorID LeicaGPSDriver::StartStream(MessageType type, StatusReport* report)
{
    CriticalSectionLocker lock(m_lock);
    if (type == MSG_TYPE_FORECAST)
        return ErrorString(68);
    if (type != MSG_TYPE_POSITION && type != MSG_TYPE_SAT_INFO)
        return 0;
    if (StreamAlreadyStarted(type))
        return 0;
    ErrorID result = 0;
    ErrorID step = StopAllMessagesOnCurrentPort(report);
    if (step == 4 || step == 234)
        return step;
    CheckUserCancelled(step, result);
    ParsedMessage reply;
    if (CheckUserCancelled(
            QueryAndReceiveOWI(Bytes("MSG"), Bytes("0,201,0"), reply, m_default_timeout, report), result))
        return result;
    const unsigned long interval =
        static_cast<unsigned long>(1000.0 / PosRateToHertz(m_gps_settings.m_pos_rate));
    step = LogOWI(Bytes("POS"), interval, Bytes("5"), report);
    if (step == 4 || step == 234)
        return step;
    CheckUserCancelled(step, result);
    LogOWI(Bytes("BAT"), 5000, Bytes("0"), report);
    LogOWI(Bytes("TPV"), 2000, Bytes("0"), report);
    for (const char* id : {"GSA", "SVP", "GSV"})
        if (CheckUserCancelled(LogOWI(Bytes(id), 2000, BinaryBuffer(), report), result))
            return result;
    m_rtd_received_time = 0;
    m_rtd_age = -1;
    ParsedMessage rtd;
    if (CheckUserCancelled(QueryAndReceiveOWI(Bytes("RTD"), Bytes("0,201"), rtd, m_default_timeout, report),
                           result))
        return result;
    if (m_gps_settings.m_log_projection)
    {
        ParsedMessage rtm;
        CheckUserCancelled(
            QueryAndReceiveOWI(Bytes("RTM"), Bytes("0,201,896"), rtm, m_default_timeout, report), result);
    }
    return result;
}

ErrorID LeicaGPSDriver::StopStream(MessageType type, StatusReport* report)
{
    CriticalSectionLocker lock(m_lock);
    if (type != MSG_TYPE_ALL)
        return 0;
    const ErrorID result = StopAllMessagesOnCurrentPort(report);
    m_message_tracker.Reset();
    m_gsv_satellites.clear();
    return result;
}

bool LeicaGPSDriver::ParseOWIMessage(const ParsedMessage& message)
{
    const BinaryBuffer id = message.Id();
    const std::string identifier(id.c_char_str(), id.Size());
    const std::string kind = identifier.substr(0, 3);
    // NMEA sentences are known by the three characters after the talker.
    const std::string nmea = identifier.size() >= 5 ? identifier.substr(2, 3) : std::string();
    struct Row
    {
        const char* kind;
        bool (LeicaGPSDriver::*parse)(const ParsedMessage&);
        MessageType tracked;
    };
    static const Row rows[] = {
        {"POS", &LeicaGPSDriver::ParsePOS, MSG_TYPE_POSITION},
        {"BAT", &LeicaGPSDriver::ParseBAT, static_cast<MessageType>(0)},
        {"TPV", &LeicaGPSDriver::ParseTPV, static_cast<MessageType>(0)},
        {"GGK", &LeicaGPSDriver::ParseGGK, static_cast<MessageType>(0)},
        {"GSV", nullptr, static_cast<MessageType>(0)},
        {"SVP", &LeicaGPSDriver::ParseSVP, MSG_TYPE_SAT_INFO},
        {"RTD", &LeicaGPSDriver::ParseRTD, static_cast<MessageType>(0)},
        {"RTP", &LeicaGPSDriver::ParseRTP, static_cast<MessageType>(0)},
        {"ANT", &LeicaGPSDriver::ParseANT, static_cast<MessageType>(0)},
        {"AHT", &LeicaGPSDriver::ParseAHT, static_cast<MessageType>(0)},
        {"RTK", &LeicaGPSDriver::ParseRTK, static_cast<MessageType>(0)},
        {"MSG", &LeicaGPSDriver::ParseMSG, static_cast<MessageType>(0)},
        {"RTM", &LeicaGPSDriver::ParseRTM, MSG_TYPE_PROJECTION},
    };
    for (const Row& row : rows)
    {
        const bool is_nmea = std::strcmp(row.kind, "GGK") == 0 || std::strcmp(row.kind, "GSV") == 0;
        if ((is_nmea ? nmea : kind) != row.kind)
            continue;
        if (row.parse == nullptr)
        {
            const std::string text(message.MessagePtr()->c_char_str(), message.Size());
            CriticalSectionLocker lock(m_lock);
            ParseGSV(reinterpret_cast<const unsigned char*>(text.c_str()), m_gsv_satellites,
                     m_gps_settings.m_elv_mask, false, false);
            return true;
        }
        if ((this->*row.parse)(message))
        {
            if (row.tracked != 0)
                m_message_tracker.SetAsParsed(row.tracked);
            return true;
        }
        break;
    }
    if (g_debug->IsDebugLoggingOn(GPS_DRIVER_LOG))
        g_debug->WriteDebugComment(GPS_DRIVER_LOG, "ParseOWIMessage did not parse %s size %d",
                                   identifier.c_str(), static_cast<int>(message.Size()));
    return false;
}

void LeicaGPSDriver::SetSolutionStatus(int code, long age_ms)
{
    GPSReading& reading = m_cached_raw.m_reading;
    struct Status
    {
        const wchar_t* text;
        int solution;
        int quality;
        int dgps;
    };
    Status status{L"Unrecognized", 1, 1, 0};
    switch (code)
    {
    case 0:
        status = {L"No Solution", 0, 0, 0};
        break;
    case 1:
    case 253:
        status = {L"RTK Float", 3, 2, 0};
        break;
    case 2:
    case 254:
        status = {L"RTK Fixed", 4, 4, 0};
        break;
    case 3:
    case 255:
        status = {L"Autonomous", 1, 1, 0};
        break;
    case 5:
    case 252:
        status = {L"xRTK Fixed", 4, 4, 21};
        break;
    case 6:
        status = {L"PPP Float", 2, 2, 18};
        break;
    case 7:
        status = {L"PPP Fixed", 2, 2, 19};
        break;
    default:
        break;
    }
    if (age_ms >= 2001)
    {
        Log("Position too old. Discarding!!");
        status = {L"Old data", 0, 0, 0};
    }
    reading.m_solution_type = static_cast<GPSSolutionType>(status.solution);
    m_cached_raw.m_quality = static_cast<PositionQuality>(status.quality);
    reading.m_word_after_solution_type = status.dgps; // the DGPS type
    m_cached_raw.m_status = String(status.text);
}

bool LeicaGPSDriver::ParsePOS(const ParsedMessage& message)
{
    const std::vector<std::string> f = PayloadFields(message);
    // Time, date, eight integers, then six decimals (short form) or thirteen
    // (long form, when the seventh integer is 5 or more).
    std::vector<double> values;
    for (size_t i = 2; i < f.size(); ++i)
    {
        double value = 0;
        if (!ReadNumber(f[i], value))
            break;
        values.push_back(value);
    }
    const bool long_form = values.size() >= 7 && values[6] >= 5;
    const size_t expected = long_form ? 21 : 14;
    if (f.size() < 2 || values.size() != expected || f.size() != expected + 2)
    {
        Log("ParsePOS failed!!");
        return false;
    }
    CriticalSectionLocker lock(m_lock);
    GPSReading& reading = m_cached_raw.m_reading;
    const bool was_fixed = reading.m_solution_type == GPS_SOLUTION_FIXED;
    m_cached_raw.m_time.ParseUtcTime(String(f[1].c_str()), String(f[0].c_str()));
    const long age = static_cast<long>(values[0]);
    m_cached_raw.m_latency = age * 0.001;
    reading.m_first_word = values[7] == 0 ? 2 : 0;
    const size_t d = long_form ? 15 : 8; // the first of the common six decimals
    reading.m_latitude = Format::dm2r(values[d] * 0.01);
    reading.m_longitude = Format::dm2r(values[d + 1] * 0.01);
    SetElevationsFromRaw(reading, values[d + 2], static_cast<ElevationType>(0x10001), m_antenna);
    reading.m_north_precision = values[d + 3];
    reading.m_east_precision = values[d + 4];
    reading.m_horizontal_precision = std::sqrt(values[d + 3] * values[d + 3] + values[d + 4] * values[d + 4]);
    reading.m_vertical_precision = values[d + 5];
    reading.m_error_type = static_cast<GPSErrorType>(0);

    if (m_base_known)
    {
        const double c[7] = {long_form ? values[8] : 0,  long_form ? values[9] : 0,
                             long_form ? values[10] : 0, long_form ? values[11] : 0,
                             long_form ? values[12] : 0, long_form ? values[13] : 0,
                             long_form ? values[14] : 0};
        reading.m_vector_covariance[0] = c[1];
        reading.m_vector_covariance[1] = c[4];
        reading.m_vector_covariance[2] = c[6];
        reading.m_vector_covariance[3] = c[2];
        reading.m_vector_covariance[4] = c[3];
        reading.m_vector_covariance[5] = c[5];
        const int base_type = static_cast<int>(m_base_elevation.type);
        double hb = m_base_elevation.value;
        if (base_type == 0x10001 && m_base_antenna_known)
            hb += m_base_rod_height + m_base_antenna.L1Offset();
        else if (base_type == 0x20001)
            hb += m_base_antenna.L1Offset();
        double hr = reading.m_phase_center_elevation;
        int vector_type = 0x40001;
        if (IsRTCM_3(m_gps_settings.m_rtk_type))
        {
            hr -= m_antenna.L1Offset();
            if (base_type == 0x10001 && m_base_antenna_known)
                hb -= m_base_antenna.L1Offset();
            else if (base_type == 0x20001 && m_base_antenna_known)
                hb = m_base_elevation.value;
            vector_type = 0x20001;
        }
        double bx = 0, by = 0, bz = 0, rx = 0, ry = 0, rz = 0;
        const double a = 6378137.0;
        const double flattening = 0.0033528106647474805;
        GeoTransform::lat2ecef(m_base_latitude, m_base_longitude, hb, &bx, &by, &bz, a, flattening);
        GeoTransform::lat2ecef(reading.m_latitude, reading.m_longitude, hr, &rx, &ry, &rz, a, flattening);
        reading.m_vector_x = rx - bx;
        reading.m_vector_y = ry - by;
        reading.m_vector_z = rz - bz;
        reading.m_vector_word = vector_type;
    }

    if (m_rtd_received_time == 0)
    {
        reading.m_correction_age = 0;
        reading.m_spare_value = -1; // the correction link quality
    }
    else
    {
        const uint32_t since = Since(static_cast<uint32_t>(m_rtd_received_time));
        if (since > 4000 || m_rtd_age < 0)
        {
            reading.m_correction_age = since * 0.001;
            reading.m_spare_value = -1;
        }
        else
            reading.m_correction_age = m_rtd_age;
    }
    SetSolutionStatus(static_cast<int>(values[3]), age);
    if (!BasePositionExpected() && m_base_known)
        ClearCachedBaseInfo();
    if (!was_fixed && reading.m_solution_type == GPS_SOLUTION_FIXED && m_protocol != nullptr)
    {
        Log("Fixed, requesting base info");
        const std::string rtk = "0,200," + std::to_string(GetRTKPortNumber());
        for (const auto& query :
             {std::make_pair("RTP", std::string("0,200,0")), std::make_pair("RTK", rtk),
              std::make_pair("ANT", std::string("0,200,1")), std::make_pair("AHT", std::string("0,200,1"))})
        {
            const BinaryBuffer sentence = MakeOWIQueryMessage(Bytes(query.first), Bytes(query.second));
            m_protocol->Send(sentence.const_U08_ptr(), sentence.Size(), m_default_timeout, nullptr);
        }
    }
    if (g_debug->IsDebugLoggingOn(GPS_DRIVER_LOG))
        g_debug->WriteDebugComment(GPS_DRIVER_LOG, "ParsePOS %s %s %.3lf", f[0].c_str(),
                                   m_cached_raw.m_status.c_char_str(), reading.m_raw_elevation);
    return true;
}

bool LeicaGPSDriver::ParseTPV(const ParsedMessage& message)
{
    const std::vector<std::string> f = PayloadFields(message);
    std::vector<double> values;
    for (size_t i = 2; i < f.size(); ++i)
    {
        double value = 0;
        if (!ReadNumber(f[i], value))
            break;
        values.push_back(value);
    }
    if (values.size() != 22 || f.size() != 24)
    {
        Log("ParseTPV failed!!");
        return false;
    }
    CriticalSectionLocker lock(m_lock);
    GPSReading& reading = m_cached_raw.m_reading;
    reading.m_hdop = values[16];
    reading.m_vdop = values[17];
    reading.m_gdop = std::sqrt(values[16] * values[16] + values[17] * values[17] + values[18] * values[18]);
    if (g_debug->IsDebugLoggingOn(GPS_DRIVER_LOG))
        g_debug->WriteDebugComment(GPS_DRIVER_LOG, "ParseTPV %s", f[0].c_str());
    return true;
}

bool LeicaGPSDriver::ParseGGK(const ParsedMessage& message)
{
    const std::vector<std::string> f = PayloadFields(message);
    double gdop = 0;
    if (f.size() < 9 || !ReadNumber(f[8], gdop))
        return false;
    CriticalSectionLocker lock(m_lock);
    m_cached_raw.m_reading.m_gdop = gdop;
    if (g_debug->IsDebugLoggingOn(GPS_DRIVER_LOG))
        g_debug->WriteDebugComment(GPS_DRIVER_LOG, "ParseGGK gdop=%.2lf", gdop);
    return true;
}

bool LeicaGPSDriver::ParseSVP(const ParsedMessage& message)
{
    const std::vector<std::string> f = PayloadFields(message);
    if (f.size() < 3)
        return false;
    CriticalSectionLocker lock(m_lock);
    m_visible_sats.clear();
    const int n = std::atoi(f[2].c_str());
    m_cached_raw.m_reading.m_sats_tracked = n;
    int used_count = 0;
    for (int i = 0; i < n && 3 + 4 * static_cast<size_t>(i) + 4 <= f.size(); ++i)
    {
        const size_t at = 3 + 4 * static_cast<size_t>(i);
        VisibleSat sat;
        sat.prn = std::atoi(f[at].c_str());
        sat.system = SatTypeFromLeicaPRN(sat.prn);
        sat.azimuth = std::atoi(f[at + 1].c_str()) * kPi / 180;
        sat.elevation = std::atoi(f[at + 2].c_str()) * kPi / 180;
        bool used = false;
        bool tracked = false;
        LeicaSatStatusFlags(std::atoi(f[at + 3].c_str()), used, tracked);
        sat.use = used ? 1 : 0;
        sat.channelStatus[0] = tracked ? 1 : 0;
        const int gsv = GetGSVPrn(sat.prn, sat.system);
        if (VisibleSat* signal = m_gsv_satellites.FindSatPtr(gsv, sat.system))
        {
            for (int s = 0; s < 3; ++s)
                sat.signalToNoise[s] = signal->signalToNoise[s];
        }
        else if (g_debug->IsDebugLoggingOn(GPS_DRIVER_LOG))
            g_debug->WriteDebugComment(GPS_DRIVER_LOG, "SAT %d from SVP list not found in GSV list as sat %d",
                                       sat.prn, gsv);
        if (used)
            ++used_count;
        m_visible_sats.push_back(sat);
    }
    m_cached_raw.m_reading.m_sats_used = used_count;
    m_visible_sats.elevationMask = m_gps_settings.m_elv_mask;
    m_visible_sats.flag = 1;
    if (g_debug->IsDebugLoggingOn(GPS_DRIVER_LOG))
        g_debug->WriteDebugComment(
            GPS_DRIVER_LOG, "ParseSVP nsat = %d used = %d sat_list_count = %d m_sat_snr_list_count = %d ", n,
            used_count, static_cast<int>(m_visible_sats.size()), static_cast<int>(m_gsv_satellites.size()));
    return true;
}

bool LeicaGPSDriver::ParseRTD(const ParsedMessage& message)
{
    const std::vector<std::string> f = PayloadFields(message);
    if (f.empty())
        return false;
    const int entries = std::atoi(f[0].c_str());
    if (entries <= 0)
    {
        Log("ParseRTD No RTK Messages");
        return true;
    }
    CriticalSectionLocker lock(m_lock);
    for (int i = 0; i < entries && 1 + 5 * static_cast<size_t>(i) + 5 <= f.size(); ++i)
    {
        const size_t at = 1 + 5 * static_cast<size_t>(i);
        const long age = std::atol(f[at + 2].c_str());
        const double quality = std::atof(f[at + 3].c_str()) * 0.01;
        m_cached_raw.m_reading.m_spare_value = quality;
        const bool received = f[at + 1] == "1";
        if (received)
        {
            m_rtd_received_time = static_cast<uint32_t>(Uclock()) | 1u;
            m_rtd_age = age * 0.001;
        }
        if (g_debug->IsDebugLoggingOn(GPS_DRIVER_LOG))
            g_debug->WriteDebugComment(GPS_DRIVER_LOG, "ParseRTD port:%s %s age: %ld %.2lf%%", f[at].c_str(),
                                       received ? "Received" : "Sent", age, quality);
    }
    return true;
}

bool LeicaGPSDriver::ParseMSG(const ParsedMessage& message)
{
    const std::vector<std::string> f = PayloadFields(message);
    m_status_time = static_cast<uint32_t>(Uclock()) | 1u;
    // Message field 3 is payload field 1, message field 6 payload field 4.
    if (f.size() > 4 && std::atoi(f[1].c_str()) > 0)
    {
        const std::string text = f[4].substr(0, f[4].find('*'));
        m_status_text = String(text.c_str());
        if (g_debug->IsDebugLoggingOn(GPS_DRIVER_LOG))
            g_debug->WriteDebugComment(GPS_DRIVER_LOG, "ParseMSG: %s", text.c_str());
    }
    return true;
}

bool LeicaGPSDriver::GetRecentStatus(String& text, unsigned long window_ms)
{
    const uint32_t then = static_cast<uint32_t>(m_status_time);
    if (then == 0)
        return false;
    const uint32_t now = static_cast<uint32_t>(Uclock());
    const uint32_t since = now >= then ? now - then : then - now;
    if (since >= window_ms)
        return false;
    text = m_status_text;
    m_status_time = 0;
    return true;
}

bool LeicaGPSDriver::ParseBAT(const ParsedMessage& message)
{
    const std::vector<std::string> f = PayloadFields(message);
    double* levels[3] = {&m_battery_a, &m_battery_b, &m_battery_ext};
    for (size_t i = 0; i < 3; ++i)
        if (i + 1 < f.size() && !f[i + 1].empty())
            *levels[i] = std::atoi(f[i + 1].c_str()) * 10.0;
    m_last_battery_reply = static_cast<uint32_t>(Uclock()) | 1u;
    return true;
}

ErrorID LeicaGPSDriver::GetCachedBatteryStatus(BatteryStatus* status)
{
    if (status == nullptr)
        return 20;
    const uint32_t then = m_last_battery_reply;
    const uint32_t now = static_cast<uint32_t>(Uclock());
    if (then == 0 || (now >= then ? now - then : then - now) > 300000)
        return 430;
    if (m_battery_a > 0)
        status->SetBatteryStatus_A(-1, m_battery_a, -1);
    if (m_battery_b > 0)
        status->SetBatteryStatus_B(-1, m_battery_b, -1);
    if (m_battery_ext > 0)
        status->SetBatteryStatus_Ext(-1, m_battery_ext, -1);
    return 0;
}

ErrorID LeicaGPSDriver::GetBatteryStatus(BatteryStatus* status, StatusReport* report)
{
    ParsedMessage reply;
    if (QueryAndReceiveOWI(Bytes("BAT"), Bytes("0,200,"), reply, m_default_timeout, report) != 0)
        return ErrorString(430);
    ParseBAT(reply);
    GetCachedBatteryStatus(status);
    return 0;
}

bool LeicaGPSDriver::ParseRTM(const ParsedMessage& message)
{
    const BinaryBuffer* whole = message.MessagePtr();
    const std::string text(whole->c_char_str(), whole->Size());
    size_t at = 0;
    for (int commas = 0; commas < 5; ++commas)
    {
        at = text.find(',', at);
        if (at == std::string::npos)
            break;
        ++at;
    }
    std::vector<std::string> fields;
    for (size_t start = 0, comma; fields.size() < 5 && (comma = text.find(',', start)) != std::string::npos;
         start = comma + 1)
        fields.push_back(text.substr(start, comma - start));
    const long length = fields.size() >= 5 ? std::atol(fields[4].c_str()) : 0;
    // The data end before "*hh" and the line end; a length beyond them is not
    // taken on trust.
    const size_t star = text.rfind('*');
    const size_t available =
        at != std::string::npos && star != std::string::npos && star >= at ? star - at : 0;
    if (at == std::string::npos || length <= 0 || static_cast<size_t>(length) > available)
    {
        Log("ParseRTM Invalid Message!");
        return false;
    }
    CriticalSectionLocker lock(m_lock);
    if (!m_projection)
        m_projection = std::make_unique<ProjectionParameters>();
    if (!m_rtcm3_parser)
        m_rtcm3_parser = std::make_unique<RTCM3Parser>();
    m_rtcm3_parser->GetLocalizationChanges(reinterpret_cast<const unsigned char*>(text.data()) + at,
                                           static_cast<unsigned int>(length), *m_projection);
    Log("ParseRTM finished");
    return m_rtcm3_parser->MessagesComplete();
}

ErrorID LeicaGPSDriver::SetProjectionLogging(ProjectionParameters* projection)
{
    const ErrorID result = GPSDriver::SetProjectionLogging(projection);
    CriticalSectionLocker lock(m_lock);
    if (!m_rtcm3_parser)
        m_rtcm3_parser = std::make_unique<RTCM3Parser>();
    m_rtcm3_parser->Clear();
    return result;
}
} // namespace LeicaGPS
