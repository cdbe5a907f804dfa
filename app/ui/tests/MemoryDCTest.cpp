// Off-screen drawing: nothing reaches the target until the context goes,
// then the whole area arrives at once on the target's background.
#include <gtest/gtest.h>
#include <platform/framework/DC.h>
#include <ui/utility/MemoryDC.h>

namespace
{
TEST(MemoryDCTest, DrawingReachesTheTargetInOneStep)
{
    CDC target;
    ASSERT_TRUE(target.CreateCompatibleDC(nullptr));
    HDC screen = GetDC(nullptr);
    CBitmap surface;
    ASSERT_TRUE(surface.CreateCompatibleBitmap(screen, 10, 10));
    ReleaseDC(nullptr, screen);
    CBitmap* old = target.SelectObject(&surface);
    target.FillSolidRect(0, 0, 10, 10, RGB(255, 255, 255));
    target.SetBkColor(RGB(0, 128, 0));
    {
        const RECT area{2, 2, 6, 6};
        MemoryDC dc(&target, &area);
        EXPECT_EQ(dc.IsMemoryMode(), 1);
        dc.SetPixel(3, 3, RGB(255, 0, 0)); // the target's coordinates
        EXPECT_EQ(dc.GetPixel(3, 3), RGB(255, 0, 0));
        EXPECT_EQ(target.GetPixel(3, 3), RGB(255, 255, 255));
    }
    EXPECT_EQ(target.GetPixel(3, 3), RGB(255, 0, 0));
    EXPECT_EQ(target.GetPixel(5, 5), RGB(0, 128, 0)); // background fill
    EXPECT_EQ(target.GetPixel(6, 6), RGB(255, 255, 255));
    EXPECT_EQ(target.GetPixel(1, 1), RGB(255, 255, 255));
    target.SelectObject(old);
}
} // namespace
