#pragma once
// The system's text type: a wide, zero-terminated, growable text.
//
// Besides storage it converts to and from 8-bit text (the device's ANSI code
// page or UTF-8), loads user-interface texts by id from the registered
// resource module, formats with the wide printf conventions of the hand-held
// ("%s" takes a wide text, "%S" a narrow one), compares ordinally or blind to
// case, trims, splits into tokens, and reads and writes a byte-escape form.
// Failures are never exceptions: operations clamp, give an empty text, return
// String::npos or return false.
//
// A String is used by one thread at a time; the narrow conversions rewrite an
// internal buffer even through a const object.

#include <basekit/BaseBuffer.h>
#include <cstdarg>
#include <cstdint>
#include <platform/Resources.h>

class String
{
public:
    static constexpr unsigned int npos = 0xFFFFFFFFu;

    static HINSTANCE s_resource_instance;
    static unsigned int s_current_code_page;
    static unsigned short s_current_language_id;
    static bool s_current_forced_utf8;

    // Construction, assignment, destruction.
    String();
    String(const String& other);
    String(const wchar_t* s, unsigned n = 0);
    String(wchar_t c);
    String(const char* s);
    String(HINSTANCE h, unsigned id);
    virtual ~String();

    String& Assign(const wchar_t* s, unsigned n = 0);
    String& Assign(wchar_t c);
    String& Assign(const String& o);
    String& Assign(const char* s, unsigned n = 0);
    String& Assign(HINSTANCE h, unsigned id);
    // Replaces the text by the UTF-8 text s; invalid UTF-8 leaves it empty.
    // Returns false for invalid UTF-8.
    bool AssignUTF8(const char* s);
    // Replaces the text by the n bytes of b, printable ones as themselves and
    // the others (all of them with escape_all) as "\XX".
    String& AssignBinary(const unsigned char* b, unsigned n, bool escape_all);

    String& operator=(const String& o);
    String& operator=(const wchar_t* s);
    String& operator=(wchar_t c);
    String& operator=(const char* s);

    void Clear();
    void Swap(String& o);

    // Length and access.
    unsigned Length() const { return text_.getSize(); }
    bool IsEmpty() const { return Length() == 0; }
    const wchar_t* c_str() const { return text_.begin(); }
    wchar_t* c_str() { return text_.begin(); }
    operator const wchar_t*() const { return text_.begin(); }
    // An index at or beyond Length() refers to index 0. A write through the
    // reference of an empty text changes nothing.
    wchar_t At(unsigned i) const;
    wchar_t& At(unsigned i);
    wchar_t operator[](unsigned i) const { return At(i); }
    wchar_t& operator[](unsigned i) { return At(i); }
    wchar_t operator[](int i) const { return At(static_cast<unsigned>(i)); }
    wchar_t& operator[](int i) { return At(static_cast<unsigned>(i)); }
    wchar_t operator[](unsigned long i) const { return At(ClampIndex(i)); }
    wchar_t& operator[](unsigned long i) { return At(ClampIndex(i)); }
    wchar_t operator[](long i) const { return At(ClampIndex(i)); }
    wchar_t& operator[](long i) { return At(ClampIndex(i)); }

    // Changing the text.
    String& Append(const wchar_t* s);
    String& Append(const String& s);
    String& Append(wchar_t c);
    String& operator+=(const wchar_t* s) { return Append(s); }
    String& operator+=(const String& s) { return Append(s); }
    String& operator+=(wchar_t c) { return Append(c); }
    String operator+(const wchar_t* s) const;
    String operator+(const String& s) const;
    String operator+(wchar_t c) const;

    // Inserts before index (index = Length() appends); an index beyond
    // Length() changes nothing.
    String& Insert(unsigned index, const wchar_t* s);
    String& Insert(unsigned index, const String& s);
    String& Insert(unsigned index, wchar_t c);
    // Removes count characters from start (npos: all the rest); a start beyond
    // Length() changes nothing.
    String& Erase(unsigned start, unsigned count = npos);
    // Replaces up to count characters at start by s; a start beyond Length()
    // changes nothing.
    String& Replace(unsigned start, unsigned count, const wchar_t* s);
    String& Replace(unsigned start, unsigned count, const String& s);
    String& Replace(unsigned start, unsigned count, wchar_t c);
    String& Replace(wchar_t from, wchar_t to);
    // Replaces the first (all: every) occurrence of old_text by new_text; the
    // search resumes behind the inserted text. An empty old_text changes nothing.
    String& Replace(const wchar_t* old_text, const wchar_t* new_text, bool all = true);
    String& Remove(wchar_t c);
    String& TruncateAt(unsigned n);
    // Shortens a text longer than n to its start, "..." and its last three
    // characters (n + 3 characters, 9 when n < 6).
    String& Limit(unsigned n);
    String& TrimLeft();
    String& TrimRight();
    String& Trim();
    // words false: all letters to upper case; words true: the first letter of
    // each word only.
    String& MakeUpper(bool words = false);
    String& MakeUpperUI() { return MakeUpper(false); }
    String& MakeLower();
    String& Reverse();

    // Extraction.
    String Left(unsigned n) const;
    String Right(unsigned n) const;
    String Mid(unsigned start, unsigned count = npos) const;
    // The text from start up to the next sep; next receives the index of that
    // sep or npos.
    String Token(unsigned start, wchar_t sep, unsigned& next) const;

    // Searching; results are indexes or npos.
    unsigned Find(const wchar_t* s, unsigned start = 0) const;
    unsigned Find(const String& s, unsigned start = 0) const;
    unsigned Find(wchar_t c, unsigned start = 0) const;
    unsigned ReverseFind(const wchar_t* s, unsigned start = npos) const;
    unsigned ReverseFind(const String& s, unsigned start = npos) const;
    unsigned ReverseFind(wchar_t c, unsigned start = npos) const;
    unsigned FindFirstOf(const wchar_t* set, unsigned start = 0) const;
    unsigned FindFirstOf(const String& set, unsigned start = 0) const;
    unsigned FindFirstOf(wchar_t c, unsigned start = 0) const;
    unsigned FindFirstNotOf(const wchar_t* set, unsigned start = 0) const;
    unsigned FindFirstNotOf(const String& set, unsigned start = 0) const;
    unsigned FindFirstNotOf(wchar_t c, unsigned start = 0) const;
    unsigned FindLastOf(const wchar_t* set, unsigned start = npos) const;
    unsigned FindLastOf(const String& set, unsigned start = npos) const;
    unsigned FindLastOf(wchar_t c, unsigned start = npos) const;
    unsigned FindLastNotOf(const wchar_t* set, unsigned start = npos) const;
    unsigned FindLastNotOf(const String& set, unsigned start = npos) const;
    unsigned FindLastNotOf(wchar_t c, unsigned start = npos) const;
    bool Contains(const wchar_t* s) const;
    bool Contains(const String& s) const;
    bool Contains(wchar_t c) const;
    bool ContainsNoCase(const wchar_t* s) const;
    bool ContainsNoCase(const String& s) const;
    bool ContainsNoCase(wchar_t c) const;

    // Comparing, ordinal by character; negative, 0 or positive. A null text
    // compares as different (1).
    int Compare(const wchar_t* s) const;
    int Compare(const String& s) const;
    int Compare(wchar_t c) const;
    int Compare(unsigned n, const wchar_t* s) const;
    int Compare(unsigned n, const String& s) const;
    int CompareNoCase(const wchar_t* s) const;
    int CompareNoCase(const String& s) const;
    int CompareNoCase(wchar_t c) const;
    int CompareNoCase(unsigned n, const wchar_t* s) const;
    int CompareNoCase(unsigned n, const String& s) const;
    int CompareNoCaseUI(const String& s) const;
    // Compares with the user-interface text of id.
    int CompareNoCaseUI(const unsigned int& id) const;
    bool IsSame(const wchar_t* s) const { return Compare(s) == 0; }
    bool IsSame(const String& s) const { return Compare(s) == 0; }
    bool IsSame(wchar_t c) const { return Compare(c) == 0; }
    bool IsSameNoCase(const wchar_t* s) const { return CompareNoCase(s) == 0; }
    bool IsSameNoCase(const String& s) const { return CompareNoCase(s) == 0; }
    bool IsSameNoCase(wchar_t c) const { return CompareNoCase(c) == 0; }

    bool operator==(const String& s) const { return Compare(s) == 0; }
    bool operator!=(const String& s) const { return Compare(s) != 0; }
    bool operator<(const String& s) const { return Compare(s) < 0; }
    bool operator>(const String& s) const { return Compare(s) > 0; }
    bool operator<=(const String& s) const { return Compare(s) <= 0; }
    bool operator>=(const String& s) const { return Compare(s) >= 0; }
    bool operator==(const wchar_t* s) const { return Compare(s) == 0; }
    bool operator!=(const wchar_t* s) const { return Compare(s) != 0; }
    bool operator<(const wchar_t* s) const { return Compare(s) < 0; }
    bool operator>(const wchar_t* s) const { return Compare(s) > 0; }
    bool operator<=(const wchar_t* s) const { return Compare(s) <= 0; }
    bool operator>=(const wchar_t* s) const { return Compare(s) >= 0; }
    bool operator==(wchar_t c) const { return Compare(c) == 0; }
    bool operator!=(wchar_t c) const { return Compare(c) != 0; }
    bool operator==(const char* s) const { return Compare(String(s)) == 0; }
    bool operator!=(const char* s) const { return Compare(String(s)) != 0; }

    // Formatting with the wide printf conventions: "%s" and "%ls" take a wide
    // text, "%S" and "%hs" a narrow one (ANSI code page); "%c" a wide
    // character, "%C" and "%hc" a narrow one; "%I64d" a 64-bit value; numbers
    // as in C. "%n" writes nothing. An unknown conversion and the rest of the
    // format are copied as they stand. The result is never cut short. Returns the
    // length of the text, or -1 (text empty) for a format that cannot be
    // applied.
    int Printf(const wchar_t* format, ...);
    int Printfv(const wchar_t* format, va_list args);
    static String Format(const wchar_t* format, ...);
    static String Formatv(const wchar_t* format, va_list args);

    // Narrow text; the pointer stays valid until the next narrow conversion of
    // this string or its destruction.
    const char* c_char_str() const;
    const char* c_utf8_str() const;

    // Resource texts.
    int LoadStringW(HINSTANCE h, unsigned id);
    int LoadStringW(unsigned id);
    static String FromResource(unsigned id);
    static void SetDefaultResource(HINSTANCE h);
    static HINSTANCE GetDefaultResource();
    static void SetDefaultCurrentLanguageID(unsigned short lang, bool forced_utf8);
    static void SetDefaultCurrentCodePage(unsigned code_page);

    // Reads the byte-escape form back: escape followed by two hexadecimal
    // digits gives that byte, any other character its low byte. Writes at most
    // max bytes and a zero after them when there is room; returns the count.
    unsigned GetBinary(unsigned char* out, unsigned max, unsigned char escape) const;

    // The system's token replacements for names (" " <-> "_space_", ...).
    String& UrlEncode();
    String& UrlDecode();
    String& UrlEncode2();
    String& UrlDecode2();

    // Decimal numbers: the whole text must be a number in range; on failure v
    // is 0 and the result false.
    bool FromStringUI(long& v) const;
    bool FromStringUI(int& v) const;
    bool FromStringUI(double& v) const;

protected:
    // Keeps the characters from n on (n < Length()).
    String& StartAt(unsigned n);
    // The text converted to code_page (CP_ACP or CP_UTF8) in the narrow buffer.
    const char* MultiByteString(unsigned code_page) const;
    // Narrow copy for the user interface into buffer (size >= 1 bytes).
    void StringToCharUI(char* buffer, unsigned size) const;

private:
    static unsigned ClampIndex(unsigned long i) { return i > npos ? npos : static_cast<unsigned>(i); }
    static unsigned ClampIndex(long i)
    {
        return (i < 0 || static_cast<unsigned long>(i) > npos) ? npos : static_cast<unsigned>(i);
    }
    String& ReplaceRange(unsigned start, unsigned count, const wchar_t* s, unsigned n);

    Korvane::Lib3D::Math::Buffers::BaseBuffer<wchar_t, 1, 0, 1> text_;
    mutable char* narrow_;
    mutable uint32_t narrow_length_;
    mutable uint32_t narrow_capacity_;
    wchar_t scratch_;
};

String operator+(const wchar_t* s, const String& t);

// Conversions between basic values and text.
template <typename T> String ToString(const T& value);
template <typename T> T FromString(const wchar_t* text);

template <> String ToString<int>(const int& value);
template <> String ToString<unsigned int>(const unsigned int& value);
template <> String ToString<double>(const double& value);
template <> String ToString<bool>(const bool& value);
template <> String ToString<String>(const String& value);
template <> int FromString<int>(const wchar_t* text);
template <> bool FromString<bool>(const wchar_t* text);
// A decimal number with optional fraction and exponent; a quiet NaN when the
// text starts with no number.
template <> double FromString<double>(const wchar_t* text);
