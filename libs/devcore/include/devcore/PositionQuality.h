#pragma once

// How good a measured position is, as the instrument's driver grades it. 0
// means that no measurement is present at all: every reader of a raw point
// treats a quality of 0 as "nothing measured".

#include <cstdint>

enum PositionQuality : int32_t
{
    POSITION_QUALITY_NONE = 0,
    POSITION_QUALITY_LOW = 1,
    POSITION_QUALITY_MEDIUM = 2,
    POSITION_QUALITY_MEDIUM_SW = 3,
    POSITION_QUALITY_HIGH = 4,
    POSITION_QUALITY_PNT_I = 5,
};
