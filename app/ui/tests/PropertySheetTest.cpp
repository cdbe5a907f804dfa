// The program's property sheet: its page list, the pages it shows, the
// bottom buttons by type and its keys.
#include "UiTestSupport.h"

#include <platform/controls/TabControl.h>
#include <platform/harness/ScreenHarness.h>
#include <ui/layout/DisplayMetrics.h>
#include <ui/sheet/CPropertySheetCE.h>

namespace
{
class Page : public CSimplePropertyPage
{
public:
    Page() : CSimplePropertyPage(3191, 0) {}
};

class Sheet : public CPropertySheetCE
{
public:
    Sheet(int type) : CPropertySheetCE(L"Settings", nullptr, type, 0) {}
    void Saved() { ++saves; }
    int saves = 0;
};

class PropertySheetTest : public UiResourcesTest
{
};

TEST_F(PropertySheetTest, PageListKeepsToNineteenNamedPages)
{
    Sheet sheet(2);
    std::vector<std::unique_ptr<Page>> pages;
    for (int i = 0; i < 20; ++i)
    {
        pages.push_back(std::make_unique<Page>());
        EXPECT_EQ(sheet.AddPage(L"Page", pages.back().get()), i < 19 ? TRUE : FALSE) << i;
    }
    EXPECT_EQ(sheet.GetPageCount(), 19);
    Sheet blank(2);
    Page page;
    EXPECT_FALSE(blank.AddPage(L"   ", &page));
    EXPECT_FALSE(blank.AddPage(L"Null", nullptr));
    EXPECT_EQ(blank.GetPageCount(), 0);
    EXPECT_FALSE(blank.InsertPage(1, L"Late", &page));
}

TEST_F(PropertySheetTest, SheetShowsItsPagesAndMovesBetweenThem)
{
    ScreenHarness harness;
    Sheet sheet(3);
    Page first, second, third, inserted;
    sheet.AddPage(L"Job", &first);
    sheet.AddPage(L"Units", &second);
    sheet.AddPage(L"Display", &third);
    sheet.m_nInitialPage = 2;
    sheet.m_pWidenMap = std::make_unique<std::map<CString, CString>>();
    (*sheet.m_pWidenMap)[L"3"] = L"1001";
    (*sheet.m_pWidenMap)[L"0"] = L"1002|wide";
    ASSERT_TRUE(harness.OpenModeless(sheet, CPropertySheetCE::kTemplateId));
    EXPECT_EQ(sheet.GetActiveIndex(), 2);
    EXPECT_TRUE(third.IsWindowVisible());
    EXPECT_FALSE(first.IsWindowVisible());
    HWND tabs = harness.Control(1058);
    EXPECT_EQ(::SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0), 3);
    EXPECT_EQ(::SendMessageW(tabs, TCM_GETCURSEL, 0, 0), 2);
    // Only page 0's field 1002 reaches the page's edge.
    RECT pageRect{}, wide{}, narrow{};
    first.GetWindowRect(&pageRect);
    first.GetDlgItem(1002)->GetWindowRect(&wide);
    first.GetDlgItem(1001)->GetWindowRect(&narrow);
    EXPECT_EQ(wide.right, pageRect.right - 3 * GetDisplayMetrics().Unit());
    EXPECT_LT(narrow.right, wide.right);

    EXPECT_EQ(sheet.NavigatePages(1), 1);
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
    EXPECT_EQ(sheet.NavigatePages(255), 1);
    EXPECT_EQ(sheet.GetActiveIndex(), 2);
    EXPECT_TRUE(sheet.InsertPage(0, L"Extra", &inserted));
    EXPECT_EQ(sheet.GetActiveIndex(), 3);
    EXPECT_EQ(sheet.GetPage(3), &third);

    // Type 3 hides 5001: Tab from 5000 reaches 5004, Left from it 5005.
    EXPECT_FALSE(harness.IsVisible(5001));
    EXPECT_TRUE(harness.IsVisible(5000));
    sheet.FocusControl(5000);
    harness.PressKey(VK_TAB);
    harness.RunUntilIdle();
    EXPECT_TRUE(harness.HasFocus(5004));
    sheet.FocusControl(5000);
    harness.PressKey(VK_LEFT);
    harness.RunUntilIdle();
    EXPECT_TRUE(harness.HasFocus(5005));
    // Down from the buttons goes into the active page.
    harness.PressKey(VK_DOWN);
    harness.RunUntilIdle();
    EXPECT_TRUE(::IsChild(third.m_hWnd, ::GetFocus()));

    // Alt with a letter presses the button that carries it.
    CommandCallback save;
    sheet.RegisterCommandHandler(5004, 0, save.Bind(&sheet, 0, &Sheet::Saved));
    ::SetWindowTextW(harness.Control(5004), L"&Save");
    MSG alt{sheet.m_hWnd, WM_SYSKEYDOWN, 's', 0, 0, {0, 0}};
    EXPECT_TRUE(sheet.PreTranslateMessage(&alt));
    MSG other{sheet.m_hWnd, WM_SYSKEYDOWN, 'Q', 0, 0, {0, 0}};
    sheet.PreTranslateMessage(&other); // no such mnemonic: nothing pressed
    harness.RunUntilIdle();
    EXPECT_EQ(sheet.saves, 1);

    sheet.DestroyWindow();
    harness.RunUntilIdle();
    EXPECT_EQ(sheet.GetPageCount(), 0);
    EXPECT_EQ(first.m_hWnd, nullptr);
}

TEST_F(PropertySheetTest, TypesShowTheirBottomButtons)
{
    struct Case
    {
        int type;
        std::vector<bool> shown; // 5000, 5001, 5004, 5005
    };
    for (const Case& c : {Case{1, {false, false, false, true}}, Case{2, {false, false, true, true}},
                          Case{3, {true, false, true, true}}, Case{4, {true, true, true, true}},
                          Case{9, {false, false, true, true}}})
    {
        ScreenHarness harness;
        Sheet sheet(c.type);
        Page page;
        sheet.AddPage(L"Only", &page);
        ASSERT_TRUE(harness.OpenModeless(sheet, CPropertySheetCE::kTemplateId));
        const std::vector<bool> shown{harness.IsVisible(5000), harness.IsVisible(5001),
                                      harness.IsVisible(5004), harness.IsVisible(5005)};
        EXPECT_EQ(shown, c.shown) << c.type;
        sheet.DestroyWindow();
        harness.RunUntilIdle();
    }
}
} // namespace
