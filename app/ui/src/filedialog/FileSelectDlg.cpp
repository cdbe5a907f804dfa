#include <basekit/TextEncoding.h>
#include <filesystem>
#include <platform/CheckedFormat.h>
#include <platform/Folders.h>
#include <platform/MessageBox.h>
#include <platform/controls/ComboBox.h>
#include <platform/controls/Edit.h>
#include <platform/controls/ListView.h>
#include <ui/filedialog/FileSelectDlg.h>
#include <ui/settings/SettingsFileNames.h>

namespace
{
constexpr int kListId = 1071;
constexpr int kNameId = 1073;
constexpr int kFilterId = 1068;
constexpr int kFolderTextId = 1240;
constexpr int kFolderLabelId = 1069;
const wchar_t* const kAllFiles = L"*.*";

std::vector<CString> Split(const CString& text, wchar_t separator)
{
    std::vector<CString> parts;
    std::wstring rest(text.GetString());
    size_t start = 0;
    for (;;)
    {
        const size_t end = rest.find(separator, start);
        CString part(
            rest.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start).c_str());
        part.Trim();
        parts.push_back(part);
        if (end == std::wstring::npos)
            break;
        start = end + 1;
    }
    return parts;
}

CString StripStringPrefix(const CString& text)
{
    CString result = text;
    result.Trim();
    if (result.Left(10) == CString(L"IDS_STRING"))
        result = result.Mid(10);
    return result;
}

bool LoadById(const CString& number, CString& text)
{
    const wchar_t* p = number.GetString();
    if (p == nullptr || *p == L'\0')
        return false;
    unsigned value = 0;
    for (; *p != L'\0'; ++p)
    {
        if (*p < L'0' || *p > L'9' || value > 100000000u)
            return false;
        value = value * 10 + static_cast<unsigned>(*p - L'0');
    }
    return text.LoadString(value) != FALSE;
}

CString Upper(const CString& text)
{
    CString upper = text;
    upper.MakeUpper();
    return upper;
}

// "*" and the upper-cased text from the last dot; empty without a dot.
CString PatternOf(const CString& name)
{
    const int dot = name.ReverseFind(L'.');
    if (dot < 0)
        return CString();
    return CString(L"*") + Upper(name.Mid(dot));
}

CString LoadText(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

std::string Narrow(const CString& text)
{
    const qxString narrow = UnicodeToUtf8(text.GetString(), text.GetLength());
    return std::string(narrow.Get() != nullptr ? narrow.Get() : "");
}
} // namespace

bool FileSelectDlg::PatternsMatch(const CString& first, const CString& second)
{
    if (first.GetLength() < 3 || second.GetLength() < 3)
        return false;
    const int common = std::min(first.GetLength(), second.GetLength());
    for (int i = 2; i < common; ++i)
        if (first[i] != second[i] && second[i] != L'*')
            return false;
    return true;
}

bool FileSelectDlg::IsValidFileName(const CString& name)
{
    if (name.IsEmpty() || name[0] == L'.')
        return false;
    for (int i = 0; i < name.GetLength(); ++i)
        if (std::wstring(L"\\/:*?\"<>|").find(name[i]) != std::wstring::npos || name[i] < 32)
            return false;
    return true;
}

CString FileSelectDlg::ResolveItem(const CString& item, const CString& literal) const
{
    CString joined;
    for (const CString& rawPart : Split(item, L';'))
    {
        const CString part = StripStringPrefix(rawPart);
        CString text;
        if (part == CString(L"0"))
            text = literal;
        else if (!LoadById(part, text))
            continue;
        text = Upper(text);
        const int dot = text.ReverseFind(L'.');
        if (dot < 0 || text.GetLength() - dot <= 1)
            continue;
        if (!joined.IsEmpty())
            joined += L";";
        joined += CString(L"*") + text.Mid(dot);
    }
    return joined;
}

FileSelectDlg::FileSelectDlg(int openMode, const char* typeSpec, const char* initialFolder,
                             const char* initialName, int flags, const char* descriptionSpec,
                             const char* captionSpec, CWnd* parent, const char* markedFile, int initialFilter,
                             int folderChoice, int folderMode, int ownerFlag, const char* literalExtension)
    : CSimpleDialog(kTemplateId, parent)
{
    OpenMode = openMode == 1 ? 1 : 0;
    FolderMode = OpenMode && folderMode ? 1 : 0;
    FolderChoice = OpenMode && folderChoice ? 1 : 0;
    OwnerFlag = OpenMode ? ownerFlag : 0;
    SaveCheckMode = OpenMode ? 2 : ((flags & 0x2) ? 0 : 1);
    CreatePrompt = (!OpenMode && (flags & 0x2000)) ? 1 : 0;

    CString types(typeSpec != nullptr ? typeSpec : "");
    if (FolderMode && types.Left(16) == CString(L"IDS_STRING11153;"))
        types = types.Mid(16);
    const CString literal(literalExtension != nullptr ? literalExtension : "");
    for (const CString& item : Split(types, L','))
        if (const CString pattern = ResolveItem(item, literal); !pattern.IsEmpty())
            Patterns.push_back(pattern);
    for (const CString& item : Split(CString(descriptionSpec != nullptr ? descriptionSpec : ""), L','))
    {
        CString text;
        if (LoadById(StripStringPrefix(item), text))
        {
            text.Trim();
            if (!text.IsEmpty())
                Descriptions.push_back(text);
        }
    }
    if (Patterns.empty() || Descriptions.empty() || Patterns.size() != Descriptions.size())
    {
        Patterns.assign(1, CString(kAllFiles));
        Descriptions.assign(1, LoadText(4548));
    }

    CString caption;
    if (captionSpec == nullptr || *captionSpec == '\0' ||
        !LoadById(StripStringPrefix(CString(captionSpec)), caption))
        caption = LoadText(!OpenMode ? 1413 : FolderMode ? 5826 : 1412);
    m_strCaptionText = caption;

    if (markedFile != nullptr && *markedFile != '\0')
    {
        CString marked(markedFile);
        const int slash = std::max(marked.ReverseFind(L'\\'), marked.ReverseFind(L'/'));
        MarkedName = Upper(marked.Mid(slash + 1));
    }
    StartName = CString(initialName != nullptr ? initialName : "");
    ChooseInitialFilter(initialFilter, folderChoice);
    ChooseInitialFolder(initialFolder);
    ChooseInitialName(initialName);

    RegisterCommandHandler(kFilterId, CBN_SELCHANGE,
                           m_filterChanged.Bind(this, CBN_SELCHANGE, &FileSelectDlg::OnFilterChange));
    RegisterNotifyHandler(kListId, NM_DBLCLK,
                          m_doubleClick.Bind(this, NM_DBLCLK, &FileSelectDlg::OnListDoubleClick));
    RegisterNotifyHandler(kListId, LVN_BEGINLABELEDITW,
                          m_beginEdit.Bind(this, LVN_BEGINLABELEDITW, &FileSelectDlg::OnBeginLabelEdit));
    RegisterNotifyHandler(kListId, LVN_ENDLABELEDITW,
                          m_endEdit.Bind(this, LVN_ENDLABELEDITW, &FileSelectDlg::OnEndLabelEdit));
    RegisterCommandHandler(5000, 0, m_copy.Bind(this, 0, &FileSelectDlg::CopySelected));
    RegisterCommandHandler(5001, 0, m_paste.Bind(this, 0, &FileSelectDlg::PasteFile));
    RegisterNotifyHandler(kListId, LVN_ITEMCHANGED,
                          m_itemChanged.Bind(this, LVN_ITEMCHANGED, &FileSelectDlg::OnSelectionChanged));
}

FileSelectDlg::~FileSelectDlg() = default;

void FileSelectDlg::ChooseInitialFilter(int initialFilter, int folderChoice)
{
    FilterIndex = 0;
    bool chosen = false;
    if (initialFilter >= 0 && initialFilter < static_cast<int>(Patterns.size()))
    {
        FilterIndex = initialFilter;
        FilterPattern = Patterns[static_cast<size_t>(FilterIndex)];
        chosen = true;
    }
    else if (const CString namePattern = PatternOf(StartName); !namePattern.IsEmpty())
    {
        for (size_t i = 0; i < Patterns.size() && !chosen; ++i)
        {
            if (PatternsMatch(Patterns[i], namePattern))
            {
                FilterIndex = static_cast<int>(i);
                FilterPattern = namePattern;
                chosen = true;
            }
            else if (Patterns[i].Find(namePattern.GetString()) >= 0)
            {
                FilterIndex = static_cast<int>(i);
                FilterPattern = Patterns[i];
                chosen = true;
            }
        }
    }
    if (!chosen)
    {
        FilterIndex = 0;
        FilterPattern = Patterns[0];
    }
    MultiPatternFilter = FilterPattern.Find(L';') >= 0 ? 1 : 0;
    FilterDescription = static_cast<size_t>(FilterIndex) < Descriptions.size()
                            ? Descriptions[static_cast<size_t>(FilterIndex)]
                            : Descriptions[0];
    if (folderChoice && FilterPattern.CompareNoCase(LoadText(10887).GetString()) == 0)
    {
        FolderOnlyListing = 1;
        FolderChoice = 1;
        FilterPattern.Empty();
    }
}

void FileSelectDlg::ChooseInitialFolder(const char* folder)
{
    CString path(folder != nullptr ? folder : "");
    path.Replace(L'/', L'\\');
    while (!path.IsEmpty())
    {
        std::string system;
        if (Folders::ResolveDevicePath(Narrow(path), system))
        {
            std::error_code error;
            if (std::filesystem::is_directory(system, error))
                break;
        }
        // One level up.
        if (path.Right(1) == CString(L"\\"))
            path = path.Left(path.GetLength() - 1);
        const int slash = path.ReverseFind(L'\\');
        path = slash >= 0 ? path.Left(slash + 1) : CString();
        if (path == CString(L"\\"))
            break;
    }
    if (path.IsEmpty())
        path = L"\\";
    if (path.Right(1) != CString(L"\\"))
        path += L"\\";
    CurrentFolder = path;
}

void FileSelectDlg::ChooseInitialName(const char* name)
{
    CString start(name != nullptr ? name : "");
    const bool allFiles = FilterPattern == CString(kAllFiles);
    if (start.IsEmpty() || FolderOnlyListing || (!OpenMode && allFiles))
    {
        InitialEditText = start;
        StartName = start;
        return;
    }
    const CString namePattern = PatternOf(start);
    if (!namePattern.IsEmpty())
    {
        const bool fits = MultiPatternFilter ? FilterPattern.Find(namePattern.GetString()) >= 0
                                             : namePattern == FilterPattern;
        if (!fits && !allFiles)
            start.Empty();
    }
    else if (OpenMode || MultiPatternFilter)
        start.Empty();
    else
    {
        start += FilterPattern.Mid(1);
        start.MakeUpper();
    }
    StartName = start;
    InitialEditText = start;
}

int FileSelectDlg::SetOkButtonIcon(int iconCommand, BOOL onCancel)
{
    if (iconCommand == 0)
        return 0;
    (onCancel ? CancelIconCommand : OkIconCommand) = iconCommand;
    return 1;
}

void FileSelectDlg::SetBarButtonIcon(UINT buttonId, int iconCommand)
{
    const UINT ids[6] = {2, 5013, 5000, 5001, 5002, 5003};
    for (int i = 0; i < 6; ++i)
        if (ids[i] == buttonId)
            m_barIcons[i] = iconCommand;
}

void FileSelectDlg::SetExcludedFile(int flag, const char* path)
{
    ExcludedPath = CString(path != nullptr ? path : "");
    ExcludeFileFlag = flag;
}

void FileSelectDlg::SetTextOverride(int key, UINT stringId)
{
    if (!TextOverrides)
        TextOverrides = std::make_unique<std::map<CString, CString>>();
    CString text;
    if (text.LoadString(stringId))
        (*TextOverrides)[CString(std::to_wstring(key).c_str())] = text;
}

void FileSelectDlg::AddFilterCheck(UINT patternId, UINT messageId, int kind)
{
    FilterChecks.push_back({patternId, messageId, kind});
}

std::string FileSelectDlg::SystemFolder() const
{
    std::string system;
    if (!Folders::ResolveDevicePath(Narrow(CurrentFolder), system))
        return std::string();
    return system;
}

BOOL FileSelectDlg::OnInitDialog()
{
    CString caption = m_strCaptionText;
    if (CaptionPrefixFlag)
        caption = LoadText(14940) + caption;
    if (TextOverrides)
        if (auto it = TextOverrides->find(CString(L"0")); it != TextOverrides->end())
            caption = it->second;
    InitDialogWithTitleText(caption, 0, 0, 0);
    SetWindowText(caption.GetString());
    if (m_folderLabel.m_hWnd == nullptr)
        m_folderLabel.SubclassDlgItem(kFolderLabelId, this);
    m_folderLabel.SetAlignment(QXCoreFixedStatic::kModeHeadAware);

    HWND combo = ::GetDlgItem(m_hWnd, kFilterId);
    for (const CString& description : Descriptions)
        ::SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(description.GetString()));
    ::SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(FilterIndex), 0);

    HWND list = ::GetDlgItem(m_hWnd, kListId);
    RECT client{};
    ::GetClientRect(list, &client);
    const int widths[4] = {client.right * 2 / 5, client.right / 5, client.right / 5, client.right * 2 / 5};
    for (int column = 0; column < 4; ++column)
    {
        CString title = LoadText(static_cast<UINT>(1650 + column));
        LVCOLUMNW entry{};
        entry.mask = LVCF_TEXT | LVCF_WIDTH;
        entry.cx = widths[column];
        entry.pszText = const_cast<LPWSTR>(title.GetString());
        ::SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(column),
                       reinterpret_cast<LPARAM>(&entry));
    }
    for (UINT hidden : {1030u, 1589u, 1817u, 1005u, 5002u})
        ShowControl(hidden, FALSE);
    SetDlgItemText(kNameId, InitialEditText.GetString());
    RefreshFileList();
    SetupLock = 0;
    FinishInitDialog();
    GotoDlgCtrl(GetDlgItem(kNameId));
    return FALSE;
}

void FileSelectDlg::ShowFolder()
{
    SetDlgItemText(kFolderTextId, CurrentFolder.GetString());
    if (m_folderLabel.m_hWnd != nullptr)
        m_folderLabel.SetText(CurrentFolder);
}

CString FileSelectDlg::EntryName(int index, bool* isFolder) const
{
    const auto& folders = m_listing.Folders();
    const auto& files = m_listing.Files();
    if (isFolder)
        *isFolder = false;
    if (index < 0)
        return CString();
    if (static_cast<size_t>(index) < folders.size())
    {
        if (isFolder)
            *isFolder = true;
        return CString(folders[static_cast<size_t>(index)].name.c_str());
    }
    const size_t file = static_cast<size_t>(index) - folders.size();
    return file < files.size() ? CString(files[file].name.c_str()) : CString();
}

void FileSelectDlg::RefreshFileList()
{
    if (m_hWnd == nullptr)
        return;
    ShowFolder();
    const std::string system = SystemFolder();
    // Offering folders only: a pattern no file name can match.
    const std::wstring filter =
        FolderOnlyListing ? std::wstring(L"\x01") : std::wstring(FilterPattern.GetString());
    std::string excluded;
    if (ExcludeFileFlag)
        Folders::ResolveDevicePath(Narrow(ExcludedPath), excluded);
    m_listing.Refresh(system.empty() ? std::wstring() : std::wstring(CString(system.c_str()).GetString()),
                      filter, std::wstring(MarkedName.GetString()), ExcludeFileFlag != 0,
                      std::wstring(CString(excluded.c_str()).GetString()));
    HWND list = ::GetDlgItem(m_hWnd, kListId);
    ::SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
    const CString folderType = LoadText(1649);
    int row = 0;
    auto add = [&](const std::wstring& name, const std::wstring& size, const std::wstring& type,
                   const std::wstring& date)
    {
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        item.iItem = row;
        item.pszText = const_cast<LPWSTR>(name.c_str());
        const int at =
            static_cast<int>(::SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
        const std::wstring* texts[3] = {&size, &type, &date};
        for (int column = 1; column <= 3; ++column)
        {
            LVITEMW sub{};
            sub.iSubItem = column;
            sub.pszText = const_cast<LPWSTR>(texts[column - 1]->c_str());
            ::SendMessageW(list, LVM_SETITEMTEXTW, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&sub));
        }
        ++row;
    };
    for (const auto& folder : m_listing.Folders())
        add(folder.name, L"", folderType.GetString(), L"");
    for (const auto& file : m_listing.Files())
        add(file.name, FileSelectListing::SizeText(file.size), FileSelectListing::TypeText(file.name),
            file.dateText);
    SelectedIndex = -1;
}

void FileSelectDlg::EnterFolder(const CString& name)
{
    // Only a listed folder's own name is entered: the folder shown stays the
    // parent of the one entered.
    if (name.IsEmpty() || name == CString(L"..") || name == CString(L".") || name.FindOneOf(L"\\/:") >= 0)
        return;
    CurrentFolder += name + L"\\";
    UpdateLock = 1;
    RefreshFileList();
    UpdateLock = 0;
    GotoDlgCtrl(GetDlgItem(kListId));
}

void FileSelectDlg::UpFolder()
{
    if (CurrentFolder.GetLength() <= 1)
        return;
    CString folder = CurrentFolder.Left(CurrentFolder.GetLength() - 1);
    const int slash = folder.ReverseFind(L'\\');
    ReselectName = folder.Mid(slash + 1);
    CurrentFolder = slash >= 0 ? folder.Left(slash + 1) : CString(L"\\");
    SetupLock = 1;
    RefreshFileList();
    SetupLock = 0;
    // The folder just left is selected again.
    ReselectIndex = -1;
    for (size_t i = 0; i < m_listing.Folders().size(); ++i)
        if (CString(m_listing.Folders()[i].name.c_str()).CompareNoCase(ReselectName.GetString()) == 0)
            ReselectIndex = static_cast<int>(i);
    if (ReselectIndex >= 0)
    {
        LVITEMW state{};
        state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        state.state = LVIS_SELECTED | LVIS_FOCUSED;
        ::SendMessageW(::GetDlgItem(m_hWnd, kListId), LVM_SETITEMSTATE, static_cast<WPARAM>(ReselectIndex),
                       reinterpret_cast<LPARAM>(&state));
    }
}

void FileSelectDlg::OnSelectionChanged(NMHDR* header, LRESULT* result)
{
    (void)result;
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
    if (change == nullptr || (change->uNewState & LVIS_SELECTED) == 0)
        return;
    SelectedIndex = change->iItem;
    if (UpdateLock || SetupLock)
        return;
    bool isFolder = false;
    const CString name = EntryName(SelectedIndex, &isFolder);
    if (!isFolder || FolderMode || FolderChoice)
        SetDlgItemText(kNameId, name.GetString());
}

void FileSelectDlg::OnListDoubleClick(NMHDR* header, LRESULT* result)
{
    (void)header, (void)result;
    const int index = static_cast<int>(::SendMessageW(::GetDlgItem(m_hWnd, kListId), LVM_GETNEXTITEM,
                                                      static_cast<WPARAM>(-1), LVNI_SELECTED));
    bool isFolder = false;
    const CString name = EntryName(index, &isFolder);
    if (name.IsEmpty())
        return;
    if (isFolder)
        EnterFolder(name);
    else
    {
        SetDlgItemText(kNameId, name.GetString());
        GotoDlgCtrl(GetDlgItem(5013));
        OnOK();
    }
}

void FileSelectDlg::OnFilterChange()
{
    const int index = static_cast<int>(::SendMessageW(::GetDlgItem(m_hWnd, kFilterId), CB_GETCURSEL, 0, 0));
    if (index < 0 || index >= static_cast<int>(Patterns.size()))
        return;
    FilterIndex = index;
    FilterPattern = Patterns[static_cast<size_t>(index)];
    MultiPatternFilter = FilterPattern.Find(L';') >= 0 ? 1 : 0;
    FilterDescription = static_cast<size_t>(index) < Descriptions.size()
                            ? Descriptions[static_cast<size_t>(index)]
                            : CString();
    CString caption = m_strCaptionText;
    if (TextOverrides)
        if (auto it = TextOverrides->find(CString(std::to_wstring(index).c_str()));
            it != TextOverrides->end())
            caption = it->second;
    SetWindowText(caption.GetString());
    RefreshFileList();
}

bool FileSelectDlg::ExistsInList(const CString& name) const
{
    for (int i = 0; i < static_cast<int>(m_listing.TotalCount()); ++i)
    {
        bool isFolder = false;
        const CString entry = EntryName(i, &isFolder);
        if ((FolderOnlyListing || !isFolder) && entry.CompareNoCase(name.GetString()) == 0)
            return true;
    }
    return false;
}

void FileSelectDlg::Refuse(UINT messageId, const CString& text)
{
    const CString message = text.IsEmpty() ? LoadText(messageId) : text;
    if (!message.IsEmpty())
        ::MessageBoxW(m_hWnd, message.GetString(), LoadText(1370).GetString(), MB_OK | MB_ICONEXCLAMATION);
    FileName.Empty();
    Folder.Empty();
    if (CWnd* field = GetDlgItem(kNameId))
    {
        GotoDlgCtrl(field);
        field->SendMessage(EM_SETSEL, 0, -1);
    }
}

bool FileSelectDlg::Ask(const CString& text, UINT captionId)
{
    return ::MessageBoxW(m_hWnd, text.GetString(), LoadText(captionId).GetString(),
                         MB_YESNO | MB_ICONEXCLAMATION) == IDYES;
}

void FileSelectDlg::OnOK()
{
    std::wstring typedText;
    GetDlgItemText(kNameId, typedText);
    CString typed(typedText.c_str());
    typed.Trim();
    FileName = typed;
    Folder = CurrentFolder;

    if (FolderMode || FolderChoice)
    {
        bool isFolder = false;
        const CString selected = EntryName(SelectedIndex, &isFolder);
        if (isFolder)
        {
            SelectedFolder = selected;
            FolderChosen = 1;
        }
        if (FolderMode)
        {
            FolderResult = FolderChosen ? SelectedFolder : FileName;
            if (FolderResult.IsEmpty() && CurrentFolder.GetLength() <= 1)
            {
                Refuse(5885);
                return;
            }
            FileName.Empty();
            EndDialog(IDOK);
            return;
        }
        if (FolderChosen && (FileName.IsEmpty() || FileName.CompareNoCase(SelectedFolder.GetString()) == 0))
        {
            FileName = SelectedFolder;
            EndDialog(IDOK);
            return;
        }
    }
    if (FileName.IsEmpty())
    {
        Refuse(1414);
        return;
    }
    if (FileName == CString(L"..") || FileName == CString(L"\\"))
    {
        UpFolder();
        SetDlgItemText(kNameId, L"");
        FileName.Empty();
        Folder.Empty();
        return;
    }
    if (!IsValidFileName(FileName))
    {
        Refuse(10616);
        return;
    }
    // A bare name takes the extension of the type chosen.
    if (FileName.Find(L'.') < 0 && !FilterPattern.IsEmpty() && FilterPattern != CString(kAllFiles))
    {
        const CString first = Split(FilterPattern, L';')[0];
        if (first.Find(L'*', 1) < 0)
            FileName += first.Mid(1);
    }
    std::wstring composed;
    if (!FileSelectListing::ComposeTypedPath(std::wstring(Folder.GetString()),
                                             std::wstring(FileName.GetString()), composed))
    {
        Refuse(10616);
        return;
    }
    const CString path = Folder + FileName;
    if (!OpenMode)
    {
        if (ExcludeFileFlag && Upper(path) == Upper(ExcludedPath))
        {
            CString stem = FileName;
            if (const int dot = stem.ReverseFind(L'.'); dot > 0)
                stem = stem.Left(dot);
            Refuse(0, LoadText(1418) + Upper(stem) + LoadText(1419));
            return;
        }
        const bool exists = ExistsInList(FileName);
        if (SaveCheckMode == 0 && exists && AppendChoice == 0)
        {
            if (!Ask(LoadText(1416) + path + LoadText(1417), 1413))
            {
                Refuse(0);
                return;
            }
        }
        else if (CreatePrompt && !exists && !Ask(LoadText(1416) + path + LoadText(5802), 1413))
        {
            Refuse(0);
            return;
        }
    }
    else if (!ExistsInList(FileName))
    {
        Refuse(0, Folder + FileName + LoadText(1420));
        return;
    }
    EndDialog(IDOK);
}

BOOL FileSelectDlg::PreTranslateMessage(MSG* msg)
{
    if (msg != nullptr && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN && m_hWnd != nullptr)
    {
        HWND focus = ::GetFocus();
        if (focus == ::GetDlgItem(m_hWnd, kListId))
            OnListDoubleClick(nullptr, nullptr);
        else
            OnOK();
        return TRUE;
    }
    if (msg != nullptr && msg->message == WM_KEYDOWN && msg->wParam == VK_BACK && m_hWnd != nullptr &&
        ::GetFocus() == ::GetDlgItem(m_hWnd, kListId))
    {
        UpFolder();
        return TRUE;
    }
    return CSimpleDialog::PreTranslateMessage(msg);
}

void FileSelectDlg::OnScreenDestroy()
{
    TextOverrides.reset();
    FilterChecks.clear();
}

bool FileSelectDlg::FolderListed(const CString& name) const
{
    for (const auto& folder : m_listing.Folders())
        if (CString(folder.name.c_str()).CompareNoCase(name.GetString()) == 0)
            return true;
    return false;
}

void FileSelectDlg::NewFolder()
{
    std::wstring typedText;
    GetDlgItemText(kNameId, typedText);
    CString proposal(typedText.c_str());
    proposal.Trim();
    if (!IsValidFileName(proposal) || proposal.Find(L'.') >= 0 || FolderListed(proposal) ||
        proposal.GetLength() > kMaxNameLength)
        proposal.Empty();
    if (::MessageBoxW(m_hWnd, LoadText(9699).GetString(), LoadText(1370).GetString(), MB_YESNO) != IDYES)
        return;
    if (proposal.IsEmpty())
    {
        const CString base = LoadText(1648);
        proposal = base;
        for (int n = 1; FolderListed(proposal) && n < 10000; ++n)
            proposal = base + CString(std::to_wstring(n).c_str());
    }
    // The new item goes among the folders in name order.
    int at = 0;
    const auto& folders = m_listing.Folders();
    while (at < static_cast<int>(folders.size()) &&
           CString(folders[static_cast<size_t>(at)].name.c_str()).CompareNoCase(proposal.GetString()) <= 0)
        ++at;
    HWND list = ::GetDlgItem(m_hWnd, kListId);
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = at;
    item.pszText = const_cast<LPWSTR>(proposal.GetString());
    const int index =
        static_cast<int>(::SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    NewFolderPending = 1;
    NewFolderName = proposal;
    RenameOldName = proposal;
    SelectedIndex = index;
    StartFolderNaming(index);
}

void FileSelectDlg::StartFolderNaming(int index)
{
    HWND list = ::GetDlgItem(m_hWnd, kListId);
    ::SetFocus(list);
    ::SendMessageW(list, LVM_EDITLABELW, static_cast<WPARAM>(index), 0);
}

void FileSelectDlg::OnBeginLabelEdit(NMHDR* header, LRESULT* result)
{
    const auto* info = reinterpret_cast<const NMLVDISPINFOW*>(header);
    bool isFolder = false;
    const CString name = info != nullptr ? EntryName(info->item.iItem, &isFolder) : CString();
    // Only folders are renamed here; a new folder's item is not listed yet.
    if (!NewFolderPending && (!isFolder || FolderMode))
    {
        if (result)
            *result = 1;
        return;
    }
    if (!NewFolderPending)
        RenameOldName = name;
    LabelEditing = 1;
    if (result)
        *result = 0;
}

void FileSelectDlg::OnEndLabelEdit(NMHDR* header, LRESULT* result)
{
    LabelEditing = 0;
    const auto* info = reinterpret_cast<const NMLVDISPINFOW*>(header);
    if (result)
        *result = 0;
    if (info == nullptr)
        return;
    const CString name = info->item.pszText != nullptr ? CString(info->item.pszText) : RenameOldName;
    ApplyFolderName(info->item.iItem, name);
}

BOOL FileSelectDlg::ApplyFolderName(int index, const CString& name)
{
    (void)index;
    CString wanted = name;
    wanted.Trim();
    const std::string base = SystemFolder();
    std::string target;
    const bool valid = !wanted.IsEmpty() && IsValidFileName(wanted) && wanted.GetLength() <= kMaxNameLength &&
                       !base.empty() && Folders::ComposeInside(base, Narrow(wanted), target);
    BOOL applied = FALSE;
    std::error_code error;
    if (valid && !std::filesystem::exists(target, error))
    {
        std::string old;
        const bool hadOld = !RenameOldName.IsEmpty() && !NewFolderPending &&
                            Folders::ComposeInside(base, Narrow(RenameOldName), old) &&
                            std::filesystem::is_directory(old, error);
        if (hadOld)
        {
            std::filesystem::rename(old, target, error);
            applied = !error;
        }
        else
            applied = std::filesystem::create_directory(target, error) && !error;
    }
    if (!applied && NewFolderPending && !NewFolderName.IsEmpty() && NewFolderName != wanted)
    {
        std::string proposed;
        if (Folders::ComposeInside(base, Narrow(NewFolderName), proposed) &&
            !std::filesystem::exists(proposed, error))
            applied = std::filesystem::create_directory(proposed, error) && !error;
    }
    NewFolderPending = 0;
    NewFolderName.Empty();
    RenameOldName.Empty();
    UpdateLock = 1;
    RefreshFileList();
    UpdateLock = 0;
    return applied;
}

void FileSelectDlg::CopySelected()
{
    bool isFolder = false;
    const CString name = EntryName(SelectedIndex, &isFolder);
    if (SelectedIndex < 0 || name.IsEmpty() || isFolder)
        return;
    ClipboardPath = CurrentFolder + name;
    EnableControl(5001, TRUE);
    if (CWnd* field = GetDlgItem(kNameId))
    {
        GotoDlgCtrl(field);
        field->SendMessage(EM_SETSEL, 0, -1);
    }
}

void FileSelectDlg::PasteFile()
{
    auto finish = [this]
    {
        ClipboardPath.Empty();
        EnableControl(5001, FALSE);
        if (CWnd* field = GetDlgItem(kNameId))
        {
            GotoDlgCtrl(field);
            field->SendMessage(EM_SETSEL, 0, -1);
        }
    };
    if (ClipboardPath.IsEmpty())
    {
        finish();
        return;
    }
    const CString held = Upper(ClipboardPath);
    const int slash = held.ReverseFind(L'\\');
    const CString fileName = held.Mid(slash + 1);
    const CString sourceFolder = ClipboardPath.Left(slash + 1);
    CString shownFolder = CurrentFolder;
    if (shownFolder.GetLength() > 1)
        shownFolder = shownFolder.Left(shownFolder.GetLength() - 1);
    const CString format = LoadText(9522);
    const CString question(
        FormatArguments(std::wstring_view(format.GetString(), static_cast<size_t>(format.GetLength())),
                        {fileName.GetString(), shownFolder.GetString()})
            .c_str());
    if (!Ask(question, 1370))
    {
        finish();
        return;
    }
    CString targetName = ClipboardPath.Mid(slash + 1);
    if (sourceFolder.CompareNoCase(CurrentFolder.GetString()) == 0)
    {
        // A copy in the same folder takes the first free copy name.
        const CString word = LoadText(1608).IsEmpty() ? CString(L"Copy ") : LoadText(1608);
        for (long n = 1; n < 100000; ++n)
        {
            const CString candidate =
                word + CString((std::to_wstring(n) + L" ").c_str()) + ClipboardPath.Mid(slash + 1);
            if (!ExistsInList(candidate))
            {
                targetName = candidate;
                break;
            }
        }
    }
    else if (ExistsInList(targetName) && !Ask(LoadText(9523), 1370))
    {
        finish();
        return;
    }
    std::string from, to;
    const bool resolved = Folders::ResolveDevicePath(Narrow(ClipboardPath), from) &&
                          Folders::ComposeInside(SystemFolder(), Narrow(targetName), to);
    bool copied = false;
    if (resolved)
    {
        std::error_code error;
        std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, error);
        copied = !error;
    }
    if (!copied)
        ::MessageBoxW(m_hWnd, (ClipboardPath + L" -> " + CurrentFolder + targetName).GetString(),
                      LoadText(1370).GetString(), MB_OK | MB_ICONEXCLAMATION);
    finish();
    if (copied)
    {
        UpdateLock = 1;
        RefreshFileList();
        UpdateLock = 0;
    }
}
