#include "core/entry/ValueEntry.h"

#include "core/entry/AngleReaders.h"
#include "core/entry/DistanceTerms.h"
#include "core/entry/ExpressionStages.h"
#include "core/entry/PointReferences.h"
#include "core/entry/SlopeAndStation.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace
{
constexpr double kPi = 3.141592653589793;
constexpr double kDeg = kPi / 180.0;

std::string N(const std::wstring& w)
{
    return std::string(w.begin(), w.end());
}

class MapLookup : public PointLookup
{
public:
    void Add(const char* name, double e, double n, double z) { points_[name] = {e, n, z}; }
    int GetPoint(CrdPoint& point) override
    {
        const auto it = points_.find(point.GetNameChars());
        if (it == points_.end())
            return 0;
        point.SetCoordinates(it->second[0], it->second[1], it->second[2]);
        return 1;
    }

private:
    std::map<std::string, std::vector<double>> points_;
};

class RecordingReporter : public EntryErrorReporter
{
public:
    void ReportEntryError(int, void*, const String& message, const String&, int start, int end) override
    {
        ++calls;
        lastMessage.assign(message.c_str(), message.Length());
        lastStart = start;
        lastEnd = end;
    }
    int calls = 0;
    std::wstring lastMessage;
    int lastStart = 0;
    int lastEnd = 0;
};

MapLookup& Job()
{
    static MapLookup job = []
    {
        MapLookup j;
        j.Add("12", 0, 0, 100);
        j.Add("15", 100, 100, 110);
        j.Add("20", 100, 0, 90);
        j.Add("13", 0, 0, 50);
        j.Add("1", 10, 10, 0);
        j.Add("5", 10, 20, 0);
        return j;
    }();
    return job;
}
} // namespace

TEST(DistanceTerms, UnitTermsConvertToTheFieldUnit)
{
    struct Case
    {
        const wchar_t* term;
        int field;
        double expected;
    } cases[] = {
        {L"2CH50LI", 30, 165.0},
        {L"12C", 30, 792.0},
        {L"33L", 30, 21.78},
        {L"10M", 30, 32.80833333333333},
        {L"10IFT", 32, 3.0480000000001146},
        {L"5I", 31, 5.0},
        {L"5MI", 30, 26400.0},
        {L"5F", 30, 5.0},
        {L"5'", 30, 5.0},
        {L"6\"", 30, 0.5},
        {L"5", 32, 5.0},
        {L"XM", 30, 0.0},
        // The nautical mile is 1852 m exactly, in every field unit.
        {L"1NM", 32, 1852.0},
        {L"1NM", 30, 1852.0 * 3937.0 / 1200.0},
        {L"1852M", 38, 1.0},
        {L"6076.115485564304IFT", 38, 1.0},
        {L"1YD", 32, 0.9144018288036576},
    };
    for (const Case& c : cases)
    {
        std::wstring term = c.term;
        const double v = entry::ConvertTermToFieldUnit(term, c.field, 1.0);
        EXPECT_NEAR(v, c.expected, std::fabs(c.expected) * 1e-12 + 1e-12) << N(c.term) << " in " << c.field;
    }
    std::wstring term = L"10M";
    entry::ConvertTermToFieldUnit(term, 30, 1.0);
    EXPECT_EQ(term, L"32.8083333333333300");

    std::wstring strip = L"M";
    entry::StripUnitSuffix(strip);
    EXPECT_EQ(strip, L"M");
    strip = L"5MG";
    entry::StripUnitSuffix(strip);
    EXPECT_EQ(strip, L"5M");
    std::wstring read = L"5MG";
    int ground = 0;
    EXPECT_EQ(entry::ReadUnitSuffix(read, &ground, nullptr), DistanceUnit::Meter);
    EXPECT_EQ(ground, 1);
}

// Factors against GNU units (tests/data/units-lengths.txt, made with `units -t -d 15`).
TEST(DistanceTerms, FactorsAgreeWithGnuUnits)
{
    std::ifstream in(ZYVANT_TEST_DATA "/units-lengths.txt");
    ASSERT_TRUE(in.good());
    std::map<std::string, double> reference;
    std::string line;
    while (std::getline(in, line))
    {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words(line);
        std::string from, to;
        double value = 0;
        words >> from >> to >> value;
        reference[from + ">" + to] = value;
    }
    struct Case
    {
        const wchar_t* term;
        int field;
        const char* key;
        double scale;
    } cases[] = {
        {L"1FT", 32, "surveyfoot>m", 1},
        {L"1M", 30, "m>surveyfoot", 1},
        {L"1IFT", 32, "ft>m", 1},
        {L"1M", 31, "m>ft", 1},
        {L"1IN", 34, "surveyinch>cm", 1},
        {L"1CH", 30, "surveychain>surveyfoot", 1},
        {L"1LI", 30, "surveylink>surveyfoot", 1},
        {L"1NM", 32, "nmi>m", 1},
        {L"1NM", 30, "nmi>surveyfoot", 1},
        {L"1MI", 30, "surveymile>surveyfoot", 1},
        {L"1M", 39, "m>yd", 1},
        {L"1KM", 32, "km>m", 1},
        {L"1MM", 32, "mm>m", 1},
        {L"1CM", 32, "cm>m", 1},
        {L"1DM", 32, "dm>m", 1},
    };
    for (const Case& c : cases)
    {
        ASSERT_TRUE(reference.count(c.key)) << c.key;
        std::wstring term = c.term;
        const double v = entry::ConvertTermToFieldUnit(term, c.field, 1.0);
        // The program's factors carry 13 significant digits.
        EXPECT_NEAR(v, reference[c.key] * c.scale, reference[c.key] * 1e-12) << c.key;
    }
}

TEST(DistanceTerms, FeetAndInches)
{
    struct Case
    {
        const wchar_t* term;
        bool fraction;
        int option, result;
        double feet; // NAN: unchanged
    } cases[] = {
        {L"5'6 1/2\"", true, 0, 1, 5.5416666666666670},
        {L"5'3/4\"", true, 0, 1, 5.0625},
        {L"5'5/4\"", true, 0, 0, NAN},
        {L"5'6\"", false, 0, 1, 5.5},
        {L"5'X\"", false, 0, 0, NAN},
        {L"5", false, 2, 1, 5.0},
        {L"5'6", false, 2, 1, 5.5},
        {L"'6", false, 2, 1, 0.5},
        {L"5.1234567890123456", false, 2, 0, NAN},
        {L"5.6.1.2", false, 0, 1, 5 + 6.5 / 12},
        {L"5.6.", false, 0, 1, 5.5},
        {L"5.6.8", false, 0, 1, 5 + 0.75 / 12},
        {L"5.6.3", false, 0, 0, NAN},
        {L".6.1.2", false, 0, 1, 6.5 / 12},
        {L"5.6.1.08", false, 0, 0, NAN},
    };
    for (const Case& c : cases)
    {
        std::wstring term = c.term;
        EXPECT_EQ(entry::NormalizeFeetInchTerm(term, c.fraction, c.option, 30), c.result) << N(c.term);
        if (std::isnan(c.feet))
            EXPECT_EQ(term, c.term) << N(c.term);
        else
            EXPECT_NEAR(std::wcstod(term.c_str(), nullptr), c.feet, 1e-12) << N(c.term);
    }
}

TEST(ExpressionStages, SumsFactorsAndPacking)
{
    struct Sum
    {
        const wchar_t* text;
        double value;
    } sums[] = {{L"-5+3", -2}, {L"5--3", 2}, {L"10+", 10}, {L"", 0}, {L"5E-3", 0.005}, {L"1+2.5E+2", 251}};
    for (const Sum& s : sums)
        EXPECT_DOUBLE_EQ(entry::SumSignedTerms(s.text, false, 0), s.value) << N(s.text);

    struct Factor
    {
        const wchar_t* text;
        int result;
        const wchar_t* offending;
    } factors[] = {{L"12*3", 0, L""},
                   {L"12*X", 1, L"X"},
                   {L"12/3A", 2, L"3A"},
                   {L"12*<0.5", 0, L""},
                   {L"12*5E-3", 0, L""}};
    for (const Factor& f : factors)
    {
        int start = -1, length = -1;
        std::wstring offending;
        EXPECT_EQ(entry::CheckFactorTerms(f.text, f.text, f.text, start, length, offending, false), f.result)
            << N(f.text);
        EXPECT_EQ(offending, f.offending) << N(f.text);
    }
    int start = 0, length = 0;
    std::wstring offending;
    entry::CheckFactorTerms(L"12*X", L"12*x", L"12*X", start, length, offending, false);
    EXPECT_EQ(start, 3);
    EXPECT_EQ(length, 1);
    EXPECT_EQ(offending, L"x");

    struct Pack
    {
        std::wstring in, out;
    } packs[] = {{L"12\u00b03'4.5\"", L"12.03045"},
                 {L"12\u00b030'", L"12.30"},
                 {L"12\u00b05'", L"12.05"},
                 {L"30'15\"", L"3015"},
                 {L"10\u00b015'+<0.5", L"10.15+<0.5"}};
    for (const Pack& p : packs)
    {
        std::wstring text = p.in;
        entry::PackDmsTerms(text);
        EXPECT_EQ(text, p.out) << N(p.out);
    }
    std::wstring mark = L"12.03'04.5";
    entry::RemoveMarkChar(mark, L'.', 1);
    EXPECT_EQ(mark, L"12.03'045");
    mark = L"12.5";
    entry::RemoveMarkChar(mark, L'.', 1);
    EXPECT_EQ(mark, L"12.5");
}

TEST(ExpressionStages, DistancePasses)
{
    struct Case
    {
        const wchar_t* text;
        int mode, result;
    } cases[] = {{L"12.5+3FT-2CH", 0, 0}, {L"12.5+3FT-2CH", 1, 1}, {L"12.5+3FT-2CH", 2, 1},
                 {L"1E+1234", 0, 1},      {L"2.5", 1, 1},          {L"2.5", 2, 0},
                 {L"5'6 1/2\"", 0, 0}};
    for (const Case& c : cases)
    {
        std::wstring text = c.text;
        int start = 0, length = 0;
        std::wstring bad;
        EXPECT_EQ(entry::NormalizeDistanceTerms(c.text, c.text, text, start, length, bad, 0, c.mode, 30),
                  c.result)
            << N(c.text) << " mode " << c.mode;
    }
    std::wstring text = L"1.5E+3";
    int start = 0, length = 0;
    std::wstring bad;
    entry::NormalizeDistanceTerms(text, text, text, start, length, bad, 0, 0, 30);
    EXPECT_EQ(text, L"1500.0000000000000000");
    text = L"12.5+3FT-2CH";
    entry::NormalizeDistanceTerms(text, text, text, start, length, bad, 0, 2, 30);
    EXPECT_EQ(bad, L"3FT");
    EXPECT_EQ(start, 5);

    std::wstring q = L"10/0";
    EXPECT_EQ(entry::ApplyProductsOrQuotients(L"10/0", q, start, length, false, false, 0), 1);
    EXPECT_EQ(start, 3);
    EXPECT_EQ(length, 1);
    q = L"10/4*2";
    EXPECT_EQ(entry::ApplyProductsOrQuotients(q, q, start, length, false, false, 0), 0);
    EXPECT_EQ(q, L"2.5000000000000000*2");
    entry::ApplyProductsOrQuotients(q, q, start, length, true, false, 0);
    EXPECT_EQ(q, L"5.0000000000000000");
    q = L"2*5E-3+1";
    entry::ApplyProductsOrQuotients(q, q, start, length, true, false, 0);
    EXPECT_DOUBLE_EQ(entry::SumSignedTerms(q, false, 0), 1.01);

    double angle = 0;
    EXPECT_TRUE(entry::AngleBetweenDirections(L"1-2", angle));
    EXPECT_DOUBLE_EQ(angle, 1.0);
    EXPECT_TRUE(entry::AngleBetweenDirections(L"2-1", angle));
    EXPECT_DOUBLE_EQ(angle, 2 * kPi - 1);
    EXPECT_TRUE(entry::AngleBetweenDirections(L"2+1", angle));
    EXPECT_DOUBLE_EQ(angle, 1.0);
    EXPECT_FALSE(entry::AngleBetweenDirections(L"1+2-3", angle));
}

TEST(SlopeAndStation, Slopes)
{
    struct Case
    {
        const wchar_t* text;
        int kind, unit, result;
        double angle;
    } cases[] = {
        {L"5", 41, 0, 0, std::atan(0.05)},
        {L"5%", 40, 0, 0, std::atan(0.05)},
        {L"-5", 41, 0, 0, -std::atan(0.05)},
        {L"0", 41, 0, 0, 0},
        {L"0%", 41, 0, 0, 0},
        {L"2", 40, 0, 0, std::atan(0.5)},
        {L"2:1", 40, 0, 0, std::atan(0.5)},
        {L"4/2", 40, 0, 0, std::atan(0.5)},
        {L"1:0", 40, 0, 4, 0},
        {L"0", 40, 0, 0, 0},
        {L"1:2", 40, 0, 0, std::atan(2.0)},
        {L"A:1", 40, 0, 5, 0},
        {L"A:2", 40, 0, 4, 0},
        {L"2+3", 40, 0, 2, 0},
        {L"2-3", 40, 0, 3, 0},
        {L"+5", 41, 0, 0, std::atan(0.05)},
        {L"-<0.1", 40, 0, 0, -0.1},
        {L"<0.1", 40, 0, 0, 0.1},
        {L"10.3", 42, 0, 0, 10.5 * kDeg},
        {L"10.7", 42, 0, 7, 0},
        {L"ABC", 42, 0, 6, 0},
        {L"10\u00b0", 41, 0, 0, 10 * kDeg},
        {L"%", 41, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        std::wstring text = c.text;
        double angle = -99;
        int start = -1, length = -1;
        EXPECT_EQ(entry::SlopeTextToAngle(text, c.kind, angle, start, length, c.unit), c.result) << N(c.text);
        if (c.result == 0)
            EXPECT_NEAR(angle, c.angle, 1e-12) << N(c.text);
        else
        {
            EXPECT_EQ(text, c.text);
            EXPECT_EQ(start, 0);
            EXPECT_EQ(length, static_cast<int>(std::wcslen(c.text)));
        }
    }
}

TEST(SlopeAndStation, StationPlusSigns)
{
    struct Case
    {
        const wchar_t* in;
        int kind, unit;
        const wchar_t* out;
    } cases[] = {
        {L"12+34", 50, 0, L"1234"},
        {L"12+34.56", 50, 0, L"1234.56"},
        {L"+34", 50, 0, L"34"},
        {L"1+23", 50, 0, L"123"},
        {L"12+345", 50, 0, L"12+345"},
        {L"12+3", 50, 0, L"12+3"},
        {L"12+34.56-1+00", 50, 0, L"1234.56-100"},
        {L"12+34+56+78", 50, 0, L"1234+5678"},
        {L"12+34,5", 50, 0, L"12+34,5"},
        {L"12+34A", 50, 0, L"12+34A"},
        {L"12+34.5.6", 50, 0, L"12+34.5.6"},
        {L"1+234.5", 51, 0, L"1234.5"},
        {L"12+34", 51, 0, L"12+34"},
        {L"10+000*2", 51, 0, L"10000*2"},
        {L"12+34", 52, 0, L"12+34"},
        {L"12+34", -1, 0, L"12+34"},
        {L"12+34'6\"", 50, 2, L"1234'6\""},
    };
    for (const Case& c : cases)
    {
        std::wstring text = c.in;
        entry::FoldStationPlusSigns(text, c.kind, c.unit);
        EXPECT_EQ(text, c.out) << N(c.in) << " kind " << c.kind;
    }
}

TEST(PointReferences, SubstitutesAndReportsMissingPoints)
{
    MapLookup& job = Job();
    struct Case
    {
        const wchar_t* text;
        int kind, reference, mode, suffixMode, result;
        double value;
        const wchar_t* offending;
    } cases[] = {
        {L"12,15", 0, 1, 0, 0, 0, 45 * kDeg, L""},
        {L"12,15", 0, 0, 0, 0, 0, 225 * kDeg, L""},
        {L"12,15,20", 0, 1, 0, 0, 0, 315 * kDeg, L""},
        {L"12,12,20", 0, 1, 0, 0, 0, 0, L""},
        {L"12,15", 2, 1, 0, 1, 0, std::sqrt(20000.0), L""},
        {L"12,", 2, 1, 1, 1, 0, 100, L""},
        {L"12,15", 2, 1, 1, 1, 0, 100, L""},
        {L"12,99", 0, 1, 0, 0, 4, 0, L"99"},
        {L"99,12", 0, 1, 0, 0, 2, 0, L"99"},
        {L",12", 0, 1, 0, 0, 1, 0, L""},
        {L"12,", 0, 1, 0, 0, 3, 0, L""},
        {L"12,15,", 0, 1, 0, 0, 5, 0, L""},
        {L"12,15,98", 0, 1, 0, 0, 6, 0, L"98"},
        {L"12,13", 3, 1, 0, 0, 7, 0, L"12,13"},
        {L"1,5", 2, 1, 0, 1, 0, 10, L""}, // a comma names points, never a decimal comma
    };
    for (const Case& c : cases)
    {
        std::wstring text = c.text;
        int start = -1, length = -1, hint = 5;
        std::wstring offending;
        const int r = entry::SubstitutePointReferences(text, start, length, offending, &job, nullptr,
                                                       c.reference, c.kind, 1, c.mode, c.suffixMode, &hint);
        EXPECT_EQ(r, c.result) << N(c.text);
        EXPECT_EQ(offending, c.offending) << N(c.text);
        if (r == 0)
        {
            const std::size_t mark = text.find(L'<');
            const double v = std::wcstod(text.c_str() + (mark == std::wstring::npos ? 0 : mark + 1), nullptr);
            EXPECT_NEAR(v, c.value, 1e-12) << N(c.text);
        }
        else
            EXPECT_EQ(text, c.text);
    }
    std::wstring text = L"10+12,15*2";
    int start = 0, length = 0;
    std::wstring offending;
    ASSERT_EQ(entry::SubstitutePointReferences(text, start, length, offending, &job, nullptr, 1, 0, 0, 0, 0,
                                               nullptr),
              0);
    EXPECT_EQ(text.substr(0, 4), L"10+<");
    EXPECT_EQ(text.substr(text.size() - 2), L"*2");
    text = L"12,15M";
    ASSERT_EQ(entry::SubstitutePointReferences(text, start, length, offending, &job, nullptr, 1, 2, 0, 0, 1,
                                               nullptr),
              0);
    EXPECT_EQ(text.back(), L'M');
    text = L"12,15";
    EXPECT_EQ(entry::SubstitutePointReferences(text, start, length, offending, nullptr, nullptr, 1, 0, 0, 0,
                                               0, nullptr),
              2);
}

TEST(ValueEntry, AngleFields)
{
    struct Case
    {
        const wchar_t* text;
        bool bearing;
        int unit, reference;
        double expected; // radians; the unset value for failures
    } cases[] = {
        {L"90", false, 4, 1, kPi / 2},
        {L"90", false, 4, 0, 3 * kPi / 2},
        {L"45.3020", false, 0, 1, (45 + 30 / 60.0 + 20 / 3600.0) * kDeg},
        {L"10\u00b030'", false, 0, 1, 10.5 * kDeg},
        {L"N45E", true, 0, 1, 45 * kDeg},
        {L"s45w", true, 0, 1, 225 * kDeg},
        {L"2*45", false, 4, 1, 90 * kDeg},
        {L"90/0", false, 4, 1, kEntryUnsetValue},
        {L"10+45.7", false, 0, 1, kEntryUnsetValue},
        {L"  ", false, 0, 1, kEntryUnsetValue},
        {L"-90", false, 4, 1, 270 * kDeg},
        {L"12,15", false, 4, 1, 45 * kDeg},
        {L"12,15", false, 4, 0, 45 * kDeg}, // written as a + π, then the field adds π again
        {L"N40E-N45E", true, 0, 1, 5 * kDeg},
    };
    for (const Case& c : cases)
    {
        RecordingReporter reporter;
        int flag = -1, flag2 = -1, hint = 0;
        const double v =
            ParseAngleEntry(nullptr, &reporter, String(c.text), &flag, c.bearing, &Job(), nullptr, 1, 1,
                            c.unit, c.reference, false, 0, &hint, 0, nullptr, 0, &flag2);
        if (c.expected == kEntryUnsetValue)
        {
            EXPECT_EQ(v, kEntryUnsetValue) << N(c.text);
            const bool blank = std::wstring(c.text).find_first_not_of(L' ') == std::wstring::npos;
            EXPECT_EQ(flag, blank ? 0 : 1) << N(c.text);
            EXPECT_EQ(reporter.calls, blank ? 0 : 1) << N(c.text);
        }
        else
        {
            EXPECT_NEAR(v, c.expected, 1e-12) << N(c.text);
            EXPECT_EQ(flag, 0) << N(c.text);
            EXPECT_EQ(flag2, 0) << N(c.text);
        }
    }
    RecordingReporter reporter;
    int flag = 0;
    ParseAngleEntry(nullptr, &reporter, String(L"10+45.7"), &flag, false, nullptr, nullptr, 1, 1, 0, 1, false,
                    0, nullptr, 0, nullptr, 0, nullptr);
    EXPECT_EQ(reporter.lastStart, 3);
    EXPECT_EQ(reporter.lastEnd, 7);
    EXPECT_NE(reporter.lastMessage.find(L"45.7"), std::wstring::npos);
    // Silent: no message, flags set.
    RecordingReporter quiet;
    EXPECT_EQ(ParseAngleEntry(nullptr, &quiet, String(L"xyz"), &flag, false, nullptr, nullptr, 1, 1, 0, 1,
                              true, 0, nullptr, 0, nullptr, 0, nullptr),
              kEntryUnsetValue);
    EXPECT_EQ(quiet.calls, 0);
    EXPECT_EQ(flag, 1);
    // Latitude: -0 is zero in the southern hemisphere.
    int hemisphere = 0;
    EXPECT_EQ(ParseAngleEntry(nullptr, nullptr, String(L"-0"), &flag, false, nullptr, nullptr, 1, 1, 4, 1,
                              true, 0, nullptr, 70, &hemisphere, 0, nullptr),
              0.0);
    EXPECT_EQ(hemisphere, 2);
    EXPECT_NEAR(ParseAngleEntry(nullptr, nullptr, String(L"45.3020S"), &flag, false, nullptr, nullptr, 1, 1,
                                0, 1, true, 0, nullptr, 70, &hemisphere, 0, nullptr),
                -(45 + 30 / 60.0 + 20 / 3600.0) * kDeg, 1e-12);
}

TEST(ValueEntry, VerticalSlopeAndDistanceFields)
{
    int flag = 0;
    EXPECT_NEAR(ParseVerticalAngleEntry(nullptr, nullptr, String(L"0"), &flag, nullptr, nullptr, 1, 4, 0,
                                        true, 0, nullptr),
                kPi / 2, 1e-15);
    EXPECT_EQ(ParseVerticalAngleEntry(nullptr, nullptr, String(L"0"), &flag, nullptr, nullptr, 1, 4, 1, true,
                                      0, nullptr),
              0.0);
    EXPECT_NEAR(
        ParseSlopeEntry(nullptr, nullptr, String(L"5%"), &flag, 40, true, 0, 1, 0, nullptr, nullptr, nullptr),
        std::atan(0.05), 1e-15);
    RecordingReporter reporter;
    EXPECT_EQ(ParseSlopeEntry(nullptr, &reporter, String(L"90"), &flag, 42, false, 0, 1, 4, nullptr, nullptr,
                              nullptr),
              kEntryUnsetValue);
    EXPECT_EQ(reporter.calls, 1);

    struct Case
    {
        const wchar_t* text;
        int type;
        bool station;
        int stationType;
        double expected;
    } cases[] = {
        {L"12.5+3FT-2CH", 30, false, 0, 12.5 + 3 - 132},
        {L"10M", 30, false, 0, 32.80833333333333},
        {L"5'6 1/2\"", 30, false, 0, 5.541666666666667},
        {L"10/4*2", 32, false, 0, 5.0},
        {L"1.5E+3", 32, false, 0, 1500},
        {L"5E-3+1", 32, false, 0, 1.005},
        {L"12+34.56+1+00", 30, true, 50, 1334.56},
        {L"12,15", 30, false, 0, std::sqrt(20000.0)},
        {L"7", 60, false, 0, 7},
        {L"7.5", 60, false, 0, kEntryUnsetValue},
        {L"10/0", 32, false, 0, kEntryUnsetValue},
        {L"3*X", 32, false, 0, kEntryUnsetValue},
        {L"1,99", 32, false, 0, kEntryUnsetValue},
    };
    for (const Case& c : cases)
    {
        const double v = ParseDistanceEntry(nullptr, nullptr, String(c.text), &flag, c.type, true, 0, 0,
                                            c.station, &Job(), nullptr, 0, 0, nullptr, c.stationType);
        if (c.expected == kEntryUnsetValue)
        {
            EXPECT_EQ(v, kEntryUnsetValue) << N(c.text);
            EXPECT_EQ(flag, 1) << N(c.text);
        }
        else
            EXPECT_NEAR(v, c.expected, 1e-9) << N(c.text);
    }
}

TEST(ValueEntry, HostileTextsFailCleanly)
{
    std::vector<std::wstring> texts = {std::wstring(10000, L'1'),
                                       std::wstring(10000, L','),
                                       std::wstring(5000, L'-') + L"5",
                                       L"1e308*1e308",
                                       L"NAN",
                                       L"inf",
                                       L"\u00e9\u4e2d\U0001F600",
                                       L"5/",
                                       L"*5",
                                       L"12,\u00e9\u00e9",
                                       L"1E99999"};
    for (const std::wstring& t : texts)
    {
        int flag = 0;
        const String text(t.c_str());
        const double values[] = {
            ParseAngleEntry(nullptr, nullptr, text, &flag, true, &Job(), nullptr, 1, 1, 0, 1, true, 0,
                            nullptr, 0, nullptr, 0, nullptr),
            ParseVerticalAngleEntry(nullptr, nullptr, text, &flag, &Job(), nullptr, 1, 0, 1, true, 0,
                                    nullptr),
            ParseSlopeEntry(nullptr, nullptr, text, &flag, 41, true, 0, 1, 0, &Job(), nullptr, nullptr),
            ParseDistanceEntry(nullptr, nullptr, text, &flag, 32, true, 0, 0, false, &Job(), nullptr, 1, 0,
                               nullptr, 0)};
        for (double v : values)
            EXPECT_TRUE(v == kEntryUnsetValue || std::isfinite(v)) << N(t.substr(0, 20));
    }
}

// Plain numbers take a direct reading; adding "+0" sends the same value through every stage.
TEST(ValueEntry, PlainAnglesReadTheSameDirectlyAndThroughTheStages)
{
    const wchar_t* texts[] = {L"45.3020", L"-45.3020", L" 90 ", L"359.5959", L"0",
                              L"12.5",    L"12.345",   L"5E-3", L"+10",      L"400",
                              L"45.7",    L"6.2",      L"-0",   L"1600",     L"7"};
    for (const wchar_t* t : texts)
        for (int unit = 0; unit <= 5; ++unit)
            for (int reference = 0; reference <= 3; ++reference)
            {
                int flag1 = -1, flag2 = -1, hint1 = 0, hint2 = 0;
                const double direct =
                    ParseAngleEntry(nullptr, nullptr, String(t), &flag1, false, nullptr, nullptr, 1, 1, unit,
                                    reference, true, 0, &hint1, 0, nullptr, 0, nullptr);
                const std::wstring staged = std::wstring(t) + L"+0";
                const double full =
                    ParseAngleEntry(nullptr, nullptr, String(staged.c_str()), &flag2, false, nullptr, nullptr,
                                    1, 1, unit, reference, true, 0, &hint2, 0, nullptr, 0, nullptr);
                const std::string label =
                    N(t) + " unit " + std::to_string(unit) + " ref " + std::to_string(reference);
                EXPECT_EQ(flag1, flag2) << label;
                EXPECT_EQ(hint1, hint2) << label;
                if (direct == kEntryUnsetValue || full == kEntryUnsetValue)
                    EXPECT_EQ(direct, full) << label;
                else
                    EXPECT_NEAR(std::remainder(direct - full, 2 * kPi), 0.0, 1e-12) << label;
            }
}

// The stages write converted terms as "%.16f" and read numbers back as the C library does; the
// faster readers and writers must give the very same texts and values, including the awkward ones.
TEST(EntryText, NumbersReadAndWrittenAsTheCLibraryDoes)
{
    const char* const texts[] = {"0",
                                 "-0",
                                 "+5",
                                 "5.",
                                 ".5",
                                 "-.25e-3",
                                 "1e",
                                 "1e+",
                                 "12abc",
                                 "  7.5",
                                 "\t-3",
                                 "0x1p3",
                                 "inf",
                                 "-nan",
                                 "Infinity",
                                 "1e400",
                                 "-1e400",
                                 "1e-400",
                                 "4.9e-324",
                                 ".",
                                 "-",
                                 "+-5",
                                 "- 5",
                                 "",
                                 "123456789012345678901234567890",
                                 "0.1000000000000000055511151231257827"};
    for (const char* text : texts)
    {
        const double expected = std::strtod(text, nullptr);
        const double got = entry::AtoF(text);
        if (std::isnan(expected))
            EXPECT_TRUE(std::isnan(got)) << text;
        else
        {
            EXPECT_EQ(got, expected) << text;
            EXPECT_EQ(std::signbit(got), std::signbit(expected)) << text;
        }
    }
    const double values[] = {0.0, -0.0, 1.0 / 3.0, -2.5e-17, 0.00000000000000005, 123456.789, 1e300, -1e300,
                             kPi, 1e-320, 4503599627370496.5, 0.1,
                             // ties at the 16th decimal go to the even digit
                             std::ldexp(1, -17), std::ldexp(3, -17), -std::ldexp(5, -17), 1048575.9999999999,
                             -1e-17};
    for (const double v : values)
    {
        char expected[400];
        std::snprintf(expected, sizeof expected, "%.16f", v);
        char got[400];
        const int n = entry::FixedText16(v, got, sizeof got);
        EXPECT_STREQ(got, expected) << v;
        EXPECT_EQ(n, static_cast<int>(std::strlen(expected)));
        EXPECT_EQ(N(entry::MarkedValue(v)), std::string("<") + expected);
    }
    // Many values of every magnitude a typed value reaches, including exact ties at the 16th decimal.
    std::mt19937_64 random(17);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    for (int i = 0; i < 20000; ++i)
    {
        const double v = i % 4 == 3 ? std::ldexp(std::round(unit(random) * 1e6), -(i % 60))
                                    : unit(random) * std::pow(10.0, (i % 27) - 20);
        char expected[400];
        std::snprintf(expected, sizeof expected, "%.16f", v);
        char got[400];
        entry::FixedText16(v, got, sizeof got);
        ASSERT_STREQ(got, expected) << i;
    }
    // Whole numbers at the edges of the 32-bit range.
    double value = 0.0;
    EXPECT_EQ(entry::NumberKind("2147483646", &value), 2);
    EXPECT_EQ(value, 2147483646.0);
    EXPECT_EQ(entry::NumberKind("2147483647", &value), 1);
    EXPECT_EQ(entry::NumberKind("-2147483647", &value), 2);
    EXPECT_EQ(value, -2147483647.0);
    EXPECT_EQ(entry::NumberKind("-2147483648", &value), 1);
    EXPECT_EQ(entry::NumberKind("+99999999999999999999999", &value), 1);
    EXPECT_EQ(value, 1e23);
}
