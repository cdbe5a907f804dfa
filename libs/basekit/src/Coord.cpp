#include <basekit/Coord.h>
#include <basekit/IsNearlyEqual.h>
#include <cmath>

namespace
{
constexpr double kTwoPi = 6.283185307179586;
constexpr double kMissingValue = 98765432.1;

bool holdsMissingValue(double v)
{
    return IsNearlyEqual(v, kMissingValue);
}
} // namespace

// Named constants, built at compile time so that they are ready before any
// code of the library runs.
constinit const Coord Coord::null(0.0, 0.0);
constinit const Coord Coord::i(1.0, 0.0);
constinit const Coord Coord::j(0.0, 1.0);

Coord::Coord(double angle) : x(std::cos(angle)), y(std::sin(angle)) {}

double Coord::magnitude() const
{
    return std::sqrt(magnitude2());
}

double Coord::distance(const Coord& c) const
{
    return std::sqrt(distance2(c));
}

double Coord::angle() const
{
    const double m = magnitude();
    if (m == 0.0)
        return 0.0;
    const double b = std::acos(x / m);
    return y < 0.0 ? kTwoPi - b : b;
}

double Coord::angle(const Coord& c) const
{
    return (*this - c).angle();
}

double Coord::azimuth() const
{
    const double m = magnitude();
    if (m == 0.0)
        return 0.0;
    const double b = std::acos(y / m);
    return x < 0.0 ? kTwoPi - b : b;
}

Coord Coord::unit(double a) const
{
    double t = 1.0;
    if (y >= 0.0)
        t = std::acos(x);
    else if (y < 0.0)
        t = -std::acos(x);
    return Coord(-std::cos(t + a), -std::sin(t + a));
}

Coord Coord::normal() const
{
    double m = magnitude();
    if (m == 0.0)
        m = 1e-7;
    const double ux = 5.0 * x / m;
    double uy = 5.0 * y / m;
    if (uy == 0.0)
        uy = 1e-7;
    Coord result(uy >= 0.0 ? 1.0 : -1.0, 0.0);
    if (ux > 0.0)
        result.y = -std::fabs(ux / uy);
    else if (ux < 0.0)
        result.y = std::fabs(ux / uy);
    result.unitize();
    return result;
}

Coord Coord::normal(const Coord& c) const
{
    return (*this - c).normal();
}

Coord& Coord::unitize()
{
    if (x == 0.0 && y == 0.0)
        return *this;
    return *this *= 1.0 / magnitude();
}

bool Coord::isValid() const
{
    if (x == 0.0 && y == 0.0)
        return false;
    return !holdsMissingValue(x) && !holdsMissingValue(y);
}

Coord operator*(double f, const Coord& c)
{
    return Coord(c.x * f, c.y * f);
}

Coord operator*(const Coord& c, double f)
{
    return Coord(c.x * f, c.y * f);
}

Coord operator/(const Coord& c, double d)
{
    const double r = 1.0 / d;
    return Coord(c.x * r, c.y * r);
}
