#include <basekit/DebugLog.h>
#include <basekit/Errors.h>
#include <basekit/KorvaneTime.h>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <devcore/drivers/DriverPing.h>
#include <devcore/drivers/IRadioDriver.h>
#include <devcore/ports/IPort.h>
#include <devcore/protocols/DispatchProtocol.h>
#include <gps/v2/V2GPSDriver.h>
#include <gps/v2/V2InternalModem.h>
#include <gps/v2/V2Messages.h>
#include <string>

namespace V2GPS
{
namespace
{
constexpr double kDegToRad = 3.14159265358979323846 / 180.0;

BinaryBuffer Bytes(const std::string& text)
{
    return BinaryBuffer(text.c_str(), static_cast<unsigned>(text.size()));
}

std::string Field(const ParsedMessage& message, unsigned int index)
{
    const BinaryBuffer field = message.Payload().GetField(index, ',');
    return std::string(field.c_char_str(), field.Size());
}

// Payload fields of the message, counting the result code.
unsigned int FieldCount(const ParsedMessage& message)
{
    const BinaryBuffer payload = message.Payload();
    unsigned int count = 1;
    for (unsigned int i = 0; i < payload.Size(); ++i)
        if (payload[i] == ',')
            ++count;
    return count;
}

double Number(const ParsedMessage& message, unsigned int index)
{
    return std::atof(Field(message, index).c_str());
}

// The result code of a reply or acknowledgement: "0" success, else refused.
ErrorID ResultCode(ErrorID result, const ParsedMessage& reply)
{
    if (result != 0)
        return result;
    return Field(reply, 0) == "0" ? 0 : 294;
}

void Log(const char* format, int value = 0)
{
    if (g_debug->IsDebugLoggingOn(GPS_DRIVER_LOG))
        g_debug->WriteDebugComment(GPS_DRIVER_LOG, format, value);
}

const char* PositionPayload(PosRate rate)
{
    switch (static_cast<int>(rate))
    {
    case 2:
        return "0,0.5";
    case 4:
        return "0,0.2";
    default:
        return "0,1";
    }
}
} // namespace

V2GPSDriver::V2GPSDriver(const DoDynObjectInfo& info) : GPSDispatchDriver(info)
{
    AddMessageTrackers();
    RegisterCallbackMessages();
    for (GPSOptions* options : {&m_base_options, &m_rover_options})
    {
        options->m_baud_rates = BAUD_115200;
        options->m_ports = PORT_COM6;
        options->m_rtk_ports = PORT_COM6;
        for (auto& radio : options->m_internal_radios)
            radio = INTERNAL_RADIO_END;
        options->m_internal_radios[0] = static_cast<InternalRadio>(1);
        options->m_internal_radios[1] = static_cast<InternalRadio>(10);
        options->m_internal_radios[2] = static_cast<InternalRadio>(24);
        options->m_pos_rates = 7;
        for (auto& type : options->m_rtk_types)
            type = RTK_TYPE_END;
        options->m_rtk_types[0] = static_cast<RtkType>(16);
        options->m_rtk_types[1] = static_cast<RtkType>(39);
        options->m_rtk_types[2] = static_cast<RtkType>(59);
        options->m_rtk_types[3] = static_cast<RtkType>(12);
    }
    for (GPSSettings* settings : {&m_gps_settings, &m_gps_defaults})
    {
        settings->m_rtk_port.m_baud = BAUD_115200;
        settings->m_dc_to_receiver_rtk_port.m_port = PORT_COM6;
        settings->m_dc_to_receiver_rtk_port.m_baud = BAUD_115200;
        settings->m_dc_to_receiver_rtk_port.m_stop_bits = STOP_BITS_2;
    }
    m_name = L"V2";
    m_internal_antenna_manufacturer = L"V2";
    m_internal_antenna_model = L"V2 ANTENNA";
    InitDriverVariables();
}

V2GPSDriver::~V2GPSDriver() = default;

void V2GPSDriver::InitDriverVariables()
{
    m_radio_type = static_cast<RadioType>(0);
    m_internal_radio = static_cast<InternalRadio>(19);
}

void V2GPSDriver::AddMessageTrackers()
{
    m_message_tracker.Add(MSG_TYPE_POSITION, 2000);
    m_message_tracker.Add(MSG_TYPE_SAT_INFO, 10000);
}

void V2GPSDriver::RegisterCallbackMessages()
{
    if (m_protocol == nullptr)
        return;
    for (const char* id : {"POS", "SAT", "ACC"})
    {
        MessageDescription reply;
        ConfigureCCIReplyMessage(reply, Bytes(id));
        m_protocol->RegisterCallbackMessage(reply, this, &ParseMessageCallback);
    }
}

bool V2GPSDriver::AcceptsCommand(CommandType type)
{
    switch (type)
    {
    case CMD_ESTABLISH_LINK:
    case CMD_SELECT_RADIO:
    case CMD_SEND_RTK_TO_ROVER:
    case CMD_GET_BATTERY_STATUS:
    case CMD_SUPPORTS_SNL2:
    case CMD_SUPPORTS_SNL5:
        return true;
    default:
        return GPSDriver::AcceptsCommand(type);
    }
}

ErrorID V2GPSDriver::PowerOn()
{
    return ErrorString(29);
}

ErrorID V2GPSDriver::PowerOff()
{
    return ErrorString(29);
}

ErrorID V2GPSDriver::SetBaud(unsigned long)
{
    return ErrorString(29);
}

ErrorID V2GPSDriver::Reset(StatusReport*)
{
    return 0;
}

ErrorID V2GPSDriver::GetModelInfo(StatusReport*)
{
    return 0;
}

ErrorID V2GPSDriver::GetInstrumentInfo(char*, int, StatusReport*)
{
    return 0;
}

ErrorID V2GPSDriver::SetBasePosition(double, double, double, StatusReport*)
{
    return 0;
}

ErrorID V2GPSDriver::SendGeneralSettings(StatusReport*)
{
    return 0;
}

ErrorID V2GPSDriver::SendProcessedRTKToRover(const unsigned char*, unsigned int)
{
    return 0;
}

int V2GPSDriver::RegisterCallbackTemporary(const BinaryBuffer& id)
{
    if (m_protocol == nullptr)
        return 0;
    MessageDescription reply;
    ConfigureCCIReplyMessage(reply, id);
    const unsigned long registration =
        m_protocol->RegisterCallbackMessage(reply, this, &ParseMessageCallback);
    Log("Temporary Callback registered");
    return static_cast<int>(registration);
}

ErrorID V2GPSDriver::UnregisterTemporaryCallback(int id)
{
    if (m_protocol != nullptr)
        m_protocol->UnRegisterMessage(static_cast<unsigned long>(id));
    Log("Temporary Callback unregistered");
    return 0;
}

ErrorID V2GPSDriver::SendAndReceive(const BinaryBuffer& sentence, const MessageDescription& answer,
                                    ParsedMessage* reply, unsigned long timeout, StatusReport* report)
{
    if (m_protocol == nullptr)
        return ErrorString(21, L"m_protocol in V2GPSDriver::SendAndReceive");
    ParsedMessage scratch;
    return m_protocol->SendAndReceive(sentence, answer, reply != nullptr ? reply : &scratch, timeout, report);
}

ErrorID V2GPSDriver::QueryAndReceive(const BinaryBuffer& id, const BinaryBuffer& payload,
                                     ParsedMessage& reply, unsigned long timeout, StatusReport* report)
{
    MessageDescription answer;
    ConfigureCCIReplyMessage(answer, id);
    return ResultCode(SendAndReceive(MakeCCIQueryMessage(id, payload), answer, &reply, timeout, report),
                      reply);
}

ErrorID V2GPSDriver::StreamAndCheckAck(const BinaryBuffer& id, const BinaryBuffer& payload,
                                       unsigned long timeout, StatusReport* report)
{
    MessageDescription answer;
    ConfigureCCIACKMessage(answer, id);
    ParsedMessage reply;
    return ResultCode(SendAndReceive(MakeCCIStreamMessage(id, payload), answer, &reply, timeout, report),
                      reply);
}

ErrorID V2GPSDriver::UpdateAndCheckAck(const BinaryBuffer& id, const BinaryBuffer& payload,
                                       unsigned long timeout, StatusReport* report)
{
    MessageDescription answer;
    ConfigureCCIACKMessage(answer, id);
    ParsedMessage reply;
    return ResultCode(SendAndReceive(MakeCCIUpdateMessage(id, payload), answer, &reply, timeout, report),
                      reply);
}

ErrorID V2GPSDriver::UpdateSettingAndCheckAck(const BinaryBuffer& setting, unsigned long timeout,
                                              StatusReport* report)
{
    // The setting is the key, a comma and the value: the value may hold no
    // further separator or sentence character.
    const std::string text(setting.c_char_str(), setting.Size());
    const size_t comma = text.find(',');
    if (comma == std::string::npos || !IsCCIText(text.substr(0, comma)) || !IsCCIText(text.substr(comma + 1)))
        return ErrorString(31, L"V2GPSDriver: a setting value holds a character the receiver cannot take");
    return UpdateAndCheckAck(Bytes("SETTINGS"), setting, timeout, report);
}

ErrorID V2GPSDriver::ApplySettings(unsigned long timeout, StatusReport* report)
{
    MessageDescription answer;
    ConfigureCCIACKMessage(answer, BinaryBuffer());
    ParsedMessage reply;
    const ErrorID result = ResultCode(SendAndReceive(MakeCCIUpdateMessage(Bytes("SETTINGS"), BinaryBuffer()),
                                                     answer, &reply, timeout, report),
                                      reply);
    const uint32_t start = static_cast<uint32_t>(Uclock());
    for (;;)
    {
        const uint32_t now = static_cast<uint32_t>(Uclock());
        const uint32_t elapsed = now >= start ? now - start : start - now;
        if (elapsed >= m_apply_drain_ms)
            break;
        if (m_protocol != nullptr)
            m_protocol->ClearRcvr();
        Usleep(200);
    }
    return result;
}

ErrorID V2GPSDriver::EstablishLink(StatusReport* report)
{
    CriticalSectionLocker lock(m_lock);
    if (m_protocol == nullptr)
        return ErrorString(21, L"m_protocol in V2GPSDriver::EstablishLink");
    StopStream(MSG_TYPE_ALL, report);
    m_protocol->ClearRcvr();
    unsigned long bauds[] = {115200, 57600, 38400, 19200, 9600, 0};
    DriverPing ping(this);
    return m_protocol->EstablishLink(bauds, ping, report);
}

ErrorID V2GPSDriver::Ping(StatusReport* report)
{
    BatteryStatus scratch;
    return GetBatteryStatus(&scratch, report);
}

ErrorID V2GPSDriver::GetHeartbeat(StatusReport* report)
{
    if (m_message_tracker.ElapsedSince(MSG_TYPE_ALL) < 1000)
        return 0;
    return Ping(report);
}

ErrorID V2GPSDriver::StartStream(MessageType type, StatusReport* report)
{
    CriticalSectionLocker lock(m_lock);
    ErrorID result = 0;
    if (type == MSG_TYPE_POSITION)
    {
        // Every request counts: a refused position stream is not hidden by an
        // accepted accuracy stream.
        const BinaryBuffer payload = Bytes(PositionPayload(m_gps_settings.m_pos_rate));
        if (CheckUserCancelled(StreamAndCheckAck(Bytes("POS"), payload, m_default_timeout, report), result))
            return result;
        CheckUserCancelled(StreamAndCheckAck(Bytes("ACC"), payload, m_default_timeout, report), result);
    }
    else if (type == MSG_TYPE_SAT_INFO)
        CheckUserCancelled(StreamAndCheckAck(Bytes("SAT"), Bytes("0,5"), m_default_timeout, report), result);
    return result;
}

ErrorID V2GPSDriver::StopStream(MessageType, StatusReport* report)
{
    CriticalSectionLocker lock(m_lock);
    ErrorID result = 0;
    for (const char* id : {"POS", "SAT", "ACC"})
        if (CheckUserCancelled(StreamAndCheckAck(Bytes(id), Bytes("0,0"), m_default_timeout, report), result))
            return result;
    return result;
}

bool V2GPSDriver::ParseMessage(const ParsedMessage& message)
{
    const BinaryBuffer* whole = message.MessagePtr();
    if (std::strncmp(whole->c_char_str(), "$CCIA,", 6) == 0)
        return false;
    const BinaryBuffer id = message.Id();
    const std::string identifier(id.c_char_str(), id.Size());
    const std::string kind = identifier.substr(0, 3);
    if (kind == "POS" && ParsePos(message) == 0)
    {
        m_message_tracker.SetAsParsed(MSG_TYPE_POSITION);
        return true;
    }
    if (kind == "ACC" && ParseAcc(message) == 0)
        return true;
    if (kind == "SAT" && ParseSats(message) == 0)
    {
        const int removed = m_visible_sats.RemoveOldSats(7000);
        Log("new SatInfoMessage, removed %d old sats", removed);
        m_message_tracker.SetAsParsed(MSG_TYPE_SAT_INFO);
        return true;
    }
    if (g_debug->IsDebugLoggingOn(GPS_DRIVER_LOG))
        g_debug->WriteDebugComment(GPS_DRIVER_LOG, "ParseMessage did not parse %s size %d",
                                   identifier.c_str(), static_cast<int>(message.Size()));
    return false;
}

void V2GPSDriver::SetSolutionStatus(int status)
{
    CriticalSectionLocker lock(m_lock);
    GPSReading& reading = m_cached_raw.m_reading;
    switch (status)
    {
    case 0:
        m_cached_raw.m_quality = POSITION_QUALITY_NONE;
        reading.m_solution_type = GPS_SOLUTION_NONE;
        m_cached_raw.m_status = L"No Position";
        break;
    case 1:
        m_cached_raw.m_quality = POSITION_QUALITY_LOW;
        reading.m_solution_type = GPS_SOLUTION_AUTONOMOUS;
        m_cached_raw.m_status = L"Stand Alone";
        break;
    case 2:
    case 3:
        m_cached_raw.m_quality = POSITION_QUALITY_LOW;
        reading.m_solution_type = GPS_SOLUTION_DGPS;
        m_cached_raw.m_status = L"Code Differential";
        break;
    case 6:
        m_cached_raw.m_quality = POSITION_QUALITY_MEDIUM;
        reading.m_solution_type = GPS_SOLUTION_FLOAT;
        m_cached_raw.m_status = L"RTK Float";
        break;
    case 7:
        m_cached_raw.m_quality = POSITION_QUALITY_HIGH;
        reading.m_solution_type = GPS_SOLUTION_FIXED;
        m_cached_raw.m_status = L"RTK Fixed";
        break;
    default:
    {
        m_cached_raw.m_quality = POSITION_QUALITY_LOW;
        reading.m_solution_type = GPS_SOLUTION_DGPS;
        char text[48];
        std::snprintf(text, sizeof text, "Unrecognized Status: %d", status);
        m_cached_raw.m_status = String(text);
    }
    }
}

ErrorID V2GPSDriver::ParsePos(const ParsedMessage& message)
{
    // A reply cut short would read as a position at 0, 0: it is dropped.
    if (FieldCount(message) < 7)
        return 31;
    CriticalSectionLocker lock(m_lock);
    SetSolutionStatus(std::atoi(Field(message, 1).c_str()));
    const double hhmmss = Number(message, 2);
    tm utc{};
    m_cached_raw.m_time.GetUtcTime(utc);
    if (utc.tm_year == 70)
        KorvaneTime::Now().GetUtcTime(utc);
    // hhmmss.ss read as a sexagesimal value: hours, minutes, seconds.
    const double value = hhmmss * 0.0001;
    const int hours = static_cast<int>(value);
    const double rest = (value - hours) * 100.0;
    const int minutes = static_cast<int>(rest + 1e-9);
    const double seconds = (rest - minutes) * 100.0;
    const int whole = static_cast<int>(seconds + 1e-6);
    utc.tm_hour = hours;
    utc.tm_min = minutes;
    utc.tm_sec = whole;
    long ms = static_cast<long>((seconds - whole) * 1000.0 + 1e-6);
    if (ms < 0)
        ms = 0;
    m_cached_raw.m_time.SetUtcTime(utc, ms);
    GPSReading& reading = m_cached_raw.m_reading;
    reading.m_correction_age = Number(message, 3);
    reading.m_latitude = Number(message, 4) * kDegToRad;
    reading.m_longitude = Number(message, 5) * kDegToRad;
    reading.m_phase_center_elevation = Number(message, 6);
    return 0;
}

ErrorID V2GPSDriver::ParseAcc(const ParsedMessage& message)
{
    if (FieldCount(message) < 9)
        return 31;
    CriticalSectionLocker lock(m_lock);
    GPSReading& reading = m_cached_raw.m_reading;
    reading.m_horizontal_precision = Number(message, 1);
    reading.m_vertical_precision = Number(message, 2);
    reading.m_hdop = Number(message, 7);
    reading.m_vdop = Number(message, 8);
    return 0;
}

ErrorID V2GPSDriver::ParseSats(const ParsedMessage& message)
{
    if (FieldCount(message) < 7)
        return 31;
    CriticalSectionLocker lock(m_lock);
    VisibleSat sat;
    sat.prn = std::atoi(Field(message, 1).c_str());
    switch (std::atoi(Field(message, 2).c_str()))
    {
    case 1:
        sat.system = SatGPS;
        break;
    case 2:
        sat.system = SatGLONASS;
        break;
    case 3:
        sat.system = SatGalileo;
        break;
    case 4:
        sat.system = SatBeiDou;
        break;
    case 5:
        sat.system = SatSBAS;
        break;
    case 7:
        sat.system = SatQZSS;
        break;
    case 0:
    case 6:
    case 8:
        sat.system = SatNone;
        break;
    default:
        break;
    }
    const int use = std::atoi(Field(message, 3).c_str());
    sat.use = use == 1 ? 1 : use == 2 ? 3 : 0;
    sat.elevation = Number(message, 4) * kDegToRad;
    sat.azimuth = Number(message, 5) * kDegToRad;
    // The ratio that GSV carries, then the two further signals when given.
    sat.signalToNoise[0] = std::atoi(Field(message, 6).c_str());
    if (!Field(message, 7).empty())
        sat.signalToNoise[1] = std::atoi(Field(message, 7).c_str());
    if (!Field(message, 8).empty())
        sat.signalToNoise[2] = std::atoi(Field(message, 8).c_str());
    VisibleSat* entry = m_visible_sats.GetSatPtr(sat.prn, sat.system);
    if (entry != nullptr)
        *entry = sat; // a fresh record: its time is now
    m_cached_raw.m_reading.m_sats_tracked = m_visible_sats.NumVisible();
    m_cached_raw.m_reading.m_sats_used = m_visible_sats.NumUsed();
    return 0;
}

ErrorID V2GPSDriver::GetBatteryStatus(BatteryStatus* status, StatusReport* report)
{
    ParsedMessage reply;
    if (ErrorID e = QueryAndReceive(Bytes("POW"), BinaryBuffer(), reply, m_default_timeout, report))
        return e;
    BatteryStatus reading;
    if (Field(reply, 1) == "true")
        reading.SetBatteryStatus_Ext(-1, 100, -1);
    reading.SetBatteryStatus_A(-1, Number(reply, 2), -1);
    reading.SetBatteryStatus_B(-1, Number(reply, 3), -1);
    CriticalSectionLocker lock(m_lock);
    m_battery_status = reading;
    if (status != nullptr)
        *status = reading;
    return 0;
}

ErrorID V2GPSDriver::SendSettings(StatusReport* report)
{
    UpdateSettingAndCheckAck(Bytes("unitRodHeight,0.0"), m_default_timeout, report);
    return ApplySettings(m_default_timeout, report);
}

ErrorID V2GPSDriver::SetRoverMode(StatusReport* report)
{
    UpdateSettingAndCheckAck(Bytes("unitMode,rover"), m_default_timeout, report);
    return ApplySettings(m_default_timeout, report);
}

ErrorID V2GPSDriver::SetAsRover(StatusReport* report)
{
    SendSettings(report);
    return SetRoverMode(report);
}

ErrorID V2GPSDriver::SelectRadio(RadioType type, InternalRadio radio, StatusReport* report)
{
    Log("V2GPSDriver::SelectRadio");
    SetRadio(type, radio);
    m_radio_type = type;
    m_internal_radio = radio;
    if (static_cast<int>(type) == 6)
        return UpdateSettingAndCheckAck(Bytes("unitCorrections,DCIBaseConnector"), m_default_timeout, report);
    if (static_cast<int>(type) == 0 && static_cast<int>(radio) == 10)
        return UpdateSettingAndCheckAck(Bytes("unitCorrections,NtripBaseConnector"), m_default_timeout,
                                        report);
    return 0;
}

ErrorID V2GPSDriver::CreateInternalRadio(IRadioDriver*& out, InternalRadio radio)
{
    out = nullptr;
    if (static_cast<int>(radio) == 10)
        out = new (std::nothrow) V2InternalModem(this);
    if (out == nullptr)
        ErrorString(29);
    return 0;
}

void V2GPSDriver::base64_encode(const unsigned char* data, unsigned int length, char* out)
{
    const std::string text = Base64(data, length);
    std::memcpy(out, text.c_str(), text.size() + 1);
}

ErrorID V2GPSDriver::SendRTKToRover(const unsigned char* data, unsigned int length)
{
    if (data == nullptr && length > 0)
        return ErrorString(20);
    const size_t size = (static_cast<size_t>(length) + 2) / 3 * 4 + 1;
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[size]);
    if (!buffer)
        return ErrorString(161);
    base64_encode(data, length, buffer.get());
    // The acknowledgement tells whether the receiver took the corrections.
    return UpdateAndCheckAck(Bytes("DCI"), Bytes(buffer.get()), m_default_timeout, nullptr);
}
} // namespace V2GPS
