#include <cstdio>
#include <cwchar>
#include <platform/CheckedFormat.h>
#include <vector>

namespace
{
// Widths and precisions above this are not a real layout but an attempt to make
// the result huge; such a conversion is copied literally.
constexpr long kMaxFieldSize = 1024;

enum class ConversionClass
{
    Integer,
    Character,
    Floating,
    Text,
    Pointer,
    Unsupported,
};

// One conversion as read from the text: the characters from "%" to the
// conversion letter, the flags, width and precision, and its class.
struct Conversion
{
    std::size_t length = 0; // characters from "%" to the conversion letter
    std::wstring flags;
    long width = -1;
    long precision = -1;
    wchar_t letter = 0;
    ConversionClass kind = ConversionClass::Unsupported;
    bool unsignedInteger = false;
};

template <class Char> bool IsDigit(Char c)
{
    return c >= Char('0') && c <= Char('9');
}

// Reads the conversion at text[0] == '%' (not "%%"). The whole conversion is
// always consumed, even when it is one the formatter will not format.
template <class Char> Conversion ReadConversion(std::basic_string_view<Char> text)
{
    Conversion c;
    std::size_t i = 1;
    bool unsupported = false;
    while (i < text.size() && (text[i] == Char('-') || text[i] == Char('+') || text[i] == Char(' ') ||
                               text[i] == Char('#') || text[i] == Char('0') || text[i] == Char('\'')))
    {
        if (text[i] != Char('\''))
            c.flags.push_back(static_cast<wchar_t>(text[i]));
        ++i;
    }
    auto readNumber = [&](long& value)
    {
        if (i < text.size() && text[i] == Char('*'))
        {
            unsupported = true;
            ++i;
            return;
        }
        if (i < text.size() && IsDigit(text[i]))
        {
            value = 0;
            while (i < text.size() && IsDigit(text[i]))
            {
                if (value <= kMaxFieldSize)
                    value = value * 10 + (text[i] - Char('0'));
                ++i;
            }
            if (value > kMaxFieldSize)
                unsupported = true;
        }
    };
    readNumber(c.width);
    if (i < text.size() && text[i] == Char('.'))
    {
        ++i;
        c.precision = 0;
        readNumber(c.precision);
    }
    // Length modifiers carry no meaning here: the argument's own type decides.
    while (i < text.size() &&
           (text[i] == Char('h') || text[i] == Char('l') || text[i] == Char('L') || text[i] == Char('q') ||
            text[i] == Char('j') || text[i] == Char('z') || text[i] == Char('t') || text[i] == Char('I') ||
            text[i] == Char('6') || text[i] == Char('4') || text[i] == Char('3') || text[i] == Char('2')))
        ++i;
    if (i >= text.size())
    {
        c.length = text.size();
        c.kind = ConversionClass::Unsupported;
        return c;
    }
    c.letter = static_cast<wchar_t>(text[i]);
    c.length = i + 1;
    switch (c.letter)
    {
    case L'd':
    case L'i':
        c.kind = ConversionClass::Integer;
        break;
    case L'u':
    case L'x':
    case L'X':
    case L'o':
        c.kind = ConversionClass::Integer;
        c.unsignedInteger = true;
        break;
    case L'c':
    case L'C':
        c.kind = ConversionClass::Character;
        break;
    case L'e':
    case L'E':
    case L'f':
    case L'F':
    case L'g':
    case L'G':
    case L'a':
    case L'A':
        c.kind = ConversionClass::Floating;
        break;
    case L's':
    case L'S':
        c.kind = ConversionClass::Text;
        break;
    case L'p':
        c.kind = ConversionClass::Pointer;
        break;
    default:
        c.kind = ConversionClass::Unsupported;
        break;
    }
    if (unsupported)
        c.kind = ConversionClass::Unsupported;
    return c;
}

char SignatureLetter(ConversionClass kind)
{
    switch (kind)
    {
    case ConversionClass::Integer:
    case ConversionClass::Character:
        return 'i';
    case ConversionClass::Floating:
        return 'f';
    case ConversionClass::Text:
        return 's';
    case ConversionClass::Pointer:
        return 'p';
    default:
        return '?';
    }
}

template <class Char> std::string Signature(std::basic_string_view<Char> format)
{
    std::string signature;
    for (std::size_t i = 0; i < format.size();)
    {
        if (format[i] != Char('%'))
        {
            ++i;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == Char('%'))
        {
            i += 2;
            continue;
        }
        Conversion c = ReadConversion(format.substr(i));
        signature.push_back(SignatureLetter(c.kind));
        i += c.length;
    }
    return signature;
}

// UTF-8 to wide text; a byte that starts no valid sequence stands for itself.
std::wstring Widen(const char* text)
{
    std::wstring out;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (*p != 0)
    {
        unsigned c = *p;
        int extra = c >= 0xF0 && c < 0xF8 ? 3 : c >= 0xE0 ? 2 : c >= 0xC2 && c < 0xE0 ? 1 : 0;
        if (c >= 0xE0 && c >= 0xF8)
            extra = 0;
        uint32_t value = extra == 3 ? c & 0x07 : extra == 2 ? c & 0x0F : extra == 1 ? c & 0x1F : c;
        int k = 1;
        for (; k <= extra; ++k)
        {
            if ((p[k] & 0xC0) != 0x80)
                break;
            value = (value << 6) | (p[k] & 0x3F);
        }
        if (k <= extra || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        {
            out.push_back(static_cast<wchar_t>(c));
            ++p;
            continue;
        }
        out.push_back(static_cast<wchar_t>(value));
        p += extra + 1;
    }
    return out;
}

// The printf conversion as written, rebuilt from what was read, with
// the length modifier that fits the value the formatter passes.
std::wstring Specification(const Conversion& c, const wchar_t* length, wchar_t letter)
{
    std::wstring spec = L"%" + c.flags;
    if (c.width >= 0)
        spec += std::to_wstring(c.width);
    if (c.precision >= 0)
        spec += L"." + std::to_wstring(c.precision);
    spec += length;
    spec.push_back(letter);
    return spec;
}

template <class Value> bool Print(std::wstring& out, const std::wstring& spec, Value value)
{
    // Floating point values can be 300+ digits before the precision.
    std::vector<wchar_t> buffer(static_cast<std::size_t>(2 * kMaxFieldSize + 400));
    int n = std::swprintf(buffer.data(), buffer.size(), spec.c_str(), value);
    if (n < 0)
        return false;
    out.append(buffer.data(), static_cast<std::size_t>(n));
    return true;
}

bool FormatOne(std::wstring& out, const Conversion& c, const FormatArgument& a)
{
    using Kind = FormatArgument::Kind;
    switch (c.kind)
    {
    case ConversionClass::Integer:
        if (a.kind() == Kind::Signed || a.kind() == Kind::Unsigned)
        {
            if (c.unsignedInteger)
            {
                unsigned long long v =
                    a.kind() == Kind::Signed ? static_cast<unsigned long long>(a.asSigned()) : a.asUnsigned();
                return Print(out, Specification(c, L"ll", c.letter), v);
            }
            long long v = a.kind() == Kind::Signed ? a.asSigned() : static_cast<long long>(a.asUnsigned());
            return Print(out, Specification(c, L"ll", c.letter), v);
        }
        return false;
    case ConversionClass::Character:
        if (a.kind() == Kind::Signed || a.kind() == Kind::Unsigned)
        {
            long long v = a.kind() == Kind::Signed ? a.asSigned() : static_cast<long long>(a.asUnsigned());
            if (v <= 0 || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF))
                v = 0xFFFD;
            std::wstring one(1, static_cast<wchar_t>(v));
            return Print(out, Specification(c, L"l", L's'), one.c_str());
        }
        return false;
    case ConversionClass::Floating:
        if (a.kind() == Kind::Floating)
            return Print(out, Specification(c, L"", c.letter), a.asFloating());
        return false;
    case ConversionClass::Text:
        if (a.kind() == Kind::WideText || a.kind() == Kind::NarrowText)
        {
            std::wstring text;
            if (a.kind() == Kind::WideText)
                text = a.asWide() != nullptr ? a.asWide() : L"(null)";
            else
                text = a.asNarrow() != nullptr ? Widen(a.asNarrow()) : L"(null)";
            Conversion fitted = c;
            if (fitted.precision >= 0 && static_cast<std::size_t>(fitted.precision) < text.size())
                text.resize(static_cast<std::size_t>(fitted.precision));
            fitted.precision = -1;
            std::size_t pad = fitted.width > 0 && static_cast<std::size_t>(fitted.width) > text.size()
                                  ? static_cast<std::size_t>(fitted.width) - text.size()
                                  : 0;
            if (fitted.flags.find(L'-') != std::wstring::npos)
                out += text + std::wstring(pad, L' ');
            else
                out += std::wstring(pad, L' ') + text;
            return true;
        }
        return false;
    case ConversionClass::Pointer:
        if (a.kind() == Kind::Pointer)
            return Print(out, Specification(c, L"", L'p'), a.asPointer());
        return false;
    default:
        return false;
    }
}
} // namespace

std::wstring FormatArguments(std::wstring_view format, const FormatArgument* args, std::size_t count)
{
    std::wstring out;
    out.reserve(format.size() + 16 * count);
    std::size_t next = 0;
    for (std::size_t i = 0; i < format.size();)
    {
        if (format[i] != L'%')
        {
            out.push_back(format[i]);
            ++i;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == L'%')
        {
            out.push_back(L'%');
            i += 2;
            continue;
        }
        Conversion c = ReadConversion(format.substr(i));
        bool done = false;
        if (c.kind != ConversionClass::Unsupported && next < count)
        {
            // A wrong kind uses up its argument too, so that the conversions
            // after it still meet the arguments meant for them.
            done = FormatOne(out, c, args[next]);
            ++next;
        }
        if (!done)
            out.append(format.substr(i, c.length));
        i += c.length;
    }
    return out;
}

std::string FormatSignature(std::wstring_view format)
{
    return Signature(format);
}

std::string FormatSignature(std::string_view utf8Format)
{
    return Signature(utf8Format);
}

bool SameConversions(std::wstring_view a, std::wstring_view b)
{
    return Signature(a) == Signature(b);
}

bool SameConversions(std::string_view utf8A, std::string_view utf8B)
{
    return Signature(utf8A) == Signature(utf8B);
}

bool FormatChecked(std::wstring_view reference, std::wstring_view format, const FormatArgument* args,
                   std::size_t count, std::wstring& result)
{
    if (!SameConversions(reference, format))
        return false;
    result = FormatArguments(format, args, count);
    return true;
}
