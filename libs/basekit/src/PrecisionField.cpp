#include "FormatInternal.h"

#include <atomic>
#include <basekit/Format.h>
#include <basekit/PrecisionField.h>
#include <basekit/StringList.h>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <initializer_list>
#include <string>

namespace
{
constexpr double kUSFeetToMetres = 0.30480060960125016;
constexpr double kIntlFeetToMetres = 0.30480000000001145;
constexpr double kMetresToUSFeet = 3.280833333333;
constexpr double kMetresToIntlFeet = 3.280839895013;
constexpr double kMetresToInches = 0.39370078740157477; // per centimetre
constexpr double kFeetToMiles = 0.0001893939393939394;
constexpr double kMilesToNautical = 0.8689762419006479;
constexpr double kMetresToNautical = 0.0005399568034557236;
constexpr double kTwelfth = 0.08333333333333333;
constexpr double kTwoPi = 6.283185307179586;

// Texts of the language resource library.
constexpr unsigned kEastLetterText = 11349;
constexpr unsigned kWestLetterText = 11350;
constexpr unsigned kNorthLetterText = 11351;
constexpr unsigned kSouthLetterText = 11352;

// Largest decimals a length or angle text is written with; far beyond any field's needs and
// small enough that every formatted number stays short.
constexpr int kMaxTextDecimals = 30;
// Largest power of two used as the denominator of an inch fraction.
constexpr int kMaxFractionBits = 20;

std::atomic<const EditBoxAccess*> g_editBoxAccess{nullptr};

int ClampDecimals(int decimals, int limit)
{
    if (decimals < 0)
        return 0;
    return decimals > limit ? limit : decimals;
}

// Whole part of a non-negative double as a count, NaN as 0; beyond 1e15 (a length or angle far
// outside any survey) it is clamped so that inch and second sums cannot overflow.
long long WholeOf(double value)
{
    if (!(value > 0.0))
        return 0;
    if (value >= 1.0e15)
        return 1000000000000000LL;
    return static_cast<long long>(value);
}

std::string Narrow(const char* format, ...) __attribute__((format(printf, 1, 2)));

std::string Narrow(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text;
    if (n > 0)
    {
        text.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(text.data(), text.size(), format, args);
        text.resize(static_cast<size_t>(n));
    }
    va_end(args);
    return text;
}

// The user-interface text of a mark kind; 0 where the kind has a fixed text.
unsigned SuffixTextId(int kind)
{
    switch (kind)
    {
    case 1:
        return 1232;
    case 2:
        return 1231;
    case 3:
        return 9598;
    case 4:
        return 9599;
    case 5:
        return 9600;
    case 6:
        return 9601;
    case 7:
        return 9602;
    case 8:
        return 9877;
    case 9:
        return 10931;
    case 10:
        return 10932;
    case 11:
        return 11609;
    case 12:
        return 11610;
    case 13:
        return 11611;
    case 28:
    case 29:
    case 30:
        return 0;
    default:
        return 1230;
    }
}

// The mark kind for a display code and main unit, or -1 for none.
int LabelMarkKind(int c, int u)
{
    switch (c)
    {
    case 30:
        return 0;
    case 31:
        return 2;
    case 32:
        return 1;
    case 0:
    case 10:
        return u == 1 ? 1 : -1;
    case 1:
        return u == 0 ? 0 : (u == 2 ? 2 : -1);
    case 11:
        return u == 2 ? 2 : -1;
    case 3:
        return 6;
    case 4:
        return 5;
    case 5:
        return 4;
    case 6:
        return 7;
    case 7:
        return 8;
    case 8:
        return 9;
    case 9:
        return 10;
    case 12:
        return 11;
    case 13:
        return 12;
    case 14:
        return 13;
    default:
        return -1;
    }
}

bool EndsWith(const String& text, const wchar_t* end)
{
    const unsigned n = static_cast<unsigned>(std::wcslen(end));
    return text.Length() >= n && text.Right(n).IsSame(end);
}
} // namespace

enTypePrecisionEdit SetDistanceTypeSpecialControl(int unit)
{
    if (unit == 1)
        return TPE_DIST_METRES;
    if (unit == 2)
        return TPE_DIST_INTLFEET;
    return TPE_DIST_USFEET;
}

enTypePrecisionEdit SetStationTypeSpecialControl(int option)
{
    if (option == 1)
        return TPE_STATION_1;
    if (option == 2)
        return TPE_STATION_2;
    return TPE_STATION_0;
}

enTypePrecisionEdit SetSlopeTypeSpecialControl(int option)
{
    if (option == 0)
        return TPE_SLOPE_PERCENT;
    if (option == 1)
        return TPE_SLOPE_ANGLE;
    return TPE_SLOPE_RATIO;
}

enTypePrecisionEdit SetVerticalAngleTypeSpecialControl(int option)
{
    return option == 1 ? TPE_VERTICAL_ANGLE : TPE_ZENITH_ANGLE;
}

enTypePrecisionEdit SetHorizontalAngleTypeSpecialControl(int option)
{
    switch (option)
    {
    case 1:
        return TPE_AZIMUTH_SOUTH;
    case 2:
        return TPE_BEARING;
    case 4:
        return TPE_AZIMUTH_WEST;
    case 5:
        return TPE_AZIMUTH_EAST;
    default:
        return TPE_AZIMUTH_NORTH;
    }
}

int SetDistanceDisplayTypeSpecialControlWidth(int unit)
{
    return unit == 1 ? 4 : 3;
}

int SetDisplayUnitHelperOpt(int code)
{
    return (code >= 1 && code <= 9) || (code >= 12 && code <= 14) ? code : 0;
}

int IsAngleHorizontalTypeGeneric(enTypePrecisionEdit kind)
{
    return kind >= 10 && kind <= 14 ? 1 : 0;
}

int GetAngleHorizontalTypeGeneric(enTypePrecisionEdit kind)
{
    switch (kind)
    {
    case TPE_AZIMUTH_SOUTH:
        return 0;
    case TPE_AZIMUTH_WEST:
        return 2;
    case TPE_AZIMUTH_EAST:
        return 3;
    default:
        return 1;
    }
}

double BasicUnitConversion(int main_type, int code, double value)
{
    const bool feet = main_type == TPE_DIST_USFEET || main_type == TPE_DIST_INTLFEET;
    const bool metres = main_type == TPE_DIST_METRES;
    if (!feet && !metres)
        return value;
    const double footToMetre = main_type == TPE_DIST_USFEET ? kUSFeetToMetres : kIntlFeetToMetres;
    switch (code)
    {
    case 3: // inches
        return feet ? value * 12.0 : value * 100.0 * kMetresToInches;
    case 4: // centimetres
        return feet ? value * 100.0 * footToMetre : value * 100.0;
    case 5: // kilometres
        return feet ? value * footToMetre * 0.001 : value * 0.001;
    case 6: // statute miles
        return feet ? value * kFeetToMiles : value * 100.0 * kMetresToInches * kTwelfth * kFeetToMiles;
    case 7: // millimetres
        return feet ? value * 1000.0 * footToMetre : value * 1000.0;
    case 8: // nautical miles
        return feet ? value * kFeetToMiles * kMilesToNautical : value * kMetresToNautical;
    case 9: // yards
        return feet ? value * 0.3333333333333333 : value * 1.0936132983377078;
    case 12: // decimetres, for metres only
        return feet ? value : value * 10.0;
    case 13: // chains, for feet only
        return feet ? value * 0.015151515151515152 : value;
    case 14: // links, for feet only
        return feet ? value * 12.0 * 0.12626262626262627 : value;
    default:
        return value;
    }
}

double BasicUnitConversionToMainUnit(int main_type, int code, double value)
{
    const bool feet = main_type == TPE_DIST_USFEET || main_type == TPE_DIST_INTLFEET;
    const bool metres = main_type == TPE_DIST_METRES;
    if (!feet && !metres)
        return value;
    const double metreToFoot = main_type == TPE_DIST_USFEET ? kMetresToUSFeet : kMetresToIntlFeet;
    switch (code)
    {
    case 3:
        return feet ? value * kTwelfth : value * 2.54 * 0.01;
    case 4:
        return feet ? value * metreToFoot * 0.01 : value * 0.01;
    case 5:
        return feet ? value * metreToFoot * 1000.0 : value * 1000.0;
    case 6:
        return feet ? value * 5280.0 : value * 5280.0 * 12.0 * 2.54 * 0.01;
    case 7:
        return feet ? value * metreToFoot * 0.001 : value * 0.001;
    case 8:
        return feet ? value * 1.1507794480235425 * 5280.0 : value * 1852.0;
    case 9:
        return feet ? value * 3.0 : value * 0.9144;
    case 12:
        return feet ? value : value * 0.1;
    case 13:
        return feet ? value * 66.0 : value;
    case 14:
        return feet ? value * 7.92 * kTwelfth : value;
    default:
        return value;
    }
}

double FromPlineWidth(int unit, double width)
{
    return unit == 1 ? width * 100.0 : width * 12.0;
}

double ToPlineWidth(int unit, double width)
{
    return unit == 1 ? width * 0.01 : width * kTwelfth;
}

double ConvertValueFromMainUnits(double value, int from_unit, int to_unit)
{
    if (from_unit == 1)
        return Format::ConvertFromMetres(value, to_unit);
    if (from_unit == 2)
        return Format::ConvertFromIntlFeet(value, to_unit);
    return Format::ConvertFromUSFeet(value, to_unit);
}

double ProcessSavedXYZPoint(double value, int unit, int, int saved_unit, int valid)
{
    if (saved_unit == -1 || valid == -1 || saved_unit == unit)
        return value;
    return ConvertValueFromMainUnits(value, saved_unit, unit);
}

void ProcessReSavedXYZPoint(double& value, int unit, int, int saved_unit, int valid)
{
    if (saved_unit == -1 || valid == -1 || saved_unit == unit)
        return;
    value = ConvertValueFromMainUnits(value, unit, saved_unit);
}

void EliminateWrongDistanceStringOutput(char* text, int mode, String& out)
{
    if (text == nullptr)
    {
        out.Clear();
        return;
    }
    const char* shown = text;
    if (text[0] == '-' && text[1] != '\0')
    {
        const char* zeros = mode == 0 ? ".0" : "+.0";
        if (mode == 0 && std::strstr(text, "e+") != nullptr)
            zeros = "+.0e";
        else if (mode == 0 && std::strstr(text, "e-") != nullptr)
            zeros = "-.0e";
        if (text[1 + std::strspn(text + 1, zeros)] == '\0')
            shown = text + 1;
    }
    out = shown;
}

double GetRoundDseconds(int decimals, double value, int extended)
{
    static constexpr double kSteps[] = {1.0,  1e-1, 1e-2, 1e-3,  1e-4,  1e-5, 1e-6,
                                        1e-7, 1e-8, 1e-9, 1e-10, 1e-11, 1e-12};
    double step = 1.0;
    if (decimals >= 1 && decimals <= 8)
        step = kSteps[decimals];
    else if (decimals >= 9 && decimals <= 12)
        step = extended == 0 ? kSteps[decimals] : 1.0;
    double whole = 0.0;
    const double fraction = std::modf(value / step, &whole);
    if (fraction >= 0.5)
        whole += 1.0;
    const double rounded = whole * step;
    // The value goes through a short fixed-point text, so at most six decimals survive unless
    // seven or eight are asked for explicitly.
    const char* format = "%9.6f";
    if (extended != 0 && decimals == 8)
        format = "%9.8f";
    else if (extended != 0 && decimals == 7)
        format = "%9.7f";
    char text[400];
    std::snprintf(text, sizeof text, format, rounded);
    return std::atof(text);
}

int PreciseRoundValue(double value, int decimals, char* out, unsigned size)
{
    double whole = 0.0;
    const double fraction = std::modf(value, &whole);
    const double rounded = whole + GetRoundDseconds(decimals, fraction, 0);
    const std::string text = Narrow("%.*f", ClampDecimals(decimals, kMaxTextDecimals), rounded);
    if (out != nullptr && text.size() < size)
    {
        std::memcpy(out, text.c_str(), text.size() + 1);
        return 1;
    }
    if (out != nullptr && size != 0)
        out[0] = '\0';
    return 0;
}

void ConvertDst(int decimals, double value, int main_type, String& out, int code, int* negative_zero,
                double* exponent_above)
{
    if (negative_zero != nullptr)
        *negative_zero = 0;
    if (code != 2)
    {
        const double v = BasicUnitConversion(main_type, code, value);
        const int n = ClampDecimals(decimals, kMaxTextDecimals);
        std::string text =
            exponent_above != nullptr && v > *exponent_above ? Narrow("%.*e", n, v) : Narrow("%.*f", n, v);
        EliminateWrongDistanceStringOutput(text.data(), 0, out);
        return;
    }

    // Feet, inches and fractions of an inch with denominator 2^decimals.
    const bool inchesOnly = main_type == 33;
    if (inchesOnly)
        value *= kTwelfth;
    const bool negative = value < 0.0;
    value = Format::AbsOf(value);
    long long feet = WholeOf(value);
    const double restInches = (value - static_cast<double>(feet)) * 12.0;
    long long inches = WholeOf(restInches);
    const double q = restInches - static_cast<double>(inches);
    const int bits = ClampDecimals(decimals, kMaxFractionBits);
    double n = q;
    long long d = 1;
    for (int i = 0; i < bits; ++i)
    {
        n *= 2.0;
        d *= 2;
    }
    n = GetRoundDseconds(decimals, n, 0);
    long long numerator = n - std::floor(n) < 0.5 ? WholeOf(std::floor(n)) : WholeOf(std::ceil(n));
    std::string fraction;
    if (numerator != 0)
    {
        while (numerator % 2 == 0 && d % 2 == 0)
        {
            numerator /= 2;
            d /= 2;
        }
        if (numerator == 1 && d == 1)
        {
            if (++inches == 12)
            {
                inches = 0;
                ++feet;
            }
        }
        else
            fraction = Narrow(" %lld/%lld", numerator, d);
    }
    std::string main;
    if (!fraction.empty() || inches != 0)
        main = inchesOnly ? Narrow("%lld", feet * 12 + inches) : Narrow("%lld'%lld", feet, inches);
    else
        main = inchesOnly ? Narrow("%lld", feet * 12) : Narrow("%lld'", feet);
    bool shownNegative = negative;
    if (fraction.empty() && main.find_first_not_of("0'") == std::string::npos)
    {
        if (negative && negative_zero != nullptr)
            *negative_zero = 1;
        shownNegative = false;
    }
    if (inchesOnly && main == "0" && !fraction.empty())
    {
        main.clear();
        fraction.erase(0, 1);
    }
    std::string text = main;
    if (inches != 0 || !fraction.empty())
        text += fraction + "\"";
    else if (inchesOnly)
        text += "\"";
    if (shownNegative)
        text.insert(0, "-");
    out = text.c_str();
}

void Rad2DDMMSS(int decimals, double radians, String& out, int style)
{
    const bool negative = radians < 0.0;
    double a = Format::AbsOf(radians);
    if (a > 98765432.1)
        a = 0.0;
    a = Format::ReduceAngleForSurvey(a, kTwoPi, false);
    const int n = ClampDecimals(decimals, kMaxTextDecimals);

    const double degrees = a * 57.29577951308232;
    long long d = 0, m = 0;
    double s = 0.0;
    if (style == 0 || (style >= 2 && style <= 5))
    {
        d = WholeOf(degrees);
        const double minutes = (degrees - static_cast<double>(d)) * 60.0;
        m = WholeOf(minutes);
        s = GetRoundDseconds(decimals, (minutes - static_cast<double>(m)) * 60.0, 1);
        if (s == 60.0)
        {
            s = 0.0;
            if (++m == 60)
            {
                m = 0;
                ++d;
            }
        }
        if (d == 360)
            d = 0;
    }

    // Seconds' decimals are appended without the leading zero of their own text.
    auto secondsFraction = [&](std::string& text)
    {
        if (n > 0)
        {
            std::string part = Narrow("%.*f\"", n, s - std::floor(s));
            text.pop_back(); // the closing double quote
            text += part.substr(1);
        }
    };
    // A decimal text that reads as a full turn shows as zero.
    auto turnText = [&](double value, double turn)
    {
        std::string text = Narrow("%.*f", n + 4, value);
        if (std::atof(text.c_str()) == turn)
            text = Narrow("%.*f", n + 4, 0.0);
        return text;
    };

    std::string text;
    switch (style)
    {
    case 0:
        text = Narrow("%lld\xB0%02lld'%02lld\"", d, m, WholeOf(s));
        secondsFraction(text);
        break;
    case 2:
        text = Narrow("%lld\"", WholeOf(s) + m * 60 + d * 3600);
        secondsFraction(text);
        break;
    case 3:
        text = Narrow("%.*f", n, a);
        break;
    case 4:
        text = turnText(degrees, 360.0);
        break;
    case 5:
        text = turnText(degrees * 17.77777777777778, 6400.0);
        break;
    default:
        text = turnText(a * 63.66197723675814, 400.0);
        break;
    }
    if (negative)
        text.insert(0, "-");
    if (text.size() > 1 && text[0] == '-' && text.find_first_not_of("\"'.0\xB0", 1) == std::string::npos)
        text.erase(0, 1);

    if (CheckSpecialSupportedCodePages() != 0)
        MakeStringSafe(out, text.data());
    else
        out = text.c_str();
}

void ConvertSlp(int decimals, double angle, String& out, int style, int angle_style, int bare)
{
    const bool percent = style == ')';
    const bool ratio = style == '(';
    if (!percent && !ratio)
    {
        Rad2DDMMSS(decimals < 4 ? 0 : decimals - 4, angle, out, angle_style);
        return;
    }
    const double t = std::tan(angle);
    double value = 0.0;
    if (percent)
        value = t * 100.0;
    else if (t != 0.0)
        value = 1.0 / t;
    out.Printf(L"%.*lf", ClampDecimals(decimals, kMaxTextDecimals), value);
    if (bare == 0)
        out.Append(percent ? L"%" : L":1");
}

int TrimZerosAngleStringOk(String& text, int mode)
{
    const unsigned point = text.Find(L'.', 0);
    if (point == String::npos)
        return 0;
    String head = text.Left(point + 1);
    String tail = text.Mid(point + 1);
    String suffix;
    String mark;
    if (mode == 1)
    {
        if (EndsWith(tail, L"E") || EndsWith(tail, L"W"))
        {
            mark = tail.Right(1);
            tail.TruncateAt(tail.Length() - 1);
        }
    }
    else
    {
        for (const wchar_t* end : {L"'", L":1", L"%"})
        {
            if (EndsWith(tail, end))
            {
                suffix = end;
                tail.TruncateAt(tail.Length() - suffix.Length());
                break;
            }
        }
        const unsigned quote = tail.Find(L'"', 0);
        if (quote != String::npos)
        {
            mark = tail.Mid(quote);
            tail.TruncateAt(quote);
        }
    }
    while (!tail.IsEmpty() && tail[tail.Length() - 1] == L'0')
        tail.TruncateAt(tail.Length() - 1);
    if (tail.IsEmpty())
        head.TruncateAt(head.Length() - 1);
    String result = head + tail + suffix + mark;
    const bool changed = !result.IsSame(text);
    text = result;
    return changed ? 1 : 0;
}

int CountZerosFromValueString(const String& text)
{
    if (text.Find(L'.', 0) == String::npos)
        return 0;
    int count = 0;
    unsigned i = 0;
    for (; i < text.Length(); ++i)
    {
        const wchar_t c = text[i];
        if (c == L'.' && i > 0)
            continue;
        if (c != L'0')
            break;
        ++count;
    }
    return i == text.Length() ? 0 : count;
}

void GetStringSuffixUnits(String& out, units kind)
{
    const int k = kind;
    switch (k)
    {
    case 28:
        out = CheckSpecialSupportedCodePages() != 0 ? L'\u00BA' : L'\u00B0';
        return;
    case 29:
        out = L"%";
        return;
    case 30:
        out.Clear();
        return;
    default:
        out.LoadStringW(SuffixTextId(k));
        return;
    }
}

void AddUnitsToDistAndStaAsLabels(String& label, int unit, int code, int fallback, int forced_unit,
                                  int forced_code)
{
    const int u = forced_unit != -1 ? forced_unit : unit;
    const int c = forced_code != -1 ? forced_code : code;
    const int kind = LabelMarkKind(c, u);
    String mark;
    if (kind >= 0)
        GetStringSuffixUnits(mark, static_cast<units>(kind));
    if (!mark.IsEmpty())
    {
        label.Append(mark);
        return;
    }
    if (fallback != 0)
    {
        GetStringSuffixUnits(mark, static_cast<units>(unit == 2 ? 2 : (unit == 1 ? 1 : 0)));
        if (!mark.IsEmpty())
            label.Append(mark);
    }
}

double Ddmmss_Grad2Rad(double value, int grads)
{
    if (value == 0.0)
        return 0.0;
    if (grads != 0)
        return value * 0.015707963267948967;
    const bool negative = value < 0.0;
    const double a = Format::AbsOf(value);
    const double d = std::floor(a);
    const double mm = (a - d) * 100.0;
    double degrees = 0.0;
    if (mm >= 60.0)
        degrees = d + 1.0;
    else
    {
        double m = std::floor(mm);
        double s = (mm - m) * 100.0;
        if (s >= 60.0)
        {
            m += 1.0;
            s = 0.0;
        }
        degrees = (s * 0.016666666666666666 + m) * 0.016666666666666666 + d;
    }
    const double r = degrees * 0.017453292519943295;
    return negative ? -r : r;
}

void RepairLLStringForTranslationsCases(String& text)
{
    struct Pair
    {
        unsigned id;
        const wchar_t* letter;
    };
    static constexpr Pair kPairs[] = {
        {kEastLetterText, L"E"}, {kWestLetterText, L"W"}, {kNorthLetterText, L"N"}, {kSouthLetterText, L"S"}};
    String local[4];
    for (int i = 0; i < 4; ++i)
    {
        local[i].LoadStringW(kPairs[i].id);
        local[i].MakeUpper(false);
    }
    if (text.IsEmpty())
        return;

    auto replaceAt = [&](unsigned index, const wchar_t* letter)
    {
        if (text.Length() < 2)
            text = letter;
        else
            text[index] = letter[0];
    };

    String last(text[text.Length() - 1]);
    last.MakeUpper(false);
    for (int i = 0; i < 4; ++i)
    {
        if (local[i].IsEmpty() || !last.IsSame(local[i]))
            continue;
        if (!local[i].IsSame(kPairs[i].letter))
            replaceAt(text.Length() - 1, kPairs[i].letter);
        return;
    }

    String first(text[0u]);
    first.MakeUpper(false);
    for (int i = 0; i < 4; ++i)
    {
        if (local[i].IsEmpty() || !first.IsSame(local[i]))
            continue;
        if (!local[i].IsSame(kPairs[i].letter))
            replaceAt(0, kPairs[i].letter);
        return;
    }
}

void SetEditBoxAccess(const EditBoxAccess* access)
{
    g_editBoxAccess.store(access);
}

int ProcessDecThoCharacters(HWND edit, String& text, unsigned typed, const String& decimal_char,
                            const String& thousands_char, int enabled)
{
    const EditBoxAccess* access = g_editBoxAccess.load();
    if (enabled == 0 || edit == nullptr || typed == 0 || access == nullptr)
        return 0;
    const String c(static_cast<wchar_t>(typed));
    const wchar_t* replacement = nullptr;
    if (c.IsSame(decimal_char))
        replacement = L".";
    else if (c.IsSame(thousands_char))
        replacement = L",";
    else
        return 0;

    unsigned start = 0, end = 0;
    if (access->GetSelection == nullptr || !access->GetSelection(edit, start, end))
        return 0;
    // The selection comes from the box; keep it inside the text it is applied to.
    const unsigned length = text.Length();
    if (start > length)
        start = length;
    if (end < start)
        end = start;
    if (end > length)
        end = length;
    String result = text.Left(start);
    result.Append(replacement);
    result.Append(text.Mid(end));
    text = result;
    if (access->SetText != nullptr)
        access->SetText(edit, text);
    if (access->SetSelection != nullptr)
        access->SetSelection(edit, start + 1, start + 1);
    return 1;
}
