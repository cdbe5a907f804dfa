#pragma once
// A height together with its kind: the height system and the point of the
// antenna it refers to (an ElevationType bit set).

#include <cstdint>
#include <devcore/GPSOptionTexts.h>

struct TypedElevation
{
    double value; // metres
    ElevationType type;
};

// 0 at the antenna phase centre, height system 1 (0x40001).
void InitializeTypedElevation(TypedElevation& elevation);
