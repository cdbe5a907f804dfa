// The small icon button: icons shared between states loaded once, the icon
// shown for each state, watched presses, the focus it came from, and the
// background copied from behind it.
#include "UiTestSupport.h"

#include <platform/Gdi.h>
#include <platform/harness/ScreenHarness.h>
#include <ui/controls/QXCoreLightIconBtn.h>
#include <ui/framework/CSimpleDialog.h>

namespace
{
HICON MakeIcon(COLORREF colour)
{
    HDC screen = ::GetDC(nullptr);
    HBITMAP image = ::CreateCompatibleBitmap(screen, 8, 8);
    HBITMAP mask = ::CreateCompatibleBitmap(screen, 8, 8);
    HDC dc = ::CreateCompatibleDC(screen);
    const HGDIOBJ old = ::SelectObject(dc, image);
    RECT all{0, 0, 8, 8};
    HBRUSH brush = ::CreateSolidBrush(colour);
    ::FillRect(dc, &all, brush);
    ::DeleteObject(brush);
    ::SelectObject(dc, mask);
    ::FillRect(dc, &all, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    ::ReleaseDC(nullptr, screen);
    ICONINFO info{TRUE, 0, 0, mask, image};
    HICON icon = ::CreateIconIndirect(&info);
    ::DeleteObject(image);
    ::DeleteObject(mask);
    return icon;
}

class IconButton : public QXCoreLightIconBtn
{
public:
    HICON LoadButtonIcon(int id, int, int, int) override
    {
        ++loads;
        return id > 0 ? MakeIcon(RGB(id, 0, 0)) : nullptr;
    }
    void OnButtonMessage(UINT message) override
    {
        if (message == WM_LBUTTONDOWN)
            ++presses;
    }
    int loads = 0;
    int presses = 0;
};

class IconScreen : public CSimpleDialog
{
public:
    IconScreen() : CSimpleDialog(3170, nullptr) { AddControlObject(1071, &button); }
    IconButton button;
};

class LightIconBtnTest : public UiResourcesTest
{
protected:
    void TearDown() override
    {
        if (screen.GetSafeHwnd())
            screen.DestroyWindow();
        harness.RunUntilIdle();
        UiResourcesTest::TearDown();
    }
    ScreenHarness harness;
    IconScreen screen;
};

TEST_F(LightIconBtnTest, SharedIconsLoadOnceAndEachStateShowsItsIcon)
{
    IconButton& b = screen.button;
    EXPECT_TRUE(b.SetIconsEx(10, 10, 20, 7, 8, 8, FALSE, 3));
    EXPECT_EQ(b.loads, 2);
    EXPECT_EQ(b.m_icon_normal, b.m_icon_pressed);
    EXPECT_EQ(b.m_icon_tag, 3);
    EXPECT_FALSE(b.SetIconsEx(10, 11, -1, 7, 8, 8, FALSE, 4)); // the disabled icon is missing
    EXPECT_EQ(b.m_icon_tag, 3);
    ASSERT_TRUE(b.ReplaceIcons(30, 31, 32, FALSE, 5));
    b.SetAlternateIcon(40);
    EXPECT_EQ(b.IconFor(0), b.m_icon_normal);
    EXPECT_EQ(b.IconFor(ODS_DISABLED), b.m_icon_disabled);
    b.m_pressed_look = 1;
    EXPECT_EQ(b.IconFor(0), b.m_icon_pressed);
    b.m_pressed_look = 0;
    b.m_keep_focus_look = 1;
    b.m_focus_look = 1;
    DRAWITEMSTRUCT draw{};
    HDC dc = ::CreateCompatibleDC(nullptr);
    draw.hDC = dc;
    draw.rcItem = RECT{0, 0, 20, 20};
    b.DrawItem(&draw); // no focus in the state, but the owner's focus look stays
    EXPECT_EQ(b.m_focus_look, 1);
    EXPECT_EQ(b.IconFor(0), b.m_icon_pressed);
    ::DeleteDC(dc);
    b.m_show_alternate = 1;
    EXPECT_EQ(b.IconFor(ODS_DISABLED), b.m_icon_alternate);
    b.DestroyIcons();
    EXPECT_EQ(b.m_icon_normal, nullptr);
    EXPECT_EQ(b.m_icon_alternate, nullptr);
}

TEST_F(LightIconBtnTest, TapsWatchedValuesAndTheFocusItCameFrom)
{
    IconButton& b = screen.button;
    ASSERT_TRUE(harness.OpenModeless(screen, 3170));
    b.m_value = 5;
    b.m_watch_value_b = 5;
    ASSERT_TRUE(harness.Click(1071));
    harness.RunUntilIdle();
    EXPECT_EQ(b.GetWatchedPress(), 1);
    EXPECT_EQ(b.presses, 1);

    HWND combo = harness.Control(1070);
    HWND edit = ::GetWindow(combo, GW_CHILD);
    ASSERT_NE(edit, nullptr);
    ::SetFocus(edit);
    ::SetFocus(b.m_hWnd);
    EXPECT_EQ(b.m_previous_focus, combo);

    b.SetWatchedPress(0);
    b.m_no_focus_mode = 1;
    b.m_previous_focus = nullptr;
    ::SetFocus(edit);
    ::SetFocus(b.m_hWnd);
    ASSERT_TRUE(harness.Click(1071));
    harness.RunUntilIdle();
    EXPECT_EQ(b.GetWatchedPress(), 0);
    EXPECT_EQ(b.presses, 1);
    EXPECT_EQ(b.m_previous_focus, nullptr);
}

TEST_F(LightIconBtnTest, BackgroundIsCopiedFromTheTopOfTheSource)
{
    IconButton& b = screen.button;
    b.SetIconsEx(10, 10, 0, 0, 8, 8, FALSE, 0); // icons first: the button then draws itself
    ASSERT_TRUE(harness.OpenModeless(screen, 3170));
    HDC screenDc = ::GetDC(nullptr);
    HDC source = ::CreateCompatibleDC(screenDc);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screenDc, 64, 64);
    const HGDIOBJ old = ::SelectObject(source, bitmap);
    RECT top{0, 0, 64, 20}, lower{0, 20, 64, 64};
    HBRUSH green = ::CreateSolidBrush(RGB(0, 200, 0)), blue = ::CreateSolidBrush(RGB(0, 0, 200));
    ::FillRect(source, &top, green);
    ::FillRect(source, &lower, blue);
    POINT origin{30, 40};
    EXPECT_TRUE(b.CaptureBackground(source, &origin));
    b.DestroyIcons(); // draw only the background
    DRAWITEMSTRUCT draw{};
    draw.hDC = source;
    draw.rcItem = RECT{0, 30, 8, 38};
    b.DrawItem(&draw);
    EXPECT_EQ(::GetPixel(source, 2, 32), RGB(0, 200, 0));
    ::DeleteObject(green);
    ::DeleteObject(blue);
    ::SelectObject(source, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(source);
    ::ReleaseDC(nullptr, screenDc);
}
} // namespace
