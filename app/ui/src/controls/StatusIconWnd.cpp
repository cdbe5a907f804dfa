#include <platform/Window.h>
#include <platform/WindowMessages.h>
#include <ui/controls/StatusIconWnd.h>

BEGIN_MESSAGE_MAP(StatusIconWnd, CStatic)
ON_WM_TIMER()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_DESTROY()
END_MESSAGE_MAP()

StatusIconWnd::StatusIconWnd(int width, int height)
    : m_position{0, 0, width, height}, m_height(height), m_width(width)
{
}

StatusIconWnd::~StatusIconWnd()
{
    if (m_icon != nullptr)
        ::DestroyIcon(m_icon);
    m_images.DeleteImageList();
    FreeSurface(m_iconSurface);
    FreeSurface(m_backgroundSurface);
}

void StatusIconWnd::OnStatesSet(int, int) {}

void StatusIconWnd::FreeSurface(Surface& surface)
{
    if (surface.dc == nullptr)
        return;
    ::SelectObject(surface.dc, surface.replaced);
    ::DeleteObject(surface.bitmap);
    ::DeleteDC(surface.dc);
    surface = Surface{};
}

void StatusIconWnd::MakeSurfaces()
{
    if (m_iconSurface.dc != nullptr || m_backgroundSurface.dc != nullptr || m_hWnd == nullptr)
        return;
    HDC window = ::GetDC(m_hWnd);
    for (Surface* surface : {&m_iconSurface, &m_backgroundSurface})
    {
        surface->dc = ::CreateCompatibleDC(window);
        surface->bitmap = ::CreateCompatibleBitmap(window, m_width, m_height);
        surface->replaced = ::SelectObject(surface->dc, surface->bitmap);
    }
    ::ReleaseDC(m_hWnd, window);
    RECT all{0, 0, m_width, m_height};
    ::FillRect(m_backgroundSurface.dc, &all, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
}

BOOL StatusIconWnd::CaptureBackground(HDC source, POINT* origin)
{
    if (m_backgroundSurface.dc == nullptr || source == nullptr)
        return FALSE;
    ::BitBlt(m_backgroundSurface.dc, 0, 0, m_width, m_height, source, origin ? origin->x : 0, 0, SRCCOPY);
    m_background_captured = 1;
    m_needs_compose = 1;
    return TRUE;
}

BOOL StatusIconWnd::IsSamePosition(RECT* rect)
{
    if (rect == nullptr)
        return FALSE;
    const bool same = m_position_known && ::EqualRect(&m_position, rect);
    m_position = *rect;
    m_position_known = 1;
    return same ? TRUE : FALSE;
}

void StatusIconWnd::TakeIcon(int number)
{
    if (m_icon != nullptr)
        ::DestroyIcon(m_icon);
    m_icon = number > 0 ? m_images.ExtractIcon(number - 1) : nullptr;
}

void StatusIconWnd::Compose()
{
    if (m_iconSurface.dc == nullptr || m_icon == nullptr)
        return;
    if (m_background_captured)
        ::BitBlt(m_iconSurface.dc, 0, 0, m_width, m_height, m_backgroundSurface.dc, 0, 0, SRCCOPY);
    ::DrawIconEx(m_iconSurface.dc, 0, 0, m_icon, m_width, m_height, 0, nullptr, DI_NORMAL);
    m_needs_compose = 0;
}

void StatusIconWnd::SetStates(const int* values, int valueCount, const int* images, int imageCount,
                              int firstImage, int period)
{
    int pairs = 0;
    while (pairs < 16 && pairs < valueCount && pairs < imageCount && values != nullptr && images != nullptr)
    {
        m_state_values[pairs] = values[pairs];
        m_state_images[pairs] = images[pairs];
        ++pairs;
    }
    m_state_count = pairs + 1;
    OnStatesSet(valueCount, pairs + 1);
    m_current = firstImage;
    if (m_iconSurface.dc != nullptr)
    {
        if (firstImage == 0)
            return;
        HICON icon = m_images.ExtractIcon(firstImage - 1);
        if (icon != nullptr)
        {
            if (m_icon != nullptr)
                ::DestroyIcon(m_icon);
            m_icon = icon;
            Compose();
        }
    }
    if (period != 0)
        m_period = period;
    if (m_timer_id == 0 && m_hWnd != nullptr)
        m_timer_id = SetTimer(kStatusIconTimer, static_cast<UINT>(period != 0 ? period : 500));
    m_timer_running = 1;
}

int StatusIconWnd::RequestImage(int number, int* started)
{
    if (started)
        *started = -1;
    if (m_change_pending)
        return 2; // one change per period
    if (number == m_current)
        return -1;
    m_pending = number;
    if (number != 0)
    {
        if (!m_timer_running)
        {
            if (m_timer_id == 0 && m_hWnd != nullptr)
                m_timer_id = SetTimer(kStatusIconTimer, static_cast<UINT>(m_period));
            m_timer_running = 1;
            if (started)
                *started = 1;
        }
        m_change_pending = 1;
        return 1;
    }
    m_current = 0;
    if (m_timer_running)
    {
        if (m_hWnd != nullptr)
            KillTimer(kStatusIconTimer);
        m_timer_id = 0;
        m_timer_running = 0;
    }
    if (m_icon != nullptr)
        ::DestroyIcon(m_icon);
    m_icon = nullptr;
    if (started)
        *started = 0;
    return 0;
}

void StatusIconWnd::OnTimer(UINT_PTR id)
{
    if (id != kStatusIconTimer || m_mode != 2 || !m_change_pending)
        return;
    if (m_pending != m_current)
    {
        m_current = m_pending;
        TakeIcon(m_current);
    }
    m_pending = -1;
    m_change_pending = 0;
    Compose();
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
    ::UpdateWindow(m_hWnd);
}

void StatusIconWnd::OnPaint()
{
    PAINTSTRUCT paint{};
    HDC dc = ::BeginPaint(m_hWnd, &paint);
    if (m_current > 0 && m_background_captured && m_position_known && m_iconSurface.dc != nullptr)
    {
        if (m_needs_compose && m_icon != nullptr)
            Compose();
        ::BitBlt(dc, 0, 0, m_width, m_height, m_iconSurface.dc, 0, 0, SRCCOPY);
    }
    ::EndPaint(m_hWnd, &paint);
}

BOOL StatusIconWnd::OnEraseBkgnd(HDC)
{
    return (m_current > 0 && m_background_captured && m_position_known) ? TRUE : FALSE;
}

void StatusIconWnd::OnDestroy()
{
    if (m_timer_running && m_hWnd != nullptr)
        KillTimer(kStatusIconTimer);
    m_timer_running = 0;
    m_timer_id = 0;
    CStatic::OnDestroy();
}
