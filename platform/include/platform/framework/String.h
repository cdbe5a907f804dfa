#pragma once
// CString: the framework's wide text value.
//
// A CString holds wide characters (wchar_t) and converts to a
// null-terminated LPCWSTR wherever one is expected. Positions are
// zero-based character indexes; out-of-range positions and counts are
// clamped as the framework documents (Mid past the end gives an empty text,
// a negative count an empty one) instead of reading outside the text.
// Narrow text given to a constructor or assignment is taken in the
// program's code page (CP_ACP).
//
// Format takes a printf-style format with wide conversions (%s is a wide
// text, %d an int); a format the runtime refuses leaves the text empty.
#include <cstdarg>
#include <platform/Window.h>
#include <string>

class CString
{
public:
    CString() = default;
    CString(const wchar_t* text) : s_(text ? text : L"") {}
    CString(const wchar_t* text, int length);
    CString(const char* text);
    CString(wchar_t ch, int repeat = 1) : s_(repeat > 0 ? static_cast<std::size_t>(repeat) : 0, ch) {}
    CString(const std::wstring& text) : s_(text) {}

    // ---- Access ----
    int GetLength() const { return static_cast<int>(s_.size()); }
    bool IsEmpty() const { return s_.empty(); }
    void Empty() { s_.clear(); }
    // The character at index; 0 for an index outside the text.
    wchar_t GetAt(int index) const;
    // Changes the character at index; an index outside the text is ignored.
    void SetAt(int index, wchar_t ch);
    wchar_t operator[](int index) const { return GetAt(index); }
    operator const wchar_t*() const { return s_.c_str(); }
    const wchar_t* GetString() const { return s_.c_str(); }
    const std::wstring& str() const { return s_; }

    // ---- Assignment and concatenation ----
    CString& operator=(const wchar_t* text);
    CString& operator=(const char* text);
    CString& operator=(wchar_t ch);
    CString& operator+=(const CString& text);
    CString& operator+=(const wchar_t* text);
    CString& operator+=(wchar_t ch);
    void Append(const wchar_t* text) { *this += text; }
    void AppendChar(wchar_t ch) { s_ += ch; }
    friend CString operator+(const CString& a, const CString& b) { return CString(a.s_ + b.s_); }
    friend CString operator+(const CString& a, const wchar_t* b) { return CString(a.s_ + (b ? b : L"")); }
    friend CString operator+(const wchar_t* a, const CString& b) { return CString((a ? a : L"") + b.s_); }
    friend CString operator+(const CString& a, wchar_t b) { return CString(a.s_ + b); }
    friend CString operator+(wchar_t a, const CString& b) { return CString(a + b.s_); }

    // ---- Comparison ----
    int Compare(const wchar_t* text) const;
    int CompareNoCase(const wchar_t* text) const;
    friend bool operator==(const CString& a, const CString& b) { return a.s_ == b.s_; }
    friend bool operator==(const CString& a, const wchar_t* b) { return a.Compare(b) == 0; }
    friend bool operator==(const wchar_t* a, const CString& b) { return b.Compare(a) == 0; }
    friend bool operator!=(const CString& a, const CString& b) { return !(a == b); }
    friend bool operator!=(const CString& a, const wchar_t* b) { return !(a == b); }
    friend bool operator<(const CString& a, const CString& b) { return a.s_ < b.s_; }
    friend bool operator>(const CString& a, const CString& b) { return b.s_ < a.s_; }

    // ---- Extraction ----
    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString Left(int count) const;
    CString Right(int count) const;
    CString SpanIncluding(const wchar_t* set) const;
    CString SpanExcluding(const wchar_t* set) const;
    // The next token after start, separated by any of the delimiters; start
    // moves past it, and to -1 when no token is left (the result is then
    // empty).
    CString Tokenize(const wchar_t* delimiters, int& start) const;

    // ---- Search (-1 when not found) ----
    int Find(wchar_t ch, int start = 0) const;
    int Find(const wchar_t* text, int start = 0) const;
    int ReverseFind(wchar_t ch) const;
    int FindOneOf(const wchar_t* set) const;

    // ---- Changes ----
    CString& MakeUpper();
    CString& MakeLower();
    CString& MakeReverse();
    CString& Trim();
    CString& Trim(wchar_t ch);
    CString& Trim(const wchar_t* set);
    CString& TrimLeft();
    CString& TrimLeft(wchar_t ch);
    CString& TrimLeft(const wchar_t* set);
    CString& TrimRight();
    CString& TrimRight(wchar_t ch);
    CString& TrimRight(const wchar_t* set);
    // Number of replacements made.
    int Replace(wchar_t from, wchar_t to);
    int Replace(const wchar_t* from, const wchar_t* to);
    // Number of characters removed.
    int Remove(wchar_t ch);
    // The new length; an index past the end appends.
    int Insert(int index, wchar_t ch);
    int Insert(int index, const wchar_t* text);
    // The new length.
    int Delete(int index, int count = 1);

    // ---- Formatting ----
    void Format(const wchar_t* format, ...);
    void FormatV(const wchar_t* format, va_list args);
    void AppendFormat(const wchar_t* format, ...);
    // The text of that id from the resource module (the framework's resource
    // handle when module is null); FALSE and empty when there is none.
    BOOL LoadString(UINT id, HINSTANCE module = nullptr);

    // ---- Direct buffer ----
    // A buffer of at least minLength characters (plus the terminator) that
    // the caller may write; ReleaseBuffer takes the text back up to the
    // first zero (or newLength characters).
    wchar_t* GetBuffer(int minLength = 0);
    wchar_t* GetBufferSetLength(int length);
    void ReleaseBuffer(int newLength = -1);

private:
    std::wstring s_;
};

// The narrow form of a text in the program's code page, for calls that take
// 8-bit text.
std::string CStringToNarrow(const CString& text);
