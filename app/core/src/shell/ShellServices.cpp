#include <atomic>
#include <basekit/DebugLog.h>
#include <core/shell/ShellServices.h>

namespace
{
// Registered once at start-up on the user-interface thread and read from any thread, so each
// hook is kept in its own atomic.
std::atomic<void (*)(int)> g_playAlertSound{nullptr};
std::atomic<int (*)(HWND, const wchar_t*, const wchar_t*, UINT)> g_showMessageBox{nullptr};
std::atomic<HWND (*)()> g_mainWindow{nullptr};
std::atomic<HWND (*)()> g_postTargetWindow{nullptr};
} // namespace

void RegisterShellServices(const ShellServiceHooks& hooks)
{
    g_playAlertSound = hooks.playAlertSound;
    g_showMessageBox = hooks.showMessageBox;
    g_mainWindow = hooks.mainWindow;
    g_postTargetWindow = hooks.postTargetWindow;
}

ErrorID ShellAlertSound(int kind)
{
    if (auto play = g_playAlertSound.load())
    {
        play(kind);
        return 0;
    }
    return ErrorString(30, L"Alert sounds are not in this build");
}

int ShellMessageBox(HWND owner, const String& text, const String* caption, unsigned style)
{
    if (auto show = g_showMessageBox.load())
        return show(owner, text.c_str(), caption ? caption->c_str() : nullptr, style);
    // Nothing can be shown without the shell; the text still reaches the debug log so a report is
    // never lost silently.
    String line = L"ShellMessageBox: no message box in this build: ";
    line += text;
    LogAndOutputDebugString(line.c_str());
    return -1;
}

HWND ShellMainWindow()
{
    if (auto window = g_mainWindow.load())
        return window();
    return nullptr;
}

HWND ShellPostTargetWindow()
{
    if (auto window = g_postTargetWindow.load())
        return window();
    return nullptr;
}
