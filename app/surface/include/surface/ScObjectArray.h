#pragma once
// Arrays of reference-counted surface objects: ScObjectList, the enumeration
// interface, and ScObjectArray, its implementation in blocks of 65536
// references that can hand freed positions out again. Positions are 1-based,
// null is an empty slot and 0 "no position"; out-of-range positions read as
// null and are ignored on write. The array holds one reference on each object
// it stores.

#include "surface/ScObject.h"
#include "surface/ScValueArray.h"

#include <cstddef>
#include <cstdint>

namespace zyvant::surface
{

class ScUniTable;

class ScObjectList
{
public:
    ScObjectList() = default;
    virtual ~ScObjectList();
    ScObjectList(const ScObjectList&) = delete;
    ScObjectList& operator=(const ScObjectList&) = delete;

    virtual void RemoveAll(int keep);
    virtual int32_t FindById(int32_t id) const;
    virtual int32_t FindByName(const char* text) const;
    virtual int32_t CountNonNull() const;
    virtual ScObject* GetNth(int32_t n) const;
    virtual size_t ObjectSize() const { return sizeof(ScObjectList); }
    virtual size_t MemoryUsed() const;
    virtual void Reset();
    virtual int32_t Append(ScObject* element) = 0;
    virtual int32_t AddToFreeSlot(ScObject* element) = 0;
    virtual void Remove(int32_t p, int keep) = 0;
    virtual ScObject* Get(int32_t p) const = 0;
    virtual int32_t Next(int32_t p) const = 0;
    virtual int32_t Prev(int32_t p) const = 0;
    virtual void Swap(int32_t p, int32_t q) = 0;

    int32_t count = 0;
    // Queue of emptied positions, installed by the owner; owned.
    ScFreeSlotQueue* freeSlots = nullptr;

protected:
    // First position holding an element, in enumeration order.
    int32_t First() const;
};

class ScObjectArray : public ScObjectList
{
public:
    explicit ScObjectArray(int32_t growthHint);
    ~ScObjectArray() override;

    size_t MemoryUsed() const override;
    int32_t Append(ScObject* element) override;
    int32_t AddToFreeSlot(ScObject* element) override;
    void Remove(int32_t p, int keep) override;
    // Final and defined here, so that lookups through the array's own type
    // are inlined: they are the commonest call on a surface's tables.
    ScObject* Get(int32_t p) const final;
    int32_t Next(int32_t p) const override;
    int32_t Prev(int32_t p) const override;
    void Swap(int32_t p, int32_t q) override;
    // Releases every stored element and frees the blocks.
    void DestroyAll();

    int32_t blocksInUse = 0;
    int32_t blocksAllocated = 0;
    int32_t growthHint = 0;
    int32_t holes = 0;
    // Receiver of the problem records of the surface owning the table; not
    // owned, none by default.
    ScUniTable* problemSink = nullptr;

private:
    struct Block
    {
        ScObject** data = nullptr;
        int32_t used = 0;
        int32_t blockCapacity = 0;
    };
    ScObject*& Slot(int32_t p) const;
    Block* blocks = nullptr;
};

inline ScObject* ScObjectArray::Get(int32_t p) const
{
    if (p < 1 || p > count)
        return nullptr;
    int32_t b = 0, o = 0;
    IndexToBlock(p, &b, &o);
    if (b >= blocksInUse || o >= blocks[b].used)
        return nullptr;
    return blocks[b].data[o];
}

} // namespace zyvant::surface
