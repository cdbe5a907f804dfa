// The display probe, the area below the top bar and window placement on
// the screens the program meets.
#include "UiTestSupport.h"

#include <platform/harness/ScreenHarness.h>
#include <ui/framework/CSimpleDialog.h>
#include <ui/layout/ScreenPlacement.h>

namespace
{
class PlacementTest : public UiResourcesTest
{
protected:
    void TearDown() override
    {
        ForgetMeasuredDensities();
        GetDisplayMetrics() = DisplayMetrics();
        UiResourcesTest::TearDown();
    }
};

TEST_F(PlacementTest, ProbeSelectsTheHighDensityLayout)
{
    struct Case
    {
        int width, height, dpi;
        int mode;
        bool vga;
    };
    const Case cases[] = {
        {480, 800, 192, 2, false}, {480, 854, 192, 2, false}, {480, 640, 192, 1, true},
        {480, 800, 96, 1, false},  {240, 320, 96, 1, false},
    };
    for (const auto& c : cases)
    {
        ScreenHarness harness(ScreenConfiguration{c.width, c.height, c.dpi});
        ForgetMeasuredDensities();
        DisplayMetrics metrics;
        EXPECT_TRUE(ProbeDisplayMetrics(metrics));
        EXPECT_EQ(metrics.m_nDpiX, c.dpi);
        EXPECT_EQ(metrics.m_nScreenMode, c.mode) << c.width << "x" << c.height << "@" << c.dpi;
        EXPECT_EQ(ProbeVgaPortrait(metrics), c.vga);
    }
}

TEST_F(PlacementTest, WindowsBelowTheBarEndAtTheScreenBottom)
{
    ScreenHarness harness(ScreenConfiguration{480, 800, 192});
    ForgetMeasuredDensities();
    ProbeDisplayMetrics(GetDisplayMetrics());
    ASSERT_EQ(GetDisplayMetrics().m_nScreenMode, 2);
    EXPECT_EQ(ScaledBarHeight(), 52);
    EXPECT_EQ(BarHeightForMode(), 104);
    RECT area;
    GetClientAreaBelowBar(nullptr, &area, false);
    EXPECT_EQ(area.top, 104);
    EXPECT_EQ(area.bottom, 800);

    CSimpleDialog screen(3100, nullptr);
    ASSERT_TRUE(harness.OpenModeless(screen, 3100));
    for (bool fullHeight : {false, true})
    {
        MoveWindowToScreenArea(screen.m_hWnd, fullHeight);
        RECT r;
        screen.GetWindowRect(&r);
        EXPECT_EQ(r.top, 52);
        EXPECT_EQ(r.bottom, 800) << fullHeight;
        EXPECT_EQ(r.right - r.left, 480);
    }
    int size = 3;
    HalveForDenseDisplay(size);
    EXPECT_EQ(size, 3);
    size = 9;
    HalveForDenseDisplay(size);
    EXPECT_EQ(size, 4);
    screen.DestroyWindow();
    harness.RunUntilIdle();
}

TEST_F(PlacementTest, CentringKeepsWindowsInsideTheWorkArea)
{
    ScreenHarness harness(ScreenConfiguration{240, 320, 96});
    CSimpleDialog owner(3101, nullptr), wide(3100, nullptr);
    ASSERT_TRUE(harness.OpenModeless(owner, 3101));
    ASSERT_TRUE(harness.OpenModeless(wide, 3100, &owner));
    wide.MoveWindow(10, 10, 300, 100);
    CenterWindowOver(wide.m_hWnd, owner.m_hWnd);
    RECT r;
    wide.GetWindowRect(&r);
    EXPECT_EQ(r.left, 0); // wider than the area: left edge at the area's
    EXPECT_EQ(r.right - r.left, 300);

    // A hidden owner counts as none: centred on the work area.
    owner.ShowWindow(SW_HIDE);
    wide.MoveWindow(0, 0, 100, 60);
    CenterWindowOver(wide.m_hWnd, nullptr);
    wide.GetWindowRect(&r);
    EXPECT_EQ(r.left, 70);
    EXPECT_EQ(r.top, 130);
    EXPECT_EQ(GetOwnerOrActiveWindow(wide.m_hWnd), owner.m_hWnd);
    EXPECT_EQ(GetOwnerOrActiveWindow(nullptr), nullptr);
    EXPECT_TRUE(IsPlainInputMode(33));
    EXPECT_FALSE(IsPlainInputMode(41));
    wide.DestroyWindow();
    owner.DestroyWindow();
    harness.RunUntilIdle();
}
} // namespace

namespace
{
class FitScreen : public CSimpleDialog
{
public:
    explicit FitScreen(UINT id) : CSimpleDialog(id, nullptr) {}
    void OnFullScreenLayout() override { ++layouts; }
    int layouts = 0;
};

TEST_F(PlacementTest, ScreensNearlyCoveringTheAreaSwitchToFullScreen)
{
    ScreenHarness harness(ScreenConfiguration{240, 320, 96});
    GetDisplayMetrics() = DisplayMetrics(96, 96);
    GetDisplayMetrics().m_nScreenMode = 0;
    FitScreen first(3100), second(3101);
    ASSERT_TRUE(harness.OpenModeless(first, 3100));
    ASSERT_TRUE(harness.OpenModeless(second, 3101));

    // 50 pixels narrower than the 240 x 294 area: left alone; 49: switched.
    first.MoveWindow(0, 0, 190, 294);
    first.FitToScreen();
    EXPECT_FALSE(first.m_bFullScreenLayout);
    first.MoveWindow(0, 0, 191, 294);
    first.m_bSkipFitOnce = TRUE;
    first.FitToScreen();
    EXPECT_FALSE(first.m_bFullScreenLayout);
    first.FitToScreen();
    EXPECT_TRUE(first.m_bFullScreenLayout);
    EXPECT_EQ(first.layouts, 1);
    RECT r;
    first.GetWindowRect(&r);
    EXPECT_EQ(r.top, 26);
    EXPECT_EQ(r.bottom, 320);
    first.FitToScreen(); // already switched
    EXPECT_EQ(first.layouts, 1);

    // While one screen holds the full-screen layout no other switches.
    second.MoveWindow(0, 0, 240, 294);
    second.FitToScreen();
    EXPECT_FALSE(second.m_bFullScreenLayout);
    first.DestroyWindow();
    second.FitToScreen();
    EXPECT_TRUE(second.m_bFullScreenLayout);

    // Mode 1 turns fitting off.
    GetDisplayMetrics().m_nScreenMode = 1;
    FitScreen third(3100);
    ASSERT_TRUE(harness.OpenModeless(third, 3100));
    third.MoveWindow(0, 0, 240, 294);
    third.FitToScreen();
    EXPECT_FALSE(third.m_bFullScreenLayout);
    second.DestroyWindow();
    third.DestroyWindow();
    harness.RunUntilIdle();
}

TEST_F(PlacementTest, TallScreensInTheHighDensityModeAreStretchedInsideTheScreen)
{
    ScreenHarness harness(ScreenConfiguration{480, 800, 192});
    GetDisplayMetrics() = DisplayMetrics(192, 192);
    GetDisplayMetrics().m_nScreenMode = 2;
    SetScreenAreaBelowBar(RECT{0, 104, 480, 800});
    FitScreen tall(3100), shorter(3101);
    ASSERT_TRUE(harness.OpenModeless(tall, 3100));
    ASSERT_TRUE(harness.OpenModeless(shorter, 3101));
    tall.MoveWindow(0, 0, 300, 571);
    tall.FitToScreen();
    RECT r;
    tall.GetWindowRect(&r);
    EXPECT_EQ(r.top, 52);
    EXPECT_EQ(r.bottom, 800);
    shorter.MoveWindow(0, 0, 300, 570);
    shorter.FitToScreen();
    shorter.GetWindowRect(&r);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.bottom, 570);
    tall.DestroyWindow();
    shorter.DestroyWindow();
    harness.RunUntilIdle();
}
} // namespace
