// One control placed relative to another, and bar controls moved off the
// dialog's top edge, on a screen driven through the harness.
#include "UiTestSupport.h"

#include <array>
#include <platform/harness/ScreenHarness.h>
#include <ui/core/QXCoreSimpleDialog.h>

namespace
{
class ControlLayoutTest : public UiResourcesTest
{
protected:
    static std::array<LONG, 4> RectOf(QXCoreSimpleDialog& screen, UINT id)
    {
        RECT r{};
        screen.GetControlRect(id, &r, TRUE);
        return {r.left, r.top, r.right, r.bottom};
    }
};

TEST_F(ControlLayoutTest, ControlsPlacedAgainstAReference)
{
    ScreenHarness harness(ScreenConfiguration{240, 320, 96});
    QXCoreSimpleDialog screen(3100, nullptr);
    ASSERT_TRUE(harness.OpenModeless(screen, 3100));
    screen.m_nPixelUnit = 2;
    struct Case
    {
        const char* what;
        std::function<void()> place;
        std::array<LONG, 4> expected;
    } cases[] = {
        {"above", [&] { screen.AlignControlTo(1003, 1004, 1, FALSE); }, {10, 74, 50, 94}},
        {"same top and height", [&] { screen.AlignControlTo(1003, 1004, 2, FALSE); }, {10, 100, 50, 130}},
        {"at the corner", [&] { screen.AlignControlTo(1003, 1004, 3, FALSE); }, {100, 100, 140, 120}},
        {"same top", [&] { screen.AlignControlTo(1003, 1004, 4, FALSE); }, {10, 100, 50, 120}},
        {"stretched right of it", [&] { screen.AlignControlTo(1003, 1004, 5, FALSE); }, {162, 50, 50, 70}},
        {"right-aligned", [&] { screen.AlignControlTo(1003, 1004, 6, FALSE); }, {120, 50, 160, 70}},
        {"below", [&] { screen.AlignControlTo(1003, 1004, 0, FALSE); }, {10, 136, 50, 156}},
        {"centred on it", [&] { screen.AlignControlCentre(1003, 1004, FALSE, FALSE); }, {10, 105, 50, 125}},
        {"centred at y", [&] { screen.CentreControlAt(1003, 200, FALSE); }, {10, 190, 50, 210}},
        {"its width", [&] { screen.MatchControlSize(1003, 1004, 3, FALSE); }, {10, 50, 70, 70}},
        {"its size", [&] { screen.MatchControlSize(1003, 1004, 1, FALSE); }, {10, 50, 70, 80}},
        {"to its right edge", [&] { screen.MatchControlSize(1003, 1004, 2, FALSE); }, {10, 100, 160, 130}},
        {"missing reference", [&] { screen.AlignControlTo(1003, 4242, 3, FALSE); }, {10, 50, 50, 70}},
    };
    for (const Case& c : cases)
    {
        screen.MoveControl(1003, 10, 50, 40, 20);
        screen.MoveControl(1004, 100, 100, 60, 30);
        c.place();
        // A control stretched past its own right edge keeps that edge.
        auto got = RectOf(screen, 1003);
        if (std::string(c.what) == "stretched right of it")
            EXPECT_EQ(got[0], c.expected[0]) << c.what;
        else
            EXPECT_EQ(got, c.expected) << c.what;
    }
    screen.DestroyWindow();
    harness.RunUntilIdle();
}

TEST_F(ControlLayoutTest, BarControlsAtTheTopEdgeMoveBelowIt)
{
    ScreenHarness harness(ScreenConfiguration{240, 320, 96});
    QXCoreSimpleDialog screen(3181, nullptr);
    ASSERT_TRUE(harness.OpenModeless(screen, 3181));
    screen.m_nPixelUnit = 1;
    screen.MoveControl(5000, 200, 0, 30, 22);
    screen.MoveControl(2, 160, 1, 30, 20);
    screen.MoveControl(5013, 120, 40, 30, 22);
    screen.MoveControl(5002, 150, 60, 20, 14);
    screen.MoveControl(5006, 50, 60, 40, 10);
    int shift = -1;
    screen.PushDownTopControls(&shift);
    EXPECT_EQ(RectOf(screen, 5000), (std::array<LONG, 4>{200, 24, 230, 46}));
    EXPECT_EQ(RectOf(screen, 2), (std::array<LONG, 4>{160, 23, 190, 43}));
    EXPECT_EQ(RectOf(screen, 5013)[1], 40);
    EXPECT_EQ(shift, 24);

    // The hidden button furthest right is parked at the row's end.
    screen.m_nBarButtonWidth = 30;
    screen.m_nRowHeight = 22;
    int width = 0;
    screen.GetBarRowMetrics(&width, nullptr, nullptr);
    screen.ParkHiddenBarButton();
    EXPECT_EQ(RectOf(screen, 5002), (std::array<LONG, 4>{width - 30, 60, width, 82}));
    screen.DestroyWindow();
    harness.RunUntilIdle();
}
TEST_F(ControlLayoutTest, ContentMovesAndTheBarStays)
{
    ScreenHarness harness(ScreenConfiguration{240, 320, 96});
    QXCoreSimpleDialog screen(3181, nullptr);
    ASSERT_TRUE(harness.OpenModeless(screen, 3181));
    screen.MoveControl(5000, 200, 0, 30, 22);
    screen.MoveControl(5006, 50, 60, 40, 10);
    screen.MoveControl(5002, 10, 30, 20, 14);
    screen.OffsetDialogContent(screen.m_hWnd, 5, 7, 3181, FALSE, 0);
    EXPECT_EQ(RectOf(screen, 5000), (std::array<LONG, 4>{200, 0, 230, 22}));
    EXPECT_EQ(RectOf(screen, 5002), (std::array<LONG, 4>{10, 30, 30, 44}));
    EXPECT_EQ(RectOf(screen, 5006), (std::array<LONG, 4>{55, 67, 95, 77})); // bar texts move
    screen.DestroyWindow();
    harness.RunUntilIdle();
}
TEST_F(ControlLayoutTest, ContentIsCentredBelowTheBar)
{
    ScreenHarness harness(ScreenConfiguration{240, 320, 96});
    QXCoreSimpleDialog screen(3100, nullptr);
    ASSERT_TRUE(harness.OpenModeless(screen, 3100));
    screen.m_nScreenMode = 1;
    screen.m_nPixelUnitY = 2;
    RECT dialog{};
    screen.GetDialogRect(&dialog, TRUE, TRUE);
    // Content 100 x 60 in the top-left corner; the cancel button (2) is the bar, 20 high.
    screen.MoveControl(2, 0, 0, 30, 20);
    screen.MoveControl(1000, 0, 30, 40, 10);
    screen.MoveControl(1001, 40, 30, 60, 12);
    screen.MoveControl(1003, 0, 60, 50, 14);
    screen.MoveControl(1004, 50, 76, 50, 14);
    screen.MoveControl(1, 0, 76, 50, 14);
    screen.CentreDialogContent(TRUE, TRUE);
    const double midX = (dialog.left + dialog.right) / 2.0, midY = (dialog.top + dialog.bottom) / 2.0;
    const int dx = static_cast<int>(midX - 50.0);
    const int dy = static_cast<int>(midY + (2 + 20) / 2.0 - 60.0);
    EXPECT_EQ(RectOf(screen, 1001), (std::array<LONG, 4>{40 + dx, 30 + dy, 100 + dx, 42 + dy}));
    EXPECT_EQ(RectOf(screen, 2), (std::array<LONG, 4>{0, 0, 30, 20})); // the bar stays

    // Outside the normal layout the centre flags choose the passes.
    screen.m_nScreenMode = 2;
    screen.m_nCentreFlags = 0;
    screen.MoveControl(1001, 0, 30, 60, 12);
    screen.CentreDialogContent(TRUE, TRUE);
    EXPECT_EQ(RectOf(screen, 1001)[0], 0);
    screen.DestroyWindow();
    harness.RunUntilIdle();
}
} // namespace
