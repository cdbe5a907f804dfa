#include <platform/Window.h>
#include <platform/WindowMessages.h>
#include <ui/controls/QXCoreLightIconBtn.h>

BEGIN_MESSAGE_MAP(QXCoreLightIconBtn, CButton)
ON_WM_LBUTTONDOWN()
ON_WM_SETFOCUS()
ON_WM_DRAWITEM_REFLECT()
END_MESSAGE_MAP()

namespace
{
bool IsClass(HWND window, const wchar_t* name)
{
    wchar_t buffer[64] = {};
    return window != nullptr && ::GetClassNameW(window, buffer, 64) > 0 && ::wcscasecmp(buffer, name) == 0;
}
} // namespace

QXCoreLightIconBtn::QXCoreLightIconBtn() : m_background_colour(::GetSysColor(COLOR_BTNFACE)) {}

QXCoreLightIconBtn::~QXCoreLightIconBtn()
{
    DestroyIcons();
    FreeBackground();
}

HICON QXCoreLightIconBtn::LoadButtonIcon(int, int, int, int)
{
    return nullptr;
}

void QXCoreLightIconBtn::OnButtonMessage(UINT) {}

void QXCoreLightIconBtn::FreeBackground()
{
    if (m_backgroundDc != nullptr && m_backgroundReplaced != nullptr)
        ::SelectObject(m_backgroundDc, m_backgroundReplaced);
    if (m_backgroundBitmap != nullptr)
        ::DeleteObject(m_backgroundBitmap);
    if (m_backgroundDc != nullptr)
        ::DeleteDC(m_backgroundDc);
    m_backgroundDc = nullptr;
    m_backgroundBitmap = nullptr;
    m_backgroundReplaced = nullptr;
}

void QXCoreLightIconBtn::SetIcons(int normalId, int pressedId, int disabledId, int cx, int cy)
{
    // Icons of an earlier set are given back rather than left behind.
    if (m_icon_normal != nullptr || m_icon_pressed != nullptr || m_icon_disabled != nullptr)
    {
        HICON alternate = m_icon_alternate;
        m_icon_alternate = nullptr;
        DestroyIcons();
        m_icon_alternate = alternate;
    }
    m_icon_normal = LoadButtonIcon(normalId, cx, cy, 1);
    m_icon_pressed = pressedId == normalId ? m_icon_normal : LoadButtonIcon(pressedId, cx, cy, 1);
    if (disabledId != 0)
        m_icon_disabled = disabledId == normalId    ? m_icon_normal
                          : disabledId == pressedId ? m_icon_pressed
                                                    : LoadButtonIcon(disabledId, cx, cy, 1);
}

BOOL QXCoreLightIconBtn::SetIconsEx(int normalId, int pressedId, int disabledId, int value, int cx, int cy,
                                    BOOL keepSize, int tag)
{
    SetIcons(normalId, pressedId, disabledId, cx, cy);
    if (!keepSize)
    {
        m_icon_cx = cx;
        m_icon_cy = cy;
        m_value = value;
    }
    if (m_icon_normal == nullptr || m_icon_pressed == nullptr ||
        (disabledId != 0 && m_icon_disabled == nullptr))
        return FALSE;
    if (!keepSize)
        m_icon_tag = tag;
    return TRUE;
}

BOOL QXCoreLightIconBtn::ReplaceIcons(int normalId, int pressedId, int disabledId, BOOL repaint, int tag)
{
    HICON keptNormal = m_icon_normal, keptPressed = m_icon_pressed, keptDisabled = m_icon_disabled;
    m_icon_normal = m_icon_pressed = m_icon_disabled = nullptr;
    if (!SetIconsEx(normalId, pressedId, disabledId, m_value, m_icon_cx, m_icon_cy, TRUE, tag))
    {
        DestroyIcons();
        m_icon_normal = keptNormal;
        m_icon_pressed = keptPressed;
        m_icon_disabled = keptDisabled;
        DestroyIcons();
        return FALSE;
    }
    HICON newNormal = m_icon_normal, newPressed = m_icon_pressed, newDisabled = m_icon_disabled;
    m_icon_normal = keptNormal;
    m_icon_pressed = keptPressed;
    m_icon_disabled = keptDisabled;
    DestroyIcons();
    m_icon_normal = newNormal;
    m_icon_pressed = newPressed;
    m_icon_disabled = newDisabled;
    m_icon_tag = tag;
    m_prior_style = 0;
    if (repaint && m_hWnd != nullptr && IsWindowVisible())
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
    return TRUE;
}

void QXCoreLightIconBtn::SetAlternateIcon(int iconId)
{
    if (iconId != 0 && m_icon_alternate == nullptr)
        m_icon_alternate = LoadButtonIcon(iconId, m_icon_cx, m_icon_cy, 1);
}

void QXCoreLightIconBtn::DestroyIcons()
{
    HICON* members[] = {&m_icon_normal, &m_icon_pressed, &m_icon_disabled, &m_icon_alternate};
    for (std::size_t i = 0; i < 4; ++i)
    {
        HICON icon = *members[i];
        if (icon == nullptr)
            continue;
        bool seen = false;
        for (std::size_t j = 0; j < i; ++j)
            seen = seen || *members[j] == icon;
        if (!seen)
            ::DestroyIcon(icon);
    }
    for (HICON* member : members)
        *member = nullptr;
}

BOOL QXCoreLightIconBtn::CaptureBackground(HDC source, POINT* origin)
{
    if (m_backgroundDc == nullptr || source == nullptr)
        return FALSE;
    const BOOL copied =
        ::BitBlt(m_backgroundDc, 0, 0, m_icon_cx, m_icon_cy, source, origin ? origin->x : 0, 0, SRCCOPY);
    m_background_captured = 1;
    return copied;
}

BOOL QXCoreLightIconBtn::IsSamePosition(RECT* rect)
{
    if (rect == nullptr)
        return FALSE;
    if (!m_position_known)
    {
        m_position = *rect;
        m_position_known = 1;
        return FALSE;
    }
    return ::EqualRect(&m_position, rect);
}

void QXCoreLightIconBtn::PreSubclassWindow()
{
    if (m_icon_normal != nullptr && m_icon_pressed != nullptr)
    {
        const LONG style = ::GetWindowLongW(m_hWnd, GWL_STYLE);
        m_prior_style = static_cast<int>(style & 0x1F);
        if ((style & 0x1F) != BS_OWNERDRAW)
            ::SetWindowLongW(m_hWnd, GWL_STYLE, (style & ~0x1F) | BS_OWNERDRAW);
        if (m_backgroundDc == nullptr)
        {
            HDC dc = ::GetDC(m_hWnd);
            m_backgroundDc = ::CreateCompatibleDC(dc);
            m_backgroundBitmap = ::CreateCompatibleBitmap(dc, m_icon_cx, m_icon_cy);
            ::ReleaseDC(m_hWnd, dc);
            if (m_backgroundDc == nullptr || m_backgroundBitmap == nullptr)
                FreeBackground();
            else
                m_backgroundReplaced = ::SelectObject(m_backgroundDc, m_backgroundBitmap);
        }
    }
    CButton::PreSubclassWindow();
}

LRESULT QXCoreLightIconBtn::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_LBUTTONDBLCLK)
        message = WM_LBUTTONDOWN; // a double tap is two presses
    if (!m_no_focus_mode)
        OnButtonMessage(message);
    return CButton::DefWindowProc(message, wParam, lParam);
}

void QXCoreLightIconBtn::OnLButtonDown(UINT flags, POINT point)
{
    if (m_no_focus_mode)
        return;
    SendMessage(BM_SETSTATE, TRUE);
    CButton::OnLButtonDown(flags, point);
    if (m_value == m_watch_value_a || m_value == m_watch_value_b)
        m_watched_press = 1;
}

void QXCoreLightIconBtn::OnSetFocus(CWnd* old)
{
    if (m_no_focus_mode)
        return;
    if (m_remember_focus == 1)
    {
        HWND previous = old != nullptr ? old->GetSafeHwnd() : nullptr;
        if (IsClass(previous, L"edit") && IsClass(::GetParent(previous), L"combobox"))
            previous = ::GetParent(previous);
        m_previous_focus = previous;
    }
    CButton::OnSetFocus(old);
}

HICON QXCoreLightIconBtn::IconFor(UINT itemState) const
{
    if (m_show_alternate)
        return m_icon_alternate;
    if (m_force_normal_icon)
        return m_icon_normal;
    if (itemState & ODS_DISABLED)
        return m_icon_disabled;
    if (m_pressed_look || m_focus_look)
        return m_icon_pressed;
    return m_icon_normal;
}

void QXCoreLightIconBtn::DrawItem(DRAWITEMSTRUCT* item)
{
    if (item == nullptr || item->hDC == nullptr)
        return;
    m_pressed_look = (item->itemState & ODS_SELECTED) ? 1 : 0;
    if (!m_keep_focus_look)
        m_focus_look = (item->itemState & ODS_FOCUS) ? 1 : 0;
    const RECT r = item->rcItem;
    const int x = r.left + (r.right - r.left - m_icon_cx) / 2;
    const int y = r.top + (r.bottom - r.top - m_icon_cy) / 2;
    if (m_fill_background)
    {
        RECT fill{0, 0, m_icon_cx, m_icon_cy};
        HBRUSH brush = ::CreateSolidBrush(m_background_colour);
        ::FillRect(item->hDC, &fill, brush);
        ::DeleteObject(brush);
    }
    else if (m_background_captured && m_backgroundDc != nullptr)
        ::BitBlt(item->hDC, x, y, m_icon_cx, m_icon_cy, m_backgroundDc, 0, 0, SRCCOPY);
    const HICON icon = IconFor(item->itemState);
    if (icon != nullptr)
        ::DrawIconEx(item->hDC, x, y, icon, m_icon_cx, m_icon_cy, 0, nullptr, DI_NORMAL);
}
