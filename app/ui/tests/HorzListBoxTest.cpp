// The horizontal list box: its extent follows the widest item, tabbed items
// are measured with their tabs, and a list control beside it scrolls and
// selects in step.
#include "UiTestSupport.h"

#include <platform/GdiText.h>
#include <platform/controls/ListBox.h>
#include <platform/controls/ScrollBar.h>
#include <platform/harness/ScreenHarness.h>
#include <string>
#include <ui/controls/QXCoreHorzListBox.h>
#include <ui/controls/QXCoreListCtrl.h>
#include <ui/framework/CSimpleDialog.h>

namespace
{
class PairedScreen : public CSimpleDialog
{
public:
    PairedScreen() : CSimpleDialog(3140, nullptr)
    {
        AddControlObject(1040, &box);
        AddControlObject(1041, &list);
    }
    QXCoreHorzListBox box;
    QXCoreListCtrl list;
};

class HorzListBoxTest : public UiResourcesTest
{
protected:
    void SetUp() override
    {
        UiResourcesTest::SetUp();
        ASSERT_TRUE(harness.OpenModeless(screen, 3140));
        ASSERT_EQ(screen.box.m_hWnd, harness.Control(1040));
    }
    void TearDown() override
    {
        screen.DestroyWindow();
        harness.RunUntilIdle();
        UiResourcesTest::TearDown();
    }
    int Width(const std::wstring& text)
    {
        HDC dc = ::GetDC(screen.box.m_hWnd);
        const HGDIOBJ old =
            ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(screen.box.m_hWnd, WM_GETFONT, 0, 0)));
        SIZE size{};
        ::GetTextExtentExPointW(dc, text.c_str(), static_cast<int>(text.size()), 0, nullptr, nullptr, &size);
        int average = QXCoreHorzListBox::GetAverageCharWidth(dc, nullptr);
        ::SelectObject(dc, old);
        ::ReleaseDC(screen.box.m_hWnd, dc);
        return text == L"\t" ? average : static_cast<int>(size.cx);
    }
    int Extent() { return static_cast<int>(screen.box.SendMessage(LB_GETHORIZONTALEXTENT)); }
    ScreenHarness harness;
    PairedScreen screen;
};

TEST_F(HorzListBoxTest, ExtentFollowsTheWidestItem)
{
    const std::wstring shortText = L"Kerb", longText = L"Fence corner by the north gate",
                       middle = L"Manhole lid";
    screen.box.AddString(shortText.c_str());
    screen.box.AddString(longText.c_str());
    screen.box.AddString(middle.c_str());
    EXPECT_EQ(Extent(), Width(longText) + 6);
    screen.box.DeleteString(1);
    EXPECT_EQ(Extent(), Width(middle) + 6);
    screen.box.DeleteString(0);
    EXPECT_EQ(Extent(), Width(middle) + 6);
    screen.box.ResetContent();
    EXPECT_EQ(Extent(), 0);
    EXPECT_TRUE(screen.box.m_item_widths.empty());
}

TEST_F(HorzListBoxTest, TabbedItemsCountEightAverageCharactersPerTab)
{
    screen.box.m_tab_aware = 1;
    screen.box.AddString(L"A\tB");
    EXPECT_EQ(Extent(), Width(L"A") + 8 * Width(L"\t") + Width(L"B") + 6);
}

TEST_F(HorzListBoxTest, PartnerScrollsAndSelectsInStep)
{
    QXCoreListCtrl& list = screen.list;
    list.InsertColumn(0, L"", LVCFMT_LEFT, 60);
    for (int i = 0; i < 30; ++i)
    {
        screen.box.AddString((L"Item " + std::to_wstring(i)).c_str());
        list.InsertItem(i, (L"Row " + std::to_wstring(i)).c_str());
    }
    RECT row{};
    row.left = LVIR_BOUNDS;
    list.SendMessage(LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row));
    screen.box.SetItemHeight(row.bottom - row.top);
    screen.box.SetPartner(&list);
    screen.box.SetTopIndex(3);
    EXPECT_EQ(static_cast<int>(screen.box.SendMessage(LB_GETTOPINDEX)), 3);
    EXPECT_EQ(list.GetTopIndex(), 3);
    screen.box.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 6), 0);
    EXPECT_EQ(list.GetTopIndex(), 3); // the final thumb position scrolls nothing more
    screen.box.SetTopIndex(1);
    EXPECT_EQ(list.GetTopIndex(), 1);

    screen.box.SetCurSel(4);
    EXPECT_EQ(list.GetSelectedIndex(TRUE), 4);
    list.SelectItem(7, FALSE);
    list.SetItemState(4, 0, LVIS_SELECTED | LVIS_FOCUSED);
    list.SetItemState(7, 0, LVIS_SELECTED | LVIS_FOCUSED);
    EXPECT_EQ(screen.box.SetCurSel(4), 4); // already the selection: the partner is still put right
    EXPECT_EQ(list.GetSelectedIndex(TRUE), 4);
}
} // namespace
