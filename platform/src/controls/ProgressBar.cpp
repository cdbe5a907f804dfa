// The progress bar.
#include "ControlSupport.h"

#include <algorithm>
#include <platform/controls/ProgressBar.h>

namespace controls
{
namespace
{
struct ProgressState
{
    HWND window = nullptr;
    int low = 0;
    int high = 100;
    int pos = 0;
    int step = 10;
    COLORREF bar = CLR_DEFAULT;
    COLORREF back = CLR_DEFAULT;

    LRESULT SetPos(int value)
    {
        int old = pos;
        pos = high > low ? std::clamp(value, low, high) : low;
        if (pos != old)
            InvalidateRect(window, nullptr, TRUE);
        return old;
    }

    void Paint(HDC dc)
    {
        RECT rc{};
        GetClientRect(window, &rc);
        HBRUSH backBrush = back == CLR_DEFAULT ? GetSysColorBrush(COLOR_BTNFACE) : CreateSolidBrush(back);
        FillRect(dc, &rc, backBrush);
        if (back != CLR_DEFAULT)
            DeleteObject(backBrush);
        RECT frame = rc;
        DrawEdge(dc, &frame, BDR_SUNKENOUTER, BF_RECT);
        InflateRect(&rc, -1, -1);
        if (high <= low)
            return;
        bool vertical = (Style(window) & PBS_VERTICAL) != 0;
        long span = vertical ? rc.bottom - rc.top : rc.right - rc.left;
        long filled = span * (pos - low) / (high - low);
        RECT fill = rc;
        if (vertical)
            fill.top = rc.bottom - static_cast<int>(filled);
        else
            fill.right = rc.left + static_cast<int>(filled);
        HBRUSH barBrush = bar == CLR_DEFAULT ? GetSysColorBrush(COLOR_HIGHLIGHT) : CreateSolidBrush(bar);
        FillRect(dc, &fill, barBrush);
        if (bar != CLR_DEFAULT)
            DeleteObject(barBrush);
    }

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam)
    {
        switch (message)
        {
        case PBM_SETRANGE:
        case PBM_SETRANGE32:
        {
            LRESULT old = MAKELRESULT(static_cast<unsigned>(low), static_cast<unsigned>(high));
            if (message == PBM_SETRANGE)
            {
                low = LOWORD(static_cast<uintptr_t>(lParam));
                high = HIWORD(static_cast<uintptr_t>(lParam));
            }
            else
            {
                low = static_cast<int>(wParam);
                high = static_cast<int>(lParam);
            }
            SetPos(pos);
            InvalidateRect(window, nullptr, TRUE);
            return old;
        }
        case PBM_GETRANGE:
            if (lParam)
                *reinterpret_cast<PBRANGE*>(lParam) = PBRANGE{low, high};
            return wParam ? low : high;
        case PBM_SETPOS:
            return SetPos(static_cast<int>(wParam));
        case PBM_DELTAPOS:
            return SetPos(pos + static_cast<int>(wParam));
        case PBM_GETPOS:
            return pos;
        case PBM_SETSTEP:
        {
            int old = step;
            step = static_cast<int>(wParam);
            return old;
        }
        case PBM_STEPIT:
        {
            int next = pos + step;
            if (next > high)
                next = low + (next - high);
            if (next < low)
                next = high - (low - next);
            return SetPos(next);
        }
        case PBM_SETBARCOLOR:
        {
            COLORREF old = bar;
            bar = static_cast<COLORREF>(lParam);
            InvalidateRect(window, nullptr, TRUE);
            return static_cast<LRESULT>(old);
        }
        case PBM_SETBKCOLOR:
        {
            COLORREF old = back;
            back = static_cast<COLORREF>(lParam);
            InvalidateRect(window, nullptr, TRUE);
            return static_cast<LRESULT>(old);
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

ATOM RegisterProgressClass()
{
    return RegisterControlClass(PROGRESS_CLASS, &StateProc<ProgressState>, CS_HREDRAW | CS_VREDRAW, -1);
}
} // namespace controls
