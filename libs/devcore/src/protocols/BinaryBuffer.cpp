#include <cstring>
#include <devcore/protocols/BinaryBuffer.h>

BinaryBuffer::BinaryBuffer() : m_bytes(1, 0) {}

BinaryBuffer::BinaryBuffer(unsigned int n) : m_bytes(static_cast<size_t>(n) + 1, 0) {}

BinaryBuffer::BinaryBuffer(const std::vector<unsigned char>& bytes) : m_bytes(bytes)
{
    m_bytes.push_back(0);
}

BinaryBuffer::BinaryBuffer(const unsigned char* p, unsigned int n) : m_bytes(1, 0)
{
    Assign(p, n);
}

BinaryBuffer::BinaryBuffer(const char* s, unsigned int n) : m_bytes(1, 0)
{
    if (s != nullptr && n == 0)
        n = static_cast<unsigned int>(std::strlen(s));
    Assign(reinterpret_cast<const unsigned char*>(s), n);
}

BinaryBuffer::BinaryBuffer(const BinaryBuffer& other) = default;

BinaryBuffer::~BinaryBuffer() = default;

void BinaryBuffer::Assign(const unsigned char* p, unsigned int n)
{
    if (p == nullptr)
    {
        m_bytes.assign(static_cast<size_t>(n) + 1, 0);
        return;
    }
    // p may point into this buffer: build the new content aside first.
    std::vector<unsigned char> bytes(p, p + n);
    bytes.push_back(0);
    m_bytes.swap(bytes);
}

void BinaryBuffer::Clear()
{
    m_bytes.assign(1, 0);
}

void BinaryBuffer::Resize(unsigned int n)
{
    m_bytes.back() = 0;
    m_bytes.resize(static_cast<size_t>(n) + 1, 0);
    m_bytes.back() = 0;
}

BinaryBuffer& BinaryBuffer::operator=(const BinaryBuffer& other) = default;

BinaryBuffer& BinaryBuffer::operator=(const std::vector<unsigned char>& bytes)
{
    m_bytes = bytes;
    m_bytes.push_back(0);
    return *this;
}

BinaryBuffer& BinaryBuffer::operator=(const char* s)
{
    if (s == nullptr)
        Clear();
    else
        Assign(reinterpret_cast<const unsigned char*>(s), static_cast<unsigned int>(std::strlen(s)));
    return *this;
}

BinaryBuffer::operator std::vector<unsigned char>() const
{
    return std::vector<unsigned char>(m_bytes.begin(), m_bytes.end() - 1);
}

BinaryBuffer::operator String() const
{
    String text;
    if (Size() != 0)
        text.AssignBinary(m_bytes.data(), Size(), false);
    return text;
}

BinaryBuffer& BinaryBuffer::operator+=(const BinaryBuffer& b)
{
    // b may be this buffer: copy its content before growing.
    std::vector<unsigned char> tail(b.m_bytes.begin(), b.m_bytes.end() - 1);
    m_bytes.pop_back();
    m_bytes.insert(m_bytes.end(), tail.begin(), tail.end());
    m_bytes.push_back(0);
    return *this;
}

BinaryBuffer BinaryBuffer::operator+(const BinaryBuffer& b) const
{
    BinaryBuffer sum(*this);
    sum += b;
    return sum;
}

bool BinaryBuffer::operator==(const BinaryBuffer& other) const
{
    return m_bytes == other.m_bytes;
}

BinaryBuffer BinaryBuffer::GetField(unsigned int n, char separator) const
{
    const unsigned char* const begin = m_bytes.data();
    const unsigned char* const end = begin + Size();
    const unsigned char sep = static_cast<unsigned char>(separator);
    const unsigned char* p = begin;
    for (unsigned int skip = n; skip > 0; --skip)
    {
        if (p >= end)
            return BinaryBuffer();
        const void* next = std::memchr(p, sep, static_cast<size_t>(end - p));
        if (next == nullptr)
            return BinaryBuffer();
        p = static_cast<const unsigned char*>(next) + 1;
    }
    const unsigned char* stop = p;
    while (stop < end && *stop != sep)
        ++stop;
    return BinaryBuffer(p, static_cast<unsigned int>(stop - p));
}
