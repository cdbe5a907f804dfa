#include "TextConvert.h"

#include <filesystem>
#include <platform/FindFile.h>
#include <platform/Folders.h>
#include <platform/Locale.h>
#include <platform/Registry.h>
#include <shell/Language.h>
#include <shell/ProgramFolders.h>
#include <shell/ZyvantApp.h>

namespace
{
std::string g_programFolder;
std::string g_dataFolder;
std::string g_defaultDataFolder;

std::string WithSlash(std::string folder)
{
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

// A value whose text is empty is deleted instead of written.
void WriteInstallationValue(const wchar_t* name, std::wstring text)
{
    if (text.size() > 127)
        text.resize(127);
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, GetAppRegistryKeyPath().c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                        nullptr, &key, nullptr) != ERROR_SUCCESS)
        return;
    if (text.empty())
        RegDeleteValueW(key, name);
    else
        RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                       static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
}
} // namespace

const std::string& GetProgramFolder()
{
    return g_programFolder;
}
const std::string& GetDataFolder()
{
    return g_dataFolder;
}
const std::string& GetDefaultDataFolder()
{
    return g_defaultDataFolder;
}
void SetDataFolder(const std::string& folder)
{
    g_dataFolder = WithSlash(folder);
}

std::string GetModulePathPart(int part)
{
    switch (part)
    {
    case 0:
        return Folders::ProgramPath();
    case 1:
    {
        std::string folder = Folders::ProgramFolder();
        return folder.empty() ? folder : WithSlash(folder);
    }
    case 2:
        return Folders::ProgramName();
    default:
        return {};
    }
}

void ComputeProgramAndDataFolders()
{
    std::string program = GetModulePathPart(1);
    std::string root = Folders::DataRoot();
    // Without the program's own path the program folder falls back to a
    // folder of the data root, so nothing is ever looked up in the current folder.
    g_programFolder = program.empty() ? WithSlash(root) + "Fennick/" : program;
    g_dataFolder = WithSlash(root) + "Data/";
    g_defaultDataFolder = g_dataFolder;
}

std::wstring GetAppRegistryKeyPath()
{
    return L"Software\\Korvane Software\\Zyvant\\6.0";
}

void RecordFolderValues(CZyvantApp&, int which, bool fromModule)
{
    if (fromModule && which == 1)
        return;
    std::string text;
    if (fromModule)
    {
        std::string path = GetModulePathPart(0);
        std::error_code ec;
        if (!path.empty() && std::filesystem::exists(path, ec))
            text = GetModulePathPart(1);
    }
    else if (which == 0)
        text = g_programFolder;
    else if (which == 1)
        text = g_dataFolder;
    if (which != 0 && which != 1)
        return;
    WriteInstallationValue(which == 0 ? L"PATH" : L"DATA_PATH", WideFromUtf8(text));
}

void RecordLanguageValue(CZyvantApp& app, bool installerForm)
{
    wchar_t text[128] = L"";
    if (installerForm)
    {
        if (LoadResourceLibrary(app, true))
        {
            LoadStringW(app.m_hResourceLibrary, 503, text, 128);
            UnloadResourceLibrary(app);
        }
    }
    else if (app.m_hResourceLibrary)
        LoadStringW(app.m_hResourceLibrary, 503, text, 128);
    WriteInstallationValue(L"LANG", text);
}

void GetPlatformName(std::wstring& name, unsigned* textId, int* kind)
{
    name = L"WM6_Portrait";
    if (textId)
        *textId = 11931;
    if (kind)
        *kind = 5;
    if (CZyvantApp* app = GetZyvantApp())
        app->m_portrait = true;
}

void RecordPlatformValue()
{
    std::wstring name;
    GetPlatformName(name);
    WriteInstallationValue(L"PLATFORM", name);
}

std::string BuildSettingsFileName(bool workingCopy)
{
    if (workingCopy)
        return WithSlash(Folders::PrivateStateFolder()) + "$zyvant$.ini";
    return WithSlash(Folders::DataRoot()) + "zyvant.ini";
}

std::wstring FindStorageCardFolder()
{
    const std::filesystem::path pattern = std::filesystem::path(Folders::DataRoot()) / "*";
    WIN32_FIND_DATAW found{};
    const HANDLE find = FindFirstFileW(pattern.wstring().c_str(), &found);
    if (find == INVALID_HANDLE_VALUE)
        return std::wstring();
    std::wstring name;
    const DWORD card = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_TEMPORARY;
    do
    {
        if ((found.dwFileAttributes & card) == card)
        {
            name = found.cFileName;
            break;
        }
    } while (FindNextFileW(find, &found));
    FindClose(find);
    return name;
}

bool ReadDesktopColour(unsigned char rgb[3])
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"System\\GWE", 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    BYTE table[116] = {};
    DWORD size = sizeof table;
    DWORD type = 0;
    const LONG result = RegQueryValueExW(key, L"SysColor", nullptr, &type, table, &size);
    RegCloseKey(key);
    // The desktop is the second entry of the table.
    if (result != ERROR_SUCCESS || size < 8)
        return false;
    rgb[0] = table[4];
    rgb[1] = table[5];
    rgb[2] = table[6];
    return true;
}

namespace
{
bool ReadLocaleText(LCTYPE item, std::wstring& text)
{
    wchar_t buffer[16] = {};
    if (GetLocaleInfoW(LOCALE_USER_DEFAULT, item, buffer, 16) <= 1)
        return false;
    text = buffer;
    return true;
}
} // namespace

void GetLocaleDateTimeSeparators(std::wstring& date, std::wstring& time, bool& changed)
{
    date = L"/";
    time = L":";
    const bool haveDate = ReadLocaleText(LOCALE_SDATE, date);
    const bool haveTime = ReadLocaleText(LOCALE_STIME, time);
    changed = haveDate && haveTime;
    if (!changed)
    {
        date = L"/";
        time = L":";
    }
}

void GetLocaleNumberSeparators(std::wstring& decimal, std::wstring& thousands, bool& changed)
{
    decimal = L".";
    thousands = L",";
    const bool haveDecimal = ReadLocaleText(LOCALE_SDECIMAL, decimal);
    const bool haveThousands = ReadLocaleText(LOCALE_STHOUSAND, thousands);
    if (!haveDecimal || !haveThousands)
    {
        decimal = L".";
        thousands = L",";
        changed = false;
        return;
    }
    changed = decimal != L"." || thousands != L",";
}
