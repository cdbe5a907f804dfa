#pragma once
// Polylines that mean something to a surface: its inclusion and exclusion
// boundaries, its outline, contour lines, pieces of a clipped line. A record
// owns its vertex list and, once indexed, an extent and a segment index for
// fast point-in-polygon tests. Records form sibling chains (handed around by
// their first record; an empty chain is null) and may own a child chain.

#include "surface/QuadTree.h"
#include "surface/ScVertex.h"

#include <cstdint>
#include <memory>
#include <string>

namespace zyvant::surface
{

class ScObject;

struct ScBoundary
{
    ScBoundary() = default;
    ~ScBoundary();
    ScBoundary(const ScBoundary&) = delete;
    ScBoundary& operator=(const ScBoundary&) = delete;

    ScVertex* head = nullptr;
    // The map entity the record was made from; compared, never dereferenced.
    const void* source = nullptr;
    int32_t spare[3] = {0, 0, 0};
    // Surface boundaries: 1 an exclusion (a hole), 0 an inclusion. Pieces of
    // a clipped line: 0 inside the clipping polygon, 1 outside.
    int32_t kind = 0;
    int32_t closed = 0;
    int32_t tag = 0;
    // Records with skip set are ignored when boundaries are applied.
    int32_t skip = 0;
    std::wstring label;
    // An object of the producer's, released with the record.
    ScObject* attachment = nullptr;
    ScXYZ minimum, maximum;
    int32_t extentReady = 0;
    std::unique_ptr<PolylineQuadTree> index;
    ScBoundary* next = nullptr;
    ScBoundary* children = nullptr;
    ScBoundary* parent = nullptr;
};

// The surface library's polyline record, as the analyses name it.
using PolylineRecord = ScBoundary;

// A new record holding a copy of the polyline (flags reset), or none.
ScBoundary* NewBoundary(const ScVertex* polyline, int32_t kind);
// Copies every record with a polyline: head, kind, closed, tag, skip and the
// children (whose parent becomes the copy).
ScBoundary* CopyBoundaryList(const ScBoundary* chain);
// Frees the chain and its children; the holder becomes null.
void FreeBoundaryList(ScBoundary** holder);
void FreeSurfaceList(ScBoundary** head, ScBoundary** tail);
// The polyline's extent and a new segment index of it.
void BuildBoundaryIndex(ScBoundary* record, const ScVertex* polyline);
// Crossing-number test of P against the record's polyline: a vertex or a
// level edge holding P counts as inside, a sloping edge only with edgeCounts.
bool PointInBoundary(const ScBoundary* record, const ScXYZ& P, int edgeCounts);
// P against a chain: with parity, inside an odd number of records; with
// anyKind, inside any record; otherwise inside an inclusion and no exclusion.
bool PointInBoundaries(const ScXYZ& P, const ScBoundary* chain, int parity, int edgeCounts, int anyKind);

// The pieces of line cut where it crosses the polygon, each with kind 0
// inside the polygon and 1 outside (0 when the polygon is not closed), in
// reverse order of their place along line. A line clear of the polygon's
// extent comes back whole as one outside piece. With rotateClosed a closed
// line is first turned to start at its first crossing.
ScBoundary* ClipPolylineByPolygon(const ScVertex* line, const ScVertex* polygon, int rotateClosed);

inline ScBoundary* CreatePolylineRecord(const ScVertex* polyline, int32_t kind)
{
    return NewBoundary(polyline, kind);
}
inline void UpdatePolylineExtents(ScBoundary* record, const ScVertex* polyline)
{
    BuildBoundaryIndex(record, polyline);
}
inline ScBoundary* CopyPolylineRecordList(const ScBoundary* list)
{
    return CopyBoundaryList(list);
}
inline void FreePolylineRecordList(ScBoundary* list)
{
    FreeBoundaryList(&list);
}
// 1 when P lies outside the area the records enclose, 0 inside: inside any
// of them whatever its kind, or with testMode inside an odd number of them.
inline int PointInPolylines(const ScXYZ& P, const ScBoundary* list, int testMode, int edgeMode,
                            int /*unused*/)
{
    return PointInBoundaries(P, list, testMode, edgeMode, testMode ? 0 : 1) ? 0 : 1;
}
int32_t CountPolylineRecords(const ScBoundary* list);

} // namespace zyvant::surface
