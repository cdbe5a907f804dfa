#include <cmath>
#include <geoshift/lib3d/utilities/NumberParse.h>
#include <limits>

namespace Korvane::Lib3D::Utilities
{

namespace
{

constexpr uint64_t NoNumber = UINT64_MAX;
constexpr int32_t MaxFractionDigits = 17;

// Entry n is 10^-n, entry 0 unused.
constexpr double FractionScale[MaxFractionDigits + 1] = {
    0.0,  1e-1,  1e-2,  1e-3,  1e-4,  1e-5,  1e-6,  1e-7,  1e-8,
    1e-9, 1e-10, 1e-11, 1e-12, 1e-13, 1e-14, 1e-15, 1e-16, 1e-17,
};

template <typename Ch> bool IsDigit(Ch c)
{
    return c >= '0' && c <= '9';
}

template <typename Ch> uint64_t ParseDigits(const Ch* text, const Ch** end, int32_t* maxDigits)
{
    if (text == nullptr || !IsDigit(*text))
        return NoNumber;
    uint64_t value = 0;
    int32_t digits = 0;
    const Ch* p = text;
    while (IsDigit(*p))
    {
        const uint64_t digit = uint64_t(*p - '0');
        if (value > (NoNumber - digit) / 10)
            return NoNumber;
        value = value * 10 + digit;
        ++digits;
        ++p;
        if (maxDigits != nullptr && digits == *maxDigits)
        {
            if (end != nullptr)
            {
                while (IsDigit(*p))
                    ++p;
                *end = p;
            }
            return value;
        }
    }
    if (end != nullptr)
        *end = p;
    if (maxDigits != nullptr)
        *maxDigits = digits;
    return value;
}

// The grammar shared by the double and float readers. Real is the result
// type: the integer part is converted straight to it, the fraction term and
// the power of ten are computed in double and converted before being applied.
template <typename Real, typename Ch> const Ch* ParseReal(const Ch* text, Real& value, bool allowDecimalComma)
{
    if (text == nullptr)
    {
        value = std::numeric_limits<Real>::quiet_NaN();
        return text;
    }
    const Ch* p = text;
    bool negative = false;
    if (*p == '-' || *p == '+' || *p == ' ' || *p == '\t')
    {
        negative = *p == '-';
        ++p;
    }
    const Ch* afterInteger = p;
    uint64_t integer = ParseDigits(p, &afterInteger, static_cast<int32_t*>(nullptr));
    if (integer == NoNumber)
    {
        if (*p != '.')
        {
            value = std::numeric_limits<Real>::quiet_NaN();
            return p;
        }
        integer = 0;
    }
    else
        p = afterInteger;
    Real result = Real(integer);
    if (*p == '.' || (allowDecimalComma && *p == ',' && IsDigit(p[1])))
    {
        ++p;
        const Ch* afterFraction = p;
        int32_t digits = MaxFractionDigits;
        const uint64_t fraction = ParseDigits(p, &afterFraction, &digits);
        if (fraction != NoNumber && digits > 0)
        {
            result = result + Real(double(fraction) * FractionScale[digits]);
            p = afterFraction;
        }
    }
    if (*p == 'e' || *p == 'E')
    {
        ++p;
        bool negativeExponent = false;
        if (*p == '-' || *p == '+')
        {
            negativeExponent = *p == '-';
            ++p;
        }
        const Ch* afterExponent = p;
        const uint64_t exponent = ParseDigits(p, &afterExponent, static_cast<int32_t*>(nullptr));
        if (exponent != NoNumber)
        {
            const double e = negativeExponent ? -double(exponent) : double(exponent);
            result = result * Real(std::pow(10.0, e));
            p = afterExponent;
        }
    }
    value = negative ? -result : result;
    return p;
}

} // namespace

uint64_t ParseUnsigned64(const char* text, const char** end, int32_t* maxDigits)
{
    return ParseDigits(text, end, maxDigits);
}

uint64_t ParseUnsigned64(const wchar_t* text, const wchar_t** end, int32_t* maxDigits)
{
    return ParseDigits(text, end, maxDigits);
}

uint64_t ParseUnsigned64(const WideText& text)
{
    return ParseDigits(text.Data(), static_cast<const wchar_t**>(nullptr), nullptr);
}

const char* ParseDouble(const char* text, double& value, bool allowDecimalComma)
{
    return ParseReal<double>(text, value, allowDecimalComma);
}

const wchar_t* ParseDouble(const wchar_t* text, double& value, bool allowDecimalComma)
{
    return ParseReal<double>(text, value, allowDecimalComma);
}

const wchar_t* ParseFloat(const wchar_t* text, float& value, bool allowDecimalComma)
{
    return ParseReal<float>(text, value, allowDecimalComma);
}

bool ParseBool(const WideText& text)
{
    if (text.IsEmpty())
        return false;
    const wchar_t c = text[0];
    return c == L'1' || c == L'T' || c == L't' || c == L'Y' || c == L'y';
}

BinaryAngle ParseAngle(const WideText& text)
{
    if (text.IsEmpty())
        return BinaryAngle{};
    float radians = 0.0f;
    ParseFloat(text.Data(), radians, false);
    return BinaryAngle::FromRadians(radians);
}

void SplitText(const WideText& text, wchar_t separator, WideTextList& pieces)
{
    if (text.IsEmpty())
    {
        pieces.PushBack(WideText());
        return;
    }
    uint32_t start = 0;
    for (uint32_t i = 0; i <= text.Length(); ++i)
    {
        if (i == text.Length() || text[i] == separator)
        {
            if (i > start)
                pieces.PushBack(text.Mid(start, i));
            start = i + 1;
        }
    }
}

WideTextList SplitText(const WideText& text, wchar_t separator)
{
    WideTextList pieces;
    SplitText(text, separator, pieces);
    return pieces;
}

namespace
{
double PieceAsDouble(const WideTextList& pieces, int32_t i)
{
    if (i >= pieces.Count())
        return std::numeric_limits<double>::quiet_NaN();
    double value = 0.0;
    ParseDouble(pieces[i].Data(), value, false);
    return value;
}
} // namespace

Vec3 ParsePoint3(const WideText& text)
{
    const WideTextList pieces = SplitText(text, L',');
    return Vec3{PieceAsDouble(pieces, 0), PieceAsDouble(pieces, 1), PieceAsDouble(pieces, 2)};
}

Vec2 ParsePoint2(const WideText& text)
{
    const WideTextList pieces = SplitText(text, L',');
    return Vec2{PieceAsDouble(pieces, 0), PieceAsDouble(pieces, 1)};
}

Short3 ParseAngle3(const WideText& text)
{
    const WideTextList pieces = SplitText(text, L',');
    int16_t units[3] = {0, 0, 0};
    for (int32_t i = 0; i < 3 && i < pieces.Count(); ++i)
        units[i] = int16_t(ParseAngle(pieces[i]).units);
    return Short3{units[0], units[1], units[2]};
}

} // namespace Korvane::Lib3D::Utilities
