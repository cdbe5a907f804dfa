#pragma once
// The bytes of one wire message or field.
//
// A growable byte array that always keeps one zero byte after its content, so
// the content can be read both as bytes and as a zero-terminated text. Size()
// counts the content only. Copies are deep: a buffer owns its storage.

#include <basekit/String.h>
#include <vector>

class BinaryBuffer
{
public:
    BinaryBuffer();
    // n zero bytes.
    explicit BinaryBuffer(unsigned int n);
    BinaryBuffer(const std::vector<unsigned char>& bytes);
    // The n bytes at p; n zero bytes when p is null.
    BinaryBuffer(const unsigned char* p, unsigned int n);
    // As above; n = 0 with a non-null s takes the text up to its NUL.
    BinaryBuffer(const char* s, unsigned int n);
    BinaryBuffer(const BinaryBuffer& other);
    ~BinaryBuffer();

    // Replaces the content with the n bytes at p (n zero bytes when p is null).
    void Assign(const unsigned char* p, unsigned int n);
    void Clear();
    // Keeps the first min(n, Size()) bytes; new bytes are zero.
    void Resize(unsigned int n);

    BinaryBuffer& operator=(const BinaryBuffer& other);
    BinaryBuffer& operator=(const std::vector<unsigned char>& bytes);
    // The text without its NUL; null empties the buffer.
    BinaryBuffer& operator=(const char* s);

    operator std::vector<unsigned char>() const;
    // Empty for an empty buffer, otherwise the readable form of the bytes
    // (printable ones as themselves, others as "\XX").
    operator String() const;

    BinaryBuffer& operator+=(const BinaryBuffer& b);
    BinaryBuffer operator+(const BinaryBuffer& b) const;

    bool operator==(const BinaryBuffer& other) const;
    bool operator!=(const BinaryBuffer& other) const { return !(*this == other); }

    unsigned int Size() const { return static_cast<unsigned int>(m_bytes.size() - 1); }
    // Pointers to the first byte; never null (an empty buffer yields its
    // terminating zero).
    const unsigned char* const_U08_ptr() const { return m_bytes.data(); }
    unsigned char* U08_ptr() { return m_bytes.data(); }
    const char* c_char_str() const { return reinterpret_cast<const char*>(m_bytes.data()); }
    operator const void*() const { return m_bytes.data(); }
    operator void*() { return m_bytes.data(); }

    // Pointer to byte i; i may address the terminating zero (i = Size()) but
    // not beyond, which is the caller's to respect.
    const unsigned char* operator+(unsigned int i) const { return m_bytes.data() + i; }
    unsigned char* operator+(unsigned int i) { return m_bytes.data() + i; }

    // Byte i, clamped: an index at or past Size() gives the last content byte;
    // an empty buffer gives its terminating zero.
    const unsigned char& operator[](unsigned int i) const { return m_bytes[ClampIndex(i)]; }
    unsigned char& operator[](unsigned int i) { return m_bytes[ClampIndex(i)]; }

    // Field n (from 0) of the content, fields being the runs between
    // occurrences of separator; empty when there is no such field.
    BinaryBuffer GetField(unsigned int n, char separator) const;

private:
    unsigned int ClampIndex(unsigned int i) const
    {
        const unsigned int size = Size();
        if (size == 0)
            return 0;
        return i < size ? i : size - 1;
    }

    std::vector<unsigned char> m_bytes; // content followed by one zero byte
};
