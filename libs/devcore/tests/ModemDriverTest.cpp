#include "DevcoreTestSupport.h"
#include "ErrorArgumentsShown.h"
#include "FakeModemPort.h"

#include <basekit/StringList.h>
#include <cstring>
#include <devcore/DriverEnvironment.h>
#include <devcore/drivers/ModemDriver.h>
#include <devcore/drivers/NetworkProviderPresets.h>
#include <devcore/drivers/NoUIStatusReport.h>
#include <devcore/ports/DirectConnection.h>
#include <devcore/protocols/ModemProtocol.h>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <platform/SecretStore.h>
#include <sstream>

namespace
{
// A cellular modem built on the base the way the concrete modems are: the
// internet connection checks the signal and the SIM, unlocks it, sets the
// access point and dials; the session reads the APN and dial mode and writes
// them back when applied.
class TestModem : public ModemDriver
{
public:
    TestModem() : ModemDriver(new ModemProtocol('\n', false)) { m_send_timeout = 60; }

    std::set<CommandType> accepted;
    int connect_calls = 0;

    bool AcceptsCommand(CommandType type) override
    {
        return accepted.count(type) != 0 || ModemDriver::AcceptsCommand(type);
    }
    ErrorID Initialize(StatusReport* report) override
    {
        if (ErrorID e = GetAPNServer(report))
            return e;
        return GetDialMode(m_modem_vars.m_csd_mode, report);
    }
    ErrorID DoEndSession(bool apply, StatusReport* report) override
    {
        if (!apply)
            return 0;
        if (ErrorID e = SetAPNServer(m_modem_vars.m_apn_server, report))
            return e;
        return SetDialMode(m_modem_vars.m_csd_mode, report);
    }
    ErrorID ConnectIP(NetworkType, const char*, int, StatusReport* report) override
    {
        ++connect_calls;
        if (ErrorID e = VerifyRSSI(report))
            return e;
        bool answered = false;
        SIMSecurityStatus status = SIM_SECURITY_NOT_DETERMINED;
        if (ErrorID e = SIMSecurityCheck(answered, status, report))
            return e;
        if (ErrorID e = EnterSIMPIN(status, report))
            return e;
        if (ErrorID e = SetAPNServer(m_modem_vars.m_apn_server, report))
            return e;
        if (ErrorID e = m_protocol->Send("ATD*99***1#", 0, m_send_timeout, report))
            return e;
        return WaitForConnect(report);
    }

    using ModemDriver::CheckForConnection;
    using ModemDriver::EnterSIMPIN;
    using ModemDriver::FinishReceivingSourceTable;
    using ModemDriver::GetCPINStatus;
    using ModemDriver::SendSecretCommand;
    ModemVars& Vars() { return m_modem_vars; }
};

// The modem's side: signal, SIM lock and PIN state, PIN check, APN, dial
// mode, dial and hang-up, each scriptable.
struct ModemDevice
{
    std::vector<std::string> csq = {"+CSQ: 15,99"};
    std::string clck = "+CLCK: 1";
    std::vector<std::string> cpin = {"+CPIN: SIM PIN"};
    std::string pin = "1234";
    std::string puk = "87654321";
    std::string apn = "internet.example";
    std::string cbst = "+CBST: 71,0,1";
    std::string dial = "CONNECT 115200";
    bool hangup_ok = true;
    bool unlocked = false;
    size_t csq_index = 0;
    size_t cpin_index = 0;

    static std::string Line(const std::string& text)
    {
        return text.empty() ? "" : "\r\n" + text + "\r\n\r\nOK\r\n";
    }

    FakeModemPort::Answer Answer()
    {
        return [this](const std::string& command) -> std::string
        {
            if (command == "AT")
                return "\r\nOK\r\n";
            if (command == "AT+CSQ")
            {
                const std::string& value = csq[std::min(csq_index++, csq.size() - 1)];
                return Line(value);
            }
            if (command == "AT+CLCK=\"SC\",2")
                return Line(clck);
            if (command == "AT+CPIN?")
            {
                if (unlocked)
                    return Line("+CPIN: READY");
                const std::string& value = cpin[std::min(cpin_index++, cpin.size() - 1)];
                return value == "ERROR" ? "\r\nERROR\r\n" : Line(value);
            }
            if (command == "AT+CPIN=\"" + pin + "\"" || command == "AT+CPIN=\"" + puk + "\",\"" + pin + "\"")
            {
                unlocked = true;
                return "\r\nOK\r\n";
            }
            if (command.rfind("AT+CPIN=", 0) == 0)
                return "\r\n+CME ERROR: 16\r\n";
            if (command == "at+cgdcont?")
                return Line("+CGDCONT: 1,\"IP\",\"" + apn + "\",\"0.0.0.0\",0,0");
            if (command.rfind("at+cgdcont=1,\"ipv4\",\"", 0) == 0)
            {
                apn = command.substr(21, command.size() - 22);
                return "\r\nOK\r\n";
            }
            if (command == "AT+CBST?")
                return Line(cbst);
            if (command.rfind("AT+CBST=", 0) == 0)
            {
                cbst = "+CBST: " + command.substr(8);
                return "\r\nOK\r\n";
            }
            if (command.rfind("ATD", 0) == 0)
                return dial.empty() ? "" : "\r\n" + dial + "\r\n";
            if (command == "ATH")
                return hangup_ok ? "\r\nOK\r\n" : "\r\nERROR\r\n";
            return "\r\nERROR\r\n";
        };
    }
};

// A modem on a fake port, with the port kept for inspection.
struct Rig
{
    ModemDevice device;
    TestModem modem;
    FakeModemPort* port = nullptr;

    Rig() { Start(); }
    void Start()
    {
        port = new FakeModemPort(device.Answer());
        auto* connection = new DirectConnection();
        connection->Assign(port, true);
        EXPECT_EQ(0, modem.StartSession(connection, nullptr));
    }
};

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool ErrorsMention(const char* text)
{
    StringList errors;
    g_errors->PeekErrors(errors);
    for (const String& error : errors)
        if (error.Find(String(text)) != String::npos)
            return true;
    return false;
}
} // namespace

TEST(ModemFunctionsTest, PinFormatsSignalAndTexts)
{
    const std::pair<const char*, const char*> pins[] = {{"12", "0012"},   {"123456", "00123456"},
                                                        {"9999", "9999"}, {"10000", "00010000"},
                                                        {"", "0000"},     {"x1", "0000"}};
    for (const auto& [in, out] : pins)
    {
        char pin[11] = {};
        std::strncpy(pin, in, sizeof pin - 1);
        FormatPIN(pin, sizeof pin);
        EXPECT_STREQ(out, pin) << in;
    }
    char small[5] = "1234";
    FormatPIN(small, sizeof small); // never writes past the buffer
    EXPECT_STREQ("1234", small);

    EXPECT_EQ(-83, RSSITodBm(15));
    EXPECT_FALSE(ShowPINinUI(SIM_PIN_CHECK_OFF));
    EXPECT_TRUE(ShowPINinUI(SIM_PIN_REQUIRED));
    EXPECT_TRUE(ShowPINinUI(SIM_PUK_REQUIRED));
    EXPECT_TRUE(ShowPUKinUI(SIM_PUK_REQUIRED));
    EXPECT_FALSE(ShowPUKinUI(SIM_READY));

    EXPECT_EQ(12u, GetCSDModesStringMap(true).size());
    EXPECT_STREQ(L"V.34 9600", GetCSDModesStringMap(true)[64].c_str());
    EXPECT_STREQ(L"V.34_9600baud", GetCSDModesStringMap(false)[64].c_str());
    EXPECT_STREQ(L"Digital", GetCSDModesStringMap(false)[2].c_str());
    EXPECT_STREQ(L"900/1800", GetModemBandsStringMap(true)[2].c_str());
    EXPECT_STREQ(L"GPRS", GetProtocolStringMap(false)[2].c_str());
    EXPECT_STREQ(L"Modem Card", GetInetConnectionTypeStringMap(true)[2].c_str());
}

TEST(ModemRecordsTest, DefaultsAndCopies)
{
    ModemVars vars;
    EXPECT_EQ(1, vars.m_modem_band);
    EXPECT_EQ(0, vars.m_ip_port);
    EXPECT_EQ(0, vars.m_sim_pin[0]);
    std::strcpy(vars.m_apn_server, "apn.example");
    std::strcpy(vars.m_sim_pin, "4321");
    vars.m_csd_mode = CSD_MODE_DIGITAL;
    const ModemVars copy(vars);
    EXPECT_STREQ("apn.example", copy.m_apn_server);
    EXPECT_STREQ("4321", copy.m_sim_pin);
    EXPECT_EQ(CSD_MODE_DIGITAL, copy.m_csd_mode);

    ModemOptions defaults;
    EXPECT_EQ(1u, defaults.m_rover_networks);
    EXPECT_EQ(1u, defaults.m_base_networks);
    EXPECT_TRUE(defaults.m_extra_option2);
    const ModemOptions options(true, 3, true, false, true, PORT_COM2, 0x20, true);
    EXPECT_TRUE(options.m_pin_entry);
    EXPECT_TRUE(options.m_puk_entry);
    EXPECT_EQ(3u, options.m_bands);
    EXPECT_TRUE(options.m_option_flag3 && !options.m_option_flag4 && options.m_option_flag5);
    EXPECT_EQ(static_cast<uint32_t>(PORT_COM2), options.m_port_mask);
    EXPECT_EQ(0x20u, options.m_rover_networks);
    EXPECT_EQ(0x20u, options.m_base_networks);

    WiFiNetwork network;
    EXPECT_EQ(-1, network.m_signal_quality);
    network.m_network_name = L"field-office";
    network.m_known = true;
    WiFiNetwork other = network;
    other.Init();
    EXPECT_TRUE(other.m_network_name.IsEmpty());
    EXPECT_FALSE(other.m_known);
    EXPECT_STREQ(L"field-office", network.m_network_name.c_str());
}

TEST(ModemDriverTest, CommandsOfTheBase)
{
    TestModem modem;
    EXPECT_STREQ(L"Modem", modem.GetName().c_str());
    PortSettings defaults{};
    ASSERT_EQ(0, modem.ProcessCommand(CMD_GET_COM_DEFAULTS, &defaults));
    EXPECT_EQ(BAUD_115200, defaults.m_baud);
    EXPECT_EQ(2100u, ModemDriver::DEFAULT_IP_PORT);

    ModemOptions options;
    ASSERT_EQ(0, modem.ProcessCommand(CMD_GET_MODEM_OPTIONS, &options));
    EXPECT_EQ(1u, options.m_base_networks);
    EXPECT_EQ(1u, options.m_rover_networks);
    modem.accepted = {CMD_CONNECT_IP};
    ASSERT_EQ(0, modem.ProcessCommand(CMD_GET_MODEM_OPTIONS, &options));
    EXPECT_EQ(0xC1u, options.m_base_networks);
    EXPECT_EQ(0x201Fu, options.m_rover_networks);
    modem.accepted = {CMD_SET_AUTOANSWER_IP, CMD_SET_AUTOANSWER_DIAL,   CMD_CONNECT_DIAL,
                      CMD_CONNECT_LOCAL_RTK, CMD_CONNECT_BASE_TO_NTRIP, CMD_CONNECT_DYN_DNS,
                      CMD_START_NTRIP_STREAM};
    ASSERT_EQ(0, modem.ProcessCommand(CMD_GET_MODEM_OPTIONS, &options));
    EXPECT_EQ(1u | 6u | 0x20u | 0x800u | 8u | 0x1000u, options.m_base_networks);
    EXPECT_EQ(1u | 0x20u | 0x800u | 8u, options.m_rover_networks);

    bool is_base = false;
    ASSERT_EQ(0, modem.ProcessCommand(CMD_SET_AS_BASE));
    ModemVars vars;
    ASSERT_EQ(0, modem.ProcessCommand(CMD_GET_MODEM_VARS, &vars));
    EXPECT_TRUE(vars.m_is_base);
    ASSERT_EQ(0, modem.ProcessCommand(CMD_IS_BASE, &is_base));
    EXPECT_FALSE(is_base); // the radio's flag is not the modem's

    g_errors->FlushErrors();
    EXPECT_EQ(21, modem.ProcessCommand(CMD_GET_MODEM_OPTIONS, static_cast<ModemOptions*>(nullptr)));
    EXPECT_EQ(21, modem.ProcessCommand(CMD_GET_MODEM_VARS, static_cast<ModemVars*>(nullptr)));
    EXPECT_EQ(21, modem.ProcessCommand(CMD_SET_MODEM_VARS, static_cast<ModemVars*>(nullptr)));
    EXPECT_EQ(21, modem.ProcessCommand(CMD_SET_WIFI_NETWORK_SETTINGS, static_cast<WiFiNetwork*>(nullptr)));

    // Missing connect arguments stop before any connection attempt.
    EXPECT_EQ(20, modem.ProcessCommand(CMD_START_NTRIP_STREAM, "caster.example", 2101,
                                       static_cast<char*>(nullptr), "user", "secret", 1,
                                       static_cast<RtkType>(12), static_cast<StatusReport*>(nullptr)));
    EXPECT_EQ(20, modem.ProcessCommand(CMD_START_SPIDER_STREAM, "host", 1, static_cast<char*>(nullptr), "pw",
                                       static_cast<StatusReport*>(nullptr)));
    EXPECT_EQ(20, modem.ProcessCommand(CMD_GET_SOURCETABLE, static_cast<wchar_t*>(nullptr), "host", 1, "u",
                                       "p", static_cast<StatusReport*>(nullptr)));
    EXPECT_EQ(0, modem.connect_calls);

    // What only concrete modems do.
    WiFiNetwork network;
    WiFiNetworkList networks;
    EXPECT_EQ(29,
              modem.ProcessCommand(CMD_DELETE_WIFI_NETWORK, &network, static_cast<StatusReport*>(nullptr)));
    EXPECT_EQ(0, modem.ProcessCommand(CMD_SET_WIFI_NETWORK_SETTINGS, &network));
    EXPECT_EQ(29,
              modem.ProcessCommand(CMD_SCAN_WIFI_NETWORKS, &networks, static_cast<StatusReport*>(nullptr)));
    EXPECT_EQ(29, modem.ProcessCommand(CMD_CONNECT_DIAL, "5551234", static_cast<StatusReport*>(nullptr)));
    EXPECT_EQ(29, modem.ProcessCommand(CMD_START_NTRIP_STREAM, "h", 1, "m", "u", "p", 1,
                                       static_cast<RtkType>(12), static_cast<StatusReport*>(nullptr)));
    EXPECT_EQ(29, modem.ProcessCommand(CMD_CONNECT_LOCAL_RTK, NETWORK_INTRTK, "h", 1, 2, 3,
                                       static_cast<StatusReport*>(nullptr)));
    // Without a connection: no protocol traffic possible.
    EXPECT_NE(0, modem.ProcessCommand(CMD_DISCONNECT_IP, static_cast<StatusReport*>(nullptr)));
    g_errors->FlushErrors();
}

TEST(ModemDriverTest, LBandServiceNeedsNoConnection)
{
    LBandRTK lband;
    ModemOptions options;
    ASSERT_EQ(0, lband.ProcessCommand(CMD_GET_MODEM_OPTIONS, &options));
    EXPECT_EQ(static_cast<uint32_t>(NETWORK_RTX), options.m_rover_networks);
    EXPECT_EQ(1u, options.m_base_networks);
    EXPECT_FALSE(lband.AcceptsCommand(CMD_CONNECT_IP));
    EXPECT_EQ(0,
              lband.ProcessCommand(CMD_CONNECT_IP, NETWORK_RTX, "", 0, static_cast<StatusReport*>(nullptr)));
    auto* connection = new DirectConnection();
    connection->Assign(new FakeModemPort, true);
    EXPECT_EQ(0, lband.StartSession(connection, nullptr)); // released, not kept
    EXPECT_EQ(0, lband.StartSession(static_cast<IPort*>(nullptr), nullptr));
    EXPECT_EQ(0, lband.EndSession(true, nullptr));
    PortOptions com{};
    ASSERT_EQ(0, lband.ProcessCommand(CMD_GET_COM_OPTIONS, &com));
    EXPECT_EQ(1984 | BAUD_4800, com.m_baud_rates);
}

TEST(ModemDriverTest, SessionReadsApnAndDialModeAndWritesThemBack)
{
    Rig rig;
    ModemVars vars;
    ASSERT_EQ(0, rig.modem.ProcessCommand(CMD_GET_MODEM_VARS, &vars));
    EXPECT_STREQ("internet.example", vars.m_apn_server);
    EXPECT_EQ(CSD_MODE_DIGITAL, vars.m_csd_mode);

    std::strcpy(vars.m_apn_server, "field.example");
    vars.m_csd_mode = CSD_MODE_ANALOG;
    vars.m_apn_server[0] = 0; // no APN: nothing to keep as a preset
    ASSERT_EQ(0, rig.modem.ProcessCommand(CMD_SET_MODEM_VARS, &vars));
    std::strcpy(rig.modem.Vars().m_apn_server, "field.example");
    EXPECT_EQ("internet.example", rig.device.apn); // the copy only
    ASSERT_EQ(0, rig.modem.EndSession(true, nullptr));
    EXPECT_EQ("field.example", rig.device.apn);
    EXPECT_EQ("+CBST: 7,0,1", rig.device.cbst);

    // Ended without apply: the device keeps its values.
    rig.Start();
    std::strcpy(rig.modem.Vars().m_apn_server, "other.example");
    ASSERT_EQ(0, rig.modem.EndSession(false, nullptr));
    EXPECT_EQ("field.example", rig.device.apn);
}

TEST(ModemDriverTest, ModemVarsAreKeptAsTheUserPreset)
{
    ScratchFolder folder;
    const String saved = g_environment->ConfigPath();
    g_environment->SetConfigPath(String((folder.File("config") + "/").c_str()));
    std::filesystem::create_directories(folder.File("config"));
    SecretStore::SetKeyFile(folder.File("keys/secret.key"));

    TestModem modem;
    ModemVars vars;
    std::strcpy(vars.m_apn_server, "field.example");
    std::strcpy(vars.m_user_name, "crew");
    std::strcpy(vars.m_password, "pa55word");
    std::strcpy(vars.m_sim_pin, "2468");
    vars.m_csd_mode = CSD_MODE_DIGITAL;
    ASSERT_EQ(0, modem.ProcessCommand(CMD_SET_MODEM_VARS, &vars));
    char apn[64] = {}, user[64] = {}, password[64] = {}, dial[32] = {}, pin[10] = {}, puk[10] = {};
    CSDMode mode = CSD_MODE_ANALOG;
    ASSERT_TRUE(GetNetworkProviderSettings(NETWORK_PROVIDER_USER, apn, user, password, dial, pin, puk, mode));
    EXPECT_STREQ("field.example", apn);
    EXPECT_STREQ("pa55word", password);
    EXPECT_STREQ("2468", pin);
    EXPECT_EQ(CSD_MODE_DIGITAL, mode);
    EXPECT_EQ(std::string::npos, ReadFile(folder.File("config/User.apn")).find("pa55word"));

    // A folder that cannot be written: reported, not shown as saved.
    g_environment->SetConfigPath(String((folder.File("nowhere") + "/").c_str()));
    g_errors->FlushErrors();
    EXPECT_EQ(24, modem.ProcessCommand(CMD_SET_MODEM_VARS, &vars));
    g_errors->FlushErrors();
    g_environment->SetConfigPath(saved);
    SecretStore::SetKeyFile("");
}

TEST(ModemDriverTest, SignalWait)
{
    {
        Rig rig;
        NoUIStatusReport report;
        EXPECT_EQ(0, rig.modem.VerifyRSSI(&report));
        EXPECT_STREQ(L"Good signal (-83dBm)\n", report.GetText().c_str());
    }
    {
        // No signal, then a weak one, then a usable one.
        Rig rig;
        rig.device.csq = {"+CSQ: 99,99", "+CSQ: 40,99", "+CSQ: 20,0"};
        EXPECT_EQ(0, rig.modem.VerifyRSSI(nullptr));
        EXPECT_EQ(3u, rig.port->CountOf("AT+CSQ"));
    }
    // Never a value: 391 after 61 queries; a value out of range: 4; garbage
    // and truncated answers read as no value.
    const std::pair<std::string, ErrorID> cases[] = {{"+CSQ: 99,99", 391},
                                                     {"+CSQ: 45,99", 4},
                                                     {"+CSQ 15 99", 391},
                                                     {"+CSQ: 1", 391},
                                                     {"\x01\xfe\xff:,", 391}};
    for (const auto& [answer, expected] : cases)
    {
        Rig rig;
        rig.device.csq = {answer};
        EXPECT_EQ(expected, rig.modem.VerifyRSSI(nullptr)) << answer;
        EXPECT_EQ(61u, rig.port->CountOf("AT+CSQ"));
    }
    {
        // Waiting with a report shows the wait and stops on a cancel.
        Rig rig;
        rig.device.csq = {"+CSQ: 99,99"};
        NoUIStatusReport report;
        std::thread canceller(
            [&report]
            {
                Usleep(700);
                report.Cancel();
            });
        EXPECT_EQ(234, rig.modem.VerifyRSSI(&report));
        canceller.join();
        EXPECT_LT(rig.port->CountOf("AT+CSQ"), 61u);
    }
    g_errors->FlushErrors();
}

TEST(ModemDriverTest, SimSecurityCheck)
{
    struct Case
    {
        std::string clck;
        std::vector<std::string> cpin;
        SIMSecurityStatus status;
        bool answered;
        bool cpin_asked;
    } cases[] = {
        {"+CLCK: 0", {"+CPIN: READY"}, SIM_PIN_CHECK_OFF, true, false},
        {"+CLCK: 1", {"+CPIN: SIM PUK"}, SIM_PUK_REQUIRED, true, true},
        {"+CLCK: 1", {"+CPIN: SIM PIN"}, SIM_PIN_REQUIRED, true, true},
        {"", {"+CPIN: READY"}, SIM_READY, true, true},                  // lock query unanswered
        {"+CLCK: 1", {"ERROR", "+CPIN: READY"}, SIM_READY, true, true}, // SIM busy once
        {"+CLCK: 1", {"+CPIN: SIM P"}, SIM_PIN_REQUIRED, true, true},   // truncated: status so far
        {"", {"ERROR"}, SIM_SECURITY_NOT_DETERMINED, false, true},      // nothing usable
    };
    for (const Case& c : cases)
    {
        Rig rig;
        rig.device.clck = c.clck;
        rig.device.cpin = c.cpin;
        bool answered = false;
        SIMSecurityStatus status = SIM_READY;
        EXPECT_EQ(0, rig.modem.SIMSecurityCheck(answered, status, nullptr)) << c.clck;
        EXPECT_EQ(c.status, status) << c.clck << " " << c.cpin[0];
        EXPECT_EQ(c.answered, answered) << c.clck;
        EXPECT_EQ(c.cpin_asked, rig.port->CountOf("AT+CPIN?") > 0) << c.clck;
    }
    {
        Rig rig;
        rig.device.cpin = {"ERROR"};
        char buffer[64];
        g_errors->FlushErrors();
        EXPECT_EQ(391, rig.modem.GetCPINStatus(buffer, sizeof buffer, 2, nullptr));
        EXPECT_EQ(2u, rig.port->CountOf("AT+CPIN?"));
    }
    g_errors->FlushErrors();
}

TEST(ModemDriverTest, PinNeverReachesALog)
{
    ErrorArgumentsShown shown;
    ScratchFolder folder;
    for (bool echo : {true, false})
    {
        Rig rig;
        rig.port->m_echo = echo;
        const std::string log = folder.File(echo ? "echo.log" : "quiet.log");
        ASSERT_EQ(0, rig.port->TurnLoggingOn(String(log.c_str()), false));
        std::strcpy(rig.modem.Vars().m_sim_pin, "1234");

        EXPECT_EQ(0, rig.modem.EnterSIMPIN(SIM_PIN_REQUIRED, nullptr));
        EXPECT_TRUE(rig.device.unlocked);
        EXPECT_NE(std::string::npos, rig.port->m_sent.find("AT+CPIN=\"1234\"\r")); // it did reach the modem
        EXPECT_EQ(std::string::npos, rig.port->m_traffic_log.find("1234"));
        EXPECT_EQ(std::string::npos, rig.port->m_debug_output.find("1234"));
        EXPECT_EQ(echo, rig.port->m_echo); // echo as it was
        // The port's debug output is on again for what follows.
        EXPECT_EQ(0, rig.modem.ProcessCommand(CMD_DISCONNECT_IP, static_cast<StatusReport*>(nullptr)));
        EXPECT_NE(std::string::npos, rig.port->m_debug_output.find("ATH"));
        rig.port->Close();
        EXPECT_EQ(std::string::npos, ReadFile(log).find("1234"));
    }
    // The logs are complete once their ports are gone.
    for (const char* name : {"echo.log", "quiet.log"})
    {
        ASSERT_TRUE(std::filesystem::exists(folder.File(name)));
        EXPECT_EQ(std::string::npos, ReadFile(folder.File(name)).find("1234")) << name;
    }
    const std::string stuck_log = folder.File("stuck.log");
    {
        // A modem that acknowledges ATE0 but goes on echoing sends the PIN
        // back a byte per receive: it reaches neither log, and the port's
        // own debug filter and log state come back.
        Rig rig;
        rig.port->m_echo = true;
        rig.port->m_echo_stuck = true;
        rig.port->UseGlobalDebugLog(RADIO);
        ASSERT_EQ(0, rig.port->TurnLoggingOn(String(stuck_log.c_str()), false));
        std::strcpy(rig.modem.Vars().m_sim_pin, "1234");
        EXPECT_EQ(0, rig.modem.EnterSIMPIN(SIM_PIN_REQUIRED, nullptr));
        EXPECT_TRUE(rig.device.unlocked);
        EXPECT_EQ(RADIO, rig.port->GetDebugFilter());
        EXPECT_FALSE(rig.port->TrafficLogPaused());
        // A late echo, after the exchange, is masked all the same.
        rig.port->Push("AT+CPIN=\"1234\"\r\n");
        char byte = 0;
        for (int i = 0; i < 20; ++i)
            rig.port->Receive(&byte, 1, 1, nullptr);
    }
    EXPECT_NE(std::string::npos, ReadFile(stuck_log).find("AT+CPIN=****\r\n")) << ReadFile(stuck_log);
    EXPECT_EQ(std::string::npos, ReadFile(stuck_log).find("1234"));
    {
        // A wrong PIN: refused, and the error text holds no PIN.
        Rig rig;
        rig.port->m_echo = true;
        std::strcpy(rig.modem.Vars().m_sim_pin, "1111");
        g_errors->FlushErrors();
        EXPECT_EQ(272, rig.modem.EnterSIMPIN(SIM_PIN_REQUIRED, nullptr));
        EXPECT_TRUE(ErrorsMention("CME ERROR"));
        EXPECT_FALSE(ErrorsMention("1111"));
        EXPECT_EQ(std::string::npos, rig.port->m_traffic_log.find("1111"));
    }
    {
        // PUK with a new PIN, both padded.
        Rig rig;
        rig.device.pin = "0012";
        std::strcpy(rig.modem.Vars().m_sim_pin, "12");
        std::strcpy(rig.modem.Vars().m_sim_puk, "87654321");
        EXPECT_EQ(0, rig.modem.EnterSIMPIN(SIM_PUK_REQUIRED, nullptr));
        EXPECT_TRUE(rig.device.unlocked);
        EXPECT_EQ(0, rig.modem.EnterSIMPIN(SIM_READY, nullptr)); // nothing to send
    }
    {
        // A modem that keeps its echo on never gets the PIN.
        Rig rig;
        rig.port->m_echo = true;
        rig.port->m_refuse_echo_change = true;
        std::strcpy(rig.modem.Vars().m_sim_pin, "1234");
        EXPECT_NE(0, rig.modem.EnterSIMPIN(SIM_PIN_REQUIRED, nullptr));
        EXPECT_EQ(std::string::npos, rig.port->m_sent.find("1234"));
        EXPECT_FALSE(ErrorsMention("1234"));
        // Nor a command that would smuggle another line in.
        EXPECT_EQ(20, rig.modem.SendSecretCommand("AT+CPWD=\"SC\",\"1\"\rATD123", 100, nullptr));
    }
    g_errors->FlushErrors();
}

TEST(ModemDriverTest, InternetConnectAndHangUp)
{
    Rig rig;
    rig.modem.accepted = {CMD_CONNECT_IP};
    std::strcpy(rig.modem.Vars().m_sim_pin, "1234");
    NoUIStatusReport report;
    EXPECT_EQ(0, rig.modem.ProcessCommand(CMD_CONNECT_IP, NETWORK_NTRIP, "caster.example", 2101, &report));
    EXPECT_TRUE(rig.device.unlocked);
    const auto commands = rig.port->Commands();
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ("ATD*99***1#", commands.back());

    EXPECT_EQ(0, rig.modem.ProcessCommand(CMD_DISCONNECT_IP, &report));
    EXPECT_STREQ(L"Disconnecting\n", report.GetText().c_str());
    rig.device.hangup_ok = false;
    EXPECT_EQ(272, rig.modem.ProcessCommand(CMD_DISCONNECT_IP, static_cast<StatusReport*>(nullptr)));
    rig.device.hangup_ok = true;
    EXPECT_EQ(0, rig.modem.ProcessCommand(CMD_DISCONNECT_DIAL, static_cast<StatusReport*>(nullptr)));
    EXPECT_EQ(3u, rig.port->CountOf("ATH"));
    g_errors->FlushErrors();
}

TEST(ModemDriverTest, DialResults)
{
    ErrorArgumentsShown shown;
    const std::pair<std::string, ErrorID> cases[] = {
        {"CONNECT 9600", 0}, {"NO CARRIER", 272}, {"BUSY", 272}, {"NO DIALTONE", 272},
        {"NO ANSWER", 272},  {"ERROR", 272},      {"", 4},       {"RING\r\nRING", 4}};
    for (const auto& [answer, expected] : cases)
    {
        Rig rig;
        rig.device.dial = answer;
        g_errors->FlushErrors();
        ASSERT_EQ(0, rig.port->Send("ATD5551234\r", 11, 10, nullptr));
        EXPECT_EQ(expected, rig.modem.WaitForConnect(nullptr)) << answer;
        if (expected == 272)
        {
            EXPECT_TRUE(ErrorsMention(answer.c_str())) << answer;
        }
    }
    {
        // A refusal in the middle of a connect stops it there.
        Rig rig;
        rig.modem.accepted = {CMD_CONNECT_IP};
        rig.device.clck = "+CLCK: 0";
        rig.device.dial = "NO CARRIER";
        EXPECT_EQ(272, rig.modem.ProcessCommand(CMD_CONNECT_IP, NETWORK_TCPIP_DIRECT, "h", 1,
                                                static_cast<StatusReport*>(nullptr)));
    }
    g_errors->FlushErrors();
}

TEST(ModemDriverTest, QueriesAndPolling)
{
    Rig rig;
    CSDMode mode = CSD_MODE_AUTO;
    rig.device.cbst = "+CBST: 7,0,1";
    ASSERT_EQ(0, rig.modem.GetDialMode(mode, nullptr));
    EXPECT_EQ(CSD_MODE_ANALOG, mode);
    rig.device.cbst = "";
    EXPECT_EQ(287, rig.modem.GetDialMode(mode, nullptr));

    // APN answers: complete, truncated, garbage.
    const std::pair<std::string, const char*> apns[] = {{"a.example", "a.example"}};
    for (const auto& [apn, expected] : apns)
    {
        rig.device.apn = apn;
        ASSERT_EQ(0, rig.modem.GetAPNServer(nullptr));
        EXPECT_STREQ(expected, rig.modem.Vars().m_apn_server);
    }
    // A name that would end the command early is refused before sending.
    EXPECT_EQ(20, rig.modem.SetAPNServer("a\",\"b", nullptr));
    EXPECT_EQ(20, rig.modem.SetAPNServer("a\rATD1", nullptr));
    EXPECT_EQ(0u, rig.port->CountOf("ATD1"));

    char value[16];
    ASSERT_EQ(0, rig.modem.GetString("at+cgdcont?", value, sizeof value, nullptr));
    EXPECT_STREQ("IP", value);
    rig.device.cbst = "+CBST: 71,0,1\r";
    ASSERT_EQ(0, rig.modem.GetString("AT+CBST?", value, 5, nullptr));
    EXPECT_STREQ("71,0", value);

    // Attach polling: not yet, then attached; the exclusion wins.
    int polls = 0;
    auto* port = new FakeModemPort(
        [&polls](const std::string& command) -> std::string
        {
            if (command == "AT+CGATT?")
                return ++polls < 2 ? "\r\n+CGATT: 0\r\n\r\nOK\r\n" : "\r\n+CGATT: 1\r\n\r\nOK\r\n";
            if (command == "AT+COPS?")
                return "\r\n+COPS: 0,0,\"Carrier\"\r\n\r\nOK\r\n";
            return "\r\nERROR\r\n";
        });
    TestModem poller;
    auto* connection = new DirectConnection();
    connection->Assign(port, true);
    // A modem that refuses the APN and dial-mode queries still starts: no
    // APN, analog dialling.
    ASSERT_EQ(0, poller.StartSession(connection, nullptr));
    EXPECT_STREQ("", poller.Vars().m_apn_server);
    EXPECT_EQ(CSD_MODE_ANALOG, poller.Vars().m_csd_mode);
    // The patterns see the value GetString gives ("1" of "+CGATT: 1").
    const char* const attached[] = {"1", nullptr};
    NoUIStatusReport report;
    EXPECT_EQ(
        0, poller.CheckForConnection(L"Attaching ", "AT+COPS?", "AT+CGATT?", attached, nullptr, 5, &report));
    EXPECT_EQ(2, polls);
    EXPECT_STREQ(L"Attaching 1 Carrier.", report.GetText().c_str());
    EXPECT_EQ(4, poller.CheckForConnection(L"", nullptr, "AT+CGATT?", attached, "1", 2, nullptr));
    EXPECT_EQ(4, poller.CheckForConnection(L"", nullptr, "AT+NONE", attached, nullptr, 2, nullptr));
    g_errors->FlushErrors();
}

TEST(ModemDriverTest, SourceTableTail)
{
    ScratchFolder folder;
    const std::string path = folder.File("table.txt");
    {
        Rig rig;
        rig.port->Push(
            "Server: caster\r\nSTR;MP1;Town;RTCM 3.2\r\nSTR;MP2;City;RTCM 3.2\r\nENDSOURCETABLE\r\n");
        char buffer[256] = "SOURCETABLE 200 OK\r\n";
        const String wide(path.c_str());
        ASSERT_EQ(0, rig.modem.FinishReceivingSourceTable(wide.c_str(), buffer, sizeof buffer, nullptr));
        EXPECT_EQ("STR;MP1;Town;RTCM 3.2\r\nSTR;MP2;City;RTCM 3.2\r\nENDSOURCETABLE\r\n", ReadFile(path));
    }
    {
        Rig rig;
        char buffer[64] = "DISCONNECT";
        EXPECT_EQ(84, rig.modem.FinishReceivingSourceTable(nullptr, buffer, sizeof buffer, nullptr));
        char ready[64] = "STR;A;\r\n";
        const String nowhere(folder.File("no/such/folder/t.txt").c_str());
        EXPECT_EQ(24, rig.modem.FinishReceivingSourceTable(nowhere.c_str(), ready, sizeof ready, nullptr));
    }
    {
        // A header longer than the buffer, then a table cut off: what came
        // is kept, nothing is read out of bounds.
        Rig rig;
        rig.port->Push(std::string(300, 'x') + "\r\nSTR;LONG;\r\nSTR;CUT");
        char buffer[32] = "HTTP/1.1 200 OK\r\n";
        const String wide(path.c_str());
        ASSERT_EQ(0, rig.modem.FinishReceivingSourceTable(wide.c_str(), buffer, sizeof buffer, nullptr));
        EXPECT_EQ(0u, ReadFile(path).find("STR;LONG;"));
    }
    g_errors->FlushErrors();
}

TEST(ModemDriverTest, EscapeToCommandMode)
{
    Rig rig;
    EXPECT_EQ(0, rig.modem.BreakToATMode(nullptr));
    const auto commands = rig.port->Commands();
    ASSERT_GE(commands.size(), 2u);
    EXPECT_EQ((std::vector<std::string>{"+++", "AT"}),
              std::vector<std::string>(commands.end() - 2, commands.end()));
    NoUIStatusReport cancelled;
    cancelled.Cancel();
    EXPECT_EQ(234, rig.modem.BreakToATMode(&cancelled));
    g_errors->FlushErrors();
}
