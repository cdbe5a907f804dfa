#include <basekit/StringList.h>
#include <cstdio>
#include <platform/controls/Edit.h>
#include <ui/controls/QXCoreValidateEditAux.h>

BEGIN_MESSAGE_MAP(QXCoreValidateEditAux, CEdit)
ON_WM_LBUTTONDOWN()
ON_CONTROL_REFLECT_EX(EN_SETFOCUS, &QXCoreValidateEditAux::OnSetFocusReflect)
ON_CONTROL_REFLECT_EX(EN_KILLFOCUS, &QXCoreValidateEditAux::OnKillFocusReflect)
END_MESSAGE_MAP()

namespace
{
// A part is a number when it is a whole base-10 integer.
bool WholeNumber(const std::wstring& part, long& value)
{
    if (part.empty() || part.size() > 256)
        return false;
    std::string narrow;
    for (wchar_t ch : part)
    {
        if (ch < L'0' || ch > L'9')
            return false; // also keeps any other character away from the 8-bit test
        narrow += static_cast<char>(ch);
    }
    double number = 0;
    if (IsStringNumerical(narrow.c_str(), &number, 0) != 2)
        return false;
    value = static_cast<long>(number);
    return true;
}

int DaysInMonth(long month, long twoDigitYear)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && twoDigitYear % 4 == 0)
        return 29; // 00 stands for 2000, a leap year
    return days[month - 1];
}
} // namespace

void QXCoreValidateEditAux::OnLButtonDown(UINT flags, POINT point)
{
    m_has_focus = 1;
    CEdit::OnLButtonDown(flags, point);
}

BOOL QXCoreValidateEditAux::OnSetFocusReflect()
{
    m_has_focus = 1;
    return FALSE;
}

BOOL QXCoreValidateEditAux::OnKillFocusReflect()
{
    m_has_focus = 0;
    if (m_notify_target != nullptr && m_notify_target->GetSafeHwnd() != nullptr)
        m_notify_target->PostMessage(WM_VALIDATE_EDIT_LEFT, static_cast<WPARAM>(m_notify_id), 0);
    return FALSE;
}

int QXCoreValidateEditAux::CompleteTypedValue(CString& out)
{
    out.Empty();
    if (!m_complete_enabled || m_hWnd == nullptr)
        return 0;
    std::wstring text;
    GetWindowText(text);
    return CompleteText(CString(text), out);
}

int QXCoreValidateEditAux::CompleteText(const CString& value, CString& out) const
{
    out.Empty();
    if (!m_complete_enabled)
        return 0;
    const std::wstring& text = value.str();
    wchar_t buffer[64];
    if (m_value_kind == 0)
    {
        const std::wstring& sep = m_time_separator.str();
        if ((!sep.empty() && text.find(sep) != std::wstring::npos) || text.size() < 3)
            return 0;
        long minutes = 0, hours = 0;
        const std::wstring rest = text.substr(0, text.size() - 2);
        if (!WholeNumber(text.substr(text.size() - 2), minutes) || minutes > 59 || rest.size() >= 3 ||
            !WholeNumber(rest, hours) || hours > 24 || (hours == 24 && minutes != 0))
            return 0;
        std::swprintf(buffer, 64, L"%ld%ls%02ld", hours, sep.c_str(), minutes);
        out = buffer;
        return 1;
    }
    if (m_value_kind == 1)
    {
        const std::wstring& sep = m_date_separator.str();
        if ((!sep.empty() && text.find(sep) != std::wstring::npos) || text.size() < 3)
            return 0;
        long year = 0, day = 0, month = 0;
        const std::wstring rest = text.substr(0, text.size() - 2);
        if (!WholeNumber(text.substr(text.size() - 2), year) || year > 99 || rest.size() <= 2)
            return 0;
        const std::wstring monthText = rest.substr(0, rest.size() - 2);
        if (!WholeNumber(rest.substr(rest.size() - 2), day) || day < 1 || day > 31 || monthText.size() > 2 ||
            !WholeNumber(monthText, month) || month < 1 || month > 12 || day > DaysInMonth(month, year))
            return 0;
        std::swprintf(buffer, 64, L"%ld%ls%ld%ls%ld", month, sep.c_str(), day, sep.c_str(), year);
        out = buffer;
        return 1;
    }
    return 0;
}
