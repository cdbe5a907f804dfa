#include "surface/RecordPool.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <sys/resource.h>
#include <sys/sysinfo.h>

namespace zyvant::surface
{

// --- RecordPoolBlock -----------------------------------------------------------

RecordPoolBlock::RecordPoolBlock(int16_t size) : slotSize(size)
{
    keepAtZero = 1;
    storage.reset(new (std::nothrow) uint8_t[kStorageBytes]());
    if (!storage || slotSize < 4)
    {
        exhausted = 1;
        return;
    }
    const int32_t S = kStorageBytes / slotSize;
    words = S / 16 + 1;
    const int32_t G = (2 * words) / slotSize;
    slotCount = S - G - 1;
    bitmap = reinterpret_cast<uint16_t*>(storage.get());
    first = storage.get() + ((2 * words + 4) & ~3);
    uint8_t* last = storage.get() + kStorageBytes - 1;
    if (slotCount > 0 && SlotAddress(slotCount) > last)
        --slotCount;
    if (slotCount <= 0)
    {
        slotCount = 0;
        exhausted = 1;
    }
    end = SlotAddress(slotCount);
    cursor = first;
    for (int32_t i = 0; i < slotCount; ++i)
        bitmap[i / 16] = static_cast<uint16_t>(bitmap[i / 16] | (1u << (i % 16)));
}

RecordPoolBlock::~RecordPoolBlock() = default;

void* RecordPoolBlock::AllocateSlot()
{
    if (exhausted)
        return nullptr;
    if (cursor < end)
    {
        uint8_t* slot = cursor;
        const int32_t index = static_cast<int32_t>((slot - first) / slotSize);
        bitmap[index / 16] = static_cast<uint16_t>(bitmap[index / 16] ^ (1u << (index % 16)));
        cursor += slotSize;
        return slot;
    }
    // The word that the last free pointed at, then the hint chain.
    uint16_t& word = bitmap[hint];
    while (word != 0)
    {
        const int bit = __builtin_ctz(word);
        word = static_cast<uint16_t>(word & ~(1u << bit));
        const int32_t index = bit + 16 * hint;
        if (index >= slotCount)
            continue;
        uint8_t* slot = SlotAddress(index);
        if (slotSize > 4)
        {
            int32_t next = 0;
            std::memcpy(&next, slot, sizeof next);
            hint = next >= 0 && next < words ? next : 0;
        }
        return slot;
    }
    hint = 0;
    for (int32_t i = 0; i < words; ++i)
    {
        uint16_t& w = bitmap[i];
        for (int bit = 0; w != 0 && bit < 16; ++bit)
        {
            if (!(w & (1u << bit)))
                continue;
            const int32_t index = 16 * i + bit;
            if (index >= slotCount)
                break;
            w = static_cast<uint16_t>(w & ~(1u << bit));
            return SlotAddress(index);
        }
    }
    exhausted = 1;
    return nullptr;
}

int RecordPoolBlock::FreeSlot(const void* address)
{
    const uint8_t* a = static_cast<const uint8_t*>(address);
    if (!first || a < first || a >= end)
        return 0;
    const int32_t index = static_cast<int32_t>((a - first) / slotSize);
    bitmap[index / 16] = static_cast<uint16_t>(bitmap[index / 16] | (1u << (index % 16)));
    if (slotSize > 4)
        std::memcpy(SlotAddress(index), &hint, sizeof hint);
    hint = index / 16;
    exhausted = 0;
    return 1;
}

// --- RecordPool ----------------------------------------------------------------------

RecordPool::RecordPool(int32_t size) : blocks(new RecordPoolBlock*[kMaxBlocks]())
{
    // Records are 4-byte aligned and at least one word long.
    const int32_t rounded = std::max<int32_t>(4, (size + 3) & ~3);
    recordSize = static_cast<int16_t>(std::min<int32_t>(rounded, 32764));
    if (rounded > 32764)
        recordSize = 0; // too large for a block: Allocate answers null
}

RecordPool::~RecordPool()
{
    for (int32_t k = blockCount; k >= 1; --k)
        if (RecordPoolBlock* b = blocks[k - 1])
            b->Release();
}

RecordPoolBlock* RecordPool::NewBlock()
{
    if (recordSize == 0 || blockCount >= kMaxBlocks)
        return nullptr;
    auto* block = new (std::nothrow) RecordPoolBlock(recordSize);
    if (!block)
        return nullptr;
    if (block->SlotCount() == 0)
    {
        delete block;
        return nullptr;
    }
    block->AddRef();
    block->id = blockCount;
    blocks[blockCount++] = block;
    return block;
}

void* RecordPool::Allocate()
{
    if (!current)
    {
        current = NewBlock();
        if (!current)
            return nullptr;
    }
    if (void* slot = current->AllocateSlot())
        return slot;
    for (int32_t p = 1; p <= freeBlocks.count; ++p)
    {
        const int32_t k = freeBlocks.Get(p);
        if (k == 0 || k > blockCount)
            continue;
        current = blocks[k - 1];
        if (void* slot = current->AllocateSlot())
            return slot;
        freeBlocks.ClearAt(p);
    }
    freeBlocks.Clear();
    RecordPoolBlock* block = NewBlock();
    if (!block)
        return nullptr;
    current = block;
    return current->AllocateSlot();
}

int RecordPool::Free(const void* address)
{
    if (freesDisabled || !address)
        return 0;
    for (int32_t k = blockCount; k >= 1; --k)
    {
        if (!blocks[k - 1]->FreeSlot(address))
            continue;
        if (freeBlocks.Find(k) == 0)
            freeBlocks.AddToFreeSlot(k);
        return 1;
    }
    return 0;
}

size_t RecordPool::MemoryUsed() const
{
    size_t bytes = 0;
    for (int32_t k = 0; k < blockCount; ++k)
        bytes += blocks[k]->ObjectSize();
    return bytes + freeBlocks.MemoryUsed();
}

uint64_t AvailableVirtualMemory()
{
    struct sysinfo info
    {
    };
    uint64_t available = 0;
    if (sysinfo(&info) == 0)
        available = (uint64_t(info.freeram) + info.bufferram + info.freeswap) * info.mem_unit;
    struct rlimit limit
    {
    };
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        available = std::min<uint64_t>(available, limit.rlim_cur);
    return available;
}

} // namespace zyvant::surface
