#include "NumberText.h"
#include "WideCharClass.h"

#include <basekit/String.h>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <platform/CodePage.h>
#include <string>
#include <vector>

template class Korvane::Lib3D::Math::Buffers::BaseBuffer<wchar_t, 1, 0, 1>;
template class Korvane::Lib3D::Math::Buffers::BaseBuffer<float, 0, 0, 0>;

HINSTANCE String::s_resource_instance = nullptr;
unsigned int String::s_current_code_page = 437;
unsigned short String::s_current_language_id = 0x0409;
bool String::s_current_forced_utf8 = false;

namespace
{
const unsigned kLoadBufferSize = 512;
const unsigned kMaxLength = 0xFFFFFFF0u;

unsigned WideLength(const wchar_t* s)
{
    std::size_t n = std::wcslen(s);
    return n > kMaxLength ? kMaxLength : static_cast<unsigned>(n);
}

int CompareNoCaseN(const wchar_t* a, const wchar_t* b, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
    {
        wchar_t ca = WideCharClass::ToLower(a[i]);
        wchar_t cb = WideCharClass::ToLower(b[i]);
        if (ca != cb)
            return ca < cb ? -1 : 1;
        if (ca == 0)
            return 0;
    }
    return 0;
}

bool IsHexDigit(wchar_t c)
{
    return (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'f') || (c >= L'A' && c <= L'F');
}

int HexValue(wchar_t c)
{
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    return c - L'A' + 10;
}

bool InSet(wchar_t c, const wchar_t* set, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        if (set[i] == c)
            return true;
    return false;
}

// First index from start on whose membership in set equals wantInSet.
unsigned FindFirstWhere(const wchar_t* text, unsigned len, const wchar_t* set, unsigned start, bool wantInSet)
{
    if (!set || start >= len)
        return String::npos;
    std::size_t n = std::wcslen(set);
    for (unsigned i = start; i < len; ++i)
        if (InSet(text[i], set, n) == wantInSet)
            return i;
    return String::npos;
}

// Last index at or before start (clamped to the end) whose membership in set equals wantInSet.
unsigned FindLastWhere(const wchar_t* text, unsigned len, const wchar_t* set, unsigned start, bool wantInSet)
{
    if (!set || len == 0)
        return String::npos;
    std::size_t n = std::wcslen(set);
    unsigned i = start < len - 1 ? start : len - 1;
    for (;;)
    {
        if (InSet(text[i], set, n) == wantInSet)
            return i;
        if (i == 0)
            return String::npos;
        --i;
    }
}

// ---- Formatting -----------------------------------------------------------

const int kMaxFieldWidth = 1000000;

enum class LengthModifier
{
    None,
    hh,
    h,
    l,
    ll,
    L,
    j,
    z,
    t,
    I32,
};

void AppendNarrow(std::wstring& out, const char* s, std::size_t n)
{
    if (n == 0)
        return;
    if (n > static_cast<std::size_t>(INT_MAX) - 1)
        n = static_cast<std::size_t>(INT_MAX) - 1;
    int count = static_cast<int>(n);
    int needed = MultiByteToWideChar(CP_ACP, 0, s, count, nullptr, 0);
    if (needed <= 0)
        return;
    std::size_t at = out.size();
    out.resize(at + static_cast<std::size_t>(needed));
    int written = MultiByteToWideChar(CP_ACP, 0, s, count, &out[at], needed);
    out.resize(at + static_cast<std::size_t>(written > 0 ? written : 0));
}

void AppendPadded(std::wstring& out, const std::wstring& piece, int width, bool left)
{
    std::size_t pad = width > 0 && static_cast<std::size_t>(width) > piece.size()
                          ? static_cast<std::size_t>(width) - piece.size()
                          : 0;
    if (!left)
        out.append(pad, L' ');
    out += piece;
    if (left)
        out.append(pad, L' ');
}

template <typename V> bool AppendNumber(std::wstring& out, const std::string& pattern, V value)
{
    int n = std::snprintf(nullptr, 0, pattern.c_str(), value);
    if (n < 0)
        return false;
    std::string buffer(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(buffer.data(), buffer.size(), pattern.c_str(), value);
    buffer.resize(static_cast<std::size_t>(n));
    for (char ch : buffer)
        out += static_cast<wchar_t>(static_cast<unsigned char>(ch));
    return true;
}

// Applies format with the hand-held's wide printf conventions. Each numeric
// conversion is rendered by the C library; texts and characters are placed
// here so that "%s" reads a wide text and "%S" a narrow one in the ANSI code
// page, whatever locale the process runs under.
bool FormatWide(std::wstring& out, const wchar_t* format, va_list args)
{
    const wchar_t* p = format;
    while (*p)
    {
        if (*p != L'%')
        {
            out += *p++;
            continue;
        }
        const wchar_t* start = p++;
        if (*p == L'%')
        {
            out += L'%';
            ++p;
            continue;
        }
        std::string flags;
        while (*p == L'-' || *p == L'+' || *p == L' ' || *p == L'#' || *p == L'0')
        {
            if (flags.find(static_cast<char>(*p)) == std::string::npos)
                flags += static_cast<char>(*p);
            ++p;
        }
        int width = -1;
        if (*p == L'*')
        {
            width = va_arg(args, int);
            if (width < 0)
            {
                if (flags.find('-') == std::string::npos)
                    flags += '-';
                width = width == INT_MIN ? kMaxFieldWidth + 1 : -width;
            }
            ++p;
        }
        else if (*p >= L'0' && *p <= L'9')
        {
            width = 0;
            while (*p >= L'0' && *p <= L'9')
            {
                if (width <= kMaxFieldWidth)
                    width = width * 10 + (*p - L'0');
                ++p;
            }
        }
        int precision = -1;
        if (*p == L'.')
        {
            ++p;
            precision = 0;
            if (*p == L'*')
            {
                precision = va_arg(args, int);
                if (precision < 0)
                    precision = -1;
                ++p;
            }
            else
            {
                while (*p >= L'0' && *p <= L'9')
                {
                    if (precision <= kMaxFieldWidth)
                        precision = precision * 10 + (*p - L'0');
                    ++p;
                }
            }
        }
        if (width > kMaxFieldWidth || precision > kMaxFieldWidth)
            return false;

        LengthModifier length = LengthModifier::None;
        bool narrowText = false; // h: narrow text or character
        bool wideText = false;   // l or w: wide text or character
        if (*p == L'h')
        {
            ++p;
            narrowText = true;
            length = LengthModifier::h;
            if (*p == L'h')
            {
                ++p;
                length = LengthModifier::hh;
            }
        }
        else if (*p == L'l')
        {
            ++p;
            wideText = true;
            length = LengthModifier::l;
            if (*p == L'l')
            {
                ++p;
                length = LengthModifier::ll;
            }
        }
        else if (*p == L'w')
        {
            ++p;
            wideText = true;
        }
        else if (*p == L'L' || *p == L'q')
        {
            length = *p == L'L' ? LengthModifier::L : LengthModifier::ll;
            ++p;
        }
        else if (*p == L'j')
        {
            ++p;
            length = LengthModifier::j;
        }
        else if (*p == L'z')
        {
            ++p;
            length = LengthModifier::z;
        }
        else if (*p == L't')
        {
            ++p;
            length = LengthModifier::t;
        }
        else if (*p == L'I')
        {
            if (p[1] == L'6' && p[2] == L'4')
            {
                p += 3;
                length = LengthModifier::ll;
            }
            else if (p[1] == L'3' && p[2] == L'2')
            {
                p += 3;
                length = LengthModifier::I32;
            }
            else
            {
                ++p;
                length = LengthModifier::z;
            }
        }

        wchar_t conv = *p;
        if (conv == 0)
        {
            // A lone "%" at the end stays as it stands.
            out.append(start, p);
            break;
        }
        ++p;

        std::string pattern = "%" + flags;
        if (width >= 0)
            pattern += std::to_string(width);
        if (precision >= 0)
            pattern += "." + std::to_string(precision);
        bool left = flags.find('-') != std::string::npos;

        switch (conv)
        {
        case L'd':
        case L'i':
        {
            pattern += 'l';
            pattern += 'l';
            pattern += 'd';
            long long v;
            switch (length)
            {
            case LengthModifier::hh:
                v = static_cast<signed char>(va_arg(args, int));
                break;
            case LengthModifier::h:
                v = static_cast<short>(va_arg(args, int));
                break;
            case LengthModifier::l:
                v = va_arg(args, long);
                break;
            case LengthModifier::ll:
                v = va_arg(args, long long);
                break;
            case LengthModifier::j:
                v = va_arg(args, intmax_t);
                break;
            case LengthModifier::z:
            case LengthModifier::t:
                v = va_arg(args, ptrdiff_t);
                break;
            default:
                v = va_arg(args, int);
                break;
            }
            if (!AppendNumber(out, pattern, v))
                return false;
            break;
        }
        case L'u':
        case L'o':
        case L'x':
        case L'X':
        {
            pattern += "ll";
            pattern += static_cast<char>(conv);
            unsigned long long v;
            switch (length)
            {
            case LengthModifier::hh:
                v = static_cast<unsigned char>(va_arg(args, unsigned int));
                break;
            case LengthModifier::h:
                v = static_cast<unsigned short>(va_arg(args, unsigned int));
                break;
            case LengthModifier::l:
                v = va_arg(args, unsigned long);
                break;
            case LengthModifier::ll:
                v = va_arg(args, unsigned long long);
                break;
            case LengthModifier::j:
                v = va_arg(args, uintmax_t);
                break;
            case LengthModifier::z:
            case LengthModifier::t:
                v = va_arg(args, std::size_t);
                break;
            default:
                v = va_arg(args, unsigned int);
                break;
            }
            if (!AppendNumber(out, pattern, v))
                return false;
            break;
        }
        case L'e':
        case L'E':
        case L'f':
        case L'F':
        case L'g':
        case L'G':
        case L'a':
        case L'A':
            if (length == LengthModifier::L)
            {
                pattern += 'L';
                pattern += static_cast<char>(conv);
                if (!AppendNumber(out, pattern, va_arg(args, long double)))
                    return false;
            }
            else
            {
                pattern += static_cast<char>(conv);
                if (!AppendNumber(out, pattern, va_arg(args, double)))
                    return false;
            }
            break;
        case L'p':
            pattern = "%" + flags.substr(0, flags.find('0') == std::string::npos ? flags.size() : 0);
            if (width >= 0)
                pattern += std::to_string(width);
            pattern += 'p';
            if (!AppendNumber(out, pattern, va_arg(args, void*)))
                return false;
            break;
        case L'c':
        case L'C':
        {
            bool narrow = conv == L'C' ? !wideText : narrowText;
            std::wstring piece;
            if (narrow)
            {
                char ch = static_cast<char>(va_arg(args, int));
                AppendNarrow(piece, &ch, 1);
            }
            else
                piece += static_cast<wchar_t>(va_arg(args, wint_t));
            AppendPadded(out, piece, width, left);
            break;
        }
        case L's':
        case L'S':
        {
            bool narrow = conv == L'S' ? !wideText : narrowText;
            std::wstring piece;
            if (narrow)
            {
                const char* s = va_arg(args, const char*);
                if (!s)
                    s = "(null)";
                std::size_t n =
                    precision >= 0 ? strnlen(s, static_cast<std::size_t>(precision)) : std::strlen(s);
                AppendNarrow(piece, s, n);
            }
            else
            {
                const wchar_t* s = va_arg(args, const wchar_t*);
                if (!s)
                    s = L"(null)";
                std::size_t n =
                    precision >= 0 ? wcsnlen(s, static_cast<std::size_t>(precision)) : std::wcslen(s);
                piece.assign(s, n);
            }
            if (precision >= 0 && piece.size() > static_cast<std::size_t>(precision))
                piece.resize(static_cast<std::size_t>(precision));
            AppendPadded(out, piece, width, left);
            break;
        }
        case L'n':
            // Writing through an argument is never done; the pointer is skipped.
            (void)va_arg(args, void*);
            break;
        default:
            // Not a conversion: it and the rest of the format stay as they
            // stand, and no further argument is read, since which ones follow
            // can no longer be known.
            out.append(start);
            return true;
        }
        if (out.size() > kMaxLength)
            return false;
    }
    return true;
}

// ---- Numbers -----------------------------------------------------------------

const double kFractionScale[18] = {1.0,  1e-1,  1e-2,  1e-3,  1e-4,  1e-5,  1e-6,  1e-7,  1e-8,
                                   1e-9, 1e-10, 1e-11, 1e-12, 1e-13, 1e-14, 1e-15, 1e-16, 1e-17};
} // namespace

// True when text is, after optional leading white space, a plain decimal
// number: sign, digits, an optional "." with digits, an optional exponent.
bool IsDecimalText(const wchar_t* text, bool allowFraction)
{
    const wchar_t* p = text;
    while (*p && WideCharClass::IsSpace(*p))
        ++p;
    if (*p == L'+' || *p == L'-')
        ++p;
    bool digits = false;
    while (*p >= L'0' && *p <= L'9')
    {
        ++p;
        digits = true;
    }
    if (allowFraction)
    {
        if (*p == L'.')
        {
            ++p;
            while (*p >= L'0' && *p <= L'9')
            {
                ++p;
                digits = true;
            }
        }
        if (digits && (*p == L'e' || *p == L'E'))
        {
            ++p;
            if (*p == L'+' || *p == L'-')
                ++p;
            if (!(*p >= L'0' && *p <= L'9'))
                return false;
            while (*p >= L'0' && *p <= L'9')
                ++p;
        }
    }
    return digits && *p == 0;
}

// ---- Construction and assignment ----------------------------------------------

String::String() : narrow_(nullptr), narrow_length_(0), narrow_capacity_(0), scratch_(0) {}

String::String(const String& other) : narrow_(nullptr), narrow_length_(0), narrow_capacity_(0), scratch_(0)
{
    Assign(other.c_str(), 0);
}

String::String(const wchar_t* s, unsigned n)
    : narrow_(nullptr), narrow_length_(0), narrow_capacity_(0), scratch_(0)
{
    Assign(s, n);
}

String::String(wchar_t c) : narrow_(nullptr), narrow_length_(0), narrow_capacity_(0), scratch_(0)
{
    Assign(c);
}

String::String(const char* s) : narrow_(nullptr), narrow_length_(0), narrow_capacity_(0), scratch_(0)
{
    Assign(s, 0);
}

String::String(HINSTANCE h, unsigned id)
    : narrow_(nullptr), narrow_length_(0), narrow_capacity_(0), scratch_(0)
{
    Assign(h, id);
}

String::~String()
{
    delete[] narrow_;
}

String& String::Assign(const wchar_t* s, unsigned n)
{
    if (!s)
    {
        Clear();
        return *this;
    }
    // A C string ends at its first zero, also when a longer count is given.
    n = n == 0 ? WideLength(s) : static_cast<unsigned>(wcsnlen(s, n));
    if (n == 0)
    {
        Clear();
        return *this;
    }
    // setAll copes with s inside this text; the tail is dropped afterwards.
    text_.setAll(s, 0, n);
    text_.removeAllIndex(n, text_.getSize());
    return *this;
}

String& String::Assign(wchar_t c)
{
    if (c == 0)
        Clear();
    else
        Assign(&c, 1);
    return *this;
}

String& String::Assign(const String& o)
{
    text_ = o.text_;
    return *this;
}

String& String::Assign(const char* s, unsigned n)
{
    if (!s || *s == 0)
    {
        Clear();
        return *this;
    }
    if (n == 0)
    {
        std::size_t len = std::strlen(s);
        n = len > static_cast<std::size_t>(INT_MAX) - 1 ? INT_MAX - 1 : static_cast<unsigned>(len);
    }
    if (n > static_cast<unsigned>(INT_MAX) - 1)
        n = INT_MAX - 1;
    std::vector<wchar_t> wide(static_cast<std::size_t>(n) + 1);
    int written =
        MultiByteToWideChar(CP_ACP, 0, s, static_cast<int>(n), wide.data(), static_cast<int>(n) + 1);
    if (written <= 0)
    {
        Clear();
        return *this;
    }
    Clear();
    text_.setAll(wide.data(), 0, static_cast<unsigned>(written));
    return *this;
}

String& String::Assign(HINSTANCE h, unsigned id)
{
    LoadStringW(h, id);
    return *this;
}

bool String::AssignUTF8(const char* s)
{
    Clear();
    if (!s)
        return true;
    std::size_t len = std::strlen(s);
    if (len > static_cast<std::size_t>(INT_MAX) - 2)
        return false;
    int count = static_cast<int>(len) + 1;
    int needed = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, s, count, nullptr, 0);
    if (needed <= 0)
        return false;
    std::vector<wchar_t> wide(static_cast<std::size_t>(needed));
    int written = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, s, count, wide.data(), needed);
    if (written <= 0)
        return false;
    Assign(wide.data(), 0);
    return true;
}

String& String::AssignBinary(const unsigned char* b, unsigned n, bool escape_all)
{
    static const wchar_t kHex[] = L"0123456789ABCDEF";
    Clear();
    if (!b)
        return *this;
    for (unsigned i = 0; i < n; ++i)
    {
        unsigned char c = b[i];
        if (escape_all || c < 0x20 || c > 0x7E)
        {
            wchar_t group[3] = {L'\\', kHex[c >> 4], kHex[c & 0xF]};
            text_.addAll(group, 3);
        }
        else
        {
            wchar_t w = c;
            text_.addAll(&w, 1);
        }
    }
    return *this;
}

String& String::operator=(const String& o)
{
    if (this != &o)
        Assign(o);
    return *this;
}

String& String::operator=(const wchar_t* s)
{
    return Assign(s, 0);
}

String& String::operator=(wchar_t c)
{
    return Assign(c);
}

String& String::operator=(const char* s)
{
    return Assign(s, 0);
}

void String::Clear()
{
    text_.removeAllIndex(0, text_.getSize());
}

void String::Swap(String& o)
{
    if (this == &o)
        return;
    String keep;
    keep.Assign(*this);
    Assign(o);
    o.Assign(keep);
}

// ---- Access ---------------------------------------------------------------------

wchar_t String::At(unsigned i) const
{
    return i < Length() ? text_[i] : text_[0];
}

wchar_t& String::At(unsigned i)
{
    if (Length() == 0)
    {
        // An empty text has no character to change; a write through this
        // reference must not reach its terminator.
        scratch_ = 0;
        return scratch_;
    }
    return i < Length() ? text_[i] : text_[0];
}

// ---- Changing -------------------------------------------------------------------

String& String::Append(const wchar_t* s)
{
    if (s)
        text_.addAll(s, WideLength(s));
    return *this;
}

String& String::Append(const String& s)
{
    return Append(s.c_str());
}

String& String::Append(wchar_t c)
{
    if (c != 0)
        text_.addAll(&c, 1);
    return *this;
}

String String::operator+(const wchar_t* s) const
{
    String r(*this);
    r.Append(s);
    return r;
}

String String::operator+(const String& s) const
{
    String r(*this);
    r.Append(s);
    return r;
}

String String::operator+(wchar_t c) const
{
    String r(*this);
    r.Append(c);
    return r;
}

String operator+(const wchar_t* s, const String& t)
{
    String r(s);
    r.Append(t);
    return r;
}

String& String::ReplaceRange(unsigned start, unsigned count, const wchar_t* s, unsigned n)
{
    unsigned len = Length();
    if (start > len)
        return *this;
    if (count > len - start)
        count = len - start;
    // Build the result apart: s may point into this text.
    std::wstring result;
    result.reserve(static_cast<std::size_t>(len) - count + n);
    result.append(c_str(), start);
    if (s && n)
        result.append(s, n);
    result.append(c_str() + start + count, len - start - count);
    if (result.size() > kMaxLength)
        return *this;
    Clear();
    if (!result.empty())
        text_.setAll(result.data(), 0, static_cast<unsigned>(result.size()));
    return *this;
}

String& String::Insert(unsigned index, const wchar_t* s)
{
    if (!s)
        return *this;
    return ReplaceRange(index, 0, s, WideLength(s));
}

String& String::Insert(unsigned index, const String& s)
{
    return Insert(index, s.c_str());
}

String& String::Insert(unsigned index, wchar_t c)
{
    if (c == 0)
        return *this;
    return ReplaceRange(index, 0, &c, 1);
}

String& String::Erase(unsigned start, unsigned count)
{
    unsigned len = Length();
    if (start > len)
        return *this;
    if (count == npos || count > len - start)
        count = len - start;
    text_.removeAllIndex(start, start + count);
    return *this;
}

String& String::Replace(unsigned start, unsigned count, const wchar_t* s)
{
    return ReplaceRange(start, count, s, s ? WideLength(s) : 0);
}

String& String::Replace(unsigned start, unsigned count, const String& s)
{
    return Replace(start, count, s.c_str());
}

String& String::Replace(unsigned start, unsigned count, wchar_t c)
{
    return ReplaceRange(start, count, &c, c ? 1 : 0);
}

String& String::Replace(wchar_t from, wchar_t to)
{
    unsigned len = Length();
    for (unsigned i = 0; i < len; ++i)
        if (text_[i] == from)
            text_[i] = to;
    return *this;
}

String& String::Replace(const wchar_t* old_text, const wchar_t* new_text, bool all)
{
    if (IsEmpty() || !old_text || *old_text == 0)
        return *this;
    // Keep copies: either text may point into this string.
    std::wstring oldCopy(old_text);
    std::wstring newCopy(new_text ? new_text : L"");
    unsigned oldLen = static_cast<unsigned>(oldCopy.size());
    unsigned newLen = static_cast<unsigned>(newCopy.size());
    unsigned pos = 0;
    for (;;)
    {
        pos = Find(oldCopy.c_str(), pos);
        if (pos == npos)
            break;
        ReplaceRange(pos, oldLen, newCopy.c_str(), newLen);
        pos += newLen;
        if (!all)
            break;
    }
    return *this;
}

String& String::Remove(wchar_t c)
{
    unsigned len = Length();
    unsigned out = 0;
    for (unsigned i = 0; i < len; ++i)
        if (text_[i] != c)
            text_[out++] = text_[i];
    text_.removeAllIndex(out, len);
    return *this;
}

String& String::TruncateAt(unsigned n)
{
    if (n < Length())
        text_.removeAllIndex(n, Length());
    return *this;
}

String& String::StartAt(unsigned n)
{
    if (n < Length())
        text_.removeAllIndex(0, n);
    return *this;
}

String& String::Limit(unsigned n)
{
    if (Length() > n)
    {
        unsigned keep = (n < 6 ? 6 : n) - 3;
        String shortened = Left(keep);
        shortened.Append(L"...");
        shortened.Append(Right(3));
        Assign(shortened);
    }
    return *this;
}

String& String::TrimLeft()
{
    unsigned len = Length();
    unsigned i = 0;
    while (i < len && WideCharClass::IsSpace(text_[i]))
        ++i;
    if (i > 0)
        text_.removeAllIndex(0, i);
    return *this;
}

String& String::TrimRight()
{
    unsigned len = Length();
    while (len > 0 && WideCharClass::IsSpace(text_[len - 1]))
        --len;
    if (len < Length())
        text_.removeAllIndex(len, Length());
    return *this;
}

String& String::Trim()
{
    TrimLeft();
    return TrimRight();
}

String& String::MakeUpper(bool words)
{
    bool wordStart = true;
    unsigned len = Length();
    for (unsigned i = 0; i < len; ++i)
    {
        wchar_t c = text_[i];
        if (WideCharClass::IsAlpha(c))
        {
            if (!words || wordStart)
                text_[i] = WideCharClass::ToUpper(c);
            wordStart = false;
        }
        else
            wordStart = true;
    }
    return *this;
}

String& String::MakeLower()
{
    unsigned len = Length();
    for (unsigned i = 0; i < len; ++i)
        text_[i] = WideCharClass::ToLower(text_[i]);
    return *this;
}

String& String::Reverse()
{
    unsigned len = Length();
    for (unsigned i = 0, j = len; i + 1 < j; ++i, --j)
    {
        wchar_t t = text_[i];
        text_[i] = text_[j - 1];
        text_[j - 1] = t;
    }
    return *this;
}

// ---- Extraction -------------------------------------------------------------------

String String::Left(unsigned n) const
{
    unsigned len = Length();
    if (n > len)
        n = len;
    String r;
    if (n)
        r.text_.setAll(c_str(), 0, n);
    return r;
}

String String::Right(unsigned n) const
{
    unsigned len = Length();
    if (n > len)
        n = len;
    String r;
    if (n)
        r.text_.setAll(c_str() + len - n, 0, n);
    return r;
}

String String::Mid(unsigned start, unsigned count) const
{
    unsigned len = Length();
    String r;
    if (start >= len || count == 0)
        return r;
    if (count > len - start)
        count = len - start;
    r.text_.setAll(c_str() + start, 0, count);
    return r;
}

String String::Token(unsigned start, wchar_t sep, unsigned& next) const
{
    next = Find(sep, start);
    return Mid(start, next == npos ? npos : next - start);
}

// ---- Searching --------------------------------------------------------------------

unsigned String::Find(const wchar_t* s, unsigned start) const
{
    unsigned len = Length();
    if (!s || start > len)
        return npos;
    std::size_t n = std::wcslen(s);
    if (n == 0)
        return start;
    std::wstring_view hay(c_str(), len);
    std::size_t at = hay.find(std::wstring_view(s, n), start);
    return at == std::wstring_view::npos ? npos : static_cast<unsigned>(at);
}

unsigned String::Find(const String& s, unsigned start) const
{
    return Find(s.c_str(), start);
}

unsigned String::Find(wchar_t c, unsigned start) const
{
    if (c == 0)
        return start > Length() ? npos : start;
    wchar_t s[2] = {c, 0};
    return Find(s, start);
}

unsigned String::ReverseFind(const wchar_t* s, unsigned start) const
{
    if (!s)
        return npos;
    std::wstring_view hay(c_str(), Length());
    std::size_t at = hay.rfind(std::wstring_view(s), start == npos ? std::wstring_view::npos : start);
    return at == std::wstring_view::npos ? npos : static_cast<unsigned>(at);
}

unsigned String::ReverseFind(const String& s, unsigned start) const
{
    return ReverseFind(s.c_str(), start);
}

unsigned String::ReverseFind(wchar_t c, unsigned start) const
{
    wchar_t s[2] = {c, 0};
    return ReverseFind(s, start);
}

unsigned String::FindFirstOf(const wchar_t* set, unsigned start) const
{
    return FindFirstWhere(c_str(), Length(), set, start, true);
}

unsigned String::FindFirstOf(const String& set, unsigned start) const
{
    return FindFirstOf(set.c_str(), start);
}

unsigned String::FindFirstOf(wchar_t c, unsigned start) const
{
    wchar_t s[2] = {c, 0};
    return FindFirstOf(s, start);
}

unsigned String::FindFirstNotOf(const wchar_t* set, unsigned start) const
{
    return FindFirstWhere(c_str(), Length(), set, start, false);
}

unsigned String::FindFirstNotOf(const String& set, unsigned start) const
{
    return FindFirstNotOf(set.c_str(), start);
}

unsigned String::FindFirstNotOf(wchar_t c, unsigned start) const
{
    wchar_t s[2] = {c, 0};
    return FindFirstNotOf(s, start);
}

unsigned String::FindLastOf(const wchar_t* set, unsigned start) const
{
    return FindLastWhere(c_str(), Length(), set, start, true);
}

unsigned String::FindLastOf(const String& set, unsigned start) const
{
    return FindLastOf(set.c_str(), start);
}

unsigned String::FindLastOf(wchar_t c, unsigned start) const
{
    wchar_t s[2] = {c, 0};
    return FindLastOf(s, start);
}

unsigned String::FindLastNotOf(const wchar_t* set, unsigned start) const
{
    return FindLastWhere(c_str(), Length(), set, start, false);
}

unsigned String::FindLastNotOf(const String& set, unsigned start) const
{
    return FindLastNotOf(set.c_str(), start);
}

unsigned String::FindLastNotOf(wchar_t c, unsigned start) const
{
    wchar_t s[2] = {c, 0};
    return FindLastNotOf(s, start);
}

bool String::Contains(const wchar_t* s) const
{
    return Find(s, 0) != npos;
}

bool String::Contains(const String& s) const
{
    return Find(s, 0) != npos;
}

bool String::Contains(wchar_t c) const
{
    return Find(c, 0) != npos;
}

bool String::ContainsNoCase(const wchar_t* s) const
{
    if (!s)
        return false;
    String a(*this);
    String b(s);
    a.MakeLower();
    b.MakeLower();
    return a.Contains(b);
}

bool String::ContainsNoCase(const String& s) const
{
    return ContainsNoCase(s.c_str());
}

bool String::ContainsNoCase(wchar_t c) const
{
    wchar_t s[2] = {c, 0};
    return ContainsNoCase(s);
}

// ---- Comparing ----------------------------------------------------------------------

int String::Compare(const wchar_t* s) const
{
    if (!s)
        return 1;
    int r = std::wcscmp(c_str(), s);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

int String::Compare(const String& s) const
{
    return Compare(s.c_str());
}

int String::Compare(wchar_t c) const
{
    wchar_t s[2] = {c, 0};
    return Compare(s);
}

int String::Compare(unsigned n, const wchar_t* s) const
{
    if (!s)
        return 1;
    int r = std::wcsncmp(c_str(), s, n);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

int String::Compare(unsigned n, const String& s) const
{
    return Compare(n, s.c_str());
}

int String::CompareNoCase(const wchar_t* s) const
{
    if (!s)
        return 1;
    return CompareNoCaseN(c_str(), s, static_cast<std::size_t>(-1));
}

int String::CompareNoCase(const String& s) const
{
    return CompareNoCase(s.c_str());
}

int String::CompareNoCase(wchar_t c) const
{
    wchar_t s[2] = {c, 0};
    return CompareNoCase(s);
}

int String::CompareNoCase(unsigned n, const wchar_t* s) const
{
    if (!s)
        return 1;
    return CompareNoCaseN(c_str(), s, n);
}

int String::CompareNoCase(unsigned n, const String& s) const
{
    return CompareNoCase(n, s.c_str());
}

int String::CompareNoCaseUI(const String& s) const
{
    return CompareNoCase(s);
}

int String::CompareNoCaseUI(const unsigned int& id) const
{
    return CompareNoCase(FromResource(id));
}

// ---- Formatting -------------------------------------------------------------------------

int String::Printf(const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    int r = Printfv(format, args);
    va_end(args);
    return r;
}

int String::Printfv(const wchar_t* format, va_list args)
{
    Clear();
    if (!format)
        return -1;
    std::wstring out;
    va_list copy;
    va_copy(copy, args);
    bool ok = FormatWide(out, format, copy);
    va_end(copy);
    if (!ok)
        return -1;
    Assign(out.c_str(), 0);
    return static_cast<int>(Length());
}

String String::Format(const wchar_t* format, ...)
{
    String r;
    va_list args;
    va_start(args, format);
    r.Printfv(format, args);
    va_end(args);
    return r;
}

String String::Formatv(const wchar_t* format, va_list args)
{
    String r;
    r.Printfv(format, args);
    return r;
}

// ---- Narrow text ------------------------------------------------------------------------

const char* String::c_char_str() const
{
    return MultiByteString(CP_ACP);
}

const char* String::c_utf8_str() const
{
    return MultiByteString(CP_UTF8);
}

const char* String::MultiByteString(unsigned code_page) const
{
    unsigned n = Length();
    if (n == 0)
        return "";
    if (n > static_cast<unsigned>(INT_MAX) - 1)
        return "";
    int count = static_cast<int>(n) + 1;
    // The exact byte count, so that characters needing several bytes in the
    // code page are never cut off.
    int needed = WideCharToMultiByte(code_page, 0, c_str(), count, nullptr, 0);
    if (needed <= 0)
        return "";
    uint32_t want = static_cast<uint32_t>(needed);
    if (!narrow_ || narrow_capacity_ < want)
    {
        delete[] narrow_;
        narrow_ = new char[static_cast<std::size_t>(want) + 1];
        narrow_capacity_ = want;
    }
    int written = WideCharToMultiByte(code_page, 0, c_str(), count, narrow_, needed);
    if (written <= 0)
        narrow_[0] = 0;
    narrow_[want] = 0;
    narrow_length_ = want;
    return narrow_;
}

void String::StringToCharUI(char* buffer, unsigned size) const
{
    if (!buffer || size == 0)
        return;
    int limit = size > static_cast<unsigned>(INT_MAX) ? INT_MAX : static_cast<int>(size);
    bool special = (s_current_code_page == 936 || s_current_code_page == 949) && Contains(wchar_t(0x00BA));
    if (!special)
    {
        WideCharToMultiByteBounded(CP_ACP, c_str(), -1, buffer, limit);
        return;
    }
    String copy(*this);
    copy.Replace(wchar_t(0x00BA), wchar_t(0x007F));
    int n = WideCharToMultiByteBounded(CP_ACP, copy.c_str(), -1, buffer, limit);
    for (int i = 0; i < n; ++i)
        if (buffer[i] == 0x7F)
            buffer[i] = static_cast<char>(0xB0);
}

// ---- Resource texts ---------------------------------------------------------------------

int String::LoadStringW(HINSTANCE h, unsigned id)
{
    wchar_t buffer[kLoadBufferSize];
    int n = ::LoadStringW(h, id, buffer, static_cast<int>(kLoadBufferSize));
    if (n > 0)
        Assign(buffer, static_cast<unsigned>(n));
    else
        Clear();
    return n;
}

int String::LoadStringW(unsigned id)
{
    if (!s_resource_instance)
    {
        Clear();
        return 0;
    }
    return LoadStringW(s_resource_instance, id);
}

String String::FromResource(unsigned id)
{
    String r;
    r.LoadStringW(id);
    return r;
}

void String::SetDefaultResource(HINSTANCE h)
{
    s_resource_instance = h;
}

HINSTANCE String::GetDefaultResource()
{
    return s_resource_instance;
}

void String::SetDefaultCurrentLanguageID(unsigned short lang, bool forced_utf8)
{
    s_current_language_id = lang;
    s_current_forced_utf8 = forced_utf8;
}

void String::SetDefaultCurrentCodePage(unsigned code_page)
{
    s_current_code_page = code_page;
}

// ---- Escapes and replacement schemes ------------------------------------------------------

unsigned String::GetBinary(unsigned char* out, unsigned max, unsigned char escape) const
{
    if (!out)
        return 0;
    unsigned len = Length();
    unsigned i = 0;
    unsigned j = 0;
    while (j < max)
    {
        if (i >= len)
        {
            out[j] = 0;
            break;
        }
        wchar_t c = text_[i];
        if (c == escape && i + 2 < len && IsHexDigit(text_[i + 1]) && IsHexDigit(text_[i + 2]))
        {
            out[j] = static_cast<unsigned char>(HexValue(text_[i + 1]) * 16 + HexValue(text_[i + 2]));
            i += 3;
        }
        else
        {
            out[j] = static_cast<unsigned char>(c & 0xFF);
            i += 1;
        }
        ++j;
    }
    return j;
}

String& String::UrlEncode()
{
    return Replace(L" ", L"_space_", true);
}

String& String::UrlDecode()
{
    return Replace(L"_space_", L" ", true);
}

String& String::UrlEncode2()
{
    Replace(L" ", L"_space_", true);
    Replace(L"$", L"_dollar_", true);
    Replace(L"-", L"_hyphen_", true);
    Replace(L"(", L"_lparen_", true);
    return Replace(L")", L"_rparen_", true);
}

String& String::UrlDecode2()
{
    Replace(L"_space_", L" ", true);
    Replace(L"_dollar_", L"$", true);
    Replace(L"_hyphen_", L"-", true);
    Replace(L"_lparen_", L"(", true);
    return Replace(L"_rparen_", L")", true);
}

// ---- Numbers --------------------------------------------------------------------------------

bool String::FromStringUI(long& v) const
{
    v = 0;
    if (IsEmpty() || !IsDecimalText(c_str(), false))
        return false;
    errno = 0;
    wchar_t* end = nullptr;
    long long value = std::wcstoll(c_str(), &end, 10);
    if (errno == ERANGE || !end || *end != 0)
        return false;
    // The values of a 32-bit long; its two limits are what an overflow gives.
    if (value >= 2147483647LL || value <= -2147483648LL)
        return false;
    v = static_cast<long>(value);
    return true;
}

bool String::FromStringUI(int& v) const
{
    long value = 0;
    bool ok = FromStringUI(value);
    v = static_cast<int>(value);
    return ok;
}

bool String::FromStringUI(double& v) const
{
    v = 0;
    if (IsEmpty() || !IsDecimalText(c_str(), true))
        return false;
    wchar_t* end = nullptr;
    double value = std::wcstod(c_str(), &end);
    if (!end || *end != 0 || value == HUGE_VAL || value == -HUGE_VAL || std::isnan(value))
        return false;
    v = value;
    return true;
}

// ---- Free conversions -------------------------------------------------------------------

template <> String ToString<int>(const int& value)
{
    return String::Format(L"%d", value);
}

template <> String ToString<unsigned int>(const unsigned int& value)
{
    return String::Format(L"%u", value);
}

template <> String ToString<double>(const double& value)
{
    return String::Format(L"%.15lf", value);
}

template <> String ToString<bool>(const bool& value)
{
    return String(value ? L"True" : L"False");
}

template <> String ToString<String>(const String& value)
{
    return value;
}

template <> int FromString<int>(const wchar_t* text)
{
    if (!text)
        return 0;
    errno = 0;
    long long value = std::wcstoll(text, nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

template <> bool FromString<bool>(const wchar_t* text)
{
    if (!text)
        return false;
    wchar_t c = text[0];
    return c == L'1' || c == L'T' || c == L't' || c == L'Y' || c == L'y';
}

template <> double FromString<double>(const wchar_t* text)
{
    if (!text)
        return std::nan("");
    const wchar_t* p = text;
    bool negative = false;
    if (*p == L'-' || *p == L'+' || *p == L' ')
    {
        negative = *p == L'-';
        ++p;
    }
    bool haveInteger = false;
    bool overflow = false;
    uint64_t integer = 0;
    while (*p >= L'0' && *p <= L'9')
    {
        uint64_t digit = static_cast<uint64_t>(*p - L'0');
        if (integer > (UINT64_MAX - digit) / 10)
            overflow = true;
        else
            integer = integer * 10 + digit;
        haveInteger = true;
        ++p;
    }
    if (overflow)
        haveInteger = false;
    if (!haveInteger && *p != L'.')
        return std::nan("");
    double value = haveInteger ? static_cast<double>(integer) : 0.0;
    if (*p == L'.')
    {
        ++p;
        uint64_t fraction = 0;
        int digits = 0;
        while (*p >= L'0' && *p <= L'9')
        {
            if (digits < 17)
            {
                fraction = fraction * 10 + static_cast<uint64_t>(*p - L'0');
                ++digits;
            }
            ++p;
        }
        if (digits > 0)
            value += static_cast<double>(fraction) * kFractionScale[digits];
    }
    if (*p == L'e' || *p == L'E')
    {
        ++p;
        bool negativeExponent = false;
        if (*p == L'-' || *p == L'+')
        {
            negativeExponent = *p == L'-';
            ++p;
        }
        int exponent = 0;
        while (*p >= L'0' && *p <= L'9')
        {
            if (exponent < 100000)
                exponent = exponent * 10 + (*p - L'0');
            ++p;
        }
        value *= std::pow(10.0, negativeExponent ? -exponent : exponent);
    }
    return negative ? -value : value;
}
