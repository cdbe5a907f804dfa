#include <basekit/DebugLog.h>
#include <basekit/Thread.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <devcore/drivers/ModemDriver.h>
#include <devcore/drivers/NetworkProviderPresets.h>
#include <devcore/drivers/NoUIStatusReport.h>
#include <devcore/ports/IConnection.h>
#include <devcore/ports/IPort.h>
#include <devcore/ports/Port.h>
#include <devcore/protocols/Protocol.h>
#include <platform/Files.h>
#include <string>

const unsigned ModemDriver::DEFAULT_IP_PORT = 2100;

namespace
{
template <size_t N> void CopyText(char (&to)[N], const char (&from)[N])
{
    std::memcpy(to, from, N);
    to[N - 1] = 0;
}

// Shows a status text on the report (when it can show texts); true when the
// user cancelled.
bool ShowStatusText(StatusReport* report, const String& text)
{
    if (report == nullptr)
        return false;
    if (auto* shown = dynamic_cast<NoUIStatusReport*>(report))
        shown->ShowStatus(text);
    return report->UserCancelled();
}

bool Contains(const char* text, const char* pattern)
{
    return text != nullptr && pattern != nullptr && std::strstr(text, pattern) != nullptr;
}

// The command as it may be logged: everything after '=' masked.
std::string MaskedCommand(const char* command)
{
    std::string text = command != nullptr ? command : "";
    const size_t equals = text.find('=');
    if (equals != std::string::npos)
        text = text.substr(0, equals + 1) + "****";
    return text;
}

void TrimLineEnd(std::string& text)
{
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n'))
        text.pop_back();
}

std::string NarrowPath(const wchar_t* path)
{
    String native(path);
    native.Replace(L'\\', L'/');
    return native.c_utf8_str();
}
} // namespace

// ---------------------------------------------------------------------------
// Records

ModemVars::ModemVars()
    : m_phone_number{}, m_ip_address{}, m_ip_port(0), m_is_base(false), m_auto_dial(false),
      m_modem_band(1), m_extra_text{}, m_sim_pin{}, m_sim_puk{}, m_user_name{}, m_password{}, m_apn_server{},
      m_dial_number{}, m_imei{}, m_isdn_number{}, m_csd_mode(static_cast<CSDMode>(0)), m_network_selection(0),
      m_modem_protocol(0), m_extra_number(0), m_own_phone_number{}, m_dns_server{}, m_extra_flag(false)
{
}

ModemVars::ModemVars(const ModemVars& other) : ModemVars()
{
    *this = other;
}

ModemVars& ModemVars::operator=(const ModemVars& other)
{
    if (this == &other)
        return *this;
    CopyText(m_phone_number, other.m_phone_number);
    CopyText(m_ip_address, other.m_ip_address);
    m_ip_port = other.m_ip_port;
    m_is_base = other.m_is_base;
    m_auto_dial = other.m_auto_dial;
    m_modem_band = other.m_modem_band;
    CopyText(m_extra_text, other.m_extra_text);
    CopyText(m_sim_pin, other.m_sim_pin);
    CopyText(m_sim_puk, other.m_sim_puk);
    CopyText(m_user_name, other.m_user_name);
    CopyText(m_password, other.m_password);
    CopyText(m_apn_server, other.m_apn_server);
    CopyText(m_dial_number, other.m_dial_number);
    CopyText(m_imei, other.m_imei);
    CopyText(m_isdn_number, other.m_isdn_number);
    m_csd_mode = other.m_csd_mode;
    m_network_selection = other.m_network_selection;
    m_modem_protocol = other.m_modem_protocol;
    m_extra_number = other.m_extra_number;
    CopyText(m_own_phone_number, other.m_own_phone_number);
    CopyText(m_dns_server, other.m_dns_server);
    m_extra_flag = other.m_extra_flag;
    return *this;
}

ModemVars::~ModemVars() = default;

ModemOptions::ModemOptions()
    : m_bands(0), m_pin_entry(false), m_puk_entry(false), m_option_flag3(false), m_option_flag4(false),
      m_option_flag5(false), m_option_flag6(false), m_option_flag7(false), m_option_flag8(false),
      m_option_flag9(false), m_own_number(false), m_csd_modes(0), m_protocols(0), m_extra_mask(0),
      m_port_mask(0), m_rover_networks(NETWORK_NONE), m_base_networks(NETWORK_NONE), m_extra_option1(false),
      m_extra_option2(true)
{
}

ModemOptions::ModemOptions(bool pin_entry, unsigned bands, bool flag3, bool flag4, bool flag5,
                           unsigned port_mask, unsigned networks, bool puk_entry)
    : ModemOptions()
{
    m_pin_entry = pin_entry;
    m_bands = bands;
    m_option_flag3 = flag3;
    m_option_flag4 = flag4;
    m_option_flag5 = flag5;
    m_port_mask = port_mask;
    m_rover_networks = networks;
    m_base_networks = networks;
    m_puk_entry = puk_entry;
}

ModemOptions::ModemOptions(const ModemOptions& other) = default;
ModemOptions& ModemOptions::operator=(const ModemOptions& other) = default;
ModemOptions::~ModemOptions() = default;

WiFiNetwork::WiFiNetwork()
{
    Init();
}

WiFiNetwork::WiFiNetwork(const WiFiNetwork& other) = default;
WiFiNetwork& WiFiNetwork::operator=(const WiFiNetwork& other) = default;
WiFiNetwork::~WiFiNetwork() = default;

void WiFiNetwork::Init()
{
    m_network_number = 0;
    m_network_name.Clear();
    m_network_password.Clear();
    m_network_user.Clear();
    m_security = 0;
    m_signal_quality = -1;
    m_active = false;
    m_connected = false;
    m_known = false;
}

// ---------------------------------------------------------------------------
// ModemDriver

ModemDriver::ModemDriver(IProtocol* protocol) : RadioDriver(protocol)
{
    m_name = L"Modem";
    m_com_defaults.m_baud = BAUD_115200;
}

bool ModemDriver::AcceptsCommand(CommandType type)
{
    return type == CMD_GET_MODEM_OPTIONS;
}

ErrorID ModemDriver::DoProcessCommand(CommandType type, const CommandArgument* list)
{
    CriticalSectionLocker lock(m_lock);
    CommandArgumentReader args(list);
    switch (type)
    {
    case CMD_SET_AS_BASE:
        m_modem_vars.m_is_base = true;
        return 0;
    case CMD_SET_AS_ROVER:
        m_modem_vars.m_is_base = false;
        return 0;
    case CMD_GET_MODEM_OPTIONS:
    {
        ModemOptions* options = args.Next<ModemOptions*>();
        if (options == nullptr)
            return ErrorString(21, L"options in ModemDriver::DoProcessCommand for CMD_GET_MODEM_OPTIONS");
        return GetModemOptions(*options);
    }
    case CMD_GET_MODEM_VARS:
    {
        ModemVars* vars = args.Next<ModemVars*>();
        if (vars == nullptr)
            return ErrorString(21, L"vars in ModemDriver::DoProcessCommand for CMD_GET_MODEM_VARS");
        *vars = m_modem_vars;
        return 0;
    }
    case CMD_SET_MODEM_VARS:
    {
        const ModemVars* vars = args.Next<const ModemVars*>();
        if (vars == nullptr)
            return ErrorString(21, L"vars in ModemDriver::DoProcessCommand for CMD_SET_MODEM_VARS");
        m_modem_vars = *vars;
        // Without an access point name there is no preset to keep.
        if (m_modem_vars.m_apn_server[0] == 0)
            return 0;
        if (!SetNetworkProviderSettings(NETWORK_PROVIDER_USER, m_modem_vars.m_apn_server,
                                        m_modem_vars.m_user_name, m_modem_vars.m_password,
                                        m_modem_vars.m_dial_number, m_modem_vars.m_sim_pin,
                                        m_modem_vars.m_sim_puk, m_modem_vars.m_csd_mode))
            return ErrorString(24, L"User.apn");
        return 0;
    }
    case CMD_CONNECT_IP:
    {
        const NetworkType network = args.Next<NetworkType>();
        const char* host = args.Next<const char*>();
        const int port = args.Next<int>();
        return ConnectIP(network, host, port, args.Next<StatusReport*>());
    }
    case CMD_CONNECT_DIAL:
    {
        const char* number = args.Next<const char*>();
        return ConnectDirectDial(number, args.Next<StatusReport*>());
    }
    case CMD_DISCONNECT_IP:
    case CMD_DISCONNECT_DIAL:
    {
        StatusReport* report = args.Next<StatusReport*>();
        if (report != nullptr)
            ShowStatusText(report, L"Disconnecting\n");
        return type == CMD_DISCONNECT_IP ? DisconnectIP(report) : DisconnectDial(report);
    }
    case CMD_SET_AUTOANSWER_IP:
    {
        const NetworkType network = args.Next<NetworkType>();
        const uint16_t port = static_cast<uint16_t>(args.Next<intptr_t>());
        return SetAutoAnswerIP(network, port, args.Next<StatusReport*>());
    }
    case CMD_SET_AUTOANSWER_DIAL:
        return SetAutoAnswerDial(args.Next<StatusReport*>());
    case CMD_START_NTRIP_STREAM:
    {
        const char* host = args.Next<const char*>();
        const int port = args.Next<int>();
        const char* mount = args.Next<const char*>();
        const char* user = args.Next<const char*>();
        const char* password = args.Next<const char*>();
        const bool flag = args.Next<intptr_t>() > 0;
        const RtkType rtk = args.Next<RtkType>();
        StatusReport* report = args.Next<StatusReport*>();
        if (host == nullptr || mount == nullptr || user == nullptr || password == nullptr)
            return ErrorString(20);
        return StartNTRIPStream(host, port, mount, user, password, flag, rtk, report);
    }
    case CMD_START_SPIDER_STREAM:
    {
        const char* host = args.Next<const char*>();
        const int port = args.Next<int>();
        const char* user = args.Next<const char*>();
        const char* password = args.Next<const char*>();
        StatusReport* report = args.Next<StatusReport*>();
        if (host == nullptr || user == nullptr || password == nullptr)
            return ErrorString(20);
        return StartSpiderStream(host, port, user, password, report);
    }
    case CMD_GET_SOURCETABLE:
    {
        const wchar_t* path = args.Next<const wchar_t*>();
        const char* host = args.Next<const char*>();
        const int port = args.Next<int>();
        const char* user = args.Next<const char*>();
        const char* password = args.Next<const char*>();
        StatusReport* report = args.Next<StatusReport*>();
        if (path == nullptr || host == nullptr || user == nullptr || password == nullptr)
            return ErrorString(20);
        return GetSourceTable(path, host, port, user, password, report);
    }
    case CMD_CONNECT_LOCAL_RTK:
    {
        const NetworkType network = args.Next<NetworkType>();
        const char* host = args.Next<const char*>();
        const int v1 = args.Next<int>();
        const int v2 = args.Next<int>();
        const int v3 = args.Next<int>();
        return ConnectLocalRTK(network, host, v1, v2, v3, args.Next<StatusReport*>());
    }
    case CMD_CONNECT_DYN_DNS:
    {
        const char* t1 = args.Next<const char*>();
        const char* t2 = args.Next<const char*>();
        const int port = args.Next<int>();
        const char* t3 = args.Next<const char*>();
        const char* t4 = args.Next<const char*>();
        return ConnectDynDNS(t1, t2, port, t3, t4, args.Next<StatusReport*>());
    }
    case CMD_SCAN_WIFI_NETWORKS:
    case CMD_GET_KNOWN_WIFI_NETWORKS:
    {
        WiFiNetworkList* networks = args.Next<WiFiNetworkList*>();
        StatusReport* report = args.Next<StatusReport*>();
        if (networks == nullptr)
            return ErrorString(21, L"networks in ModemDriver::DoProcessCommand");
        return type == CMD_SCAN_WIFI_NETWORKS ? ScanWiFiNetworks(*networks, report)
                                              : GetWiFiNetworks(*networks, report);
    }
    case CMD_SET_WIFI_NETWORK_SETTINGS:
    {
        const WiFiNetwork* network = args.Next<const WiFiNetwork*>();
        if (network == nullptr)
            return ErrorString(21,
                               L"network in ModemDriver::DoProcessCommand for CMD_SET_WIFI_NETWORK_SETTINGS");
        SetWiFiNetworkSettings(*network);
        return 0;
    }
    case CMD_DELETE_WIFI_NETWORK:
    {
        const WiFiNetwork* network = args.Next<const WiFiNetwork*>();
        StatusReport* report = args.Next<StatusReport*>();
        if (network == nullptr)
            return ErrorString(21, L"network in ModemDriver::DoProcessCommand for CMD_DELETE_WIFI_NETWORK");
        return DeleteWiFiNetwork(*network, report);
    }
    default:
        return RadioDriver::DoProcessCommand(type, list);
    }
}

ErrorID ModemDriver::GetModemOptions(ModemOptions& options)
{
    uint32_t base = NETWORK_NONE;
    uint32_t rover = NETWORK_NONE;
    if (AcceptsCommand(CMD_SET_AUTOANSWER_IP))
        base |= NETWORK_TCPIP_DIRECT | NETWORK_UDPIP_DIRECT;
    if (AcceptsCommand(CMD_SET_AUTOANSWER_DIAL))
        base |= NETWORK_DIRECT_DIAL;
    if (AcceptsCommand(CMD_CONNECT_DIAL))
        rover |= NETWORK_DIRECT_DIAL;
    if (AcceptsCommand(CMD_CONNECT_IP))
    {
        base |= NETWORK_TCPIP_NETWORK | NETWORK_UDPIP_NETWORK;
        rover |= NETWORK_TCPIP_DIRECT | NETWORK_UDPIP_DIRECT | NETWORK_NTRIP | NETWORK_SPIDERNET |
                 NETWORK_KORVANE_CONNECT;
    }
    if (AcceptsCommand(CMD_CONNECT_LOCAL_RTK))
    {
        base |= NETWORK_INTRTK;
        rover |= NETWORK_INTRTK;
    }
    if (AcceptsCommand(CMD_START_NTRIP_STREAM))
        rover |= NETWORK_NTRIP;
    if (AcceptsCommand(CMD_CONNECT_BASE_TO_NTRIP))
        base |= NETWORK_NTRIP;
    if (AcceptsCommand(CMD_CONNECT_DYN_DNS))
        base |= NETWORK_DYNDNS;
    options.m_base_networks = base;
    options.m_rover_networks = rover;
    return 0;
}

ErrorID ModemDriver::ConnectDirectDial(const char*, StatusReport*)
{
    return ErrorString(29);
}

ErrorID ModemDriver::ConnectLocalRTK(NetworkType, const char*, int, int, int, StatusReport*)
{
    return ErrorString(29);
}

ErrorID ModemDriver::ConnectDynDNS(const char*, const char*, int, const char*, const char*, StatusReport*)
{
    return ErrorString(29);
}

ErrorID ModemDriver::SetAutoAnswerIP(NetworkType, uint16_t, StatusReport*)
{
    return ErrorString(29);
}

ErrorID ModemDriver::SetAutoAnswerDial(StatusReport*)
{
    return ErrorString(29);
}

ErrorID ModemDriver::ScanWiFiNetworks(WiFiNetworkList&, StatusReport*)
{
    return ErrorString(29);
}

ErrorID ModemDriver::GetWiFiNetworks(WiFiNetworkList&, StatusReport*)
{
    return ErrorString(29);
}

void ModemDriver::SetWiFiNetworkSettings(const WiFiNetwork&) {}

ErrorID ModemDriver::DeleteWiFiNetwork(const WiFiNetwork&, StatusReport*)
{
    return ErrorString(29);
}

ErrorID ModemDriver::StartNTRIPStream(const char*, int, const char*, const char*, const char*, bool, RtkType,
                                      StatusReport*)
{
    return ErrorString(29);
}

ErrorID ModemDriver::StartSpiderStream(const char*, int, const char*, const char*, StatusReport*)
{
    return ErrorString(29);
}

ErrorID ModemDriver::GetSourceTable(const wchar_t*, const char*, int, const char*, const char*, StatusReport*)
{
    return ErrorString(29);
}

// ---------------------------------------------------------------------------
// AT-command steps

ErrorID ModemDriver::GetString(const char* command, char* out, unsigned size, StatusReport* report)
{
    if (out != nullptr && size > 0)
        out[0] = 0;
    if (m_protocol == nullptr)
        return ErrorString(47);
    if (command == nullptr || out == nullptr || size == 0)
        return ErrorString(21, L"out in ModemDriver::GetString");
    char answer[129] = {};
    unsigned int received = 0;
    const ErrorID result =
        m_protocol->SendAndReceive(command, static_cast<unsigned int>(std::strlen(command)), answer, 128,
                                   received, m_send_timeout, report);
    if (result != 0)
        return result;
    answer[received < 128 ? received : 128] = 0;
    std::string value;
    const char* open = std::strchr(answer, '"');
    const char* close = open != nullptr ? std::strchr(open + 1, '"') : nullptr;
    if (close != nullptr)
        value.assign(open + 1, close);
    else if (const char* blank = std::strchr(answer, ' '))
    {
        const char* end = std::strchr(blank + 1, '\r');
        value = end != nullptr ? std::string(blank + 1, end) : std::string(blank + 1);
    }
    const size_t length = value.size() < size - 1 ? value.size() : size - 1;
    std::memcpy(out, value.data(), length);
    out[length] = 0;
    return 0;
}

ErrorID ModemDriver::BreakToATMode(StatusReport* report)
{
    if (m_protocol == nullptr)
        return ErrorString(47);
    ErrorID result = 0;
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        result = SendSoftBreak(report);
        if (result != 0)
            return result;
        result = m_protocol->SendAndCheckAck("AT", 2, 2 * m_send_timeout, report);
        if (result == 234 || result == 0)
            return result;
    }
    return result;
}

ErrorID ModemDriver::GetDialMode(CSDMode& mode, StatusReport* report)
{
    if (m_protocol == nullptr)
        return ErrorString(47);
    char answer[256] = {};
    unsigned int received = 0;
    const ErrorID result = m_protocol->SendAndReceive("AT+CBST?", 8, answer, sizeof answer - 1, received,
                                                      m_send_timeout, report);
    if (result == 234)
        return result;
    if (result != 0)
        return ErrorString(287);
    mode = Contains(answer, "71") ? CSD_MODE_DIGITAL : CSD_MODE_ANALOG;
    return 0;
}

ErrorID ModemDriver::SetDialMode(CSDMode mode, StatusReport* report)
{
    if (m_protocol == nullptr)
        return ErrorString(47);
    const char* command = mode == CSD_MODE_DIGITAL ? "AT+CBST=71,0,1" : "AT+CBST=7,0,1";
    return m_protocol->SendAndCheckAck(command, static_cast<unsigned int>(std::strlen(command)),
                                       m_send_timeout, report);
}

ErrorID ModemDriver::GetAPNServer(StatusReport* report)
{
    m_modem_vars.m_apn_server[0] = 0;
    if (m_protocol == nullptr)
        return ErrorString(47);
    char answer[64] = {};
    unsigned int received = 0;
    const ErrorID result =
        m_protocol->SendAndReceive("at+cgdcont?", 11, answer, 63, received, m_send_timeout, report);
    if (result != 0)
        return result;
    answer[received < 63 ? received : 63] = 0;
    // +CGDCONT: 1,"IP","apn.example",...: the third quote-separated field
    // after the first comma.
    const char* comma = std::strchr(answer, ',');
    if (comma == nullptr)
        return result;
    const char* field = comma;
    for (int quotes = 0; quotes < 3 && field != nullptr; ++quotes)
        field = std::strchr(field + (quotes == 0 ? 0 : 1), '"');
    if (field == nullptr)
        return result;
    const char* end = std::strchr(field + 1, '"');
    std::string apn = end != nullptr ? std::string(field + 1, end) : std::string(field + 1);
    TrimLineEnd(apn);
    const size_t length = apn.size() < 63 ? apn.size() : 63;
    std::memcpy(m_modem_vars.m_apn_server, apn.data(), length);
    m_modem_vars.m_apn_server[length] = 0;
    return result;
}

ErrorID ModemDriver::SetAPNServer(const char* apn, StatusReport* report)
{
    if (m_protocol == nullptr)
        return ErrorString(47);
    if (apn == nullptr)
        return ErrorString(20);
    // A quote or line end inside the name would end the command early and
    // let the rest reach the modem as a command of its own.
    if (std::strpbrk(apn, "\"\r\n") != nullptr || std::strlen(apn) > 63)
        return ErrorString(20);
    char command[128];
    std::snprintf(command, sizeof command, "at+cgdcont=1,\"ipv4\",\"%s\"", apn);
    return m_protocol->SendAndCheckAck(command, static_cast<unsigned int>(std::strlen(command)),
                                       m_send_timeout, report);
}

ErrorID ModemDriver::DisconnectIP(StatusReport* report)
{
    if (m_protocol == nullptr)
        return ErrorString(47);
    return m_protocol->SendAndCheckAck("ATH", 3, 4000, report);
}

ErrorID ModemDriver::DisconnectDial(StatusReport* report)
{
    if (m_protocol == nullptr)
        return ErrorString(47);
    // Any answer line ends the wait, "OK" included: a modem that hangs up
    // without a "NO CARRIER" first has hung up all the same.
    ErrorID result = m_protocol->Send("ATH", 3, 5000, report);
    if (result != 0)
        return result;
    constexpr unsigned long timeout = 5000;
    const unsigned long start = Uclock();
    for (;;)
    {
        const unsigned long elapsed = Uclock() - start;
        if (elapsed >= timeout)
            return ErrorString(41);
        char answer[256] = {};
        unsigned int received = 0;
        result = m_protocol->ReceiveRaw(answer, 255, received, '\n', timeout - elapsed, report);
        if (result != 0)
            return result;
        std::string line(answer, received < 255 ? received : 255);
        TrimLineEnd(line);
        if (!line.empty() && line != "ATH")
            return 0;
    }
}

ErrorID ModemDriver::VerifyRSSI(StatusReport* report)
{
    if (m_protocol == nullptr)
        return ErrorString(47);
    int value = 99;
    ErrorID result = 0;
    bool good = false;
    for (int query = 0; query < 61 && !good; ++query)
    {
        char answer[256] = {};
        unsigned int received = 0;
        result = m_protocol->SendAndReceive("AT+CSQ", 6, answer, 255, received, m_send_timeout, report);
        if (result == 234)
            return result;
        if (result == 0)
        {
            value = 99;
            const char* colon = std::strchr(answer, ':');
            const char* comma = colon != nullptr ? std::strchr(colon, ',') : nullptr;
            if (comma != nullptr)
            {
                const std::string number(colon + 1, comma);
                char* end = nullptr;
                const long parsed = std::strtol(number.c_str(), &end, 10);
                if (end != number.c_str() && parsed >= 0 && parsed <= 99)
                    value = static_cast<int>(parsed);
            }
        }
        good = value >= 0 && value <= 31;
        if (good || report == nullptr)
            continue;
        const String text =
            value == 99 ? String(L"Acquiring GSM signal\n")
                        : String::Format(L"Signal is %ddBm.\nWaiting for %ddBm\n", RSSITodBm(value), -51);
        if (ShowStatusText(report, text))
            return ErrorString(234);
        Usleep(500);
    }
    if (!good)
        return ErrorString(value == 99 ? 391 : 4);
    if (report != nullptr &&
        ShowStatusText(report, String::Format(L"Good signal (%ddBm)\n", RSSITodBm(value))))
        return ErrorString(234);
    return result;
}

ErrorID ModemDriver::WaitForConnect(StatusReport* report)
{
    if (m_protocol == nullptr)
        return ErrorString(47);
    static const char* const refusals[] = {"NO CARRIER", "ERROR", "NO DIALTONE", "BUSY", "NO ANSWER"};
    for (int line = 0; line < 40; ++line)
    {
        char text[257] = {};
        unsigned int received = 0;
        const ErrorID result = m_protocol->ReceiveRaw(text, 256, received, '\n', m_send_timeout, report);
        if (result == 234)
            return result;
        ErrorID cancelled = 0;
        if (CheckUserCancelled(report, cancelled))
            return 234;
        text[received < 256 ? received : 256] = 0;
        if (Contains(text, "CONNECT"))
        {
            g_errors->FlushErrors();
            return 0;
        }
        for (const char* refusal : refusals)
        {
            if (Contains(text, refusal))
            {
                std::string answer = text;
                TrimLineEnd(answer);
                return ErrorString(272, String(answer.c_str()));
            }
        }
    }
    return ErrorString(4);
}

ErrorID ModemDriver::GetCPINStatus(char* buffer, unsigned size, int tries, StatusReport* report)
{
    if (m_protocol == nullptr)
        return ErrorString(47);
    if (buffer == nullptr || size == 0)
        return ErrorString(21, L"buffer in ModemDriver::GetCPINStatus");
    ErrorID result = 0;
    bool sim_error = false;
    for (int attempt = 0; attempt < tries; ++attempt)
    {
        std::memset(buffer, 0, size);
        unsigned int received = 0;
        result =
            m_protocol->SendAndReceive("AT+CPIN?", 8, buffer, size - 1, received, m_send_timeout, report);
        if (result == 234)
            return result;
        if (result != 0)
        {
            sim_error = false;
            continue;
        }
        sim_error = Contains(buffer, "ERROR");
        if (!sim_error)
            return 0;
        if (attempt + 1 < tries)
            Usleep(1000);
    }
    if (sim_error)
    {
        g_errors->FlushErrors();
        return ErrorString(391);
    }
    return result;
}

ErrorID ModemDriver::SIMSecurityCheck(bool& answered, SIMSecurityStatus& status, StatusReport* report)
{
    status = SIM_SECURITY_NOT_DETERMINED;
    if (m_protocol == nullptr)
        return ErrorString(47);
    static const char query[] = "AT+CLCK=\"SC\",2";
    char answer[128] = {};
    unsigned int received = 0;
    ErrorID result =
        m_protocol->SendAndReceive(query, sizeof query - 1, answer, 127, received, 10000, report);
    if (result == 234)
        return result;
    if (result != 0)
    {
        result = m_protocol->SendAndCheckAck("AT", 2, 2000, report);
        if (result == 234)
            return result;
        std::memset(answer, 0, sizeof answer);
        result = m_protocol->SendAndReceive(query, sizeof query - 1, answer, 127, received, 5000, report);
        if (result == 234)
            return result;
    }
    if (result == 0)
    {
        answered = true;
        if (Contains(answer, "+CLCK: 1"))
            status = SIM_PIN_REQUIRED;
        else if (Contains(answer, "+CLCK: 0"))
        {
            status = SIM_PIN_CHECK_OFF;
            return 0;
        }
    }
    char pin_state[128] = {};
    result = GetCPINStatus(pin_state, sizeof pin_state, 3, report);
    if (result == 234)
        return result;
    if (result != 0)
        return 0;
    answered = true;
    if (Contains(pin_state, "READY"))
        status = SIM_READY;
    else if (Contains(pin_state, "SIM PUK"))
        status = SIM_PUK_REQUIRED;
    else if (Contains(pin_state, "SIM PIN"))
        status = SIM_PIN_REQUIRED;
    return 0;
}

ErrorID ModemDriver::CheckForConnection(const String& prefix, const char* first, const char* second,
                                        const char* const* patterns, const char* exclusion, int seconds,
                                        StatusReport* report)
{
    if (m_protocol == nullptr)
        return ErrorString(47);
    if (second == nullptr)
        return ErrorString(20);
    for (int poll = 0; poll < seconds; ++poll)
    {
        char first_answer[64] = {};
        if (first != nullptr)
        {
            const ErrorID result = GetString(first, first_answer, sizeof first_answer, report);
            if (result == 234)
                return result;
        }
        char second_answer[256] = {};
        const ErrorID result = GetString(second, second_answer, sizeof second_answer, report);
        if (result == 234)
            return result;
        if (result != 0)
            break;
        bool connected = false;
        if (!Contains(second_answer, exclusion) && patterns != nullptr)
            for (const char* const* pattern = patterns; *pattern != nullptr && !connected; ++pattern)
                connected = Contains(second_answer, *pattern);
        if (!connected)
            Usleep(1000);
        if (report != nullptr)
        {
            String text = prefix;
            text += String(second_answer);
            if (first != nullptr)
            {
                text += L" ";
                text += String(first_answer);
            }
            text += L".";
            if (ShowStatusText(report, text))
                return ErrorString(234);
        }
        if (connected)
        {
            g_errors->FlushErrors();
            return 0;
        }
    }
    return ErrorString(4);
}

ErrorID ModemDriver::FinishReceivingSourceTable(const wchar_t* path, char* buffer, unsigned size,
                                                StatusReport* report)
{
    if (m_protocol == nullptr)
        return ErrorString(47);
    if (buffer == nullptr || size < 2)
        return ErrorString(21, L"buffer in ModemDriver::FinishReceivingSourceTable");
    buffer[size - 1] = 0;
    if (Contains(buffer, "DISCONNECT"))
        return ErrorString(84);

    const unsigned long start = Uclock();
    while (!Contains(buffer, "STR;") && !Contains(buffer, "Content-Length:"))
    {
        if (Uclock() - start > 60000)
            return ErrorString(4);
        ErrorID cancelled = 0;
        if (CheckUserCancelled(report, cancelled))
            return 234;
        size_t length = std::strlen(buffer);
        // A full buffer keeps only its last part, so that a long header
        // cannot stop the search for the table's first line.
        if (length + 1 >= size)
        {
            const size_t keep = size / 4;
            std::memmove(buffer, buffer + length - keep, keep);
            buffer[keep] = 0;
            length = keep;
        }
        unsigned int received = 0;
        const ErrorID result =
            m_protocol->ReceiveRaw(buffer + length, static_cast<unsigned int>(size - 1 - length), received,
                                   '\n', 2 * m_send_timeout, report);
        if (result == 234)
            return result;
        buffer[length + received] = 0;
    }

    FILE* file = nullptr;
    std::string target;
    std::string temporary;
    if (path != nullptr)
    {
        target = NarrowPath(path);
        if (Files::CreateTempBeside(target, temporary))
            file = Files::Open(temporary, "wb");
        if (file == nullptr)
        {
            if (!temporary.empty())
                Files::RemoveFile(temporary);
            return ErrorString(24, String(target.c_str()));
        }
    }

    const char* first = std::strstr(buffer, "STR");
    if (first == nullptr)
        first = std::strstr(buffer, "CAS");
    std::string text = first != nullptr ? std::string(first) : std::string();
    bool written = true;
    for (;;)
    {
        if (file != nullptr && !text.empty())
            written = written && std::fwrite(text.data(), 1, text.size(), file) == text.size();
        if (text.find("ENDSOURCETABLE") != std::string::npos)
            break;
        std::memset(buffer, 0, size);
        unsigned int received = 0;
        const ErrorID result =
            m_protocol->ReceiveRaw(buffer, size - 1, received, '\n', 2 * m_send_timeout, report);
        if (result != 0)
            break;
        text.assign(buffer, received < size - 1 ? received : size - 1);
        if (text.find("STR") != std::string::npos)
        {
            const size_t cr = text.find('\r');
            if (cr != std::string::npos)
                text.erase(cr);
            TrimLineEnd(text);
            text += "\r\n";
        }
    }
    if (file != nullptr)
    {
        written = Files::Flush(file) && written;
        written = std::fclose(file) == 0 && written;
        if (!written)
            Files::RemoveFile(temporary);
        if (!written || !Files::CommitReplace(temporary, target))
            return ErrorString(24, String(target.c_str()));
    }
    return 0;
}

// ---------------------------------------------------------------------------
// Secrets

ErrorID ModemDriver::ReadUntilFinalResult(bool& echoed, const char* echo, unsigned long timeout,
                                          StatusReport* report, std::string* answer)
{
    const unsigned long start = Uclock();
    for (int line = 0; line < 16; ++line)
    {
        if (Uclock() - start > timeout)
            break;
        char text[257] = {};
        unsigned int received = 0;
        const ErrorID result = m_protocol->ReceiveRaw(text, 256, received, '\n', timeout, report);
        if (result == 234)
            return result;
        if (result != 0)
            break;
        text[received < 256 ? received : 256] = 0;
        std::string value = text;
        TrimLineEnd(value);
        if (echo != nullptr && value.find(echo) != std::string::npos)
        {
            echoed = true;
            continue;
        }
        if (value.rfind("OK", 0) == 0)
            return 0;
        if (value.find("ERROR") != std::string::npos)
        {
            if (answer != nullptr)
                *answer = value;
            return 272;
        }
    }
    return 41;
}

ErrorID ModemDriver::SendSecretCommand(const char* command, unsigned long timeout, StatusReport* report)
{
    if (m_protocol == nullptr)
        return ErrorString(47);
    if (command == nullptr || std::strpbrk(command, "\r\n") != nullptr || std::strlen(command) > 250)
        return ErrorString(20);
    const std::string masked = MaskedCommand(command);
    if (g_debug->IsDebugLoggingOn(RADIO))
        g_debug->WriteDebugComment(RADIO, "ModemDriver::SendSecretCommand %s", masked.c_str());

    // Echo off first: a modem echoes what it is sent, and what it sends back
    // reaches any traffic log of the port.
    bool echo_was_on = false;
    m_protocol->ClearRcvr();
    ErrorID result = m_protocol->SendRaw("ATE0\r", 5, timeout, report);
    if (result == 0)
        result = ReadUntilFinalResult(echo_was_on, "ATE0", timeout, report, nullptr);
    if (result == 234)
        return result;
    if (result != 0)
        return ErrorString(272, String((masked + ": echo not switched off").c_str()));

    std::string line = command;
    line += '\r';
    bool echoed = false;
    std::string answer;
    {
        // A modem may go on echoing although it acknowledged ATE0: the
        // exchange stays out of the port's debug output and traffic log,
        // which return to what they were.
        QuietPort quiet(m_protocol->GetPort());
        result = m_protocol->SendRaw(line.data(), static_cast<unsigned int>(line.size()), timeout, report);
        if (result == 0)
            result = ReadUntilFinalResult(echoed, command, timeout, report, &answer);
    }

    if (echo_was_on)
    {
        bool ignored = false;
        if (m_protocol->SendRaw("ATE1\r", 5, timeout, nullptr) == 0)
            ReadUntilFinalResult(ignored, nullptr, timeout, nullptr, nullptr);
    }
    if (result == 0 || result == 234)
        return result;
    if (answer.empty())
        answer = result == 41 ? "no answer" : "refused";
    return ErrorString(272, String((masked + ": " + answer).c_str()));
}

ErrorID ModemDriver::EnterSIMPIN(SIMSecurityStatus status, StatusReport* report)
{
    if (status != SIM_PIN_REQUIRED && status != SIM_PUK_REQUIRED)
        return 0;
    char pin[sizeof m_modem_vars.m_sim_pin];
    std::memcpy(pin, m_modem_vars.m_sim_pin, sizeof pin);
    pin[sizeof pin - 1] = 0;
    if (pin[0] == 0)
        return ErrorString(20);
    FormatPIN(pin, sizeof pin);
    char command[64];
    if (status == SIM_PUK_REQUIRED)
    {
        char puk[sizeof m_modem_vars.m_sim_puk];
        std::memcpy(puk, m_modem_vars.m_sim_puk, sizeof puk);
        puk[sizeof puk - 1] = 0;
        if (puk[0] == 0)
            return ErrorString(20);
        FormatPIN(puk, sizeof puk);
        std::snprintf(command, sizeof command, "AT+CPIN=\"%s\",\"%s\"", puk, pin);
    }
    else
        std::snprintf(command, sizeof command, "AT+CPIN=\"%s\"", pin);
    const ErrorID result = SendSecretCommand(command, 5000, report);
    std::memset(command, 0, sizeof command);
    return result;
}

// ---------------------------------------------------------------------------
// FirmwareInternalModem

FirmwareInternalModem::FirmwareInternalModem(IProtocol* protocol, bool owns)
    : ModemDriver(protocol), m_owns_protocol(owns)
{
}

FirmwareInternalModem::~FirmwareInternalModem()
{
    if (m_owns_protocol && m_protocol != nullptr)
        m_protocol->Release();
    m_protocol = nullptr;
}

ErrorID FirmwareInternalModem::StartSession(IConnection* connection, StatusReport* report)
{
    // The receiver's own link carries the modem's commands.
    if (connection != nullptr)
        connection->Release();
    return Initialize(report);
}

ErrorID FirmwareInternalModem::EndSession(bool apply, StatusReport* report)
{
    return DoEndSession(apply, report);
}

// ---------------------------------------------------------------------------
// LBandRTK

LBandRTK::LBandRTK() : ModemDriver(new Protocol(String(L"DoNothingProtocol")))
{
    m_com_options.m_baud_rates |= BAUD_4800;
}

ErrorID LBandRTK::StartSession(IConnection* connection, StatusReport* report)
{
    if (connection != nullptr)
        connection->Release();
    return Initialize(report);
}

ErrorID LBandRTK::StartSession(IPort*, StatusReport*)
{
    return 0;
}

ErrorID LBandRTK::Initialize(StatusReport*)
{
    return 0;
}

ErrorID LBandRTK::DoEndSession(bool, StatusReport*)
{
    return 0;
}

ErrorID LBandRTK::ConnectIP(NetworkType, const char*, int, StatusReport*)
{
    return 0;
}

ErrorID LBandRTK::GetModemOptions(ModemOptions& options)
{
    ModemDriver::GetModemOptions(options);
    options.m_rover_networks = NETWORK_RTX;
    return 0;
}

bool LBandRTK::AcceptsCommand(CommandType type)
{
    return type == CMD_GET_MODEM_OPTIONS;
}

// ---------------------------------------------------------------------------
// Free functions

int RSSITodBm(int rssi)
{
    return 2 * rssi - 113;
}

void FormatPIN(char* pin, unsigned size)
{
    if (pin == nullptr || size == 0)
        return;
    const long value = std::atol(pin);
    std::snprintf(pin, size, value > 9999 ? "%.8ld" : "%.4ld", value);
}

bool ShowPINinUI(SIMSecurityStatus status)
{
    return status > SIM_PIN_CHECK_OFF;
}

bool ShowPUKinUI(SIMSecurityStatus status)
{
    return status == SIM_PUK_REQUIRED;
}

OptionStringMap& GetInetConnectionTypeStringMap(bool)
{
    static OptionStringMap map{{1, L"Bluetooth Phone"}, {2, L"Modem Card"}};
    return map;
}

OptionStringMap& GetModemBandsStringMap(bool)
{
    static OptionStringMap map{{1, L"850/1900"}, {2, L"900/1800"}, {4, L"900/1900"}};
    return map;
}

OptionStringMap& GetProtocolStringMap(bool)
{
    static OptionStringMap map{{1, L"CSD"}, {2, L"GPRS"}};
    return map;
}

OptionStringMap& GetCSDModesStringMap(bool ui)
{
    static OptionStringMap ui_map{{1, L"Analog"},        {2, L"Digital"},       {4, L"ISDN V.110"},
                                  {8, L"ISDN V.120"},    {16, L"Auto"},         {32, L"V.32 Auto"},
                                  {64, L"V.34 9600"},    {128, L"V.34 14400"},  {256, L"V.110 Auto"},
                                  {512, L"V.110 14400"}, {1024, L"V.120 Auto"}, {2048, L"V.120 14400"}};
    static OptionStringMap file_map{
        {1, L"Analog"},       {2, L"Digital"},           {4, L"ISDN V.110"},     {8, L"ISDN V.120"},
        {16, L"Auto"},        {32, L"V.32_auto"},        {64, L"V.34_9600baud"}, {128, L"V.34_14400baud"},
        {256, L"V.110_auto"}, {512, L"V.110_14400baud"}, {1024, L"V.120_auto"},  {2048, L"V.120_14400baud"}};
    return ui ? ui_map : file_map;
}
