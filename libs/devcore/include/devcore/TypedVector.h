#pragma once
// Three components together with the kind of height they refer to (an
// ElevationType bit set).

#include <cstdint>
#include <devcore/GPSOptionTexts.h>

struct TypedVector
{
    double x;
    double y;
    double z;
    ElevationType type;
};

// 0, 0, 0 at the antenna phase centre, height system 1 (0x40001).
void InitializeTypedVector(TypedVector& vector);
