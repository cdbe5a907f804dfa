#pragma once
// The program's property sheet: an ordinary screen on template 214 that
// holds up to 19 pages in a page area under a row of tabs (control 1058),
// with bottom buttons (5000, 5001, 5004, 5005) shown by the sheet's type.
#include <map>
#include <memory>
#include <ui/framework/CSimpleDialog.h>
#include <ui/framework/CSimplePropertyPage.h>
#include <vector>

class CPropertySheetCE : public CSimpleDialog
{
    DECLARE_DYNCREATE(CPropertySheetCE)

public:
    static constexpr UINT kTemplateId = 214;
    static constexpr UINT kTabControlId = 1058;
    static constexpr int kMaxPages = 19;

    CPropertySheetCE();
    // Type 1, 3 and 4 are kept, any other is 2; tab option 1 or 0.
    CPropertySheetCE(const CString& caption, CWnd* parent, int type, int tabOption);
    ~CPropertySheetCE() override;

    // FALSE for a null page, a 20th page or a caption that is blank.
    BOOL AddPage(const CString& caption, CSimplePropertyPage* page, int value = 0, void* pointer = nullptr);
    BOOL AddPage(UINT captionId, CSimplePropertyPage* page, int value = 0, void* pointer = nullptr);
    // FALSE for an index outside 0 to the page count.
    BOOL InsertPage(int index, const CString& caption, CSimplePropertyPage* page);
    void Cleanup(BOOL destroyPages);
    void RefreshCaption(UINT stringId);
    BOOL InitSheet(int captionValue1, int captionValue2, int captionFlags);

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    // Moves to the next (1) or previous (255) page.
    int NavigatePages(int direction) override;
    void OnScreenDestroy() override { Cleanup(TRUE); }
    // Shows page index and hides the others; FALSE for an index outside the pages.
    BOOL SetActivePage(int index);
    int GetActiveIndex() const { return m_nActivePage; }
    int GetPageCount() const { return m_nPageCount; }
    CSimplePropertyPage* GetPage(int index) const;
    // Gives the focus to the first control of the active page that takes it,
    // else to the tabs.
    void FocusActivePage();

    std::vector<CSimplePropertyPage*> m_pages;
    // Page index (decimal text) -> control id (decimal text, optionally
    // followed by "|" and more): that control is widened to the page's edge.
    std::unique_ptr<std::map<CString, CString>> m_pWidenMap;
    std::unique_ptr<std::vector<int>> m_pPageValues;
    std::unique_ptr<std::vector<void*>> m_pPagePointers;
    std::vector<CString> m_captions;
    int m_nPageCount = 0;
    int m_nType = 2;
    int m_nInitialPage = -1;
    int m_nActivePage = 0;
    CString m_strSheetCaption;
    // Groups of four: page template id, control A, control B, shift mode.
    std::vector<int> m_controlShifts;
    int m_nTabOption = 0;
    int m_nDynamicSheet = 0;
    RECT m_rcFirstPage{0, 0, 0, 0};
    RECT m_rcPageArea{0, 0, 0, 0};
    int m_bSkipFocusOnce = 0;
    int m_bCleanedUp = 0;
    int m_nFocusMode = 1;
    unsigned char m_bMenuCommand = 0;

protected:
    void OnTabSelChanging(NMHDR* header, LRESULT* result);
    void OnTabSelChange(NMHDR* header, LRESULT* result);
    BOOL MoveAlongBottomButtons(UINT key, HWND focus);
    void ApplyControlWidening();

private:
    void Construct(const CString& caption, int type, int tabOption);
    NotifyCallback m_selChanging;
    NotifyCallback m_selChange;
};
