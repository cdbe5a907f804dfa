#pragma once
// Registered expectations of a dispatch thread: what frames a registrant
// wants (a copy of the MessageDescription part of its description) and what
// happens to a matching frame.
//
// - MessageEventDispatcher: a receive-once registration. A thread that sent a
//   command waits in WaitForCompletion until a matching frame is dispatched
//   (0, the frame copied to its target) or the registration's deadline passes
//   (4). Once the registration is marked for removal no frame is copied to the
//   target any more, so the registrant may drop the target after it has
//   unregistered, even when its own wait timed out.
// - MessageCallbackDispatcher: every matching frame is passed to the
//   registrant's function until the registration is removed.
//
// Identifiers start at 1 and are unique in the process; 0 never names a
// registration. Dispatch, ValidateMessage, FindValidMessage and
// IsReadyForRemoval run on the dispatch thread, WaitForCompletion on the
// registrant's thread.
//
// MessageDispatcherList holds the dispatchers of one dispatch thread. Walks go
// over a snapshot taken when the walk starts, so a callback that registers or
// removes a dispatcher while the list is walked changes only the list (the
// change is seen by the next walk), and every dispatcher stays alive while a
// walk or a waiter still holds it.

#include <atomic>
#include <basekit/Errors.h>
#include <cstdint>
#include <devcore/protocols/MessageDescription.h>
#include <devcore/protocols/ParsedMessage.h>
#include <memory>
#include <mutex>
#include <vector>

class SyncEvent;

class MessageDispatcher
{
public:
    // Copies the MessageDescription part of description and takes the next
    // identifier.
    explicit MessageDispatcher(const MessageDescription& description);
    // Copies keep the identifier of the dispatcher they copy.
    MessageDispatcher(const MessageDispatcher& other);
    MessageDispatcher& operator=(const MessageDispatcher& other);
    virtual ~MessageDispatcher();

    virtual ErrorID ValidateMessage(const unsigned char* bytes, unsigned int count, ParsedMessage& out) = 0;
    virtual ErrorID FindValidMessage(const unsigned char* bytes, unsigned int count, ParsedMessage& out,
                                     unsigned int& skipped) = 0;
    virtual bool Dispatch(const ParsedMessage& message) = 0;
    // Ends the registration; the dispatch thread deletes it once it is ready.
    virtual void SetShouldRemove();
    virtual bool IsReadyForRemoval();
    // True once the registration has ended (whether or not it may go yet).
    bool ShouldRemove() const { return m_should_remove; }

    unsigned long GetId() const { return m_id; }
    bool NeedsDynamicSizing() const { return m_description.NeedsDynamicSizing(); }

protected:
    MessageDescription m_description;
    std::atomic<bool> m_should_remove{false};
    uint32_t m_id = 0;

private:
    static std::atomic<unsigned long> m_next_id;
};

class MessageEventDispatcher : public MessageDispatcher
{
public:
    // Frames are copied to target (may be null, not owned) until the
    // registration ends; its deadline is timeout ms from now (0xFFFFFFFF: no
    // deadline).
    MessageEventDispatcher(const MessageDescription& description, ParsedMessage* target,
                           unsigned long timeout);
    // Wakes a waiter (with 48 when nothing was dispatched) and waits for it to
    // leave before the event goes.
    ~MessageEventDispatcher() override;
    // The completion event cannot be shared by two registrations.
    MessageEventDispatcher(const MessageEventDispatcher&) = delete;
    MessageEventDispatcher& operator=(const MessageEventDispatcher&) = delete;

    ErrorID ValidateMessage(const unsigned char* bytes, unsigned int count, ParsedMessage& out) override;
    ErrorID FindValidMessage(const unsigned char* bytes, unsigned int count, ParsedMessage& out,
                             unsigned int& skipped) override;
    // Copies message to the target and wakes the waiter; false when the
    // registration has ended or has no event.
    bool Dispatch(const ParsedMessage& message) override;
    void SetShouldRemove() override;
    // Also ends an expired registration, waking its waiter with 4.
    bool IsReadyForRemoval() override;
    // Waits at most timeout ms, and never past the deadline: 0 when a frame
    // was dispatched, 4 on a time-out or expiry, 21 without an event. After a
    // time-out of this wait alone the registration stays, and a later call can
    // still receive a frame that arrives before the deadline.
    virtual ErrorID WaitForCompletion(unsigned long timeout);

private:
    // Milliseconds to the deadline, 0 when it has passed.
    unsigned long TimeLeft(uint32_t now) const;
    bool Expired(uint32_t now) const;

    std::unique_ptr<SyncEvent> m_completion_event;
    std::atomic<bool> m_waiting{false};
    std::atomic<ErrorID> m_result{48};
    ParsedMessage* m_target = nullptr;

    // The deadline is m_timeout ms after m_created (0xFFFFFFFF: none),
    // measured as elapsed time so that a wrap of the clock does no harm.
    uint32_t m_created = 0;
    uint32_t m_timeout = 0;
    // Orders copies to the target against the end of the registration.
    std::mutex m_target_lock;
};

class MessageCallbackDispatcher : public MessageDispatcher
{
public:
    typedef bool (*Callback)(void* context, const ParsedMessage& message);

    MessageCallbackDispatcher(const MessageDescription& description, void* context, Callback callback);

    ErrorID ValidateMessage(const unsigned char* bytes, unsigned int count, ParsedMessage& out) override;
    ErrorID FindValidMessage(const unsigned char* bytes, unsigned int count, ParsedMessage& out,
                             unsigned int& skipped) override;
    // The callback's answer (false without a callback).
    bool Dispatch(const ParsedMessage& message) override;

private:
    Callback m_callback = nullptr;
    void* m_context = nullptr;
};

class MessageDispatcherList
{
public:
    typedef std::shared_ptr<MessageDispatcher> Entry;

    MessageDispatcherList() = default;
    // Drops every dispatcher in list order.
    ~MessageDispatcherList();
    MessageDispatcherList(const MessageDispatcherList&) = delete;
    MessageDispatcherList& operator=(const MessageDispatcherList&) = delete;

    // Takes ownership and appends a non-null dispatcher as the newest.
    void Add(MessageDispatcher* dispatcher);
    // The dispatcher with that identifier, kept alive for as long as the
    // caller holds it; null when there is none.
    Entry Find(unsigned long id) const;
    // Marks the dispatcher with that identifier for removal; false when there
    // is none.
    bool MarkForRemoval(unsigned long id);
    // Marks the dispatcher with that identifier for removal and takes it out
    // of the list at once (walks and waiters that hold it keep it alive);
    // false when there is none.
    bool Remove(unsigned long id);
    // Takes every dispatcher that is ready for removal out of the list; the
    // others keep their order.
    void RemoveOldDispatchers();
    // Takes every dispatcher out of the list, oldest first.
    void Clear();

    // The dispatchers as they stand now, oldest first.
    std::vector<Entry> Snapshot() const;
    unsigned int Count() const;
    // True when any dispatcher's description needs a buffer that can grow.
    bool DynamicSizingNeeded() const;

private:
    mutable std::mutex m_lock;
    std::vector<Entry> m_dispatchers;
};
