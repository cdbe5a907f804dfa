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

    FieldErrorReporter m_reporter;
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
