#pragma once
// The property sheet of run-time pages. It records the pages it started
// with, lets its screen hide and show them while it runs, and puts the
// recorded pages back when its window goes. Page numbers count the pages
// of the start; positions count the pages in the sheet now.
#include <ui/sheet/CPropertySheetCE.h>

class CDynamicPropertySheetCE : public CPropertySheetCE
{
    DECLARE_DYNCREATE(CDynamicPropertySheetCE)

public:
    CDynamicPropertySheetCE();
    CDynamicPropertySheetCE(const CString& caption, CWnd* parent, int type, int option);

    BOOL OnInitDialog() override;
    void OnScreenDestroy() override;
    BOOL InitSheet(const CString& caption, int captionValue1, int captionValue2, int captionFlags);

    virtual BOOL HidePage(int page, int flag);
    virtual BOOL ShowPage(int page, int flag);
    virtual BOOL IsPageShown(int page) const;
    // The position of a shown page, -1 for a hidden or unknown one.
    virtual int GetShownPosition(int page) const;
    // Takes the page at position out of the sheet; FALSE outside the pages.
    virtual BOOL RemovePageAt(int position);

    std::vector<CString> m_savedCaptions;
    std::vector<CSimplePropertyPage*> m_savedPages;
    int m_nInitialPageCount = 0;
    unsigned m_nShownMask = 0;
};
