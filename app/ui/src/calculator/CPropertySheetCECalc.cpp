#include <ui/calculator/CPropertySheetCECalc.h>

IMPLEMENT_DYNCREATE(CPropertySheetCECalc, CSimpleDialog)
IMPLEMENT_DYNCREATE(CalcWin, CSimplePropertyPage)

CPropertySheetCECalc::CPropertySheetCECalc() : CSimpleDialog() {}

CPropertySheetCECalc::CPropertySheetCECalc(UINT templateId, CWnd* parent) : CSimpleDialog(templateId, parent)
{
}

int CPropertySheetCECalc::SetStartPage(int index)
{
    if (index < 0 || index >= static_cast<int>(m_pages.size()))
        return 0;
    m_nStartPage = index;
    return 1;
}

void CPropertySheetCECalc::OnOK()
{
    m_nResultWord = 1;
    CDialog::OnOK();
}

void CPropertySheetCECalc::OnCancel()
{
    m_nResultWord = 0;
    CDialog::OnCancel();
}

CalcWin::CalcWin() : CSimplePropertyPage() {}

CalcWin::CalcWin(UINT templateId) : CSimplePropertyPage(templateId, 0) {}
