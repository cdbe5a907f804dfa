// The window stack of open screens, the target of messages posted by
// instrument threads, and the instrument-message handlers of the screen
// base.
#include "UiTestSupport.h"

#include <platform/harness/ScreenHarness.h>
#include <ui/framework/AppWindowList.h>
#include <ui/framework/CSimpleDialog.h>

namespace
{
class StackScreen : public CSimpleDialog
{
public:
    explicit StackScreen(UINT id) : CSimpleDialog(id, nullptr) {}
    BOOL OnInitDialog() override
    {
        InitDialogWithTitle(3001);
        FinishInitDialog();
        return TRUE;
    }
    void RefreshInstrumentStatus(UINT message) override { refreshed.push_back(message); }
    std::vector<UINT> refreshed;
};

class WindowStackTest : public UiResourcesTest
{
protected:
    void SetUp() override
    {
        UiResourcesTest::SetUp();
        ClearAppWindowList();
        SetMainFrameWindow(nullptr);
        for (int i = 0; i < kAppBarSlotCount; ++i)
            SetAppBarWindow(i, nullptr);
        SetViewDialogWindow(nullptr);
    }
    void TearDown() override
    {
        ClearAppWindowList();
        SetMainFrameWindow(nullptr);
        for (int i = 0; i < kAppBarSlotCount; ++i)
            SetAppBarWindow(i, nullptr);
        UiResourcesTest::TearDown();
    }
};

TEST_F(WindowStackTest, TargetFollowsTheScreensAndSkipsTheStatusWindow)
{
    ScreenHarness harness;
    // Stand-ins for the main frame and the two main-screen bars.
    StackScreen frame(3101), topBar(3101), secondBar(3101);
    ASSERT_TRUE(harness.OpenModeless(frame, 3101));
    ClearAppWindowList(); // the frame registers itself as the frame, not as a screen
    SetMainFrameWindow(frame.m_hWnd);
    RegisterAppWindow(frame.m_hWnd, kMainFrameTemplateId, TRUE);
    EXPECT_EQ(GetAnyAppWndFromThread(), frame.m_hWnd);

    ASSERT_TRUE(harness.OpenModeless(topBar, 3101));
    ASSERT_TRUE(harness.OpenModeless(secondBar, 3101));
    UnregisterAppWindow(topBar.m_hWnd);
    UnregisterAppWindow(secondBar.m_hWnd);
    SetAppBarWindow(0, topBar.m_hWnd);
    SetAppBarWindow(1, secondBar.m_hWnd);
    EXPECT_EQ(GetAnyAppWndFromThread(), topBar.m_hWnd);

    // A status window straight over the main frame: the target falls
    // through to the top bar.
    StackScreen status(8000);
    ASSERT_TRUE(harness.OpenModeless(status, 8000));
    EXPECT_EQ(GetAnyAppWndFromThread(), topBar.m_hWnd);
    status.DestroyWindow();

    StackScreen first(3100), second(3101);
    ASSERT_TRUE(harness.OpenModeless(first, 3100));
    EXPECT_EQ(GetAnyAppWndFromThread(), first.m_hWnd);
    ASSERT_TRUE(harness.OpenModeless(second, 3101));
    EXPECT_EQ(GetAnyAppWndFromThread(), second.m_hWnd);
    StackScreen status2(8000);
    ASSERT_TRUE(harness.OpenModeless(status2, 8000));
    EXPECT_EQ(GetAnyAppWndFromThread(), second.m_hWnd); // status over a screen: the screen
    status2.DestroyWindow();

    // Closing a screen that is not the newest removes only its own entry.
    first.DestroyWindow();
    EXPECT_EQ(GetAnyAppWndFromThread(), second.m_hWnd);
    EXPECT_EQ(GetLastScreenWindow(), second.m_hWnd);
    EXPECT_EQ(FindTopScreenWindow(FALSE), second.m_hWnd);
    SetViewDialogWindow(second.m_hWnd);
    EXPECT_EQ(FindTopScreenWindow(TRUE), nullptr);
    SetViewDialogWindow(nullptr);
    second.DestroyWindow();
    EXPECT_EQ(GetAnyAppWndFromThread(), topBar.m_hWnd);

    topBar.DestroyWindow();
    EXPECT_EQ(GetAnyAppWndFromThread(), secondBar.m_hWnd);
    secondBar.DestroyWindow();
    EXPECT_EQ(GetAnyAppWndFromThread(), frame.m_hWnd);
    frame.DestroyWindow();
    harness.RunUntilIdle();
}

TEST_F(WindowStackTest, WaitWindowsAreNeverListedAndDestroyedScreensLeave)
{
    ScreenHarness harness;
    StackScreen wait(148);
    ASSERT_TRUE(harness.OpenModeless(wait, 148));
    EXPECT_EQ(FindTopAppWindow(), nullptr);
    EXPECT_EQ(wait.GetRegisteredWindow(), nullptr);

    auto screen = std::make_unique<StackScreen>(3100);
    ASSERT_TRUE(harness.OpenModeless(*screen, 3100));
    int templateId = 0;
    EXPECT_EQ(FindTopAppWindow(&templateId), screen->m_hWnd);
    EXPECT_EQ(templateId, 3100);
    screen->DestroyWindow();
    screen.reset(); // the destructor's second unregistration does nothing
    EXPECT_EQ(FindTopAppWindow(&templateId), nullptr);
    EXPECT_EQ(templateId, 0);
    EXPECT_EQ(GetAnyAppWndFromThread(), nullptr);
    EXPECT_FALSE(PostToAppWindow("WindowStackTest", WM_MESSAGE_GPS_POSITION_CALLBACK));
    wait.DestroyWindow();
    harness.RunUntilIdle();
}

TEST_F(WindowStackTest, ReadingsFromAnInstrumentThreadRefreshTheTopScreen)
{
    ScreenHarness harness;
    StackScreen screen(3100);
    ASSERT_TRUE(harness.OpenModeless(screen, 3100));
    for (UINT message : {WM_MESSAGE_GPS_POSITION_CALLBACK, WM_MESSAGE_TPS_POSITION_CALLBACK,
                         WM_MESSAGE_GPS_DRIVER_STATUS, WM_MESSAGE_TPS_DRIVER_STATUS})
        ASSERT_TRUE(harness.PostFromThread(GetAnyAppWndFromThread(), message, 0, 0));
    harness.RunUntilIdle();
    EXPECT_EQ(screen.refreshed, (std::vector<UINT>{1543, 1544, 1545, 1546}));

    // While a bar command runs, a reading is handled but the screen is left alone.
    screen.refreshed.clear();
    screen.m_bBarCommandRunning = TRUE;
    ASSERT_TRUE(harness.PostFromThread(screen.m_hWnd, WM_MESSAGE_GPS_POSITION_CALLBACK, 0, 0));
    harness.RunUntilIdle();
    EXPECT_TRUE(screen.refreshed.empty());
    screen.m_bBarCommandRunning = FALSE;

    // The program's exit switches instrument messages off.
    CSimpleDialog::SetInstrumentMessagesOff(TRUE);
    EXPECT_EQ(screen.SendMessage(WM_MESSAGE_GPS_POSITION_CALLBACK), 1);
    EXPECT_TRUE(screen.refreshed.empty());
    CSimpleDialog::SetInstrumentMessagesOff(FALSE);
    screen.DestroyWindow();
    harness.RunUntilIdle();
}

TEST_F(WindowStackTest, UserInputComesBeforeReadings)
{
    ScreenHarness harness;
    StackScreen screen(3100);
    ASSERT_TRUE(harness.OpenModeless(screen, 3100));
    HWND edit = harness.Control(1001);
    ASSERT_NE(edit, nullptr);
    // A burst of readings queued behind a key press: the first reading is
    // skipped and takes one duplicate with it; no reading runs before the key.
    PostMessageW(edit, WM_KEYDOWN, 'A', 0);
    for (int i = 0; i < 3; ++i)
        PostMessageW(screen.m_hWnd, WM_MESSAGE_GPS_POSITION_CALLBACK, 0, 0);
    EXPECT_EQ(screen.SendMessage(WM_MESSAGE_GPS_POSITION_CALLBACK), 1);
    EXPECT_TRUE(screen.refreshed.empty());
    MSG msg;
    int queued = 0;
    while (PeekMessageW(&msg, screen.m_hWnd, WM_MESSAGE_GPS_POSITION_CALLBACK,
                        WM_MESSAGE_GPS_POSITION_CALLBACK, PM_REMOVE))
        ++queued;
    EXPECT_EQ(queued, 2);
    screen.DestroyWindow();
    harness.RunUntilIdle();
}
} // namespace
