#include <basekit/DebugLog.h>
#include <basekit/SimpleCache.h>
#include <cstdio>
#include <cstring>
#include <new>
#include <platform/Files.h>
#include <string>

namespace
{
constexpr unsigned kLargeBuffer = 64000;
constexpr unsigned kSmallBuffer = 32000;

bool LogOn()
{
    return g_debug->IsDebugLoggingOn(0xFFFFF);
}

FILE* OpenForAppend(const String& path)
{
    if (path.IsEmpty())
        return nullptr;
    return Files::Open(Files::ToSystemPath(std::wstring_view(path.c_str(), path.Length())), "ab");
}
} // namespace

// ---------------------------------------------------------------------------
// SimpleCache

SimpleCache::SimpleCache() : m_buffer(nullptr), m_capacity(0), m_fill(0) {}

SimpleCache::SimpleCache(unsigned char* buffer, unsigned capacity)
    : m_buffer(buffer), m_capacity(buffer ? capacity : 0), m_fill(0)
{
}

SimpleCache::~SimpleCache() = default;

void SimpleCache::SetLogCache(unsigned char* buffer, unsigned capacity)
{
    m_buffer = buffer;
    m_capacity = buffer ? capacity : 0;
    m_fill = 0;
}

ErrorID SimpleCache::Add(const unsigned char* data, unsigned n)
{
    // Written so that fill + n cannot wrap around.
    if (n > m_capacity - m_fill || (n > 0 && data == nullptr))
    {
        if (LogOn())
            g_debug->WriteDebugComment(TMP_TEST3, "SimpleFileCache::Add() %u %u %u Out of memory", n, m_fill,
                                       m_capacity);
        return 161;
    }
    if (LogOn())
        g_debug->WriteDebugComment(TMP_TEST3, "SimpleFileCache::Add() adding %u to total %u bytes", n,
                                   m_fill);
    if (n > 0)
        std::memcpy(m_buffer + m_fill, data, n);
    m_fill += n;
    return 0;
}

ErrorID SimpleCache::FlushToFile(void* file)
{
    if (m_fill == 0)
        return 0;
    if (LogOn())
        g_debug->WriteDebugComment(TMP_TEST3, "SimpleFileCache::FlushToFile() writing %u bytes", m_fill);
    size_t written = file ? std::fwrite(m_buffer, 1, m_fill, static_cast<FILE*>(file)) : 0;
    bool ok = written == m_fill;
    m_fill = 0;
    if (ok)
        return 0;
    if (LogOn())
        g_debug->WriteDebugComment(TMP_TEST3, "SimpleCache::FlushToFile failed!!");
    return ErrorString(24);
}

// ---------------------------------------------------------------------------
// SimpleFileCache

SimpleFileCache::SimpleFileCache() : m_started(false), m_ownBuffer(nullptr), m_ownSize(0) {}

SimpleFileCache::SimpleFileCache(const SimpleFileCache& other)
    : SimpleCache(), m_started(false), m_ownBuffer(nullptr), m_ownSize(0)
{
    CopyFrom(other);
}

SimpleFileCache& SimpleFileCache::operator=(const SimpleFileCache& other)
{
    if (this != &other)
        CopyFrom(other);
    return *this;
}

void SimpleFileCache::CopyFrom(const SimpleFileCache& other)
{
    m_started = other.m_started;
    m_path = other.m_path;
    if (!other.m_ownBuffer || other.m_buffer != other.m_ownBuffer)
    {
        // The other cache writes into a buffer it does not own: share that
        // caller's buffer as SimpleCache does, and keep our own buffer.
        m_buffer = other.m_buffer;
        m_capacity = other.m_capacity;
        m_fill = other.m_fill;
        return;
    }
    if (!m_ownBuffer || m_ownSize < other.m_ownSize)
    {
        unsigned char* copy = new (std::nothrow) unsigned char[other.m_ownSize];
        if (!copy)
        {
            // No room for a copy: this cache keeps what it had.
            return;
        }
        delete[] m_ownBuffer;
        m_ownBuffer = copy;
        m_ownSize = other.m_ownSize;
    }
    SetLogCache(m_ownBuffer, other.m_capacity);
    if (other.m_fill > 0)
        std::memcpy(m_ownBuffer, other.m_buffer, other.m_fill);
    m_fill = other.m_fill;
}

SimpleFileCache::~SimpleFileCache()
{
    End();
    delete[] m_ownBuffer;
}

ErrorID SimpleFileCache::Start(const String& path)
{
    if (LogOn())
        g_debug->WriteDebugComment(TMP_TEST3, "SimpleFileCache::Start() %s", path.c_char_str());
    // Bytes cached for the file of an earlier Start belong to that file.
    if (m_fill > 0)
        FlushToFile();
    m_path = path;
    FILE* file = OpenForAppend(m_path);
    if (!file)
    {
        m_started = false;
        return ErrorString(24);
    }
    std::fclose(file);
    m_started = true;
    if (!m_ownBuffer)
    {
        m_ownBuffer = new (std::nothrow) unsigned char[kLargeBuffer];
        m_ownSize = m_ownBuffer ? kLargeBuffer : 0;
        if (!m_ownBuffer)
        {
            m_ownBuffer = new (std::nothrow) unsigned char[kSmallBuffer];
            m_ownSize = m_ownBuffer ? kSmallBuffer : 0;
        }
    }
    SetLogCache(m_ownBuffer, m_ownSize);
    return 0;
}

ErrorID SimpleFileCache::Write(const unsigned char* data, unsigned n)
{
    if (!m_started)
    {
        if (LogOn())
            g_debug->WriteDebugComment(TMP_TEST3, "SimpleFileCache::Write File not started!!");
        return 302;
    }
    if (Add(data, n) != 161)
        return 0;
    if (n > 0 && data == nullptr)
        return 0;

    // The cache is full: the cached bytes go first, then data, straight to the
    // file. When the cached bytes cannot be written, data is not written after
    // them either, so the file never holds the stream out of order.
    FILE* file = OpenForAppend(m_path);
    if (file)
    {
        bool ok = SimpleCache::FlushToFile(file) == 0;
        if (ok)
            ok = std::fwrite(data, 1, n, file) == n;
        if (std::fclose(file) != 0)
            ok = false;
        if (ok)
            return 0;
    }
    if (LogOn())
        g_debug->WriteDebugComment(TMP_TEST3, "SimpleFileCache::Write failed!!");
    return ErrorString(207, m_path);
}

ErrorID SimpleFileCache::FlushToFile()
{
    if (m_fill == 0)
        return 0;
    FILE* file = OpenForAppend(m_path);
    if (!file)
        return 90;
    ErrorID result = SimpleCache::FlushToFile(file);
    // Data that stdio still held is lost when closing fails.
    if (std::fclose(file) != 0 && result == 0)
        result = ErrorString(24);
    return result;
}

ErrorID SimpleFileCache::End()
{
    if (LogOn())
        g_debug->WriteDebugComment(TMP_TEST3, "SimpleFileCache::End() %s", m_path.c_char_str());
    ErrorID result = FlushToFile();
    m_started = false;
    return result;
}

String SimpleFileCache::GetFileName() const
{
    unsigned slash = m_path.FindLastOf(L"\\/");
    if (slash == String::npos)
        return m_path;
    return m_path.Mid(slash + 1);
}
