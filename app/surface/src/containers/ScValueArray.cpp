#include "surface/ScValueArray.h"

#include <algorithm>
#include <cstdlib>

namespace zyvant::surface
{

// --- ScValueArray --------------------------------------------------------

ScValueArray::ScValueArray(int32_t initialCapacity)
{
    if (initialCapacity > 0)
        Resize(initialCapacity);
}

ScValueArray::~ScValueArray()
{
    std::free(data);
    data = nullptr;
    capacity = 0;
    count = 0;
}

bool ScValueArray::Resize(int32_t newCapacity)
{
    void* grown = std::realloc(data, sizeof(ScValue) * static_cast<size_t>(newCapacity));
    if (!grown)
        return false;
    data = static_cast<ScValue*>(grown);
    capacity = newCapacity;
    return true;
}

bool ScValueArray::GrowForAppend()
{
    if (count == INT32_MAX)
        return false;
    if (capacity <= count + 1)
    {
        const int64_t grown = int64_t(capacity) + std::max(capacity / 2, int32_t(3));
        if (grown > INT32_MAX || !Resize(static_cast<int32_t>(grown)))
            return false;
    }
    return true;
}

int32_t ScValueArray::Next(int32_t p) const
{
    if (p < 0)
        return 0;
    for (int32_t i = p + 1; i <= count; ++i)
        if (Get(i) != 0)
            return i;
    return 0;
}

int32_t ScValueArray::Prev(int32_t p) const
{
    if (p >= count)
        return 0;
    for (int32_t i = std::min(p - 1, count); i >= 1; --i)
        if (Get(i) != 0)
            return i;
    return 0;
}

ScValue ScValueArray::Get(int32_t p) const
{
    return p >= 1 && p <= count ? data[p - 1] : 0;
}

int32_t ScValueArray::Append(ScValue v)
{
    if (!GrowForAppend())
        return 0;
    data[count] = v;
    return ++count;
}

int32_t ScValueArray::AddToFreeSlot(ScValue v)
{
    for (int32_t i = 1; i <= count; ++i)
        if (data[i - 1] == 0)
        {
            data[i - 1] = v;
            return i;
        }
    return Append(v);
}

void ScValueArray::ClearAt(int32_t p)
{
    if (p < 1 || p > count)
        return;
    data[p - 1] = 0;
    if (p == count)
        --count;
}

int32_t ScValueArray::Find(ScValue v, int) const
{
    if (v == 0)
        return 0;
    for (int32_t p = Get(1) != 0 ? 1 : Next(1); p != 0; p = Next(p))
        if (Get(p) == v)
            return p;
    return 0;
}

int32_t ScValueArray::CountNonZero() const
{
    int32_t n = 0;
    for (int32_t i = 1; i <= count; ++i)
        if (Get(i) != 0)
            ++n;
    return n;
}

void ScValueArray::Swap(int32_t p, int32_t q)
{
    if (p < 1 || p > count || q < 1 || q > count)
        return;
    std::swap(data[p - 1], data[q - 1]);
}

void ScValueArray::Clear()
{
    count = 0;
}

// --- ScFreeSlotQueue ------------------------------------------------------

void ScFreeSlotQueue::Clear()
{
    count = 0;
    cursor = 0;
}

ScValue ScFreeSlotQueue::Take()
{
    if (cursor >= count)
        return 0;
    ++cursor;
    const ScValue v = Get(cursor);
    if (cursor == count)
        Clear();
    return v;
}

// --- ScRingArray ------------------------------------------------------------

int32_t ScRingArray::Slot(int32_t p) const
{
    int32_t slot = start + p - 1;
    if (slot > capacity)
        slot -= capacity;
    return slot;
}

ScValue ScRingArray::Get(int32_t p) const
{
    if (p < 1 || p > count)
        return 0;
    return data[Slot(p) - 1];
}

void ScRingArray::ClearAt(int32_t p)
{
    if (p < 1 || p > count)
        return;
    data[Slot(p) - 1] = 0;
}

int32_t ScRingArray::Append(ScValue v)
{
    if (capacity == head && capacity < growthLimit)
    {
        const int32_t old = capacity;
        if (Resize(capacity + std::max(capacity / 3, int32_t(3))))
            for (int32_t i = head + 1; i <= capacity; ++i)
                data[i - 1] = 0;
        else if (old == 0)
            return 0;
    }
    if (capacity == 0)
        return 0;
    if (++head > capacity)
        head = 1;
    if (head == start)
        ++start;
    if (start > capacity || start == 0)
        start = 1;
    data[head - 1] = v;
    count = head >= start ? head - start + 1 : head - start + 1 + capacity;
    return head;
}

void ScRingArray::Clear()
{
    count = 0;
    head = 0;
    start = 0;
}

// --- ScSmallValueArray ------------------------------------------------------

ScSmallValueArray::~ScSmallValueArray()
{
    delete overflow;
    overflow = nullptr;
    count = 0;
}

ScValue ScSmallValueArray::Get(int32_t p) const
{
    if (p < 1 || p > count)
        return 0;
    if (p <= 8)
        return inline_[p - 1];
    return overflow ? overflow->Get(p - 8) : 0;
}

void ScSmallValueArray::ClearAt(int32_t p)
{
    if (p < 1 || p > count)
        return;
    if (p <= 8)
        inline_[p - 1] = 0;
    else if (overflow)
        overflow->ClearAt(p - 8);
}

int32_t ScSmallValueArray::Append(ScValue v)
{
    if (count < 8)
    {
        inline_[count] = v;
        return ++count;
    }
    if (!overflow)
        overflow = new ScValueArray(8);
    if (overflow->Append(v) == 0)
        return 0;
    count = overflow->count + 8;
    return count;
}

int32_t ScSmallValueArray::AddToFreeSlot(ScValue v)
{
    if (count > 7)
    {
        for (int32_t i = 0; i < 8; ++i)
            if (inline_[i] == 0)
            {
                inline_[i] = v;
                return i + 1;
            }
        if (overflow)
        {
            const int32_t p = overflow->AddToFreeSlot(v);
            count = overflow->count + 8;
            return p == 0 ? 0 : p + 8;
        }
        return Append(v);
    }
    for (int32_t i = 0; i < count; ++i)
        if (inline_[i] == 0)
        {
            inline_[i] = v;
            return i + 1;
        }
    return Append(v);
}

int32_t ScSmallValueArray::Next(int32_t p) const
{
    if (p < 0)
        return 0;
    for (int32_t i = p + 1; i <= count; ++i)
        if (Get(i) != 0)
            return i;
    return 0;
}

int32_t ScSmallValueArray::Prev(int32_t p) const
{
    if (p >= count)
        return 0;
    for (int32_t i = p - 1; i >= 1; --i)
        if (Get(i) != 0)
            return i;
    return 0;
}

int32_t ScSmallValueArray::Find(ScValue v, int) const
{
    if (v == 0)
        return 0;
    for (int32_t p = Get(1) != 0 ? 1 : Next(1); p != 0; p = Next(p))
        if (Get(p) == v)
            return p;
    return 0;
}

int32_t ScSmallValueArray::CountNonZero() const
{
    int32_t n = 0;
    for (int32_t i = 1; i <= count; ++i)
        if (Get(i) != 0)
            ++n;
    return n;
}

size_t ScSmallValueArray::MemoryUsed() const
{
    return overflow ? overflow->ObjectSize() + overflow->MemoryUsed() : 0;
}

void ScSmallValueArray::Clear()
{
    if (overflow)
        overflow->Clear();
    count = 0;
}

// --- ScIndexedValueArray ----------------------------------------------------

void ScIndexedValueArray::Map(ScValue v, int32_t position)
{
    auto it = index.find(v);
    if (it == index.end())
        index.emplace(v, position);
    else if (it->second > count)
        it->second = position;
}

int32_t ScIndexedValueArray::Append(ScValue v)
{
    if (ScValueArray::Append(v) == 0)
        return 0;
    Map(v, count);
    return count;
}

int32_t ScIndexedValueArray::AddToFreeSlot(ScValue v)
{
    for (int32_t i = 1; i <= count; ++i)
        if (data[i - 1] == 0)
        {
            data[i - 1] = v;
            Map(v, i);
            return i;
        }
    return Append(v);
}

void ScIndexedValueArray::Unmap(int32_t, ScValue v)
{
    index.erase(v);
}

void ScIndexedValueArray::Remap(ScValue v)
{
    const int32_t p = Find(v, 1);
    if (p != 0)
        index[v] = p;
}

void ScIndexedValueArray::ClearAt(int32_t p)
{
    if (p < 1 || p > count)
        return;
    const ScValue v = data[p - 1];
    Unmap(p, v);
    data[p - 1] = 0;
    Remap(v);
    if (p == count)
        --count;
}

void ScIndexedValueArray::Swap(int32_t p, int32_t q)
{
    if (p < 1 || p > count || q < 1 || q > count)
        return;
    const ScValue a = data[p - 1], b = data[q - 1];
    Unmap(p, a);
    Unmap(q, b);
    std::swap(data[p - 1], data[q - 1]);
    Remap(a);
    Remap(b);
}

int32_t ScIndexedValueArray::Find(ScValue v, int linear) const
{
    if (linear)
        return ScValueArray::Find(v, linear);
    auto it = index.find(v);
    return it == index.end() ? 0 : it->second;
}

size_t ScIndexedValueArray::MemoryUsed() const
{
    return ScValueArray::MemoryUsed();
}

void ScIndexedValueArray::Clear()
{
    count = 0;
    index.clear();
}

} // namespace zyvant::surface
