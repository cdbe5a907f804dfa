#include <algorithm>
#include <cwchar>
#include <platform/GdiText.h>
#include <platform/Window.h>
#include <platform/WindowMessages.h>
#include <string>
#include <ui/controls/QXCoreIconAndTextSimpleBtn.h>
#include <ui/utility/TextFitting.h>

BEGIN_MESSAGE_MAP(QXCoreIconAndTextSimpleBtn, CButton)
ON_WM_SETFOCUS()
ON_WM_LBUTTONDOWN()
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

QXCoreIconAndTextSimpleBtn::QXCoreIconAndTextSimpleBtn() : m_fill_colour(::GetSysColor(COLOR_BTNFACE)) {}

QXCoreIconAndTextSimpleBtn::~QXCoreIconAndTextSimpleBtn()
{
    DestroyIcons();
    if (m_backgroundDc != nullptr && m_backgroundReplaced != nullptr)
        ::SelectObject(m_backgroundDc, m_backgroundReplaced);
    if (m_backgroundBitmap != nullptr)
        ::DeleteObject(m_backgroundBitmap);
    if (m_backgroundDc != nullptr)
        ::DeleteDC(m_backgroundDc);
}

HICON QXCoreIconAndTextSimpleBtn::LoadButtonIcon(int, int, int, int)
{
    return nullptr;
}

void QXCoreIconAndTextSimpleBtn::OnButtonHook() {}

BOOL QXCoreIconAndTextSimpleBtn::SetIcons(int normalId, int pressedId, int disabledId, int value, int cx,
                                          int cy, BOOL keepSize, int extra)
{
    m_icon_normal = LoadButtonIcon(normalId, cx, cy, 1);
    m_icon_pressed = pressedId == normalId ? m_icon_normal : LoadButtonIcon(pressedId, cx, cy, 1);
    if (disabledId != 0)
        m_icon_disabled = disabledId == normalId    ? m_icon_normal
                          : disabledId == pressedId ? m_icon_pressed
                                                    : LoadButtonIcon(disabledId, cx, cy, 1);
    if (!keepSize)
    {
        m_icon_cx = cx;
        m_icon_cy = cy;
        m_command_value = value;
    }
    if (m_icon_normal == nullptr || m_icon_pressed == nullptr ||
        (disabledId != 0 && m_icon_disabled == nullptr))
        return FALSE;
    if (!keepSize)
        m_extra_value = extra;
    return TRUE;
}

void QXCoreIconAndTextSimpleBtn::ShowIcon(int show)
{
    const int shown = show == SW_SHOW ? 1 : 0;
    if (shown == m_show_icon)
        return;
    m_show_icon = shown;
    if (m_hWnd != nullptr)
    {
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
        ::UpdateWindow(m_hWnd);
    }
}

void QXCoreIconAndTextSimpleBtn::CaptureParentBackground()
{
    if (m_backgroundDc != nullptr || m_hWnd == nullptr)
        return;
    HDC dc = ::GetDC(m_hWnd);
    m_backgroundDc = ::CreateCompatibleDC(dc);
    m_backgroundBitmap = ::CreateCompatibleBitmap(dc, m_icon_cx, m_icon_cy);
    ::ReleaseDC(m_hWnd, dc);
    if (m_backgroundDc != nullptr && m_backgroundBitmap != nullptr)
        m_backgroundReplaced = ::SelectObject(m_backgroundDc, m_backgroundBitmap);
}

void QXCoreIconAndTextSimpleBtn::DestroyIcons()
{
    HICON icons[] = {m_icon_normal, m_icon_pressed, m_icon_disabled};
    for (std::size_t i = 0; i < 3; ++i)
        if (icons[i] != nullptr && std::find(icons, icons + i, icons[i]) == icons + i)
            ::DestroyIcon(icons[i]);
    m_icon_normal = m_icon_pressed = m_icon_disabled = nullptr;
}

int QXCoreIconAndTextSimpleBtn::FocusInset(const RECT& face)
{
    const int smaller = std::min(face.right - face.left, face.bottom - face.top);
    return std::min(smaller / 4, 3);
}

void QXCoreIconAndTextSimpleBtn::PreSubclassWindow()
{
    if (m_icon_normal != nullptr)
    {
        const LONG style = ::GetWindowLongW(m_hWnd, GWL_STYLE);
        m_prior_style = static_cast<int>(style & 0x1F);
        if ((style & 0x1F) != BS_OWNERDRAW)
            ::SetWindowLongW(m_hWnd, GWL_STYLE, (style & ~0x1F) | BS_OWNERDRAW);
        CaptureParentBackground();
    }
    CButton::PreSubclassWindow();
}

LRESULT QXCoreIconAndTextSimpleBtn::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_LBUTTONDBLCLK)
        message = WM_LBUTTONDOWN;
    return CButton::DefWindowProc(message, wParam, lParam);
}

void QXCoreIconAndTextSimpleBtn::OnSetFocus(CWnd* old)
{
    if (m_remember_focus)
    {
        HWND previous = old != nullptr ? old->GetSafeHwnd() : nullptr;
        if (IsClass(previous, L"edit") && IsClass(::GetParent(previous), L"combobox"))
            previous = ::GetParent(previous);
        m_prev_focus = previous;
    }
    CButton::OnSetFocus(old);
}

void QXCoreIconAndTextSimpleBtn::OnLButtonDown(UINT flags, POINT point)
{
    SendMessage(BM_SETSTATE, 1);
    CButton::OnLButtonDown(flags, point);
    if (m_command_value == m_mark_id_1 || m_command_value == m_mark_id_2)
        m_mark_hit = 1;
}

void QXCoreIconAndTextSimpleBtn::DrawItem(DRAWITEMSTRUCT* item)
{
    if (item == nullptr || item->hDC == nullptr)
        return;
    HDC dc = item->hDC;
    const UINT state = item->itemState;
    m_draw_selected = (state & ODS_SELECTED) ? 1 : 0;
    if (!m_no_focus_look)
        m_draw_focused = (state & ODS_FOCUS) ? 1 : 0;
    const int press = m_draw_selected ? 1 : 0;
    const bool focusOnly = item->itemAction == ODA_FOCUS;
    RECT face = item->rcItem;
    if (m_frame)
        ::InflateRect(&face, -1, -1);
    HICON icon = m_icon_normal;
    if (!m_fixed_icon)
    {
        if ((state & ODS_DISABLED) && m_icon_disabled != nullptr)
            icon = m_icon_disabled;
        else if ((m_draw_selected || m_draw_focused) && m_icon_pressed != nullptr)
            icon = m_icon_pressed;
    }
    const bool showIcon = m_show_icon && icon != nullptr;
    int iconX = face.left + 6;
    int iconY = face.top + (face.bottom - face.top - m_icon_cy) / 2;
    std::wstring windowText;
    if (m_hWnd != nullptr)
        GetWindowText(windowText);
    CString text(windowText);
    RECT textRect{};
    const int gap = m_icon_cx / 4;
    if ((!focusOnly || showIcon) && !text.IsEmpty())
    {
        RECT area = showIcon
                        ? RECT{iconX + m_icon_cx + gap + press + 3, face.top, face.right - 3, face.bottom}
                        : RECT{face.left + 3, face.top, face.right + 3, face.bottom};
        CString number;
        RECT numberRect{};
        FitTextToLines(dc, text, number, area, numberRect, FALSE);
        const int textWidth = numberRect.right - numberRect.left;
        const int textHeight = area.bottom - area.top;
        const int faceWidth = face.right - face.left;
        if (showIcon)
        {
            const int group = textWidth + gap + m_icon_cx;
            const int left = face.left + (faceWidth - group) / 2;
            textRect = RECT{left + press, 0, left + press + (area.right - area.left), textHeight};
            iconX = left + textWidth + gap;
        }
        else
        {
            const int left = face.left + (faceWidth - textWidth) / 2;
            textRect = RECT{left + press, 0, left + press + (area.right - area.left), textHeight};
        }
        const int top = static_cast<int>((face.top + face.bottom) / 2.0 - textHeight / 2.0);
        textRect.top = top + press;
        textRect.bottom = textRect.top + textHeight;
    }
    if (!focusOnly)
    {
        if (m_frame)
        {
            const HGDIOBJ oldPen = ::SelectObject(dc, ::GetStockObject(BLACK_PEN));
            const HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(NULL_BRUSH));
            ::Rectangle(dc, item->rcItem.left, item->rcItem.top, item->rcItem.right, item->rcItem.bottom);
            ::SelectObject(dc, oldBrush);
            ::SelectObject(dc, oldPen);
        }
        RECT edge = face;
        ::DrawFrameControl(dc, &edge, DFC_BUTTON, DFCS_BUTTONPUSH | (m_draw_selected ? DFCS_PUSHED : 0));
        if (!text.IsEmpty())
        {
            const COLORREF oldColour = (state & ODS_DISABLED)
                                           ? ::SetTextColor(dc, ::GetSysColor(COLOR_BTNSHADOW))
                                           : ::GetTextColor(dc);
            const int oldMode = ::SetBkMode(dc, TRANSPARENT);
            ::DrawTextW(dc, text.GetString(), text.GetLength(), &textRect, DT_SINGLELINE | DT_VCENTER);
            ::SetBkMode(dc, oldMode);
            ::SetTextColor(dc, oldColour);
        }
    }
    m_text_rect = textRect;
    const bool hasFocus = (state & ODS_FOCUS) != 0;
    const bool focusChanged = (state & ODS_FOCUS) != (m_last_item_state & ODS_FOCUS);
    if (!(state & ODS_DISABLED) && (focusChanged || (!focusOnly && hasFocus)))
    {
        RECT focus = face;
        const int inset = FocusInset(face);
        ::InflateRect(&focus, -inset, -inset);
        ::DrawFocusRect(dc, &focus);
    }
    m_last_item_state = state;
    RECT iconArea{iconX + press, iconY + press, iconX + press + m_icon_cx, iconY + press + m_icon_cy};
    if (m_fill_background)
    {
        HBRUSH brush = ::CreateSolidBrush(m_fill_colour);
        ::FillRect(dc, &iconArea, brush);
        ::DeleteObject(brush);
    }
    else if (m_background_valid && m_backgroundDc != nullptr)
        ::BitBlt(dc, iconArea.left, iconArea.top, m_icon_cx, m_icon_cy, m_backgroundDc, 0, 0, SRCCOPY);
    if (showIcon)
    {
        ::DrawIconEx(dc, iconArea.left, iconArea.top, icon, m_icon_cx, m_icon_cy, 0, nullptr, DI_NORMAL);
        m_icon_x = iconArea.left;
        m_icon_y = iconArea.top;
    }
}
