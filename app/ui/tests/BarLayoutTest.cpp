// The bar row: id lists, buttons and texts arranged from the right edge,
// caption text brushes, command icons and the once-only caption values.
#include "UiTestSupport.h"

#include <array>
#include <platform/Gdi.h>
#include <platform/harness/ScreenHarness.h>
#include <ui/core/QXCoreSimpleDialog.h>

namespace
{
TEST(BarLayoutTest, IdListsFillOnlyTheirSequence)
{
    int ids[16];
    std::fill(std::begin(ids), std::end(ids), -7);
    QXCoreSimpleDialog::GetBarIdList(ids, 16, 6, 5010, TRUE, TRUE);
    const int expected[16] = {5013, 2,    5000, 5001, 5002, 5010, 5004, 5005,
                              5006, 5007, 0,    5009, 5010, 5011, 0,    -7};
    EXPECT_TRUE(std::equal(std::begin(ids), std::end(ids), std::begin(expected)));

    int bottom[3] = {-1, -1, -1};
    QXCoreSimpleDialog::GetBarIdList(bottom, 2, 0, 0, FALSE, FALSE);
    EXPECT_EQ(bottom[0], 5006);
    EXPECT_EQ(bottom[1], 5007);
    EXPECT_EQ(bottom[2], -1);
}

TEST(BarLayoutTest, CommandIconsByCommandText)
{
    int normal = -1, pressed = -1, disabled = -1, command = -1;
    EXPECT_TRUE(
        QXCoreSimpleDialog::GetCommandIconIds(CString(L"9207"), &normal, &pressed, &disabled, &command));
    EXPECT_EQ((std::array<int, 4>{normal, pressed, disabled, command}),
              (std::array<int, 4>{1059, 1060, 1104, 9207}));
    EXPECT_TRUE(
        QXCoreSimpleDialog::GetCommandIconIds(CString(L"9941"), &normal, &pressed, &disabled, &command));
    EXPECT_EQ((std::array<int, 3>{normal, pressed, disabled}), (std::array<int, 3>{1911, 1913, 1912}));
    EXPECT_FALSE(
        QXCoreSimpleDialog::GetCommandIconIds(CString(L"abc"), &normal, &pressed, &disabled, &command));
    EXPECT_EQ(command, 0);
    EXPECT_EQ(normal, 1911); // unchanged
}

TEST(BarLayoutTest, CaptionValuesAndTitleIconRequests)
{
    QXCoreSimpleDialog dialog;
    dialog.StoreCaptionArguments(1, 2, 3);
    dialog.StoreCaptionArguments(4, 5, 6);
    EXPECT_EQ(dialog.m_nCaptionArgument1, 1);
    EXPECT_EQ(dialog.m_nCaptionArgumentFlags, 3);

    EXPECT_FALSE(dialog.StoreTitleIconRequest(7, 0, 0));
    EXPECT_EQ(dialog.m_nTitleIconState, 7);
    EXPECT_TRUE(dialog.StoreTitleIconRequest(-1, 8, 0));
    EXPECT_EQ(dialog.m_nTitleIconValue1, 8);
    EXPECT_EQ(dialog.m_nTitleIconState, 7);
    dialog.m_nDialogKind = 1;
    EXPECT_FALSE(dialog.StoreTitleIconRequest(9, 1, 1));
    EXPECT_EQ(dialog.m_nTitleIconState, 7);

    // Without brushes every caption text is painted with the hollow brush.
    EXPECT_EQ(dialog.GetCaptionTextBrush(5006), static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)));
}

class BarLayoutScreenTest : public UiResourcesTest
{
protected:
    static std::array<LONG, 4> RectOf(QXCoreSimpleDialog& screen, UINT id)
    {
        RECT r{};
        screen.GetControlRect(id, &r, TRUE);
        return {r.left, r.top, r.right, r.bottom};
    }
};

TEST_F(BarLayoutScreenTest, BottomRowButtonsAndTextLineUpFromTheRight)
{
    ScreenHarness harness(ScreenConfiguration{240, 320, 96});
    QXCoreSimpleDialog screen(3181, nullptr);
    ASSERT_TRUE(harness.OpenModeless(screen, 3181));
    screen.m_nBarButtonWidth = 30;
    screen.m_nRowHeight = 22;
    screen.m_nBarButtonGap = 10;
    screen.MoveControl(5000, 200, 100, 30, 14);
    screen.MoveControl(2, 170, 100, 20, 14);
    screen.MoveControl(5013, 140, 100, 20, 14);
    screen.MoveControl(5002, 10, 100, 30, 14); // hidden: keeps its place
    screen.MoveControl(5006, 50, 100, 40, 10);

    screen.ArrangeBarControls(0);
    EXPECT_EQ(RectOf(screen, 5000), (std::array<LONG, 4>{200, 100, 230, 122}));
    EXPECT_EQ(RectOf(screen, 2), (std::array<LONG, 4>{160, 100, 190, 122}));
    EXPECT_EQ(RectOf(screen, 5013), (std::array<LONG, 4>{120, 100, 150, 122}));
    EXPECT_EQ(RectOf(screen, 5002), (std::array<LONG, 4>{10, 100, 40, 114}));
    // The text sits a tenth of a button left of the last button, on the row's centre line.
    EXPECT_EQ(RectOf(screen, 5006), (std::array<LONG, 4>{77, 106, 117, 116}));

    // Caption texts get a brush of the bar behind them once the bar is painted.
    screen.m_nCaptionStyle = 2;
    screen.InitCaptionBrushes();
    EXPECT_EQ(screen.m_nCaptionBrushCount, 1);
    EXPECT_NE(screen.GetCaptionTextBrush(5006), static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)));
    screen.m_nCaptionStyle = 0;
    screen.InitCaptionBrushes();
    EXPECT_EQ(screen.m_nCaptionBrushCount, 1);
    EXPECT_EQ(screen.GetCaptionTextBrush(5006), static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)));

    screen.DestroyWindow();
    harness.RunUntilIdle();
}
} // namespace

namespace
{
TEST_F(BarLayoutScreenTest, BottomRowIsFittedToTheDialogsRightEdge)
{
    ScreenHarness harness(ScreenConfiguration{240, 320, 96});
    QXCoreSimpleDialog screen(3181, nullptr);
    ASSERT_TRUE(harness.OpenModeless(screen, 3181));
    RECT client{};
    screen.GetClientRect(&client);
    const int edge = client.right;
    struct Case
    {
        int fitMode;
        int freeSpace;
        int expectedShiftRight;
    } cases[] = {
        {2, 80, 62}, // 30/3 - 80 + 6 = -64, then 2 units back
        {2, 75, -2}, // exactly 75 does not count
        {0, 80, -2},
        {2, 0, -2},
    };
    for (const Case& c : cases)
    {
        screen.m_nBarFitMode = c.fitMode;
        const int right = edge - c.freeSpace;
        screen.MoveControl(2, right - 30, 40, 30, 20);
        screen.MoveControl(5000, right - 70, 40, 30, 20);
        screen.MoveControl(5013, right - 110, 40, 30, 20);
        const int excluded[] = {5013, 5002};
        screen.FitBarToDialog(screen.m_hWnd, excluded, 2, 0, 3181);
        // Row 20 high starting at 40: it moves up to 2 units below the row's height.
        EXPECT_EQ(RectOf(screen, 2), (std::array<LONG, 4>{right - 30 + c.expectedShiftRight, 22,
                                                          right + c.expectedShiftRight, 42}))
            << c.fitMode << " " << c.freeSpace;
        EXPECT_EQ(RectOf(screen, 5013)[0], right - 110); // excluded
    }
    screen.DestroyWindow();
    harness.RunUntilIdle();
}
} // namespace
