// The screen harness driving a sample dialog made from the test's own
// resource file: scripted steps in a modal loop and in a modeless screen,
// control state, the window tree and the rendered screen.
#include "GdiTestSupport.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <platform/Presenter.h>
#include <platform/ResourcesCompiler.h>
#include <platform/ResourcesModule.h>
#include <platform/controls/Button.h>
#include <platform/controls/ComboBox.h>
#include <platform/controls/CommonControls.h>
#include <platform/controls/ListBox.h>
#include <platform/controls/TabControl.h>
#include <platform/framework/WinApp.h>
#include <platform/harness/ScreenHarness.h>
#include <thread>
#include <unistd.h>

namespace
{
constexpr UINT kInstrumentMessage = WM_APP + 5;
constexpr UINT_PTR kTimerId = 7;

// The sample screen: fills its lists, counts timer ticks, shows what an
// instrument posts, and records every notification of its controls.
class SampleDialog : public CDialog
{
public:
    SampleDialog() : CDialog(200) {}
    std::vector<std::string> notifications;
    std::wstring storedName;

    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        for (const wchar_t* row : {L"Point", L"Line", L"Arc"})
            SendDlgItemMessageW(m_hWnd, 1003, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row));
        for (const wchar_t* row : {L"Alpha", L"Beta", L"Gamma"})
            SendDlgItemMessageW(m_hWnd, 1004, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row));
        ::SetTimer(m_hWnd, kTimerId, 1000, nullptr);
        return TRUE;
    }
    void OnOK() override
    {
        wchar_t name[64];
        GetDlgItemTextW(m_hWnd, 1001, name, 64);
        storedName = name;
        CDialog::OnOK();
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COMMAND && lParam != 0 && LOWORD(wParam) >= 1002)
            notifications.push_back(std::to_string(LOWORD(wParam)) + ":" + std::to_string(HIWORD(wParam)));
        if (message == WM_NOTIFY)
        {
            const auto* header = reinterpret_cast<const NMHDR*>(lParam);
            notifications.push_back(std::to_string(header->idFrom) + ":N" +
                                    std::to_string(static_cast<int>(header->code)));
        }
        if (message == WM_TIMER && wParam == kTimerId)
        {
            ++ticks_;
            SetDlgItemTextW(m_hWnd, 1005, (L"Ticks " + std::to_wstring(ticks_)).c_str());
            return 0;
        }
        if (message == kInstrumentMessage)
        {
            SetDlgItemTextW(m_hWnd, 1005, (L"Fix " + std::to_wstring(wParam)).c_str());
            return 0;
        }
        return CDialog::WindowProc(message, wParam, lParam);
    }

private:
    int ticks_ = 0;
};

class HarnessDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        module_file_ =
            (std::filesystem::temp_directory_path() / ("harness-sample-" + std::to_string(getpid()) + ".zrm"))
                .string();
        std::string error;
        ASSERT_TRUE(
            CompileResourceFile(std::string(ZYVANT_TEST_DATA) + "/ui/sample.zres", module_file_, error))
            << error;
        module_ = LoadResourceModule(module_file_, &error);
        ASSERT_NE(module_, nullptr) << error;
        previous_ = AfxGetResourceHandle();
        AfxSetResourceHandle(module_);
        InstallResourceDialogFinder();
    }
    void TearDown() override
    {
        AfxSetResourceHandle(previous_);
        UnregisterResourceModule(module_);
        std::filesystem::remove(module_file_);
    }
    std::string module_file_;
    HINSTANCE module_ = nullptr;
    HINSTANCE previous_ = nullptr;
};

TEST_F(HarnessDialogTest, ScriptDrivesTheModalSampleScreen)
{
    ScreenHarness harness(ScreenConfiguration{240, 320, 96});
    SampleDialog dialog;
    std::string tree;
    harness
        .Then(
            [&](ScreenHarness& h)
            {
                EXPECT_EQ(h.Screen(), dialog.GetSafeHwnd());
                EXPECT_EQ(h.Text(1000), L"Name"); // a text by id from the module
                EXPECT_EQ(h.RowCount(1003), 3);
                EXPECT_EQ(h.Selection(1003), -1);
                EXPECT_TRUE(h.Type(1001, L"stn 1"));
            })
        .Then(
            [&](ScreenHarness& h)
            {
                EXPECT_EQ(h.Text(1001), L"STN 1"); // the edit's uppercase style
                EXPECT_TRUE(h.HasFocus(1001));
                EXPECT_TRUE(h.Click(1002));
            })
        .Then(
            [&](ScreenHarness& h)
            {
                EXPECT_EQ(h.CheckState(1002), BST_CHECKED);
                EXPECT_TRUE(h.PickRow(1003, 1));
                EXPECT_TRUE(h.PickRow(1004, 2));
                EXPECT_FALSE(h.PickRow(1004, 3));
                EXPECT_FALSE(h.PickRow(1001, 0));
                h.AdvanceClock(999);
            })
        .Then(
            [&](ScreenHarness& h)
            {
                EXPECT_EQ(h.Text(1005), L"Waiting"); // not yet due
                h.AdvanceClock(1);
            })
        .Then(
            [&](ScreenHarness& h)
            {
                EXPECT_EQ(h.Text(1005), L"Ticks 1");
                EXPECT_TRUE(h.PostFromThread(dialog.GetSafeHwnd(), kInstrumentMessage, 12, 0));
            })
        .Then(
            [&](ScreenHarness& h)
            {
                EXPECT_EQ(h.Text(1005), L"Fix 12");
                EXPECT_EQ(h.Selection(1003), 1);
                EXPECT_EQ(h.Text(1003), L"Line");
                EXPECT_EQ(h.Selection(1004), 2);
                tree = h.DumpTree();
                HBITMAP picture = h.Render();
                ASSERT_NE(picture, nullptr);
                ExpectMatchesGolden(picture, "harness_sample_dialog");
                DeleteObject(picture);
                h.PressKey(VK_RETURN); // the default button
            });
    EXPECT_EQ(harness.RunModal(dialog), IDOK);
    EXPECT_FALSE(harness.Unfinished());
    EXPECT_EQ(harness.PendingSteps(), 0u);
    EXPECT_EQ(dialog.storedName, L"STN 1");

    // The check box's click, then the combo box's pick in the order of a
    // pointer pick, then the list box.
    EXPECT_EQ(dialog.notifications,
              (std::vector<std::string>{"1002:0", "1003:7", "1003:9", "1003:8", "1003:1", "1004:1"}));
    EXPECT_EQ(tree, "#32770 \"Sample\" (3,48 233x224)\n"
                    "  Static #1000 \"Name\" (7,10 70x16)\n"
                    "  Edit #1001 \"STN 1\" (84,7 140x20)\n"
                    "  Button #1002 \"Store as control\" (7,33 210x16) [focus]\n"
                    "  ComboBox #1003 \"Line\" (7,55 126x25)\n"
                    "  ListBox #1004 \"\" (7,85 126x65)\n"
                    "  Static #1005 \"Fix 12\" (140,85 84x16)\n"
                    "  Button #1 \"OK\" (42,169 88x23)\n"
                    "  Button #2 \"Cancel\" (137,169 88x23)\n");
}

TEST_F(HarnessDialogTest, ModelessScreenAndKeys)
{
    ScreenHarness harness(ScreenConfiguration{240, 320, 96});
    SampleDialog dialog;
    ASSERT_TRUE(harness.OpenModeless(dialog, 200));
    EXPECT_TRUE(harness.IsVisible(1001));
    EXPECT_TRUE(harness.HasFocus(1001)); // the first tab stop
    harness.PressKey(VK_TAB);
    ASSERT_TRUE(harness.RunUntilIdle());
    EXPECT_TRUE(harness.HasFocus(1002));
    harness.PressKey(VK_SPACE);
    ASSERT_TRUE(harness.RunUntilIdle());
    EXPECT_EQ(harness.CheckState(1002), BST_CHECKED);
    harness.PressKey(VK_TAB, true); // Shift+Tab goes back
    ASSERT_TRUE(harness.RunUntilIdle());
    EXPECT_TRUE(harness.HasFocus(1001));

    // Steps queued for a modeless screen run as the harness pumps.
    int ran = 0;
    harness.Then(
        [&](ScreenHarness& h)
        {
            ++ran;
            h.AdvanceClock(1000);
        });
    ASSERT_TRUE(harness.RunUntilIdle());
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(harness.Text(1005), L"Ticks 1");
    EXPECT_EQ(harness.Control(4242), nullptr);
    EXPECT_FALSE(harness.Click(4242));

    // A tab is picked by a tap, and the control tells its parent.
    HWND tabs =
        CreateWindowExW(0, WC_TABCONTROL, L"", WS_CHILD | WS_VISIBLE, 140, 110, 90, 24, dialog.GetSafeHwnd(),
                        reinterpret_cast<HMENU>(uintptr_t{1006}), nullptr, nullptr);
    ASSERT_NE(tabs, nullptr);
    for (const wchar_t* name : {L"Point", L"Line"})
    {
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<LPWSTR>(name);
        SendMessageW(tabs, TCM_INSERTITEM, 9, reinterpret_cast<LPARAM>(&item));
    }
    dialog.notifications.clear();
    ASSERT_TRUE(harness.RunUntilIdle());
    EXPECT_EQ(harness.RowCount(1006), 2);
    EXPECT_TRUE(harness.PickRow(1006, 1));
    ASSERT_TRUE(harness.RunUntilIdle());
    EXPECT_EQ(harness.Selection(1006), 1);
    auto code = [](UINT c) { return "1006:N" + std::to_string(static_cast<int>(c)); };
    EXPECT_EQ(dialog.notifications,
              (std::vector<std::string>{code(TCN_SELCHANGING), code(TCN_SELCHANGE), code(NM_CLICK)}));
    EXPECT_FALSE(harness.PickRow(1006, 2));

    // The tree tells hidden and disabled windows.
    EnableWindow(harness.Control(2), FALSE);
    ShowWindow(harness.Control(1005), SW_HIDE);
    std::string tree = harness.DumpTree();
    EXPECT_NE(tree.find("  Button #2 \"Cancel\" (137,169 88x23) [disabled]\n"), std::string::npos) << tree;
    EXPECT_NE(tree.find("  Static #1005 \"Ticks 1\" (140,85 84x16) [hidden]\n"), std::string::npos) << tree;
    dialog.DestroyWindow();
}

TEST_F(HarnessDialogTest, ScreenLeftOpenByTheScriptIsEndedAndReported)
{
    ScreenHarness harness(ScreenConfiguration{240, 320, 96});
    SampleDialog dialog;
    harness.Then([](ScreenHarness& h) { h.Type(1001, L"x"); });
    EXPECT_EQ(harness.RunModal(dialog), IDABORT);
    EXPECT_TRUE(harness.Unfinished());
}
TEST_F(HarnessDialogTest, SampleScreenShowsInTheOnScreenWindow)
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ScreenHarness harness(ScreenConfiguration{240, 320, 96});
    SampleDialog dialog;
    ASSERT_TRUE(harness.OpenModeless(dialog, 200));
    ASSERT_TRUE(StartPresenter());
    // Frames come from the presenter's thread; wait for two after the
    // screen settled (a generous limit, so a fault fails rather than hangs).
    uint64_t first = PresenterFrameCount();
    for (int i = 0; i < 2000 && PresenterFrameCount() < first + 2; ++i)
    {
        harness.RunUntilIdle();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_GE(PresenterFrameCount(), first + 2);
    int width = 0, height = 0;
    ASSERT_TRUE(GetPresenterWindowSize(&width, &height));
    EXPECT_EQ(width, 240);
    EXPECT_EQ(height, 320);
    // Pixels of the caption, the inside and the lower edge look on the
    // window as they do on the screen surface.
    RECT caption;
    GetWindowRect(dialog.GetSafeHwnd(), &caption);
    HDC screen = GetDC(nullptr);
    for (POINT p : {POINT{caption.left + 5, caption.top + 5}, POINT{caption.left + 100, caption.top + 40},
                    POINT{caption.left + 2, caption.bottom - 2}})
    {
        COLORREF shown = CLR_INVALID;
        ASSERT_TRUE(ReadPresentedPixel(p.x, p.y, &shown));
        EXPECT_EQ(shown, GetPixel(screen, p.x, p.y)) << p.x << "," << p.y;
    }
    ReleaseDC(nullptr, screen);
    StopPresenter();
    dialog.DestroyWindow();
}
} // namespace
