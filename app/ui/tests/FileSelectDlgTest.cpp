// The file selection screen: its type lists, first folder and name, the
// folders it walks and the checks of OK in open and save mode.
#include "UiTestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <platform/MessageBox.h>
#include <platform/controls/ListView.h>
#include <platform/harness/ScreenHarness.h>
#include <ui/filedialog/FileSelectDlg.h>

namespace
{
class FileSelectDlgTest : public UiResourcesTest
{
protected:
    void SetUp() override
    {
        UiResourcesTest::SetUp();
        home_ = std::filesystem::temp_directory_path() / ("app-ui-files-" + std::to_string(getpid()));
        setenv("ZYVANT_HOME", home_.c_str(), 1);
        const auto jobs = home_ / "data" / "Jobs";
        std::filesystem::create_directories(jobs / "Sub");
        for (const char* name : {"site.crd", "notes.txt", "Ölberg測.crd"})
            std::ofstream(jobs / std::filesystem::u8path(name)) << "x";
    }
    void TearDown() override
    {
        unsetenv("ZYVANT_HOME");
        std::filesystem::remove_all(home_);
        UiResourcesTest::TearDown();
    }
    std::filesystem::path home_;
};

TEST_F(FileSelectDlgTest, TypeListsFollowTheirTypeAndDescriptionTexts)
{
    FileSelectDlg joined(1, "IDS_STRING3400;IDS_STRING3401,IDS_STRING3402", "\\Jobs", "", 4,
                         "IDS_STRING3403,IDS_STRING3404", "IDS_STRING3405", nullptr);
    ASSERT_EQ(joined.Patterns.size(), 2u);
    EXPECT_STREQ(joined.Patterns[0].GetString(), L"*.CRD;*.CRDB");
    EXPECT_STREQ(joined.Patterns[1].GetString(), L"*.TXT");
    EXPECT_STREQ(joined.m_strCaptionText.GetString(), L"Pick a job");

    FileSelectDlg literal(1, "0", "", "", 4, "IDS_STRING3403", nullptr, nullptr, nullptr, -1, 0, 0, 0,
                          "*.dxf");
    EXPECT_STREQ(literal.Patterns[0].GetString(), L"*.DXF");
    EXPECT_STREQ(literal.CurrentFolder.GetString(), L"\\");

    FileSelectDlg mismatched(1, "IDS_STRING3400,IDS_STRING3401,IDS_STRING3402", "", "", 4,
                             "IDS_STRING3403,IDS_STRING3404", nullptr, nullptr);
    ASSERT_EQ(mismatched.Patterns.size(), 1u);
    EXPECT_STREQ(mismatched.Patterns[0].GetString(), L"*.*");
}

TEST_F(FileSelectDlgTest, FirstFolderAndNameFitTheScreen)
{
    struct Case
    {
        int openMode;
        const char* folder;
        const char* name;
        const wchar_t* startFolder;
        const wchar_t* startName;
    };
    const Case cases[] = {
        {1, "\\Jobs\\Missing\\Deeper\\", "notes.txt", L"\\Jobs\\", L""},
        {0, "\\NoCard\\x", "survey", L"\\", L"SURVEY.CRD"},
        {1, "\\Jobs", "site.crd", L"\\Jobs\\", L"site.crd"},
    };
    for (const Case& c : cases)
    {
        FileSelectDlg dialog(c.openMode, "IDS_STRING3400", c.folder, c.name, c.openMode ? 4 : 6,
                             "IDS_STRING3403", nullptr, nullptr);
        EXPECT_STREQ(dialog.CurrentFolder.GetString(), c.startFolder) << c.folder;
        EXPECT_STREQ(dialog.InitialEditText.GetString(), c.startName) << c.name;
    }
    EXPECT_TRUE(FileSelectDlg::PatternsMatch(L"*.CRDB", L"*.CRD"));
    EXPECT_FALSE(FileSelectDlg::PatternsMatch(L"*.TXT", L"*.CRD"));
    for (const wchar_t* bad : {L".hidden", L"a/b", L"a\\b", L"c:x", L"what?", L"x|y", L""})
        EXPECT_FALSE(FileSelectDlg::IsValidFileName(bad)) << bad;
    EXPECT_TRUE(FileSelectDlg::IsValidFileName(L"Ölberg測.crd"));
}

TEST_F(FileSelectDlgTest, OpenWalksFoldersAndAcceptsOnlyListedFiles)
{
    ScreenHarness harness;
    FileSelectDlg dialog(1, "IDS_STRING3400", "\\Jobs", "", 4, "IDS_STRING3403", nullptr, nullptr);
    ASSERT_TRUE(harness.OpenModeless(dialog, FileSelectDlg::kTemplateId));
    EXPECT_EQ(harness.RowCount(1071), 3); // Sub, then the two coordinate files
    EXPECT_STREQ(dialog.EntryName(0).GetString(), L"Sub");
    EXPECT_EQ(harness.Text(1240), L"\\Jobs\\");

    dialog.EnterFolder(L"Sub");
    EXPECT_EQ(harness.Text(1240), L"\\Jobs\\Sub\\");
    EXPECT_EQ(harness.RowCount(1071), 0);
    dialog.EnterFolder(L"..");
    EXPECT_EQ(harness.Text(1240), L"\\Jobs\\Sub\\");
    dialog.UpFolder();
    EXPECT_EQ(harness.Text(1240), L"\\Jobs\\");
    EXPECT_EQ(dialog.ReselectIndex, 0);

    harness.MessageBoxes().Answer(IDOK).Answer(IDOK);
    for (const wchar_t* refused : {L"nosuch.crd", L"..\\..\\etc\\passwd"})
    {
        dialog.SetDlgItemText(1073, refused);
        dialog.OnOK();
        EXPECT_TRUE(dialog.FileName.IsEmpty()) << refused;
        EXPECT_TRUE(::IsWindow(dialog.m_hWnd));
    }
    ASSERT_EQ(harness.MessageBoxes().Calls().size(), 2u);
    EXPECT_EQ(harness.MessageBoxes().Calls()[0].text, L"\\Jobs\\nosuch.crd was not found.");

    dialog.SetDlgItemText(1073, L"Ölberg測");
    dialog.OnOK();
    EXPECT_STREQ(dialog.GetSelectedPath().GetString(), L"\\Jobs\\Ölberg測.CRD");
    harness.RunUntilIdle();
    if (::IsWindow(dialog.m_hWnd))
        dialog.DestroyWindow();
    harness.RunUntilIdle();
}

TEST_F(FileSelectDlgTest, SaveAsksBeforeReplacing)
{
    ScreenHarness harness;
    FileSelectDlg dialog(0, "IDS_STRING3400", "\\Jobs", "site", 6, "IDS_STRING3403", nullptr, nullptr);
    ASSERT_TRUE(harness.OpenModeless(dialog, FileSelectDlg::kTemplateId));
    EXPECT_EQ(harness.Text(1073), L"SITE.CRD");
    harness.MessageBoxes().Answer(IDNO).Answer(IDYES);
    dialog.OnOK();
    EXPECT_TRUE(dialog.FileName.IsEmpty());
    ASSERT_EQ(harness.MessageBoxes().Calls().size(), 1u);
    EXPECT_EQ(harness.MessageBoxes().Calls()[0].text,
              L"The file \\Jobs\\SITE.CRD exists already. Replace it?");
    dialog.OnOK();
    EXPECT_STREQ(dialog.GetSelectedPath().GetString(), L"\\Jobs\\SITE.CRD");
    harness.RunUntilIdle();
    if (::IsWindow(dialog.m_hWnd))
        dialog.DestroyWindow();
    harness.RunUntilIdle();
}
} // namespace

namespace
{
TEST_F(FileSelectDlgTest, FoldersAreNamedOnlyInsideTheFolderShown)
{
    ScreenHarness harness;
    FileSelectDlg dialog(1, "IDS_STRING3400", "\\Jobs", "", 4, "IDS_STRING3403", nullptr, nullptr);
    ASSERT_TRUE(harness.OpenModeless(dialog, FileSelectDlg::kTemplateId));
    const auto jobs = home_ / "data" / "Jobs";
    const std::wstring longName(300, L'a');
    for (const wchar_t* bad : {L"..", L"a\\b", L"c:", L"Sub", L"", longName.c_str()})
    {
        dialog.NewFolderPending = 1;
        dialog.NewFolderName.Empty();
        EXPECT_FALSE(dialog.ApplyFolderName(0, bad)) << bad;
    }
    EXPECT_FALSE(std::filesystem::exists(home_ / "data" / "a"));
    dialog.NewFolderPending = 1;
    EXPECT_TRUE(dialog.ApplyFolderName(0, L"Ränder"));
    EXPECT_TRUE(std::filesystem::is_directory(jobs / std::filesystem::u8path("Ränder")));
    dialog.RenameOldName = L"Sub";
    EXPECT_TRUE(dialog.ApplyFolderName(1, L"Older"));
    EXPECT_TRUE(std::filesystem::is_directory(jobs / "Older"));
    EXPECT_FALSE(std::filesystem::exists(jobs / "Sub"));
    EXPECT_TRUE(dialog.FolderListed(L"older"));
    dialog.DestroyWindow();
    harness.RunUntilIdle();
}

TEST_F(FileSelectDlgTest, PasteInTheSameFolderTakesAFreeCopyName)
{
    ScreenHarness harness;
    FileSelectDlg dialog(1, "IDS_STRING3400", "\\Jobs", "", 4, "IDS_STRING3403", nullptr, nullptr);
    ASSERT_TRUE(harness.OpenModeless(dialog, FileSelectDlg::kTemplateId));
    for (int i = 0; i < 3; ++i)
        if (dialog.EntryName(i) == CString(L"site.crd"))
            dialog.SelectedIndex = i;
    ASSERT_GE(dialog.SelectedIndex, 0);
    dialog.CopySelected();
    EXPECT_STREQ(dialog.ClipboardPath.GetString(), L"\\Jobs\\site.crd");
    harness.MessageBoxes().Answer(IDYES);
    dialog.PasteFile();
    ASSERT_EQ(harness.MessageBoxes().Calls().size(), 1u);
    EXPECT_EQ(harness.MessageBoxes().Calls()[0].text, L"Paste SITE.CRD into \\Jobs?");
    EXPECT_TRUE(std::filesystem::exists(home_ / "data" / "Jobs" / "Copy 1 site.crd"));
    EXPECT_TRUE(dialog.ClipboardPath.IsEmpty());
    dialog.DestroyWindow();
    harness.RunUntilIdle();
}
} // namespace
