#include <cmath>
#include <geoshift/lib3d/utilities/BinaryAngle.h>

namespace Korvane::Lib3D::Utilities
{

namespace
{
constexpr float RadiansPerUnit = float(3.14159265358979323846 / 32768.0);
constexpr float InversePi = float(1.0 / 3.14159265358979323846);
} // namespace

float BinaryAngle::ToRadians() const noexcept
{
    return float(units) * RadiansPerUnit;
}

BinaryAngle BinaryAngle::FromRadians(float radians) noexcept
{
    const float u = radians * InversePi * 32768.0f;
    return FromUnits(u);
}

BinaryAngle BinaryAngle::FromUnits(float u) noexcept
{
    if (!std::isfinite(u))
        return BinaryAngle{65535};
    const double a = std::fmod(double(u), 65536.0);
    // The float sum brings negative remainders into [0, 65536].
    const double b = std::fmod(double(float(a) + 65536.0f), 65536.0);
    return BinaryAngle{uint16_t(uint32_t(b) & 0xFFFFu)};
}

} // namespace Korvane::Lib3D::Utilities
