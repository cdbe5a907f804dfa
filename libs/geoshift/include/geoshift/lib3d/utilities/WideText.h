#pragma once

// Lib3D's own text values: WideText (wide characters) for names, paths and
// messages, NarrowText (single bytes) for file names handed to the C library
// and for the 64-bit name key of properties.
//
// A text owns at most one heap block (malloc/realloc/free) of capacity + 1
// characters; an empty text owns none and points at a zero kept inside the
// object, so the characters are always a valid zero-terminated string and an
// empty text never allocates. Construction, assignment and joining allocate
// the exact size; appending grows the block by half its size plus one
// (capacities 0, 1, 2, 4, 7, 11, 17 ...). A failed allocation throws
// std::bad_alloc and leaves the text as it was.
//
// Conversions between the two assume a single-byte code page: characters
// U+0000..U+00FF map to the byte of the same value (ISO 8859-1), any other
// character becomes '?'.

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>
#include <type_traits>

namespace Korvane::Lib3D::Utilities
{

class WideText;
class NarrowText;

namespace Detail
{

// Storage and the operations common to both text classes. Derived is the
// concrete text class, so that operations returning texts return it.
template <typename Ch, typename Derived> class TextBase
{
public:
    using CharType = Ch;

    TextBase() noexcept : data(&inner), length(0), capacity(0) {}

    TextBase(const Ch* chars, uint32_t count) : TextBase()
    {
        if (count == 0 || chars == nullptr)
            return;
        ResetStorage(count);
        std::memcpy(data, chars, count * sizeof(Ch));
        length = count;
        data[length] = 0;
    }

    TextBase(const TextBase& other) : TextBase(other.data, other.length) {}

    TextBase(TextBase&& other) noexcept : TextBase()
    {
        if (other.capacity > 0)
        {
            data = other.data;
            length = other.length;
            capacity = other.capacity;
            other.data = &other.inner;
            other.length = 0;
            other.capacity = 0;
        }
    }

    ~TextBase()
    {
        if (capacity > 0)
            std::free(data);
    }

    TextBase& operator=(const TextBase& other)
    {
        if (data == other.data)
            return *this;
        const uint32_t n = other.length;
        length = 0;
        if (capacity != n)
            ResetStorage(n);
        WriteAt(other.data, 0, n);
        data[length] = 0;
        return *this;
    }

    TextBase& operator=(TextBase&& other) noexcept
    {
        if (this == &other)
            return *this;
        if (other.capacity == 0)
        {
            // The source owns no block: it is empty.
            if (capacity > 0)
                std::free(data);
            data = &inner;
            inner = 0;
            length = 0;
            capacity = 0;
            return *this;
        }
        if (capacity > 0)
            std::free(data);
        data = other.data;
        length = other.length;
        capacity = other.capacity;
        other.data = &other.inner;
        other.length = 0;
        other.capacity = 0;
        return *this;
    }

    // The characters, always zero-terminated.
    const Ch* Data() const noexcept { return data; }
    uint32_t Length() const noexcept { return length; }
    uint32_t Capacity() const noexcept { return capacity; }
    bool IsEmpty() const noexcept { return length == 0; }
    Ch operator[](uint32_t i) const noexcept { return data[i]; }

    // Writes count characters at index (at most the current length), extending
    // the text when they reach past its end. The source may lie inside this
    // text. An index past the end throws std::out_of_range.
    void WriteAt(const Ch* chars, uint32_t index, uint32_t count)
    {
        if (count == 0)
            return;
        if (index > length)
            throw std::out_of_range("text position past the end");
        // The source may be this text's own block, which a resize can move.
        const bool ownSource = capacity > 0 && chars >= data && chars <= data + capacity;
        const std::ptrdiff_t offset = ownSource ? chars - data : 0;
        const uint64_t end = uint64_t(index) + count;
        if (end > UINT32_MAX - 1)
            throw std::length_error("text too long");
        const uint32_t oldLength = length;
        if (end > length)
        {
            length = uint32_t(end);
            try
            {
                SettleLength();
            }
            catch (...)
            {
                length = oldLength;
                throw;
            }
        }
        if (ownSource)
            chars = data + offset;
        std::memmove(data + index, chars, count * sizeof(Ch));
        data[length] = 0;
    }

    void Append(const TextBase& other) { WriteAt(other.data, length, other.length); }

    Derived operator+(const TextBase& other) const { return Join(other.data, other.length); }

    Derived operator+(const Ch* other) const
    {
        uint32_t n = 0;
        if (other != nullptr)
            while (other[n] != 0)
                ++n;
        return Join(other, n);
    }

    // Characters from..to (to exclusive); positions past the end are taken as
    // the end.
    Derived Mid(uint32_t from, uint32_t to) const
    {
        if (to > length)
            to = length;
        if (from > to)
            from = to;
        Derived result;
        result.WriteAt(data + from, 0, to - from);
        return result;
    }

    bool operator==(const TextBase& other) const noexcept
    {
        return length == other.length && std::memcmp(data, other.data, length * sizeof(Ch)) == 0;
    }
    bool operator!=(const TextBase& other) const noexcept { return !(*this == other); }

    // Equal ignoring the case of the letters a to z only.
    bool EqualsNoCase(const TextBase& other) const noexcept
    {
        if (length != other.length)
            return false;
        for (uint32_t i = 0; i < length; ++i)
            if (AsciiUpper(data[i]) != AsciiUpper(other.data[i]))
                return false;
        return true;
    }

    // Not empty, and every character a decimal digit, '-' or '.' (in any
    // arrangement).
    bool IsNumeric() const noexcept
    {
        if (length == 0)
            return false;
        for (uint32_t i = 0; i < length; ++i)
        {
            const Ch c = data[i];
            if (!((c >= '0' && c <= '9') || c == '-' || c == '.'))
                return false;
        }
        return true;
    }

    void Reverse() noexcept
    {
        for (uint32_t i = 0; i < length / 2; ++i)
        {
            const Ch t = data[i];
            data[i] = data[length - 1 - i];
            data[length - 1 - i] = t;
        }
    }

protected:
    static Ch AsciiUpper(Ch c) noexcept { return (c >= 'a' && c <= 'z') ? Ch(c - 'a' + 'A') : c; }

    Derived Join(const Ch* other, uint32_t n) const
    {
        Derived result;
        const uint64_t total = uint64_t(length) + n;
        if (total > UINT32_MAX - 1)
            throw std::length_error("text too long");
        if (total > 0)
            result.ResetStorage(uint32_t(total));
        result.WriteAt(data, 0, length);
        result.WriteAt(other, length, n);
        return result;
    }

    // Frees the block and makes room for n characters (content not kept).
    void ResetStorage(uint32_t n)
    {
        Ch* block = &inner;
        if (n > 0)
        {
            block = static_cast<Ch*>(std::malloc((size_t(n) + 1) * sizeof(Ch)));
            if (block == nullptr)
                throw std::bad_alloc();
            block[0] = 0;
        }
        if (capacity > 0)
            std::free(data);
        data = block;
        inner = 0;
        capacity = n;
        if (length > capacity)
            length = 0;
    }

    // Makes room for n > 0 characters keeping the content.
    void ResizeStorage(uint32_t n)
    {
        Ch* block;
        if (capacity == 0)
        {
            block = static_cast<Ch*>(std::malloc((size_t(n) + 1) * sizeof(Ch)));
            if (block != nullptr)
                block[0] = 0;
        }
        else
            block = static_cast<Ch*>(std::realloc(data, (size_t(n) + 1) * sizeof(Ch)));
        if (block == nullptr)
            throw std::bad_alloc();
        data = block;
        capacity = n;
    }

    // Grows the block after length changed and writes the terminator.
    void SettleLength()
    {
        if (uint64_t(length) == uint64_t(capacity) + 1)
        {
            const uint64_t grown = uint64_t(capacity) * 3 / 2 + 1;
            ResizeStorage(grown > UINT32_MAX - 1 ? uint32_t(length) : uint32_t(grown));
        }
        else if (length > capacity)
            ResizeStorage(length);
        data[length] = 0;
    }

    Ch* data;
    uint32_t length;
    uint32_t capacity;
    Ch inner = 0;

    friend class Korvane::Lib3D::Utilities::WideText;
    friend class Korvane::Lib3D::Utilities::NarrowText;
};

} // namespace Detail

class WideText : public Detail::TextBase<wchar_t, WideText>
{
    using Base = Detail::TextBase<wchar_t, WideText>;

public:
    WideText() noexcept = default;
    WideText(const wchar_t* chars, uint32_t count) : Base(chars, count) {}
    // Zero-terminated wide text; null gives the empty text.
    explicit WideText(const wchar_t* text);
    // Zero-terminated single-byte text; null gives the empty text.
    WideText(const char* text);
    explicit WideText(const NarrowText& text);
    WideText(const WideText&) = default;
    WideText(WideText&&) noexcept = default;
    WideText& operator=(const WideText&) = default;
    WideText& operator=(WideText&&) noexcept = default;

    NarrowText ToNarrow() const;
};

class NarrowText : public Detail::TextBase<char, NarrowText>
{
    using Base = Detail::TextBase<char, NarrowText>;

public:
    NarrowText() noexcept = default;
    NarrowText(const char* chars, uint32_t count) : Base(chars, count) {}
    // Zero-terminated text; null gives the empty text.
    explicit NarrowText(const char* text);
    NarrowText(const NarrowText&) = default;
    NarrowText(NarrowText&&) noexcept = default;
    NarrowText& operator=(const NarrowText&) = default;
    NarrowText& operator=(NarrowText&&) noexcept = default;

    WideText ToWide() const;

    // djb2 over the bytes taken as signed 8-bit values, 64-bit wrap-around:
    // the stored name key of properties.
    uint64_t Hash64() const noexcept;
};

// Order of text keys: case-insensitive (towupper), greater characters first,
// a prefix before the longer text.
struct WideTextKeyLess
{
    bool operator()(const WideText& a, const WideText& b) const noexcept;
};

// Converts at most size - 1 characters and terminates; returns the bytes
// written including the terminator, or 0 when nothing was converted (null
// source or destination, zero size or empty source).
size_t WideToNarrowChars(const wchar_t* text, char* destination, size_t size);
size_t NarrowToWideChars(const char* text, wchar_t* destination, size_t size);

// printf-style formatting; at most size characters including the terminator
// are written, the result is always terminated (size > 0). Returns the number
// of characters written without the terminator.
int FormatWide(wchar_t* destination, size_t size, const wchar_t* format, ...);
int FormatNarrow(char* destination, size_t size, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

} // namespace Korvane::Lib3D::Utilities
