// Angle-like values formatted by value type: azimuth orientations,
// bearings with their letters, vertical angles and hemispheres.
#include "UiTestSupport.h"

#include <numbers>
#include <ui/controls/ValueFormatting.h>

namespace
{
constexpr double kDeg = std::numbers::pi / 180.0;

std::wstring Shown(int type, double degrees, int decimals = 0, int bearingOption = 0)
{
    CString text;
    FormatValueByType(&text, type, degrees * kDeg, decimals, 0, 0, nullptr, nullptr, 1, bearingOption, 0, 0,
                      0);
    return text.str();
}

class ValueFormattingTest : public UiResourcesTest
{
};

TEST_F(ValueFormattingTest, AnglesByValueType)
{
    struct Case
    {
        int type;
        double degrees;
        int bearingOption;
        const wchar_t* shown;
    };
    const Case cases[] = {
        {TPE_AZIMUTH_NORTH, 45, 0, L"45\u00b000'00\""},  {TPE_AZIMUTH_SOUTH, 10, 0, L"190\u00b000'00\""},
        {TPE_VERTICAL_ANGLE, 80, 0, L"10\u00b000'00\""}, {TPE_VERTICAL_ANGLE, 100, 0, L"350\u00b000'00\""},
        {TPE_BEARING, 135, 0, L"S45\u00b000'00\"E"},     {TPE_BEARING, 315, 0, L"N45\u00b000'00\"W"},
        {TPE_BEARING, 180, 3, L"S0\u00b000'00\"W"},      {TPE_ZENITH_ANGLE, 90, 0, L"90\u00b000'00\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Shown(c.type, c.degrees, 0, c.bearingOption), c.shown) << c.type << " " << c.degrees;

    CString text(L"x");
    char narrow[100] = "x";
    FormatValueByType(&text, TPE_AZIMUTH_NORTH, kNoValue, 4, 0, 0, narrow, nullptr, 1, 0, 0, 0, 0);
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_EQ(narrow[0], 0);
    FormatValueByType(&text, TPE_DIST_METRES, 12.0, 3, 0, 0, nullptr, nullptr, 1, 0, 0, 0, 0);
    EXPECT_TRUE(text.IsEmpty());

    // Degrees only, and without the degree sign.
    const double angle = (123 + 45 / 60.0 + 7 / 3600.0);
    EXPECT_EQ(Shown(TPE_AZIMUTH_NORTH, angle, -1), L"123\u00b0");
    EXPECT_EQ(Shown(TPE_AZIMUTH_NORTH, angle, -2), L"123");
    double number = 0;
    AngleToShownNumber(TPE_AZIMUTH_NORTH, 45.5 * kDeg, 0, &number);
    EXPECT_DOUBLE_EQ(number, 45.3);

    // The orientation switches turn azimuths.
    int switches[2] = {1, 1};
    SetAngleOrientationSwitches(switches);
    EXPECT_EQ(Shown(TPE_AZIMUTH_NORTH, 10), L"190\u00b000'00\"");
    SetAngleOrientationSwitches(nullptr);
}

TEST_F(ValueFormattingTest, LatitudesAndLongitudesWithTheirHemisphere)
{
    CString text;
    int code = -1;
    FormatAngleText(&text, TPE_LATITUDE, -33.5 * kDeg, 0, 0, 0, nullptr, nullptr, 0, &code, 0);
    EXPECT_EQ(text.str(), L"S 33\u00b030'00\"");
    EXPECT_EQ(code, 2);
    FormatAngleText(&text, TPE_LATITUDE, -33.5 * kDeg, 0, 0, 0, nullptr, nullptr, 1, &code, 0);
    EXPECT_EQ(text.str(), L"- 33\u00b030'00\"");
    FormatAngleText(&text, TPE_LONGITUDE, 0, 0, 0, 0, nullptr, nullptr, 0, &code, 0);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(text.Left(1).str(), L"W");
    FormatAngleText(&text, TPE_LATITUDE, 0, 0, 0, 0, nullptr, nullptr, 0, &code, 0);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(text.Left(1).str(), L"N");
    FormatAngleText(&text, TPE_LONGITUDE, 20 * kDeg, 0, 0, 0, nullptr, nullptr, 0, &code, 2);
    EXPECT_EQ(code, 2);
    EXPECT_EQ(text.Left(1).str(), L"E");
}
} // namespace
