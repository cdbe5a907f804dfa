// Worker threads, the millisecond tick and waits.
//
// All times are the system's millisecond tick count (Uclock), which wraps after
// 2^32 ms; differences are taken unsigned so that they stay right across the
// wrap. Waits can be cancelled by the user through a StatusReport.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

class StatusReport;
class OsThread;

// The start routine of a thread.
typedef unsigned long (*ThreadFunction)(void* argument);

// The system tick count in milliseconds (wraps after 2^32 ms).
unsigned long Uclock();
// Waits ms milliseconds.
void Usleep(unsigned long ms);
// Nothing to release; kept for callers that end the tick on exit.
void UclockExit();

// A worker thread. A derived class implements Entry, creates itself with
// Create(nullptr, 0, this, name) and starts with Resume; Entry polls TestStop
// and returns when it is set; the owner calls Stop and then Join.
class Thread
{
public:
    Thread();
    // Closes the handle; does not stop or wait for the thread.
    virtual ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Creates the thread suspended, starting in function, or in the Entry of
    // the Thread given as argument when function is null. stack_size and name
    // are not used. True when the thread was created.
    virtual bool Create(ThreadFunction function, unsigned stack_size, void* argument, const char* name);

    // True when the thread runs now (its suspend count was 1).
    bool Resume();
    // True when the thread was running before the call.
    bool Suspend();
    // Ends a thread that has not started (or has ended); a running thread is
    // asked to stop with Stop instead, and Kill answers false for it.
    bool Kill();
    // 0 when the thread has ended within timeout_ms, else WAIT_TIMEOUT;
    // WAIT_FAILED without a thread.
    unsigned long Join(unsigned long timeout_ms);

    void Stop() { m_stop.store(true, std::memory_order_release); }
    bool TestStop() const { return m_stop.load(std::memory_order_acquire); }

    // Priorities 0 (highest) to 7 (idle), 3 normal.
    void SetPriority(int priority);
    int GetPriority() const;

protected:
    // The work of a derived thread class.
    virtual void Entry() = 0;

    // Set by Stop, never cleared by the class.
    std::atomic<bool> m_stop{false};

private:
    static unsigned long ThreadProc(void* argument);

    std::unique_ptr<OsThread> m_handle;
};

// Measures milliseconds from a start tick.
class PCStopWatch
{
public:
    PCStopWatch();
    PCStopWatch(unsigned long start);
    PCStopWatch(const PCStopWatch& other) = default;
    virtual ~PCStopWatch() = default;

    virtual PCStopWatch& operator=(const PCStopWatch& other);
    virtual bool operator==(const PCStopWatch& other) const { return m_start == other.m_start; }
    virtual bool operator!=(const PCStopWatch& other) const { return m_start != other.m_start; }
    virtual bool operator<(const PCStopWatch& other) const { return m_start < other.m_start; }
    virtual bool operator>(const PCStopWatch& other) const { return m_start > other.m_start; }
    virtual bool operator<=(const PCStopWatch& other) const { return m_start <= other.m_start; }
    virtual bool operator>=(const PCStopWatch& other) const { return m_start >= other.m_start; }

    virtual void Start();
    // Milliseconds since the start tick.
    virtual unsigned long Time() const;
    // ms - Time() while Time() < ms, else 0.
    virtual unsigned long TimeUntil(unsigned long ms) const;
    virtual bool TimeLessThan(unsigned long ms) const { return Time() < ms; }
    virtual bool TimeGreaterThan(unsigned long ms) const { return Time() > ms; }
    // Sleeps until ms have passed since the start, pulsing report about twice
    // a second; true only when the user cancelled.
    virtual bool SleepUntil(unsigned long ms, StatusReport* report) const;

private:
    uint32_t m_start;
};
