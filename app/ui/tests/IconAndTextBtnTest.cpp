// The icon-and-text button: focus insets, icons shared between states, the
// icon standing right of the text with the pair centred, and focus-only
// redraws that leave the face alone.
#include "UiTestSupport.h"

#include <platform/Gdi.h>
#include <platform/harness/ScreenHarness.h>
#include <ui/controls/QXCoreIconAndTextSimpleBtn.h>
#include <ui/framework/CSimpleDialog.h>

namespace
{
class TextIconButton : public QXCoreIconAndTextSimpleBtn
{
public:
    HICON LoadButtonIcon(int id, int, int, int) override
    {
        ++loads;
        if (id <= 0)
            return nullptr;
        HDC screen = ::GetDC(nullptr);
        HBITMAP image = ::CreateCompatibleBitmap(screen, 8, 8);
        HBITMAP mask = ::CreateCompatibleBitmap(screen, 8, 8);
        ::ReleaseDC(nullptr, screen);
        ICONINFO info{TRUE, 0, 0, mask, image};
        HICON icon = ::CreateIconIndirect(&info);
        ::DeleteObject(image);
        ::DeleteObject(mask);
        return icon;
    }
    int loads = 0;
};

class ButtonScreen : public CSimpleDialog
{
public:
    ButtonScreen() : CSimpleDialog(3170, nullptr) { AddControlObject(1071, &button); }
    TextIconButton button;
};

class IconAndTextBtnTest : public UiResourcesTest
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
    ButtonScreen screen;
};

TEST(IconAndTextBtnInsetTest, FocusInsetIsAQuarterOfTheSmallerSideAtMostThree)
{
    EXPECT_EQ(QXCoreIconAndTextSimpleBtn::FocusInset(RECT{0, 0, 80, 15}), 3);
    EXPECT_EQ(QXCoreIconAndTextSimpleBtn::FocusInset(RECT{0, 0, 10, 30}), 2);
    EXPECT_EQ(QXCoreIconAndTextSimpleBtn::FocusInset(RECT{0, 0, 40, 40}), 3);
}

TEST_F(IconAndTextBtnTest, IconStandsRightOfTheCentredText)
{
    TextIconButton& b = screen.button;
    ASSERT_TRUE(b.SetIcons(5, 5, 0, 9, 8, 8, FALSE, 0));
    EXPECT_EQ(b.loads, 1);
    EXPECT_EQ(b.m_icon_normal, b.m_icon_pressed);
    ASSERT_TRUE(harness.OpenModeless(screen, 3170));
    ::SetWindowTextW(b.m_hWnd, L"Go");
    b.ShowIcon(SW_SHOW);
    HDC screenDc = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screenDc);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screenDc, 120, 30);
    const HGDIOBJ old = ::SelectObject(dc, bitmap);
    DRAWITEMSTRUCT draw{};
    draw.hDC = dc;
    draw.rcItem = RECT{0, 0, 120, 30};
    draw.itemAction = ODA_DRAWENTIRE;
    b.DrawItem(&draw);
    EXPECT_GT(b.m_icon_x, b.m_text_rect.left);
    const int groupLeft = b.m_text_rect.left;
    const int groupRight = b.m_icon_x + b.m_icon_cx;
    EXPECT_LE(std::abs((groupLeft - 0) - (120 - groupRight)), 2); // centred in the face

    // A focus-only redraw leaves the face as it was.
    RECT all{0, 0, 120, 30};
    HBRUSH red = ::CreateSolidBrush(RGB(255, 0, 0));
    ::FillRect(dc, &all, red);
    ::DeleteObject(red);
    draw.itemAction = ODA_FOCUS;
    draw.itemState = ODS_FOCUS;
    b.DrawItem(&draw);
    EXPECT_EQ(::GetPixel(dc, 1, 1), RGB(255, 0, 0));
    ::SelectObject(dc, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
    ::ReleaseDC(nullptr, screenDc);
}
} // namespace
