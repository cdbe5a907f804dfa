#include <basekit/Format.h>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace
{
// One tolerance for every numeric table below: the stored factors agree with the exact published
// ratios to about 1e-13 relative, far inside this.
constexpr double kTol = 1e-9;
constexpr double kPi = 3.141592653589793;
// Exact published definitions the conversions are checked against.
constexpr double kUSFoot = 1200.0 / 3937.0; // metres
constexpr double kIntlFoot = 0.3048;        // metres

double Rad(double degrees)
{
    return degrees * kPi / 180.0;
}

struct AngleCase
{
    double value;
    int from;
    int to;
    double expected;
};

TEST(AngleTest, ConvertAngleMatchesExactDefinitions)
{
    const AngleCase cases[] = {
        {90.0, 4, 3, kPi / 2},
        {100.0, 1, 4, 90.0},  // 400 grads to the circle
        {1600.0, 6, 4, 90.0}, // 6400 mils to the circle
        {3600.0, 2, 4, 1.0},  // arc-seconds
        {45.3015, 0, 4, 45.0 + 30.0 / 60 + 15.0 / 3600},
        {45.301525, 0, 2, 45 * 3600.0 + 30 * 60 + 15.25},
        {12.5, 5, 4, 12.0 + 50.0 / 60}, // dd.mmmm in
        {12.5, 4, 5, 1230.0},           // dddmm.mmmm out
        {45.3, 5, 5, 4530.0},
        {-90.0, 4, 4, 270.0}, // reduced into one positive turn
        {450.0, 4, 1, 100.0},
        {kPi, 3, 6, 3200.0},
        {kPi / 2, 3, 0, 90.0},
        {Rad(30.5), 3, 0, 30.3},
        {kPi / 4, 99, 4, 45.0}, // unknown code reads as radians
        {1.0, 3, 99, 1.0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Format::ConvertAngle(c.value, c.from, c.to), c.expected, kTol)
            << c.value << " from " << c.from << " to " << c.to;
}

TEST(AngleTest, ConvertAngleRawKeepsSignAndTurns)
{
    const AngleCase cases[] = {
        {-90.0, 4, 4, -90.0},
        {450.0, 4, 1, 500.0},
        {-Rad(30.5), 3, 0, -30.3},
        {Rad(10 + 20.0 / 60 + 30.123 / 3600), 3, 0, 10.2030123}, // seconds unrounded
        {-45.3015, 0, 4, -(45.0 + 30.0 / 60 + 15.0 / 3600)},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Format::ConvertAngleRaw(c.value, c.from, c.to), c.expected, kTol)
            << c.value << " from " << c.from << " to " << c.to;
    // ConvertAngle rounds packed seconds to two decimals.
    EXPECT_NEAR(Format::ConvertAngle(Rad(10 + 20.0 / 60 + 30.126 / 3600), 3, 0), 10.203013, kTol);
}

TEST(AngleTest, RoundTripsThroughEveryUnit)
{
    const double angles[] = {0.0, 1e-6, 0.5, 1.0, 2.0, 3.0, Rad(359.5), -0.7, -2.5, Rad(0.999999)};
    for (double r : angles)
    {
        for (int unit = 0; unit <= 6; ++unit)
        {
            // Packed degrees-minutes reads dd.mmmm but writes dddmm.mmmm.
            double there = Format::ConvertAngleRaw(r, 3, unit);
            if (unit == 5)
                there /= 100.0;
            EXPECT_NEAR(Format::ConvertAngleRaw(there, unit, 3), r, kTol) << r << " unit " << unit;
        }
        EXPECT_NEAR(Format::dms2r(Format::r2dms(r)), r, kTol);
        EXPECT_NEAR(Format::dms2r(Format::r2dms(r, 6)), r, kTol);
        EXPECT_NEAR(Format::dm2r(Format::r2dm(r, 6) / 100.0), r, kTol);
        EXPECT_NEAR(Format::sec2r(Format::r2sec(r)), r, kTol);
    }
}

TEST(AngleTest, PackingFollowsTheSignOfTheWhole)
{
    EXPECT_NEAR(Format::r2dms(0.5323254218582705), 30.3, 1e-12);
    EXPECT_NEAR(Format::r2dms(-0.5323254218582705), -30.3, 1e-12);
    // The split loses the sign below one degree; the packing restores it.
    int deg = 9, min = 9;
    double sec = 9;
    Format::d2dms(-0.5, deg, min, sec);
    EXPECT_EQ(deg, 0);
    EXPECT_EQ(min, 30);
    EXPECT_NEAR(sec, 0.0, kTol);
    EXPECT_NEAR(Format::r2dms(Rad(-0.5)), -0.3, kTol);
    EXPECT_NEAR(Format::r2dm(Rad(-0.5)), -30.0, kTol);
    EXPECT_NEAR(Format::r2dm(Rad(-12.25), 3), -1215.0, kTol);
}

TEST(AngleTest, RoundingSplitCarries)
{
    struct Case
    {
        double degrees;
        int digits;
        int deg, min, sec, frac;
    };
    const Case cases[] = {
        {29.999999999, 2, 30, 0, 0, 0},
        {59 + 59.0 / 60 + 59.996 / 3600, 2, 60, 0, 0, 0}, // full carry chain
        {359.9999999, 2, 0, 0, 0, 0},                     // 360 folds to 0
        {45 + 30.0 / 60 + 15.25 / 3600, 2, 45, 30, 15, 25},
        {45 + 30.0 / 60 + 15.25 / 3600, 0, 45, 30, 15, 0},
        {-(45 + 30.0 / 60 + 15.26 / 3600), 1, -45, 30, 15, 3},
        {-0.5, 2, 0, 30, 0, 0},
        {12.99999995, 4, 13, 0, 0, 0},      // just under a whole degree: no negative parts
        {1.0 + 1.0 / 120, 40, 1, 0, 30, 0}, // digits beyond the integer range are clamped
    };
    for (const auto& c : cases)
    {
        int deg = -1, min = -1, sec = -1, frac = -1;
        Format::d2dms(c.degrees, deg, min, sec, frac, c.digits);
        EXPECT_EQ(deg, c.deg) << c.degrees;
        EXPECT_EQ(min, c.min) << c.degrees;
        EXPECT_EQ(sec, c.sec) << c.degrees;
        EXPECT_EQ(frac, c.frac) << c.degrees;
    }
}

TEST(AngleTest, ParsedegResistsBinaryRepresentation)
{
    double deg = 0, min = 0, sec = 0;
    Format::parsedeg(45.3, deg, min, sec);
    EXPECT_EQ(deg, 45.0);
    EXPECT_EQ(min, 30.0);
    EXPECT_NEAR(sec, 0.0, 1e-9);
    Format::parsedeg(-10.2030, deg, min, sec);
    EXPECT_EQ(deg, -10.0);
    EXPECT_EQ(min, -20.0);
    EXPECT_NEAR(sec, -30.0, 1e-9);
}

TEST(AngleTest, Reductions)
{
    struct Case
    {
        double angle, period;
        bool positive;
        double expected;
    };
    const Case reduce[] = {
        {-0.1, 360, true, 359.9}, {190, 360, false, -170}, {1e-13, 360, true, 0},        {725, 360, false, 5},
        {-725, 360, true, 355},   {180, 360, false, 180},  {-4 * kPi, 2 * kPi, true, 0},
    };
    for (const auto& c : reduce)
        EXPECT_NEAR(Format::ReduceAngle(c.angle, c.period, c.positive), c.expected, kTol) << c.angle;
    EXPECT_EQ(Format::ReduceAngle(98765432.1, 360, true), 98765432.1);
    EXPECT_EQ(Format::ReduceAngle(98765432.1000005, 6.28, false), 98765432.1);
    EXPECT_NEAR(Format::PositiveDegrees(-30), 330, kTol);
    EXPECT_NEAR(Format::PositiveRadians(-kPi / 2), 1.5 * kPi, kTol);

    const Case survey[] = {
        {370, 360, false, 10}, {-370, 360, false, -10}, {-370, 360, true, 350},
        {360, 360, true, 0},   {5, 0, true, 5},
    };
    for (const auto& c : survey)
        EXPECT_NEAR(Format::ReduceAngleForSurvey(c.angle, c.period, c.positive), c.expected, kTol) << c.angle;
    EXPECT_TRUE(std::isnan(Format::ReduceAngleForSurvey(std::nan(""), 360, true)));
    EXPECT_TRUE(std::isinf(Format::ReduceAngleForSurvey(INFINITY, 360, true)));
}

TEST(AngleTest, ZenithAndVertical)
{
    EXPECT_NEAR(Format::ConvertVerticalToZenith(kPi / 2), 0.0, kTol);
    EXPECT_NEAR(Format::ConvertVerticalToZenith(-kPi / 2), kPi, kTol);
    EXPECT_NEAR(Format::ConvertVerticalToZenith(kPi), 1.5 * kPi, kTol);
    EXPECT_NEAR(Format::ConvertZenithToVertical(kPi / 2), 0.0, kTol);
    EXPECT_NEAR(Format::ConvertZenithToVertical(1.5 * kPi), kPi, kTol);
    EXPECT_NEAR(Format::ConvertZenithToVertical(-kPi / 2), -kPi, kTol);
}

TEST(AngleTest, DistanceMatchesExactFootDefinitions)
{
    struct Case
    {
        int from, to;
        double factor;
    };
    const Case cases[] = {
        {0, 1, 1 / kIntlFoot},
        {0, 2, 1 / kUSFoot},
        {1, 0, kIntlFoot},
        {1, 2, kIntlFoot / kUSFoot},
        {2, 0, kUSFoot},
        {2, 1, kUSFoot / kIntlFoot},
        {0, 9, 1 / kUSFoot},
        {1, 9, kIntlFoot / kUSFoot},
        {2, 9, kUSFoot / kIntlFoot},
        {2, 2, 1.0},
        {7, 0, 1.0},
    };
    const double x = 1234.5678;
    for (const auto& c : cases)
        EXPECT_NEAR(Format::ConvertDistance(x, c.from, c.to) / x, c.factor, 1e-12) << c.from << "->" << c.to;
    for (int a = 0; a <= 2; ++a)
        for (int b = 0; b <= 2; ++b)
            EXPECT_NEAR(Format::ConvertDistance(Format::ConvertDistance(x, a, b), b, a), x, kTol);
}

TEST(AngleTest, TemperatureAndPressure)
{
    const AngleCase temperature[] = {
        {100, 0, 1, 212}, {-40, 1, 0, -40}, {32, 1, 0, 0}, {20, 0, 0, 20}, {20, 2, 1, 20},
    };
    for (const auto& c : temperature)
        EXPECT_NEAR(Format::ConvertTemperature(c.value, c.from, c.to), c.expected, kTol);
    const AngleCase pressure[] = {
        {1013.25, 0, 1, 759.9375},
        {33.86, 0, 2, 1.0},
        {760, 1, 0, 1013.3333333333333},
        {25.395, 1, 2, 25.395 * 0.75 / 33.86},
        {1, 2, 0, 33.86},
        {1, 2, 1, 25.395},
        {5, 0, 3, 5},
        {5, 1, 1, 5},
        {5, -1, 0, 5},
    };
    for (const auto& c : pressure)
        EXPECT_NEAR(Format::ConvertPressure(c.value, c.from, c.to), c.expected, kTol)
            << c.value << " " << c.from << "->" << c.to;
}

TEST(AngleTest, SmallHelpers)
{
    EXPECT_EQ(Format::Round(0.5), 0.0);
    EXPECT_EQ(Format::Round(0.5000001), 1.0);
    EXPECT_EQ(Format::Round(2.5), 2.0);
    EXPECT_EQ(Format::Round(-2.5), -3.0);
    EXPECT_EQ(Format::Round(-2.4), -2.0);

    EXPECT_EQ(Format::ConvertAsciiToHex('4', '1'), 0x41);
    EXPECT_EQ(Format::ConvertAsciiToHex('F', 'f'), static_cast<char>(0xFF));
    EXPECT_EQ(Format::ConvertAsciiToHex('a', 'z'), 0x0A); // stops at the first non-digit
    EXPECT_EQ(Format::ConvertAsciiToHex('g', '1'), 0);
    EXPECT_EQ(Format::ConvertAsciiToHex('\0', '1'), 0);
    EXPECT_EQ(Format::ConvertHexToAscii(10), 'a');
    EXPECT_EQ(Format::ConvertHexToAscii(7), '7');
    EXPECT_EQ(Format::ConvertHexToAscii(16), '\0');
    EXPECT_EQ(Format::ConvertHexToAscii(-1), '\0');
}

TEST(AngleTest, NewPartStringStaysInBounds)
{
    struct Case
    {
        const char* source;
        int count, start;
        const char* expected;
    };
    const Case cases[] = {
        {"ABCDEF", 3, 2, "CDE"},    {"ABCDEF", 3, 4, ""},
        {"ABCDEF", 6, 0, "ABCDEF"}, {"ABCDEF", 0, 6, ""},
        {nullptr, 1, 0, ""},        {"ABCDEF", 3, -2, ""},
        {"ABCDEF", -1, 2, ""},      {"ABCDEF", 2147483647, 2147483647, ""},
    };
    for (const auto& c : cases)
    {
        char target[16];
        std::memset(target, 'x', sizeof target);
        Format::NewPartString(c.source, target, c.count, c.start);
        EXPECT_STREQ(target, c.expected) << c.count << "," << c.start;
    }
}
} // namespace
