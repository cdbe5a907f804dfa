#include <basekit/CStringHelpers.h>
#include <basekit/qxString.h>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <platform/CodePage.h>
#include <sqlite3.h>

namespace
{
const char kEmpty[] = "";

bool PointsInto(const char* p, const char* buffer, unsigned capacity)
{
    if (!p || !buffer)
        return false;
    const auto a = reinterpret_cast<uintptr_t>(p);
    const auto b = reinterpret_cast<uintptr_t>(buffer);
    return a >= b && a < b + capacity;
}

char* CopyOf(const char* text)
{
    if (!text)
        text = "";
    const size_t n = strlen(text);
    char* copy = static_cast<char*>(malloc(n + 1));
    if (copy)
        memcpy(copy, text, n + 1);
    return copy;
}

qxString FromRange(const char* text, unsigned n)
{
    qxString out;
    char* buffer = static_cast<char*>(malloc(n + 1));
    if (!buffer)
        return out;
    memcpy(buffer, text, n);
    buffer[n] = 0;
    out.Set(buffer);
    free(buffer);
    return out;
}
} // namespace

void (*StdPrintfPtr)(const char*) = nullptr;

qxString::qxString() = default;

qxString::qxString(const char* text)
{
    if (text)
        Set(text);
}

qxString::qxString(const qxString& other)
{
    if (other.m_buffer)
        Set(other.Get());
}

qxString::~qxString()
{
    free(m_buffer);
}

char* qxString::AllocToFit(unsigned n)
{
    const unsigned long long need = static_cast<unsigned long long>(n) + 1;
    const unsigned long long capacity = need < 10 ? n + 6ULL : 4 * need / 3;
    if (capacity > UINT_MAX)
        return nullptr;
    char* buffer = static_cast<char*>(malloc(capacity));
    if (!buffer)
        return nullptr;
    buffer[0] = 0;
    m_capacity = static_cast<unsigned>(capacity);
    return buffer;
}

void qxString::Install(char* buffer, unsigned length)
{
    free(m_buffer);
    m_buffer = buffer;
    m_length = length;
    m_lengthStale = false;
}

// A direct write through operator[] may have replaced the terminator; the last
// byte of the buffer is kept zero so that no read runs past the allocation.
void qxString::SealIfStale() const
{
    if (m_lengthStale && m_buffer && m_capacity > 0)
        m_buffer[m_capacity - 1] = 0;
}

void qxString::Set(const char* text)
{
    OnChange();
    SealIfStale();
    if (!text)
        text = kEmpty;
    const size_t len = strlen(text);
    if (len >= UINT_MAX)
        return;
    const bool inside = PointsInto(text, m_buffer, m_capacity);
    if (!inside && m_buffer && m_capacity >= len + 1)
    {
        memcpy(m_buffer, text, len + 1);
        m_length = static_cast<unsigned>(len);
        m_lengthStale = false;
        return;
    }
    const unsigned oldCapacity = m_capacity;
    char* buffer = AllocToFit(static_cast<unsigned>(len));
    if (!buffer)
    {
        m_capacity = oldCapacity;
        return;
    }
    memcpy(buffer, text, len + 1);
    Install(buffer, static_cast<unsigned>(len));
}

qxString& qxString::operator=(const qxString& other)
{
    if (this != &other)
        Set(other.Get());
    return *this;
}

qxString& qxString::operator=(const char* text)
{
    Set(text);
    return *this;
}

qxString& qxString::operator=(char c)
{
    const char text[2] = {c, 0};
    Set(text);
    return *this;
}

qxString& qxString::operator=(int value)
{
    char text[32];
    snprintf(text, sizeof text, "%d", value);
    Set(text);
    return *this;
}

qxString& qxString::operator=(long value)
{
    char text[32];
    snprintf(text, sizeof text, "%ld", value);
    Set(text);
    return *this;
}

qxString& qxString::operator=(double value)
{
    const int n = snprintf(nullptr, 0, "%lf", value);
    if (n < 0)
        return *this;
    char* text = static_cast<char*>(malloc(static_cast<size_t>(n) + 1));
    if (!text)
        return *this;
    snprintf(text, static_cast<size_t>(n) + 1, "%lf", value);
    Set(text);
    free(text);
    return *this;
}

qxString& qxString::operator=(const wchar_t* text)
{
    OnChange();
    if (!text || !*text)
    {
        Set(kEmpty);
        return *this;
    }
    const int need = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0);
    if (need <= 0)
    {
        Set(kEmpty);
        return *this;
    }
    const unsigned oldCapacity = m_capacity;
    char* buffer = AllocToFit(static_cast<unsigned>(need - 1));
    if (!buffer)
    {
        m_capacity = oldCapacity;
        return *this;
    }
    const int written = WideCharToMultiByteBounded(CP_ACP, text, -1, buffer, need);
    buffer[written > 0 ? written : 0] = 0;
    Install(buffer, static_cast<unsigned>(strlen(buffer)));
    return *this;
}

const char* qxString::Get() const
{
    SealIfStale();
    return m_buffer ? m_buffer : kEmpty;
}

char* qxString::Get()
{
    getLength();
    if (!m_buffer)
    {
        char* buffer = AllocToFit(0);
        if (!buffer)
            return const_cast<char*>(kEmpty);
        Install(buffer, 0);
    }
    return m_buffer;
}

unsigned qxString::getLength() const
{
    if (!m_buffer)
        return 0;
    if (m_lengthStale)
    {
        SealIfStale();
        return static_cast<unsigned>(strlen(m_buffer));
    }
    return m_length;
}

unsigned qxString::getLength()
{
    if (m_lengthStale)
    {
        m_length = static_cast<const qxString*>(this)->getLength();
        m_lengthStale = false;
    }
    return m_buffer ? m_length : 0;
}

const char* qxString::StartAt(unsigned i) const
{
    if (!m_buffer || i >= m_capacity)
        return nullptr;
    m_buffer[m_capacity - 1] = 0;
    return m_buffer + i;
}

char& qxString::operator[](int i)
{
    // A string without a buffer gets an empty one, so that the reference
    // always names a real character.
    if (!m_buffer)
        Get();
    if (!m_buffer)
        return const_cast<char&>(kEmpty[0]);
    if (i < 0 || static_cast<unsigned>(i) >= m_capacity)
        return m_buffer[0];
    OnChange();
    m_lengthStale = true;
    return m_buffer[i];
}

bool qxString::operator==(const qxString& other) const
{
    return strcmp(Get(), other.Get()) == 0;
}

bool qxString::operator==(const char* text) const
{
    return text && strcmp(Get(), text) == 0;
}

int qxString::compare(const qxString& other) const
{
    return strcmp(Get(), other.Get());
}

int qxString::compareNoCase(const qxString& other) const
{
    return stricmp(Get(), other.Get());
}

bool qxString::Append(const char* text, unsigned n)
{
    OnChange();
    const unsigned len = getLength();
    const unsigned long long total = static_cast<unsigned long long>(len) + n;
    if (total >= UINT_MAX)
        return false;
    if (m_buffer && m_capacity >= total + 1)
    {
        memmove(m_buffer + len, text, n);
        m_buffer[total] = 0;
        m_length = static_cast<unsigned>(total);
        return true;
    }
    const unsigned oldCapacity = m_capacity;
    char* buffer = AllocToFit(static_cast<unsigned>(total));
    if (!buffer)
    {
        m_capacity = oldCapacity;
        return false;
    }
    if (len)
        memcpy(buffer, m_buffer, len);
    memcpy(buffer + len, text, n);
    buffer[total] = 0;
    Install(buffer, static_cast<unsigned>(total));
    return true;
}

qxString& qxString::operator+=(const qxString& other)
{
    Append(other.Get(), other.getLength());
    return *this;
}

qxString& qxString::operator+=(const char* text)
{
    if (text)
    {
        SealIfStale();
        Append(text, static_cast<unsigned>(strlen(text)));
    }
    return *this;
}

qxString& qxString::operator+=(char c)
{
    if (c)
        Append(&c, 1);
    return *this;
}

void qxString::trimLeft()
{
    OnChange();
    if (!m_buffer)
        return;
    const unsigned len = getLength();
    unsigned i = 0;
    while (i < len && isspace(static_cast<unsigned char>(m_buffer[i])))
        ++i;
    if (i)
    {
        memmove(m_buffer, m_buffer + i, len - i + 1);
        m_length = len - i;
    }
}

void qxString::trimRight()
{
    OnChange();
    if (!m_buffer)
        return;
    unsigned len = getLength();
    while (len > 0 && isspace(static_cast<unsigned char>(m_buffer[len - 1])))
        --len;
    m_buffer[len] = 0;
    m_length = len;
}

void qxString::RemoveTrailingSpace()
{
    trimRight();
}

void qxString::RemoveTrailingZeros()
{
    OnChange();
    if (!m_buffer)
        return;
    unsigned len = getLength();
    while (len > 0 && m_buffer[len - 1] == '0')
        --len;
    if (len > 1 && m_buffer[len - 1] == '.')
        --len;
    m_buffer[len] = 0;
    m_length = len;
}

void qxString::TruncateAt(unsigned pos)
{
    if (!m_buffer || pos >= m_capacity)
        return;
    OnChange();
    const unsigned len = getLength();
    m_buffer[pos] = 0;
    if (len > pos)
        m_length = pos;
}

void qxString::makeUpper()
{
    OnChange();
    getLength();
    if (m_buffer)
        convert_to_upper(m_buffer);
}

void qxString::makeLower()
{
    OnChange();
    getLength();
    if (m_buffer)
        convert_to_lower(m_buffer);
}

bool qxString::Insert(unsigned pos, const qxString& s)
{
    const unsigned len = getLength();
    if (pos > len)
        return false;
    OnChange();
    const qxString addition(s); // s may be this string
    const unsigned n = addition.getLength();
    const unsigned long long total = static_cast<unsigned long long>(len) + n;
    if (total >= UINT_MAX)
        return false;
    const unsigned oldCapacity = m_capacity;
    char* buffer = AllocToFit(static_cast<unsigned>(total));
    if (!buffer)
    {
        m_capacity = oldCapacity;
        return false;
    }
    const char* old = m_buffer ? m_buffer : kEmpty;
    memcpy(buffer, old, pos);
    memcpy(buffer + pos, addition.Get(), n);
    memcpy(buffer + pos + n, old + pos, len - pos + 1);
    Install(buffer, static_cast<unsigned>(total));
    return true;
}

void qxString::SetDouble(double x, short decimals, bool removeZeros)
{
    if (decimals < 0)
        decimals = 0;
    char format[32];
    snprintf(format, sizeof format, "%%.%df", decimals);
    Printf(format, x);
    if (removeZeros && decimals > 0)
        RemoveTrailingZeros();
}

qxString qxString::left(unsigned n) const
{
    const unsigned len = getLength();
    if (n >= len)
        return *this;
    return FromRange(Get(), n);
}

qxString qxString::right(unsigned n) const
{
    const unsigned len = getLength();
    if (n >= len)
        return *this;
    return FromRange(Get() + (len - n), n);
}

qxString qxString::mid(unsigned start, unsigned count) const
{
    const unsigned len = getLength();
    if (start >= len)
        return qxString("");
    const unsigned rest = len - start;
    return FromRange(Get() + start, count < rest ? count : rest);
}

qxString qxString::SubStr(long first, long last) const
{
    const long len = static_cast<long>(getLength());
    if (first < 0)
        first = 0;
    if (last > len - 1)
        last = len - 1;
    if (last < first)
        return qxString("");
    return FromRange(Get() + first, static_cast<unsigned>(last - first + 1));
}

qxString qxString::GetReverseString() const
{
    qxString out(*this);
    if (!out.m_buffer)
        return out;
    char* p = out.Get();
    const unsigned len = out.getLength();
    for (unsigned i = 0; i < len / 2; ++i)
    {
        const char c = p[i];
        p[i] = p[len - 1 - i];
        p[len - 1 - i] = c;
    }
    return out;
}

qxString qxString::Replace(const qxString& from, const qxString& to) const
{
    const unsigned fromLen = from.getLength();
    if (fromLen == 0)
        return *this;
    qxString out("");
    const char* p = Get();
    while (const char* hit = strstr(p, from.Get()))
    {
        out.Append(p, static_cast<unsigned>(hit - p));
        out += to;
        p = hit + fromLen;
    }
    out += p;
    return out;
}

int qxString::Find(const char* pattern, unsigned start) const
{
    if (!pattern || !m_buffer || start >= m_capacity || start > getLength())
        return -1;
    const char* hit = strstr(m_buffer + start, pattern);
    return hit ? static_cast<int>(hit - m_buffer) : -1;
}

int qxString::reverseFind(char c) const
{
    if (!c)
        return -1;
    const char* text = Get();
    const char* hit = strrchr(text, c);
    return hit ? static_cast<int>(hit - text) : -1;
}

bool qxString::ToLong(long& out, long base) const
{
    const char* text = Get();
    if (!*text)
        return false;
    char* end = nullptr;
    errno = 0;
    const long value = strtol(text, &end, static_cast<int>(base));
    if (!end || *end)
        return false;
    // Out of range is a failure, not the clamped value.
    if (errno == ERANGE)
        return false;
    if (value == 0)
    {
        for (const char* p = text; *p; ++p)
            if (*p != '0')
                return false;
    }
    out = value;
    return true;
}

bool qxString::ToDouble(double& out) const
{
    const char* text = Get();
    if (!*text)
        return false;
    char* end = nullptr;
    const double value = strtod(text, &end);
    if (!end || *end || value == HUGE_VAL)
        return false;
    out = value;
    return true;
}

int qxString::Printf(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const int result = PrintfVar(format, arguments);
    va_end(arguments);
    return result;
}

int qxString::PrintfVar(const char* format, va_list arguments)
{
    if (!format)
        return 0;
    char* text = sqlite3_vmprintf(format, arguments);
    if (!text)
        return 0;
    Set(text);
    sqlite3_free(text);
    return 1;
}

int stdalone_printf(const char* format, ...)
{
    if (!format)
        return 1;
    va_list arguments;
    va_start(arguments, format);
    char* text = sqlite3_vmprintf(format, arguments);
    va_end(arguments);
    if (text && StdPrintfPtr)
        StdPrintfPtr(text);
    sqlite3_free(text);
    return 1;
}

SafeStrTok::SafeStrTok(const char* text, const char* delimiters)
    : m_text(CopyOf(text)), m_delimiters(CopyOf(delimiters)), m_rest(m_text)
{
}

// Each tokenizer owns its copies; a copy resumes where the original stands.
SafeStrTok::SafeStrTok(const SafeStrTok& other)
    : m_text(CopyOf(other.m_text)), m_delimiters(CopyOf(other.m_delimiters)), m_rest(nullptr)
{
    if (m_text && other.m_rest && other.m_text)
        m_rest = m_text + (other.m_rest - other.m_text);
}

SafeStrTok& SafeStrTok::operator=(const SafeStrTok& other)
{
    if (this == &other)
        return *this;
    char* text = CopyOf(other.m_text);
    char* delimiters = CopyOf(other.m_delimiters);
    free(m_text);
    free(m_delimiters);
    m_text = text;
    m_delimiters = delimiters;
    m_rest = nullptr;
    if (m_text && other.m_rest && other.m_text)
        m_rest = m_text + (other.m_rest - other.m_text);
    return *this;
}

SafeStrTok::~SafeStrTok()
{
    free(m_text);
    free(m_delimiters);
}

char* SafeStrTok::First(char* out, int size)
{
    m_rest = m_text;
    return Get(out, size, m_delimiters);
}

char* SafeStrTok::Next(char* out, int size, const char* delimiters)
{
    return Get(out, size, delimiters ? delimiters : m_delimiters);
}

char* SafeStrTok::RestString()
{
    return m_rest;
}

char* SafeStrTok::Get(char* out, int size, const char* delimiters)
{
    if (!out || size < 1)
        return nullptr;
    out[0] = 0;
    if (!m_rest)
        return nullptr;
    if (!delimiters)
        delimiters = kEmpty;
    const size_t max = static_cast<size_t>(size) - 1;
    while (*m_rest)
    {
        if (strchr(delimiters, *m_rest))
        {
            ++m_rest;
            continue;
        }
        const size_t token = strcspn(m_rest, delimiters);
        if (token > max)
        {
            // Too long for out: cut, and nothing after it can be trusted to
            // start a token.
            memcpy(out, m_rest, max);
            out[max] = 0;
            m_rest = nullptr;
            return out;
        }
        // A token that fills out exactly still lets the splitting go on.
        memcpy(out, m_rest, token);
        out[token] = 0;
        m_rest += token;
        if (*m_rest)
            ++m_rest;
        else
            m_rest = nullptr;
        return out;
    }
    m_rest = nullptr;
    return nullptr;
}
