// Bitmaps stretched to the screen density: strips entering image lists,
// cells stretched in place, and the style helpers of the list screens.
#include <filesystem>
#include <gtest/gtest.h>
#include <platform/ResourcesCompiler.h>
#include <platform/ResourcesModule.h>
#include <platform/framework/DC.h>
#include <platform/framework/ImageList.h>
#include <ui/layout/BitmapScaling.h>
#include <ui/layout/DisplayMetrics.h>
#include <unistd.h>

namespace
{
class BitmapScalingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        module_file_ =
            (std::filesystem::temp_directory_path() / ("app-ui-scaling-" + std::to_string(getpid()) + ".zrm"))
                .string();
        std::string error;
        ASSERT_TRUE(CompileResourceFile(std::string(ZYVANT_TEST_DATA) + "/images.zres", module_file_, error))
            << error;
        module_ = LoadResourceModule(module_file_, &error);
        ASSERT_NE(module_, nullptr) << error;
    }
    void TearDown() override
    {
        if (module_)
            UnregisterResourceModule(module_);
        std::filesystem::remove(module_file_);
    }
    std::string module_file_;
    HINSTANCE module_ = nullptr;
};

TEST_F(BitmapScalingTest, StripsAreStretchedOnlyWhenTheDensitiesDiffer)
{
    // Bitmap 3201 is a 4 by 4 strip drawn for 96 dpi.
    struct Case
    {
        int dpi, imageWidth, result, cellWidth, cellHeight, images;
    };
    const Case cases[] = {
        {96, 2, 0, 0, 0, 0},  // nothing to stretch: the caller loads it
        {144, 3, 1, 3, 6, 2}, // ratio 1.5, cell by cell
        {192, 4, 1, 4, 8, 2}, // ratio 2, in one piece
    };
    for (const auto& c : cases)
    {
        CImageList list;
        EXPECT_EQ(
            AddScaledBitmapStrip(&list, module_, 3201, c.imageWidth, 2, RGB(255, 0, 255), 0, 0, c.dpi, c.dpi),
            c.result)
            << c.dpi;
        if (c.result == 0)
        {
            EXPECT_EQ(list.m_hImageList, nullptr);
            continue;
        }
        int width = 0, height = 0;
        ASSERT_TRUE(ImageList_GetIconSize(list.m_hImageList, &width, &height));
        EXPECT_EQ(width, c.cellWidth) << c.dpi;
        EXPECT_EQ(height, c.cellHeight) << c.dpi;
        EXPECT_EQ(list.GetImageCount(), c.images) << c.dpi;
    }
    CImageList list;
    EXPECT_EQ(AddScaledBitmapStrip(&list, module_, 3201, 3, 2, RGB(255, 0, 255), 1, 0, 144, 144), 0);
    EXPECT_EQ(AddScaledBitmapStrip(nullptr, module_, 3201, 3, 2, RGB(255, 0, 255), 0, 0, 144, 144), 0);
    EXPECT_EQ(AddScaledBitmapStrip(&list, module_, 9999, 3, 2, RGB(255, 0, 255), 0, 0, 144, 144), 0);
    // A strip drawn for 144 dpi shown at 144 dpi stays as it is.
    EXPECT_EQ(AddScaledBitmapStrip(&list, module_, 3200, 3, 2, static_cast<COLORREF>(-1), 0, 0, 144, 144), 0);
}

COLORREF PixelOf(HBITMAP bitmap, int x, int y)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    const COLORREF colour = GetPixel(dc, x, y);
    SelectObject(dc, old);
    DeleteDC(dc);
    return colour;
}

TEST(BitmapCellsTest, CellsKeepTheirImagesAndAspect)
{
    // Two 2 by 2 cells side by side: red, then blue.
    HDC screen = GetDC(nullptr);
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(screen, 4, 2));
    ReleaseDC(nullptr, screen);
    {
        CDC dc;
        ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
        CBitmap* old = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, 2, 2, RGB(255, 0, 0));
        dc.FillSolidRect(2, 0, 2, 2, RGB(0, 0, 255));
        dc.SelectObject(old);
    }
    EXPECT_EQ(StretchBitmapCells(nullptr, 3, 3, 2, 1), 0);
    EXPECT_EQ(StretchBitmapCells(&bitmap, 0, 0, 2, 1), 0);
    EXPECT_EQ(StretchBitmapCells(&bitmap, 3, 3, 0, 1), 0);
    const HGDIOBJ before = bitmap.m_hObject;
    EXPECT_EQ(StretchBitmapCells(&bitmap, 2, 2, 2, 1), 1);
    EXPECT_EQ(bitmap.m_hObject, before); // already of that size

    // Width 3 and height derived from the square cells.
    ASSERT_EQ(StretchBitmapCells(&bitmap, 3, 0, 2, 1), 1);
    BITMAP info{};
    ASSERT_GT(bitmap.GetBitmap(&info), 0);
    EXPECT_EQ(info.bmWidth, 6);
    EXPECT_EQ(info.bmHeight, 3);
    const HBITMAP stretched = static_cast<HBITMAP>(bitmap.m_hObject);
    EXPECT_EQ(PixelOf(stretched, 2, 2), RGB(255, 0, 0));
    EXPECT_EQ(PixelOf(stretched, 3, 0), RGB(0, 0, 255));
}

TEST(ScreenSizeTest, StandardSizesAfterRoundingToTens)
{
    struct Case
    {
        int first, second;
        bool wideOnly;
        int expected;
    };
    const Case cases[] = {
        {476, 636, false, 1}, {470, 640, false, 0}, {640, 480, false, 1},   {800, 480, false, 1},
        {860, 480, false, 1}, {480, 860, false, 0}, {480, 860, true, 1},    {860, 480, true, 0},
        {480, 800, true, 1},  {480, 640, true, 0},  {-480, -640, false, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsStandardScreenSize(SIZE{c.first, c.second}, c.wideOnly), c.expected)
            << c.first << "x" << c.second << (c.wideOnly ? " wide" : "");
}
} // namespace
