#include <basekit/DebugLog.h>
#include <basekit/Errors.h>
#include <basekit/Format.h>
#include <basekit/KorvaneTime.h>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <devcore/GNSSConversions.h>
#include <devcore/PortBitMaps.h>
#include <devcore/drivers/DriverPing.h>
#include <devcore/drivers/GPSCorrections.h>
#include <devcore/drivers/IRadioDriver.h>
#include <devcore/drivers/SimpleRadios.h>
#include <devcore/ports/IPort.h>
#include <devcore/protocols/DispatchProtocol.h>
#include <gps/satlab/SatlabGPSDriver.h>
#include <gps/satlab/SatlabInternalModem.h>
#include <gps/satlab/SatlabInternalRadio.h>
#include <gps/satlab/SatlabMessages.h>
#include <string>
#include <vector>

namespace SatlabGPS
{
namespace
{
constexpr double kPi = 3.14159265358979323846;
constexpr double kDegToRad = kPi / 180.0;

BinaryBuffer Bytes(const std::string& text)
{
    return BinaryBuffer(text.c_str(), static_cast<unsigned>(text.size()));
}

std::string Narrow(const String& text)
{
    return std::string(text.c_char_str());
}

void Log(const char* text)
{
    if (g_debug->IsDebugLoggingOn(GPS_DRIVER_LOG))
        g_debug->WriteDebugComment(GPS_DRIVER_LOG, "%s", text);
}

// The fields of text split at separator, from begin on; the check digits
// after "*" and the line end are not fields.
std::vector<std::string> Split(const std::string& text, char separator, size_t begin = 0)
{
    std::string body = text.substr(begin < text.size() ? begin : text.size());
    const size_t star = body.rfind('*');
    if (star != std::string::npos)
        body.erase(star);
    while (!body.empty() && (body.back() == '\r' || body.back() == '\n' || body.back() == '#'))
        body.pop_back();
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;)
    {
        const size_t next = body.find(separator, start);
        fields.push_back(body.substr(start, next == std::string::npos ? std::string::npos : next - start));
        if (next == std::string::npos)
            return fields;
        start = next + 1;
    }
}

// The data fields of a NovAtel log: after the first ";".
std::vector<std::string> LogData(const std::string& text)
{
    const size_t semicolon = text.find(';');
    if (semicolon == std::string::npos)
        return {};
    return Split(text, ',', semicolon + 1);
}

double Decimal(const std::string& text)
{
    return std::atof(text.c_str());
}

int Integer(const std::string& text)
{
    return std::atoi(text.c_str());
}

std::string ReplyField(const ParsedMessage& reply, unsigned int index)
{
    const BinaryBuffer field = reply.Payload().GetField(index, ' ');
    std::string text(field.c_char_str(), field.Size());
    while (!text.empty() && (text.back() == '#' || text.back() == '\r' || text.back() == '\n'))
        text.pop_back();
    return text;
}

void CopyText(char* destination, size_t size, const std::string& text)
{
    std::strncpy(destination, text.c_str(), size - 1);
    destination[size - 1] = '\0';
}

std::string Interval(const char* name, double interval)
{
    char text[96];
    if (interval >= 1.0)
        std::snprintf(text, sizeof text, "%s %d", name, static_cast<int>(interval));
    else
        std::snprintf(text, sizeof text, "%s %.1f", name, interval);
    return text;
}

String SentenceName(NMEAMessage sentence)
{
    const OptionStringMap& names = GetNMEAMsgsStringMap(false);
    const auto found = names.find(static_cast<int>(sentence));
    return found != names.end() ? found->second : String();
}

SatType SystemOf(const std::string& word, bool long_names)
{
    if (word == "GPS")
        return SatGPS;
    if (word == (long_names ? "GLONASS" : "GLO"))
        return SatGLONASS;
    if (word == "SBAS")
        return SatSBAS;
    if (word == (long_names ? "GALILEO" : "GAL"))
        return SatGalileo;
    if (word == (long_names ? "BEIDOU" : "BDS"))
        return SatBeiDou;
    if (word == "QZSS")
        return SatQZSS;
    return SatGPS;
}
} // namespace

SatlabGPSDriver::SatlabGPSDriver(const DoDynObjectInfo& info) : NMEADGPSDispatchDriver(info)
{
    RegisterCallbackMessages();
    m_name = L"Satlab Driver";
    for (GPSOptions* options : {&m_base_options, &m_rover_options})
    {
        for (auto& radio : options->m_internal_radios)
            radio = INTERNAL_RADIO_END;
        options->m_internal_radios[0] = static_cast<InternalRadio>(1);
        options->m_internal_radios[1] = static_cast<InternalRadio>(10);
        options->m_internal_radios[2] = static_cast<InternalRadio>(24);
        for (auto& type : options->m_rtk_types)
            type = RTK_TYPE_END;
        options->m_rtk_types[0] = static_cast<RtkType>(16);
        options->m_rtk_types[1] = static_cast<RtkType>(39);
        options->m_rtk_types[2] = static_cast<RtkType>(59);
        options->m_rtk_types[3] = static_cast<RtkType>(12);
        options->m_log_rates = 201968;
        options->m_pos_rates = 1;
        options->m_elv_mask_settable = true;
        options->m_supports_tilt = true;
        options->m_supports_gps = options->m_supports_glonass = options->m_supports_galileo = true;
        options->m_supports_beidou = options->m_supports_sbas = options->m_supports_qzss = true;
        options->m_calibration_type = 6;
    }
    InitDriverVariables();
    m_internal_antenna_manufacturer = L"Hi-Target";
    m_internal_antenna_model = L"HITRTK5         NONE";
    m_base_network_types = 2048;
    m_rover_network_types = 2048;
}

SatlabGPSDriver::~SatlabGPSDriver() = default;

void SatlabGPSDriver::InitDriverVariables()
{
    m_internal_radio = static_cast<InternalRadio>(19);
    m_radio_type_text = String();
    m_psrdop_hdop = m_psrdop_vdop = m_psrdop_pdop = 0;
}

void SatlabGPSDriver::AddMessageTrackers() {}

void SatlabGPSDriver::SetTiltCapabilities(bool tilt, bool imu, int32_t steps)
{
    for (GPSOptions* options : {&m_base_options, &m_rover_options})
    {
        options->m_supports_tilt = tilt;
        options->m_imu_tilt = imu;
        options->m_calibration_type = steps;
    }
}

void SatlabGPSDriver::DescribeIMUMessage(MessageDescription& description)
{
    DescribeLineLog(description, "+", "IMU");
}

void SatlabGPSDriver::DescribeRefStationMessage(MessageDescription& description)
{
    DescribeLineLog(description, "#", "REFSTATIONINFOA");
}

void SatlabGPSDriver::DescribeBestSatAMessage(MessageDescription& description)
{
    DescribeLineLog(description, "#", "BESTSATSA");
}

void SatlabGPSDriver::DescribeBestPosAMessage(MessageDescription& description)
{
    DescribeLineLog(description, "#", "BESTPOSA");
}

void SatlabGPSDriver::DescribePSRDOPMessage(MessageDescription& description)
{
    DescribeLineLog(description, "#", "PSRDOP2A");
}

void SatlabGPSDriver::DescribeSatMessage(MessageDescription& description)
{
    DescribeLineLog(description, "$", "HITGSV");
}

void SatlabGPSDriver::DescribeGNPOSMessage(MessageDescription& description)
{
    DescribeLineLog(description, "$", "GNPOS");
}

void SatlabGPSDriver::RegisterCallbackMessages()
{
    if (m_protocol == nullptr)
        return;
    // The NMEA description is registered by the NMEA base already.
    MessageDescription description;
    DescribeIMUMessage(description);
    m_imu_callback_id = m_protocol->RegisterCallbackMessage(description, this, &ParseMessageCallback);
    for (void (SatlabGPSDriver::*describe)(MessageDescription&) :
         {&SatlabGPSDriver::DescribeRefStationMessage, &SatlabGPSDriver::DescribeBestSatAMessage,
          &SatlabGPSDriver::DescribeBestPosAMessage, &SatlabGPSDriver::DescribePSRDOPMessage,
          &SatlabGPSDriver::DescribeSatMessage, &SatlabGPSDriver::DescribeGNPOSMessage})
    {
        MessageDescription log;
        (this->*describe)(log);
        m_protocol->RegisterCallbackMessage(log, this, &ParseMessageCallback);
    }
}

bool SatlabGPSDriver::AcceptsCommand(CommandType type)
{
    switch (static_cast<int>(type))
    {
    case 0:
    case 1:
        return false;
    case 2:
    case 19:
    case 20:
    case 29:
    case 30:
    case 31:
    case 33:
    case 34:
    case 71:
    case 72:
    case 80:
    case 82:
    case 90:
    case 102:
    case 108:
    case 120:
    case 141:
    case 274:
    case 281:
    case 416:
    case 417:
        return true;
    default:
        return GPSDriver::AcceptsCommand(type);
    }
}

ErrorID SatlabGPSDriver::PowerOn()
{
    return ErrorString(29);
}

ErrorID SatlabGPSDriver::PowerOff()
{
    return ErrorString(29);
}

ErrorID SatlabGPSDriver::SetBaud(unsigned long)
{
    return ErrorString(29);
}

ErrorID SatlabGPSDriver::Exchange(const BinaryBuffer& command, const MessageDescription& answer,
                                  ParsedMessage& reply, unsigned long timeout, StatusReport* report,
                                  bool judge)
{
    if (m_protocol == nullptr)
        return ErrorString(21, L"m_protocol in SatlabGPSDriver::Exchange");
    if (command.Size() == 0)
        return ErrorString(31, L"SatlabGPSDriver: command text holds a line end or '#'");
    const ErrorID result = m_protocol->SendAndReceive(command, answer, &reply, timeout, report);
    if (result == 0 && judge && IsRefusal(*reply.MessagePtr()))
        return 294;
    return result;
}

ErrorID SatlabGPSDriver::SetAndCheckAck(const BinaryBuffer& id, const BinaryBuffer& arguments,
                                        unsigned long timeout, StatusReport* report)
{
    MessageDescription answer;
    DescribeSetAckNakMessage(answer, id);
    ParsedMessage reply;
    return Exchange(MakeSetMessage(id, arguments), answer, reply, timeout, report, true);
}

ErrorID SatlabGPSDriver::StartLogAndCheckAck(const BinaryBuffer& id, const BinaryBuffer& arguments,
                                             unsigned long timeout, StatusReport* report)
{
    MessageDescription answer;
    DescribeLogAckNakMessage(answer, id);
    ParsedMessage reply;
    return Exchange(MakeLogMessage(id, arguments), answer, reply, timeout, report, true);
}

ErrorID SatlabGPSDriver::StartNovatelLogAndCheckAck(const BinaryBuffer& id, const BinaryBuffer& arguments,
                                                    unsigned long timeout, StatusReport* report)
{
    MessageDescription answer;
    DescribeNovatelAckNakMessage(answer, id);
    ParsedMessage reply;
    return Exchange(MakeNovatelLogMessage(id, arguments), answer, reply, timeout, report, true);
}

ErrorID SatlabGPSDriver::SendAndReceive(const BinaryBuffer& id, const BinaryBuffer& arguments,
                                        ParsedMessage& reply, unsigned long timeout, StatusReport* report)
{
    MessageDescription answer;
    DescribeReceiveMessage(answer, id);
    return Exchange(MakeLogMessage(id, arguments), answer, reply, timeout, report, true);
}

ErrorID SatlabGPSDriver::SendAndReceiveSourceTable(const BinaryBuffer& id, const BinaryBuffer& arguments,
                                                   ParsedMessage& reply, unsigned long timeout,
                                                   StatusReport* report)
{
    const bool had_imu = m_imu_callback_id != 0 && m_protocol != nullptr;
    if (had_imu)
        m_protocol->UnRegisterMessage(m_imu_callback_id);
    MessageDescription answer;
    DescribeSourceTableMessage(answer, id);
    const ErrorID result = Exchange(MakeLogMessage(id, arguments), answer, reply, timeout, report, false);
    if (had_imu)
    {
        MessageDescription imu;
        DescribeIMUMessage(imu);
        m_imu_callback_id = m_protocol->RegisterCallbackMessage(imu, this, &ParseMessageCallback);
    }
    return result;
}

ErrorID SatlabGPSDriver::SendHiTargetCommand(const char* command, const unsigned char* data,
                                             unsigned int length, StatusReport* report)
{
    if (m_protocol == nullptr || command == nullptr)
        return ErrorString(20);
    const std::vector<unsigned char> frame = MakeHiTargetFrame(command, data, length);
    Usleep(100);
    return m_protocol->SendRaw(frame.data(), static_cast<unsigned>(frame.size()), m_default_timeout, report);
}

ErrorID SatlabGPSDriver::KickstartDriver(StatusReport* report)
{
    if (m_protocol == nullptr)
        return ErrorString(20);
    for (const char* line : {"UNLOGALL THISPORT\r\n", "INTERFACEMODE THISPORT AUTO NOVATEL ON\r\n"})
    {
        m_protocol->SendRaw(line, static_cast<unsigned>(std::strlen(line)), m_default_timeout, report);
        Usleep(500);
    }
    const unsigned char zeros[2] = {0, 0};
    const std::vector<unsigned char> frame = MakeHiTargetFrame("VC", zeros, 2);
    m_protocol->SendRaw(frame.data(), static_cast<unsigned>(frame.size()), m_default_timeout, report);
    Usleep(500);
    return 0;
}

ErrorID SatlabGPSDriver::EstablishLink(StatusReport* report)
{
    if (m_protocol == nullptr)
        return ErrorString(21, L"m_protocol in SatlabGPSDriver::EstablishLink");
    unsigned long bauds[] = {115200, 57600, 38400, 19200, 9600, 0};
    DriverPing ping(this);
    m_protocol->ClearRcvr();
    ErrorID result = StopStream(MSG_TYPE_ALL, 2000, report);
    const uint32_t first_failure = static_cast<uint32_t>(Uclock());
    while (result != 0)
    {
        if (result == 234)
            return result;
        const uint32_t now = static_cast<uint32_t>(Uclock());
        const uint32_t elapsed = now >= first_failure ? now - first_failure : first_failure - now;
        if (elapsed > m_link_retry_ms)
            return result;
        m_protocol->ClearRcvr();
        result = StopStream(MSG_TYPE_ALL, 2000, report);
        Usleep(200);
    }
    m_protocol->ClearRcvr();
    return m_protocol->EstablishLink(bauds, ping, report);
}

ErrorID SatlabGPSDriver::Ping(StatusReport* report)
{
    return GetModelInfo(report);
}

ErrorID SatlabGPSDriver::GetHeartbeat(StatusReport* report)
{
    if (m_message_tracker.ElapsedSince(MSG_TYPE_ALL) < 1000)
        return 0;
    return GetModelInfo(report);
}

ErrorID SatlabGPSDriver::StartMessage(const BinaryBuffer& name, double interval, String port,
                                      StatusReport* report)
{
    const std::string log(name.c_char_str(), name.Size());
    return StartLogAndCheckAck(Bytes(Narrow(port)), Bytes(Interval(log.c_str(), interval)), m_default_timeout,
                               report);
}

ErrorID SatlabGPSDriver::StartNmeaMessage(NMEAMessage sentence, double interval, String& port,
                                          StatusReport* report)
{
    const String name = SentenceName(sentence);
    return StartLogAndCheckAck(Bytes(Narrow(port)), Bytes(Interval(Narrow(name).c_str(), interval)),
                               m_default_timeout, report);
}

ErrorID SatlabGPSDriver::StartNovatelMessage(const BinaryBuffer& name, double interval, String,
                                             StatusReport* report)
{
    return StartNovatelLogAndCheckAck(name, Bytes(Interval("ontime", interval)), m_default_timeout, report);
}

ErrorID SatlabGPSDriver::StopNmeaMessage(NMEAMessage sentence, String port, StatusReport* report)
{
    const String name = SentenceName(sentence);
    return StartLogAndCheckAck(Bytes(Narrow(port)), Bytes(Narrow(name) + " OFF"), m_default_timeout, report);
}

ErrorID SatlabGPSDriver::StopMessage(const BinaryBuffer& name, String port, unsigned long timeout,
                                     StatusReport* report)
{
    const std::string log(name.c_char_str(), name.Size());
    return StartLogAndCheckAck(Bytes(Narrow(port)), Bytes(log + " 0.0"), timeout, report);
}

ErrorID SatlabGPSDriver::StopStream(MessageType type, unsigned long timeout, StatusReport* report)
{
    if (type != MSG_TYPE_ALL)
        return 0;
    return StopMessage(Bytes("OFF"), String(L"COM1"), timeout, report);
}

ErrorID SatlabGPSDriver::StartStream(MessageType type, StatusReport* report)
{
    CriticalSectionLocker lock(m_lock);
    ErrorID result = 0;
    if (type == MSG_TYPE_POSITION)
        result = StartMessage(Bytes("GNPOS"), 1.0 / PosRateToHertz(m_gps_settings.m_pos_rate),
                              String(L"COM1"), report);
    else if (type == MSG_TYPE_SAT_INFO)
        result = StartMessage(Bytes("HITGSV"), 5.0, String(L"COM1"), report);
    if (m_rover_options.m_supports_tilt && m_gps_settings.m_use_IMU_sensors)
        StartTiltStream(report);
    return result;
}

bool SatlabGPSDriver::ParseMessage(const ParsedMessage& message)
{
    const BinaryBuffer id = message.Id();
    const std::string identifier(id.c_char_str(), id.Size());
    const std::string text(message.MessagePtr()->c_char_str(), message.Size());
    auto begins = [&](const char* prefix) { return identifier.rfind(prefix, 0) == 0; };
    // A damaged log is dropped here, before any parser reads it.
    const bool sound = HasValidChecksum(text);
    bool handled = false;
    if (begins("IMU"))
        handled = ParseTilt(text.c_str());
    // A battery reply carries "OK>" and a line end before its identifier.
    else if (begins("PWR") || identifier.find("\r\nPWR") != std::string::npos)
        handled = ParseBatteryPower(text.c_str());
    else if (begins("REFSTATIONINFOA"))
        handled = sound && ParseBasePosition(text.c_str());
    else if (begins("BESTSATSA"))
    {
        handled = sound && ParseSats(text.c_str());
        if (handled)
            m_message_tracker.SetAsParsed(MSG_TYPE_SAT_INFO);
    }
    else if (begins("HITGSV"))
    {
        handled = sound && ParseSats_HITGSV(text.c_str());
        if (handled)
            m_message_tracker.SetAsParsed(MSG_TYPE_SAT_INFO);
    }
    else if (begins("GNPOS"))
    {
        handled = sound && ParsePos_GNPOS(text.c_str());
        if (handled)
        {
            AddTiltInfo();
            ApplyDopOverride(false);
            m_message_tracker.SetAsParsed(MSG_TYPE_POSITION);
        }
    }
    else if (begins("PSRDOP2A"))
        handled = sound && ParseDops(text.c_str());
    else if (begins("BESTPOSA"))
    {
        handled = sound && ParseBestPOSA(text.c_str()) == 0;
        if (handled)
        {
            AddTiltInfo();
            ApplyDopOverride(true);
            m_message_tracker.SetAsParsed(MSG_TYPE_POSITION);
        }
    }
    if (handled)
        return true;
    if (!sound)
    {
        Log("SatlabGPSDriver::ParseMessage dropping a log with bad check digits");
        return false;
    }
    return NMEADispatchDriver::ParseMessage(message);
}

void SatlabGPSDriver::ApplyDopOverride(bool with_pdop)
{
    auto in_range = [](double value) { return value > 0.0 && value < 10.0; };
    if (!in_range(m_psrdop_hdop) || !in_range(m_psrdop_vdop) || (with_pdop && !in_range(m_psrdop_pdop)))
        return;
    CriticalSectionLocker lock(m_lock);
    m_cached_raw.m_reading.m_hdop = m_psrdop_hdop;
    m_cached_raw.m_reading.m_vdop = m_psrdop_vdop;
    if (with_pdop)
        m_visible_sats.pdop = m_psrdop_pdop;
}

bool SatlabGPSDriver::ParsePos_GNPOS(const char* text)
{
    Log("SatlabGPSDriver::Parsing GNPOS");
    const std::vector<std::string> f = Split(text, ',');
    // Fields 1 to 21 are read; a sentence cut short is not a position.
    if (f.size() < 21 || f[2].empty() || f[4].empty() || f[6].empty())
        return false;
    CriticalSectionLocker lock(m_lock);
    GPSReading& reading = m_cached_raw.m_reading;
    const std::string& clock = f[1];
    const size_t colon = clock.find(':');
    const std::vector<std::string> parts =
        Split(colon == std::string::npos ? clock : clock.substr(colon + 1), '-');
    if (parts.size() >= 4)
    {
        tm utc{};
        m_cached_raw.m_time.GetUtcTime(utc);
        if (utc.tm_year == 70)
            KorvaneTime::Now().GetUtcTime(utc);
        const double seconds = Integer(parts[2]) + Decimal(parts[3]) * 0.01;
        utc.tm_hour = Integer(parts[0]);
        utc.tm_min = Integer(parts[1]);
        utc.tm_sec = static_cast<int>(seconds);
        m_cached_raw.m_time.SetUtcTime(utc, static_cast<long>((seconds - utc.tm_sec) * 1000.0 + 1e-6));
    }
    reading.m_latitude = Format::dm2r(Decimal(f[2]) * 0.01) * (f[3] == "S" ? -1.0 : 1.0);
    reading.m_longitude = Format::dm2r(Decimal(f[4]) * 0.01) * (f[5] == "W" ? -1.0 : 1.0);
    reading.m_phase_center_elevation = Decimal(f[6]) + Decimal(f[7]);
    reading.m_horizontal_precision = std::sqrt(Decimal(f[8]) * Decimal(f[8]) + Decimal(f[9]) * Decimal(f[9]));
    reading.m_vertical_precision = Decimal(f[10]);
    SetNMEASolutionStatus(Integer(f[11]));
    reading.m_sats_used = Integer(f[12]);
    reading.m_sats_tracked = Integer(f[13]);
    reading.m_hdop = Decimal(f[15]);
    reading.m_vdop = Decimal(f[16]);
    reading.m_correction_age = Integer(f[17]);
    // The base position comes in degrees, as in the reference-station log.
    reading.m_base_latitude = Decimal(f[18]) * kDegToRad;
    reading.m_base_longitude = Decimal(f[19]) * kDegToRad;
    reading.m_base_height = Decimal(f[20]);
    m_base_latitude = reading.m_base_latitude;
    m_base_longitude = reading.m_base_longitude;
    m_base_elevation.value = reading.m_base_height;
    return true;
}

bool SatlabGPSDriver::ParseDops(const char* text)
{
    Log("SatlabGPSDriver::Parsing PSRDOP2A");
    const std::vector<std::string> f = LogData(text);
    if (f.size() < 4)
        return false;
    m_psrdop_pdop = Decimal(f[0]);
    m_psrdop_hdop = Decimal(f[2]);
    m_psrdop_vdop = Decimal(f[3]);
    return true;
}

bool SatlabGPSDriver::ParseBasePosition(const char* text)
{
    const std::vector<std::string> f = LogData(text);
    if (f.size() < 3)
        return false;
    CriticalSectionLocker lock(m_lock);
    m_base_latitude = Decimal(f[0]) * kDegToRad;
    m_base_longitude = Decimal(f[1]) * kDegToRad;
    m_base_elevation.value = Decimal(f[2]);
    m_base_known = true;
    return true;
}

bool SatlabGPSDriver::ParseSats_HITGSV(const char* text)
{
    Log("SatlabGPSDriver::Parsing HITGSV");
    CriticalSectionLocker lock(m_lock);
    const int removed = m_visible_sats.RemoveOldSats(10000);
    if (removed > 0 && g_debug->IsDebugLoggingOn(GPS_DRIVER_LOG))
        g_debug->WriteDebugComment(GPS_DRIVER_LOG, "removed %d old sats", removed);
    const std::string line(text);
    const size_t semicolon = line.find(';');
    const std::vector<std::string> f = Split(line, ',', semicolon == std::string::npos ? 0 : semicolon + 1);
    // Whole records of ten fields only: a record cut short is not read.
    for (size_t at = 4; at + 10 <= f.size() && !f[at].empty(); at += 10)
    {
        VisibleSat sat;
        sat.prn = Integer(f[at]);
        sat.system = SystemOf(f[at + 1], false);
        sat.use = f[at + 2] == "1" ? 1 : 0;
        sat.elevation = Decimal(f[at + 3]) * kDegToRad;
        sat.azimuth = Decimal(f[at + 4]) * kDegToRad;
        sat.signalToNoise[0] = Integer(f[at + 5]);
        sat.signalToNoise[1] = Integer(f[at + 6]);
        sat.signalToNoise[2] = Integer(f[at + 7]);
        if (g_debug->IsDebugLoggingOn(GPS_DRIVER_LOG))
            g_debug->WriteDebugComment(GPS_DRIVER_LOG, "HIGSV Sat List: PRN %d, Type %d, USE %d", sat.prn,
                                       static_cast<int>(sat.system), sat.use);
        if (VisibleSat* known = m_visible_sats.FindSatPtr(sat.prn, sat.system))
            known->Copy(sat);
        else
            m_visible_sats.push_back(sat);
    }
    return true;
}

bool SatlabGPSDriver::ParseSats(const char* text)
{
    Log("SatlabGPSDriver::Parsing BESTSATSA");
    CriticalSectionLocker lock(m_lock);
    const int removed = m_visible_sats.RemoveOldSats(60000);
    if (removed > 0 && g_debug->IsDebugLoggingOn(GPS_DRIVER_LOG))
        g_debug->WriteDebugComment(GPS_DRIVER_LOG, "removed %d old sats", removed);
    const std::vector<std::string> f = LogData(text);
    if (f.empty())
        return false;
    const int count = Integer(f[0]);
    // Never more entries than the log holds.
    for (int i = 0; i < count && 1 + 4 * static_cast<size_t>(i) + 4 <= f.size(); ++i)
    {
        const size_t at = 1 + 4 * static_cast<size_t>(i);
        VisibleSat sat;
        sat.system = SystemOf(f[at], true);
        sat.prn = Integer(f[at + 1]);
        const std::string& status = f[at + 2];
        sat.use = status == "GOOD" || status == "SUPPLEMENTARY" ? 1
                  : status == "BADHEALTH"                       ? 2
                  : status == "LOCKEDOUT"                       ? 3
                  : status == "ELEVATIONERROR"                  ? 4
                  : status == "NODIFFCORR"                      ? 6
                                                                : 0;
        // GLONASS entries are kept under their number raised by 38, and are
        // looked up under it, so each satellite has one entry.
        if (sat.system == SatGLONASS)
            sat.prn += 38;
        if (g_debug->IsDebugLoggingOn(GPS_DRIVER_LOG))
            g_debug->WriteDebugComment(GPS_DRIVER_LOG, "Novatel Sat List: PRN %d, Type %d, USE %d", sat.prn,
                                       static_cast<int>(sat.system), sat.use);
        if (VisibleSat* known = m_visible_sats.FindSatPtr(sat.prn, sat.system))
            known->use = sat.use;
        else
            m_visible_sats.push_back(sat);
    }
    return true;
}

bool SatlabGPSDriver::ParseTilt(const char* text)
{
    const std::string line(text);
    const size_t colon = line.find(':');
    if (colon == std::string::npos)
        return false;
    const std::vector<std::string> v = Split(line, ' ', colon + 1);
    if (v.size() < 5)
        return false;
    const double y_tilt = Decimal(v[0]) * -kDegToRad;
    const double x_tilt = Decimal(v[2]) * kDegToRad;
    const double heading = Decimal(v[4]) * kDegToRad;
    CriticalSectionLocker lock(m_lock);
    double orientation =
        CalcOrientationFromHeading(m_antenna.APCToGround(), x_tilt, y_tilt, heading) - kPi / 2;
    while (orientation <= 0)
        orientation += 2 * kPi;
    m_tilt_sample.x_tilt = x_tilt;
    m_tilt_sample.y_tilt = y_tilt;
    m_tilt_sample.orientation = orientation;
    const uint32_t now = static_cast<uint32_t>(Uclock());
    m_tilt_sample.tick = now == 0 ? 1 : now;
    m_tilt_sample.sensor_status = 0;
    if (g_debug->IsDebugLoggingOn(GPS_DRIVER_LOG))
        g_debug->WriteDebugComment(GPS_DRIVER_LOG,
                                   "Sensor Message: xtilt %.6lf, ytilt: %.6lf, orientation:%.6lf ",
                                   x_tilt / kDegToRad, y_tilt / kDegToRad, orientation / kDegToRad);
    return true;
}

ErrorID SatlabGPSDriver::StartTiltStream(StatusReport* report)
{
    return StartLogAndCheckAck(Bytes("IMU"), Bytes("0.2"), m_default_timeout, report);
}

ErrorID SatlabGPSDriver::StartTiltCalibrationStream(StatusReport* report)
{
    return StartLogAndCheckAck(Bytes("IMU"), Bytes("ADJ 0.2"), m_default_timeout, report);
}

ErrorID SatlabGPSDriver::CalibrateTiltInitialize(double*, double*, StatusReport* report)
{
    return StartTiltStream(report);
}

ErrorID SatlabGPSDriver::CalibrateTiltZero(StatusReport* report)
{
    // A zeroing that the receiver refused or never confirmed is reported.
    return SetAndCheckAck(Bytes("IMU"), Bytes("ADJ 1"), 3000, report);
}

ErrorID SatlabGPSDriver::CalibrateCompassAuto(StatusReport* report)
{
    StartTiltStream(report);
    if (UsleepAndCheckForCancel(5000, report))
        return ErrorString(234);
    return SetAndCheckAck(Bytes("IMU"), Bytes("ADJ 2"), 120000, report);
}

ErrorID SatlabGPSDriver::CalibrateCompassAlignment(StatusReport* report)
{
    const ErrorID result = SetAndCheckAck(Bytes("IMU"), Bytes("ADJ 3"), 120000, report);
    return result == 294 ? 294 : 0;
}

ErrorID SatlabGPSDriver::GetModelInfo(StatusReport* report)
{
    m_have_model_info = false;
    ParsedMessage reply;
    if (SendAndReceive(Bytes("DEV"), Bytes("HTB"), reply, m_default_timeout, report) == 0)
    {
        if (ReplyField(reply, 0) != "HTB")
            return ErrorString(31);
        std::string model = ReplyField(reply, 1);
        if (ReplyField(reply, 2) != "None")
            model += " " + ReplyField(reply, 2);
        CriticalSectionLocker lock(m_lock);
        CopyText(m_model_name, sizeof m_model_name, model);
        CopyText(m_serial_number, sizeof m_serial_number, ReplyField(reply, 3));
        CopyText(m_firmware_version, sizeof m_firmware_version, ReplyField(reply, 4));
        CopyText(m_instrument_info, sizeof m_instrument_info, "Expiration: " + ReplyField(reply, 5) + "\r\n");
        m_have_model_info = true;
    }
    ParsedMessage version;
    return SendAndReceive(Bytes("VER"), BinaryBuffer(), version, m_default_timeout, report);
}

String SatlabGPSDriver::GetSerialNumber()
{
    return String(m_serial_number);
}

ErrorID SatlabGPSDriver::GetInstrumentInfo(char* out, int size, StatusReport* report)
{
    if (out == nullptr || size <= 0)
        return ErrorString(20);
    std::string text;
    ParsedMessage reply;
    if (SendAndReceive(Bytes("DEV"), Bytes("BRD"), reply, 5000, report) == 0)
    {
        if (ReplyField(reply, 0) != "BRD")
            return ErrorString(31);
        text = m_instrument_info;
        text += "Motherboard: " + ReplyField(reply, 1) + " " + ReplyField(reply, 2) + "\r\n";
        text += "FW: " + ReplyField(reply, 3) + "\r\n";
        text += "SN: " + ReplyField(reply, 4) + "\r\n";
        text += "PPP SN: " + ReplyField(reply, 5) + "\r\n";
        text += "MB Expiration: " + ReplyField(reply, 6) + "\r\n";
        text += "PPP Expiration: " + ReplyField(reply, 7) + "\r\n";
        m_have_model_info = true;
    }
    auto finish = [&](ErrorID result)
    {
        CopyText(out, static_cast<size_t>(size), text);
        return result;
    };
    reply = ParsedMessage();
    if (SendAndReceive(Bytes("DEV"), Bytes("RDO"), reply, 2000, report) == 0)
    {
        if (ReplyField(reply, 0) != "RDO")
            return finish(ErrorString(31));
        text += "Radio Type: " + ReplyField(reply, 1) + " FW: " + ReplyField(reply, 2) + "\r\n";
    }
    reply = ParsedMessage();
    if (SendAndReceive(Bytes("DEV"), Bytes("NET"), reply, 2000, report) == 0)
    {
        if (ReplyField(reply, 0) != "NET")
            return finish(ErrorString(31));
        text += "GSM Type: " + ReplyField(reply, 1) + " FW: " + ReplyField(reply, 2) + "\r\n";
    }
    reply = ParsedMessage();
    const ErrorID result = SendAndReceive(Bytes("VER"), BinaryBuffer(), reply, 2000, report);
    if (result == 0)
        text += "Protocol Version: " + ReplyField(reply, 0) + "\r\n";
    return finish(result);
}

ErrorID SatlabGPSDriver::GetRadioType(String& type, StatusReport* report)
{
    if (!m_radio_type_text.IsEmpty())
        type = m_radio_type_text;
    ParsedMessage reply;
    const ErrorID result = SendAndReceive(Bytes("DEV"), Bytes("RDO"), reply, 5000, report);
    if (result != 0)
        return result;
    if (ReplyField(reply, 0) != "RDO")
        return ErrorString(31);
    m_radio_type_text = String(ReplyField(reply, 1).c_str());
    type = m_radio_type_text;
    return 0;
}

ErrorID SatlabGPSDriver::GetReceiverMode(String& mode, StatusReport* report)
{
    ParsedMessage reply;
    const ErrorID result = SendAndReceive(Bytes("MODE"), BinaryBuffer(), reply, m_default_timeout, report);
    if (result == 0)
        mode = String(ReplyField(reply, 0).c_str());
    return result;
}

ErrorID SatlabGPSDriver::GetBatteryStatus(BatteryStatus* status, StatusReport* report)
{
    if (status == nullptr)
        return ErrorString(20);
    ParsedMessage reply;
    const ErrorID result = SendAndReceive(Bytes("PWR"), BinaryBuffer(), reply, m_default_timeout, report);
    if (result == 0)
        status->SetBatteryStatus_A(Decimal(ReplyField(reply, 0)), Integer(ReplyField(reply, 1)), -1);
    return result;
}

ErrorID SatlabGPSDriver::PingBattery()
{
    if (m_protocol == nullptr)
        return ErrorString(20);
    MessageDescription answer;
    DescribeReceiveMessage(answer, Bytes("PWR"));
    if (m_battery_callback_id == 0)
        m_battery_callback_id = m_protocol->RegisterCallbackMessage(answer, this, &ParseMessageCallback);
    m_last_battery_ping = static_cast<uint32_t>(Uclock());
    const BinaryBuffer command = MakeLogMessage(Bytes("PWR"), BinaryBuffer());
    m_protocol->Send(command.const_U08_ptr(), command.Size(), m_default_timeout, nullptr);
    return 0;
}

bool SatlabGPSDriver::ParseBatteryPower(const char* text)
{
    // "<LOG OK>\r\nPWR level second#": the two values after the identifier.
    const std::string line(text);
    const size_t at = line.find("PWR");
    if (at != std::string::npos)
    {
        const std::vector<std::string> f = Split(line, ' ', at);
        if (f.size() >= 3 && line.find("ERR>") == std::string::npos)
        {
            m_battery_level = Decimal(f[1]);
            m_battery_second_value = Integer(f[2]);
            const uint32_t now = static_cast<uint32_t>(Uclock());
            m_last_battery_reply = now == 0 ? 1 : now;
        }
    }
    if (m_battery_callback_id != 0)
        UnRegisterCallback(m_battery_callback_id);
    m_battery_callback_id = 0;
    return true;
}

ErrorID SatlabGPSDriver::GetCachedBatteryStatus(BatteryStatus* status)
{
    if (status == nullptr)
        return 20;
    const uint32_t now = static_cast<uint32_t>(Uclock());
    const uint32_t age =
        now >= m_last_battery_reply ? now - m_last_battery_reply : m_last_battery_reply - now;
    if (m_last_battery_reply == 0 || age > 60000)
        return 430;
    status->SetBatteryStatus_A(m_battery_level, m_battery_second_value, -1);
    return 0;
}
} // namespace SatlabGPS

namespace SatlabGPS
{
namespace
{
const double kRadToDeg = 180.0 / 3.14159265358979323846;

BinaryBuffer Words(const std::string& text)
{
    return BinaryBuffer(text.c_str(), static_cast<unsigned>(text.size()));
}
} // namespace

bool SatlabGPSDriver::IsArgumentText(const std::string& text)
{
    for (unsigned char c : text)
        if (c <= 0x20 || c > 0x7E || c == '"' || c == '#')
            return false;
    return true;
}

ErrorID SatlabGPSDriver::SendSettings(StatusReport* report)
{
    SetElevationMask(m_gps_settings.m_elv_mask, report);
    if (report != nullptr && report->PulseUserCancelled())
        return ErrorString(234);
    return SetConstellations(report);
}

ErrorID SatlabGPSDriver::SetElevationMask(double mask, StatusReport* report)
{
    const int degrees = static_cast<int>(mask * kRadToDeg);
    ParsedMessage reply;
    if (ErrorID e = SendAndReceive(Words("ELM"), BinaryBuffer(), reply, 10000, report))
        return e;
    const BinaryBuffer field = reply.Payload().GetField(0, ' ');
    if (std::atoi(field.c_char_str()) == degrees)
        return 0;
    return SetAndCheckAck(Words("ELM"), Words(std::to_string(degrees)), m_default_timeout, report);
}

ErrorID SatlabGPSDriver::SetConstellations(StatusReport* report)
{
    struct Constellation
    {
        const char* word;
        bool offered;
        bool on;
    };
    const Constellation all[] = {
        {"GPS", m_rover_options.m_supports_gps, m_gps_settings.m_use_gps_sats},
        {"GLO", m_rover_options.m_supports_glonass, m_gps_settings.m_glonass},
        {"GAL", m_rover_options.m_supports_galileo, m_gps_settings.m_use_galileo},
        {"BDS", m_rover_options.m_supports_beidou, m_gps_settings.m_use_beidou},
        {"SBAS", m_rover_options.m_supports_sbas, m_gps_settings.m_use_sbas},
        {"QZSS", m_rover_options.m_supports_qzss, m_gps_settings.m_use_qzss},
    };
    // Every constellation is tried; a refused or unanswered one is reported.
    ErrorID result = 0;
    bool first = true;
    for (const Constellation& c : all)
    {
        if (!first && report != nullptr && report->PulseUserCancelled())
            return ErrorString(234);
        first = false;
        if (!c.offered)
            continue;
        const std::string arguments = std::string(c.word) + (c.on ? " ON" : " OFF");
        if (CheckUserCancelled(SetAndCheckAck(Words("TRACK"), Words(arguments), m_default_timeout, report),
                               result))
            return result;
    }
    return result;
}

ErrorID SatlabGPSDriver::SetAsBase(StatusReport*)
{
    return 0;
}

ErrorID SatlabGPSDriver::SetAsRover(StatusReport* report)
{
    return SetRoverMode(report);
}

ErrorID SatlabGPSDriver::CloseLogFile(StatusReport* report)
{
    return SetRoverMode(report);
}

ErrorID SatlabGPSDriver::SetRoverMode(StatusReport* report)
{
    String mode;
    if (ErrorID e = GetReceiverMode(mode, report))
        return e;
    if (mode == String(L"ROVER"))
        return 0;
    return SetAndCheckAck(Words("MODE"), Words("ROVER"), m_default_timeout, report);
}

ErrorID SatlabGPSDriver::SetBasePosition(double latitude, double longitude, double height,
                                         StatusReport* report)
{
    const RtkType type = m_gps_settings.m_rtk_type;
    const char* format = static_cast<int>(type) == 12        ? "CMR"
                         : static_cast<int>(type) == 59      ? "RTCM3.2"
                         : IsRTCM_3(type) || !IsRTCM_2(type) ? "RTCM3.0"
                                                             : "RTCM2.X";
    if (UsleepAndCheckForCancel(2000, report))
        return ErrorString(234);
    // The position comes in radians; the receiver takes degrees, as it
    // reports its reference station.
    char arguments[160];
    std::snprintf(arguments, sizeof arguments, "BASE %.6f %.6f %.4f %s", latitude * kRadToDeg,
                  longitude * kRadToDeg, height, format);
    return SetAndCheckAck(Words("MODE"), Words(arguments), m_default_timeout, report);
}

ErrorID SatlabGPSDriver::OpenLogFile(const char* name, GPSAntennaHeight*, bool, StatusReport* report)
{
    if (name == nullptr)
        return ErrorString(20);
    // The file name becomes one word of the command.
    if (!IsArgumentText(name))
        return ErrorString(31,
                           L"SatlabGPSDriver::OpenLogFile: the file name holds a blank or a character the "
                           L"receiver cannot take");
    char interval[32];
    if (m_log_interval < 1.0)
        std::snprintf(interval, sizeof interval, "%.1lf", m_log_interval);
    else
        std::snprintf(interval, sizeof interval, "%d", static_cast<int>(m_log_interval));
    const std::string arguments =
        std::string(m_gps_settings.m_reserved_flag ? "STC " : "PPK ") + interval + " " + name;
    return SetAndCheckAck(Words("MODE"), Words(arguments), m_default_timeout, report);
}

ErrorID SatlabGPSDriver::SelectRadio(RadioType type, InternalRadio radio, StatusReport* report)
{
    Log("SatlabGPSDriver::SelectRadio");
    m_internal_radio = radio;
    m_radio_type_text = String(std::to_string(static_cast<int>(type)).c_str());
    if (static_cast<int>(type) == 6)
        return SetAndCheckAck(Words("DLK"), Words("HPC"), m_default_timeout, report);
    if (static_cast<int>(type) == 1)
        return SetAndCheckAck(Words("DLK"), Words("ETL"), m_default_timeout, report);
    if (static_cast<int>(type) != 0)
        return 0;
    auto payload = [](const ParsedMessage& reply)
    {
        const BinaryBuffer bytes = reply.Payload();
        std::string text(bytes.c_char_str(), bytes.Size());
        while (!text.empty() && (text.back() == '#' || text.back() == '\r' || text.back() == '\n'))
            text.pop_back();
        return text;
    };
    if (static_cast<int>(radio) == 1)
    {
        ParsedMessage reply;
        const bool answered = SendAndReceive(Words("DLK"), Words("UHF"), reply, 10000, report) == 0;
        SetAndCheckAck(Words("DLK"), answered ? Words(payload(reply)) : BinaryBuffer(), m_default_timeout,
                       report);
        return 0;
    }
    if (static_cast<int>(radio) == 10)
    {
        ParsedMessage reply;
        if (SendAndReceive(Words("DLK"), BinaryBuffer(), reply, 10000, report) == 0)
        {
            const BinaryBuffer mode = reply.Payload().GetField(0, ' ');
            if (std::string(mode.c_char_str(), mode.Size()) == "VRS")
                return 0;
        }
        ParsedMessage vrs;
        const bool answered = SendAndReceive(Words("DLK"), Words("VRS"), vrs, 10000, report) == 0;
        SetAndCheckAck(Words("DLK"), Words(payload(answered ? vrs : reply)), m_default_timeout, report);
    }
    return 0;
}

ErrorID SatlabGPSDriver::CreateInternalRadio(IRadioDriver*& out, InternalRadio radio)
{
    out = nullptr;
    switch (static_cast<int>(radio))
    {
    case 1:
        out = new (std::nothrow) SatlabInternalRadio(this);
        break;
    case 10:
        out = new (std::nothrow) SatlabInternalModem(this);
        break;
    default:
        // A cable, or no device: a radio that sends nothing (serial, 19200
        // baud, 8 data bits, no parity, 1 stop bit).
        out = new (std::nothrow) DoNothingRadio();
        break;
    }
    return out != nullptr ? 0 : ErrorString(29);
}

ErrorID SatlabGPSDriver::SendProcessedRTKToRover(const unsigned char* data, unsigned int length)
{
    if (data == nullptr && length > 0)
        return ErrorString(20);
    ErrorID result = 0;
    for (unsigned int offset = 0; offset < length; offset += 790)
    {
        const unsigned int k = length - offset < 790 ? length - offset : 790;
        std::vector<unsigned char> piece = {static_cast<unsigned char>((k + 1) & 0xFF),
                                            static_cast<unsigned char>((k + 1) >> 8), 0x02};
        piece.insert(piece.end(), data + offset, data + offset + k);
        result = SendHiTargetCommand("GI", piece.data(), static_cast<unsigned>(piece.size()), nullptr);
    }
    return result;
}

ErrorID SatlabGPSDriver::Reset(StatusReport* report)
{
    return SetAndCheckAck(Words("RST"), Words("CARS"), m_default_timeout, report);
}

ErrorID SatlabGPSDriver::ResetFactoryDefaults(StatusReport* report)
{
    SetAndCheckAck(Words("RST"), Words("CSD"), m_default_timeout, report);
    return SetAndCheckAck(Words("RST"), Words("HTB"), m_default_timeout, report);
}

ErrorID SatlabGPSDriver::StartNMEA(PortNames, BaudRate, NMEAOutputRate*, StatusReport*)
{
    return 0;
}
} // namespace SatlabGPS
