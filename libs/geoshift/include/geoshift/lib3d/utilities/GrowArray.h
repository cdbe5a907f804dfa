#pragma once

// GrowArray: Lib3D's one sequence container, a single block of elements on the
// C heap that grows by half its capacity plus one when one element more than
// it holds is needed (capacities 1, 2, 4, 7, 11, 17, 26, 40, 61 ... when
// pushing one at a time) and to the exact size when more are needed at once.
// It never shrinks except through SetCapacity and Fill.
//
// Plain elements (pointers, cell codes, doubles) are moved as raw blocks with
// realloc; elements that own resources (texts, nested arrays, records) are
// moved into a new block one by one. A failed allocation throws
// std::bad_alloc and leaves the array with its old block and contents.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace Korvane::Lib3D
{

template <typename T> class GrowArray
{
    static constexpr bool plain = std::is_trivially_copyable_v<T>;

public:
    explicit GrowArray(uint32_t initialCapacity = 0)
    {
        if (initialCapacity > 0)
            SetCapacity(initialCapacity);
    }

    GrowArray(const GrowArray& other)
    {
        if (other.count > 0)
        {
            SetCapacity(uint32_t(other.count));
            WriteRange(other.data, 0, other.count);
        }
    }

    GrowArray(GrowArray&& other) noexcept : data(other.data), count(other.count), capacity(other.capacity)
    {
        other.data = nullptr;
        other.count = 0;
        other.capacity = 0;
    }

    GrowArray& operator=(const GrowArray& other)
    {
        if (this != &other)
        {
            GrowArray copy(other);
            Swap(copy);
        }
        return *this;
    }

    GrowArray& operator=(GrowArray&& other) noexcept
    {
        if (this != &other)
        {
            GrowArray moved(std::move(other));
            Swap(moved);
        }
        return *this;
    }

    ~GrowArray()
    {
        DestroyRange(0, count);
        if (capacity != 0)
            std::free(data);
    }

    void Swap(GrowArray& other) noexcept
    {
        std::swap(data, other.data);
        std::swap(count, other.count);
        std::swap(capacity, other.capacity);
    }

    T* Data() noexcept { return data; }
    const T* Data() const noexcept { return data; }
    int32_t Count() const noexcept { return count; }
    uint32_t Capacity() const noexcept { return capacity; }
    bool IsEmpty() const noexcept { return count == 0; }
    T& operator[](int32_t i) noexcept { return data[i]; }
    const T& operator[](int32_t i) const noexcept { return data[i]; }
    // Checked element access.
    T& At(int32_t i)
    {
        if (i < 0 || i >= count)
            throw std::out_of_range("array index out of range");
        return data[i];
    }
    const T& At(int32_t i) const { return const_cast<GrowArray*>(this)->At(i); }
    T* begin() noexcept { return data; }
    T* end() noexcept { return data + count; }
    const T* begin() const noexcept { return data; }
    const T* end() const noexcept { return data + count; }

    // n > 0: the block holds exactly n elements afterwards (elements past n
    // are destroyed and count lowered to n); n = 0: the block is freed.
    void SetCapacity(uint32_t n)
    {
        if (n > uint32_t(INT32_MAX))
            throw std::bad_alloc();
        if (n == 0)
        {
            DestroyRange(0, count);
            count = 0;
            if (capacity != 0)
                std::free(data);
            data = nullptr;
            capacity = 0;
            return;
        }
        if (n == capacity)
            return;
        if (uint32_t(count) > n)
        {
            DestroyRange(int32_t(n), count);
            count = int32_t(n);
        }
        if constexpr (plain)
        {
            void* block = capacity == 0 ? std::malloc(size_t(n) * sizeof(T))
                                        : std::realloc(static_cast<void*>(data), size_t(n) * sizeof(T));
            if (block == nullptr)
                throw std::bad_alloc();
            data = static_cast<T*>(block);
        }
        else
        {
            T* block = static_cast<T*>(std::malloc(size_t(n) * sizeof(T)));
            if (block == nullptr)
                throw std::bad_alloc();
            for (int32_t i = 0; i < count; ++i)
            {
                new (block + i) T(std::move(data[i]));
                data[i].~T();
            }
            if (capacity != 0)
                std::free(data);
            data = block;
        }
        capacity = n;
    }

    // The growth rule, for the current count (the block always holds count
    // elements after every public operation, so this only confirms it).
    void Fit() { Reserve(count); }

    void PushBack(const T& value)
    {
        if (uint32_t(count) == capacity)
        {
            T copy(value); // the value may be one of this array's elements
            Reserve(count + 1);
            new (data + count) T(std::move(copy));
        }
        else
            new (data + count) T(value);
        ++count;
    }

    void PushBack(T&& value)
    {
        if (uint32_t(count) == capacity)
        {
            T moved(std::move(value));
            Reserve(count + 1);
            new (data + count) T(std::move(moved));
        }
        else
            new (data + count) T(std::move(value));
        ++count;
    }

    // Index of the first element equal to value, or -1.
    int32_t IndexOf(const T& value) const
    {
        for (int32_t i = 0; i < count; ++i)
            if (data[i] == value)
                return i;
        return -1;
    }

    // Removes the first element equal to value; returns its index or -1.
    int32_t RemoveValue(const T& value)
    {
        const int32_t i = IndexOf(value);
        if (i >= 0)
            RemoveAt(i);
        return i;
    }

    // Removes element i (ignored when out of range); later elements move down.
    void RemoveAt(int32_t i)
    {
        if (i < 0 || i >= count)
            return;
        if constexpr (plain)
        {
            std::memmove(static_cast<void*>(data + i), static_cast<const void*>(data + i + 1),
                         size_t(count - i - 1) * sizeof(T));
        }
        else
        {
            for (int32_t k = i; k + 1 < count; ++k)
                data[k] = std::move(data[k + 1]);
            data[count - 1].~T();
        }
        --count;
    }

    // Writes n elements from source at index, extending the array as needed.
    // The source may lie in this array. Elements skipped between count and
    // index are zero (plain) or default-constructed.
    void WriteRange(const T* source, int32_t index, int32_t n)
    {
        if (n <= 0)
            return;
        if (index < 0)
            throw std::out_of_range("array index out of range");
        const int64_t end = int64_t(index) + n;
        if (end > INT32_MAX)
            throw std::bad_alloc();
        if constexpr (plain)
        {
            const bool ownSource = data != nullptr && source >= data && source < data + capacity;
            const std::ptrdiff_t offset = ownSource ? source - data : 0;
            if (end > count)
            {
                Reserve(int32_t(end));
                if (index > count)
                    std::memset(static_cast<void*>(data + count), 0, size_t(index - count) * sizeof(T));
                count = int32_t(end);
            }
            if (ownSource)
                source = data + offset;
            std::memmove(static_cast<void*>(data + index), static_cast<const void*>(source),
                         size_t(n) * sizeof(T));
        }
        else
        {
            std::vector<T> copies(source, source + n); // the source may move with the block
            if (end > count)
            {
                Reserve(int32_t(end));
                while (count < index)
                {
                    new (data + count) T();
                    ++count;
                }
            }
            for (int32_t k = 0; k < n; ++k)
            {
                const int32_t at = index + k;
                if (at < count)
                    data[at] = std::move(copies[size_t(k)]);
                else
                {
                    new (data + at) T(std::move(copies[size_t(k)]));
                    ++count;
                }
            }
        }
    }

    // n copies of value, in a block of exactly n elements.
    void Fill(int32_t n, const T& value)
    {
        if (n < 0)
            n = 0;
        T copy(value);
        DestroyRange(0, count);
        count = 0;
        if (uint32_t(n) != capacity)
            SetCapacity(uint32_t(n));
        for (int32_t i = 0; i < n; ++i)
        {
            new (data + i) T(copy);
            ++count;
        }
    }

    // For arrays of arrays: n elements, each a copy of the template with a
    // block of its own.
    void FillWithCopies(int32_t n, const T& templateArray) { Fill(n, templateArray); }

    // For arrays of owned objects: deletes every non-null element, then
    // empties the array (the block is kept).
    void ClearAndDelete()
    {
        static_assert(std::is_pointer_v<T>, "ClearAndDelete needs an array of owned pointers");
        for (int32_t i = 0; i < count; ++i)
            delete data[i];
        count = 0;
    }

    // Destroys every element; the block is kept.
    void Clear()
    {
        DestroyRange(0, count);
        count = 0;
    }

private:
    // Applies the growth rule for a new count.
    void Reserve(int32_t newCount)
    {
        if (newCount < 0)
            throw std::bad_alloc();
        const uint32_t wanted = uint32_t(newCount);
        if (uint64_t(wanted) == uint64_t(capacity) + 1)
        {
            uint64_t grown = uint64_t(capacity) * 3 / 2 + 1;
            if (grown > uint64_t(INT32_MAX))
                grown = wanted;
            SetCapacity(uint32_t(grown));
        }
        else if (wanted > capacity)
            SetCapacity(wanted);
    }

    void DestroyRange(int32_t from, int32_t to) noexcept
    {
        if constexpr (!std::is_trivially_destructible_v<T>)
            for (int32_t i = from; i < to; ++i)
                data[i].~T();
        (void)from;
        (void)to;
    }

    T* data = nullptr;
    int32_t count = 0;
    uint32_t capacity = 0;
};

} // namespace Korvane::Lib3D
