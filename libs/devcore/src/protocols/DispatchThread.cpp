#include <basekit/DebugLog.h>
#include <basekit/String.h>
#include <chrono>
#include <cstring>
#include <devcore/ports/IConnection.h>
#include <devcore/ports/IPort.h>
#include <devcore/protocols/DispatchThread.h>
#include <platform/Sync.h>

namespace
{
// The normal capacity of the receive buffer, and the step by which it grows
// while a description needs a larger one.
constexpr int32_t kBufferSize = 2048;
// Data older than this with nothing received or dispatched is dropped.
constexpr uint32_t kStaleMs = 1000;
// Longest wait of a waiter between two looks at the stop flag.
constexpr unsigned long kWaitSliceMs = 50;
// How long the destructor waits before it says that the thread is late.
constexpr unsigned long kJoinMs = 3000;
// The pause after a read that found nothing: it bounds how late an answer
// is picked up.
constexpr unsigned long kIdleMs = 5;
// Longest wait of UnRegisterMessage for a hand-over under way to end.
constexpr unsigned long kHandOverWaitMs = 2000;

uint32_t Now()
{
    return static_cast<uint32_t>(Uclock());
}

// Milliseconds since an earlier reading of the clock; the unsigned difference
// stays right across a wrap of the clock.
uint32_t ElapsedSince(uint32_t start)
{
    return Now() - start;
}

bool LogOn(unsigned filter)
{
    return g_debug->IsDebugLoggingOn(filter);
}
} // namespace

DispatchThread::DispatchThread(IConnection*& connection) : m_connection_ref(&connection)
{
    if (!Create(nullptr, 0, this, "Dispatch Thread"))
    {
        if (LogOn(PROTOCOL))
            g_debug->WriteDebugComment(PROTOCOL, "DispatchThread failed to start!!");
        return;
    }
    m_begin_pause_event = std::make_unique<SyncEvent>(false, false);
    m_end_pause_event = std::make_unique<SyncEvent>(false, false);
    m_settings_done_event = std::make_unique<SyncEvent>(false, false);
    SetPriority(3);
    m_running = true;
    Resume();
}

DispatchThread::~DispatchThread()
{
    LogFunctionEntryExit log(EXTRA_TIMING, "DispatchThread::~DispatchThread");
    Stop();
    if (m_running)
    {
        const uint32_t start = Now();
        bool late = false;
        // The thread may sit in a callback or in a port's read-event wait:
        // keep releasing it until it has ended, since nothing of this object
        // may go while it still runs.
        for (;;)
        {
            m_begin_pause_event->Set();
            m_end_pause_event->Set();
            m_settings_done_event->Set();
            if (Join(kWaitSliceMs) == 0)
                break;
            StopReading();
            if (!late && ElapsedSince(start) >= kJoinMs)
            {
                late = true;
                if (LogOn(PROTOCOL))
                    g_debug->WriteDebugComment(
                        PROTOCOL, "DispatchThread::~DispatchThread thread still running after %d ms",
                        static_cast<int>(kJoinMs));
            }
        }
        // Waiters see the stop flag within one slice of their wait.
        while (m_waiters.load() != 0)
            Usleep(1);
    }
    m_dispatchers.Clear();
    m_begin_pause_event.reset();
    m_end_pause_event.reset();
    m_settings_done_event.reset();
}

bool DispatchThread::Stopping() const
{
    return !m_running || TestStop();
}

bool DispatchThread::OnOwnThread() const
{
    return m_thread_id.load() != 0 && m_thread_id.load() == CurrentThreadId();
}

unsigned long DispatchThread::RegisterReceiveOnceMessage(const MessageDescription& description,
                                                         ParsedMessage* out, unsigned long timeout)
{
    if (Stopping())
        return 0;
    MessageEventDispatcher* dispatcher = new MessageEventDispatcher(description, out, timeout);
    const unsigned long id = dispatcher->GetId();
    return WaitToAddDispatcher(dispatcher) ? id : 0;
}

unsigned long DispatchThread::RegisterCallbackMessage(const MessageDescription& description, void* context,
                                                      MessageCallback callback)
{
    if (Stopping())
        return 0;
    MessageCallbackDispatcher* dispatcher = new MessageCallbackDispatcher(description, context, callback);
    const unsigned long id = dispatcher->GetId();
    return WaitToAddDispatcher(dispatcher) ? id : 0;
}

ErrorID DispatchThread::UnRegisterMessage(unsigned long id)
{
    if (Stopping())
        return 0;
    if (!m_dispatchers.Remove(id))
    {
        if (LogOn(PROTOCOL))
            g_debug->WriteDebugComment(PROTOCOL, "DispatchThread::UnRegisterMessage id = %d already removed",
                                       static_cast<int>(id));
        return 0;
    }
    // The thread itself is inside a callback: it hands nothing over until
    // that callback returns, and then sees the mark.
    if (OnOwnThread())
        return 0;
    // The mark is set before the hand-over is looked at, and the thread sets
    // the hand-over before it looks at the mark, so at least one of the two
    // sees the other: either the thread skips the registration or the wait
    // below covers its hand-over.
    std::unique_lock<std::mutex> guard(m_hand_over_lock);
    if (!m_hand_over_done.wait_for(guard, std::chrono::milliseconds(kHandOverWaitMs),
                                   [&] { return m_handing_over.load() != id || Stopping(); }))
    {
        if (LogOn(PROTOCOL))
            g_debug->WriteDebugComment(
                PROTOCOL, "DispatchThread::UnRegisterMessage id = %d still being handed a frame!!",
                static_cast<int>(id));
        return ErrorString(4);
    }
    return 0;
}

bool DispatchThread::HandOver(MessageDispatcher& dispatcher, const ParsedMessage& message)
{
    m_handing_over.store(dispatcher.GetId());
    const bool ended = dispatcher.ShouldRemove();
    if (!ended)
        dispatcher.Dispatch(message);
    {
        std::lock_guard<std::mutex> guard(m_hand_over_lock);
        m_handing_over.store(0);
    }
    m_hand_over_done.notify_all();
    return !ended;
}

ErrorID DispatchThread::WaitForCompletion(unsigned long id, unsigned long timeout)
{
    // Counted before the stop flag is read, so that the destructor waits for
    // every waiter that got past it.
    ++m_waiters;
    if (Stopping())
    {
        --m_waiters;
        return ErrorString(4);
    }
    const MessageDispatcherList::Entry entry = Find(id);
    if (!entry)
    {
        if (LogOn(PROTOCOL))
            g_debug->WriteDebugComment(PROTOCOL, "DispatchThread::WaitForCompletion no matching messages!!");
        --m_waiters;
        return ErrorString(48);
    }
    MessageEventDispatcher* dispatcher = dynamic_cast<MessageEventDispatcher*>(entry.get());
    if (dispatcher == nullptr)
    {
        // A callback registration has nothing to wait for.
        --m_waiters;
        return ErrorString(29);
    }

    // Waited in short slices so that a stop is seen at once; the entry keeps
    // the dispatcher alive even when the thread drops it meanwhile.
    const uint32_t start = Now();
    ErrorID result = 4;
    bool stopped = false;
    do
    {
        unsigned long slice = kWaitSliceMs;
        if (timeout != INFINITE)
        {
            const unsigned long left = timeout - ElapsedSince(start);
            slice = left < slice ? left : slice;
        }
        const uint32_t before = Now();
        result = dispatcher->WaitForCompletion(slice);
        if (result != 4)
            break;
        if (Stopping())
        {
            stopped = true;
            break;
        }
        // A wait that ended before its slice ran out met the registration's
        // deadline: nothing more can arrive.
        if (ElapsedSince(before) + 2 < slice)
            break;
    } while (timeout == INFINITE || ElapsedSince(start) < timeout);
    if (stopped)
        ErrorString(4);
    --m_waiters;
    return result;
}

void DispatchThread::StopUsingConnection()
{
    if (!m_use_connection.exchange(false))
        return;
    if (!m_running || OnOwnThread())
        return;
    ContinueAfterSettings();
    // Even when the thread is late at its settings point it must not be
    // inside a read any more when this returns.
    std::unique_lock<std::mutex> guard = LockConnection();
}

void DispatchThread::ResumeUsingConnection()
{
    m_use_connection = true;
}

void DispatchThread::ClearReceiveBuffer()
{
    if (m_clear_requested.exchange(true))
        return;
    if (!m_running || OnOwnThread())
        return;
    // A settings point that had already looked at the request when it was
    // made does not count: wait for the next one.
    for (int i = 0; i < 2 && m_clear_requested && !Stopping(); ++i)
        ContinueAfterSettings();
}

void DispatchThread::EnableReadEvent()
{
    m_read_event_enabled = true;
}

bool DispatchThread::DisableReadEvent()
{
    if (!m_read_event_enabled)
        return false;
    PauseForSettings();
    m_read_event_enabled = false;
    ContinueAfterSettings();
    return true;
}

int DispatchThread::PeekReceiveBuffer()
{
    return 1;
}

void DispatchThread::Entry()
{
    m_thread_id = CurrentThreadId();
    ReceiveState state;
    state.buffer.Resize(kBufferSize);
    if (LogOn(PROTOCOL))
        g_debug->WriteDebugComment(PROTOCOL, "DispatchThread::Entry Start");
    while (!TestStop())
    {
        ReceiveAndProcessMessages(state);
        ProcessSettings(state.position, state.end);
    }
    if (LogOn(PROTOCOL))
        g_debug->WriteDebugComment(PROTOCOL, "DispatchThread::Entry Exit");
}

DispatchThread::ReadOutcome DispatchThread::ReadConnection(ReceiveState& state, ErrorID& rc,
                                                           unsigned int& count, bool& full)
{
    std::lock_guard<std::mutex> guard(m_connection_lock);
    IConnection* connection = m_use_connection ? *m_connection_ref : nullptr;
    // A connection without a port counts as closed (asking it would only
    // record errors).
    IPort* port = connection != nullptr ? connection->GetPort() : nullptr;
    if (port == nullptr || !connection->IsOpen())
        return ReadOutcome::NotUsed;

    if (!state.using_connection)
    {
        if (LogOn(PROTOCOL))
            g_debug->WriteDebugComment(
                PROTOCOL, "DispatchThread::ReceiveAndProcessMessages Starting to use Connection");
        state.using_connection = true;
        // Nothing dispatched yet is no sign of overload: a backlog waiting
        // when reading starts must not be taken for one.
        state.last_dispatched = Now();
    }

    if (m_read_event_enabled && port->WaitForReadEvent() != 0)
    {
        if (LogOn(RAW_PORT))
            g_debug->WriteDebugComment(
                RAW_PORT, "DispatchThread::ReceiveAndProcessMessages WaitForReadEvent cancelled");
        return ReadOutcome::Cancelled;
    }

    int32_t capacity = static_cast<int32_t>(state.buffer.Size());
    if (state.end == capacity && state.position > 0)
    {
        std::memmove(state.buffer + 0u, state.buffer + static_cast<unsigned int>(state.position),
                     static_cast<size_t>(state.end - state.position));
        state.end -= state.position;
        state.position = 0;
    }

    if (state.end < capacity)
    {
        auto read = [&]()
        {
            const unsigned int room = static_cast<unsigned int>(capacity - state.end);
            rc = connection->ReceiveUntilTimeout(state.buffer + static_cast<unsigned int>(state.end), room, 0,
                                                 5, nullptr);
            count = connection->GetReadCount();
            // A port never delivers more than it was given room for.
            if (count > room)
                count = room;
        };
        read();
        if (state.end + static_cast<int32_t>(count) == capacity &&
            ElapsedSince(state.last_dispatched) > kStaleMs &&
            port->PeekReceiveBuffer() > static_cast<int>(capacity * 0.5))
        {
            if (LogOn(PROTOCOL))
                g_debug->WriteDebugComment(
                    PROTOCOL,
                    "DispatchThread::ReceiveAndProcessMessages unable to process buffer fast "
                    "enough, flushing %d bytes!!  Last dispatched %d ms",
                    static_cast<int>(capacity), static_cast<int>(ElapsedSince(state.last_dispatched)));
            state.end = state.position = 0;
            read();
        }
    }
    else
    {
        if (LogOn(PROTOCOL))
            g_debug->WriteDebugComment(PROTOCOL, "DispatchThread::ReceiveAndProcessMessages buffer full!!");
        rc = 46;
        count = 0;
        full = true;
    }
    return ReadOutcome::Read;
}

void DispatchThread::ReceiveAndProcessMessages(ReceiveState& state)
{
    if (TestStop())
        return;

    ErrorID rc = 0;
    unsigned int count = 0;
    bool full = false;
    bool need_to_scan = false;
    // One pause per cycle that found nothing to read.
    bool idled = false;
    const ReadOutcome outcome = ReadConnection(state, rc, count, full);
    if (outcome == ReadOutcome::NotUsed)
    {
        if (state.using_connection)
        {
            state.using_connection = false;
            if (LogOn(PROTOCOL))
                g_debug->WriteDebugComment(
                    PROTOCOL, "DispatchThread::ReceiveAndProcessMessages Starting to NOT use Connection");
        }
        Usleep(20);
        return;
    }

    if (outcome == ReadOutcome::Read)
    {
        if (full)
            need_to_scan = true;
        if (rc != 0 || count == 0)
        {
            // The bytes of a failed read are not kept.
            count = rc != 0 ? 0 : count;
            if (!full)
            {
                Usleep(kIdleMs);
                idled = true;
            }
        }
        else
        {
            need_to_scan = true;
            state.last_received = Now();
            state.end += static_cast<int32_t>(count);
            if (DispatchMatchingMessage(state.buffer, state.position, state.end, state.last_received))
            {
                need_to_scan = false;
                do
                    state.last_dispatched = Now();
                while (DispatchMatchingMessage(state.buffer, state.position, state.end, state.last_received));
            }
        }
    }
    if (TestStop())
        return;

    bool dispatch_stale = ElapsedSince(state.last_dispatched) > kStaleMs;
    const bool receive_stale = ElapsedSince(state.last_received) > kStaleMs;
    bool pending = state.position != state.end;

    if (need_to_scan || (pending && dispatch_stale))
    {
        if (LogOn(RAW_PORT))
            g_debug->WriteDebugComment(
                RAW_PORT,
                "DispatchThread::ReceiveAndProcessMessages need_to_scan=%d, scanning for %d messages",
                need_to_scan ? 1 : 0, static_cast<int>(m_dispatchers.Count()));
        while (ScanAndDispatchMessage(state.buffer, state.position, state.end, state.last_received))
        {
            dispatch_stale = false;
            full = false;
            state.last_dispatched = Now();
            pending = state.position != state.end;
        }
    }

    if (full || (dispatch_stale && receive_stale && pending))
    {
        DumpUnrecognizedData(state.buffer + static_cast<unsigned int>(state.position),
                             state.end - state.position);
        if (LogOn(PROTOCOL))
            g_debug->WriteDebugComment(PROTOCOL, "DispatchThread::ReceiveAndProcessMessages data old and "
                                                 "unrecognized, resetting buffer to beginning!!");
        ResetBuffer(state);
    }

    if (state.position != 0 && state.position == state.end)
    {
        if (LogOn(PROTOCOL))
            g_debug->WriteDebugComment(
                PROTOCOL,
                "DispatchThread::ReceiveAndProcessMessages buffer all read, resetting buffer to beginning");
        ResetBuffer(state);
    }

    if (count != 0)
    {
        const int32_t capacity = static_cast<int32_t>(state.buffer.Size());
        if (state.end - state.position > capacity * 0.8)
        {
            if (LogOn(PROTOCOL))
                g_debug->WriteDebugComment(
                    PROTOCOL, "DispatchThread::ReceiveAndProcessMessages warning!! buffer over %d%% full",
                    80);
            if (DynamicSizingNeeded())
            {
                state.buffer.Resize(static_cast<unsigned int>(capacity + kBufferSize));
                if (LogOn(PROTOCOL))
                    g_debug->WriteDebugComment(
                        PROTOCOL, "Increasing the size of the buffer!  Old Size: %d, New Size: %d",
                        static_cast<int>(capacity), static_cast<int>(state.buffer.Size()));
            }
        }
    }
    else if (!idled)
        Usleep(kIdleMs);
}

void DispatchThread::ResetBuffer(ReceiveState& state)
{
    state.end = state.position = 0;
    if (!DynamicSizingNeeded() && state.buffer.Size() != static_cast<unsigned int>(kBufferSize))
        state.buffer.Resize(kBufferSize);
}

bool DispatchThread::DispatchMatchingMessage(BinaryBuffer& buffer, int32_t& position, int32_t end,
                                             uint32_t received)
{
    if (Stopping() || position >= end)
        return false;
    const std::vector<MessageDispatcherList::Entry> dispatchers = m_dispatchers.Snapshot();
    const unsigned int available = static_cast<unsigned int>(end - position);
    for (auto it = dispatchers.rbegin(); it != dispatchers.rend(); ++it)
    {
        if (Stopping())
            return false;
        MessageDispatcher& dispatcher = **it;
        if (dispatcher.IsReadyForRemoval() || dispatcher.ShouldRemove())
            continue;
        ParsedMessage message(static_cast<unsigned long>(received));
        if (dispatcher.ValidateMessage(buffer + static_cast<unsigned int>(position), available, message) != 0)
            continue;
        // A frame must consume bytes, and no more than are at hand.
        const unsigned int size = message.Size();
        if (size == 0 || size > available)
            continue;
        if (Stopping())
            return false;
        // Ended since it was looked at: the frame goes to an older one.
        if (!HandOver(dispatcher, message))
            continue;
        position += static_cast<int32_t>(size);
        return true;
    }
    if (LogOn(EXTRA_TIMING))
        g_debug->WriteDebugComment(
            EXTRA_TIMING, "DispatchThread::DispatchMatchingMessage no matching messages in %d searched",
            static_cast<int>(dispatchers.size()));
    return false;
}

bool DispatchThread::ScanAndDispatchMessage(BinaryBuffer& buffer, int32_t& position, int32_t end,
                                            uint32_t received)
{
    if (Stopping() || position >= end)
        return false;
    const std::vector<MessageDispatcherList::Entry> dispatchers = m_dispatchers.Snapshot();
    const unsigned int available = static_cast<unsigned int>(end - position);
    MessageDispatcher* best = nullptr;
    unsigned int best_offset = 0xFFFFFFFFu;
    ParsedMessage best_message(static_cast<unsigned long>(received));
    for (const MessageDispatcherList::Entry& entry : dispatchers)
    {
        if (Stopping())
            return false;
        if (entry->IsReadyForRemoval() || entry->ShouldRemove())
            continue;
        ParsedMessage message(static_cast<unsigned long>(received));
        unsigned int offset = 0;
        if (entry->FindValidMessage(buffer + static_cast<unsigned int>(position), available, message,
                                    offset) != 0)
            continue;
        if (offset >= available || message.Size() == 0 || message.Size() > available - offset)
            continue;
        if (offset < best_offset)
        {
            best = entry.get();
            best_offset = offset;
            best_message = message;
            if (offset == 0)
                break;
        }
    }
    if (best == nullptr || Stopping())
        return false;
    // Ended since it was looked at: the next scan goes without it.
    if (!HandOver(*best, best_message))
        return true;
    DumpUnrecognizedData(buffer + static_cast<unsigned int>(position), static_cast<int32_t>(best_offset));
    position += static_cast<int32_t>(best_offset + best_message.Size());
    return true;
}

void DispatchThread::DumpUnrecognizedData(const unsigned char* bytes, int32_t length)
{
    if (length <= 0 || !LogOn(PROTOCOL))
        return;
    String text;
    text.AssignBinary(bytes, static_cast<unsigned>(length), false);
    g_debug->WriteDebugComment(PROTOCOL, "DispatchThread::DumpUnrecognizedData Len:%d %s",
                               static_cast<int>(length), text.c_char_str());
}

bool DispatchThread::DynamicSizingNeeded() const
{
    return m_dispatchers.DynamicSizingNeeded();
}

ErrorID DispatchThread::PauseForSettings()
{
    ErrorID result = 0;
    LogFunctionEntryExit log(EXTRA_TIMING, "DispatchThread::PauseForSettings", &result);
    // The thread itself (a callback registering or unregistering) is at no
    // cycle to pause: the list takes the change at once.
    if (Stopping() || OnOwnThread())
        return result;
    CriticalSectionLocker lock(m_lock);
    // A signal left over from a handshake that timed out must not be taken
    // for this one.
    m_begin_pause_event->Reset();
    m_pausing = true;
    StopReading();
    m_end_pause_event->Reset();
    if (m_begin_pause_event->Wait(1500) != WAIT_OBJECT_0)
    {
        if (LogOn(PROTOCOL))
            g_debug->WriteDebugComment(
                PROTOCOL, "DispatchThread::PauseForSettings m_begin_pause_event timed out ret=%d!!",
                static_cast<int>(WAIT_TIMEOUT));
        result = ErrorString(4);
    }
    m_pausing = false;
    return result;
}

ErrorID DispatchThread::ContinueAfterSettings()
{
    ErrorID result = 0;
    LogFunctionEntryExit log(EXTRA_TIMING, "DispatchThread::ContinueAfterSettings", &result);
    if (!m_running || OnOwnThread())
        return result;
    m_settings_done_event->Reset();
    m_end_pause_event->Set();
    if (Stopping())
        return result;
    if (m_settings_done_event->Wait(500) != WAIT_OBJECT_0)
    {
        if (LogOn(PROTOCOL))
            g_debug->WriteDebugComment(PROTOCOL, "DispatchThread::ContinueAfterSettings timed out ret=%d!!",
                                       static_cast<int>(WAIT_TIMEOUT));
        result = ErrorString(4);
    }
    return result;
}

void DispatchThread::ProcessSettings(int32_t& position, int32_t& end)
{
    if (Stopping())
        return;
    if (m_pausing)
    {
        if (LogOn(EXTRA_TIMING))
            g_debug->WriteDebugComment(EXTRA_TIMING, "DispatchThread::ProcessSettings pausing for settings");
        m_begin_pause_event->Set();
        if (m_end_pause_event->Wait(500) != WAIT_OBJECT_0)
        {
            if (LogOn(PROTOCOL))
                g_debug->WriteDebugComment(PROTOCOL, "DispatchThread::ProcessSettings timed out=%d!!",
                                           static_cast<int>(WAIT_TIMEOUT));
        }
        else if (LogOn(EXTRA_TIMING))
            g_debug->WriteDebugComment(EXTRA_TIMING,
                                       "DispatchThread::ProcessSettings m_end_pause_event triggered");
        if (Stopping())
            return;
    }
    RemoveOldDispatchers();
    if (m_clear_requested)
    {
        position = end = 0;
        {
            std::lock_guard<std::mutex> guard(m_connection_lock);
            IConnection* connection = *m_connection_ref;
            if (connection != nullptr && connection->GetPort() != nullptr)
                connection->ClearRcvr();
        }
        m_clear_requested = false;
    }
    m_settings_done_event->Set();
}

void DispatchThread::StopReading()
{
    if (!m_read_event_enabled)
        return;
    IConnection* connection = *m_connection_ref;
    IPort* port = connection != nullptr ? connection->GetPort() : nullptr;
    if (port != nullptr)
        port->AbortReadEvent();
}

bool DispatchThread::WaitToAddDispatcher(MessageDispatcher* dispatcher)
{
    if (Stopping())
    {
        delete dispatcher;
        return false;
    }
    // The list is read afresh for every frame: the next one already sees it.
    AddMessageDispatcher(dispatcher);
    return true;
}

void DispatchThread::AddMessageDispatcher(MessageDispatcher* dispatcher)
{
    if (dispatcher == nullptr)
        return;
    const unsigned long id = dispatcher->GetId();
    m_dispatchers.Add(dispatcher);
    if (LogOn(EXTRA_TIMING))
        g_debug->WriteDebugComment(EXTRA_TIMING, "DispatchThread::AddMessageDispatcher adding %d",
                                   static_cast<int>(id));
}

MessageDispatcherList::Entry DispatchThread::Find(unsigned long id)
{
    MessageDispatcherList::Entry entry = m_dispatchers.Find(id);
    if (!entry && LogOn(EXTRA_TIMING))
        g_debug->WriteDebugComment(EXTRA_TIMING, "DispatchThread::Find %d not found", static_cast<int>(id));
    return entry;
}

void DispatchThread::RemoveOldDispatchers()
{
    m_dispatchers.RemoveOldDispatchers();
}

std::unique_lock<std::mutex> DispatchThread::LockConnection()
{
    std::unique_lock<std::mutex> guard(m_connection_lock, std::defer_lock);
    // The thread holds the lock only for one read; a read that waits for the
    // port's read event is released by aborting that wait.
    while (!guard.try_lock())
    {
        StopReading();
        Usleep(2);
    }
    return guard;
}

void DispatchThread::SetConnection(IConnection*& reference, IConnection* connection)
{
    std::unique_lock<std::mutex> guard = LockConnection();
    reference = connection;
}
