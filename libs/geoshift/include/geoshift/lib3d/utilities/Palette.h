#pragma once

// Lib3D's numbered colour palette and the constants shared across the library:
// the no-value marker (a quiet NaN; a value is missing when it differs from
// itself), infinities and the zero orientation every scene object starts with.

#include <cstdint>
#include <geoshift/lib3d/utilities/Vec3.h>
#include <limits>

namespace Korvane::Lib3D
{

// A colour as stored: red, green, blue, alpha. Read as a little-endian 32-bit
// number red is the lowest byte.
struct Colour
{
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t alpha = 0;

    bool operator==(const Colour&) const = default;
};

// The 256 numbered colours, all opaque.
extern const Colour ColourPalette[256];

inline constexpr double NoData = std::numeric_limits<double>::quiet_NaN();
inline constexpr float NoDataFloat = std::numeric_limits<float>::quiet_NaN();
inline constexpr double PlusInfinity = std::numeric_limits<double>::infinity();
inline constexpr double MinusInfinity = -std::numeric_limits<double>::infinity();
inline constexpr Short3 ZeroShort3{0, 0, 0};

} // namespace Korvane::Lib3D
