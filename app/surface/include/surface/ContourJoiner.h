#pragma once
// Chains the contour segments of a scratch surface (its points are contour
// points, its edges segments) into polylines. Open chain ends are kept in a
// map from point id to the chain that ends there, so a segment joins a chain
// in one look-up, and two chains that meet grow into one.

#include "surface/ScBoundary.h"
#include "surface/ScTIN.h"

#include <cstdint>
#include <map>

namespace zyvant::surface
{

class TriangleView;

class ContourJoiner
{
public:
    explicit ContourJoiner(ScTIN& surface) : surface(surface) {}
    ~ContourJoiner();
    ContourJoiner(const ContourJoiner&) = delete;
    ContourJoiner& operator=(const ContourJoiner&) = delete;

    // Adds the segment between two points of the surface; nothing when
    // either point is missing.
    void AddSegment(int32_t a, int32_t b);
    // Frees the records left without a polyline; the first record left.
    // The records stay the joiner's.
    PolylineRecord* RemoveEmptyChains();
    // Open chain ends still waiting for a segment.
    size_t OpenEnds() const { return ends.size(); }

private:
    int32_t PointAtVertex(const ScVertex* v) const;

    ScTIN& surface;
    std::map<int32_t, PolylineRecord*> ends;
    PolylineRecord* records = nullptr;
};

// Contour lines of the view's triangles at the interval (start kNoValue:
// levels chosen from the surface, else the one level at start), each a
// polyline thinned to the tolerance when it is above 1e-12. Null when there
// is none; the caller frees the list with FreePolylineRecordList.
PolylineRecord* ContourPolylines(TriangleView& view, double interval, double start, int quiet,
                                 double tolerance);

} // namespace zyvant::surface
