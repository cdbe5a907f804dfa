#pragma once

// BinaryAngle: an orientation angle in one unsigned 16-bit number, the full
// turn being 65536 units (one unit is pi/32768 rad). Conversions run in single
// precision and wrap; 65535 stands for an undefined (NaN) input.

#include <cstdint>

namespace Korvane::Lib3D::Utilities
{

struct BinaryAngle
{
    uint16_t units = 0;

    // Radians in [0, 2 pi).
    float ToRadians() const noexcept;
    static BinaryAngle FromRadians(float radians) noexcept;
    // Any real number of units, wrapped into 0..65535; NaN and infinities
    // give 65535.
    static BinaryAngle FromUnits(float units) noexcept;
    void Clear() noexcept { units = 0; }

    bool operator==(const BinaryAngle&) const = default;
};

} // namespace Korvane::Lib3D::Utilities
