#include <algorithm>
#include <basekit/String.h>
#include <cwctype>
#include <platform/MessageBox.h>
#include <platform/framework/DialogManager.h>
#include <ui/raw/TwoValueEntryDlg.h>

namespace
{
std::wstring Resource(unsigned id)
{
    return String::FromResource(id).c_str();
}

std::wstring TrimUpper(std::wstring text)
{
    const std::size_t first = text.find_first_not_of(L" \t");
    const std::size_t last = text.find_last_not_of(L" \t");
    text = first == std::wstring::npos ? std::wstring() : text.substr(first, last - first + 1);
    std::transform(text.begin(), text.end(), text.begin(), [](wchar_t c) { return std::towupper(c); });
    return text;
}

std::wstring FieldText(HWND dialog, int id)
{
    wchar_t text[256] = L"";
    ::GetDlgItemTextW(dialog, id, text, 256);
    return text;
}
} // namespace

TwoValueEntryDlg::TwoValueEntryDlg(std::wstring firstLabel, std::wstring first, std::wstring secondLabel,
                                   std::wstring second, std::wstring caption, CWnd* parent)
    : CSimpleDialog(kTemplate, parent), m_FirstLabel(std::move(firstLabel)), m_First(std::move(first)),
      m_SecondLabel(std::move(secondLabel)), m_Second(std::move(second)), m_Caption(std::move(caption))
{
}

BOOL TwoValueEntryDlg::OnInitDialog()
{
    CSimpleDialog::OnInitDialog();
    ::SetWindowTextW(m_hWnd, m_Caption.c_str());
    ::SetDlgItemTextW(m_hWnd, kFirstLabel, m_FirstLabel.c_str());
    ::SetDlgItemTextW(m_hWnd, kFirst, m_First.c_str());
    ::SetDlgItemTextW(m_hWnd, kSecondLabel, m_SecondLabel.c_str());
    ::SetDlgItemTextW(m_hWnd, kSecond, m_Second.c_str());
    if (m_EntryKind == 2)
        ::ShowWindow(::GetDlgItem(m_hWnd, kSave), SW_HIDE);
    else
    {
        ::SetDlgItemTextW(m_hWnd, kSave, Resource(m_EntryKind == 0 ? 2789 : 2790).c_str());
        ::ShowWindow(::GetDlgItem(m_hWnd, kSecondLabel), SW_HIDE);
        ::ShowWindow(::GetDlgItem(m_hWnd, kSecond), SW_HIDE);
    }
    ::SetFocus(::GetDlgItem(m_hWnd, kFirst));
    return FALSE;
}

void TwoValueEntryDlg::OnAccept()
{
    if (!m_Validate)
    {
        m_First = FieldText(m_hWnd, kFirst);
        m_Second = FieldText(m_hWnd, kSecond);
        EndDialog(IDOK);
        return;
    }
    const std::wstring first = TrimUpper(FieldText(m_hWnd, kFirst));
    const std::wstring second = TrimUpper(FieldText(m_hWnd, kSecond));
    const auto refuse = [this](unsigned text, int field)
    {
        ::MessageBoxW(m_hWnd, Resource(text).c_str(), nullptr, MB_OK | MB_ICONEXCLAMATION);
        ::SetFocus(::GetDlgItem(m_hWnd, field));
    };
    if (first.empty())
        return refuse(9898, kFirst);
    if (m_EntryKind == 2)
    {
        if (second.empty())
            return refuse(9899, kSecond);
        if (first == second)
            return refuse(2541, kSecond);
        m_Second = second;
    }
    m_First = first;
    EndDialog(IDOK);
}

BOOL TwoValueEntryDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    switch (LOWORD(wParam))
    {
    case IDOK:
    case 5013:
        OnAccept();
        return TRUE;
    case kSave:
        m_First = FieldText(m_hWnd, kFirst);
        ::SetFocus(::GetDlgItem(m_hWnd, kFirst));
        return TRUE;
    default:
        return CSimpleDialog::OnCommand(wParam, lParam);
    }
}

BOOL TwoValueEntryDlg::PreTranslateMessage(MSG* msg)
{
    if (msg && msg->message == WM_KEYDOWN)
    {
        const int focus = ::GetDlgCtrlID(::GetFocus());
        const bool two = m_EntryKind == 2;
        switch (msg->wParam)
        {
        case VK_RETURN:
            if (focus == kFirst && two)
                ::SetFocus(::GetDlgItem(m_hWnd, kSecond));
            else if (focus == kFirst || focus == kSecond)
                OnAccept();
            else
                break;
            return TRUE;
        case VK_UP:
            if (focus == kFirst || focus == kSecond)
            {
                ::SetFocus(::GetDlgItem(m_hWnd, focus == kFirst ? IDCANCEL : kFirst));
                return TRUE;
            }
            break;
        case VK_DOWN:
            if (focus == kFirst || focus == kSecond)
            {
                const HWND next =
                    (focus == kFirst && two) ? ::GetDlgItem(m_hWnd, kSecond) : ::GetDlgItem(m_hWnd, 5013);
                ::SetFocus(next ? next : ::GetDlgItem(m_hWnd, IDOK));
                return TRUE;
            }
            break;
        default:
            break;
        }
    }
    return CSimpleDialog::PreTranslateMessage(msg);
}
