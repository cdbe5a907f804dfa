#include <algorithm>
#include <basekit/BufferSearch.h>
#include <basekit/CStringHelpers.h>
#include <basekit/qxString.h>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
inline unsigned char Upper(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') ? static_cast<unsigned char>(u - 32) : u;
}

inline bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

inline bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char* HeapCopy(const char* text, size_t n)
{
    char* copy = static_cast<char*>(malloc(n + 1));
    if (!copy)
        return nullptr;
    if (n)
        memcpy(copy, text, n);
    copy[n] = 0;
    return copy;
}

char* HeapCopy(const char* text)
{
    if (!text)
        text = "";
    return HeapCopy(text, strlen(text));
}

// Copies text into a caller's buffer when the whole of it fits; otherwise
// leaves the buffer alone and reports false.
bool CopyWhole(char* dst, unsigned size, const std::string& text)
{
    if (!dst || size == 0 || text.size() + 1 > size)
        return false;
    return safe_strncpy(dst, size, text.c_str(), static_cast<unsigned>(text.size()));
}

// Copies at most size - 1 characters and terminates; false when cut. The
// source may lie inside the destination.
bool CopyCut(char* dst, unsigned size, const char* text, size_t n)
{
    if (!dst || size == 0)
        return false;
    const std::string copy(text, n);
    const bool fits = safe_strncpy(dst, size, copy.c_str(), static_cast<unsigned>(n));
    return fits && n + 1 <= size;
}

const char* SearchNoCase(const char* s, size_t n, const char* sub, size_t m)
{
    if (m == 0)
        return s;
    for (size_t i = 0; i + m <= n; ++i)
    {
        size_t j = 0;
        while (j < m && Upper(s[i + j]) == Upper(sub[j]))
            ++j;
        if (j == m)
            return s + i;
    }
    return nullptr;
}

std::string FormatFixed(double x, int decimals)
{
    char format[32];
    snprintf(format, sizeof format, "%%.%df", decimals);
    const int n = snprintf(nullptr, 0, format, x);
    if (n < 0)
        return std::string();
    std::string text(static_cast<size_t>(n), '\0');
    snprintf(text.data(), text.size() + 1, format, x);
    return text;
}

std::string ReplaceAll(const char* s, const char* from, const char* to, int caseSensitive)
{
    std::string out;
    const size_t fromLen = strlen(from);
    const char* p = s;
    for (;;)
    {
        const char* hit = caseSensitive ? strstr(p, from) : stristr_const(p, from);
        if (!hit)
            break;
        out.append(p, hit);
        out.append(to);
        p = hit + fromLen;
    }
    out.append(p);
    return out;
}

std::string WithNumberCommas(const char* s)
{
    std::string text(s);
    size_t start = 0;
    while (start < text.size() && !IsDigit(text[start]))
        ++start;
    size_t end = start;
    while (end < text.size() && IsDigit(text[end]))
        ++end;
    const size_t run = end - start;
    if (run <= 3)
        return text;
    std::string out = text.substr(0, start);
    for (size_t i = start; i < end; ++i)
    {
        if (i > start && (end - i) % 3 == 0)
            out += ',';
        out += text[i];
    }
    out += text.substr(end);
    return out;
}

void StripXtrasString(std::string& text, int mode)
{
    size_t b = 0;
    while (b < text.size() && (text[b] == ' ' || (mode == 1 && text[b] == '\t')))
        ++b;
    size_t e = text.size();
    while (e > b)
    {
        const char c = text[e - 1];
        if (c == ' ' || c == '\r' || c == '\n' || (mode == 1 && c == '\t'))
            --e;
        else
            break;
    }
    text = text.substr(b, e - b);
}

bool MatchChar1(char p, char c, int caseSensitive)
{
    switch (p)
    {
    case '#':
        return IsDigit(c);
    case '@':
        return IsLetter(c);
    case '.':
        return !IsLetter(c);
    case '?':
        return true;
    default:
        return caseSensitive ? p == c : Upper(p) == Upper(c);
    }
}

bool MatchAt(const char* s, const char* part, size_t n, int caseSensitive)
{
    for (size_t i = 0; i < n; ++i)
        if (!MatchChar1(part[i], s[i], caseSensitive))
            return false;
    return true;
}
} // namespace

void StrFree(char* s)
{
    free(s);
}

char* StrCopy(char* old, const char* src)
{
    char* copy = HeapCopy(src);
    free(old);
    return copy;
}

char* StrConcat(char* s, const char* src)
{
    if (!src)
        src = "";
    const size_t a = s ? strlen(s) : 0;
    const size_t b = strlen(src);
    char* out = static_cast<char*>(malloc(a + b + 1));
    if (out)
    {
        if (a)
            memcpy(out, s, a);
        memcpy(out + a, src, b + 1);
    }
    free(s);
    return out;
}

char* Join(const char* a, double x, const char* b)
{
    const std::string text = std::string(a ? a : "") + FormatFixed(x, 14) + (b ? b : "");
    return HeapCopy(text.c_str(), text.size());
}

char* JoinStr(const char* a, const char* b, const char* c)
{
    const std::string text = std::string(a ? a : "") + (b ? b : "") + (c ? c : "");
    return HeapCopy(text.c_str(), text.size());
}

char* MatchChar(const char* s, int off)
{
    if (!s || off < 0 || static_cast<size_t>(off) >= strlen(s))
        return HeapCopy("");
    const char quote = s[off];
    const char* start = s + off + 1;
    const char* end = strchr(start, quote);
    return HeapCopy(start, end ? static_cast<size_t>(end - start) : strlen(start));
}

char* GetNthWord(const char* s, const char* delim, unsigned n)
{
    if (!s || n == 0)
        return HeapCopy("");
    if (!delim || !*delim)
        return HeapCopy(n == 1 ? s : "");
    const size_t dlen = strlen(delim);
    const char* start = s;
    for (unsigned i = 1; i < n; ++i)
    {
        const char* hit = strstr(start, delim);
        if (!hit)
            return HeapCopy("");
        start = hit + dlen;
    }
    // The word ends where the next delimiter begins.
    const char* end = strstr(start, delim);
    return HeapCopy(start, end ? static_cast<size_t>(end - start) : strlen(start));
}

char* GetFirstToken(char* s, const char* chars)
{
    if (!s || !*s)
        return HeapCopy("");
    if (!chars)
        chars = "";
    const size_t begin = s[0] == '-' ? 1 : 0;
    const size_t k = begin + strcspn(s + begin, chars);
    char* token = HeapCopy(s, k);
    memmove(s, s + k, strlen(s + k) + 1);
    return token;
}

char* GetLastToken(char* s, const char* chars)
{
    if (!s)
        return HeapCopy("");
    if (!chars)
        chars = "";
    const size_t len = strlen(s);
    size_t i = len;
    while (i > 0 && (!s[i - 1] || !strchr(chars, s[i - 1])))
        --i;
    char* token = HeapCopy(s + i, len - i);
    s[i] = 0;
    return token;
}

void strip_token(char* s, char c)
{
    if (!s || !c || strlen(s) >= 322)
        return;
    char* w = s;
    for (const char* r = s; *r; ++r)
        if (*r != c)
            *w++ = *r;
    *w = 0;
}

void strip_spaces(char* s)
{
    strip_token(s, ' ');
}

void strip_token_trail(char* s, char c)
{
    if (!s)
        return;
    size_t len = strlen(s);
    while (len > 0 && s[len - 1] == c)
        --len;
    if (len > 0)
        s[len] = 0;
}

void StripTail(char* s)
{
    if (!s)
        return;
    size_t len = strlen(s);
    while (len > 0 && (s[len - 1] == '\r' || s[len - 1] == '\n'))
        s[--len] = 0;
}

void StripXtras(char* s, int mode)
{
    if (!s)
        return;
    std::string text(s);
    StripXtrasString(text, mode);
    memcpy(s, text.c_str(), text.size() + 1);
}

void StripXtras(qxString& s, int mode)
{
    std::string text(s.Get());
    StripXtrasString(text, mode);
    s.Set(text.c_str());
}

char* StripX(char* s)
{
    if (!s)
        return s;
    StripXtras(s, 0);
    size_t i = 0;
    while (s[i] == '0')
        ++i;
    if (i > 0 && s[i] == 0)
        --i; // a text of zeros keeps one
    memmove(s, s + i, strlen(s + i) + 1);
    return s;
}

bool trimleft(char* dst, unsigned dst_size, const char* src)
{
    if (!dst || dst_size == 0)
        return false;
    if (!src)
    {
        dst[0] = 0;
        return false;
    }
    while (*src == ' ')
        ++src;
    return CopyCut(dst, dst_size, src, strlen(src));
}

bool part_buf(const char* src, unsigned first, unsigned last, char* dst, unsigned dst_size)
{
    if (!dst || dst_size == 0)
        return false;
    dst[0] = 0;
    if (first > last)
        return true;
    if (!src)
        src = "";
    const size_t len = strlen(src);
    const unsigned long long count = static_cast<unsigned long long>(last) - first + 1;
    const unsigned long long room = dst_size - 1;
    const unsigned long long k = count < room ? count : room;
    for (unsigned long long i = 0; i < k; ++i)
    {
        const unsigned long long at = first + i;
        dst[i] = at < len ? src[at] : 0;
    }
    dst[k] = 0;
    return k == count;
}

void convert_to_upper(char* s)
{
    if (!s)
        return;
    for (; *s; ++s)
        if (*s >= 'a' && *s <= 'z')
            *s = static_cast<char>(*s - 32);
}

void convert_to_lower(char* s)
{
    if (!s)
        return;
    for (; *s; ++s)
        if (*s >= 'A' && *s <= 'Z')
            *s = static_cast<char>(*s + 32);
}

void convert_to_upper(qxString& s)
{
    s.makeUpper();
}

void convert_to_lower(qxString& s)
{
    s.makeLower();
}

bool StrReplace(char* s, unsigned size, const char* from, const char* to, int caseSensitive)
{
    if (!s)
        return false;
    if (!from || !*from)
        return true;
    return CopyWhole(s, size, ReplaceAll(s, from, to ? to : "", caseSensitive));
}

void QxStrReplace(qxString& s, const char* from, const char* to, int caseSensitive)
{
    if (!from || !*from)
        return;
    const std::string text = ReplaceAll(s.Get(), from, to ? to : "", caseSensitive);
    s.Set(text.c_str());
}

bool AddNumberCommas(char* s, unsigned size)
{
    if (!s)
        return false;
    return CopyWhole(s, size, WithNumberCommas(s));
}

void AddNumberCommas(qxString& s)
{
    const std::string text = WithNumberCommas(s.Get());
    s.Set(text.c_str());
}

bool StripEndZeros(char* buf, unsigned size, double x, int decimals)
{
    if (decimals < 0)
        decimals = 0;
    if (decimals > 14)
        decimals = 14;
    std::string text = FormatFixed(x, decimals);
    if (decimals > 0)
    {
        while (!text.empty() && text.back() == '0')
            text.pop_back();
        if (text.size() > 1 && text.back() == '.')
            text.pop_back();
    }
    return CopyWhole(buf, size, text);
}

void ftoa(double x, qxString& out, int decimals)
{
    std::string text = FormatFixed(x, decimals < 0 ? 0 : decimals);
    const size_t dot = text.find('.');
    if (dot != std::string::npos)
    {
        size_t end = text.size();
        while (end > dot + 1 && text[end - 1] == '0')
            --end;
        text.resize(end);
    }
    out.Set(text.c_str());
}

unsigned FindNth(const char* s, const char* pattern, unsigned n)
{
    if (n == 0)
        return static_cast<unsigned>(-1);
    if (!s || !*s)
        return 0;
    const size_t len = strlen(s);
    if (!pattern || !*pattern)
        return static_cast<unsigned>(len);
    const size_t plen = strlen(pattern);
    const char* p = s;
    for (unsigned i = 1;; ++i)
    {
        const char* hit = strstr(p, pattern);
        if (!hit)
            return static_cast<unsigned>(len);
        if (i == n)
            return static_cast<unsigned>(hit - s + plen - 1);
        p = hit + plen;
    }
}

int CountMatch(const char* s, const char* pattern)
{
    if (!s || !*s || !pattern || !*pattern)
        return 0;
    const size_t plen = strlen(pattern);
    int count = 0;
    for (const char* p = strstr(s, pattern); p; p = strstr(p + plen, pattern))
        ++count;
    return count;
}

int FindWordPos(const char* s, const char* word, char delim)
{
    if (!s || !word)
        return 0;
    int piece = 0;
    const char* p = s;
    while (*p)
    {
        while (*p && *p == delim)
            ++p;
        if (!*p)
            break;
        const char* end = p;
        while (*end && *end != delim)
            ++end;
        ++piece;
        const std::string text(p, end);
        if (stricmp(text.c_str(), word) == 0)
            return piece;
        p = end;
    }
    return 0;
}

int FindWord(const char* s, const char* word, char delim)
{
    return FindWordPos(s, word, delim) > 0 ? 1 : 0;
}

char* strstri(char* s, const char* sub)
{
    if (!s || !sub)
        return nullptr;
    return const_cast<char*>(SearchNoCase(s, strnlen(s, 4094), sub, strnlen(sub, 4094)));
}

const char* stristr_const(const char* s, const char* sub)
{
    if (!s || !sub)
        return nullptr;
    return SearchNoCase(s, strlen(s), sub, strlen(sub));
}

char* stristr(char* s, const char* sub)
{
    return const_cast<char*>(stristr_const(s, sub));
}

int stricmp(const char* a, const char* b)
{
    // The comparison ends at the first terminator long before the count.
    return strnicmp(a, b, INT_MAX);
}

int my_strncmpi(const char* a, const char* b, int n)
{
    return strnicmp(a, b, n);
}

int compare_names(const char* a, const char* b)
{
    if (!a)
        a = "";
    if (!b)
        b = "";
    if (!*a && !*b)
        return 0;
    const size_t shorter = std::min(strlen(a), strlen(b));
    for (size_t i = 0; i < shorter; ++i)
    {
        if (IsDigit(a[i]) && IsDigit(b[i]))
        {
            if (!strchr(a + i, '.') && !strchr(b + i, '.'))
            {
                const long long x = strtoll(a + i, nullptr, 10);
                const long long y = strtoll(b + i, nullptr, 10);
                if (x != y)
                    return x < y ? -1 : 1;
            }
            else
            {
                const double x = atof(a + i);
                const double y = atof(b + i);
                if (x != y)
                    return x < y ? -1 : 1;
            }
        }
        else if (Upper(a[i]) != Upper(b[i]))
        {
            const int d = stricmp(a + i, b + i);
            return d < 0 ? -1 : (d > 0 ? 1 : 0);
        }
    }
    const int d = stricmp(a, b);
    return d < 0 ? -1 : (d > 0 ? 1 : 0);
}

int match(const char* s, const char* pattern, int caseSensitive)
{
    if (!s)
        s = "";
    if (!pattern)
        pattern = "";
    if (!*s)
        return (!*pattern || strcmp(pattern, "*") == 0) ? MATCH_FOUND : MATCH_NOT_FOUND;
    if (!*pattern)
        return MATCH_NOT_FOUND;

    const size_t slen = strlen(s);
    const char* star = strchr(pattern, '*');
    if (!star)
    {
        const size_t plen = strlen(pattern);
        return plen == slen && MatchAt(s, pattern, plen, caseSensitive) ? MATCH_FOUND : MATCH_NOT_FOUND;
    }

    // The part before the first '*' anchors the start.
    const size_t headLen = static_cast<size_t>(star - pattern);
    if (headLen > slen || !MatchAt(s, pattern, headLen, caseSensitive))
        return MATCH_NOT_FOUND;
    const char* text = s + headLen;
    size_t rest = slen - headLen;
    const char* part = star + 1;
    for (;;)
    {
        const char* next = strchr(part, '*');
        if (!next)
            break;
        const size_t n = static_cast<size_t>(next - part);
        if (n > 0)
        {
            size_t at = 0;
            while (at + n <= rest && !MatchAt(text + at, part, n, caseSensitive))
                ++at;
            if (at + n > rest)
                return MATCH_NOT_FOUND;
            text += at + n;
            rest -= at + n;
        }
        part = next + 1;
    }
    // The part after the last '*' anchors the end; an empty one matches all.
    const size_t tailLen = strlen(part);
    if (tailLen > rest)
        return MATCH_NOT_FOUND;
    return MatchAt(text + rest - tailLen, part, tailLen, caseSensitive) ? MATCH_FOUND : MATCH_NOT_FOUND;
}

int is_ascii(const char* s)
{
    if (!s)
        return 0;
    for (; *s; ++s)
    {
        const auto c = static_cast<unsigned char>(*s);
        if (!((c >= 32 && c <= 126) || c == '\t' || c == '\n' || c == '\r'))
            return 0;
    }
    return 1;
}

int is_ascii_file(const char* path)
{
    if (!path)
        return 0;
    FILE* f = fopen(path, "rb");
    if (!f)
        return 0;
    unsigned char block[122];
    int result = 1;
    for (int b = 0; b < 100 && result; ++b)
    {
        const size_t n = fread(block, 1, sizeof block, f);
        for (size_t i = 0; i < n; ++i)
        {
            const unsigned char c = block[i];
            if (!((c >= 32 && c <= 126) || c == '\t' || c == '\n' || c == '\r' || c == 0))
            {
                result = 0;
                break;
            }
        }
        if (n < sizeof block)
            break;
    }
    fclose(f);
    return result;
}
