#include <algorithm>
#include <basekit/DebugLog.h>
#include <devcore/ports/IConnection.h>
#include <devcore/ports/IPort.h>
#include <devcore/protocols/DispatchProtocol.h>
#include <platform/Sync.h>

namespace
{
// The longest single wait for an answer, so that a cancel is seen in time.
constexpr unsigned long kAnswerSliceMs = 500;

uint32_t Now()
{
    return static_cast<uint32_t>(Uclock());
}

uint32_t ElapsedSince(uint32_t start)
{
    return Now() - start;
}

void LogComment(const char* text)
{
    if (g_debug->IsDebugLoggingOn(PROTOCOL))
        g_debug->WriteDebugComment(PROTOCOL, "%s", text);
}
} // namespace

// ---------------------------------------------------------------------------
// DispatchProtocol

DispatchProtocol::DispatchProtocol() : DispatchProtocol(nullptr, String(L"DispatchProtocol")) {}

DispatchProtocol::DispatchProtocol(DispatchThread* thread, const String& name)
    : Protocol(name), m_thread(thread)
{
    if (m_thread == nullptr)
    {
        m_thread = new DispatchThread(m_connection);
        m_owns_thread = true;
    }
}

DispatchProtocol::~DispatchProtocol()
{
    LogFunctionEntryExit log(EXTRA_TIMING, "DispatchProtocol::~DispatchProtocol");
    if (m_owns_thread && m_thread != nullptr)
        m_thread->Stop();
    if (m_thread != nullptr)
        for (unsigned long id : m_callback_ids)
            m_thread->UnRegisterMessage(id);
    m_callback_ids.clear();
    delete m_port_wrapper;
    m_port_wrapper = nullptr;
    if (m_owns_thread)
        delete m_thread;
    else if (m_thread != nullptr)
        // A thread that goes on without this protocol must not read the
        // connection that the base releases now.
        m_thread->StopUsingConnection();
    m_thread = nullptr;
}

void DispatchProtocol::SetConnectionPointer(IConnection* conn)
{
    if (m_thread != nullptr)
        m_thread->SetConnection(m_connection, conn);
    else
        m_connection = conn;
}

ErrorID DispatchProtocol::Assign(IConnection* conn)
{
    if (conn == nullptr)
        return ErrorString(21, L"conn in DispatchProtocol::Assign");
    if (conn == m_connection)
        return 0;
    if (m_thread != nullptr)
        m_thread->StopUsingConnection();
    IConnection* old = m_connection;
    SetConnectionPointer(conn);
    if (old != nullptr)
        old->Release();
    IPort* port = conn->GetPort();
    if (m_port_wrapper != nullptr)
    {
        delete m_port_wrapper;
        m_port_wrapper = port != nullptr ? new DispatchPortWrapper(m_thread, port) : nullptr;
    }
    if (m_thread != nullptr && port != nullptr && port->IsOpen())
        m_thread->ResumeUsingConnection();
    return 0;
}

void DispatchProtocol::ReleaseConnection()
{
    if (m_thread != nullptr)
        m_thread->StopUsingConnection();
    SetConnectionPointer(nullptr);
    Protocol::ReleaseConnection();
}

IPort* DispatchProtocol::GetPort() const
{
    if (m_thread == nullptr || m_connection == nullptr)
        return nullptr;
    IPort* port = m_connection->GetPort();
    if (port == nullptr)
        return nullptr;
    if (m_port_wrapper != nullptr && !m_port_wrapper->PortPointerIsSame(port))
    {
        delete m_port_wrapper;
        m_port_wrapper = nullptr;
    }
    if (m_port_wrapper == nullptr)
        m_port_wrapper = new DispatchPortWrapper(m_thread, port);
    return m_port_wrapper;
}

IConnection* DispatchProtocol::GetConnection() const
{
    LogComment("DispatchProtocol::GetConnection should not be called!! Use GetPort instead");
    return nullptr;
}

ErrorID DispatchProtocol::EstablishLink(unsigned long* const bauds, PingBase& ping, StatusReport* report)
{
    if (ErrorID e = CheckConnection(L"m_connection in Protocol::EstablishLink"))
        return e;
    const bool read_events = m_thread != nullptr && m_thread->DisableReadEvent();
    const ErrorID result = m_connection->EstablishLink(bauds, ping, report);
    if (read_events)
        m_thread->EnableReadEvent();
    return result;
}

ErrorID DispatchProtocol::WaitForAnswer(unsigned long id, uint32_t start, unsigned long timeout,
                                        StatusReport* report)
{
    ErrorID result = 4;
    for (;;)
    {
        const unsigned long elapsed = ElapsedSince(start);
        const unsigned long left = elapsed >= timeout ? 0 : timeout - elapsed;
        result = m_thread->WaitForCompletion(id, std::min(kAnswerSliceMs, left));
        if (report != nullptr && report->UserCancelled())
        {
            result = ErrorString(234);
            break;
        }
        if (ElapsedSince(start) >= timeout || result != 4)
            break;
    }
    return result;
}

ErrorID DispatchProtocol::SendAndReceive(const BinaryBuffer& command, const MessageDescription& answer,
                                         ParsedMessage* out, unsigned long timeout, StatusReport* report)
{
    ErrorID result = 0;
    LogFunctionEntryExit log(PROTOCOL, "DispatchProtocol::SendAndReceive", &result);
    const uint32_t start = Now();
    if (m_thread == nullptr)
        return result = ErrorString(20);
    if ((result = CheckConnection(L"m_connection in DispatchProtocol::SendAndReceive")) != 0)
        return result;
    // Expected before the command goes out, so that an answer that comes at
    // once is not missed.
    const unsigned long id = m_thread->RegisterReceiveOnceMessage(answer, out, timeout);
    if (id == 0)
        return result = ErrorString(21, L"DispatchProtocol::SendAndReceive");
    result = m_connection->Send(command.const_U08_ptr(), command.Size(), timeout, report);
    if (result == 0)
        result = WaitForAnswer(id, start, timeout, report);
    m_thread->UnRegisterMessage(id);
    return result;
}

ErrorID DispatchProtocol::SendAndCheckAck(const BinaryBuffer& command, const MessageDescription& ack,
                                          const MessageDescription& nak, unsigned long timeout,
                                          StatusReport* report)
{
    ErrorID result = 0;
    LogFunctionEntryExit log(PROTOCOL, "DispatchProtocol::SendAndCheckAck", &result);
    // The framing of the acknowledgement, accepting the identifiers of both.
    std::vector<BinaryBuffer> ids = ack.GetValidIDs();
    const std::vector<BinaryBuffer>& nak_ids = nak.GetValidIDs();
    ids.insert(ids.end(), nak_ids.begin(), nak_ids.end());
    MessageDescription either(ack);
    either.SetValidIDs(ids);

    ParsedMessage answer;
    result = SendAndReceive(command, either, &answer, timeout, report);
    if (result == 0)
    {
        const BinaryBuffer id = answer.Id();
        if (std::find(nak_ids.begin(), nak_ids.end(), id) != nak_ids.end())
            result = ErrorString(294);
    }
    return result;
}

ErrorID DispatchProtocol::SendAndReceiveWithAck(const BinaryBuffer& command, const MessageDescription& ack,
                                                const MessageDescription& nak,
                                                const MessageDescription& answer, ParsedMessage* out,
                                                unsigned long ack_timeout, unsigned long timeout,
                                                StatusReport* report)
{
    ErrorID result = 0;
    LogFunctionEntryExit log(PROTOCOL, "DispatchProtocol::SendAndReceiveWithAck", &result);
    const uint32_t start = Now();
    if (m_thread == nullptr)
        return result = ErrorString(20);
    if ((result = CheckConnection(L"m_connection in DispatchProtocol::SendAndReceiveWithAck")) != 0)
        return result;
    const unsigned long id = m_thread->RegisterReceiveOnceMessage(answer, out, timeout);
    if (id == 0)
        return result = ErrorString(21, L"DispatchProtocol::SendAndReceiveWithAck");
    // The acknowledgement's registration is newer than the answer's, so a
    // frame that both accept goes to the acknowledgement first.
    result = SendAndCheckAck(command, ack, nak, ack_timeout, report);
    if (result == 0)
        result = WaitForAnswer(id, start, timeout, report);
    m_thread->UnRegisterMessage(id);
    return result;
}

ErrorID DispatchProtocol::SendAndCheckAck(const void*, unsigned int, unsigned long, StatusReport*)
{
    return ErrorString(29);
}

ErrorID DispatchProtocol::SendAndWaitForAck(const void*, unsigned int, unsigned long, StatusReport*)
{
    return ErrorString(29);
}

ErrorID DispatchProtocol::SendAndReceive(const void*, unsigned int, void*, unsigned int, unsigned int&,
                                         unsigned long, StatusReport*)
{
    return ErrorString(29);
}

ErrorID DispatchProtocol::Receive(void*, unsigned int, unsigned int&, unsigned long, StatusReport*)
{
    return ErrorString(29);
}

ErrorID DispatchProtocol::ReceiveMatching(const unsigned char*, unsigned int, unsigned char*, unsigned int,
                                          unsigned int&, unsigned long, StatusReport*)
{
    return ErrorString(29);
}

ErrorID DispatchProtocol::ReceiveMatchingArray(const unsigned char**, unsigned int, unsigned char*,
                                               unsigned int, unsigned int&, unsigned long, StatusReport*)
{
    return ErrorString(29);
}

ErrorID DispatchProtocol::ReceiveStartStop(unsigned char*, unsigned int, unsigned char, unsigned char,
                                           unsigned int&, unsigned long, StatusReport*)
{
    return ErrorString(29);
}

ErrorID DispatchProtocol::ReceiveSequence(unsigned char*, unsigned int, const unsigned char*, unsigned int,
                                          unsigned int&, unsigned long, StatusReport*)
{
    return ErrorString(29);
}

ErrorID DispatchProtocol::ReceiveRaw(void*, unsigned int, unsigned int&, char, unsigned long, StatusReport*)
{
    return ErrorString(29);
}

ErrorID DispatchProtocol::ReceiveMatchingID(unsigned char*, unsigned int, unsigned char*, unsigned int, int,
                                            unsigned int&, unsigned long, StatusReport*)
{
    return ErrorString(29);
}

ErrorID DispatchProtocol::ClearRcvr()
{
    if (m_thread != nullptr)
        m_thread->ClearReceiveBuffer();
    return 0;
}

ErrorID DispatchProtocol::DeleteConnection()
{
    if (m_thread != nullptr)
        m_thread->StopUsingConnection();
    IConnection* old = m_connection;
    SetConnectionPointer(nullptr);
    if (old != nullptr)
        old->Release();
    return 0;
}

unsigned long DispatchProtocol::RegisterCallbackMessage(const MessageDescription& message, void* context,
                                                        ProtocolMessageCallback callback)
{
    if (m_thread == nullptr)
        return 0;
    const unsigned long id = m_thread->RegisterCallbackMessage(message, context, callback);
    if (id != 0)
        m_callback_ids.push_back(id);
    return id;
}

ErrorID DispatchProtocol::UnRegisterMessage(unsigned long id)
{
    const auto found = std::find(m_callback_ids.begin(), m_callback_ids.end(), id);
    if (found != m_callback_ids.end())
    {
        m_callback_ids.erase(found);
        if (m_thread != nullptr)
            m_thread->UnRegisterMessage(id);
    }
    return 0;
}

// ---------------------------------------------------------------------------
// DispatchProtocolLegacy

DispatchProtocolLegacy::DispatchProtocolLegacy()
    : DispatchProtocolLegacy(nullptr, String(L"DispatchProtocolLegacy"))
{
}

DispatchProtocolLegacy::DispatchProtocolLegacy(DispatchThread* thread, const String& name)
    : DispatchProtocol(thread, name)
{
}

ErrorID DispatchProtocolLegacy::SendAndCheckAck(const void*, unsigned int, unsigned long, StatusReport*)
{
    return ErrorString(29);
}

ErrorID DispatchProtocolLegacy::SendAndWaitForAck(const void*, unsigned int, unsigned long, StatusReport*)
{
    return ErrorString(29);
}

ErrorID DispatchProtocolLegacy::SendAndReceive(const void*, unsigned int, void*, unsigned int, unsigned int&,
                                               unsigned long, StatusReport*)
{
    return ErrorString(29);
}

ErrorID DispatchProtocolLegacy::Receive(void*, unsigned int, unsigned int&, unsigned long, StatusReport*)
{
    return ErrorString(29);
}

ErrorID DispatchProtocolLegacy::ReceiveMatching(const unsigned char*, unsigned int, unsigned char*,
                                                unsigned int, unsigned int&, unsigned long, StatusReport*)
{
    return ErrorString(29);
}

ErrorID DispatchProtocolLegacy::ReceiveMatchingArray(const unsigned char**, unsigned int, unsigned char*,
                                                     unsigned int, unsigned int&, unsigned long,
                                                     StatusReport*)
{
    return ErrorString(29);
}

ErrorID DispatchProtocolLegacy::ReceiveRaw(void*, unsigned int, unsigned int&, char, unsigned long,
                                           StatusReport*)
{
    return ErrorString(29);
}

void DispatchProtocolLegacy::SetDefaultAck(const MessageDescription& ack)
{
    m_default_ack = ack;
}

// ---------------------------------------------------------------------------
// DispatchPortWrapper

DispatchPortWrapper::DispatchPortWrapper(DispatchThread* thread, IPort* port) : m_thread(thread), m_port(port)
{
    LogComment("DispatchPortWrapper constructor");
}

DispatchPortWrapper::~DispatchPortWrapper()
{
    LogComment("DispatchPortWrapper destructor");
}

template <class Operation> auto DispatchPortWrapper::Bracketed(Operation operation) const
{
    if (m_thread != nullptr)
        m_thread->StopUsingConnection();
    auto result = operation();
    if (m_thread != nullptr)
        m_thread->ResumeUsingConnection();
    return result;
}

void DispatchPortWrapper::Release()
{
    // The port goes: the thread must not be reading it.
    if (m_thread != nullptr)
        m_thread->StopUsingConnection();
    IPort* port = m_port;
    m_port = nullptr;
    if (port != nullptr)
        port->Release();
}

PortCategory DispatchPortWrapper::GetPortCategory()
{
    return m_port->GetPortCategory();
}

String DispatchPortWrapper::GetName()
{
    return m_port->GetName();
}

String DispatchPortWrapper::GetLocalName()
{
    return m_port->GetLocalName();
}

String DispatchPortWrapper::GetRemoteName()
{
    return m_port->GetRemoteName();
}

ErrorID DispatchPortWrapper::WaitForReadEvent()
{
    return ErrorString(29);
}

void DispatchPortWrapper::AbortReadEvent() {}

ErrorID DispatchPortWrapper::Open(StatusReport* report)
{
    if (m_thread != nullptr)
        m_thread->StopUsingConnection();
    m_port->NoQueue();
    const ErrorID result = m_port->Open(report);
    if (result == 0 && m_thread != nullptr)
        m_thread->ResumeUsingConnection();
    return result;
}

ErrorID DispatchPortWrapper::Close()
{
    if (m_thread != nullptr)
        m_thread->StopUsingConnection();
    return m_port->Close();
}

ErrorID DispatchPortWrapper::SetSettings(const PortSettings& settings)
{
    if (m_thread != nullptr)
        m_thread->StopUsingConnection();
    return m_port->SetSettings(settings);
}

ErrorID DispatchPortWrapper::SetSettings(const String& settings)
{
    if (m_thread != nullptr)
        m_thread->StopUsingConnection();
    return m_port->SetSettings(settings);
}

const PortSettings& DispatchPortWrapper::GetCurrentSettings()
{
    return m_port->GetCurrentSettings();
}

bool DispatchPortWrapper::IsOpen() const
{
    return m_port->IsOpen();
}

ErrorID DispatchPortWrapper::EstablishLink(unsigned long* const bauds, PingBase& ping, StatusReport* report)
{
    return m_port->EstablishLink(bauds, ping, report);
}

ErrorID DispatchPortWrapper::AcceptNewPort(IPort*& port, unsigned long timeout)
{
    return Bracketed([&] { return m_port->AcceptNewPort(port, timeout); });
}

ErrorID DispatchPortWrapper::Receive(void*, unsigned int, unsigned long, StatusReport*)
{
    return ErrorString(29);
}

ErrorID DispatchPortWrapper::Send(const void* data, unsigned int count, unsigned long timeout,
                                  StatusReport* report)
{
    return m_port->Send(data, count, timeout, report);
}

ErrorID DispatchPortWrapper::ReceiveExact(void*, unsigned int, unsigned long, unsigned long, StatusReport*)
{
    return ErrorString(29);
}

ErrorID DispatchPortWrapper::ReceiveUntilTimeout(void*, unsigned int, unsigned long, unsigned long,
                                                 StatusReport*)
{
    return ErrorString(29);
}

unsigned int DispatchPortWrapper::GetSendCount() const
{
    LogComment("DispatchPortWrapper::GetSendCount should not be used!!");
    return 0;
}

unsigned int DispatchPortWrapper::GetReadCount() const
{
    LogComment("DispatchPortWrapper::GetReadCount should not be used!!");
    return 0;
}

void DispatchPortWrapper::UseGlobalDebugLog(DebugFilter filter)
{
    m_port->UseGlobalDebugLog(filter);
}

int DispatchPortWrapper::PeekReceiveBuffer()
{
    return m_thread != nullptr ? m_thread->PeekReceiveBuffer() : 1;
}

ErrorID DispatchPortWrapper::BreakXmit(unsigned long duration)
{
    return Bracketed([&] { return m_port->BreakXmit(duration); });
}

ErrorID DispatchPortWrapper::ClearErrs()
{
    return Bracketed([&] { return m_port->ClearErrs(); });
}

ErrorID DispatchPortWrapper::ClearXmit()
{
    // Leaves the thread off the connection until an operation resumes it.
    if (m_thread != nullptr)
        m_thread->StopUsingConnection();
    return m_port->ClearXmit();
}

ErrorID DispatchPortWrapper::ClearRcvr()
{
    if (m_thread != nullptr)
        m_thread->ClearReceiveBuffer();
    return 0;
}

ErrorID DispatchPortWrapper::Flush()
{
    return Bracketed([&] { return m_port->Flush(); });
}

ErrorID DispatchPortWrapper::GetReceiveTimeout(unsigned long& timeout) const
{
    return m_port->GetReceiveTimeout(timeout);
}

ErrorID DispatchPortWrapper::GetSendTimeout(unsigned long& timeout) const
{
    return m_port->GetSendTimeout(timeout);
}

ErrorID DispatchPortWrapper::SetReceiveTimeout(unsigned long total, unsigned long interval,
                                               unsigned long multiplier)
{
    return Bracketed([&] { return m_port->SetReceiveTimeout(total, interval, multiplier); });
}

ErrorID DispatchPortWrapper::SetSendTimeout(unsigned long total, unsigned long multiplier)
{
    return Bracketed([&] { return m_port->SetSendTimeout(total, multiplier); });
}

ErrorID DispatchPortWrapper::GetBaud(unsigned long& baud)
{
    return Bracketed([&] { return m_port->GetBaud(baud); });
}

ErrorID DispatchPortWrapper::SetBaud(unsigned long baud)
{
    return Bracketed([&] { return m_port->SetBaud(baud); });
}

bool DispatchPortWrapper::CheckDSR() const
{
    return Bracketed([&] { return m_port->CheckDSR(); });
}

bool DispatchPortWrapper::CheckCTS() const
{
    return Bracketed([&] { return m_port->CheckCTS(); });
}

ErrorID DispatchPortWrapper::SetDTRState(bool on)
{
    return Bracketed([&] { return m_port->SetDTRState(on); });
}

bool DispatchPortWrapper::IsHardwareAvailable() const
{
    return Bracketed([&] { return m_port->IsHardwareAvailable(); });
}

bool DispatchPortWrapper::IsBluetooth() const
{
    return m_port->IsBluetooth();
}

ErrorID DispatchPortWrapper::SearchForDevices(BluetoothList* list, StatusReport* report)
{
    return Bracketed([&] { return m_port->SearchForDevices(list, report); });
}

void DispatchPortWrapper::NoQueue()
{
    m_port->NoQueue();
}
