#include <basekit/DebugLog.h>
#include <basekit/String.h>
#include <basekit/Thread.h>
#include <devcore/protocols/MessageDispatcher.h>
#include <platform/Sync.h>

namespace
{
// A number by which the log tells events apart.
int EventNumber(const SyncEvent* event)
{
    return static_cast<int>(reinterpret_cast<intptr_t>(event));
}

// The identifier of a message as readable text.
String IdText(const ParsedMessage& message)
{
    return static_cast<String>(message.Id());
}
} // namespace

std::atomic<unsigned long> MessageDispatcher::m_next_id{1};

MessageDispatcher::MessageDispatcher(const MessageDescription& description)
    : m_description(description), m_id(static_cast<uint32_t>(m_next_id.fetch_add(1)))
{
    if (g_debug->IsDebugLoggingOn(EXTRA_TIMING))
        g_debug->WriteDebugComment(EXTRA_TIMING, "MessageDispatcher constructor id = %d",
                                   static_cast<int>(m_id));
}

MessageDispatcher::MessageDispatcher(const MessageDispatcher& other)
    : m_description(other.m_description), m_should_remove(other.m_should_remove.load()), m_id(other.m_id)
{
}

MessageDispatcher& MessageDispatcher::operator=(const MessageDispatcher& other)
{
    if (this != &other)
    {
        m_description = other.m_description;
        m_should_remove = other.m_should_remove.load();
        m_id = other.m_id;
    }
    return *this;
}

MessageDispatcher::~MessageDispatcher()
{
    if (g_debug->IsDebugLoggingOn(EXTRA_TIMING))
        g_debug->WriteDebugComment(EXTRA_TIMING, "MessageDispatcher destructor id = %d",
                                   static_cast<int>(m_id));
}

void MessageDispatcher::SetShouldRemove()
{
    m_should_remove = true;
    if (g_debug->IsDebugLoggingOn(EXTRA_TIMING))
        g_debug->WriteDebugComment(EXTRA_TIMING, "MessageDispatcher::SetShouldRemove id = %d ",
                                   static_cast<int>(m_id));
}

bool MessageDispatcher::IsReadyForRemoval()
{
    return m_should_remove;
}

MessageEventDispatcher::MessageEventDispatcher(const MessageDescription& description, ParsedMessage* target,
                                               unsigned long timeout)
    : MessageDispatcher(description), m_completion_event(std::make_unique<SyncEvent>(false, false)),
      m_target(target), m_created(static_cast<uint32_t>(Uclock())),
      m_timeout(timeout >= INFINITE ? 0xFFFFFFFFu : static_cast<uint32_t>(timeout))
{
    if (g_debug->IsDebugLoggingOn(EXTRA_TIMING))
        g_debug->WriteDebugComment(EXTRA_TIMING, "MessageDispatcher created m_completion_event = %d id = %d",
                                   EventNumber(m_completion_event.get()), static_cast<int>(m_id));
}

MessageEventDispatcher::~MessageEventDispatcher()
{
    LogFunctionEntryExit log(EXTRA_TIMING, "MessageEventDispatcher::~MessageEventDispatcher");
    if (g_debug->IsDebugLoggingOn(EXTRA_TIMING))
        g_debug->WriteDebugComment(EXTRA_TIMING,
                                   "~MessageEventDispatcher closing m_completion_event = %d id = %d",
                                   EventNumber(m_completion_event.get()), static_cast<int>(m_id));
    if (m_completion_event)
    {
        if (g_debug->IsDebugLoggingOn(EXTRA_TIMING))
            g_debug->WriteDebugComment(
                EXTRA_TIMING,
                "MessageEventDispatcher::~MessageEventDispatcher setting m_completion_event = "
                "%d for id = %d",
                EventNumber(m_completion_event.get()), static_cast<int>(m_id));
        m_completion_event->Set();
        // A waiter leaves at once once the event is set; the event must
        // outlive its wait.
        while (m_waiting)
            Usleep(1);
        m_completion_event.reset();
    }
}

ErrorID MessageEventDispatcher::ValidateMessage(const unsigned char* bytes, unsigned int count,
                                                ParsedMessage& out)
{
    return m_description.ValidateMessage(bytes, count, out);
}

ErrorID MessageEventDispatcher::FindValidMessage(const unsigned char* bytes, unsigned int count,
                                                 ParsedMessage& out, unsigned int& skipped)
{
    return m_description.FindValidMessage(bytes, count, out, skipped);
}

bool MessageEventDispatcher::Dispatch(const ParsedMessage& message)
{
    std::lock_guard<std::mutex> guard(m_target_lock);
    // Once the registration has ended its registrant may have dropped the
    // target: nothing is copied any more.
    if (m_should_remove)
        return false;
    if (m_target != nullptr)
        *m_target = message;
    if (!m_completion_event)
    {
        if (g_debug->IsDebugLoggingOn(PROTOCOL))
            g_debug->WriteDebugComment(PROTOCOL, "MessageEventDispatcher::Dispatch id = %d invalid event!!",
                                       static_cast<int>(m_id));
        return false;
    }
    if (g_debug->IsDebugLoggingOn(EXTRA_TIMING))
        g_debug->WriteDebugComment(
            EXTRA_TIMING,
            "MessageEventDispatcher::Dispatch setting m_completion_event = %d id = %d for msg ID %s",
            EventNumber(m_completion_event.get()), static_cast<int>(m_id), IdText(message).c_char_str());
    m_result = 0;
    m_completion_event->Set();
    return true;
}

void MessageEventDispatcher::SetShouldRemove()
{
    std::lock_guard<std::mutex> guard(m_target_lock);
    MessageDispatcher::SetShouldRemove();
}

unsigned long MessageEventDispatcher::TimeLeft(uint32_t now) const
{
    if (m_timeout == 0xFFFFFFFFu)
        return INFINITE;
    const uint32_t elapsed = now - m_created;
    return elapsed >= m_timeout ? 0 : m_timeout - elapsed;
}

bool MessageEventDispatcher::Expired(uint32_t now) const
{
    // Measured from the creation, so a wrap of the clock does no harm.
    return m_timeout != 0xFFFFFFFFu && static_cast<uint32_t>(now - m_created) > m_timeout;
}

bool MessageEventDispatcher::IsReadyForRemoval()
{
    if (m_should_remove && !m_waiting)
        return true;
    if (Expired(static_cast<uint32_t>(Uclock())))
    {
        if (g_debug->IsDebugLoggingOn(PROTOCOL))
            g_debug->WriteDebugComment(PROTOCOL,
                                       "MessageDispatcher::IsReadyForRemoval dispatcher id = %d expired",
                                       static_cast<int>(m_id));
        // A frame dispatched in time keeps its result.
        ErrorID pending = 48;
        m_result.compare_exchange_strong(pending, 4);
        SetShouldRemove();
        if (m_completion_event)
            m_completion_event->Set();
    }
    else if (!m_should_remove)
        return false;
    return !m_waiting;
}

ErrorID MessageEventDispatcher::WaitForCompletion(unsigned long timeout)
{
    m_waiting = true;
    LogFunctionEntryExit log(EXTRA_TIMING, "MessageEventDispatcher::WaitForCompletion");
    if (!m_completion_event)
    {
        ErrorString(21, L"in MessageEventDispatcher::WaitForCompletion");
        m_waiting = false;
        return 21;
    }
    const unsigned long left = TimeLeft(static_cast<uint32_t>(Uclock()));
    const unsigned long wait = timeout < left ? timeout : left;
    ErrorID result;
    if (m_completion_event->Wait(wait) != WAIT_OBJECT_0)
    {
        if (g_debug->IsDebugLoggingOn(PROTOCOL))
            g_debug->WriteDebugComment(
                PROTOCOL,
                "MessageEventDispatcher::WaitForCompletion timeout!! m_completion_event = %d, "
                "id = %d",
                EventNumber(m_completion_event.get()), static_cast<int>(m_id));
        result = 4;
    }
    else
    {
        if (g_debug->IsDebugLoggingOn(EXTRA_TIMING))
            g_debug->WriteDebugComment(EXTRA_TIMING,
                                       "MessageEventDispatcher::WaitForCompletion WaitForSingleObject got "
                                       "m_completion_event = %d id = %d",
                                       EventNumber(m_completion_event.get()), static_cast<int>(m_id));
        SetShouldRemove();
        result = m_result;
    }
    // Nothing of this object is touched after the flag clears: its owner may
    // delete it at once.
    m_waiting = false;
    return result;
}

MessageCallbackDispatcher::MessageCallbackDispatcher(const MessageDescription& description, void* context,
                                                     Callback callback)
    : MessageDispatcher(description), m_callback(callback), m_context(context)
{
}

ErrorID MessageCallbackDispatcher::ValidateMessage(const unsigned char* bytes, unsigned int count,
                                                   ParsedMessage& out)
{
    return m_description.ValidateMessage(bytes, count, out);
}

ErrorID MessageCallbackDispatcher::FindValidMessage(const unsigned char* bytes, unsigned int count,
                                                    ParsedMessage& out, unsigned int& skipped)
{
    return m_description.FindValidMessage(bytes, count, out, skipped);
}

bool MessageCallbackDispatcher::Dispatch(const ParsedMessage& message)
{
    if (g_debug->IsDebugLoggingOn(EXTRA_TIMING))
        g_debug->WriteDebugComment(
            EXTRA_TIMING, "MessageCallbackDispatcher::Dispatch id = %d, message ID = %s size = %d",
            static_cast<int>(m_id), IdText(message).c_char_str(), static_cast<int>(message.Size()));
    return m_callback != nullptr && m_callback(m_context, message);
}

MessageDispatcherList::~MessageDispatcherList()
{
    Clear();
}

void MessageDispatcherList::Add(MessageDispatcher* dispatcher)
{
    if (dispatcher == nullptr)
        return;
    Entry entry(dispatcher);
    std::lock_guard<std::mutex> guard(m_lock);
    m_dispatchers.push_back(std::move(entry));
}

MessageDispatcherList::Entry MessageDispatcherList::Find(unsigned long id) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    for (const Entry& entry : m_dispatchers)
        if (entry->GetId() == id)
            return entry;
    return nullptr;
}

bool MessageDispatcherList::MarkForRemoval(unsigned long id)
{
    const Entry entry = Find(id);
    if (!entry)
        return false;
    entry->SetShouldRemove();
    return true;
}

bool MessageDispatcherList::Remove(unsigned long id)
{
    Entry removed;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        for (auto it = m_dispatchers.begin(); it != m_dispatchers.end(); ++it)
            if ((*it)->GetId() == id)
            {
                removed = std::move(*it);
                m_dispatchers.erase(it);
                break;
            }
    }
    if (!removed)
        return false;
    // Marked outside the list lock: an event dispatcher takes its own lock.
    removed->SetShouldRemove();
    return true;
}

void MessageDispatcherList::RemoveOldDispatchers()
{
    std::vector<Entry> removed;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        std::vector<Entry> kept;
        for (Entry& entry : m_dispatchers)
            (entry->IsReadyForRemoval() ? removed : kept).push_back(std::move(entry));
        m_dispatchers.swap(kept);
    }
    // Deleted outside the lock, oldest first: a dispatcher's destructor may
    // wait for its waiter to leave.
    for (Entry& entry : removed)
        entry.reset();
}

void MessageDispatcherList::Clear()
{
    std::vector<Entry> removed;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        removed.swap(m_dispatchers);
    }
    for (Entry& entry : removed)
        entry.reset();
}

std::vector<MessageDispatcherList::Entry> MessageDispatcherList::Snapshot() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_dispatchers;
}

unsigned int MessageDispatcherList::Count() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return static_cast<unsigned int>(m_dispatchers.size());
}

bool MessageDispatcherList::DynamicSizingNeeded() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    for (const Entry& entry : m_dispatchers)
        if (entry->NeedsDynamicSizing())
            return true;
    return false;
}
