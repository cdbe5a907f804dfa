// Scroll bars: the "ScrollBar" control and the bars of other windows.
#include "ControlSupport.h"
#include "ui/WindowState.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <platform/controls/ScrollBar.h>

namespace controls
{
namespace
{
struct Bar
{
    int min = 0;
    int max = 100;
    UINT page = 0;
    int pos = 0;
    int trackPos = 0;
    bool shown = true;
    UINT disabledArrows = ESB_ENABLE_BOTH;

    int MaxPos() const { return std::max(min, max - std::max(static_cast<int>(page) - 1, 0)); }
    int Set(const SCROLLINFO& info)
    {
        if (info.fMask & SIF_RANGE)
        {
            min = info.nMin;
            max = std::max(info.nMin, info.nMax);
        }
        if (info.fMask & SIF_PAGE)
            page = std::min(info.nPage, static_cast<UINT>(max - min + 1));
        if (info.fMask & SIF_POS)
            pos = info.nPos;
        pos = std::clamp(pos, min, MaxPos());
        return pos;
    }
    void Get(SCROLLINFO* info) const
    {
        if (info->fMask & SIF_RANGE)
        {
            info->nMin = min;
            info->nMax = max;
        }
        if (info->fMask & SIF_PAGE)
            info->nPage = page;
        if (info->fMask & SIF_POS)
            info->nPos = pos;
        if (info->fMask & SIF_TRACKPOS)
            info->nTrackPos = trackPos;
    }
};

// Bars of ordinary windows (SB_HORZ, SB_VERT), by window. Handles are
// never reused, so an entry of a destroyed window is only left over.
std::mutex g_barsMutex;
std::map<std::pair<HWND, int>, Bar>& WindowBars()
{
    static std::map<std::pair<HWND, int>, Bar> bars;
    return bars;
}

// Thumb start and size along a bar of that length and thickness, past
// its two arrows.
void ThumbOf(const Bar& bar, int length, int thickness, int* start, int* size)
{
    int arrow = std::min(thickness, length / 2);
    int track = std::max(0, length - 2 * arrow);
    int range = bar.max - bar.min + 1;
    int s = bar.page ? static_cast<int>(static_cast<long>(track) * static_cast<long>(bar.page) / range)
                     : std::min(track, arrow);
    s = std::clamp(s, std::min(track, 8), track);
    int span = bar.MaxPos() - bar.min;
    int offset = span > 0 ? static_cast<int>(static_cast<long>(track - s) * (bar.pos - bar.min) / span) : 0;
    *start = arrow + offset;
    *size = s;
}

// A window's own bar in its frame strip: two arrow buttons and, when the
// range is not empty and the bar is enabled, the thumb.
void PaintFrameBar(HDC dc, const RECT& strip, bool vertical, const Bar& bar, bool enabled)
{
    FillRect(dc, &strip, GetSysColorBrush(COLOR_SCROLLBAR));
    int length = vertical ? strip.bottom - strip.top : strip.right - strip.left;
    int thickness = vertical ? strip.right - strip.left : strip.bottom - strip.top;
    int arrow = std::min(thickness, length / 2);
    RECT a = strip, b = strip;
    if (vertical)
    {
        a.bottom = a.top + arrow;
        b.top = b.bottom - arrow;
    }
    else
    {
        a.right = a.left + arrow;
        b.left = b.right - arrow;
    }
    UINT inactive = enabled ? 0 : DFCS_INACTIVE;
    DrawFrameControl(dc, &a, DFC_BUTTON, DFCS_BUTTONPUSH | inactive);
    DrawFrameControl(dc, &b, DFC_BUTTON, DFCS_BUTTONPUSH | inactive);
    if (!enabled || bar.max <= bar.min)
        return;
    int start = 0, size = 0;
    ThumbOf(bar, length, thickness, &start, &size);
    RECT t = strip;
    if (vertical)
    {
        t.top = strip.top + start;
        t.bottom = t.top + size;
    }
    else
    {
        t.left = strip.left + start;
        t.right = t.left + size;
    }
    DrawFrameControl(dc, &t, DFC_BUTTON, DFCS_BUTTONPUSH);
}

void PaintFrameBars(HWND window, HDC dc, const RECT* vertical, const RECT* horizontal)
{
    Bar v, h;
    {
        std::lock_guard<std::mutex> lock(g_barsMutex);
        auto& bars = WindowBars();
        if (auto it = bars.find({window, SB_VERT}); it != bars.end())
            v = it->second;
        if (auto it = bars.find({window, SB_HORZ}); it != bars.end())
            h = it->second;
    }
    bool enabled = IsWindowEnabled(window) != FALSE;
    if (vertical && v.shown)
        PaintFrameBar(dc, *vertical, true, v, enabled && v.disabledArrows != ESB_DISABLE_BOTH);
    if (horizontal && h.shown)
        PaintFrameBar(dc, *horizontal, false, h, enabled && h.disabledArrows != ESB_DISABLE_BOTH);
}

struct ScrollBarState
{
    HWND window = nullptr;
    Bar bar;
    int tracking = -1; // the part being pressed: 0 arrow up, 1 arrow down, 2 page up, 3 page down, 5 thumb
    int dragOffset = 0;

    bool Vertical() const { return (Style(window) & SBS_VERT) != 0; }
    int Length() const
    {
        RECT rc{};
        GetClientRect(window, &rc);
        return Vertical() ? rc.bottom : rc.right;
    }
    int Thickness() const
    {
        RECT rc{};
        GetClientRect(window, &rc);
        return Vertical() ? rc.right : rc.bottom;
    }
    // Thumb start and size along the bar, past the two arrows.
    void Thumb(int* start, int* size) const { ThumbOf(bar, Length(), Thickness(), start, size); }
    int PartAt(int x, int y) const
    {
        int along = Vertical() ? y : x;
        int arrow = std::min(Thickness(), Length() / 2);
        if (along < arrow)
            return 0;
        if (along >= Length() - arrow)
            return 1;
        int start = 0, size = 0;
        Thumb(&start, &size);
        if (along < start)
            return 2;
        if (along >= start + size)
            return 3;
        return 5;
    }
    int PosFromThumb(int along) const
    {
        int arrow = std::min(Thickness(), Length() / 2);
        int start = 0, size = 0;
        Thumb(&start, &size);
        int track = Length() - 2 * arrow - size;
        if (track <= 0)
            return bar.min;
        int offset = std::clamp(along - dragOffset - arrow, 0, track);
        return bar.min + static_cast<int>(static_cast<long>(offset) * (bar.MaxPos() - bar.min) / track);
    }
    void Tell(WORD code, int pos)
    {
        if (HWND parent = GetParent(window))
            SendMessageW(parent, Vertical() ? WM_VSCROLL : WM_HSCROLL,
                         MAKEWPARAM(code, static_cast<unsigned>(static_cast<uint16_t>(pos))),
                         reinterpret_cast<LPARAM>(window));
    }

    void Paint(HDC dc)
    {
        RECT rc{};
        GetClientRect(window, &rc);
        HBRUSH brush = ControlColour(window, dc, WM_CTLCOLORSCROLLBAR);
        FillRect(dc, &rc, brush);
        int arrow = std::min(Thickness(), Length() / 2);
        RECT a = rc, b = rc;
        if (Vertical())
        {
            a.bottom = arrow;
            b.top = rc.bottom - arrow;
        }
        else
        {
            a.right = arrow;
            b.left = rc.right - arrow;
        }
        DrawFrameControl(dc, &a, DFC_BUTTON, DFCS_BUTTONPUSH | (tracking == 0 ? DFCS_PUSHED : 0));
        DrawFrameControl(dc, &b, DFC_BUTTON, DFCS_BUTTONPUSH | (tracking == 1 ? DFCS_PUSHED : 0));
        if (!IsWindowEnabled(window) || bar.max <= bar.min)
            return;
        int start = 0, size = 0;
        Thumb(&start, &size);
        RECT t = rc;
        if (Vertical())
        {
            t.top = start;
            t.bottom = start + size;
        }
        else
        {
            t.left = start;
            t.right = start + size;
        }
        DrawFrameControl(dc, &t, DFC_BUTTON, DFCS_BUTTONPUSH);
    }

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam)
    {
        switch (message)
        {
        case SBM_SETPOS:
        {
            int old = bar.pos;
            SCROLLINFO si{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, static_cast<int>(wParam), 0};
            bar.Set(si);
            if (lParam)
                InvalidateRect(window, nullptr, TRUE);
            return old;
        }
        case SBM_GETPOS:
            return bar.pos;
        case SBM_SETRANGE:
        case SBM_SETRANGEREDRAW:
        {
            SCROLLINFO si{
                sizeof(SCROLLINFO), SIF_RANGE, static_cast<int>(wParam), static_cast<int>(lParam), 0, 0, 0};
            bar.Set(si);
            if (message == SBM_SETRANGEREDRAW)
                InvalidateRect(window, nullptr, TRUE);
            return bar.pos;
        }
        case SBM_GETRANGE:
            if (wParam)
                *reinterpret_cast<int*>(wParam) = bar.min;
            if (lParam)
                *reinterpret_cast<int*>(lParam) = bar.max;
            return 0;
        case SBM_SETSCROLLINFO:
        {
            auto* si = reinterpret_cast<const SCROLLINFO*>(lParam);
            if (!si)
                return bar.pos;
            int pos = bar.Set(*si);
            if (wParam)
                InvalidateRect(window, nullptr, TRUE);
            return pos;
        }
        case SBM_GETSCROLLINFO:
        {
            auto* si = reinterpret_cast<SCROLLINFO*>(lParam);
            if (!si)
                return FALSE;
            bar.Get(si);
            return TRUE;
        }
        case SBM_ENABLE_ARROWS:
            bar.disabledArrows = static_cast<UINT>(wParam);
            InvalidateRect(window, nullptr, TRUE);
            return TRUE;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        {
            int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
            tracking = PartAt(x, y);
            SetCapture(window);
            InvalidateRect(window, nullptr, TRUE);
            if (tracking == 5)
            {
                int start = 0, size = 0;
                Thumb(&start, &size);
                dragOffset = (Vertical() ? y : x) - start;
                bar.trackPos = bar.pos;
            }
            else
                Tell(static_cast<WORD>(tracking), 0); // the SB_ codes of the parts
            return 0;
        }
        case WM_MOUSEMOVE:
            if (tracking == 5)
            {
                bar.trackPos = PosFromThumb(Vertical() ? GET_Y_LPARAM(lParam) : GET_X_LPARAM(lParam));
                Tell(SB_THUMBTRACK, bar.trackPos);
            }
            return 0;
        case WM_LBUTTONUP:
            if (tracking >= 0)
            {
                int part = tracking;
                tracking = -1;
                if (GetCapture() == window)
                    ReleaseCapture();
                if (part == 5)
                    Tell(SB_THUMBPOSITION, bar.trackPos);
                Tell(SB_ENDSCROLL, 0);
                InvalidateRect(window, nullptr, TRUE);
            }
            return 0;
        case WM_CAPTURECHANGED:
            if (tracking >= 0 && reinterpret_cast<HWND>(lParam) != window)
                tracking = -1;
            return 0;
        case WM_KEYDOWN:
        {
            WORD code = 0xFFFF;
            switch (wParam)
            {
            case VK_UP:
            case VK_LEFT:
                code = SB_LINEUP;
                break;
            case VK_DOWN:
            case VK_RIGHT:
                code = SB_LINEDOWN;
                break;
            case VK_PRIOR:
                code = SB_PAGEUP;
                break;
            case VK_NEXT:
                code = SB_PAGEDOWN;
                break;
            case VK_HOME:
                code = SB_TOP;
                break;
            case VK_END:
                code = SB_BOTTOM;
                break;
            default:
                break;
            }
            if (code != 0xFFFF)
            {
                Tell(code, 0);
                Tell(SB_ENDSCROLL, 0);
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

ATOM RegisterScrollBarClass()
{
    winlayer::SetFrameScrollBarPainter(&PaintFrameBars);
    return RegisterControlClass(WC_SCROLLBAR, &StateProc<ScrollBarState>,
                                CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, -1);
}
} // namespace controls

using controls::Bar;

int SetScrollInfo(HWND window, int bar, const SCROLLINFO* info, BOOL redraw)
{
    if (!IsWindow(window) || !info)
        return 0;
    if (bar == SB_CTL)
        return static_cast<int>(
            SendMessageW(window, SBM_SETSCROLLINFO, redraw, reinterpret_cast<LPARAM>(info)));
    if (bar != SB_HORZ && bar != SB_VERT)
        return 0;
    int pos = 0;
    {
        std::lock_guard<std::mutex> lock(controls::g_barsMutex);
        pos = controls::WindowBars()[{window, bar}].Set(*info);
    }
    if (redraw)
        RedrawWindow(window, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
    return pos;
}

BOOL GetScrollInfo(HWND window, int bar, SCROLLINFO* info)
{
    if (!IsWindow(window) || !info)
        return FALSE;
    if (bar == SB_CTL)
        return static_cast<BOOL>(SendMessageW(window, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(info)));
    if (bar != SB_HORZ && bar != SB_VERT)
        return FALSE;
    std::lock_guard<std::mutex> lock(controls::g_barsMutex);
    controls::WindowBars()[{window, bar}].Get(info);
    return TRUE;
}

int SetScrollPos(HWND window, int bar, int position, BOOL redraw)
{
    SCROLLINFO old{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, 0, 0};
    if (!GetScrollInfo(window, bar, &old))
        return 0;
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, position, 0};
    SetScrollInfo(window, bar, &si, redraw);
    return old.nPos;
}

int GetScrollPos(HWND window, int bar)
{
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, 0, 0};
    return GetScrollInfo(window, bar, &si) ? si.nPos : 0;
}

BOOL SetScrollRange(HWND window, int bar, int minimum, int maximum, BOOL redraw)
{
    if (!IsWindow(window))
        return FALSE;
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_RANGE, minimum, maximum, 0, 0, 0};
    SetScrollInfo(window, bar, &si, redraw);
    return TRUE;
}

BOOL GetScrollRange(HWND window, int bar, int* minimum, int* maximum)
{
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_RANGE, 0, 0, 0, 0, 0};
    if (!GetScrollInfo(window, bar, &si))
        return FALSE;
    if (minimum)
        *minimum = si.nMin;
    if (maximum)
        *maximum = si.nMax;
    return TRUE;
}

BOOL ShowScrollBar(HWND window, int bar, BOOL show)
{
    if (!IsWindow(window))
        return FALSE;
    if (bar == SB_CTL)
    {
        ShowWindow(window, show ? SW_SHOWNA : SW_HIDE);
        return TRUE;
    }
    std::lock_guard<std::mutex> lock(controls::g_barsMutex);
    if (bar == SB_HORZ || bar == SB_BOTH)
        controls::WindowBars()[{window, SB_HORZ}].shown = show != FALSE;
    if (bar == SB_VERT || bar == SB_BOTH)
        controls::WindowBars()[{window, SB_VERT}].shown = show != FALSE;
    return TRUE;
}

BOOL EnableScrollBar(HWND window, UINT bar, UINT arrows)
{
    if (!IsWindow(window))
        return FALSE;
    if (bar == static_cast<UINT>(SB_CTL))
        return static_cast<BOOL>(SendMessageW(window, SBM_ENABLE_ARROWS, arrows, 0));
    std::lock_guard<std::mutex> lock(controls::g_barsMutex);
    if (bar == static_cast<UINT>(SB_HORZ) || bar == static_cast<UINT>(SB_BOTH))
        controls::WindowBars()[{window, SB_HORZ}].disabledArrows = arrows;
    if (bar == static_cast<UINT>(SB_VERT) || bar == static_cast<UINT>(SB_BOTH))
        controls::WindowBars()[{window, SB_VERT}].disabledArrows = arrows;
    return TRUE;
}
