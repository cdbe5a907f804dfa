#pragma once

// Coord: a plane vector or plane position of two doubles, x and y.
//
// Directions follow two conventions: an angle is counted counterclockwise from
// the positive x axis, an azimuth clockwise from the positive y axis; both lie
// in [0, 2π) and are in radians. A coordinate holding the missing-value marker
// 98765432.1 (within 1e-6) has no value.

class Coord
{
public:
    double x = 0.0;
    double y = 0.0;

    static const Coord null; // (0, 0)
    static const Coord i;    // (1, 0)
    static const Coord j;    // (0, 1)

    Coord() = default;
    constexpr Coord(double x_, double y_) : x(x_), y(y_) {}
    Coord(const Coord& c) = default;
    // The unit direction of an angle counted counterclockwise from +x.
    explicit Coord(double angle);
    // Elements 0 and 1 of a three-element array; element 2 is ignored.
    explicit Coord(const double (&a)[3]) : x(a[0]), y(a[1]) {}

    Coord& operator=(const Coord& c)
    {
        if (this != &c)
        {
            x = c.x;
            y = c.y;
        }
        return *this;
    }
    Coord& operator=(const double (&a)[3])
    {
        x = a[0];
        y = a[1];
        return *this;
    }

    Coord& operator+=(const Coord& c)
    {
        x += c.x;
        y += c.y;
        return *this;
    }
    Coord& operator-=(const Coord& c)
    {
        x -= c.x;
        y -= c.y;
        return *this;
    }
    Coord& operator*=(double f)
    {
        x *= f;
        y *= f;
        return *this;
    }
    Coord& operator/=(double d)
    {
        const double r = 1.0 / d;
        x *= r;
        y *= r;
        return *this;
    }
    Coord operator+(const Coord& c) const { return Coord(x + c.x, y + c.y); }
    Coord operator-(const Coord& c) const { return Coord(x - c.x, y - c.y); }
    Coord operator-() const { return Coord(-x, -y); }
    int operator==(const Coord& c) const { return x == c.x && y == c.y ? 1 : 0; }
    int operator!=(const Coord& c) const { return x == c.x && y == c.y ? 0 : 1; }

    double magnitude2() const { return x * x + y * y; }
    double magnitude() const;
    double distance2(const Coord& c) const { return (x - c.x) * (x - c.x) + (y - c.y) * (y - c.y); }
    double distance(const Coord& c) const;
    double dot(const Coord& c) const { return x * c.x + y * c.y; }
    // The z component of the spatial cross product.
    double cross(const Coord& c) const { return x * c.y - y * c.x; }

    // Direction counterclockwise from +x in [0, 2π); 0 for the zero vector.
    double angle() const;
    // Direction from c to this point.
    double angle(const Coord& c) const;
    // Direction clockwise from +y in [0, 2π); 0 for the zero vector.
    double azimuth() const;
    // Taking this as a unit direction: the opposite direction turned
    // counterclockwise by a.
    Coord unit(double a) const;
    // Unit vector a quarter turn clockwise from this one.
    Coord normal() const;
    Coord normal(const Coord& c) const;
    // Scales to length 1 in place; the zero vector stays as it is.
    Coord& unitize();
    // True when the distance to c is strictly below the tolerance.
    bool isEqualTo(const Coord& c, double tolerance) const { return distance2(c) < tolerance * tolerance; }
    // False for (0, 0) or when a coordinate holds the missing-value marker.
    virtual bool isValid() const;
};

Coord operator*(double f, const Coord& c);
Coord operator*(const Coord& c, double f);
Coord operator/(const Coord& c, double d);
