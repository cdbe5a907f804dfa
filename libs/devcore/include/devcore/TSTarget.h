#pragma once
// A prism or other target of a total station, as the settings and the drivers
// carry it: a plain record with a fixed 8-bit name.

#include <cstdint>
#include <devcore/TSOptionTexts.h>

struct TSTarget
{
    char m_name[64];
    TargetType m_type;
    PrismOffset m_id;
    // Prism constant, millimetres.
    double m_offset;
    // Negative when the target has no aperture.
    double m_aperture;
    int32_t m_channel;
    int32_t m_min_channel;
    int32_t m_max_channel;
};

// Empty name, type 0, id 0, offset 0, aperture -1.0, channels -1.
void Initialize(TSTarget& target);
