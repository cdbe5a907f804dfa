#pragma once
// The base of every cellular, telephone and network modem driver, and the
// records that carry a modem's connection variables (ModemVars), its choices
// (ModemOptions) and its Wi-Fi networks (WiFiNetwork) between the screens and
// the driver.
//
// A modem is a radio: it inherits the configuration session and the radio
// commands, and adds the modem commands and the AT-command steps that the
// concrete modems share (Hayes AT commands and the 3GPP TS 27.007 commands
// +CSQ, +CPIN, +CLCK, +CBST and +CGDCONT): escape to command mode, signal
// wait, SIM security check, dial result wait, connection polling, dial mode,
// access point name, hang-up and the tail of an NTRIP source-table download.
// The connect operations themselves belong to the concrete modems; the base
// answers them with "not supported" (29).
//
// SIM PIN, PUK and passwords never reach a log: commands that carry them go
// through SendSecretCommand, which keeps them out of the debug log, the port's
// debug output and, by switching the modem's echo off first, out of the
// received bytes that a port traffic log records.

#include <basekit/String.h>
#include <cstdint>
#include <devcore/GPSOptionTexts.h>
#include <devcore/drivers/CSDMode.h>
#include <devcore/drivers/RadioDriver.h>
#include <list>
#include <string>

class IPort;

// State of the SIM card's PIN protection.
enum SIMSecurityStatus : int32_t
{
    SIM_SECURITY_NOT_DETERMINED = 0,
    SIM_PIN_CHECK_OFF = 1,
    SIM_PIN_REQUIRED = 2,
    SIM_READY = 3,
    SIM_PUK_REQUIRED = 5
};

// The connection variables of a modem. Texts end with a zero byte inside
// their width.
class ModemVars
{
public:
    ModemVars();
    ModemVars(const ModemVars& other);
    ModemVars& operator=(const ModemVars& other);
    virtual ~ModemVars();

    char m_phone_number[32];
    // The modem's own address as dotted text, as the modem reports it.
    char m_ip_address[128];
    int32_t m_ip_port;
    bool m_is_base;
    bool m_auto_dial;
    // GetModemBandsStringMap value.
    int32_t m_modem_band;
    char m_extra_text[32];
    char m_sim_pin[11];
    char m_sim_puk[11];
    char m_user_name[64];
    char m_password[64];
    char m_apn_server[64];
    char m_dial_number[32];
    char m_imei[17];
    char m_isdn_number[14];
    CSDMode m_csd_mode;
    int32_t m_network_selection;
    // GetProtocolStringMap value: 1 CSD, 2 GPRS.
    int32_t m_modem_protocol;
    int32_t m_extra_number;
    char m_own_phone_number[32];
    // Name server the modem is to use; empty: none.
    char m_dns_server[32];
    bool m_extra_flag;
};

// What a modem offers.
class ModemOptions
{
public:
    ModemOptions();
    // Sets, in this order: the PIN entry, the bands, option flags 3 to 5, the
    // port mask, both network masks and the PUK entry.
    ModemOptions(bool pin_entry, unsigned bands, bool flag3, bool flag4, bool flag5, unsigned port_mask,
                 unsigned networks, bool puk_entry);
    ModemOptions(const ModemOptions& other);
    ModemOptions& operator=(const ModemOptions& other);
    virtual ~ModemOptions();

    // GetModemBandsStringMap values offered.
    uint32_t m_bands;
    bool m_pin_entry;
    bool m_puk_entry;
    bool m_option_flag3;
    bool m_option_flag4;
    bool m_option_flag5;
    bool m_option_flag6;
    bool m_option_flag7;
    bool m_option_flag8;
    bool m_option_flag9;
    bool m_own_number;
    // GetCSDModesStringMap values offered.
    uint32_t m_csd_modes;
    // GetProtocolStringMap values offered.
    uint32_t m_protocols;
    uint32_t m_extra_mask;
    // PortNames bits of the ports the modem may use.
    uint32_t m_port_mask;
    // NetworkType bits the modem serves as a rover and as a base.
    uint32_t m_rover_networks;
    uint32_t m_base_networks;
    bool m_extra_option1;
    bool m_extra_option2;
};

// One Wi-Fi network of a modem with Wi-Fi.
class WiFiNetwork
{
public:
    WiFiNetwork();
    WiFiNetwork(const WiFiNetwork& other);
    WiFiNetwork& operator=(const WiFiNetwork& other);
    virtual ~WiFiNetwork();

    void Init();

    int32_t m_network_number;
    // SSID.
    String m_network_name;
    String m_network_password;
    // User name for enterprise security.
    String m_network_user;
    // 0 open or unidentified, 2 WEP, 3 WPA, 4 WPA2, 5 pre-shared key, 6 WPA
    // Enterprise, 7 WPA2 Enterprise.
    int32_t m_security;
    // Percent; -1 no value.
    int32_t m_signal_quality;
    bool m_active;
    bool m_connected;
    bool m_known;
};

typedef std::list<WiFiNetwork> WiFiNetworkList;

class ModemDriver : public RadioDriver
{
public:
    explicit ModemDriver(IProtocol* protocol);

    static const unsigned DEFAULT_IP_PORT;

    // Sends command and gives the value of its answer: the text between the
    // first two double quotes, else the text after the first blank up to a
    // carriage return (cut to size - 1 characters).
    virtual ErrorID GetString(const char* command, char* out, unsigned size, StatusReport* report);
    // Escape to command mode and "AT", up to three times.
    virtual ErrorID BreakToATMode(StatusReport* report);
    virtual ErrorID GetModemOptions(ModemOptions& options);
    virtual ErrorID ConnectDirectDial(const char* number, StatusReport* report);
    virtual ErrorID ConnectIP(NetworkType type, const char* host, int port, StatusReport* report) = 0;
    // Hang-up and read the modem's answer.
    virtual ErrorID DisconnectDial(StatusReport* report);
    virtual ErrorID DisconnectIP(StatusReport* report);
    virtual ErrorID ConnectLocalRTK(NetworkType type, const char* host, int value1, int value2, int value3,
                                    StatusReport* report);
    virtual ErrorID ConnectDynDNS(const char* text1, const char* text2, int port, const char* text3,
                                  const char* text4, StatusReport* report);
    virtual ErrorID SetAutoAnswerIP(NetworkType type, uint16_t port, StatusReport* report);
    virtual ErrorID SetAutoAnswerDial(StatusReport* report);
    virtual ErrorID ScanWiFiNetworks(WiFiNetworkList& networks, StatusReport* report);
    virtual ErrorID GetWiFiNetworks(WiFiNetworkList& networks, StatusReport* report);
    virtual void SetWiFiNetworkSettings(const WiFiNetwork& network);
    virtual ErrorID DeleteWiFiNetwork(const WiFiNetwork& network, StatusReport* report);
    virtual ErrorID StartNTRIPStream(const char* host, int port, const char* mount_point, const char* user,
                                     const char* password, bool flag, RtkType rtk_type, StatusReport* report);
    virtual ErrorID StartSpiderStream(const char* host, int port, const char* user, const char* password,
                                      StatusReport* report);
    virtual ErrorID GetSourceTable(const wchar_t* path, const char* host, int port, const char* user,
                                   const char* password, StatusReport* report);
    // After the source-table request: buffer (size bytes, zero-ended text)
    // holds the first bytes received; the rest of the table is received and
    // written to path (when given).
    virtual ErrorID FinishReceivingSourceTable(const wchar_t* path, char* buffer, unsigned size,
                                               StatusReport* report);
    // Waits for the dial result: 0 on "CONNECT", 272 on a refusal.
    virtual ErrorID WaitForConnect(StatusReport* report);
    virtual ErrorID SIMSecurityCheck(bool& answered, SIMSecurityStatus& status, StatusReport* report);
    virtual ErrorID GetDialMode(CSDMode& mode, StatusReport* report);
    virtual ErrorID SetDialMode(CSDMode mode, StatusReport* report);
    // Reads the access point name into ModemVars.
    virtual ErrorID GetAPNServer(StatusReport* report);
    virtual ErrorID SetAPNServer(const char* apn, StatusReport* report);
    // Waits for a usable signal (+CSQ 0 to 31).
    virtual ErrorID VerifyRSSI(StatusReport* report);
    // Polls once a second, up to seconds times, until the answer to second
    // holds one of the null-ended success patterns and not exclusion.
    virtual ErrorID CheckForConnection(const String& prefix, const char* first, const char* second,
                                       const char* const* patterns, const char* exclusion, int seconds,
                                       StatusReport* report);

    bool AcceptsCommand(CommandType type) override;
    ErrorID DoProcessCommand(CommandType type, const CommandArgument* list) override;

protected:
    // Queries "AT+CPIN?" up to tries times into buffer.
    virtual ErrorID GetCPINStatus(char* buffer, unsigned size, int tries, StatusReport* report);
    // Sends an AT command that carries a secret and waits for "OK" (272 with
    // the masked command otherwise). The modem's echo is switched off for it
    // and back on afterwards when it was on, and the port's debug output is
    // silent meanwhile; without an acknowledged "ATE0" nothing secret is sent.
    ErrorID SendSecretCommand(const char* command, unsigned long timeout, StatusReport* report);
    // Sends the SIM PIN (status 2) or PUK and PIN (status 5) of ModemVars,
    // padded with FormatPIN; other states need nothing.
    ErrorID EnterSIMPIN(SIMSecurityStatus status, StatusReport* report);

    ModemVars m_modem_vars;

private:
    // Reads answer lines until "OK" (0) or an error line (272); lines go to
    // answer, cut to its size.
    ErrorID ReadUntilFinalResult(bool& echoed, const char* echo, unsigned long timeout, StatusReport* report,
                                 std::string* answer);
};

// A modem that the receiver's firmware configures, on the receiver's
// protocol.
class FirmwareInternalModem : public ModemDriver
{
public:
    // owns: whether this modem releases the protocol when destroyed.
    FirmwareInternalModem(IProtocol* protocol, bool owns);
    ~FirmwareInternalModem() override;

    ErrorID StartSession(IConnection* connection, StatusReport* report) override;
    ErrorID EndSession(bool apply, StatusReport* report) override;

private:
    bool m_owns_protocol;
};

// A satellite L-band correction service presented as a modem that needs no
// connection; it serves only the RTX rover network.
class LBandRTK : public ModemDriver
{
public:
    LBandRTK();

    using ModemDriver::StartSession;
    ErrorID StartSession(IConnection* connection, StatusReport* report) override;
    virtual ErrorID StartSession(IPort* port, StatusReport* report);
    ErrorID Initialize(StatusReport* report) override;
    ErrorID DoEndSession(bool apply, StatusReport* report) override;
    ErrorID ConnectIP(NetworkType type, const char* host, int port, StatusReport* report) override;
    ErrorID GetModemOptions(ModemOptions& options) override;
    bool AcceptsCommand(CommandType type) override;
};

// 2 x rssi - 113.
int RSSITodBm(int rssi);
// Rewrites the digits of pin zero-padded: eight digits above 9999, else four.
void FormatPIN(char* pin, unsigned size);
// Whether the screens ask for the PIN (every status above 1) or the PUK (5).
bool ShowPINinUI(SIMSecurityStatus status);
bool ShowPUKinUI(SIMSecurityStatus status);

OptionStringMap& GetInetConnectionTypeStringMap(bool ui);
OptionStringMap& GetModemBandsStringMap(bool ui);
OptionStringMap& GetProtocolStringMap(bool ui);
OptionStringMap& GetCSDModesStringMap(bool ui);
