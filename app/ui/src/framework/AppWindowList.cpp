#include <basekit/DebugLog.h>
#include <mutex>
#include <ui/framework/AppWindowList.h>
#include <vector>

namespace
{
struct AppWindowListState
{
    std::mutex lock;
    std::vector<HWND> windows;
    std::vector<int> templateIds;
    HWND lastScreen = nullptr;
    HWND mainFrame = nullptr;
    HWND bars[kAppBarSlotCount] = {};
    HWND viewDialog = nullptr;
};

AppWindowListState& State()
{
    static AppWindowListState state;
    return state;
}

HWND FindTopLocked(AppWindowListState& s, int* templateId)
{
    for (std::size_t i = s.windows.size(); i-- > 0;)
    {
        if (s.windows[i] != nullptr && IsWindow(s.windows[i]))
        {
            if (templateId)
                *templateId = s.templateIds[i];
            return s.windows[i];
        }
    }
    if (templateId)
        *templateId = 0;
    return nullptr;
}
} // namespace

void RegisterAppWindow(HWND window, int templateId, BOOL isMainFrame)
{
    auto& s = State();
    std::lock_guard guard(s.lock);
    s.windows.push_back(window);
    s.templateIds.push_back(templateId);
    if (isMainFrame)
    {
        if (s.mainFrame == nullptr)
            s.mainFrame = window;
        s.lastScreen = s.mainFrame;
    }
}

void UnregisterAppWindow(HWND window)
{
    if (window == nullptr)
        return;
    auto& s = State();
    std::lock_guard guard(s.lock);
    for (std::size_t i = 0; i < s.windows.size(); ++i)
    {
        if (s.windows[i] != nullptr && s.windows[i] != s.mainFrame && s.windows[i] == window)
        {
            s.windows.erase(s.windows.begin() + static_cast<std::ptrdiff_t>(i));
            s.templateIds.erase(s.templateIds.begin() + static_cast<std::ptrdiff_t>(i));
            s.lastScreen = nullptr;
            for (std::size_t j = s.windows.size(); j-- > 0;)
                if (s.templateIds[j] != kStatusWindowTemplateId)
                {
                    s.lastScreen = s.windows[j];
                    break;
                }
            return;
        }
    }
}

void ClearAppWindowList()
{
    auto& s = State();
    std::lock_guard guard(s.lock);
    s.windows.clear();
    s.templateIds.clear();
    s.lastScreen = nullptr;
}

HWND FindTopAppWindow(int* templateId)
{
    auto& s = State();
    std::lock_guard guard(s.lock);
    return FindTopLocked(s, templateId);
}

HWND FindTopScreenWindow(BOOL stopAtViewDialog)
{
    auto& s = State();
    std::lock_guard guard(s.lock);
    for (std::size_t i = s.windows.size(); i-- > 0;)
    {
        HWND w = s.windows[i];
        bool isBar = false;
        for (HWND bar : s.bars)
            if (bar != nullptr && bar == w)
                isBar = true;
        if (isBar)
            continue;
        if (w != nullptr && w == s.mainFrame)
            return nullptr;
        if (stopAtViewDialog && s.viewDialog != nullptr && (w == nullptr || w == s.viewDialog))
            return nullptr;
        if (w != nullptr && IsWindow(w))
            return w;
    }
    return nullptr;
}

HWND GetAnyAppWndFromThread()
{
    auto& s = State();
    std::lock_guard guard(s.lock);
    int templateId = 0;
    HWND target = FindTopLocked(s, &templateId);
    if (templateId == kStatusWindowTemplateId)
        target = s.lastScreen;
    if (target != nullptr && target != s.mainFrame)
        return target;
    if (s.bars[0] != nullptr && IsWindow(s.bars[0]))
        return s.bars[0];
    if (s.bars[1] != nullptr && IsWindow(s.bars[1]))
        return s.bars[1];
    return s.mainFrame;
}

BOOL PostToAppWindow(const char* caller, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND target = GetAnyAppWndFromThread();
    if (target == nullptr)
    {
        if (g_debug->IsDebugLoggingOn(ERRORS))
            g_debug->WriteDebugComment(ERRORS,
                                       "%s: ERROR: GetAnyAppWndFromThread is NULL (message %u dropped)",
                                       caller ? caller : "PostToAppWindow", message);
        return FALSE;
    }
    return PostMessageW(target, message, wParam, lParam);
}

void SetMainFrameWindow(HWND window)
{
    auto& s = State();
    std::lock_guard guard(s.lock);
    s.mainFrame = window;
}

HWND GetMainFrameWindow()
{
    auto& s = State();
    std::lock_guard guard(s.lock);
    return s.mainFrame;
}

void SetLastScreenWindow(HWND window)
{
    auto& s = State();
    std::lock_guard guard(s.lock);
    s.lastScreen = window;
}

HWND GetLastScreenWindow()
{
    auto& s = State();
    std::lock_guard guard(s.lock);
    return s.lastScreen;
}

void SetAppBarWindow(int slot, HWND window)
{
    if (slot < 0 || slot >= kAppBarSlotCount)
        return;
    auto& s = State();
    std::lock_guard guard(s.lock);
    s.bars[slot] = window;
}

HWND GetAppBarWindow(int slot)
{
    if (slot < 0 || slot >= kAppBarSlotCount)
        return nullptr;
    auto& s = State();
    std::lock_guard guard(s.lock);
    return s.bars[slot];
}

void SetViewDialogWindow(HWND window)
{
    auto& s = State();
    std::lock_guard guard(s.lock);
    s.viewDialog = window;
}

HWND GetViewDialogWindow()
{
    auto& s = State();
    std::lock_guard guard(s.lock);
    return s.viewDialog;
}
