// The screen base: command routing of bar, strip and group commands, the
// mouse and colour hooks, the command guard, the shared core hooks, and the
// page base's movement between the pages of its sheet.
#include "UiTestSupport.h"

#include <platform/framework/Controls.h>
#include <platform/harness/ScreenHarness.h>
#include <ui/controls/CCEPopUpMenu.h>
#include <ui/framework/CSimpleDialog.h>
#include <ui/framework/CSimplePropertyPage.h>
#include <ui/layout/DisplayMetrics.h>
#include <vector>

namespace
{
class HookedScreen : public CSimpleDialog
{
public:
    HookedScreen() : CSimpleDialog(3100, nullptr) {}
    BOOL OnBarButton(int barMode, int subMode, int index, BOOL byId, UINT commandId, LPARAM) override
    {
        bars.push_back({barMode, subMode, index, byId, static_cast<int>(commandId)});
        return TRUE;
    }
    void OnLButtonUpHook(UINT, int, int, BOOL before) override { ups.push_back(before); }
    void OnLButtonDblClkHook(UINT, int, int, BOOL before) override { doubles.push_back(before); }
    BOOL OnCtlColorHook(HDC, CWnd*, UINT, HBRUSH* brush) override
    {
        *brush = hookBrush;
        return TRUE;
    }
    int NavigatePages(int direction) override
    {
        pages.push_back(direction);
        return 0;
    }
    void OnCommandRefused() override { ++refused; }
    void Command1003() { commands.push_back(1003); }
    void Command1004() { commands.push_back(1004); }

    struct BarPress
    {
        int mode, subMode, index, byId, command;
        bool operator==(const BarPress&) const = default;
    };
    std::vector<BarPress> bars;
    std::vector<BOOL> ups, doubles;
    std::vector<int> pages, commands;
    HBRUSH hookBrush = reinterpret_cast<HBRUSH>(0x1234);
    int refused = 0;
};

// A plain window standing for a button the screen created.
std::unique_ptr<CWnd> MakeButton(CWnd& parent, int id)
{
    auto button = std::make_unique<CButton>();
    RECT rect{0, 0, 10, 10};
    static_cast<CButton&>(*button).Create(L"", WS_CHILD | BS_PUSHBUTTON, rect, &parent,
                                          static_cast<UINT>(id));
    return button;
}

class ScreenBaseTest : public UiResourcesTest
{
};

TEST_F(ScreenBaseTest, BarStripAndGroupCommandsReachTheirHandlers)
{
    ScreenHarness harness;
    HookedScreen screen;
    CommandCallback on1003, on1004;
    screen.RegisterCommandHandler(1003, 0, on1003.Bind(&screen, 0, &HookedScreen::Command1003));
    screen.RegisterCommandHandler(1004, 0, on1004.Bind(&screen, 0, &HookedScreen::Command1004));
    ASSERT_TRUE(harness.OpenModeless(screen, 3100));
    screen.m_nBarMode = 1;
    screen.m_nBarSubMode = 2;
    screen.m_arrFirstBarButtons.push_back(MakeButton(screen, 1100));
    screen.m_arrFirstBarButtons.push_back(MakeButton(screen, 1101));

    screen.SendMessage(WM_COMMAND, 61552, 0);
    // Beyond the first bar's buttons the id is no bar press.
    screen.SendMessage(WM_COMMAND, 61553, 0);
    // Strip commands count only while the strip has buttons.
    screen.SendMessage(WM_COMMAND, 61304, 0);
    screen.m_arrStripButtons.push_back(MakeButton(screen, 1102));
    screen.SendMessage(WM_COMMAND, 61304, 0);
    screen.SendMessage(WM_COMMAND, 61310, 0);
    using Press = HookedScreen::BarPress;
    EXPECT_EQ(screen.bars, (std::vector<Press>{{1, 2, 1, FALSE, 0}, {1, 2, 0, TRUE, 61304}}));
    EXPECT_EQ(screen.GetBarButton(1, 2, 1, FALSE), screen.m_arrFirstBarButtons[1].get());
    EXPECT_EQ(screen.GetBarButton(0, 2, 1, FALSE), nullptr);
    EXPECT_EQ(screen.GetBarButton(0, 0, 0, TRUE), screen.m_arrStripButtons[0].get());

    // Group commands run the command their button carries; an index beyond
    // the group buttons does nothing.
    screen.m_arrGroupButtons.push_back(MakeButton(screen, 1004));
    screen.SendMessage(WM_COMMAND, 61511, 0);
    screen.SendMessage(WM_COMMAND, 61512, 0);
    EXPECT_EQ(screen.commands, std::vector<int>{1004});
    EXPECT_EQ(screen.FindGroupControl(1004, FALSE), screen.m_arrGroupButtons[0].get());
    EXPECT_EQ(screen.FindGroupControl(1004, TRUE), nullptr);
    EXPECT_EQ(screen.GetGroupButton(1), nullptr);
    screen.DestroyWindow();
    harness.RunUntilIdle();
}

TEST_F(ScreenBaseTest, MouseHooksRunAsTheirTimingAsks)
{
    ScreenHarness harness;
    HookedScreen screen;
    ASSERT_TRUE(harness.OpenModeless(screen, 3100));
    screen.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_TRUE(screen.ups.empty()); // option bit clear

    screen.m_nHookOptions = 0x2 | 0x8;
    screen.m_nHookTiming = 0x8 | 0x100;
    screen.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    screen.SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(screen.ups, (std::vector<BOOL>{TRUE, FALSE}));
    EXPECT_EQ(screen.doubles, (std::vector<BOOL>{FALSE}));

    // The colour hook answers only with its option bit.
    HWND edit = harness.Control(1001);
    HDC dc = ::GetDC(edit);
    EXPECT_NE(
        screen.SendMessage(WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(edit)),
        reinterpret_cast<LRESULT>(screen.hookBrush));
    screen.m_nHookOptions |= 0x1;
    EXPECT_EQ(
        screen.SendMessage(WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(edit)),
        reinterpret_cast<LRESULT>(screen.hookBrush));
    ::ReleaseDC(edit, dc);
    screen.DestroyWindow();
    harness.RunUntilIdle();
}

TEST_F(ScreenBaseTest, CommandGuardRefusesUnarmedBusyAndRepeatedPresses)
{
    ScreenHarness harness;
    HookedScreen screen;
    ASSERT_TRUE(harness.OpenModeless(screen, 3100));
    harness.AdvanceClock(1000);
    EXPECT_FALSE(screen.AcceptCommandClick()); // not armed
    screen.m_dwLastClickTick = GetMessageClockTicks();
    harness.AdvanceClock(499);
    EXPECT_FALSE(screen.AcceptCommandClick());
    harness.AdvanceClock(1);
    EXPECT_TRUE(screen.AcceptCommandClick());
    harness.AdvanceClock(600);
    CSimpleDialog::SetCommandInputBlocked(TRUE);
    EXPECT_FALSE(screen.AcceptCommandClick());
    // The battery command is taken (swallowed) even when refused.
    EXPECT_TRUE(screen.OnBatteryButtonCommand(CSimpleDialog::kBatteryCommand, 0));
    EXPECT_FALSE(screen.OnBatteryButtonCommand(5000, 0));
    CSimpleDialog::SetCommandInputBlocked(FALSE);
    EXPECT_EQ(screen.refused, 4);
    screen.DestroyWindow();
    harness.RunUntilIdle();
}

TEST_F(ScreenBaseTest, SharedHooksAnswerFromTheScreensLists)
{
    const DisplayMetrics saved = GetDisplayMetrics();
    GetDisplayMetrics().m_nDpiY = 192;
    ScreenHarness harness;
    HookedScreen screen;
    ASSERT_TRUE(harness.OpenModeless(screen, 3100));
    struct FontCase
    {
        int height;
        BOOL scale;
        int expected;
    };
    for (const FontCase& c : {FontCase{-12, TRUE, -24}, {13, TRUE, 26}, {0, TRUE, 0}, {-12, FALSE, -12}})
        EXPECT_EQ(screen.GetFontHeight(c.height, c.scale), c.expected) << c.height;
    GetDisplayMetrics() = saved;

    screen.m_arrCompanionControls.push_back(MakeButton(screen, 11001));
    int index = 7;
    EXPECT_EQ(screen.GetCompanionControl(1001, 0, &index), screen.m_arrCompanionControls[0].get());
    EXPECT_EQ(index, 0);
    EXPECT_EQ(screen.GetCompanionControl(1001, 1, &index), nullptr); // not a combo box
    EXPECT_EQ(index, -1);

    screen.m_pMenuButton = MakeButton(screen, 5012);
    screen.m_pBatteryButton = MakeButton(screen, 32945);
    EXPECT_EQ(screen.FindCaptionButton(5012), screen.m_pMenuButton.get());
    EXPECT_EQ(screen.GetCaptionControl(2), screen.m_pMenuButton.get());
    EXPECT_EQ(screen.GetCaptionControl(1), nullptr);
    screen.m_nBatteryMode = 1;
    EXPECT_EQ(screen.GetCaptionControl(1), screen.m_pBatteryButton.get());

    CSimpleDialog::SetProgramModeWord(3);
    EXPECT_TRUE(CSimpleDialog::IsCurrentModeValue(3));
    EXPECT_FALSE(CSimpleDialog::IsCurrentModeValue(4));
    CSimpleDialog::SetProgramModeWord(0);

    // A screen that is no page of a sheet owns its Escape key.
    EXPECT_FALSE(screen.IsDialogKind(1));
    EXPECT_FALSE(screen.IsDialogKind(2));
    HICON icon = screen.LoadCommandIcon(3300);
    ASSERT_NE(icon, nullptr);
    ::DestroyIcon(icon);
    EXPECT_EQ(screen.LoadCommandIcon(9999), nullptr);
    screen.RefreshCaptionButton(5012);
    HFONT small = screen.CreateSmallFont();
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(screen.CreateSmallFont(), small);
    screen.DestroyWindow();
    harness.RunUntilIdle();
}

TEST_F(ScreenBaseTest, InstrumentScreenComesBackWhenItsSuccessorCloses)
{
    ScreenHarness harness;
    HookedScreen first, second;
    ASSERT_TRUE(harness.OpenModeless(first, 3100));
    ASSERT_TRUE(harness.OpenModeless(second, 3100));
    first.InitDialogWithTitle(0, 1, 2, 1);
    EXPECT_EQ(CSimpleDialog::GetInstrumentScreen(), &first);
    second.InitDialogWithTitle(0, 0, 0, 1);
    // A second initialisation keeps the first style, option and bar flags.
    second.InitDialogWithTitle(0, 5, 6, 0);
    EXPECT_EQ(second.m_nCaptionStyleFirst, 0);
    EXPECT_EQ(second.m_nBarFlags, 1);
    EXPECT_EQ(CSimpleDialog::GetInstrumentScreen(), &second);
    second.DestroyWindow();
    EXPECT_EQ(CSimpleDialog::GetInstrumentScreen(), &first);
    first.DestroyWindow();
    EXPECT_EQ(CSimpleDialog::GetInstrumentScreen(), nullptr);
    harness.RunUntilIdle();
}

TEST_F(ScreenBaseTest, MenusOpenOnlyForOwnersKnownToBothLists)
{
    ScreenHarness harness;
    HookedScreen screen;
    ASSERT_TRUE(harness.OpenModeless(screen, 3100));
    auto menu = CreatePopUpMenu(1, 2, 0x100, 10, 20);
    ASSERT_NE(menu, nullptr);
    CWnd* owner = screen.GetDlgItem(1003);
    menu->m_pOwner = owner;
    screen.m_arrMenus.push_back(std::move(menu));
    EXPECT_EQ(screen.FindMenuIndex(owner), 0);
    EXPECT_EQ(screen.FindMenuIndex(screen.GetDlgItem(1004)), -1);
    // Registered on the screen, but no item list for the owner: not shown.
    EXPECT_EQ(screen.ShowMenuForOwner(owner), 0u);

    CCEPopUpMenu* shown = screen.m_arrMenus[0].get();
    UpdateMenu(shown, 30, 40, 9, 0, TRUE);
    EXPECT_EQ((std::vector<int>{shown->m_nX, shown->m_nY, shown->m_nSecondParam, shown->m_nTrackFlags}),
              (std::vector<int>{30, 20, 2, 0x100}));
    UpdateMenu(shown, 31, 41, 9, 0, FALSE);
    EXPECT_EQ((std::vector<int>{shown->m_nX, shown->m_nY, shown->m_nSecondParam, shown->m_nTrackFlags}),
              (std::vector<int>{31, 41, 9, 0x100}));
    for (int code : {0, 5, 768, 1024})
        EXPECT_TRUE(IsPlainCommandCode(code)) << code;
    for (int code : {1, 256, 512})
        EXPECT_FALSE(IsPlainCommandCode(code)) << code;
    DestroyMenuObject(screen.m_arrMenus[0]);
    EXPECT_EQ(screen.m_arrMenus[0], nullptr);
    screen.DestroyWindow();
    harness.RunUntilIdle();
}

class SheetPage : public CSimplePropertyPage
{
public:
    SheetPage() : CSimplePropertyPage(3191, 0) {}
    void Command1002() { ++ran; }
    int ran = 0;
};

TEST_F(ScreenBaseTest, PageKeysMoveBetweenTheSheetsPages)
{
    ScreenHarness harness;
    HookedScreen sheet;
    ASSERT_TRUE(harness.OpenModeless(sheet, 3190));
    sheet.m_nIDTemplate = 214;
    SheetPage page;
    ASSERT_TRUE(page.Create(3191, &sheet));
    page.GetDlgItem(1001)->SetFocus();
    harness.PressKey(VK_TAB, true);
    harness.RunUntilIdle();
    harness.PressKey(VK_TAB);
    harness.RunUntilIdle();
    // Right on a field is the field's; on the sheet's tab control it moves on.
    page.GetDlgItem(1001)->SetFocus();
    harness.PressKey(VK_RIGHT);
    harness.RunUntilIdle();
    ::SetFocus(::GetDlgItem(sheet.m_hWnd, 1058));
    MSG right{sheet.m_hWnd, WM_KEYDOWN, VK_RIGHT, 0, 0, {0, 0}};
    EXPECT_EQ(page.OnPageKeyDown(&right, ::GetDlgItem(sheet.m_hWnd, 1058)), 1);
    MSG down{sheet.m_hWnd, WM_KEYDOWN, VK_DOWN, 0, 0, {0, 0}};
    EXPECT_EQ(page.OnPageKeyDown(&down, ::GetDlgItem(sheet.m_hWnd, 1058)), 0);
    EXPECT_EQ(sheet.pages, (std::vector<int>{255, 1, 1}));

    // Down past the page's last field hands the focus to the sheet's tabs.
    page.GetDlgItem(1002)->SetFocus();
    harness.PressKey(VK_DOWN);
    harness.RunUntilIdle();
    EXPECT_EQ(::GetFocus(), ::GetDlgItem(sheet.m_hWnd, 1058));

    CommandCallback on1002;
    page.RegisterCommandHandler(1002, 0, on1002.Bind(&page, 0, &SheetPage::Command1002));
    page.m_arrGroupButtons.push_back(MakeButton(page, 1002));
    page.SendMessage(WM_COMMAND, 61531, 0);
    page.SendMessage(WM_COMMAND, 61532, 0);
    EXPECT_EQ(page.ran, 1);

    // Destroying a page that is not the registered instrument page leaves
    // the registration; the registered one clears it.
    SheetPage other;
    ASSERT_TRUE(other.Create(3191, &sheet));
    page.RegisterAsInstrumentPage();
    other.DestroyWindow();
    EXPECT_EQ(CSimplePropertyPage::GetInstrumentPage(), &page);
    page.DestroyWindow();
    EXPECT_EQ(CSimplePropertyPage::GetInstrumentPage(), nullptr);
    sheet.DestroyWindow();
    harness.RunUntilIdle();
}
} // namespace
