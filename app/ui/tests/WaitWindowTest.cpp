// Wait windows of long file operations: sizing over the owner, bars
// disabled meanwhile and given back, the owner disabled by modeless
// windows only when shown or hidden.
#include "UiTestSupport.h"

#include <platform/harness/ScreenHarness.h>
#include <ui/framework/AppWindowList.h>
#include <ui/layout/DisplayMetrics.h>
#include <ui/status/WaitMessageDlg.h>

namespace
{
class WaitWindowTest : public UiResourcesTest
{
protected:
    void TearDown() override
    {
        for (int i = 0; i < kAppBarSlotCount; ++i)
            SetAppBarWindow(i, nullptr);
        ClearAppWindowList();
        GetDisplayMetrics() = DisplayMetrics();
        UiResourcesTest::TearDown();
    }
};

TEST_F(WaitWindowTest, WaitWindowIsSizedOverItsOwner)
{
    ScreenHarness harness(ScreenConfiguration{480, 800, 192});
    GetDisplayMetrics() = DisplayMetrics(192, 192);
    CSimpleDialog owner(3100, nullptr);
    ASSERT_TRUE(harness.OpenModeless(owner, 3100));
    owner.MoveWindow(0, 0, 400, 500);
    HWND text = nullptr;
    WaitMessageDlg* wait = CreateWaitWindow(&owner, &text);
    ASSERT_NE(wait, nullptr);
    EXPECT_TRUE(IsBusyWindowShown());
    EXPECT_EQ(GetAnyAppWndFromThread(), owner.m_hWnd); // never a target
    RECT r, client, t;
    wait->GetWindowRect(&r);
    EXPECT_EQ(r.right - r.left, 400 - 20);
    wait->GetClientRect(&client);
    ::GetWindowRect(text, &t);
    wait->ScreenToClient(&t);
    EXPECT_EQ(t.left, 10);
    EXPECT_EQ(t.top, 10);
    EXPECT_EQ(t.right, client.right - 10);
    EXPECT_FALSE(harness.IsVisible(1021));
    wait->DestroyWindow(); // frees itself
    EXPECT_FALSE(IsBusyWindowShown());
    owner.DestroyWindow();
    harness.RunUntilIdle();
}

TEST_F(WaitWindowTest, PopupDisablesOnlyTheBarsItFindsEnabled)
{
    ScreenHarness harness;
    CSimpleDialog owner(3100, nullptr), bar0(3101, nullptr), bar1(3101, nullptr), bar2(3101, nullptr);
    ASSERT_TRUE(harness.OpenModeless(owner, 3100));
    for (CSimpleDialog* bar : {&bar0, &bar1, &bar2})
        ASSERT_TRUE(harness.OpenModeless(*bar, 3101));
    SetAppBarWindow(0, bar0.m_hWnd);
    SetAppBarWindow(1, bar1.m_hWnd);
    SetAppBarWindow(2, bar2.m_hWnd);
    bar1.ShowWindow(SW_HIDE);
    bar2.EnableWindow(FALSE); // disabled by someone else before
    {
        ProgressPopup popup(&owner, 3001, true, true);
        ASSERT_NE(popup.GetWindow(), nullptr);
        EXPECT_FALSE(bar0.IsWindowEnabled());
        EXPECT_TRUE(bar1.IsWindowEnabled()); // hidden: untouched
        popup.Show();
        EXPECT_TRUE(popup.GetWindow()->IsWindowVisible());
        std::wstring text;
        popup.GetWindow()->GetDlgItem(1020)->GetWindowText(text);
        EXPECT_EQ(text, L"Stake point");
        popup.SetText(CString(L"Reading 2 of 5"));
        popup.GetWindow()->GetDlgItem(1020)->GetWindowText(text);
        EXPECT_EQ(text, L"Reading 2 of 5");
    }
    EXPECT_TRUE(bar0.IsWindowEnabled());
    EXPECT_FALSE(bar2.IsWindowEnabled()); // left as the popup found it
    harness.RunUntilIdle();
    EXPECT_FALSE(IsBusyWindowShown());

    // Modeless windows disable their owner only for SW_SHOW and SW_HIDE.
    WaitMessageDlg* wait = CreateWaitWindow(&owner);
    ASSERT_NE(wait, nullptr);
    ShowModelessWindow(wait, SW_SHOWNA, true);
    EXPECT_TRUE(owner.IsWindowEnabled());
    ShowModelessWindow(wait, SW_SHOW, true);
    EXPECT_FALSE(owner.IsWindowEnabled());
    ShowModelessWindow(wait, SW_HIDE, true);
    EXPECT_TRUE(owner.IsWindowEnabled());
    wait->DestroyWindow();
    for (CSimpleDialog* w : {&owner, &bar0, &bar1, &bar2})
        w->DestroyWindow();
    harness.RunUntilIdle();
}
} // namespace
