#pragma once
// L-band correction status reported by a receiver.

#include <cstdint>

struct LBandInfo
{
    int32_t m_state;
    // DGPSOptions value of the correction source.
    int32_t m_dgps_source;
    char m_name[64];
    // End of the subscription, seconds since 1970 UTC.
    int64_t m_subscription_end;
    // Tuned frequency, hertz.
    int32_t m_frequency;
    int32_t m_satellite;
    // Option code, -1 for none.
    int32_t m_option;
    // Remaining times, seconds; -1 when not reported.
    int32_t m_remaining1;
    int32_t m_remaining2;
};

// Every byte zero.
void Initialize(LBandInfo& info);
