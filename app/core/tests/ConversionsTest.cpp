#include "core/util/Conversions.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <string>

namespace
{
constexpr double kPi = core::kPi;

std::string Text(void (*format)(double, char*), double value)
{
    char buffer[64] = {};
    format(value, buffer);
    return buffer;
}
} // namespace

TEST(Conversions, LengthFactors)
{
    EXPECT_EQ(FeetToMeters(1.0, 0), 0.30480060960125016);
    EXPECT_EQ(FeetToMeters(1.0, 2), 0.30480000000001145);
    for (double x : {0.1, 1.0, 1234.5678, 1e6})
    {
        EXPECT_NEAR(MetersToFeet(FeetToMeters(x, 2), 2), x, std::fabs(x) * 4e-16);
        EXPECT_NEAR(MetersToFeet(FeetToMeters(x, 0), 0), x, std::fabs(x) * 4e-16);
    }
    EXPECT_EQ(FeetToMeters(7.0, 1), 7.0);
    EXPECT_EQ(MetersToFeet(7.0, 1), 7.0);
    EXPECT_EQ(UsFeetToUnit(7.0, 0), 7.0);
    EXPECT_DOUBLE_EQ(UsFeetToUnit(1.0, 1), 0.30480060960125016);
}

// Reference: GNU units 2.22, `units -t 'ussurveyfoot' 'm'` = 0.30480061 and `units -t 'ft' 'm'` =
// 0.3048; `units -t m ussurveyfoot` = 3.2808333 and `units -t m ft` = 3.2808399.
TEST(Conversions, LengthFactorsAgreeWithPublishedDefinitions)
{
    EXPECT_NEAR(FeetToMeters(1.0, 0), 1200.0 / 3937.0, 1e-12);
    EXPECT_NEAR(FeetToMeters(1.0, 2), 0.3048, 1e-12);
    EXPECT_NEAR(MetersToFeet(1.0, 0), 3937.0 / 1200.0, 1e-11);
    EXPECT_NEAR(MetersToFeet(1.0, 2), 1.0 / 0.3048, 1e-11);
}

TEST(Conversions, SplitAngleToDMS)
{
    double d, m, s;
    SplitAngleToDMS(-12.3456789, d, m, s);
    EXPECT_EQ(d, -12);
    EXPECT_EQ(m, -34);
    EXPECT_NEAR(s, -56.789, 1e-9);
    SplitAngleToDMS(98765432.1, d, m, s);
    EXPECT_EQ(d + m + s, 0.0);
    SplitAngleToDMS(NAN, d, m, s);
    EXPECT_EQ(d + m + s, 0.0);
}

TEST(Conversions, DecimalDegreesToPackedText)
{
    EXPECT_EQ(Text(FormatDegreesMinutesSeconds, 98765432.2), "0.000000");
    EXPECT_NE(Text(FormatDegreesMinutesSeconds, 98765432.1), "0.000000");
    EXPECT_EQ(Text(FormatAngleAsDMSText, 30.5), "30.3000000000000000");
    EXPECT_EQ(Text(FormatAngleAsDMSText, 359.99999999999).substr(0, 6), "0.0000");
    EXPECT_EQ(Text(FormatAngleAsDMSText, 0.99999999999).substr(0, 4), "1.00");
    EXPECT_EQ(Text(FormatAngleAsDMSText, -0.99999999999).substr(0, 5), "-1.00");
    EXPECT_EQ(Text(FormatAngleAsDMSText, -0.5).substr(0, 7), "-0.3000");
    EXPECT_NEAR(RadiansToPackedDMS(kPi / 4.0), 45.0, 1e-12);
    double value = -90.5;
    ToPackedDMSInPlace(value);
    EXPECT_NEAR(value, 269.30, 1e-10);
}

TEST(Conversions, PackedToDecimalDegrees)
{
    EXPECT_NEAR(DMSToDecimalDegrees(12.3456789), 12 + 34 / 60.0 + 56.789 / 3600.0, 1e-11);
    EXPECT_NEAR(DMSToDecimalDegrees(-12.30), -12.5, 1e-12);
    EXPECT_EQ(DMSToDecimalDegrees(98765432.2), 0.0);
}

TEST(Conversions, PackedAngleTextAndRounding)
{
    char text[50];
    FormatPackedAngleText(12.3460, text);
    EXPECT_STREQ(text, "12\xB0"
                       "35'00\"");
    FormatPackedAngleText(359.5960, text);
    EXPECT_STREQ(text, "0\xB0"
                       "00'00\"");
    FormatPackedAngleText(-0.3012, text);
    EXPECT_STREQ(text, "-0\xB0"
                       "30'12\"");
    EXPECT_NEAR(AngleToPackedDMS(12.345978), 12.3500, 1e-12);
    char dash[64];
    PackedDMSToDashText(dash, 12.3456);
    EXPECT_STREQ(dash, "12-34-56");
}

TEST(Conversions, NormalizeAndParsePacked)
{
    double v = 10.6075;
    EXPECT_EQ(NormalizePackedDMS(v), 1);
    EXPECT_NEAR(v, 11.0115, 1e-12);
    v = 10;
    EXPECT_EQ(NormalizePackedDMS(v), 1);
    EXPECT_EQ(v, 10.0);
    const double bads[] = {NAN, INFINITY, -INFINITY};
    for (double bad : bads)
    {
        v = bad;
        EXPECT_EQ(NormalizePackedDMS(v), -1);
    }
    char text[] = "-12\xB0"
                  "30'";
    ParseDMSTextToPacked(v, text);
    EXPECT_NEAR(v, -12.3, 1e-12);
    char plain[] = "10.6075";
    ParseDMSTextToPacked(v, plain);
    EXPECT_NEAR(v, 11.0115, 1e-12);
}

TEST(Conversions, DirectionsAndVectors)
{
    EXPECT_EQ(MathAngleToAzimuth(90), 0);
    EXPECT_EQ(MathAngleToAzimuth(0), 90);
    EXPECT_EQ(MathAngleToAzimuth(-400), 490);
    EXPECT_NEAR(RadMathAngleToAzimuth(0), kPi / 2, 1e-15);
    EXPECT_DOUBLE_EQ(DirectionAngleXY(0, 0, 0, -1), 3 * kPi / 2);
    EXPECT_EQ(DirectionAngleXY(0, 0, 0, 0), 0.0);
    EXPECT_DOUBLE_EQ(AngleOfVector(0, 0), kPi / 2);
    EXPECT_DOUBLE_EQ(AngleOfVector(0, -1), 3 * kPi / 2);
    EXPECT_NEAR(AngleOfVector(-1, -1e-300), -kPi, 1e-15);
    EXPECT_EQ(ArcSin(-1), -kPi / 2);
    EXPECT_EQ(ArcCos(-1), kPi);
    EXPECT_TRUE(std::isfinite(ArcSin(1.0000001)));
}

TEST(Conversions, Reductions)
{
    struct Case
    {
        double in, reduced;
    } cases[] = {{0.5, 0.5}, {-kPi / 2, 3 * kPi / 2}, {5 * kPi, kPi}, {-1e-20, 0.0}, {2 * kPi, 0.0}};
    for (const Case& c : cases)
    {
        const double r = ReduceRadians(c.in);
        EXPECT_NEAR(r, c.reduced, 1e-12) << c.in;
        EXPECT_TRUE(r >= 0.0 && r < 2 * kPi) << c.in;
    }
    EXPECT_NEAR(ReduceAngle(false, -90), 270, 1e-12);
    EXPECT_EQ(WrapRadians(2 * kPi), 2 * kPi);
    EXPECT_TRUE(WrapRadians(-1e300) >= 0.0); // huge inputs end
    EXPECT_NEAR(ReduceRadiansOnce(-0.5), 2 * kPi - 0.5, 1e-15);
    EXPECT_NEAR(AngleFromTo(false, 350, 10), 20, 1e-12);
    EXPECT_NEAR(AngleFromTo(false, 10, 350), 340, 1e-12);
    double deg = 725;
    ReduceAngleInPlace(deg);
    EXPECT_NEAR(deg, 5, 1e-12);
}

TEST(Conversions, NumbersAndTolerances)
{
    EXPECT_EQ(RoundToMultiple(7.4, 0.5), 7.5);
    EXPECT_EQ(RoundToMultiple(7.4, 0), 7.4);
    EXPECT_EQ(NextStepValue(0, 12.5, 5, true), 15);
    EXPECT_EQ(NextStepValue(0, 12.5, 5, false), 10);
    EXPECT_EQ(NextStepValue(0, 15, 5, true), 20);
    EXPECT_TRUE(std::isfinite(NextStepValue(0, 12.5, 0.0004, true)));
    EXPECT_TRUE(IsWithinTolerance(1, 2, 2.0009, 3));
    EXPECT_FALSE(IsWithinTolerance(1, 2, 2.00091, 3));
    EXPECT_TRUE(IsNearQuadrantDirection(kPi + 1e-9, 2, 1e-6));
    EXPECT_FALSE(IsNearQuadrantDirection(kPi + 1e-3, 2, 1e-6));
    EXPECT_TRUE(IsNearQuadrantDirection(-1e-9, 4, 1e-6));
}

TEST(Conversions, SlopeReduction)
{
    double h = 0, v = 0;
    EXPECT_EQ(SlopeToHorizontalVertical(1.5, 0, 1, 100, 90, h, v), 1);
    EXPECT_DOUBLE_EQ(h, 150);
    EXPECT_NEAR(v, 0, 1e-13);
    EXPECT_EQ(SlopeToHorizontalVertical(1.0, 1, 1, 1000, 80, h, v), 1);
    // Curvature and refraction move the components by a few centimetres over a kilometre.
    EXPECT_NEAR(h, 1000 * std::sin(80 * core::kDegToRad), 0.05);
    EXPECT_NEAR(v, 1000 * std::cos(80 * core::kDegToRad), 0.1);
}

// Every ellipsoid against PROJ's list (tests/data/ellipsoids-proj-le.txt, made with `proj -le`).
// Clarke 1880 is the RGS definition (rf 293.465, EPSG 7012); PROJ's clrk80 is the modified one.
TEST(Conversions, EllipsoidsAgreeWithProj)
{
    std::ifstream in(ZYVANT_TEST_DATA "/ellipsoids-proj-le.txt");
    ASSERT_TRUE(in.good());
    std::map<std::string, std::pair<double, double>> proj; // a, f
    std::string line;
    while (std::getline(in, line))
    {
        std::istringstream words(line);
        std::string id, a, second;
        words >> id >> a >> second;
        if (a.rfind("a=", 0) != 0)
            continue;
        const double major = std::stod(a.substr(2));
        const double value = std::stod(second.substr(second.find('=') + 1));
        proj[id] = {major, second[0] == 'r' ? 1.0 / value : (major - value) / major};
    }
    const std::pair<int, const char*> table[] = {
        {0, "airy"},    {1, "mod_airy"}, {2, "aust_SA"}, {13, "aust_SA"}, {3, "bessel"},   {4, "clrk66"},
        {6, "evrst30"}, {7, "evrst48"},  {8, "evrst56"}, {9, "GRS80"},    {10, "helmert"}, {11, "hough"},
        {12, "intl"},   {14, "WGS72"},   {16, "PZ90"},   {15, "WGS84"},   {42, "WGS84"}};
    for (const auto& [index, name] : table)
    {
        ASSERT_TRUE(proj.count(name)) << name;
        double a = 0, f = 0;
        EllipsoidParameters(index, a, f);
        EXPECT_EQ(a, proj[name].first) << name;
        EXPECT_NEAR(f, proj[name].second, 1e-15) << name;
    }
    double a = 0, f = 0;
    EllipsoidParameters(5, a, f);
    EXPECT_EQ(a, 6378249.145);
    EXPECT_NEAR(1.0 / f, 293.465, 1e-9);
    a = 1;
    f = 2;
    EllipsoidParameters(999, a, f);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(f, 2);
}
