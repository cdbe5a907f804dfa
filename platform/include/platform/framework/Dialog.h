#pragma once
// CDialog: a screen made from a dialog template, modal or modeless.
//
// DoModal makes the dialog over its owner (the top-level window of the
// parent given, else the main window), disables the owner, and runs a
// modal loop (CWnd::RunModalLoop) until EndDialog; the dialog is shown
// when the loop first goes idle, then hidden, the owner is enabled and
// activated again, the window destroyed, and EndDialog's result returned.
// Modal dialogs nest: a dialog opened from a modal dialog's handler runs
// its own loop inside the outer one; ending the outer dialog meanwhile
// takes effect when the inner one has ended. ContinueModal tells whether
// the loop goes on.
//
// Create and CreateIndirect make a modeless dialog (a child dialog when the
// template has WS_CHILD). The dialog's messages pass through its message
// map first; WM_INITDIALOG calls OnInitDialog (which shows the members in
// the controls with UpdateData(FALSE)); IDOK calls OnOK (which reads them
// back and ends the dialog when that succeeds) and IDCANCEL calls OnCancel.
// PreTranslateMessage gives key and mouse messages of the dialog's windows
// to the dialog manager (IsDialogMessage), so Tab, the arrows, Enter and
// Escape work.
#include <platform/framework/DialogManager.h>
#include <platform/framework/DialogTemplate.h>
#include <platform/framework/Wnd.h>

class CDialog : public CWnd
{
    DECLARE_DYNAMIC(CDialog)

public:
    CDialog();
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    // Modeless.
    using CWnd::Create;
    virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    virtual BOOL CreateIndirect(const DialogTemplate* lpDialogTemplate, CWnd* pParentWnd = nullptr);
    // Modal from a template made at run time.
    BOOL InitModalIndirect(const DialogTemplate* lpDialogTemplate, CWnd* pParentWnd = nullptr);
    // EndDialog's result; -1 when the dialog could not be made (no
    // template, a control that cannot be made) or the loop met WM_QUIT.
    virtual INT_PTR DoModal();
    void EndDialog(int nResult);

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();

    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL PreTranslateInput(MSG* pMsg);
    BOOL IsDialogMessage(MSG* pMsg);

    void GotoDlgCtrl(CWnd* pWndCtrl);
    void NextDlgCtrl() const;
    void PrevDlgCtrl() const;
    void SetDefID(UINT nID);
    DWORD GetDefID() const;
    void MapDialogRect(RECT* rect) const;

    UINT m_nIDTemplate = 0;
    const DialogTemplate* m_lpDialogTemplate = nullptr;
    CWnd* m_pParentWnd = nullptr;
    UINT m_nIDHelp = 0;

    LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

protected:
    // Makes the window from the template; TRUE when this object holds it.
    BOOL CreateDlgIndirect(const DialogTemplate* lpDialogTemplate, HWND hWndParent);
    // Lets a kind of dialog adjust its copy of the template before creation.
    virtual void PreCreateDialog(DialogTemplate& copy) { (void)copy; }
};
