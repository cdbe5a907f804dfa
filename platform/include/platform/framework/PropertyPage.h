#pragma once
// CPropertyPage: a dialog shown as one page of a property sheet.
//
// A page is a child dialog of the sheet (its template is made a control
// parent, so the sheet's Tab order runs through the page's controls and
// the page leaves the keyboard to the sheet). The sheet talks to the page
// with WM_NOTIFY property-sheet notifications, which the page answers
// through its virtual operations:
// - PSN_SETACTIVE: OnSetActive (the first time nothing more; later the
//   members are shown again with UpdateData(FALSE)); result 0 to accept,
//   -1 to refuse;
// - PSN_KILLACTIVE: OnKillActive (reads the members back); result FALSE
//   when the page may be left, TRUE when a value is wrong;
// - PSN_APPLY: OnApply (calls OnOK); PSNRET_NOERROR or
//   PSNRET_INVALID_NOCHANGEPAGE;
// - PSN_RESET: OnReset (calls OnCancel); PSN_QUERYCANCEL: OnQueryCancel;
// - PSN_WIZBACK, PSN_WIZNEXT, PSN_WIZFINISH: the wizard operations.
// The page's message map sees every notification first. SetModified tells
// the sheet that the page changed (PSM_CHANGED, PSM_UNCHANGED).
#include <platform/framework/Dialog.h>
#include <string>

struct PROPSHEETPAGE
{
    DWORD dwSize;
    DWORD dwFlags;
    HINSTANCE hInstance;
    UINT pszTemplate;                // template id
    const DialogTemplate* pResource; // with PSP_DLGINDIRECT
    UINT pszTitle;                   // caption text id, with PSP_USETITLE
    LPARAM lParam;
};
constexpr DWORD PSP_DEFAULT = 0x0000;
constexpr DWORD PSP_DLGINDIRECT = 0x0001;
constexpr DWORD PSP_USETITLE = 0x0008;

struct PSHNOTIFY
{
    NMHDR hdr;
    LPARAM lParam;
};

constexpr UINT PSN_FIRST = static_cast<UINT>(-200);
constexpr UINT PSN_SETACTIVE = PSN_FIRST - 0;
constexpr UINT PSN_KILLACTIVE = PSN_FIRST - 1;
constexpr UINT PSN_APPLY = PSN_FIRST - 2;
constexpr UINT PSN_RESET = PSN_FIRST - 3;
constexpr UINT PSN_HELP = PSN_FIRST - 5;
constexpr UINT PSN_WIZBACK = PSN_FIRST - 6;
constexpr UINT PSN_WIZNEXT = PSN_FIRST - 7;
constexpr UINT PSN_WIZFINISH = PSN_FIRST - 8;
constexpr UINT PSN_QUERYCANCEL = PSN_FIRST - 9;
constexpr LRESULT PSNRET_NOERROR = 0;
constexpr LRESULT PSNRET_INVALID = 1;
constexpr LRESULT PSNRET_INVALID_NOCHANGEPAGE = 2;
constexpr UINT PSM_CHANGED = WM_USER + 104;
constexpr UINT PSM_CANCELTOCLOSE = WM_USER + 107;
constexpr UINT PSM_UNCHANGED = WM_USER + 109;

class CPropertyPage : public CDialog
{
    DECLARE_DYNAMIC(CPropertyPage)

public:
    CPropertyPage();
    explicit CPropertyPage(UINT nIDTemplate, UINT nIDCaption = 0,
                           DWORD dwSize = static_cast<DWORD>(sizeof(PROPSHEETPAGE)));

    PROPSHEETPAGE m_psp{};
    std::wstring m_strCaption;
    BOOL m_bFirstSetActive = TRUE;

    virtual BOOL OnSetActive();
    virtual BOOL OnKillActive();
    void OnOK() override;
    void OnCancel() override;
    virtual BOOL OnApply();
    virtual void OnReset();
    virtual BOOL OnQueryCancel();
    virtual LRESULT OnWizardBack();
    virtual LRESULT OnWizardNext();
    virtual BOOL OnWizardFinish();

    void SetModified(BOOL bChanged = TRUE);
    void CancelToClose();

    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    void PreCreateDialog(DialogTemplate& copy) override;
};
