#include <basekit/DebugLog.h>
#include <basekit/Errors.h>
#include <basekit/KorvaneTime.h>
#include <cJSON.h>
#include <cmath>
#include <cstring>
#include <ctime>
#include <devcore/drivers/DriverPing.h>
#include <devcore/drivers/IRadioDriver.h>
#include <devcore/ports/IPort.h>
#include <devcore/protocols/DispatchProtocol.h>
#include <gps/viking/VikingGPSDriver.h>
#include <gps/viking/VikingInternalModem.h>
#include <gps/viking/VikingMessages.h>
#include <memory>

namespace
{
constexpr double kDegToRad = 3.14159265358979323846 / 180.0;

struct JsonDeleter
{
    void operator()(cJSON* item) const { cJSON_Delete(item); }
};
using Json = std::unique_ptr<cJSON, JsonDeleter>;

BinaryBuffer Bytes(const std::string& text)
{
    return BinaryBuffer(text.c_str(), static_cast<unsigned>(text.size()));
}

std::string Narrow(const String& text)
{
    return std::string(text.c_char_str());
}

Json ParseAnswer(const ParsedMessage& message)
{
    const BinaryBuffer* bytes = message.MessagePtr();
    return Json(cJSON_ParseWithLength(bytes->c_char_str(), bytes->Size()));
}

// The second word of the answer begins with "ERR": refused.
ErrorID CheckRefusal(ErrorID result, const ParsedMessage& answer)
{
    if (result == 0 && VikingGPS::IsRefusal(*answer.MessagePtr()))
        return ErrorString(294);
    return result;
}
} // namespace

namespace VikingGPS
{
std::string PrintRequest(cJSON* request)
{
    char* printed = cJSON_PrintUnformatted(request);
    if (printed == nullptr)
        return std::string();
    std::string line(printed);
    cJSON_free(printed);
    return line + "\n";
}

VikingGPSDriver::VikingGPSDriver(const DoDynObjectInfo& info) : NMEADGPSDispatchDriver(info)
{
    AddMessageTrackers();
    RegisterCallbackMessages();
    for (GPSOptions* options : {&m_base_options, &m_rover_options})
    {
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
    m_name = L"Viking";
    m_internal_antenna_manufacturer = L"Viking";
    m_internal_antenna_model = L"Viking          NONE";
    InitDriverVariables();
}

VikingGPSDriver::~VikingGPSDriver() = default;

void VikingGPSDriver::InitDriverVariables()
{
    m_radio_type = static_cast<RadioType>(0);
    m_internal_radio = static_cast<InternalRadio>(19);
}

void VikingGPSDriver::AddMessageTrackers()
{
    m_message_tracker.Add(MSG_TYPE_POSITION, 2000);
    m_message_tracker.Add(MSG_TYPE_SAT_INFO, 5000);
}

void VikingGPSDriver::RegisterCallbackMessages()
{
    if (m_protocol == nullptr)
        return;
    for (const char* id : {"\"position\"", "\"satellites\""})
    {
        MessageDescription reply;
        ConfigureJSONReplyMessage(reply, Bytes(id));
        m_protocol->RegisterCallbackMessage(reply, this, &ParseMessageCallback);
    }
}

void VikingGPSDriver::ConfigureJSONReplyMessageNoEcho(MessageDescription& description, const BinaryBuffer& id)
{
    description.SetFieldDescriptions({FieldDescription(FIELD_START_MARKER, Bytes("{\"id\":"), PARSE_TEXT),
                                      FieldDescription(FIELD_ID, BinaryBuffer(), PARSE_TEXT),
                                      FieldDescription(FIELD_END_MARKER, Bytes("}\r\n"), PARSE_TEXT)},
                                     0, ChecksumDescription(), Bytes(","));
    if (id.Size() > 0)
        description.AddValidID(id);
}

void VikingGPSDriver::ConfigureJSONReplyMessageWithEcho(MessageDescription& description,
                                                        const BinaryBuffer& id)
{
    description.SetFieldDescriptions({FieldDescription(FIELD_START_MARKER, Bytes("{\"id\":"), PARSE_TEXT),
                                      FieldDescription(FIELD_FIXED, BinaryBuffer(), PARSE_TEXT),
                                      FieldDescription(FIELD_FIXED, Bytes("}\r\n"), PARSE_TEXT),
                                      FieldDescription(FIELD_START_MARKER, Bytes("{\"id\":"), PARSE_TEXT),
                                      FieldDescription(FIELD_ID, BinaryBuffer(), PARSE_TEXT),
                                      FieldDescription(FIELD_END_MARKER, Bytes("}\r\n"), PARSE_TEXT)},
                                     0, ChecksumDescription(), Bytes(","));
    if (id.Size() > 0)
        description.AddValidID(id);
}

void VikingGPSDriver::ConfigureJSONReplyMessage(MessageDescription& description, const BinaryBuffer& id)
{
    ConfigureJSONReplyMessageNoEcho(description, id);
}

bool VikingGPSDriver::AcceptsCommand(CommandType type)
{
    if (type == CMD_ESTABLISH_LINK || type == CMD_SELECT_RADIO)
        return true;
    return GPSDriver::AcceptsCommand(type);
}

ErrorID VikingGPSDriver::PowerOn()
{
    return ErrorString(29);
}

ErrorID VikingGPSDriver::PowerOff()
{
    return ErrorString(29);
}

ErrorID VikingGPSDriver::SetBaud(unsigned long)
{
    return ErrorString(29);
}

ErrorID VikingGPSDriver::Reset(StatusReport*)
{
    return 0;
}

ErrorID VikingGPSDriver::GetModelInfo(StatusReport*)
{
    return 0;
}

ErrorID VikingGPSDriver::GetInstrumentInfo(char*, int, StatusReport*)
{
    return 0;
}

ErrorID VikingGPSDriver::SendSettings(StatusReport*)
{
    return 0;
}

ErrorID VikingGPSDriver::SetRoverMode(StatusReport*)
{
    return 0;
}

ErrorID VikingGPSDriver::SetAsRover(StatusReport* report)
{
    return SetRoverMode(report);
}

ErrorID VikingGPSDriver::SetBasePosition(double, double, double, StatusReport*)
{
    return 0;
}

ErrorID VikingGPSDriver::SendProcessedRTKToRover(const unsigned char*, unsigned int)
{
    return 0;
}

bool VikingGPSDriver::CJson_IsTrue(cJSON* item)
{
    if (item == nullptr)
        return false;
    char* printed = cJSON_PrintUnformatted(item);
    const bool yes = printed != nullptr && std::strstr(printed, "true") != nullptr;
    cJSON_free(printed);
    return yes;
}

ErrorID VikingGPSDriver::Exchange(const std::string& line, const MessageDescription& reply,
                                  ParsedMessage& answer, unsigned long timeout, StatusReport* report)
{
    if (m_protocol == nullptr)
        return ErrorString(21, L"m_protocol in VikingGPSDriver::Exchange");
    if (line.empty())
        return ErrorString(161);
    return m_protocol->SendAndReceive(Bytes(line), reply, &answer, timeout, report);
}

ErrorID VikingGPSDriver::SendAndReceiveJSONSimple(cJSON* request, String& id, ParsedMessage& answer,
                                                  StatusReport* report)
{
    MessageDescription reply;
    ConfigureJSONReplyMessageNoEcho(reply, Bytes(Narrow(id)));
    return Exchange(PrintRequest(request), reply, answer, m_default_timeout, report);
}

ErrorID VikingGPSDriver::SendAndReceiveJSONSimpleWithEcho(cJSON* request, String& id, ParsedMessage& answer,
                                                          StatusReport* report)
{
    MessageDescription reply;
    ConfigureJSONReplyMessageWithEcho(reply, Bytes(Narrow(id)));
    return Exchange(PrintRequest(request), reply, answer, 5 * m_default_timeout, report);
}

ErrorID VikingGPSDriver::SendJSONSettings(cJSON* settings, StatusReport* report)
{
    Json request(cJSON_CreateObject());
    if (!request)
    {
        cJSON_Delete(settings);
        return ErrorString(161);
    }
    cJSON_AddItemToObject(request.get(), "id", cJSON_CreateString("settings-update"));
    cJSON_AddItemToObject(request.get(), "message", settings);
    MessageDescription reply;
    ConfigureJSONReplyMessage(reply, Bytes("\"settings\""));
    ParsedMessage answer;
    return Exchange(PrintRequest(request.get()), reply, answer, m_default_timeout, report);
}

ErrorID VikingGPSDriver::ApplyJSONSettings(StatusReport* report)
{
    Json request(cJSON_CreateObject());
    cJSON_AddItemToObject(request.get(), "id", cJSON_CreateString("settings-apply"));
    MessageDescription reply;
    ConfigureJSONReplyMessage(reply, Bytes("\"settings\""));
    ParsedMessage answer;
    return Exchange(PrintRequest(request.get()), reply, answer, m_default_timeout, report);
}

ErrorID VikingGPSDriver::GetSettingsJson(StringList& keys, ParsedMessage& answer, StatusReport* report)
{
    Json request(cJSON_CreateObject());
    cJSON_AddItemToObject(request.get(), "id", cJSON_CreateString("settings-query"));
    cJSON* list = cJSON_CreateArray();
    for (const String& key : keys)
        cJSON_AddItemToArray(list, cJSON_CreateString(Narrow(key).c_str()));
    cJSON_AddItemToObject(request.get(), "message", list);
    MessageDescription reply;
    ConfigureJSONReplyMessage(reply, Bytes("\"settings\""));
    return Exchange(PrintRequest(request.get()), reply, answer, 5 * m_default_timeout, report);
}

ErrorID VikingGPSDriver::SendSettings(cJSON* settings, StatusReport* report)
{
    char* printed = cJSON_Print(settings);
    if (printed == nullptr)
        return ErrorString(161);
    const std::string line(printed);
    cJSON_free(printed);
    MessageDescription reply;
    ConfigureJSONReplyMessage(reply, Bytes("\"settings\""));
    ParsedMessage answer;
    return Exchange(line, reply, answer, m_default_timeout, report);
}

ErrorID VikingGPSDriver::GetPositionJSON(StatusReport* report)
{
    MessageDescription reply;
    ConfigureJSONReplyMessage(reply, Bytes("\"position\""));
    ParsedMessage answer;
    ErrorID result = Exchange("{\"id\":\"position\"}\n", reply, answer, m_default_timeout, report);
    if (result == 0)
        ParseJSONPos(answer);
    return result;
}

ErrorID VikingGPSDriver::GetSatsJSON(StatusReport* report)
{
    MessageDescription reply;
    ConfigureJSONReplyMessage(reply, Bytes("\"satellites\""));
    ParsedMessage answer;
    if (Exchange("{\"id\":\"satellites\"}\n", reply, answer, m_default_timeout, report) == 0)
        ParseJSONSats(answer);
    return 0;
}

ErrorID VikingGPSDriver::SendSingleStringSetting(String key, String value, StatusReport* report)
{
    cJSON* settings = cJSON_CreateObject();
    cJSON_AddItemToObject(settings, Narrow(key).c_str(), cJSON_CreateString(Narrow(value).c_str()));
    return SendJSONSettings(settings, report);
}

ErrorID VikingGPSDriver::EnableDisableSetting(String key, bool on, StatusReport* report)
{
    return SendSingleStringSetting(key, String(on ? L"true" : L"false"), report);
}

ErrorID VikingGPSDriver::IsSettingOnOff(String key, bool& on, StatusReport* report)
{
    StringList keys;
    keys.push_back(key);
    ParsedMessage answer;
    if (ErrorID e = GetSettingsJson(keys, answer, report))
        return e;
    Json root = ParseAnswer(answer);
    cJSON* current = cJSON_GetObjectItem(cJSON_GetObjectItem(root.get(), "message"), "Current");
    cJSON* item = cJSON_GetObjectItem(current, Narrow(key).c_str());
    if (cJSON_IsString(item))
        on = std::strncmp(item->valuestring, "true", 4) == 0;
    return 0;
}

ErrorID VikingGPSDriver::SendGeneralSettings(StatusReport* report)
{
    char mask[32];
    std::snprintf(mask, sizeof mask, "%.3lf", m_gps_settings.m_elv_mask);
    return SendSingleStringSetting(String(L"satellitesElevationMask"), String(mask), report);
}

ErrorID VikingGPSDriver::TextExchange(const BinaryBuffer& command, const MessageDescription& reply,
                                      ParsedMessage& answer, unsigned long timeout, StatusReport* report)
{
    if (m_protocol == nullptr)
        return ErrorString(21, L"m_protocol in VikingGPSDriver::TextExchange");
    if (command.Size() == 0)
        return ErrorString(31, L"VikingGPSDriver: command text holds a line end or '#'");
    return CheckRefusal(m_protocol->SendAndReceive(command, reply, &answer, timeout, report), answer);
}

ErrorID VikingGPSDriver::SetAndCheckAck(const BinaryBuffer& id, const BinaryBuffer& payload,
                                        unsigned long timeout, StatusReport* report)
{
    MessageDescription reply;
    DescribeSetAckNakMessage(reply, id);
    ParsedMessage answer;
    return TextExchange(MakeSetMessage(id, payload), reply, answer, timeout, report);
}

ErrorID VikingGPSDriver::StartLogAndCheckAck(const BinaryBuffer& id, const BinaryBuffer& payload,
                                             unsigned long timeout, StatusReport* report)
{
    MessageDescription reply;
    DescribeLogAckNakMessage(reply, id);
    ParsedMessage answer;
    return TextExchange(MakeLogMessage(id, payload), reply, answer, timeout, report);
}

ErrorID VikingGPSDriver::SendAndReceive(const BinaryBuffer& id, const BinaryBuffer& payload,
                                        ParsedMessage& answer, unsigned long timeout, StatusReport* report)
{
    MessageDescription reply;
    DescribeReceiveMessage(reply, id);
    return TextExchange(MakeLogMessage(id, payload), reply, answer, timeout, report);
}

ErrorID VikingGPSDriver::StartMessage(const BinaryBuffer& name, double rate, String& text,
                                      StatusReport* report)
{
    char value[32];
    if (rate >= 1.0)
        std::snprintf(value, sizeof value, " %d", static_cast<int>(rate));
    else
        std::snprintf(value, sizeof value, " %.1f", rate);
    const BinaryBuffer payload = name + Bytes(value);
    return StartLogAndCheckAck(Bytes(Narrow(text)), payload, m_default_timeout, report);
}

ErrorID VikingGPSDriver::EstablishLink(StatusReport* report)
{
    CriticalSectionLocker lock(m_lock);
    if (m_protocol == nullptr)
        return ErrorString(21, L"m_protocol in VikingGPSDriver::EstablishLink");
    StopStream(MSG_TYPE_ALL, report);
    m_protocol->ClearRcvr();
    unsigned long bauds[] = {115200, 57600, 38400, 19200, 9600, 0};
    DriverPing ping(this);
    return m_protocol->EstablishLink(bauds, ping, report);
}

ErrorID VikingGPSDriver::Ping(StatusReport* report)
{
    BatteryStatus scratch;
    return GetBatteryStatus(&scratch, report);
}

ErrorID VikingGPSDriver::GetHeartbeat(StatusReport* report)
{
    if (m_message_tracker.ElapsedSince(MSG_TYPE_ALL) < 1000)
        return 0;
    return Ping(report);
}

ErrorID VikingGPSDriver::StartStream(MessageType type, StatusReport* report)
{
    CriticalSectionLocker lock(m_lock);
    if (type == MSG_TYPE_POSITION)
    {
        const int rate = static_cast<int>(m_gps_settings.m_pos_rate);
        SendSingleStringSetting(String(L"unitPositionStreamingRate"),
                                String(rate == 4   ? L"5"
                                       : rate == 2 ? L"2"
                                                   : L"1"),
                                report);
    }
    else if (type == MSG_TYPE_SAT_INFO)
        SendSingleStringSetting(String(L"unitSatelliteStreamingRate"), String(L".2"), report);
    return ApplyJSONSettings(report);
}

ErrorID VikingGPSDriver::StopStream(MessageType, StatusReport* report)
{
    CriticalSectionLocker lock(m_lock);
    SendSingleStringSetting(String(L"unitPositionStreamingRate"), String(L"0"), report);
    SendSingleStringSetting(String(L"unitSatelliteStreamingRate"), String(L"0"), report);
    return ApplyJSONSettings(report);
}

bool VikingGPSDriver::ParseMessage(const ParsedMessage& message)
{
    const BinaryBuffer id = message.Id();
    const std::string identifier(id.c_char_str(), id.Size());
    if (identifier == "\"position\"")
    {
        if (ParseJSONPos(message) == 0)
        {
            m_message_tracker.SetAsParsed(MSG_TYPE_POSITION);
            return true;
        }
    }
    else if (identifier.rfind("\"satellites\"", 0) == 0)
    {
        if (ParseJSONSats(message) == 0)
        {
            m_message_tracker.SetAsParsed(MSG_TYPE_SAT_INFO);
            return true;
        }
    }
    return NMEADispatchDriver::ParseMessage(message);
}

ErrorID VikingGPSDriver::ParseJSONPos(const ParsedMessage& message)
{
    Json root = ParseAnswer(message);
    cJSON* data = cJSON_GetObjectItem(root.get(), "message");
    // An answer without a position must not refresh the last one.
    if (!cJSON_IsObject(data) || !cJSON_IsNumber(cJSON_GetObjectItem(data, "Latitude")) ||
        !cJSON_IsNumber(cJSON_GetObjectItem(data, "Longitude")))
        return 31;
    CriticalSectionLocker lock(m_lock);
    GPSReading& reading = m_cached_raw.m_reading;
    if (cJSON* item = cJSON_GetObjectItem(data, "Latitude"); cJSON_IsNumber(item))
        reading.m_latitude = item->valuedouble * kDegToRad;
    if (cJSON* item = cJSON_GetObjectItem(data, "Longitude"); cJSON_IsNumber(item))
        reading.m_longitude = item->valuedouble * kDegToRad;
    if (cJSON* item = cJSON_GetObjectItem(data, "Altitude"); cJSON_IsNumber(item))
        reading.m_phase_center_elevation = item->valuedouble;
    if (cJSON* item = cJSON_GetObjectItem(data, "Time"); cJSON_IsNumber(item))
    {
        tm utc{};
        m_cached_raw.m_time.GetUtcTime(utc);
        if (utc.tm_year == 70)
            KorvaneTime::Now().GetUtcTime(utc);
        const long hhmmss = static_cast<long>(item->valuedouble);
        utc.tm_hour = static_cast<int>(hhmmss / 10000 % 100);
        utc.tm_min = static_cast<int>(hhmmss / 100 % 100);
        utc.tm_sec = static_cast<int>(hhmmss % 100);
        m_cached_raw.m_time.SetUtcTime(utc, 0);
    }
    if (cJSON* item = cJSON_GetObjectItem(data, "Latency"); cJSON_IsNumber(item))
        reading.m_correction_age = item->valuedouble;
    if (cJSON* item = cJSON_GetObjectItem(data, "Quality"); cJSON_IsNumber(item))
    {
        switch (item->valueint)
        {
        case 2:
            reading.m_solution_type = GPS_SOLUTION_DGPS;
            break;
        case 4:
            reading.m_solution_type = GPS_SOLUTION_FIXED;
            break;
        case 5:
            reading.m_solution_type = GPS_SOLUTION_FLOAT;
            break;
        default:
            reading.m_solution_type = GPS_SOLUTION_AUTONOMOUS;
        }
        m_cached_raw.m_quality = POSITION_QUALITY_LOW;
    }
    if (cJSON* errors = cJSON_GetObjectItem(data, "Errors"); cJSON_IsObject(errors))
    {
        if (cJSON* item = cJSON_GetObjectItem(errors, "Horizontal"); cJSON_IsNumber(item))
            reading.m_horizontal_precision = item->valuedouble;
        if (cJSON* item = cJSON_GetObjectItem(errors, "Altitude"); cJSON_IsNumber(item))
            reading.m_vertical_precision = item->valuedouble;
    }
    return 0;
}

ErrorID VikingGPSDriver::ParseJSONSats(const ParsedMessage& message)
{
    Json root = ParseAnswer(message);
    cJSON* list = cJSON_GetObjectItem(root.get(), "message");
    if (!cJSON_IsArray(list))
        return 31;
    CriticalSectionLocker lock(m_lock);
    m_visible_sats.clear();
    const int count = cJSON_GetArraySize(list);
    for (int i = 0; i < count; ++i)
    {
        cJSON* element = cJSON_GetArrayItem(list, i);
        VisibleSat sat;
        if (cJSON* item = cJSON_GetObjectItem(element, "SRC"); cJSON_IsString(item))
        {
            const char* name = item->valuestring;
            sat.system = std::strstr(name, "GPS")       ? SatGPS
                         : std::strstr(name, "GLONASS") ? SatGLONASS
                         : std::strstr(name, "GALILEO") ? SatGalileo
                         : std::strstr(name, "BEIDOU")  ? SatBeiDou
                         : std::strstr(name, "SBAS")    ? SatSBAS
                                                        : SatGPS;
        }
        if (cJSON* item = cJSON_GetObjectItem(element, "PRN"); cJSON_IsNumber(item))
            sat.prn = item->valueint;
        if (cJSON* item = cJSON_GetObjectItem(element, "EL"); cJSON_IsNumber(item))
            sat.elevation = item->valueint * kDegToRad;
        if (cJSON* item = cJSON_GetObjectItem(element, "AZM"); cJSON_IsNumber(item))
            sat.azimuth = item->valueint * kDegToRad;
        if (cJSON* item = cJSON_GetObjectItem(element, "SNR"); cJSON_IsNumber(item))
        {
            // Where the GSV reader puts a satellite's ratio.
            sat.signalToNoise[0] = sat.signalToNoise[1] = item->valueint;
        }
        cJSON* disabled = cJSON_GetObjectItem(element, "Disabled");
        sat.use = disabled != nullptr && !CJson_IsTrue(disabled) ? 1 : 0;
        m_visible_sats.push_back(sat);
    }
    return 0;
}

ErrorID VikingGPSDriver::GetBatteryStatus(BatteryStatus* status, StatusReport* report)
{
    MessageDescription reply;
    ConfigureJSONReplyMessage(reply, Bytes("\"power\""));
    ParsedMessage answer;
    if (ErrorID e = Exchange("{\"id\":\"power\"}\n", reply, answer, m_default_timeout, report))
        return e;
    Json root = ParseAnswer(answer);
    cJSON* data = cJSON_GetObjectItem(root.get(), "message");
    BatteryStatus reading;
    if (CJson_IsTrue(cJSON_GetObjectItem(data, "PluggedIn")))
        reading.SetBatteryStatus_Ext(-1, 100, -1);
    cJSON* charges = cJSON_GetObjectItem(data, "BatteryCharges");
    const int count = cJSON_GetArraySize(charges);
    for (int i = 0; i < count; ++i)
    {
        cJSON* item = cJSON_GetArrayItem(charges, i);
        if (!cJSON_IsNumber(item))
            continue;
        if (i == 0)
            reading.SetBatteryStatus_A(item->valuedouble, -1, -1);
        else
            reading.SetBatteryStatus_B(item->valuedouble, -1, -1);
    }
    CriticalSectionLocker lock(m_lock);
    m_battery_status = reading;
    if (status != nullptr)
        *status = reading;
    return 0;
}

ErrorID VikingGPSDriver::SelectRadio(RadioType type, InternalRadio radio, StatusReport* report)
{
    if (g_debug->IsDebugLoggingOn(GPS_DRIVER_LOG))
        g_debug->WriteDebugComment(GPS_DRIVER_LOG, "%s", "VikingGPSDriver::SelectRadio");
    SetRadio(type, radio);
    m_radio_type = type;
    m_internal_radio = radio;
    if (static_cast<int>(type) == 6)
    {
        EnableDisableSetting(String(L"modemOn"), false, report);
        EnableDisableSetting(String(L"radioOn"), false, report);
    }
    else if (static_cast<int>(type) == 0 && static_cast<int>(radio) == 10)
    {
        EnableDisableSetting(String(L"modemOn"), true, report);
        EnableDisableSetting(String(L"radioOn"), false, report);
    }
    return 0;
}

ErrorID VikingGPSDriver::CreateInternalRadio(IRadioDriver*& out, InternalRadio radio)
{
    out = nullptr;
    if (static_cast<int>(radio) == 10)
        out = new (std::nothrow) VikingInternalModem(this);
    if (out == nullptr)
        ErrorString(29);
    return 0;
}
} // namespace VikingGPS
