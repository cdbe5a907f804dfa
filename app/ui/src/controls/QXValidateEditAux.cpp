#include <platform/Locale.h>
#include <ui/controls/QXValidateEditAux.h>

IMPLEMENT_DYNAMIC(QXValidateEditAux, CEdit)

QXValidateEditAux::QXValidateEditAux()
{
    wchar_t date[8] = {};
    wchar_t time[8] = {};
    if (::GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDATE, date, 8) <= 0 ||
        ::GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STIME, time, 8) <= 0)
    {
        m_date_separator = L"/";
        m_time_separator = L":";
        m_nSeparatorsRead = 0;
        return;
    }
    m_date_separator = date;
    m_time_separator = time;
    m_nSeparatorsRead = 1;
}
