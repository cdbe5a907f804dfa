#pragma once
// qxString: the 8-bit (char) string for text that is bytes rather than
// user-interface text: file contents, XML, hexadecimal and scrambled strings.
// A heap buffer with a cached length; formatting goes through SQLite's printf
// engine, so besides the C conversions it knows %q (single quotes doubled),
// %Q (the same in quotes, NULL for a null pointer) and %z (a heap text freed
// after use).
//
// Copies never share a buffer: copy construction and assignment give the new
// string a buffer of its own.
//
// SafeStrTok: a re-entrant tokenizer over its own copy of a text.

#include <cstdarg>
#include <type_traits>

class qxString
{
public:
    qxString();
    qxString(const char* text);
    qxString(const qxString& other);
    virtual ~qxString();

    // Text assignment; a pointer into this string's own buffer is safe.
    void Set(const char* text);
    qxString& operator=(const qxString& other);
    qxString& operator=(const char* text);
    qxString& operator=(char c);
    qxString& operator=(int value);
    qxString& operator=(long value);
    qxString& operator=(double value);
    // Converts from the device's ANSI code page.
    virtual qxString& operator=(const wchar_t* text);

    // Access. The const forms never allocate and yield "" for no buffer.
    operator const char*() const { return Get(); }
    const char* Get() const;
    char* Get();
    unsigned getLength() const;
    unsigned getLength();
    bool isEmpty() const { return getLength() == 0; }
    // Character i, or null past the allocated buffer.
    const char* StartAt(unsigned i) const;
    // A writable character; out of range yields the first character.
    char& operator[](int i);
    template <class I> char& operator[](I i) requires(std::is_integral_v<I> && !std::is_same_v<I, int>)
    {
        const long long v = static_cast<long long>(i);
        return (*this)[v < 0 || v > 0x7fffffffLL ? -1 : static_cast<int>(v)];
    }

    bool operator==(const qxString& other) const;
    bool operator==(const char* text) const;
    bool operator!=(const qxString& other) const { return !(*this == other); }
    bool operator!=(const char* text) const { return !(*this == text); }
    int compare(const qxString& other) const;
    int compareNoCase(const qxString& other) const;
    bool operator<(const qxString& other) const { return compare(other) < 0; }

    qxString& operator+=(const qxString& other);
    qxString& operator+=(const char* text);
    qxString& operator+=(char c);
    void trimLeft();
    void trimRight();
    void RemoveTrailingSpace();
    void RemoveTrailingZeros();
    void TruncateAt(unsigned pos);
    void makeUpper();
    void makeLower();
    bool Insert(unsigned pos, const qxString& s);
    // Fixed notation; a negative count of decimals counts as 0.
    void SetDouble(double x, short decimals, bool removeZeros);

    qxString left(unsigned n) const;
    qxString right(unsigned n) const;
    qxString mid(unsigned start, unsigned count) const;
    qxString SubStr(long first, long last) const;
    qxString GetReverseString() const;
    qxString Replace(const qxString& from, const qxString& to) const;

    int Find(const char* pattern, unsigned start = 0) const;
    int reverseFind(char c) const;

    bool ToLong(long& out, long base) const;
    bool ToDouble(double& out) const;

    // 1 on success, 0 (text unchanged) when the result cannot be allocated.
    int Printf(const char* format, ...);
    int PrintfVar(const char* format, va_list arguments);

protected:
    // Called before every change of the text.
    virtual void OnChange() {}
    // A new buffer able to hold n characters and the terminator, holding "";
    // records its capacity. Null (capacity unchanged) when out of memory.
    char* AllocToFit(unsigned n);

private:
    void Install(char* buffer, unsigned length);
    void SealIfStale() const;
    bool Append(const char* text, unsigned n);

    unsigned m_capacity = 0;
    unsigned m_length = 0;
    bool m_lengthStale = false;
    char* m_buffer = nullptr;
};

// Formats with the same engine and hands the text to StdPrintfPtr when set.
int stdalone_printf(const char* format, ...);
extern void (*StdPrintfPtr)(const char*);

class SafeStrTok
{
public:
    SafeStrTok(const char* text, const char* delimiters);
    SafeStrTok(const SafeStrTok& other);
    SafeStrTok& operator=(const SafeStrTok& other);
    ~SafeStrTok();

    // Tokens are written into out (size bytes with the terminator); null when
    // no token is left. Runs of delimiters count as one; a token longer than
    // size - 1 characters is cut and ends the splitting.
    char* First(char* out, int size);
    char* Next(char* out, int size, const char* delimiters = nullptr);
    // The part not yet split, or null when the text is exhausted.
    char* RestString();

private:
    char* Get(char* out, int size, const char* delimiters);

    char* m_text = nullptr;
    char* m_delimiters = nullptr;
    char* m_rest = nullptr;
};
