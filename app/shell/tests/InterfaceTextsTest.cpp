// Shared text helpers of the screens.
#include "ShellTestSupport.h"

#include <core/util/DisplayFormatting.h>
#include <cstring>
#include <platform/ResourcesModule.h>
#include <shell/InterfaceTexts.h>

class InterfaceTexts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        module_ = LoadResourceModule("zyvres.dll");
        ASSERT_NE(nullptr, module_);
        String::SetDefaultResource(module_);
    }
    void TearDown() override
    {
        String::SetDefaultResource(nullptr);
        UnregisterResourceModule(module_);
    }
    HINSTANCE module_ = nullptr;
};

TEST_F(InterfaceTexts, IndexPrefixesAndLabels)
{
    struct Prefix
    {
        const wchar_t* in;
        int index;
        const wchar_t* rest;
    };
    const Prefix prefixes[] = {{L"3|Point", 3, L"Point"}, {L"14|x|y", 14, L"x|y"}, {L"15|x", -1, L"x"},
                               {L"a|x", -1, L"x"},        {L"7", 7, L""},          {L"", -1, L""}};
    for (const Prefix& p : prefixes)
    {
        String text(p.in);
        EXPECT_EQ(p.index, SplitIndexPrefix(text)) << std::wstring(p.in).size();
        EXPECT_STREQ(p.rest, text.c_str());
    }
    String label(L"POINT_ID");
    FormatLabelText(0, label, true, true, true, false);
    EXPECT_STREQ(L"Point id:", label.c_str());
    label = L"NORTH_ext";
    FormatLabelText(0, label, false, true, false, true);
    EXPECT_STREQ(L"NORTH:", label.c_str());
    label = L"";
    FormatLabelText(0, label, true, true, false, false);
    EXPECT_STREQ(L":", label.c_str());
}

TEST_F(InterfaceTexts, AreasConvertAndStationStepsGiveTheirDecimals)
{
    String out;
    FormatAreaWithUnit(out, 10000.0, 2, 4, 6, true, false);
    EXPECT_STREQ(L"1.00 ha", out.c_str());
    FormatAreaWithUnit(out, 1.0, 3, 5, 0, false, false);
    EXPECT_STREQ(L"1.000", out.c_str());
    EXPECT_EQ(0, StationDecimalsOfStep(20.0, 0));
    EXPECT_EQ(1, StationDecimalsOfStep(0.5, 0));
    EXPECT_EQ(2, StationDecimalsOfStep(0.25, 0));
    EXPECT_EQ(3, StationDecimalsOfStep(0.125, 0));
    HFONT font = nullptr;
    CreateTahomaFont(0, 0, 400, &font, 0);
    EXPECT_EQ(nullptr, font);
    CreateTahomaFont(12, 0, 700, &font, 0);
    EXPECT_NE(nullptr, font);
    DeleteObject(font);
}

TEST_F(InterfaceTexts, StationsRoundToTheNearestStep)
{
    struct Case
    {
        double step, value, shown;
        int decimals;
    };
    // A remainder of half a step rounds up; step 0 keeps the value, shown whole.
    const Case cases[] = {{0.5, 123.74, 123.5, 1},   {0.5, 123.75, 124.0, 1}, {0.25, 10.3, 10.25, 2},
                          {20.0, 129.9, 120.0, 0},   {20.0, 130.0, 140.0, 0}, {0.5, -10.2, -10.0, 1},
                          {0.0, 12.3456, 12.3456, 0}};
    for (const Case& c : cases)
    {
        String rounded, expected;
        char narrow[100] = "x";
        FormatStationRounded(false, narrow, c.step, c.value, 0, 1, true, false, rounded);
        FormatStationValue(expected, c.shown, c.decimals, 0, 1, true, nullptr, false);
        EXPECT_STREQ(expected.c_str(), rounded.c_str()) << c.step << " " << c.value;
        const std::wstring wide = expected.c_str();
        EXPECT_EQ(std::string(wide.begin(), wide.end()), narrow);
    }
    String exact, expected;
    FormatStationRounded(true, nullptr, 0.5, 123.74, 0, 1, true, false, exact);
    FormatStationValue(expected, 123.74, 1, 0, 1, true, nullptr, false);
    EXPECT_STREQ(expected.c_str(), exact.c_str());
}

TEST_F(InterfaceTexts, DistancesCarryTheirMarkerAndFitTheNarrowBuffer)
{
    String plain;
    FormatDistanceValue(plain, 12.5, 3, 1, true, nullptr, false, nullptr);
    const std::pair<int, const wchar_t*> markers[] = {
        {1, L"..."}, {2, L"___"}, {3, L">>>"}, {0, L"!!!"}, {9, L"!!!"}};
    for (const auto& [kind, marker] : markers)
    {
        String out;
        FormatDistanceMarked(kind, out, 12.5, 3, 1, true, false, nullptr);
        EXPECT_EQ(std::wstring(plain.c_str()) + marker, out.c_str());
    }
    // A value far too long for the 99-byte copy is cut, never written past it.
    char narrow[100];
    std::memset(narrow, '#', sizeof narrow);
    String out;
    FormatDistanceMarked(1, out, 1e95, 3, 1, true, false, narrow);
    EXPECT_EQ('#', narrow[99]);
    EXPECT_EQ(98u, std::strlen(narrow));
}

TEST_F(InterfaceTexts, FormatsFillTheirTextsAndLabelsStopAtTheColon)
{
    String out;
    FormatForScreen(out, 10123, 0, String(L"Zyvant"), String(L"unused"));
    EXPECT_STREQ(L"The new language is used the next time Zyvant starts.", out.c_str());
    FormatWithText(out, 5898, 0, 19102);
    EXPECT_STREQ(L"English: check the instrument and its connection.", out.c_str());
    FormatWithText(out, 5898, 0, 0);
    EXPECT_STREQ(L": check the instrument and its connection.", out.c_str());
    FormatLabelValue(out, String(L"Rover"), 5898);
    EXPECT_STREQ(L"Rover", out.c_str());
}

TEST_F(InterfaceTexts, PrecisionPairsWithoutAReadingUseTheDefaultStatistic)
{
    String label;
    GetHErrorLabel(label);
    EXPECT_STREQ(L"HRMS", label.c_str());
    GetZErrorLabel(label);
    EXPECT_STREQ(L"VRMS", label.c_str());

    String horizontal, vertical;
    FormatPrecisionPair(0.0123, 0.0456, horizontal, vertical, nullptr, false, false);
    EXPECT_STREQ(L"HRMS:0.012", horizontal.c_str());
    EXPECT_STREQ(L"VRMS:0.046", vertical.c_str());

    char h[64], v[8];
    FormatPrecisionPairNarrow(5898, 0.01, 5, 0.02, 6, h, sizeof h, v, sizeof v, true);
    EXPECT_STREQ("HRMS: check the instrument and its connection.", h);
    EXPECT_STREQ("VRMS: c", v); // cut to its buffer
}
