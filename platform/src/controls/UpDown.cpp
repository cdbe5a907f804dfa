// The up-down control.
#include "ControlSupport.h"

#include <algorithm>
#include <cwchar>
#include <map>
#include <mutex>
#include <platform/controls/ScrollBar.h>
#include <platform/controls/UpDown.h>
#include <vector>

namespace controls
{
namespace
{
// Buddies that pass Up and Down to their up-down control.
struct BuddyHook
{
    HWND updown;
    WNDPROC original;
};
std::mutex g_buddyMutex;
std::map<HWND, BuddyHook>& Buddies()
{
    static std::map<HWND, BuddyHook> buddies;
    return buddies;
}

LRESULT BuddyProc(HWND buddy, UINT message, WPARAM wParam, LPARAM lParam);

struct UpDownState
{
    HWND window = nullptr;
    int low = 100; // the documented starting range: 100 down to 0
    int high = 0;
    int pos = 0;
    int base = 10;
    HWND buddy = nullptr;
    int pressed = 0; // +1 up/right arrow held, -1 down/left arrow held
    std::vector<UDACCEL> accel{{0, 1}};

    bool Horizontal() const { return (Style(window) & UDS_HORZ) != 0; }

    std::wstring Format(int value) const
    {
        if (base == 16)
        {
            wchar_t buffer[16];
            swprintf(buffer, 16, L"0x%04X", static_cast<unsigned>(value) & 0xFFFF);
            return buffer;
        }
        std::wstring digits = std::to_wstring(value < 0 ? -static_cast<long>(value) : value);
        if (!(Style(window) & UDS_NOTHOUSANDS))
            for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3)
                digits.insert(static_cast<size_t>(i), 1, L',');
        return value < 0 ? L"-" + digits : digits;
    }

    // The buddy's text as a number; false when it is not one.
    bool ReadBuddy(int* value) const
    {
        if (!buddy || !(Style(window) & UDS_SETBUDDYINT))
            return false;
        wchar_t text[64] = {};
        GetWindowTextW(buddy, text, 64);
        std::wstring s;
        for (wchar_t* p = text; *p; ++p)
            if (*p != L',' && *p != L' ')
                s += *p;
        if (s.empty())
            return false;
        wchar_t* end = nullptr;
        long v = wcstol(s.c_str(), &end, base == 16 ? 16 : 10);
        if (!end || *end)
            return false;
        *value = static_cast<int>(v);
        return true;
    }

    int Clamp(int value) const { return std::clamp(value, std::min(low, high), std::max(low, high)); }

    void WriteBuddy()
    {
        if (buddy && (Style(window) & UDS_SETBUDDYINT))
            SetWindowTextW(buddy, Format(pos).c_str());
    }

    void SetBuddy(HWND newBuddy)
    {
        {
            std::lock_guard<std::mutex> lock(g_buddyMutex);
            auto it = Buddies().find(buddy);
            if (it != Buddies().end() && IsWindow(buddy))
            {
                SetWindowLongPtrW(buddy, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(it->second.original));
                Buddies().erase(it);
            }
        }
        buddy = newBuddy;
        if (!buddy)
            return;
        if (Style(window) & UDS_ARROWKEYS)
        {
            auto original = reinterpret_cast<WNDPROC>(
                SetWindowLongPtrW(buddy, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&BuddyProc)));
            std::lock_guard<std::mutex> lock(g_buddyMutex);
            Buddies()[buddy] = BuddyHook{window, original};
        }
        DWORD style = Style(window);
        if (style & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT))
        {
            // Sit inside the buddy's right (left) edge; the buddy narrows.
            RECT br{};
            GetWindowRect(buddy, &br);
            POINT tl{br.left, br.top};
            ScreenToClient(GetParent(window), &tl);
            RECT mine{};
            GetWindowRect(window, &mine);
            int w = mine.right - mine.left;
            int h = br.bottom - br.top;
            int bw = br.right - br.left;
            if (style & UDS_ALIGNRIGHT)
            {
                MoveWindow(buddy, tl.x, tl.y, std::max(0, bw - w + 2), h, TRUE);
                MoveWindow(window, tl.x + bw - w, tl.y, w, h, TRUE);
            }
            else
            {
                MoveWindow(buddy, tl.x + w - 2, tl.y, std::max(0, bw - w + 2), h, TRUE);
                MoveWindow(window, tl.x, tl.y, w, h, TRUE);
            }
        }
        WriteBuddy();
    }

    // One step of the user's: ask, move, show, tell.
    void Step(int direction)
    {
        int delta = (high >= low ? 1 : -1) * direction * static_cast<int>(accel.empty() ? 1 : accel[0].nInc);
        int current = pos;
        int read = 0;
        if (ReadBuddy(&read))
            current = Clamp(read);
        NMUPDOWN nm{};
        nm.iPos = current;
        nm.iDelta = delta;
        if (NotifyParent(window, &nm.hdr, UDN_DELTAPOS))
            return;
        int next = current + nm.iDelta;
        int lo = std::min(low, high), hi = std::max(low, high);
        if (next > hi || next < lo)
        {
            if (Style(window) & UDS_WRAP)
                next = next > hi ? lo : hi;
            else
                next = std::clamp(next, lo, hi);
        }
        pos = next;
        WriteBuddy();
        Scroll(SB_THUMBPOSITION);
    }

    void Scroll(WORD code)
    {
        if (HWND parent = GetParent(window))
            SendMessageW(parent, Horizontal() ? WM_HSCROLL : WM_VSCROLL,
                         MAKEWPARAM(code, static_cast<unsigned>(static_cast<uint16_t>(pos))),
                         reinterpret_cast<LPARAM>(window));
    }

    void Paint(HDC dc)
    {
        RECT rc{};
        GetClientRect(window, &rc);
        RECT a = rc, b = rc;
        if (Horizontal())
            a.right = b.left = (rc.left + rc.right) / 2;
        else
            a.bottom = b.top = (rc.top + rc.bottom) / 2;
        // a: up (left) arrow, b: down (right) arrow.
        bool upFirst = !Horizontal();
        RECT& inc = upFirst ? a : b;
        RECT& dec = upFirst ? b : a;
        DrawFrameControl(dc, &inc, DFC_BUTTON, DFCS_BUTTONPUSH | (pressed > 0 ? DFCS_PUSHED : 0));
        DrawFrameControl(dc, &dec, DFC_BUTTON, DFCS_BUTTONPUSH | (pressed < 0 ? DFCS_PUSHED : 0));
        HGDIOBJ oldBrush =
            SelectObject(dc, GetSysColorBrush(IsWindowEnabled(window) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
        HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
        auto arrow = [&](const RECT& r, int dir)
        {
            int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
            POINT p[3];
            if (Horizontal())
            {
                p[0] = {cx - 2 * dir, cy - 3};
                p[1] = {cx - 2 * dir, cy + 3};
                p[2] = {cx + 2 * dir, cy};
            }
            else
            {
                p[0] = {cx - 3, cy + 2 * dir};
                p[1] = {cx + 3, cy + 2 * dir};
                p[2] = {cx, cy - 2 * dir};
            }
            Polygon(dc, p, 3);
        };
        arrow(inc, 1);
        arrow(dec, -1);
        SelectObject(dc, oldPen);
        SelectObject(dc, oldBrush);
    }

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam)
    {
        switch (message)
        {
        case WM_CREATE:
            if (Style(window) & UDS_AUTOBUDDY)
                SetBuddy(GetWindow(window, GW_HWNDPREV));
            return 0;
        case WM_DESTROY:
            SetBuddy(nullptr);
            return 0;
        case UDM_SETRANGE:
        {
            high = static_cast<SHORT>(LOWORD(static_cast<uintptr_t>(lParam)));
            low = static_cast<SHORT>(HIWORD(static_cast<uintptr_t>(lParam)));
            pos = Clamp(pos);
            return 0;
        }
        case UDM_GETRANGE:
            return MAKELRESULT(static_cast<unsigned>(static_cast<uint16_t>(high)),
                               static_cast<unsigned>(static_cast<uint16_t>(low)));
        case UDM_SETRANGE32:
            low = static_cast<int>(wParam);
            high = static_cast<int>(lParam);
            pos = Clamp(pos);
            return 0;
        case UDM_GETRANGE32:
            if (wParam)
                *reinterpret_cast<int*>(wParam) = low;
            if (lParam)
                *reinterpret_cast<int*>(lParam) = high;
            return 0;
        case UDM_SETPOS:
        case UDM_SETPOS32:
        {
            int old = pos;
            int value = message == UDM_SETPOS ? static_cast<SHORT>(LOWORD(static_cast<uintptr_t>(lParam)))
                                              : static_cast<int>(lParam);
            pos = Clamp(value);
            WriteBuddy();
            return old;
        }
        case UDM_GETPOS:
        case UDM_GETPOS32:
        {
            bool error = false;
            if (buddy && (Style(window) & UDS_SETBUDDYINT))
            {
                int value = 0;
                if (ReadBuddy(&value) && value == Clamp(value))
                    pos = value;
                else
                    error = true;
            }
            if (message == UDM_GETPOS32)
            {
                if (lParam)
                    *reinterpret_cast<BOOL*>(lParam) = error ? TRUE : FALSE;
                return pos;
            }
            return MAKELRESULT(static_cast<unsigned>(static_cast<uint16_t>(pos)), error ? 1u : 0u);
        }
        case UDM_SETBUDDY:
        {
            HWND old = buddy;
            SetBuddy(reinterpret_cast<HWND>(wParam));
            return reinterpret_cast<LRESULT>(old);
        }
        case UDM_GETBUDDY:
            return reinterpret_cast<LRESULT>(buddy);
        case UDM_SETBASE:
        {
            if (wParam != 10 && wParam != 16)
                return 0;
            int old = base;
            base = static_cast<int>(wParam);
            WriteBuddy();
            return old;
        }
        case UDM_GETBASE:
            return base;
        case UDM_SETACCEL:
        {
            auto* entries = reinterpret_cast<const UDACCEL*>(lParam);
            if (!entries || wParam == 0)
                return FALSE;
            accel.assign(entries, entries + wParam);
            return TRUE;
        }
        case UDM_GETACCEL:
        {
            auto* out = reinterpret_cast<UDACCEL*>(lParam);
            size_t n = std::min(static_cast<size_t>(wParam), accel.size());
            for (size_t i = 0; out && i < n; ++i)
                out[i] = accel[i];
            return static_cast<LRESULT>(accel.size());
        }
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        {
            RECT rc{};
            GetClientRect(window, &rc);
            int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
            pressed = Horizontal() ? (x >= (rc.right / 2) ? 1 : -1) : (y < (rc.bottom / 2) ? 1 : -1);
            SetCapture(window);
            InvalidateRect(window, nullptr, TRUE);
            if (buddy && IsWindowEnabled(buddy))
                SetFocus(buddy);
            Step(pressed);
            return 0;
        }
        case WM_LBUTTONUP:
            if (pressed)
            {
                pressed = 0;
                if (GetCapture() == window)
                    ReleaseCapture();
                InvalidateRect(window, nullptr, TRUE);
                Scroll(SB_ENDSCROLL);
            }
            return 0;
        case WM_CAPTURECHANGED:
            if (pressed && reinterpret_cast<HWND>(lParam) != window)
            {
                pressed = 0;
                InvalidateRect(window, nullptr, TRUE);
            }
            return 0;
        case WM_KEYDOWN:
            if (Style(window) & UDS_ARROWKEYS)
            {
                if (wParam == VK_UP || (Horizontal() && wParam == VK_RIGHT))
                    Step(1);
                else if (wParam == VK_DOWN || (Horizontal() && wParam == VK_LEFT))
                    Step(-1);
            }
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

LRESULT BuddyProc(HWND buddy, UINT message, WPARAM wParam, LPARAM lParam)
{
    BuddyHook hook{};
    {
        std::lock_guard<std::mutex> lock(g_buddyMutex);
        auto it = Buddies().find(buddy);
        if (it == Buddies().end())
            return DefWindowProcW(buddy, message, wParam, lParam);
        hook = it->second;
    }
    if (message == WM_KEYDOWN && (wParam == VK_UP || wParam == VK_DOWN) && IsWindow(hook.updown))
    {
        if (UpDownState* state = GetState<UpDownState>(hook.updown))
        {
            state->Step(wParam == VK_UP ? 1 : -1);
            return 0;
        }
    }
    if (message == WM_NCDESTROY)
    {
        std::lock_guard<std::mutex> lock(g_buddyMutex);
        Buddies().erase(buddy);
    }
    return CallWindowProcW(hook.original, buddy, message, wParam, lParam);
}
} // namespace

ATOM RegisterUpDownClass()
{
    return RegisterControlClass(UPDOWN_CLASS, &StateProc<UpDownState>, CS_HREDRAW | CS_VREDRAW, -1);
}
} // namespace controls
