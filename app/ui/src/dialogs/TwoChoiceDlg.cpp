#include <platform/controls/Button.h>
#include <ui/dialogs/TwoChoiceDlg.h>

TwoChoiceDlg::TwoChoiceDlg(CWnd* parent) : CSimpleDialog(kTemplateId, parent)
{
    RegisterCommandHandler(1005, 0, m_first.Bind(this, 0, &TwoChoiceDlg::OnFirstChoice));
    RegisterCommandHandler(1006, 0, m_second.Bind(this, 0, &TwoChoiceDlg::OnSecondChoice));
}

BOOL TwoChoiceDlg::OnInitDialog()
{
    InitDialogWithTitle(5711, 0, 0, 0);
    CString caption;
    caption.LoadString(5711);
    SetWindowText(caption.GetString());
    if (ShowCheckBox == 1)
    {
        CString text;
        text.LoadString(static_cast<UINT>(CheckBoxTextId));
        SetDlgItemText(1030, text.GetString());
    }
    else
        ShowControl(1030, FALSE);
    FitToScreen();
    FinishInitDialog();
    m_dwLastClickTick = GetMessageClockTicks();
    return TRUE;
}

void TwoChoiceDlg::OnFirstChoice()
{
    if (ShowCheckBox == 1 && IsDlgButtonChecked(1030) == BST_CHECKED)
        Checked = 1;
    EndDialog(IDOK);
}

void TwoChoiceDlg::OnSecondChoice()
{
    EndDialog(kSecondChoice);
}

BOOL TwoChoiceDlg::PreTranslateMessage(MSG* msg)
{
    if (msg != nullptr && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN && m_hWnd != nullptr)
    {
        HWND focus = ::GetFocus();
        const int id = focus != nullptr && ::GetParent(focus) == m_hWnd ? ::GetDlgCtrlID(focus) : 0;
        switch (id)
        {
        case IDCANCEL:
            CDialog::OnCancel();
            return TRUE;
        case 1005:
            OnFirstChoice();
            return TRUE;
        case 1006:
            OnSecondChoice();
            return TRUE;
        default:
            break;
        }
    }
    return CSimpleDialog::PreTranslateMessage(msg);
}
