#pragma once
// Shows a value field's input error over its screen and puts the user back
// in the field with the faulty part selected. While any field of the
// program shows such a message, IsShowingError answers true.
#include <ui/controls/QXCorePrecisionEdit.h>

class FieldErrorReporter : public PrecisionEntryHandler
{
public:
    explicit FieldErrorReporter(CWnd* owner = nullptr) : m_pOwner(owner) {}

    static BOOL IsShowingError();
    // The message box is owned by the main window with useMainWindow or
    // without a screen, else by the screen; the caption is text 1370.
    void ShowError(BOOL useMainWindow, CWnd* screen, CWnd* field, const CString& text, const CString& caption,
                   int selectionStart, int selectionEnd);

    void ReportEntryError(int reporterCode, void* reporterArgument, const String& message,
                          const String& caption, int selectionStart, int selectionEnd) override;
    int OnEnterKey(MSG* msg) override
    {
        (void)msg;
        return 0;
    }

    CWnd* m_pOwner;
};
