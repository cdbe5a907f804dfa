// The "Static" control.
#include "ControlSupport.h"

#include <platform/controls/Static.h>
#include <platform/framework/DialogManager.h>

namespace controls
{
namespace
{
struct StaticState
{
    HWND window = nullptr;
    HFONT font = nullptr;
    HICON icon = nullptr;
    HBITMAP bitmap = nullptr;

    DWORD Type() const { return Style(window) & SS_TYPEMASK; }

    // Icon and bitmap statics take the size of their image unless told to
    // centre it in the size they were given.
    void FitToImage(int width, int height)
    {
        if (width <= 0 || height <= 0 || (Style(window) & (SS_CENTERIMAGE | SS_REALSIZECONTROL)))
            return;
        SetWindowPos(window, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    void ImageSize(int* width, int* height) const
    {
        *width = *height = 0;
        if (Type() == SS_ICON && icon)
        {
            ICONINFO info{};
            if (GetIconInfo(icon, &info))
            {
                BITMAP bm{};
                HBITMAP source = info.hbmColor ? info.hbmColor : info.hbmMask;
                if (source && GetObjectW(source, sizeof(bm), &bm))
                {
                    *width = static_cast<int>(bm.bmWidth);
                    *height = static_cast<int>(info.hbmColor ? bm.bmHeight : bm.bmHeight / 2);
                }
                if (info.hbmColor)
                    DeleteObject(info.hbmColor);
                if (info.hbmMask)
                    DeleteObject(info.hbmMask);
            }
        }
        else if (Type() == SS_BITMAP && bitmap)
        {
            BITMAP bm{};
            if (GetObjectW(bitmap, sizeof(bm), &bm))
            {
                *width = static_cast<int>(bm.bmWidth);
                *height = static_cast<int>(bm.bmHeight);
            }
        }
    }

    LRESULT SetImage(WPARAM kind, LPARAM handle)
    {
        LRESULT old = 0;
        if (kind == 1 /* IMAGE_ICON */)
        {
            old = reinterpret_cast<LRESULT>(icon);
            icon = reinterpret_cast<HICON>(handle);
        }
        else
        {
            old = reinterpret_cast<LRESULT>(bitmap);
            bitmap = reinterpret_cast<HBITMAP>(handle);
        }
        int w = 0, h = 0;
        ImageSize(&w, &h);
        FitToImage(w, h);
        InvalidateRect(window, nullptr, TRUE);
        return old;
    }

    void Paint(HDC dc)
    {
        RECT rc{};
        GetClientRect(window, &rc);
        DWORD style = Style(window);
        DWORD type = style & SS_TYPEMASK;
        if (type == SS_OWNERDRAW)
        {
            DRAWITEMSTRUCT dis{};
            dis.CtlType = 5; // ODT_STATIC
            dis.CtlID = static_cast<UINT>(ControlId(window));
            dis.itemAction = ODA_DRAWENTIRE;
            dis.itemState = IsWindowEnabled(window) ? 0 : ODS_DISABLED;
            dis.hwndItem = window;
            dis.hDC = dc;
            dis.rcItem = rc;
            if (HWND parent = GetParent(window))
                SendMessageW(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
            return;
        }
        switch (type)
        {
        case SS_BLACKRECT:
        case SS_GRAYRECT:
        case SS_WHITERECT:
        {
            int colour = type == SS_BLACKRECT  ? COLOR_WINDOWFRAME
                         : type == SS_GRAYRECT ? COLOR_BTNSHADOW
                                               : COLOR_WINDOW;
            FillRect(dc, &rc, GetSysColorBrush(colour));
            return;
        }
        case SS_BLACKFRAME:
        case SS_GRAYFRAME:
        case SS_WHITEFRAME:
        {
            int colour = type == SS_BLACKFRAME  ? COLOR_WINDOWFRAME
                         : type == SS_GRAYFRAME ? COLOR_BTNSHADOW
                                                : COLOR_WINDOW;
            FrameRect(dc, &rc, GetSysColorBrush(colour));
            return;
        }
        case SS_ETCHEDHORZ:
        case SS_ETCHEDVERT:
        case SS_ETCHEDFRAME:
        {
            RECT r = rc;
            DrawEdge(dc, &r, EDGE_ETCHED,
                     type == SS_ETCHEDHORZ   ? BF_TOP
                     : type == SS_ETCHEDVERT ? BF_LEFT
                                             : BF_RECT);
            return;
        }
        default:
            break;
        }
        HBRUSH brush = ControlColour(window, dc, WM_CTLCOLORSTATIC);
        FillRect(dc, &rc, brush);
        if (type == SS_ICON || type == SS_BITMAP)
        {
            int w = 0, h = 0;
            ImageSize(&w, &h);
            int x = rc.left, y = rc.top;
            if (style & SS_CENTERIMAGE)
            {
                x = (rc.right - w) / 2;
                y = (rc.bottom - h) / 2;
            }
            if (type == SS_ICON && icon)
                DrawIconEx(dc, x, y, icon, w, h, 0, nullptr, DI_NORMAL);
            else if (type == SS_BITMAP && bitmap)
            {
                HDC memory = CreateCompatibleDC(dc);
                HGDIOBJ old = SelectObject(memory, bitmap);
                BitBlt(dc, x, y, w, h, memory, 0, 0, SRCCOPY);
                SelectObject(memory, old);
                DeleteDC(memory);
            }
            return;
        }
        wchar_t text[1024];
        int length = GetWindowTextW(window, text, 1024);
        if (!length)
            return;
        HGDIOBJ oldFont = SelectObject(dc, ControlFont(font));
        SetBkMode(dc, TRANSPARENT);
        if (!IsWindowEnabled(window))
            SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
        UINT format = (style & SS_NOPREFIX) ? DT_NOPREFIX : 0;
        if (style & SS_ENDELLIPSIS)
            format |= DT_END_ELLIPSIS;
        switch (type)
        {
        case SS_CENTER:
            format |= DT_CENTER | DT_WORDBREAK;
            break;
        case SS_RIGHT:
            format |= DT_RIGHT | DT_WORDBREAK;
            break;
        case SS_SIMPLE:
        case SS_LEFTNOWORDWRAP:
            format |= DT_SINGLELINE;
            break;
        default:
            format |= DT_WORDBREAK;
            break;
        }
        if ((style & SS_CENTERIMAGE) && !(format & DT_WORDBREAK))
            format |= DT_VCENTER;
        else if (style & SS_CENTERIMAGE)
            format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
        DrawTextW(dc, text, length, &rc, format);
        SelectObject(dc, oldFont);
    }

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam)
    {
        switch (message)
        {
        case WM_GETDLGCODE:
            return DLGC_STATIC;
        case WM_NCHITTEST:
            return (Style(window) & SS_NOTIFY) ? HTCLIENT : HTTRANSPARENT;
        case WM_LBUTTONDOWN:
            if (Style(window) & SS_NOTIFY)
                NotifyCommand(window, STN_CLICKED);
            return 0;
        case WM_LBUTTONDBLCLK:
            if (Style(window) & SS_NOTIFY)
                NotifyCommand(window, STN_DBLCLK);
            return 0;
        case WM_ENABLE:
            if (Style(window) & SS_NOTIFY)
                NotifyCommand(window, wParam ? STN_ENABLE : STN_DISABLE);
            InvalidateRect(window, nullptr, TRUE);
            return 0;
        case STM_SETICON:
            return SetImage(1, static_cast<LPARAM>(wParam));
        case STM_GETICON:
            return reinterpret_cast<LRESULT>(icon);
        case STM_SETIMAGE:
            return SetImage(wParam, lParam);
        case STM_GETIMAGE:
            return wParam == 1 ? reinterpret_cast<LRESULT>(icon) : reinterpret_cast<LRESULT>(bitmap);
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

ATOM RegisterStaticClass()
{
    return RegisterControlClass(WC_STATIC, &StateProc<StaticState>, CS_DBLCLKS | CS_PARENTDC, -1);
}
} // namespace controls
