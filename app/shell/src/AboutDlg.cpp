#include <basekit/String.h>
#include <platform/MessageBox.h>
#include <shell/AboutDlg.h>
#include <shell/LanguageDlg.h>
#include <shell/ZyvantMessageBox.h>

namespace
{
constexpr UINT kResetCommand = 33155;
constexpr UINT kLanguageButton = 1006;
constexpr UINT kInfoButton = 1008;
constexpr UINT kResetButton = 1059;
} // namespace

AboutDlg::AboutDlg(CWnd* parent) : CSimpleDialog(100, parent) {}

BOOL AboutDlg::OnInitDialog()
{
    m_information = String::FromResource(710).c_str();
    CSimpleDialog::InitDialogWithTitle(706);
    SetDlgItemTextW(m_hWnd, 1020, m_productLine.c_str());
    SetDlgItemTextW(m_hWnd, 1023, m_information.c_str());
    SetDlgItemTextW(m_hWnd, 1063, m_further.c_str());
    SetDlgItemTextW(m_hWnd, kResetButton, String::FromResource(3945).c_str());
    FinishInitDialog();
    return TRUE;
}

int AboutDlg::OnCommandHook(UINT id)
{
    switch (id)
    {
    case kLanguageButton:
        ShowLanguageDialog(this);
        return 1;
    case kInfoButton:
        ShowMessageBox(m_hWnd, String::FromResource(15317).c_str(), String::FromResource(15318).c_str(),
                       MB_OK);
        return 1;
    case kResetButton:
    case kResetCommand:
        ConfirmSettingsReset(this);
        EndDialog(IDCANCEL);
        return 1;
    default:
        return 0;
    }
}

BOOL AboutDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (OnCommandHook(LOWORD(wParam)))
        return TRUE;
    return CSimpleDialog::OnCommand(wParam, lParam);
}

bool ConfirmSettingsReset(CWnd* screen)
{
    HWND owner = screen ? screen->m_hWnd : nullptr;
    String caption = String::FromResource(1370);
    if (ShowMessageBox(owner, String::FromResource(11185).c_str(), caption.c_str(), 260) != IDYES)
        return false;
    if (owner)
        ::SetActiveWindow(owner);
    if (ShowMessageBox(owner, String::FromResource(11186).c_str(), caption.c_str(), 260) != IDYES)
        return false;
    // The settings belong to the open job; the main view that holds it is
    // not part of this build, so there is nothing open to reset.
    return true;
}
