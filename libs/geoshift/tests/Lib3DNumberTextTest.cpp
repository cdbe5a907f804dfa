#include <cmath>
#include <geoshift/lib3d/utilities/BinaryAngle.h>
#include <geoshift/lib3d/utilities/NumberFormat.h>
#include <geoshift/lib3d/utilities/NumberParse.h>
#include <gtest/gtest.h>
#include <string>

using namespace Korvane::Lib3D;
using namespace Korvane::Lib3D::Utilities;

namespace
{
std::wstring Str(const WideText& t)
{
    return std::wstring(t.Data(), t.Length());
}
const double NaN = std::nan("");
} // namespace

TEST(Lib3DNumberTextTest, BinaryAngleConversions)
{
    EXPECT_FLOAT_EQ(BinaryAngle{16384}.ToRadians(), 1.5707964f);
    EXPECT_EQ(BinaryAngle{0}.ToRadians(), 0.0f);
    struct Case
    {
        float radians;
        uint16_t units;
    } radians[] = {{3.14159265f, 32768},      {-3.14159265f, 32768}, {0.0f, 0},  {0.1f, 1043},
                   {6.2831853f + 0.1f, 1043}, {-0.1f, 64492},        {-1e-9f, 0}};
    for (const Case& c : radians)
        EXPECT_EQ(BinaryAngle::FromRadians(c.radians).units, c.units) << c.radians;
    struct UnitCase
    {
        float units;
        uint16_t result;
    } units[] = {{std::nanf(""), 65535}, {65536.0f, 0},    {-1.0f, 65535},
                 {-0.5f, 65535},         {70000.0f, 4464}, {INFINITY, 65535}};
    for (const UnitCase& c : units)
        EXPECT_EQ(BinaryAngle::FromUnits(c.units).units, c.result) << c.units;
    for (uint32_t u = 0; u < 65536; ++u)
    {
        const BinaryAngle a{uint16_t(u)};
        ASSERT_EQ(BinaryAngle::FromRadians(a.ToRadians()).units, a.units);
    }
    BinaryAngle cleared{123};
    cleared.Clear();
    EXPECT_EQ(cleared.units, 0);
}

TEST(Lib3DNumberTextTest, FormattingAndUnsetMarkers)
{
    struct Case
    {
        WideText text;
        const wchar_t* expected;
    } cases[] = {
        {FormatDouble(2.5), L"2.50000000"},
        {FormatDouble(-0.0), L"-0.00000000"},
        {FormatDouble(NaN), L""},
        {FormatFloat(0.1f), L"0.1000"},
        {FormatFloat(std::nanf("")), L""},
        {FormatUnsigned(42), L"42"},
        {FormatUnsigned(UINT32_MAX), L""},
        {FormatUnsigned(UINT32_MAX - 1), L"4294967294"},
        {FormatUnsigned64(UINT64_MAX - 1), L"18446744073709551614"},
        {FormatUnsigned64(UINT64_MAX), L""},
        {FormatBool(true), L"T"},
        {FormatBool(false), L"F"},
        {FormatAngle(BinaryAngle{16384}), L"1.5708"},
        {AppendDouble(WideText(L"x="), 1.0), L"x=1.00000000"},
        {FormatPoint2(1, 2), L"1.00000000,2.00000000"},
        {FormatPoint3(1, NaN, 2), L"1.00000000,,2.00000000"},
        {FormatPoint3(NaN, NaN, NaN), L",,"},
        {FormatAngle3(BinaryAngle{0}, BinaryAngle{16384}, BinaryAngle{32768}), L"0.0000,1.5708,3.1416"},
        {FormatDoubleWith(3.0, L"%.1f m"), L"3.0 m"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Str(c.text), c.expected);
    // The longest double text fits.
    EXPECT_GT(FormatDouble(-1.7976931348623157e308).Length(), 300u);
    EXPECT_FALSE(FormatDouble(INFINITY).IsEmpty());
}

TEST(Lib3DNumberTextTest, ParseDoubleGrammar)
{
    struct Case
    {
        const wchar_t* text;
        bool comma;
        double value; // NaN: no number
        size_t stop;
    } cases[] = {
        {L"-.5", false, -0.5, 3},
        {L".", false, 0.0, 1},
        {L"-", false, NaN, 1},
        {L"  5", false, NaN, 1},
        {L"+-5", false, NaN, 1},
        {L" 7", false, 7.0, 2},
        {L"1.5E-3", false, 0.0015, 6},
        {L"2e", false, 2.0, 2},
        {L"1,5", false, 1.0, 1},
        {L"1,5", true, 1.5, 3},
        {L"1,x", true, 1.0, 1},
        {L"abc", false, NaN, 0},
        {L"12.25xyz", false, 12.25, 5},
        {L"1e+2", false, 100.0, 4},
        {L"0.12345678901234567890", false, 0.12345678901234567, 22},
        {L"99999999999999999999999", false, NaN, 0},
    };
    for (const Case& c : cases)
    {
        double value = 0;
        const wchar_t* stop = ParseDouble(c.text, value, c.comma);
        if (std::isnan(c.value))
            EXPECT_TRUE(std::isnan(value)) << std::wstring(c.text).size();
        else
            EXPECT_DOUBLE_EQ(value, c.value);
        EXPECT_EQ(size_t(stop - c.text), c.stop);
    }
    double narrow = 0;
    const char* text = "-12.5e1;";
    EXPECT_EQ(ParseDouble(text, narrow, false), text + 7);
    EXPECT_EQ(narrow, -125.0);
    float f = 0;
    ParseFloat(L"0.1", f, false);
    EXPECT_EQ(f, 0.1f);
    ParseFloat(L"x", f, false);
    EXPECT_TRUE(std::isnan(f));
}

TEST(Lib3DNumberTextTest, ParseUnsigned64Limits)
{
    EXPECT_EQ(ParseUnsigned64(WideText(L"18446744073709551614")), UINT64_MAX - 1);
    EXPECT_EQ(ParseUnsigned64(WideText(L"18446744073709551615")), UINT64_MAX);
    EXPECT_EQ(ParseUnsigned64(WideText(L"18446744073709551616")), UINT64_MAX);
    EXPECT_EQ(ParseUnsigned64(WideText(L"x1")), UINT64_MAX);
    const wchar_t* digits = L"123456x";
    const wchar_t* end = nullptr;
    int32_t max = 3;
    EXPECT_EQ(ParseUnsigned64(digits, &end, &max), 123u);
    EXPECT_EQ(end, digits + 6); // further digits skipped
    max = 10;
    EXPECT_EQ(ParseUnsigned64(digits, &end, &max), 123456u);
    EXPECT_EQ(max, 6);
    end = nullptr;
    EXPECT_EQ(ParseUnsigned64(L"q", &end, &max), UINT64_MAX);
    EXPECT_EQ(end, nullptr); // untouched on failure
}

TEST(Lib3DNumberTextTest, SplittingAndTuples)
{
    struct SplitCase
    {
        const wchar_t* text;
        std::vector<std::wstring> pieces;
    } splits[] = {{L"a,,b,", {L"a", L"b"}}, {L",", {}}, {L"", {L""}}, {L"abc", {L"abc"}}};
    for (const SplitCase& c : splits)
    {
        WideTextList list = SplitText(WideText(c.text), L',');
        std::vector<std::wstring> got;
        for (const WideText& t : list)
            got.push_back(Str(t));
        EXPECT_EQ(got, c.pieces);
    }

    Vec3 p = ParsePoint3(WideText(L"1,2"));
    EXPECT_EQ(p.x, 1.0);
    EXPECT_EQ(p.y, 2.0);
    EXPECT_TRUE(std::isnan(p.z));
    p = ParsePoint3(WideText(L"1,,,2,3,4"));
    EXPECT_EQ(p.z, 3.0);
    p = ParsePoint3(WideText());
    EXPECT_TRUE(std::isnan(p.x));
    Vec2 q = ParsePoint2(WideText(L"5.5"));
    EXPECT_EQ(q.x, 5.5);
    EXPECT_TRUE(std::isnan(q.y));

    Short3 angles = ParseAngle3(WideText(L"0.0000,1.5708"));
    EXPECT_EQ(uint16_t(angles.y), 16384);
    EXPECT_EQ(angles.z, 0);
    EXPECT_EQ(ParseAngle(WideText()).units, 0);
    EXPECT_EQ(ParseAngle(WideText(L"abc")).units, 65535);

    for (const wchar_t* t : {L"1", L"T", L"true", L"y", L"Yes"})
        EXPECT_TRUE(ParseBool(WideText(t)));
    for (const wchar_t* t : {L"", L"F", L"0", L"N", L" T"})
        EXPECT_FALSE(ParseBool(WideText(t)));

    // What the formatters write reads back.
    const Vec3 written{1.25, -3.5, 1e6};
    const Vec3 read = ParsePoint3(FormatPoint3(written.x, written.y, written.z));
    EXPECT_EQ(read.x, written.x);
    EXPECT_EQ(read.y, written.y);
    EXPECT_EQ(read.z, written.z);
}
