#pragma once
// The worker thread that runs one connected instrument.
//
// Every pass of its loop does three kinds of work in a fixed order: it runs
// the queued commands one after another, it keeps the requested message
// streams going and hands each streamed message to its stream (and the
// stream's callback), and it sends a heartbeat command when nothing else has
// shown for a while that the instrument is alive. Other threads start and
// stop streams, read a stream's latest message, queue commands and wait for
// them, pause stream and heartbeat traffic while they talk to the instrument
// themselves, and read the link state (IsHeartbeatOK).
//
// Stream callbacks run on the worker thread with the stream-list lock held; a
// callback must not wait for a thread that needs that lock. A null message
// tells a callback that its stream was stopped.
//
// The owner derives its communicator from this class and keeps the driver
// pointer, which the thread reads afresh on every use, so the owner may
// replace it or set it to null. A derived class whose callbacks use its own
// members stops the thread in its own destructor, before those members go.
//
// Commands on the queue are ended when the thread is stopped for good
// (StopThread, destruction): a waiter gets 234 back instead of waiting for a
// thread that is gone. PauseThread keeps them for ResumeThread.

#include <atomic>
#include <basekit/CriticalSection.h>
#include <basekit/Errors.h>
#include <basekit/Thread.h>
#include <cstdint>
#include <devcore/MessageType.h>
#include <devcore/drivers/IPositionDriver.h>
#include <devcore/drivers/NoUIStatusReport.h>
#include <devcore/drivers/QueuedCommand.h>
#include <list>
#include <memory>
#include <mutex>
#include <vector>

class SyncEvent;
class SensorMessage;

// One stream of messages of one kind.
class MessageStream
{
public:
    explicit MessageStream(MessageType type);
    // Only type and interval are copied; everything else starts fresh.
    MessageStream(const MessageStream& other);
    MessageStream& operator=(const MessageStream&) = delete;
    // Tells the callback (when set) that the stream is gone, with a null
    // message, and releases the latest message.
    ~MessageStream();

    // A copy (Clone) of the latest message, owned by the caller, or null;
    // age receives its age in milliseconds (0xFFFFFFFF when there is none).
    SensorMessage* CopyLatest(unsigned long& age) const;
    // Milliseconds since the latest message, 0xFFFFFFFF when none came yet.
    unsigned long Age() const;
    // Takes a new message (owned from then on) and calls a per-message
    // callback.
    void TakeMessage(SensorMessage* message);
    // A start is in force or scheduled.
    bool IsActive() const;

    MessageType m_type;
    bool m_start_scheduled = false;
    bool m_stop_scheduled = false;
    int32_t m_started_count = 0;
    uint32_t m_interval = 1000;
    uint32_t m_last_message_tick = 0;
    std::shared_ptr<SyncEvent> m_message_event;
    SensorMessage* m_latest_message = nullptr;
    mutable CriticalSection m_lock;
    void* m_context = nullptr;
    StreamCallback m_callback = nullptr;
    uint32_t m_callback_interval = 0;
    uint32_t m_last_callback_tick = 0;
    uint32_t m_restart_timeout = 0;
    uint32_t m_last_start_tick = 0;
    // Cleared from the list while the thread walked it; kept alive, but no
    // longer served, until the walk ends.
    bool m_removed = false;
};

// The streams of a worker thread, in the order they were first started, with
// the lock held while they are scheduled, started and stopped and while their
// callbacks run, and the event that tells that a driver stream start or stop
// succeeded.
class MessageStreamList
{
public:
    MessageStreamList();
    ~MessageStreamList();
    MessageStreamList(const MessageStreamList&) = delete;
    MessageStreamList& operator=(const MessageStreamList&) = delete;

    // Destroys every stream, so that every callback hears its null message.
    // Called from a callback while the thread walks the list, the streams
    // leave the list at once and are destroyed when the walk ends.
    void Clear();
    // A walk over the streams by the thread, holding the lock.
    void BeginWalk();
    void EndWalk();
    // The stream of the type, or null. The caller holds the lock.
    MessageStream* Find(MessageType type);
    // Appends a stream of the type. The caller holds the lock.
    MessageStream* Append(MessageType type);
    // Whether some stream is active (any, for MSG_TYPE_ALL, or of the type).
    bool IsActive(MessageType type);

    std::shared_ptr<SyncEvent> m_streams_event;
    mutable CriticalSection m_lock;
    std::list<std::unique_ptr<MessageStream>> m_streams;

private:
    int m_walks = 0;
    std::list<std::unique_ptr<MessageStream>> m_retired;
};

class LibraryDriverThread : public Thread
{
public:
    explicit LibraryDriverThread(IPositionDriver*& driver);
    ~LibraryDriverThread() override;

    // Sets the heartbeat period (0: no heartbeat) and starts the thread with
    // an empty stream list.
    virtual ErrorID StartThread(unsigned long heartbeat_period);
    // Stops the thread and clears the streams.
    virtual ErrorID StopThread();
    // Stops the thread and keeps the streams for ResumeThread.
    virtual ErrorID PauseThread();
    // Starts the thread again and restarts the kept streams.
    virtual ErrorID ResumeThread();
    // Suspends stream and heartbeat traffic; commands still run. The driver's
    // streams are stopped on the caller's thread.
    virtual ErrorID PauseCommunications();
    virtual ErrorID ResumeCommunications();
    // Makes sure the thread runs and communications are not paused; 20 (not
    // recorded) without a driver.
    virtual ErrorID GuaranteeCommunicationsActive();
    // Requests a stream: expected interval, callback, callback interval (0:
    // every message) and restart time-out (0: never restart). The driver's
    // stream is started by the thread on its next pass.
    virtual ErrorID StartStream(MessageType type, unsigned long interval, StreamCallback callback,
                                unsigned long callback_interval, unsigned long restart_timeout);
    // Ends a stream request and waits (at most 4000 ms) until the thread has
    // acted on it; MSG_TYPE_ALL ends every stream.
    virtual ErrorID StopStream(MessageType type);
    virtual void SetStatusCallback(StatusCallback callback, unsigned long interval);
    virtual bool IsThreadRunning();
    virtual bool IsStreaming(MessageType type);
    virtual bool IsHeartbeatOK();
    virtual bool IsThreadPaused();
    virtual bool ShouldTryHeartbeat(bool constant_heartbeat);
    virtual void SetHeartbeatOK(bool from_heartbeat);
    virtual void SetHeartbeatBad();
    // message := a copy of the stream's latest message (the caller's) or
    // null; the result is its age in milliseconds, 0xFFFFFFFF when there is
    // none.
    virtual unsigned long GetCachedMessage(MessageType type, SensorMessage*& message);
    // A copy of the latest message when it is at most maximum_age old or a new
    // one comes within wait milliseconds; whether message was set.
    virtual bool GetRecentMessage(MessageType type, SensorMessage*& message, unsigned long maximum_age,
                                  unsigned long wait);
    // Waits at most 1.5 stream intervals for the next message; message := a
    // copy of the latest one (also after a time-out).
    virtual ErrorID GetNextMessage(MessageType type, SensorMessage*& message);
    // The queue owns the command from then on; the worker runs it once.
    virtual ErrorID QueueCommand(QueuedCommand* command);

    // Runs the command with its arguments on the worker thread and waits for
    // it (see the other form).
    template <class... Args>
    ErrorID WaitForCommand(StatusReport* report, unsigned long timeout, CommandType type, Args... args)
    {
        const auto list = PackCommandArguments(args...);
        return WaitForCommandArguments(report, timeout, type, list.data());
    }
    // The form that WaitForCommand reaches with the packed list.
    virtual ErrorID WaitForCommandArguments(StatusReport* report, unsigned long timeout, CommandType type,
                                            const CommandArgument* list);
    // Runs the command on the worker thread and waits for it: at most timeout
    // without a report (then 4), else until it completes or the user cancels
    // (234). On 0 the command is the caller's again (it reads the results and
    // frees it); otherwise it is freed here or by the worker. Without a
    // running thread the command runs at once on the caller's thread and stays
    // the caller's.
    virtual ErrorID WaitForCommand(QueuedCommand* command, unsigned long timeout, StatusReport* report);
    // Appends the type of every active stream, in list order.
    virtual ErrorID GetActiveMessageTypes(std::vector<MessageType>& types);

    bool IsCommunicationsPaused();
    bool IsCommunicationsActive();

    // The thread's loop.
    void Entry() override;

protected:
    ErrorID CreateThread(bool resume);
    ErrorID DestroyThread(bool keep_streams);

    MessageStreamList m_message_streams;
    std::atomic<bool> m_thread_running{false};
    std::atomic<bool> m_heartbeat_ok{true};
    std::atomic<uint32_t> m_last_alive_tick{0};
    std::atomic<uint32_t> m_last_heartbeat_fail_tick{0};
    std::atomic<uint32_t> m_last_heartbeat_tick{0};
    std::atomic<uint32_t> m_heartbeat_period{5000};
    std::atomic<ErrorID> m_last_stream_error{0};
    IPositionDriver*& m_driver;
    NoUIStatusReport m_status_report;
    std::atomic<bool> m_thread_paused{false};
    CommandQueue m_command_queue;
    std::atomic<bool> m_communications_paused{false};
    std::atomic<StatusCallback> m_status_callback{nullptr};
    std::atomic<uint32_t> m_status_interval{0};

private:
    // The driver's port exists and is open.
    bool PortIsOpen(IPositionDriver* driver);
    // One pass over the stream schedules; true when a driver stream start or
    // stop succeeded.
    bool ApplySchedules(IPositionDriver* driver);
    // Reads one streamed message and hands it to its stream; true when one
    // came.
    bool PumpMessage(IPositionDriver* driver);
    // Every stream with a start in force gets it scheduled again.
    void RescheduleStartedStreams();

    // WaitForCommand; callers tells whether the command is the caller's
    // afterwards.
    ErrorID WaitForQueuedCommand(QueuedCommand* command, unsigned long timeout, StatusReport* report,
                                 bool& callers);

    // Whether a system thread exists (created and not yet joined).
    bool m_thread_created = false;
    // The worker's thread id while it runs, else 0.
    std::atomic<uint32_t> m_worker_id{0};
    // Serialises starting and stopping the system thread with queuing a
    // waited command, so that no command is queued behind a stopping thread.
    std::recursive_mutex m_thread_mutex;
};
