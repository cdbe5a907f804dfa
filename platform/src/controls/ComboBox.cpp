// The "ComboBox" control.
#include "ControlSupport.h"

#include <algorithm>
#include <platform/controls/ComboBox.h>
#include <platform/controls/Edit.h>
#include <platform/controls/ListBox.h>
#include <platform/framework/DialogManager.h>

namespace controls
{
namespace
{
struct ComboState;
LRESULT ComboEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam);

struct ComboState
{
    HWND window = nullptr;
    HWND list = nullptr;
    HWND edit = nullptr;
    WNDPROC editProc = nullptr;
    HFONT font = nullptr;
    int fieldHeight = 0;
    int listHeight = 100;
    int droppedWidth = 0;
    bool dropped = false;
    bool hasFocus = false;
    bool extendedUI = false;
    int selectionWhenOpened = -1;
    bool sizing = false;
    bool settingText = false; // the box's own changes of the edit text do not notify

    DWORD Type() const { return Style(window) & 3; }
    bool Simple() const { return Type() == CBS_SIMPLE; }
    bool DropList() const { return Type() == CBS_DROPDOWNLIST; }
    void Notify(WORD code) { NotifyCommand(window, code); }
    LRESULT ToList(UINT message, WPARAM wParam, LPARAM lParam)
    {
        return list ? SendMessageW(list, message, wParam, lParam) : CB_ERR;
    }
    int Current() { return static_cast<int>(ToList(LB_GETCURSEL, 0, 0)); }
    std::wstring ItemText(int index)
    {
        LRESULT n = ToList(LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
        if (n == LB_ERR || !(Style(window) & CBS_HASSTRINGS ||
                             !(Style(window) & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE))))
            return L"";
        std::wstring s(static_cast<size_t>(n) + 1, L'\0');
        ToList(LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(s.data()));
        s.resize(static_cast<size_t>(n));
        return s;
    }
    // The edit field follows the selection.
    void ShowSelection()
    {
        if (edit)
        {
            int i = Current();
            std::wstring text = i >= 0 ? ItemText(i) : L"";
            settingText = true;
            SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
            settingText = false;
            SendMessageW(edit, EM_SETSEL, 0, static_cast<LPARAM>(-1));
        }
        InvalidateRect(window, nullptr, TRUE);
    }

    int ButtonWidth() const { return GetSystemMetrics(SM_CXVSCROLL); }

    void Layout()
    {
        RECT rc{};
        GetClientRect(window, &rc);
        if (edit)
        {
            int right = Simple() ? rc.right : rc.right - ButtonWidth();
            MoveWindow(edit, 2, 2, std::max(0, right - 4), std::max(0, fieldHeight - 4), TRUE);
        }
        if (Simple() && list)
            MoveWindow(list, 0, fieldHeight, rc.right, std::max(0, rc.bottom - fieldHeight), TRUE);
    }

    void Open()
    {
        if (dropped || Simple() || !list)
            return;
        Notify(CBN_DROPDOWN);
        if (!IsWindow(window))
            return;
        RECT rc{};
        GetWindowRect(window, &rc);
        int width = std::max(droppedWidth, static_cast<int>(rc.right - rc.left));
        int itemH = static_cast<int>(ToList(LB_GETITEMHEIGHT, 0, 0));
        int count = static_cast<int>(ToList(LB_GETCOUNT, 0, 0));
        int height = std::min(listHeight, std::max(1, count) * itemH + 2);
        SetWindowPos(list, HWND_TOP, rc.left, rc.bottom, width, height, SWP_SHOWWINDOW | SWP_NOACTIVATE);
        selectionWhenOpened = Current();
        int cur = Current();
        if (cur >= 0)
            ToList(LB_SETTOPINDEX, static_cast<WPARAM>(cur), 0);
        dropped = true;
        SetCapture(window);
        InvalidateRect(window, nullptr, TRUE);
    }

    void Close(bool ok, bool notifySelection)
    {
        if (!dropped)
            return;
        dropped = false;
        Notify(ok ? CBN_SELENDOK : CBN_SELENDCANCEL);
        if (!ok)
            ToList(LB_SETCURSEL, static_cast<WPARAM>(selectionWhenOpened), 0);
        if (list)
            ShowWindow(list, SW_HIDE);
        if (GetCapture() == window)
            ReleaseCapture();
        Notify(CBN_CLOSEUP);
        if (ok)
        {
            ShowSelection();
            if (notifySelection)
                Notify(CBN_SELCHANGE);
        }
        InvalidateRect(window, nullptr, TRUE);
    }

    void Step(int delta, bool toEnd)
    {
        int count = static_cast<int>(ToList(LB_GETCOUNT, 0, 0));
        if (count == 0)
            return;
        int cur = Current();
        int to = toEnd ? (delta < 0 ? 0 : count - 1) : (cur < 0 ? 0 : cur + delta);
        to = std::clamp(to, 0, count - 1);
        if (to == cur)
            return;
        ToList(LB_SETCURSEL, static_cast<WPARAM>(to), 0);
        ShowSelection();
        Notify(CBN_SELCHANGE);
    }

    // Keys of the box and of its edit field; true when taken.
    bool Key(WPARAM key)
    {
        bool alt = (GetKeyState(VK_MENU) & 0x8000) != 0;
        if (key == VK_F4 || (alt && (key == VK_DOWN || key == VK_UP)))
        {
            if (dropped)
                Close(true, false);
            else
                Open();
            return true;
        }
        if (dropped && (key == VK_RETURN || key == VK_ESCAPE))
        {
            Close(key == VK_RETURN, false);
            return true;
        }
        switch (key)
        {
        case VK_UP:
            Step(-1, false);
            return true;
        case VK_DOWN:
            if (extendedUI && !dropped)
                Open();
            else
                Step(1, false);
            return true;
        case VK_PRIOR:
            Step(-std::max(
                     1, static_cast<int>(listHeight / std::max<LRESULT>(1, ToList(LB_GETITEMHEIGHT, 0, 0)))),
                 false);
            return true;
        case VK_NEXT:
            Step(std::max(
                     1, static_cast<int>(listHeight / std::max<LRESULT>(1, ToList(LB_GETITEMHEIGHT, 0, 0)))),
                 false);
            return true;
        case VK_HOME:
        case VK_END:
            if (!DropList())
                return false;
            Step(key == VK_HOME ? -1 : 1, true);
            return true;
        default:
            return false;
        }
    }

    void LostFocus()
    {
        if (!hasFocus)
            return;
        if (dropped)
            Close(false, false);
        hasFocus = false;
        InvalidateRect(window, nullptr, TRUE);
        Notify(CBN_KILLFOCUS);
    }

    void GainedFocus()
    {
        if (hasFocus)
            return;
        hasFocus = true;
        InvalidateRect(window, nullptr, TRUE);
        Notify(CBN_SETFOCUS);
    }

    void Paint(HDC dc)
    {
        RECT rc{};
        GetClientRect(window, &rc);
        RECT field{0, 0, rc.right, fieldHeight};
        HBRUSH brush = ControlColour(window, dc, WM_CTLCOLOREDIT);
        FillRect(dc, &field, brush);
        DrawEdge(dc, &field, EDGE_SUNKEN, BF_RECT);
        if (Simple())
            return;
        RECT button{rc.right - ButtonWidth(), 0, rc.right, fieldHeight};
        DrawFrameControl(dc, &button, DFC_BUTTON, DFCS_BUTTONPUSH | (dropped ? DFCS_PUSHED : 0));
        int cx = (button.left + button.right) / 2, cy = fieldHeight / 2;
        POINT arrow[3] = {{cx - 4, cy - 2}, {cx + 4, cy - 2}, {cx, cy + 2}};
        HGDIOBJ oldBrush =
            SelectObject(dc, GetSysColorBrush(IsWindowEnabled(window) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
        HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
        Polygon(dc, arrow, 3);
        SelectObject(dc, oldPen);
        SelectObject(dc, oldBrush);
        if (!DropList())
            return;
        RECT text{2, 2, button.left - 2, fieldHeight - 2};
        int cur = Current();
        if (Style(window) & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE))
        {
            DRAWITEMSTRUCT dis{};
            dis.CtlType = ODT_COMBOBOX;
            dis.CtlID = static_cast<UINT>(ControlId(window));
            dis.itemID = static_cast<UINT>(cur);
            dis.itemAction = ODA_DRAWENTIRE;
            dis.itemState = ODS_COMBOBOXEDIT | (hasFocus && !dropped ? ODS_SELECTED | ODS_FOCUS : 0) |
                            (IsWindowEnabled(window) ? 0 : ODS_DISABLED);
            dis.hwndItem = window;
            dis.hDC = dc;
            dis.rcItem = text;
            dis.itemData =
                cur >= 0 ? static_cast<ULONG_PTR>(ToList(LB_GETITEMDATA, static_cast<WPARAM>(cur), 0)) : 0;
            if (HWND parent = GetParent(window))
                SendMessageW(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
            return;
        }
        HGDIOBJ oldFont = SelectObject(dc, ControlFont(font));
        SetBkMode(dc, TRANSPARENT);
        if (hasFocus && !dropped)
        {
            FillRect(dc, &text, GetSysColorBrush(COLOR_HIGHLIGHT));
            SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        }
        if (!IsWindowEnabled(window))
            SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
        if (cur >= 0)
        {
            std::wstring s = ItemText(cur);
            RECT t = text;
            t.left += 2;
            DrawTextW(dc, s.c_str(), static_cast<int>(s.size()), &t,
                      DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        }
        SelectObject(dc, oldFont);
    }

    void MouseDown(int x, int y)
    {
        if (dropped)
        {
            POINT p{x, y};
            MapWindowPoints(window, list, &p, 1);
            RECT lr{};
            GetClientRect(list, &lr);
            if (PtInRect(&lr, p))
            {
                LRESULT hit = ToList(LB_ITEMFROMPOINT, 0,
                                     MAKELPARAM(static_cast<unsigned>(p.x), static_cast<unsigned>(p.y)));
                if (!HIWORD(static_cast<uintptr_t>(hit)))
                    ToList(LB_SETCURSEL, LOWORD(static_cast<uintptr_t>(hit)), 0);
                return;
            }
            Close(false, false);
            return;
        }
        if (GetFocus() != window && GetFocus() != edit)
            SetFocus(window);
        RECT rc{};
        GetClientRect(window, &rc);
        if (DropList() || x >= rc.right - ButtonWidth())
            Open();
    }

    void MouseUp(int x, int y)
    {
        if (!dropped)
            return;
        POINT p{x, y};
        MapWindowPoints(window, list, &p, 1);
        RECT lr{};
        GetClientRect(list, &lr);
        if (!PtInRect(&lr, p))
            return; // the release that follows the press opening the list
        LRESULT hit =
            ToList(LB_ITEMFROMPOINT, 0, MAKELPARAM(static_cast<unsigned>(p.x), static_cast<unsigned>(p.y)));
        if (HIWORD(static_cast<uintptr_t>(hit)))
            return;
        ToList(LB_SETCURSEL, LOWORD(static_cast<uintptr_t>(hit)), 0);
        Close(true, true);
    }

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam)
    {
        switch (message)
        {
        case WM_CREATE:
        {
            auto* cs = reinterpret_cast<CREATESTRUCTW*>(lParam);
            DWORD style = Style(window);
            fieldHeight = LineHeight(window, font) + 6;
            DWORD listStyle = LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_BORDER;
            if (style & CBS_SORT)
                listStyle |= LBS_SORT;
            if (style & CBS_OWNERDRAWFIXED)
                listStyle |= LBS_OWNERDRAWFIXED;
            if (style & CBS_OWNERDRAWVARIABLE)
                listStyle |= LBS_OWNERDRAWVARIABLE;
            if (style & CBS_HASSTRINGS)
                listStyle |= LBS_HASSTRINGS;
            if (Simple())
                list = CreateWindowExW(0, L"ComboLBox", L"", listStyle | WS_CHILD | WS_VISIBLE, 0,
                                       fieldHeight, cs->cx, std::max(0, cs->cy - fieldHeight), window,
                                       reinterpret_cast<HMENU>(static_cast<intptr_t>(1000)), nullptr, window);
            else
                list =
                    CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE | WS_EX_TOPMOST, L"ComboLBox", L"",
                                    listStyle | WS_POPUP, 0, 0, cs->cx, 10, window, nullptr, nullptr, window);
            if (!list)
                return -1;
            if (!DropList())
            {
                DWORD editStyle = WS_CHILD | WS_VISIBLE | ES_COMBOBOX;
                if (style & CBS_AUTOHSCROLL)
                    editStyle |= ES_AUTOHSCROLL;
                if (style & CBS_UPPERCASE)
                    editStyle |= ES_UPPERCASE;
                if (style & CBS_LOWERCASE)
                    editStyle |= ES_LOWERCASE;
                edit = CreateWindowExW(0, WC_EDIT, cs->lpszName ? cs->lpszName : L"", editStyle, 2, 2, 10, 10,
                                       window, reinterpret_cast<HMENU>(static_cast<intptr_t>(IDC_COMBOEDIT)),
                                       nullptr, nullptr);
                if (!edit)
                    return -1;
                editProc = reinterpret_cast<WNDPROC>(
                    SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ComboEditProc)));
            }
            if (!Simple())
            {
                // The height given is that of the box with its list dropped.
                listHeight = std::max(cs->cy - fieldHeight, fieldHeight);
                sizing = true;
                SetWindowPos(window, nullptr, 0, 0, cs->cx, fieldHeight,
                             SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
                sizing = false;
            }
            Layout();
            return 0;
        }
        case WM_WINDOWPOSCHANGING:
        {
            auto* wp = reinterpret_cast<WINDOWPOS*>(lParam);
            if (!Simple() && !sizing && fieldHeight > 0 && !(wp->flags & SWP_NOSIZE) && wp->cy != fieldHeight)
            {
                listHeight = std::max(wp->cy - fieldHeight, fieldHeight);
                wp->cy = fieldHeight;
            }
            return DefWindowProcW(window, message, wParam, lParam);
        }
        case WM_SIZE:
            Layout();
            return 0;
        case WM_DESTROY:
            if (list && !Simple())
                DestroyWindow(list);
            list = nullptr;
            return 0;
        case WM_GETDLGCODE:
        {
            LRESULT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
            auto* msg = reinterpret_cast<MSG*>(lParam);
            if (dropped && msg && msg->message == WM_KEYDOWN &&
                (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE))
                code |= DLGC_WANTMESSAGE;
            return code;
        }
        case WM_SETTEXT:
            if (edit)
            {
                settingText = true;
                LRESULT r = SendMessageW(edit, WM_SETTEXT, wParam, lParam);
                settingText = false;
                return r;
            }
            {
                LRESULT i = ToList(LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), lParam);
                if (i == LB_ERR)
                    return CB_ERR;
                ToList(LB_SETCURSEL, static_cast<WPARAM>(i), 0);
                InvalidateRect(window, nullptr, TRUE);
                return TRUE;
            }
        case WM_GETTEXT:
            if (edit)
                return SendMessageW(edit, WM_GETTEXT, wParam, lParam);
            return CopyText(Current() >= 0 ? ItemText(Current()) : L"", wParam, lParam);
        case WM_GETTEXTLENGTH:
            if (edit)
                return SendMessageW(edit, WM_GETTEXTLENGTH, 0, 0);
            return static_cast<LRESULT>(Current() >= 0 ? ItemText(Current()).size() : 0);
        case CB_ADDSTRING:
            return ToList(LB_ADDSTRING, wParam, lParam);
        case CB_INSERTSTRING:
            return ToList(LB_INSERTSTRING, wParam, lParam);
        case CB_DELETESTRING:
        {
            LRESULT r = ToList(LB_DELETESTRING, wParam, lParam);
            InvalidateRect(window, nullptr, TRUE);
            return r;
        }
        case CB_RESETCONTENT:
            ToList(LB_RESETCONTENT, 0, 0);
            if (edit)
            {
                settingText = true;
                SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
                settingText = false;
            }
            InvalidateRect(window, nullptr, TRUE);
            return CB_OKAY;
        case CB_GETCOUNT:
            return ToList(LB_GETCOUNT, 0, 0);
        case CB_GETCURSEL:
            return Current();
        case CB_SETCURSEL:
        {
            LRESULT r = ToList(LB_SETCURSEL, wParam, 0);
            ShowSelection();
            return r;
        }
        case CB_GETLBTEXT:
            return ToList(LB_GETTEXT, wParam, lParam);
        case CB_GETLBTEXTLEN:
            return ToList(LB_GETTEXTLEN, wParam, 0);
        case CB_GETITEMDATA:
            return ToList(LB_GETITEMDATA, wParam, 0);
        case CB_SETITEMDATA:
            return ToList(LB_SETITEMDATA, wParam, lParam);
        case CB_FINDSTRING:
            return ToList(LB_FINDSTRING, wParam, lParam);
        case CB_FINDSTRINGEXACT:
            return ToList(LB_FINDSTRINGEXACT, wParam, lParam);
        case CB_SELECTSTRING:
        {
            LRESULT i = ToList(LB_FINDSTRING, wParam, lParam);
            if (i == LB_ERR)
                return CB_ERR;
            ToList(LB_SETCURSEL, static_cast<WPARAM>(i), 0);
            ShowSelection();
            return i;
        }
        case CB_GETTOPINDEX:
            return ToList(LB_GETTOPINDEX, 0, 0);
        case CB_SETTOPINDEX:
            return ToList(LB_SETTOPINDEX, wParam, 0) == LB_ERR ? CB_ERR : 0;
        case CB_INITSTORAGE:
            return ToList(LB_INITSTORAGE, wParam, lParam);
        case CB_GETHORIZONTALEXTENT:
            return ToList(LB_GETHORIZONTALEXTENT, 0, 0);
        case CB_SETHORIZONTALEXTENT:
            return ToList(LB_SETHORIZONTALEXTENT, wParam, 0);
        case CB_GETEDITSEL:
            if (!edit)
                return CB_ERR;
            return SendMessageW(edit, EM_GETSEL, wParam, lParam);
        case CB_SETEDITSEL:
            if (!edit)
                return CB_ERR;
            SendMessageW(edit, EM_SETSEL,
                         static_cast<WPARAM>(static_cast<SHORT>(LOWORD(static_cast<uintptr_t>(lParam)))),
                         static_cast<LPARAM>(static_cast<SHORT>(HIWORD(static_cast<uintptr_t>(lParam)))));
            return TRUE;
        case CB_LIMITTEXT:
            if (!edit)
                return CB_ERR;
            SendMessageW(edit, EM_LIMITTEXT, wParam, 0);
            return TRUE;
        case CB_SHOWDROPDOWN:
            if (wParam)
                Open();
            else
                Close(false, false);
            return TRUE;
        case CB_GETDROPPEDSTATE:
            return dropped ? TRUE : FALSE;
        case CB_GETDROPPEDCONTROLRECT:
        {
            if (!lParam)
                return CB_ERR;
            RECT rc{};
            GetWindowRect(window, &rc);
            rc.right = rc.left + std::max(droppedWidth, static_cast<int>(rc.right - rc.left));
            rc.bottom = rc.top + fieldHeight + listHeight;
            *reinterpret_cast<RECT*>(lParam) = rc;
            return TRUE;
        }
        case CB_GETITEMHEIGHT:
            if (static_cast<int>(wParam) == -1)
                return fieldHeight;
            return ToList(LB_GETITEMHEIGHT, wParam, 0);
        case CB_SETITEMHEIGHT:
            if (static_cast<int>(wParam) == -1)
            {
                int h = static_cast<int>(lParam);
                if (h <= 0 || h > 255)
                    return CB_ERR;
                fieldHeight = h;
                sizing = true;
                RECT rc{};
                GetWindowRect(window, &rc);
                SetWindowPos(window, nullptr, 0, 0, rc.right - rc.left, Simple() ? rc.bottom - rc.top : h,
                             SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
                sizing = false;
                Layout();
                return 0;
            }
            return ToList(LB_SETITEMHEIGHT, wParam, lParam);
        case CB_SETEXTENDEDUI:
            extendedUI = wParam != 0;
            return CB_OKAY;
        case CB_GETEXTENDEDUI:
            return extendedUI ? TRUE : FALSE;
        case CB_SETDROPPEDWIDTH:
            droppedWidth = static_cast<int>(wParam);
            return droppedWidth;
        case CB_GETDROPPEDWIDTH:
        {
            RECT rc{};
            GetWindowRect(window, &rc);
            return std::max(droppedWidth, static_cast<int>(rc.right - rc.left));
        }
        case WM_COMMAND:
        {
            HWND from = reinterpret_cast<HWND>(lParam);
            WORD code = HIWORD(wParam);
            if (from && from == edit)
            {
                if ((code == EN_UPDATE || code == EN_CHANGE) && settingText)
                    return 0;
                if (code == EN_UPDATE)
                    Notify(CBN_EDITUPDATE);
                else if (code == EN_CHANGE)
                    Notify(CBN_EDITCHANGE);
                else if (code == EN_SETFOCUS)
                    GainedFocus();
            }
            else if (from && from == list && code == LBN_DBLCLK && Simple())
                Notify(CBN_DBLCLK);
            else if (from && from == list && code == LBN_SELCHANGE && Simple())
            {
                ShowSelection();
                Notify(CBN_SELCHANGE);
            }
            return 0;
        }
        case WM_SETFONT:
            font = reinterpret_cast<HFONT>(wParam);
            if (edit)
                SendMessageW(edit, WM_SETFONT, wParam, lParam);
            if (list)
                SendMessageW(list, WM_SETFONT, wParam, lParam);
            if (lParam)
                InvalidateRect(window, nullptr, TRUE);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(font);
        case WM_SETFOCUS:
            if (edit)
            {
                SetFocus(edit);
                SendMessageW(edit, EM_SETSEL, 0, static_cast<LPARAM>(-1));
            }
            else
                GainedFocus();
            return 0;
        case WM_KILLFOCUS:
            if (!edit)
            {
                HWND to = reinterpret_cast<HWND>(wParam);
                if (to != window)
                    LostFocus();
            }
            return 0;
        case WM_ENABLE:
            if (edit)
                EnableWindow(edit, wParam != 0);
            InvalidateRect(window, nullptr, TRUE);
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            MouseDown(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            return 0;
        case WM_MOUSEMOVE:
            if (dropped && (wParam & MK_LBUTTON))
            {
                POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
                MapWindowPoints(window, list, &p, 1);
                RECT lr{};
                GetClientRect(list, &lr);
                if (PtInRect(&lr, p))
                {
                    LRESULT hit = ToList(LB_ITEMFROMPOINT, 0,
                                         MAKELPARAM(static_cast<unsigned>(p.x), static_cast<unsigned>(p.y)));
                    if (!HIWORD(static_cast<uintptr_t>(hit)))
                        ToList(LB_SETCURSEL, LOWORD(static_cast<uintptr_t>(hit)), 0);
                }
            }
            return 0;
        case WM_LBUTTONUP:
            MouseUp(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            return 0;
        case WM_CAPTURECHANGED:
            if (dropped && reinterpret_cast<HWND>(lParam) != window)
                Close(false, false);
            return 0;
        case WM_KEYDOWN:
            Key(wParam);
            return 0;
        case WM_SYSKEYDOWN:
            if (Key(wParam))
                return 0;
            break;
        case WM_CHAR:
            if (DropList() && wParam >= 0x20)
            {
                wchar_t prefix[2] = {static_cast<wchar_t>(wParam), 0};
                LRESULT i =
                    ToList(LB_FINDSTRING, static_cast<WPARAM>(Current()), reinterpret_cast<LPARAM>(prefix));
                if (i != LB_ERR && i != Current())
                {
                    ToList(LB_SETCURSEL, static_cast<WPARAM>(i), 0);
                    ShowSelection();
                    Notify(CBN_SELCHANGE);
                }
            }
            return 0;
        case WM_MEASUREITEM:
        case WM_DRAWITEM:
        case WM_DELETEITEM:
        case WM_COMPAREITEM:
            if (HWND parent = GetParent(window))
                return SendMessageW(parent, message, wParam, lParam);
            return 0;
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

// The combo box's edit field: the box takes the keys that move its
// selection or open its list, and learns when the focus leaves the box.
LRESULT ComboEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND combo = GetParent(edit);
    ComboState* state = combo ? GetState<ComboState>(combo) : nullptr;
    if (!state || !state->editProc)
        return DefWindowProcW(edit, message, wParam, lParam);
    WNDPROC original = state->editProc;
    switch (message)
    {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (wParam == VK_UP || wParam == VK_DOWN || wParam == VK_F4 || wParam == VK_PRIOR ||
            wParam == VK_NEXT || (state->dropped && (wParam == VK_RETURN || wParam == VK_ESCAPE)))
        {
            if (state->Key(wParam))
                return 0;
        }
        break;
    case WM_CHAR:
        if (state->dropped && (wParam == VK_RETURN || wParam == VK_ESCAPE))
            return 0;
        break;
    case WM_GETDLGCODE:
    {
        LRESULT code = CallWindowProcW(original, edit, message, wParam, lParam);
        auto* msg = reinterpret_cast<MSG*>(lParam);
        if (state->dropped && msg && (msg->message == WM_KEYDOWN || msg->message == WM_CHAR) &&
            (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE))
            code |= DLGC_WANTMESSAGE;
        return code;
    }
    case WM_KILLFOCUS:
    {
        LRESULT r = CallWindowProcW(original, edit, message, wParam, lParam);
        HWND to = reinterpret_cast<HWND>(wParam);
        if (to != combo && to != edit && IsWindow(combo))
            state->LostFocus();
        return r;
    }
    default:
        break;
    }
    return CallWindowProcW(original, edit, message, wParam, lParam);
}
} // namespace

ATOM RegisterComboBoxClass()
{
    return RegisterControlClass(WC_COMBOBOX, &StateProc<ComboState>, CS_DBLCLKS | CS_PARENTDC, COLOR_WINDOW);
}
} // namespace controls
