#include <basekit/Geometry.h>
#include <basekit/IsNearlyEqual.h>
#include <cmath>
#include <utility>

namespace
{
constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kMissingValue = 98765432.1;
constexpr double kEpsilon = 2.220446049250313e-16;

// Brings an angle of a circle of `full` units (half of it `half`) into
// [-half, half), or [0, full) when positive.
double normaliseAngle(double a, bool positive, double full, double half)
{
    if (IsNearlyEqual(a, kMissingValue))
        return a;
    if (a < -full || a > full)
        a = std::fmod(a, full);
    if (a < -half)
        a += full;
    else if (a > half)
        a -= full;
    else if (a == half)
        a = -half;
    if (AbsoluteValue(a) < 1e-9)
        a = 0.0;
    if (positive && a < 0.0)
        a += full;
    return a;
}
} // namespace

Point polar(const Point& p, double a, double v, double d)
{
    const double h = d * std::cos(v);
    return Point(p.x + h * std::cos(a), p.y - h * std::sin(a), p.z + d * std::sin(v));
}

Point polar2(const Point& p, double a, double v, double d)
{
    const double h = d * std::cos(v);
    return Point(p.x + h * std::cos(a), p.y + h * std::sin(a), p.z + d * std::sin(v));
}

Coord polar(const Coord& c, double a, double d)
{
    const Point p = polar(Point(c, 0.0), a, 0.0, d);
    return Coord(p.x, p.y);
}

Coord polar2(const Coord& c, double a, double d)
{
    const Point p = polar2(Point(c, 0.0), a, 0.0, d);
    return Coord(p.x, p.y);
}

double FindZOnPlane(const Point& p0, const Point& n, const Coord& c)
{
    return (p0.z * n.z - (c.x - p0.x) * n.x - (c.y - p0.y) * n.y) / n.z;
}

Coord Intersect(const Coord& p1, const Coord& p2, const Coord& p3, const Coord& p4)
{
    const Coord e = p4 - p3;
    const Coord d = p2 - p1;
    const double t = (-1.0 / e.cross(d)) * e.cross(p1 - p3);
    return p1 + t * d;
}

void CalcArc(const Coord& p1, const Coord& p2, double b, Coord& centre, double& radius, double& startAngle,
             double& endAngle, double& sweep)
{
    const double u = (b - 1.0 / b) / 2.0;
    centre.x = ((p2.y - p1.y) * u + p2.x + p1.x) * 0.5;
    centre.y = ((p2.y + p1.y) - (p2.x - p1.x) * u) * 0.5;
    radius = p1.distance(centre);
    startAngle = (p1 - centre).angle();
    endAngle = (p2 - centre).angle();
    sweep = 4.0 * AbsoluteValue(std::atan(b));
    if (b < 0.0)
        std::swap(startAngle, endAngle);
}

bool IsEqual(double a, double b, double tolerance)
{
    if (tolerance == 0.0)
        return AbsoluteValue(a - b) <= kEpsilon * AbsoluteValue(a);
    const double absA = AbsoluteValue(a);
    const double absB = AbsoluteValue(b);
    const double m = absA > absB ? absA : absB;
    if (m == 0.0)
        return true;
    return AbsoluteValue(a - b) / m <= tolerance;
}

double aepc(double angle, bool positive)
{
    return normaliseAngle(angle, positive, kTwoPi, kPi);
}

double aepc_deg(double angle, bool positive)
{
    return normaliseAngle(angle, positive, 360.0, 180.0);
}

void TransformAnglesByAzimuth(double A, double t1, double t2, double B, double& out1, double& out2)
{
    const double delta = aepc(A - B, false);
    const double s = std::sin(delta);
    const double c = std::cos(delta);
    out1 = std::atan(std::tan(t1) * c - std::tan(t2) * s);
    out2 = std::atan(std::tan(t1) * s + std::tan(t2) * c);
}
