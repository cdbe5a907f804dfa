#pragma once
// Lists of 32-bit integers (object identifiers, positions, maps between them)
// for the surface library: the abstract ScIntList and its implementations
// ScIntBlockArray (blocks of 65536 entries), ScIntVectorList (one vector) and
// ScUniqueIntList (each value once, found through a map). Positions are
// 1-based; 0 is "no position" and an entry of 0 an empty slot; out-of-range
// positions read as 0 and are ignored on write. A storage request the heap
// refuses leaves the list as it was and the operation answers 0.

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

namespace zyvant::surface
{

class ScIntList
{
public:
    ScIntList() = default;
    virtual ~ScIntList() = default;
    ScIntList(const ScIntList&) = delete;
    ScIntList& operator=(const ScIntList&) = delete;

    virtual int32_t Find(int32_t v) const;
    virtual size_t ObjectSize() const { return sizeof(ScIntList); }
    virtual size_t MemoryUsed() const { return 0; }
    virtual int32_t CountNonZero() const;
    virtual void Clear() { count = 0; }
    virtual int32_t Next(int32_t p) const = 0;
    virtual int32_t Prev(int32_t p) const = 0;
    virtual int32_t Get(int32_t p) const = 0;
    virtual int32_t Append(int32_t v) = 0;
    virtual int32_t AddToFreeSlot(int32_t v) = 0;
    virtual void ClearAt(int32_t p) = 0;
    virtual void Swap(int32_t p, int32_t q) = 0;

    int32_t count = 0;
};

class ScIntBlockArray : public ScIntList
{
public:
    explicit ScIntBlockArray(int32_t growthHint);
    ~ScIntBlockArray() override;

    size_t ObjectSize() const override { return sizeof(ScIntBlockArray); }
    size_t MemoryUsed() const override;
    int32_t Next(int32_t p) const override;
    int32_t Prev(int32_t p) const override;
    int32_t Get(int32_t p) const override;
    int32_t Append(int32_t v) override;
    int32_t AddToFreeSlot(int32_t v) override;
    void ClearAt(int32_t p) override;
    void Swap(int32_t p, int32_t q) override;
    virtual void IndexToBlock(int32_t p, int32_t* block, int32_t* offset) const;
    virtual int32_t BlockToIndex(int32_t block, int32_t offset) const;

    int32_t growthHint = 0;
    int32_t blocksInUse = 0;
    int32_t blocksAllocated = 0;
    static constexpr int32_t blockShift = 16;
    static constexpr int32_t offsetMask = 0xFFFF;

private:
    struct Block
    {
        int32_t* data = nullptr;
        int32_t used = 0;
        int32_t blockCapacity = 0;
    };
    int32_t& Entry(int32_t p) const;
    Block* blocks = nullptr;
};

class ScIntVectorList : public ScIntList
{
public:
    int32_t Find(int32_t v) const override;
    size_t ObjectSize() const override { return sizeof(ScIntVectorList); }
    size_t MemoryUsed() const override { return sizeof(int32_t) * entries.capacity(); }
    void Clear() override;
    int32_t Next(int32_t p) const override;
    int32_t Prev(int32_t p) const override;
    int32_t Get(int32_t p) const override;
    int32_t Append(int32_t v) override;
    int32_t AddToFreeSlot(int32_t v) override;
    void ClearAt(int32_t p) override;
    void Swap(int32_t p, int32_t q) override;

protected:
    std::vector<int32_t> entries;
};

class ScUniqueIntList : public ScIntVectorList
{
public:
    int32_t Find(int32_t v) const override;
    size_t ObjectSize() const override { return sizeof(ScUniqueIntList); }
    void Clear() override;
    int32_t Append(int32_t v) override;
    int32_t AddToFreeSlot(int32_t v) override { return Append(v); }
    void ClearAt(int32_t p) override;
    void Swap(int32_t p, int32_t q) override;

private:
    std::map<int32_t, int32_t> index;
};

} // namespace zyvant::surface
