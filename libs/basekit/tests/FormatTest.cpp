#include <basekit/Format.h>
#include <basekit/String.h>
#include <basekit/Units.h>
#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace
{
constexpr double kTol = 1e-9;
constexpr double kPi = 3.141592653589793;
constexpr double kUSFoot = 1200.0 / 3937.0;

std::wstring W(const String& s)
{
    return std::wstring(s.c_str());
}

double Rad(double degrees)
{
    return degrees * kPi / 180.0;
}

double Dms(double d, double m, double s)
{
    return Rad(d + m / 60 + s / 3600);
}

// The decimal-places table and the current units are process-wide: each test starts from the
// defaults and puts back what it found.
class FormatTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (int unit = 3; unit <= 12; ++unit)
            savedDecimals_[unit] = Format::numdec(unit);
        for (int kind = 0; kind < 3; ++kind)
            savedUnits_[kind] = Units::GetDisplayUnit(kind);
        const int defaults[13] = {0, 0, 0, 2, 3, 2, 1, 1, 1, 1, 1, 1, 0};
        for (int unit = 3; unit <= 12; ++unit)
            Format::SetNumDec(unit, defaults[unit]);
        Units::units(3);
        Units::units(6);
        Units::units(8);
    }
    void TearDown() override
    {
        for (int unit = 3; unit <= 12; ++unit)
            Format::SetNumDec(unit, savedDecimals_[unit]);
        for (int unit : savedUnits_)
            Units::units(unit);
    }
    int savedDecimals_[13] = {};
    int savedUnits_[3] = {};
};

TEST_F(FormatTest, DecimalPlacesTable)
{
    EXPECT_EQ(Format::numdec(0), 2);
    EXPECT_EQ(Format::numdec(1), 1);
    EXPECT_EQ(Format::numdec(2), 1);
    EXPECT_EQ(Format::numdec(4), 3);
    EXPECT_EQ(Format::numdec(13), 1);
    EXPECT_EQ(Format::numdec(-1), 1);
    EXPECT_EQ(Format::numdec(Units::Ratio), 0);
    EXPECT_EQ(Format::numdec(Units::LinearUnitType), 0); // kinds are not replaced in this form
    EXPECT_EQ(Format::numdec(static_cast<Units::DisplayUnits>(99)), 0);

    EXPECT_EQ(Format::SetNumDec(4, 5), 5);
    EXPECT_EQ(Format::numdec(4), 5);
    EXPECT_EQ(Format::numdec(3), 2);
    EXPECT_EQ(Format::SetNumDec(13, 5), 5);
    EXPECT_EQ(Format::numdec(13), 1);
    EXPECT_EQ(Format::SetNumDec(0, 4), 4); // the kind sets the current linear unit's entry
    EXPECT_EQ(Format::numdec(3), 4);

    const int distance[][2] = {{3, 2}, {4, 0}, {5, 1}, {0, 0}, {12, 0}, {-7, 0}};
    for (const auto& c : distance)
        EXPECT_EQ(Format::GetFormatDistanceUnit(c[0]), c[1]);
}

TEST_F(FormatTest, NumbersWithSuffix)
{
    struct Case
    {
        double value;
        const wchar_t* suffix;
        int decimals;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {2.125, L"m", 2, L"2.13m"}, {-2.125, L"m", 2, L"-2.13m"}, {2.5, L"", 0, L"3"},
        {-2.5, L"", 0, L"-3"},      {-0.001, L"m", 2, L"0.00m"},  {1234.5, L"&apos;", 3, L"1234.500&apos;"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(W(Format::gv2s(c.value, String(c.suffix), c.decimals)), c.expected);

    EXPECT_EQ(W(Format::di2s(0.0254)), L"1.0&quote;");
    EXPECT_EQ(W(Format::ms2s(0.0015, 1)), L"1.5ms");
    EXPECT_EQ(W(Format::df2s(kUSFoot * 12.5)), L"12.50&apos;");
    EXPECT_EQ(W(Format::le2s(true)), L"true ");
    EXPECT_EQ(W(Format::le2s(false)), L"false");
}

TEST_F(FormatTest, DecimalAngles)
{
    EXPECT_EQ(W(Format::dd2s(0.5, 4, false)), L"28.6479\u00B0");
    EXPECT_EQ(W(Format::dd2s(-0.1, 2, true)), L"354.27\u00B0");
    EXPECT_EQ(W(Format::dd2s(-0.1, 2, false)), L"-5.73\u00B0");
    EXPECT_EQ(W(Format::dd2s(kPi, -1, true)), L"180.0\u00B0");
    EXPECT_EQ(W(Format::dg2s(kPi / 2, 2, true)), L"100.00\u00B0");
    EXPECT_EQ(W(Format::dg2s(-kPi / 2, 0, true)), L"300\u00B0");
}

TEST_F(FormatTest, SexagesimalAngles)
{
    const double a = Dms(45, 30, 15.25);
    Format::SetNumDec(6, 2);
    EXPECT_EQ(W(Format::dm2s(a, false)), L"+045\u00B030'15.25\"");
    Format::SetNumDec(6, 1);
    EXPECT_EQ(W(Format::dm2s(Rad(-0.5), false)), L"-000\u00B030'00.0\"");
    EXPECT_EQ(W(Format::dm2s(Rad(-0.5), true)), L"+359\u00B030'00.0\"");
    EXPECT_EQ(W(Format::dm2s(-1e-9, false)), L"+000\u00B000'00.0\""); // nothing to sign
    EXPECT_EQ(W(Format::gm2s(kPi / 2, false)), L"+100\u00B000'00.0\"");

    EXPECT_EQ(W(Format::rad2s(a, 2, Units::Degrees, false)), L" 45\u00B030'15.25\"");
    EXPECT_EQ(W(Format::rad2s(a, 0, Units::Degrees, false)), L" 45\u00B030'15.0\"");
    EXPECT_EQ(W(Format::rad2s(Rad(-0.5), 1, Units::Degrees, false)), L" -0\u00B030'00.0\"");
    EXPECT_EQ(W(Format::rad2s(kPi / 2, 3, Units::Grads, true)), L"100.000\"");
    EXPECT_EQ(W(Format::rad2simple(Rad(45.5), 5, Units::Degrees)), L"45.30000");
    EXPECT_EQ(W(Format::rad2simple(kPi / 2, 3, Units::Grads)), L"100.000");

    EXPECT_EQ(W(Format::ll2s(a, 2, true)), L"N45\u00B030'15.25\"");
    EXPECT_EQ(W(Format::ll2s(Rad(-75.5), 2, false)), L"W075\u00B030'00.00\"");
    EXPECT_EQ(W(Format::ll2s(0, 2, true)), L"N00\u00B000'00.00\"");
    EXPECT_EQ(W(Format::ll2s(0, 2, false)), L"E000\u00B000'00.00\"");
    EXPECT_EQ(W(Format::ll2s(Rad(-0.1), 2, true)), L"S00\u00B006'00.00\"");
    EXPECT_EQ(W(Format::ll2s(Rad(-0.1), -1, true)), L"S00\u00B006'00.0\"");
}

TEST_F(FormatTest, FractionsOfInchesAndFeet)
{
    struct Case
    {
        double metres;
        const wchar_t* expected;
    };
    const Case inches[] = {
        {-0.1, L"-3 15/16&quote;"},
        {0.152146, L"6&quote;"},
        {0.0, L"0&quote;"},
        {5.56 * 0.0254, L"5 9/16&quote;"},
        {5.53 * 0.0254, L"5 1/2&quote;"},
        {0.25 * 0.0254, L"1/4&quote;"},
        {-0.0001, L"0&quote;"},
    };
    for (const auto& c : inches)
        EXPECT_EQ(W(Format::fi2s(c.metres)), c.expected) << c.metres;
    const Case feet[] = {
        {0.0, L"0&apos;"},
        {0.5 * kUSFoot, L"1/2&apos;"},
        {0.3 * kUSFoot, L"3/10&apos;"},
        {0.4 * kUSFoot, L"2/5&apos;"},
        {-2.6 * kUSFoot, L"-2 3/5&apos;"},
        {7 * kUSFoot, L"7&apos;"},
    };
    for (const auto& c : feet)
        EXPECT_EQ(W(Format::ff2s(c.metres)), c.expected) << c.metres;
}

TEST_F(FormatTest, Slopes)
{
    struct Case
    {
        double slope;
        int unit;
        int linear;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {0.05, 8, 3, L"5.0&per;"},    {0.05, -1, 3, L"5.0&per;"},    {0.0005, 10, 3, L"Horizontal"},
        {0.0, 12, 3, L"0:1"},         {-0.5, 12, 3, L"-1:2"},        {0.25, 12, 3, L"1:4"},
        {0.02, 7, 3, L"******"},      {0.0009, 11, 3, L"0.0\u00B0"}, {1.0, 11, 3, L"45.0\u00B0"},
        {0.125, 9, 3, L"1 1/2\"/ft"}, {0.0625, 9, 5, L" 3/4\"/ft"},  {0.125, 9, 4, L"12.5cm/m"},
        {8.0, 10, 3, L"1 1/2\"/ft"},  {1.0, 9, 3, L"12\"/ft"},
    };
    for (const auto& c : cases)
    {
        Units::units(c.linear);
        EXPECT_EQ(W(Format::dp2s(c.slope, c.unit)), c.expected) << c.slope << " unit " << c.unit;
    }
}

TEST_F(FormatTest, ParsevalReadsUnitMarks)
{
    struct Case
    {
        const wchar_t* text;
        int kind;
        int slopeUnit;
        double expected;
    };
    const Case cases[] = {
        {L"1:2", 0, 10, 2.0},
        {L"1:2", 0, 8, 0.5},
        {L"1:2", 1, 8, std::atan(0.5)},
        {L"1:0", 1, 8, kPi / 2}, // a vertical slope
        {L"5%", 1, 8, std::atan(0.05)},
        {L"5%", 0, 8, 0.05},
        {L"10'", 0, 8, 10 * kUSFoot},
        {L"12\"", 0, 8, kUSFoot},
        {L"90", 1, 8, kPi / 2},
        {L"90\u00B0", 1, 8, kPi / 2},
        {L"5", 8, 8, 0.05},
        {L"  -2.5e1", 0, 8, -25.0},
        {L".5", 0, 8, 0.5},
        {L"0.0000005", 0, 8, 0.0},
    };
    for (const auto& c : cases)
    {
        Units::units(c.slopeUnit);
        EXPECT_NEAR(Format::parseval(String(c.text), c.kind), c.expected, kTol) << W(String(c.text));
    }
}

TEST_F(FormatTest, ParsevalRefusesMalformedText)
{
    const std::wstring hugeNumber(5000, L'9');
    const std::wstring longGarbage(100000, L'x');
    const wchar_t* cases[] = {
        L"",
        L"abc",
        L"-",
        L".",
        L"e5",
        L"+.e1",
        L"1:",
        L"1:x",
        L"1:0",
        L"0:0",
        L"inf",
        L"nan",
        L"-inf%",
        L"1e999",
        L"-1e999'",
        L"0x10",
        hugeNumber.c_str(),
        longGarbage.c_str(),
    };
    for (const wchar_t* text : cases)
        for (int kind : {0, 8})
        {
            const double v = Format::parseval(String(text), kind);
            EXPECT_EQ(v, 0.0) << std::wstring(text).substr(0, 20) << " kind " << kind;
        }
}

TEST_F(FormatTest, LatitudeLongitudeText)
{
    struct Case
    {
        const wchar_t* text;
        double expected;
    };
    const Case cases[] = {
        {L"S45\u00B030'15.25", -Dms(45, 30, 15.25)},
        {L"45\u00B0 30' 15", Dms(45, 30, 15)},
        {L"N45\u00B030'15.25\"", Dms(45, 30, 15.25)},
        {L"W010\u00BA20'30", -Dms(10, 20, 30)}, // the degree sign of East Asian code pages
        {L"E10\u00B020'", Dms(10, 20, 0)},
        {L"-12\u00B030'", -Dms(12, 30, 0)},
        {L"+7", Rad(7)},
        {L"7\u00B030", Dms(7, 30, 0)},
        {L"7\u00B030'.", Dms(7, 30, 0)},
        {L"x45", 0.0},
        // Minutes and seconds of 60 and more carry over, never read as 0.
        {L"45\u00B060'00", Rad(46)},
        {L"S45\u00B075'", -Dms(46, 15, 0)},
        {L"45\u00B030'75", Dms(45, 31, 15)},
        {L"W0\u00B099'99.5", -Dms(1, 40, 39.5)},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Format::s2ll(String(c.text)), c.expected, kTol) << W(String(c.text));
}

TEST_F(FormatTest, LatitudeLongitudeRefusesMalformedText)
{
    const std::wstring hugeDegrees = L"N" + std::wstring(400, L'9') + L"\u00B0";
    const wchar_t* cases[] = {
        L"",
        L"-",
        L"S",
        L"s45",
        L"N-45\u00B0",
        L"45\u00B0-30'",
        L"45\u00B030'-5",
        L"99999999999\u00B0",
        L"45\u00B030'1e999",
        L"S\u00B030'",
        hugeDegrees.c_str(),
    };
    for (const wchar_t* text : cases)
        EXPECT_EQ(Format::s2ll(String(text)), 0.0) << std::wstring(text).substr(0, 20);
}

TEST_F(FormatTest, TextRoundTrips)
{
    const double angles[] = {0.0, 0.5, -0.5, 1.2345678, -1.5, Rad(-0.1), Rad(89.999), Rad(-179.5)};
    for (double r : angles)
    {
        // Four decimals of a second are 2.4e-10 rad; six decimals of a degree 1.7e-8 rad.
        if (std::fabs(r) <= kPi / 2)
        {
            EXPECT_NEAR(Format::s2ll(Format::ll2s(r, 4, true)), r, 5e-10) << r;
        }
        EXPECT_NEAR(Format::s2ll(Format::ll2s(r, 4, false)), r, 5e-10) << r;
        EXPECT_NEAR(Format::parseval(Format::dd2s(r, 6, false), 1), r, 1e-8) << r;
    }
}
} // namespace
