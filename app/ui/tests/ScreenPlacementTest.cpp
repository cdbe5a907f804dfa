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
