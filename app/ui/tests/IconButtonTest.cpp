// The icon button: its command table, selections, the repeat of a held
// button, the level gauge, and the screens' bar button passing presses on.
#include "UiTestSupport.h"

#include <map>
#include <platform/controls/Button.h>
#include <platform/harness/ScreenHarness.h>
#include <ui/controls/CEButtonDlgBar.h>
#include <ui/framework/CSimpleDialog.h>

namespace
{
HICON MakeSolidIcon(COLORREF colour, int cx, int cy)
{
    HDC dc = ::CreateCompatibleDC(nullptr);
    HBITMAP image = ::CreateBitmap(cx, cy, 1, 32, nullptr);
    HBITMAP mask = ::CreateBitmap(cx, cy, 1, 1, nullptr);
    HGDIOBJ previous = ::SelectObject(dc, image);
    RECT all{0, 0, cx, cy};
    HBRUSH brush = ::CreateSolidBrush(colour);
    ::FillRect(dc, &all, brush);
    ::SelectObject(dc, mask);
    ::FillRect(dc, &all, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    ::SelectObject(dc, previous);
    ICONINFO info{TRUE, 0, 0, mask, image};
    HICON icon = ::CreateIconIndirect(&info);
    ::DeleteObject(brush);
    ::DeleteObject(image);
    ::DeleteObject(mask);
    ::DeleteDC(dc);
    return icon;
}

class TestButton : public QXCoreIconButton
{
public:
    TestButton() { m_max_icon_size = 32; }
    HICON LoadButtonIcon(int iconId, int cx, int cy, int) override
    {
        ++loads[iconId];
        return iconId >= 100 ? MakeSolidIcon(RGB(0, 200, 0), cx, cy) : nullptr;
    }
    void OnButtonCommand(int commandId, int phase) override { events.push_back({commandId, phase}); }
    std::map<int, int> loads;
    std::vector<std::pair<int, int>> events;
};

class ButtonScreen : public CSimpleDialog
{
public:
    ButtonScreen() : CSimpleDialog(3100, nullptr) {}
    void OnBarButtonEvent(int commandId, int phase) override { events.push_back({commandId, phase}); }
    void Clicked() { ++clicks; }
    std::vector<std::pair<int, int>> events;
    int clicks = 0;
};

class IconButtonTest : public UiResourcesTest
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
    void Make(QXCoreIconButton& button, int id)
    {
        RECT rect{4, 66, 36, 98};
        ASSERT_TRUE(
            button.Create(L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, rect, &screen_, static_cast<UINT>(id)));
    }
    ScreenHarness harness_;
    ButtonScreen screen_;
};

TEST_F(IconButtonTest, CommandTableSharesIconsAndRefusesBadInput)
{
    TestButton button;
    Make(button, 1200);
    const int normal[] = {100, 100, 102};
    const int pressed[] = {101, 101, 103};
    const int zeroCommand[] = {5000, 0, 5002};
    button.SetCommands(3, normal, pressed, zeroCommand, 16, 16, 1, 0, 0, nullptr, 0, 0);
    EXPECT_EQ(button.m_command_count, 0);
    const int commands[] = {5000, 5001, 5002};
    button.SetCommands(3, normal, pressed, commands, 40, 16, 1, 0, 0, nullptr, 0,
                       0); // larger than the surface
    EXPECT_EQ(button.m_command_count, 0);

    button.loads.clear();
    button.SetCommands(3, normal, pressed, commands, 16, 16, 1, 0, 0, nullptr, 0, 0);
    ASSERT_EQ(button.m_command_count, 3);
    EXPECT_EQ(button.loads[100], 1);
    EXPECT_EQ(button.GetCurrentCommandId(), 5000);
    ASSERT_TRUE(button.ReplaceCommandIcons(button.GetCommandRecord(0), 104, 105, 0));
    EXPECT_EQ(button.GetCommandRecord(1)->normal, button.GetCommandRecord(0)->normal);
    EXPECT_NE(button.GetCommandRecord(2)->normal, button.GetCommandRecord(0)->normal);

    EXPECT_EQ(button.SelectCommandById(5002, 1, 0, 0, 0), 2);
    EXPECT_EQ(button.GetCurrentCommandId(), 5002);
    EXPECT_EQ(button.SelectCommandById(4999, 1, 0, 0, 0), -1);
    EXPECT_EQ(button.SelectCommandByIndex(3, 1, 0), -1);
    button.GetCommandRecord(1)->alternateId = 6001;
    button.SelectCommandByIndex(1, 0, 0);
    EXPECT_EQ(button.GetCurrentCommandId(), 6001);
    button.SelectCommandByIndex(1, 0, 1);
    EXPECT_EQ(button.GetCurrentCommandId(), 5001);
    button.DestroyWindow();
}

TEST_F(IconButtonTest, HeldButtonRepeatsAndItsReleaseIsNoClick)
{
    TestButton button;
    Make(button, 1201);
    const int normal[] = {100};
    const int commands[] = {5003};
    button.SetCommands(1, normal, normal, commands, 16, 16, 1, 0, 0, nullptr, 0, 0);
    button.m_repeat_enabled = 1;
    CommandCallback onClick;
    screen_.RegisterCommandHandler(1201, 0, onClick.Bind(&screen_, 0, &ButtonScreen::Clicked));
    RECT window{};
    button.GetWindowRect(&window);
    const int x = (window.left + window.right) / 2, y = (window.top + window.bottom) / 2;

    InjectPointer(PointerAction::Down, x, y);
    harness_.RunUntilIdle();
    EXPECT_EQ(button.m_repeat_ticks, 0) << x << "," << y;
    for (int tick = 0; tick < 4; ++tick)
    {
        harness_.AdvanceClock(100);
        harness_.RunUntilIdle();
    }
    EXPECT_TRUE(button.events.empty());
    harness_.AdvanceClock(100);
    harness_.RunUntilIdle();
    harness_.AdvanceClock(100);
    harness_.RunUntilIdle();
    EXPECT_EQ(button.events, (std::vector<std::pair<int, int>>{{5003, 2}, {5003, 2}}));
    InjectPointer(PointerAction::Up, x, y);
    harness_.RunUntilIdle();
    EXPECT_EQ(button.m_repeat_ticks, -1);
    EXPECT_EQ(screen_.clicks, 0);
    // A release before the repeats start is an ordinary click.
    InjectPointer(PointerAction::Down, x, y);
    harness_.RunUntilIdle();
    harness_.AdvanceClock(200);
    harness_.RunUntilIdle();
    InjectPointer(PointerAction::Up, x, y);
    harness_.RunUntilIdle();
    EXPECT_EQ(screen_.clicks, 1);
    button.DestroyWindow();
}

TEST_F(IconButtonTest, LevelGaugeIsRedAtFifteenAndBelow)
{
    TestButton button;
    Make(button, 1202);
    const int normal[] = {100};
    const int commands[] = {5004};
    button.SetCommands(1, normal, normal, commands, 20, 20, 1, 0, 0, nullptr, 0, 0);
    button.m_level_mode = 1;
    HDC dc = ::CreateCompatibleDC(nullptr);
    HBITMAP bitmap = ::CreateBitmap(20, 20, 1, 32, nullptr);
    HGDIOBJ previous = ::SelectObject(dc, bitmap);
    DRAWITEMSTRUCT item{};
    item.hDC = dc;
    item.rcItem = RECT{0, 0, 20, 20};
    struct Case
    {
        int level;
        COLORREF bottom;
    };
    for (const Case& c :
         {Case{15, RGB(255, 0, 0)}, {16, RGB(0, 0, 0)}, {0, RGB(0, 200, 0)}, {100, RGB(0, 0, 0)}})
    {
        button.SetLevel(c.level, 0);
        button.DrawItem(&item);
        EXPECT_EQ(::GetPixel(dc, 10, 17), c.bottom) << c.level;
    }
    EXPECT_EQ((button.SetLevel(140, 0), button.m_level), 100);
    ::SelectObject(dc, previous);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
    button.DestroyWindow();
}

TEST_F(IconButtonTest, BarButtonTellsItsScreenOfPresses)
{
    CEButtonDlgBar button;
    Make(button, 1203);
    button.m_notify_on_press = 1;
    button.OnButtonCommand(61551, 1);
    button.OnButtonCommand(61551, 0);
    button.OnButtonCommand(61551, 3);
    EXPECT_EQ(screen_.events, (std::vector<std::pair<int, int>>{{61551, 1}, {61551, 0}}));
    int ids[QXCoreIconButton::kBadgeCount] = {};
    button.GetBadgeIconIds(ids);
    EXPECT_EQ(ids[0], 2190);
    EXPECT_EQ(ids[15], 2205);
    EXPECT_EQ(ids[16], 0);
    QXCoreIconButton::SetBarButtonDown(TRUE);
    button.OnBeforePress(WM_LBUTTONDOWN, 0);
    EXPECT_FALSE(QXCoreIconButton::IsBarButtonDown());
    CEButtonDlgBar::SetProgramExiting(TRUE);
    EXPECT_EQ(button.OnButtonTimer(19), 1);
    CEButtonDlgBar::SetProgramExiting(FALSE);
    EXPECT_EQ(button.OnButtonTimer(19), 0);
    button.DestroyWindow();
}
} // namespace
