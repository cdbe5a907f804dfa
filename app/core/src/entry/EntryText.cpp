#include "core/entry/EntryText.h"

#include "core/util/TextHelpers.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cwctype>

namespace entry
{

double AtoF(const char* text)
{
    // Decimal numbers (the usual case) are read with from_chars, which rounds exactly as the C
    // library does; anything else it would read differently (white space in front, hexadecimal,
    // a value out of range) goes to the C library.
    const char* p = text;
    const bool negative = *p == '-';
    if (*p == '+' || *p == '-')
        ++p;
    if ((*p >= '0' && *p <= '9') || *p == '.')
    {
        if (!(p[0] == '0' && (p[1] == 'x' || p[1] == 'X')))
        {
            double value = 0.0;
            const std::from_chars_result r = std::from_chars(p, p + std::strlen(p), value);
            if (r.ec == std::errc{})
                return negative ? -value : value;
            if (r.ptr == p)
                return 0.0;
        }
    }
    else if (*p != ' ' && !(*p >= '\t' && *p <= '\r') && *p != 'i' && *p != 'I' && *p != 'n' && *p != 'N')
        return 0.0;
    return std::strtod(text, nullptr);
}

namespace
{
// "%.16f" of a finite value below 2^20 in magnitude, from its exact binary value: value × 10^16 is
// an integer mantissa times a power of two, which fits 128 bits and is rounded to the nearest whole
// number (ties to even) as printf does. 0 when the value is outside that range.
int FixedText16Small(double value, char* buffer, std::size_t size)
{
    if (!std::isfinite(value) || std::fabs(value) >= 1048576.0 || size < 40)
        return 0;
    // |value| = mantissa × 2^-shift with a whole mantissa.
    const auto bits = std::bit_cast<unsigned long long>(value);
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    unsigned long long mantissa = bits & 0xFFFFFFFFFFFFFULL;
    if (biased != 0)
        mantissa |= 1ULL << 52;
    const int shift = 1075 - (biased != 0 ? biased : 1);
    if (shift < 0 || shift > 120)
        return 0;
    constexpr unsigned long long kTen16 = 10000000000000000ULL;
    const unsigned __int128 product = static_cast<unsigned __int128>(mantissa) * kTen16;
    unsigned __int128 scaled = shift == 0 ? product : product >> shift;
    if (shift > 0)
    {
        const unsigned __int128 rest = product - (scaled << shift);
        const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
        if (rest > half || (rest == half && (scaled & 1) != 0))
            ++scaled;
    }
    unsigned long long whole = 0;
    unsigned long long decimals = 0;
    if ((scaled >> 64) == 0)
    {
        // The usual magnitudes: a 64-bit division is much cheaper than a 128-bit one.
        const auto narrow = static_cast<unsigned long long>(scaled);
        whole = narrow / kTen16;
        decimals = narrow % kTen16;
    }
    else
    {
        whole = static_cast<unsigned long long>(scaled / kTen16);
        decimals = static_cast<unsigned long long>(scaled % kTen16);
    }
    char* p = buffer;
    if (std::signbit(value))
        *p++ = '-';
    const std::to_chars_result r = std::to_chars(p, buffer + size, whole);
    p = r.ptr;
    *p++ = '.';
    for (int i = 15; i >= 0; --i)
    {
        p[i] = static_cast<char>('0' + decimals % 10);
        decimals /= 10;
    }
    p += 16;
    *p = '\0';
    return static_cast<int>(p - buffer);
}
} // namespace

int FixedText16(double value, char* buffer, std::size_t size)
{
    // The text of "%.16f", exactly as printf writes it.
    if (const int n = FixedText16Small(value, buffer, size); n > 0)
        return n;
    const std::to_chars_result r =
        std::to_chars(buffer, buffer + size - 1, value, std::chars_format::fixed, 16);
    if (r.ec != std::errc{})
    {
        buffer[0] = '\0';
        return 0;
    }
    *r.ptr = '\0';
    return static_cast<int>(r.ptr - buffer);
}

int NumberKind(const char* text, double* value)
{
    if (text == nullptr || *text == '\0')
        return -1;
    const char* p = text;
    if (*p == '+' || *p == '-')
        ++p;
    bool digits = false;
    bool real = false;
    while (*p >= '0' && *p <= '9')
    {
        ++p;
        digits = true;
    }
    if (*p == '.')
    {
        real = true;
        ++p;
        while (*p >= '0' && *p <= '9')
        {
            ++p;
            digits = true;
        }
    }
    if (!digits)
        return 0;
    if (*p == 'e' || *p == 'E')
    {
        real = true;
        ++p;
        if (*p == '+' || *p == '-')
            ++p;
        if (!(*p >= '0' && *p <= '9'))
            return 0;
        while (*p >= '0' && *p <= '9')
            ++p;
    }
    if (*p != '\0')
        return 0;
    const char* digitsStart = text[0] == '+' || text[0] == '-' ? text + 1 : text;
    if (!real)
    {
        long long whole = 0;
        const std::from_chars_result r = std::from_chars(digitsStart, p, whole);
        if (r.ec == std::errc{} && whole < 2147483648LL)
        {
            if (text[0] == '-')
                whole = -whole;
            if (whole > -2147483648LL && whole < 2147483647LL)
            {
                if (value != nullptr)
                    *value = static_cast<double>(whole);
                return 2;
            }
        }
    }
    const double number = AtoF(text);
    if (!std::isfinite(number) || number > 1.7e308 || number < -1.7e308)
        return 0;
    if (value != nullptr)
        *value = number;
    return 1;
}

void TermToChars(const std::wstring& term, char* buffer)
{
    // Plain ASCII terms (the usual case) are copied without a code-page conversion.
    std::size_t i = 0;
    for (; i < term.size() && i < 255; ++i)
    {
        const wchar_t c = term[i];
        if (c <= 0 || c >= 0x80)
            break;
        buffer[i] = static_cast<char>(c);
    }
    if (i == term.size() || i == 255)
    {
        buffer[i] = '\0';
        return;
    }
    CStringToChars(String(term.c_str()), buffer, 256);
}

double LeadingNumber(const std::wstring& term)
{
    char buffer[256];
    TermToChars(term, buffer);
    return AtoF(buffer);
}

void AppendMarkedValue(std::wstring& text, double value)
{
    char buffer[400];
    const int n = FixedText16(value, buffer, sizeof buffer);
    text += kMark;
    for (int i = 0; i < n; ++i)
        text += static_cast<wchar_t>(buffer[i]);
}

void SetMarkedValue(std::wstring& text, double value, const wchar_t* prefix)
{
    text.assign(prefix);
    AppendMarkedValue(text, value);
}

std::wstring MarkedValue(double value, const wchar_t* prefix)
{
    std::wstring result = prefix;
    AppendMarkedValue(result, value);
    return result;
}

std::wstring Upper(const std::wstring& text)
{
    std::wstring result = text;
    for (wchar_t& c : result)
        if (c >= L'a' && c <= L'z')
            c = static_cast<wchar_t>(c - L'a' + L'A');
    return result;
}

bool IsExponentSign(const std::wstring& text, std::size_t i, const std::wstring& term)
{
    if (i == 0 || i + 1 >= text.size() || (text[i] != L'+' && text[i] != L'-'))
        return false;
    if (text[i + 1] < L'0' || text[i + 1] > L'9')
        return false;
    if (term.size() < 2 || (term.back() != L'E' && term.back() != L'e'))
        return false;
    std::size_t start = 0;
    if (term[0] == L'+' || term[0] == L'-' || term[0] == L'*' || term[0] == L'/')
        start = 1;
    bool digit = false;
    for (std::size_t k = start; k + 1 < term.size(); ++k)
    {
        const wchar_t c = term[k];
        if (c >= L'0' && c <= L'9')
            digit = true;
        else if (c != L'.')
            return false;
    }
    return digit;
}

} // namespace entry
