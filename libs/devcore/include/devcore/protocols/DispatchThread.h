#pragma once
// The reader of a connection whose instrument mixes binary and text traffic
// and sends unsolicited messages between the answers to commands.
//
// The thread reads the connection continuously into a receive buffer, cuts
// the byte stream into frames with the message descriptions of everything
// that is currently expected, and hands each frame to the matching
// dispatcher: a receive-once registration that wakes the thread waiting for
// an answer, or a callback registration that passes every matching frame to
// a driver's function. A frame that begins exactly at the read position goes
// to the newest registration that accepts it; frames behind unrecognised
// bytes are found by a scan in which the earliest frame wins (the oldest
// registration on a tie). Bytes that nothing recognises are logged and
// dropped once a later frame is found behind them, once they are older than
// a second with nothing received or dispatched meanwhile, or when the buffer
// is full.
//
// Registering and unregistering change a lock-guarded list that the thread
// reads afresh for every frame, so they never wait for the thread's cycle.
// Once UnRegisterMessage has returned, its registration is never handed a
// frame again: the thread checks the end of a registration right before each
// hand-over, and the caller waits (at most 2000 ms) for a hand-over to that
// registration that is under way. Settings of the receive state (clearing,
// read events) still wait for the thread to park at its settings point
// between two read cycles (at most 1500 ms to get there and 500 ms to
// finish). The thread follows the owner's connection pointer, read afresh
// on every use; the owner takes the
// thread off the connection (StopUsingConnection) before it closes, changes
// or releases the connection or its port. Every wait of the thread and of
// its callers is bounded, and the destructor stops the thread, releases any
// waiter and frees every registration.

#include <atomic>
#include <basekit/CriticalSection.h>
#include <basekit/Errors.h>
#include <basekit/Thread.h>
#include <condition_variable>
#include <cstdint>
#include <devcore/protocols/BinaryBuffer.h>
#include <devcore/protocols/MessageDescription.h>
#include <devcore/protocols/MessageDispatcher.h>
#include <devcore/protocols/ParsedMessage.h>
#include <memory>
#include <mutex>

class IConnection;
class SyncEvent;

class DispatchThread : public Thread
{
public:
    typedef bool (*MessageCallback)(void* context, const ParsedMessage& message);

    // Follows the caller's connection pointer (not owned). The thread starts
    // at once but reads only after ResumeUsingConnection.
    explicit DispatchThread(IConnection*& connection);
    // Stops the thread, wakes every waiter and deletes every registration.
    ~DispatchThread() override;

    // A receive-once registration: the next matching frame is copied to out
    // (may be null) and its waiter woken; it expires timeout ms from now.
    // Returns its identifier, 0 when the thread is stopping.
    unsigned long RegisterReceiveOnceMessage(const MessageDescription& description, ParsedMessage* out,
                                             unsigned long timeout);
    // Every matching frame is passed to callback (on this thread) until the
    // registration is removed. Returns its identifier, 0 when stopping.
    unsigned long RegisterCallbackMessage(const MessageDescription& description, void* context,
                                          MessageCallback callback);
    // Ends a registration and takes it out of the list at once. 0, or 4 when a hand-over to it under way did
    // not end in time (a callback that blocks).
    ErrorID UnRegisterMessage(unsigned long id);
    // Waits at most timeout ms for the frame of a receive-once registration:
    // 0 when it arrived, 4 on a time-out, 48 when the registration is gone.
    ErrorID WaitForCompletion(unsigned long id, unsigned long timeout);

    // Takes the thread off the connection; on return it has finished the
    // cycle in which it might have been reading.
    void StopUsingConnection();
    void ResumeUsingConnection();
    // On return the buffered bytes are discarded and the connection's receive
    // queue cleared.
    void ClearReceiveBuffer();
    // Before each read the thread waits for the port's read event.
    void EnableReadEvent();
    // False when read events were off already.
    bool DisableReadEvent();
    // Always 1: the bytes are the thread's to read.
    int PeekReceiveBuffer();

protected:
    void Entry() override;

private:
    friend class DispatchProtocol;

    // The loop state that Entry keeps and hands to each cycle.
    struct ReceiveState
    {
        bool using_connection = false;
        BinaryBuffer buffer;
        int32_t end = 0;
        int32_t position = 0;
        uint32_t last_received = 0;
        uint32_t last_dispatched = 0;
    };

    enum class ReadOutcome
    {
        NotUsed,
        Cancelled,
        Read,
    };

    // True once the stop flag is set, and when the thread never started.
    bool Stopping() const;
    // True on the dispatch thread itself (inside a message callback).
    bool OnOwnThread() const;
    void ReceiveAndProcessMessages(ReceiveState& state);
    // One read into the buffer, under the connection lock.
    ReadOutcome ReadConnection(ReceiveState& state, ErrorID& rc, unsigned int& count, bool& full);
    void ProcessSettings(int32_t& position, int32_t& end);
    ErrorID PauseForSettings();
    ErrorID ContinueAfterSettings();
    void StopReading();
    // False (the dispatcher deleted) when the thread is stopping.
    bool WaitToAddDispatcher(MessageDispatcher* dispatcher);
    void AddMessageDispatcher(MessageDispatcher* dispatcher);
    MessageDispatcherList::Entry Find(unsigned long id);
    void RemoveOldDispatchers();
    // Hands a frame to a dispatcher unless its registration has ended; false
    // (nothing handed over) when it has.
    bool HandOver(MessageDispatcher& dispatcher, const ParsedMessage& message);
    bool DispatchMatchingMessage(BinaryBuffer& buffer, int32_t& position, int32_t end, uint32_t received);
    bool ScanAndDispatchMessage(BinaryBuffer& buffer, int32_t& position, int32_t end, uint32_t received);
    bool DynamicSizingNeeded() const;
    void DumpUnrecognizedData(const unsigned char* bytes, int32_t length);
    // Empties the buffer and gives it its normal capacity again unless a
    // registration needs a larger one.
    void ResetBuffer(ReceiveState& state);
    // Takes the connection lock from the owner's side, releasing a read that
    // waits for the port's read event.
    std::unique_lock<std::mutex> LockConnection();

    // Replaces the followed connection pointer while the thread cannot be
    // using it (the owner's side of the connection lock).
    void SetConnection(IConnection*& reference, IConnection* connection);

    MessageDispatcherList m_dispatchers;
    IConnection** m_connection_ref;
    std::atomic<bool> m_use_connection{false};
    std::atomic<bool> m_clear_requested{false};
    CriticalSection m_lock;
    std::atomic<bool> m_pausing{false};
    std::unique_ptr<SyncEvent> m_begin_pause_event;
    std::unique_ptr<SyncEvent> m_end_pause_event;
    std::unique_ptr<SyncEvent> m_settings_done_event;
    std::atomic<bool> m_read_event_enabled{false};

    // Held by the thread while it touches the connection, and by the owner
    // while it replaces the connection pointer, so a connection is never
    // released under a read.
    std::mutex m_connection_lock;
    bool m_running = false;
    std::atomic<uint32_t> m_thread_id{0};
    // The registration being handed a frame (0: none), and what
    // UnRegisterMessage waits on for that hand-over to end.
    std::atomic<unsigned long> m_handing_over{0};
    std::mutex m_hand_over_lock;
    std::condition_variable m_hand_over_done;
    // Callers inside WaitForCompletion; the destructor waits for them.
    std::atomic<int> m_waiters{0};
};
