#include <basekit/String.h>
#include <platform/MessageBox.h>
#include <platform/framework/WinApp.h>
#include <ui/controls/FieldErrorReporter.h>

namespace
{
BOOL g_showingError = FALSE;
} // namespace

BOOL FieldErrorReporter::IsShowingError()
{
    return g_showingError;
}

void FieldErrorReporter::ShowError(BOOL useMainWindow, CWnd* screen, CWnd* field, const CString& text,
                                   const CString& caption, int selectionStart, int selectionEnd)
{
    (void)caption;
    CWnd* owner = (useMainWindow || screen == nullptr) ? AfxGetMainWnd() : screen;
    g_showingError = TRUE;
    CString title;
    title.LoadString(1370);
    ::MessageBoxW(owner != nullptr ? owner->GetSafeHwnd() : nullptr, text.GetString(), title.GetString(),
                  MB_OK | MB_ICONEXCLAMATION);
    g_showingError = FALSE;
    if (screen != nullptr && screen->GetSafeHwnd() != nullptr)
        screen->SetActiveWindow();
    if (field != nullptr && field->GetSafeHwnd() != nullptr)
    {
        field->SetFocus();
        field->SendMessage(EM_SETSEL, static_cast<WPARAM>(selectionStart), static_cast<LPARAM>(selectionEnd));
    }
}

void FieldErrorReporter::ReportEntryError(int reporterCode, void* reporterArgument, const String& message,
                                          const String& caption, int selectionStart, int selectionEnd)
{
    (void)reporterCode;
    ShowError(FALSE, static_cast<CWnd*>(reporterArgument), m_pOwner, CString(message.c_str()),
              CString(caption.c_str()), selectionStart, selectionEnd);
}
