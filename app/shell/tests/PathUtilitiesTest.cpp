// Shared path and report-file utilities.
#include "ShellTestSupport.h"

#include <basekit/String.h>
#include <platform/ResourcesModule.h>
#include <platform/framework/WinApp.h>
#include <shell/PathUtilities.h>
#include <shell/ProgramFolders.h>

namespace
{
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
} // namespace

class PathUtilities : public ShellHome
{
protected:
    void SetUp() override
    {
        ShellHome::SetUp();
        module_ = LoadResourceModule("zyvres.dll");
        ASSERT_NE(nullptr, module_);
        String::SetDefaultResource(module_);
        ComputeProgramAndDataFolders();
    }
    void TearDown() override
    {
        String::SetDefaultResource(nullptr);
        UnregisterResourceModule(module_);
        ShellHome::TearDown();
    }
    HINSTANCE module_ = nullptr;
};

TEST_F(PathUtilities, SplitsNamesAndFolders)
{
    struct Case
    {
        const wchar_t* path;
        char mode;
        std::string name;
        std::string folder; // empty: the data folder
    };
    const Case cases[] = {
        {L"\\Data\\job1.crd", 0, "job1.crd", "/Data/"},
        {L"\\Data\\job1.crd", 1, "job1.crd", ""},
        {L"/Data/report.toolong", 0, "report", "/Data/"},
        {L"plain.txt", 0, "plain.txt", ""},
        {L"<NONE>", 0, "", ""},
    };
    for (const Case& c : cases)
    {
        std::string name, folder;
        SplitPathToNameAndFolder(c.path, name, folder, c.mode);
        EXPECT_EQ(c.name, name);
        EXPECT_EQ(c.folder.empty() ? GetDataFolder() : c.folder, folder);
    }
    std::wstring job = L"\\Data\\Site 4.job.crd";
    GetJobNameFromPath(job);
    EXPECT_EQ(L"Site 4.job", job);
    std::wstring bare = L"job.crd";
    GetJobNameFromPath(bare);
    EXPECT_EQ(L"", bare);
}

TEST_F(PathUtilities, SubfoldersStayBesideTheFile)
{
    std::string out;
    std::filesystem::create_directories(home_ + "/Data");
    ASSERT_TRUE(EnsureFileSubfolders(home_ + "/Data/job1.crd", "Export", out));
    EXPECT_EQ(home_ + "/Data/Export/job1/", out);
    EXPECT_TRUE(std::filesystem::is_directory(out));
    EXPECT_FALSE(EnsureFileSubfolders(home_ + "/Data/job1.crd", "../../escape", out));
    EXPECT_FALSE(std::filesystem::exists(home_ + "/escape"));
    EXPECT_FALSE(EnsureFileSubfolders(home_ + "/Data/job1.crd", "", out));
}

TEST_F(PathUtilities, ScratchFilesGoOthersStay)
{
    WriteFile(home_ + "/w/$a$.tmp", "x");
    WriteFile(home_ + "/w/keep.crd", "x");
    WriteFile(home_ + "/w/.$h$.x", "x");
    ASSERT_TRUE(DeleteFilesMatching(home_ + "/w"));
    EXPECT_FALSE(std::filesystem::exists(home_ + "/w/$a$.tmp"));
    EXPECT_TRUE(std::filesystem::exists(home_ + "/w/keep.crd"));
    EXPECT_TRUE(std::filesystem::exists(home_ + "/w/.$h$.x"));
}

TEST_F(PathUtilities, ReportSectionsAreSortedAndRepeatsDropped)
{
    std::string report = home_ + "/report.txt";
    WriteFile(report, "Title\nPT b\nline b\n \nPT A\nline a\nPT B\nrepeat\nEND\nfooter\n");
    SortReportSections(report, "PT ", "END");
    EXPECT_EQ("Title\nPT A\nline a\n \nPT b\nline b\n \n \nEND\nfooter\n", ReadAll(report));
}
