#pragma once
// Common ground of a set of plan geometry: the shape container, the making
// and release of point, edge and shape objects, and an optional index of the
// triangle shapes' boxes.

#include "surface/QuadTree.h"
#include "surface/ScObjectArray.h"
#include "surface/ScMapShape.h"

#include <cstdint>
#include <memory>

namespace zyvant::surface
{

class ScGeometrySet : public ScObject
{
public:
    ScGeometrySet() = default;
    ~ScGeometrySet() override;
    ScGeometrySet(const ScGeometrySet&) = delete;
    ScGeometrySet& operator=(const ScGeometrySet&) = delete;

    // A new point object, not stored; null when none can be made.
    virtual ScPoint* CreatePointObject(double x, double y, double z);
    // Gives back an object that was made but not stored (or is no longer).
    virtual void ReleasePointObject(ScPoint* point);
    virtual void ReleaseEdgeObject(ScEdge* edge);
    virtual void ReleaseShapeObject(ScMapShape* shape);
    // The point of an id; null in the base.
    virtual ScPoint* PointById(int32_t) const { return nullptr; }
    // A new, empty triangle index for capacity boxes.
    virtual void RebuildTriangleIndex(int32_t capacity);
    // Adds the triangle with the three points to the index; false when the
    // index is missing or full.
    virtual bool AddTriangleToIndex(ScMapShape* shape, int32_t a, int32_t b, int32_t c);

    ScObjectArray shapes{3};
    std::unique_ptr<GrowingQuadTreeIndex> triangleIndex;
};

} // namespace zyvant::surface
