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
