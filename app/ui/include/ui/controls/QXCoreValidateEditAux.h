#pragma once
// An edit field for times and dates: it tells its owner when it loses the
// focus (message 1542) and turns a bare run of digits into a time ("1230"
// becomes 12, the time separator, 30) or a date ("123199" becomes 12/31/99,
// month first). Only real times and dates are completed: minutes up to 59,
// hours up to 23 (24 only on the hour), days that exist in their month
// (29 February only in a leap year).
#include <platform/framework/Controls.h>
#include <platform/framework/String.h>

constexpr UINT WM_VALIDATE_EDIT_LEFT = 1542;

class QXCoreValidateEditAux : public CEdit
{
public:
    QXCoreValidateEditAux() = default;

    void OnLButtonDown(UINT flags, POINT point);
    BOOL OnSetFocusReflect();
    BOOL OnKillFocusReflect();
    // 1 with the completed text in out; 0 (out empty) when the field's text
    // is not a bare time or date.
    int CompleteTypedValue(CString& out);
    // The same on a text, for the field's text and for callers without a window.
    int CompleteText(const CString& text, CString& out) const;

    int m_notify_id = 0;
    CWnd* m_notify_target = nullptr;
    int m_value_kind = -1; // 0 time, 1 date, -1 neither
    int m_has_focus = 0;
    CString m_date_separator;
    CString m_time_separator;
    int m_complete_enabled = 0;

    DECLARE_MESSAGE_MAP()
};
