#pragma once
// Time measurement of the protocols' waiting loops.

#include <basekit/Thread.h>

// Milliseconds since start, as the absolute difference of two readings of the
// millisecond clock, so a wrap of the clock never gives a huge value.
inline unsigned long ElapsedSince(unsigned long start)
{
    const unsigned long now = Uclock();
    return now >= start ? now - start : start - now;
}

// The time-out value that stands for no limit.
constexpr unsigned long NO_TIME_LIMIT = 0xFFFFFFFFul;
