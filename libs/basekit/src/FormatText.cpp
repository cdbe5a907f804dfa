#include "FormatInternal.h"

#include <atomic>
#include <basekit/Format.h>
#include <basekit/StringList.h>
#include <charconv>
#include <cmath>
#include <cwctype>
#include <numeric>
#include <string>

namespace
{
constexpr double kRadToDeg = 57.29577951308232;
constexpr double kRadToGradText = 63.66197723675814; // dg2s, gm2s
constexpr double kRadToGrad = 63.66197723675813;     // rad2s, rad2simple
constexpr double kMetresToInches = 39.37007874015748;
constexpr double kMetresToUSFeet = 3.2808333333333337;
constexpr double kUSFeetToMetres = 0.3048006096012192;
constexpr double kUSInchesToMetres = 0.025400050800101596;
constexpr double kDegToRad = 0.017453292519943295;

constexpr int kMaxSecondDigits = 9;
constexpr int kMaxRoundedDecimals = 15;

// Decimal places per display unit; 0..2 are kinds and never hold an entry. Atomic so that
// formatting on another thread never reads a torn value while the settings change.
std::atomic<int> g_numdec[13] = {0, 0, 0, 2, 3, 2, 1, 1, 1, 1, 1, 1, 0};

int ClampDigits(int digits)
{
    if (digits < 0)
        return 0;
    return digits > kMaxSecondDigits ? kMaxSecondDigits : digits;
}

// Half away from zero; a value that rounds to zero loses its sign so that no "-0.00" is shown.
double RoundTo(double x, int decimals)
{
    if (decimals > kMaxRoundedDecimals || !std::isfinite(x))
        return x;
    const double p = std::pow(10.0, decimals);
    double r = std::floor(Format::AbsOf(x) * p + 0.5) / p;
    if (x < 0.0)
        r = -r;
    return r == 0.0 ? 0.0 : r;
}

bool IsDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

// Degrees (or grads) as sexagesimal text with the printf format taking deg, min, sec, digits and
// frac in that order, then through ReplaceSpecial.
String SexagesimalText(double value, const wchar_t* format, int digits)
{
    digits = ClampDigits(digits);
    int deg = 0, min = 0, sec = 0, frac = 0;
    Format::d2dms(value, deg, min, sec, frac, digits);
    String text;
    text.Printf(format, deg, min, sec, digits, frac);
    // The split loses the sign of an angle above -1 degree; put it back unless nothing but
    // zeros is shown.
    if (deg == 0 && value < 0.0 && (min != 0 || sec != 0 || frac != 0) && !text.IsEmpty())
    {
        if (IsDigit(text[0u]))
            text.Insert(0, L"-");
        else
        {
            for (unsigned i = 0; i < text.Length(); ++i)
            {
                if (text[i] == L'+' || (i + 1 < text.Length() && IsDigit(text[i + 1])))
                {
                    text[i] = L'-';
                    break;
                }
            }
        }
    }
    return ReplaceSpecial(text.c_str());
}

const wchar_t* kSignedDms = L"%+04d&deg;%02d&apos;%02d.%0*d&quote;";
const wchar_t* kPlainDms = L"%3d&deg;%02d&apos;%02d.%0*d&quote;";

// The whole and fractional parts of |v| in 1/denominator steps, the fraction in lowest terms
// (sixteenths to eighths, quarters or halves; tenths to fifths or halves).
void SplitFraction(double v, int denominator, int& whole, int& numerator, int& reduced)
{
    const double a = Format::AbsOf(v);
    whole = Format::TruncToInt(a);
    numerator = Format::TruncToInt((a - whole) * denominator + 0.5);
    reduced = denominator;
    if (numerator == denominator)
    {
        ++whole;
        numerator = 0;
    }
    if (numerator > 0)
    {
        const int common = std::gcd(numerator, reduced);
        numerator /= common;
        reduced /= common;
    }
}

String FractionText(double value, int decimals, int denominator, const wchar_t* mark)
{
    const double v = RoundTo(value, decimals);
    int whole = 0, numerator = 0, reduced = 0;
    SplitFraction(v, denominator, whole, numerator, reduced);
    const wchar_t* sign = v < 0.0 ? L"-" : L"";
    String text;
    if (whole != 0 && numerator != 0)
        text.Printf(L"%s%d %d/%d", sign, whole, numerator, reduced);
    else if (whole != 0)
        text.Printf(L"%s%d", sign, whole);
    else if (numerator != 0)
        text.Printf(L"%s%d/%d", sign, numerator, reduced);
    else
        text = L"0";
    text.Append(mark);
    return text;
}

// Scans a plain decimal number (optional sign, digits with an optional point, optional exponent)
// starting at `pos` after white space. Infinities, NaN and hexadecimal forms are not numbers
// here. Returns false when there is no number or it is out of the double range; `pos` is then
// left unchanged.
bool ScanNumber(const wchar_t* text, size_t length, size_t& pos, double& value)
{
    size_t i = pos;
    while (i < length && std::iswspace(text[i]))
        ++i;
    std::string narrow;
    if (i < length && (text[i] == L'+' || text[i] == L'-'))
    {
        if (text[i] == L'-')
            narrow.push_back('-');
        ++i;
    }
    size_t digits = 0;
    while (i < length && IsDigit(text[i]))
    {
        narrow.push_back(static_cast<char>(text[i++]));
        ++digits;
    }
    if (i < length && text[i] == L'.')
    {
        size_t j = i + 1;
        std::string fraction;
        while (j < length && IsDigit(text[j]))
            fraction.push_back(static_cast<char>(text[j++]));
        if (digits > 0 || !fraction.empty())
        {
            narrow.push_back('.');
            narrow += fraction;
            digits += fraction.size();
            i = j;
        }
    }
    if (digits == 0)
        return false;
    if (i < length && (text[i] == L'e' || text[i] == L'E'))
    {
        size_t j = i + 1;
        std::string exponent = "e";
        if (j < length && (text[j] == L'+' || text[j] == L'-'))
            exponent.push_back(static_cast<char>(text[j++]));
        size_t expDigits = 0;
        while (j < length && IsDigit(text[j]))
        {
            exponent.push_back(static_cast<char>(text[j++]));
            ++expDigits;
        }
        if (expDigits > 0)
        {
            narrow += exponent;
            i = j;
        }
    }
    double v = 0.0;
    const auto result = std::from_chars(narrow.data(), narrow.data() + narrow.size(), v);
    if (result.ec != std::errc() || result.ptr != narrow.data() + narrow.size())
        return false;
    value = v;
    pos = i;
    return true;
}

enum class Field
{
    Missing, // nothing that starts a number: the field stays 0
    Read,
    Bad, // a sign, or a value beyond the range: the whole text is refused
};

// Moves i past white space; false when a sign stands there, which an unsigned field refuses.
bool SkipToUnsigned(const wchar_t* text, size_t length, size_t& i)
{
    while (i < length && std::iswspace(text[i]))
        ++i;
    return !(i < length && (text[i] == L'+' || text[i] == L'-'));
}

// An unsigned decimal integer after optional white space.
Field ScanField(const wchar_t* text, size_t length, size_t& pos, int& value)
{
    size_t i = pos;
    if (!SkipToUnsigned(text, length, i))
        return Field::Bad;
    if (i >= length || !IsDigit(text[i]))
        return Field::Missing;
    long long v = 0;
    while (i < length && IsDigit(text[i]))
    {
        v = v * 10 + (text[i++] - L'0');
        if (v > 2147483647LL)
            return Field::Bad;
    }
    value = static_cast<int>(v);
    pos = i;
    return Field::Read;
}

// Seconds of arc: an unsigned decimal number after optional white space.
Field ScanSeconds(const wchar_t* text, size_t length, size_t& pos, double& value)
{
    size_t i = pos;
    if (!SkipToUnsigned(text, length, i))
        return Field::Bad;
    if (i >= length || !(IsDigit(text[i]) || text[i] == L'.'))
        return Field::Missing;
    // A lone point is no number; anything else that fails is out of range.
    if (!ScanNumber(text, length, i, value))
        return text[i] == L'.' && (i + 1 >= length || !IsDigit(text[i + 1])) ? Field::Missing : Field::Bad;
    pos = i;
    return Field::Read;
}
} // namespace

namespace Format
{
int SetNumDec(int unit, int decimals)
{
    if (Units::IsUnitType(unit))
        unit = Units::GetDisplayUnit(unit);
    if (Units::IsDisplayUnit(unit))
        g_numdec[unit].store(decimals, std::memory_order_relaxed);
    return decimals;
}

int numdec(Units::DisplayUnits unit)
{
    const int key = unit;
    return Units::IsDisplayUnit(key) ? g_numdec[key].load(std::memory_order_relaxed) : 0;
}

int numdec(int unit)
{
    if (Units::IsUnitType(unit))
        unit = Units::GetDisplayUnit(unit);
    return Units::IsDisplayUnit(unit) ? g_numdec[unit].load(std::memory_order_relaxed) : 1;
}

int GetFormatDistanceUnit(int displayUnit)
{
    if (displayUnit == Units::USSurveyFeet)
        return 2;
    if (displayUnit == Units::InternationalFeet)
        return 1;
    return 0;
}

String gv2s(double value, String const& suffix, int decimals)
{
    String text;
    text.Printf(L"%.*lf", decimals, RoundTo(value, decimals));
    text.Append(suffix);
    return text;
}

String di2s(double metres)
{
    return gv2s(metres * kMetresToInches, String(L"&quote;"), 1);
}

String ms2s(double seconds, int decimals)
{
    return gv2s(seconds * 1000.0, String(L"ms"), decimals);
}

String df2s(double metres)
{
    return gv2s(metres * kMetresToUSFeet, String(L"&apos;"), numdec(static_cast<int>(Units::LinearUnitType)));
}

String le2s(bool value)
{
    return String(value ? L"true " : L"false");
}

namespace
{
String DecimalAngleText(double value, int decimals)
{
    if (decimals == -1)
        decimals = numdec(static_cast<int>(Units::AngularUnitType));
    String text = gv2s(value, String(L"&deg;"), decimals);
    if (!text.IsEmpty() && text[0u] == L'+')
        text.Erase(0, 1);
    return ReplaceSpecial(text.c_str());
}
} // namespace

String dd2s(double radians, int decimals, bool positive)
{
    return DecimalAngleText(ReduceAngle(radians * kRadToDeg, 360.0, positive), decimals);
}

String dg2s(double radians, int decimals, bool positive)
{
    return DecimalAngleText(ReduceAngle(radians * kRadToGradText, 400.0, positive), decimals);
}

String dm2s(double radians, bool positive)
{
    return SexagesimalText(ReduceAngle(radians * kRadToDeg, 360.0, positive), kSignedDms,
                           numdec(static_cast<int>(Units::AngularUnitType)));
}

String gm2s(double radians, bool positive)
{
    return SexagesimalText(ReduceAngle(radians * kRadToGradText, 400.0, positive), kSignedDms,
                           numdec(static_cast<int>(Units::AngularUnitType)));
}

String rad2s(double radians, int decimals, Units::DisplayUnits unit, bool positive)
{
    if (unit == Units::Grads)
    {
        String text;
        text.Printf(L"%.*lf&quote;", decimals, ReduceAngle(radians * kRadToGrad, 400.0, positive));
        return ReplaceSpecial(text.c_str());
    }
    return SexagesimalText(ReduceAngle(radians * kRadToDeg, 360.0, positive), kPlainDms, decimals);
}

String rad2simple(double radians, int width, Units::DisplayUnits unit)
{
    String text;
    if (unit == Units::Grads)
    {
        text.Printf(L"%*.*lf", width, width, ReduceAngle(radians * kRadToGrad, 400.0, false));
        return ReplaceSpecial(text.c_str());
    }
    text.Printf(L"%*.*lf", width, width, r2dms(radians));
    return text;
}

String ll2s(double radians, int digits, bool latitude)
{
    const double degrees = ReduceAngle(radians * kRadToDeg, 360.0, false);
    if (digits == -1)
        digits = numdec(static_cast<int>(Units::AngularUnitType));
    String text = SexagesimalText(degrees, kSignedDms, digits);
    const bool north = degrees >= 0.0;
    if (latitude)
    {
        if (text.Length() >= 2)
            text.Replace(0, 2, north ? L"N" : L"S");
    }
    else if (!text.IsEmpty())
        text.Replace(0, 1, north ? L"E" : L"W");
    return text;
}

String fi2s(double metres)
{
    return FractionText(metres * kMetresToInches, numdec(static_cast<int>(Units::LinearUnitType)), 16,
                        L"&quote;");
}

String ff2s(double metres)
{
    return FractionText(metres * kMetresToUSFeet, numdec(static_cast<int>(Units::LinearUnitType)), 10,
                        L"&apos;");
}

String dp2s(double slope, int unit)
{
    if (unit == -1)
        unit = Units::GetDisplayUnit(Units::SlopeUnitType);
    String text;
    switch (unit)
    {
    case Units::Percent:
        return gv2s(slope * 100.0, String(L"&per;"), numdec(static_cast<int>(Units::Percent)));
    case Units::RunRise:
    case Units::RiseRun:
    {
        double v = slope;
        if (unit == Units::RunRise)
        {
            if (TruncToInt(slope * 1200.0) == 0)
                return String(L"Horizontal");
            v = 1.0 / slope;
        }
        const int linear = Units::units(static_cast<int>(Units::LinearUnitType));
        if (linear == Units::USSurveyFeet || linear == Units::InternationalFeet)
        {
            const int inches = TruncToInt(v * 12.0);
            int sixteenths = TruncToInt(AbsOf(v) * 192.0) % 16;
            int denominator = 16;
            while (sixteenths > 0 && sixteenths % 2 == 0)
            {
                sixteenths /= 2;
                denominator /= 2;
            }
            if (inches != 0 || sixteenths == 0)
                text.Printf(L"%i", inches);
            if (sixteenths != 0)
            {
                String part;
                part.Printf(L" %i/%i", sixteenths, denominator);
                text.Append(part);
            }
            text.Append(L"\"/ft");
            return text;
        }
        if (linear == Units::Meters)
        {
            text.Printf(L"%.1lfcm/m", v * 100.0);
            return text;
        }
        return text;
    }
    case Units::SlopeDegrees:
    {
        const double angle = AbsOf(slope) * 100.0 < 0.1 ? 0.0 : std::atan(slope);
        return dd2s(angle, numdec(static_cast<int>(Units::SlopeDegrees)), false);
    }
    case Units::Ratio:
        if (TruncToInt(slope * 100.0) == 0)
            return String(L"0:1");
        if (slope >= 0.0)
            text.Printf(L"1:%i", TruncToInt(1.0 / slope + 0.5));
        else
            text.Printf(L"-1:%i", TruncToInt(0.5 - 1.0 / slope));
        return text;
    default:
        return String(L"******");
    }
}

double parseval(String const& text, int kind)
{
    const wchar_t* s = text.c_str();
    const size_t length = text.Length();
    size_t pos = 0;
    double v = 0.0;
    if (!ScanNumber(s, length, pos, v))
        return 0.0;
    const wchar_t stop = pos < length ? s[pos] : L'\0';
    switch (stop)
    {
    case L':':
    {
        ++pos;
        double w = 0.0;
        if (!ScanNumber(s, length, pos, w))
            return 0.0;
        if (Units::GetDisplayUnit(Units::SlopeUnitType) == Units::RunRise)
            std::swap(v, w);
        v = v / w;
        if (kind == 1)
            v = std::atan(v);
        break;
    }
    case L'%':
        v *= 0.01;
        if (kind == 1)
            v = std::atan(v);
        break;
    case L'\'':
        v *= kUSFeetToMetres;
        break;
    case L'"':
        v *= kUSInchesToMetres;
        break;
    default:
        if (kind == 1)
            v *= kDegToRad;
        else if (kind == 8)
            v *= 0.01;
        break;
    }
    // 1:0 and 0:0 give no usable number.
    if (!std::isfinite(v) || AbsOf(v) < 1e-6)
        return 0.0;
    return v;
}

double s2ll(String const& text)
{
    const wchar_t* s = text.c_str();
    const size_t length = text.Length();
    if (length == 0)
        return 0.0;
    bool negative = false;
    size_t pos = 0;
    switch (s[0])
    {
    case L'-':
    case L'S':
    case L'W':
        negative = true;
        pos = 1;
        break;
    case L'+':
    case L'N':
    case L'E':
        pos = 1;
        break;
    default:
        if (!IsDigit(s[0]))
            return 0.0;
        break;
    }
    // Degrees, the degree sign, minutes, an apostrophe, seconds; fields that are missing stay 0.
    // The text is read as wide characters so that the degree sign is found whichever form it
    // travels in (U+00B0, or U+00BA as under the East Asian code pages).
    int degrees = 0, minutes = 0;
    double seconds = 0.0;
    if (ScanField(s, length, pos, degrees) != Field::Read)
        return 0.0;
    if (pos < length && (s[pos] == L'\u00B0' || s[pos] == L'\u00BA'))
    {
        ++pos;
        Field field = ScanField(s, length, pos, minutes);
        if (field == Field::Read && pos < length && s[pos] == L'\'')
        {
            ++pos;
            field = ScanSeconds(s, length, pos, seconds);
        }
        if (field == Field::Bad)
            return 0.0;
    }
    // Minutes or seconds of 60 and more carry over into the next unit ("45°60'00" is 46°), as
    // the packed arithmetic below gives for 60 to 99; they are added up unpacked, so that larger
    // fields cannot spill into the wrong unit and no typed angle silently becomes 0.
    if (!std::isfinite(seconds))
        return 0.0;
    if (minutes >= 60 || seconds >= 60.0)
    {
        double sum = degrees + minutes / 60.0 + seconds / 3600.0;
        return (negative ? -sum : sum) * (M_PI / 180.0);
    }
    double packed = minutes * 0.01 + seconds * 0.0001 + degrees;
    if (negative)
        packed = -packed;
    return dms2r(packed);
}
} // namespace Format
