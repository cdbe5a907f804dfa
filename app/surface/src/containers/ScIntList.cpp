#include "surface/ScIntList.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace zyvant::surface
{

// --- ScIntList -------------------------------------------------------------

int32_t ScIntList::Find(int32_t v) const
{
    for (int32_t p = 1; p <= count; ++p)
    {
        const int32_t e = Get(p);
        if (e != 0 && e == v)
            return p;
    }
    return 0;
}

int32_t ScIntList::CountNonZero() const
{
    int32_t n = 0;
    for (int32_t p = 1; p <= count; ++p)
        if (Get(p) != 0)
            ++n;
    return n;
}

// --- ScIntBlockArray ----------------------------------------------------------

ScIntBlockArray::ScIntBlockArray(int32_t hint) : growthHint(hint)
{
    blocks = static_cast<Block*>(std::calloc(1, sizeof(Block)));
    if (blocks)
        blocksAllocated = blocksInUse = 1;
}

ScIntBlockArray::~ScIntBlockArray()
{
    for (int32_t i = 0; i < blocksAllocated; ++i)
        std::free(blocks[i].data);
    std::free(blocks);
    blocks = nullptr;
    blocksInUse = blocksAllocated = 0;
    count = 0;
}

void ScIntBlockArray::IndexToBlock(int32_t p, int32_t* block, int32_t* offset) const
{
    *block = (p - 1) >> blockShift;
    *offset = (p - 1) & offsetMask;
}

int32_t ScIntBlockArray::BlockToIndex(int32_t block, int32_t offset) const
{
    return ((block << blockShift) | (offset & offsetMask)) + 1;
}

int32_t& ScIntBlockArray::Entry(int32_t p) const
{
    int32_t b = 0, o = 0;
    IndexToBlock(p, &b, &o);
    return blocks[b].data[o];
}

int32_t ScIntBlockArray::Get(int32_t p) const
{
    if (p < 1 || p > count)
        return 0;
    return Entry(p);
}

int32_t ScIntBlockArray::Next(int32_t p) const
{
    if (p < 0 || p >= count)
        return 0;
    for (int32_t i = p + 1; i <= count; ++i)
        if (Entry(i) != 0)
            return i;
    return 0;
}

int32_t ScIntBlockArray::Prev(int32_t p) const
{
    if (p < 2 || p > count)
        return 0;
    for (int32_t i = p - 1; i >= 1; --i)
        if (Entry(i) != 0)
            return i;
    return 0;
}

int32_t ScIntBlockArray::Append(int32_t v)
{
    if (count == INT32_MAX)
        return 0;
    int32_t b = 0, o = 0;
    IndexToBlock(count + 1, &b, &o);
    if (blocksAllocated < b + 1)
    {
        void* grown = std::realloc(blocks, sizeof(Block) * static_cast<size_t>(b + 1));
        if (!grown)
            return 0;
        blocks = static_cast<Block*>(grown);
        for (int32_t i = blocksAllocated; i < b + 1; ++i)
            blocks[i] = Block{};
        blocksAllocated = b + 1;
    }
    if (blocksInUse < b + 1)
        blocksInUse = b + 1;
    Block& block = blocks[b];
    if (block.blockCapacity < o + 1)
    {
        // Geometric growth keeps filling a block linear in its size.
        const int32_t capacity = std::min<int32_t>(
            offsetMask + 1, std::max(o + 1, block.blockCapacity + std::max(block.blockCapacity / 2, 3)));
        void* grown = std::realloc(block.data, sizeof(int32_t) * static_cast<size_t>(capacity));
        if (!grown)
            return 0;
        block.data = static_cast<int32_t*>(grown);
        for (int32_t i = block.used; i < capacity; ++i)
            block.data[i] = 0;
        block.blockCapacity = capacity;
    }
    if (block.used < o + 1)
        block.used = o + 1;
    block.data[o] = v;
    return ++count;
}

int32_t ScIntBlockArray::AddToFreeSlot(int32_t v)
{
    for (int32_t p = 1; p <= count; ++p)
        if (Entry(p) == 0)
        {
            Entry(p) = v;
            return p;
        }
    return Append(v);
}

void ScIntBlockArray::ClearAt(int32_t p)
{
    if (p >= 1 && p <= count)
        Entry(p) = 0;
}

void ScIntBlockArray::Swap(int32_t p, int32_t q)
{
    if (p < 1 || p > count || q < 1 || q > count)
        return;
    std::swap(Entry(p), Entry(q));
}

size_t ScIntBlockArray::MemoryUsed() const
{
    size_t bytes = 0;
    for (int32_t i = 0; i < blocksInUse; ++i)
        if (blocks[i].data)
            bytes += sizeof(int32_t) * static_cast<size_t>(blocks[i].blockCapacity);
    return bytes + sizeof(int32_t) * static_cast<size_t>(blocksAllocated);
}

// --- ScIntVectorList ------------------------------------------------------------

int32_t ScIntVectorList::Get(int32_t p) const
{
    return p >= 1 && p <= count ? entries[static_cast<size_t>(p - 1)] : 0;
}

int32_t ScIntVectorList::Next(int32_t p) const
{
    if (p < 0 || p >= count)
        return 0;
    for (int32_t i = p + 1; i <= count; ++i)
        if (Get(i) != 0)
            return i;
    return 0;
}

int32_t ScIntVectorList::Prev(int32_t p) const
{
    if (p > count + 1)
        return 0;
    for (int32_t i = p - 1; i >= 1; --i)
        if (Get(i) != 0)
            return i;
    return 0;
}

int32_t ScIntVectorList::Find(int32_t v) const
{
    for (int32_t p = 1; p <= count; ++p)
        if (Get(p) == v)
            return p;
    return 0;
}

int32_t ScIntVectorList::Append(int32_t v)
{
    try
    {
        entries.push_back(v);
    }
    catch (const std::bad_alloc&)
    {
        return 0;
    }
    count = static_cast<int32_t>(entries.size());
    return count;
}

int32_t ScIntVectorList::AddToFreeSlot(int32_t v)
{
    for (int32_t p = 1; p <= count; ++p)
        if (entries[static_cast<size_t>(p - 1)] == 0)
        {
            entries[static_cast<size_t>(p - 1)] = v;
            return p;
        }
    return Append(v);
}

void ScIntVectorList::ClearAt(int32_t p)
{
    if (p >= 1 && p <= count)
        entries[static_cast<size_t>(p - 1)] = 0;
}

void ScIntVectorList::Swap(int32_t p, int32_t q)
{
    if (p < 1 || p > count || q < 1 || q > count)
        return;
    std::swap(entries[static_cast<size_t>(p - 1)], entries[static_cast<size_t>(q - 1)]);
}

void ScIntVectorList::Clear()
{
    entries.clear();
    count = 0;
}

// --- ScUniqueIntList ----------------------------------------------------------------

int32_t ScUniqueIntList::Find(int32_t v) const
{
    auto it = index.find(v);
    return it == index.end() ? 0 : it->second;
}

int32_t ScUniqueIntList::Append(int32_t v)
{
    if (v == 0)
        return 0;
    if (auto it = index.find(v); it != index.end())
        return it->second;
    const int32_t p = ScIntVectorList::Append(v);
    if (p != 0)
        index.emplace(v, p);
    return p;
}

void ScUniqueIntList::ClearAt(int32_t p)
{
    const int32_t v = Get(p);
    if (v == 0)
        return;
    index.erase(v);
    ScIntVectorList::ClearAt(p);
}

void ScUniqueIntList::Swap(int32_t p, int32_t q)
{
    const int32_t a = Get(p), b = Get(q);
    if (a == 0 || b == 0)
        return;
    if (auto it = index.find(a); it != index.end())
        it->second = q;
    if (auto it = index.find(b); it != index.end())
        it->second = p;
    ScIntVectorList::Swap(p, q);
}

void ScUniqueIntList::Clear()
{
    index.clear();
    ScIntVectorList::Clear();
}

} // namespace zyvant::surface
