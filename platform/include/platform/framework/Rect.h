#pragma once
// CPoint, CSize and CRect: the framework's value types over POINT, SIZE and
// RECT. They convert both ways with the plain records, so a CRect can be
// handed to any call that takes a RECT*. Rectangles are right- and
// bottom-exclusive, as everywhere in the drawing layer.
#include <platform/Window.h>

class CSize : public SIZE
{
public:
    CSize() : SIZE{0, 0} {}
    CSize(int x, int y) : SIZE{x, y} {}
    CSize(SIZE s) : SIZE(s) {}
    bool operator==(const SIZE& o) const { return cx == o.cx && cy == o.cy; }
    bool operator!=(const SIZE& o) const { return !(*this == o); }
    CSize operator+(SIZE o) const { return CSize(static_cast<int>(cx + o.cx), static_cast<int>(cy + o.cy)); }
    CSize operator-(SIZE o) const { return CSize(static_cast<int>(cx - o.cx), static_cast<int>(cy - o.cy)); }
    CSize operator-() const { return CSize(static_cast<int>(-cx), static_cast<int>(-cy)); }
};

class CPoint : public POINT
{
public:
    CPoint() : POINT{0, 0} {}
    CPoint(int x0, int y0) : POINT{x0, y0} {}
    CPoint(POINT p) : POINT(p) {}
    // x in the low word, y in the high word, each signed (message positions).
    explicit CPoint(LPARAM packed) : POINT{GET_X_LPARAM(packed), GET_Y_LPARAM(packed)} {}
    void Offset(int dx, int dy)
    {
        x += dx;
        y += dy;
    }
    void Offset(SIZE s) { Offset(static_cast<int>(s.cx), static_cast<int>(s.cy)); }
    bool operator==(const POINT& o) const { return x == o.x && y == o.y; }
    bool operator!=(const POINT& o) const { return !(*this == o); }
    CPoint operator+(SIZE s) const { return CPoint(static_cast<int>(x + s.cx), static_cast<int>(y + s.cy)); }
    CPoint operator-(SIZE s) const { return CPoint(static_cast<int>(x - s.cx), static_cast<int>(y - s.cy)); }
    CSize operator-(POINT p) const { return CSize(static_cast<int>(x - p.x), static_cast<int>(y - p.y)); }
    CPoint operator-() const { return CPoint(static_cast<int>(-x), static_cast<int>(-y)); }
    CPoint& operator+=(SIZE s)
    {
        Offset(s);
        return *this;
    }
    CPoint& operator-=(SIZE s)
    {
        Offset(static_cast<int>(-s.cx), static_cast<int>(-s.cy));
        return *this;
    }
};

class CRect : public RECT
{
public:
    CRect() : RECT{0, 0, 0, 0} {}
    CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
    CRect(const RECT& r) : RECT(r) {}
    CRect(const RECT* r) : RECT(r ? *r : RECT{0, 0, 0, 0}) {}
    CRect(POINT topLeft, SIZE size) : RECT{topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy} {}
    CRect(POINT topLeft, POINT bottomRight) : RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y} {}

    operator RECT*() { return this; }
    operator const RECT*() const { return this; }

    int Width() const { return static_cast<int>(right - left); }
    int Height() const { return static_cast<int>(bottom - top); }
    CSize Size() const { return CSize(Width(), Height()); }
    CPoint TopLeft() const { return CPoint(static_cast<int>(left), static_cast<int>(top)); }
    CPoint BottomRight() const { return CPoint(static_cast<int>(right), static_cast<int>(bottom)); }
    CPoint CenterPoint() const
    {
        return CPoint(static_cast<int>((left + right) / 2), static_cast<int>((top + bottom) / 2));
    }
    // Empty: no area (width or height not positive). Null: all zero.
    BOOL IsRectEmpty() const { return ::IsRectEmpty(this); }
    BOOL IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    BOOL PtInRect(POINT p) const { return ::PtInRect(this, p); }
    void SetRect(int l, int t, int r, int b) { ::SetRect(this, l, t, r, b); }
    void SetRectEmpty() { ::SetRectEmpty(this); }
    void CopyRect(const RECT* r) { ::CopyRect(this, r); }
    BOOL EqualRect(const RECT* r) const { return ::EqualRect(this, r); }
    void InflateRect(int dx, int dy) { ::InflateRect(this, dx, dy); }
    void InflateRect(int l, int t, int r, int b)
    {
        left -= l;
        top -= t;
        right += r;
        bottom += b;
    }
    void DeflateRect(int dx, int dy) { ::InflateRect(this, -dx, -dy); }
    void DeflateRect(int l, int t, int r, int b) { InflateRect(-l, -t, -r, -b); }
    void OffsetRect(int dx, int dy) { ::OffsetRect(this, dx, dy); }
    void OffsetRect(POINT p) { ::OffsetRect(this, p.x, p.y); }
    void MoveToXY(int x, int y) { OffsetRect(static_cast<int>(x - left), static_cast<int>(y - top)); }
    void MoveToX(int x) { OffsetRect(static_cast<int>(x - left), 0); }
    void MoveToY(int y) { OffsetRect(0, static_cast<int>(y - top)); }
    // Swaps edges so that left <= right and top <= bottom.
    void NormalizeRect()
    {
        if (left > right)
            std::swap(left, right);
        if (top > bottom)
            std::swap(top, bottom);
    }
    BOOL IntersectRect(const RECT* a, const RECT* b) { return ::IntersectRect(this, a, b); }
    BOOL UnionRect(const RECT* a, const RECT* b) { return ::UnionRect(this, a, b); }
    BOOL SubtractRect(const RECT* a, const RECT* b) { return ::SubtractRect(this, a, b); }

    bool operator==(const RECT& r) const { return ::EqualRect(this, &r) != FALSE; }
    bool operator!=(const RECT& r) const { return !(*this == r); }
    CRect& operator=(const RECT& r)
    {
        ::CopyRect(this, &r);
        return *this;
    }
    CRect& operator&=(const RECT& r)
    {
        RECT a = *this;
        ::IntersectRect(this, &a, &r);
        return *this;
    }
    CRect& operator|=(const RECT& r)
    {
        RECT a = *this;
        ::UnionRect(this, &a, &r);
        return *this;
    }
    CRect operator&(const RECT& r) const
    {
        CRect out;
        ::IntersectRect(&out, this, &r);
        return out;
    }
    CRect operator|(const RECT& r) const
    {
        CRect out;
        ::UnionRect(&out, this, &r);
        return out;
    }
    CRect operator+(POINT p) const
    {
        CRect out(*this);
        out.OffsetRect(p);
        return out;
    }
    CRect operator-(POINT p) const
    {
        CRect out(*this);
        out.OffsetRect(static_cast<int>(-p.x), static_cast<int>(-p.y));
        return out;
    }
};
