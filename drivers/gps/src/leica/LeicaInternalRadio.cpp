#include <basekit/Errors.h>
#include <cstdio>
#include <cstdlib>
#include <devcore/drivers/RadioOptions.h>
#include <gps/leica/LeicaGPSDriver.h>
#include <gps/leica/LeicaInternalRadio.h>
#include <string>

namespace LeicaGPS
{
namespace
{
constexpr int32_t kSatel = 128;
constexpr int32_t kPDL = 4;
constexpr int32_t kTrimtalk = 2;
constexpr int32_t kTrimTalk1 = 0x800000;
constexpr int32_t kTrimTalk2 = 0x1000000;
constexpr int32_t kGMSK = 1;
constexpr int32_t k4FSK = 64;
constexpr int32_t k8FSK = 256;
constexpr int32_t k16FSK = 512;
constexpr int32_t kFST = 128;

BinaryBuffer Bytes(const std::string& text)
{
    return BinaryBuffer(text.c_str(), static_cast<unsigned>(text.size()));
}

std::string Field(const ParsedMessage& reply, unsigned int index)
{
    const BinaryBuffer field = reply.Payload().GetField(index, ',');
    return std::string(field.c_char_str(), field.Size());
}
} // namespace

LeicaInternalRadio::LeicaInternalRadio(LeicaGPSDriver* driver, InternalRadio radio)
    : FirmwareInternalRadio(nullptr), m_driver(driver), m_internal_radio(radio)
{
    m_name = L"Leica Radio";
    m_com_options.m_baud_rates = 2000;
    m_com_options.m_parities = PARITY_NONE;
    m_com_options.m_data_bits = DATA_BITS_8;
    m_com_options.m_stop_bits = STOP_BITS_1;
    m_com_defaults.m_parity = PARITY_NONE;
    m_com_defaults.m_data_bits = DATA_BITS_8;
    m_com_defaults.m_stop_bits = STOP_BITS_1;
    m_com_defaults.m_flow_control = FLOW_CONTROL_NONE;
    m_com_port_options = 6;
    const int value = static_cast<int>(radio);
    if (value == 39)
        m_com_defaults.m_baud = BAUD_115200;
    else if (value == 43 || value == 44 || value == 72)
    {
        m_com_defaults.m_baud = BAUD_19200;
        m_lowest_channel = -80;
        m_highest_channel = 80;
    }
    else
        m_com_defaults.m_baud = BAUD_38400;
}

LeicaInternalRadio::~LeicaInternalRadio() = default;

bool LeicaInternalRadio::AcceptsCommand(CommandType type)
{
    switch (type)
    {
    case CMD_GET_COM_DEFAULTS:
    case CMD_GET_COM_OPTIONS:
    case CMD_GET_COM_PORT_OPTIONS:
    case CMD_GET_RADIO_OPTIONS:
    case CMD_GET_RADIO_CHANNEL:
    case CMD_SET_RADIO_CHANNEL:
    case CMD_GET_RADIO_PROTOCOL:
    case CMD_SET_RADIO_PROTOCOL:
    case CMD_GET_RADIO_MODULATION:
    case CMD_SET_RADIO_MODULATION:
    case CMD_GET_RADIO_POWER_STATUS:
    case CMD_SET_RADIO_POWER_STATUS:
    case CMD_GET_RADIO_FORWARD_ERROR_CORRECTION:
    case CMD_SET_RADIO_FORWARD_ERROR_CORRECTION:
        return true;
    case CMD_GET_RADIO_EXT_RTK_ANTENNA:
    case CMD_SET_RADIO_EXT_RTK_ANTENNA:
        return m_ext_rtk_antenna_available;
    default:
        return RadioDriver::AcceptsCommand(type);
    }
}

bool LeicaInternalRadio::UsesChannelTable(int code)
{
    m_has_channel_table = code == 18 || code == 19 || (code >= 22 && code <= 25);
    return m_has_channel_table;
}

void LeicaInternalRadio::SetProtocolFromCode(int code)
{
    static const int32_t table[9][2] = {{kSatel, k4FSK},    {kSatel, k8FSK},     {kSatel, k16FSK},
                                        {kPDL, k4FSK},      {kPDL, kGMSK},       {kPDL, kFST},
                                        {kTrimtalk, kGMSK}, {kTrimTalk1, kGMSK}, {kTrimTalk2, kGMSK}};
    if (code < 0 || code > 8)
        return;
    m_radio_protocol = table[code][0];
    m_modulation = table[code][1];
}

int LeicaInternalRadio::CodeFromProtocol() const
{
    switch (m_radio_protocol)
    {
    case kSatel:
        return m_modulation == k4FSK ? 0 : m_modulation == k8FSK ? 1 : 2;
    case kPDL:
        return m_modulation == k4FSK ? 3 : m_modulation == kGMSK ? 4 : 5;
    case kTrimtalk:
        return 6;
    case kTrimTalk1:
        return 7;
    case kTrimTalk2:
        return 8;
    default:
        return 0;
    }
}

ChannelSpacings LeicaInternalRadio::SpacingFromCode(int code)
{
    return code == 1 ? CHANNEL_SPACING_12_5KHZ : code == 2 ? CHANNEL_SPACING_20KHZ : CHANNEL_SPACING_25KHZ;
}

int LeicaInternalRadio::CodeFromSpacing(ChannelSpacings spacing)
{
    return spacing == CHANNEL_SPACING_12_5KHZ ? 1 : spacing == CHANNEL_SPACING_20KHZ ? 2 : 3;
}

void LeicaInternalRadio::SetChannelParameters(int spacing_code, int power_mw)
{
    m_channel_spacing = SpacingFromCode(spacing_code);
    m_power = static_cast<Powers>(power_mw == 100 ? 128 : power_mw == 500 ? 4096 : 8192);
}

void LeicaInternalRadio::FillProtocolOptions(RadioOptions* options)
{
    options->m_forward_error_correction = m_radio_protocol == kSatel && m_modulation == k4FSK;
    options->m_modulation_types = m_radio_protocol == kSatel ? 832 : m_radio_protocol == kPDL ? 193 : 1;
}

ErrorID LeicaInternalRadio::Initialize(StatusReport* report)
{
    if (m_driver == nullptr)
        return ErrorString(20);
    const int port = m_driver->GetRTKPortNumber();
    const std::string device =
        m_driver->GetRTKDeviceName(static_cast<RadioType>(0), m_internal_radio).c_char_str();
    ParsedMessage dcf;
    const ErrorID dcf_result =
        m_driver->QueryAndReceiveOWI(Bytes("DCF"), Bytes("0,200," + device), dcf, 5000, report);
    if (m_ext_rtk_antenna_available)
    {
        ParsedMessage ctl;
        if (m_driver->QueryAndReceiveOWI(Bytes("CTL"), Bytes("0,200,512"), ctl, m_send_timeout, report) ==
                0 &&
            dcf_result == 0)
            m_ext_rtk_antenna = std::atoi(Field(ctl, 1).c_str()) > 0;
    }
    m_driver->SetRoverRTKMode(report);
    m_driver->SetCurrentDeviceIfNecessary(report);
    int channel = 0;
    ParsedMessage dct;
    if (m_driver->QueryAndReceiveOWI(Bytes("DCT"), Bytes("0,200," + std::to_string(port)), dct, 5000,
                                     report) != 0)
        ErrorString(353);
    else if (Field(dct, 2) == "1")
    {
        channel = std::atoi(Field(dct, 3).c_str());
        m_radio_channel = channel - m_lowest_channel;
    }
    ParsedMessage cfg;
    if (m_driver->QueryAndReceiveOWI(Bytes("CFG"), Bytes("0,200,32768," + std::to_string(port)), cfg, 5000,
                                     report) == 0)
    {
        m_radio_type_code = std::atoi(Field(cfg, 1).c_str());
        m_cfg_field2 = std::atoi(Field(cfg, 2).c_str());
        if (UsesChannelTable(m_radio_type_code))
        {
            m_protocol_code = std::atoi(Field(cfg, 3).c_str());
            SetProtocolFromCode(m_protocol_code);
            m_fec_code = std::atoi(Field(cfg, 4).c_str());
            m_forward_error_correction = m_fec_code == 1;
            m_channel_count = std::atoi(Field(cfg, 5).c_str());
            if (m_channel_count > kMaxChannels)
                m_channel_count = kMaxChannels;
            if (m_channel_count < 0)
                m_channel_count = 0;
            for (int i = 0; i < m_channel_count; ++i)
            {
                const unsigned int at = 6 + 5 * static_cast<unsigned int>(i);
                Channel& entry = m_channels[i];
                entry.number = std::atoi(Field(cfg, at).c_str());
                entry.first_mhz = std::atof(Field(cfg, at + 1).c_str());
                entry.second_mhz = std::atof(Field(cfg, at + 2).c_str());
                entry.spacing = std::atoi(Field(cfg, at + 3).c_str());
                entry.power_mw = std::atoi(Field(cfg, at + 4).c_str());
                if (entry.number == channel)
                {
                    SetChannelParameters(entry.spacing, entry.power_mw);
                    m_radio_channel = i;
                }
            }
        }
    }
    return m_driver->StopRTKOnAllPorts(report);
}

std::string LeicaInternalRadio::ChannelTablePayload() const
{
    const int fec = m_radio_protocol == kSatel ? (m_forward_error_correction ? 1 : 0)
                    : m_radio_protocol == kPDL ? 1
                                               : 0;
    char head[96];
    std::snprintf(head, sizeof head, "%d,%d,%d,%d,%d,%d", 32768, m_radio_type_code, m_cfg_field2,
                  CodeFromProtocol(), fec, m_channel_count);
    std::string payload = head;
    // The whole table goes back: a table cut short would lose channels.
    for (int i = 0; i < m_channel_count; ++i)
    {
        const Channel& entry = m_channels[i];
        char text[96];
        std::snprintf(text, sizeof text, ",%d,%.5f,%.5f,%d,%d", entry.number, entry.first_mhz,
                      entry.second_mhz, entry.spacing, entry.power_mw);
        payload += text;
    }
    return payload;
}

ErrorID LeicaInternalRadio::WriteChannelTable(int spacing_code, int power_mw, StatusReport* report)
{
    if (m_radio_channel >= 0 && m_radio_channel < m_channel_count)
    {
        m_channels[m_radio_channel].spacing = spacing_code;
        m_channels[m_radio_channel].power_mw = power_mw;
    }
    return m_driver->SetAndCheckAckOWI(Bytes("CFG"), Bytes(ChannelTablePayload()), 5000, report);
}

ErrorID LeicaInternalRadio::DoEndSession(bool apply, StatusReport* report)
{
    if (!apply)
        return 0;
    if (m_driver == nullptr)
        return ErrorString(20);
    ErrorID pending = 0;
    if (m_ext_rtk_antenna_available)
        pending = m_driver->SetAndCheckAckOWI(Bytes("CTL"),
                                              Bytes(std::string("512,") + (m_ext_rtk_antenna ? "1" : "0")),
                                              m_send_timeout, report);
    const bool current_valid = m_radio_channel >= 0 && m_radio_channel < m_channel_count;
    if (m_has_channel_table)
    {
        Channel before{};
        if (current_valid)
        {
            before = m_channels[m_radio_channel];
            m_channels[m_radio_channel].spacing = CodeFromSpacing(m_channel_spacing);
            m_channels[m_radio_channel].power_mw = static_cast<int>(m_power) == 128    ? 100
                                                   : static_cast<int>(m_power) == 4096 ? 500
                                                                                       : 1000;
        }
        pending = m_driver->SetAndCheckAckOWI(Bytes("CFG"), Bytes(ChannelTablePayload()), 5000, report);
        if (pending != 0 && pending != 234)
        {
            WriteChannelTable(before.spacing, before.power_mw, report);
            pending = ErrorString(77);
        }
    }
    if (pending != 0)
        return pending;
    const int channel = m_has_channel_table && current_valid ? m_channels[m_radio_channel].number
                                                             : m_lowest_channel + m_radio_channel;
    const std::string device =
        m_driver->GetRTKDeviceName(static_cast<RadioType>(0), m_internal_radio).c_char_str();
    const std::string payload =
        std::to_string(m_driver->GetRTKPortNumber()) + "," + device + ",1," + std::to_string(channel);
    const ErrorID result = m_driver->SetAndCheckAckOWI(
        Bytes("DCT"), Bytes(payload), static_cast<int>(m_internal_radio) == 40 ? 10000 : 8000, report);
    if (result == 234)
        return result;
    return result != 0 ? ErrorString(296) : 0;
}

ErrorID LeicaInternalRadio::GetRadioOptions(RadioOptions* options)
{
    if (options == nullptr)
        return ErrorString(20);
    if (!m_has_channel_table)
    {
        for (int channel = m_lowest_channel; channel <= m_highest_channel; ++channel)
            options->AddChannel(String(std::to_string(channel).c_str()));
    }
    else
    {
        for (int i = 0; i < m_channel_count; ++i)
        {
            const double mhz = m_is_base ? m_channels[i].first_mhz : m_channels[i].second_mhz;
            if (mhz == 0)
                continue;
            char text[64];
            std::snprintf(text, sizeof text, "%d: %.4lfMHz", m_channels[i].number, mhz);
            options->AddChannel(String(text));
        }
    }
    options->m_ext_rtk_antenna = m_ext_rtk_antenna_available;
    if (m_has_channel_table)
    {
        options->m_radio_protocols = 0x1800084;
        options->m_modulation_types = 961;
        options->m_forward_error_correction = true;
        options->m_powers = 12416;
        options->m_channel_spacings = 5;
        FillProtocolOptions(options);
    }
    return 0;
}

LeicaGS14InternalRadio::LeicaGS14InternalRadio(LeicaGPSDriver* driver, InternalRadio radio)
    : LeicaInternalRadio(driver, radio)
{
    m_com_defaults.m_port = PORT_INTERNAL;
    m_com_defaults.m_baud = BAUD_115200;
    m_com_port_options = 0x8001;
    m_lowest_channel = 1;
}

LeicaGS15InternalRadio::LeicaGS15InternalRadio(LeicaGPSDriver* driver, InternalRadio radio)
    : LeicaInternalRadio(driver, radio)
{
    m_com_defaults.m_port = PORT_INTERNAL;
    m_com_port_options = 0x8002;
    m_ext_rtk_antenna_available = true;
}

GeomaxZenith25InternalRadio::GeomaxZenith25InternalRadio(LeicaGPSDriver* driver, InternalRadio radio)
    : LeicaInternalRadio(driver, radio)
{
    m_com_defaults.m_port = PORT_INTERNAL;
    m_com_defaults.m_baud = BAUD_115200;
    m_com_port_options = 0x8002;
    m_lowest_channel = 0;
}
} // namespace LeicaGPS
