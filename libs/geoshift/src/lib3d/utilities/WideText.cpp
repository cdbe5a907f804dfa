#include <cstdio>
#include <cwchar>
#include <cwctype>
#include <geoshift/lib3d/utilities/WideText.h>

namespace Korvane::Lib3D::Utilities
{

namespace
{

template <typename Ch> uint32_t ZeroTerminatedLength(const Ch* text)
{
    if (text == nullptr)
        return 0;
    size_t n = 0;
    while (text[n] != 0)
        ++n;
    if (n > UINT32_MAX - 1)
        throw std::length_error("text too long");
    return uint32_t(n);
}

char NarrowOf(wchar_t c)
{
    const uint32_t u = uint32_t(c);
    return u <= 0xFF ? char(static_cast<unsigned char>(u)) : '?';
}

} // namespace

WideText::WideText(const wchar_t* text) : Base(text, ZeroTerminatedLength(text)) {}

WideText::WideText(const char* text) : WideText(NarrowText(text)) {}

WideText::WideText(const NarrowText& text) : WideText(text.ToWide()) {}

NarrowText WideText::ToNarrow() const
{
    NarrowText result;
    if (length == 0)
        return result;
    result.ResetStorage(length);
    for (uint32_t i = 0; i < length; ++i)
        result.data[i] = NarrowOf(data[i]);
    result.length = length;
    result.data[length] = 0;
    return result;
}

NarrowText::NarrowText(const char* text) : Base(text, ZeroTerminatedLength(text)) {}

WideText NarrowText::ToWide() const
{
    WideText result;
    if (length == 0)
        return result;
    result.ResetStorage(length);
    for (uint32_t i = 0; i < length; ++i)
        result.data[i] = wchar_t(static_cast<unsigned char>(data[i]));
    result.length = length;
    result.data[length] = 0;
    return result;
}

uint64_t NarrowText::Hash64() const noexcept
{
    uint64_t hash = 5381;
    for (uint32_t i = 0; i < length; ++i)
        hash = hash * 33 + uint64_t(int64_t(static_cast<signed char>(data[i])));
    return hash;
}

bool WideTextKeyLess::operator()(const WideText& a, const WideText& b) const noexcept
{
    const uint32_t n = a.Length() < b.Length() ? a.Length() : b.Length();
    for (uint32_t i = 0; i < n; ++i)
    {
        const wint_t ca = std::towupper(wint_t(a[i]));
        const wint_t cb = std::towupper(wint_t(b[i]));
        if (ca != cb)
            return ca > cb;
    }
    return a.Length() < b.Length();
}

size_t WideToNarrowChars(const wchar_t* text, char* destination, size_t size)
{
    if (text == nullptr || destination == nullptr || size == 0)
        return 0;
    size_t n = 0;
    while (n + 1 < size && text[n] != 0)
    {
        destination[n] = NarrowOf(text[n]);
        ++n;
    }
    destination[n] = 0;
    return n == 0 ? 0 : n + 1;
}

size_t NarrowToWideChars(const char* text, wchar_t* destination, size_t size)
{
    if (text == nullptr || destination == nullptr || size == 0)
        return 0;
    size_t n = 0;
    while (n + 1 < size && text[n] != 0)
    {
        destination[n] = wchar_t(static_cast<unsigned char>(text[n]));
        ++n;
    }
    destination[n] = 0;
    return n == 0 ? 0 : n + 1;
}

int FormatWide(wchar_t* destination, size_t size, const wchar_t* format, ...)
{
    if (destination == nullptr || size == 0)
        return 0;
    va_list args;
    va_start(args, format);
    int n = std::vswprintf(destination, size, format, args);
    va_end(args);
    destination[size - 1] = 0;
    if (n < 0)
    {
        // Too long for the destination: keep what fits, terminated.
        n = int(std::wcslen(destination));
    }
    return n;
}

int FormatNarrow(char* destination, size_t size, const char* format, ...)
{
    if (destination == nullptr || size == 0)
        return 0;
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(destination, size, format, args);
    va_end(args);
    destination[size - 1] = 0;
    if (n < 0)
        n = 0;
    if (size_t(n) >= size)
        n = int(size - 1);
    return n;
}

} // namespace Korvane::Lib3D::Utilities
