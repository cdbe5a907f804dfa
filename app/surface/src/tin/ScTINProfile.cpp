#include "surface/ScTIN.h"
#include "surface/ScVertex.h"
#include "surface/SurfaceKernels.h"

#include <algorithm>
#include <cmath>

namespace zyvant::surface
{

namespace
{

struct Meeting
{
    double d2;
    ScXYZ position;
};

bool BoxesMeet(const ScXYZ& a1, const ScXYZ& a2, const ScXYZ& b1, const ScXYZ& b2, double tol)
{
    return std::fmax(a1.x, a2.x) + tol >= std::fmin(b1.x, b2.x) &&
           std::fmax(b1.x, b2.x) + tol >= std::fmin(a1.x, a2.x) &&
           std::fmax(a1.y, a2.y) + tol >= std::fmin(b1.y, b2.y) &&
           std::fmax(b1.y, b2.y) + tol >= std::fmin(a1.y, a2.y);
}

} // namespace

ScVertex* ScTIN::Profile(const ScXYZ& A, const ScXYZ& B, ScVertex* head, std::vector<int32_t>& edgeCache,
                         int merge, int keepOutsideStart)
{
    (void)edgeCache;
    const double tol2 = tolerance * tolerance;
    if (SquaredDistance2D(A, B) <= tol2)
    {
        if (merge)
            MergeCloseVertices(head, 1e-6, 1e-6);
        return head;
    }
    // Every place where the line meets an edge, the surface points on it
    // among them, with the elevation along that edge.
    std::vector<Meeting> meetings;
    const int32_t edgeIds = edges ? edges->count : 0;
    for (int32_t id = 1; id <= edgeIds; ++id)
    {
        const ScTinEdge* e = Edge(id);
        if (!e)
            continue;
        const ScPoint* p = Point(e->point1);
        const ScPoint* q = Point(e->point2);
        if (!p || !q || (!e->leftTriangle && !e->rightTriangle))
            continue;
        const ScXYZ P{p->x, p->y, p->z}, Q{q->x, q->y, q->z};
        if (!BoxesMeet(P, Q, A, B, 1e-6))
            continue;
        ScXYZ X1, X2;
        const int found = IntersectSegmentsXY(P, Q, A, B, X1, X2, 1e-6);
        if (found >= 1)
            meetings.push_back({SquaredDistance2D(A, X1), X1});
        if (found == 2)
            meetings.push_back({SquaredDistance2D(A, X2), X2});
    }
    const double startZ = ElevationAtPoint(A);
    const double endZ = ElevationAtPoint(B);
    if (startZ != kNoElevation)
        meetings.push_back({0.0, {A.x, A.y, startZ}});
    else if (keepOutsideStart && !meetings.empty())
        meetings.push_back({0.0, A});
    if (endZ != kNoElevation)
        meetings.push_back({SquaredDistance2D(A, B), {B.x, B.y, endZ}});
    std::stable_sort(meetings.begin(), meetings.end(),
                     [](const Meeting& a, const Meeting& b) { return a.d2 < b.d2; });
    const ScXYZ* last = nullptr;
    for (const Meeting& m : meetings)
    {
        if (last && SegmentEndsWithinTolerance(m.position, last, tolerance))
            continue;
        head = PrependVertex(m.position, head, 0.0);
        last = &m.position;
    }
    if (merge)
        MergeCloseVertices(head, 1e-6, 1e-6);
    return head;
}

ScVertex* ScTIN::ProfileAlongPolyline(const ScVertex* polyline, int merge, int dropPolylineElevations)
{
    if (!polyline || !polyline->next)
        return nullptr;
    std::vector<int32_t> cache;
    ScVertex* result = nullptr;
    auto withSurface = [&](ScXYZ p)
    {
        const double z = ElevationAtPoint(p);
        if (z != kNoElevation)
            p.z = z;
        return p;
    };
    for (const ScVertex* v = polyline; v->next; v = v->next)
    {
        ScXYZ start = v->Position(), end = v->next->Position();
        if (dropPolylineElevations)
            start.z = end.z = kNoElevation;
        ScVertex* piece = Profile(end, start, nullptr, cache, merge, 0);
        if (piece)
        {
            if (!SegmentEndsWithinTolerance(piece->Position(), &start, tolerance))
                piece = PrependVertex(withSurface(start), piece, 0.0);
            const ScXYZ tail = LastVertex(piece)->Position();
            if (!SegmentEndsWithinTolerance(tail, &end, tolerance))
            {
                const ScXYZ e = withSurface(end);
                piece = AppendVertex(&e, piece);
            }
        }
        else if (!SegmentEndsWithinTolerance(start, &end, tolerance))
        {
            piece = PrependVertex(withSurface(end), nullptr, 0.0);
            piece = PrependVertex(withSurface(start), piece, 0.0);
        }
        result = JoinVertexLists(result, piece);
    }
    MergeCloseVertices(result, 1e-6, 1e-6);
    return result;
}

int32_t ScTIN::NearestBoundaryCrossing(const ScXYZ& A, const ScXYZ& B, std::vector<int32_t>& edgeCache,
                                       ScXYZ& crossingOut, int aheadOnly)
{
    if (edgeCache.empty())
        for (int32_t id = 1; id <= (edges ? edges->count : 0); ++id)
            if (const ScTinEdge* e = Edge(id); e && ((e->leftTriangle != 0) != (e->rightTriangle != 0)))
                edgeCache.push_back(id);
    const double ab2 = SquaredDistance2D(A, B);
    // No distance cap: a crossing far along a long line is found as well as a near one.
    double best = HUGE_VAL;
    int32_t found = 0;
    for (const int32_t id : edgeCache)
    {
        const ScTinEdge* e = Edge(id);
        const ScPoint* p = e ? Point(e->point1) : nullptr;
        const ScPoint* q = e ? Point(e->point2) : nullptr;
        if (!p || !q)
            continue;
        const ScXYZ P{p->x, p->y, p->z}, Q{q->x, q->y, q->z};
        if (!BoxesMeet(P, Q, A, B, 0.0))
            continue;
        ScXYZ X[2];
        const int n = IntersectSegmentsXY(P, Q, A, B, X[0], X[1], 1e-6);
        for (int k = n - 1; k >= 0; --k)
        {
            const double d2 = SquaredDistance2D(A, X[k]);
            if (!(d2 < best))
                continue;
            if (aheadOnly && !(SquaredDistance2D(X[k], B) < ab2 && d2 > tolerance * tolerance))
                continue;
            best = d2;
            found = id;
            crossingOut = X[k];
        }
    }
    return found;
}

int ScTIN::CollinearEdgeChain(int32_t p, int32_t q, std::vector<int32_t>& edgesOut) const
{
    edgesOut.clear();
    if (p == q)
        return 1;
    const ScPoint* target = Point(q);
    if (!target)
        return 0;
    const ScXYZ Q{target->x, target->y, target->z};
    int32_t r = p;
    // Each step moves strictly nearer q, so the walk ends.
    while (r != q)
    {
        const ScPoint* at = Point(r);
        if (!at)
        {
            edgesOut.clear();
            return 0;
        }
        const double here = SquaredDistance2D({at->x, at->y, at->z}, Q);
        int32_t step = 0, next = 0;
        for (int32_t i = 1; i <= at->connections.count && !step; ++i)
        {
            const int32_t id = int32_t(at->connections.Get(i));
            const ScTinEdge* e = Edge(id);
            if (!e)
                continue;
            const int32_t far = e->OtherEnd(r);
            const ScPoint* f = Point(far);
            if (!f || !(SquaredDistance2D({f->x, f->y, f->z}, Q) < here))
                continue;
            if (DistanceToLine(far, p, q) < tolerance * tolerance)
            {
                step = id;
                next = far;
            }
        }
        if (!step)
        {
            edgesOut.clear();
            return 0;
        }
        edgesOut.push_back(step);
        r = next;
    }
    return 1;
}

} // namespace zyvant::surface
