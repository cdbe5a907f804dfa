#pragma once
// The status window of blocking instrument commands (template 8000): a
// status line (1020), a progress bar (1109) and a cancel button (1005).
// The cancel button marks the window and asks the message pump for a
// cancel; the window stays open until its status report ends. The object
// deletes itself when its window is destroyed.
#include <ui/core/DialogCallbacks.h>
#include <ui/framework/CSimpleDialog.h>

constexpr UINT IDD_STATUS_WINDOW = 8000;
constexpr UINT IDC_STATUS_TEXT = 1020;
constexpr UINT IDC_STATUS_CANCEL = 1005;
constexpr UINT IDC_STATUS_PROGRESS = 1109;

class StatusWindowDlg : public CSimpleDialog
{
public:
    explicit StatusWindowDlg(CWnd* owner);
    ~StatusWindowDlg() override;

    BOOL OnInitDialog() override;
    void PostNcDestroy() override;
    void OnCancelButton();

    unsigned char m_bCancelled = 0;
    // True while a status window exists anywhere in the program.
    static bool IsStatusWindowPresent();

private:
    CommandCallback m_cancelHandler;
    HFONT m_hStatusFont = nullptr;
};
