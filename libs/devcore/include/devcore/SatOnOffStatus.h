#pragma once
// Which satellites of each constellation are switched on: one 32-bit mask per
// constellation, in which satellite number n has bit n - base - 1, with the
// constellation's base number stored beside its mask (GPS has base 0, not
// stored). SBAS, StarFire and any other system share one mask. A satellite
// number outside the 32 numbers of its constellation has no bit. Read and
// written through SatOnOffStatusFunctions. Beside each mask, an enabled flag
// (non-zero: the receiver tracks that constellation at all), which a driver
// that reads the table sets for the constellations it filled.

#include <cstdint>

struct SatOnOffStatus
{
    uint32_t m_gps_mask; // satellites 1 to 32
    int32_t m_gps_enabled;
    uint32_t m_glonass_mask;
    int32_t m_glonass_base;
    int32_t m_glonass_enabled;
    uint32_t m_galileo_mask;
    int32_t m_galileo_base;
    int32_t m_galileo_enabled;
    uint32_t m_other_mask; // every other system
    int32_t m_other_enabled;
    int32_t m_other_base;
    uint32_t m_beidou_mask;
    int32_t m_beidou_enabled;
    int32_t m_beidou_base;
    uint32_t m_qzss_mask;
    int32_t m_qzss_enabled;
    int32_t m_qzss_base;
    int32_t m_reserved7[3];
};

// Every satellite on except those of QZSS, every enabled flag 0; bases 37 (GLONASS), 70 (Galileo),
// 119 (other systems), 160 (BeiDou) and 192 (QZSS).
void Initialize(SatOnOffStatus& status);
