#pragma once
// Growing arrays of plain values (an integer or an object pointer, held in a
// pointer-sized word) for the surface library. Positions are 1-based; 0 is
// "no position" and an entry of 0 is an empty slot that Next, Prev, Find and
// CountNonZero skip and AddToFreeSlot refills. A position outside 1..count
// reads as 0 and is ignored on write. A storage request the heap refuses
// leaves the array as it was, and the operation answers 0 (no position).

#include <cstddef>
#include <cstdint>
#include <map>

namespace zyvant::surface
{

using ScValue = intptr_t;

class ScValueArray
{
public:
    explicit ScValueArray(int32_t initialCapacity);
    virtual ~ScValueArray();
    ScValueArray(const ScValueArray&) = delete;
    ScValueArray& operator=(const ScValueArray&) = delete;

    virtual int32_t Next(int32_t p) const;
    virtual int32_t Prev(int32_t p) const;
    virtual ScValue Get(int32_t p) const;
    virtual int32_t Append(ScValue v);
    virtual int32_t AddToFreeSlot(ScValue v);
    virtual void ClearAt(int32_t p);
    virtual int32_t Find(ScValue v, int linear) const;
    virtual int32_t CountNonZero() const;
    virtual size_t ObjectSize() const { return sizeof(ScValueArray); }
    virtual size_t MemoryUsed() const { return sizeof(ScValue) * static_cast<size_t>(capacity); }
    virtual void Swap(int32_t p, int32_t q);
    virtual void Clear();

    int32_t capacity = 0;
    int32_t count = 0;

protected:
    // Makes room for position count + 1; false when the heap refuses.
    bool GrowForAppend();
    bool Resize(int32_t newCapacity);
    ScValue* data = nullptr;
};

// First-in first-out queue of freed positions.
class ScFreeSlotQueue : public ScValueArray
{
public:
    using ScValueArray::ScValueArray;
    size_t ObjectSize() const override { return sizeof(ScFreeSlotQueue); }
    void Clear() override;
    // The oldest value not yet taken, or 0.
    ScValue Take();

    int32_t cursor = 0;
};

// The most recent values in a ring; grows only while below its growth limit.
class ScRingArray : public ScValueArray
{
public:
    using ScValueArray::ScValueArray;
    ScValue Get(int32_t p) const override;
    int32_t Append(ScValue v) override;
    int32_t AddToFreeSlot(ScValue v) override { return Append(v); }
    void ClearAt(int32_t p) override;
    size_t ObjectSize() const override { return sizeof(ScRingArray); }
    void Clear() override;

    int32_t head = 0;
    int32_t start = 0;
    int32_t growthLimit = 3;

private:
    int32_t Slot(int32_t p) const;
};

// Eight values inline, the rest in an overflow array made on the ninth.
class ScSmallValueArray
{
public:
    ScSmallValueArray() = default;
    virtual ~ScSmallValueArray();
    ScSmallValueArray(const ScSmallValueArray&) = delete;
    ScSmallValueArray& operator=(const ScSmallValueArray&) = delete;

    virtual int32_t Next(int32_t p) const;
    virtual int32_t Prev(int32_t p) const;
    virtual ScValue Get(int32_t p) const;
    virtual int32_t Append(ScValue v);
    virtual int32_t AddToFreeSlot(ScValue v);
    virtual void ClearAt(int32_t p);
    virtual int32_t Find(ScValue v, int linear) const;
    virtual int32_t CountNonZero() const;
    virtual size_t ObjectSize() const { return sizeof(ScSmallValueArray); }
    virtual size_t MemoryUsed() const;
    virtual void Clear();

    int32_t count = 0;

private:
    ScValue inline_[8] = {};
    ScValueArray* overflow = nullptr;
};

// A value array with an index from value to one position that holds it.
class ScIndexedValueArray : public ScValueArray
{
public:
    using ScValueArray::ScValueArray;
    int32_t Append(ScValue v) override;
    int32_t AddToFreeSlot(ScValue v) override;
    void ClearAt(int32_t p) override;
    int32_t Find(ScValue v, int linear) const override;
    size_t ObjectSize() const override { return sizeof(ScIndexedValueArray); }
    size_t MemoryUsed() const override;
    void Swap(int32_t p, int32_t q) override;
    void Clear() override;
    virtual void Remap(ScValue v);
    virtual void Unmap(int32_t p, ScValue v);

private:
    void Map(ScValue v, int32_t position);
    std::map<ScValue, int32_t> index;
};

} // namespace zyvant::surface
