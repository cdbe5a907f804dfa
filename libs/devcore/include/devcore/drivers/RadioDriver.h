#pragma once
// The base of every radio and modem driver.
//
// It keeps a copy of the radio's settings (mode, channel, frequency, power,
// protocol and the rest) and answers the radio commands from that copy. A
// configuration session fills the copy: StartSession opens the connection,
// optionally tests the link and calls Initialize, in which the concrete radio
// enters its configuration mode and reads the device; the commands then read
// and change only the copy; EndSession calls DoEndSession, in which the
// concrete radio writes the copy back when the apply flag is set and leaves
// the configuration mode, and drops the connection.
//
// Shared steps of concrete radios: the Hayes escape sequence ("+++" framed by
// guard times of more than one second), a burst of zero bytes, a list of plain
// text commands, and conversions between power (milliwatts, watts, dBm),
// squelch, sensitivity and channel-spacing units.

#include <basekit/CriticalSection.h>
#include <basekit/String.h>
#include <basekit/StringList.h>
#include <cstdint>
#include <devcore/OptionTextStore.h>
#include <devcore/PortOptionTexts.h>
#include <devcore/PortOptions.h>
#include <devcore/PortSettings.h>
#include <devcore/drivers/IRadioDriver.h>
#include <devcore/drivers/RadioOptions.h>

class IProtocol;
class IConnection;

// Over-the-air modes of a radio (bit values).
enum RadioMode : int32_t
{
    RADIO_MODE_SLOW = 1,
    RADIO_MODE_SLOW2 = 2,
    RADIO_MODE_FAST = 4,
    RADIO_MODE_FAST_R = 8
};

// Squelch levels (bit values).
enum Squelches : int32_t
{
    SQUELCH_OFF = 1,
    SQUELCH_LOW = 2,
    SQUELCH_MEDIUM = 4,
    SQUELCH_HIGH = 8,
    SQUELCH_MAXIMUM = 16
};

// Receiver sensitivities (bit values).
enum Sensitivities : int32_t
{
    SENSITIVITY_HIGH = 1,
    SENSITIVITY_MEDIUM = 2,
    SENSITIVITY_LOW = 4,
    SENSITIVITY_OFF = 16
};

// Transmit powers (bit values); PowersToMW gives each value's milliwatts.
enum Powers : int32_t
{
    POWER_OFF = 1,
    POWER_1MW = 2,
    POWER_100MW = 128,
    POWER_250MW = 512,
    POWER_500MW = 4096,
    POWER_1000MW = 8192,
    POWER_2000MW = 0x4000,
    // Alone in RadioOptions::m_powers: the powers are the custom power list.
    POWER_CUSTOM_LIST = 0x400000
};

// Channel spacings (bit values).
enum ChannelSpacings : int32_t
{
    CHANNEL_SPACING_25KHZ = 1,
    CHANNEL_SPACING_20KHZ = 2,
    CHANNEL_SPACING_12_5KHZ = 4,
    CHANNEL_SPACING_6_25KHZ = 8
};

// Longest firmware version text, without its terminator.
constexpr unsigned RADIO_FIRMWARE_VERSION_LENGTH = 67;

class RadioDriver : public IRadioDriver
{
public:
    // Takes the protocol (may be null) with AssignProtocol.
    explicit RadioDriver(IProtocol* protocol);
    RadioDriver(const RadioDriver&) = delete;
    RadioDriver& operator=(const RadioDriver&) = delete;

    // IRadioDriver
    ErrorID StartSession(IConnection* connection, StatusReport* report) override;
    ErrorID EndSession(bool apply, StatusReport* report) override;

    // Writes the settings to the device when apply is set and leaves its
    // configuration mode.
    virtual ErrorID DoEndSession(bool apply, StatusReport* report) = 0;
    // Releases the protocol.
    virtual ~RadioDriver();
    virtual ErrorID SetBaud(unsigned long baud);
    // The escape to command mode: 1.1 s silence, "+++", 1.1 s silence.
    virtual ErrorID SendSoftBreak(StatusReport* report);
    // 1.1 s silence, three single zero bytes, 1.1 s silence.
    virtual ErrorID SendSilence(StatusReport* report);
    virtual ErrorID GetRadioOptions(RadioOptions* options);
    virtual ErrorID GetAdvancedRadioOptions(RadioOptions* options);
    virtual ErrorID GetAdvancedRadioSettings(StatusReport* report);
    virtual ErrorID SetAdvancedRadioSettings(bool apply, StatusReport* report);
    virtual ErrorID RefreshChannelList(StatusReport* report);
    // commands: texts ended by a null entry; each is sent and acknowledged.
    // A cancel stops at once; another failure is remembered and the rest are
    // still sent; the result is the last failure or 0.
    virtual ErrorID SendSimpleCommands(const char* const* commands, StatusReport* report);
    virtual ErrorID GetPresetConfigurationString(const String* mode, String* out);
    virtual ErrorID GetProtocolConfigurationString(const String* protocol, String* out);
    virtual ErrorID SetRadioFrequencyTable(const StringList* table, StatusReport* report);

    // IDriver
    void Release() override;
    ErrorID Assign(IConnection*& connection) override;
    ErrorID EstablishLink(StatusReport* report) override;
    ErrorID Ping(StatusReport* report) override;
    String GetName() override;
    String GetType() override;
    ErrorID Initialize(StatusReport* report) override = 0;
    bool AcceptsCommand(CommandType type) override;
    ErrorID ProcessCommandArguments(CommandType type, const CommandArgument* list) override;
    ErrorID DoProcessCommand(CommandType type, const CommandArgument* list) override;
    ErrorID Send(const void* data, unsigned int length, unsigned long timeout, StatusReport* report) override;
    ErrorID Receive(void* buffer, unsigned int size, unsigned int& received, unsigned long timeout,
                    StatusReport* report) override;
    ErrorID GetPassThruData(void* buffer, unsigned int wanted, unsigned int& received, unsigned long timeout,
                            StatusReport* report) override;
    ErrorID SendPassThruData(const void* data, unsigned int length, unsigned long timeout,
                             StatusReport* report) override;
    ErrorID InitPassThru(StatusReport* report) override;
    ErrorID StopPassThru(StatusReport* report) override;
    ErrorID ClearPassThru() override;

    // Unit conversions.
    static int PowersToMW(Powers power);
    static Powers MWToPowers(int milliwatts);
    static Powers WattsToPowers(int watts);
    static int PowersToDBm(Powers power);
    static Powers DBmToPowers(int dbm);
    static Squelches DBmToSquelch(int dbm);
    static int SquelchToDBm(Squelches squelch);
    static Squelches SensitivityToSquelch(Sensitivities sensitivity);
    static double ChannelSpacingTokHz(ChannelSpacings spacing);
    static ChannelSpacings kHzToChannelSpacing(double khz);
    static double ChannelSpacingToMHz(ChannelSpacings spacing);

protected:
    // Stores a new protocol (null: error 21), releasing a different current
    // one.
    ErrorID AssignProtocol(IProtocol* protocol);

    CriticalSection m_lock;
    IProtocol* m_protocol;
    String m_name;
    uint32_t m_send_timeout;
    bool m_session_ready;
    int32_t m_radio_mode;
    int32_t m_radio_configuration;
    int32_t m_radio_channel;
    int32_t m_rc_channel;
    int32_t m_station_address;
    int32_t m_remote_address;
    int32_t m_custom_power_index;
    double m_radio_frequency;
    Squelches m_squelch;
    Sensitivities m_sensitivity;
    Powers m_power;
    char m_firmware_version[RADIO_FIRMWARE_VERSION_LENGTH + 1];
    PortSettings m_com_defaults;
    PortOptions m_com_options;
    int32_t m_com_port_options;
    int32_t m_base_sn;
    bool m_is_base;
    int32_t m_radio_protocol;
    int32_t m_radio_location;
    int32_t m_power_management;
    int32_t m_power_status;
    int32_t m_modulation;
    BaudRate m_air_baud;
    int32_t m_idle_status;
    bool m_forward_error_correction;
    int32_t m_forward_error_correction_sel;
    bool m_scrambling;
    bool m_ext_rtk_antenna;
    ChannelSpacings m_channel_spacing;
    bool m_others_to_defaults;
    double m_network_id;
    double m_network_id_spectra;
    int32_t m_repeaters;
    int32_t m_repeater_mode;
    int32_t m_hopping_region;
    int32_t m_hop_table_version;
};

// The index of the (n+1)-th set bit of mask, counted from bit 0 (-1 when the
// mask has fewer), minus BitToIndex of base.
int SubsetIndexToIndex(unsigned mask, unsigned base, int n);
// 7 gives DATA_BITS_7, anything else DATA_BITS_8.
DataBits GetDataBitsFromInt(int bits);
// The BaudRate bit of a rate in bits per second.
BaudRate GetBaudRateFromLong(unsigned long baud);

// Texts of the radio enumerations: ui true gives the user-interface texts,
// false the settings-file texts.
OptionStringMap& GetRadioModeStringMap(bool ui);
OptionStringMap& GetSquelchesStringMap(bool ui);
OptionStringMap& GetPowerManagementSchemesStringMap(bool ui);
OptionStringMap& GetModulationTypesStringMap(bool ui);
OptionStringMap& GetPowersStringMap(bool ui);
OptionStringMap& GetRadioProtocolStringMap(bool ui);
OptionStringMap& GetRadioLocationStringMap(bool ui);
OptionStringMap& GetChannelSpacingsStringMap(bool ui);
