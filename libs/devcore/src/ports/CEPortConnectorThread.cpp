#include <basekit/DebugLog.h>
#include <devcore/ports/CEPortConnectorThread.h>
#include <devcore/ports/IPort.h>
#include <devcore/ports/SocketPort.h>
#include <new>
#include <platform/Sync.h>

namespace
{
constexpr unsigned int kScratchSize = 4096;
constexpr unsigned long kDefaultInterval = 3000;
constexpr unsigned long kSendTimeout = 1000;
constexpr unsigned long kIdleSleep = 100;
constexpr unsigned long kAcknowledgeWait = 2100;
constexpr unsigned long kStopJoinWait = 5000;
constexpr unsigned long kDestroyJoinWait = 3000;
// Between two attempts to release a thread that did not end in time.
constexpr unsigned long kRetryJoinWait = 1000;
constexpr int kThreadPriority = 3;

uint32_t Now()
{
    return static_cast<uint32_t>(Uclock());
}

void LogComment(const char* text)
{
    if (g_debug.exists() && g_debug->IsDebugLoggingOn(PORT_CONNECTOR1))
        g_debug->WriteDebugComment(PORT_CONNECTOR1, "%s", text);
}

const char* JoinOutcome(unsigned long result)
{
    switch (result)
    {
    case WAIT_OBJECT_0:
        return "OneWayPortThread::StopStream() WAIT_OBJECT_0";
    case WAIT_ABANDONED:
        return "OneWayPortThread::StopStream() WAIT_ABANDONED";
    case WAIT_TIMEOUT:
        return "OneWayPortThread::StopStream() WAIT_TIMEOUT";
    case WAIT_FAILED:
        return "OneWayPortThread::StopStream() WAIT_FAILED";
    default:
        return "OneWayPortThread::StopStream() WAIT_??";
    }
}
} // namespace

// ---------------------------------------------------------------------------

OneWayPortThread::OneWayPortThread(IPort* first, IPort* second)
    : m_last_active(Now()), m_first_port(first), m_second_port(second), m_active(false), m_streaming(false),
      m_receive_callback(nullptr), m_stop_event(new (std::nothrow) SyncEvent(false, false)),
      m_stop_event_exists(false), m_callback_interval(kDefaultInterval), m_thread_created(false)
{
}

OneWayPortThread::~OneWayPortThread()
{
    StopStreaming();
    if (m_thread_created)
    {
        Stop();
        JoinThread(kDestroyJoinWait, false);
    }
}

void OneWayPortThread::SetReceiveCallback(PortConnectorCallback callback, unsigned long interval)
{
    m_receive_callback = callback;
    m_callback_interval = interval;
}

bool OneWayPortThread::IsRunning()
{
    return m_active.load();
}

ErrorID OneWayPortThread::StartStreaming(StatusReport* report)
{
    ErrorID result = 0;
    LogFunctionEntryExit scope(PORT_CONNECTOR1, "OneWayPortThread::StartStreaming", &result);
    if (m_active && m_streaming && !TestStop())
        return result;
    if (m_first_port == nullptr)
        result = ErrorString(21, L"m_first_port in OneWayPortThread::StartStreaming");
    if (m_second_port == nullptr)
        result = ErrorString(21, L"m_second_port in OneWayPortThread::StartStreaming");
    if (result != 0)
        return result;
    if (!m_first_port->IsOpen() && (result = m_first_port->Open(report)) != 0)
        return result;
    if (!m_second_port->IsOpen() && (result = m_second_port->Open(report)) != 0)
        return result;

    // A thread that was asked to stop but has not ended yet (it was left by a
    // stop that timed out) must end before a new one may use this object.
    if (m_thread_created && (TestStop() || !m_active))
        JoinThread(kStopJoinWait, false);
    if (!m_active)
    {
        m_stop.store(false);
        // Marked before the thread starts, so that a second start cannot
        // create a second thread while the first has not reached its loop.
        m_active = true;
        if (!Create(nullptr, 0, this, nullptr))
        {
            m_active = false;
            result = ErrorString(20);
            return result;
        }
        m_thread_created = true;
        SetPriority(kThreadPriority);
        Resume();
    }
    m_streaming = true;
    return result;
}

bool OneWayPortThread::StopStreaming()
{
    ErrorID result = 0;
    LogFunctionEntryExit scope(PORT_CONNECTOR1, "OneWayPortThread::StopStreaming", &result);
    bool acknowledged = true;
    if (m_active && m_streaming && m_stop_event)
    {
        m_stop_event->Reset();
        m_stop_event_exists = true;
        m_streaming = false;
        if (m_first_port != nullptr)
            m_first_port->AbortReadEvent();
        acknowledged = m_stop_event->Wait(kAcknowledgeWait) == WAIT_OBJECT_0;
        if (acknowledged)
            LogComment("ready_to_close = true");
        else
        {
            LogComment("ready_to_close = false");
            // A read that ignores the abort returns once its port is closed.
            if (m_first_port != nullptr)
                m_first_port->Close();
        }
    }
    m_streaming = false;
    if (m_thread_created && m_active)
    {
        Stop();
        const unsigned long outcome = Join(kStopJoinWait);
        LogComment(JoinOutcome(outcome));
        if (outcome == WAIT_OBJECT_0)
            m_thread_created = false;
    }
    return acknowledged;
}

void OneWayPortThread::JoinThread(unsigned long first_wait, bool log_outcome)
{
    unsigned long outcome = Join(first_wait);
    if (log_outcome)
        LogComment(JoinOutcome(outcome));
    // The loop reads this object: it must have ended before the object goes.
    while (outcome == WAIT_TIMEOUT)
    {
        LogComment(JoinOutcome(outcome));
        if (m_first_port != nullptr)
        {
            m_first_port->AbortReadEvent();
            m_first_port->Close();
        }
        outcome = Join(kRetryJoinWait);
    }
    m_thread_created = false;
    m_active = false;
}

void OneWayPortThread::Entry()
{
    m_active = true;
    unsigned char scratch[kScratchSize];
    PCStopWatch since_callback;
    bool reported = false;
    unsigned int last_status = 0;

    while (!TestStop())
    {
        if (!m_streaming && m_stop_event_exists && m_stop_event)
            m_stop_event->Set();
        IPort* const first = m_first_port;
        IPort* const second = m_second_port;
        if (first == nullptr || second == nullptr || !m_streaming)
        {
            if (!TestStop())
                Usleep(kIdleSleep);
            continue;
        }

        unsigned int status = 0;
        unsigned int count = 0;
        if (first->WaitForReadEvent() == 0)
        {
            if (m_streaming && first->Receive(scratch, kScratchSize, 0, nullptr) == 0)
            {
                status = STATUS_RECEIVED;
                count = first->GetReadCount();
                // A port never hands out more than it was asked for.
                if (count > kScratchSize)
                    count = kScratchSize;
                if (count != 0 && m_streaming)
                {
                    status |= STATUS_COPIED;
                    second->Send(scratch, count, kSendTimeout, nullptr);
                    m_last_active = Now();
                }
            }
            if (first->IsOpen())
                status |= STATUS_PORT_OPEN;
        }
        if ((status & STATUS_COPIED) == 0)
            count = 0;

        const PortConnectorCallback callback = m_receive_callback;
        if (callback != nullptr &&
            (((status & STATUS_COPIED) != 0 && (!reported || since_callback.Time() > m_callback_interval)) ||
             (status == 0 && status != last_status)))
        {
            callback(status, scratch, count);
            since_callback.Start();
            reported = true;
            last_status = status;
        }
        else if ((status & STATUS_COPIED) != 0)
            last_status = status;

        // A port that has gone away fails at once on every call: wait a
        // little before the next cycle rather than spin.
        if ((status & STATUS_RECEIVED) == 0 && !TestStop())
            Usleep(kIdleSleep);
    }
    m_active = false;
}

// ---------------------------------------------------------------------------

CEPortConnectorThread::CEPortConnectorThread(IPort* first, IPort* second, bool log)
    : m_first_port(first), m_second_port(second), m_first_to_second(nullptr), m_second_to_first(nullptr),
      m_first_port_callback(nullptr), m_second_port_callback(nullptr),
      m_first_port_interval(kDefaultInterval), m_second_port_interval(kDefaultInterval)
{
    if (log && first != nullptr && second != nullptr)
    {
        const String target = String(L"\\") + first->GetLocalName() + String(L"_log.txt");
        g_debug->TurnDebugLoggingOn(target, false, false, true, true, false, 0xFFFFF, false);
        first->UseGlobalDebugLog(PORT_CONNECTOR1);
        second->UseGlobalDebugLog(PORT_CONNECTOR2);
    }
}

CEPortConnectorThread::~CEPortConnectorThread()
{
    delete m_first_to_second;
    m_first_to_second = nullptr;
    delete m_second_to_first;
    m_second_to_first = nullptr;
    if (m_first_port != nullptr)
        m_first_port->Release();
    m_first_port = nullptr;
    if (m_second_port != nullptr)
        m_second_port->Release();
    m_second_port = nullptr;
}

bool CEPortConnectorThread::IsRunning()
{
    if (m_first_to_second != nullptr && !m_first_to_second->IsRunning())
        return false;
    if (m_second_to_first != nullptr && !m_second_to_first->IsRunning())
        return false;
    return true;
}

void CEPortConnectorThread::SetFirstPortCallback(PortConnectorCallback callback, unsigned long interval)
{
    m_first_port_callback = callback;
    m_first_port_interval = interval;
}

void CEPortConnectorThread::SetSecondPortCallback(PortConnectorCallback callback, unsigned long interval)
{
    m_second_port_callback = callback;
    m_second_port_interval = interval;
}

ErrorID CEPortConnectorThread::StartStreaming(StatusReport* report)
{
    ErrorID result = 0;
    LogFunctionEntryExit scope(PORT_CONNECTOR1, "CEPortConnectorThread::StartStreaming", &result);
    if (m_first_to_second == nullptr)
    {
        m_first_to_second = new (std::nothrow) OneWayPortThread(m_first_port, m_second_port);
        if (m_first_to_second == nullptr)
            return result = ErrorString(20);
        m_first_to_second->SetReceiveCallback(m_first_port_callback, m_first_port_interval);
    }
    if (m_second_to_first == nullptr)
    {
        m_second_to_first = new (std::nothrow) OneWayPortThread(m_second_port, m_first_port);
        if (m_second_to_first == nullptr)
            return result = ErrorString(20);
        m_second_to_first->SetReceiveCallback(m_second_port_callback, m_second_port_interval);
    }
    result = m_first_to_second->StartStreaming(report);
    if (result != 0)
        return result;
    m_second_to_first->StartStreaming(report);
    return result;
}

void CEPortConnectorThread::StopStreaming(bool keep_ports_open)
{
    LogFunctionEntryExit scope(PORT_CONNECTOR1, "CEPortConnectorThread::StopStreaming");
    delete m_first_to_second;
    m_first_to_second = nullptr;
    delete m_second_to_first;
    m_second_to_first = nullptr;
    if (!keep_ports_open)
    {
        if (m_first_port != nullptr)
            m_first_port->Close();
        if (m_second_port != nullptr)
            m_second_port->Close();
    }
}

unsigned long CEPortConnectorThread::GetTimeInactive()
{
    if (m_first_to_second == nullptr || m_second_to_first == nullptr)
        return 0;
    const uint32_t a = m_first_to_second->GetLastActive();
    const uint32_t b = m_second_to_first->GetLastActive();
    // The later of the two, taken across the wrap of the tick count.
    const uint32_t later = static_cast<int32_t>(a - b) >= 0 ? a : b;
    return static_cast<uint32_t>(Now() - later);
}

ErrorID CEPortConnectorThread::OpenSecondPort(StatusReport* report)
{
    if (m_second_port == nullptr)
        return ErrorString(21, L"m_second_port in CEPortConnectorThread::OpenSecondPort");
    return m_second_port->Open(report);
}

ErrorID CEPortConnectorThread::SendSecondPort(const void* data, unsigned int count, unsigned long timeout)
{
    if (m_second_port == nullptr)
        return ErrorString(21, L"m_second_port in CEPortConnectorThread::SendSecondPort");
    if (!m_second_port->IsOpen() && m_second_port->Open(nullptr) != 0)
        return ErrorString(283);
    return m_second_port->Send(data, count, timeout, nullptr);
}

ErrorID CEPortConnectorThread::ReceiveSecondPort(void* buffer, unsigned int size, unsigned int& received,
                                                 unsigned long timeout, StatusReport* report)
{
    received = 0;
    if (m_second_port == nullptr)
        return ErrorString(21, L"m_second_port in CEPortConnectorThread::ReceiveSecondPort");
    if (!m_second_port->IsOpen() && m_second_port->Open(report) != 0)
        return ErrorString(283);
    const ErrorID result = m_second_port->Receive(buffer, size, timeout, report);
    received = m_second_port->GetReadCount();
    if (received > size)
        received = size;
    return result;
}

ErrorID CEPortConnectorThread::SetIPSecondPort(const String& host, unsigned short port)
{
    if (m_second_port == nullptr)
        return ErrorString(21, L"m_second_port in CEPortConnectorThread::SetIPSecondPort");
    auto* socket = dynamic_cast<SocketPort*>(m_second_port);
    if (socket == nullptr)
        return ErrorString(29);
    socket->Close();
    return socket->SetIP(host, port);
}

ErrorID CEPortConnectorThread::GetIPSecondPort(String& host, unsigned short& port)
{
    if (m_second_port == nullptr)
        return ErrorString(21, L"m_second_port in CEPortConnectorThread::GetIPSecondPort");
    auto* socket = dynamic_cast<SocketPort*>(m_second_port);
    if (socket == nullptr)
        return ErrorString(29);
    return socket->GetIP(host, port);
}
