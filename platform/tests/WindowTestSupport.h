#pragma once
// A spy window class for the window-layer tests: every message its windows
// get is recorded in order, and a test may answer chosen messages itself.
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <platform/Window.h>
#include <string>
#include <vector>

struct SpyRecord
{
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class Spy
{
public:
    static Spy& Get()
    {
        static Spy spy;
        return spy;
    }
    static constexpr const wchar_t* kClass = L"TestSpyWindow";
    static constexpr const wchar_t* kDoubleClickClass = L"TestSpyWindowDbl";

    static LRESULT Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        Spy& s = Get();
        std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT&)> hook;
        {
            std::lock_guard<std::mutex> lock(s.mutex_);
            s.log_.push_back(SpyRecord{hwnd, message, wParam, lParam});
            hook = s.hook_;
        }
        LRESULT r = 0;
        if (hook && hook(hwnd, message, wParam, lParam, r))
            return r;
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }

    static void Register()
    {
        static bool done = []
        {
            WNDCLASSW wc{};
            wc.lpfnWndProc = &Spy::Proc;
            wc.lpszClassName = kClass;
            wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<intptr_t>(COLOR_WINDOW + 1));
            wc.cbWndExtra = DLGWINDOWEXTRA;
            RegisterClassW(&wc);
            wc.style = CS_DBLCLKS;
            wc.lpszClassName = kDoubleClickClass;
            RegisterClassW(&wc);
            return true;
        }();
        (void)done;
    }

    void Clear()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        log_.clear();
    }
    void SetHook(std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT&)> hook)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        hook_ = std::move(hook);
    }
    std::vector<SpyRecord> Log()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return log_;
    }
    // The messages among `wanted` in the order they came, as "window:message"
    // with windows named by the caller.
    std::vector<std::string> Sequence(const std::vector<UINT>& wanted,
                                      const std::vector<std::pair<HWND, std::string>>& names)
    {
        std::vector<std::string> out;
        for (const SpyRecord& r : Log())
        {
            if (std::find(wanted.begin(), wanted.end(), r.message) == wanted.end())
                continue;
            std::string name = "?";
            for (auto& [h, n] : names)
                if (h == r.hwnd)
                    name = n;
            out.push_back(name + ":" + MessageName(r.message));
        }
        return out;
    }
    std::vector<SpyRecord> Of(UINT message)
    {
        std::vector<SpyRecord> out;
        for (const SpyRecord& r : Log())
            if (r.message == message)
                out.push_back(r);
        return out;
    }

    static std::string MessageName(UINT m)
    {
        switch (m)
        {
        case WM_CREATE:
            return "CREATE";
        case WM_DESTROY:
            return "DESTROY";
        case WM_NCDESTROY:
            return "NCDESTROY";
        case WM_ACTIVATE:
            return "ACTIVATE";
        case WM_SETFOCUS:
            return "SETFOCUS";
        case WM_KILLFOCUS:
            return "KILLFOCUS";
        case WM_PAINT:
            return "PAINT";
        case WM_ERASEBKGND:
            return "ERASEBKGND";
        case WM_SHOWWINDOW:
            return "SHOWWINDOW";
        case WM_ENABLE:
            return "ENABLE";
        case WM_MOVE:
            return "MOVE";
        case WM_SIZE:
            return "SIZE";
        case WM_LBUTTONDOWN:
            return "LBUTTONDOWN";
        case WM_LBUTTONUP:
            return "LBUTTONUP";
        case WM_LBUTTONDBLCLK:
            return "LBUTTONDBLCLK";
        case WM_MOUSEACTIVATE:
            return "MOUSEACTIVATE";
        case WM_CAPTURECHANGED:
            return "CAPTURECHANGED";
        default:
            return std::to_string(m);
        }
    }

private:
    std::mutex mutex_;
    std::vector<SpyRecord> log_;
    std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT&)> hook_;
};

// Reads and dispatches everything queued for the calling thread (paint and
// due timers included).
inline int PumpPending()
{
    int n = 0;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
    {
        if (msg.message == WM_QUIT)
            break;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
        ++n;
    }
    return n;
}

// A fixture that starts each test with an empty queue and log and destroys
// the windows the test made.
class WindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Spy::Register();
        PumpPending();
        Spy::Get().Clear();
        Spy::Get().SetHook(nullptr);
    }
    void TearDown() override
    {
        Spy::Get().SetHook(nullptr);
        for (auto it = made_.rbegin(); it != made_.rend(); ++it)
            if (IsWindow(*it))
                DestroyWindow(*it);
        made_.clear();
        SetMessageClock(nullptr);
        PumpPending();
        if (GetCapture())
            ReleaseCapture();
    }
    HWND Top(int x, int y, int w, int h, DWORD style = WS_POPUP | WS_VISIBLE, HWND owner = nullptr,
             const wchar_t* cls = Spy::kClass)
    {
        HWND hwnd = CreateWindowExW(0, cls, L"top", style, x, y, w, h, owner, nullptr, nullptr, nullptr);
        made_.push_back(hwnd);
        return hwnd;
    }
    HWND Child(HWND parent, int id, int x, int y, int w, int h, DWORD style = WS_CHILD | WS_VISIBLE,
               const wchar_t* cls = Spy::kClass)
    {
        HWND hwnd = CreateWindowExW(0, cls, L"child", style, x, y, w, h, parent,
                                    reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
        return hwnd;
    }
    std::vector<HWND> made_;
};
