// The entry operations read the common shapes of typed values in one pass; the staged readings
// rewrite the text stage by stage. Over a large corpus of generated texts of every kind, in every
// unit system, both must give the very same value bits, flags, quadrant and error selection.
#include "core/entry/ValueEntry.h"

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace
{
class Points : public PointLookup
{
public:
    int GetPoint(CrdPoint& point) override
    {
        static const std::map<std::string, std::vector<double>> known = {
            {"1", {10, 10, 0}}, {"5", {10, 20, 0}}, {"12", {0, 0, 100}}, {"15", {100, 100, 110}}};
        const auto it = known.find(point.GetNameChars());
        if (it == known.end())
            return 0;
        point.SetCoordinates(it->second[0], it->second[1], it->second[2]);
        return 1;
    }
};

class Recorder : public EntryErrorReporter
{
public:
    void ReportEntryError(int, void*, const String& message, const String&, int start, int end) override
    {
        ++calls;
        text.assign(message.c_str(), message.Length());
        this->start = start;
        this->end = end;
    }
    int calls = 0;
    std::wstring text;
    int start = 0;
    int end = 0;
};

struct Outcome
{
    double value = 0.0;
    int flag = -7;
    int flag2 = -7;
    int hint = -7;
    int hemisphere = -7;
    Recorder reporter;
};

bool SameOutcome(const Outcome& a, const Outcome& b)
{
    return std::memcmp(&a.value, &b.value, sizeof a.value) == 0 && a.flag == b.flag && a.flag2 == b.flag2 &&
           a.hint == b.hint && a.hemisphere == b.hemisphere && a.reporter.calls == b.reporter.calls &&
           a.reporter.text == b.reporter.text && a.reporter.start == b.reporter.start &&
           a.reporter.end == b.reporter.end;
}

std::string Describe(const std::wstring& text, const Outcome& a, const Outcome& b)
{
    char line[256];
    std::snprintf(line, sizeof line,
                  " direct %.17g flags %d %d hint %d sel %d-%d / staged %.17g flags %d %d hint %d sel %d-%d",
                  a.value, a.flag, a.flag2, a.hint, a.reporter.start, a.reporter.end, b.value, b.flag,
                  b.flag2, b.hint, b.reporter.start, b.reporter.end);
    std::string narrow;
    for (const wchar_t c : text)
        narrow += c < 0x80 ? static_cast<char>(c) : '?';
    return "\"" + narrow + "\"" + line;
}

// Generated typed texts: mostly the common shapes (which the one-pass readers take), then each
// possibly disturbed so that near misses and errors are covered as well.
class Typist
{
public:
    explicit Typist(unsigned seed) : random_(seed) {}

    std::wstring Text()
    {
        std::wstring t;
        switch (Pick(11))
        {
        case 9: // expressions of angles in range in most units
        case 10:
        {
            const int terms = 1 + Pick(4);
            for (int i = 0; i < terms; ++i)
            {
                if (i > 0)
                    t += Of(L"+-*/");
                t += Pick(4) == 0 ? Digits(1 + Pick(2)) : Packed();
                if (Pick(5) == 0)
                    t += Of({L"D", L"DD", L"R", L"G", L"MILS", L"d", L"DMS"});
            }
            break;
        }
        case 0: // angle and distance expressions
        case 1:
        {
            const int terms = 1 + Pick(4);
            for (int i = 0; i < terms; ++i)
            {
                if (i > 0)
                    t += Of(L"+-*/");
                t += Number();
                if (Pick(3) == 0)
                    t += Suffix();
            }
            break;
        }
        case 2: // quadrant bearings
            t = std::wstring(1, Of(L"NSns")) + Number() + std::wstring(1, Of(L"EWew"));
            if (Pick(4) == 0)
                t += std::wstring(1, Of(L"+-")) + Of(L"NS") + Number() + Of(L"EW");
            break;
        case 3: // feet and inches
            t = Digits(1 + Pick(3)) + L"'" + Number();
            if (Pick(2) == 0)
                t += L" " + Digits(1 + Pick(2)) + L"/" +
                     Of({L"2", L"4", L"8", L"16", L"64", L"3", L"0", L"4096"});
            t += L"\"";
            break;
        case 4: // chains and links
            t = Number() + Of({L"CH", L"C", L"ch"}) + Number() + Of({L"LI", L"L", L"li"});
            if (Pick(2) == 0)
                t += std::wstring(1, Of(L"+-*/")) + Number() + Suffix();
            break;
        case 5: // stations
            t = Digits(1 + Pick(3)) + L"+" + Digits(2 + Pick(2)) +
                (Pick(2) ? L"." + Digits(1 + Pick(3)) : L"");
            if (Pick(3) == 0)
                t += std::wstring(1, Of(L"+-*/")) + Number() + (Pick(2) ? Suffix() : L"");
            break;
        case 6: // plain numbers, signs and exponents
            t = std::wstring(Pick(3) == 0 ? 1 : 0, Of(L"+-")) + Number();
            if (Pick(3) == 0)
                t += Of({L"E-3", L"e+2", L"E5", L"E"});
            break;
        case 7: // degrees, minutes and seconds, point references, angle markers
            t = Of({L"10\u00b030'15\"", L"12,15", L"1,5", L"A45", L"45.3020D", L"1.5R", L"45DD", L"100G",
                    L"1600MILS", L"12,15+10", L"90 30", L"45.3020S", L"N45.3020E-S10W", L"12.5+3FT-2CH"});
            break;
        default: // anything
        {
            const int n = Pick(12);
            for (int i = 0; i < n; ++i)
                t += Of(L"0123456789.+-*/ \t,'\"NSEWAFMCHLIGD%:\u00b0\u00e9");
            break;
        }
        }
        // Blanks around, lower case, or one character changed, dropped or doubled.
        switch (Pick(10))
        {
        case 0:
            t = Of({L" ", L"\t", L"  "}) + t + Of({L" ", L"", L"\t"});
            break;
        case 1:
            if (!t.empty())
                t[Pick(static_cast<int>(t.size()))] = Of(L"0.+-*/ E,'\"x");
            break;
        case 2:
            if (!t.empty())
                t.erase(Pick(static_cast<int>(t.size())), 1);
            break;
        case 3:
            if (!t.empty())
            {
                const std::size_t at = Pick(static_cast<int>(t.size()));
                t.insert(at, 1, t[at]);
            }
            break;
        default:
            break;
        }
        return t;
    }

    int Pick(int n) { return static_cast<int>(random_() % static_cast<unsigned>(n)); }

private:
    wchar_t Of(const wchar_t* chars) { return chars[Pick(static_cast<int>(std::wcslen(chars)))]; }
    std::wstring Of(std::initializer_list<const wchar_t*> words)
    {
        return *(words.begin() + Pick(static_cast<int>(words.size())));
    }
    std::wstring Digits(int n)
    {
        std::wstring d;
        for (int i = 0; i < n; ++i)
            d += static_cast<wchar_t>(L'0' + Pick(10));
        return d;
    }
    std::wstring Number()
    {
        switch (Pick(8))
        {
        case 0:
            return Digits(1 + Pick(3));
        case 1:
            return Digits(1 + Pick(3)) + L"." + Digits(1 + Pick(4));
        case 2: // packed degrees, minutes and seconds and quadrant-digit bearings
            return Digits(1 + Pick(3)) + L"." + std::to_wstring(Pick(60) + 100).substr(1) +
                   std::to_wstring(Pick(60) + 100).substr(1) + (Pick(2) ? Digits(Pick(3)) : L"");
        case 3:
            return Of(
                {L"0", L"0.0", L"90", L"180", L"270", L"360", L"400", L"45", L"100", L"6400", L"1296000"});
        case 4:
            return Digits(1 + Pick(20)) + L"." + Digits(1 + Pick(20));
        case 5:
            return L"0." + Digits(1 + Pick(17));
        case 6:
            return Of({L".5", L"5.", L"1.2.3", L"07", L"0.00001"});
        default:
            return Digits(1 + Pick(6));
        }
    }
    // Degrees below 90, minutes and seconds: in range in most angle units.
    std::wstring Packed()
    {
        return std::to_wstring(Pick(90)) + L"." + std::to_wstring(Pick(60) + 100).substr(1) +
               std::to_wstring(Pick(60) + 100).substr(1) + (Pick(2) ? Digits(Pick(3)) : L"");
    }
    std::wstring Suffix()
    {
        return Of({L"D",  L"DD", L"R", L"G",  L"MILS", L"IFT", L"IN", L"FT", L"F",  L"CM",
                   L"DM", L"CH", L"C", L"LI", L"L",    L"KM",  L"NM", L"YD", L"MI", L"I",
                   L"MM", L"M",  L"'", L"\"", L"FTG",  L"ft",  L"m",  L"X"});
    }

    std::mt19937 random_;
};
} // namespace

TEST(ValueEntryAgreement, AngleFieldsReadAsTheStagesReadThem)
{
    Points points;
    Typist typist(20261218);
    for (int n = 0; n < 12000; ++n)
    {
        const std::wstring typed = typist.Text();
        const String text(typed.c_str());
        for (int k = 0; k < 6; ++k)
        {
            const bool bearing = typist.Pick(2) == 0;
            const int unit = typist.Pick(7);
            const int reference = typist.Pick(4);
            const int latLong = typist.Pick(8) == 0 ? 70 + typist.Pick(2) : 0;
            const bool silent = typist.Pick(4) == 0;
            Outcome direct;
            Outcome staged;
            direct.value = ParseAngleEntry(nullptr, &direct.reporter, text, &direct.flag, bearing, &points,
                                           nullptr, 1, 1, unit, reference, silent, 0, &direct.hint, latLong,
                                           &direct.hemisphere, 1, &direct.flag2);
            staged.value = ParseAngleEntryStaged(nullptr, &staged.reporter, text, &staged.flag, bearing,
                                                 &points, nullptr, 1, 1, unit, reference, silent, 0,
                                                 &staged.hint, latLong, &staged.hemisphere, 1, &staged.flag2);
            ASSERT_TRUE(SameOutcome(direct, staged))
                << Describe(typed, direct, staged) << " bearing " << bearing << " unit " << unit << " ref "
                << reference << " latlong " << latLong;
        }
    }
}

TEST(ValueEntryAgreement, DistanceAndStationFieldsReadAsTheStagesReadThem)
{
    Points points;
    Typist typist(4051);
    const int types[] = {30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 60, 61, 0};
    for (int n = 0; n < 12000; ++n)
    {
        const std::wstring typed = typist.Text();
        const String text(typed.c_str());
        for (int k = 0; k < 6; ++k)
        {
            const int type = types[typist.Pick(13)];
            const bool station = typist.Pick(3) == 0;
            const int stationType = 50 + typist.Pick(3);
            const int unit = typist.Pick(3);
            const bool silent = typist.Pick(4) == 0;
            Outcome direct;
            Outcome staged;
            direct.value =
                ParseDistanceEntry(nullptr, &direct.reporter, text, &direct.flag, type, silent, 0, 0, station,
                                   &points, nullptr, 0, unit, &direct.flag2, stationType);
            staged.value =
                ParseDistanceEntryStaged(nullptr, &staged.reporter, text, &staged.flag, type, silent, 0, 0,
                                         station, &points, nullptr, 0, unit, &staged.flag2, stationType);
            ASSERT_TRUE(SameOutcome(direct, staged))
                << Describe(typed, direct, staged) << " type " << type << " station " << station << "/"
                << stationType << " unit " << unit;
        }
    }
}

// The shapes the one-pass readers take, in every unit system, with their expected values.
TEST(ValueEntryAgreement, CommonShapesInEveryUnitSystem)
{
    const wchar_t* angles[] = {L"90+12.3015*2", L"N45.3020E",       L"S12W",  L"s45w",   L"145.3020",
                               L"10/4*2",       L"359.5959-0.0001", L"1+2+3", L"90/3/2", L"2*3/4"};
    for (const wchar_t* typed : angles)
        for (int bearing = 0; bearing < 2; ++bearing)
            for (int unit = 0; unit <= 6; ++unit)
                for (int reference = 0; reference <= 3; ++reference)
                {
                    Outcome a;
                    Outcome b;
                    a.value = ParseAngleEntry(nullptr, &a.reporter, String(typed), &a.flag, bearing != 0,
                                              nullptr, nullptr, 1, 1, unit, reference, false, 0, &a.hint, 0,
                                              &a.hemisphere, 0, &a.flag2);
                    b.value = ParseAngleEntryStaged(nullptr, &b.reporter, String(typed), &b.flag,
                                                    bearing != 0, nullptr, nullptr, 1, 1, unit, reference,
                                                    false, 0, &b.hint, 0, &b.hemisphere, 0, &b.flag2);
                    EXPECT_TRUE(SameOutcome(a, b)) << Describe(typed, a, b) << " unit " << unit;
                }
    const wchar_t* distances[] = {
        L"5'6 1/2\"", L"5'6\"",   L"10.5+3FT-2CH", L"2CH50LI",       L"12+34.56",
        L"1+234.56",  L"12.5M*2", L"3IN/4",        L"10IFT-1YD+1MI", L"1KM+1NM+1MM+1CM+1DM",
        L"50L",       L"2C",      L"4*2CH",        L"10/0"};
    for (const wchar_t* typed : distances)
        for (int type = 29; type <= 40; ++type)
            for (int station = 0; station < 2; ++station)
            {
                Outcome a;
                Outcome b;
                a.value = ParseDistanceEntry(nullptr, &a.reporter, String(typed), &a.flag, type, false, 0, 0,
                                             station != 0, nullptr, nullptr, 0, 0, &a.flag2, 50);
                b.value = ParseDistanceEntryStaged(nullptr, &b.reporter, String(typed), &b.flag, type, false,
                                                   0, 0, station != 0, nullptr, nullptr, 0, 0, &b.flag2, 50);
                EXPECT_TRUE(SameOutcome(a, b)) << Describe(typed, a, b) << " type " << type;
            }
}
