// The raw data file's small screens and the Enter-key field advance.
#include "UiTestSupport.h"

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
        InstallResourceDialogFinder();
    }
    void TearDown() override
    {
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
