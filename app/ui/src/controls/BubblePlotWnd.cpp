#include <platform/Window.h>
#include <platform/WindowMessages.h>
#include <ui/controls/BubblePlotWnd.h>

BEGIN_MESSAGE_MAP(BubblePlotWnd, CStatic)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

BubblePlotWnd::BubblePlotWnd() : m_corner_colour(::GetSysColor(COLOR_BTNFACE)) {}

BubblePlotWnd::~BubblePlotWnd()
{
    FreeSurface(m_background);
    FreeSurface(m_sheet);
    FreeSurface(m_backBuffer);
    if (m_pen != nullptr)
        ::DeleteObject(m_pen);
}

void BubblePlotWnd::OnCanvasReady() {}

bool BubblePlotWnd::MakeSurface(Surface& surface, int cx, int cy)
{
    FreeSurface(surface);
    HDC window = ::GetDC(m_hWnd);
    surface.dc = ::CreateCompatibleDC(window);
    surface.bitmap = ::CreateCompatibleBitmap(window, cx, cy);
    ::ReleaseDC(m_hWnd, window);
    if (surface.dc == nullptr || surface.bitmap == nullptr)
    {
        FreeSurface(surface);
        return false;
    }
    surface.replaced = ::SelectObject(surface.dc, surface.bitmap);
    return true;
}

void BubblePlotWnd::FreeSurface(Surface& surface)
{
    if (surface.dc != nullptr && surface.replaced != nullptr)
        ::SelectObject(surface.dc, surface.replaced);
    if (surface.bitmap != nullptr)
        ::DeleteObject(surface.bitmap);
    if (surface.dc != nullptr)
        ::DeleteDC(surface.dc);
    surface = Surface{};
}

void BubblePlotWnd::Line(int x1, int y1, int x2, int y2)
{
    ::MoveToEx(m_background.dc, x1, y1, nullptr);
    ::LineTo(m_background.dc, x2, y2);
}

void BubblePlotWnd::CreateCanvas()
{
    if (m_hWnd == nullptr)
        return;
    RECT window{};
    ::GetWindowRect(m_hWnd, &window);
    POINT corner{window.left, window.top};
    ::ScreenToClient(::GetParent(m_hWnd), &corner);
    const int width = window.right - window.left;
    const int height = window.bottom - window.top;
    if (width != height)
    {
        int side = width < height ? width : height;
        if (side % 2 == 0)
            side -= m_scale_unit;
        ::MoveWindow(m_hWnd, corner.x, corner.y, side, side, TRUE);
    }
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    const int s = client.right - client.left;
    if (!MakeSurface(m_background, s, s) || !MakeSurface(m_backBuffer, s, s))
        return;
    RECT all{0, 0, s, s};
    ::FillRect(m_background.dc, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    if (m_pen == nullptr)
        m_pen = ::CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    if (m_pen == nullptr)
        return;
    const HGDIOBJ old = ::SelectObject(m_background.dc, m_pen);
    const int d = s - m_unit;
    const POINT frame[] = {{0, 0}, {d, 0}, {d, d}, {0, d}, {0, 0}};
    ::Polyline(m_background.dc, frame, 5);
    ::SelectObject(m_background.dc, old);
    m_ready = 1;
    m_client_rect = client;
    m_side = s;
    OnCanvasReady();
}

BOOL BubblePlotWnd::CreateBubbleSheet(int cx, int cy, BOOL incremental)
{
    if (!m_ready)
        return FALSE;
    if (!MakeSurface(m_sheet, cx + 5 * m_scale_unit, cy + 5 * m_scale_unit))
    {
        m_ready = 0;
        return FALSE;
    }
    RECT part{0, 0, cx, cy};
    ::FillRect(m_sheet.dc, &part, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    m_incremental = incremental;
    m_sheet_cx = cx;
    m_sheet_cy = cy;
    return TRUE;
}

BOOL BubblePlotWnd::DrawScales(double divisor, int spacing)
{
    if (!m_ready)
        return FALSE;
    const int s = m_side;
    const int u = m_unit;
    int g = divisor != 0 ? static_cast<int>(s / divisor) : 0;
    if (g % 2 != 0)
        g -= u;
    if (g < 1 || g >= s)
    {
        g = static_cast<int>(s / (m_scale_unit * 8.0));
        if (g % 2 != 0)
            g -= u;
    }
    const HGDIOBJ old = ::SelectObject(m_background.dc, m_pen);
    Line(s - u - g, 0, s - u - g, s - u);
    Line(0, s - u - g, s - u, s - u - g);
    const int m = (s - g) / 2;
    Line(s - u - g, m, s - u, m);
    Line(m, s - u - g, m, s - u);
    m_plot_size = s - g;
    if (spacing >= 5 * u && spacing <= 20 * u)
        m_tick_spacing = spacing;
    const int t = m_tick_spacing;
    if (t > 0)
    {
        for (int a = m + u - t; a > 0; a -= t)
        {
            Line(s - u - g / 2, a, s - u, a);
            Line(a, s - u - g / 2, a, s - u);
        }
        for (int k = 1; m + k * t < s - g; ++k)
        {
            const int a = m + k * t - u;
            Line(s - u - g / 2, a, s - u, a);
            Line(a, s - u - g / 2, a, s - u);
        }
    }
    ::SelectObject(m_background.dc, old);
    m_strip = g;
    RECT corner{s - g, s - g, s, s};
    HBRUSH brush = ::CreateSolidBrush(m_corner_colour);
    ::FillRect(m_background.dc, &corner, brush);
    ::DeleteObject(brush);
    m_centre = u + m_plot_size / 2;
    return TRUE;
}

BOOL BubblePlotWnd::DrawRings(int step)
{
    if (!m_ready || m_centre == 0)
        return FALSE;
    const int c = m_centre;
    const int t = m_tick_spacing;
    const int u = m_unit;
    std::vector<int> radii;
    for (int r = t; t > 0 && c - r > 0 && c + r < m_plot_size; r += t)
        radii.push_back(r);
    if (radii.empty())
        return FALSE;
    HDC dc = m_background.dc;
    const HGDIOBJ oldPen = ::SelectObject(dc, m_pen);
    const HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(NULL_BRUSH));
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    const int every = step < 1 ? 1 : step;
    for (std::size_t i = 0; i < radii.size(); i += static_cast<std::size_t>(every))
    {
        const int r = radii[i];
        ::Ellipse(dc, c - u - r, c - u - r, c + r, c + r);
    }
    Line(c - u - t, c - u, c - u + t, c - u);
    Line(c - u, c - u - t, c - u, c - u + t);
    ::SetBkMode(dc, oldMode);
    ::SelectObject(dc, oldBrush);
    ::SelectObject(dc, oldPen);
    return TRUE;
}

int BubblePlotWnd::AddBubble(int, COLORREF colour, RECT* sheetRect, RECT* bounds)
{
    if (!m_ready || sheetRect == nullptr || m_sheet.dc == nullptr)
        return -1;
    RECT r = *sheetRect;
    if (r.left > r.right)
        std::swap(r.left, r.right);
    if (r.top > r.bottom)
        std::swap(r.top, r.bottom);
    if (r.bottom > m_sheet_cy || r.right > m_sheet_cx || r.right == r.left || r.bottom == r.top)
        return -1;
    Bubble bubble;
    bubble.sheet = r;
    bubble.bounds = bounds != nullptr ? *bounds : RECT{0, 0, m_plot_size, m_plot_size};
    m_bubbles.push_back(bubble);
    HBRUSH brush = ::CreateSolidBrush(colour);
    const HGDIOBJ oldPen = ::SelectObject(m_sheet.dc, m_pen);
    const HGDIOBJ oldBrush = ::SelectObject(m_sheet.dc, brush);
    ::Ellipse(m_sheet.dc, r.left, r.top, r.right, r.bottom);
    ::SelectObject(m_sheet.dc, oldBrush);
    ::SelectObject(m_sheet.dc, oldPen);
    ::DeleteObject(brush);
    return static_cast<int>(m_bubbles.size()) - 1;
}

void BubblePlotWnd::MoveBubble(int index, int dx, int dy)
{
    if (!m_ready || index < 0 || index >= static_cast<int>(m_bubbles.size()))
        return;
    Bubble& b = m_bubbles[static_cast<std::size_t>(index)];
    const int u = m_unit;
    const int w = b.sheet.right - b.sheet.left;
    const int h = b.sheet.bottom - b.sheet.top;
    const int hx = u + w / 2;
    const int hy = u + h / 2;
    int x = m_centre + dx;
    int y = m_centre - dy;
    if (x - hx <= b.bounds.left + u)
        x = b.bounds.left + 2 * u + hx;
    if (x + hx >= b.bounds.right - u)
        x = b.bounds.right - u - hx;
    if (y - hy <= b.bounds.top + u)
        y = b.bounds.top + 2 * u + hy;
    if (y + hy >= b.bounds.bottom - u)
        y = b.bounds.bottom - u - hy;
    if ((b.state == 1 || b.state == 2) && b.position.x == x && b.position.y == y)
        return;
    if (b.state == 1)
    {
        b.previous = RECT{b.position.x - hx, b.position.y - hy, b.position.x - hx + w, b.position.y - hy + h};
        b.state = 2;
    }
    else
        b.state = 1;
    b.drawn = RECT{x - hx, y - hy, x - hx + w, y - hy + h};
    b.position = POINT{x, y};
    m_dirty = 1;
}

void BubblePlotWnd::HideBubble(int index)
{
    if (!m_ready || index < 0 || index >= static_cast<int>(m_bubbles.size()))
        return;
    m_bubbles[static_cast<std::size_t>(index)].state = 3;
    m_dirty = 1;
}

void BubblePlotWnd::InvalidateBubbles()
{
    if (!m_ready)
        return;
    if (!m_incremental)
    {
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
        return;
    }
    for (const auto& b : m_bubbles)
    {
        if (b.state >= 1 && b.state <= 3)
            ::InvalidateRect(m_hWnd, &b.drawn, FALSE);
        if (b.state == 2)
            ::InvalidateRect(m_hWnd, &b.previous, FALSE);
    }
}

void BubblePlotWnd::Compose()
{
    if (!m_background_shown)
    {
        ::BitBlt(m_backBuffer.dc, 0, 0, m_side, m_side, m_background.dc, 0, 0, SRCCOPY);
        m_background_shown = 1;
    }
    if (!m_dirty)
        return;
    const auto restore = [this](const RECT& r)
    {
        ::BitBlt(m_backBuffer.dc, r.left, r.top, r.right - r.left, r.bottom - r.top, m_background.dc, r.left,
                 r.top, SRCCOPY);
    };
    const auto stamp = [this](const Bubble& b)
    {
        ::BitBlt(m_backBuffer.dc, b.drawn.left, b.drawn.top, b.drawn.right - b.drawn.left,
                 b.drawn.bottom - b.drawn.top, m_sheet.dc, b.sheet.left, b.sheet.top, SRCAND);
    };
    if (!m_incremental)
    {
        ::BitBlt(m_backBuffer.dc, 0, 0, m_side, m_side, m_background.dc, 0, 0, SRCCOPY);
        for (auto& b : m_bubbles)
            if (b.state == 1 || b.state == 2)
            {
                stamp(b);
                b.state = 1;
            }
    }
    else
        for (auto& b : m_bubbles)
        {
            if (b.state == 2)
                restore(b.previous);
            if (b.state == 3)
                restore(b.drawn);
            if (b.state == 1 || b.state == 2)
            {
                stamp(b);
                b.state = 1;
            }
        }
}

COLORREF BubblePlotWnd::PlotPixel(int x, int y) const
{
    return m_backBuffer.dc != nullptr ? ::GetPixel(m_backBuffer.dc, x, y) : CLR_INVALID;
}

void BubblePlotWnd::OnPaint()
{
    PAINTSTRUCT paint{};
    HDC dc = ::BeginPaint(m_hWnd, &paint);
    if (m_ready)
    {
        Compose();
        ::BitBlt(dc, m_client_rect.left, m_client_rect.top, m_side, m_side, m_backBuffer.dc, 0, 0, SRCCOPY);
        m_dirty = 0;
    }
    ::EndPaint(m_hWnd, &paint);
}

BOOL BubblePlotWnd::OnEraseBkgnd(HDC)
{
    return TRUE;
}
