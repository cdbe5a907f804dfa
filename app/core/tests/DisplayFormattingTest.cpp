#include "core/util/DisplayFormatting.h"

#include <gtest/gtest.h>
#include <string>

namespace
{
std::wstring W(const String& s)
{
    return std::wstring(s.c_str(), s.Length());
}
constexpr double kPi = 3.141592653589793;
} // namespace

TEST(DisplayFormatting, UnsetValuesShowEmpty)
{
    String out(L"x");
    char narrow[100] = "x";
    int label = 9;
    EXPECT_NE(FormatDistanceValue(out, 9999999999.0, 3, 0, false, narrow, true, &label), 0);
    EXPECT_TRUE(out.IsEmpty());
    EXPECT_STREQ(narrow, "");
    EXPECT_EQ(label, 0);
    EXPECT_EQ(FormatDistanceValue(out, 9999999998.0, 3, 0, false, narrow, false, nullptr), 0);
    EXPECT_FALSE(out.IsEmpty());
    EXPECT_NE(FormatStationValue(out, 9999999999.0, 2, 0, 0, false, narrow, false), 0);
    FormatSlopeValue(out, ')', 9999999999.0, 2, 0, false, false, narrow);
    EXPECT_TRUE(out.IsEmpty());
    FormatPlainNumber(out, 9999999999.0, 5, false, narrow, nullptr);
    EXPECT_TRUE(out.IsEmpty());
}

TEST(DisplayFormatting, DistancesAndStations)
{
    SetDisplayUnitSystem(1);
    String out;
    char narrow[100];
    FormatDistanceValue(out, 12.5, 3, 0, false, narrow, false, nullptr);
    EXPECT_EQ(W(out), L"12.5");
    EXPECT_STREQ(narrow, "12.5");
    FormatDistanceValue(out, 12.5, 3, 0, true, nullptr, false, nullptr);
    EXPECT_EQ(W(out), L"12.500");
    FormatStationValue(out, 1234.5, 2, 1, 0, true, nullptr, false);
    EXPECT_EQ(W(out), L"1+234.50");
    FormatStationValue(out, 1234.5, 2, 1, 0, false, nullptr, false);
    EXPECT_EQ(W(out), L"1+234.5");
    double station = 1234.5678;
    RoundStationValue(station, 0, 2);
    EXPECT_DOUBLE_EQ(station, 1234.57);
    SetDisplayUnitSystem(0);
}

TEST(DisplayFormatting, SmallTexts)
{
    String out;
    struct Clock
    {
        double radians;
        const wchar_t* text;
    } clocks[] = {{0, L"12:00"},
                  {kPi / 2, L"3:00"},
                  {(1 + 29 / 3600.0) * kPi / 6, L"1:00"},
                  {(1 + 30 / 3600.0) * kPi / 6, L"1:01"},
                  {(11 + 59 / 60.0 + 30 / 3600.0) * kPi / 6, L"12:00"}};
    for (const Clock& c : clocks)
    {
        FormatClockDirection(out, c.radians, nullptr, 1);
        EXPECT_EQ(W(out), c.text) << c.radians;
    }
    FormatDuration(out, 0, 86400);
    EXPECT_EQ(W(out), L"1 day 00:00:00");
    FormatDuration(out, 0, 172800);
    EXPECT_EQ(W(out), L"2 days 00:00:00");
    FormatDuration(out, 0, 59);
    EXPECT_EQ(W(out), L"00:00:59");

    SetDisplayUnitSystem(1);
    struct Short
    {
        double length;
        const wchar_t* text;
    } shorts[] = {{0.05, L"5.00cm"}, {0.5, L"50.000cm"}, {5, L"5.00m"},
                  {50, L"50.000m"},  {500, L"0.5km"},    {123456, L"123+km"}};
    for (const Short& s : shorts)
    {
        EXPECT_EQ(FormatShortDistanceLabel(out, s.length, 0, false, false, false), 0);
        EXPECT_EQ(W(out), s.text) << s.length;
    }
    EXPECT_EQ(FormatShortDistanceLabel(out, 0.2, 0.2, false, false, false), 1);
    EXPECT_EQ(W(out), L"0mm");
    SetDisplayUnitSystem(2);
    FormatShortDistanceLabel(out, 5, 0, false, false, false);
    EXPECT_EQ(W(out), L"5.00ift");
    SetDisplayUnitSystem(0);

    FormatFixedDecimals(out, 2.50, 2);
    EXPECT_EQ(W(out), L"2.5");
    FormatFixedDecimals(out, 3, 2);
    EXPECT_EQ(W(out), L"3");
    char hundred[] = "100";
    TrimTrailingZeros(hundred);
    EXPECT_STREQ(hundred, "100");
    char decimals[] = "100.00";
    TrimTrailingZeros(decimals);
    EXPECT_STREQ(decimals, "100");
    FormatInchesOrCentimetres(out, 30, 1);
    EXPECT_EQ(W(out), L"(30cm)");
    FormatInchesOrCentimetres(out, 30.48, 0);
    EXPECT_EQ(W(out), L"(12.0\")");
}

TEST(DisplayFormatting, DisplayMetricsStartAsAStandardScreen)
{
    const DisplayMetrics& m = DisplayMetrics::Instance();
    EXPECT_EQ(m.GetLogPixelsX(), 96);
    EXPECT_EQ(m.GetLogPixelsY(), 96);
    EXPECT_EQ(m.GetScreenMode(), 1);
    EXPECT_EQ(m.GetOptionFlag(), 0);
    EXPECT_EQ(m.ScaleX(-37), -37);
    EXPECT_EQ(m.ScaleXWithMultiplier(10), 10);
}
