#include "surface/ScBoundary.h"
#include "surface/SurfaceKernels.h"
#include "surface/SurfaceSupport.h"

#include <cmath>

namespace zyvant::surface
{

namespace
{
bool SamePlace(const ScXYZ& a, const ScXYZ& b)
{
    return std::fabs(a.x - b.x) < 1e-6 && std::fabs(a.y - b.y) < 1e-6;
}

// The line from the point at distance s along work to its end; null when s
// is not on it.
ScVertex* FromDistance(const ScVertex* work, double s)
{
    ScXYZ X;
    if (!PointAtDistanceAlong(work, s, X))
        return nullptr;
    ScVertex* copy = CopyVertexList(work, 1);
    ScVertex* rest = SplitVertexListAtPoint(copy, X, 0, 1e-9);
    FreeTinNodeList(copy);
    return rest;
}

// The distance along work of the first cut beyond its start, or -1.
double CutDistance(const ScVertex* work, const ScVertex* polygon)
{
    const double length = VertexListLength(work, 0);
    for (double s = 1e-5; s <= length; s += 0.1)
    {
        ScVertex* probe = FromDistance(work, s);
        if (!probe)
            return -1;
        double d = 0;
        int side = 0;
        ScXYZ X;
        const int found = FindPolylineCrossing(probe, polygon, &d, &side, X, 1e-6, nullptr, 0);
        // The probe's own end, where it ran along the polygon.
        const ScXYZ probeEnd = probe->next ? probe->next->Position() : probe->Position();
        FreeTinNodeList(probe);
        if (!found)
            return -1;
        if (d > 1e-6)
            return s + d;
        // The crossing lies at the probe's start: the line runs along the
        // polygon there. Cut at the end of that stretch.
        double u = -1;
        auto consider = [&](const ScXYZ& P)
        {
            if (!PointTouchesVertexList(work, P))
                return;
            const double along = DistanceAlongVertexList(work, P);
            if (along > 0 && (u < 0 || along < u))
                u = along;
        };
        for (const ScVertex* q = polygon; q && q->next; q = q->next)
            if (PointOnSegment(q->Position(), q->next->Position(), X, 1e-6, false))
            {
                consider(q->Position());
                consider(q->next->Position());
                break;
            }
        consider(probeEnd);
        if (u > 0)
            return u + s;
    }
    return -1;
}
} // namespace

ScBoundary* ClipPolylineByPolygon(const ScVertex* line, const ScVertex* polygon, int rotateClosed)
{
    if (!line || !polygon)
        return nullptr;
    ScXYZ lmin, lmax, pmin, pmax;
    VertexListExtent(line, lmin, lmax);
    VertexListExtent(polygon, pmin, pmax);
    if (lmin.x > pmax.x || lmin.y > pmax.y || pmin.x > lmax.x || pmin.y > lmax.y)
        return NewBoundary(line, 1);
    bool rotate = rotateClosed && IsVertexListClosed(line);
    ScVertex* P = nullptr;
    if (IsVertexListClosed(polygon))
    {
        P = CopyVertexList(polygon, 1);
        DensifyVertexListArcs(P, 100);
    }
    ScBoundary* result = nullptr;
    ScVertex* work = CopyVertexList(line, 1);
    ScXYZ last{kScNoValue, kScNoValue, 0};
    while (ScCancelRequested() <= 0 && work && !SamePlace(work->Position(), last))
    {
        last = work->Position();
        ScVertex* rest = nullptr;
        const double D = CutDistance(work, polygon);
        const double length = VertexListLength(work, 0);
        if (D > 0 && std::fabs(D - length) > 1e-6)
        {
            ScXYZ X;
            PointAtDistanceAlong(work, D, X);
            rest = ReverseVertexList(CopyVertexList(work, 1));
            TruncateVertexListAtPoint(rest, X, 1, 1e-6);
            rest = ReverseVertexList(rest);
            const bool cut = TruncateVertexListAtPoint(work, X, 1, 1e-6) != 0;
            if (rest)
                MergeCloseVertices(rest, 1e-6, 1e-6);
            if (!cut || CountVertices(rest) < 2)
            {
                FreeTinNodeList(rest);
                rest = nullptr;
            }
            if (rest && rotate)
            {
                // A closed line starts again at its first cut.
                work = JoinVertexLists(rest, work);
                rotate = false;
                continue;
            }
        }
        int32_t kind = 0;
        if (P)
        {
            ScXYZ middle;
            if (PointAtDistanceAlong(work, VertexListLength(work, 0) / 2, middle) &&
                !PointInVertexPolygon(middle, P))
                kind = 1;
        }
        ScBoundary* record = NewBoundary(nullptr, kind);
        if (!record)
        {
            FreeTinNodeList(rest);
            break;
        }
        record->head = work;
        record->next = result;
        result = record;
        work = rest;
    }
    FreeTinNodeList(work);
    FreeTinNodeList(P);
    return result;
}

} // namespace zyvant::surface
