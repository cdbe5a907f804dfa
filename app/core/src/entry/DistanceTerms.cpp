#include "core/entry/DistanceTerms.h"

#include "core/entry/EntryText.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace
{
constexpr double kUsFootM = 0.3048006096012192;
constexpr double kMToUsFoot = 3.2808333333333333;
constexpr double kIntFootM = 0.30480000000001145;
constexpr double kMToIntFoot = 3.280839895013;
constexpr double kInchPerCm = 0.39370078740157477;
constexpr double kMilePerFoot = 0.0001893939393939394;
constexpr double kYardPerFoot = 0.3333333333333333;
constexpr double kNauticalPerM = 0.0005399568034557236;
constexpr double kYardPerM = 1.0936132983377078;
constexpr double kFootPerInch = entry::kFootPerInch;

enum class Family
{
    None,
    Foot,
    Metric,
    InternationalFoot
};

struct Suffix
{
    const wchar_t* text;
    DistanceUnit unit;
};

// Searched in this order against the end of a term.
const Suffix kSuffixes[] = {
    {L"IFT", DistanceUnit::InternationalFoot},
    {L"IN", DistanceUnit::Inch},
    {L"FT", DistanceUnit::UsFoot},
    {L"F", DistanceUnit::UsFoot},
    {L"CM", DistanceUnit::Centimeter},
    {L"DM", DistanceUnit::Decimeter},
    {L"CH", DistanceUnit::Chain},
    {L"C", DistanceUnit::Chain},
    {L"LI", DistanceUnit::Link},
    {L"L", DistanceUnit::Link},
    {L"KM", DistanceUnit::Kilometer},
    {L"NM", DistanceUnit::NauticalMile},
    {L"YD", DistanceUnit::Yard},
    {L"MI", DistanceUnit::Mile},
    {L"I", DistanceUnit::InternationalFoot},
    {L"MM", DistanceUnit::Millimeter},
    {L"M", DistanceUnit::Meter},
    {L"'", DistanceUnit::UsFoot},
    {L"\"", DistanceUnit::Inch},
};

bool EndsWith(const std::wstring& s, const wchar_t* suffix)
{
    // Suffixes are short literals: compared in place, without a length scan of the library.
    std::size_t n = 0;
    while (suffix[n] != L'\0')
        ++n;
    if (s.size() < n)
        return false;
    const wchar_t* tail = s.data() + (s.size() - n);
    for (std::size_t i = 0; i < n; ++i)
        if (tail[i] != suffix[i])
            return false;
    return true;
}

bool ReadsAsNumber(std::wstring_view text, double* value, bool wholeOnly = false)
{
    // Plain ASCII parts of a term (the usual case) are read in place; others through the term's
    // 8-bit conversion.
    char buffer[256];
    std::size_t i = 0;
    for (; i < text.size() && i < 255; ++i)
    {
        const wchar_t c = text[i];
        if (c <= 0 || c >= 0x80)
            break;
        buffer[i] = static_cast<char>(c);
    }
    if (i == text.size() || i == 255)
        buffer[i] = '\0';
    else
        entry::TermToChars(std::wstring(text), buffer);
    const int kind = entry::NumberKind(buffer, value);
    return wholeOnly ? kind == 2 : (kind == 1 || kind == 2);
}

// The unit's family and its factor to the family's base (US survey foot or metre).
Family FamilyOf(DistanceUnit unit, double& factor)
{
    factor = 1.0;
    switch (unit)
    {
    case DistanceUnit::InternationalFoot:
        return Family::InternationalFoot;
    case DistanceUnit::Inch:
        factor = kFootPerInch;
        return Family::Foot;
    case DistanceUnit::UsFoot:
        return Family::Foot;
    case DistanceUnit::Centimeter:
        factor = 0.01;
        return Family::Metric;
    case DistanceUnit::Decimeter:
        factor = 0.1;
        return Family::Metric;
    case DistanceUnit::Chain:
        factor = 66.0;
        return Family::Foot;
    case DistanceUnit::Link:
        factor = 7.92 * kFootPerInch;
        return Family::Foot;
    case DistanceUnit::Kilometer:
        factor = 1000.0;
        return Family::Metric;
    // The international nautical mile is 1852 m exactly.
    case DistanceUnit::NauticalMile:
        factor = 1852.0;
        return Family::Metric;
    case DistanceUnit::Yard:
        factor = 3.0;
        return Family::Foot;
    case DistanceUnit::Mile:
        factor = 5280.0;
        return Family::Foot;
    case DistanceUnit::Millimeter:
        factor = 0.001;
        return Family::Metric;
    case DistanceUnit::Meter:
        return Family::Metric;
    default:
        return Family::None;
    }
}

double FromFootFamily(double v, int field)
{
    switch (field)
    {
    case 30:
        return v;
    case 31:
        return v * kUsFootM * kMToIntFoot;
    case 32:
        return v * kUsFootM;
    case 33:
        return v * 12.0;
    case 34:
        return v * 100.0 * kUsFootM;
    case 35:
        return v * kUsFootM * 0.001;
    case 36:
        return v * kMilePerFoot;
    case 37:
        return v * 1000.0 * kUsFootM;
    case 38:
        return v * kUsFootM * kNauticalPerM;
    case 39:
        return v * kYardPerFoot;
    default:
        return v;
    }
}

double FromMetric(double v, int field)
{
    switch (field)
    {
    case 30:
        return v * kMToUsFoot;
    case 31:
        return v * kMToIntFoot;
    case 32:
        return v;
    case 33:
        return v * 100.0 * kInchPerCm;
    case 34:
        return v * 100.0;
    case 35:
        return v * 0.001;
    case 36:
        return v * 100.0 * kInchPerCm * kFootPerInch * kMilePerFoot;
    case 37:
        return v * 1000.0;
    case 38:
        return v * kNauticalPerM;
    case 39:
        return v * kYardPerM;
    default:
        return v;
    }
}

double FromInternationalFoot(double v, int field)
{
    switch (field)
    {
    case 30:
        return v * kIntFootM * kMToUsFoot;
    case 31:
        return v;
    case 32:
        return v * kIntFootM;
    case 33:
        return v * 12.0;
    case 34:
        return v * 100.0 * kIntFootM;
    case 35:
        return v * kIntFootM * 0.001;
    case 36:
        return v * kMilePerFoot;
    case 37:
        return v * 1000.0 * kIntFootM;
    case 38:
        return v * kIntFootM * kNauticalPerM;
    case 39:
        return v * kYardPerFoot;
    default:
        return v;
    }
}

std::wstring W(const String& s)
{
    return std::wstring(s.c_str(), s.Length());
}
} // namespace

namespace entry
{

std::wstring FixedText(double value)
{
    char buffer[400];
    const int n = FixedText16(value, buffer, sizeof buffer);
    return std::wstring(buffer, buffer + n);
}

namespace
{
// text becomes "%.16f" of the value followed by tail, in the storage it already has.
void AssignFixedText(std::wstring& text, double value, const wchar_t* tail = L"")
{
    char buffer[400];
    const int n = FixedText16(value, buffer, sizeof buffer);
    text.assign(buffer, buffer + n);
    text += tail;
}
} // namespace

void StripUnitSuffix(std::wstring& text)
{
    static const wchar_t* const kStrip[] = {L"IFT", L"IN", L"FT", L"F",  L"CM", L"DM", L"CH",
                                            L"C",   L"LI", L"L",  L"KM", L"NM", L"YD", L"MI",
                                            L"I",   L"MM", L"M",  L"G",  L"'",  L"\""};
    for (const wchar_t* suffix : kStrip)
    {
        std::size_t n = 0;
        while (suffix[n] != L'\0')
            ++n;
        if (text.size() > n && EndsWith(text, suffix))
        {
            text.erase(text.size() - n);
            return;
        }
    }
}

bool ParseChainsAndLinks(const std::wstring& text, double& chains, double& links)
{
    chains = 0.0;
    links = 0.0;
    if (EndsWith(text, L"CH") || EndsWith(text, L"C"))
    {
        const std::wstring_view number =
            std::wstring_view(text).substr(0, text.size() - (EndsWith(text, L"CH") ? 2 : 1));
        return ReadsAsNumber(number, &chains);
    }
    if (EndsWith(text, L"LI") || EndsWith(text, L"L"))
    {
        const std::wstring_view rest =
            std::wstring_view(text).substr(0, text.size() - (EndsWith(text, L"LI") ? 2 : 1));
        std::size_t p = text.find(L"CH");
        std::size_t length = 2;
        if (p == std::wstring::npos)
        {
            p = text.find(L'C');
            length = 1;
        }
        if (p == std::wstring::npos)
            return ReadsAsNumber(rest, &links);
        if (p + length > rest.size())
            return false;
        return ReadsAsNumber(rest.substr(0, p), &chains) && ReadsAsNumber(rest.substr(p + length), &links);
    }
    return false;
}

DistanceUnit ReadUnitSuffix(std::wstring& text, int* groundMark, int* unitOut)
{
    if (unitOut != nullptr)
        *unitOut = -1;
    if (groundMark != nullptr)
        *groundMark = 0;
    double chains = 0.0;
    double links = 0.0;
    if (ParseChainsAndLinks(text, chains, links))
    {
        AssignFixedText(text, chains * 66.0 + links * 0.66);
        return DistanceUnit::UsFoot;
    }
    if (EndsWith(text, L"G"))
    {
        text.pop_back();
        if (groundMark != nullptr)
            *groundMark = 1;
    }
    for (const Suffix& s : kSuffixes)
        if (EndsWith(text, s.text))
        {
            std::size_t n = 0;
            while (s.text[n] != L'\0')
                ++n;
            text.erase(text.size() - n);
            if (unitOut != nullptr)
                *unitOut = static_cast<int>(s.unit);
            return s.unit;
        }
    return DistanceUnit::None;
}

double ConvertTermToFieldUnit(std::wstring& term, int fieldUnit, double groundFactor)
{
    const double value = TermValueInFieldUnit(term, fieldUnit, groundFactor);
    AssignFixedText(term, value);
    return value;
}

double TermValueInFieldUnit(const std::wstring& term, int fieldUnit, double groundFactor)
{
    std::wstring copy = Upper(term);
    int ground = 0;
    const DistanceUnit unit = ReadUnitSuffix(copy, &ground, nullptr);
    double value = UnitValueInFieldUnit(LeadingNumber(copy), unit, fieldUnit);
    if (ground != 0)
        value *= groundFactor;
    return value;
}

double UnitValueInFieldUnit(double value, DistanceUnit unit, int fieldUnit)
{
    if (unit != DistanceUnit::None && fieldUnit >= 30 && fieldUnit <= 39)
    {
        double factor = 1.0;
        const Family family = FamilyOf(unit, factor);
        const bool same = (unit == DistanceUnit::UsFoot && fieldUnit == 30) ||
                          (unit == DistanceUnit::InternationalFoot && fieldUnit == 31) ||
                          (unit == DistanceUnit::Meter && fieldUnit == 32);
        if (!same)
        {
            if (family == Family::Foot)
                value = FromFootFamily(
                    unit == DistanceUnit::Link ? value * 7.92 * kFootPerInch : value * factor, fieldUnit);
            else if (family == Family::Metric)
                value = FromMetric(value * factor, fieldUnit);
            else if (family == Family::InternationalFoot)
                value = FromInternationalFoot(value, fieldUnit);
        }
    }
    return value;
}

bool IsFractionDenominator(const std::wstring& text)
{
    static const wchar_t* const kDenominators[] = {L"2",   L"4",   L"8",   L"16",   L"32",   L"64",
                                                   L"128", L"256", L"512", L"1024", L"2048", L"4096"};
    for (const wchar_t* d : kDenominators)
        if (text == d)
            return true;
    return false;
}

namespace
{
int Marked(std::wstring& term)
{
    std::wstring t = term;
    if (t.empty())
        return 0;
    t.pop_back();
    double feet = 0.0;
    const std::size_t feetMark = t.find(L'\'');
    if (feetMark != std::wstring::npos)
    {
        if (!ReadsAsNumber(std::wstring_view(t).substr(0, feetMark), &feet))
            return 0;
        t.erase(0, feetMark + 1);
    }
    double denominator = 1.0;
    const bool fraction = t.find(L'/') != std::wstring::npos;
    if (fraction)
    {
        const std::size_t slash = t.rfind(L'/');
        if (!ReadsAsNumber(std::wstring_view(t).substr(slash + 1), &denominator) || denominator == 0.0)
            return 0;
        t.erase(slash);
    }
    double numerator = 0.0;
    const std::size_t blank = t.rfind(L' ');
    if (blank != std::wstring::npos)
    {
        if (!ReadsAsNumber(std::wstring_view(t).substr(blank + 1), &numerator))
            return 0;
        t.erase(blank);
    }
    double inches = 0.0;
    if (!(blank != std::wstring::npos && t.empty()) && !ReadsAsNumber(t, &inches))
        return 0;
    double total = 0.0;
    if (blank == std::wstring::npos)
    {
        if (fraction && inches > denominator)
            return 0;
        total = feet + inches / (denominator * 12.0);
    }
    else
        total = feet + inches * kFootPerInch + numerator / (denominator * 12.0);
    AssignFixedText(term, total, L"'");
    return 1;
}
} // namespace

int NormalizeFeetInchTerm(std::wstring& term, bool fractionTaken, int displayOption, int)
{
    bool marked = fractionTaken;
    if (!fractionTaken && displayOption == 2)
    {
        const std::size_t points = static_cast<std::size_t>(std::count(term.begin(), term.end(), L'.'));
        if (points == 0)
        {
            if (!term.empty() && term[0] == L'\'')
                term.insert(0, L"0");
            if (term.find(L'/') == std::wstring::npos)
            {
                if (term.find(L'"') == std::wstring::npos)
                    term += term.find(L'\'') == std::wstring::npos ? L"'0\"" : L"\"";
                marked = true;
            }
        }
        else if (points == 1)
        {
            if (term.size() - term.find(L'.') - 1 == 16)
                return 0;
            if (term.back() == L'.')
                term += L'.';
        }
    }
    if (marked)
        return Marked(term); // changes the term only when it reads it
    if (!term.empty() && term.back() == L'"')
    {
        const std::size_t feetMark = term.find(L'\'');
        double feet = 0.0;
        double inches = 0.0;
        if (feetMark != std::wstring::npos &&
            ReadsAsNumber(std::wstring_view(term).substr(0, feetMark), &feet) &&
            ReadsAsNumber(std::wstring_view(term).substr(feetMark + 1, term.size() - feetMark - 2), &inches))
        {
            AssignFixedText(term, feet + inches * kFootPerInch, L"'");
            return 1;
        }
    }
    if (std::count(term.begin(), term.end(), L'.') >= 2)
    {
        const std::size_t p1 = term.find(L'.');
        const std::size_t p2 = term.find(L'.', p1 + 1);
        const std::size_t p3 = term.find(L'.', p2 + 1);
        std::wstring feetText = term.substr(0, p1);
        if (feetText.empty())
            feetText = L"0";
        double feet = 0.0;
        double inches = 0.0;
        double numerator = 0.0;
        double denominator = 0.0;
        if (!ReadsAsNumber(feetText, &feet) ||
            !ReadsAsNumber(std::wstring_view(term).substr(p1 + 1, p2 - p1 - 1), &inches))
            return 0;
        if (p3 != std::wstring::npos)
        {
            if (!ReadsAsNumber(std::wstring_view(term).substr(p2 + 1, p3 - p2 - 1), &numerator))
                numerator = 0.0;
            const std::wstring d = term.substr(p3 + 1);
            if (d.empty() || !IsFractionDenominator(d))
                return 0;
            denominator = std::wcstod(d.c_str(), nullptr);
        }
        else
        {
            const std::wstring rest = term.substr(p2 + 1);
            if (!rest.empty())
            {
                if (!IsFractionDenominator(rest))
                    return 0;
                denominator = std::wcstod(rest.c_str(), nullptr);
                numerator = inches;
                inches = 0.0;
            }
        }
        double total = feet + inches * kFootPerInch;
        if (denominator != 0.0)
            total += numerator / (denominator * 12.0);
        AssignFixedText(term, total);
        return 1;
    }
    return 0;
}

} // namespace entry

void StripUnitSuffix(String& text)
{
    std::wstring w = W(text);
    entry::StripUnitSuffix(w);
    text = String(w.c_str());
}

bool ParseChainsAndLinks(const String& text, double& chains, double& links)
{
    return entry::ParseChainsAndLinks(W(text), chains, links);
}

DistanceUnit ReadUnitSuffix(String& text, int* groundMark, int* unitOut)
{
    std::wstring w = W(text);
    const DistanceUnit unit = entry::ReadUnitSuffix(w, groundMark, unitOut);
    text = String(w.c_str());
    return unit;
}

void ConvertTermToFieldUnit(String& term, int fieldUnit, double* out, double groundFactor)
{
    if (out != nullptr)
        *out = 9999999999.0;
    std::wstring w = W(term);
    const double value = entry::ConvertTermToFieldUnit(w, fieldUnit, groundFactor);
    term = String(w.c_str());
    if (out != nullptr)
        *out = value;
}

void MatchFractionDenominator(const String& text, String& result)
{
    result = entry::IsFractionDenominator(W(text)) ? text : String();
}

int NormalizeFeetInchTerm(String& term, bool fractionTaken, int displayOption, int fieldUnit)
{
    std::wstring w = W(term);
    const int r = entry::NormalizeFeetInchTerm(w, fractionTaken, displayOption, fieldUnit);
    term = String(w.c_str());
    return r;
}
