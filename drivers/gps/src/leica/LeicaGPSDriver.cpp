#include <basekit/DebugLog.h>
#include <basekit/Errors.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <devcore/drivers/DriverPing.h>
#include <devcore/drivers/RadioDriver.h>
#include <devcore/drivers/SatelliteSentences.h>
#include <devcore/ports/IPort.h>
#include <devcore/protocols/DispatchProtocol.h>
#include <gps/leica/LeicaGPSDriver.h>
#include <gps/leica/LeicaMessages.h>
#include <string>
#include <vector>

namespace LeicaGPS
{
namespace
{
BinaryBuffer Bytes(const std::string& text)
{
    return BinaryBuffer(text.c_str(), static_cast<unsigned>(text.size()));
}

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

const char* const kModelNames[] = {
    "SR510",         "SR520",         "SR530",        "SR540",          "GS50",          "RS500",
    "MC500",         "GS50 PLUS",     "GX1210",       "GX1220",         "GX1230",        "GRX1200 Classic",
    "GRX1200 Pro",   "GRX1200 Lite",  "MNS1210",      "MNS1230",        "RX1250",        "GTX1230",
    "AGRS",          "RX1250X",       "GX1230 GG",    "GRX1200 GG Pro", "GRX1200 GG",    "MNS1230 MPC",
    "RX900",         "Model #25",     "GX1220 GG",    "MNS1230 GG MPC", "RX1250T",       "RX1250GC",
    "RX1250XC",      "RX1250TC",      "RX900C",       "RX900CS",        "RX900CSC",      "MNS1250GG",
    "MCP950C",       "MNS1250GGBase", "GX1230+ GNSS", "GRX1200+ GNSS",  "MNS1230+ GNSS", "GX1220+ GNSS",
    "MNS1250+ GNSS", "GX1210+",       "GX1220+",      "GX1230+",        "GRX1200+",      "Model #47",
    "Model #48",     "Model #49",     "GS10",         "GS15",           "GS25",          "GR10",
    "GR25",          "GMX902GG",      "GMX902 GNSS",  "GM10",           "GS14",          "Zenith25",
    "Zenith15",      "Zenith45",      "Unknown",      "Unknown",        "Unknown",       "Unknown",
    "Unknown",       "Unknown",       "Zenith16",     "Zenith40",       "Zenith45 Pro"};
} // namespace

int BaudRateToLeicaCode(BaudRate baud)
{
    switch (static_cast<int>(baud))
    {
    case 1:
        return 1;
    case 2:
        return 2;
    case 4:
        return 3;
    case 8:
        return 4;
    case 16:
        return 5;
    case 128:
        return 7;
    case 256:
        return 8;
    case 512:
        return 9;
    case 1024:
        return 10;
    case 4096:
        return 0;
    default:
        return 6;
    }
}

String AckResultText(int code)
{
    static const wchar_t* const texts[] = {L"Accepted",
                                           L"Bad Checksum",
                                           L"Illegal Value",
                                           L"Unrecognized ID",
                                           L"Data not yet available",
                                           L"Invalid Operation",
                                           L"Port Not Available For Remote",
                                           L"Unknown",
                                           L"Unknown Internal Error",
                                           L"File Access Error",
                                           L"Not Enough Space",
                                           L"Time Out",
                                           L"Message Not Allowed"};
    if (code < 0 || code > 12)
        code = 7;
    return String(texts[code]);
}

String LeicaModelName(int code)
{
    if (code < 0 || code >= static_cast<int>(sizeof kModelNames / sizeof kModelNames[0]))
        return String(L"Unknown Model");
    return String(kModelNames[code]);
}

LeicaGPSDriver::LeicaGPSDriver(const DoDynObjectInfo& info) : GPSDispatchDriver(info)
{
    AddMessageTrackers();
    RegisterCallbackMessages();
    m_default_timeout = 2000;
    m_rinex_abbreviation = L"LEI";
    m_gps_settings.m_rtk_type = static_cast<RtkType>(39);
    m_gps_defaults.m_rtk_type = static_cast<RtkType>(39);
    m_gps_defaults.m_rtk_port.m_port = PORT_COM2;
    m_gps_defaults.m_dc_to_receiver_rtk_port.m_port = PORT_DATA;
    m_gps_defaults.m_glonass = true;
    m_gps_defaults.m_use_gps_sats = true;
    m_gps_defaults.m_use_beidou = false;
    m_com_options.m_baud_rates = BAUD_115200;
    m_cached_raw.m_reading.m_error_type = static_cast<GPSErrorType>(0);
    static const int types[] = {57, 0, 39, 12, 15, 1, 4, 7, 10, 64, 67};
    for (GPSOptions* options : {&m_base_options, &m_rover_options})
    {
        options->m_baud_rates = 2000;
        options->m_ports = 3;
        options->m_pos_rates = 15;
        for (auto& type : options->m_rtk_types)
            type = RTK_TYPE_END;
        for (size_t i = 0; i < sizeof types / sizeof types[0]; ++i)
            options->m_rtk_types[i] = static_cast<RtkType>(types[i]);
        options->m_supports_gps = options->m_supports_glonass = true;
        options->m_supports_galileo = options->m_supports_beidou = true;
        options->m_nmea_msgs = 6103;
        options->m_nmea_output_rates = 270654;
    }
    m_rover_options.m_supports_sbas = true;
    m_rover_options.m_supports_xrtk = true;
}

LeicaGPSDriver::~LeicaGPSDriver() = default;

void LeicaGPSDriver::AddMessageTrackers()
{
    m_message_tracker.Add(MSG_TYPE_POSITION, 2000);
    m_message_tracker.Add(MSG_TYPE_SAT_INFO, 5000);
    m_message_tracker.Add(MSG_TYPE_PROJECTION, 30000);
}

void LeicaGPSDriver::RegisterCallbackMessages()
{
    if (m_protocol == nullptr)
        return;
    MessageDescription nmea;
    ConfigureNMEAMessage(nmea);
    m_protocol->RegisterCallbackMessage(nmea, this, &ParseMessageCallback);
    MessageDescription replies;
    ConfigureOWIReplyMessage(replies, BinaryBuffer());
    m_protocol->RegisterCallbackMessage(replies, this, &ParseMessageCallback);
}

bool LeicaGPSDriver::AcceptsCommand(CommandType type)
{
    switch (type)
    {
    case CMD_GET_BASE_POSITION_FROM_ROVER:
        return !m_gps_settings.m_reserved_flag;
    case CMD_GET_BASE_ANT_FROM_ROVER:
    case CMD_GET_BASE_ROD_HEIGHT_FROM_ROVER:
    case CMD_SHOW_LOG_FILE_CREATED:
        return false;
    case CMD_POWER_ON:
    case CMD_POWER_OFF:
    case CMD_RESET:
    case CMD_SUPPORTS_EXTERNAL_RADIO:
    case CMD_HARD_RESET:
    case CMD_RESET_FACTORY_DEFAULTS:
    case CMD_GET_MODEL_NAME:
    case CMD_GET_FIRMWARE_VERSION:
    case CMD_GET_SERIAL_NUMBER:
    case CMD_RESET_RTK:
    case CMD_GET_GPS_BASE_OPTIONS:
    case CMD_GET_GPS_ROVER_OPTIONS:
    case CMD_QUERY_GPS_BASE_OPTIONS:
    case CMD_QUERY_GPS_ROVER_OPTIONS:
    case CMD_SET_AS_BASE:
    case CMD_SET_AS_ROVER:
    case CMD_CONFIGURE_RTK_PORT:
    case CMD_SET_BASE_POSITION:
    case CMD_SELECT_RADIO:
    case CMD_FORMAT_CARD:
    case CMD_DOWNLOAD_LOG_FILE:
    case CMD_DELETE_LOG_FILE:
    case CMD_GET_LOG_STATUS:
    case CMD_OPEN_LOG_FILE:
    case CMD_CLOSE_LOG_FILE:
    case CMD_SET_PROJECTION_LOGGING:
    case CMD_GET_LOG_FILES:
    case CMD_START_NMEA:
    case CMD_SHOW_LOG_FILE_SIZE:
    case CMD_SHOW_LOG_FILE_MODIFIED:
    case CMD_SET_GPS_ANTENNA:
    case CMD_SET_LOG_TAG_NAME:
    case CMD_SET_LOG_TAG_ROD:
    case CMD_START_LOG_TAG_WITHOUT_ATTRIB:
    case CMD_END_LOG_TAG_WITH_ATTRIB:
    case CMD_SET_LOG_INTERVAL:
    case CMD_GET_SAT_ON_OFF:
    case CMD_SET_SAT_ON_OFF:
    case CMD_GET_BATTERY_STATUS:
    case CMD_DISPLAY_BATTERY_LEVEL_WARNING:
    case CMD_ALWAYS_STREAM:
        return true;
    default:
        return GPSDispatchDriver::AcceptsCommand(type);
    }
}

ErrorID LeicaGPSDriver::CheckAck(const ParsedMessage& ack, unsigned int field)
{
    const BinaryBuffer value = ack.Payload().GetField(field, ',');
    int code = std::atoi(value.c_char_str());
    if (code == 0)
        return 0;
    if (static_cast<unsigned int>(code) > 12)
        code = 7;
    String text(std::string(ack.MessagePtr()->c_char_str(), ack.Size()).c_str());
    text += String(L"\"") + AckResultText(code) + String(L"\"");
    return ErrorString(55, text);
}

ErrorID LeicaGPSDriver::QueryAndReceiveOWI(const BinaryBuffer& id, const BinaryBuffer& payload,
                                           ParsedMessage& reply, unsigned long timeout, StatusReport* report)
{
    if (m_protocol == nullptr)
        return ErrorString(21, L"m_protocol in LeicaGPSDriver::QueryAndReceiveOWI");
    MessageDescription answer;
    ConfigureOWIReplyMessage(answer, id);
    answer.AddValidID(Bytes("ACK"));
    const ErrorID result =
        m_protocol->SendAndReceive(MakeOWIQueryMessage(id, payload), answer, &reply, timeout, report);
    if (result == 0 && std::string(reply.Id().c_char_str()) == "ACK")
        return CheckAck(reply, 1);
    return result;
}

ErrorID LeicaGPSDriver::SetAndCheckAckOWI(const BinaryBuffer& id, const BinaryBuffer& payload,
                                          unsigned long timeout, StatusReport* report)
{
    if (m_protocol == nullptr)
        return ErrorString(21, L"m_protocol in LeicaGPSDriver::SetAndCheckAckOWI");
    MessageDescription answer;
    ConfigureOWIAckMessage(answer, id);
    ParsedMessage ack;
    const ErrorID result =
        m_protocol->SendAndReceive(MakeOWISetMessage(id, payload), answer, &ack, timeout, report);
    if (result != 0)
        return result;
    return CheckAck(ack, 1);
}

ErrorID LeicaGPSDriver::QueryAndReceiveFileDownload(const BinaryBuffer& id, const BinaryBuffer& payload,
                                                    ParsedMessage& reply, unsigned long timeout,
                                                    StatusReport* report)
{
    if (m_protocol == nullptr)
        return ErrorString(21, L"m_protocol in LeicaGPSDriver::QueryAndReceiveFileDownload");
    MessageDescription answer;
    ConfigureFileDownloadMessage(answer);
    answer.AddValidID(Bytes("ACK"));
    const ErrorID result =
        m_protocol->SendAndReceive(MakeOWIQueryMessage(id, payload), answer, &reply, timeout, report);
    if (result == 0 && std::string(reply.Id().c_char_str()) == "ACK")
        return CheckAck(reply, 1);
    return result;
}

ErrorID LeicaGPSDriver::Send(const void* data, unsigned int length, unsigned long timeout,
                             StatusReport* report)
{
    if (m_protocol == nullptr)
        return ErrorString(21, L"m_protocol in LeicaGPSDriver::Send");
    if (data == nullptr && length > 0)
        return ErrorString(20);
    std::string sentence(static_cast<const char*>(data), length);
    // One command per call: a line end or a second "$" would let a typed
    // command carry another one.
    if (sentence.empty() || sentence[0] != '$' || sentence.find_first_of("\r\n", 0) != std::string::npos ||
        sentence.find('$', 1) != std::string::npos)
        return ErrorString(31, L"LeicaGPSDriver::Send: one command, beginning with '$', without line ends");
    unsigned char sum = 0;
    for (size_t i = 1; i < sentence.size(); ++i)
        sum ^= static_cast<unsigned char>(sentence[i]);
    char tail[8];
    std::snprintf(tail, sizeof tail, "*%02X\r\n", sum);
    sentence += tail;
    CriticalSectionLocker lock(m_lock);
    return m_protocol->Send(sentence.data(), static_cast<unsigned>(sentence.size()), timeout, report);
}

ErrorID LeicaGPSDriver::EstablishLink(StatusReport* report)
{
    CriticalSectionLocker lock(m_lock);
    if (m_protocol == nullptr)
        return ErrorString(21, L"m_protocol in LeicaGPSDriver::EstablishLink");
    unsigned long bauds[] = {115200, 57600, 38400, 19200, 9600, 0};
    DriverPing ping(this);
    const ErrorID result = m_protocol->EstablishLink(bauds, ping, report);
    StopAllMessagesOnAllPorts(report);
    if (result != 0)
        return result;
    return CheckExtendedOWI(report);
}

ErrorID LeicaGPSDriver::CheckExtendedOWI(StatusReport* report)
{
    ParsedMessage reply;
    if (QueryAndReceiveOWI(Bytes("DPM"), Bytes("0,200,101,1,0"), reply, m_default_timeout, report) != 0)
        return 533;
    return 0;
}

ErrorID LeicaGPSDriver::Ping(StatusReport* report)
{
    const ErrorID result = GetModelInfo(3000, report);
    if (result != 0 && result != 234 && m_message_tracker.ElapsedSince(MSG_TYPE_ALL) < 1000)
        return 0;
    return result;
}

ErrorID LeicaGPSDriver::GetHeartbeat(StatusReport* report)
{
    if (m_message_tracker.ElapsedSince(MSG_TYPE_ALL) < 1000)
        return 0;
    return GetModelInfo(m_default_timeout, report);
}

ErrorID LeicaGPSDriver::GetModelInfo(StatusReport* report)
{
    return GetModelInfo(m_default_timeout, report);
}

ErrorID LeicaGPSDriver::GetModelInfo(unsigned int timeout, StatusReport* report)
{
    m_have_model_info = false;
    ParsedMessage reply;
    if (QueryAndReceiveOWI(Bytes("INF"), Bytes("0,200,2,5"), reply, timeout, report) != 0)
        return ErrorString(341);
    const std::vector<std::string> f = MessageFields(reply);
    auto field = [&](size_t i) { return i < f.size() ? f[i] : std::string(); };
    auto number = [&](size_t i) { return std::atoi(field(i).c_str()); };
    char firmware[96];
    std::snprintf(firmware, sizeof firmware, "System %d.%d M.E. %d.%d", number(8), number(7), number(11),
                  number(10));
    CriticalSectionLocker lock(m_lock);
    auto copy = [](char* destination, size_t size, const std::string& text)
    {
        std::strncpy(destination, text.c_str(), size - 1);
        destination[size - 1] = '\0';
    };
    copy(m_model_name, sizeof m_model_name, LeicaModelName(number(2)).c_char_str());
    copy(m_serial_number, sizeof m_serial_number, field(3));
    copy(m_firmware_version, sizeof m_firmware_version, firmware);
    m_have_model_info = true;
    return 0;
}

int LeicaGPSDriver::GetInternalRadioPortNumber()
{
    return 3;
}

int LeicaGPSDriver::GetInternalModemPortNumber()
{
    return 3;
}

int LeicaGPSDriver::GetInternalPortNumber()
{
    // The receiver's modems are the GSM-class internal radios.
    return static_cast<int>(m_internal_radio) == 10 ? GetInternalModemPortNumber()
                                                    : GetInternalRadioPortNumber();
}

int LeicaGPSDriver::GetRTKPortNumber()
{
    switch (static_cast<int>(m_gps_settings.m_rtk_port.m_port))
    {
    case PORT_INTERNAL:
        return GetInternalPortNumber();
    case PORT_BLUETOOTH:
        return 7;
    default:
        for (int n = 0; n < 9; ++n)
            if (static_cast<int>(m_gps_settings.m_rtk_port.m_port) == (1 << n))
                return n + 1;
        return 0;
    }
}

int LeicaGPSDriver::PortNamesToLeicaPort(PortNames port)
{
    switch (static_cast<int>(port))
    {
    case PORT_COM1:
        return 1;
    case PORT_COM2:
        return 2;
    case PORT_COM3:
        return 3;
    case PORT_INTERNAL:
        return GetInternalPortNumber();
    case PORT_BLUETOOTH:
        return 5;
    case 0x200000:
        return 7;
    default:
        return 0;
    }
}

ErrorID LeicaGPSDriver::SetPortBaud(PortNames port, unsigned long baud, StatusReport* report)
{
    if (m_gps_settings.m_rtk_port.m_port == PORT_DATA)
        return 0;
    CriticalSectionLocker lock(m_lock);
    char payload[48];
    std::snprintf(payload, sizeof payload, "%d,%d,0,8,1,0", PortNamesToLeicaPort(port),
                  BaudRateToLeicaCode(GetBaudRateFromLong(baud)));
    return SetAndCheckAckOWI(Bytes("PRT"), Bytes(payload), m_default_timeout, report);
}

ErrorID LeicaGPSDriver::SetBaud(unsigned long baud)
{
    return SetPortBaud(static_cast<PortNames>(0), baud, nullptr);
}

ErrorID LeicaGPSDriver::PowerOn()
{
    CriticalSectionLocker lock(m_lock);
    IPort* port = m_protocol != nullptr ? m_protocol->GetPort() : nullptr;
    if (port != nullptr && port->IsBluetooth())
        return 0;
    ParsedMessage reply;
    return QueryAndReceiveOWI(Bytes("PWR"), Bytes("0,200"), reply, m_default_timeout, nullptr);
}

ErrorID LeicaGPSDriver::PowerOff()
{
    CriticalSectionLocker lock(m_lock);
    ParsedMessage reply;
    const ErrorID asked =
        QueryAndReceiveOWI(Bytes("PWR"), Bytes("0,200,"), reply, m_default_timeout, nullptr);
    if (asked == 234)
        return asked;
    // A receiver that cannot say it may be switched off is reported, not
    // taken as switched off.
    if (asked != 0)
        return asked;
    const BinaryBuffer payload = reply.Payload();
    if (std::string(payload.c_char_str(), payload.Size()) != "1")
        return 0;
    bool connected = false;
    const ErrorID status = QueryRoverConnectionStatus(connected, nullptr);
    if (status == 234)
        return status;
    if (connected)
    {
        if (ErrorID e = DisconnectRTKRover(nullptr); e == 234)
            return e;
    }
    return SetAndCheckAckOWI(Bytes("PWR"), Bytes("0"), m_default_timeout, nullptr);
}

ErrorID LeicaGPSDriver::Reset(StatusReport* report)
{
    CriticalSectionLocker lock(m_lock);
    return SetAndCheckAckOWI(Bytes("INT"), Bytes("3"), m_default_timeout, report);
}

ErrorID LeicaGPSDriver::ResetRTK(StatusReport* report)
{
    CriticalSectionLocker lock(m_lock);
    return SetAndCheckAckOWI(Bytes("INT"), Bytes("0"), 2500, report);
}

ErrorID LeicaGPSDriver::HardReset(StatusReport* report)
{
    return SetAndCheckAckOWI(Bytes("FMT"), Bytes("0,"), m_default_timeout, report);
}

ErrorID LeicaGPSDriver::ResetFactoryDefaults(StatusReport* report)
{
    return SetAndCheckAckOWI(Bytes("FMT"), Bytes("18,"), m_default_timeout, report);
}

ErrorID LeicaGPSDriver::StopAllMessagesOnCurrentPort(StatusReport* report)
{
    return SetAndCheckAckOWI(Bytes("STP"), Bytes("0,0"), m_default_timeout, report);
}

ErrorID LeicaGPSDriver::StopAllMessagesOnAllPorts(StatusReport* report)
{
    ErrorID result = 0;
    for (const char* port : {"1,0", "2,0", "3,0", "4,0"})
        result = SetAndCheckAckOWI(Bytes("STP"), Bytes(port), m_default_timeout, report);
    return result;
}

ErrorID LeicaGPSDriver::DisableInternet(StatusReport* report)
{
    char payload[32];
    std::snprintf(payload, sizeof payload, "100,%d,0,0", GetInternalModemPortNumber());
    return SetAndCheckAckOWI(Bytes("NET"), Bytes(payload), m_default_timeout, report);
}

ErrorID LeicaGPSDriver::StopRTKOnAllPorts(StatusReport* report)
{
    return SetAndCheckAckOWI(Bytes("RTK"), Bytes("2,0,254"), 3000, report);
}

ErrorID LeicaGPSDriver::QueryRoverConnectionStatus(bool& connected, StatusReport*)
{
    ParsedMessage reply;
    const ErrorID result =
        QueryAndReceiveOWI(Bytes("CTL"), Bytes("0,200,128"), reply, m_default_timeout, nullptr);
    const BinaryBuffer payload = reply.Payload();
    connected = result == 0 && std::string(payload.c_char_str(), payload.Size()) == "1";
    return result;
}

ErrorID LeicaGPSDriver::ConnectRTKRover(StatusReport* report)
{
    return SetAndCheckAckOWI(Bytes("CTL"), Bytes("128,1"), 60000, report);
}

ErrorID LeicaGPSDriver::DisconnectRTKRover(StatusReport* report)
{
    return SetAndCheckAckOWI(Bytes("CTL"), Bytes("128,0"), 30000, report);
}

BinaryBuffer LeicaGPSDriver::IntervalToOWIRate(unsigned long ms)
{
    struct Step
    {
        unsigned long upto;
        const char* code;
    };
    static const Step steps[] = {{0, "0"},      {50, "150"},   {100, "1"},     {200, "2"},    {500, "3"},
                                 {1000, "4"},   {2000, "5"},   {3000, "6"},    {4000, "7"},   {5000, "8"},
                                 {6000, "9"},   {10000, "10"}, {12000, "11"},  {15000, "12"}, {20000, "13"},
                                 {30000, "14"}, {60000, "15"}, {120000, "16"}, {300000, "19"}};
    for (const Step& step : steps)
        if (ms <= step.upto)
            return Bytes(step.code);
    return Bytes("26");
}

ErrorID LeicaGPSDriver::LogOWI(const BinaryBuffer& id, unsigned long interval_ms,
                               const BinaryBuffer& parameters, StatusReport* report)
{
    BinaryBuffer payload = Bytes("0,") + IntervalToOWIRate(interval_ms);
    if (parameters.Size() > 0)
        payload = payload + Bytes(",") + parameters;
    ParsedMessage reply;
    return QueryAndReceiveOWI(id, payload, reply, m_default_timeout, report);
}

ErrorID LeicaGPSDriver::SetGPSSettings(const GPSSettings* settings)
{
    GPSDriver::SetGPSSettings(settings);
    if (m_gps_settings.m_rtk_port.m_port == static_cast<PortNames>(0))
        m_gps_settings.m_rtk_port.m_port = PORT_INTERNAL;
    return 0;
}

bool LeicaGPSDriver::ParseMessage(const ParsedMessage& message)
{
    return ParseOWIMessage(message);
}

} // namespace LeicaGPS
