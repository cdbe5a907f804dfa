// Off-screen surfaces made and given back whole.
#include <gtest/gtest.h>
#include <platform/harness/ScreenHarness.h>
#include <ui/utility/OffscreenSurface.h>

namespace
{
TEST(OffscreenSurfaceTest, MadeDrawnAndGivenBack)
{
    ScreenHarness harness;
    HDC screen = ::GetDC(nullptr);
    CDC* dc = nullptr;
    CBitmap* bitmap = nullptr;
    HGDIOBJ previous = nullptr;
    ASSERT_EQ(CreateOffscreenSurface(dc, bitmap, previous, 16, 8, screen), 1);
    ASSERT_NE(dc, nullptr);
    RECT all{0, 0, 16, 8};
    HBRUSH brush = ::CreateSolidBrush(RGB(1, 2, 3));
    ::FillRect(dc->m_hDC, &all, brush);
    ::DeleteObject(brush);
    EXPECT_EQ(::GetPixel(dc->m_hDC, 15, 7), RGB(1, 2, 3));
    EXPECT_TRUE(DeleteOffscreenSurface(dc, bitmap, previous));
    EXPECT_EQ(dc, nullptr);
    EXPECT_EQ(bitmap, nullptr);
    EXPECT_TRUE(DeleteOffscreenSurface(dc, bitmap, previous)); // nothing left: still fine
    ::ReleaseDC(nullptr, screen);
    EXPECT_EQ(GetCaptionColour(2), ::GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(GetCaptionColour(0), ::GetSysColor(COLOR_ACTIVECAPTION));
}
} // namespace
