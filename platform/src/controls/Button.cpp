// The "Button" control.
#include "ControlSupport.h"

#include <platform/controls/Button.h>
#include <platform/framework/DialogManager.h>

namespace controls
{
namespace
{
struct ButtonState
{
    HWND window = nullptr;
    UINT check = BST_UNCHECKED;
    bool pushed = false;
    bool focused = false;
    bool tracking = false; // pointer pressed on the button
    bool spaceDown = false;
    HFONT font = nullptr;
    uintptr_t imageIcon = 0;
    uintptr_t imageBitmap = 0;

    DWORD Type() const { return Style(window) & BS_TYPEMASK; }
    bool IsRadio() const
    {
        DWORD t = Type();
        return t == BS_RADIOBUTTON || t == BS_AUTORADIOBUTTON;
    }
    bool IsCheck() const
    {
        DWORD t = Type();
        return t == BS_CHECKBOX || t == BS_AUTOCHECKBOX || t == BS_3STATE || t == BS_AUTO3STATE;
    }
    bool IsPush() const
    {
        DWORD t = Type();
        return t == BS_PUSHBUTTON || t == BS_DEFPUSHBUTTON || t == BS_PUSHBOX || t == BS_USERBUTTON;
    }

    void SetCheck(UINT value)
    {
        if (!IsCheck() && !IsRadio())
            return;
        DWORD t = Type();
        if (value == BST_INDETERMINATE && t != BS_3STATE && t != BS_AUTO3STATE)
            value = BST_CHECKED;
        if (value > BST_INDETERMINATE)
            value = BST_CHECKED;
        if (check != value)
        {
            check = value;
            InvalidateRect(window, nullptr, TRUE);
        }
        if (IsRadio())
        {
            // The checked radio button is the Tab stop of its group.
            DWORD style = Style(window);
            DWORD wanted = value ? (style | WS_TABSTOP) : (style & ~WS_TABSTOP);
            if (wanted != style)
                SetWindowLongW(window, GWL_STYLE, static_cast<LONG>(wanted));
        }
    }

    void SetPushed(bool value)
    {
        if (pushed == value)
            return;
        pushed = value;
        InvalidateRect(window, nullptr, TRUE);
    }

    // Clears the other automatic radio buttons of this button's group.
    void ClearGroup()
    {
        HWND parent = GetParent(window);
        if (!parent)
            return;
        // The group begins at the nearest sibling at or before this button
        // that has WS_GROUP and ends before the next one with WS_GROUP.
        HWND first = window;
        while (!(Style(first) & WS_GROUP))
        {
            HWND prev = GetWindow(first, GW_HWNDPREV);
            if (!prev)
                break;
            first = prev;
        }
        for (HWND w = first; w; w = GetWindow(w, GW_HWNDNEXT))
        {
            if (w != first && (Style(w) & WS_GROUP))
                break;
            if (w == window)
                continue;
            if (SendMessageW(w, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)
            {
                if ((Style(w) & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
                    SendMessageW(w, BM_SETCHECK, BST_UNCHECKED, 0);
            }
        }
    }

    void Click()
    {
        switch (Type())
        {
        case BS_AUTOCHECKBOX:
            SetCheck(check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
            break;
        case BS_AUTO3STATE:
            SetCheck(check == BST_UNCHECKED ? BST_CHECKED
                                            : (check == BST_CHECKED ? BST_INDETERMINATE : BST_UNCHECKED));
            break;
        case BS_AUTORADIOBUTTON:
            SetCheck(BST_CHECKED);
            ClearGroup();
            break;
        default:
            break;
        }
        NotifyCommand(window, BN_CLICKED);
    }

    // The image of a BS_ICON or BS_BITMAP button, centred; false when the
    // button shows its text instead.
    bool PaintImage(HDC dc, const RECT& area)
    {
        DWORD style = Style(window);
        int w = 0, h = 0;
        if ((style & BS_ICON) && imageIcon)
        {
            ICONINFO info{};
            BITMAP bm{};
            if (!GetIconInfo(reinterpret_cast<HICON>(imageIcon), &info))
                return false;
            HBITMAP source = info.hbmColor ? info.hbmColor : info.hbmMask;
            if (source && GetObjectW(source, sizeof(bm), &bm))
            {
                w = static_cast<int>(bm.bmWidth);
                h = static_cast<int>(info.hbmColor ? bm.bmHeight : bm.bmHeight / 2);
            }
            if (info.hbmColor)
                DeleteObject(info.hbmColor);
            if (info.hbmMask)
                DeleteObject(info.hbmMask);
            DrawIconEx(dc, (area.left + area.right - w) / 2, (area.top + area.bottom - h) / 2,
                       reinterpret_cast<HICON>(imageIcon), w, h, 0, nullptr, DI_NORMAL);
            return true;
        }
        if ((style & BS_BITMAP) && imageBitmap)
        {
            BITMAP bm{};
            HBITMAP bitmap = reinterpret_cast<HBITMAP>(imageBitmap);
            if (!GetObjectW(bitmap, sizeof(bm), &bm))
                return false;
            HDC memory = CreateCompatibleDC(dc);
            HGDIOBJ old = SelectObject(memory, bitmap);
            BitBlt(dc, (area.left + area.right - static_cast<int>(bm.bmWidth)) / 2,
                   (area.top + area.bottom - static_cast<int>(bm.bmHeight)) / 2, static_cast<int>(bm.bmWidth),
                   static_cast<int>(bm.bmHeight), memory, 0, 0, SRCCOPY);
            SelectObject(memory, old);
            DeleteDC(memory);
            return true;
        }
        return false;
    }

    void Paint(HDC dc)
    {
        RECT rc{};
        GetClientRect(window, &rc);
        DWORD style = Style(window);
        DWORD type = style & BS_TYPEMASK;
        if (type == BS_OWNERDRAW)
        {
            DRAWITEMSTRUCT dis{};
            dis.CtlType = ODT_BUTTON;
            dis.CtlID = static_cast<UINT>(ControlId(window));
            dis.itemAction = ODA_DRAWENTIRE;
            dis.itemState = (pushed ? ODS_SELECTED : 0) | (focused ? ODS_FOCUS : 0) |
                            (IsWindowEnabled(window) ? 0 : ODS_DISABLED);
            dis.hwndItem = window;
            dis.hDC = dc;
            dis.rcItem = rc;
            HWND parent = GetParent(window);
            if (parent)
                SendMessageW(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
            return;
        }
        HBRUSH brush = ControlColour(window, dc, WM_CTLCOLORBTN);
        FillRect(dc, &rc, brush);
        HGDIOBJ oldFont = SelectObject(dc, ControlFont(font));
        SetBkMode(dc, TRANSPARENT);
        if (!IsWindowEnabled(window))
            SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
        wchar_t text[512];
        int length = GetWindowTextW(window, text, 512);
        UINT align = (style & BS_CENTER) == BS_LEFT    ? DT_LEFT
                     : (style & BS_CENTER) == BS_RIGHT ? DT_RIGHT
                                                       : 0;
        UINT wrap = (style & BS_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE | DT_VCENTER;
        if (IsPush() || (style & BS_PUSHLIKE))
        {
            RECT face = rc;
            bool down = pushed || ((style & BS_PUSHLIKE) && check);
            DrawFrameControl(dc, &face, DFC_BUTTON, DFCS_BUTTONPUSH | (down ? DFCS_PUSHED : 0));
            if (type == BS_DEFPUSHBUTTON)
            {
                HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
                FrameRect(dc, &rc, black);
            }
            RECT textRc = rc;
            InflateRect(&textRc, -3, -2);
            if (down)
                OffsetRect(&textRc, 1, 1);
            if (!PaintImage(dc, textRc))
                DrawTextW(dc, text, length, &textRc, (align ? align : DT_CENTER) | wrap);
            if (focused)
            {
                RECT f = rc;
                InflateRect(&f, -3, -3);
                DrawFocusRect(dc, &f);
            }
        }
        else if (type == BS_GROUPBOX)
        {
            int h = LineHeight(window, font);
            RECT frame = rc;
            frame.top += h / 2;
            DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
            SIZE size{};
            GetTextExtentPoint32W(dc, text, length, &size);
            RECT label{8, 0, 8 + static_cast<int>(size.cx) + 4, h};
            if (length)
            {
                FillRect(dc, &label, brush);
                DrawTextW(dc, text, length, &label, DT_SINGLELINE | DT_CENTER);
            }
        }
        else
        {
            int box = 13;
            bool leftText = (style & BS_LEFTTEXT) != 0;
            RECT mark{leftText ? rc.right - box : rc.left, (rc.top + rc.bottom - box) / 2, 0, 0};
            mark.right = mark.left + box;
            mark.bottom = mark.top + box;
            UINT kind = IsRadio() ? DFCS_BUTTONRADIO : DFCS_BUTTONCHECK;
            UINT state = kind | (check ? DFCS_CHECKED : 0) | (pushed ? DFCS_PUSHED : 0) |
                         (IsWindowEnabled(window) ? 0 : DFCS_INACTIVE);
            DrawFrameControl(dc, &mark, DFC_BUTTON, state);
            if (check == BST_INDETERMINATE)
            {
                RECT inner = mark;
                InflateRect(&inner, -3, -3);
                FillRect(dc, &inner, GetSysColorBrush(COLOR_GRAYTEXT));
            }
            RECT textRc = rc;
            if (leftText)
                textRc.right = mark.left - 4;
            else
                textRc.left = mark.right + 4;
            DrawTextW(dc, text, length, &textRc, (align ? align : DT_LEFT) | wrap);
            if (focused && length)
            {
                RECT f = textRc;
                DrawTextW(dc, text, length, &f, DT_CALCRECT | DT_SINGLELINE);
                f.top = textRc.top + ((textRc.bottom - textRc.top) - (f.bottom - f.top)) / 2;
                f.bottom = f.top + LineHeight(window, font);
                InflateRect(&f, 1, 0);
                DrawFocusRect(dc, &f);
            }
        }
        SelectObject(dc, oldFont);
    }

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam)
    {
        switch (message)
        {
        case WM_GETDLGCODE:
            switch (Type())
            {
            case BS_PUSHBUTTON:
            case BS_PUSHBOX:
            case BS_USERBUTTON:
                return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
            case BS_DEFPUSHBUTTON:
                return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
            case BS_RADIOBUTTON:
            case BS_AUTORADIOBUTTON:
                return DLGC_BUTTON | DLGC_RADIOBUTTON;
            case BS_GROUPBOX:
                return DLGC_STATIC;
            default:
                // Owner-drawn buttons are no push buttons to the dialog
                // manager, so the default-button logic never restyles them.
                return DLGC_BUTTON;
            }
        case BM_GETCHECK:
            return check;
        case BM_SETCHECK:
            SetCheck(static_cast<UINT>(wParam));
            return 0;
        case BM_GETSTATE:
            return check | (pushed ? BST_PUSHED : 0) | (focused ? BST_FOCUS : 0);
        case BM_SETSTATE:
            SetPushed(wParam != 0);
            return 0;
        case BM_SETSTYLE:
        {
            DWORD style = Style(window);
            DWORD wanted = (style & 0xFFFF0000u) | (static_cast<DWORD>(wParam) & 0xFFFF);
            if (wanted != style)
                SetWindowLongW(window, GWL_STYLE, static_cast<LONG>(wanted));
            if (LOWORD(static_cast<uintptr_t>(lParam)))
                InvalidateRect(window, nullptr, TRUE);
            return 0;
        }
        case BM_CLICK:
            if (!IsWindowEnabled(window))
                return 0;
            SetPushed(true);
            SetPushed(false);
            Click();
            return 0;
        case BM_SETIMAGE:
        {
            uintptr_t& slot = wParam == IMAGE_ICON ? imageIcon : imageBitmap;
            uintptr_t old = slot;
            slot = static_cast<uintptr_t>(lParam);
            InvalidateRect(window, nullptr, TRUE);
            return static_cast<LRESULT>(old);
        }
        case BM_GETIMAGE:
            return static_cast<LRESULT>(wParam == IMAGE_ICON ? imageIcon : imageBitmap);
        case WM_SETFONT:
            font = reinterpret_cast<HFONT>(wParam);
            if (lParam)
                InvalidateRect(window, nullptr, TRUE);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(font);
        case WM_SETTEXT:
        {
            LRESULT r = DefWindowProcW(window, message, wParam, lParam);
            InvalidateRect(window, nullptr, TRUE);
            return r;
        }
        case WM_ENABLE:
            InvalidateRect(window, nullptr, TRUE);
            return 0;
        case WM_SETFOCUS:
            focused = true;
            InvalidateRect(window, nullptr, TRUE);
            if (Style(window) & BS_NOTIFY)
                NotifyCommand(window, BN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            focused = false;
            spaceDown = false;
            if (pushed && !tracking)
                SetPushed(false);
            InvalidateRect(window, nullptr, TRUE);
            if (Style(window) & BS_NOTIFY)
                NotifyCommand(window, BN_KILLFOCUS);
            return 0;
        case WM_LBUTTONDBLCLK:
            if (IsRadio() || Type() == BS_OWNERDRAW || (Style(window) & BS_NOTIFY))
            {
                NotifyCommand(window, BN_DOUBLECLICKED);
                return 0;
            }
            [[fallthrough]];
        case WM_LBUTTONDOWN:
            if (Type() == BS_GROUPBOX)
                return 0;
            if (GetFocus() != window)
                SetFocus(window);
            SetCapture(window);
            tracking = true;
            SetPushed(true);
            return 0;
        case WM_MOUSEMOVE:
            if (tracking)
            {
                RECT rc{};
                GetClientRect(window, &rc);
                SetPushed(PtInRect(&rc, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) != FALSE);
            }
            return 0;
        case WM_LBUTTONUP:
            if (tracking)
            {
                tracking = false;
                bool inside = pushed;
                SetPushed(false);
                if (GetCapture() == window)
                    ReleaseCapture();
                if (inside)
                    Click();
            }
            return 0;
        case WM_CAPTURECHANGED:
            if (tracking && reinterpret_cast<HWND>(lParam) != window)
            {
                tracking = false;
                SetPushed(false);
            }
            return 0;
        case WM_KEYDOWN:
            if (wParam == VK_SPACE && Type() != BS_GROUPBOX)
            {
                spaceDown = true;
                SetPushed(true);
                return 0;
            }
            break;
        case WM_KEYUP:
            if (wParam == VK_SPACE && spaceDown)
            {
                spaceDown = false;
                SetPushed(false);
                Click();
                return 0;
            }
            break;
        case WM_CHAR:
            // A check box takes '+', '=' and '-' as check and clear, as
            // the documented keyboard interface does.
            if (IsCheck() && (wParam == L'+' || wParam == L'=' || wParam == L'-'))
            {
                UINT want = wParam == L'-' ? BST_UNCHECKED : BST_CHECKED;
                if (check != want)
                {
                    if (Type() == BS_AUTOCHECKBOX || Type() == BS_AUTO3STATE)
                        SetCheck(want);
                    NotifyCommand(window, BN_CLICKED);
                }
                return 0;
            }
            break;
        case WM_NCHITTEST:
            if (Type() == BS_GROUPBOX)
                return HTTRANSPARENT;
            break;
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT:
        case WM_PRINTCLIENT:
        {
            PaintScope scope(window, wParam);
            Paint(scope.dc());
            return 0;
        }
        default:
            break;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }
};
} // namespace

ATOM RegisterButtonClass()
{
    return RegisterControlClass(WC_BUTTON, &StateProc<ButtonState>, CS_DBLCLKS | CS_PARENTDC, COLOR_BTNFACE);
}
} // namespace controls
