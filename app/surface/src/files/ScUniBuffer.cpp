#include "surface/ScUniBuffer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace zyvant::surface
{

ScUniBuffer::~ScUniBuffer()
{
    std::free(data);
}

bool ScUniBuffer::Append(const void* bytes, uint32_t count)
{
    if (!data)
    {
        const uint64_t size = (3ull * count + 3) / 2;
        if (size > UINT32_MAX)
            return false;
        data = static_cast<char*>(std::calloc(static_cast<size_t>(size), 1));
        if (!data)
            return false;
        capacity = static_cast<uint32_t>(size);
        if (count)
            std::memcpy(data, bytes, count);
        length = count;
        data[length] = 0;
        return true;
    }
    if (uint64_t(capacity) < uint64_t(length) + count + 1)
    {
        const uint64_t size = (3ull * length + 3ull * count + 3) / 2;
        if (size > UINT32_MAX)
            return false;
        char* grown = static_cast<char*>(std::realloc(data, static_cast<size_t>(size)));
        if (!grown)
            return false;
        std::memset(grown + length, 0, static_cast<size_t>(size) - length);
        data = grown;
        capacity = static_cast<uint32_t>(size);
    }
    if (count)
        std::memcpy(data + length, bytes, count);
    length += count;
    data[length] = 0;
    return true;
}

bool ScUniBuffer::AppendString(const char* text)
{
    return text ? Append(text, static_cast<uint32_t>(std::strlen(text))) : true;
}

bool ScUniBuffer::AppendField(uint8_t tag, const char* text)
{
    if (!text)
        return true;
    const size_t n = std::strlen(text);
    if (n > UINT32_MAX - 5)
        return false;
    const uint8_t header[5] = {tag, uint8_t(n), uint8_t(n >> 8), uint8_t(n >> 16), uint8_t(n >> 24)};
    return Append(header, 5) && Append(text, static_cast<uint32_t>(n));
}

bool ScUniBuffer::AppendTag(uint8_t tag)
{
    const uint8_t bytes[5] = {tag, 0, 0, 0, 0};
    return Append(bytes, 5);
}

char* ScUniBuffer::GetData()
{
    if (capacity == 0)
        return data;
    if (length + 1 >= capacity)
    {
        const uint64_t size = (3ull * length + 3) / 2;
        char* grown = static_cast<char*>(std::realloc(data, static_cast<size_t>(size)));
        if (!grown)
            return nullptr;
        data = grown;
        capacity = static_cast<uint32_t>(size);
    }
    data[length] = 0;
    return data;
}

void ScUniBuffer::GetText(uint32_t offset, uint32_t count, qxString& out) const
{
    if (!data || uint64_t(offset) + count > length)
    {
        out = "";
        return;
    }
    std::string text(data + offset, count);
    out = text.c_str();
}

void ScUniBuffer::Clear()
{
    if (data)
        std::memset(data, 0, length);
    length = 0;
}

void ScUniBuffer::DropFront(uint32_t count)
{
    if (count >= length)
    {
        Clear();
        return;
    }
    std::memmove(data, data + count, length - count);
    length -= count;
    data[length] = 0;
}

// --- ScBufferedFile ------------------------------------------------------------

ScBufferedFile::~ScBufferedFile()
{
    Flush();
}

size_t ScBufferedFile::Write(const void* bytes, size_t size, size_t count)
{
    if (!buffered)
        return std::fwrite(bytes, size, count, file);
    if (!writing)
    {
        // Switching from reading: drop what was read ahead.
        buffer.Clear();
        position = 0;
        writing = true;
    }
    // The items go in as one block: record streams write many small ones.
    if (size != 0 && count > UINT32_MAX / size)
        return 0;
    const auto total = static_cast<uint32_t>(size * count);
    if (total && !buffer.Append(bytes, total))
        return 0;
    position += total;
    if (buffer.GetLength() > kLimit && !Flush())
        return 0;
    return count;
}

int ScBufferedFile::Flush()
{
    if (!buffered || !writing || buffer.GetLength() == 0)
        return 0;
    const uint32_t n = buffer.GetLength();
    // The C library may hold the bytes back; fflush surfaces a full disk now.
    if (std::fwrite(buffer.GetData(), 1, n, file) != n || std::fflush(file) != 0)
        return 0;
    buffer.Clear();
    position = 0;
    return 1;
}

size_t ScBufferedFile::Read(void* destination, size_t size, size_t count)
{
    if (!buffered)
        return std::fread(destination, size, count, file);
    if (writing)
    {
        // Switching from writing: what was written goes to the file first.
        if (buffer.GetLength() > 0 && !Flush())
            return 0;
        writing = false;
        buffer.Clear();
        position = 0;
    }
    if (size == 0 || count > (SIZE_MAX - position) / size)
        return 0;
    const uint64_t wanted = uint64_t(position) + uint64_t(size) * count;
    if (wanted > kLimit)
    {
        buffer.DropFront(position);
        position = 0;
    }
    const uint64_t need = uint64_t(position) + uint64_t(size) * count;
    char block[10240];
    while (buffer.GetLength() < need && !std::feof(file))
    {
        // Refill in large pieces only when the buffered bytes run short, so a
        // stream of small records costs a copy each and no file call.
        const size_t got = std::fread(block, 1, sizeof block, file);
        if (got && !buffer.Append(block, static_cast<uint32_t>(got)))
            break;
        if (got < sizeof block)
            break;
        while (buffer.GetLength() < kLimit && !std::feof(file))
        {
            const size_t more = std::fread(block, 1, sizeof block, file);
            if (more && !buffer.Append(block, static_cast<uint32_t>(more)))
                break;
            if (more < sizeof block)
                break;
        }
    }
    const char* data = buffer.GetData();
    if (!data)
        return 0;
    // Whole items only: what is left of a last, cut item stays unread.
    const size_t whole = std::min<uint64_t>(count, (buffer.GetLength() - position) / size);
    std::memcpy(destination, data + position, whole * size);
    position += static_cast<uint32_t>(whole * size);
    return whole;
}

bool ScBufferedFile::IsEof() const
{
    if (!buffered)
        return std::feof(file) != 0;
    return position == buffer.GetLength() && std::feof(file) != 0;
}

} // namespace zyvant::surface
