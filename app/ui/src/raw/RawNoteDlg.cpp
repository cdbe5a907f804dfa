#include <basekit/String.h>
#include <core/raw/RawRecord.h>
#include <platform/MessageBox.h>
#include <platform/framework/DialogManager.h>
#include <ui/raw/AdvanceFocusOnEnter.h>
#include <ui/raw/RawNoteDlg.h>

namespace
{
std::wstring Resource(unsigned id)
{
    return String::FromResource(id).c_str();
}

std::wstring FieldText(HWND dialog, int id)
{
    wchar_t text[512] = L"";
    ::GetDlgItemTextW(dialog, id, text, 512);
    return text;
}

bool StartsWith(const std::wstring& text, const wchar_t* prefix)
{
    return text.rfind(prefix, 0) == 0;
}
} // namespace

RawNoteDlg::RawNoteDlg(RawRecord* edited, RawRecord* selected, int presetMode, CWnd* parent)
    : CSimpleDialog(kTemplate, parent), m_Mode(presetMode), m_Edited(edited), m_Selected(selected)
{
}

BOOL RawNoteDlg::OnInitDialog()
{
    CSimpleDialog::OnInitDialog();
    const bool editing = m_Edited && m_Edited == m_Selected;
    if (editing && m_Edited->m_Note)
        m_Line = String(m_Edited->m_Note->m_Text.c_str()).c_str();
    const bool preset = m_Mode == 3;
    if (StartsWith(m_Line, L"AT,TN"))
        m_Mode = 1;
    else if (StartsWith(m_Line, L"FC,PN"))
        m_Mode = 2;
    else if (StartsWith(m_Line, L"--JA") || preset)
        m_Mode = 3;
    else
        m_Mode = 0;
    if (m_Mode == 1 || m_Mode == 2)
    {
        const std::wstring rest = m_Line.size() > 5 ? m_Line.substr(5) : std::wstring();
        const std::size_t comma = rest.find(L',');
        m_Name = rest.substr(0, comma);
        if (comma != std::wstring::npos)
        {
            m_Value = rest.substr(comma + 1);
            if (StartsWith(m_Value, m_Mode == 1 ? L"TV" : L"FN"))
                m_Value = m_Value.substr(2);
        }
    }
    else if (m_Mode == 3 && m_Line.size() >= 4)
    {
        const std::wstring rest = m_Line.substr(4);
        const std::size_t colon = rest.find(L':');
        m_Name = rest.substr(0, colon);
        m_Value = colon == std::wstring::npos ? std::wstring() : rest.substr(colon + 1);
    }
    static const unsigned kCaptions[] = {3563, 2519, 2518, 2609};
    ::SetWindowTextW(m_hWnd, (Resource(editing ? 3596 : 3595) + L" " + Resource(kCaptions[m_Mode])).c_str());
    ::SetDlgItemTextW(m_hWnd, kLine, m_Line.c_str());
    ::SetDlgItemTextW(m_hWnd, kName, m_Name.c_str());
    ::SetDlgItemTextW(m_hWnd, kValue, m_Value.c_str());
    const bool fields = m_Mode != 0;
    for (const int id : {int(kNameLabel), int(kName), int(kValueLabel), int(kValue)})
        ::ShowWindow(::GetDlgItem(m_hWnd, id), fields ? SW_SHOW : SW_HIDE);
    for (const int id : {int(kLineLabel), int(kLine)})
        ::ShowWindow(::GetDlgItem(m_hWnd, id), fields ? SW_HIDE : SW_SHOW);
    // The name of an existing job attribute is kept.
    if (m_Mode == 3 && !preset)
        ::EnableWindow(::GetDlgItem(m_hWnd, kName), FALSE);
    m_Opening = fields ? BuildLine() : m_Line;
    ::SetFocus(::GetDlgItem(m_hWnd, fields && !(m_Mode == 3 && !preset) ? kName : (fields ? kValue : kLine)));
    return FALSE;
}

std::wstring RawNoteDlg::BuildLine() const
{
    switch (m_Mode)
    {
    case 1:
        return L"AT,TN" + m_Name + L",TV" + m_Value;
    case 2:
        return L"FC,PN" + m_Name + L",FN" + m_Value;
    case 3:
        return L"--JA" + m_Name + L":" + m_Value;
    default:
        return m_Line;
    }
}

void RawNoteDlg::OnAccept()
{
    if (m_Mode == 0)
        m_Line = FieldText(m_hWnd, kLine);
    else
    {
        m_Name = FieldText(m_hWnd, kName);
        m_Value = FieldText(m_hWnd, kValue);
        m_Line = BuildLine();
    }
    if (m_Line == m_Opening)
    {
        ::MessageBoxW(m_hWnd, Resource(3600).c_str(), Resource(140).c_str(), MB_OK | MB_ICONEXCLAMATION);
        EndDialog(IDCANCEL);
        return;
    }
    if (!m_Line.empty() && m_Line.back() == L'\n')
        m_Line.pop_back();
    // A line break would make a record of its own in the file.
    for (wchar_t& c : m_Line)
        if (c == L'\n' || c == L'\r')
            c = L' ';
    if (m_Line.empty())
    {
        ::MessageBoxW(m_hWnd, Resource(2541).c_str(), Resource(140).c_str(), MB_OK | MB_ICONEXCLAMATION);
        ::SetFocus(::GetDlgItem(m_hWnd, kLine));
        return;
    }
    if (m_Edited)
    {
        if (!m_Edited->m_Note)
            m_Edited->m_Note = std::make_unique<RawNote>();
        m_Edited->m_Note->m_Text = String(m_Line.c_str()).c_char_str();
        m_Edited->m_Modified = true;
    }
    EndDialog(IDOK);
}

BOOL RawNoteDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == IDOK || LOWORD(wParam) == 5013)
    {
        OnAccept();
        return TRUE;
    }
    return CSimpleDialog::OnCommand(wParam, lParam);
}

BOOL RawNoteDlg::PreTranslateMessage(MSG* msg)
{
    const int last = (m_Mode == 1 || m_Mode == 2) ? kValue : kLine;
    if (AdvanceFocusOnEnter(this, msg, last) == 0)
    {
        if (::GetDlgCtrlID(::GetFocus()) == IDCANCEL)
            EndDialog(IDCANCEL);
        else
            OnAccept();
        return TRUE;
    }
    return CSimpleDialog::PreTranslateMessage(msg);
}
