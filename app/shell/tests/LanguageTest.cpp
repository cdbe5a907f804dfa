// Language choice: the installer's preference file, the stored choice, the
// version check of a language module and the code that names its file.
#include "ShellTestSupport.h"

#include <basekit/String.h>
#include <platform/Registry.h>
#include <platform/ResourcesModule.h>
#include <shell/Language.h>
#include <shell/LanguageDlg.h>
#include <shell/ZyvantApp.h>

namespace
{
// Compiles a language module with the given version text into folder.
void MakeLanguageModule(const std::string& folder, const std::string& code, const std::string& version)
{
    std::string source = folder + "/" + code + ".zres";
    std::filesystem::create_directories(folder);
    std::ofstream(source) << "string 19100 \"" << version << "\"\nstring 503 \"" << code << "\"\n";
    std::string command =
        std::string(ZYVANT_RESOURCE_COMPILER) + " " + source + " " + folder + "/zyvres_" + code + ".zrm";
    ASSERT_EQ(0, std::system(command.c_str()));
}
} // namespace

using Language = ShellHome;

TEST_F(Language, PreferenceFileGivesTheCodeAndIsAlwaysDeleted)
{
    struct Case
    {
        const char* content;
        const wchar_t* code;
    };
    const Case cases[] = {
        {"[Setup]\r\nLanguage=KOR\r\n", L"KOR"},
        {"Language=KOR\n", L"KOR"},
        {"language=KOR\n", L""},
        {";Language=KOR\n", L""},
        {"Language=\nLanguage=DEU\n", L"DEU"},
        {"Other=1\nLanguage=FRA", L"FRA"},
        {"", L""},
    };
    for (const Case& c : cases)
    {
        std::string path = home_ + "/InstallLangPref.ini";
        WriteFile(path, c.content);
        bool found = false;
        EXPECT_EQ(c.code, ReadLanguagePreferenceFile(path, &found)) << c.content;
        EXPECT_TRUE(found);
        EXPECT_FALSE(std::filesystem::exists(path)) << c.content;
    }
    bool found = true;
    EXPECT_EQ(L"", ReadLanguagePreferenceFile(home_ + "/missing.ini", &found));
    EXPECT_FALSE(found);
}

TEST_F(Language, ChoosesAnInstalledModuleOfThisVersionOnly)
{
    std::string lang = home_ + "/Lang/";
    MakeLanguageModule(lang, "KOR", "6.08.11");
    MakeLanguageModule(lang, "DEU", "6.08.10");
    SetRegistryKey(kZyvantClassName, L"Zyvant");
    std::wstring section, entry;
    GetLanguageSettingKeys(section, entry);

    struct Case
    {
        const char* preference; // null: no preference file
        const wchar_t* stored;
        bool chosen;
        const wchar_t* storedAfter;
    };
    const Case cases[] = {
        {"Language=KOR\r\n", L"", true, L"KOR"},
        {nullptr, L"KOR", true, L"KOR"},
        {nullptr, L"ENG", false, L"ENG"},
        {"Language=DEU\n", L"ENG", false, L"ENG"}, // another version: ignored, not stored
        {"Language=ESP\n", L"ENG", false, L"ENG"}, // not installed
        {nullptr, L"../KOR", false, L"../KOR"},    // a code is letters only
        {"Language=x/../KOR\n", L"", false, L""},
    };
    for (const Case& c : cases)
    {
        WriteProfileString(section.c_str(), entry.c_str(), c.stored);
        if (c.preference)
            WriteFile(lang + "InstallLangPref.ini", c.preference);
        CZyvantApp app;
        ChooseLanguageLibraryIn(app, lang);
        EXPECT_EQ(c.chosen, !app.m_languageLibraryPath.empty()) << (c.preference ? c.preference : "stored");
        EXPECT_EQ(c.chosen, app.m_korean);
        EXPECT_EQ(c.storedAfter, GetProfileString(section.c_str(), entry.c_str(), L""));
        EXPECT_FALSE(std::filesystem::exists(lang + "InstallLangPref.ini"));
    }
    EXPECT_TRUE(IsResourceLibraryVersionCurrent(L"6.08.11", L"" + std::wstring(lang.begin(), lang.end()) +
                                                                L"zyvres_KOR.dll"));
    EXPECT_FALSE(IsResourceLibraryVersionCurrent(L"6.08.11",
                                                 std::wstring(lang.begin(), lang.end()) + L"zyvres_DEU.dll"));
    EXPECT_FALSE(IsResourceLibraryVersionCurrent(L"6.08.11", std::wstring(lang.begin(), lang.end()) +
                                                                 L"zyvres_NONE.dll"));
}

TEST_F(Language, DialogListsTheInstalledLanguagesOfThisBuild)
{
    std::string lang = home_ + "/Lang/";
    MakeLanguageModule(lang, "KOR", "6.08.11");
    MakeLanguageModule(lang, "DEU", "6.08.10");
    // A program module that offers three languages.
    std::string source = home_ + "/program.zres";
    std::ofstream(source) << "string 19101 \"ENG\"\nstring 19102 \"English\"\nstring 19103 \"KOR\"\n"
                             "string 19104 \"Korean\"\nstring 19105 \"DEU\"\nstring 19106 \"German\"\n"
                             "string 19107 \"../X\"\nstring 19108 \"Escape\"\n";
    ASSERT_EQ(
        0,
        std::system(
            (std::string(ZYVANT_RESOURCE_COMPILER) + " " + source + " " + home_ + "/program.zrm").c_str()));
    HINSTANCE module = LoadResourceModule(home_ + "/program.zrm");
    ASSERT_NE(nullptr, module);
    String::SetDefaultResource(module);
    std::wstring korean = std::wstring(lang.begin(), lang.end()) + L"ZYVRES_kor.dll";
    std::size_t current = 99;
    auto languages = CollectInstalledLanguages(lang, korean, &current);
    String::SetDefaultResource(nullptr);
    UnregisterResourceModule(module);
    ASSERT_EQ(2u, languages.size()) << "the module's own and Korean; German is of another version";
    EXPECT_EQ(L"English", languages[0].name);
    EXPECT_EQ(L"", languages[0].path);
    EXPECT_EQ(L"Korean", languages[1].name);
    EXPECT_EQ(1u, current) << "the module in use is found whatever its letter case";

    EXPECT_EQ(12, GetLanguageIdFromName(L"French-Canadian"));
    EXPECT_EQ(25, GetLanguageIdFromName(L"Russian (Ukraine)"));
    EXPECT_EQ(-1, GetLanguageIdFromName(L"english"));
}

// The installer writes the preference file as an ini file; Python's own ini
// reader (without interpolation) and the program must find the same code.
TEST_F(Language, PreferenceFileReadsAsAnIniReaderReadsIt)
{
    if (std::system("python3 -c 'import configparser' 2>/dev/null") != 0)
        GTEST_SKIP() << "python3 is not installed";
    const char* files[] = {"[Setup]\r\nLanguage=KOR\r\n", "[Setup]\nOther=1\nLanguage=DEU\n",
                           "[Setup]\n; Language=FRA\nLanguage=ESP\n", "[Setup]\nLanguage=%(x)s\n"};
    for (const char* content : files)
    {
        std::string path = home_ + "/InstallLangPref.ini";
        WriteFile(path, content);
        std::string out = home_ + "/python.txt";
        std::string command =
            "python3 -c \"import configparser,sys; c=configparser.ConfigParser(interpolation=None); "
            "c.optionxform=str; c.read(sys.argv[1]); "
            "open(sys.argv[2],'w').write(c['Setup'].get('Language',''))\" " +
            path + " " + out;
        ASSERT_EQ(0, std::system(command.c_str())) << content;
        std::ifstream in(out);
        std::string expected((std::istreambuf_iterator<char>(in)), {});
        std::wstring code = ReadLanguagePreferenceFile(path, nullptr);
        EXPECT_EQ(expected, std::string(code.begin(), code.end())) << content;
    }
}
