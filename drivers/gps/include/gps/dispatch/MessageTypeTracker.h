#pragma once
// Which kinds of receiver data are due.
//
// A dispatch driver parses on its protocol's thread and hands data out on
// others, by polling or by push. The tracker remembers, per message type,
// when the receiver last delivered that kind of data and whether it has been
// turned into a message since. A type stays ready for its interval after a
// parse unless a message is taken from it, so a stream never repeats stale
// data. Times are the 32-bit millisecond tick (Uclock); differences are taken
// in either direction so that a wrap of the tick does no harm.
//
// The entries are created before any thread uses the tracker and not changed
// afterwards; each entry has its own lock, held for a few instructions only.

#include <basekit/CriticalSection.h>
#include <cstdint>
#include <devcore/MessageType.h>
#include <map>
#include <memory>

class MessageTypeState
{
public:
    explicit MessageTypeState(unsigned long interval_ms);
    virtual ~MessageTypeState();

    void SetAsParsed(uint32_t now);
    bool IsReady(uint32_t now) const;
    void SetMessageCreated();
    // All bits set when never parsed.
    uint32_t Elapsed(uint32_t now) const;
    void Reset();

    CriticalSection m_lock;
    uint32_t m_interval_ms = 0;
    uint32_t m_parsed_at = 0;
    bool m_ready = false;
};

class MessageTypeTracker
{
public:
    typedef unsigned long (*Clock)();

    MessageTypeTracker();
    virtual ~MessageTypeTracker();
    MessageTypeTracker(const MessageTypeTracker&) = delete;
    MessageTypeTracker& operator=(const MessageTypeTracker&) = delete;

    // Tracks the type with that ready interval, never parsed (replaces an
    // entry of the same type).
    void Add(MessageType type, unsigned long interval_ms);
    // Every entry becomes never parsed and not ready.
    void Reset();
    // Untracked types are ignored.
    void SetAsParsed(MessageType type);
    // MSG_TYPE_ALL: the lowest ready type; otherwise the type when ready;
    // 0 when nothing is ready.
    MessageType MessageIsReady(MessageType type) const;
    void SetMessageCreated(MessageType type);
    // Milliseconds since the last parse; MSG_TYPE_ALL gives the smallest over
    // all entries; all bits set for an untracked or never-parsed type.
    unsigned long ElapsedSince(MessageType type) const;

    // The tick source; Uclock unless a test replaces it.
    void SetClock(Clock clock) { m_clock = clock; }
    uint32_t Now() const { return static_cast<uint32_t>(m_clock()); }

private:
    std::map<MessageType, std::unique_ptr<MessageTypeState>> m_states;
    Clock m_clock;
};
