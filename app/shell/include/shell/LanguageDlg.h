#pragma once
// The language dialog: lists the languages installed for this build and
// stores the user's choice, which takes effect at the next start.
#include <map>
#include <string>
#include <ui/framework/CSimpleDialog.h>
#include <vector>

struct InstalledLanguage
{
    std::wstring name;
    std::wstring code;
    std::wstring path; // empty for the program module's own language
};

// The program module's own language first, then every language of the
// texts 19101 to 19166 whose module lies in langFolder and belongs to this
// build. current receives the index of the language whose module is
// currentPath (0 when none is).
std::vector<InstalledLanguage> CollectInstalledLanguages(const std::string& langFolder,
                                                         const std::wstring& currentPath,
                                                         std::size_t* current);
// The Windows primary language of an English language name; -1 when unknown.
int GetLanguageIdFromName(const std::wstring& name);

class LanguageDlg : public CSimpleDialog
{
public:
    LanguageDlg(CWnd* parent, std::wstring currentPath);
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnConfirm();
    // Lists the installed languages in the combo box and selects the
    // current one.
    void FillLanguageList();

    std::wstring m_currentPath;
    std::wstring m_currentName;
    std::wstring m_currentCode;
    std::map<std::wstring, std::wstring> m_codes; // display name to code
};

void ShowLanguageDialog(CWnd* parent);
