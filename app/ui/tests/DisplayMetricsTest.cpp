// Display scaling: scaled sizes and units at the common densities, and the
// design density of bitmaps, checked against BMP files written by
// ImageMagick with a given density.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <platform/ResourcesCompiler.h>
#include <platform/ResourcesModule.h>
#include <platform/framework/WinApp.h>
#include <ui/layout/DisplayMetrics.h>
#include <unistd.h>

namespace
{
TEST(DisplayMetricsTest, ScaledSizesAndUnitsFollowTheDensity)
{
    struct Case
    {
        int dpi, row, width16, unit, threeUnits, barButton;
        bool high;
    };
    const Case cases[] = {
        {96, 22, 16, 1, 3, 80, false},
        {120, 28, 20, 1, 3, 80, false},
        {144, 33, 24, 2, 6, 160, true},
        {192, 44, 32, 2, 6, 160, true},
    };
    for (const auto& c : cases)
    {
        DisplayMetrics m(c.dpi, c.dpi);
        EXPECT_EQ(m.GetScaledRowHeight(), c.row) << c.dpi;
        EXPECT_EQ(m.GetScaledWidth16(), c.width16) << c.dpi;
        EXPECT_EQ(m.Unit(), c.unit) << c.dpi;
        EXPECT_EQ(m.GetThreeUnits(), c.threeUnits) << c.dpi;
        EXPECT_EQ(m.GetBarButtonWidth(), c.barButton) << c.dpi;
        EXPECT_EQ(m.GetRowHeightWithMargin(), c.row + 3 * c.unit) << c.dpi;
        EXPECT_EQ(m.IsHighDensityScreen(), c.high) << c.dpi;
    }
    DisplayMetrics m120(120, 120);
    EXPECT_EQ(m120.ScaleX(3), 4); // 3 scaled pixels, while 3 units are 3
    DisplayMetrics m192(192, 192);
    EXPECT_EQ(m192.ScaleHeightIf(-12, true), -24);
    EXPECT_EQ(m192.ScaleHeightIf(-12, false), -12);
    EXPECT_EQ(DisplayMetrics::Scale(-7, 120), -9);
}

std::vector<uint8_t> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(DisplayMetricsTest, BitmapDensitiesOfImageMagickFiles)
{
    for (int dpi : {96, 120, 144, 192})
    {
        int x = 0, y = 0;
        ASSERT_TRUE(ReadBmpDensity(
            ReadFile(std::string(ZYVANT_TEST_DATA) + "/strip" + std::to_string(dpi) + ".bmp"), x, y));
        EXPECT_EQ(x, dpi);
        EXPECT_EQ(y, dpi);
    }
    int x = 0, y = 0;
    ASSERT_TRUE(ReadBmpDensity(ReadFile(std::string(ZYVANT_TEST_DATA) + "/strip0.bmp"), x, y));
    EXPECT_EQ(x, 96); // no resolution in the header
    auto truncated = ReadFile(std::string(ZYVANT_TEST_DATA) + "/strip96.bmp");
    truncated.resize(40);
    EXPECT_FALSE(ReadBmpDensity(truncated, x, y));
    EXPECT_EQ(BitmapDesignDensity(0), 96);
    EXPECT_EQ(BitmapDesignDensity(3780), 96);
}

TEST(DisplayMetricsTest, DensityOfABitmapResource)
{
    const std::string module_file =
        (std::filesystem::temp_directory_path() / ("app-ui-images-" + std::to_string(getpid()) + ".zrm"))
            .string();
    std::string error;
    ASSERT_TRUE(CompileResourceFile(std::string(ZYVANT_TEST_DATA) + "/images.zres", module_file, error))
        << error;
    HINSTANCE module = LoadResourceModule(module_file, &error);
    ASSERT_NE(module, nullptr) << error;
    int x = -1, y = -1;
    EXPECT_EQ(GetBitmapDensity(module, 3200, &x, &y), 1);
    EXPECT_EQ(x, 144);
    EXPECT_EQ(y, 144);
    EXPECT_EQ(GetBitmapDensity(module, 3201, &x, &y), 1);
    EXPECT_EQ(x, 96);
    EXPECT_EQ(GetBitmapDensity(module, 9999, &x, &y), 0);
    EXPECT_EQ(x, 0);
    UnregisterResourceModule(module);
    std::filesystem::remove(module_file);
}
} // namespace
