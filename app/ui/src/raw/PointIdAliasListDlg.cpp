#include <basekit/String.h>
#include <core/job/Job.h>
#include <platform/Folders.h>
#include <platform/MessageBox.h>
#include <platform/controls/CommonControls.h>
#include <platform/controls/ListView.h>
#include <platform/framework/DialogManager.h>
#include <strings.h>
#include <ui/raw/PointIdAliasListDlg.h>
#include <ui/raw/TwoValueEntryDlg.h>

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

bool Same(const std::string& a, const std::string& b)
{
    return strcasecmp(a.c_str(), b.c_str()) == 0;
}

std::string ProgramFile(const char* name)
{
    std::string folder = Folders::DataRoot();
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder + name;
}
} // namespace

PointIdAliasListDlg::PointIdAliasListDlg(PointIdAliasList& list, int mode, CWnd* parent)
    : CSimpleDialog(kTemplate, parent), m_ProgramAliasFile(ProgramFile("pidaliases.ini")), m_List(list),
      m_Mode(mode)
{
}

BOOL PointIdAliasListDlg::OnInitDialog()
{
    CSimpleDialog::OnInitDialog();
    ::SetWindowTextW(m_hWnd, Resource(m_Mode == 1 ? 9924 : 9894).c_str());
    m_Rows.Attach(::GetDlgItem(m_hWnd, kList));
    m_Rows.InsertColumn(0, Resource(m_Mode == 1 ? 5064 : 9895).c_str(), LVCFMT_LEFT, 80);
    m_Rows.InsertColumn(1, Resource(m_Mode == 1 ? 1864 : 9896).c_str(), LVCFMT_LEFT, 80);
    if (m_Mode == 1)
    {
        ::ShowWindow(::GetDlgItem(m_hWnd, 1020), SW_HIDE);
        ::ShowWindow(::GetDlgItem(m_hWnd, kFixedText), SW_HIDE);
        ::CheckDlgButton(m_hWnd, kStorePt, m_IsStorePt == 1 ? BST_CHECKED : BST_UNCHECKED);
    }
    else
    {
        ::SetDlgItemTextW(m_hWnd, kFixedText, m_FixedText.c_str());
        for (const int id : {int(kStorePt), int(kImport), int(kDeleteAll)})
            ::ShowWindow(::GetDlgItem(m_hWnd, id), SW_HIDE);
    }
    Fill(-2);
    ::SetFocus(::GetDlgItem(m_hWnd, kAdd));
    return FALSE;
}

void PointIdAliasListDlg::Fill(int select)
{
    m_Rows.DeleteAllItems();
    int row = 0;
    for (const PointIdAlias& pair : m_List.Pairs())
    {
        if (pair.m_Alias.empty() || pair.m_Replacement.empty())
            continue;
        m_Rows.InsertItem(row, Wide(pair.m_Alias).c_str());
        m_Rows.SetItemText(row, 1, Wide(pair.m_Replacement).c_str());
        ++row;
    }
    // -2: the last row.
    const int chosen = select == -2 ? row - 1 : std::min(select, row - 1);
    if (chosen >= 0)
        m_Rows.SetItemState(chosen, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

int PointIdAliasListDlg::SelectedRow() const
{
    return m_Rows.GetNextItem(-1, LVNI_SELECTED);
}

int PointIdAliasListDlg::FindPair(const std::string& first, const std::string& second) const
{
    if (m_Mode == 0)
        return m_List.Find(first);
    const int given = m_List.FindPair(first, std::string());
    if (given >= 0)
        return given;
    // A pair also matches the other way round.
    const auto& pairs = m_List.Pairs();
    for (std::size_t i = 0; i < pairs.size(); ++i)
        if (Same(pairs[i].m_Alias, second) && Same(pairs[i].m_Replacement, first))
            return static_cast<int>(i);
    return -1;
}

void PointIdAliasListDlg::AddOrEdit(bool edit, bool fromList)
{
    const int row = SelectedRow();
    if (edit && row < 0)
    {
        ::MessageBoxW(m_hWnd, Resource(5878).c_str(), Resource(1370).c_str(), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    std::wstring first;
    std::wstring second;
    if (edit)
    {
        first = m_Rows.GetItemText(row, 0).GetString();
        second = m_Rows.GetItemText(row, 1).GetString();
    }
    const bool alias = m_Mode == 1;
    TwoValueEntryDlg entry(Resource(alias ? 5064 : 9895), first, Resource(alias ? 1864 : 9896), second,
                           Resource(alias ? 9925 : 9897), this);
    entry.m_EntryKind = 2;
    entry.m_Validate = true;
    if (entry.DoModal() != IDOK)
        return;
    if (edit)
    {
        const std::string oldFirst = Narrow(first);
        const int held = alias ? m_List.FindPair(oldFirst, Narrow(second)) : m_List.Find(oldFirst);
        if (held >= 0)
        {
            m_List.Remove(held);
            m_Changed = true;
        }
    }
    const std::string newFirst = Narrow(entry.m_First);
    const std::string newSecond = Narrow(entry.m_Second);
    const int found = FindPair(newFirst, newSecond);
    if (found < 0)
    {
        m_List.Add(newFirst, newSecond);
        m_Changed = true;
        Fill(-2);
    }
    else
    {
        const PointIdAlias& held = m_List.Pairs()[static_cast<std::size_t>(found)];
        const bool sameSecond = alias ? (Same(held.m_Alias, newFirst) ? Same(held.m_Replacement, newSecond)
                                                                      : Same(held.m_Alias, newSecond))
                                      : Same(held.m_Replacement, newSecond);
        if (sameSecond && Same(held.m_Alias, newFirst))
            ::MessageBoxW(m_hWnd, Resource(alias ? 9926 : 9900).c_str(), nullptr, MB_OK | MB_ICONEXCLAMATION);
        else if (::MessageBoxW(m_hWnd, Resource(alias ? 9927 : 9901).c_str(), Resource(1370).c_str(),
                               MB_YESNO) == IDYES)
        {
            m_List.Replace(found, newFirst, newSecond);
            m_Changed = true;
        }
        Fill(-2);
    }
    ::SetFocus(::GetDlgItem(m_hWnd, fromList ? int(kList) : (edit ? int(kEdit) : int(kAdd))));
}

void PointIdAliasListDlg::OnDelete()
{
    const int row = SelectedRow();
    if (row < 0)
    {
        ::MessageBoxW(m_hWnd, Resource(5878).c_str(), Resource(1370).c_str(), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    const std::string first = Narrow(m_Rows.GetItemText(row, 0).GetString());
    const std::string second = Narrow(m_Rows.GetItemText(row, 1).GetString());
    const int held = m_Mode == 1 ? m_List.FindPair(first, second) : m_List.Find(first);
    if (held >= 0)
        m_List.Remove(held);
    m_Changed = true;
    Fill(row);
}

void PointIdAliasListDlg::OnDeleteAll()
{
    if (m_List.Pairs().empty())
    {
        ::MessageBoxW(m_hWnd, Resource(9930).c_str(), Resource(1370).c_str(), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (::MessageBoxW(m_hWnd, Resource(9929).c_str(), Resource(1370).c_str(), MB_YESNO) == IDYES)
    {
        m_List.Clear();
        m_Rows.DeleteAllItems();
        m_Changed = true;
        ::SetFocus(::GetDlgItem(m_hWnd, kAdd));
    }
    else
        ::SetFocus(::GetDlgItem(m_hWnd, kImport));
}

void PointIdAliasListDlg::OnImport()
{
    PointIdAliasList loaded;
    loaded.Load(m_ProgramAliasFile, nullptr, nullptr, 1);
    if (loaded.Pairs().empty())
    {
        ::MessageBoxW(m_hWnd, Resource(9931).c_str(), Resource(1370).c_str(), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    for (const PointIdAlias& pair : loaded.Pairs())
    {
        const int held = FindPair(pair.m_Alias, pair.m_Replacement);
        if (held < 0)
            m_List.Add(pair.m_Alias, pair.m_Replacement);
        else
        {
            const PointIdAlias& old = m_List.Pairs()[static_cast<std::size_t>(held)];
            if (old.m_Replacement.empty() || !Same(old.m_Replacement, pair.m_Replacement))
                m_List.Replace(held, pair.m_Alias, pair.m_Replacement);
        }
    }
    m_Changed = true;
    Fill(-2);
    ::MessageBoxW(m_hWnd, Resource(9932).c_str(), Resource(1370).c_str(), MB_OK | MB_ICONEXCLAMATION);
}

BOOL PointIdAliasListDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    switch (LOWORD(wParam))
    {
    case kAdd:
        AddOrEdit(false, false);
        return TRUE;
    case kEdit:
        AddOrEdit(true, false);
        return TRUE;
    case kDelete:
        OnDelete();
        return TRUE;
    case kDeleteAll:
        if (m_Mode == 1)
            OnDeleteAll();
        return TRUE;
    case kImport:
        if (m_Mode == 1)
            OnImport();
        return TRUE;
    case IDOK:
    case 5013:
        if (m_Mode == 1)
            m_IsStorePt = ::IsDlgButtonChecked(m_hWnd, kStorePt) == BST_CHECKED ? 1 : 0;
        m_Save = true;
        EndDialog(IDOK);
        return TRUE;
    case IDCANCEL:
        if (m_Mode == 1)
            m_IsStorePt = ::IsDlgButtonChecked(m_hWnd, kStorePt) == BST_CHECKED ? 1 : 0;
        if (m_Changed)
        {
            if (::MessageBoxW(m_hWnd, Resource(1373).c_str(), Resource(1370).c_str(), MB_YESNO) == IDYES)
            {
                m_Save = true;
                EndDialog(IDOK);
                return TRUE;
            }
            m_Changed = false;
        }
        EndDialog(IDCANCEL);
        return TRUE;
    default:
        return CSimpleDialog::OnCommand(wParam, lParam);
    }
}

BOOL PointIdAliasListDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header && static_cast<int>(wParam) == kList && header->code == NM_DBLCLK)
    {
        AddOrEdit(true, true);
        return TRUE;
    }
    return CSimpleDialog::OnNotify(wParam, lParam, pResult);
}

void EditPointIdAliasFile(Job& job, int mode, CWnd* parent)
{
    PointIdAliasList list;
    int isStorePt = 0;
    std::string jobFile;
    const std::string sdms = ProgramFile("sdms.ini");
    PointIdAliasListDlg screen(list, mode, parent);
    if (mode == 1)
    {
        const char* crd = job.GetCoordinateFilePath();
        jobFile = crd ? crd : "";
        const std::size_t dot = jobFile.rfind('.');
        jobFile = dot == std::string::npos ? std::string() : jobFile.substr(0, dot) + ".peq";
        list.Load(jobFile, &isStorePt, nullptr, 1);
        screen.m_IsStorePt = isStorePt;
    }
    else
    {
        list.Load(sdms, nullptr, nullptr, 0);
        screen.m_FixedText = job.codefile && *job.codefile ? Wide(job.codefile) : Resource(1202);
    }
    screen.DoModal();
    if (!screen.m_Save)
        return;
    if (mode == 1)
    {
        if ((screen.m_Changed || screen.m_IsStorePt != isStorePt) && !jobFile.empty())
        {
            const int value = screen.m_IsStorePt == 1 ? 1 : 0;
            list.Save(jobFile, &value, nullptr);
            list.Save(screen.m_ProgramAliasFile, &value, nullptr);
        }
    }
    else
        list.Save(sdms, nullptr, nullptr);
}
