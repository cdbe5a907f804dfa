// Numeric helpers, the registry path, identifier texts and the
// calculator's polar and rectangular conversion.
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <numbers>
#include <set>
#include <string>
#include <ui/calculator/CalcAuxConversions.h>
#include <ui/utility/NumericHelpers.h>
#include <ui/utility/RegistryPath.h>

namespace
{
TEST(NumericHelpersTest, ToleranceBoundsAndIntegerHelpers)
{
    const double t = 1e-6;
    EXPECT_EQ(IsNearZero(t, t), 1);
    EXPECT_EQ(IsNearZero(-t, t), 1);
    EXPECT_EQ(IsNearZero(2 * t, t), 0);
    EXPECT_EQ(IsAboveTolerance(t, t), 0);
    EXPECT_EQ(IsBelowNegativeTolerance(-t, t), 0);
    EXPECT_EQ(IsBelowNegativeTolerance(-2 * t, t), 1);
    EXPECT_EQ(IsNearlyEqual(2, 3, 1), 1);
    EXPECT_EQ(IsNearlyEqual(2, 3.5, 1), 0);
    EXPECT_EQ(IsLessBeyondTolerance(2, 3, 1), 0);
    EXPECT_EQ(IsGreaterBeyondTolerance(4, 3, 1), 0);
    EXPECT_EQ(IsGreaterBeyondTolerance(4.5, 3, 1), 1);

    EXPECT_EQ(AbsDiff(3, 10), 7u);
    EXPECT_EQ(AbsDiff(10, 3), 7u);
    EXPECT_EQ(ClampToShort(-70000), -70000);
    EXPECT_EQ(ClampToShort(0x8000), 0x7FFF);
    const std::pair<int32_t, int32_t> tens[] = {{-1, -10}, {0, 0},     {10, 10},
                                                {11, 20},  {476, 480}, {-476, -480}};
    for (auto [in, out] : tens)
        EXPECT_EQ(RoundToTens(in), out) << in;
    EXPECT_EQ(NthSetBit(0x14, 2), 0x10u);
    EXPECT_EQ(NthSetBit(0x14, 3), 0u);
    EXPECT_EQ(NthSetBit(0x14, 0), 1u);
    EXPECT_EQ(IsByteRangeValue(0), 0);
    EXPECT_EQ(IsByteRangeValue(255), 1);
    EXPECT_EQ(IsByteRangeValue(256), 0);
    const unsigned char bytes[] = {0, 7};
    EXPECT_EQ(IsByteFlagClear(bytes), 1);
    EXPECT_EQ(ReadSecondByte(bytes), 7u);
}

TEST(RegistryPathTest, VersionsAndIdentifierTexts)
{
    CString path;
    BuildRegistryKeyPath(path, 1);
    EXPECT_EQ(path, L"Software\\Korvane Software\\Zyvant");
    BuildRegistryKeyPath(path, 0);
    EXPECT_EQ(path, L"Software\\Korvane Software\\Zyvant\\0.0");
    BuildRegistryKeyPath(path, 6);
    EXPECT_EQ(path, L"Software\\Korvane Software\\Zyvant\\6.0");

    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i)
    {
        char text[39];
        ASSERT_EQ(MakeGuidText(text, 1), 1);
        const std::string s = text;
        ASSERT_EQ(s.size(), 38u);
        EXPECT_EQ(s.front(), '{');
        EXPECT_EQ(s.back(), '}');
        for (std::size_t at : {9u, 14u, 19u, 24u})
            EXPECT_EQ(s[at], '-');
        EXPECT_EQ(s[15], '4');                                         // version 4
        EXPECT_NE(std::string("89ab").find(s[20]), std::string::npos); // variant
        EXPECT_EQ(s.find_first_of("ABCDEF"), std::string::npos);
        seen.insert(s);
    }
    EXPECT_EQ(seen.size(), 200u);
    char plain[37];
    EXPECT_EQ(MakeGuidText(plain, 0, sizeof(plain)), 1);
    EXPECT_EQ(std::strlen(plain), 36u);
    char small[10] = "x";
    EXPECT_EQ(MakeGuidText(small, 1, sizeof(small)), 0);
    EXPECT_EQ(small[0], 0);
    EXPECT_EQ(MakeGuidText(nullptr, 1), 0);
}

TEST(CalcAuxConversionsTest, SignsAndQuadrantsSurviveTheRoundTrip)
{
    constexpr double pi = std::numbers::pi;
    struct Case
    {
        double distance, azimuth, first, second;
    };
    const double r = 10.0 / std::sqrt(2.0);
    const Case cases[] = {
        {10, pi / 4, r, r},       // north-east
        {10, 3 * pi / 4, r, -r},  // south-east
        {10, 5 * pi / 4, -r, -r}, // south-west
        {10, 7 * pi / 4, -r, r},  // north-west
        {5, 0, 0, 5},             // due north: first component zero
        {5, pi, 0, -5},           // due south
        {5, 3 * pi / 2, -5, 0},   // due west
    };
    for (const auto& c : cases)
    {
        double first = 0, second = 0;
        CalcAuxConversions::PolarToRectangular(c.distance, c.azimuth, first, second);
        EXPECT_NEAR(first, c.first, 1e-9) << c.azimuth;
        EXPECT_NEAR(second, c.second, 1e-9) << c.azimuth;
        double distance = 0, azimuth = -1;
        ASSERT_TRUE(CalcAuxConversions::RectangularToPolar(c.first, c.second, distance, azimuth));
        EXPECT_NEAR(distance, c.distance, 1e-9);
        EXPECT_NEAR(azimuth, c.azimuth, 1e-9);
    }
    double distance = 1, azimuth = 0.5;
    EXPECT_FALSE(CalcAuxConversions::RectangularToPolar(0, 0, distance, azimuth));
    EXPECT_EQ(distance, 0.0);
    EXPECT_EQ(azimuth, 0.5);
}
} // namespace
