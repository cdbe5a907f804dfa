#include <platform/controls/ListBox.h>
#include <ui/raw/ListChoiceDlg.h>

ListChoiceDlg::ListChoiceDlg(CWnd* parent) : CSimpleDialog(kTemplate, parent) {}

BOOL ListChoiceDlg::OnInitDialog()
{
    CSimpleDialog::OnInitDialog();
    if (!m_Caption.empty())
        ::SetWindowTextW(m_hWnd, m_Caption.c_str());
    ::SetDlgItemTextW(m_hWnd, kPrompt, m_Prompt.c_str());
    const HWND list = ::GetDlgItem(m_hWnd, kList);
    for (const std::wstring& row : m_Rows)
        ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row.c_str()));
    return TRUE;
}

BOOL ListChoiceDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == IDOK)
    {
        const LRESULT selected = ::SendMessageW(::GetDlgItem(m_hWnd, kList), LB_GETCURSEL, 0, 0);
        m_Result = selected >= 0 ? static_cast<int>(selected) : -1;
        EndDialog(IDOK);
        return TRUE;
    }
    return CSimpleDialog::OnCommand(wParam, lParam);
}
