#pragma once
// The screens' numeric field: the user's decimal and thousands separators,
// the commands 5004 and 5005 that take the focus without committing the
// value, the job's unit system at construction, input errors shown over
// the screen, and two check buttons that choose a direction.
#include <ui/controls/FieldErrorReporter.h>
#include <ui/controls/QXCorePrecisionEdit.h>

class CPrecisionEdit : public QXCorePrecisionEdit
{
    DECLARE_DYNAMIC(CPrecisionEdit)

public:
    CPrecisionEdit();

    // Kind 1 checks the first direction button, kind 2 the second; a pair
    // already so is left alone. Needs both buttons linked.
    void SetDirectionChoice(int kind);
    // 1 when the value type is 70 and the first button is unchecked, 2 when
    // it is not 70 and the second is unchecked, else -1.
    int GetRequiredDirection() const;
    void LinkDirectionButtons(CWnd* first, CWnd* second)
    {
        m_pDirection1 = first;
        m_pDirection2 = second;
    }

    // ---- Operations with the screen the field sits on ----
    // 1 when moving the focus to newFocus must validate the field: leaving
    // for another screen's main window, or (with bar-button validation on)
    // for a bar button, reported through toBar; the field itself remembers
    // its text the first time and validates later when the text changed.
    int NeedsValidation(CWnd* newFocus, int* toBar);
    // Writes a value into the field as if typed and lets the screen accept
    // or refuse it. With commit the screen is only told, with the field's
    // option; otherwise the previous text and changed mark are handed out
    // and put back when the screen refuses.
    void SetValueAndNotify(const CString& text, CString* savedText, int* savedMark, BOOL commit,
                           double value);
    // Kind 0 shows (on 1) or hides the control companionId on the screen;
    // kind 1 enables the field's companion when on is 1, kind 2 when not.
    void ShowOrEnableCompanion(UINT companionId, int on, int kind);
    // Non-zero while a field hands a value to its screen.
    static int FieldOperationActive();
    // Whether moving the focus to a bar button validates a field.
    static void SetBarButtonValidation(BOOL on);

    FieldErrorReporter m_reporter;
    int m_nOption = 0;
    int m_nLastAnswer = 0;
    int m_nRememberedMark = 0;
    CString m_strRemembered;
    // The separators differ from "." and ",".
    int m_nSeparatorsDiffer = 0;
    int m_nMetric = 0;
    void* m_pStationTable = nullptr;
    void* m_pPointRecord = nullptr;
    CWnd* m_pIndicator = nullptr;
    CWnd* m_pBarButton = nullptr;
    CWnd* m_pDirection1 = nullptr;
    CWnd* m_pDirection2 = nullptr;
};

// Reads the user's decimal and thousands separators; "." and "," (and FALSE)
// when either cannot be read. TRUE when they differ from those.
BOOL ReadLocaleSeparators(CString& decimal, CString& thousands);
