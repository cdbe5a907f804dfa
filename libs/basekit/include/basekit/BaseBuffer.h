#pragma once
// A growable array on the C heap.
//
// T is the element type. A = 1 keeps one extra element after the last one,
// always zero, so the array reads as a zero-terminated text; A = 0 allocates
// exactly the capacity. C = 1 lets an empty buffer point at a zero element
// inside the object, so the data pointer is never null; C = 0 leaves it null.
// B is reserved and has no effect.
//
// Growth: when the size passes the capacity by exactly one element, the
// capacity becomes 3/2 of the old one plus one; a larger jump allocates exactly
// the new size. The storage never shrinks except through clear().

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace Korvane
{
namespace Lib3D
{
namespace Math
{
namespace Buffers
{

template <class T, int A, int B, int C> class BaseBuffer
{
public:
    explicit BaseBuffer(uint32_t n = 0);
    BaseBuffer(const T* src, uint32_t n);
    BaseBuffer(const BaseBuffer& other);
    ~BaseBuffer();

    BaseBuffer& operator=(const BaseBuffer& other);

    // Drops the content and takes a fresh block of capacity n (none when n is 0).
    void reallocSpace(uint32_t n);
    // Changes the capacity to n keeping the content (n = 0 frees the block).
    void resizeSpace(uint32_t n);
    // Applies the growth rule and writes the terminator.
    void spaceCheck();
    // Sets the size; growing past the capacity drops the content.
    void setSize(uint32_t n);
    // Moves count elements of src to position index, growing the size to cover
    // them. src may lie inside this buffer.
    void setAll(const T* src, uint32_t index, uint32_t count);
    void addAll(const T* src, uint32_t count) { setAll(src, size_, count); }
    void removeLast();
    // Removes the elements from .. to - 1.
    void removeAllIndex(uint32_t from, uint32_t to);
    // Empties the buffer and re-allocates it to capacity n when that differs.
    void clear(uint32_t n);

    uint32_t getSize() const { return size_; }
    uint32_t getCapacity() const { return capacity_; }
    T* begin() { return data_; }
    const T* begin() const { return data_; }
    T& operator[](uint32_t i) { return data_[i]; }
    const T& operator[](uint32_t i) const { return data_[i]; }

private:
    void setEmpty();
    static T* allocate(uint32_t n);

    T* data_;
    uint32_t size_;
    uint32_t capacity_;
    T zero_;
};

template <class T, int A, int B, int C> T* BaseBuffer<T, A, B, C>::allocate(uint32_t n)
{
    std::size_t bytes = (static_cast<std::size_t>(n) + (A ? 1 : 0)) * sizeof(T);
    T* p = static_cast<T*>(std::malloc(bytes));
    if (!p)
        std::abort(); // out of memory: nothing sensible can continue
    return p;
}

template <class T, int A, int B, int C> void BaseBuffer<T, A, B, C>::setEmpty()
{
    zero_ = T();
    data_ = C ? &zero_ : nullptr;
    capacity_ = 0;
}

template <class T, int A, int B, int C> BaseBuffer<T, A, B, C>::BaseBuffer(uint32_t n) : size_(0)
{
    setEmpty();
    reallocSpace(n);
    spaceCheck();
}

template <class T, int A, int B, int C>
BaseBuffer<T, A, B, C>::BaseBuffer(const T* src, uint32_t n) : size_(0)
{
    setEmpty();
    reallocSpace(n);
    size_ = n;
    if (n)
        std::memcpy(static_cast<void*>(data_), src, n * sizeof(T));
    spaceCheck();
}

template <class T, int A, int B, int C>
BaseBuffer<T, A, B, C>::BaseBuffer(const BaseBuffer& other) : BaseBuffer(other.data_, other.size_)
{
}

template <class T, int A, int B, int C> BaseBuffer<T, A, B, C>::~BaseBuffer()
{
    if (capacity_ != 0)
        std::free(data_);
}

template <class T, int A, int B, int C>
BaseBuffer<T, A, B, C>& BaseBuffer<T, A, B, C>::operator=(const BaseBuffer& other)
{
    if (data_ != other.data_)
    {
        clear(other.size_);
        addAll(other.data_, other.size_);
    }
    return *this;
}

template <class T, int A, int B, int C> void BaseBuffer<T, A, B, C>::reallocSpace(uint32_t n)
{
    if (capacity_ != 0)
        std::free(data_);
    setEmpty();
    if (n != 0)
    {
        data_ = allocate(n);
        capacity_ = n;
    }
    if (size_ > capacity_)
        size_ = capacity_;
}

template <class T, int A, int B, int C> void BaseBuffer<T, A, B, C>::resizeSpace(uint32_t n)
{
    if (n == 0)
    {
        if (capacity_ != 0)
            std::free(data_);
        setEmpty();
        size_ = 0;
        return;
    }
    if (capacity_ == 0)
    {
        T* p = allocate(n);
        data_ = p;
    }
    else
    {
        std::size_t bytes = (static_cast<std::size_t>(n) + (A ? 1 : 0)) * sizeof(T);
        T* p = static_cast<T*>(std::realloc(static_cast<void*>(data_), bytes));
        if (!p)
            std::abort();
        data_ = p;
    }
    capacity_ = n;
    if (size_ > capacity_)
        size_ = capacity_;
}

template <class T, int A, int B, int C> void BaseBuffer<T, A, B, C>::spaceCheck()
{
    if (static_cast<uint64_t>(size_) == static_cast<uint64_t>(capacity_) + 1)
    {
        uint64_t grown = static_cast<uint64_t>(capacity_) * 3 / 2 + 1;
        if (grown > UINT32_MAX - 1)
            grown = UINT32_MAX - 1;
        uint32_t keep = size_;
        resizeSpace(static_cast<uint32_t>(grown));
        size_ = keep;
    }
    else if (size_ > capacity_)
    {
        uint32_t keep = size_;
        resizeSpace(size_);
        size_ = keep;
    }
    if (A && data_)
        data_[size_] = T();
}

template <class T, int A, int B, int C> void BaseBuffer<T, A, B, C>::setSize(uint32_t n)
{
    if (capacity_ < n)
        reallocSpace(n);
    size_ = n;
    spaceCheck();
}

template <class T, int A, int B, int C>
void BaseBuffer<T, A, B, C>::setAll(const T* src, uint32_t index, uint32_t count)
{
    if (count == 0)
        return;
    // A source inside this buffer must be found again after the block moves.
    const T* base = data_;
    bool inside = capacity_ != 0 && src >= base && src < base + capacity_ + (A ? 1 : 0);
    std::size_t offset = inside ? static_cast<std::size_t>(src - base) : 0;
    uint64_t end = static_cast<uint64_t>(index) + count;
    if (end > UINT32_MAX - 1)
        std::abort();
    if (end > size_)
        size_ = static_cast<uint32_t>(end);
    spaceCheck();
    if (inside)
        src = data_ + offset;
    std::memmove(static_cast<void*>(data_ + index), src, count * sizeof(T));
}

template <class T, int A, int B, int C> void BaseBuffer<T, A, B, C>::removeLast()
{
    if (size_ == 0)
        return;
    --size_;
    spaceCheck();
}

template <class T, int A, int B, int C>
void BaseBuffer<T, A, B, C>::removeAllIndex(uint32_t from, uint32_t to)
{
    if (to > size_)
        to = size_;
    if (from >= to)
    {
        spaceCheck();
        return;
    }
    if (to == size_)
        size_ = from;
    else
    {
        std::memmove(static_cast<void*>(data_ + from), data_ + to, (size_ - to) * sizeof(T));
        size_ -= to - from;
    }
    spaceCheck();
}

template <class T, int A, int B, int C> void BaseBuffer<T, A, B, C>::clear(uint32_t n)
{
    size_ = 0;
    if (n != capacity_)
        reallocSpace(n);
    spaceCheck();
}

extern template class BaseBuffer<wchar_t, 1, 0, 1>;
extern template class BaseBuffer<float, 0, 0, 0>;

} // namespace Buffers
} // namespace Math
} // namespace Lib3D
} // namespace Korvane
