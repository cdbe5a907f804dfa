// The check-box list: one toggle per tap on the text or on the box, items
// found by the id of their text, bounds kept by the list's own count.
#include "UiTestSupport.h"

#include <platform/Window.h>
#include <platform/harness/ScreenHarness.h>
#include <string>
#include <ui/controls/QXCoreCheckListCtrl.h>
#include <ui/framework/CSimpleDialog.h>

namespace
{
class ChoiceScreen : public CSimpleDialog
{
public:
    ChoiceScreen() : CSimpleDialog(3150, nullptr) { AddControlObject(1050, &list); }
    QXCoreCheckListCtrl list;
};

class CheckListCtrlTest : public UiResourcesTest
{
protected:
    void SetUp() override
    {
        UiResourcesTest::SetUp();
        ASSERT_TRUE(harness.OpenModeless(screen, 3150));
        screen.list.SetExtendedStyle(LVS_EX_GRIDLINES);
        screen.list.AddCheckColumn(200);
    }
    void TearDown() override
    {
        screen.DestroyWindow();
        harness.RunUntilIdle();
        UiResourcesTest::TearDown();
    }
    // A tap on the item's box (x inside the first pixels of the row) or on
    // its text.
    void Tap(int row, bool onBox)
    {
        RECT r{};
        r.left = LVIR_BOUNDS;
        screen.list.SendMessage(LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r));
        POINT p{onBox ? r.left + 8 : r.left + 60, (r.top + r.bottom) / 2};
        ::ClientToScreen(screen.list.m_hWnd, &p);
        harness.AdvanceClock(2000); // separate taps, never a double tap
        InjectPointer(PointerAction::Move, p.x, p.y);
        InjectPointer(PointerAction::Down, p.x, p.y);
        InjectPointer(PointerAction::Up, p.x, p.y);
        harness.RunUntilIdle();
    }
    ScreenHarness harness;
    ChoiceScreen screen;
};

TEST_F(CheckListCtrlTest, EveryTapTogglesOnce)
{
    QXCoreCheckListCtrl& list = screen.list;
    EXPECT_EQ(list.GetExtendedStyle(), LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES); // grid lines gone
    ASSERT_EQ(list.AddItem(CString(L"Points"), FALSE), 0);
    ASSERT_EQ(list.AddItem(CString(L"Lines"), TRUE), 1);
    Tap(0, false);
    EXPECT_EQ(list.GetCheck(0), 1);
    Tap(0, false);
    EXPECT_EQ(list.GetCheck(0), 0);
    Tap(1, true);
    EXPECT_EQ(list.GetCheck(1), 0);
    Tap(1, true);
    EXPECT_EQ(list.GetCheck(1), 1);
    EXPECT_EQ(list.m_click_toggled, 0);
}

TEST_F(CheckListCtrlTest, ItemsByResourceIdAndBounds)
{
    QXCoreCheckListCtrl& list = screen.list;
    EXPECT_EQ(list.AddItemFromResource(3001, TRUE), 0);
    EXPECT_EQ(list.AddItemFromResource(3002, FALSE), 1);
    EXPECT_EQ(list.AddItem(CString(std::wstring(300, L'x')), FALSE), 2);
    EXPECT_EQ(list.GetItemText(2, 0).GetLength(), 255);
    EXPECT_EQ(list.GetItemText(0, 0).str(), L"Stake point");

    int checked = 7;
    EXPECT_EQ(list.GetCheckByData(9999, &checked), -1);
    EXPECT_EQ(checked, 7);
    EXPECT_EQ(list.GetCheckByData(3001, &checked), 1);
    EXPECT_EQ(checked, 1);
    EXPECT_EQ(list.GetCheck(-1), 0);
    EXPECT_EQ(list.GetCheck(3), 0);

    EXPECT_EQ(list.ReplaceItemFromResource(3001, FALSE), 0); // same place, new state
    EXPECT_EQ(list.GetCheckByData(3001, &checked), 0);
    EXPECT_EQ(list.m_item_count, 3);
    EXPECT_EQ(list.ReplaceItemFromResource(4242, TRUE), -1);
    EXPECT_EQ(list.GetItemCount(), 3);

    EXPECT_FALSE(list.DeleteItem(3));
    EXPECT_EQ(list.m_item_count, 3);
    EXPECT_TRUE(list.DeleteItem(1));
    EXPECT_EQ(list.m_item_count, 2);
    EXPECT_EQ(list.FindItemByData(3002), -1);
}
} // namespace
