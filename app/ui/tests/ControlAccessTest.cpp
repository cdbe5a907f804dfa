// Control access by id on the core dialog and page: focus and selection,
// rectangles, companions and static images.
#include "UiTestSupport.h"

#include <platform/controls/Button.h>
#include <platform/controls/Edit.h>
#include <platform/controls/Static.h>
#include <platform/harness/ScreenHarness.h>
#include <ui/core/QXCoreSimpleDialog.h>
#include <ui/core/QXCoreSimplePropertyPage.h>

namespace
{
class FieldScreen : public QXCoreSimpleDialog
{
public:
    FieldScreen() : QXCoreSimpleDialog(3102, nullptr) {}
    CWnd* GetCompanionControl(UINT fieldId, int, int* index) override
    {
        if (index)
            *index = fieldId == 1001 ? 0 : -1;
        return fieldId == 1001 ? GetDlgItem(11001) : nullptr;
    }
};

std::pair<int, int> Selection(HWND edit)
{
    DWORD start = 0, end = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return {static_cast<int>(start), static_cast<int>(end)};
}

class ControlAccessTest : public UiResourcesTest
{
};

TEST_F(ControlAccessTest, FocusSelectionAndDisabledFields)
{
    ScreenHarness harness;
    FieldScreen screen;
    ASSERT_TRUE(harness.OpenModeless(screen, 3102));
    HWND edit = harness.Control(1001);
    SetWindowTextW(edit, L"1234");
    screen.FocusControl(1001, -1, -1);
    EXPECT_TRUE(harness.HasFocus(1001));
    EXPECT_EQ(Selection(edit), std::make_pair(4, 4));
    screen.FocusControl(1001, 0, -1, TRUE);
    EXPECT_EQ(Selection(edit), std::make_pair(0, 4));
    SetWindowTextW(edit, L"");
    screen.FocusControl(1001, -1, -1);
    EXPECT_EQ(Selection(edit), std::make_pair(0, 0));
    screen.FocusControl(1002); // disabled: the focus stays
    EXPECT_TRUE(harness.HasFocus(1001));
    screen.FocusControl(0);
    screen.FocusControl(4242);
    EXPECT_TRUE(harness.HasFocus(1001));
    screen.DestroyWindow();
    harness.RunUntilIdle();
}

TEST_F(ControlAccessTest, CompanionsRectanglesAndImages)
{
    ScreenHarness harness;
    FieldScreen screen;
    ASSERT_TRUE(harness.OpenModeless(screen, 3102));

    screen.ShowControl(1001, FALSE, 0, FALSE);
    EXPECT_TRUE(harness.IsVisible(11001));
    screen.ShowControl(1001, FALSE, 0, TRUE);
    EXPECT_FALSE(harness.IsVisible(1001));
    EXPECT_FALSE(harness.IsVisible(11001));
    screen.ShowControl(1001, TRUE, 0, TRUE);
    EXPECT_TRUE(screen.IsControlVisible(11001));

    screen.SetControlReadOnly(1001, TRUE, 0, TRUE);
    EXPECT_FALSE(harness.IsEnabled(11001));
    EXPECT_TRUE(GetWindowLongW(harness.Control(1001), GWL_STYLE) & ES_READONLY);
    screen.SetControlReadOnly(1001, FALSE, 0, TRUE);
    EXPECT_TRUE(harness.IsEnabled(11001));
    EXPECT_FALSE(screen.EnableControlAndCompanion(4242, FALSE));

    // A low control is given the row height around its centre.
    screen.MoveControl(1001, 10, 100, 60, 18);
    screen.m_nRowHeight = 22;
    RECT rect;
    ASSERT_TRUE(screen.GetControlRect(1001, &rect, TRUE, TRUE));
    EXPECT_EQ(rect.top, 98);
    EXPECT_EQ(rect.bottom, 120);
    EXPECT_EQ(rect.right - rect.left, 60);
    EXPECT_FALSE(screen.GetControlRect(4242, &rect));
    EXPECT_EQ(rect.right, 0);
    screen.m_nPixelUnit = 2;
    screen.CollapseControl(1001);
    ASSERT_TRUE(screen.GetControlRect(1001, &rect));
    EXPECT_EQ(rect.right - rect.left, 2);
    EXPECT_EQ(rect.bottom - rect.top, 2);

    screen.m_arrCompanionGeometry = {4, 40};
    screen.ShiftCompanionGeometry(1001, 0, -5);
    EXPECT_EQ(screen.m_arrCompanionGeometry, (std::vector<int>{4, 40}));
    screen.m_arrCompanionGeometry = {40, 60};
    screen.ShiftCompanionGeometry(1001, 0, -5);
    EXPECT_EQ(screen.m_arrCompanionGeometry, (std::vector<int>{35, 55}));
    screen.ShiftCompanionGeometry(1001, 0, 5);
    EXPECT_EQ(screen.m_arrCompanionGeometry, (std::vector<int>{35, 55}));

    screen.RegisterBitmapStatic(1005, 900); // an icon static: nothing
    screen.RegisterBitmapStatic(1006, 901);
    screen.RegisterIconStatic(1005, 902);
    EXPECT_EQ(screen.m_listBitmapStatics, (std::vector<std::pair<UINT, UINT>>{{1006, 901}}));
    EXPECT_EQ(screen.m_listIconStatics, (std::vector<std::pair<UINT, UINT>>{{1005, 902}}));
    EXPECT_TRUE(GetWindowLongW(harness.Control(1006), GWL_STYLE) & SS_CENTERIMAGE);

    int id = 0;
    EXPECT_FALSE(screen.IsBarTemplate(&id, TRUE));
    EXPECT_EQ(id, 3102);
    screen.DestroyWindow();
    harness.RunUntilIdle();
}

class FieldPage : public QXCoreSimplePropertyPage
{
public:
    FieldPage() : QXCoreSimplePropertyPage(3102, 0) {}
    void OnGo() { calls.push_back("go"); }
    void OnClick(NMHDR* header, LRESULT*) { calls.push_back("click " + std::to_string(header->idFrom)); }
    CommandCallback go;
    NotifyCallback click;
    std::vector<std::string> calls;
};

TEST_F(ControlAccessTest, PageHandlersAndPageQueries)
{
    ScreenHarness harness;
    FieldScreen host;
    ASSERT_TRUE(harness.OpenModeless(host, 3102));
    FieldPage page;
    ASSERT_TRUE(page.Create(3102, &host));
    EXPECT_TRUE(page.RegisterCommandHandler(1003, 0, page.go.Bind(&page, 0, &FieldPage::OnGo)));
    EXPECT_TRUE(page.RegisterNotifyHandler(1001, -2, page.click.Bind(&page, -2, &FieldPage::OnClick)));
    page.SendMessage(WM_COMMAND, MAKEWPARAM(1003, BN_CLICKED),
                     reinterpret_cast<LPARAM>(page.GetDlgItem(1003)->m_hWnd));
    NMHDR header{page.GetDlgItem(1001)->m_hWnd, 1001, static_cast<UINT>(-2)};
    page.SendMessage(WM_NOTIFY, 1001, reinterpret_cast<LPARAM>(&header));
    NMHDR other{page.GetDlgItem(1001)->m_hWnd, 1001, static_cast<UINT>(-108)};
    page.SendMessage(WM_NOTIFY, 1001, reinterpret_cast<LPARAM>(&other));
    EXPECT_EQ(page.calls, (std::vector<std::string>{"go", "click 1001"}));

    EXPECT_TRUE(page.HasControl(1002));
    EXPECT_FALSE(page.IsControlEnabled(1002));
    EXPECT_FALSE(page.HasControl(0));
    page.FocusControl(1001);
    EXPECT_TRUE(page.IsControlFocused(1001));

    // Every child moves by the offset from 1003 to 1001, unless it would
    // end up at the page's edge.
    RECT before1003, after1003, before1001, after1001;
    page.GetControlRect(1003, &before1003);
    page.GetControlRect(1001, &before1001);
    page.ShiftAllControls(1001, 1003, 1, TRUE);
    page.GetControlRect(1003, &after1003);
    page.GetControlRect(1001, &after1001);
    EXPECT_EQ(after1003.top, before1003.top + (before1001.top - before1003.top));
    EXPECT_EQ(after1001.top, before1001.top); // would leave the page: stays
    page.DestroyWindow();
    host.DestroyWindow();
    harness.RunUntilIdle();
}
} // namespace
