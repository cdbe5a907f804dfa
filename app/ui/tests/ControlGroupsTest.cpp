// Buttons beside fields, control groups with their commands, and the
// screen menu the menu button opens.
#include "UiTestSupport.h"

#include <platform/controls/Button.h>
#include <platform/framework/Controls.h>
#include <platform/harness/ScreenHarness.h>
#include <ui/framework/CSimpleDialog.h>

namespace
{
class GroupScreen : public CSimpleDialog
{
public:
    GroupScreen() : CSimpleDialog(3100, nullptr) {}
    void Survey() { ran.push_back(7001); }
    void Stake() { ran.push_back(7002); }
    std::vector<int> ran;
};

class ControlGroupsTest : public UiResourcesTest
{
protected:
    void SetUp() override
    {
        UiResourcesTest::SetUp();
        ASSERT_TRUE(harness_.OpenModeless(screen_, 3100));
    }
    void TearDown() override
    {
        screen_.DestroyWindow();
        harness_.RunUntilIdle();
        UiResourcesTest::TearDown();
    }
    ScreenHarness harness_;
    GroupScreen screen_;
};

TEST_F(ControlGroupsTest, GroupsRunTheirCurrentCommandAndStopAtTwenty)
{
    CommandCallback survey, stake;
    CommandCallback* handlers[] = {survey.Bind(&screen_, 0, &GroupScreen::Survey),
                                   stake.Bind(&screen_, 0, &GroupScreen::Stake)};
    const int first[] = {3300, 3301};
    const int second[] = {3301, 3302};
    const int commands[] = {7001, 7002};
    ASSERT_EQ(screen_.AddControlGroup(1, 2, handlers, first, second, nullptr, commands), 0);
    EXPECT_EQ(screen_.GetGroupButton(0)->GetDlgCtrlID(), 61511);
    EXPECT_EQ(screen_.GetGroupButtonCommand(0), 7001);
    screen_.SendMessage(WM_COMMAND, 61511, 0);
    screen_.SetGroupButtonState(0, 1);
    screen_.SendMessage(WM_COMMAND, 61511, 0);
    screen_.SendMessage(WM_COMMAND, 61512, 0); // no such group
    EXPECT_EQ(screen_.ran, (std::vector<int>{7001, 7002}));

    EXPECT_EQ(screen_.FindGroupButton(7002), screen_.GetGroupButton(0));
    EXPECT_EQ(screen_.FindGroupButton(7003), nullptr);
    EXPECT_EQ(FindButtonWithCommand(7001, {}), nullptr);
    screen_.SetGroupButtonPressed(7001, TRUE);
    EXPECT_EQ(screen_.GetGroupButtonCommand(0), 7001);
    EXPECT_NE(screen_.GetGroupButton(0)->SendMessage(BM_GETSTATE) & BST_PUSHED, 0);
    EXPECT_EQ(GetControlIfAny(&screen_, 0), nullptr);
    EXPECT_EQ(GetControlIfAny(&screen_, 1001), screen_.GetDlgItem(1001));

    // A group without numbering carries its first command as its id.
    EXPECT_EQ(screen_.AddControlButton(1, nullptr, 3300, 3301, 0, 7100, FALSE), 1);
    EXPECT_EQ(screen_.GetGroupButton(1)->GetDlgCtrlID(), 7100);
    EXPECT_EQ(screen_.AddControlGroup(1, 0, handlers, first, second, nullptr, commands), -1);
    for (int i = 2; i < 20; ++i)
        ASSERT_EQ(screen_.AddControlButton(1, nullptr, 3300, 3301, 0, 7100 + i, FALSE), i);
    EXPECT_EQ(screen_.AddControlButton(1, nullptr, 3300, 3301, 0, 7200, FALSE), -1);
    screen_.ResetGroupButtons(FALSE);
    EXPECT_EQ(screen_.GetGroupButton(0), nullptr);
    EXPECT_EQ(screen_.m_nNextGroupCommand, 61511u);
}

TEST_F(ControlGroupsTest, FieldMenuButtonsKeepToTheirRanges)
{
    EXPECT_EQ(screen_.AddFieldMenuButtons(0x1, 1001, 61610, 0, 1), 0);
    EXPECT_TRUE(screen_.m_arrFieldMenuButtons.empty());
    EXPECT_EQ(screen_.AddFieldMenuButtons(0x1, 9999, 61600, 0, 1), 0); // no such field
    EXPECT_TRUE(screen_.m_arrFieldMenuButtons.empty());
    EXPECT_EQ(screen_.AddFieldMenuButtons(0x1 | 0x2 | 0x10, 1001, 61601, 61612, 1, 0, 0, 61630), 0);
    ASSERT_EQ(screen_.m_arrFieldMenuButtons.size(), 3u);
    EXPECT_EQ(screen_.FindGroupControl(61612, TRUE), screen_.m_arrFieldMenuButtons[1].get());
    RECT field{}, first{}, second{};
    screen_.GetDlgItem(1001)->GetWindowRect(&field);
    screen_.m_arrFieldMenuButtons[0]->GetWindowRect(&first);
    screen_.m_arrFieldMenuButtons[1]->GetWindowRect(&second);
    EXPECT_GT(first.left, field.right - 1);
    EXPECT_GT(second.left, first.right - 1);
}

TEST_F(ControlGroupsTest, UnitLabelsSitRightOfTheirFields)
{
    CWnd* label = screen_.AddUnitLabel(1001, 29);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetDlgCtrlID(), 11001);
    EXPECT_EQ(harness_.Text(11001), L"%");
    RECT field{}, unit{};
    screen_.GetDlgItem(1001)->GetWindowRect(&field);
    label->GetWindowRect(&unit);
    EXPECT_GT(unit.left, field.right);
    EXPECT_GE(unit.top, field.top);
    EXPECT_LE(unit.bottom, field.bottom);
    EXPECT_EQ(screen_.AddUnitLabel(1001, 29), label); // updated, not doubled
    EXPECT_EQ(screen_.m_arrCompanionControls.size(), 1u);
    EXPECT_EQ(screen_.AddUnitLabel(1001, 30), nullptr);
    EXPECT_EQ(screen_.AddUnitLabel(9999, 29), nullptr);
}

TEST_F(ControlGroupsTest, ScreenMenuHoldsTheEntriesOfItsLevel)
{
    auto button = std::make_unique<CButton>();
    RECT rect{0, 0, 20, 20};
    ASSERT_TRUE(button->Create(L"", WS_CHILD | WS_VISIBLE, rect, &screen_, 5012));
    screen_.m_pMenuButton = std::move(button);
    screen_.m_nMenuLevel = 2;
    screen_.BuildScreenMenu(0, 0);
    ASSERT_EQ(screen_.m_arrMenus.size(), 1u);
    CCEPopUpMenu* menu = screen_.m_arrMenus[0].get();
    std::vector<UINT> ids;
    for (UINT i = 0; i < menu->GetMenuItemCount(); ++i)
        ids.push_back(menu->GetMenuItemID(static_cast<int>(i)));
    EXPECT_EQ(ids, (std::vector<UINT>{61277, 33098, 33088, 61278}));
    EXPECT_EQ(menu->m_items[2]->alternatives->stringId, 1656u);
    EXPECT_EQ(screen_.FindButtonMenu(5012), 0);

    screen_.FreeScreenMenus();
    EXPECT_TRUE(screen_.m_arrMenus.empty());
    EXPECT_EQ(screen_.FindButtonMenu(5012), -1);

    screen_.m_bMainMenuScreen = TRUE;
    screen_.BuildScreenMenu(0, 0);
    ASSERT_EQ(screen_.m_arrMenus.size(), 1u);
    // Ten entries, the screen-menu entry and the sub-item.
    EXPECT_EQ(screen_.m_arrMenus[0]->GetMenuItemCount(), 12u);
    EXPECT_EQ(screen_.m_arrMenus[0]->GetMenuItemID(0), 32880u);
}
} // namespace
