#pragma once
// Where the program lives and where its data lives, and the facts about the
// installation that start-up records in the registry for other programs.
//
// The folder texts are 8-bit system paths ending with "/": the program
// folder is the folder of the running program; the data folder is "Data/"
// in the data root (the current data folder, other screens may change it);
// the default data folder is the data folder as computed at start-up.
#include <string>

class CZyvantApp;

const std::string& GetProgramFolder();
const std::string& GetDataFolder();
const std::string& GetDefaultDataFolder();
void SetDataFolder(const std::string& folder);
void ComputeProgramAndDataFolders();
// part 0: the program file's path, 1 its folder with a trailing "/", 2 its name.
std::string GetModulePathPart(int part);
// The registry key that holds the installation's values.
std::wstring GetAppRegistryKeyPath();
// which 0 "PATH", 1 "DATA_PATH"; fromModule takes the program folder from the
// running program (and writes only "PATH").
void RecordFolderValues(CZyvantApp& app, int which, bool fromModule);
void RecordLanguageValue(CZyvantApp& app, bool installerForm);
void RecordPlatformValue();
void GetPlatformName(std::wstring& name, unsigned* textId = nullptr, int* kind = nullptr);
// The program settings file, or with workingCopy its working copy in the
// private state folder.
std::string BuildSettingsFileName(bool workingCopy);

// The name (without separator) of the first folder in the root of the file
// system that is a storage card, or "" when there is none.
std::wstring FindStorageCardFolder();
// The desktop colour of the system colour table (registry value "SysColor"
// of "System\GWE"); false when it cannot be read.
bool ReadDesktopColour(unsigned char rgb[3]);
// The user's date and time separators ("/" and ":" unless the locale gives
// others); changed tells that both came from the locale.
void GetLocaleDateTimeSeparators(std::wstring& date, std::wstring& time, bool& changed);
// The user's decimal and thousands separators ("." and "," unless the locale
// gives others); changed tells that the locale's differ from those.
void GetLocaleNumberSeparators(std::wstring& decimal, std::wstring& thousands, bool& changed);
