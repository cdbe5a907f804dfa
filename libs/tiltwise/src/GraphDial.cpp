#include "tiltwise/GraphDial.h"

#include <cmath>
#include <cstdio>
#include <cwchar>
#include <platform/GdiText.h>

namespace
{
constexpr double kPi = 3.14159265358979323846;

HFONT scaleFont()
{
    LOGFONTW lf{};
    lf.lfHeight = 18;
    lf.lfWeight = FW_BOLD;
    std::wcsncpy(lf.lfFaceName, L"Tahoma", LF_FACESIZE - 1);
    return CreateFontIndirectW(&lf);
}

void label(HDC dc, int value, int cx, int cy)
{
    wchar_t text[16];
    std::swprintf(text, 16, L"%d", value);
    RECT r{cx - 17, cy - 17, cx + 17, cy + 17};
    DrawTextW(dc, text, -1, &r, DT_CENTER | DT_TOP);
}

void line(HDC dc, int x1, int y1, int x2, int y2)
{
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
}
} // namespace

BEGIN_MESSAGE_MAP(CGraphDial, CWnd)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CGraphDial::~CGraphDial()
{
    if (m_dcBackground)
    {
        SelectObject(m_dcBackground, m_pOldBitmap);
        DeleteDC(m_dcBackground);
    }
    if (m_bmpBackground)
        DeleteObject(m_bmpBackground);
}

void CGraphDial::PreSubclassWindow()
{
    ModifyStyle(0, 0x4000);
}

BOOL CGraphDial::OnEraseBkgnd(HDC)
{
    return 0;
}

void CGraphDial::fillBack(HDC dc, const RECT& rect)
{
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    HBRUSH brush = CreateSolidBrush(m_crMeterBack);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    SetBkColor(dc, m_crMeterBack);
    FillRect(dc, &rect, brush);
    Rectangle(dc, rect.left, rect.top, rect.right, rect.bottom);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(brush);
}

void CGraphDial::compose(HDC dc)
{
    const int w = m_rectClient.right - m_rectClient.left, h = m_rectClient.bottom - m_rectClient.top;
    if (!dc || !m_dcBackground || w <= 0 || h <= 0)
        return;
    HDC mem = CreateCompatibleDC(dc);
    HBITMAP bmp = CreateCompatibleBitmap(dc, w, h);
    HGDIOBJ old = SelectObject(mem, bmp);
    BitBlt(mem, 0, 0, w, h, m_dcBackground, 0, 0, SRCCOPY);
    DrawPointer(mem, m_dValue);
    DrawFixSign(mem);
    BitBlt(dc, 0, 0, w, h, mem, 0, 0, SRCCOPY);
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
}

void CGraphDial::OnPaint()
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(m_hWnd, &ps);
    GetClientRect(&m_rectClient);
    if (!m_dcBackground)
    {
        m_dcBackground = CreateCompatibleDC(dc);
        m_bmpBackground = CreateCompatibleBitmap(dc, m_rectClient.right - m_rectClient.left,
                                                 m_rectClient.bottom - m_rectClient.top);
        m_pOldBitmap = SelectObject(m_dcBackground, m_bmpBackground);
        DrawBackground(m_dcBackground, m_rectClient);
    }
    compose(dc);
    EndPaint(m_hWnd, &ps);
}

void CGraphDial::SetValue(double degrees)
{
    if (!acceptsValue(degrees))
        return;
    m_dValue = degrees;
    if (m_dcBackground && m_hWnd && m_rectClient.right - m_rectClient.left > 0)
    {
        HDC dc = GetDC(m_hWnd);
        compose(dc);
        ReleaseDC(m_hWnd, dc);
    }
}

void CGraphDial::SetMeterBackColor(COLORREF colour)
{
    m_crMeterBack = colour;
    ReconstructControl();
}

void CGraphDial::SetFix(int degrees)
{
    if (!acceptsFix(degrees))
        return;
    for (int32_t f : m_arrFix)
        if (f == degrees)
            return;
    m_arrFix.push_back(degrees);
    if (m_hWnd && m_dcBackground)
    {
        HDC dc = GetDC(m_hWnd);
        HPEN pen = CreatePen(PS_SOLID, 3, RGB(0, 255, 0));
        HGDIOBJ old = SelectObject(dc, pen);
        drawFix(dc, pen, degrees);
        SelectObject(dc, old);
        DeleteObject(pen);
        ReleaseDC(m_hWnd, dc);
    }
}

void CGraphDial::ClearFix()
{
    m_arrFix.clear();
    if (m_hWnd)
        Invalidate(FALSE);
}

void CGraphDial::DrawFixSign(HDC dc)
{
    if (!dc)
        return;
    HPEN pen = CreatePen(PS_SOLID, 3, RGB(0, 255, 0));
    HGDIOBJ old = SelectObject(dc, pen);
    for (int32_t f : m_arrFix)
        drawFix(dc, pen, f);
    SelectObject(dc, old);
    DeleteObject(pen);
}

void CGraphDial::ReconstructControl()
{
    if (m_dcBackground)
    {
        SelectObject(m_dcBackground, m_pOldBitmap);
        DeleteDC(m_dcBackground);
        m_dcBackground = nullptr;
    }
    if (m_bmpBackground)
    {
        DeleteObject(m_bmpBackground);
        m_bmpBackground = nullptr;
    }
    m_pOldBitmap = nullptr;
    if (m_hWnd)
        Invalidate(TRUE);
}

// --- compass ---------------------------------------------------------------

CGraphCompass::CGraphCompass() : m_crShadow(GetSysColor(COLOR_BTNSHADOW)) {}

void CGraphCompass::DrawBackground(HDC dc, const RECT& rect)
{
    fillBack(dc, rect);
    m_ptCenter = {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    const int w = rect.right - rect.left, h = rect.bottom - rect.top;
    m_nSize = (w < h ? w : h) - 5;
    m_nUnit = m_nSize / 60;
    const double size = m_nSize;
    m_nRadiusOuter = static_cast<int>(size / 2 + 0.5);
    m_nRadiusMiddle = static_cast<int>(size / 2 - size / 50 + 0.5);
    m_nRadiusInner = static_cast<int>(size / 2 - size / 16 + 0.5);
    HBRUSH brush = CreateSolidBrush(RGB(204, 255, 102));
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    const struct
    {
        int r;
        COLORREF c;
    } circles[] = {{m_nRadiusOuter, RGB(0, 153, 255)},
                   {m_nRadiusMiddle, RGB(255, 204, 0)},
                   {m_nRadiusInner, RGB(0, 153, 255)}};
    HGDIOBJ oldPen = nullptr;
    for (const auto& c : circles)
    {
        HPEN pen = CreatePen(PS_SOLID, 2, c.c);
        HGDIOBJ prev = SelectObject(dc, pen);
        if (!oldPen)
            oldPen = prev;
        Ellipse(dc, m_ptCenter.x - c.r, m_ptCenter.y - c.r, m_ptCenter.x + c.r, m_ptCenter.y + c.r);
        SelectObject(dc, oldPen);
        DeleteObject(pen);
    }
    const double L = std::fabs(size / 30);
    HPEN tick = CreatePen(PS_SOLID, 2, RGB(255, 0, 255));
    SelectObject(dc, tick);
    HFONT font = scaleFont();
    HGDIOBJ oldFont = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 255));
    const double R = m_nRadiusInner;
    for (int i = 0; i < 36; ++i)
    {
        const double a = (10.0 * i - 180) * kPi / 180;
        const double r2 = R - (i % 3 == 0 ? L : L / 2);
        line(dc, static_cast<int>(m_ptCenter.x - R * std::sin(a) + 0.5),
             static_cast<int>(m_ptCenter.y + R * std::cos(a) + 0.5),
             static_cast<int>(m_ptCenter.x - r2 * std::sin(a) + 0.5),
             static_cast<int>(m_ptCenter.y + r2 * std::cos(a) + 0.5));
        if (i % 3 == 0)
            label(dc, 10 * i, static_cast<int>(m_ptCenter.x - (R - 35) * std::sin(a) + 0.5),
                  static_cast<int>(m_ptCenter.y + (R - 35) * std::cos(a) + 0.5));
    }
    SelectObject(dc, oldFont);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(font);
    DeleteObject(tick);
    DeleteObject(brush);
}

void CGraphCompass::DrawPointer(HDC dc, double v)
{
    const double a = v * kPi / 180, s = std::sin(a), c = std::cos(a);
    const int cx = m_ptCenter.x, cy = m_ptCenter.y;
    const POINT T{static_cast<LONG>(cx + (m_nSize / 3.0) * s + 0.5),
                  static_cast<LONG>(cy - (m_nSize / 3.0) * c + 0.5)};
    const POINT B{static_cast<LONG>(cx - m_nSize * s / 6 + 0.5),
                  static_cast<LONG>(cy + m_nSize * c / 6 + 0.5)};
    const int ox = static_cast<int>(18 * m_nUnit * c / 8 + 0.5),
              oy = static_cast<int>(18 * m_nUnit * s / 8 + 0.5);
    const POINT P{cx - ox, cy - oy}, Q{cx + ox, cy + oy};
    HPEN fillPen = CreatePen(PS_SOLID, 1, m_crPointer);
    HBRUSH fill = CreateSolidBrush(m_crPointer);
    HGDIOBJ oldPen = SelectObject(dc, fillPen);
    HGDIOBJ oldBrush = SelectObject(dc, fill);
    const POINT poly[4] = {P, T, Q, B};
    Polygon(dc, poly, 4);
    HPEN shadow = CreatePen(PS_SOLID, 2, m_crShadow);
    HPEN light = CreatePen(PS_SOLID, 1, m_crHighlight);
    const POINT left[3] = {T, P, B}, right[3] = {T, Q, B};
    SelectObject(dc, shadow);
    Polyline(dc, ShadowOnLeft(v) ? left : right, 3);
    SelectObject(dc, light);
    Polyline(dc, ShadowOnLeft(v) ? right : left, 3);
    SelectObject(dc, oldPen);
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    Ellipse(dc, cx - 2, cy - 2, cx + 3, cy + 3);
    SelectObject(dc, oldBrush);
    DeleteObject(fillPen);
    DeleteObject(fill);
    DeleteObject(shadow);
    DeleteObject(light);
}

void CGraphCompass::drawFix(HDC dc, HPEN, int n)
{
    const double a = (n - 180.0) * kPi / 180;
    const double r1 = m_nRadiusMiddle, r2 = m_nRadiusInner;
    line(dc, static_cast<int>(m_ptCenter.x - r1 * std::sin(a) + 0.5),
         static_cast<int>(m_ptCenter.y + r1 * std::cos(a) + 0.5),
         static_cast<int>(m_ptCenter.x - r2 * std::sin(a) + 0.5),
         static_cast<int>(m_ptCenter.y + r2 * std::cos(a) + 0.5));
}

// --- tilt scales -------------------------------------------------------------

int CGraphIncline_Left::HeightOf(double v) const
{
    const double h = m_rectInner.bottom - m_rectInner.top;
    return static_cast<int>(m_rectInner.bottom - h * v / 180 + 0.5);
}

int CGraphIncline_Right::HeightOf(double v) const
{
    const double h = m_rectInner.bottom - m_rectInner.top;
    return static_cast<int>(m_rectInner.top + h * (v - 180) / 180 + 0.5);
}

void CGraphIncline::DrawBackground(HDC dc, const RECT& rect)
{
    fillBack(dc, rect);
    m_rectOuter = rect;
    m_rectMiddle = {rect.left + 5, rect.top, rect.right - 5, rect.bottom};
    m_rectInner = {m_rectMiddle.left + 15, rect.top, m_rectMiddle.right - 15, rect.bottom};
    HBRUSH brush = CreateSolidBrush(RGB(204, 255, 102));
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    const struct
    {
        const RECT* r;
        COLORREF c;
    } frames[] = {{&m_rectOuter, RGB(0, 153, 255)},
                  {&m_rectMiddle, RGB(255, 204, 0)},
                  {&m_rectInner, RGB(0, 153, 255)}};
    HGDIOBJ oldPen = nullptr;
    for (const auto& f : frames)
    {
        HPEN pen = CreatePen(PS_SOLID, 2, f.c);
        HGDIOBJ prev = SelectObject(dc, pen);
        if (!oldPen)
            oldPen = prev;
        Rectangle(dc, f.r->left, f.r->top, f.r->right, f.r->bottom);
        SelectObject(dc, oldPen);
        DeleteObject(pen);
    }
    HPEN tick = CreatePen(PS_SOLID, 2, RGB(255, 0, 255));
    SelectObject(dc, tick);
    HFONT font = scaleFont();
    HGDIOBJ oldFont = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 255));
    const double step = (m_rectInner.bottom - m_rectInner.top) / 18.0;
    for (int i = 1; i <= 17; ++i)
    {
        const int y = static_cast<int>(m_rectInner.bottom - step * i + 0.5);
        const int len = i % 3 == 0 ? 10 : 5;
        line(dc, m_rectInner.left, y, m_rectInner.left + len, y);
        line(dc, m_rectInner.right - len, y, m_rectInner.right, y);
        if (i % 3 == 0)
            label(dc, i < 10 ? 10 * i : 180 - 10 * i, m_rectInner.left + 10 + 17, y + 8);
    }
    SelectObject(dc, oldFont);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(font);
    DeleteObject(tick);
    DeleteObject(brush);
}

void CGraphIncline::DrawPointer(HDC dc, double v)
{
    HPEN pen = CreatePen(PS_SOLID, 2, m_crPointer);
    HGDIOBJ old = SelectObject(dc, pen);
    const int y = HeightOf(v);
    line(dc, m_rectInner.left, y, m_rectInner.right, y);
    SelectObject(dc, old);
    DeleteObject(pen);
}

void CGraphIncline::drawFix(HDC dc, HPEN, int n)
{
    const int y = HeightOf(n);
    line(dc, m_rectMiddle.left, y, m_rectInner.left, y);
}
