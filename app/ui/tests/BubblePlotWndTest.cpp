// The level-bubble target: a square canvas, scale strips with their
// fallback width, bubbles kept inside their bounds and recomposed only
// where they moved.
#include "UiTestSupport.h"

#include <platform/harness/ScreenHarness.h>
#include <ui/controls/BubblePlotWnd.h>
#include <ui/framework/CSimpleDialog.h>

namespace
{
class TiltScreen : public CSimpleDialog
{
public:
    TiltScreen() : CSimpleDialog(3110, nullptr) { AddControlObject(1010, &plot); }
    BubblePlotWnd plot;
};

class BubblePlotWndTest : public UiResourcesTest
{
protected:
    void SetUp() override
    {
        UiResourcesTest::SetUp();
        ASSERT_TRUE(harness.OpenModeless(screen, 3110));
    }
    void TearDown() override
    {
        screen.DestroyWindow();
        harness.RunUntilIdle();
        UiResourcesTest::TearDown();
    }
    void Canvas(int width, int height)
    {
        ::MoveWindow(screen.plot.m_hWnd, 2, 2, width, height, FALSE);
        screen.plot.CreateCanvas();
    }
    ScreenHarness harness;
    TiltScreen screen;
};

TEST_F(BubblePlotWndTest, CanvasIsAnOddSquare)
{
    struct Case
    {
        int width, height, side;
    };
    for (const Case c : {Case{120, 100, 99}, Case{121, 101, 101}, Case{90, 90, 90}})
    {
        Canvas(c.width, c.height);
        EXPECT_EQ(screen.plot.m_side, c.side) << c.width << "x" << c.height;
        EXPECT_EQ(screen.plot.m_ready, 1);
    }
    // A strip of no width or of the whole square falls back to an eighth.
    EXPECT_TRUE(screen.plot.DrawScales(1000.0, 10));
    EXPECT_EQ(screen.plot.m_strip, 11 - 1);
    EXPECT_TRUE(screen.plot.DrawScales(0.5, 10));
    EXPECT_EQ(screen.plot.m_strip, 10);
    EXPECT_TRUE(screen.plot.DrawScales(9.0, 30)); // spacing out of 5..20 is ignored
    EXPECT_EQ(screen.plot.m_strip, 10);
    EXPECT_EQ(screen.plot.m_tick_spacing, 10);
    EXPECT_EQ(screen.plot.m_centre, 1 + 80 / 2);
}

TEST_F(BubblePlotWndTest, BubblesStayInBoundsAndRepaintOnlyWhenMoved)
{
    BubblePlotWnd& plot = screen.plot;
    Canvas(101, 101);
    ASSERT_TRUE(plot.CreateBubbleSheet(40, 20, TRUE));
    ASSERT_TRUE(plot.DrawScales(10.0, 10));
    ASSERT_TRUE(plot.DrawRings(1));
    RECT sheet{0, 0, 9, 9};
    RECT bounds{0, 0, plot.m_plot_size, plot.m_plot_size};
    RECT outside{30, 0, 50, 9};
    EXPECT_EQ(plot.AddBubble(0, RGB(0, 0, 0), &outside, &bounds), -1); // beyond the sheet
    ASSERT_EQ(plot.AddBubble(0, RGB(0, 0, 0), &sheet, &bounds), 0);

    plot.MoveBubble(0, 1000, -1000); // far to the right and down
    const auto& b = plot.m_bubbles[0];
    EXPECT_EQ(b.position.x + 1 + 4, bounds.right - 1);
    EXPECT_EQ(b.position.y + 1 + 4, bounds.bottom - 1);
    plot.InvalidateBubbles();
    harness.RunUntilIdle();
    EXPECT_EQ(plot.m_dirty, 0);
    EXPECT_EQ(plot.PlotPixel(b.position.x, b.position.y), RGB(0, 0, 0));

    plot.MoveBubble(0, 1000, -1000); // where it is already
    EXPECT_EQ(plot.m_dirty, 0);
    EXPECT_EQ(b.state, 1);

    const POINT was = b.position;
    plot.HideBubble(0);
    plot.InvalidateBubbles();
    harness.RunUntilIdle();
    EXPECT_EQ(plot.PlotPixel(was.x, was.y), RGB(255, 255, 255));
}
} // namespace
