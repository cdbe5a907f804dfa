#pragma once
// The program's built-in calculator: a screen holding the calculator pages.
// Its pages leave the Escape key to it.
#include <ui/framework/CSimpleDialog.h>
#include <ui/framework/CSimplePropertyPage.h>
#include <vector>

class CPropertySheetCECalc : public CSimpleDialog
{
    DECLARE_DYNCREATE(CPropertySheetCECalc)

public:
    CPropertySheetCECalc();
    CPropertySheetCECalc(UINT templateId, CWnd* parent);

    // 0 for an index outside the pages; else the page shown first, 1.
    int SetStartPage(int index);
    void OnOK() override;
    void OnCancel() override;

    std::vector<CSimplePropertyPage*> m_pages;
    int m_nStartPage = 0;
    // 1 after OK, 0 after Cancel.
    int m_nResultWord = 0;
};

// The calculator's standard page.
class CalcWin : public CSimplePropertyPage
{
    DECLARE_DYNCREATE(CalcWin)

public:
    CalcWin();
    explicit CalcWin(UINT templateId);
};
