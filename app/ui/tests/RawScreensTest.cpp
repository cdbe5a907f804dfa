// The raw data file's small screens and the Enter-key field advance.
#include "UiTestSupport.h"

#include <basekit/String.h>
#include <platform/controls/Button.h>
#include <platform/controls/ComboBox.h>
#include <platform/harness/ScreenHarness.h>
#include <ui/framework/CSimpleDialog.h>
#include <ui/raw/AdvanceFocusOnEnter.h>
#include <ui/raw/ListChoiceDlg.h>

namespace
{
// The framework's resources with the raw data file's screens and a screen of edit fields.
class RawScreensTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        module_file_ = (std::filesystem::temp_directory_path() /
                        ("app-ui-raw-" + std::to_string(getpid()) + "-" +
                         ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".zrm"))
                           .string();
        source_file_ = module_file_ + ".zres";
        {
            std::ofstream out(source_file_);
            for (const std::string& part :
                 {std::string(ZYVANT_UI_RESOURCES),
                  std::string(ZYVANT_TEST_DATA) + "/../../../core/resources/raw.zres"})
            {
                std::ifstream in(part);
                out << in.rdbuf() << "\n";
            }
            out << "dialog 39901 0 0 120 100\n"
                   "  style WS_POPUP|WS_BORDER|DS_SETFONT\n"
                   "  font \"Tahoma\" 8\n"
                   "  control Edit 1001 \"one\" WS_CHILD|WS_VISIBLE|WS_BORDER|WS_TABSTOP 4 4 100 12\n"
                   "  control Button 1003 \"Check\" WS_CHILD|WS_VISIBLE|WS_TABSTOP|BS_AUTOCHECKBOX 4 20 100 "
                   "12\n"
                   "  control Edit 1002 \"two\" WS_CHILD|WS_VISIBLE|WS_BORDER|WS_TABSTOP 4 36 100 12\n"
                   "  control ComboBox 1010 \"\" WS_CHILD|WS_VISIBLE|WS_TABSTOP|CBS_DROPDOWNLIST 4 52 100 "
                   "60\n"
                   "  control Button 1 \"OK\" WS_CHILD|WS_VISIBLE|WS_TABSTOP 4 80 50 14\n"
                   "end\n";
        }
        std::string error;
        ASSERT_TRUE(CompileResourceFile(source_file_, module_file_, error)) << error;
        module_ = LoadResourceModule(module_file_, &error);
        ASSERT_NE(module_, nullptr) << error;
        previous_ = AfxGetResourceHandle();
        AfxSetResourceHandle(module_);
        previousTexts_ = String::GetDefaultResource();
        String::SetDefaultResource(module_);
        InstallResourceDialogFinder();
    }
    void TearDown() override
    {
        String::SetDefaultResource(previousTexts_);
        AfxSetResourceHandle(previous_);
        if (module_)
            UnregisterResourceModule(module_);
        std::filesystem::remove(module_file_);
        std::filesystem::remove(source_file_);
    }
    std::string module_file_;
    std::string source_file_;
    HINSTANCE module_ = nullptr;
    HINSTANCE previous_ = nullptr;
    HINSTANCE previousTexts_ = nullptr;
};

MSG Enter(HWND window)
{
    MSG message{};
    message.hwnd = window;
    message.message = WM_KEYDOWN;
    message.wParam = VK_RETURN;
    return message;
}

TEST_F(RawScreensTest, EnterMovesFromFieldToFieldAndAcceptsOnTheLast)
{
    ScreenHarness harness;
    CSimpleDialog screen(39901);
    ASSERT_TRUE(harness.OpenModeless(screen, 39901));
    ::SetFocus(harness.Control(1001));
    MSG message = Enter(harness.Control(1001));
    EXPECT_EQ(AdvanceFocusOnEnter(&screen, &message, 1002), 1);
    EXPECT_TRUE(harness.HasFocus(1003));

    // On a check box Enter moves on without toggling it.
    message = Enter(harness.Control(1003));
    EXPECT_EQ(AdvanceFocusOnEnter(&screen, &message, 1002), 1);
    EXPECT_EQ(message.wParam, 0u);
    EXPECT_EQ(harness.CheckState(1003), 0u);
    EXPECT_TRUE(harness.HasFocus(1002));

    message = Enter(harness.Control(1002));
    EXPECT_EQ(AdvanceFocusOnEnter(&screen, &message, 1002), 0); // the last field accepts

    // An open combo box list chooses the item itself.
    ::SendMessageW(harness.Control(1010), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"A"));
    ::SetFocus(harness.Control(1010));
    ::SendMessageW(harness.Control(1010), CB_SHOWDROPDOWN, TRUE, 0);
    message = Enter(harness.Control(1010));
    EXPECT_EQ(AdvanceFocusOnEnter(&screen, &message, 1002), 2);
    ::SendMessageW(harness.Control(1010), CB_SHOWDROPDOWN, FALSE, 0);

    MSG other{};
    other.message = WM_KEYDOWN;
    other.wParam = VK_TAB;
    EXPECT_EQ(AdvanceFocusOnEnter(&screen, &other, 1002), 1);
    screen.DestroyWindow();
    harness.RunUntilIdle();
}

TEST_F(RawScreensTest, ListChoiceGivesTheChosenRowOrNone)
{
    for (const int row : {1, -1})
    {
        ScreenHarness harness;
        ListChoiceDlg dialog;
        dialog.m_Prompt = L"Choose a file";
        dialog.m_Rows = {L"first.rw5", L"second.rw5", L"third.rw5"};
        harness.Then(
            [row](ScreenHarness& h)
            {
                EXPECT_EQ(h.Text(ListChoiceDlg::kPrompt), L"Choose a file");
                EXPECT_EQ(h.RowCount(ListChoiceDlg::kList), 3);
                if (row >= 0)
                    h.PickRow(ListChoiceDlg::kList, row);
                h.Click(IDOK);
            });
        EXPECT_EQ(harness.RunModal(dialog), IDOK);
        EXPECT_EQ(dialog.m_Result, row);
    }
}
} // namespace

#include <core/raw/RawDataProcessor.h>
#include <ui/raw/RawFindDlg.h>

namespace
{
TEST_F(RawScreensTest, FindShowsEachMatchWithItsRecordAndStartsOver)
{
    const std::string folder = module_file_ + ".d";
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/F.rw5", std::ios::binary)
        << "JB,NMF,DT01-02-2026,TM10:00:00\n"
           "SP,PNA10,N 1.0000,E 2.0000,EL3.0000,--pile\n"
           "SS,OP1,FPA1,AR1.0000,ZE90.0000,SD5.000000,--kerb\n";
    RawDataProcessor processor;
    processor.SetRawFile(folder + "/F.rw5");
    processor.BuildDisplayList();
    std::vector<const RawRecord*> rows;
    for (const RawRecord* r = processor.DisplayList(); r; r = r->m_Next)
        rows.push_back(r);

    ScreenHarness harness;
    RawFindDlg dialog(&processor, rows, 0);
    harness
        .Then(
            [](ScreenHarness& h)
            {
                EXPECT_EQ(h.Text(RawFindDlg::kRecordBox), L"JB,NMF,DT01-02-2026,TM10:00:00");
                EXPECT_EQ(h.Text(RawFindDlg::kStatus), L"Record 1 of 3");
                EXPECT_FALSE(h.IsVisible(1006));
                h.Click(RawFindDlg::kFindNext); // nothing to find yet
            })
        .Then(
            [](ScreenHarness& h)
            {
                EXPECT_EQ(h.Text(RawFindDlg::kRecordBox), L"Enter a text to find.");
                h.Type(RawFindDlg::kFindText, L"a1");
                h.Click(RawFindDlg::kWholeWord);
            })
        .Then([](ScreenHarness& h) { h.Click(RawFindDlg::kFindNext); })
        .Then(
            [](ScreenHarness& h)
            {
                // A10 is passed over: the whole word is the shot's foresight.
                EXPECT_EQ(h.Text(RawFindDlg::kRecordBox),
                          L"SS,OP1,FPA1,AR1.0000,ZE90.0000,SD5.000000,--kerb");
                EXPECT_EQ(h.Text(RawFindDlg::kStatus), L"Found in record 3 of 3");
                h.Click(RawFindDlg::kFindNext);
            })
        .Then(
            [](ScreenHarness& h)
            {
                EXPECT_EQ(h.Text(RawFindDlg::kRecordBox), L"No more matches. The next search starts again.");
                h.Click(IDOK);
            });
    EXPECT_EQ(harness.RunModal(dialog), IDOK);
    EXPECT_EQ(dialog.m_FindText, L"a1");
    EXPECT_EQ(dialog.m_WholeWord, 1);
    EXPECT_EQ(dialog.m_CurrentRow, 2);
    std::filesystem::remove_all(folder);
}
} // namespace

#include <platform/MessageBox.h>
#include <ui/raw/PointIdAliasListDlg.h>
#include <ui/raw/TwoValueEntryDlg.h>

namespace
{
TEST_F(RawScreensTest, TwoValueEntryRefusesEqualOrMissingValues)
{
    ScreenHarness harness;
    MessageBoxScript boxes; // after the harness, whose own script would answer first
    boxes.Answer(IDOK).Answer(IDOK);
    TwoValueEntryDlg entry(L"Point ID", L"", L"Alias", L"", L"Alias");
    harness
        .Then([](ScreenHarness& h) { h.Click(IDOK); }) // nothing entered
        .Then(
            [](ScreenHarness& h)
            {
                h.Type(TwoValueEntryDlg::kFirst, L" a1 ");
                h.Type(TwoValueEntryDlg::kSecond, L"A1");
                h.Click(IDOK); // the same value twice
            })
        .Then(
            [](ScreenHarness& h)
            {
                ::SetDlgItemTextW(::GetParent(h.Control(TwoValueEntryDlg::kSecond)),
                                  TwoValueEntryDlg::kSecond, L"b2");
                h.Click(IDOK);
            });
    EXPECT_EQ(harness.RunModal(entry), IDOK);
    EXPECT_EQ(entry.m_First, L"A1");
    EXPECT_EQ(entry.m_Second, L"B2");
    ASSERT_EQ(boxes.Calls().size(), 2u);
    EXPECT_EQ(boxes.Calls()[0].text, L"Enter the first value.");
    EXPECT_EQ(boxes.Calls()[1].text, L"The value is not valid.");
}

TEST_F(RawScreensTest, AliasListAddsReplacesAndDeletesPairs)
{
    PointIdAliasList list;
    list.Add("B", "A");
    list.Add("C", "D");
    ScreenHarness harness;
    MessageBoxScript boxes;
    boxes.Answer(IDYES); // replace B, A by A, B
    PointIdAliasListDlg screen(list, 1);
    screen.m_IsStorePt = 0;
    harness
        .Then(
            [](ScreenHarness& h)
            {
                EXPECT_EQ(h.RowCount(PointIdAliasListDlg::kList), 2);
                EXPECT_TRUE(h.IsVisible(PointIdAliasListDlg::kImport));
                h.Click(PointIdAliasListDlg::kAdd);
            })
        .Then(
            [](ScreenHarness& h)
            {
                h.Type(TwoValueEntryDlg::kFirst, L"a");
                h.Type(TwoValueEntryDlg::kSecond, L"b");
                h.Click(IDOK);
            })
        .Then(
            [](ScreenHarness& h)
            {
                EXPECT_EQ(h.RowCount(PointIdAliasListDlg::kList), 2);
                h.PickRow(PointIdAliasListDlg::kList, 1);
            })
        .Then([](ScreenHarness& h) { h.Click(PointIdAliasListDlg::kDelete); })
        .Then(
            [](ScreenHarness& h)
            {
                EXPECT_EQ(h.RowCount(PointIdAliasListDlg::kList), 1);
                h.Click(PointIdAliasListDlg::kStorePt);
            })
        .Then([](ScreenHarness& h) { h.Click(IDOK); });
    EXPECT_EQ(harness.RunModal(screen), IDOK);
    EXPECT_TRUE(screen.m_Save);
    EXPECT_TRUE(screen.m_Changed);
    EXPECT_EQ(screen.m_IsStorePt, 1);
    ASSERT_EQ(list.Pairs().size(), 1u);
    EXPECT_EQ(list.Pairs()[0].m_Alias, "A");
    EXPECT_EQ(list.Pairs()[0].m_Replacement, "B");
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, L"This point ID already has another alias. Replace it?");
}
} // namespace

#include <core/raw/RawRecord.h>
#include <ui/raw/RawNoteDlg.h>

namespace
{
TEST_F(RawScreensTest, NoteLinesAttributesAndJobAttributes)
{
    // An attribute record opens with its name and value and is written back in its own form.
    RawRecord attribute;
    attribute.m_Note = std::make_unique<RawNote>();
    attribute.m_Note->m_Text = "AT,TNHEIGHT,TV12";
    {
        ScreenHarness harness;
        RawNoteDlg dialog(&attribute, &attribute);
        harness.Then(
            [](ScreenHarness& h)
            {
                EXPECT_EQ(h.Text(RawNoteDlg::kName), L"HEIGHT");
                EXPECT_EQ(h.Text(RawNoteDlg::kValue), L"12");
                EXPECT_FALSE(h.IsVisible(RawNoteDlg::kLine));
                ::SetDlgItemTextW(::GetParent(h.Control(RawNoteDlg::kValue)), RawNoteDlg::kValue, L"15");
                h.Click(IDOK);
            });
        EXPECT_EQ(harness.RunModal(dialog), IDOK);
        EXPECT_EQ(attribute.m_Note->m_Text, "AT,TNHEIGHT,TV15");
        EXPECT_TRUE(attribute.m_Modified);
    }
    // A plain note cleared to nothing is refused; left as it was, nothing changes.
    RawRecord note;
    note.m_Note = std::make_unique<RawNote>();
    note.m_Note->m_Text = "--checked";
    {
        ScreenHarness harness;
        MessageBoxScript boxes;
        boxes.Answer(IDOK).Answer(IDOK);
        RawNoteDlg dialog(&note, &note);
        harness
            .Then(
                [](ScreenHarness& h)
                {
                    ::SetDlgItemTextW(::GetParent(h.Control(RawNoteDlg::kLine)), RawNoteDlg::kLine, L"");
                    h.Click(IDOK);
                })
            .Then(
                [](ScreenHarness& h)
                {
                    ::SetDlgItemTextW(::GetParent(h.Control(RawNoteDlg::kLine)), RawNoteDlg::kLine,
                                      L"--checked");
                    h.Click(IDOK);
                });
        EXPECT_EQ(harness.RunModal(dialog), IDCANCEL);
        ASSERT_EQ(boxes.Calls().size(), 2u);
        EXPECT_EQ(boxes.Calls()[0].text, L"The value is not valid.");
        EXPECT_EQ(boxes.Calls()[1].text, L"Nothing was changed.");
        EXPECT_EQ(note.m_Note->m_Text, "--checked");
        EXPECT_FALSE(note.m_Modified);
    }
    // A new job attribute note.
    RawRecord added;
    {
        ScreenHarness harness;
        RawNoteDlg dialog(&added, &note, 3);
        harness.Then(
            [](ScreenHarness& h)
            {
                h.Type(RawNoteDlg::kName, L"CREW");
                h.Type(RawNoteDlg::kValue, L"B");
                h.Click(IDOK);
            });
        EXPECT_EQ(harness.RunModal(dialog), IDOK);
        ASSERT_TRUE(added.m_Note);
        EXPECT_EQ(added.m_Note->m_Text, "--JACREW:B");
    }
}
} // namespace

#include <ui/raw/PointIdDlg.h>

namespace
{
TEST_F(RawScreensTest, PointIdPromptGivesIdAndDescriptionOrCancels)
{
    {
        ScreenHarness harness;
        MessageBoxScript boxes;
        boxes.Answer(IDOK);
        std::string id = "7";
        std::string description = "stn";
        harness
            .Then(
                [](ScreenHarness& h)
                {
                    EXPECT_EQ(h.Text(PointIdDlg::kPrompt), L"Occupied point:");
                    EXPECT_EQ(h.Text(PointIdDlg::kId), L"7");
                    ::SetDlgItemTextW(::GetParent(h.Control(PointIdDlg::kId)), PointIdDlg::kId, L"1-5");
                    h.Click(IDOK); // a point list is not a point id
                })
            .Then(
                [](ScreenHarness& h)
                {
                    ::SetDlgItemTextW(::GetParent(h.Control(PointIdDlg::kId)), PointIdDlg::kId, L"100");
                    ::SetDlgItemTextW(::GetParent(h.Control(PointIdDlg::kId)), PointIdDlg::kDescription,
                                      L"nail");
                    h.Click(IDOK);
                });
        EXPECT_TRUE(harness.RunModal(
                        [&] {
                            return PromptPointIdAndDescription(nullptr, 12510, id, description) ? IDOK
                                                                                                : IDCANCEL;
                        }) == IDOK);
        EXPECT_EQ(id, "100");
        EXPECT_EQ(description, "nail");
        EXPECT_EQ(boxes.Calls().size(), 1u);
    }
    {
        ScreenHarness harness;
        std::string id = "7";
        std::string description;
        harness.Then([](ScreenHarness& h) { h.Click(IDCANCEL); });
        EXPECT_TRUE(harness.RunModal(
                        [&] {
                            return PromptPointIdAndDescription(nullptr, 12511, id, description) ? IDOK
                                                                                                : IDCANCEL;
                        }) == IDCANCEL);
        EXPECT_EQ(id, "7");
    }
}
} // namespace
