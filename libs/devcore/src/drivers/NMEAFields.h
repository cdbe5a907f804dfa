#pragma once
// Field access into one zero-terminated NMEA 0183 sentence (or receiver text
// record) without copying it. Fields are separated by ","; the field list ends
// at "*", at a line end or at the terminating zero, so that nothing past the
// sentence is ever read. Numbers are read the way atof and atoi read them (an
// empty or non-numeric field is 0), with a fast exact path for the plain
// decimal numbers that receivers send.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

struct NMEAField
{
    const char* text = "";
    unsigned length = 0;
    bool present = false; // false when the sentence ended before this field

    bool empty() const { return length == 0; }
    bool Is(const char* value) const
    {
        const size_t n = std::strlen(value);
        return n == length && std::memcmp(text, value, n) == 0;
    }
    // Copies at most room - 1 characters and terminates.
    void CopyTo(char* out, unsigned room) const
    {
        if (room == 0)
            return;
        const unsigned n = std::min(length, room - 1);
        std::memcpy(out, text, n);
        out[n] = '\0';
    }
};

inline bool IsNMEAFieldListEnd(char c)
{
    return c == '\0' || c == '*' || c == '\r' || c == '\n';
}

// The position of character index `start` of the sentence, or null when the
// sentence is shorter than that.
inline const char* NMEASentenceAt(const char* sentence, unsigned start)
{
    if (sentence == nullptr)
        return nullptr;
    for (unsigned i = 0; i < start; ++i)
        if (sentence[i] == '\0')
            return nullptr;
    return sentence + start;
}

// Splits from `first` (the start of field 1) into fields[1..count-1]; field 0
// is left empty. Returns the number of fields found (1 + those read).
inline unsigned SplitNMEAFields(const char* first, NMEAField* fields, unsigned count)
{
    for (unsigned i = 0; i < count; ++i)
        fields[i] = NMEAField();
    if (first == nullptr || count < 2)
        return 1;
    const char* p = first;
    unsigned index = 1;
    for (;;)
    {
        const char* begin = p;
        while (*p != ',' && !IsNMEAFieldListEnd(*p))
            ++p;
        if (index < count)
        {
            fields[index].text = begin;
            fields[index].length = static_cast<unsigned>(p - begin);
            fields[index].present = true;
        }
        ++index;
        if (*p != ',' || index >= count)
            return std::min(index, count);
        ++p;
    }
}

// The field that follows the n-th comma of the sentence (not present when the
// sentence has fewer commas before its end).
inline NMEAField NMEAFieldAfterComma(const char* sentence, unsigned n)
{
    NMEAField field;
    if (sentence == nullptr)
        return field;
    const char* p = sentence;
    unsigned commas = 0;
    while (commas < n)
    {
        if (*p == '\0')
            return field;
        if (*p == ',')
            ++commas;
        ++p;
    }
    const char* begin = p;
    while (*p != ',' && !IsNMEAFieldListEnd(*p))
        ++p;
    field.text = begin;
    field.length = static_cast<unsigned>(p - begin);
    field.present = true;
    return field;
}

// atof of the field's characters; 0 for an empty field, for a field without a
// leading number and for a value that is not finite.
inline double NMEAFieldDouble(const NMEAField& field)
{
    const char* p = field.text;
    const char* end = field.text + field.length;
    while (p < end && (*p == ' ' || *p == '\t'))
        ++p;
    if (p == end)
        return 0.0;

    // Plain decimals with at most 15 significant digits: the integer mantissa
    // and the power of ten are both exact doubles, so one division gives the
    // correctly rounded value, as strtod would.
    static constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                              1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const char* q = p;
    bool negative = false;
    if (*q == '-' || *q == '+')
    {
        negative = *q == '-';
        ++q;
    }
    uint64_t mantissa = 0;
    int digits = 0;
    int decimals = 0;
    bool seen_point = false;
    bool any_digit = false;
    for (; q < end; ++q)
    {
        const char c = *q;
        if (c >= '0' && c <= '9')
        {
            any_digit = true;
            if (mantissa == 0 && c == '0')
            {
                if (seen_point)
                    ++decimals;
                continue;
            }
            if (++digits > 15)
                break;
            mantissa = mantissa * 10 + static_cast<uint64_t>(c - '0');
            if (seen_point)
                ++decimals;
        }
        else if (c == '.' && !seen_point)
            seen_point = true;
        else
            break;
    }
    if (q == end && digits <= 15 && decimals <= 22)
    {
        if (!any_digit)
            return 0.0;
        const double value = static_cast<double>(mantissa) / kPowersOfTen[decimals];
        return negative ? -value : value;
    }

    // Anything else (exponents, long mantissas, trailing text): the general
    // reader on the leading number.
    if (*p == '+')
        ++p;
    double value = 0.0;
    const auto result = std::from_chars(p, end, value);
    if (result.ec != std::errc() || !std::isfinite(value))
        return 0.0;
    return value;
}

// atoi of the field's characters, saturated to the int range.
inline int NMEAFieldInt(const NMEAField& field)
{
    const char* p = field.text;
    const char* end = field.text + field.length;
    while (p < end && (*p == ' ' || *p == '\t'))
        ++p;
    bool negative = false;
    if (p < end && (*p == '-' || *p == '+'))
    {
        negative = *p == '-';
        ++p;
    }
    int64_t value = 0;
    for (; p < end && *p >= '0' && *p <= '9'; ++p)
    {
        value = value * 10 + (*p - '0');
        if (value > INT32_MAX)
        {
            value = static_cast<int64_t>(INT32_MAX) + 1;
            break;
        }
    }
    if (negative)
        value = -value;
    return static_cast<int>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}
