// Sync: threads, events and mutexes of the program, on POSIX threads.
//
// The libraries were written against a system whose waits answer with a code:
// 0 when the object was signalled or acquired, a time-out code, a failure code.
// The waits here keep those codes and the millisecond time-outs, with 0xFFFFFFFF
// (INFINITE) waiting without limit.
//
// - SyncEvent: an auto-reset or manual-reset event. An auto-reset event lets one
//   waiter through per Set and clears itself; a manual-reset one stays set until
//   Reset. Events named with OpenNamed are shared by name within the process.
// - SyncMutex: a mutex owned by one thread at a time and re-entrant for its owner
//   (each successful wait needs one release). A named mutex is shared by every
//   SyncMutex of that name in the process and excludes other processes through a
//   lock file in the user's runtime folder, which the system frees when a process
//   ends, so a crashed owner never blocks the others for good.
// - OsThread: a thread created suspended with a suspend count, as the libraries
//   expect of their worker threads.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

// Results of the waits, with the values that callers compare against.
constexpr unsigned long WAIT_OBJECT_0 = 0;
constexpr unsigned long WAIT_ABANDONED = 0x80;
constexpr unsigned long WAIT_TIMEOUT = 258;
constexpr unsigned long WAIT_FAILED = 0xFFFFFFFFul;
// A time-out that never runs out. Any larger value is taken the same way.
constexpr unsigned long INFINITE = 0xFFFFFFFFul;

// The calling thread's identifier as an unsigned 32-bit value: the kernel's
// thread id, unique among the threads running on the system, the same number
// for the whole life of the thread.
uint32_t CurrentThreadId();

class SyncEvent
{
public:
    SyncEvent(bool manual_reset, bool initially_set);
    ~SyncEvent();
    SyncEvent(const SyncEvent&) = delete;
    SyncEvent& operator=(const SyncEvent&) = delete;

    // The event shared by name within the process; created with the given
    // kind and state when no event of that name exists, else the existing one
    // (kind and state are then left as they are). An empty name gives a new
    // unnamed event.
    static std::shared_ptr<SyncEvent> OpenNamed(const std::string& name, bool manual_reset,
                                                bool initially_set);

    bool Set();
    bool Reset();
    // WAIT_OBJECT_0 when the event is or becomes set within timeout_ms
    // (an auto-reset event is cleared by the waiter it lets through), else
    // WAIT_TIMEOUT.
    unsigned long Wait(unsigned long timeout_ms);

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    const bool m_manualReset;
    bool m_set;
};

class SyncMutex
{
public:
    // An unnamed mutex (empty name) or the mutex of that name. With
    // initial_owner the calling thread takes it at once when it is free.
    // Null when a named mutex cannot be set up (no usable runtime folder).
    static std::shared_ptr<SyncMutex> Create(const std::string& name, bool initial_owner);

    ~SyncMutex();
    SyncMutex(const SyncMutex&) = delete;
    SyncMutex& operator=(const SyncMutex&) = delete;

    // WAIT_OBJECT_0 when the calling thread owns the mutex (again), WAIT_TIMEOUT
    // when it stayed owned elsewhere for timeout_ms, WAIT_FAILED on a failure
    // of the lock file.
    unsigned long Wait(unsigned long timeout_ms);
    // Gives up one ownership level; false, with no effect, when the calling
    // thread does not own the mutex.
    bool Release();

    struct Shared;

private:
    explicit SyncMutex(std::shared_ptr<Shared> shared);
    std::shared_ptr<Shared> m_shared;
};

class OsThread
{
public:
    using Routine = unsigned long (*)(void* argument);

    // Starts a thread that waits, suspended, until Resume; then runs
    // routine(argument). Null when the system refuses a new thread.
    static std::unique_ptr<OsThread> CreateSuspended(Routine routine, void* argument);

    // Closes the handle: a running thread goes on; a thread that was never
    // resumed ends without running its routine, since nothing could start it.
    ~OsThread();
    OsThread(const OsThread&) = delete;
    OsThread& operator=(const OsThread&) = delete;

    // Lowers the suspend count; true when it was 1, that is when the thread
    // runs now.
    bool Resume();
    // Raises the suspend count; true when the thread was running before. A
    // running thread stops where it is until resumed.
    bool Suspend();
    // Ends a thread that has not started its routine (true), or reports that
    // it has ended already (true). A thread inside its routine cannot be ended
    // from outside without leaving its locks and data in an unknown state, so
    // the answer is then false and nothing changes; such a thread is asked to
    // stop through its own stop flag instead.
    bool Terminate();
    // WAIT_OBJECT_0 once the thread has ended, WAIT_TIMEOUT when it still runs
    // after timeout_ms.
    unsigned long Join(unsigned long timeout_ms);

    // Priorities of the hand-held: 0 (time-critical) to 7 (idle), 3 normal.
    // The value is kept for GetPriority; priorities below normal lower the
    // thread's scheduling weight, higher ones are kept only, since raising a
    // thread's weight needs rights the program does not have.
    void SetPriority(int priority);
    int GetPriority() const;

    // The thread's identifier as CurrentThreadId gives it inside the thread.
    uint32_t Id() const;
    bool HasEnded() const;

    struct State;

private:
    explicit OsThread(std::shared_ptr<State> state);
    std::shared_ptr<State> m_state;
};
