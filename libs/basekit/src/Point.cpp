#include <basekit/IsNearlyEqual.h>
#include <basekit/Point.h>
#include <cmath>

namespace
{
constexpr double kMissingValue = 98765432.1;

bool holdsMissingValue(double v)
{
    return IsNearlyEqual(v, kMissingValue);
}
} // namespace

// Named constants, built at compile time so that they are ready before any
// code of the library runs.
constinit const Point Point::null(0.0, 0.0, 0.0);
constinit const Point Point::i(1.0, 0.0, 0.0);
constinit const Point Point::j(0.0, 1.0, 0.0);
constinit const Point Point::k(0.0, 0.0, 1.0);

// x and y of the base and z of the derived class lie one after another with no
// gap, so the three can be handed out as one array.
Point::operator Array3&()
{
    return *reinterpret_cast<Array3*>(&x);
}

Point::operator const Array3&() const
{
    return *reinterpret_cast<const Array3*>(&x);
}

double Point::magnitude() const
{
    return std::sqrt(magnitude2());
}

double Point::distance(const Point& p) const
{
    return std::sqrt(distance2(p));
}

double Point::angle(const Point& p) const
{
    double d = dot(p);
    if (d != 0.0)
        d /= std::sqrt(magnitude2() * p.magnitude2());
    if (d > 1.0 || d < -1.0)
        return 0.0;
    return std::acos(d);
}

Point& Point::unitize()
{
    if (x == 0.0 && y == 0.0 && z == 0.0)
        return *this;
    return *this *= 1.0 / magnitude();
}

bool Point::isValid() const
{
    if (x == 0.0 && y == 0.0 && z == 0.0)
        return false;
    return !holdsMissingValue(x) && !holdsMissingValue(y) && !holdsMissingValue(z);
}

Point operator*(double f, const Point& p)
{
    return Point(p.x * f, p.y * f, p.z * f);
}

Point operator*(const Point& p, double f)
{
    return Point(p.x * f, p.y * f, p.z * f);
}

Point operator/(const Point& p, double d)
{
    const double r = 1.0 / d;
    return Point(p.x * r, p.y * r, p.z * r);
}
