#include "core/entry/AngleReaders.h"

#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace
{
constexpr double kPi = 3.141592653589793;
constexpr double kDeg = kPi / 180.0;

struct Outcome
{
    int result = 0;
    std::wstring working;
    std::wstring errorText;
    int errorStart = 0;
    int errorLength = 0;
    int quadrant = 0;
    int bearings = 0;
};

Outcome Bearing(const std::wstring& typed, int unit, int pass, int reference = 1, int kind = 0)
{
    Outcome o;
    o.working = entry::Upper(typed);
    o.result = entry::ConvertBearingTerms(entry::Upper(typed), typed, o.working, o.errorStart, o.errorLength,
                                          o.errorText, unit, pass, reference, &o.quadrant, o.bearings, kind);
    return o;
}

Outcome Angle(const std::wstring& typed, int unit, int kind = 0)
{
    Outcome o;
    o.working = entry::Upper(typed);
    o.result = entry::ConvertAngleTerms(entry::Upper(typed), typed, o.working, o.errorStart, o.errorLength,
                                        o.errorText, unit, kind);
    return o;
}

// The value of a text that is one converted term, with an optional "-" in front.
double Value(const std::wstring& text)
{
    const std::size_t mark = text.find(L'<');
    EXPECT_NE(mark, std::wstring::npos) << std::string(text.begin(), text.end());
    if (mark == std::wstring::npos)
        return NAN;
    const double v = std::wcstod(text.c_str() + mark + 1, nullptr);
    return mark > 0 && text[mark - 1] == L'-' ? -v : v;
}
} // namespace

TEST(AngleReaders, FirstPassBearingsAzimuthsAndHemispheres)
{
    struct Case
    {
        const wchar_t* typed;
        int unit, reference, kind, result;
        double degrees; // NAN: the text stays as it was typed
        int quadrant;
    } cases[] = {
        {L"N45.3020E", 0, 1, 0, 0, 45 + 30 / 60.0 + 20 / 3600.0, 1},
        {L"S45W", 0, 1, 0, 0, 225, 3},
        {L"S45E", 0, 1, 0, 0, 135, 2},
        {L"N45W", 0, 1, 0, 0, 315, 4},
        {L"N45", 0, 1, 0, 0, 45, 1},
        {L"45E", 0, 1, 0, 1, NAN, 0},
        {L"N95E", 0, 1, 0, 2, NAN, 0},
        {L"N45.6E", 0, 1, 0, 2, NAN, 0},
        {L"S5.5E", 1, 1, 0, 0, 180 - 5.5 * 0.9, 2},
        {L"N45.3020E", 2, 1, 0, 0, 45 + 30 / 60.0 + 20 / 3600.0, 1}, // packed degrees, letters' quadrant
        {L"A90", 0, 0, 0, 0, 270, 0},
        {L"A90", 0, 1, 0, 0, 90, 0},
        {L"A400", 0, 1, 0, 3, NAN, 0},
        {L"45.3020S", 0, 1, 70, 0, -(45 + 30 / 60.0 + 20 / 3600.0), 0},
        {L"S45.3020", 0, 1, 70, 0, -(45 + 30 / 60.0 + 20 / 3600.0), 0},
        {L"95N", 0, 1, 70, 3, NAN, 0},
        {L"181W", 0, 1, 71, 3, NAN, 0},
        {L"179W", 0, 1, 71, 0, -179, 0},
        {L"45 30 20 N", 0, 1, 70, 0, 45 + 30 / 60.0 + 20 / 3600.0, 0},
        {L"45 30 5 N", 0, 1, 70, 0, 45 + 30 / 60.0 + 5 / 3600.0, 0},
    };
    for (const Case& c : cases)
    {
        const Outcome o = Bearing(c.typed, c.unit, 0, c.reference, c.kind);
        const std::string label(c.typed, c.typed + std::wcslen(c.typed));
        EXPECT_EQ(o.result, c.result) << label;
        if (c.result == 0 && !std::isnan(c.degrees))
            EXPECT_NEAR(Value(o.working), c.degrees * kDeg, 1e-12) << label;
        if (c.result != 0)
            EXPECT_EQ(o.working, entry::Upper(c.typed)) << label;
        if (c.quadrant != 0)
            EXPECT_EQ(o.quadrant, c.quadrant) << label;
    }
    const Outcome exact = Bearing(L"N45.3020E", 0, 0);
    EXPECT_EQ(exact.working.substr(0, 17), L"<0.79422177239364"); // 16 decimals
    EXPECT_EQ(exact.working.size(), 19u);
    EXPECT_EQ(exact.bearings, 1);
    EXPECT_EQ(Bearing(L"45.3020", 0, 0, 1, 70).working, L"45.3020"); // left for the angle reader
    EXPECT_EQ(Bearing(L"45DD", 0, 0).working, L"45DD");
}

TEST(AngleReaders, BearingPass)
{
    struct Case
    {
        const wchar_t* typed;
        int unit, result;
        double degrees;
        int quadrant;
    } cases[] = {
        {L"145.3020", 0, 0, 45 + 30 / 60.0 + 20 / 3600.0, 1},
        {L"345", 0, 0, 225, 3},
        {L"250", 0, 0, 130, 2},
        {L"50", 0, 0, 50, 0},
        {L"195", 0, 0, 195, 0},
        {L"500", 0, 3, NAN, 0},
        {L"145.7", 0, 2, NAN, 0},
        // Units without a quadrant digit: a plain term is an azimuth, never the -1 of no quadrant.
        {L"45", 4, 0, 45, 0},
        {L"0.5", 3, 0, 0.5 / kDeg, 0},
        {L"800", 5, 0, 45, 0},
        {L"3600", 2, 0, 1, 0},
    };
    for (const Case& c : cases)
    {
        const Outcome o = Bearing(c.typed, c.unit, 1);
        const std::string label(c.typed, c.typed + std::wcslen(c.typed));
        EXPECT_EQ(o.result, c.result) << label;
        if (c.result == 0)
        {
            EXPECT_NEAR(Value(o.working), c.degrees * kDeg, 1e-12) << label;
            EXPECT_GE(Value(o.working), 0.0) << label;
        }
        EXPECT_EQ(o.quadrant, c.quadrant) << label;
    }
    // A signed term in the bearing pass is an azimuth with the reference added.
    const Outcome signedTerm = Bearing(L"+10", 0, 1, 0);
    EXPECT_EQ(signedTerm.result, 0);
    EXPECT_NEAR(Value(signedTerm.working), 190 * kDeg, 1e-12);
    EXPECT_EQ(signedTerm.working[0], L'+');
}

TEST(AngleReaders, AngleTermsAndErrors)
{
    struct Case
    {
        const wchar_t* typed;
        int unit, kind, result;
        double radians;
    } cases[] = {
        {L"12D", 1, 0, 0, 12 * kDeg},
        {L"1.5R", 0, 0, 0, 1.5},
        {L"800MILS", 0, 0, 0, kPi / 4},
        {L"12.5", 2, 0, 0, 12.5 * kPi / 648000},
        {L"12.345", 2, 0, 0, (12 + 34 / 60.0 + 50 / 3600.0) * kDeg},
        {L"12", 2, 0, 0, 12 * kPi / 648000},
        {L"50", 1, 0, 0, kPi / 4},
        {L"-90", 4, 70, 0, -kPi / 2},
        {L"45.7", 0, 0, 2, 0},
        {L"400", 0, 0, 2, 0},
        {L"X", 0, 0, 1, 0},
        {L"", 0, 0, 0, 0},
        {L"1e999", 4, 0, 1, 0},
        {L"NAN", 4, 0, 1, 0},
        {L"INF", 4, 0, 1, 0},
        {L"5E-3", 4, 0, 0, 5e-3 * kDeg},
    };
    for (const Case& c : cases)
    {
        const Outcome o = Angle(c.typed, c.unit, c.kind);
        const std::string label(c.typed, c.typed + std::wcslen(c.typed));
        EXPECT_EQ(o.result, c.result) << label;
        if (c.result == 0 && *c.typed != 0)
            EXPECT_NEAR(Value(o.working), c.radians, 1e-12) << label;
    }
    const Outcome product = Angle(L"2*45", 4);
    EXPECT_EQ(product.result, 0);
    EXPECT_NE(product.working.find(L"*45"), std::wstring::npos);

    const Outcome span = Angle(L"10+45.7", 0);
    EXPECT_EQ(span.result, 2);
    EXPECT_EQ(span.errorText, L"45.7");
    EXPECT_EQ(span.errorStart, 3);
    EXPECT_EQ(span.errorLength, 4);
    EXPECT_EQ(span.working, L"10+45.7");

    const Outcome dangling = Angle(L"45+", 4);
    EXPECT_EQ(dangling.result, 1);
}

TEST(AngleReaders, BlanksLettersAndSuffixes)
{
    struct Case
    {
        const wchar_t* in;
        bool keep;
        const wchar_t* out;
    } blanks[] = {{L"5 1/2\"", true, L"5 1/2\""},
                  {L"5 1/2", true, L"51/2"},
                  {L"1 2 3", true, L"123"},
                  {L"12 ", true, L"12"},
                  {L"5 1/2\"", false, L"51/2\""}};
    for (const Case& c : blanks)
    {
        std::wstring text = c.in;
        entry::RemoveBlanks(text, c.keep);
        EXPECT_EQ(text, c.out);
    }
    std::wstring term = L"N5E";
    const int q = entry::TakeQuadrantLetters(term);
    entry::PackQuadrantBearingText(term, q, 0);
    EXPECT_EQ(term, L"105");
    term = L"S5.5E";
    entry::PackQuadrantBearingText(term = L"5.5", 2, 1);
    EXPECT_EQ(term, L"2005.5");
    std::wstring suffix;
    term = L"12 DD";
    EXPECT_EQ(entry::TakeAngleUnitSuffix(term, suffix), 4);
    EXPECT_EQ(term, L"12");
    EXPECT_EQ(suffix, L"DD");
    char spaced[256] = "45 30 20.5 N";
    int unit = -1;
    String s;
    EXPECT_EQ(SpacedDmsToPacked(spaced, unit, s), 1);
    EXPECT_STREQ(spaced, "45.30205");
    char notSpaced[256] = "45.3020";
    EXPECT_EQ(SpacedDmsToPacked(notSpaced, unit, s), 0);
    int quadrant = 9;
    EXPECT_EQ(QuadrantBearingToAzimuth(45, 4, 2, 0, &quadrant), -1.0);
    EXPECT_EQ(quadrant, 9);
}

TEST(AngleReaders, LongAndOddInputsStayInBounds)
{
    const std::wstring inputs[] = {std::wstring(10000, L'9'),
                                   std::wstring(10000, L'+'),
                                   L"\u00e9\u4e2d+\U0001F600",
                                   L"N" + std::wstring(5000, L'E'),
                                   L"--++**//",
                                   L"<",
                                   L"A",
                                   L"S"};
    for (const std::wstring& text : inputs)
    {
        for (int unit = 0; unit <= 5; ++unit)
        {
            const Outcome a = Angle(text, unit);
            const Outcome b = Bearing(text, unit, 0);
            const Outcome c = Bearing(text, unit, 1);
            EXPECT_GE(a.result, 0);
            EXPECT_GE(b.result, 0);
            EXPECT_GE(c.result, 0);
        }
    }
}
