#include <basekit/String.h>
#include <platform/MessageBox.h>
#include <platform/controls/Edit.h>
#include <platform/framework/DialogManager.h>
#include <ui/raw/PointIdDlg.h>

namespace
{
std::wstring FieldText(HWND dialog, int id)
{
    wchar_t text[512] = L"";
    ::GetDlgItemTextW(dialog, id, text, 512);
    return text;
}
} // namespace

PointIdDlg::PointIdDlg(CWnd* parent) : CSimpleDialog(kTemplate, parent) {}

BOOL PointIdDlg::OnInitDialog()
{
    CSimpleDialog::OnInitDialog();
    if (m_PromptText != 0)
        ::SetDlgItemTextW(m_hWnd, kPrompt, String::FromResource(m_PromptText).c_str());
    ::SetDlgItemTextW(m_hWnd, kId, m_Id.c_str());
    ::SetDlgItemTextW(m_hWnd, kDescription, m_Description.c_str());
    ::SetFocus(::GetDlgItem(m_hWnd, kId));
    ::SendMessageW(::GetDlgItem(m_hWnd, kId), EM_SETSEL, 0, -1);
    return FALSE;
}

BOOL PointIdDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == IDOK || LOWORD(wParam) == 5013)
    {
        const std::wstring id = FieldText(m_hWnd, kId);
        // A point id may not hold the separators of point lists.
        if (id.find_first_not_of(L" \t") == std::wstring::npos ||
            id.find_first_of(L",-") != std::wstring::npos)
        {
            ::MessageBoxW(m_hWnd, String::FromResource(2541).c_str(), nullptr, MB_OK | MB_ICONEXCLAMATION);
            ::SetFocus(::GetDlgItem(m_hWnd, kId));
            return TRUE;
        }
        m_Id = id;
        m_Description = FieldText(m_hWnd, kDescription);
        EndDialog(IDOK);
        return TRUE;
    }
    return CSimpleDialog::OnCommand(wParam, lParam);
}

bool PromptPointIdAndDescription(CWnd* parent, unsigned promptText, std::string& id, std::string& description)
{
    PointIdDlg dialog(parent);
    dialog.m_PromptText = promptText;
    dialog.m_Id = String(id.c_str()).c_str();
    dialog.m_Description = String(description.c_str()).c_str();
    if (dialog.DoModal() != IDOK)
        return false;
    id = String(dialog.m_Id.c_str()).c_char_str();
    description = String(dialog.m_Description.c_str()).c_char_str();
    return true;
}
