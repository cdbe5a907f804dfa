#include "ErrorArgumentsShown.h"
#include "FakeModemPort.h"
#include "FakePositionDriver.h"

#include <cstdio>
#include <devcore/drivers/NoUIStatusReport.h>
#include <devcore/drivers/RadioDriver.h>
#include <devcore/drivers/SimpleRadios.h>
#include <devcore/ports/DirectConnection.h>
#include <devcore/protocols/ModemProtocol.h>
#include <gtest/gtest.h>
#include <map>

namespace
{
// A radio with nothing to configure: the command table alone.
class PlainRadio : public RadioDriver
{
public:
    explicit PlainRadio(IProtocol* protocol = nullptr) : RadioDriver(protocol) {}
    ErrorID Initialize(StatusReport*) override { return 0; }
    ErrorID DoEndSession(bool, StatusReport*) override { return 0; }
    using RadioDriver::SendSimpleCommands;
};

// A radio that speaks AT commands: the session reads channel and power from
// the device and writes them back when applied.
class ATRadio : public RadioDriver
{
public:
    ATRadio() : RadioDriver(new ModemProtocol('\n', false)) { m_send_timeout = 100; }

    ErrorID Initialize(StatusReport* report) override
    {
        int channel = 0;
        int power = 0;
        if (ErrorID e = Query("AT+CHAN?", "+CHAN: %d", channel, report))
            return e;
        if (ErrorID e = Query("AT+PWR?", "+PWR: %d", power, report))
            return e;
        m_radio_channel = channel;
        m_power = static_cast<Powers>(power);
        return 0;
    }
    ErrorID DoEndSession(bool apply, StatusReport* report) override
    {
        if (!apply)
            return 0;
        char channel[32];
        char power[32];
        std::snprintf(channel, sizeof channel, "AT+CHAN=%d", static_cast<int>(m_radio_channel));
        std::snprintf(power, sizeof power, "AT+PWR=%d", static_cast<int>(m_power));
        const char* const commands[] = {channel, power, nullptr};
        return SendSimpleCommands(commands, report);
    }

private:
    ErrorID Query(const char* command, const char* format, int& value, StatusReport* report)
    {
        char answer[64] = {};
        unsigned int received = 0;
        const ErrorID result =
            m_protocol->SendAndReceive(command, 0, answer, sizeof answer, received, m_send_timeout, report);
        if (result != 0)
            return result;
        if (std::sscanf(answer, format, &value) != 1)
            return ErrorString(4);
        return 0;
    }
};

// The device behind ATRadio: a channel and a power that AT commands read and
// set.
struct RadioDevice
{
    int channel = 3;
    int power = 8192;
    bool refuse_channel = false;
    bool garble = false;
    bool silent = false;

    FakeModemPort::Answer Answer()
    {
        return [this](const std::string& command) -> std::string
        {
            if (silent)
                return "";
            if (command == "AT+CHAN?")
                return garble ? std::string("\r\n\x01\xff+CH\r\n")
                              : "\r\n+CHAN: " + std::to_string(channel) + "\r\n\r\nOK\r\n";
            if (command == "AT+PWR?")
                return "\r\n+PWR: " + std::to_string(power) + "\r\n\r\nOK\r\n";
            if (command.rfind("AT+CHAN=", 0) == 0)
            {
                if (refuse_channel)
                    return "\r\nERROR\r\n";
                channel = std::atoi(command.c_str() + 8);
                return "\r\nOK\r\n";
            }
            if (command.rfind("AT+PWR=", 0) == 0)
            {
                power = std::atoi(command.c_str() + 7);
                return "\r\nOK\r\n";
            }
            return "\r\nERROR\r\n";
        };
    }
};

IConnection* ConnectionTo(FakeModemPort* port)
{
    auto* connection = new DirectConnection();
    connection->Assign(port, true);
    return connection;
}

int32_t GetInt(RadioDriver& radio, CommandType type)
{
    int32_t value = -12345;
    EXPECT_EQ(0, radio.ProcessCommand(type, &value)) << GetCommandTypeName(type);
    return value;
}
} // namespace

TEST(RadioConversionsTest, PowerSquelchAndSpacingTables)
{
    struct
    {
        int mw;
        uint32_t power;
    } mw_cases[] = {{999, 0x40000000}, {1000, 8192},     {-5, 8192}, {0, 1},
                    {35000, 0x100000}, {125, 0x4000000}, {1, 2}};
    for (const auto& c : mw_cases)
        EXPECT_EQ(c.power, static_cast<uint32_t>(RadioDriver::MWToPowers(c.mw))) << c.mw;

    std::map<int, uint32_t> watts = {{2, 0x4000},   {3, 0x4000},    {1, 8192},
                                     {4, 0x200000}, {35, 0x100000}, {15, 0x20000}};
    for (const auto& [w, power] : watts)
        EXPECT_EQ(power, static_cast<uint32_t>(RadioDriver::WattsToPowers(w))) << w;

    EXPECT_EQ(SQUELCH_LOW, RadioDriver::DBmToSquelch(-115));
    EXPECT_EQ(SQUELCH_OFF, RadioDriver::DBmToSquelch(-117));
    EXPECT_EQ(SQUELCH_MAXIMUM, RadioDriver::DBmToSquelch(-97));
    EXPECT_EQ(-110, RadioDriver::SquelchToDBm(SQUELCH_MEDIUM));
    EXPECT_EQ(SQUELCH_LOW, RadioDriver::SensitivityToSquelch(static_cast<Sensitivities>(8)));

    EXPECT_EQ(CHANNEL_SPACING_12_5KHZ, RadioDriver::kHzToChannelSpacing(15.0));
    EXPECT_EQ(CHANNEL_SPACING_25KHZ, RadioDriver::kHzToChannelSpacing(5.0));
    EXPECT_DOUBLE_EQ(0.00625, RadioDriver::ChannelSpacingToMHz(CHANNEL_SPACING_6_25KHZ));

    // Every power value round-trips through milliwatts; "Off" has no dBm
    // value and must not be converted from minus infinity.
    EXPECT_EQ(30, RadioDriver::PowersToDBm(POWER_1000MW));
    EXPECT_EQ(0, RadioDriver::PowersToDBm(POWER_OFF));
    EXPECT_EQ(POWER_1000MW, RadioDriver::DBmToPowers(30));
    for (const auto& [value, text] : GetPowersStringMap(true))
        if (value != 1 && value < 0x800000)
            EXPECT_EQ(value, RadioDriver::MWToPowers(RadioDriver::PowersToMW(static_cast<Powers>(value))))
                << value;

    EXPECT_EQ(1, SubsetIndexToIndex(22, 2, 1));
    EXPECT_EQ(-1 - 1, SubsetIndexToIndex(22, 2, 5));
    EXPECT_EQ(DATA_BITS_7, GetDataBitsFromInt(7));
    EXPECT_EQ(DATA_BITS_8, GetDataBitsFromInt(5));
    EXPECT_EQ(BAUD_9600, GetBaudRateFromLong(9600));
}

TEST(RadioConversionsTest, EnumerationTexts)
{
    EXPECT_EQ(25u, GetPowersStringMap(true).size());
    EXPECT_EQ(30u, GetRadioProtocolStringMap(true).size());
    EXPECT_STREQ(L"HiTarget", GetRadioProtocolStringMap(true)[0x2000000].c_str());
    EXPECT_STREQ(L"Hi-Target", GetRadioProtocolStringMap(false)[0x2000000].c_str());
    EXPECT_STREQ(L"12.50 kHz", GetChannelSpacingsStringMap(true)[4].c_str());
    EXPECT_STREQ(L"6.25 kHz", GetChannelSpacingsStringMap(false)[8].c_str());
    EXPECT_STREQ(L"FAST+R", GetRadioModeStringMap(true)[8].c_str());
    EXPECT_STREQ(L"Off (No Filtering)", GetSquelchesStringMap(false)[1].c_str());
    EXPECT_STREQ(L"16FSK", GetModulationTypesStringMap(true)[512].c_str());
    EXPECT_STREQ(L"New Zealand", GetRadioLocationStringMap(true)[4].c_str());
    EXPECT_STREQ(L"Manual", GetPowerManagementSchemesStringMap(true)[2].c_str());
}

TEST(RadioOptionsTest, ListsAndCopies)
{
    RadioOptions options;
    options.AddChannel(L"old");
    EXPECT_FALSE(options.AddGenericChannels(1, 0, false));
    EXPECT_TRUE(options.AddGenericChannels(1, 3, true));
    ASSERT_EQ(3, options.GetChannelCount());
    String text;
    EXPECT_TRUE(options.GetChannel(2, text));
    EXPECT_STREQ(L"3", text.c_str());
    EXPECT_FALSE(options.GetChannel(3, text));
    EXPECT_FALSE(options.GetChannel(-1, text));
    options.AddCustomPower(L"2 W");
    options.m_powers = POWER_CUSTOM_LIST;

    RadioOptions copy(options);
    options.AddChannel(L"4");
    EXPECT_EQ(3, copy.GetChannelCount());
    EXPECT_EQ(1, copy.GetCustomPowersCount());
    EXPECT_EQ(static_cast<uint32_t>(POWER_CUSTOM_LIST), copy.m_powers);
    copy = options;
    EXPECT_EQ(4, copy.GetChannelCount());
}

TEST(RadioDriverTest, DefaultsAndCommandTable)
{
    ErrorArgumentsShown shown;
    PlainRadio radio;
    EXPECT_STREQ(L"Radio", radio.GetName().c_str());
    EXPECT_TRUE(radio.GetType().IsEmpty());
    EXPECT_EQ(2, GetInt(radio, CMD_GET_RADIO_CONFIGURATION));
    EXPECT_EQ(2, GetInt(radio, CMD_GET_RADIO_CONFIGURATION)); // reading leaves it
    EXPECT_EQ(SQUELCH_MEDIUM, GetInt(radio, CMD_GET_RADIO_SQUELCH));
    EXPECT_EQ(POWER_1000MW, GetInt(radio, CMD_GET_RADIO_POWER));
    EXPECT_EQ(1000, GetInt(radio, CMD_GET_RADIO_BASE_SN));

    PortOptions com{};
    ASSERT_EQ(0, radio.ProcessCommand(CMD_GET_COM_OPTIONS, &com));
    EXPECT_EQ(1984, com.m_baud_rates);
    PortSettings defaults{};
    ASSERT_EQ(0, radio.ProcessCommand(CMD_GET_COM_DEFAULTS, &defaults));
    EXPECT_EQ(BAUD_9600, defaults.m_baud);
    EXPECT_EQ(511, GetInt(radio, CMD_GET_COM_PORT_OPTIONS));

    // Set then get, for every width.
    const std::pair<CommandType, CommandType> pairs[] = {
        {CMD_SET_RADIO_MODE, CMD_GET_RADIO_MODE},
        {CMD_SET_RADIO_CHANNEL, CMD_GET_RADIO_CHANNEL},
        {CMD_SET_RC_CHANNEL, CMD_GET_RC_CHANNEL},
        {CMD_SET_RADIO_STATIONADR, CMD_GET_RADIO_STATIONADR},
        {CMD_SET_RADIO_PROTOCOL, CMD_GET_RADIO_PROTOCOL},
        {CMD_SET_RADIO_HOPPING_REGION, CMD_GET_RADIO_HOPPING_REGION},
        {CMD_SET_RADIO_AIR_BAUD, CMD_GET_RADIO_AIR_BAUD},
        {CMD_SET_RADIO_REPEATER_MODE, CMD_GET_RADIO_REPEATER_MODE}};
    int32_t value = 7;
    for (const auto& [set, get] : pairs)
    {
        ASSERT_EQ(0, radio.ProcessCommand(set, value));
        EXPECT_EQ(value, GetInt(radio, get)) << GetCommandTypeName(get);
        value += 11;
    }
    ASSERT_EQ(0, radio.ProcessCommand(CMD_SET_RADIO_FREQUENCY, 438.125));
    double frequency = 0;
    ASSERT_EQ(0, radio.ProcessCommand(CMD_GET_RADIO_FREQUENCY, &frequency));
    EXPECT_DOUBLE_EQ(438.125, frequency);

    bool flag = false;
    ASSERT_EQ(0, radio.ProcessCommand(CMD_SET_RADIO_SCRAMBLING, 2));
    ASSERT_EQ(0, radio.ProcessCommand(CMD_GET_RADIO_SCRAMBLING, &flag));
    EXPECT_TRUE(flag);
    // External antenna and defaults take exactly 1 as true.
    ASSERT_EQ(0, radio.ProcessCommand(CMD_SET_RADIO_EXT_RTK_ANTENNA, 2));
    ASSERT_EQ(0, radio.ProcessCommand(CMD_GET_RADIO_EXT_RTK_ANTENNA, &flag));
    EXPECT_FALSE(flag);
    ASSERT_EQ(0, radio.ProcessCommand(CMD_SET_AS_BASE));
    ASSERT_EQ(0, radio.ProcessCommand(CMD_IS_BASE, &flag));
    EXPECT_TRUE(flag);

    // Missing outputs, an emptied hopping table, unknown commands and the
    // operations a plain radio does not offer.
    g_errors->FlushErrors();
    EXPECT_EQ(21, radio.ProcessCommand(CMD_GET_RADIO_CHANNEL, static_cast<int32_t*>(nullptr)));
    EXPECT_NE(g_errors->GetLastErrorString().Find(L"CMD_GET_RADIO_CHANNEL"), String::npos);
    EXPECT_EQ(21, radio.ProcessCommand(CMD_GET_FIRMWARE_VERSION, static_cast<char*>(nullptr)));
    ASSERT_EQ(0, radio.ProcessCommand(CMD_SET_RADIO_HOPPING_TABLE, 0));
    EXPECT_EQ(21, radio.ProcessCommand(CMD_GET_RADIO_HOPPING_TABLE, &value));
    EXPECT_EQ(29, radio.ProcessCommand(CMD_GET_RADIO_OPTIONS, static_cast<RadioOptions*>(nullptr)));
    EXPECT_EQ(21, radio.ProcessCommand(CMD_SET_RADIO_FREQ_TABLE, static_cast<StringList*>(nullptr), nullptr));
    String mode(L"x");
    EXPECT_EQ(21, radio.ProcessCommand(CMD_GET_PRESET_CONFIG_DATA, &mode, static_cast<String*>(nullptr)));
    EXPECT_EQ(29, radio.ProcessCommand(CMD_POWER_ON));
    EXPECT_EQ(29, radio.EstablishLink(nullptr));
    EXPECT_TRUE(radio.AcceptsCommand(CMD_SET_AS_ROVER));
    EXPECT_FALSE(radio.AcceptsCommand(CMD_GET_RADIO_CHANNEL));

    // Without a protocol: no sends, no sessions.
    EXPECT_EQ(21, radio.Send("x", 1, 10, nullptr));
    EXPECT_EQ(47, radio.SendSoftBreak(nullptr));
    EXPECT_EQ(21, radio.StartSession(nullptr, nullptr));
    g_errors->FlushErrors();
}

TEST(RadioDriverTest, SimpleCommandsSendAllAndReturnTheFailure)
{
    auto* port = new FakeModemPort(
        [](const std::string& command)
        { return command == "AT&B" ? std::string("\r\nERROR\r\n") : std::string("\r\nOK\r\n"); });
    port->Open(nullptr);
    auto* protocol = new ModemProtocol('\n', false);
    IConnection* connection = ConnectionTo(port);
    ASSERT_EQ(0, protocol->Assign(connection));
    PlainRadio radio(protocol);
    const char* const commands[] = {"AT&A", "AT&B", "AT&C", nullptr};
    EXPECT_EQ(272, radio.SendSimpleCommands(commands, nullptr));
    EXPECT_EQ((std::vector<std::string>{"AT&A", "AT&B", "AT&C"}), port->Commands());
    const char* const none[] = {nullptr};
    EXPECT_EQ(0, radio.SendSimpleCommands(none, nullptr));
    g_errors->FlushErrors();
}

TEST(RadioDriverTest, SessionReadsChangesTheCopyAndWritesBackOnApply)
{
    RadioDevice device;
    ATRadio radio;
    {
        auto* port = new FakeModemPort(device.Answer());
        ASSERT_EQ(0, radio.StartSession(ConnectionTo(port), nullptr));
        EXPECT_TRUE(port->IsOpen()); // opened by the session
    }
    EXPECT_EQ(3, GetInt(radio, CMD_GET_RADIO_CHANNEL));
    ASSERT_EQ(0, radio.ProcessCommand(CMD_SET_RADIO_CHANNEL, 5));
    ASSERT_EQ(0, radio.ProcessCommand(CMD_SET_RADIO_POWER, static_cast<int32_t>(POWER_500MW)));
    EXPECT_EQ(3, device.channel); // only the copy changed so far
    ASSERT_EQ(0, radio.EndSession(true, nullptr));
    EXPECT_EQ(5, device.channel);
    EXPECT_EQ(POWER_500MW, device.power);

    // A session ended without apply leaves the device as it was.
    device.channel = 9;
    ASSERT_EQ(0, radio.StartSession(ConnectionTo(new FakeModemPort(device.Answer())), nullptr));
    EXPECT_EQ(9, GetInt(radio, CMD_GET_RADIO_CHANNEL));
    ASSERT_EQ(0, radio.ProcessCommand(CMD_SET_RADIO_CHANNEL, 1));
    ASSERT_EQ(0, radio.EndSession(false, nullptr));
    EXPECT_EQ(9, device.channel);
}

TEST(RadioDriverTest, SessionFailuresAreReportedAndLeaveTheCopy)
{
    RadioDevice device;
    ATRadio radio;
    ASSERT_EQ(0, radio.ProcessCommand(CMD_SET_RADIO_CHANNEL, 12));

    // A port that cannot be opened: the session stops, the connection is
    // still released with the driver's protocol (the sanitizers see leaks).
    auto* closed = new FakeModemPort(device.Answer());
    closed->m_refuse_open = true;
    EXPECT_EQ(6, radio.StartSession(ConnectionTo(closed), nullptr));
    radio.EndSession(false, nullptr);

    // Garbage, silence and a truncated answer.
    device.garble = true;
    EXPECT_NE(0, radio.StartSession(ConnectionTo(new FakeModemPort(device.Answer())), nullptr));
    radio.EndSession(false, nullptr);
    device.garble = false;
    device.silent = true;
    EXPECT_NE(0, radio.StartSession(ConnectionTo(new FakeModemPort(device.Answer())), nullptr));
    radio.EndSession(false, nullptr);
    device.silent = false;
    EXPECT_EQ(12, GetInt(radio, CMD_GET_RADIO_CHANNEL));

    // The device refuses the new channel: reported, the rest still written.
    device.refuse_channel = true;
    ASSERT_EQ(0, radio.StartSession(ConnectionTo(new FakeModemPort(device.Answer())), nullptr));
    ASSERT_EQ(0, radio.ProcessCommand(CMD_SET_RADIO_POWER, static_cast<int32_t>(POWER_100MW)));
    EXPECT_EQ(272, radio.EndSession(true, nullptr));
    EXPECT_EQ(3, device.channel);
    EXPECT_EQ(POWER_100MW, device.power);
    g_errors->FlushErrors();
}

namespace
{
class InternalRadioReceiver : public FakePositionDriver
{
public:
    int32_t channel = 6;
    bool accepts_set = true;
    bool AcceptsCommand(CommandType type) override
    {
        return type == CMD_GET_INTERNAL_RADIO_CHANNEL ||
               (type == CMD_SET_INTERNAL_RADIO_CHANNEL && accepts_set);
    }
    ErrorID DoProcessCommand(CommandType type, const CommandArgument* list) override
    {
        CommandArgumentReader args(list);
        if (type == CMD_GET_INTERNAL_RADIO_CHANNEL)
        {
            *args.Next<int32_t*>() = channel;
            return 0;
        }
        if (type == CMD_SET_INTERNAL_RADIO_CHANNEL)
        {
            channel = args.Next<int32_t>();
            return 0;
        }
        return 29;
    }
};
} // namespace

TEST(SimpleRadiosTest, InternalRadioGoesThroughTheReceiver)
{
    auto* receiver = new InternalRadioReceiver;
    receiver->accepts_set = false;
    GenericInternalRadio radio(receiver);
    EXPECT_TRUE(radio.AcceptsCommand(CMD_GET_RADIO_CHANNEL));
    EXPECT_FALSE(radio.AcceptsCommand(CMD_SET_RADIO_CHANNEL));
    receiver->accepts_set = true;
    EXPECT_TRUE(radio.AcceptsCommand(CMD_SET_RADIO_CHANNEL));

    // A connection given to the session is released at once.
    auto* port = new FakeModemPort;
    ASSERT_EQ(0, radio.StartSession(ConnectionTo(port), nullptr));
    EXPECT_EQ(6, GetInt(radio, CMD_GET_RADIO_CHANNEL));
    ASSERT_EQ(0, radio.ProcessCommand(CMD_SET_RADIO_CHANNEL, 11));
    ASSERT_EQ(0, radio.EndSession(false, nullptr));
    EXPECT_EQ(6, receiver->channel);
    ASSERT_EQ(0, radio.EndSession(true, nullptr));
    EXPECT_EQ(11, receiver->channel);

    RadioOptions options;
    ASSERT_EQ(0, radio.ProcessCommand(CMD_GET_RADIO_OPTIONS, &options));
    ASSERT_EQ(17, options.GetChannelCount());
    String last;
    options.GetChannel(16, last);
    EXPECT_STREQ(L"16", last.c_str());
    EXPECT_EQ(20, radio.ProcessCommand(CMD_GET_RADIO_OPTIONS, static_cast<RadioOptions*>(nullptr)));

    NoUIStatusReport cancelled;
    cancelled.Cancel();
    EXPECT_EQ(234, radio.StartSession(nullptr, &cancelled));
    receiver->Release();

    GenericInternalRadio orphan(nullptr);
    EXPECT_FALSE(orphan.AcceptsCommand(CMD_SET_AS_BASE));
    EXPECT_EQ(20, orphan.StartSession(nullptr, nullptr));
    g_errors->FlushErrors();
}

TEST(SimpleRadiosTest, RadiosWithoutConfiguration)
{
    DoNothingRadio nothing;
    PortOptions com{};
    ASSERT_EQ(0, nothing.ProcessCommand(CMD_GET_COM_OPTIONS, &com));
    EXPECT_EQ(1984 | BAUD_4800, com.m_baud_rates);
    EXPECT_FALSE(nothing.AcceptsCommand(CMD_SET_AS_BASE));
    EXPECT_EQ(0, nothing.StartSession(ConnectionTo(new FakeModemPort), nullptr));
    EXPECT_EQ(0, nothing.StartSession(static_cast<IPort*>(nullptr), nullptr));
    EXPECT_EQ(0, nothing.EndSession(true, nullptr));

    NoConfigureRadio fixed(BAUD_38400, PARITY_EVEN, DATA_BITS_7, STOP_BITS_2);
    PortSettings settings{};
    ASSERT_EQ(0, fixed.ProcessCommand(CMD_GET_COM_DEFAULTS, &settings));
    EXPECT_EQ(BAUD_38400, settings.m_baud);
    EXPECT_EQ(PARITY_EVEN, settings.m_parity);
    EXPECT_EQ(DATA_BITS_7, settings.m_data_bits);
    EXPECT_EQ(STOP_BITS_2, settings.m_stop_bits);
    EXPECT_EQ(FLOW_CONTROL_NONE, settings.m_flow_control);

    FixedBaudInternalRadio internal(PORT_COM3, BAUD_19200);
    EXPECT_TRUE(internal.AcceptsCommand(CMD_GET_COM_OPTIONS));
    EXPECT_TRUE(internal.AcceptsCommand(CMD_GET_COM_PORT_OPTIONS));
    EXPECT_EQ(PORT_COM3, GetInt(internal, CMD_GET_COM_PORT_OPTIONS));
    ASSERT_EQ(0, internal.ProcessCommand(CMD_GET_COM_OPTIONS, &com));
    EXPECT_EQ(BAUD_19200, com.m_baud_rates);
    FixedBaudInternalRadio no_port(PORT_NONE, BAUD_19200);
    EXPECT_FALSE(no_port.AcceptsCommand(CMD_GET_COM_PORT_OPTIONS));
}

namespace
{
class ReceiverFirmwareRadio : public FirmwareInternalRadio
{
public:
    using FirmwareInternalRadio::FirmwareInternalRadio;
    ErrorID Initialize(StatusReport*) override { return 0; }
    ErrorID DoEndSession(bool, StatusReport*) override { return 0; }
};
} // namespace

TEST(SimpleRadiosTest, FirmwareRadioLeavesTheReceiversProtocolAndConnection)
{
    auto* port = new FakeModemPort([](const std::string&) { return std::string("\r\nOK\r\n"); });
    port->Open(nullptr);
    auto* protocol = new ModemProtocol('\n', false);
    ASSERT_EQ(0, protocol->Assign(ConnectionTo(port)));
    {
        ReceiverFirmwareRadio radio(protocol);
        ASSERT_EQ(0, radio.StartSession(nullptr, nullptr));
        ASSERT_EQ(0, radio.EndSession(true, nullptr));
    }
    // Still the receiver's, still connected.
    EXPECT_EQ(0, protocol->SendAndCheckAck("AT", 2, 100, nullptr));
    protocol->Release();
}
