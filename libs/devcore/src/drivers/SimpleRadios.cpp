#include <devcore/drivers/IPositionDriver.h>
#include <devcore/drivers/SimpleRadios.h>
#include <devcore/ports/IConnection.h>
#include <devcore/protocols/Protocol.h>

namespace
{
// A progress step of a session; true when the user cancelled.
bool ProgressCancelled(StatusReport* report)
{
    return report != nullptr && report->PulseUserCancelled();
}

ErrorID ReleaseAndInitialize(IConnection* connection, RadioDriver& radio, StatusReport* report)
{
    // The radio is reached through the receiver, not through this connection.
    if (connection != nullptr)
        connection->Release();
    return radio.Initialize(report);
}
} // namespace

// ---------------------------------------------------------------------------

GenericInternalRadio::GenericInternalRadio(IPositionDriver* receiver)
    : RadioDriver(new Protocol(String(L"GenericInternalProtocol"))), m_receiver(receiver),
      m_highest_channel(16)
{
}

ErrorID GenericInternalRadio::StartSession(IConnection* connection, StatusReport* report)
{
    return ReleaseAndInitialize(connection, *this, report);
}

ErrorID GenericInternalRadio::Initialize(StatusReport* report)
{
    m_session_ready = false;
    if (m_receiver == nullptr)
        return ErrorString(20);
    if (ProgressCancelled(report))
        return ErrorString(234);
    int32_t channel = m_radio_channel;
    const ErrorID result = m_receiver->ProcessCommand(CMD_GET_INTERNAL_RADIO_CHANNEL, &channel);
    if (result == 0)
        m_radio_channel = channel;
    if (ProgressCancelled(report))
        return ErrorString(234);
    m_session_ready = true;
    return result;
}

ErrorID GenericInternalRadio::DoEndSession(bool apply, StatusReport* report)
{
    if (m_receiver == nullptr)
        return ErrorString(20);
    if (ProgressCancelled(report))
        return ErrorString(234);
    if (!apply)
        return 0;
    const ErrorID result = m_receiver->ProcessCommand(CMD_SET_INTERNAL_RADIO_CHANNEL, m_radio_channel);
    if (ProgressCancelled(report))
        return ErrorString(234);
    return result;
}

bool GenericInternalRadio::AcceptsCommand(CommandType type)
{
    if (m_receiver == nullptr)
        return false;
    switch (type)
    {
    case CMD_SET_AS_BASE:
    case CMD_SET_AS_ROVER:
        return true;
    case CMD_GET_RADIO_OPTIONS:
    case CMD_GET_RADIO_CHANNEL:
        return m_receiver->AcceptsCommand(CMD_GET_INTERNAL_RADIO_CHANNEL);
    case CMD_SET_RADIO_CHANNEL:
        return m_receiver->AcceptsCommand(CMD_SET_INTERNAL_RADIO_CHANNEL);
    default:
        return false;
    }
}

ErrorID GenericInternalRadio::DoProcessCommand(CommandType type, const CommandArgument* list)
{
    if (type != CMD_GET_RADIO_OPTIONS)
        return RadioDriver::DoProcessCommand(type, list);
    CriticalSectionLocker lock(m_lock);
    CommandArgumentReader args(list);
    RadioOptions* options = args.Next<RadioOptions*>();
    if (options == nullptr)
        return ErrorString(20);
    options->AddGenericChannels(0, m_highest_channel + 1, true);
    return 0;
}

// ---------------------------------------------------------------------------

DoNothingRadio::DoNothingRadio() : RadioDriver(new Protocol(String(L"DoNothingProtocol")))
{
    m_com_options.m_baud_rates |= BAUD_4800;
}

ErrorID DoNothingRadio::StartSession(IConnection* connection, StatusReport* report)
{
    return ReleaseAndInitialize(connection, *this, report);
}

ErrorID DoNothingRadio::StartSession(IPort*, StatusReport*)
{
    return 0;
}

ErrorID DoNothingRadio::Initialize(StatusReport*)
{
    return 0;
}

ErrorID DoNothingRadio::DoEndSession(bool, StatusReport*)
{
    return 0;
}

bool DoNothingRadio::AcceptsCommand(CommandType)
{
    return false;
}

NoConfigureRadio::NoConfigureRadio(BaudRate baud, Parities parity, DataBits data_bits, StopBits stop_bits)
{
    m_com_defaults.m_category = PORT_CATEGORY_SERIAL;
    m_com_defaults.m_baud = baud;
    m_com_defaults.m_parity = parity;
    m_com_defaults.m_data_bits = data_bits;
    m_com_defaults.m_stop_bits = stop_bits;
    m_com_defaults.m_flow_control = FLOW_CONTROL_NONE;
}

FixedBaudInternalRadio::FixedBaudInternalRadio(PortNames port, BaudRate baud) : m_port(port)
{
    m_com_port_options = port;
    m_com_defaults.m_baud = baud;
    m_com_options.m_baud_rates = baud;
}

bool FixedBaudInternalRadio::AcceptsCommand(CommandType type)
{
    if (type == CMD_GET_COM_OPTIONS)
        return true;
    return type == CMD_GET_COM_PORT_OPTIONS && m_port != PORT_NONE;
}

// ---------------------------------------------------------------------------

FirmwareInternalRadio::FirmwareInternalRadio(IProtocol* protocol) : RadioDriver(protocol) {}

FirmwareInternalRadio::~FirmwareInternalRadio()
{
    // The protocol is the receiver's.
    m_protocol = nullptr;
}

ErrorID FirmwareInternalRadio::StartSession(IConnection* connection, StatusReport* report)
{
    return ReleaseAndInitialize(connection, *this, report);
}

ErrorID FirmwareInternalRadio::EndSession(bool apply, StatusReport* report)
{
    return DoEndSession(apply, report);
}
