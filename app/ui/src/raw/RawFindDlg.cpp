#include <basekit/String.h>
#include <core/raw/RawDataProcessor.h>
#include <core/raw/RawRecord.h>
#include <core/shell/ShellServices.h>
#include <platform/CheckedFormat.h>
#include <platform/controls/Button.h>
#include <platform/controls/ComboBox.h>
#include <platform/controls/Edit.h>
#include <platform/framework/DialogManager.h>
#include <ui/raw/AdvanceFocusOnEnter.h>
#include <ui/raw/RawFindDlg.h>

namespace
{
std::wstring Resource(unsigned id)
{
    return String::FromResource(id).c_str();
}

std::wstring Wide(const std::string& text)
{
    return String(text.c_str()).c_str();
}

std::string Narrow(const std::wstring& text)
{
    return String(text.c_str()).c_char_str();
}

// Where the field of a step begins in the record's file line.
std::size_t FieldStart(const std::string& line, int step)
{
    const auto after = [&line](std::initializer_list<const char*> codes) -> std::size_t
    {
        for (const char* code : codes)
            for (std::size_t at = line.find(code); at != std::string::npos; at = line.find(code, at + 1))
                if (at == 0 || line[at - 1] == ',')
                    return at + 2;
        return std::string::npos;
    };
    switch (step)
    {
    case 0:
        return line.compare(0, 2, "--") == 0 ? 2 : 0;
    case 1:
        return after({"PN", "OP"});
    case 2:
        return after({"BP", "FP"});
    default:
    {
        const std::size_t at = line.find(",--");
        return at == std::string::npos ? std::string::npos : at + 3;
    }
    }
}
} // namespace

RawFindDlg::RawFindDlg(RawDataProcessor* processor, std::vector<const RawRecord*> rows, int startRow,
                       CWnd* parent)
    : CSimpleDialog(kTemplate, parent), m_CurrentRow(startRow), m_Processor(processor),
      m_Rows(std::move(rows))
{
    m_State.m_Row = startRow;
}

BOOL RawFindDlg::OnInitDialog()
{
    CSimpleDialog::OnInitDialog();
    ::SetWindowTextW(m_hWnd, Resource(3566).c_str());
    const HWND scope = ::GetDlgItem(m_hWnd, kScope);
    for (const unsigned id : {3567u, 3568u, 4909u, 3569u})
        ::SendMessageW(scope, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Resource(id).c_str()));
    ::SendMessageW(scope, CB_SETCURSEL, static_cast<WPARAM>(m_Scope), 0);
    ::SetDlgItemTextW(m_hWnd, kFindText, m_FindText.c_str());
    ::CheckRadioButton(m_hWnd, kBackward, kForward, m_Direction == 1 ? kForward : kBackward);
    ::CheckDlgButton(m_hWnd, kWholeWord, m_WholeWord ? BST_CHECKED : BST_UNCHECKED);
    ::CheckDlgButton(m_hWnd, 1030, m_Check1030 ? BST_CHECKED : BST_UNCHECKED);
    ::SendMessageW(::GetDlgItem(m_hWnd, kRecordBox), EM_SETREADONLY, TRUE, 0);
    // Replacing is not offered.
    for (const int id : {1006, 1007, 1021, 1002})
        if (const HWND control = ::GetDlgItem(m_hWnd, id))
            ::ShowWindow(control, SW_HIDE);
    ShowRecord(m_CurrentRow, 3588);
    return TRUE;
}

std::wstring RawFindDlg::RecordLine(const RawRecord* record) const
{
    if (!record || !m_Processor)
        return {};
    std::string line = record->m_HasSource ? record->m_Line : m_Processor->FormatRecordText(record, false);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    return Wide(line);
}

void RawFindDlg::ShowRecord(int row, unsigned statusText)
{
    const int count = static_cast<int>(m_Rows.size());
    if (row >= 0 && row < count)
        ::SetDlgItemTextW(m_hWnd, kRecordBox, RecordLine(m_Rows[static_cast<std::size_t>(row)]).c_str());
    // Resource texts are formatted with checked arguments only.
    const std::wstring status =
        FormatArguments(Resource(statusText), {FormatArgument(row + 1), FormatArgument(count)});
    ::SetDlgItemTextW(m_hWnd, kStatus, status.c_str());
}

void RawFindDlg::ReadControls()
{
    wchar_t text[256] = L"";
    ::GetDlgItemTextW(m_hWnd, kFindText, text, 256);
    m_FindText = text;
    const LRESULT scope = ::SendMessageW(::GetDlgItem(m_hWnd, kScope), CB_GETCURSEL, 0, 0);
    m_Scope = scope >= 0 ? static_cast<int>(scope) : 3;
    m_Direction = ::IsDlgButtonChecked(m_hWnd, kBackward) == BST_CHECKED ? 0 : 1;
    m_WholeWord = ::IsDlgButtonChecked(m_hWnd, kWholeWord) == BST_CHECKED ? 1 : 0;
    m_Check1030 = ::IsDlgButtonChecked(m_hWnd, 1030) == BST_CHECKED ? 1 : 0;
}

void RawFindDlg::OnFindNext()
{
    m_Found = false;
    ReadControls();
    ::SetDlgItemTextW(m_hWnd, kStatus, L"");
    ::SetDlgItemTextW(m_hWnd, kRecordBox, Resource(1720).c_str());
    if (m_FindText.empty())
    {
        ::SetDlgItemTextW(m_hWnd, kRecordBox, Resource(3589).c_str());
        return;
    }
    m_LastSearched = m_FindText;
    const std::string text = Narrow(m_FindText);
    if (!FindNextInRows(m_Rows, m_State, text, m_Scope, m_Direction, m_WholeWord != 0))
    {
        ShellAlertSound(0);
        ::SetDlgItemTextW(m_hWnd, kRecordBox, Resource(1714).c_str());
        return;
    }
    m_Found = true;
    m_CurrentRow = m_State.m_Row;
    ShowRecord(m_CurrentRow, 3587);
    // The match is selected in the record line.
    const std::string line = Narrow(RecordLine(m_Rows[static_cast<std::size_t>(m_CurrentRow)]));
    const std::size_t start = FieldStart(line, m_State.m_MatchStep);
    const HWND box = ::GetDlgItem(m_hWnd, kRecordBox);
    ::SetFocus(box);
    if (start != std::string::npos)
    {
        const std::size_t from = start + static_cast<std::size_t>(m_State.m_Offset);
        ::SendMessageW(box, EM_SETSEL, from, static_cast<LPARAM>(from + text.size()));
    }
}

BOOL RawFindDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    if (id == kFindNext && code == BN_CLICKED)
    {
        OnFindNext();
        return TRUE;
    }
    if (id == kFindText && code == EN_KILLFOCUS)
    {
        wchar_t text[256] = L"";
        ::GetDlgItemTextW(m_hWnd, kFindText, text, 256);
        if (m_LastSearched != text)
            m_Found = false;
        return TRUE;
    }
    if ((id == kBackward || id == kForward) && code == BN_CLICKED)
    {
        m_Direction = id == kForward ? 1 : 0;
        return TRUE;
    }
    if (id == IDOK || id == IDCANCEL)
        ReadControls();
    return CSimpleDialog::OnCommand(wParam, lParam);
}

BOOL RawFindDlg::PreTranslateMessage(MSG* msg)
{
    if (AdvanceFocusOnEnter(this, msg, kForward) == 0)
    {
        const int id = ::GetDlgCtrlID(::GetFocus());
        ::PostMessageW(m_hWnd, WM_COMMAND, id == IDCANCEL ? IDCANCEL : IDOK, 0);
        return TRUE;
    }
    return CSimpleDialog::PreTranslateMessage(msg);
}
