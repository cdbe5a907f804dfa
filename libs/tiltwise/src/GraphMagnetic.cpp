#include "tiltwise/GraphMagnetic.h"

#include "tiltwise/ConfigFile.h"

#include <cmath>
#include <cstdlib>
#include <cwchar>
#include <filesystem>
#include <platform/CodePage.h>
#include <platform/Folders.h>
#include <platform/GdiText.h>

namespace
{
// The view file lives in the per-user data root, beside the program's other
// writable files.
std::wstring dataRoot()
{
    const std::string root = Folders::DataRoot();
    const int n = MultiByteToWideChar(CP_UTF8, 0, root.data(), static_cast<int>(root.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0)
        MultiByteToWideChar(CP_UTF8, 0, root.data(), static_cast<int>(root.size()), wide.data(), n);
    return wide;
}

void makeLayer(HWND window, const RECT& rc, HDC& dc, HBITMAP& bitmap, HGDIOBJ& old)
{
    if (dc)
        return;
    HDC windowDc = GetDC(window);
    dc = CreateCompatibleDC(windowDc);
    bitmap = CreateCompatibleBitmap(windowDc, rc.right - rc.left, rc.bottom - rc.top);
    old = SelectObject(dc, bitmap);
    ReleaseDC(window, windowDc);
}

void freeLayer(HDC& dc, HBITMAP& bitmap, HGDIOBJ old)
{
    if (dc)
    {
        SelectObject(dc, old);
        DeleteDC(dc);
    }
    if (bitmap)
        DeleteObject(bitmap);
    dc = nullptr;
    bitmap = nullptr;
}
} // namespace

BEGIN_MESSAGE_MAP(CGraphMagnetic, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

CGraphMagnetic_XY::CGraphMagnetic_XY()
    : CGraphMagnetic({L"GRAPHMAGNETIC_XY:",
                      L"GraphMagnetic_XY.cfg",
                      L"Y",
                      {-500, -500},
                      2.5,
                      RGB(255, 255, 255),
                      10,
                      false})
{
}

CGraphMagnetic_XZ::CGraphMagnetic_XZ()
    : CGraphMagnetic(
          {L"GRAPHMAGNETIC_XZ:", L"GraphMagnetic_XZ.cfg", L"Z", {0, -500}, 3.0, RGB(0, 255, 0), 5, true})
{
}

CGraphMagnetic::CGraphMagnetic(const Style& style)
    : m_style(style), m_ptOrigin(style.origin), m_dScale(style.scale), m_strFolder(dataRoot())
{
    ConfigRead();
}

CGraphMagnetic::~CGraphMagnetic()
{
    freeLayer(m_dcBackground, m_bmpBackground, m_oldBackground);
    freeLayer(m_dcPlot, m_bmpPlot, m_oldPlot);
}

std::wstring CGraphMagnetic::ViewFile() const
{
    return m_strFolder + L"/" + m_style.file;
}

BOOL CGraphMagnetic::Create(LPCWSTR, LPCWSTR, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID,
                            void*)
{
    static LPCWSTR className = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW);
    const BOOL made =
        CreateEx(WS_EX_CLIENTEDGE | WS_EX_STATICEDGE, className, nullptr, dwStyle, rect.left, rect.top,
                 rect.right - rect.left, rect.bottom - rect.top, pParentWnd ? pParentWnd->m_hWnd : nullptr,
                 reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)));
    if (made)
    {
        GetClientRect(&m_rectClient);
        InvalidateCtrl();
    }
    return 1;
}

void CGraphMagnetic::WorldToClient(long x, long y, long& cx, long& cy) const
{
    if (m_dScale < 0.000001)
    {
        cx = cy = 0;
        return;
    }
    cx = static_cast<long>(m_rectClient.left + (x - m_ptOrigin.x) / m_dScale + 0.5);
    cy = static_cast<long>(m_rectClient.bottom - (y - m_ptOrigin.y) / m_dScale + 0.5);
}

void CGraphMagnetic::ClientToWorld(long cx, long cy, long& x, long& y) const
{
    x = static_cast<long>(m_ptOrigin.x + (cx - m_rectClient.left) * m_dScale);
    y = static_cast<long>(m_ptOrigin.y + (m_rectClient.bottom - cy) * m_dScale);
}

int CGraphMagnetic::GetDistance(POINT a, POINT b) const
{
    const double dx = a.x - b.x, dy = a.y - b.y;
    return static_cast<int>(std::sqrt(dx * dx + dy * dy));
}

bool CGraphMagnetic::inside(long cx, long cy) const
{
    return cx >= m_rectClient.left && cx < m_rectClient.right && cy >= m_rectClient.top &&
           cy < m_rectClient.bottom;
}

void CGraphMagnetic::drawCross(HDC dc, const GraphPoint3D& p, COLORREF colour, bool onlyInside)
{
    long cx, cy;
    WorldToClient(p.x, plotted(p), cx, cy);
    if (!dc || (onlyInside && !inside(cx, cy)))
        return;
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, static_cast<int>(cx - 3), static_cast<int>(cy), nullptr);
    LineTo(dc, static_cast<int>(cx + 3), static_cast<int>(cy));
    MoveToEx(dc, static_cast<int>(cx), static_cast<int>(cy - 3), nullptr);
    LineTo(dc, static_cast<int>(cx), static_cast<int>(cy + 3));
    SelectObject(dc, old);
    DeleteObject(pen);
}

void CGraphMagnetic::AddTrackPoint(int x, int y, int z)
{
    const GraphPoint3D p{x, y, z};
    m_arrTrack.push_back(p);
    long cx, cy;
    WorldToClient(p.x, plotted(p), cx, cy);
    if (inside(cx, cy))
    {
        drawCross(m_dcPlot, p, m_style.track, false);
        if (m_hWnd)
            Invalidate(FALSE);
    }
    else if (++m_nOutCount > m_style.outLimit)
    {
        m_nOutCount = 0;
        ZoomAll();
    }
    if (std::fabs(m_dScale) < 0.000001 || std::fabs(m_dScale) > 1000)
        ++m_nOutCount;
}

void CGraphMagnetic::AddCenterPoint(int x, int y, int z)
{
    const GraphPoint3D p{x, y, z};
    m_arrCenter.push_back(p);
    long cx, cy;
    WorldToClient(p.x, plotted(p), cx, cy);
    if (inside(cx, cy))
    {
        drawCross(m_dcPlot, p, RGB(255, 0, 0), false);
        if (m_hWnd)
            Invalidate(FALSE);
    }
}

void CGraphMagnetic::DrawTrackPoints(HDC dc)
{
    for (const GraphPoint3D& p : m_arrTrack)
        drawCross(dc, p, m_style.track, false);
}

void CGraphMagnetic::DrawCenterPoints(HDC dc)
{
    for (const GraphPoint3D& p : m_arrCenter)
        drawCross(dc, p, RGB(255, 0, 0), false);
}

void CGraphMagnetic::ZoomAll()
{
    if (m_arrTrack.size() < 2)
        return;
    const double width = m_rectClient.right - m_rectClient.left;
    const double height = m_rectClient.bottom - m_rectClient.top;
    // Without a client area there is nothing to fit the view to.
    if (width <= 0 || height <= 0)
        return;
    int minX = m_arrTrack[0].x, maxX = minX, minY = plotted(m_arrTrack[0]), maxY = minY;
    for (const GraphPoint3D& p : m_arrTrack)
    {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, plotted(p));
        maxY = std::max(maxY, plotted(p));
    }
    const double sx = (static_cast<double>(maxX) - minX) / width;
    const double sy = (static_cast<double>(maxY) - minY) / height;
    m_dScale = (sx > sy ? sx : sy) * 1.5;
    m_ptOrigin.x = static_cast<LONG>((static_cast<double>(static_cast<int64_t>(minX) + maxX)) / 2 -
                                     width * m_dScale / 2 + 0.5);
    m_ptOrigin.y = static_cast<LONG>((static_cast<double>(static_cast<int64_t>(minY) + maxY)) / 2 -
                                     height * m_dScale / 2 + 0.5);
    ConfigSave();
    InvalidateCtrl();
    if (m_hWnd)
        Invalidate(TRUE);
}

void CGraphMagnetic::Clear()
{
    m_arrTrack.clear();
    m_arrCenter.clear();
    m_nOutCount = 0;
    InvalidateCtrl();
    if (m_hWnd)
        Invalidate(TRUE);
}

void CGraphMagnetic::InvalidateCtrl()
{
    if (!m_hWnd)
        return;
    HPEN axis = CreatePen(PS_SOLID, 1, m_crAxis);
    HBRUSH back = CreateSolidBrush(m_crBack);
    RECT rc;
    GetClientRect(&rc);
    makeLayer(m_hWnd, rc, m_dcBackground, m_bmpBackground, m_oldBackground);
    makeLayer(m_hWnd, rc, m_dcPlot, m_bmpPlot, m_oldPlot);
    for (HDC dc : {m_dcBackground, m_dcPlot})
    {
        SetBkColor(dc, m_crBack);
        FillRect(dc, &rc, back);
    }
    HDC dc = m_dcBackground;
    HGDIOBJ oldPen = SelectObject(dc, axis);
    const int x0 = rc.left + 20, y0 = rc.bottom - 20;
    MoveToEx(dc, x0, y0, nullptr);
    LineTo(dc, x0 + 50, y0);
    LineTo(dc, x0 + 47, y0 - 3);
    LineTo(dc, x0 + 47, y0 + 3);
    LineTo(dc, x0 + 50, y0);
    MoveToEx(dc, x0, y0, nullptr);
    LineTo(dc, x0, y0 - 50);
    LineTo(dc, x0 - 3, y0 - 47);
    LineTo(dc, x0 + 3, y0 - 47);
    LineTo(dc, x0, y0 - 50);
    LOGFONTW lf{};
    lf.lfHeight = 14;
    lf.lfWeight = 150;
    lf.lfPitchAndFamily = 0x20;
    std::wcsncpy(lf.lfFaceName, L"Arical", LF_FACESIZE - 1);
    HFONT font = CreateFontIndirectW(&lf);
    HGDIOBJ oldFont = SelectObject(dc, font);
    SetTextColor(dc, m_crText);
    SetBkMode(dc, OPAQUE);
    TextOutW(dc, x0 - 3, y0 - 50 - 18, m_style.verticalLetter, 1);
    TextOutW(dc, x0 + 50 + 5, y0 - 8, L"X", 1);
    SelectObject(dc, oldFont);
    SelectObject(dc, oldPen);
    DeleteObject(font);
    DeleteObject(axis);
    DeleteObject(back);
    DrawTrackPoints(m_dcPlot);
    DrawCenterPoints(m_dcPlot);
}

void CGraphMagnetic::OnPaint()
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(m_hWnd, &ps);
    RECT rc;
    GetClientRect(&rc);
    const int w = rc.right - rc.left, h = rc.bottom - rc.top;
    if (m_dcBackground && m_dcPlot && w > 0 && h > 0)
    {
        HDC mem = CreateCompatibleDC(dc);
        HBITMAP bmp = CreateCompatibleBitmap(dc, w, h);
        HGDIOBJ old = SelectObject(mem, bmp);
        BitBlt(mem, 0, 0, w, h, m_dcBackground, 0, 0, SRCCOPY);
        BitBlt(mem, 0, 0, w, h, m_dcPlot, 0, 0, SRCPAINT);
        BitBlt(dc, 0, 0, w, h, mem, 0, 0, SRCCOPY);
        SelectObject(mem, old);
        DeleteObject(bmp);
        DeleteDC(mem);
    }
    EndPaint(m_hWnd, &ps);
}

int CGraphMagnetic::ConfigSave()
{
    wchar_t line[200];
    std::swprintf(line, 200, L"%ls%ld, %ld, %.6f,\r\n", m_style.tag, static_cast<long>(m_ptOrigin.x),
                  static_cast<long>(m_ptOrigin.y), m_dScale);
    // The line goes through a temporary file and a rename; the key-line
    // writer is not used because this file has no key brackets.
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(m_strFolder), ec);
    CConfigFile file;
    if (!file.OpenForWrite(ViewFile()))
        return 0;
    file.WriteRaw(line);
    return file.Close() ? 1 : 0;
}

int CGraphMagnetic::ConfigRead()
{
    CConfigFile file;
    if (!file.Load(ViewFile()))
        return 0;
    const std::wstring& text = file.Content();
    const size_t at = text.find(m_style.tag);
    if (at == std::wstring::npos)
        return 1;
    std::wstring rest = text.substr(at + std::wcslen(m_style.tag));
    std::vector<std::wstring> fields;
    size_t start = 0;
    while (start <= rest.size())
    {
        const size_t comma = rest.find(L',', start);
        fields.push_back(
            rest.substr(start, comma == std::wstring::npos ? std::wstring::npos : comma - start));
        if (comma == std::wstring::npos)
            break;
        start = comma + 1;
    }
    if (fields.size() > 0)
        m_ptOrigin.x = static_cast<LONG>(std::wcstol(fields[0].c_str(), nullptr, 10));
    if (fields.size() > 1)
        m_ptOrigin.y = static_cast<LONG>(std::wcstol(fields[1].c_str(), nullptr, 10));
    if (fields.size() > 2)
    {
        const double s = std::wcstod(fields[2].c_str(), nullptr);
        if (std::isfinite(s))
            m_dScale = s;
    }
    return 1;
}
