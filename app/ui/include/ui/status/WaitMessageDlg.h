#pragma once
// The "please wait" windows of long file operations (template 148): a
// message line (1020) and an optional second line (1021), no cancel
// button. ProgressPopup owns one for the length of an operation and keeps
// the main screen's bars disabled meanwhile.
#include <platform/framework/String.h>
#include <ui/framework/CSimpleDialog.h>

constexpr UINT IDD_WAIT_WINDOW = 148;

class WaitMessageDlg : public CSimpleDialog
{
public:
    explicit WaitMessageDlg(CWnd* owner);
    ~WaitMessageDlg() override;

    BOOL OnInitDialog() override;
    void OnScreenDestroy() override;
    void PostNcDestroy() override;
    virtual void OnShowWindow(BOOL show, UINT status);

    int m_nShowSecondControl = 0;
    CString m_strText;

    DECLARE_MESSAGE_MAP()
};

// True while a wait window or a status window exists.
bool IsBusyWindowShown();
void SetBusyWindowShown(bool shown);

// A wait window over the owner, sized to it (its width less 10 units, its
// template height and 50 units), the message line inset by 5 units. Null
// when it cannot be made.
WaitMessageDlg* CreateWaitWindow(CWnd* owner, HWND* textControl = nullptr);

// Shows or hides a modeless window; with disableOwner and SW_SHOW or
// SW_HIDE the owner is disabled while it shows.
void ShowModelessWindow(CWnd* window, int showCommand, bool disableOwner);

class ProgressPopup
{
public:
    static constexpr int kBarSlots = 6;

    ProgressPopup(CWnd* owner, UINT messageId, bool disableBars, bool fitToOwner);
    virtual ~ProgressPopup();
    ProgressPopup(const ProgressPopup&) = delete;
    ProgressPopup& operator=(const ProgressPopup&) = delete;

    void Show();
    void SetText(const CString& text);
    WaitMessageDlg* GetWindow() const { return m_pWindow; }

private:
    void RefreshBars();

    WaitMessageDlg* m_pWindow = nullptr;
    bool m_bDisableBars = false;
    HWND m_hTextControl = nullptr;
    CString m_strText;
    CWnd* m_pOwner = nullptr;
    bool m_bDisabledBar[kBarSlots] = {};
};
