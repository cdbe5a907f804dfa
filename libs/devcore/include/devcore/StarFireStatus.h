#pragma once
// StarFire correction-service status reported by a receiver. Values not
// reported stay -1 and texts stay empty.

#include <cstdint>

struct StarFireStatus
{
    int32_t m_flags1;
    int32_t m_flags2;
    int32_t m_flags3;
    char m_date1[32];
    char m_date2[32];
    char m_date3[32];
    char m_coverage[64];
    int32_t m_satellite;
    double m_ebno;
    int32_t m_record_count;
    uint8_t m_value;
    char m_last_date[32];
};

// Every int -1, Eb/N0 -1.0, texts empty, the value byte 0.
void Initialize(StarFireStatus& status);
