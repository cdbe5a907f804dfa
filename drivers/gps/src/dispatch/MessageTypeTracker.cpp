#include <basekit/Thread.h>
#include <gps/dispatch/MessageTypeTracker.h>

namespace
{
constexpr uint32_t kNever = 0xFFFFFFFFu;

// The distance between two ticks in either direction, the shorter way round
// the 32-bit circle, so that a parse just before the tick wraps stays ready.
uint32_t Distance(uint32_t a, uint32_t b)
{
    const uint32_t forward = a - b;
    const uint32_t backward = b - a;
    return forward < backward ? forward : backward;
}
} // namespace

MessageTypeState::MessageTypeState(unsigned long interval_ms)
    : m_interval_ms(static_cast<uint32_t>(interval_ms))
{
}

MessageTypeState::~MessageTypeState() = default;

void MessageTypeState::SetAsParsed(uint32_t now)
{
    CriticalSectionLocker lock(m_lock);
    // 0 marks "never parsed"; a parse at tick 0 is taken as tick 1.
    m_parsed_at = now == 0 ? 1 : now;
    m_ready = true;
}

bool MessageTypeState::IsReady(uint32_t now) const
{
    CriticalSectionLocker lock(m_lock);
    return m_ready && Distance(now, m_parsed_at) <= m_interval_ms;
}

void MessageTypeState::SetMessageCreated()
{
    CriticalSectionLocker lock(m_lock);
    m_ready = false;
}

uint32_t MessageTypeState::Elapsed(uint32_t now) const
{
    CriticalSectionLocker lock(m_lock);
    if (m_parsed_at == 0)
        return kNever;
    return now - m_parsed_at;
}

void MessageTypeState::Reset()
{
    CriticalSectionLocker lock(m_lock);
    m_ready = false;
    m_parsed_at = 0;
}

MessageTypeTracker::MessageTypeTracker() : m_clock(&Uclock) {}

MessageTypeTracker::~MessageTypeTracker() = default;

void MessageTypeTracker::Add(MessageType type, unsigned long interval_ms)
{
    m_states[type] = std::make_unique<MessageTypeState>(interval_ms);
}

void MessageTypeTracker::Reset()
{
    for (auto& entry : m_states)
        entry.second->Reset();
}

void MessageTypeTracker::SetAsParsed(MessageType type)
{
    auto found = m_states.find(type);
    if (found != m_states.end())
        found->second->SetAsParsed(Now());
}

MessageType MessageTypeTracker::MessageIsReady(MessageType type) const
{
    const uint32_t now = Now();
    if (type == MSG_TYPE_ALL)
    {
        for (const auto& entry : m_states)
            if (entry.second->IsReady(now))
                return entry.first;
        return static_cast<MessageType>(0);
    }
    auto found = m_states.find(type);
    if (found != m_states.end() && found->second->IsReady(now))
        return type;
    return static_cast<MessageType>(0);
}

void MessageTypeTracker::SetMessageCreated(MessageType type)
{
    auto found = m_states.find(type);
    if (found != m_states.end())
        found->second->SetMessageCreated();
}

unsigned long MessageTypeTracker::ElapsedSince(MessageType type) const
{
    const uint32_t now = Now();
    if (type == MSG_TYPE_ALL)
    {
        uint32_t smallest = kNever;
        for (const auto& entry : m_states)
        {
            const uint32_t elapsed = entry.second->Elapsed(now);
            if (elapsed < smallest)
                smallest = elapsed;
        }
        return smallest;
    }
    auto found = m_states.find(type);
    if (found == m_states.end())
        return kNever;
    return found->second->Elapsed(now);
}
