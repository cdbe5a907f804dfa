#pragma once

#include <cstdint>

// Time spans and delays are kept in 32-bit fields of the result records: a span beyond
// their range is stored as the nearest value they hold.
inline int32_t ClampToInt32(int64_t value)
{
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}
