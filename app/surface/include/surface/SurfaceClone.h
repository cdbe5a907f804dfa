#pragma once
// A copy of a surface's points and triangles taken before the surface is
// rebuilt, with maps from the surface's point and triangle ids to the copy's,
// so that per-triangle values survive the rebuild.

#include "surface/ScIntList.h"

#include <memory>

namespace zyvant::surface
{

class ScTIN;

struct SurfaceClone
{
    explicit SurfaceClone(ScTIN& source);
    ~SurfaceClone();
    SurfaceClone(const SurfaceClone&) = delete;
    SurfaceClone& operator=(const SurfaceClone&) = delete;

    std::unique_ptr<ScTIN> clone;
    // Entry i: the copy's id for the source's point (triangle) id i, 0 when
    // there was none.
    ScIntVectorList pointMap;
    ScIntVectorList triangleMap;
};

// Gives every triangle of the source the attribute of the copy's triangle
// under its centre; triangles whose centre the copy does not cover keep theirs.
void CopyTriangleAttributesBack(SurfaceClone& record, ScTIN& source);

} // namespace zyvant::surface
