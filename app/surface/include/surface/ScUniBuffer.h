#pragma once
// Growable byte buffer of the surface library (record streams are built and
// parsed in it) and a buffered binary file over an open C file. The buffer
// always keeps a 0 byte after its content, so it reads as text too.

#include "basekit/qxString.h"

#include <cstdint>
#include <cstdio>

namespace zyvant::surface
{

class ScUniBuffer
{
public:
    ScUniBuffer() = default;
    virtual ~ScUniBuffer();
    ScUniBuffer(const ScUniBuffer&) = delete;
    ScUniBuffer& operator=(const ScUniBuffer&) = delete;

    // False when memory runs out; the buffer then keeps what it held.
    bool Append(const void* bytes, uint32_t count);
    bool AppendString(const char* text);
    // The tag, the text's length as 4 bytes little-endian, the text's bytes.
    bool AppendField(uint8_t tag, const char* text);
    bool AppendTag(uint8_t tag);
    // The content with a 0 byte after it; null before anything was allocated.
    char* GetData();
    // count bytes from offset, or an empty text when the range passes the end.
    void GetText(uint32_t offset, uint32_t count, qxString& out) const;
    void Clear();
    uint32_t GetLength() const { return length; }
    // Drops the first `count` bytes.
    void DropFront(uint32_t count);

private:
    uint32_t capacity = 0;
    uint32_t length = 0;
    char* data = nullptr;
};

class ScBufferedFile
{
public:
    static constexpr uint32_t kLimit = 262144;

    explicit ScBufferedFile(FILE* file) : file(file) {}
    // Flushes; the file stays open (the caller closes it). Call Flush first to
    // learn whether the last bytes reached the file.
    ~ScBufferedFile();
    ScBufferedFile(const ScBufferedFile&) = delete;
    ScBufferedFile& operator=(const ScBufferedFile&) = delete;

    // The item count, or 0 when a flush failed.
    size_t Write(const void* data, size_t size, size_t count);
    // The number of whole items delivered.
    size_t Read(void* destination, size_t size, size_t count);
    // 1 after the buffered bytes reached the file; 0 when there was nothing
    // to write or the write failed (the bytes then stay buffered).
    int Flush();
    bool IsEof() const;

    int buffered = 1;

private:
    FILE* file = nullptr;
    ScUniBuffer buffer;
    uint32_t position = 0;
    // The buffer holds bytes written and not yet flushed (rather than bytes
    // read ahead, which must never be written back).
    bool writing = false;
};

} // namespace zyvant::surface
