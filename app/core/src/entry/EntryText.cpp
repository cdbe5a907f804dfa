#include "core/entry/EntryText.h"

#include "core/util/TextHelpers.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cwctype>

namespace entry
{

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
    if (!real)
    {
        errno = 0;
        const long long whole = std::strtoll(text, nullptr, 10);
        if (errno != ERANGE && whole > -2147483648LL && whole < 2147483647LL)
        {
            if (value != nullptr)
                *value = static_cast<double>(whole);
            return 2;
        }
    }
    const double number = std::strtod(text, nullptr);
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
    return std::atof(buffer);
}

std::wstring MarkedValue(double value, const wchar_t* prefix)
{
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "<%.16f", value);
    std::wstring result = prefix;
    for (const char* p = buffer; *p != '\0'; ++p)
        result += static_cast<wchar_t>(*p);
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
