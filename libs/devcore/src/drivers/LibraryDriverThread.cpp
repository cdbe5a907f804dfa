#include <basekit/DebugLog.h>
#include <devcore/SensorMessage.h>
#include <devcore/drivers/LibraryDriverThread.h>
#include <devcore/ports/IPort.h>
#include <platform/Sync.h>

namespace
{
// Milliseconds between two tick readings, whichever was taken first, across
// the wrap of the 32-bit tick.
uint32_t TickDistance(uint32_t a, uint32_t b)
{
    const uint32_t forward = a - b;
    const uint32_t backward = b - a;
    return forward < backward ? forward : backward;
}

uint32_t Now()
{
    return static_cast<uint32_t>(Uclock());
}

constexpr unsigned long NO_MESSAGE_AGE = 0xFFFFFFFFul;
constexpr unsigned long MINIMUM_PASS_MS = 30;
constexpr unsigned long NO_DRIVER_SLEEP_MS = 200;
constexpr unsigned long STOP_STREAM_WAIT_MS = 4000;
constexpr unsigned long START_WAIT_MS = 2000;
constexpr unsigned long START_POLL_MS = 100;
constexpr int NORMAL_PRIORITY = 3;
} // namespace

// ---------------------------------------------------------------------------
// MessageStream

MessageStream::MessageStream(MessageType type) : m_type(type) {}

MessageStream::MessageStream(const MessageStream& other) : m_type(other.m_type), m_interval(other.m_interval)
{
}

MessageStream::~MessageStream()
{
    if (m_callback != nullptr && m_context != nullptr)
        m_callback(m_context, nullptr, 0);
    if (m_latest_message != nullptr)
        m_latest_message->Release();
}

SensorMessage* MessageStream::CopyLatest(unsigned long& age) const
{
    CriticalSectionLocker lock(m_lock);
    if (m_latest_message == nullptr)
    {
        age = NO_MESSAGE_AGE;
        return nullptr;
    }
    age = TickDistance(Now(), m_last_message_tick);
    return m_latest_message->Clone();
}

unsigned long MessageStream::Age() const
{
    CriticalSectionLocker lock(m_lock);
    if (m_latest_message == nullptr)
        return NO_MESSAGE_AGE;
    return TickDistance(Now(), m_last_message_tick);
}

void MessageStream::TakeMessage(SensorMessage* message)
{
    SensorMessage* previous = nullptr;
    {
        CriticalSectionLocker lock(m_lock);
        previous = m_latest_message;
        m_latest_message = message;
        m_last_message_tick = Now();
    }
    if (previous != nullptr)
        previous->Release();
    if (m_message_event)
        m_message_event->Set();
    if (m_callback != nullptr && m_context != nullptr && m_callback_interval == 0)
    {
        CriticalSectionLocker lock(m_lock);
        m_callback(m_context, m_latest_message, TickDistance(Now(), m_last_message_tick));
    }
}

bool MessageStream::IsActive() const
{
    return m_started_count > 0 || m_start_scheduled;
}

// ---------------------------------------------------------------------------
// MessageStreamList

MessageStreamList::MessageStreamList() = default;

MessageStreamList::~MessageStreamList()
{
    Clear();
    m_retired.clear();
}

void MessageStreamList::Clear()
{
    CriticalSectionLocker lock(m_lock);
    if (m_walks == 0)
    {
        m_streams.clear();
        return;
    }
    // A callback cleared the list under the walk: the walk still holds
    // pointers to these streams.
    for (auto& stream : m_streams)
        stream->m_removed = true;
    m_retired.splice(m_retired.end(), m_streams);
}

void MessageStreamList::BeginWalk()
{
    m_lock.Lock();
    ++m_walks;
}

void MessageStreamList::EndWalk()
{
    if (--m_walks == 0)
        m_retired.clear();
    m_lock.Unlock();
}

MessageStream* MessageStreamList::Find(MessageType type)
{
    for (auto& stream : m_streams)
        if (stream->m_type == type)
            return stream.get();
    return nullptr;
}

MessageStream* MessageStreamList::Append(MessageType type)
{
    m_streams.push_back(std::make_unique<MessageStream>(type));
    return m_streams.back().get();
}

bool MessageStreamList::IsActive(MessageType type)
{
    CriticalSectionLocker lock(m_lock);
    for (auto& stream : m_streams)
        if ((type == MSG_TYPE_ALL || stream->m_type == type) && stream->IsActive())
            return true;
    return false;
}

// ---------------------------------------------------------------------------
// LibraryDriverThread

LibraryDriverThread::LibraryDriverThread(IPositionDriver*& driver)
    : m_driver(driver), m_status_report(&m_stop)
{
}

LibraryDriverThread::~LibraryDriverThread()
{
    m_thread_paused = false;
    DestroyThread(false);
    // Whatever is still queued will never run now.
    m_command_queue.EndAll(234);
}

ErrorID LibraryDriverThread::StartThread(unsigned long heartbeat_period)
{
    m_heartbeat_period = static_cast<uint32_t>(heartbeat_period);
    return CreateThread(false);
}

ErrorID LibraryDriverThread::StopThread()
{
    m_thread_paused = false;
    return DestroyThread(false);
}

ErrorID LibraryDriverThread::PauseThread()
{
    m_thread_paused = true;
    return DestroyThread(true);
}

ErrorID LibraryDriverThread::ResumeThread()
{
    m_thread_paused = false;
    return CreateThread(true);
}

ErrorID LibraryDriverThread::PauseCommunications()
{
    if (m_communications_paused)
        return 0;
    m_communications_paused = true;
    IPositionDriver* driver = m_driver;
    if (driver != nullptr && m_message_streams.IsActive(MSG_TYPE_ALL))
        return driver->StopStream(MSG_TYPE_ALL, nullptr);
    return 0;
}

ErrorID LibraryDriverThread::ResumeCommunications()
{
    if (!m_communications_paused)
        return 0;
    const uint32_t now = Now();
    m_heartbeat_ok = true;
    m_last_heartbeat_fail_tick = 0;
    m_last_alive_tick = now;
    m_last_heartbeat_tick = now;
    // The streams are scheduled before traffic resumes, so that the thread's
    // next pass starts the driver's streams again.
    RescheduleStartedStreams();
    m_communications_paused = false;
    return 0;
}

ErrorID LibraryDriverThread::GuaranteeCommunicationsActive()
{
    if (m_driver == nullptr)
        return 20;
    if (m_thread_paused)
        ResumeThread();
    else if (!m_thread_running)
        StartThread(m_heartbeat_period);
    if (m_communications_paused)
        ResumeCommunications();
    return 0;
}

ErrorID LibraryDriverThread::StartStream(MessageType type, unsigned long interval, StreamCallback callback,
                                         unsigned long callback_interval, unsigned long restart_timeout)
{
    if (m_driver == nullptr)
        return ErrorString(30, L"StartStream called with NULL driver!!");
    if (!m_thread_running)
        StartThread(m_heartbeat_period);
    if (m_communications_paused)
        ResumeCommunications();

    CriticalSectionLocker lock(m_message_streams.m_lock);
    MessageStream* stream = m_message_streams.Find(type);
    if (stream == nullptr)
        stream = m_message_streams.Append(type);
    stream->m_start_scheduled = true;
    stream->m_context = this;
    stream->m_callback = callback;
    stream->m_callback_interval = static_cast<uint32_t>(callback_interval);
    stream->m_restart_timeout = static_cast<uint32_t>(restart_timeout);
    if (!stream->m_message_event)
        stream->m_message_event = std::make_shared<SyncEvent>(false, false);
    stream->m_interval = static_cast<uint32_t>(interval);
    if (stream->m_stop_scheduled)
    {
        stream->m_stop_scheduled = false;
        if (stream->m_started_count > 0)
            --stream->m_started_count;
    }
    if (g_debug->IsDebugLoggingOn(0xFFFFF))
        g_debug->WriteDebugComment(DRIVER_THREAD, "LibraryDriverThread::StartStream type %d interval %lu",
                                   static_cast<int>(type), interval);
    return 0;
}

ErrorID LibraryDriverThread::StopStream(MessageType type)
{
    IPositionDriver* driver = m_driver;
    if (driver == nullptr)
        return ErrorString(20);

    if (!m_thread_running)
    {
        if (!m_message_streams.IsActive(MSG_TYPE_ALL))
            return ErrorString(30, L"Thread not active");
        return driver->StopStream(MSG_TYPE_ALL, nullptr);
    }

    if (type == MSG_TYPE_ALL && m_message_streams.IsActive(MSG_TYPE_ALL))
    {
        PauseCommunications();
        m_message_streams.Clear();
        ResumeCommunications();
        return 0;
    }

    std::shared_ptr<SyncEvent> streams_event;
    {
        CriticalSectionLocker lock(m_message_streams.m_lock);
        if (!m_message_streams.m_streams_event)
            m_message_streams.m_streams_event = std::make_shared<SyncEvent>(false, false);
        streams_event = m_message_streams.m_streams_event;
        streams_event->Reset();
        MessageStream* stream = m_message_streams.Find(type);
        if (stream == nullptr)
            return 0;
        stream->m_stop_scheduled = true;
        if (stream->m_start_scheduled)
        {
            stream->m_start_scheduled = false;
            ++stream->m_started_count;
        }
        if (stream->m_callback != nullptr && stream->m_context != nullptr)
            stream->m_callback(stream->m_context, nullptr, 0);
        stream->m_callback = nullptr;
        stream->m_context = nullptr;
    }
    // Only the thread confirms a stop; asked from its own callback, it does so
    // on its next pass.
    if (CurrentThreadId() == m_worker_id)
        return 0;
    if (streams_event->Wait(STOP_STREAM_WAIT_MS) != WAIT_OBJECT_0)
        return ErrorString(4);
    return 0;
}

void LibraryDriverThread::SetStatusCallback(StatusCallback callback, unsigned long interval)
{
    m_status_interval = static_cast<uint32_t>(interval);
    m_status_callback = callback;
}

bool LibraryDriverThread::IsThreadRunning()
{
    return m_thread_running;
}

bool LibraryDriverThread::IsStreaming(MessageType type)
{
    if (m_driver == nullptr || !m_thread_running)
        return false;
    return m_message_streams.IsActive(type);
}

bool LibraryDriverThread::IsHeartbeatOK()
{
    return m_heartbeat_ok;
}

bool LibraryDriverThread::IsThreadPaused()
{
    return m_thread_paused;
}

bool LibraryDriverThread::ShouldTryHeartbeat(bool constant_heartbeat)
{
    const uint32_t period = m_heartbeat_period;
    if (period == 0 || m_communications_paused)
        return false;
    const uint32_t now = Now();
    const uint32_t reference = constant_heartbeat ? m_last_heartbeat_tick.load() : m_last_alive_tick.load();
    if (TickDistance(now, reference) <= period)
        return false;
    return TickDistance(now, m_last_heartbeat_fail_tick) > period;
}

void LibraryDriverThread::SetHeartbeatOK(bool from_heartbeat)
{
    const uint32_t now = Now();
    m_heartbeat_ok = true;
    m_last_alive_tick = now;
    if (from_heartbeat)
        m_last_heartbeat_tick = now;
}

void LibraryDriverThread::SetHeartbeatBad()
{
    m_heartbeat_ok = false;
    m_last_alive_tick = 0;
    m_last_heartbeat_tick = 0;
}

unsigned long LibraryDriverThread::GetCachedMessage(MessageType type, SensorMessage*& message)
{
    message = nullptr;
    CriticalSectionLocker lock(m_message_streams.m_lock);
    MessageStream* stream = m_message_streams.Find(type);
    if (stream == nullptr)
        return NO_MESSAGE_AGE;
    unsigned long age = NO_MESSAGE_AGE;
    message = stream->CopyLatest(age);
    return message != nullptr ? age : NO_MESSAGE_AGE;
}

bool LibraryDriverThread::GetRecentMessage(MessageType type, SensorMessage*& message,
                                           unsigned long maximum_age, unsigned long wait)
{
    std::shared_ptr<SyncEvent> event;
    unsigned long age = NO_MESSAGE_AGE;
    {
        CriticalSectionLocker lock(m_message_streams.m_lock);
        MessageStream* stream = m_message_streams.Find(type);
        if (stream == nullptr)
            return false;
        event = stream->m_message_event;
        age = stream->Age();
    }
    // The wait happens without the list lock: the thread needs it to deliver
    // the message waited for.
    if (event && age > maximum_age && event->Wait(wait) != WAIT_OBJECT_0)
        return false;
    CriticalSectionLocker lock(m_message_streams.m_lock);
    MessageStream* stream = m_message_streams.Find(type);
    if (stream == nullptr)
        return false;
    message = stream->CopyLatest(age);
    return message != nullptr;
}

ErrorID LibraryDriverThread::GetNextMessage(MessageType type, SensorMessage*& message)
{
    std::shared_ptr<SyncEvent> event;
    unsigned long interval = 0;
    {
        CriticalSectionLocker lock(m_message_streams.m_lock);
        MessageStream* stream = m_message_streams.Find(type);
        if (stream == nullptr)
            return ErrorString(30, L"Message Stream not found");
        if (!stream->m_message_event)
            return m_last_stream_error;
        event = stream->m_message_event;
        event->Reset();
        interval = stream->m_interval;
    }
    const bool came = event->Wait(interval + interval / 2) == WAIT_OBJECT_0;
    {
        CriticalSectionLocker lock(m_message_streams.m_lock);
        MessageStream* stream = m_message_streams.Find(type);
        unsigned long age = NO_MESSAGE_AGE;
        message = stream != nullptr ? stream->CopyLatest(age) : nullptr;
    }
    return came ? 0 : m_last_stream_error.load();
}

ErrorID LibraryDriverThread::QueueCommand(QueuedCommand* command)
{
    if (command != nullptr)
        m_command_queue.Add(command);
    return 0;
}

ErrorID LibraryDriverThread::WaitForCommandArguments(StatusReport* report, unsigned long timeout,
                                                     CommandType type, const CommandArgument* list)
{
    const uint32_t start = Now();
    if (g_debug->IsDebugLoggingOn(0xFFFFF))
        g_debug->WriteDebugComment(DRIVER, "ProcessThreadCommand action %s, ticks %u",
                                   GetCommandTypeName(type), static_cast<unsigned>(start));
    auto* command = new QueuedCommandWithArguments(type, list);
    bool callers = false;
    const ErrorID result = WaitForQueuedCommand(command, timeout, report, callers);
    if (callers)
        delete command;
    if (g_debug->IsDebugLoggingOn(0xFFFFF))
        g_debug->WriteDebugComment(DRIVER, "ProcessThreadCommand action %s, elapsed:%u",
                                   GetCommandTypeName(type),
                                   static_cast<unsigned>(TickDistance(Now(), start)));
    return result;
}

ErrorID LibraryDriverThread::WaitForCommand(QueuedCommand* command, unsigned long timeout,
                                            StatusReport* report)
{
    bool callers = false;
    return WaitForQueuedCommand(command, timeout, report, callers);
}

ErrorID LibraryDriverThread::WaitForQueuedCommand(QueuedCommand* command, unsigned long timeout,
                                                  StatusReport* report, bool& callers)
{
    callers = false;
    if (command == nullptr)
        return ErrorString(20);

    std::unique_lock<std::recursive_mutex> thread_lock(m_thread_mutex);
    // Without a running thread, or when asked from the worker thread itself
    // (which cannot wait for its own queue), the command runs here.
    if (!m_thread_running || CurrentThreadId() == m_worker_id)
    {
        thread_lock.unlock();
        const ErrorID result = command->RunCommand(m_driver, &m_status_report);
        m_status_report.ResetUserCancelled();
        callers = true;
        return result;
    }
    if (report != nullptr && report->PulseUserCancelled())
    {
        delete command;
        return ErrorString(234);
    }
    command->SetToWait(report);
    if (!m_command_queue.Add(command))
    {
        callers = true;
        return ErrorString(20);
    }
    thread_lock.unlock();

    if (command->WaitForCompletion(timeout, m_status_report))
    {
        if (!command->GaveUp())
        {
            const ErrorID result = command->GetResults();
            if (result != 0)
                delete command;
            else
                callers = true;
            return result;
        }
        // The wait gave up while the command ran and then saw it end; it is
        // ours to free.
        delete command;
    }
    // Otherwise the command is cancelled in the queue and the worker frees it.
    if (report != nullptr && report->UserCancelled())
        return 234;
    return ErrorString(4);
}

ErrorID LibraryDriverThread::GetActiveMessageTypes(std::vector<MessageType>& types)
{
    CriticalSectionLocker lock(m_message_streams.m_lock);
    for (auto& stream : m_message_streams.m_streams)
        if (stream->IsActive())
            types.push_back(stream->m_type);
    return 0;
}

bool LibraryDriverThread::IsCommunicationsPaused()
{
    return m_communications_paused;
}

bool LibraryDriverThread::IsCommunicationsActive()
{
    return m_thread_running && !m_communications_paused;
}

bool LibraryDriverThread::PortIsOpen(IPositionDriver* driver)
{
    IPort* port = driver->GetPort();
    return port != nullptr && port->IsOpen();
}

void LibraryDriverThread::RescheduleStartedStreams()
{
    CriticalSectionLocker lock(m_message_streams.m_lock);
    for (auto& stream : m_message_streams.m_streams)
        if (stream->m_started_count >= 1)
        {
            stream->m_start_scheduled = true;
            --stream->m_started_count;
        }
}

bool LibraryDriverThread::ApplySchedules(IPositionDriver* driver)
{
    bool succeeded = false;
    m_message_streams.BeginWalk();
    // A callback may start or clear streams while this pass runs: walk a
    // snapshot and skip what was cleared meanwhile.
    std::vector<MessageStream*> streams;
    for (auto& entry : m_message_streams.m_streams)
        streams.push_back(entry.get());
    for (MessageStream* entry : streams)
    {
        MessageStream& stream = *entry;
        if (stream.m_removed)
            continue;
        uint32_t now = Now();
        if (stream.m_stop_scheduled)
        {
            if (stream.m_started_count > 0)
                --stream.m_started_count;
            if (stream.m_started_count <= 0 && driver->StopStream(stream.m_type, &m_status_report) == 0)
                succeeded = true;
            stream.m_stop_scheduled = false;
        }

        const uint32_t restart = stream.m_restart_timeout;
        const uint32_t since_message = stream.Age();
        const uint32_t since_start = TickDistance(now, stream.m_last_start_tick);
        if (stream.m_started_count > 0 && restart != 0 && since_message >= restart && since_start >= restart)
        {
            stream.m_start_scheduled = true;
            --stream.m_started_count;
        }

        if (stream.m_start_scheduled)
        {
            const bool working = stream.m_started_count > 0 &&
                                 (restart == 0 || since_message < restart || since_start < restart);
            if (!working)
            {
                if (driver->StartStream(stream.m_type, &m_status_report) == 0)
                    succeeded = true;
                now = Now();
                stream.m_last_start_tick = now;
            }
            ++stream.m_started_count;
            stream.m_start_scheduled = false;
        }

        if (stream.m_callback != nullptr && stream.m_context != nullptr && stream.m_callback_interval != 0 &&
            stream.m_started_count > 0 &&
            TickDistance(now, stream.m_last_callback_tick) > stream.m_callback_interval)
        {
            CriticalSectionLocker message_lock(stream.m_lock);
            const unsigned long age = stream.Age();
            // A message two intervals old or older is not delivered again.
            if (stream.m_latest_message != nullptr && age < 2ul * stream.m_interval)
            {
                stream.m_callback(stream.m_context, stream.m_latest_message, age);
                stream.m_last_callback_tick = now;
            }
        }
    }
    if (succeeded && m_message_streams.m_streams_event)
        m_message_streams.m_streams_event->Set();
    m_message_streams.EndWalk();
    return succeeded;
}

bool LibraryDriverThread::PumpMessage(IPositionDriver* driver)
{
    const unsigned long timeout = driver->GetDefaultStreamTimeout();
    SensorMessage* message = nullptr;
    const ErrorID result = driver->GetStreamMessage(message, timeout, true, MSG_TYPE_ALL, &m_status_report);
    m_last_stream_error = result;
    if (result != 0 || message == nullptr)
    {
        // A driver that failed but still handed over a message must not leak it.
        if (message != nullptr)
            message->Release();
        return false;
    }
    m_message_streams.BeginWalk();
    MessageStream* stream = m_message_streams.Find(message->GetMessageType());
    if (stream != nullptr)
        stream->TakeMessage(message);
    else
        message->Release();
    m_message_streams.EndWalk();
    return true;
}

void LibraryDriverThread::Entry()
{
    m_worker_id = CurrentThreadId();
    m_thread_running = true;
    g_errors->RegisterThreadToIgnore(m_worker_id);

    IPositionDriver* driver = m_driver;
    const bool constant_heartbeat = driver != nullptr && driver->AcceptsCommand(CMD_CONSTANT_HEARTBEAT);
    uint32_t pass_start = Now();
    uint32_t last_status_tick = 0;

    while (!TestStop())
    {
        driver = m_driver;
        if (driver == nullptr)
        {
            Usleep(NO_DRIVER_SLEEP_MS);
            m_heartbeat_ok = false;
            pass_start = Now();
            continue;
        }

        while (!TestStop() && m_command_queue.Count() > 0 && PortIsOpen(driver))
        {
            m_command_queue.ExecuteFirst(driver, &m_status_report);
            m_status_report.ResetUserCancelled();
        }

        if (!TestStop() && !m_communications_paused && PortIsOpen(driver) && ApplySchedules(driver))
            SetHeartbeatOK(false);

        if (!TestStop() && !m_communications_paused && m_message_streams.IsActive(MSG_TYPE_ALL) &&
            PortIsOpen(driver) && PumpMessage(driver))
            SetHeartbeatOK(false);

        if (!TestStop() && !m_communications_paused && ShouldTryHeartbeat(constant_heartbeat))
        {
            if (PortIsOpen(driver) &&
                driver->ProcessCommand(CMD_GET_HEARTBEAT, static_cast<StatusReport*>(&m_status_report)) == 0)
                SetHeartbeatOK(true);
            else
            {
                m_last_heartbeat_fail_tick = Now();
                m_heartbeat_ok = false;
            }
        }

        const StatusCallback status_callback = m_status_callback;
        if (status_callback != nullptr && TickDistance(Now(), last_status_tick) > m_status_interval)
        {
            status_callback(this);
            last_status_tick = Now();
        }

        const uint32_t spent = TickDistance(Now(), pass_start);
        if (spent < MINIMUM_PASS_MS && m_command_queue.Count() == 0)
            Usleep(MINIMUM_PASS_MS - spent);
        pass_start = Now();
    }

    if (g_errors.exists())
        g_errors->UnRegisterThreadToIgnore(m_worker_id);
    m_thread_running = false;
}

ErrorID LibraryDriverThread::CreateThread(bool resume)
{
    if (m_thread_running)
        return 0;
    std::unique_lock<std::recursive_mutex> thread_lock(m_thread_mutex);
    if (m_thread_running)
        return 0;

    m_heartbeat_ok = true;
    m_communications_paused = false;
    m_last_alive_tick = 0;
    m_last_heartbeat_fail_tick = 0;
    m_last_heartbeat_tick = 0;
    m_last_stream_error = 0;
    if (resume)
    {
        const uint32_t now = Now();
        m_last_alive_tick = now;
        m_last_heartbeat_tick = now;
        RescheduleStartedStreams();
    }
    else
        m_message_streams.Clear();

    if (!m_thread_created)
    {
        if (!Create(nullptr, 0, this, "LibraryDriverThread"))
            return ErrorString(20);
        SetPriority(NORMAL_PRIORITY);
        m_thread_created = true;
    }
    m_stop.store(false, std::memory_order_release);
    Resume();
    for (unsigned long waited = 0; !m_thread_running && waited < START_WAIT_MS; waited += START_POLL_MS)
        Usleep(START_POLL_MS);
    return 0;
}

ErrorID LibraryDriverThread::DestroyThread(bool keep_streams)
{
    if (m_thread_running)
    {
        // Asked before the lock: the running command sees the request on its
        // report and ends, which frees the queue for a caller that holds the
        // lock while it adds a command.
        Stop();
        // The worker cannot wait for its own end; it stops after this pass.
        if (CurrentThreadId() == m_worker_id)
            return 0;
    }
    std::unique_lock<std::recursive_mutex> thread_lock(m_thread_mutex);
    ErrorID result = 0;
    if (m_thread_created)
    {
        Stop();
        Join(INFINITE);
        m_thread_created = false;
        m_worker_id = 0;
        // A command run on the caller's thread from now on must not see the
        // old stop request as a cancel.
        m_stop.store(false, std::memory_order_release);
    }

    IPositionDriver* driver = m_driver;
    if (driver != nullptr && m_message_streams.IsActive(MSG_TYPE_ALL))
    {
        IPort* port = driver->GetPort();
        if (port != nullptr && port->IsOpen())
            result = driver->StopStream(MSG_TYPE_ALL, nullptr);
    }
    if (!keep_streams)
    {
        m_message_streams.Clear();
        // Nobody runs the queue any more: commands still in it end now, so
        // that no waiter waits for a thread that is gone.
        m_command_queue.EndAll(234);
    }
    m_communications_paused = false;
    return result;
}
