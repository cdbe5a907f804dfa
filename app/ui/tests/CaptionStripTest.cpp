// The caption's icon strip entries and fitting, and the visibility states
// of caption items.
#include "UiTestSupport.h"

#include <gtest/gtest.h>
#include <platform/harness/ScreenHarness.h>
#include <ui/controls/CaptionIndicator.h>
#include <ui/controls/QXCoreIconButton.h>
#include <ui/framework/CSimpleDialog.h>
#include <ui/framework/CaptionItemVisibility.h>
#include <ui/layout/DisplayMetrics.h>

namespace
{
TEST(CaptionItemVisibilityTest, StatesFollowHideAndShowRequests)
{
    struct Case
    {
        int state, kind;
        BOOL force;
        int result, after;
    };
    const Case cases[] = {
        {2, 1, FALSE, 1, 3}, // no room: hidden by the layout
        {2, 1, TRUE, 1, 1},  {2, 5, FALSE, 1, 1}, {3, 1, FALSE, 0, 4}, {1, 1, FALSE, 0, 1},
        {1, 5, FALSE, 0, 5}, {1, 2, FALSE, 1, 2}, {3, 2, FALSE, 1, 2}, {4, 2, FALSE, 0, 3},
        {4, 2, TRUE, 0, 4},  {5, 2, FALSE, 0, 5}, {5, 2, TRUE, 1, 2},  {2, 2, FALSE, 0, 2},
        {2, 7, FALSE, 0, 2},
    };
    for (const auto& c : cases)
    {
        int state = c.state;
        EXPECT_EQ(SetItemVisibility(state, c.kind, nullptr, c.force), c.result)
            << c.state << " kind " << c.kind << " force " << c.force;
        EXPECT_EQ(state, c.after) << c.state << " kind " << c.kind << " force " << c.force;
    }
}

TEST(CaptionStripTest, EntriesSlotsAndFitting)
{
    CSimpleDialog screen(3100, nullptr);
    screen.AddStripEntries(61311, 2320, 2321, 0);
    screen.AddStripEntries(61400, 0, 0, 0); // no icons: no entry
    screen.AddStripEntries(61279, 2400, 0, 0);
    screen.AddStripEntries(61721, 2401, 2402, 2403);
    EXPECT_EQ(screen.m_arrStripEntries.size(), 12u);
    EXPECT_EQ(screen.m_arrStripWidths.size(), 3u);
    screen.ResetStrip();
    EXPECT_EQ(screen.m_nStripCount, 3);
    ASSERT_EQ(screen.m_arrStripButtons.size(), 3u);
    EXPECT_EQ(screen.FindStripButton(61311, TRUE, nullptr), nullptr);
    int index = 0;
    EXPECT_EQ(screen.FindStripButton(61311, TRUE, &index), nullptr);
    EXPECT_EQ(index, -1);

    // Two shown buttons of 20 and 30 pixels, one hidden.
    const int gap = screen.GetCaptionGap();
    for (auto& slot : screen.m_arrStripButtons)
        slot = std::make_unique<CWnd>();
    screen.m_arrStripWidths = {20, 40, 30};
    screen.m_arrStripStates = {1, 0, 1};
    struct Case
    {
        int right;
        int result, left;
        BOOL any;
    };
    const Case cases[] = {
        {100, gap, 2 * gap + 50, TRUE},        // both fit
        {3 * gap + 50, 0, 3 * gap + 50, TRUE}, // the second only just misses
        {2 * gap + 20, 0, 0, FALSE},           // not even the first
    };
    for (const auto& c : cases)
    {
        RECT rect{0, 0, c.right, 20};
        BOOL any = FALSE;
        EXPECT_EQ(screen.FitStrip(rect, &any), c.result) << c.right;
        EXPECT_EQ(rect.left, c.left) << c.right;
        EXPECT_EQ(any, c.any) << c.right;
    }
}

using CaptionStripScreenTest = UiResourcesTest;

TEST_F(CaptionStripScreenTest, StripStopsBeforeTheFirstButtonWithoutRoom)
{
    ScreenHarness harness;
    CSimpleDialog screen(3100, nullptr);
    ASSERT_TRUE(harness.OpenModeless(screen, 3100));
    screen.AddStripEntries(61311, 3300, 3301, 0);
    screen.AddStripEntries(61304, 3300, 3301, 0);
    screen.AddStripEntries(61279, 3300, 3302, 0);

    RECT wide{0, 0, 400, 30};
    screen.CreateIconStrip(wide);
    ASSERT_EQ(screen.m_arrStripButtons.size(), 3u);
    for (const auto& button : screen.m_arrStripButtons)
        EXPECT_NE(button, nullptr);
    // Outside hybrid mode only the instrument status button is shown; the
    // others wait for the screen's icon logic.
    EXPECT_EQ(screen.m_arrStripStates, (std::vector<int>{1, 0, 0}));
    int index = -1;
    EXPECT_EQ(screen.FindStripButton(61279, FALSE, &index), nullptr);
    EXPECT_NE(screen.FindStripButton(61279, TRUE, &index), nullptr);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(wide.right, screen.m_nStripRight);
    EXPECT_GT(wide.right, 0);

    auto highlighted = [&]
    {
        std::vector<int> on;
        for (const auto& button : screen.m_arrStripButtons)
            on.push_back(static_cast<QXCoreIconButton*>(button.get())->m_use_alt_fill);
        return on;
    };
    screen.HighlightStripButton(61279);
    EXPECT_EQ(highlighted(), (std::vector<int>{0, 0, 1}));
    screen.HighlightStripButton(61304);
    EXPECT_EQ(highlighted(), (std::vector<int>{0, 1, 0}));
    screen.HighlightStripButton(0);
    EXPECT_EQ(highlighted(), (std::vector<int>{0, 0, 0}));
    int inset = 7;
    screen.GetCaptionLeftInset(&inset); // no menu button: unchanged
    EXPECT_EQ(inset, 7);
    ASSERT_TRUE(screen.CreateMenuButton(RECT{0, 0, 30, 30}));
    EXPECT_EQ(screen.FindCaptionButton(5012), screen.m_pMenuButton.get());
    screen.GetCaptionLeftInset(&inset);
    EXPECT_EQ(inset, 30 + screen.GetCaptionGap());

    // Room for the status button only.
    RECT narrow{0, 0, screen.GetCaptionGap() + 4, 30};
    screen.CreateIconStrip(narrow);
    ASSERT_EQ(screen.m_arrStripButtons.size(), 3u);
    EXPECT_NE(screen.m_arrStripButtons[0], nullptr);
    EXPECT_EQ(screen.m_arrStripButtons[1], nullptr);
    EXPECT_EQ(screen.m_arrStripButtons[2], nullptr);
    screen.DestroyWindow();
    harness.RunUntilIdle();
}
TEST_F(CaptionStripScreenTest, IndicatorsAreIndexedReplacedAndLaidOutFromBothEnds)
{
    ScreenHarness harness;
    CSimpleDialog screen(3100, nullptr);
    ASSERT_TRUE(harness.OpenModeless(screen, 3100));
    const int icons[] = {3300, 3301, 3302};
    EXPECT_EQ(screen.AddCaptionIndicator(10, 0, icons, 3, icons, 3, 500, 0, FALSE), -1);
    EXPECT_EQ(screen.AddCaptionIndicator(2, 0, icons, 3, icons, 2, 500, 0, FALSE), -1); // unequal lists
    EXPECT_EQ(screen.AddCaptionIndicator(3, 0, icons, 3, icons, 3, 500, 0, FALSE), 3);
    ASSERT_EQ(screen.m_arrCaptionIndicators.size(), 4u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(screen.m_arrCaptionIndicators[static_cast<size_t>(i)], nullptr);
    ASSERT_NE(screen.GetIndicator(3), nullptr);
    EXPECT_EQ(screen.GetIndicator(3)->m_imageList.GetImageCount(), 2); // icons after the first
    EXPECT_EQ(screen.GetIndicator(3)->m_nVisibility, CAPTION_ITEM_HIDDEN);

    EXPECT_EQ(screen.AddCaptionIndicator(3, 0, icons, 2, icons, 2, 500, 0, FALSE), 3); // replaces
    EXPECT_EQ(screen.m_arrLeftOrder, std::vector<int>{3});
    EXPECT_EQ(screen.m_arrRightOrder, std::vector<int>{3});
    EXPECT_EQ(screen.AddCaptionIndicator(0, 0, icons, 2, icons, 2, 500, 0, TRUE), 0);
    screen.RemoveIndicator(0);
    EXPECT_EQ(screen.GetIndicator(0), nullptr);
    EXPECT_EQ(screen.m_arrLeftOrder, std::vector<int>{3});
    screen.RemoveIndicator(1); // none there
    screen.RemoveIndicator(42);
    EXPECT_EQ(screen.AddCaptionIndicator(0, 0, icons, 2, icons, 2, 500, 0, TRUE), 0);

    // Kind 2 shows both, each at its end of the caption.
    RECT caption{0, 0, 300, 30};
    const int gap = screen.GetCaptionGap();
    const int size = screen.GetIndicator(0)->m_rect.right - screen.GetIndicator(0)->m_rect.left;
    EXPECT_EQ(screen.LayoutIndicators(2, caption, -1, TRUE, FALSE, FALSE), 3);
    EXPECT_EQ(screen.GetIndicator(0)->m_nVisibility, CAPTION_ITEM_SHOWN);
    EXPECT_EQ(screen.GetIndicator(0)->m_rect.left, gap);
    EXPECT_EQ(screen.GetIndicator(3)->m_nVisibility, CAPTION_ITEM_SHOWN);
    EXPECT_EQ(screen.GetIndicator(3)->m_rect.left, 300 - gap - size);

    // Kind 1 without force: the right-side one gives way, the left stays.
    EXPECT_EQ(screen.LayoutIndicators(1, caption, -1, TRUE, FALSE, FALSE), 0);
    EXPECT_EQ(screen.GetIndicator(3)->m_nVisibility, CAPTION_ITEM_NO_ROOM);
    EXPECT_FALSE(::IsWindowVisible(screen.GetIndicator(3)->m_hWnd));
    EXPECT_EQ(screen.GetIndicator(0)->m_nVisibility, CAPTION_ITEM_SHOWN);
    EXPECT_EQ(screen.GetIndicator(0)->m_rect.left, gap);

    // A shown indicator moved by hand comes back to its place.
    screen.GetIndicator(0)->SetWindowPos(nullptr, 100, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    screen.GetIndicator(0)->m_bPendingMove = TRUE;
    screen.RepositionIndicators(FALSE, caption);
    RECT placed{};
    screen.GetIndicator(0)->GetWindowRect(&placed);
    screen.ScreenToClient(&placed);
    EXPECT_EQ(placed.left, gap);
    EXPECT_FALSE(screen.GetIndicator(0)->m_bPendingMove);
    screen.DestroyWindow();
    harness.RunUntilIdle();
}
} // namespace
