// Direction angles, vertex angles, station and offset positions, normals.
#include "basekit/Format.h"
#include "surface/SurfaceKernels.h"

#include <cmath>

namespace zyvant::surface
{

namespace
{
constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kDegrees = 57.29577951308232;

void RightNormal(const ScDirection& d, ScDirection& n)
{
    const double length = std::sqrt(d.y * d.y + d.x * d.x);
    if (length == 0.0)
    {
        n = d;
        return;
    }
    n.x = d.y / length;
    n.y = -d.x / length;
}
} // namespace

double PlaneDirectionAngle(const ScXYZ& from, const ScXYZ& to)
{
    const double dx = to.x - from.x, dy = to.y - from.y;
    const double length = std::sqrt(dy * dy + dx * dx);
    if (length < 1e-12)
        return 0.0;
    const double c = dx / length;
    double angle = c > 1 ? 0.0 : c < -1 ? kPi : std::acos(c);
    if (dy < 0)
        angle = kTwoPi - angle;
    return angle;
}

double VertexAngleDegrees(const ScXYZ& p1, const ScXYZ& vertex, const ScXYZ& p2)
{
    auto rayAngle = [&vertex](const ScXYZ& p)
    {
        const double dx = p.x - vertex.x, dy = p.y - vertex.y;
        if (std::fabs(dx) < 1e-6)
            return dy < 0 ? -kPi / 2 : kPi / 2;
        return std::atan2(dy, dx);
    };
    double t1 = rayAngle(p1);
    const double t2 = rayAngle(p2);
    if (t1 < t2)
        t1 += kTwoPi;
    const double d = t1 - t2;
    return Format::ReduceAngle(360.0 - d * kDegrees, 360.0, true);
}

void PointAtStationOffset(const ScXYZ& base, const ScXYZ& toward, double along, double offset, ScXYZ& out)
{
    const double length = Distance2DPoints(base, toward);
    if (length < 1e-6)
    {
        out.x = base.x;
        out.y = base.y;
    }
    else
    {
        const double ux = (toward.x - base.x) * (1.0 / length);
        const double uy = (toward.y - base.y) * (1.0 / length);
        out.x = ux * along - uy * offset + base.x;
        out.y = uy * along + ux * offset + base.y;
    }
    out.z = base.z;
}

void NormalizeDirection(const ScDirection& d, ScDirection& n)
{
    const ScDirection copy = d; // n may be d itself
    RightNormal(copy, n);
}

void ScaleDirectionWithNormal(ScDirection& d, ScDirection& n)
{
    if (d.y == 0.0)
        d.y = d.x > 0 ? -1e-7 : 1e-7;
    const double length = std::sqrt(d.x * d.x + d.y * d.y);
    const double s = length == 0.0 ? 1.0 / 1e-7 : 1.0 / length;
    d.x = d.x * s * 5;
    d.y = d.y * s * 5;
    RightNormal(d, n);
}

} // namespace zyvant::surface
