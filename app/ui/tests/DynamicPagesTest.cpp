// Pages built from run-time rows: ids, capacity, bindings, the narrow-area
// fallback, the page's firing of its items, and the dynamic sheet's hidden
// and shown pages.
#include "UiTestSupport.h"

#include <platform/controls/Button.h>
#include <platform/controls/ComboBox.h>
#include <platform/controls/TabControl.h>
#include <platform/harness/ScreenHarness.h>
#include <ui/dynamic/CDynamicPropertySheetCE.h>
#include <ui/dynamic/DynamicPropertyPage.h>
#include <ui/framework/CSimpleDialog.h>

namespace
{
class DynamicPagesTest : public UiResourcesTest
{
};

class Counter
{
public:
    void Count() { ++count; }
    int count = 0;
};

TEST_F(DynamicPagesTest, RowsNumberTheirControlsAndKeepToTheirCapacity)
{
    ScreenHarness harness;
    CSimpleDialog screen(3190, nullptr);
    ASSERT_TRUE(harness.OpenModeless(screen, 3190));
    DynamicControlRows rows(screen.m_hWnd, 3);
    rows.SetArea(0, 0.1, 0.02, 0.02, 0.02);
    CString name(L"Base");
    int on = 1;
    unsigned char flag = 1;
    Counter counter;
    Delegate callback(&counter, &Counter::Count);
    ASSERT_NE(rows.AddEdit(3002, &name, 0.5, 0, FALSE, 1), nullptr);
    EXPECT_NE(::GetDlgItem(screen.m_hWnd, 61700), nullptr);
    EXPECT_NE(::GetDlgItem(screen.m_hWnd, 6000), nullptr);
    EXPECT_EQ(harness.Text(61700), L"Base");
    auto* check = static_cast<DynamicCheckItem*>(rows.AddCheckBox(3001, &on, &callback, FALSE));
    ASSERT_NE(check, nullptr);
    check->m_pFlag = &flag;
    EXPECT_EQ(::SendMessageW(check->m_hControl, BM_GETCHECK, 0, 0), BST_CHECKED);
    check->Fire();
    EXPECT_EQ(on, 0);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(counter.count, 1);
    auto* combo = static_cast<DynamicComboItem*>(rows.AddComboBox(3001, nullptr));
    ASSERT_NE(combo, nullptr);
    int data = -7;
    combo->m_pData = &data;
    combo->ReadBack();
    EXPECT_EQ(data, -7); // nothing selected: no item data
    EXPECT_EQ(rows.AddLabel(3001, 0, 1), nullptr);
    EXPECT_EQ(::GetDlgItem(screen.m_hWnd, 61703), nullptr);
    EXPECT_EQ(rows.GetItemCount(), 3);

    ::SetWindowTextW(::GetDlgItem(screen.m_hWnd, 61700), L"Rover");
    rows.GetItem(0)->ReadBack();
    EXPECT_STREQ(name.GetString(), L"Rover");
    rows.DestroyControls();
    EXPECT_EQ(rows.GetItemCount(), 0);
    EXPECT_EQ(::GetDlgItem(screen.m_hWnd, 61700), nullptr);
    screen.DestroyWindow();
    harness.RunUntilIdle();
}

TEST_F(DynamicPagesTest, NarrowAreasSplitPairsIntoTwoRows)
{
    ScreenHarness harness;
    CSimpleDialog screen(3190, nullptr);
    ASSERT_TRUE(harness.OpenModeless(screen, 3190));
    for (int width : {249, 250})
    {
        DynamicControlRows rows(screen.m_hWnd, 4);
        rows.SetArea(0, 0.1, 0.02, 0.0, 0.0);
        rows.m_rcCursor.right = rows.m_rcCursor.left + width;
        unsigned char a = 0, b = 0;
        DynamicRowItem* second = nullptr;
        DynamicRowItem* first = rows.AddFlagCheckBoxPair(3001, 3002, &a, &b, nullptr, nullptr, &second, 0.5);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        RECT r1{}, r2{};
        ::GetWindowRect(first->GetControlWindow(), &r1);
        ::GetWindowRect(second->GetControlWindow(), &r2);
        EXPECT_EQ(r1.top == r2.top, width >= 250) << width;
        rows.DestroyControls();
    }
    screen.DestroyWindow();
    harness.RunUntilIdle();
}

TEST_F(DynamicPagesTest, PairedRowsShareTheirRow)
{
    ScreenHarness harness;
    CSimpleDialog screen(3190, nullptr);
    ASSERT_TRUE(harness.OpenModeless(screen, 3190));
    DynamicControlRows rows(screen.m_hWnd, 12);
    rows.SetArea(0, 0.1, 0.02, 0.0, 0.0);
    rows.m_rcCursor.right = rows.m_rcCursor.left + 300;
    unsigned char a = 1, b = 0, c = 0;
    DynamicRowItem* second = nullptr;
    DynamicRowItem* first =
        rows.AddTwoFlagCheckBoxes(3001, &a, nullptr, 0.5, 3002, &b, nullptr, 0.5, &second);
    ASSERT_NE(second, nullptr);
    RECT r1{}, r2{};
    ::GetWindowRect(first->GetControlWindow(), &r1);
    ::GetWindowRect(second->GetControlWindow(), &r2);
    EXPECT_EQ(r1.top, r2.top);
    EXPECT_LE(r1.right, r2.left);
    EXPECT_EQ(::SendMessageW(first->GetControlWindow(), BM_GETCHECK, 0, 0), BST_CHECKED);

    const UINT ids[4] = {3001, 3002, 0, 3001};
    unsigned char* flags[4] = {&a, &b, &c, &c};
    Delegate* callbacks[4] = {nullptr, nullptr, nullptr, nullptr};
    const int before = rows.GetItemCount();
    ASSERT_NE(rows.AddFourFlagCheckBoxes(ids, flags, callbacks), nullptr);
    EXPECT_EQ(rows.GetItemCount(), before + 2); // the zero id ends the row

    CString log(L"line one");
    DynamicRowItem* box = rows.AddReadOnlyTextBox(&log, 0, 3);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(harness.Text(::GetDlgCtrlID(box->GetControlWindow())), L"line one");
    EXPECT_EQ(rows.AddMaskComboBox(3001, 0, nullptr, nullptr, 0), nullptr);
    rows.DestroyControls();
    screen.DestroyWindow();
    harness.RunUntilIdle();
}

class RowsPage : public DynamicPropertyPage
{
public:
    explicit RowsPage(int capacity) : DynamicPropertyPage(DynamicPropertyPage::kBlankTemplateId, capacity) {}
    BOOL OnInitDialog() override
    {
        DynamicPropertyPage::OnInitDialog();
        if (m_pRows)
        {
            m_pRows->SetArea(0, 0.02, 0.02, 0.02, 0.02);
            for (int i = 0; i < 23; ++i)
                m_pRows->AddButton(3001, &callback, 1, FALSE, TRUE);
        }
        return TRUE;
    }
    Counter counter;
    Delegate callback{&counter, &Counter::Count};
};

TEST_F(DynamicPagesTest, EveryRowOfAPageFires)
{
    ScreenHarness harness;
    CPropertySheetCE sheet(L"Options", nullptr, 2, 0);
    RowsPage page(23), empty(0);
    sheet.AddPage(L"Rows", &page);
    sheet.AddPage(L"Empty", &empty);
    ASSERT_TRUE(harness.OpenModeless(sheet, CPropertySheetCE::kTemplateId));
    ASSERT_EQ(page.GetItemCount(), 23);
    page.SendMessage(WM_COMMAND, 61700 + 20, 0);
    page.SendMessage(WM_COMMAND, 61700 + 22, 0);
    EXPECT_EQ(page.counter.count, 2);
    page.SendMessage(1174, 21, 0);
    page.SendMessage(1174, 23, 0); // beyond the rows
    EXPECT_EQ(page.counter.count, 3);
    EXPECT_EQ(empty.m_pRows, nullptr);
    EXPECT_EQ(empty.GetItemCount(), 0);
    empty.SendMessage(1174, 0, 0);
    sheet.DestroyWindow();
    harness.RunUntilIdle();
}

TEST_F(DynamicPagesTest, HiddenPagesComeBackWhenTheSheetCloses)
{
    ScreenHarness harness;
    CDynamicPropertySheetCE sheet(L"Receiver", nullptr, 2, 0);
    DynamicPropertyPage pages[4];
    for (auto& page : pages)
        sheet.AddPage(L"Page", &page);
    ASSERT_TRUE(harness.OpenModeless(sheet, CPropertySheetCE::kTemplateId));
    EXPECT_EQ(sheet.m_nInitialPageCount, 4);
    EXPECT_EQ(sheet.m_nShownMask, 15u);
    EXPECT_TRUE(sheet.HidePage(2, 0));
    EXPECT_EQ(sheet.GetPageCount(), 3);
    EXPECT_FALSE(sheet.IsPageShown(2));
    EXPECT_EQ(sheet.GetShownPosition(3), 2);
    EXPECT_EQ(sheet.GetShownPosition(2), -1);
    EXPECT_EQ(::SendMessageW(harness.Control(1058), TCM_GETITEMCOUNT, 0, 0), 3);
    EXPECT_TRUE(sheet.ShowPage(2, 0));
    EXPECT_EQ(sheet.GetPage(2), &pages[2]);
    EXPECT_TRUE(sheet.HidePage(1, 0));
    sheet.DestroyWindow();
    harness.RunUntilIdle();
    EXPECT_EQ(sheet.GetPageCount(), 4);
    EXPECT_EQ(sheet.GetPage(1), &pages[1]);
}
} // namespace
