#include "surface/ScObjectArray.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace zyvant::surface
{

namespace
{
bool EqualIgnoringCase(const char* a, const char* b)
{
    for (; *a && *b; ++a, ++b)
        if (std::toupper(static_cast<unsigned char>(*a)) != std::toupper(static_cast<unsigned char>(*b)))
            return false;
    return *a == *b;
}
} // namespace

// --- ScObjectList ------------------------------------------------------------

ScObjectList::~ScObjectList()
{
    delete freeSlots;
    freeSlots = nullptr;
}

int32_t ScObjectList::First() const
{
    if (count < 1)
        return 0;
    return Get(1) ? 1 : Next(1);
}

void ScObjectList::RemoveAll(int keep)
{
    for (int32_t i = 1; i <= count; ++i)
        Remove(i, keep);
    count = 0;
}

int32_t ScObjectList::FindById(int32_t id) const
{
    for (int32_t p = First(); p != 0; p = Next(p))
        if (ScObject* o = Get(p); o && o->id == id)
            return p;
    return 0;
}

int32_t ScObjectList::FindByName(const char* text) const
{
    if (!text)
        return 0;
    for (int32_t p = First(); p != 0; p = Next(p))
        if (ScObject* o = Get(p); o && o->Name() && EqualIgnoringCase(o->Name(), text))
            return p;
    return 0;
}

int32_t ScObjectList::CountNonNull() const
{
    int32_t n = 0;
    for (int32_t p = First(); p != 0; p = Next(p))
        if (Get(p))
            ++n;
    return n;
}

ScObject* ScObjectList::GetNth(int32_t n) const
{
    for (int32_t p = First(); p != 0; p = Next(p))
        if (ScObject* o = Get(p); o && --n == 0)
            return o;
    return nullptr;
}

size_t ScObjectList::MemoryUsed() const
{
    size_t bytes = 0;
    for (int32_t p = 1; p <= count; ++p)
        if (const ScObject* o = Get(p))
        {
            bytes += o->ExtraSize();
            if (!o->keepAtZero)
                bytes += o->ObjectSize();
        }
    if (freeSlots)
        bytes += freeSlots->MemoryUsed() + freeSlots->ObjectSize();
    return bytes;
}

void ScObjectList::Reset()
{
    if (freeSlots)
        freeSlots->Clear();
    count = 0;
}

// --- ScObjectArray -------------------------------------------------------------

ScObjectArray::ScObjectArray(int32_t hint) : growthHint(hint)
{
    blocks = static_cast<Block*>(std::calloc(1, sizeof(Block)));
    if (blocks)
        blocksAllocated = blocksInUse = 1;
}

ScObjectArray::~ScObjectArray()
{
    if (blocks)
        DestroyAll();
}

ScObject*& ScObjectArray::Slot(int32_t p) const
{
    int32_t b = 0, o = 0;
    IndexToBlock(p, &b, &o);
    return blocks[b].data[o];
}

int32_t ScObjectArray::Next(int32_t p) const
{
    if (p < 0 || p >= count)
        return 0;
    for (int32_t i = p + 1; i <= count; ++i)
        if (Get(i))
            return i;
    return 0;
}

int32_t ScObjectArray::Prev(int32_t p) const
{
    if (p <= 1 || p > count)
        return 0;
    for (int32_t i = p - 1; i >= 1; --i)
        if (Get(i))
            return i;
    return 0;
}

int32_t ScObjectArray::Append(ScObject* element)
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
        // Grow by half of what the block holds (at least 3 slots), so that
        // filling a block costs a few reallocations, not one per few slots.
        const int32_t capacity = std::min<int32_t>(
            65536, std::max(o + 1, block.blockCapacity + std::max(block.blockCapacity / 2, 3)));
        void* grown = std::realloc(block.data, sizeof(ScObject*) * static_cast<size_t>(capacity));
        if (!grown)
            return 0;
        block.data = static_cast<ScObject**>(grown);
        for (int32_t i = block.used; i < capacity; ++i)
            block.data[i] = nullptr;
        block.blockCapacity = capacity;
    }
    if (block.used < o + 1)
        block.used = o + 1;
    block.data[o] = element;
    if (element)
        element->AddRef();
    return ++count;
}

int32_t ScObjectArray::AddToFreeSlot(ScObject* element)
{
    if (freeSlots)
    {
        const int32_t p = static_cast<int32_t>(freeSlots->Take());
        if (p != 0 && p <= count && !Get(p))
        {
            Slot(p) = element;
            if (element)
                element->AddRef();
            --holes;
            return p;
        }
    }
    else if (holes > 0 && count >= 1)
    {
        for (int32_t p = 1; p <= count; ++p)
            if (!Get(p))
            {
                Slot(p) = element;
                if (element)
                    element->AddRef();
                --holes;
                return p;
            }
    }
    return Append(element);
}

void ScObjectArray::Remove(int32_t p, int keep)
{
    ScObject* o = Get(p);
    if (!o)
        return;
    Slot(p) = nullptr;
    if (keep)
        o->Unref();
    else
        o->Release();
    if (freeSlots)
        freeSlots->Append(p);
    ++holes;
}

void ScObjectArray::Swap(int32_t p, int32_t q)
{
    if (p < 1 || p > count || q < 1 || q > count)
        return;
    std::swap(Slot(p), Slot(q));
    if (freeSlots)
        freeSlots->Clear();
    holes = 0;
}

size_t ScObjectArray::MemoryUsed() const
{
    size_t bytes = ScObjectList::MemoryUsed();
    for (int32_t i = 0; i < blocksInUse; ++i)
        if (blocks[i].data)
            bytes += sizeof(ScObject*) * static_cast<size_t>(blocks[i].blockCapacity);
    return bytes + sizeof(Block) * static_cast<size_t>(blocksAllocated);
}

void ScObjectArray::DestroyAll()
{
    int32_t B = -1, O = -1;
    if (count > 0)
        IndexToBlock(count, &B, &O);
    for (int32_t i = 0; i < blocksInUse; ++i)
    {
        Block& block = blocks[i];
        if (!block.data)
            continue;
        const int32_t end = i < B ? block.used : i == B ? std::min(O + 1, block.used) : 0;
        for (int32_t k = 0; k < end; ++k)
            if (ScObject* o = block.data[k])
                o->Release();
        std::free(block.data);
        block = Block{};
    }
    std::free(blocks);
    blocks = nullptr;
    blocksInUse = blocksAllocated = 0;
    count = 0;
}

} // namespace zyvant::surface
