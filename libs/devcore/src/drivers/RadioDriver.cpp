#include <basekit/DebugLog.h>
#include <basekit/Thread.h>
#include <cmath>
#include <cstring>
#include <devcore/PortBitMaps.h>
#include <devcore/drivers/RadioDriver.h>
#include <devcore/ports/IConnection.h>
#include <devcore/protocols/IProtocol.h>

namespace
{
// Guard time around the escape sequence: more than the one second a Hayes
// modem needs to tell "+++" from data.
constexpr unsigned long GUARD_TIME_MS = 1100;

// Records error 21 for a missing argument of a command.
ErrorID MissingArgument(const wchar_t* argument, CommandType type)
{
    return ErrorString(21, String::Format(L"%ls in RadioDriver::DoProcessCommand for %hs", argument,
                                          GetCommandTypeName(type)));
}

template <class T> ErrorID WriteOut(T* out, T value, const wchar_t* argument, CommandType type)
{
    if (out == nullptr)
        return MissingArgument(argument, type);
    *out = value;
    return 0;
}

OptionStringMap MakeMap(std::initializer_list<std::pair<const int, String>> rows)
{
    return OptionStringMap(rows);
}
} // namespace

RadioDriver::RadioDriver(IProtocol* protocol)
    : m_protocol(nullptr), m_name(L"Radio"), m_send_timeout(1000), m_session_ready(false), m_radio_mode(0),
      m_radio_configuration(2), m_radio_channel(0), m_rc_channel(0), m_station_address(0),
      m_remote_address(0), m_custom_power_index(0), m_radio_frequency(0.0), m_squelch(SQUELCH_MEDIUM),
      m_sensitivity(SENSITIVITY_LOW),
      m_power(POWER_1000MW), m_firmware_version{}, m_com_defaults{}, m_com_options{}, m_com_port_options(511),
      m_base_sn(1000), m_is_base(false), m_radio_protocol(1), m_radio_location(1), m_power_management(1),
      m_power_status(0), m_modulation(1), m_air_baud(BAUD_9600), m_idle_status(2),
      m_forward_error_correction(false), m_forward_error_correction_sel(1), m_scrambling(false),
      m_ext_rtk_antenna(false), m_channel_spacing(CHANNEL_SPACING_25KHZ), m_others_to_defaults(true),
      m_network_id(1.0), m_network_id_spectra(1.0), m_repeaters(0), m_repeater_mode(1), m_hopping_region(1),
      m_hop_table_version(1)
{
    ::Initialize(m_com_defaults);
    m_com_options = PortOptions{1, 1984, 1, 2, 1, 1};
    if (protocol != nullptr)
        AssignProtocol(protocol);
}

RadioDriver::~RadioDriver()
{
    if (m_protocol != nullptr)
        m_protocol->Release();
    m_protocol = nullptr;
}

ErrorID RadioDriver::AssignProtocol(IProtocol* protocol)
{
    if (protocol == nullptr)
        return ErrorString(21, L"prot in RadioDriver::AssignProtocol");
    if (protocol != m_protocol)
    {
        if (m_protocol != nullptr)
            m_protocol->Release();
        m_protocol = protocol;
    }
    return 0;
}

// ---------------------------------------------------------------------------
// Session

ErrorID RadioDriver::StartSession(IConnection* connection, StatusReport* report)
{
    if (connection == nullptr)
        return ErrorString(21, L"conn in RadioDriver::StartSession");
    ErrorID opened = 0;
    if (!connection->IsOpen())
        opened = connection->Open(report);
    // The connection is handed over whatever the open gave, so that it is
    // released with the protocol and never left behind.
    ErrorID result = Assign(connection);
    if (opened != 0)
        return opened;
    if (result != 0)
        return result;
    if (AcceptsCommand(CMD_ESTABLISH_LINK))
    {
        result = EstablishLink(report);
        if (result == 234)
            return result;
        // A failed link test is shown but does not stop the session: some
        // radios answer their configuration commands without it.
        if (result != 0 && result != 29)
            g_errors->ReportAndFlushErrors();
    }
    return Initialize(report);
}

ErrorID RadioDriver::EndSession(bool apply, StatusReport* report)
{
    const ErrorID result = DoEndSession(apply, report);
    if (m_protocol != nullptr)
        m_protocol->DeleteConnection();
    return result;
}

// ---------------------------------------------------------------------------
// IDriver

void RadioDriver::Release()
{
    delete this;
}

ErrorID RadioDriver::Assign(IConnection*& connection)
{
    if (connection == nullptr)
        return ErrorString(21, L"con in RadioDriver::Assign");
    if (m_protocol == nullptr)
        return ErrorString(21, L"m_protocol in RadioDriver::Assign");
    return m_protocol->Assign(connection);
}

ErrorID RadioDriver::EstablishLink(StatusReport*)
{
    return ErrorString(29);
}

ErrorID RadioDriver::Ping(StatusReport*)
{
    return ErrorString(29);
}

ErrorID RadioDriver::SetBaud(unsigned long)
{
    return ErrorString(29);
}

String RadioDriver::GetName()
{
    return m_name;
}

String RadioDriver::GetType()
{
    return String();
}

bool RadioDriver::AcceptsCommand(CommandType type)
{
    return type == CMD_SET_AS_BASE || type == CMD_SET_AS_ROVER;
}

ErrorID RadioDriver::ProcessCommandArguments(CommandType type, const CommandArgument* list)
{
    const unsigned long start = Uclock();
    if (g_debug->IsDebugLoggingOn(RADIO))
        g_debug->WriteDebugComment(RADIO, "RadioDriver::ProcessCommand action %s, ticks %u",
                                   GetCommandTypeName(type), static_cast<unsigned>(start));
    const ErrorID result = DoProcessCommand(type, list);
    if (g_debug->IsDebugLoggingOn(RADIO))
        g_debug->WriteDebugComment(RADIO, "RadioDriver::ProcessCommand action %s, elapsed:%u",
                                   GetCommandTypeName(type), static_cast<unsigned>(Uclock() - start));
    return result;
}

ErrorID RadioDriver::Send(const void* data, unsigned int length, unsigned long timeout, StatusReport* report)
{
    if (m_protocol == nullptr)
        return ErrorString(21, L"m_protocol in RadioDriver::Send");
    return m_protocol->SendRaw(data, length, timeout, report);
}

ErrorID RadioDriver::Receive(void* buffer, unsigned int size, unsigned int& received, unsigned long timeout,
                             StatusReport* report)
{
    received = 0;
    if (m_protocol == nullptr)
        return ErrorString(21, L"m_protocol in RadioDriver::Receive");
    return m_protocol->Receive(buffer, size, received, timeout, report);
}

ErrorID RadioDriver::GetPassThruData(void*, unsigned int, unsigned int& received, unsigned long,
                                     StatusReport*)
{
    received = 0;
    return ErrorString(29);
}

ErrorID RadioDriver::SendPassThruData(const void*, unsigned int, unsigned long, StatusReport*)
{
    return ErrorString(29);
}

ErrorID RadioDriver::InitPassThru(StatusReport*)
{
    return ErrorString(29);
}

ErrorID RadioDriver::StopPassThru(StatusReport*)
{
    return 0;
}

ErrorID RadioDriver::ClearPassThru()
{
    return 0;
}

// ---------------------------------------------------------------------------
// Commands

ErrorID RadioDriver::DoProcessCommand(CommandType type, const CommandArgument* list)
{
    CriticalSectionLocker lock(m_lock);
    CommandArgumentReader args(list);

#define RADIO_INT_PAIR(GET, SET, member)                                                                     \
    case GET:                                                                                                \
        return WriteOut<int32_t>(args.Next<int32_t*>(), static_cast<int32_t>(member), L"" #member, type);    \
    case SET:                                                                                                \
        member = static_cast<decltype(member)>(args.Next<int32_t>());                                        \
        return 0;
#define RADIO_DOUBLE_PAIR(GET, SET, member)                                                                  \
    case GET:                                                                                                \
        return WriteOut<double>(args.Next<double*>(), member, L"" #member, type);                            \
    case SET:                                                                                                \
        member = args.Next<double>();                                                                        \
        return 0;

    switch (type)
    {
        RADIO_INT_PAIR(CMD_GET_RADIO_MODE, CMD_SET_RADIO_MODE, m_radio_mode)
        RADIO_INT_PAIR(CMD_GET_RADIO_CONFIGURATION, CMD_SET_RADIO_CONFIGURATION, m_radio_configuration)
        RADIO_INT_PAIR(CMD_GET_RADIO_CHANNEL, CMD_SET_RADIO_CHANNEL, m_radio_channel)
        RADIO_INT_PAIR(CMD_GET_RC_CHANNEL, CMD_SET_RC_CHANNEL, m_rc_channel)
        RADIO_DOUBLE_PAIR(CMD_GET_RADIO_FREQUENCY, CMD_SET_RADIO_FREQUENCY, m_radio_frequency)
        RADIO_INT_PAIR(CMD_GET_CUSTOM_POWER, CMD_SET_CUSTOM_POWER, m_custom_power_index)
        RADIO_INT_PAIR(CMD_GET_RADIO_SQUELCH, CMD_SET_RADIO_SQUELCH, m_squelch)
        RADIO_INT_PAIR(CMD_GET_RADIO_SENSITIVITY, CMD_SET_RADIO_SENSITIVITY, m_sensitivity)
        RADIO_INT_PAIR(CMD_GET_RADIO_AIR_BAUD, CMD_SET_RADIO_AIR_BAUD, m_air_baud)
        RADIO_INT_PAIR(CMD_GET_RADIO_POWER, CMD_SET_RADIO_POWER, m_power)
        RADIO_INT_PAIR(CMD_GET_RADIO_BASE_SN, CMD_SET_RADIO_BASE_SN, m_base_sn)
        RADIO_INT_PAIR(CMD_GET_RADIO_STATIONADR, CMD_SET_RADIO_STATIONADR, m_station_address)
        RADIO_INT_PAIR(CMD_GET_RADIO_REMOTEADR, CMD_SET_RADIO_REMOTEADR, m_remote_address)
        RADIO_INT_PAIR(CMD_GET_RADIO_PROTOCOL, CMD_SET_RADIO_PROTOCOL, m_radio_protocol)
        RADIO_INT_PAIR(CMD_GET_RADIO_LOCATION, CMD_SET_RADIO_LOCATION, m_radio_location)
        RADIO_INT_PAIR(CMD_GET_RADIO_MODULATION, CMD_SET_RADIO_MODULATION, m_modulation)
        RADIO_INT_PAIR(CMD_GET_RADIO_POWER_MAN, CMD_SET_RADIO_POWER_MAN, m_power_management)
        RADIO_INT_PAIR(CMD_GET_RADIO_POWER_STATUS, CMD_SET_RADIO_POWER_STATUS, m_power_status)
        RADIO_INT_PAIR(CMD_GET_RADIO_IDLE_STATUS, CMD_SET_RADIO_IDLE_STATUS, m_idle_status)
        RADIO_DOUBLE_PAIR(CMD_GET_RADIO_NETWORK_ID, CMD_SET_RADIO_NETWORK_ID, m_network_id)
        RADIO_DOUBLE_PAIR(CMD_GET_RADIO_NETWORK_ID_SPECTRA, CMD_SET_RADIO_NETWORK_ID_SPECTRA,
                          m_network_id_spectra)
        RADIO_INT_PAIR(CMD_GET_RADIO_FORWARD_ERROR_CORRECTION_SEL, CMD_SET_RADIO_FORWARD_ERROR_CORRECTION_SEL,
                       m_forward_error_correction_sel)
        RADIO_INT_PAIR(CMD_GET_RADIO_CHANNEL_SPACING, CMD_SET_RADIO_CHANNEL_SPACING, m_channel_spacing)
        RADIO_INT_PAIR(CMD_GET_RADIO_REPEATERS, CMD_SET_RADIO_REPEATERS, m_repeaters)
        RADIO_INT_PAIR(CMD_GET_RADIO_REPEATER_MODE, CMD_SET_RADIO_REPEATER_MODE, m_repeater_mode)
        RADIO_INT_PAIR(CMD_GET_RADIO_HOPPING_REGION, CMD_SET_RADIO_HOPPING_REGION, m_hopping_region)
#undef RADIO_INT_PAIR
#undef RADIO_DOUBLE_PAIR

    case CMD_GET_RADIO_FORWARD_ERROR_CORRECTION:
        return WriteOut<bool>(args.Next<bool*>(), m_forward_error_correction, L"m_forward_error_correction",
                              type);
    case CMD_SET_RADIO_FORWARD_ERROR_CORRECTION:
        m_forward_error_correction = args.Next<intptr_t>() > 0;
        return 0;
    case CMD_GET_RADIO_SCRAMBLING:
        return WriteOut<bool>(args.Next<bool*>(), m_scrambling, L"m_scrambling", type);
    case CMD_SET_RADIO_SCRAMBLING:
        m_scrambling = args.Next<intptr_t>() > 0;
        return 0;
    case CMD_GET_RADIO_EXT_RTK_ANTENNA:
        return WriteOut<bool>(args.Next<bool*>(), m_ext_rtk_antenna, L"m_ext_rtk_antenna", type);
    case CMD_SET_RADIO_EXT_RTK_ANTENNA:
        m_ext_rtk_antenna = args.Next<intptr_t>() == 1;
        return 0;
    case CMD_GET_OTHERS_TO_DEFAULTS:
        return WriteOut<bool>(args.Next<bool*>(), m_others_to_defaults, L"m_others_to_defaults", type);
    case CMD_SET_OTHERS_TO_DEFAULTS:
        m_others_to_defaults = args.Next<intptr_t>() == 1;
        return 0;
    case CMD_GET_RADIO_HOPPING_TABLE:
        if (m_hop_table_version == 0)
            return ErrorString(
                21, L"m_hop_table_version in RadioDriver::DoProcessCommand for CMD_GET_RADIO_HOPPING_TABLE");
        return WriteOut<int32_t>(args.Next<int32_t*>(), m_hop_table_version, L"m_hop_table_version", type);
    case CMD_SET_RADIO_HOPPING_TABLE:
        m_hop_table_version = args.Next<int32_t>();
        return 0;

    case CMD_GET_COM_DEFAULTS:
        return WriteOut<PortSettings>(args.Next<PortSettings*>(), m_com_defaults, L"settings", type);
    case CMD_GET_COM_OPTIONS:
        return WriteOut<PortOptions>(args.Next<PortOptions*>(), m_com_options, L"options", type);
    case CMD_GET_COM_PORT_OPTIONS:
        return WriteOut<int32_t>(args.Next<int32_t*>(), m_com_port_options, L"ports", type);
    case CMD_GET_FIRMWARE_VERSION:
    {
        // The caller's buffer holds RADIO_FIRMWARE_VERSION_LENGTH + 1 bytes.
        char* out = args.Next<char*>();
        if (out == nullptr)
            return MissingArgument(L"version", type);
        const size_t length = ::strnlen(m_firmware_version, RADIO_FIRMWARE_VERSION_LENGTH);
        std::memcpy(out, m_firmware_version, length);
        out[length] = 0;
        return 0;
    }
    case CMD_IS_BASE:
        return WriteOut<bool>(args.Next<bool*>(), m_is_base, L"is_base", type);
    case CMD_SET_AS_BASE:
        m_is_base = true;
        return 0;
    case CMD_SET_AS_ROVER:
        m_is_base = false;
        return 0;
    case CMD_SET_BAUD:
        return SetBaud(args.Next<unsigned long>());
    case CMD_GET_RADIO_OPTIONS:
        return GetRadioOptions(args.Next<RadioOptions*>());
    case CMD_GET_ADVANCED_RADIO_OPTIONS:
        return GetAdvancedRadioOptions(args.Next<RadioOptions*>());
    case CMD_GET_ADVANCED_RADIO_SETTINGS:
        return GetAdvancedRadioSettings(args.Next<StatusReport*>());
    case CMD_SET_ADVANCED_RADIO_SETTINGS:
    {
        const bool apply = args.Next<intptr_t>() == 1;
        return SetAdvancedRadioSettings(apply, args.Next<StatusReport*>());
    }
    case CMD_REFRESH_CHANNEL_LIST:
        return RefreshChannelList(args.Next<StatusReport*>());
    case CMD_SET_RADIO_FREQ_TABLE:
    {
        const StringList* table = args.Next<const StringList*>();
        if (table == nullptr)
            return MissingArgument(L"table", type);
        return SetRadioFrequencyTable(table, args.Next<StatusReport*>());
    }
    case CMD_GET_PRESET_CONFIG_DATA:
    {
        const String* mode = args.Next<const String*>();
        String* out = args.Next<String*>();
        if (mode == nullptr)
            return MissingArgument(L"mode", type);
        if (out == nullptr)
            return MissingArgument(L"out", type);
        return GetPresetConfigurationString(mode, out);
    }
    case CMD_GET_PROTOCOL_CONFIG_DATA:
    {
        const String* protocol = args.Next<const String*>();
        String* out = args.Next<String*>();
        if (protocol == nullptr)
            return MissingArgument(L"protocol", type);
        if (out == nullptr)
            return MissingArgument(L"out", type);
        return GetProtocolConfigurationString(protocol, out);
    }
    default:
        return ErrorString(29);
    }
}

// ---------------------------------------------------------------------------
// Operations a concrete radio offers

ErrorID RadioDriver::GetRadioOptions(RadioOptions*)
{
    return ErrorString(29);
}

ErrorID RadioDriver::GetAdvancedRadioOptions(RadioOptions*)
{
    return ErrorString(29);
}

ErrorID RadioDriver::GetAdvancedRadioSettings(StatusReport*)
{
    return ErrorString(29);
}

ErrorID RadioDriver::SetAdvancedRadioSettings(bool, StatusReport*)
{
    return ErrorString(29);
}

ErrorID RadioDriver::RefreshChannelList(StatusReport*)
{
    return ErrorString(29);
}

ErrorID RadioDriver::GetPresetConfigurationString(const String*, String*)
{
    return ErrorString(29);
}

ErrorID RadioDriver::GetProtocolConfigurationString(const String*, String*)
{
    return ErrorString(29);
}

ErrorID RadioDriver::SetRadioFrequencyTable(const StringList*, StatusReport*)
{
    return ErrorString(29);
}

// ---------------------------------------------------------------------------
// Shared steps

ErrorID RadioDriver::SendSoftBreak(StatusReport* report)
{
    if (m_protocol == nullptr)
        return ErrorString(47);
    Usleep(GUARD_TIME_MS);
    ErrorID result = 0;
    if (CheckUserCancelled(report, result))
        return 234;
    result = m_protocol->SendRaw("+++", 3, m_send_timeout, report);
    if (result == 234)
        return result;
    Usleep(GUARD_TIME_MS);
    return result;
}

ErrorID RadioDriver::SendSilence(StatusReport* report)
{
    if (m_protocol == nullptr)
        return ErrorString(47);
    Usleep(GUARD_TIME_MS);
    ErrorID result = 0;
    if (CheckUserCancelled(report, result))
        return 234;
    const unsigned char zero = 0;
    for (int i = 0; i < 3; ++i)
        result = m_protocol->SendRaw(&zero, 1, m_send_timeout, nullptr);
    if (result == 234)
        return result;
    Usleep(GUARD_TIME_MS);
    return result;
}

ErrorID RadioDriver::SendSimpleCommands(const char* const* commands, StatusReport* report)
{
    if (m_protocol == nullptr)
        return ErrorString(47);
    if (commands == nullptr)
        return 0;
    ErrorID last_failure = 0;
    for (const char* const* command = commands; *command != nullptr; ++command)
    {
        const ErrorID result = m_protocol->SendAndCheckAck(
            *command, static_cast<unsigned int>(std::strlen(*command)), m_send_timeout, report);
        if (result == 234)
            return result;
        if (result != 0)
            last_failure = result;
    }
    return last_failure;
}

// ---------------------------------------------------------------------------
// Unit conversions

int RadioDriver::PowersToMW(Powers power)
{
    switch (static_cast<uint32_t>(power))
    {
    case 1:
        return 0;
    case 2:
        return 1;
    case 4:
        return 10;
    case 8:
        return 20;
    case 16:
        return 30;
    case 32:
        return 40;
    case 64:
        return 50;
    case 128:
        return 100;
    case 256:
        return 200;
    case 512:
        return 250;
    case 1024:
        return 300;
    case 2048:
        return 320;
    case 4096:
        return 500;
    case 0x4000:
        return 2000;
    case 0x8000:
        return 5000;
    case 0x10000:
        return 10000;
    case 0x20000:
        return 15000;
    case 0x40000:
        return 20000;
    case 0x80000:
        return 30000;
    case 0x100000:
        return 35000;
    case 0x200000:
        return 4000;
    case 0x4000000:
        return 125;
    case 0x8000000:
        return 160;
    case 0x10000000:
        return 400;
    case 0x20000000:
        return 630;
    case 0x40000000:
        return 800;
    default:
        return 1000;
    }
}

Powers RadioDriver::MWToPowers(int milliwatts)
{
    static const struct
    {
        int mw;
        uint32_t power;
    } thresholds[] = {{35000, 0x100000}, {30000, 0x80000},
                      {20000, 0x40000},  {15000, 0x20000},
                      {10000, 0x10000},  {5000, 0x8000},
                      {4000, 0x200000},  {2000, 0x4000},
                      {1000, 8192},      {800, 0x40000000},
                      {630, 0x20000000}, {500, 4096},
                      {400, 0x10000000}, {320, 2048},
                      {300, 1024},       {250, 512},
                      {200, 256},        {160, 0x8000000},
                      {125, 0x4000000},  {100, 128},
                      {50, 64},          {40, 32},
                      {30, 16},          {20, 8},
                      {10, 4},           {1, 2}};
    if (milliwatts < 0)
        return POWER_1000MW;
    for (const auto& t : thresholds)
        if (milliwatts >= t.mw)
            return static_cast<Powers>(t.power);
    return POWER_OFF;
}

Powers RadioDriver::WattsToPowers(int watts)
{
    if (watts > 34)
        return static_cast<Powers>(0x100000);
    if (watts >= 30)
        return static_cast<Powers>(0x80000);
    if (watts >= 20)
        return static_cast<Powers>(0x40000);
    if (watts > 14)
        return static_cast<Powers>(0x20000);
    if (watts > 9)
        return static_cast<Powers>(0x10000);
    if (watts > 4)
        return static_cast<Powers>(0x8000);
    if (watts > 3)
        return static_cast<Powers>(0x200000);
    if (watts < 2)
        return POWER_1000MW;
    return POWER_2000MW;
}

int RadioDriver::PowersToDBm(Powers power)
{
    const int mw = PowersToMW(power);
    if (mw <= 0)
        return 0; // "Off" has no dBm value; converting minus infinity would be undefined
    return static_cast<int>(10.0 * std::log10(static_cast<double>(mw)) + 0.5);
}

Powers RadioDriver::DBmToPowers(int dbm)
{
    return MWToPowers(static_cast<int>(std::pow(10.0, dbm * 0.1) + 0.5));
}

Squelches RadioDriver::DBmToSquelch(int dbm)
{
    if (dbm >= -97)
        return SQUELCH_MAXIMUM;
    if (dbm >= -106)
        return SQUELCH_HIGH;
    if (dbm >= -113)
        return SQUELCH_MEDIUM;
    if (dbm < -116)
        return SQUELCH_OFF;
    return SQUELCH_LOW;
}

int RadioDriver::SquelchToDBm(Squelches squelch)
{
    switch (squelch)
    {
    case SQUELCH_MEDIUM:
        return -110;
    case SQUELCH_HIGH:
        return -104;
    case SQUELCH_MAXIMUM:
        return -80;
    case SQUELCH_LOW:
        return -116;
    default:
        return -118;
    }
}

Squelches RadioDriver::SensitivityToSquelch(Sensitivities sensitivity)
{
    switch (static_cast<int32_t>(sensitivity))
    {
    case 1:
        return SQUELCH_MAXIMUM;
    case 2:
        return SQUELCH_HIGH;
    case 4:
        return SQUELCH_MEDIUM;
    case 16:
        return SQUELCH_OFF;
    default:
        return SQUELCH_LOW;
    }
}

double RadioDriver::ChannelSpacingTokHz(ChannelSpacings spacing)
{
    switch (spacing)
    {
    case CHANNEL_SPACING_6_25KHZ:
        return 6.25;
    case CHANNEL_SPACING_12_5KHZ:
        return 12.5;
    case CHANNEL_SPACING_20KHZ:
        return 20.0;
    default:
        return 25.0;
    }
}

ChannelSpacings RadioDriver::kHzToChannelSpacing(double khz)
{
    if (khz >= 25.0)
        return CHANNEL_SPACING_25KHZ;
    if (khz >= 20.0)
        return CHANNEL_SPACING_20KHZ;
    if (khz >= 12.5)
        return CHANNEL_SPACING_12_5KHZ;
    if (khz >= 6.25)
        return CHANNEL_SPACING_6_25KHZ;
    return CHANNEL_SPACING_25KHZ;
}

double RadioDriver::ChannelSpacingToMHz(ChannelSpacings spacing)
{
    return ChannelSpacingTokHz(spacing) * 0.001;
}

// ---------------------------------------------------------------------------
// Free functions

int SubsetIndexToIndex(unsigned mask, unsigned base, int n)
{
    int index = -1;
    int seen = 0;
    for (int bit = 0; bit < 32; ++bit)
    {
        if ((mask & (1u << bit)) == 0)
            continue;
        if (seen == n)
        {
            index = bit;
            break;
        }
        ++seen;
    }
    return index - BitToIndex(base);
}

DataBits GetDataBitsFromInt(int bits)
{
    return bits == 7 ? DATA_BITS_7 : DATA_BITS_8;
}

BaudRate GetBaudRateFromLong(unsigned long baud)
{
    return static_cast<BaudRate>(MapBaudNumToBaudBitEncodedInt(baud));
}

OptionStringMap& GetRadioModeStringMap(bool)
{
    static OptionStringMap map = MakeMap({{1, L"SLOW"},
                                          {2, L"SLOW2"},
                                          {4, L"FAST"},
                                          {8, L"FAST+R"},
                                          {16, L"PC1 (FEC On)"},
                                          {32, L"PC2 (FEC On)"},
                                          {64, L"PC3 (FEC Off)"},
                                          {128, L"PC4 (FEC Off)"},
                                          {256, L"HGPS"},
                                          {512, L"USER"},
                                          {1024, L"PC5 (FEC On)"},
                                          {2048, L"PC6 (FEC Off)"},
                                          {4096, L"TRIMTALK1"},
                                          {8192, L"TRIMTALK2"}});
    return map;
}

OptionStringMap& GetSquelchesStringMap(bool)
{
    static OptionStringMap map =
        MakeMap({{1, L"Off (No Filtering)"}, {2, L"Low"}, {4, L"Medium"}, {8, L"High"}, {16, L"Maximum"}});
    return map;
}

OptionStringMap& GetPowerManagementSchemesStringMap(bool)
{
    static OptionStringMap map = MakeMap({{1, L"Automatic"}, {2, L"Manual"}});
    return map;
}

OptionStringMap& GetModulationTypesStringMap(bool)
{
    static OptionStringMap map = MakeMap({{1, L"GMSK"},
                                          {2, L"FSK"},
                                          {4, L"DBPSK"},
                                          {8, L"DQPSK"},
                                          {16, L"D8PSK"},
                                          {32, L"D16QAM"},
                                          {64, L"4FSK"},
                                          {128, L"FST"},
                                          {256, L"8FSK"},
                                          {512, L"16FSK"}});
    return map;
}

OptionStringMap& GetPowersStringMap(bool)
{
    static OptionStringMap map = MakeMap({{1, L"Off"},
                                          {2, L"1 mW"},
                                          {4, L"10 mW"},
                                          {8, L"20 mW"},
                                          {16, L"30 mW"},
                                          {32, L"40 mW"},
                                          {64, L"50 mW"},
                                          {128, L"100 mW"},
                                          {256, L"200 mW"},
                                          {512, L"250 mW"},
                                          {1024, L"300 mW"},
                                          {2048, L"320 mW"},
                                          {4096, L"500 mW"},
                                          {8192, L"1000 mW"},
                                          {0x4000, L"2000 mW"},
                                          {0x8000, L"5 Watts"},
                                          {0x10000, L"10 Watts"},
                                          {0x20000, L"15 Watts"},
                                          {0x40000, L"20 Watts"},
                                          {0x80000, L"30 Watts"},
                                          {0x100000, L"35 Watts"},
                                          {0x200000, L"4 Watts"},
                                          {0x800000, L"Low"},
                                          {0x1000000, L"Medium"},
                                          {0x2000000, L"High"}});
    return map;
}

OptionStringMap& GetRadioProtocolStringMap(bool ui)
{
    static OptionStringMap ui_map = MakeMap({{1, L"Simplex"},
                                             {2, L"Trimtalk"},
                                             {4, L"PDL w/ EOT"},
                                             {8, L"FH915"},
                                             {16, L"FH915 Ext"},
                                             {32, L"Transparent"},
                                             {64, L"DSNP"},
                                             {128, L"SATEL"},
                                             {256, L"CHC"},
                                             {512, L"TrimMarkII/IIe"},
                                             {1024, L"TRIMMARK3"},
                                             {2048, L"TT450S"},
                                             {4096, L"Transparent FST"},
                                             {8192, L"Pacific Crest GMSK"},
                                             {0x4000, L"Pacific Crest 4-FSK"},
                                             {0x8000, L"Simplex Repeater"},
                                             {0x10000, L"Trimtalk Repeater"},
                                             {0x20000, L"PDL w/ EOT Repeater"},
                                             {0x40000, L"U-Link"},
                                             {0x80000, L"South"},
                                             {0x100000, L"Mac"},
                                             {0x200000, L"PC1"},
                                             {0x400000, L"PC5"},
                                             {0x800000, L"TrimTalk1"},
                                             {0x1000000, L"TrimTalk2"},
                                             {0x2000000, L"HiTarget"},
                                             {0x4000000, L"900M Hopping"},
                                             {0x8000000, L"Geo FHSS"},
                                             {0x10000000, L"HZSZ"},
                                             {0x20000000, L"Freewave 900M"}});
    static OptionStringMap file_map = []
    {
        OptionStringMap map = ui_map;
        map[0x2000000] = L"Hi-Target";
        return map;
    }();
    return ui ? ui_map : file_map;
}

OptionStringMap& GetRadioLocationStringMap(bool)
{
    static OptionStringMap map = MakeMap({{1, L"North America"}, {2, L"Australia"}, {4, L"New Zealand"}});
    return map;
}

OptionStringMap& GetChannelSpacingsStringMap(bool)
{
    static OptionStringMap map = []
    {
        OptionStringMap m;
        for (ChannelSpacings spacing :
             {CHANNEL_SPACING_6_25KHZ, CHANNEL_SPACING_12_5KHZ, CHANNEL_SPACING_20KHZ, CHANNEL_SPACING_25KHZ})
            m[spacing] = String::Format(L"%.02f kHz", RadioDriver::ChannelSpacingTokHz(spacing));
        return m;
    }();
    return map;
}
