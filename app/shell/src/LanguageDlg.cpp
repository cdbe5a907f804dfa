#include "TextConvert.h"

#include <basekit/String.h>
#include <cwctype>
#include <platform/Folders.h>
#include <platform/MessageBox.h>
#include <platform/framework/Controls.h>
#include <shell/Language.h>
#include <shell/LanguageDlg.h>
#include <shell/ZyvantApp.h>
#include <shell/ZyvantMessageBox.h>

namespace
{
constexpr int kLanguageCombo = 1742;
constexpr int kConfirm = 1743;
constexpr int kCancel = 1744;
constexpr int kPrompt = 1745;
constexpr int kCurrentName = 1746;

bool SamePathBlind(const std::wstring& a, const std::wstring& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::towupper(a[i]) != std::towupper(b[i]))
            return false;
    return true;
}
} // namespace

std::vector<InstalledLanguage> CollectInstalledLanguages(const std::string& langFolder,
                                                         const std::wstring& currentPath,
                                                         std::size_t* current)
{
    std::vector<InstalledLanguage> languages;
    languages.push_back({String::FromResource(19102).c_str(), String::FromResource(19101).c_str(), L""});
    if (current)
        *current = 0;
    std::wstring base = GetDefaultResourceLibraryName();
    base = base.substr(0, base.rfind(L'.'));
    for (unsigned k = 0; k <= 32; ++k)
    {
        std::wstring code = String::FromResource(19101 + 2 * k).c_str();
        std::wstring name = String::FromResource(19102 + 2 * k).c_str();
        if (code.empty() || name.empty() || !Folders::IsLanguageCode(code) || langFolder.empty())
            continue;
        std::wstring path = WideFromUtf8(langFolder) + base + L"_" + code + L".dll";
        if (!IsResourceLibraryVersionCurrent(kResourceLibraryVersion, path))
            continue;
        languages.push_back({name, code, path});
        if (current && !currentPath.empty() && SamePathBlind(currentPath, path))
            *current = languages.size() - 1;
    }
    return languages;
}

int GetLanguageIdFromName(const std::wstring& name)
{
    static const struct
    {
        const wchar_t* name;
        int id;
    } table[] = {{L"Czech", 5},
                 {L"German", 7},
                 {L"Greek", 8},
                 {L"English", 9},
                 {L"Spanish", 10},
                 {L"Finnish", 11},
                 {L"French", 12},
                 {L"French-Canadian", 12},
                 {L"Hungarian", 14},
                 {L"Italian", 16},
                 {L"Korean", 18},
                 {L"Dutch", 19},
                 {L"Polish", 21},
                 {L"Portuguese", 22},
                 {L"Romanian", 24},
                 {L"Russian", 25},
                 {L"Russian (Ukraine)", 25},
                 {L"Serbian", 26},
                 {L"Swedish", 29},
                 {L"Turkish", 31},
                 {L"Lithuanian", 39}};
    for (const auto& entry : table)
        if (name == entry.name)
            return entry.id;
    return -1;
}

LanguageDlg::LanguageDlg(CWnd* parent, std::wstring currentPath)
    : CSimpleDialog(1566, parent), m_currentPath(std::move(currentPath))
{
}

BOOL LanguageDlg::OnInitDialog()
{
    CSimpleDialog::InitDialogWithTitle(10117);
    SetDlgItemTextW(m_hWnd, kPrompt, String::FromResource(10120).c_str());
    SetDlgItemTextW(m_hWnd, kConfirm, String::FromResource(10118).c_str());
    SetDlgItemTextW(m_hWnd, kCancel, String::FromResource(10119).c_str());
    FillLanguageList();
    SetDlgItemTextW(m_hWnd, kCurrentName, m_currentName.c_str());
    FinishInitDialog();
    return TRUE;
}

void LanguageDlg::FillLanguageList()
{
    std::wstring folder;
    ResolveInProgramFolder(folder);
    std::size_t current = 0;
    std::vector<InstalledLanguage> languages;
    // Each module is opened for its version check: the busy pointer meanwhile.
    HCURSOR previous = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    languages = CollectInstalledLanguages(folder.empty() ? std::string() : Utf8FromWide(folder) + "Lang/",
                                          m_currentPath, &current);
    SetCursor(previous);
    HWND combo = ::GetDlgItem(m_hWnd, kLanguageCombo);
    for (const InstalledLanguage& l : languages)
    {
        ::SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(l.name.c_str()));
        m_codes[l.name] = l.code;
    }
    m_currentName = languages[current].name;
    m_currentCode = languages[current].code;
    ::SendMessageW(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                   reinterpret_cast<LPARAM>(m_currentName.c_str()));
}

BOOL LanguageDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    switch (LOWORD(wParam))
    {
    case kConfirm:
        OnConfirm();
        return TRUE;
    case kCancel:
        EndDialog(IDCANCEL);
        return TRUE;
    default:
        return CSimpleDialog::OnCommand(wParam, lParam);
    }
}

void LanguageDlg::OnConfirm()
{
    HWND combo = ::GetDlgItem(m_hWnd, kLanguageCombo);
    LRESULT selection = ::SendMessageW(combo, CB_GETCURSEL, 0, 0);
    if (selection >= 0)
    {
        wchar_t text[128] = L"";
        if (::SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(selection), 0) < 128)
            ::SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(selection),
                           reinterpret_cast<LPARAM>(text));
        auto found = m_codes.find(text);
        if (found != m_codes.end() && !found->second.empty() && found->second != m_currentCode)
        {
            if (CZyvantApp* app = GetZyvantApp())
                StoreCurrentLanguage(*app, found->second);
            // The product name goes in as a plain argument, never as a format.
            std::wstring message = String::FromResource(10123).c_str();
            std::wstring product = String::FromResource(1120).c_str();
            std::size_t at = message.find(L"%s");
            if (at != std::wstring::npos)
                message.replace(at, 2, product);
            ShowMessageBox(m_hWnd, message.c_str(), nullptr, MB_OK);
            ::SetActiveWindow(m_hWnd);
        }
    }
    EndDialog(IDOK);
}

void ShowLanguageDialog(CWnd* parent)
{
    CZyvantApp* app = GetZyvantApp();
    LanguageDlg dialog(parent, app ? app->m_languageLibraryPath : std::wstring());
    dialog.DoModal();
    if (parent && parent->m_hWnd)
        ::SetActiveWindow(parent->m_hWnd);
}
