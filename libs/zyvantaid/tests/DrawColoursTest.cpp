#include <gtest/gtest.h>
#include <zyvantaid/DrawColours.h>

namespace
{
constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b)
{
    return r | (g << 8) | (b << 16);
}

struct PaletteCase
{
    unsigned int number;
    uint32_t r, g, b;
};

TEST(DrawColoursTest, PaletteValues)
{
    const PaletteCase cases[] = {
        {1, 255, 0, 0},
        {2, 255, 255, 0},
        {3, 0, 255, 0},
        {4, 0, 255, 255},
        {5, 0, 0, 255},
        {6, 255, 0, 255},
        {7, 255, 255, 255},
        {8, 255, 255, 255},
        {9, 255, 255, 255},
        {10, 255, 0, 0},
        {11, 255, 127, 127},
        {12, 165, 0, 0},
        {13, 165, 82, 82},
        {14, 127, 0, 0},
        {15, 127, 63, 63},
        {16, 76, 0, 0},
        {17, 76, 38, 38},
        {18, 38, 0, 0},
        {19, 38, 19, 19},
        {20, 255, 63, 0},
        {30, 255, 127, 0},
        {50, 255, 255, 0},
        {90, 0, 255, 0},
        {130, 0, 255, 255},
        {170, 0, 0, 255},
        {210, 255, 0, 255},
        {249, 38, 19, 23},
        {250, 84, 84, 84},
        {251, 118, 118, 118},
        {252, 152, 152, 152},
        {253, 186, 186, 186},
        {254, 220, 220, 220},
        {255, 255, 255, 255},
        // Outside the palette: white.
        {0, 255, 255, 255},
        {256, 255, 255, 255},
        {100000, 255, 255, 255},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ColorToRGBCE(c.number), Rgb(c.r, c.g, c.b)) << "colour number " << c.number;
}

TEST(DrawColoursTest, NearestNumber)
{
    struct Case
    {
        uint32_t rgb;
        unsigned int number;
    };
    const Case cases[] = {
        {Rgb(0, 0, 0), 250},     // black is a grey: the darkest grey
        {Rgb(255, 255, 255), 7}, // white
        {Rgb(255, 0, 0), 1},     // same as 10, the lower number wins
        {Rgb(0, 0, 255), 5},
        {Rgb(165, 82, 82), 13},
        {Rgb(38, 19, 23), 249},
        {Rgb(150, 150, 150), 252},         // greys search only the grey numbers
        {Rgb(250, 5, 3), 1},               // no exact match: the nearest
        {Rgb(255, 0, 0) | 0xFF000000u, 1}, // the top byte is not part of the colour
    };
    for (const auto& c : cases)
        EXPECT_EQ(RGBToColorCE(c.rgb), c.number) << std::hex << c.rgb;
}

TEST(DrawColoursTest, EveryNumberRoundTripsToTheSameColour)
{
    for (unsigned int n = 1; n <= 255; ++n)
    {
        const uint32_t rgb = ColorToRGBCE(n);
        const unsigned int back = RGBToColorCE(rgb);
        EXPECT_GE(back, 1u);
        EXPECT_LE(back, 254u);
        EXPECT_EQ(ColorToRGBCE(back), rgb) << "colour number " << n;
        EXPECT_LE(back, n == 255 ? 7u : n) << "colour number " << n;
    }
}
} // namespace
