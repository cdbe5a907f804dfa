#pragma once

// Point: the spatial extension of Coord, adding z. A Point can stand wherever a
// Coord is expected; the Coord operations then see only x and y.

#include <basekit/Coord.h>

class Point : public Coord
{
public:
    double z = 0.0;

    static const Point null; // (0, 0, 0)
    static const Point i;    // (1, 0, 0)
    static const Point j;    // (0, 1, 0)
    static const Point k;    // (0, 0, 1)

    Point() = default;
    constexpr Point(double x_, double y_, double z_) : Coord(x_, y_), z(z_) {}
    Point(const Point& p) = default;
    Point(const Coord& c, double z_) : Coord(c), z(z_) {}
    explicit Point(const double (&a)[3]) : Coord(a[0], a[1]), z(a[2]) {}

    Point& operator=(const Point& p)
    {
        if (this != &p)
        {
            x = p.x;
            y = p.y;
            z = p.z;
        }
        return *this;
    }
    Point& operator=(const double (&a)[3])
    {
        x = a[0];
        y = a[1];
        z = a[2];
        return *this;
    }

    // The three coordinates as one array x, y, z, writable through the
    // non-const form.
    using Array3 = double[3];
    operator Array3&();
    operator const Array3&() const;

    Point& operator+=(const Point& p)
    {
        x += p.x;
        y += p.y;
        z += p.z;
        return *this;
    }
    Point& operator-=(const Point& p)
    {
        x -= p.x;
        y -= p.y;
        z -= p.z;
        return *this;
    }
    Point& operator*=(double f)
    {
        x *= f;
        y *= f;
        z *= f;
        return *this;
    }
    Point& operator/=(double d)
    {
        const double r = 1.0 / d;
        x *= r;
        y *= r;
        z *= r;
        return *this;
    }
    Point operator+(const Point& p) const { return Point(x + p.x, y + p.y, z + p.z); }
    Point operator-(const Point& p) const { return Point(x - p.x, y - p.y, z - p.z); }
    Point operator-() const { return Point(-x, -y, -z); }
    int operator==(const Point& p) const { return x == p.x && y == p.y && z == p.z ? 1 : 0; }
    int operator!=(const Point& p) const { return x == p.x && y == p.y && z == p.z ? 0 : 1; }

    double magnitude2() const { return x * x + y * y + z * z; }
    double magnitude() const;
    double distance2(const Point& p) const
    {
        return (x - p.x) * (x - p.x) + (y - p.y) * (y - p.y) + (z - p.z) * (z - p.z);
    }
    double distance(const Point& p) const;
    double dot(const Point& p) const { return x * p.x + y * p.y + z * p.z; }
    Point cross(const Point& p) const
    {
        return Point(y * p.z - z * p.y, z * p.x - x * p.z, x * p.y - y * p.x);
    }
    using Coord::angle;
    // Angle between the two vectors in [0, π]; π/2 when either is zero.
    double angle(const Point& p) const;
    Point& unitize();
    bool isEqualTo(const Point& p, double tolerance) const { return distance2(p) < tolerance * tolerance; }
    bool isValid() const override;
};

Point operator*(double f, const Point& p);
Point operator*(const Point& p, double f);
Point operator/(const Point& p, double d);
