#pragma once
// Helpers of the framework and dialog tests: a plain test control whose
// WM_GETDLGCODE answer a test chooses, template building, a pump that runs
// queued messages through the framework's filters, and a script of steps
// run one per idle turn of whatever loop is running.
#include <functional>
#include <gtest/gtest.h>
#include <platform/Window.h>
#include <platform/controls/Button.h>
#include <platform/controls/CommonControls.h>
#include <platform/framework/DialogManager.h>
#include <platform/framework/IdleHook.h>
#include <platform/framework/Wnd.h>
#include <string>
#include <vector>

namespace fwtest
{
// "TestField": a control whose WM_GETDLGCODE answer is its GWLP_USERDATA;
// it records the EM_SETSEL it gets.
inline constexpr const wchar_t* kField = L"TestField";
inline std::vector<HWND>& SelectAllLog()
{
    static std::vector<HWND> log;
    return log;
}
inline LRESULT FieldProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    if (m == WM_GETDLGCODE)
        return GetWindowLongPtrW(h, GWLP_USERDATA);
    if (m == 0x00B1 /* EM_SETSEL */ && w == 0 && l == -1)
        SelectAllLog().push_back(h);
    return DefWindowProcW(h, m, w, l);
}
inline void RegisterClasses()
{
    static bool done = []
    {
        RegisterControlClasses();
        WNDCLASSW wc{};
        wc.lpfnWndProc = &FieldProc;
        wc.lpszClassName = kField;
        RegisterClassW(&wc);
        return true;
    }();
    (void)done;
}

inline DialogItemTemplate Item(const wchar_t* cls, unsigned id, DWORD style, const wchar_t* text = L"",
                               int x = 4, int y = 4, int cx = 40, int cy = 12)
{
    DialogItemTemplate item;
    item.className = cls;
    item.id = id;
    item.text = text;
    item.style = WS_CHILD | WS_VISIBLE | style;
    item.x = x;
    item.y = y;
    item.cx = cx;
    item.cy = cy;
    return item;
}
inline DialogItemTemplate Push(unsigned id, bool isDefault = false, DWORD extra = WS_TABSTOP)
{
    return Item(WC_BUTTON, id, (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | extra, L"Btn");
}
inline DialogItemTemplate Field(unsigned id, DWORD extra = WS_TABSTOP)
{
    return Item(kField, id, extra);
}
inline DialogTemplate Popup(std::vector<DialogItemTemplate> items, bool visible = true)
{
    DialogTemplate t;
    t.style = WS_POPUP | (visible ? WS_VISIBLE : 0);
    t.cx = 160;
    t.cy = 120;
    t.items = std::move(items);
    return t;
}

// Runs the queued messages through the framework's window filters (as the
// application's loop does) and the dialog manager of `dialog` when given.
inline void Pump(HWND dialog = nullptr)
{
    MSG msg;
    int guard = 0;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE) && ++guard < 10000)
    {
        if (CWnd::WalkPreTranslateTree(nullptr, &msg))
            continue;
        if (dialog && IsDialogMessageW(dialog, &msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

inline void Key(int vk)
{
    InjectKey(vk, true);
    InjectKey(vk, false);
}

// Steps run one per idle turn; when they are used up, `last` runs on every
// further idle turn (it should end the loop) and the test fails after a
// bound, so that a loop that does not end cannot hang the run.
class IdleScript
{
public:
    IdleScript(std::vector<std::function<void()>> steps, std::function<void()> last)
        : steps_(std::move(steps)), last_(std::move(last))
    {
        previous_ = SetMessageLoopIdleHook([this] { Run(); });
    }
    ~IdleScript() { SetMessageLoopIdleHook(std::move(previous_)); }
    std::size_t Done() const { return next_; }

private:
    void Run()
    {
        // Every turn wakes the loop again so that the next step comes soon.
        PostMessageW(nullptr, WM_NULL, 0, 0);
        if (next_ < steps_.size())
        {
            steps_[next_++]();
            return;
        }
        if (++spare_ == 50)
            ADD_FAILURE() << "the loop did not end after its script";
        if (spare_ > 200)
            PostQuitMessage(99);
        if (last_)
            last_();
    }
    std::vector<std::function<void()>> steps_;
    std::function<void()> last_;
    MessageLoopIdleHook previous_;
    std::size_t next_ = 0;
    int spare_ = 0;
};
} // namespace fwtest
