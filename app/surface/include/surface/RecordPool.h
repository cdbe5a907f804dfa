#pragma once
// Pool of fixed-size records for the surface's points, edges and triangles:
// large blocks that hand out slots by bumping a cursor and, once used up,
// reuse freed slots found through a bitmap (one bit per slot, 1 = free) and a
// chain of hints kept in the freed slots themselves.

#include "surface/ScIntList.h"
#include "surface/ScObject.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace zyvant::surface
{

class RecordPoolBlock : public ScObject
{
public:
    static constexpr int32_t kStorageBytes = 327424;

    explicit RecordPoolBlock(int16_t slotSize);
    ~RecordPoolBlock() override;

    // A free slot, or null when the block has none.
    void* AllocateSlot();
    // 1 when the address lies in this block's slots (the slot is free again).
    int FreeSlot(const void* address);

    size_t ObjectSize() const override { return sizeof(RecordPoolBlock) + kStorageBytes; }
    int32_t SlotCount() const { return slotCount; }

protected:
    // A block released with keepAtZero set gives its memory back.
    void OnZeroKept() override { delete this; }

private:
    uint8_t* SlotAddress(int32_t index) const { return first + static_cast<size_t>(slotSize) * index; }

    std::unique_ptr<uint8_t[]> storage;
    int16_t slotSize = 0;
    int32_t words = 0;
    int32_t slotCount = 0;
    int32_t hint = 0;
    uint16_t* bitmap = nullptr;
    uint8_t* first = nullptr;
    uint8_t* cursor = nullptr;
    uint8_t* end = nullptr;
    int exhausted = 0;
};

class RecordPool
{
public:
    static constexpr int32_t kMaxBlocks = 16300;

    explicit RecordPool(int32_t recordSize);
    virtual ~RecordPool();
    RecordPool(const RecordPool&) = delete;
    RecordPool& operator=(const RecordPool&) = delete;

    // A free record (never cleared by the pool), or null when the pool cannot grow.
    void* Allocate();
    // 1 when a block took the address back; 0 otherwise or with frees disabled.
    int Free(const void* address);
    void DisableFrees() { freesDisabled = 1; }
    virtual size_t ObjectSize() const { return sizeof(RecordPool); }
    virtual size_t MemoryUsed() const;

    int32_t BlockCount() const { return blockCount; }
    int16_t RecordSize() const { return recordSize; }

private:
    RecordPoolBlock* NewBlock();

    int32_t blockCount = 0;
    std::unique_ptr<RecordPoolBlock*[]> blocks;
    int freesDisabled = 0;
    RecordPoolBlock* current = nullptr;
    ScIntBlockArray freeBlocks{3};
    int16_t recordSize = 0;
};

// Bytes of memory still available to the process for large allocations.
uint64_t AvailableVirtualMemory();

} // namespace zyvant::surface
