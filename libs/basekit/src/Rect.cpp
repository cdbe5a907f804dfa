#include <algorithm>
#include <basekit/Rect.h>
#include <cmath>
#include <utility>

// Named constant, built at compile time so that it is ready before any code
// of the library runs.
constinit const Rect Rect::null(0.0, 0.0, 0.0, 0.0);

Rect& Rect::operator+=(const Coord& c)
{
    left += c.x;
    right += c.x;
    top += c.y;
    bottom += c.y;
    return *this;
}

Rect& Rect::operator-=(const Coord& c)
{
    left -= c.x;
    right -= c.x;
    top -= c.y;
    bottom -= c.y;
    return *this;
}

int Rect::operator==(const Rect& r) const
{
    return left == r.left && top == r.top && right == r.right && bottom == r.bottom ? 1 : 0;
}

Rect& Rect::operator&=(const Rect& r)
{
    left = std::max(left, r.left);
    top = std::max(top, r.top);
    right = std::min(right, r.right);
    bottom = std::min(bottom, r.bottom);
    return *this;
}

Rect Rect::operator&(const Rect& r) const
{
    Rect result(*this);
    return result &= r;
}

Rect& Rect::operator|=(const Rect& r)
{
    left = std::min(left, r.left);
    top = std::min(top, r.top);
    right = std::max(right, r.right);
    bottom = std::max(bottom, r.bottom);
    return *this;
}

Rect Rect::operator|(const Rect& r) const
{
    Rect result(*this);
    return result |= r;
}

void Rect::inflate(double l, double t, double r, double b)
{
    left -= l;
    top -= t;
    right += r;
    bottom += b;
}

void Rect::normalize()
{
    if (right < left)
        std::swap(left, right);
    if (bottom < top)
        std::swap(top, bottom);
}

double Rect::diagonal() const
{
    return std::sqrt(width() * width() + height() * height());
}

Rect Rect::center(const Rect& r, int flags) const
{
    Rect result(*this);
    if (flags & 1)
    {
        result.left = r.left + (r.width() - width()) * 0.5;
        result.right = result.left + width();
    }
    if (flags & 2)
    {
        result.top = r.top + (r.height() - height()) * 0.5;
        result.bottom = result.top + height();
    }
    return result;
}

// One edge of the Liang-Barsky clip: narrows the entry and leave parameters or
// rejects the segment.
bool Rect::clipEdge(double p, double q, double& tE, double& tL)
{
    if (p > 0.0)
    {
        const double t = q / p;
        if (t > tL)
            return false;
        if (t > tE)
            tE = t;
        return true;
    }
    if (p < 0.0)
    {
        const double t = q / p;
        if (t < tE)
            return false;
        if (t < tL)
            tL = t;
        return true;
    }
    return q <= 0.0; // parallel to the edge: inside its half-plane or not
}

// 2 for a point segment inside, 1 for a segment that crosses, 0 otherwise.
int Rect::clipSegment(double x0, double y0, double dx, double dy, double& tE, double& tL) const
{
    if (dx == 0.0 && dy == 0.0 && inside(x0, y0))
        return 2;
    tE = 0.0;
    tL = 1.0;
    if (clipEdge(dx, left - x0, tE, tL) && clipEdge(-dx, x0 - right, tE, tL) &&
        clipEdge(dy, top - y0, tE, tL) && clipEdge(-dy, y0 - bottom, tE, tL))
        return 1;
    return 0;
}

bool Rect::crosses(double x0, double y0, double x1, double y1) const
{
    double tE = 0.0, tL = 1.0;
    return clipSegment(x0, y0, x1 - x0, y1 - y0, tE, tL) != 0;
}

bool Rect::crosses(const Coord& p0, const Coord& p1) const
{
    return crosses(p0.x, p0.y, p1.x, p1.y);
}

bool Rect::clip(double& x0, double& y0, double& x1, double& y1) const
{
    const double dx = x1 - x0;
    const double dy = y1 - y0;
    double tE = 0.0, tL = 1.0;
    const int result = clipSegment(x0, y0, dx, dy, tE, tL);
    if (result == 1)
    {
        const double sx = x0, sy = y0;
        if (tL < 1.0)
        {
            x1 = sx + tL * dx;
            y1 = sy + tL * dy;
        }
        if (tE > 0.0)
        {
            x0 = sx + tE * dx;
            y0 = sy + tE * dy;
        }
    }
    return result != 0;
}

bool Rect::clip(Coord& p0, Coord& p1) const
{
    return clip(p0.x, p0.y, p1.x, p1.y);
}
