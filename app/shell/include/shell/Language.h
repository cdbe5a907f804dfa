#pragma once
// The program's resource module and the user-interface language.
//
// Every text, dialog template and accelerator lives in a resource module.
// The program module "zyvres.dll" lies in the program folder; a language
// module lies in its "Lang" folder as "zyvres_<code>.dll" and falls back on
// the program module for what it does not translate. A module belongs to
// this build when its text 19100 is the build's version text.
#include <string>

class CZyvantApp;

std::wstring GetDefaultResourceLibraryName();
void GetLanguageSettingKeys(std::wstring& section, std::wstring& entry);
// The name prefixed with the program folder; true when that path exists. An
// empty name gives the program folder itself (with its trailing "/").
bool ResolveInProgramFolder(std::wstring& name);
// The language code of an installer's preference file ("Language=<code>"),
// empty when it holds none; the file is deleted either way. found tells
// whether the file could be opened.
std::wstring ReadLanguagePreferenceFile(const std::string& path, bool* found);
// Picks the language module (sets the application's language library path,
// or leaves it empty for the program module).
void ChooseLanguageLibrary(CZyvantApp& app);
// The same with the language folder given (ending with "/").
void ChooseLanguageLibraryIn(CZyvantApp& app, const std::string& langFolder);
// Loads the chosen module and makes it the resource module; with silent
// false the failures are shown.
bool LoadResourceLibrary(CZyvantApp& app, bool silent);
// Makes module the framework's resource module.
void SetResourceModule(HINSTANCE module);
// Puts the previous resource module back and frees ours.
void UnloadResourceLibrary(CZyvantApp& app);
bool IsResourceLibraryVersionCurrent(const std::wstring& expected, const std::wstring& path);
void StoreCurrentLanguage(CZyvantApp& app, const std::wstring& code);
