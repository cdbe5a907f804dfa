#include <basekit/BufferSearch.h>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>

namespace
{
template <class C> size_t BoundedLength(const C* s, size_t max)
{
    size_t n = 0;
    while (n < max && s[n])
        ++n;
    return n;
}

template <class C> size_t Length(const C* s)
{
    size_t n = 0;
    while (s[n])
        ++n;
    return n;
}

template <class C> bool SafeNCopy(C* dest, unsigned dest_size, const C* src, unsigned src_length)
{
    if (!dest || dest_size == 0)
        return false;
    if (!src)
    {
        dest[0] = 0;
        return false;
    }
    // The real length of the source within src_length: a shorter text is
    // never read past its terminator.
    const size_t real = BoundedLength(src, src_length);
    const bool fits = real + 1 <= dest_size;
    // Characters written before the terminator: the text, padded with zeros
    // up to src_length, within the buffer.
    const size_t extent = src_length < dest_size - 1 ? src_length : dest_size - 1;
    const size_t copied = real < extent ? real : extent;
    // Overlapping source and destination are refused without writing.
    const auto d = reinterpret_cast<uintptr_t>(dest);
    const auto s = reinterpret_cast<uintptr_t>(src);
    const size_t readChars = real < src_length ? real + 1 : real;
    if (d < s + readChars * sizeof(C) && s < d + (extent + 1) * sizeof(C))
        return false;
    memcpy(dest, src, copied * sizeof(C));
    for (size_t i = copied; i <= extent; ++i)
        dest[i] = 0;
    return fits;
}

template <class C> bool SafeCopy(C* dest, const C* src, unsigned dest_size)
{
    if (!src)
        return false;
    const size_t n = Length(src);
    return SafeNCopy(dest, dest_size, src, static_cast<unsigned>(n > UINT_MAX ? UINT_MAX : n));
}

template <class C> bool SafeCat(C* dest, unsigned dest_size, const C* src)
{
    if (!dest || !src)
        return false;
    const size_t current = BoundedLength(dest, dest_size);
    if (current >= dest_size)
        return false; // no terminator inside the buffer: it is full
    const size_t n = Length(src);
    return SafeNCopy(dest + current, static_cast<unsigned>(dest_size - current), src,
                     static_cast<unsigned>(n > UINT_MAX ? UINT_MAX : n));
}

// Copies n bytes into dest, cut to dest_size - 1, and terminates.
void CopyField(char* dest, int dest_size, const char* src, size_t n)
{
    if (dest_size < 1)
        return;
    const size_t room = static_cast<size_t>(dest_size) - 1;
    const size_t k = n < room ? n : room;
    memmove(dest, src, k);
    dest[k] = 0;
}

// "%d" as sscanf reads it: optional blanks, an optional sign, digits.
bool ReadInt(const char*& p, long& value)
{
    char* end = nullptr;
    errno = 0;
    value = strtol(p, &end, 10);
    if (end == p || errno == ERANGE || value < INT_MIN || value > INT_MAX)
        return false;
    p = end;
    return true;
}
} // namespace

unsigned char* FindSequence(const unsigned char* data, unsigned n, const unsigned char* pattern, unsigned m)
{
    if (!data || !pattern || n == 0 || m == 0 || n < m)
        return nullptr;
    for (unsigned i = 0; i + m <= n; ++i)
        if (data[i] == pattern[0] && memcmp(data + i, pattern, m) == 0)
            return const_cast<unsigned char*>(data + i);
    return nullptr;
}

unsigned char* FindSequenceReverse(const unsigned char* data, unsigned n, const unsigned char* pattern,
                                   unsigned m)
{
    if (!data || !pattern || n == 0 || m == 0 || n < m)
        return nullptr;
    for (unsigned i = n - m + 1; i-- > 0;)
        if (data[i] == pattern[0] && memcmp(data + i, pattern, m) == 0)
            return const_cast<unsigned char*>(data + i);
    return nullptr;
}

unsigned char* FindNthSequence(const unsigned char* data, unsigned n, const unsigned char* pattern,
                               unsigned m, unsigned k)
{
    if (!data)
        return nullptr;
    if (k == 0)
        return const_cast<unsigned char*>(data);
    const unsigned char* p = data;
    unsigned left = n;
    for (unsigned i = 1;; ++i)
    {
        unsigned char* hit = FindSequence(p, left, pattern, m);
        if (!hit || i == k)
            return hit;
        const unsigned used = static_cast<unsigned>(hit - p) + m;
        p += used;
        left -= used;
    }
}

char* findmem(const char* data, unsigned n, const char* text)
{
    if (!text)
        return nullptr;
    return reinterpret_cast<char*>(FindSequence(reinterpret_cast<const unsigned char*>(data), n,
                                                reinterpret_cast<const unsigned char*>(text),
                                                static_cast<unsigned>(strlen(text))));
}

void GetToNextChar(char* dest, const char*& p, int dest_size, char separator)
{
    if (!dest)
        return;
    if (!p)
    {
        if (dest_size > 0)
            dest[0] = 0;
        return;
    }
    const char* hit = separator ? strchr(p, separator) : nullptr;
    if (hit)
    {
        CopyField(dest, dest_size, p, static_cast<size_t>(hit - p));
        p = hit + 1;
        return;
    }
    CopyField(dest, dest_size, p, strlen(p));
    if (dest_size > 0)
    {
        if (char* cr = strchr(dest, '\r'))
            *cr = 0;
        if (char* lf = strchr(dest, '\n'))
            *lf = 0;
    }
    p = nullptr;
}

void GetToNextSemi(char* dest, const char*& p, int dest_size)
{
    GetToNextChar(dest, p, dest_size, ';');
}

const char* FindNthField(const char* text, char separator, int n)
{
    if (!text || n < 0)
        return nullptr;
    const char* p = text;
    for (int i = 0; i < n; ++i)
    {
        p = separator ? strchr(p, separator) : nullptr;
        if (!p)
            return nullptr;
        ++p;
    }
    return p;
}

void GetNthField(char* dest, const char*& p, int dest_size, char separator, int n)
{
    p = FindNthField(p, separator, n);
    GetToNextChar(dest, p, dest_size, separator);
}

int GetNthFieldFromEnd(char* dest, int dest_size, const char* data, int n, char separator, int k)
{
    if (!dest || dest_size <= 0)
        return -1;
    dest[0] = 0;
    if (!data || n < 1 || k < 0)
        return -1;
    int count = 0;
    int end = n;
    for (int i = n - 1; i >= 1; --i)
    {
        if (data[i] != separator)
            continue;
        if (count == k)
        {
            CopyField(dest, dest_size, data + i + 1, static_cast<size_t>(end - i - 1));
            return i + 1;
        }
        ++count;
        end = i;
    }
    if (count == k)
    {
        CopyField(dest, dest_size, data, static_cast<size_t>(end));
        return 0;
    }
    return -1;
}

void TrimTrailingWhitespace(char* text)
{
    if (!text)
        return;
    size_t len = strlen(text);
    while (len > 0 &&
           (text[len - 1] == ' ' || text[len - 1] == '\t' || text[len - 1] == '\r' || text[len - 1] == '\n'))
        text[--len] = 0;
}

bool safe_strncpy(char* dest, unsigned dest_size, const char* src, unsigned src_length)
{
    return SafeNCopy(dest, dest_size, src, src_length);
}

bool safe_wstrncpy(wchar_t* dest, unsigned dest_size, const wchar_t* src, unsigned src_length)
{
    return SafeNCopy(dest, dest_size, src, src_length);
}

bool safe_tstrncpy(wchar_t* dest, unsigned dest_size, const wchar_t* src, unsigned src_length)
{
    return SafeNCopy(dest, dest_size, src, src_length);
}

bool safe_strcpy(char* dest, const char* src, unsigned dest_size)
{
    return SafeCopy(dest, src, dest_size);
}

bool safe_wstrcpy(wchar_t* dest, const wchar_t* src, unsigned dest_size)
{
    return SafeCopy(dest, src, dest_size);
}

bool safe_tstrcpy(wchar_t* dest, const wchar_t* src, unsigned dest_size)
{
    return SafeCopy(dest, src, dest_size);
}

bool safe_strcat(char* dest, unsigned dest_size, const char* src)
{
    return SafeCat(dest, dest_size, src);
}

bool safe_wstrcat(wchar_t* dest, unsigned dest_size, const wchar_t* src)
{
    return SafeCat(dest, dest_size, src);
}

bool safe_tstrcat(wchar_t* dest, unsigned dest_size, const wchar_t* src)
{
    return SafeCat(dest, dest_size, src);
}

bool safe_tstrcpy(wchar_t** holder, const wchar_t* src, bool free_old)
{
    if (!holder)
        return false;
    if (free_old && *holder)
        free(*holder);
    *holder = nullptr;
    const size_t n = src ? Length(src) : 0;
    auto* copy = static_cast<wchar_t*>(malloc((n + 1) * sizeof(wchar_t)));
    if (!copy)
        return false;
    if (n)
        memcpy(copy, src, n * sizeof(wchar_t));
    copy[n] = 0;
    *holder = copy;
    return src != nullptr;
}

void safe_tstrclear(wchar_t** holder)
{
    if (holder && *holder)
    {
        free(*holder);
        *holder = nullptr;
    }
}

bool ParseIP(const char* text, char* out, unsigned out_size)
{
    if (!text || !out || out_size < 16)
        return false;
    const char* dot = strchr(text, '.');
    if (!dot || dot == text)
        return false;
    const char* start = dot - 1;
    while (start > text && start[-1] >= '0' && start[-1] <= '9')
    {
        --start;
        if (dot - start > 3)
            return false;
    }
    long part[4];
    const char* p = start;
    for (int i = 0; i < 4; ++i)
    {
        if (i > 0)
        {
            if (*p != '.')
                return false;
            ++p;
        }
        if (!ReadInt(p, part[i]))
            return false;
    }
    const int n = snprintf(out, out_size, "%ld.%ld.%ld.%ld", part[0], part[1], part[2], part[3]);
    if (n < 0 || static_cast<unsigned>(n) >= out_size)
    {
        out[0] = 0;
        return false;
    }
    return true;
}

int strnicmp(const char* a, const char* b, int n)
{
    if (!a && !b)
        return 0;
    if (!a)
        return -1;
    if (!b)
        return 1;
    for (int i = 0; i < n; ++i)
    {
        const auto ca = static_cast<unsigned char>(a[i]);
        const auto cb = static_cast<unsigned char>(b[i]);
        const int ua = (ca >= 'a' && ca <= 'z') ? ca - 32 : ca;
        const int ub = (cb >= 'a' && cb <= 'z') ? cb - 32 : cb;
        if (ua != ub || !ca)
            return ua - ub;
    }
    return 0;
}
