#pragma once
// Pacing of the simulated instruments' messages.

#include <basekit/Errors.h>
#include <basekit/Thread.h>
#include <cstdint>

// The tick now; never 0, which the simulated drivers keep for "never".
inline uint32_t SimulationNow()
{
    const uint32_t now = static_cast<uint32_t>(Uclock());
    return now == 0 ? 1 : now;
}

inline uint32_t SimulationElapsed(uint32_t start, uint32_t now)
{
    return now >= start ? now - start : start - now;
}

// Sleeps until period milliseconds have passed since tick (at once when tick
// is 0), in short slices so that a cancel on the report ends the wait; false
// when it did.
inline bool SimulationSleepSince(uint32_t tick, uint32_t period, StatusReport* report)
{
    if (tick == 0)
        return true;
    for (;;)
    {
        const uint32_t elapsed = SimulationElapsed(tick, SimulationNow());
        if (elapsed >= period)
            return true;
        if (report != nullptr && report->UserCancelled())
            return false;
        const uint32_t left = period - elapsed;
        Usleep(left < 50 ? left : 50);
    }
}
