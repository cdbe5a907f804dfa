#include "TextConvert.h"

#include <basekit/Errors.h>
#include <basekit/String.h>
#include <filesystem>
#include <fstream>
#include <platform/Folders.h>
#include <platform/MessageBox.h>
#include <platform/Registry.h>
#include <platform/ResourcesModule.h>
#include <platform/SystemError.h>
#include <shell/Language.h>
#include <shell/PendingServices.h>
#include <shell/ZyvantApp.h>
#include <sys/stat.h>

namespace
{
// The preference file is a few lines written by the installer; anything
// larger is not one.
constexpr std::size_t kPreferenceFileMax = 64 * 1024;
constexpr std::size_t kPreferenceFieldMax = 63;

// A plain file, not a folder and not hidden.
bool IsPlainFile(const std::string& path)
{
    struct stat st
    {
    };
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && !Folders::IsHidden(path);
}

std::string LanguageFolder()
{
    std::wstring folder;
    ResolveInProgramFolder(folder);
    return folder.empty() ? std::string() : Utf8FromWide(folder) + "Lang/";
}

std::wstring BaseName()
{
    std::wstring name = GetDefaultResourceLibraryName();
    return name.substr(0, name.rfind(L'.'));
}
} // namespace

std::wstring GetDefaultResourceLibraryName()
{
    return L"zyvres.dll";
}

void GetLanguageSettingKeys(std::wstring& section, std::wstring& entry)
{
    section = L"Korvane_Zyvant Section";
    entry = L"Current_Language";
}

bool ResolveInProgramFolder(std::wstring& name)
{
    std::string folder = Folders::ProgramFolder();
    if (folder.empty())
    {
        name.clear();
        return false;
    }
    std::string path = folder + "/" + Utf8FromWide(name);
    name = WideFromUtf8(path);
    // A module named "x.dll" is the module file "x.zrm" here.
    std::string onDisk = ResourceModuleFileName(path);
    std::error_code ec;
    return std::filesystem::exists(onDisk, ec);
}

std::wstring ReadLanguagePreferenceFile(const std::string& path, bool* found)
{
    std::wstring code;
    std::ifstream in(path, std::ios::binary);
    if (found)
        *found = static_cast<bool>(in);
    if (!in)
        return code;
    std::string content(kPreferenceFileMax, '\0');
    in.read(content.data(), static_cast<std::streamsize>(content.size()));
    content.resize(static_cast<std::size_t>(in.gcount()));
    in.close();
    std::size_t start = 0;
    while (start < content.size())
    {
        std::size_t end = content.find('\n', start);
        std::string line = content.substr(start, end == std::string::npos ? std::string::npos : end - start);
        start = end == std::string::npos ? content.size() : end + 1;
        if (line.empty() || line[0] == ';' || line[0] == '[')
            continue;
        std::size_t eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        std::string key = line.substr(0, eq).substr(0, kPreferenceFieldMax);
        std::string value = line.substr(eq + 1).substr(0, kPreferenceFieldMax);
        if (!value.empty() && (value.back() == '\r' || value.back() == '\n'))
            value.pop_back();
        if (key == "Language" && !value.empty())
        {
            code = WideFromUtf8(value);
            break;
        }
    }
    std::error_code ec;
    std::filesystem::remove(path, ec);
    return code;
}

void ChooseLanguageLibrary(CZyvantApp& app)
{
    ChooseLanguageLibraryIn(app, LanguageFolder());
}

void ChooseLanguageLibraryIn(CZyvantApp& app, const std::string& langFolder)
{
    app.m_languageLibraryPath.clear();
    if (langFolder.empty())
        return;
    bool opened = false;
    bool fromFile = false;
    std::wstring code = ReadLanguagePreferenceFile(langFolder + "InstallLangPref.ini", &opened);
    if (opened)
        fromFile = !code.empty();
    else
    {
        std::wstring section, entry;
        GetLanguageSettingKeys(section, entry);
        code = GetProfileString(section.c_str(), entry.c_str(), L"");
    }
    if (code.empty() || code == L"ENG")
        return;
    // The code names a file: only letters may do that.
    if (!Folders::IsLanguageCode(code))
        return;
    std::wstring path = WideFromUtf8(langFolder) + BaseName() + L"_" + code + L".dll";
    if (!IsPlainFile(ResourceModuleFileName(Utf8FromWide(path))) ||
        !IsResourceLibraryVersionCurrent(kResourceLibraryVersion, path))
        return;
    app.m_languageLibraryPath = path;
    app.m_korean = code == L"KOR";
    if (fromFile)
        StoreCurrentLanguage(app, code);
}

bool IsResourceLibraryVersionCurrent(const std::wstring& expected, const std::wstring& path)
{
    HINSTANCE module = LoadResourceModule(Utf8FromWide(path));
    if (!module)
        return false;
    wchar_t text[64] = L"";
    int n = LoadStringW(module, 19100, text, 64);
    UnregisterResourceModule(module);
    return n > 0 && expected == text;
}

void StoreCurrentLanguage(CZyvantApp&, const std::wstring& code)
{
    std::wstring section, entry;
    GetLanguageSettingKeys(section, entry);
    if (section.empty() || entry.empty() || code.empty())
        return;
    WriteProfileString(section.c_str(), entry.c_str(), code.c_str());
}

bool LoadResourceLibrary(CZyvantApp& app, bool silent)
{
    app.m_hPreviousResource = AfxGetResourceHandle();
    app.m_hResourceLibrary = nullptr;
    const std::wstring defaultName = GetDefaultResourceLibraryName();
    std::wstring programModule = defaultName;
    if (!ResolveInProgramFolder(programModule))
    {
        if (!silent)
            AfxMessageBox((L"Cannot load " + defaultName + L"!\nPlease reinstall the software.").c_str(),
                          MB_ICONEXCLAMATION);
        return false;
    }
    std::string error;
    HINSTANCE program = LoadResourceModule(Utf8FromWide(programModule), &error);
    HINSTANCE module = program;
    if (program && !app.m_languageLibraryPath.empty())
    {
        // Maps that cannot be prepared only mean untranslated code words,
        // so the load goes on without the error.
        if (PrepareTranslatedWordMaps() != ERR_OK && g_errors.exists())
            g_errors->RemoveLastError();
        // A language module holds only what it translates; the rest comes
        // from the program module.
        module = LoadResourceModule(Utf8FromWide(app.m_languageLibraryPath), &error);
        if (module && !SetResourceModuleFallback(module, program))
        {
            UnregisterResourceModule(module);
            module = nullptr;
        }
    }
    if (!module)
    {
        if (program)
            UnregisterResourceModule(program);
        if (!silent)
        {
            std::wstring reason = error.empty() ? L"unknown" : WideFromUtf8(error);
            AfxMessageBox(
                (L"Cannot load " + defaultName + L"!\nPlease reinstall the software.\nError:\n" + reason)
                    .c_str(),
                MB_ICONEXCLAMATION);
        }
        return false;
    }
    app.m_hProgramModule = program;
    app.m_hResourceLibrary = module;
    SetResourceModule(module);
    String::SetDefaultResource(module);
    InstallResourceDialogFinder();
    return true;
}

void SetResourceModule(HINSTANCE module)
{
    AfxSetResourceHandle(module);
}

void UnloadResourceLibrary(CZyvantApp& app)
{
    if (!app.m_hResourceLibrary)
        return;
    AfxSetResourceHandle(app.m_hPreviousResource);
    String::SetDefaultResource(app.m_hPreviousResource);
    if (app.m_hResourceLibrary != app.m_hProgramModule)
        UnregisterResourceModule(app.m_hResourceLibrary);
    if (app.m_hProgramModule)
        UnregisterResourceModule(app.m_hProgramModule);
    app.m_hResourceLibrary = nullptr;
    app.m_hProgramModule = nullptr;
}
