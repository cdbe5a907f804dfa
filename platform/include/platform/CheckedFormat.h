// Checked printf-style formatting for texts that come from outside the code:
// error texts, translated resource texts, texts of language modules.
//
// A text used as a printf format is only safe when its conversions match the
// arguments the caller passes. Here the caller passes its arguments typed and
// counted (FormatArgument), and the formatter walks the text itself: a
// conversion whose argument exists and has a fitting kind is formatted; any
// other conversion (one argument too many in the text, a text where the call
// passes a number, "%n", "*" widths, absurd widths) is copied to the result
// literally. A text can therefore never read an argument that was not passed.
//
// FormatSignature and SameConversions compare two format texts (a translation
// against the program module's text of the same id); FormatChecked refuses a
// format whose conversions differ from its reference.
//
// Plain C++ with no other dependency, so that the resource compiler program can
// compile it in as well.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

// One typed argument of a checked format.
class FormatArgument
{
public:
    enum class Kind
    {
        Signed,
        Unsigned,
        Floating,
        WideText,
        NarrowText, // UTF-8
        Pointer,
    };

    template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && std::is_signed_v<T>) FormatArgument(T value)
        : m_kind(Kind::Signed), m_signed(value)
    {
    }
    template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && std::is_unsigned_v<T>)
        FormatArgument(T value)
        : m_kind(Kind::Unsigned), m_unsigned(value)
    {
    }
    FormatArgument(bool value) : m_kind(Kind::Signed), m_signed(value ? 1 : 0) {}
    template <class T>
    requires std::is_enum_v<T> FormatArgument(T value)
        : FormatArgument(static_cast<std::underlying_type_t<T>>(value))
    {
    }
    FormatArgument(double value) : m_kind(Kind::Floating), m_floating(value) {}
    FormatArgument(float value) : m_kind(Kind::Floating), m_floating(value) {}
    FormatArgument(long double value) : m_kind(Kind::Floating), m_floating(static_cast<double>(value)) {}
    FormatArgument(const wchar_t* text) : m_kind(Kind::WideText), m_wide(text) {}
    FormatArgument(wchar_t* text) : m_kind(Kind::WideText), m_wide(text) {}
    FormatArgument(const char* text) : m_kind(Kind::NarrowText), m_narrow(text) {}
    FormatArgument(char* text) : m_kind(Kind::NarrowText), m_narrow(text) {}
    FormatArgument(const std::wstring& text) : m_kind(Kind::WideText), m_wide(text.c_str()) {}
    FormatArgument(const std::string& text) : m_kind(Kind::NarrowText), m_narrow(text.c_str()) {}
    FormatArgument(const void* pointer) : m_kind(Kind::Pointer), m_pointer(pointer) {}
    FormatArgument(std::nullptr_t) : m_kind(Kind::Pointer), m_pointer(nullptr) {}

    Kind kind() const { return m_kind; }
    long long asSigned() const { return m_signed; }
    unsigned long long asUnsigned() const { return m_unsigned; }
    double asFloating() const { return m_floating; }
    const wchar_t* asWide() const { return m_wide; }
    const char* asNarrow() const { return m_narrow; }
    const void* asPointer() const { return m_pointer; }

private:
    Kind m_kind;
    union
    {
        long long m_signed;
        unsigned long long m_unsigned;
        double m_floating;
        const wchar_t* m_wide;
        const char* m_narrow;
        const void* m_pointer;
    };
};

// Formats format with the count arguments of args (see above); never reads
// beyond them. Texts of the UTF-8 kind are decoded; a null text prints "(null)".
std::wstring FormatArguments(std::wstring_view format, const FormatArgument* args, std::size_t count);
inline std::wstring FormatArguments(std::wstring_view format, std::initializer_list<FormatArgument> args)
{
    return FormatArguments(format, args.begin(), args.size());
}

// The conversions of a format text in order, one letter each: "i" integer
// (also %c), "f" floating point, "s" text, "p" pointer, "?" anything the
// formatter does not format ("%n", "*" widths...). "%%" is no conversion.
std::string FormatSignature(std::wstring_view format);
std::string FormatSignature(std::string_view utf8Format);

// Both texts have the same conversions in the same order.
bool SameConversions(std::wstring_view a, std::wstring_view b);
bool SameConversions(std::string_view utf8A, std::string_view utf8B);

// Formats format when its conversions are those of reference (the program's own
// text of the same purpose) and fills result; otherwise false and result is
// left alone, so the caller can fall back on reference.
bool FormatChecked(std::wstring_view reference, std::wstring_view format, const FormatArgument* args,
                   std::size_t count, std::wstring& result);
