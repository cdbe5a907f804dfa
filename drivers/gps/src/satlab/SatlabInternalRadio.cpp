#include <cstdlib>
#include <devcore/drivers/RadioOptions.h>
#include <devcore/ports/IConnection.h>
#include <devcore/protocols/Protocol.h>
#include <gps/satlab/SatlabGPSDriver.h>
#include <gps/satlab/SatlabInternalRadio.h>
#include <string>

namespace SatlabGPS
{
namespace
{
constexpr int32_t kLow = 0x800000;
constexpr int32_t kMedium = 0x1000000;
constexpr int32_t kHigh = 0x2000000;
constexpr int32_t kHiTarget = 0x2000000;
constexpr int32_t kSouth = 0x80000;
constexpr int32_t kCHC = 256;
constexpr int32_t kSatel = 128;

BinaryBuffer Words(const std::string& text)
{
    return BinaryBuffer(text.c_str(), static_cast<unsigned>(text.size()));
}

std::string Field(const ParsedMessage& reply, unsigned int index)
{
    const BinaryBuffer field = reply.Payload().GetField(index, ' ');
    std::string text(field.c_char_str(), field.Size());
    while (!text.empty() && (text.back() == '#' || text.back() == '\r' || text.back() == '\n'))
        text.pop_back();
    return text;
}

bool IsSatelM3(const String& model)
{
    return model == String(L"SATEL_M3_TR3");
}
} // namespace

SatlabInternalRadio::SatlabInternalRadio(SatlabGPSDriver* driver)
    : RadioDriver(new Protocol(String(L"DoNothingProtocol"))), m_driver(driver)
{
}

SatlabInternalRadio::~SatlabInternalRadio() = default;

bool SatlabInternalRadio::AcceptsCommand(CommandType type)
{
    switch (type)
    {
    case CMD_SET_AS_BASE:
    case CMD_SET_AS_ROVER:
    case CMD_GET_RADIO_OPTIONS:
    case CMD_GET_RADIO_CHANNEL:
    case CMD_SET_RADIO_CHANNEL:
    case CMD_SET_RADIO_FREQUENCY:
    case CMD_GET_RADIO_AIR_BAUD:
    case CMD_SET_RADIO_AIR_BAUD:
    case CMD_GET_RADIO_PROTOCOL:
    case CMD_SET_RADIO_PROTOCOL:
    case CMD_GET_RADIO_MODULATION:
    case CMD_SET_RADIO_MODULATION:
    case CMD_GET_RADIO_FORWARD_ERROR_CORRECTION:
    case CMD_SET_RADIO_FORWARD_ERROR_CORRECTION:
        return true;
    default:
        return RadioDriver::AcceptsCommand(type);
    }
}

ErrorID SatlabInternalRadio::StartSession(IConnection* connection, StatusReport* report)
{
    if (connection != nullptr)
        connection->Release();
    return Initialize(report);
}

int32_t SatlabInternalRadio::ProtocolFromCode(int code)
{
    switch (code)
    {
    case 1:
        m_air_baud = BAUD_19200;
        return kHiTarget;
    case 2:
        m_air_baud = BAUD_9600;
        return kHiTarget;
    case 3:
        return 2048;
    case 4:
        return 1024;
    case 5:
        return 32;
    case 6:
        return 4096;
    case 7:
        return 8192;
    case 8:
        return 0x4000;
    case 10:
        m_air_baud = BAUD_19200;
        return kSouth;
    case 11:
        m_air_baud = BAUD_9600;
        return kSouth;
    case 12:
        m_air_baud = BAUD_19200;
        return kCHC;
    case 13:
        m_air_baud = BAUD_9600;
        return kCHC;
    default:
        return kSatel;
    }
}

int SatlabInternalRadio::CodeFromProtocol(int32_t protocol)
{
    const bool fast = m_air_baud == BAUD_19200;
    switch (protocol)
    {
    case kHiTarget:
        return fast ? 1 : 2;
    case 2048:
        return 3;
    case 1024:
        return 4;
    case 32:
        return 5;
    case 4096:
        return 6;
    case 8192:
        return 7;
    case 0x4000:
        return 8;
    case kSouth:
        return fast ? 10 : 11;
    case kCHC:
        return fast ? 12 : 13;
    default:
        return 9;
    }
}

ErrorID SatlabInternalRadio::Initialize(StatusReport* report)
{
    if (m_driver == nullptr)
        return 29;
    String mode;
    if (m_driver->GetReceiverMode(mode, report) == 0 && m_is_base && mode != String(L"BASE"))
        m_driver->SetAndCheckAck(Words("MODE"), Words("BASE"), m_send_timeout, report);
    m_driver->GetRadioType(m_radio_model, report);
    const bool satel = IsSatelM3(m_radio_model);
    m_first_channel = satel ? 1 : 0;
    m_channel_count = satel ? 40 : 116;

    ParsedMessage reply;
    if (m_driver->SendAndReceive(Words("DLK"), Words("UHF"), reply, m_query_timeout, report) == 0)
    {
        if (Field(reply, 0) != "UHF")
            return ErrorString(31);
        m_radio_channel = std::atoi(Field(reply, 1).c_str()) - m_first_channel;
        m_radio_protocol = ProtocolFromCode(std::atoi(Field(reply, 2).c_str()));
        unsigned int next = 3;
        if (m_is_base)
        {
            const std::string power = Field(reply, next++);
            m_power = static_cast<Powers>(power == "HIGH" ? kHigh : power == "MID" ? kMedium : kLow);
        }
        m_forward_error_correction = Field(reply, next) != "OFF";
    }

    if (!m_channels_read)
    {
        m_channels_read = true;
        m_channels.clear();
        const int last = satel ? 40 : 115;
        for (int channel = m_first_channel;
             channel <= last && static_cast<int>(m_channels.size()) < m_channel_count; ++channel)
        {
            ParsedMessage frequency;
            const ErrorID result = m_driver->SendAndReceive(
                Words("CFG"), Words("FRQ " + std::to_string(channel)), frequency, m_query_timeout, report);
            // A receiver that does not answer is not asked for every further
            // channel; a refused channel is only left out.
            if (result == 4 || result == 234)
                break;
            if (result != 0)
                continue;
            // "FRQ", the channel, the frequency in MHz and the spacing in kHz.
            const double mhz = std::atof(Field(frequency, 2).c_str());
            if (channel - m_first_channel == m_radio_channel)
                m_channel_spacing =
                    Field(frequency, 3) == "25.0000" ? CHANNEL_SPACING_25KHZ : CHANNEL_SPACING_12_5KHZ;
            char text[64];
            std::snprintf(text, sizeof text, "%d: %.4lf", channel, mhz);
            m_channels.push_back(String(text));
        }
        g_errors->FlushErrors();
    }
    return 0;
}

ErrorID SatlabInternalRadio::WriteFrequency(StatusReport* report)
{
    if (m_driver == nullptr)
        return 29;
    // The channel as the receiver numbers it.
    const int channel = m_first_channel + m_radio_channel;
    ParsedMessage reply;
    ErrorID result = m_driver->SendAndReceive(Words("CFG"), Words("FRQ " + std::to_string(channel)), reply,
                                              m_query_timeout, report);
    if (result != 0)
        return result;
    const double read = std::atof(Field(reply, 2).c_str());
    const ChannelSpacings spacing =
        Field(reply, 3) == "25.0000" ? CHANNEL_SPACING_25KHZ : CHANNEL_SPACING_12_5KHZ;
    if ((m_radio_frequency != 0.0 && m_radio_frequency != read) || m_channel_spacing != spacing)
    {
        char arguments[96];
        std::snprintf(arguments, sizeof arguments, "FRQ %d %.4lf %.4lf", channel,
                      m_radio_frequency != 0.0 ? m_radio_frequency : read,
                      m_channel_spacing == CHANNEL_SPACING_25KHZ ? 25.0 : 12.5);
        result = m_driver->SetAndCheckAck(Words("CFG"), Words(arguments), m_send_timeout, report);
    }
    return result;
}

ErrorID SatlabInternalRadio::DoEndSession(bool apply, StatusReport* report)
{
    if (!apply)
        return 0;
    if (m_driver == nullptr)
        return 29;
    const char* power = "AUTO";
    if (m_is_base)
        power = m_power == kHigh ? "HIGH" : m_power == kMedium ? "MID" : "LOW";
    const int code = CodeFromProtocol(m_radio_protocol);
    WriteFrequency(report);
    const char* fec = m_radio_protocol == kSatel && m_forward_error_correction ? "ON" : "OFF";
    const char* mode = m_is_base ? "OFF" : "AUTO";
    char arguments[96];
    std::snprintf(arguments, sizeof arguments, "UHF %d %d %s %s %s", m_first_channel + m_radio_channel, code,
                  power, fec, mode);
    return m_driver->SetAndCheckAck(Words("DLK"), Words(arguments), 2000, report);
}

void SatlabInternalRadio::FillProtocolOptions(RadioOptions* options)
{
    const bool selectable_baud =
        m_radio_protocol == kHiTarget || m_radio_protocol == kSouth || m_radio_protocol == kCHC;
    options->m_air_bauds = selectable_baud ? 192 : 0;
    options->m_forward_error_correction = m_radio_protocol == kSatel;
}

void SatlabInternalRadio::AddChannels(RadioOptions* options)
{
    for (const String& channel : m_channels)
        options->AddChannel(channel);
}

ErrorID SatlabInternalRadio::GetRadioOptions(RadioOptions* options)
{
    if (options == nullptr)
        return ErrorString(20);
    if (m_is_base)
        options->m_powers = 0x3800000;
    options->m_channel_spacings = 5;
    if (IsSatelM3(m_radio_model))
        options->m_radio_protocols = 30848;
    else if (m_radio_model == String(L"DDTR") || m_radio_model == String(L"HIT_M20_TR4601"))
        options->m_radio_protocols = 0x2000000;
    else if (m_radio_model == String(L"HIT_M20_TR4604"))
        options->m_radio_protocols = 0x2080900;
    else
        options->m_radio_protocols = 0x2080820;
    AddChannels(options);
    FillProtocolOptions(options);
    m_first_channel = IsSatelM3(m_radio_model) ? 1 : 0;
    return 0;
}
} // namespace SatlabGPS
