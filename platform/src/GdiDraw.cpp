// Lines, polygons, rectangles, ellipses and the 3-D frames of the drawing
// layer.
#include "GdiInternal.h"

#include <algorithm>
#include <cmath>

namespace
{
struct Context
{
    std::shared_ptr<GdiDc> dc;
    GdiTarget t;
};

bool Begin(HDC hdc, Context& c)
{
    c.dc = GdiGetDc(hdc);
    return c.dc && GdiMakeTarget(*c.dc, c.t);
}

// How the selected pen draws.
struct PenDraw
{
    bool visible = false;
    int width = 1;
    uint32_t colour = 0;
    uint32_t background = 0;
    bool opaque = false;
    int on = 0; // dash lengths; 0: solid
    int off = 0;
    int64_t phase = 0;
};

PenDraw MakePen(const Context& c)
{
    PenDraw p;
    const GdiPen* pen = c.dc->state.pen_obj.get();
    if (!pen || pen->style == PS_NULL)
        return p;
    p.visible = true;
    p.colour = GdiSurfacePixel(*c.t.surface, pen->colour);
    p.background = GdiSurfacePixel(*c.t.surface, c.dc->state.bk_colour);
    p.opaque = c.dc->state.bk_mode == OPAQUE;
    if (pen->style == PS_DASH)
    {
        p.on = 18;
        p.off = 6;
    }
    else if (pen->style == PS_DOT)
    {
        p.on = 3;
        p.off = 3;
    }
    else
        p.width = std::max(1, pen->width);
    return p;
}

inline void Plot(GdiTarget& t, int64_t x, int64_t y, uint32_t colour)
{
    if (x < t.bounds.left || x >= t.bounds.right || y < t.bounds.top || y >= t.bounds.bottom)
        return;
    int xi = static_cast<int>(x), yi = static_cast<int>(y);
    if (t.clip.size() > 1 && !GdiInClip(t, xi, yi))
        return;
    t.surface->Row(yi)[xi] = colour;
}

// A one-pixel line from (x0, y0) up to, not including, (x1, y1), surface
// coordinates. Only the pixels inside the clip bounds are visited, so huge
// coordinates cost no more than the visible part.
void ThinLine(GdiTarget& t, int64_t x0, int64_t y0, int64_t x1, int64_t y1, PenDraw& pen)
{
    int64_t dx = x1 - x0, dy = y1 - y0;
    int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    int64_t steps = std::max(adx, ady);
    if (steps == 0)
        return;
    int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
    bool xmajor = adx >= ady;
    int64_t major0 = xmajor ? x0 : y0, minor0 = xmajor ? y0 : x0;
    int smaj = xmajor ? sx : sy, smin = xmajor ? sy : sx;
    int64_t amaj = xmajor ? adx : ady, amin = xmajor ? ady : adx;
    int64_t lo_maj = xmajor ? t.bounds.left : t.bounds.top,
            hi_maj = xmajor ? t.bounds.right : t.bounds.bottom;
    int64_t lo_min = xmajor ? t.bounds.top : t.bounds.left,
            hi_min = xmajor ? t.bounds.bottom : t.bounds.right;
    // Range of i for the major axis.
    int64_t ilo = 0, ihi = steps - 1;
    if (smaj > 0)
    {
        ilo = std::max(ilo, lo_maj - major0);
        ihi = std::min(ihi, hi_maj - 1 - major0);
    }
    else
    {
        ilo = std::max(ilo, major0 - (hi_maj - 1));
        ihi = std::min(ihi, major0 - lo_maj);
    }
    // Range of i for the minor axis (approximate, widened; each pixel is
    // checked when plotted).
    if (amin > 0)
    {
        double m_lo =
            smin > 0 ? static_cast<double>(lo_min - minor0) : static_cast<double>(minor0 - (hi_min - 1));
        double m_hi =
            smin > 0 ? static_cast<double>(hi_min - 1 - minor0) : static_cast<double>(minor0 - lo_min);
        double scale = static_cast<double>(amaj) / static_cast<double>(amin);
        double a = std::floor((m_lo - 1) * scale) - 2, b = std::ceil((m_hi + 1) * scale) + 2;
        if (a > static_cast<double>(ilo))
            ilo = static_cast<int64_t>(std::min(a, static_cast<double>(steps)));
        if (b < static_cast<double>(ihi))
            ihi = static_cast<int64_t>(std::max(b, -1.0));
    }
    else if (minor0 < lo_min || minor0 >= hi_min)
        ihi = -1;
    if (ilo > ihi)
    {
        pen.phase += steps;
        return;
    }
    // m(i) = floor((2 i amin + amaj) / (2 amaj)), kept incrementally.
    // The product can exceed 64 bits for far-away end points.
    int64_t den = 2 * amaj;
    __int128 num = static_cast<__int128>(2 * ilo) * amin + amaj;
    int64_t m = static_cast<int64_t>(num / den), r = static_cast<int64_t>(num % den);
    int period = pen.on + pen.off;
    for (int64_t i = ilo; i <= ihi; ++i)
    {
        int64_t maj = major0 + smaj * i, min = minor0 + smin * m;
        uint32_t colour = pen.colour;
        bool draw = true;
        if (period > 0 && static_cast<int>((pen.phase + i) % period) >= pen.on)
        {
            draw = pen.opaque;
            colour = pen.background;
        }
        if (draw)
            Plot(t, xmajor ? maj : min, xmajor ? min : maj, colour);
        r += 2 * amin;
        if (r >= den)
        {
            r -= den;
            ++m;
        }
    }
    pen.phase += steps;
}

// Row spans of a rounded rectangle [l, r) x [t, b) with corner ellipses of
// radii rx, ry (0: square corners); pixel centres decide.
bool ShapeSpan(double l, double t, double r, double b, double rx, double ry, int y, int64_t& xa, int64_t& xb)
{
    double yc = y + 0.5;
    if (r <= l || b <= t || yc <= t || yc >= b)
        return false;
    rx = std::min(rx, (r - l) / 2);
    ry = std::min(ry, (b - t) / 2);
    double left = l, right = r;
    if (rx > 0 && ry > 0)
    {
        double d = 0;
        if (yc < t + ry)
            d = (t + ry - yc) / ry;
        else if (yc > b - ry)
            d = (yc - (b - ry)) / ry;
        if (d > 1)
            return false;
        double h = rx * std::sqrt(1 - d * d);
        left = l + rx - h;
        right = r - rx + h;
    }
    xa = static_cast<int64_t>(std::ceil(left - 0.5));
    xb = static_cast<int64_t>(std::ceil(right - 0.5));
    return xa < xb;
}

// A filled shape with its pen outline (surface coordinates).
void DrawShape(Context& c, int64_t l, int64_t t, int64_t r, int64_t b, double rx, double ry)
{
    if (l > r)
        std::swap(l, r);
    if (t > b)
        std::swap(t, b);
    PenDraw pen = MakePen(c);
    if (!pen.visible)
    {
        // Without an outline the filled shape is one pixel narrower and
        // lower, as the platform documents.
        r -= 1;
        b -= 1;
    }
    GdiPaint fill;
    bool has_fill = c.dc->state.brush_obj && GdiBrushPaint(*c.dc, *c.dc->state.brush_obj, c.t, fill);
    GdiPaint outline;
    GdiSolidPaint(c.t, 0, outline);
    outline.colour = pen.colour;
    int w = pen.visible ? pen.width : 0;
    int y0 = static_cast<int>(std::max<int64_t>(t, c.t.bounds.top));
    int y1 = static_cast<int>(std::min<int64_t>(b, c.t.bounds.bottom));
    for (int y = y0; y < y1; ++y)
    {
        int64_t oa, ob, ia, ib;
        if (!ShapeSpan(double(l), double(t), double(r), double(b), rx, ry, y, oa, ob))
            continue;
        bool inner =
            ShapeSpan(double(l + w), double(t + w), double(r - w), double(b - w), rx - w, ry - w, y, ia, ib);
        if (!inner)
        {
            if (w > 0)
                GdiFillSpan(c.t, y, oa, ob, outline);
            else if (has_fill)
                GdiFillSpan(c.t, y, oa, ob, fill);
            continue;
        }
        if (w > 0)
        {
            GdiFillSpan(c.t, y, oa, ia, outline);
            GdiFillSpan(c.t, y, ib, ob, outline);
        }
        if (has_fill)
            GdiFillSpan(c.t, y, ia, ib, fill);
    }
}

struct Edge
{
    double x0, y0, x1, y1;
};

// Scan-line fill at pixel centres; alternate or winding rule.
void FillPolygonEdges(GdiTarget& t, const std::vector<Edge>& edges, bool winding, const GdiPaint& paint)
{
    if (edges.empty())
        return;
    double top = edges[0].y0, bottom = edges[0].y0;
    for (const Edge& e : edges)
    {
        top = std::min({top, e.y0, e.y1});
        bottom = std::max({bottom, e.y0, e.y1});
    }
    int y0 = static_cast<int>(std::max<double>(std::floor(top), t.bounds.top));
    int y1 = static_cast<int>(std::min<double>(std::ceil(bottom), t.bounds.bottom));
    std::vector<std::pair<double, int>> xs;
    for (int y = y0; y < y1; ++y)
    {
        double yc = y + 0.5;
        xs.clear();
        for (const Edge& e : edges)
        {
            if ((e.y0 <= yc && yc < e.y1) || (e.y1 <= yc && yc < e.y0))
            {
                double x = e.x0 + (yc - e.y0) * (e.x1 - e.x0) / (e.y1 - e.y0);
                xs.emplace_back(x, e.y1 > e.y0 ? 1 : -1);
            }
        }
        std::sort(xs.begin(), xs.end());
        int count = 0;
        for (size_t i = 0; i + 1 < xs.size(); ++i)
        {
            count += winding ? xs[i].second : 1;
            bool inside = winding ? count != 0 : (count & 1) != 0;
            if (!inside)
                continue;
            int64_t a = static_cast<int64_t>(std::ceil(xs[i].first - 0.5));
            int64_t b = static_cast<int64_t>(std::ceil(xs[i + 1].first - 0.5));
            GdiFillSpan(t, y, a, b, paint);
        }
    }
}

// A pen wider than one pixel: each segment is a filled band with round
// ends, so joins are round too.
void WideSegment(GdiTarget& t, int64_t x0, int64_t y0, int64_t x1, int64_t y1, const PenDraw& pen)
{
    GdiPaint paint;
    GdiSolidPaint(t, 0, paint);
    paint.colour = pen.colour;
    double half = pen.width / 2.0;
    double cx0 = x0 + 0.5, cy0 = y0 + 0.5, cx1 = x1 + 0.5, cy1 = y1 + 0.5;
    double dx = cx1 - cx0, dy = cy1 - cy0, len = std::sqrt(dx * dx + dy * dy);
    if (len > 0)
    {
        double nx = -dy / len * half, ny = dx / len * half;
        std::vector<Edge> edges = {{cx0 + nx, cy0 + ny, cx1 + nx, cy1 + ny},
                                   {cx1 + nx, cy1 + ny, cx1 - nx, cy1 - ny},
                                   {cx1 - nx, cy1 - ny, cx0 - nx, cy0 - ny},
                                   {cx0 - nx, cy0 - ny, cx0 + nx, cy0 + ny}};
        FillPolygonEdges(t, edges, true, paint);
    }
    for (int end = 0; end < 2; ++end)
    {
        double cx = end ? cx1 : cx0, cy = end ? cy1 : cy0;
        double l = cx - half, r = cx + half, tp = cy - half, b = cy + half;
        int ya = static_cast<int>(std::max<double>(std::floor(tp), t.bounds.top));
        int yb = static_cast<int>(std::min<double>(std::ceil(b), t.bounds.bottom));
        for (int y = ya; y < yb; ++y)
        {
            int64_t xa, xb;
            if (ShapeSpan(l, tp, r, b, half, half, y, xa, xb))
                GdiFillSpan(t, y, xa, xb, paint);
        }
    }
}

void Segment(GdiTarget& t, int64_t x0, int64_t y0, int64_t x1, int64_t y1, PenDraw& pen)
{
    if (!pen.visible)
        return;
    if (pen.width > 1)
        WideSegment(t, x0, y0, x1, y1, pen);
    else
        ThinLine(t, x0, y0, x1, y1, pen);
}

void DrawPolyline(Context& c, const POINT* points, int count, bool close)
{
    PenDraw pen = MakePen(c);
    for (int i = 0; i + 1 < count; ++i)
        Segment(c.t, int64_t(points[i].x) + c.t.ox, int64_t(points[i].y) + c.t.oy,
                int64_t(points[i + 1].x) + c.t.ox, int64_t(points[i + 1].y) + c.t.oy, pen);
    if (close && count > 1)
        Segment(c.t, int64_t(points[count - 1].x) + c.t.ox, int64_t(points[count - 1].y) + c.t.oy,
                int64_t(points[0].x) + c.t.ox, int64_t(points[0].y) + c.t.oy, pen);
}

bool BrushFromHandle(HBRUSH brush, std::shared_ptr<GdiBrush>& out)
{
    uintptr_t value = reinterpret_cast<uintptr_t>(brush) & ~static_cast<uintptr_t>(SYS_COLOR_INDEX_FLAG);
    if (value > 0 && value <= 32)
    {
        // A system colour index plus one stands for that colour's brush.
        HBRUSH sys = GetSysColorBrush(static_cast<int>(value) - 1);
        out = GdiGet<GdiBrush>(sys, GdiKind::Brush);
    }
    else
        out = GdiGet<GdiBrush>(brush, GdiKind::Brush);
    return out != nullptr;
}

void Normalise(RECT& r)
{
    if (r.left > r.right)
        std::swap(r.left, r.right);
    if (r.top > r.bottom)
        std::swap(r.top, r.bottom);
}
} // namespace

void GdiFillQuad(GdiTarget& t, const double xs[4], const double ys[4], const GdiPaint& paint)
{
    std::vector<Edge> edges;
    for (int i = 0; i < 4; ++i)
        if (ys[i] != ys[(i + 1) % 4])
            edges.push_back(Edge{xs[i], ys[i], xs[(i + 1) % 4], ys[(i + 1) % 4]});
    FillPolygonEdges(t, edges, true, paint);
}

BOOL MoveToEx(HDC hdc, int x, int y, POINT* previous)
{
    auto dc = GdiGetDc(hdc);
    if (!dc)
        return FALSE;
    if (previous)
        *previous = dc->state.current;
    dc->state.current = POINT{x, y};
    return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y)
{
    Context c;
    if (!Begin(hdc, c))
        return FALSE;
    POINT pts[2] = {c.dc->state.current, POINT{x, y}};
    DrawPolyline(c, pts, 2, false);
    c.dc->state.current = pts[1];
    return TRUE;
}

BOOL Polyline(HDC hdc, const POINT* points, int count)
{
    Context c;
    if (!points || count < 2 || !Begin(hdc, c))
        return FALSE;
    DrawPolyline(c, points, count, false);
    return TRUE;
}

BOOL PolyPolyline(HDC hdc, const POINT* points, const DWORD* counts, DWORD runs)
{
    Context c;
    if (!points || !counts || !Begin(hdc, c))
        return FALSE;
    for (DWORD i = 0; i < runs; ++i)
        if (counts[i] < 2 || counts[i] > 0x7FFFFFFF)
            return FALSE;
    for (DWORD i = 0; i < runs; ++i)
    {
        DrawPolyline(c, points, static_cast<int>(counts[i]), false);
        points += counts[i];
    }
    return TRUE;
}

BOOL Polygon(HDC hdc, const POINT* points, int count)
{
    Context c;
    if (!points || count < 2 || !Begin(hdc, c))
        return FALSE;
    GdiPaint fill;
    if (c.dc->state.brush_obj && GdiBrushPaint(*c.dc, *c.dc->state.brush_obj, c.t, fill))
    {
        std::vector<Edge> edges;
        edges.reserve(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
        {
            const POINT& a = points[i];
            const POINT& b = points[(i + 1) % count];
            if (a.y != b.y)
                edges.push_back(Edge{double(a.x) + c.t.ox, double(a.y) + c.t.oy, double(b.x) + c.t.ox,
                                     double(b.y) + c.t.oy});
        }
        FillPolygonEdges(c.t, edges, c.dc->state.fill_mode == WINDING, fill);
    }
    DrawPolyline(c, points, count, true);
    return TRUE;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom)
{
    Context c;
    if (!Begin(hdc, c))
        return FALSE;
    DrawShape(c, int64_t(left) + c.t.ox, int64_t(top) + c.t.oy, int64_t(right) + c.t.ox,
              int64_t(bottom) + c.t.oy, 0, 0);
    return TRUE;
}

BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight)
{
    Context c;
    if (!Begin(hdc, c))
        return FALSE;
    DrawShape(c, int64_t(left) + c.t.ox, int64_t(top) + c.t.oy, int64_t(right) + c.t.ox,
              int64_t(bottom) + c.t.oy, std::abs(double(ellipseWidth)) / 2,
              std::abs(double(ellipseHeight)) / 2);
    return TRUE;
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom)
{
    Context c;
    if (!Begin(hdc, c))
        return FALSE;
    double rx = std::abs(double(right) - left) / 2, ry = std::abs(double(bottom) - top) / 2;
    DrawShape(c, int64_t(left) + c.t.ox, int64_t(top) + c.t.oy, int64_t(right) + c.t.ox,
              int64_t(bottom) + c.t.oy, rx, ry);
    return TRUE;
}

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush)
{
    Context c;
    std::shared_ptr<GdiBrush> b;
    if (!rect || !BrushFromHandle(brush, b) || !Begin(hdc, c))
        return 0;
    GdiPaint paint;
    if (GdiBrushPaint(*c.dc, *b, c.t, paint))
        GdiFillRectSurface(c.t, int64_t(rect->left) + c.t.ox, int64_t(rect->top) + c.t.oy,
                           int64_t(rect->right) + c.t.ox, int64_t(rect->bottom) + c.t.oy, paint);
    return 1;
}

int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush)
{
    Context c;
    std::shared_ptr<GdiBrush> b;
    if (!rect || !BrushFromHandle(brush, b) || !Begin(hdc, c))
        return 0;
    RECT r = *rect;
    if (r.left >= r.right || r.top >= r.bottom)
        return 1;
    GdiPaint paint;
    if (!GdiBrushPaint(*c.dc, *b, c.t, paint))
        return 1;
    int64_t l = int64_t(r.left) + c.t.ox, t = int64_t(r.top) + c.t.oy, rr = int64_t(r.right) + c.t.ox,
            bb = int64_t(r.bottom) + c.t.oy;
    GdiFillRectSurface(c.t, l, t, rr, t + 1, paint);
    GdiFillRectSurface(c.t, l, bb - 1, rr, bb, paint);
    GdiFillRectSurface(c.t, l, t + 1, l + 1, bb - 1, paint);
    GdiFillRectSurface(c.t, rr - 1, t + 1, rr, bb - 1, paint);
    return 1;
}

BOOL InvertRect(HDC hdc, const RECT* rect)
{
    Context c;
    if (!rect || !Begin(hdc, c))
        return FALSE;
    GdiPaint paint;
    paint.kind = GdiPaint::Invert;
    GdiFillRectSurface(c.t, int64_t(rect->left) + c.t.ox, int64_t(rect->top) + c.t.oy,
                       int64_t(rect->right) + c.t.ox, int64_t(rect->bottom) + c.t.oy, paint);
    return TRUE;
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF colour)
{
    Context c;
    if (!Begin(hdc, c))
        return CLR_INVALID;
    int64_t sx = int64_t(x) + c.t.ox, sy = int64_t(y) + c.t.oy;
    if (sx < INT32_MIN || sx > INT32_MAX || sy < INT32_MIN || sy > INT32_MAX ||
        !GdiInClip(c.t, static_cast<int>(sx), static_cast<int>(sy)))
        return CLR_INVALID;
    uint32_t p = GdiSurfacePixel(*c.t.surface, colour);
    c.t.surface->Row(static_cast<int>(sy))[sx] = p;
    return GdiColourFromPixel(p);
}

COLORREF GetPixel(HDC hdc, int x, int y)
{
    Context c;
    if (!Begin(hdc, c))
        return CLR_INVALID;
    int64_t sx = int64_t(x) + c.t.ox, sy = int64_t(y) + c.t.oy;
    if (sx < INT32_MIN || sx > INT32_MAX || sy < INT32_MIN || sy > INT32_MAX ||
        !GdiInClip(c.t, static_cast<int>(sx), static_cast<int>(sy)))
        return CLR_INVALID;
    return GdiColourFromPixel(c.t.surface->Row(static_cast<int>(sy))[sx]);
}

BOOL DrawFocusRect(HDC hdc, const RECT* rect)
{
    Context c;
    if (!rect || !Begin(hdc, c))
        return FALSE;
    RECT r = *rect;
    Normalise(r);
    int64_t l = int64_t(r.left) + c.t.ox, t = int64_t(r.top) + c.t.oy, rr = int64_t(r.right) + c.t.ox,
            b = int64_t(r.bottom) + c.t.oy;
    if (l >= rr || t >= b)
        return TRUE;
    auto invert = [&](int64_t x, int64_t y)
    {
        if (((x - c.t.device_x) + (y - c.t.device_y)) % 2 != 0)
            return;
        if (x < c.t.bounds.left || x >= c.t.bounds.right || y < c.t.bounds.top || y >= c.t.bounds.bottom ||
            !GdiInClip(c.t, static_cast<int>(x), static_cast<int>(y)))
            return;
        c.t.surface->Row(static_cast<int>(y))[x] ^= 0xFFFFFFu;
    };
    // Each frame pixel once, so that the corners invert like the rest.
    int64_t xa = std::max<int64_t>(l, c.t.bounds.left - 1), xb = std::min<int64_t>(rr, c.t.bounds.right + 1);
    for (int64_t x = xa; x < xb; ++x)
    {
        invert(x, t);
        if (b - 1 != t)
            invert(x, b - 1);
    }
    int64_t ya = std::max<int64_t>(t + 1, c.t.bounds.top - 1),
            yb = std::min<int64_t>(b - 1, c.t.bounds.bottom + 1);
    for (int64_t y = ya; y < yb; ++y)
    {
        invert(l, y);
        if (rr - 1 != l)
            invert(rr - 1, y);
    }
    return TRUE;
}

namespace
{
void EdgeLines(Context& c, RECT& r, COLORREF top_left, COLORREF bottom_right, UINT flags)
{
    GdiPaint tl, br;
    GdiSolidPaint(c.t, top_left, tl);
    GdiSolidPaint(c.t, bottom_right, br);
    int64_t l = int64_t(r.left) + c.t.ox, t = int64_t(r.top) + c.t.oy, rr = int64_t(r.right) + c.t.ox,
            b = int64_t(r.bottom) + c.t.oy;
    if (flags & BF_TOP)
        GdiFillRectSurface(c.t, l, t, rr, t + 1, tl);
    if (flags & BF_LEFT)
        GdiFillRectSurface(c.t, l, t, l + 1, b, tl);
    if (flags & BF_BOTTOM)
        GdiFillRectSurface(c.t, l, b - 1, rr, b, br);
    if (flags & BF_RIGHT)
        GdiFillRectSurface(c.t, rr - 1, t, rr, b, br);
    if (flags & BF_TOP)
        ++r.top;
    if (flags & BF_LEFT)
        ++r.left;
    if (flags & BF_BOTTOM)
        --r.bottom;
    if (flags & BF_RIGHT)
        --r.right;
}
} // namespace

BOOL DrawEdge(HDC hdc, RECT* rect, UINT edge, UINT flags)
{
    Context c;
    if (!rect || !Begin(hdc, c))
        return FALSE;
    RECT r = *rect;
    Normalise(r);
    auto colour = [&](int index) -> COLORREF
    {
        if (flags & BF_MONO)
            return RGB(0, 0, 0);
        if (flags & BF_FLAT)
            return GetSysColor(COLOR_BTNSHADOW);
        return GetSysColor(index);
    };
    if (edge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER))
    {
        bool raised = edge & BDR_RAISEDOUTER;
        EdgeLines(c, r, colour(raised ? COLOR_3DLIGHT : COLOR_BTNSHADOW),
                  colour(raised ? COLOR_3DDKSHADOW : COLOR_BTNHIGHLIGHT), flags);
    }
    if (edge & (BDR_RAISEDINNER | BDR_SUNKENINNER))
    {
        bool raised = edge & BDR_RAISEDINNER;
        EdgeLines(c, r, colour(raised ? COLOR_BTNHIGHLIGHT : COLOR_3DDKSHADOW),
                  colour(raised ? COLOR_BTNSHADOW : COLOR_3DLIGHT), flags);
    }
    if (flags & BF_MIDDLE)
    {
        GdiPaint face;
        GdiSolidPaint(c.t, (flags & BF_MONO) ? RGB(255, 255, 255) : GetSysColor(COLOR_BTNFACE), face);
        GdiFillRectSurface(c.t, int64_t(r.left) + c.t.ox, int64_t(r.top) + c.t.oy, int64_t(r.right) + c.t.ox,
                           int64_t(r.bottom) + c.t.oy, face);
    }
    if (flags & BF_ADJUST)
        *rect = r;
    return TRUE;
}

BOOL DrawFrameControl(HDC hdc, RECT* rect, UINT kind, UINT state)
{
    Context c;
    if (!rect || kind != DFC_BUTTON || !Begin(hdc, c))
        return FALSE;
    RECT r = *rect;
    Normalise(r);
    if (state & DFCS_BUTTONPUSH)
    {
        UINT edge = (state & DFCS_PUSHED) ? EDGE_SUNKEN : EDGE_RAISED;
        if (state & DFCS_FLAT)
            edge = (state & DFCS_PUSHED) ? BDR_SUNKENOUTER : BDR_RAISEDINNER;
        return DrawEdge(hdc, &r, edge, BF_RECT | BF_MIDDLE);
    }
    // Check box or radio button: a square of the smaller side, centred.
    int side = std::min(r.right - r.left, r.bottom - r.top);
    RECT box{r.left + (r.right - r.left - side) / 2, r.top + (r.bottom - r.top - side) / 2, 0, 0};
    box.right = box.left + side;
    box.bottom = box.top + side;
    COLORREF inside = GetSysColor((state & (DFCS_INACTIVE | DFCS_PUSHED)) ? COLOR_BTNFACE : COLOR_WINDOW);
    COLORREF mark = GetSysColor((state & DFCS_INACTIVE) ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT);
    if ((state & 0x000F) == DFCS_BUTTONRADIO)
    {
        HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
        HBRUSH brush = CreateSolidBrush(inside);
        HGDIOBJ old_pen = SelectObject(hdc, pen), old_brush = SelectObject(hdc, brush);
        Ellipse(hdc, box.left, box.top, box.right, box.bottom);
        if (state & DFCS_CHECKED)
        {
            HBRUSH dot = CreateSolidBrush(mark);
            SelectObject(hdc, GetStockObject(NULL_PEN));
            SelectObject(hdc, dot);
            int inset = side / 3;
            Ellipse(hdc, box.left + inset, box.top + inset, box.right - inset, box.bottom - inset);
            SelectObject(hdc, brush);
            DeleteObject(dot);
        }
        SelectObject(hdc, old_pen);
        SelectObject(hdc, old_brush);
        DeleteObject(pen);
        DeleteObject(brush);
        return TRUE;
    }
    RECT inner = box;
    DrawEdge(hdc, &inner, EDGE_SUNKEN, BF_RECT | BF_ADJUST | ((state & DFCS_FLAT) ? BF_FLAT : 0));
    HBRUSH fill = CreateSolidBrush(inside);
    FillRect(hdc, &inner, fill);
    DeleteObject(fill);
    if (state & DFCS_CHECKED)
    {
        // A tick through the box: down from the left third, up to the right.
        int w = inner.right - inner.left, h = inner.bottom - inner.top;
        HPEN pen = CreatePen(PS_SOLID, std::max(1, w / 6), mark);
        HGDIOBJ old = SelectObject(hdc, pen);
        POINT tick[3] = {{inner.left + w / 5, inner.top + h / 2},
                         {inner.left + w * 2 / 5, inner.top + h * 7 / 10},
                         {inner.left + w * 4 / 5, inner.top + h / 4}};
        Polyline(hdc, tick, 3);
        SelectObject(hdc, old);
        DeleteObject(pen);
    }
    return TRUE;
}
