#pragma once
// Base of the surface library's reference-counted objects (points, edges,
// triangles, shapes, surfaces). A container that stores an object holds one
// reference on it: AddRef when stored, Release when removed (the object is
// deleted when its count reaches 0, unless keepAtZero is set), Unref to give
// the reference back without deleting.

#include <cstddef>
#include <cstdint>

namespace zyvant::surface
{

class ScObject
{
public:
    explicit ScObject(int32_t id = 0) : id(id) {}
    virtual ~ScObject() = default;
    ScObject(const ScObject&) = delete;
    ScObject& operator=(const ScObject&) = delete;

    void AddRef() { ++refCount; }
    void Unref()
    {
        if (refCount > 0)
            --refCount;
    }
    void Release();
    int16_t RefCount() const { return refCount; }

    // Bytes of the object itself, for the surface's memory report.
    virtual size_t ObjectSize() const { return sizeof(ScObject); }
    // Bytes of heap storage the object owns besides itself.
    virtual size_t ExtraSize() const { return 0; }
    // The object's name as narrow text, or null.
    virtual const char* Name() const { return nullptr; }
    virtual const char* ClassName() const { return "ScObject"; }
    // Classes that can be copied or ordered override these; the base logs the
    // call and answers null / 0.
    virtual ScObject* Clone() const;
    virtual int Compare(const ScObject* other) const;

    int32_t id = 0;
    int16_t refCount = 0;
    uint8_t keepAtZero = 0;

protected:
    // Called instead of deletion when the count reaches 0 with keepAtZero set.
    virtual void OnZeroKept() {}
};

// Block and offset of a 1-based position in blocks of 65536 entries.
inline void IndexToBlock(int32_t p, int32_t* block, int32_t* offset)
{
    *block = (p - 1) >> 16;
    *offset = (p - 1) & 0xFFFF;
}

} // namespace zyvant::surface
