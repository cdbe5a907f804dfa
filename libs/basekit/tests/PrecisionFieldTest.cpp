#include <basekit/PrecisionField.h>
#include <basekit/String.h>
#include <basekit/StringList.h>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <platform/Resources.h>
#include <string>

namespace
{
constexpr double kTol = 1e-9; // relative, for the length tables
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

// The user-interface texts the helpers load, as a language resource library would hold them
// (the hemisphere letters of a language where west is "O").
const ResourceText kTexts[] = {
    {1230, L"ft"},  {1231, L"ift"}, {1232, L"m"},   {9598, L"km"},  {9599, L"cm"},  {9600, L"in"},
    {9601, L"mi"},  {9602, L"mm"},  {9877, L"nmi"}, {10931, L"yd"}, {10932, L"dm"}, {11609, L"ch"},
    {11610, L"lk"}, {11611, L"x"},  {11349, L"E"},  {11350, L"o"},  {11351, L"N"},  {11352, L"S"},
};

Locale_info g_westernLocale{1252, 1033};
Locale_info g_chineseLocale{936, 2052};

class PrecisionFieldTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        saved_ = String::GetDefaultResource();
        module_ = RegisterResourceModule(kTexts, sizeof kTexts / sizeof kTexts[0]);
        String::SetDefaultResource(module_);
        SetSharedLocaleInfo(&g_westernLocale);
    }
    void TearDown() override
    {
        SetSharedLocaleInfo(&g_westernLocale);
        String::SetDefaultResource(saved_);
        UnregisterResourceModule(module_);
    }
    HINSTANCE saved_ = nullptr;
    HINSTANCE module_ = nullptr;
};

TEST_F(PrecisionFieldTest, FieldKinds)
{
    const int distance[][2] = {{1, 32}, {2, 31}, {0, 30}, {7, 30}};
    for (const auto& c : distance)
        EXPECT_EQ(SetDistanceTypeSpecialControl(c[0]), c[1]);
    const int station[][2] = {{1, 51}, {2, 52}, {0, 50}, {-1, 50}};
    for (const auto& c : station)
        EXPECT_EQ(SetStationTypeSpecialControl(c[0]), c[1]);
    const int slope[][2] = {{0, 41}, {1, 42}, {2, 40}};
    for (const auto& c : slope)
        EXPECT_EQ(SetSlopeTypeSpecialControl(c[0]), c[1]);
    EXPECT_EQ(SetVerticalAngleTypeSpecialControl(1), 22);
    EXPECT_EQ(SetVerticalAngleTypeSpecialControl(0), 21);
    const int horizontal[][2] = {{0, 10}, {1, 11}, {2, 12}, {3, 10}, {4, 13}, {5, 14}, {6, 10}};
    for (const auto& c : horizontal)
        EXPECT_EQ(SetHorizontalAngleTypeSpecialControl(c[0]), c[1]);
    EXPECT_EQ(SetDistanceDisplayTypeSpecialControlWidth(1), 4);
    EXPECT_EQ(SetDistanceDisplayTypeSpecialControlWidth(0), 3);
    const int option[][2] = {{0, 0}, {1, 1}, {9, 9}, {10, 0}, {11, 0}, {12, 12}, {14, 14}, {15, 0}, {-3, 0}};
    for (const auto& c : option)
        EXPECT_EQ(SetDisplayUnitHelperOpt(c[0]), c[1]);
    const int generic[][3] = {{9, 0, 1},  {10, 1, 1}, {11, 1, 0}, {12, 1, 1},
                              {13, 1, 2}, {14, 1, 3}, {21, 0, 1}};
    for (const auto& c : generic)
    {
        EXPECT_EQ(IsAngleHorizontalTypeGeneric(static_cast<enTypePrecisionEdit>(c[0])), c[1]);
        EXPECT_EQ(GetAngleHorizontalTypeGeneric(static_cast<enTypePrecisionEdit>(c[0])), c[2]);
    }
}

TEST_F(PrecisionFieldTest, LengthsMatchPublishedDefinitions)
{
    struct Case
    {
        int mainType, code;
        double value, expected;
    };
    const Case cases[] = {
        {32, 6, 1609.344, 1.0}, // international mile
        {31, 6, 5280.0, 1.0},   // 5280 feet to the mile
        {30, 13, 66.0, 1.0},    // Gunter's chain
        {31, 14, 0.66, 1.0},    // link
        {32, 8, 1852.0, 1.0},   // nautical mile
        {31, 8, 1852.0 / 0.3048, 1.0},
        {32, 3, 0.0254, 1.0}, // inch
        {30, 3, 1.0, 12.0},
        {30, 4, 1.0, 100 * kUSFoot},
        {31, 4, 1.0, 30.48},
        {31, 7, 1.0, 304.8},
        {30, 5, 1000.0, kUSFoot},
        {32, 9, 0.9144, 1.0}, // yard
        {30, 9, 3.0, 1.0},
        {32, 12, 1.0, 10.0},
        {30, 12, 5.0, 5.0}, // decimetres only for metres
        {32, 13, 5.0, 5.0}, // chains only for feet
        {32, 14, 5.0, 5.0},
        {30, 0, 5.0, 5.0},
        {31, 11, 5.0, 5.0},
        {33, 4, 5.0, 5.0}, // not a main unit
        {32, 99, 5.0, 5.0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(BasicUnitConversion(c.mainType, c.code, c.value), c.expected,
                    kTol * std::fabs(c.expected))
            << c.mainType << " code " << c.code;

    EXPECT_NEAR(BasicUnitConversionToMainUnit(30, 13, 1.0), 66.0, kTol);
    EXPECT_NEAR(BasicUnitConversionToMainUnit(32, 6, 1.0), 1609.344, kTol * 1609.344);
    EXPECT_NEAR(BasicUnitConversionToMainUnit(30, 4, 100.0), 1.0 / kUSFoot, kTol);
    for (int mainType = 30; mainType <= 32; ++mainType)
        for (int code : {0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15})
        {
            const double x = 1234.5678;
            const double back =
                BasicUnitConversionToMainUnit(mainType, code, BasicUnitConversion(mainType, code, x));
            EXPECT_NEAR(back, x, kTol * x) << mainType << " code " << code;
        }

    EXPECT_EQ(FromPlineWidth(1, 0.25), 25.0);
    EXPECT_EQ(FromPlineWidth(0, 0.5), 6.0);
    EXPECT_EQ(ToPlineWidth(0, 6), 0.5);
    EXPECT_NEAR(ToPlineWidth(1, 25), 0.25, kTol);
}

TEST_F(PrecisionFieldTest, MainUnitsOfStoredPoints)
{
    EXPECT_NEAR(ConvertValueFromMainUnits(1.0, 1, 0), 3.280833333333, 1e-15);
    EXPECT_NEAR(ConvertValueFromMainUnits(1.0, 1, 2), 1 / 0.3048, 1e-12);
    EXPECT_NEAR(ConvertValueFromMainUnits(1.0, 0, 1), kUSFoot, 1e-12);
    EXPECT_NEAR(ConvertValueFromMainUnits(1.0, 7, 2), kUSFoot / 0.3048, 1e-12); // other: US feet
    EXPECT_NEAR(ConvertValueFromMainUnits(1.0, 2, 0), 0.3048 / kUSFoot, 1e-12);
    EXPECT_EQ(ConvertValueFromMainUnits(5.0, 1, 1), 5.0);

    EXPECT_NEAR(ProcessSavedXYZPoint(10.0, 1, 0, 0, 1), 10 * kUSFoot, 1e-11);
    EXPECT_EQ(ProcessSavedXYZPoint(10.0, 1, 0, -1, 1), 10.0);
    EXPECT_EQ(ProcessSavedXYZPoint(10.0, 1, 0, 0, -1), 10.0);
    EXPECT_EQ(ProcessSavedXYZPoint(10.0, 2, 0, 2, 1), 10.0);
    double v = 10 * kUSFoot;
    ProcessReSavedXYZPoint(v, 1, 0, 0, 1);
    EXPECT_NEAR(v, 10.0, 1e-10);
    v = 3.0;
    ProcessReSavedXYZPoint(v, 1, 0, 0, -1);
    EXPECT_EQ(v, 3.0);
}

TEST_F(PrecisionFieldTest, Rounding)
{
    struct Case
    {
        int decimals;
        double value;
        int extended;
        double expected;
    };
    const Case cases[] = {
        {2, 1.2350001, 0, 1.24},
        {3, -1.2347, 0, -1.234},
        {10, 0.123456789012, 0, 0.123457},
        {0, 7.6, 0, 8.0},
        {10, 0.123456789012, 1, 0.0},
        {8, 0.123456789, 1, 0.12345679},
        {7, 0.123456789, 1, 0.1234568},
        {8, 0.123456789, 0, 0.123457},
        {-4, 2.5, 0, 3.0},
        {20, 2.4, 0, 2.0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(GetRoundDseconds(c.decimals, c.value, c.extended), c.expected, 1e-12)
            << c.decimals << " " << c.value;

    char out[16];
    EXPECT_EQ(PreciseRoundValue(1.23456, 2, out, sizeof out), 1);
    EXPECT_STREQ(out, "1.23");
    EXPECT_EQ(PreciseRoundValue(-1.235, 2, out, sizeof out), 1);
    EXPECT_STREQ(out, "-1.23");
    EXPECT_EQ(PreciseRoundValue(12345.678, 2, out, 5), 0);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(PreciseRoundValue(1.5, 0, out, 2), 1);
    EXPECT_STREQ(out, "2");
    EXPECT_EQ(PreciseRoundValue(1e300, 2, out, sizeof out), 0);
    EXPECT_EQ(PreciseRoundValue(1.0, 2, nullptr, 16), 0);
    out[0] = 'x';
    EXPECT_EQ(PreciseRoundValue(1.0, 2, out, 0), 0);
    EXPECT_EQ(out[0], 'x');
}

TEST_F(PrecisionFieldTest, LengthTexts)
{
    struct Case
    {
        int decimals;
        double value;
        int mainType, code;
        const wchar_t* expected;
        int negativeZero;
    };
    const Case cases[] = {
        {2, 1234.5678, 32, 0, L"1234.57", 0},
        {2, -0.001, 32, 0, L"0.00", 0},
        {2, -1.005001, 32, 0, L"-1.01", 0},
        {2, 1.0, 32, 4, L"100.00", 0},
        {-5, 1234.5678, 32, 0, L"1235", 0},
        {3, 5.28125, 30, 2, L"5'3 3/8\"", 0},
        {3, -5.28125, 30, 2, L"-5'3 3/8\"", 0},
        {3, 5.0, 30, 2, L"5'", 0},
        {3, 0.999, 30, 2, L"1'", 0}, // 11.988 inches carry into a foot
        {3, 63.375, 33, 2, L"63 3/8\"", 0},
        {3, 0.375, 33, 2, L"3/8\"", 0},
        {3, 60.0, 33, 2, L"60\"", 0},
        {2, -0.001, 30, 2, L"0'", 1},
        {2, -0.001, 33, 2, L"0\"", 1},
        {1, 0.5 + 1.0 / 24, 30, 2, L"0'6 1/2\"", 0},
        {40, 2.0 + 1.0 / 12, 30, 2, L"2'1\"", 0}, // denominators stay bounded
    };
    for (const auto& c : cases)
    {
        String out(L"old");
        int negativeZero = -1;
        ConvertDst(c.decimals, c.value, c.mainType, out, c.code, &negativeZero);
        EXPECT_EQ(W(out), c.expected) << c.value << " type " << c.mainType << " code " << c.code;
        EXPECT_EQ(negativeZero, c.negativeZero) << c.value;
    }
    String out;
    double limit = 1e6;
    ConvertDst(2, 1.5e7, 32, out, 0, nullptr, &limit);
    EXPECT_EQ(W(out), L"1.50e+07");
    ConvertDst(2, 1.5e5, 32, out, 0, nullptr, &limit);
    EXPECT_EQ(W(out), L"150000.00");
    // Extreme values give a text, never an overrun.
    ConvertDst(500, 1e300, 32, out, 0);
    EXPECT_GT(out.Length(), 300u);
    ConvertDst(3, 1e300, 33, out, 2);
    EXPECT_FALSE(out.IsEmpty());
    ConvertDst(3, std::nan(""), 30, out, 2);
    EXPECT_EQ(W(out), L"0'");
}

TEST_F(PrecisionFieldTest, NegativeZeroTexts)
{
    struct Case
    {
        const char* text;
        int mode;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {"-0.00", 0, L"0.00"},
        {"-0.01", 0, L"-0.01"},
        {"-0.0e+00", 0, L"0.0e+00"},
        {"-1.0e-05", 0, L"-1.0e-05"},
        {"-0.0e-00", 0, L"0.0e-00"},
        {"-+0.0", 1, L"+0.0"},
        {"-+0.0", 0, L"-+0.0"},
        {"-", 0, L"-"},
        {"", 0, L""},
        {"12", 0, L"12"},
    };
    for (const auto& c : cases)
    {
        std::string text = c.text;
        String out(L"old");
        EliminateWrongDistanceStringOutput(text.data(), c.mode, out);
        EXPECT_EQ(W(out), c.expected) << c.text;
    }
    String out(L"old");
    EliminateWrongDistanceStringOutput(nullptr, 0, out);
    EXPECT_TRUE(out.IsEmpty());
}

TEST_F(PrecisionFieldTest, AngleTexts)
{
    struct Case
    {
        int decimals;
        double radians;
        int style;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {0, 0.5, 0, L"28\u00B038'52\""},
        {2, 0.5, 0, L"28\u00B038'52.40\""},
        {2, -0.5, 0, L"-28\u00B038'52.40\""},
        {0, 0.5, 2, L"103132\""},
        {1, 0.5, 2, L"103132.4\""},
        {2, kPi / 2, 1, L"100.000000"},
        {2, kPi / 2, 9, L"100.000000"},
        {2, 1.0, 3, L"1.00"},
        {2, -1.0, 3, L"-1.00"},
        {2, 2 * kPi - 1e-12, 4, L"0.000000"},
        {2, kPi, 5, L"3200.000000"},
        {0, 2 * kPi - 1e-13, 5, L"0.0000"},
        {2, 2 * kPi - 1e-13, 1, L"0.000000"},
        {0, Rad(59.99999), 0, L"60\u00B000'00\""}, // seconds carry into minutes and degrees
        {2, -1e-9, 0, L"0\u00B000'00.00\""},       // no sign on a zero angle
        {0, 98765432.2, 0, L"0\u00B000'00\""},
        {2, 7.5 * kPi, 4, L"270.000000"},
    };
    for (const auto& c : cases)
    {
        String out;
        Rad2DDMMSS(c.decimals, c.radians, out, c.style);
        EXPECT_EQ(W(out), c.expected) << c.radians << " style " << c.style;
    }

    // East Asian code pages carry the degree sign as U+00BA.
    SetSharedLocaleInfo(&g_chineseLocale);
    String out;
    Rad2DDMMSS(2, 0.5, out, 0);
    EXPECT_EQ(W(out), L"28\u00BA38'52.40\"");
}

TEST_F(PrecisionFieldTest, SlopeTexts)
{
    const double eighth = std::atan(0.125);
    struct Case
    {
        int decimals;
        double angle;
        int style, bare;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {2, eighth, ')', 0, L"12.50%"},     {2, eighth, '(', 0, L"8.00:1"},
        {2, 0.0, '(', 0, L"0.00:1"},        {2, eighth, '(', 1, L"8.00"},
        {2, eighth, ')', 1, L"12.50"},      {6, 0.5, 'x', 0, L"28\u00B038'52.40\""},
        {2, 0.5, 0, 0, L"28\u00B038'52\""},
    };
    for (const auto& c : cases)
    {
        String out;
        ConvertSlp(c.decimals, c.angle, out, c.style, 0, c.bare);
        EXPECT_EQ(W(out), c.expected);
    }
}

TEST_F(PrecisionFieldTest, TrimmingAndCountingZeros)
{
    struct Case
    {
        const wchar_t* text;
        int mode;
        const wchar_t* expected;
    };
    const Case trims[] = {
        {L"12\u00B034'56.7800\"", 0, L"12\u00B034'56.78\""},
        {L"1.500:1", 0, L"1.5:1"},
        {L"2.000%", 0, L"2%"},
        {L"N45.1200E", 1, L"N45.12E"},
        {L"3.000'", 0, L"3'"},
        {L"1.0500", 0, L"1.05"},
        {L"7", 0, L"7"},
        {L".", 0, L""},
        {L"10.0W", 1, L"10W"},
        {L"5.00\"", 0, L"5\""},
    };
    for (const auto& c : trims)
    {
        String text(c.text);
        TrimZerosAngleStringOk(text, c.mode);
        EXPECT_EQ(W(text), c.expected) << W(String(c.text));
    }

    struct Count
    {
        const wchar_t* text;
        int expected;
    };
    const Count counts[] = {
        {L"0.000123", 4}, {L"12.5", 0}, {L"0", 0}, {L"-0.001", 0}, {L"0.000", 0}, {L".05", 0}, {L"", 0},
    };
    for (const auto& c : counts)
        EXPECT_EQ(CountZerosFromValueString(String(c.text)), c.expected) << W(String(c.text));
}

TEST_F(PrecisionFieldTest, UnitMarksAndLabels)
{
    struct Mark
    {
        int kind;
        const wchar_t* expected;
    };
    const Mark marks[] = {
        {0, L"ft"}, {1, L"m"},  {2, L"ift"}, {3, L"km"},  {7, L"mm"},  {8, L"nmi"},
        {13, L"x"}, {29, L"%"}, {30, L""},   {27, L"ft"}, {-1, L"ft"}, {28, L"\u00B0"},
    };
    for (const auto& c : marks)
    {
        String out(L"old");
        GetStringSuffixUnits(out, static_cast<units>(c.kind));
        EXPECT_EQ(W(out), c.expected) << c.kind;
    }
    SetSharedLocaleInfo(&g_chineseLocale);
    String degree;
    GetStringSuffixUnits(degree, static_cast<units>(28));
    EXPECT_EQ(W(degree), L"\u00BA");
    SetSharedLocaleInfo(&g_westernLocale);

    struct Label
    {
        int unit, code, fallback, forcedUnit, forcedCode;
        const wchar_t* expected;
    };
    const Label labels[] = {
        {1, 4, 0, -1, -1, L"Hz in"}, {1, 1, 0, -1, -1, L"Hz"},      {1, 1, 1, -1, -1, L"Hz m"},
        {0, 1, 0, -1, -1, L"Hz ft"}, {2, 11, 0, -1, -1, L"Hz ift"}, {0, 32, 0, -1, -1, L"Hz m"},
        {0, 3, 0, 1, 14, L"Hz x"},   {2, 0, 1, -1, -1, L"Hz ift"},  {0, 99, 0, -1, -1, L"Hz"},
    };
    for (const auto& c : labels)
    {
        String label(L"Hz ");
        AddUnitsToDistAndStaAsLabels(label, c.unit, c.code, c.fallback, c.forcedUnit, c.forcedCode);
        EXPECT_EQ(W(label), std::wstring(c.expected) == L"Hz" ? L"Hz " : c.expected);
    }

    // Without the language's texts nothing is appended.
    String::SetDefaultResource(nullptr);
    String label(L"Hz ");
    AddUnitsToDistAndStaAsLabels(label, 1, 1, 1, -1, -1);
    EXPECT_EQ(W(label), L"Hz ");
}

TEST_F(PrecisionFieldTest, PackedAngleInput)
{
    const double cases[][3] = {
        {12.3030, 0, 0.2183116},
        {12.75, 0, 0.2268928},
        {100, 1, kPi / 2},
        {-12.3030, 0, -0.2183116},
        {0, 0, 0},
        {0, 1, 0},
        {45.5960, 0, Rad(46)}, // 60 seconds carry into a minute, and on into a degree
        {45.3015, 0, Rad(45 + 30 / 60.0 + 15 / 3600.0)},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Ddmmss_Grad2Rad(c[0], static_cast<int>(c[1])), c[2], 1e-7) << c[0];
}

TEST_F(PrecisionFieldTest, HemisphereLetters)
{
    struct Case
    {
        const wchar_t* text;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {L"45\u00B012'O", L"45\u00B012'W"},
        {L"O45\u00B012'", L"W45\u00B012'"},
        {L"45\u00B012'W", L"45\u00B012'W"},
        {L"45\u00B012'o", L"45\u00B012'W"},
        {L"o", L"W"},
        {L"", L""},
        {L"N45\u00B012'", L"N45\u00B012'"},
    };
    for (const auto& c : cases)
    {
        String text(c.text);
        RepairLLStringForTranslationsCases(text);
        EXPECT_EQ(W(text), c.expected) << W(String(c.text));
    }
    String::SetDefaultResource(nullptr);
    String text(L"45\u00B012'O");
    RepairLLStringForTranslationsCases(text);
    EXPECT_EQ(W(text), L"45\u00B012'O");
}

// A stand-in edit box: its text and selection.
struct FakeEdit
{
    String text;
    unsigned start = 0, end = 0;
};
FakeEdit g_edit;

const EditBoxAccess kFakeAccess = {
    [](HWND, unsigned& start, unsigned& end)
    {
        start = g_edit.start;
        end = g_edit.end;
        return true;
    },
    [](HWND, const String& text)
    {
        g_edit.text = text;
        return true;
    },
    [](HWND, unsigned start, unsigned end)
    {
        g_edit.start = start;
        g_edit.end = end;
        return true;
    },
};

TEST_F(PrecisionFieldTest, LocaleSeparatorKeys)
{
    SetEditBoxAccess(&kFakeAccess);
    HWND edit = reinterpret_cast<HWND>(&g_edit);
    const String decimal(L","), thousands(L".");
    struct Case
    {
        const wchar_t* text;
        unsigned start, end;
        unsigned typed;
        int enabled;
        int result;
        const wchar_t* after;
        unsigned caret;
    };
    const Case cases[] = {
        {L"12", 2, 2, L',', 1, 1, L"12.", 3},
        {L"12", 2, 2, L'.', 1, 1, L"12,", 3},
        {L"12", 2, 2, L'5', 1, 0, L"12", 2},
        {L"12", 2, 2, L',', 0, 0, L"12", 2},
        {L"1234", 1, 3, L',', 1, 1, L"1.4", 2}, // replaces the selection
        {L"", 0, 0, L',', 1, 1, L".", 1},
        {L"12", 40, 90, L',', 1, 1, L"12.", 3}, // a selection beyond the text is kept inside it
        {L"12", 0, 0, 0, 1, 0, L"12", 0},
    };
    for (const auto& c : cases)
    {
        g_edit.text = c.text;
        g_edit.start = c.start;
        g_edit.end = c.end;
        String text(c.text);
        EXPECT_EQ(ProcessDecThoCharacters(edit, text, c.typed, decimal, thousands, c.enabled), c.result);
        EXPECT_EQ(W(g_edit.text), c.after) << W(String(c.text));
        if (c.result == 1)
        {
            EXPECT_EQ(W(text), c.after);
            EXPECT_EQ(g_edit.start, c.caret);
            EXPECT_EQ(g_edit.end, c.caret);
        }
    }
    String text(L"12");
    EXPECT_EQ(ProcessDecThoCharacters(nullptr, text, L',', decimal, thousands, 1), 0);
    SetEditBoxAccess(nullptr);
    EXPECT_EQ(ProcessDecThoCharacters(edit, text, L',', decimal, thousands, 1), 0);
}
} // namespace
