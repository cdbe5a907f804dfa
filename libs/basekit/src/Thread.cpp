#include <basekit/DebugLog.h>
#include <basekit/Errors.h>
#include <basekit/Thread.h>
#include <platform/Clock.h>
#include <platform/Sync.h>

#include "BasekitGlobals.h"

namespace
{
void LogThreadCall(const char* what)
{
    if (g_debug->IsDebugLoggingOn(0xFFFFF))
        g_debug->WriteDebugComment(DRIVER_THREAD, "%s", what);
}

// The priority the system reports for a thread it cannot find.
constexpr int PRIORITY_ERROR_RETURN = 0x7FFFFFFF;
} // namespace

unsigned long Uclock()
{
    return TickCount();
}

void Usleep(unsigned long ms)
{
    std::shared_ptr<SyncEvent> event = s_sleepEvent;
    if (!event)
        return;
    event->Wait(ms);
}

void UclockExit() {}

// ---------------------------------------------------------------------------

Thread::Thread() = default;

Thread::~Thread() = default;

bool Thread::Create(ThreadFunction function, unsigned /*stack_size*/, void* argument, const char* /*name*/)
{
    LogThreadCall("Thread::Create");
    m_handle = OsThread::CreateSuspended(function != nullptr ? function : &Thread::ThreadProc, argument);
    return m_handle != nullptr;
}

unsigned long Thread::ThreadProc(void* argument)
{
    if (argument != nullptr)
        static_cast<Thread*>(argument)->Entry();
    return 0;
}

bool Thread::Resume()
{
    LogThreadCall("Thread::Resume");
    return m_handle && m_handle->Resume();
}

bool Thread::Suspend()
{
    LogThreadCall("Thread::Suspend");
    return m_handle && m_handle->Suspend();
}

bool Thread::Kill()
{
    LogThreadCall("Thread::Kill");
    return m_handle && m_handle->Terminate();
}

unsigned long Thread::Join(unsigned long timeout_ms)
{
    LogFunctionEntryExit scope(DRIVER_THREAD, "Thread::Join", nullptr);
    if (!m_handle)
        return WAIT_FAILED;
    return m_handle->Join(timeout_ms);
}

void Thread::SetPriority(int priority)
{
    if (m_handle)
        m_handle->SetPriority(priority);
}

int Thread::GetPriority() const
{
    return m_handle ? m_handle->GetPriority() : PRIORITY_ERROR_RETURN;
}

// ---------------------------------------------------------------------------

PCStopWatch::PCStopWatch() : m_start(static_cast<uint32_t>(Uclock())) {}

PCStopWatch::PCStopWatch(unsigned long start) : m_start(static_cast<uint32_t>(start)) {}

PCStopWatch& PCStopWatch::operator=(const PCStopWatch& other)
{
    m_start = other.m_start;
    return *this;
}

void PCStopWatch::Start()
{
    m_start = static_cast<uint32_t>(Uclock());
}

unsigned long PCStopWatch::Time() const
{
    // The distance between the tick and the start, whichever is ahead. Taken
    // modulo 2^32, so that a watch started shortly before the tick count wraps
    // still measures the few milliseconds since, not almost 2^32.
    uint32_t now = static_cast<uint32_t>(Uclock());
    uint32_t forward = now - m_start;
    uint32_t backward = m_start - now;
    return forward <= backward ? forward : backward;
}

unsigned long PCStopWatch::TimeUntil(unsigned long ms) const
{
    unsigned long elapsed = Time();
    return elapsed < ms ? ms - elapsed : 0;
}

bool PCStopWatch::SleepUntil(unsigned long ms, StatusReport* report) const
{
    if (ms == 0)
        return false;
    unsigned long remaining = TimeUntil(ms);
    while (remaining != 0)
    {
        unsigned long step;
        if (remaining > 500)
        {
            step = 500;
            if (report != nullptr)
            {
                PCStopWatch pulse;
                if (report->PulseUserCancelled())
                    return true;
                step = pulse.TimeUntil(500);
            }
        }
        else
            step = remaining;
        if (step < 10)
            step = 10;
        Usleep(step);
        remaining = TimeUntil(ms);
    }
    return false;
}
