#pragma once

// Rect: an axis-aligned rectangle in double precision, left, top, right,
// bottom. A normalized rectangle has left <= right and top <= bottom, so top is
// the smaller y as in a screen rectangle; only normalize() reorders values.
// Segments are tested and clipped with the Liang-Barsky parametric method.

#include <basekit/Coord.h>

class Rect
{
public:
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;

    static const Rect null; // all four values 0

    Rect() = default;
    constexpr Rect(double l, double t, double r, double b) : left(l), top(t), right(r), bottom(b) {}
    Rect(const Rect& r) = default;
    Rect(const Coord& a, const Coord& b) : left(a.x), top(a.y), right(b.x), bottom(b.y) {}

    Rect& operator=(const Rect& r)
    {
        if (this != &r)
            set(r.left, r.top, r.right, r.bottom);
        return *this;
    }
    void set(double l, double t, double r, double b)
    {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }
    void set(const Rect& r) { set(r.left, r.top, r.right, r.bottom); }
    void set(const Coord& a, const Coord& b) { set(a.x, a.y, b.x, b.y); }
    void clear() { set(0.0, 0.0, 0.0, 0.0); }

    Rect& operator+=(const Coord& c);
    Rect& operator-=(const Coord& c);
    int operator==(const Rect& r) const;
    int operator!=(const Rect& r) const { return *this == r ? 0 : 1; }
    // Intersection: the larger left and top, the smaller right and bottom. Two
    // rectangles that do not overlap give an inverted result.
    Rect& operator&=(const Rect& r);
    Rect operator&(const Rect& r) const;
    // Union: the smaller left and top, the larger right and bottom.
    Rect& operator|=(const Rect& r);
    Rect operator|(const Rect& r) const;

    void inflate(double l, double t, double r, double b);
    void inflate(double dx, double dy) { inflate(dx, dy, dx, dy); }
    void inflate(const Rect& m) { inflate(m.left, m.top, m.right, m.bottom); }
    void deflate(double l, double t, double r, double b) { inflate(-l, -t, -r, -b); }
    void deflate(double dx, double dy) { inflate(-dx, -dy, -dx, -dy); }
    void deflate(const Rect& m) { inflate(-m.left, -m.top, -m.right, -m.bottom); }
    void normalize();

    double width() const { return right - left; }
    double height() const { return bottom - top; }
    double diagonal() const;
    // Only a rectangle collapsed to a point is empty.
    bool empty() const { return left == right && top == bottom; }
    Coord tl() const { return Coord(left, top); }
    Coord tr() const { return Coord(right, top); }
    Coord bl() const { return Coord(left, bottom); }
    Coord br() const { return Coord(right, bottom); }
    Coord cp() const { return Coord((left + right) * 0.5, (top + bottom) * 0.5); }

    // Borders count as inside.
    bool inside(double x, double y) const { return left <= x && x <= right && top <= y && y <= bottom; }
    bool inside(const Coord& c) const { return inside(c.x, c.y); }
    bool inside(const Rect& r) const
    {
        return r.left >= left && r.right <= right && r.top >= top && r.bottom <= bottom;
    }

    // A rectangle of this size centred on r: bit 0 of flags centres
    // horizontally, bit 1 vertically. This rectangle is not changed.
    Rect center(const Rect& r, int flags) const;

    // True when some part of the segment lies in the rectangle.
    bool crosses(double x0, double y0, double x1, double y1) const;
    bool crosses(const Coord& p0, const Coord& p1) const;
    // Clips the segment to the rectangle; false, with the endpoints kept, when
    // no part of it lies inside.
    bool clip(double& x0, double& y0, double& x1, double& y1) const;
    bool clip(Coord& p0, Coord& p1) const;

private:
    static bool clipEdge(double p, double q, double& tE, double& tL);
    int clipSegment(double x0, double y0, double dx, double dy, double& tE, double& tL) const;
};
