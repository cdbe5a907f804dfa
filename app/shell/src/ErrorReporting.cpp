#include <platform/MessageBox.h>
#include <shell/ErrorReporting.h>
#include <shell/ZyvantMessageBox.h>
#include <ui/framework/AppWindowList.h>

namespace
{
bool g_reporting = false;

class ReportGuard
{
public:
    ReportGuard() : m_entered(!g_reporting) { g_reporting = true; }
    ~ReportGuard()
    {
        if (m_entered)
            g_reporting = false;
    }
    bool Entered() const { return m_entered; }

private:
    bool m_entered;
};
} // namespace

ErrorID ReportPendingErrors(ErrorID code)
{
    ReportGuard guard;
    if (!guard.Entered())
        return code;
    if (!g_errors.exists())
        return 0;
    if (g_errors->GetLastErrorCode() == 0)
    {
        StringList queued;
        g_errors->PeekErrors(queued);
        if (queued.empty())
        {
            // A failure whose text was never recorded still gets a box.
            ShowTextMessage(String::FromResource(15043).c_str(), nullptr, nullptr,
                            MB_OK | MB_ICONEXCLAMATION);
            return 0;
        }
    }
    return g_errors->ReportAndFlushErrors();
}

ErrorID ReportPendingErrorsKeep(ErrorID code)
{
    ReportGuard guard;
    if (!guard.Entered())
        return code;
    return g_errors.exists() ? g_errors->ReportErrors(false) : 0;
}

ErrorID ReportLastPendingError(ErrorID code)
{
    ReportGuard guard;
    if (!guard.Entered())
        return code;
    return g_errors.exists() ? g_errors->ReportAndFlushLastError() : 0;
}

void FlushPendingErrors()
{
    ReportGuard guard;
    if (guard.Entered() && g_errors.exists())
        g_errors->FlushErrors();
}

bool HasErrorStack()
{
    return g_errors.exists();
}

void ShowTextMessage(const wchar_t* text, const wchar_t* caption, HWND parent, UINT flags)
{
    bool noText = !text || !*text;
    bool noCaption = !caption || !*caption;
    if (noText && noCaption)
        return;
    if (parent)
        EnableWindow(parent, FALSE);
    HWND owner = parent ? parent : GetMainFrameWindow();
    ShowMessageBox(owner, text ? text : L"", noCaption ? nullptr : caption, flags);
    if (parent)
        EnableWindow(parent, TRUE);
}

void ShowMessageList(const StringList& texts, const wchar_t* title, HWND parent)
{
    std::wstring joined;
    for (const String& t : texts)
        joined += std::wstring(t.c_str()) + L"\r\n";
    if (joined.empty())
        return;
    ShowTextMessage(joined.c_str(), title, parent, MB_OK);
}

ErrorID ReportErrorsToUser(const String& title, const StringList& errors)
{
    HWND owner = FindTopAppWindow();
    if (errors.size() >= 2)
    {
        std::wstring text = std::wstring(title.c_str()) + L"\n" + String::FromResource(15044).c_str();
        if (ShowMessageBox(owner, text.c_str(), nullptr, MB_YESNO | MB_ICONEXCLAMATION) == IDYES)
            ShowMessageList(errors, String::FromResource(15045).c_str(), owner);
        return 0;
    }
    ShowMessageBox(owner, title.c_str(), nullptr, MB_OK | MB_ICONEXCLAMATION);
    return 0;
}
