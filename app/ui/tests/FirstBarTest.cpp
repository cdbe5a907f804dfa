// The first bar of instrument screens: buttons the bar flags ask for, their
// places along the caption row and the presses made for the user.
#include "UiTestSupport.h"

#include <platform/harness/ScreenHarness.h>
#include <ui/controls/CEButtonDlgBar.h>
#include <ui/framework/CSimpleDialog.h>

namespace
{
class BarScreen : public CSimpleDialog
{
public:
    BarScreen() : CSimpleDialog(3100, nullptr) {}
    BOOL OnBarButton(int, int, int index, BOOL, UINT, LPARAM) override
    {
        presses.push_back({index, IsSyntheticPress()});
        return TRUE;
    }
    std::vector<std::pair<int, BOOL>> presses;
};

class FirstBarTest : public UiResourcesTest
{
protected:
    void TearDown() override
    {
        if (screen_.m_hWnd != nullptr)
            screen_.DestroyWindow();
        harness_.RunUntilIdle();
        UiResourcesTest::TearDown();
    }
    RECT PlaceOf(int type)
    {
        RECT rect{};
        screen_.m_arrFirstBarButtons[static_cast<size_t>(type)]->GetWindowRect(&rect);
        screen_.ScreenToClient(&rect);
        return rect;
    }
    ScreenHarness harness_;
    BarScreen screen_;
};

TEST_F(FirstBarTest, FlagsBuildHiddenTrackingAndTargetButtonsInTwoRows)
{
    ASSERT_TRUE(harness_.OpenModeless(screen_, 3100));
    screen_.InitDialogWithTitle(0, 0, 0, 0x80 | 0x10);
    ASSERT_EQ(screen_.m_nFirstBarCount, 5);
    EXPECT_EQ(screen_.m_arrFirstBarButtons[0], nullptr);
    EXPECT_EQ(screen_.m_arrFirstBarStates, (std::vector<int>{-1, -1, 0, -1, 0}));
    CWnd* tracking = screen_.m_arrFirstBarButtons[2].get();
    CWnd* target = screen_.m_arrFirstBarButtons[4].get();
    ASSERT_NE(tracking, nullptr);
    ASSERT_NE(target, nullptr);
    EXPECT_FALSE(tracking->IsWindowVisible());
    EXPECT_EQ(tracking->GetDlgCtrlID(), 61553);
    EXPECT_GT(PlaceOf(4).top, PlaceOf(2).top);
    EXPECT_NE(dynamic_cast<CEButtonDlgBar*>(target), nullptr);

    RECT rect{};
    const int icons[] = {1};
    EXPECT_FALSE(screen_.AddFirstBarButton(0, 0, 8, 1, 1, rect, 1, 0, 0, icons, icons, nullptr, icons, TRUE));
    EXPECT_FALSE(screen_.AddFirstBarButton(1, 0, 5, 1, 1, rect, 1, 0, 0, icons, icons, nullptr, icons, TRUE));
    EXPECT_FALSE(screen_.AddFirstBarButton(0, 0, 5, 1, 1, rect, 1, 1, 0, icons, icons, nullptr, icons, TRUE));
    EXPECT_FALSE(screen_.AddFirstBarButton(0, 0, 2, 1, 1, rect, 1, 0, 0, icons, icons, nullptr, icons, TRUE));

    screen_.DestroyBars(FALSE);
    EXPECT_EQ(screen_.m_nFirstBarCount, 0);
    EXPECT_TRUE(screen_.m_arrFirstBarButtons.empty());
}

TEST_F(FirstBarTest, ShownButtonsLineUpFromTheRightAndShareOnePlace)
{
    ASSERT_TRUE(harness_.OpenModeless(screen_, 3100));
    const int icons[] = {1};
    for (int type : {2, 4, 7})
    {
        RECT rect{0, 0, 0, 0};
        const int command[] = {61000 + type};
        ASSERT_TRUE(
            screen_.AddFirstBarButton(0, 0, type, 1, 1, rect, 1, 0, 0, icons, icons, nullptr, command, TRUE));
    }
    const RECT sevenBefore = PlaceOf(7);
    int leftmost = 0;
    EXPECT_EQ(screen_.PlaceFirstBar(&leftmost), 1);
    RECT client{};
    screen_.GetClientRect(&client);
    EXPECT_EQ(PlaceOf(2).right, client.right);
    EXPECT_EQ(PlaceOf(4).right, PlaceOf(2).left - screen_.m_nBarButtonGap);
    EXPECT_EQ(leftmost, PlaceOf(4).left);
    // The tracking button holds the shared place; the type-7 button stays.
    EXPECT_EQ(PlaceOf(7).left, sevenBefore.left);
    EXPECT_EQ(screen_.PlaceFirstBar(&leftmost), 0);

    screen_.PressBarButton(0, 0, 4);
    screen_.m_arrFirstBarButtons[2]->ShowWindow(SW_HIDE);
    screen_.PressBarButton(0, 0, 2);
    EXPECT_EQ(screen_.presses, (std::vector<std::pair<int, BOOL>>{{4, TRUE}}));
    EXPECT_FALSE(CSimpleDialog::IsSyntheticPress());
}

TEST_F(FirstBarTest, ShownTypeOneButtonHoldsTheBar)
{
    screen_.m_nBarMode = 1;
    ASSERT_TRUE(harness_.OpenModeless(screen_, 3100));
    screen_.InitDialogWithTitle(0, 0, 0, 0x400 | 0x800 | 0x80);
    ASSERT_GE(screen_.m_nFirstBarCount, 8);
    EXPECT_EQ(screen_.m_arrFirstBarStates[1], 1);
    const RECT before = PlaceOf(1);
    int leftmost = -1;
    EXPECT_EQ(screen_.PlaceFirstBar(&leftmost), 1);
    EXPECT_EQ(PlaceOf(1).left, before.left);
    EXPECT_NE(CSimpleDialog::GetInstrumentScreen(), &screen_);
    EXPECT_EQ(screen_.m_nInstrumentFlag, 1);
}
} // namespace

TEST_F(FirstBarTest, BarIconShowsHidesAndTakesTheCommand)
{
    ASSERT_TRUE(harness_.OpenModeless(screen_, 3100));
    const int icons[] = {3300, 3301};
    const int commands[] = {61258, 61259};
    RECT rect{0, 0, 0, 0};
    ASSERT_TRUE(
        screen_.AddFirstBarButton(0, 0, 2, 1, 2, rect, 1, 0, 0, icons, icons, nullptr, commands, FALSE));
    ASSERT_EQ(screen_.m_arrFirstBarStates[2], 0);
    auto* tracking = dynamic_cast<QXCoreIconButton*>(screen_.m_arrFirstBarButtons[2].get());
    ASSERT_NE(tracking, nullptr);

    EXPECT_EQ(screen_.SetBarIcon(0, 2, 0), 0); // already hidden
    EXPECT_EQ(screen_.SetBarIcon(61259, 2, 0), 1);
    EXPECT_EQ(screen_.m_arrFirstBarStates[2], 1);
    EXPECT_TRUE(tracking->IsWindowVisible());
    EXPECT_EQ(tracking->GetCurrentCommandId(), 61259);
    EXPECT_EQ(screen_.SetBarIcon(61258, 2, 0), 0); // shown already: only the icon changes
    EXPECT_EQ(tracking->GetCurrentCommandId(), 61258);
    EXPECT_EQ(screen_.SetBarIcon(0, 2, 0), 1);
    EXPECT_EQ(screen_.m_arrFirstBarStates[2], 0);
    EXPECT_FALSE(tracking->IsWindowVisible());

    for (int index : {-1, 0, 3, 5, 99}) // outside the bar or no button there
        EXPECT_EQ(screen_.SetBarIcon(61258, index, 0), 0) << index;
}
