#include "ServiceTestSupport.h"

#include <platform/Folders.h>
#include <platform/SystemError.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

class FoldersTest : public TempHomeTest
{
};

TEST_F(FoldersTest, HomeMovesDataStateAndConfigurationButNotTheProgram)
{
    EXPECT_EQ(Folders::DataRoot(), Home("data"));
    EXPECT_EQ(Folders::DeviceRoot(), Home("data"));
    EXPECT_EQ(Folders::SystemFolder(), Home("state"));
    EXPECT_EQ(Folders::ConfigFolder(), Home("config"));
    EXPECT_EQ(Folders::ProgramName(), "platform_tests");
    EXPECT_EQ(Folders::ProgramFolder() + "/" + Folders::ProgramName(), Folders::ProgramPath());
    EXPECT_NE(Folders::ProgramFolder().rfind(Home(), 0), 0u);

    ASSERT_TRUE(Folders::EnsureFolders());
    struct stat info
    {
    };
    ASSERT_EQ(::stat(Folders::SystemFolder().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_TRUE(fs::is_directory(Folders::DataRoot()));
}

TEST_F(FoldersTest, WithoutHomeTheBaseDirectoriesAreUsed)
{
    const std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    ::unsetenv("ZYVANT_HOME");
    ::setenv("XDG_DATA_HOME", "/x/data", 1);
    ::setenv("XDG_STATE_HOME", "relative/ignored", 1);
    ::setenv("HOME", "/home/u", 1);
    EXPECT_EQ(Folders::DataRoot(), "/x/data/zyvant");
    EXPECT_EQ(Folders::SystemFolder(), "/home/u/.local/state/zyvant");
    ::unsetenv("XDG_DATA_HOME");
    ::unsetenv("XDG_STATE_HOME");
    ::setenv("HOME", oldHome.c_str(), 1);
}

TEST_F(FoldersTest, CaseBlindLookupFindsTheSpellingOnDisk)
{
    WriteFile(Home("Data/Jobs/Site.CRD"), "x");
    WriteFile(Home("Data/Jobs/site.INF"), "y");
    EXPECT_EQ(Folders::FindCaseBlind(Home("data/JOBS/site.crd")), Home("Data/Jobs/Site.CRD"));
    EXPECT_EQ(Folders::FindCaseBlind(Home("DATA\\jobs\\SITE.inf")), Home("Data/Jobs/site.INF"));
    // Missing parts stay as given, so a new file can be created there.
    EXPECT_EQ(Folders::FindCaseBlind(Home("data/jobs/New/Site.rw5")), Home("Data/Jobs/New/Site.rw5"));
    // An exact match wins even when another spelling exists.
    WriteFile(Home("Data/Jobs/SITE.CRD"), "z");
    EXPECT_EQ(Folders::FindCaseBlind(Home("Data/Jobs/SITE.CRD")), Home("Data/Jobs/SITE.CRD"));
}

TEST_F(FoldersTest, ComposedNamesStayInsideTheirFolder)
{
    struct Case
    {
        const char* name;
        const char* expected; // null: refused
    } cases[] = {
        {"Layer1.dxf", "/base/Layer1.dxf"},
        {"Sub\\Codes.xml", "/base/Sub/Codes.xml"},
        {"./a/./b", "/base/a/b"},
        {"..", nullptr},
        {"a/../../etc/passwd", nullptr},
        {"..\\x", nullptr},
        {"/etc/passwd", nullptr},
        {"\\Windows\\x", nullptr},
        {"C:\\x", nullptr},
        {"", nullptr},
        {"//", nullptr},
    };
    for (const Case& c : cases)
    {
        std::string result = "untouched";
        bool ok = Folders::ComposeInside("/base/", c.name, result);
        EXPECT_EQ(ok, c.expected != nullptr) << c.name;
        EXPECT_EQ(result, c.expected ? c.expected : "untouched") << c.name;
    }
    std::string withNul;
    EXPECT_FALSE(Folders::ComposeInside("/base", std::string_view("a\0b", 3), withNul));

    std::string resolved;
    WriteFile(Home("data/Data/Job.crd"), "x");
    ASSERT_TRUE(Folders::ResolveDevicePath("\\DATA\\job.CRD", resolved));
    EXPECT_EQ(resolved, Home("data/Data/Job.crd"));
    EXPECT_FALSE(Folders::ResolveDevicePath("\\..\\state\\x", resolved));
}

TEST_F(FoldersTest, LanguageCodesHiddenFilesAndCards)
{
    EXPECT_TRUE(Folders::IsLanguageCode(L"ENU"));
    EXPECT_TRUE(Folders::IsLanguageCode("de"));
    for (const wchar_t* bad : {L"", L"en-US", L"../x", L"e1", L"\u00e9n", L"abcdefghijklmnopq"})
        EXPECT_FALSE(Folders::IsLanguageCode(bad)) << bad;

    EXPECT_TRUE(Folders::IsHidden("/a/.hidden"));
    EXPECT_TRUE(Folders::IsHidden(".x\\"));
    EXPECT_FALSE(Folders::IsHidden("/a/visible"));
    EXPECT_FALSE(Folders::IsHidden(".."));

    EXPECT_FALSE(Folders::IsStorageCard(Home()));
    EXPECT_FALSE(Folders::IsStorageCard("/"));
    EXPECT_FALSE(Folders::IsStorageCard(Home("missing")));
    // /proc is its own file system on every Linux machine.
    EXPECT_TRUE(Folders::IsStorageCard("/proc"));
}

TEST(ModuleFileName, GivesTheProgramPathAndCutsToTheBuffer)
{
    const std::string path = Folders::ProgramPath();
    const std::wstring wide(path.begin(), path.end());
    wchar_t buffer[4096];
    EXPECT_EQ(GetModuleFileNameW(nullptr, buffer, 4096), wide.size());
    EXPECT_EQ(std::wstring(buffer), wide);

    wchar_t small[6];
    EXPECT_EQ(GetModuleFileNameW(nullptr, small, 6), 6u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(std::wstring(small), wide.substr(0, 5));

    EXPECT_EQ(GetModuleFileNameW(reinterpret_cast<HINSTANCE>(0x1234), buffer, 4096), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}
