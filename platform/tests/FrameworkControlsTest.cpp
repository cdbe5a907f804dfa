// The framework's control objects over the controls: what their members
// send and read back, long row texts read whole, selected-row walks, spin
// ranges, and menus with sub-menus.
#include "ControlTestSupport.h"

#include <platform/framework/Controls.h>
#include <platform/framework/Menu.h>

namespace
{
class FrameworkControlsTest : public ::testing::Test
{
protected:
    void SetUp() override { parent = CWnd::FromHandle(spy.hwnd()); }
    void TearDown() override { CWnd::DeleteTempMap(); }
    SpyParent spy;
    CWnd* parent = nullptr;
};

TEST_F(FrameworkControlsTest, ListsReadLongRowsWholeAndWalkSelections)
{
    CListCtrl list;
    ASSERT_TRUE(list.Create(LVS_REPORT, CRect(0, 0, 200, 100), parent, 40));
    EXPECT_EQ(list.InsertColumn(0, L"Name", LVCFMT_LEFT, 80), 0);
    EXPECT_EQ(list.InsertColumn(1, L"Code", LVCFMT_LEFT, 80), 1);
    std::wstring longName(1000, L'n');
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(list.InsertItem(i, i == 2 ? longName.c_str() : L"P"), i);
    EXPECT_TRUE(list.SetItemText(1, 1, L"TREE"));
    EXPECT_EQ(list.GetItemText(1, 1), L"TREE");
    EXPECT_EQ(list.GetItemText(2, 0).GetLength(), 1000);
    EXPECT_TRUE(list.SetItemData(3, 77));
    EXPECT_EQ(list.GetItemData(3), 77u);
    list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    list.SetItemState(3, LVIS_SELECTED, LVIS_SELECTED);
    std::vector<int> selected;
    for (POSITION p = list.GetFirstSelectedItemPosition(); p;)
        selected.push_back(list.GetNextSelectedItem(p));
    EXPECT_EQ(selected, (std::vector<int>{1, 3}));

    CComboBox combo;
    ASSERT_TRUE(combo.Create(CBS_DROPDOWNLIST, CRect(0, 0, 100, 80), parent, 41));
    combo.AddString(L"Short");
    combo.AddString(longName.c_str());
    CString row;
    combo.GetLBText(1, row);
    EXPECT_EQ(row.GetLength(), 1000);
    combo.GetLBText(7, row);
    EXPECT_TRUE(row.IsEmpty());
    EXPECT_EQ(combo.SelectString(-1, L"Sh"), 0);
    EXPECT_EQ(combo.GetCurSel(), 0);

    CListBox box;
    ASSERT_TRUE(box.Create(0, CRect(0, 0, 100, 80), parent, 42));
    box.AddString(L"Alpha");
    box.SetItemData(0, 5);
    box.GetText(0, row);
    EXPECT_EQ(row, L"Alpha");
    EXPECT_EQ(box.GetItemData(0), 5u);
    EXPECT_EQ(box.GetCount(), 1);
}

TEST_F(FrameworkControlsTest, SmallControlsSendTheirMessages)
{
    CButton check;
    ASSERT_TRUE(check.Create(L"Use", BS_AUTOCHECKBOX, CRect(0, 0, 60, 20), parent, 50));
    check.SetCheck(BST_CHECKED);
    EXPECT_EQ(check.GetCheck(), BST_CHECKED);
    EXPECT_EQ(check.GetButtonStyle(), BS_AUTOCHECKBOX);

    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_BORDER, CRect(0, 0, 80, 20), parent, 51));
    edit.SetWindowText(L"12.500");
    edit.SetSel(0, 2);
    int start = -1, end = -1;
    edit.GetSel(start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 2);
    edit.ReplaceSel(L"9");
    EXPECT_EQ(AfxGetWindowText(edit), L"9.500");

    CSpinButtonCtrl spin;
    ASSERT_TRUE(spin.Create(UDS_SETBUDDYINT, CRect(80, 0, 90, 20), parent, 52));
    spin.SetBuddy(&edit);
    EXPECT_EQ(spin.GetBuddy()->GetSafeHwnd(), edit.GetSafeHwnd());
    spin.SetRange32(-10, 10);
    int low = 0, high = 0;
    spin.GetRange32(low, high);
    EXPECT_EQ(low, -10);
    EXPECT_EQ(high, 10);
    spin.SetPos(30); // clamped to the range
    EXPECT_EQ(spin.GetPos(), 10);

    CProgressCtrl progress;
    ASSERT_TRUE(progress.Create(0, CRect(0, 30, 100, 40), parent, 53));
    progress.SetRange32(0, 50);
    progress.SetPos(20);
    EXPECT_EQ(progress.OffsetPos(5), 20);
    EXPECT_EQ(progress.GetPos(), 25);
    progress.GetRange(low, high);
    EXPECT_EQ(high, 50);

    CTabCtrl tabs;
    ASSERT_TRUE(tabs.Create(0, CRect(0, 50, 200, 80), parent, 54));
    tabs.InsertItem(0, L"Point");
    tabs.InsertItem(1, L"Line");
    EXPECT_EQ(tabs.GetItemCount(), 2);
    EXPECT_EQ(tabs.SetCurSel(1), 0);

    CStatic label;
    ASSERT_TRUE(label.Create(L"Height", SS_LEFT, CRect(0, 90, 60, 100), parent));
    EXPECT_EQ(label.GetDlgCtrlID(), 0xFFFF);
}

TEST_F(FrameworkControlsTest, MenuWithSubMenu)
{
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    CMenu sub;
    ASSERT_TRUE(sub.CreatePopupMenu());
    sub.AppendMenu(MF_STRING, 200, L"&Import");
    menu.AppendMenu(MF_STRING, 100, L"&Open");
    menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(sub.Detach()), L"&Exchange");
    EXPECT_EQ(menu.GetMenuItemCount(), 2u);
    CMenu* got = menu.GetSubMenu(1);
    ASSERT_NE(got, nullptr);
    CString text;
    got->GetMenuString(0, text, MF_BYPOSITION);
    EXPECT_EQ(text, L"&Import");
    EXPECT_FALSE(got->DestroyMenu()); // a temporary object does not own it
    menu.CheckMenuItem(100, MF_CHECKED);
    EXPECT_EQ(menu.GetMenuState(100, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
}
} // namespace
