// The tab control.
#include "ControlSupport.h"

#include <algorithm>
#include <platform/controls/TabControl.h>
#include <platform/framework/DialogManager.h>
#include <vector>

namespace controls
{
namespace
{
struct Tab
{
    std::wstring text;
    int image = -1;
    LPARAM param = 0;
    DWORD state = 0;
};

struct TabState
{
    HWND window = nullptr;
    std::vector<Tab> tabs;
    int current = -1;
    int focusTab = -1;
    int padX = 6;
    int padY = 3;
    int minWidth = -1;
    int fixedWidth = 0;
    int fixedHeight = 0;
    bool focused = false;
    HFONT font = nullptr;
    HIMAGELIST images = nullptr;

    int Count() const { return static_cast<int>(tabs.size()); }

    int TabHeight()
    {
        if (fixedHeight > 0)
            return fixedHeight;
        return LineHeight(window, font) + 2 * padY;
    }

    std::vector<RECT> Layout()
    {
        std::vector<RECT> rects;
        int x = 2;
        int h = TabHeight();
        bool bottom = (Style(window) & TCS_BOTTOM) != 0;
        RECT rc{};
        GetClientRect(window, &rc);
        int top = bottom ? rc.bottom - h : 0;
        int minW = minWidth >= 0 ? minWidth : 0;
        for (const Tab& t : tabs)
        {
            int w = (Style(window) & TCS_FIXEDWIDTH) && fixedWidth > 0
                        ? fixedWidth
                        : TextWidth(window, font, t.text) + 2 * padX;
            w = std::max(w, minW);
            rects.push_back(RECT{x, top, x + w, top + h});
            x += w;
        }
        return rects;
    }

    int HitTest(POINT p, UINT* flags)
    {
        std::vector<RECT> rects = Layout();
        for (int i = 0; i < Count(); ++i)
            if (PtInRect(&rects[static_cast<size_t>(i)], p))
            {
                if (flags)
                    *flags = TCHT_ONITEMLABEL;
                return i;
            }
        if (flags)
            *flags = TCHT_NOWHERE;
        return -1;
    }

    // Selection by the user: asks first, then tells.
    void Choose(int index)
    {
        if (index < 0 || index >= Count() || index == current)
            return;
        NMHDR nm{};
        if (NotifyParent(window, &nm, TCN_SELCHANGING))
            return;
        current = index;
        focusTab = index;
        InvalidateRect(window, nullptr, TRUE);
        NMHDR done{};
        NotifyParent(window, &done, TCN_SELCHANGE);
    }

    bool ReadItem(const TCITEMW* item, Tab& tab)
    {
        if (!item)
            return false;
        if (item->mask & TCIF_TEXT)
            tab.text = item->pszText ? item->pszText : L"";
        if (item->mask & TCIF_IMAGE)
            tab.image = item->iImage;
        if (item->mask & TCIF_PARAM)
            tab.param = item->lParam;
        if (item->mask & TCIF_STATE)
            tab.state = (tab.state & ~item->dwStateMask) | (item->dwState & item->dwStateMask);
        return true;
    }

    void Paint(HDC dc)
    {
        RECT rc{};
        GetClientRect(window, &rc);
        HBRUSH brush = ControlColour(window, dc, WM_CTLCOLORDLG);
        FillRect(dc, &rc, brush);
        std::vector<RECT> rects = Layout();
        int h = TabHeight();
        bool buttons = (Style(window) & TCS_BUTTONS) != 0;
        if (!buttons)
        {
            RECT body = rc;
            if (Style(window) & TCS_BOTTOM)
                body.bottom -= h;
            else
                body.top += h;
            DrawEdge(dc, &body, EDGE_RAISED, BF_RECT);
        }
        HGDIOBJ oldFont = SelectObject(dc, ControlFont(font));
        SetBkMode(dc, TRANSPARENT);
        for (int i = 0; i < Count(); ++i)
        {
            RECT r = rects[static_cast<size_t>(i)];
            bool selected = i == current;
            if (Style(window) & TCS_OWNERDRAWFIXED)
            {
                DRAWITEMSTRUCT dis{};
                dis.CtlType = ODT_TAB;
                dis.CtlID = static_cast<UINT>(ControlId(window));
                dis.itemID = static_cast<UINT>(i);
                dis.itemAction = ODA_DRAWENTIRE;
                dis.itemState = selected ? ODS_SELECTED : 0;
                dis.hwndItem = window;
                dis.hDC = dc;
                dis.rcItem = r;
                dis.itemData = static_cast<ULONG_PTR>(tabs[static_cast<size_t>(i)].param);
                if (HWND parent = GetParent(window))
                    SendMessageW(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
                continue;
            }
            if (buttons)
                DrawFrameControl(dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH | (selected ? DFCS_PUSHED : 0));
            else
            {
                if (selected)
                    InflateRect(&r, 2, 0);
                RECT edge = r;
                if (!selected)
                    edge.top += 2;
                DrawEdge(dc, &edge, EDGE_RAISED,
                         (Style(window) & TCS_BOTTOM) ? BF_LEFT | BF_RIGHT | BF_BOTTOM
                                                      : BF_LEFT | BF_TOP | BF_RIGHT);
            }
            const std::wstring& text = tabs[static_cast<size_t>(i)].text;
            RECT t = r;
            DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &t,
                      DT_SINGLELINE | DT_CENTER | DT_VCENTER);
            if (focused && i == focusTab)
            {
                InflateRect(&t, -2, -2);
                DrawFocusRect(dc, &t);
            }
        }
        SelectObject(dc, oldFont);
    }

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam)
    {
        switch (message)
        {
        case WM_GETDLGCODE:
            return DLGC_WANTARROWS | DLGC_WANTCHARS;
        case TCM_INSERTITEMW:
        {
            Tab tab;
            if (!ReadItem(reinterpret_cast<const TCITEMW*>(lParam), tab))
                return -1;
            int index = std::clamp(static_cast<int>(wParam), 0, Count());
            tabs.insert(tabs.begin() + index, tab);
            if (current >= index)
                ++current;
            if (focusTab >= index)
                ++focusTab;
            if (Count() == 1)
                current = focusTab = 0; // the first tab starts selected
            InvalidateRect(window, nullptr, TRUE);
            return index;
        }
        case TCM_SETITEMW:
        {
            int i = static_cast<int>(wParam);
            if (i < 0 || i >= Count())
                return FALSE;
            ReadItem(reinterpret_cast<const TCITEMW*>(lParam), tabs[static_cast<size_t>(i)]);
            InvalidateRect(window, nullptr, TRUE);
            return TRUE;
        }
        case TCM_GETITEMW:
        {
            int i = static_cast<int>(wParam);
            auto* item = reinterpret_cast<TCITEMW*>(lParam);
            if (i < 0 || i >= Count() || !item)
                return FALSE;
            const Tab& tab = tabs[static_cast<size_t>(i)];
            if ((item->mask & TCIF_TEXT) && item->pszText && item->cchTextMax > 0)
                CopyText(tab.text, static_cast<WPARAM>(item->cchTextMax),
                         reinterpret_cast<LPARAM>(item->pszText));
            if (item->mask & TCIF_IMAGE)
                item->iImage = tab.image;
            if (item->mask & TCIF_PARAM)
                item->lParam = tab.param;
            if (item->mask & TCIF_STATE)
                item->dwState = tab.state & item->dwStateMask;
            return TRUE;
        }
        case TCM_DELETEITEM:
        {
            int i = static_cast<int>(wParam);
            if (i < 0 || i >= Count())
                return FALSE;
            tabs.erase(tabs.begin() + i);
            if (current == i)
                current = -1;
            else if (current > i)
                --current;
            if (focusTab == i)
                focusTab = -1;
            else if (focusTab > i)
                --focusTab;
            InvalidateRect(window, nullptr, TRUE);
            return TRUE;
        }
        case TCM_DELETEALLITEMS:
            tabs.clear();
            current = focusTab = -1;
            InvalidateRect(window, nullptr, TRUE);
            return TRUE;
        case TCM_GETITEMCOUNT:
            return Count();
        case TCM_GETCURSEL:
            return current;
        case TCM_SETCURSEL:
        {
            int i = static_cast<int>(wParam);
            if (i < 0 || i >= Count())
                return -1;
            int old = current;
            current = focusTab = i;
            InvalidateRect(window, nullptr, TRUE);
            return old;
        }
        case TCM_GETCURFOCUS:
            return focusTab;
        case TCM_SETCURFOCUS:
        {
            int i = static_cast<int>(wParam);
            if (i < 0 || i >= Count())
                return 0;
            if (Style(window) & TCS_BUTTONS)
            {
                focusTab = i;
                InvalidateRect(window, nullptr, TRUE);
            }
            else
                Choose(i);
            return 0;
        }
        case TCM_GETITEMRECT:
        {
            int i = static_cast<int>(wParam);
            if (i < 0 || i >= Count() || !lParam)
                return FALSE;
            *reinterpret_cast<RECT*>(lParam) = Layout()[static_cast<size_t>(i)];
            return TRUE;
        }
        case TCM_HITTEST:
        {
            auto* info = reinterpret_cast<TCHITTESTINFO*>(lParam);
            if (!info)
                return -1;
            return HitTest(info->pt, &info->flags);
        }
        case TCM_ADJUSTRECT:
        {
            auto* r = reinterpret_cast<RECT*>(lParam);
            if (!r)
                return 0;
            int h = TabHeight();
            bool bottom = (Style(window) & TCS_BOTTOM) != 0;
            if (wParam) // display rectangle to window rectangle
            {
                InflateRect(r, 2, 2);
                (bottom ? r->bottom : r->top) += bottom ? h : -h;
            }
            else
            {
                (bottom ? r->bottom : r->top) += bottom ? -h : h;
                InflateRect(r, -2, -2);
            }
            return 0;
        }
        case TCM_SETITEMSIZE:
        {
            LRESULT old = MAKELRESULT(static_cast<unsigned>(fixedWidth), static_cast<unsigned>(TabHeight()));
            fixedWidth = LOWORD(static_cast<uintptr_t>(lParam));
            fixedHeight = HIWORD(static_cast<uintptr_t>(lParam));
            InvalidateRect(window, nullptr, TRUE);
            return old;
        }
        case TCM_SETPADDING:
            padX = LOWORD(static_cast<uintptr_t>(lParam));
            padY = HIWORD(static_cast<uintptr_t>(lParam));
            InvalidateRect(window, nullptr, TRUE);
            return 0;
        case TCM_SETMINTABWIDTH:
        {
            int old = minWidth;
            minWidth = static_cast<int>(lParam);
            InvalidateRect(window, nullptr, TRUE);
            return old;
        }
        case TCM_GETROWCOUNT:
            return 1;
        case TCM_SETIMAGELIST:
        {
            HIMAGELIST old = images;
            images = reinterpret_cast<HIMAGELIST>(lParam);
            return reinterpret_cast<LRESULT>(old);
        }
        case TCM_GETIMAGELIST:
            return reinterpret_cast<LRESULT>(images);
        case TCM_SETITEMEXTRA:
            return TRUE;
        case TCM_DESELECTALL:
            return 0;
        case WM_SETFONT:
            font = reinterpret_cast<HFONT>(wParam);
            if (lParam)
                InvalidateRect(window, nullptr, TRUE);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(font);
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            focused = message == WM_SETFOCUS;
            InvalidateRect(window, nullptr, TRUE);
            {
                NMHDR nm{};
                NotifyParent(window, &nm, focused ? NM_SETFOCUS : NM_KILLFOCUS);
            }
            return 0;
        case WM_LBUTTONDOWN:
        {
            int i = HitTest(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, nullptr);
            if (i >= 0)
            {
                if ((Style(window) & TCS_FOCUSONBUTTONDOWN) && !(Style(window) & TCS_FOCUSNEVER))
                    SetFocus(window);
                Choose(i);
            }
            return 0;
        }
        case WM_LBUTTONUP:
        {
            NMHDR nm{};
            NotifyParent(window, &nm, NM_CLICK);
            return 0;
        }
        case WM_KEYDOWN:
        {
            NMTCKEYDOWN kd{};
            kd.wVKey = static_cast<WORD>(wParam);
            NotifyParent(window, &kd.hdr, TCN_KEYDOWN);
            if (wParam == VK_LEFT || wParam == VK_RIGHT)
            {
                int from = current < 0 ? 0 : current;
                Choose(std::clamp(from + (wParam == VK_RIGHT ? 1 : -1), 0, std::max(0, Count() - 1)));
            }
            return 0;
        }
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

ATOM RegisterTabClass()
{
    return RegisterControlClass(WC_TABCONTROL, &StateProc<TabState>, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW,
                                -1);
}
} // namespace controls
