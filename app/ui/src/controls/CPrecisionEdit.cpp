#include <core/util/DisplayFormatting.h>
#include <platform/Locale.h>
#include <platform/controls/Button.h>
#include <ui/controls/CPrecisionEdit.h>

IMPLEMENT_DYNAMIC(CPrecisionEdit, CEdit)

BOOL ReadLocaleSeparators(CString& decimal, CString& thousands)
{
    wchar_t decimalText[8] = {};
    wchar_t thousandsText[8] = {};
    if (::GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, decimalText, 8) <= 0 ||
        ::GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, thousandsText, 8) <= 0)
    {
        decimal = L".";
        thousands = L",";
        return FALSE;
    }
    decimal = decimalText;
    thousands = thousandsText;
    return (decimal != CString(L".") || thousands != CString(L",")) ? TRUE : FALSE;
}

CPrecisionEdit::CPrecisionEdit() : m_reporter(this)
{
    m_entryHandler = &m_reporter;
    m_nSeparatorsDiffer = ReadLocaleSeparators(m_decimalSymbol, m_thousandsSymbol);
    m_mapSymbols = m_nSeparatorsDiffer;
    m_fixedExemptIds = L"5004,5005";
    m_exemptIds = m_fixedExemptIds;
    m_nMetric = DisplayUnitSystem();
}

void CPrecisionEdit::SetDirectionChoice(int kind)
{
    if (m_pDirection1 == nullptr || m_pDirection2 == nullptr || !::IsWindow(m_pDirection1->GetSafeHwnd()) ||
        !::IsWindow(m_pDirection2->GetSafeHwnd()) || (kind != 1 && kind != 2))
        return;
    CWnd* on = kind == 1 ? m_pDirection1 : m_pDirection2;
    CWnd* off = kind == 1 ? m_pDirection2 : m_pDirection1;
    if (on->SendMessage(BM_GETCHECK) == BST_CHECKED && off->SendMessage(BM_GETCHECK) != BST_CHECKED)
        return;
    on->SendMessage(BM_SETCHECK, BST_CHECKED);
    off->SendMessage(BM_SETCHECK, BST_UNCHECKED);
}

int CPrecisionEdit::GetRequiredDirection() const
{
    if (m_pDirection1 == nullptr || m_pDirection2 == nullptr || !::IsWindow(m_pDirection1->GetSafeHwnd()) ||
        !::IsWindow(m_pDirection2->GetSafeHwnd()))
        return -1;
    if (m_valueType == 70 && m_pDirection1->SendMessage(BM_GETCHECK) != BST_CHECKED)
        return 1;
    if (m_valueType != 70 && m_pDirection2->SendMessage(BM_GETCHECK) != BST_CHECKED)
        return 2;
    return -1;
}
