#pragma once
// A view of some of a surface's triangles, walked by position 1 .. Count():
// either every triangle id of the surface (position i is id i) or the ids of
// a list the caller fills.

#include "surface/ScTIN.h"

#include <cstdint>
#include <vector>

namespace zyvant::surface
{

class TriangleView
{
public:
    explicit TriangleView(ScTIN& surface) : surface(&surface) {}

    // Triangle id at a position; 0 outside the view.
    int32_t TriangleId(int32_t position) const;
    // The surface's triangle at a position; null when there is none.
    ScTriangle* Triangle(int32_t position) const;
    int32_t Count() const;
    // Walks the id list from now on; the number of positions.
    int32_t UseList();
    // Lists every triangle whose state is 1 (active) and walks that list;
    // the number listed.
    int32_t SelectFlagged();
    // The triangle ids of the view, in position order.
    std::vector<int32_t> Ids() const;

    ScTIN* surface;
    uint8_t allTriangles = 1;
    std::vector<int32_t> ids;
};

} // namespace zyvant::surface
