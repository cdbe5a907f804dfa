// Segment index of one polyline and the first crossing of two polylines.
#include "surface/QuadTree.h"
#include "surface/SurfaceKernels.h"

#include <cmath>
#include <vector>

namespace zyvant::surface
{

void PolylineQuadTree::Init(int32_t n)
{
    tree_.Clear();
    boxes_.assign(static_cast<size_t>(n > 0 ? n : 0), QuadTreeBox{});
    count_ = 0;
}

void PolylineQuadTree::Build(const ScVertex* firstVertex, int32_t leafSize)
{
    const int32_t k = CountVertices(firstVertex);
    if (k - 1 <= 0)
        return;
    Init(k - 1);
    int32_t i = 0;
    for (const ScVertex* v = firstVertex; v && v->next; v = v->next, ++i)
    {
        auto* payload = const_cast<ScVertex*>(v);
        if (v->bulge == 0.0)
            SetFromSegment(boxes_[size_t(i)], v->x, v->y, v->next->x, v->next->y, payload);
        else
            SetFromArc(boxes_[size_t(i)], v->Position(), v->next->Position(), v->bulge, payload);
    }
    count_ = i;
    tree_.Build(boxes_.data(), count_, leafSize);
}

int IntersectPolylineSegments(const ScVertex* start1, const ScVertex* end1, const ScVertex* start2,
                              const ScVertex* end2, double tol, ScXYZ& out)
{
    if (!start1 || !end1 || !start2 || !end2)
        return 0;
    const ScXYZ p1 = start1->Position(), q1 = end1->Position();
    const ScXYZ p2 = start2->Position(), q2 = end2->Position();
    ScXYZ second;
    const bool arc1 = start1->bulge != 0.0, arc2 = start2->bulge != 0.0;
    if (!arc1 && !arc2)
        return IntersectSegmentsXY(p1, q1, p2, q2, out, second, tol);
    ScXYZ c1, c2;
    double s1 = 0, e1 = 0, r1 = 0, s2 = 0, e2 = 0, r2 = 0;
    int t1 = 0, t2 = 0;
    if (arc1)
        ArcFromBulge(p1, q1, start1->bulge, c1, s1, e1, r1, t1);
    if (arc2)
        ArcFromBulge(p2, q2, start2->bulge, c2, s2, e2, r2, t2);
    if (arc1 && arc2)
        return IntersectArcs(c1, r1, s1, e1, c2, r2, s2, e2, out, second);
    if (arc2)
        return IntersectSegmentArc(p1, q1, c2, r2, s2, e2, out, second);
    return IntersectSegmentArc(p2, q2, c1, r1, s1, e1, out, second);
}

bool FirstPolylineCrossing(const ScVertex* first, const ScVertex* second, ScXYZ& crossing,
                           const PolylineQuadTree* prebuilt, bool skipAtStart)
{
    const int32_t n1 = CountVertices(first), n2 = CountVertices(second);
    PolylineQuadTree temporary;
    const PolylineQuadTree* tree = prebuilt;
    const ScVertex* walked = first;
    if (prebuilt)
    {
        if (n1 < 2 || prebuilt->Count() == 0)
            return false;
    }
    else
    {
        if (n1 < 2 || n2 < 2)
            return false;
        // Index the polyline with more segments and walk the other.
        const bool indexSecond = n2 > n1;
        temporary.Build(indexSecond ? second : first, 100);
        walked = indexSecond ? first : second;
        tree = &temporary;
    }
    std::vector<void*> results(static_cast<size_t>(tree->Count()));
    for (const ScVertex* v = walked; v && v->next; v = v->next)
    {
        // An arc can bulge far from its chord: its query box is its circle's.
        QuadTreeBox query;
        if (v->bulge == 0.0)
            SetFromSegment(query, v->x, v->y, v->next->x, v->next->y, nullptr);
        else
            SetFromArc(query, v->Position(), v->next->Position(), v->bulge, nullptr);
        int32_t found = 0;
        tree->Tree().Query(query, results.data(), &found, static_cast<int32_t>(results.size()));
        double best = 3.4028234663852886e+38;
        bool have = false;
        for (int32_t i = 0; i < found; ++i)
        {
            const auto* candidate = static_cast<const ScVertex*>(results[size_t(i)]);
            ScXYZ point;
            if (IntersectPolylineSegments(v, v->next, candidate, candidate->next, 1e-6, point) <= 0)
                continue;
            const double d2 = SquaredDistance2D(v->Position(), point);
            if (d2 < best && (!skipAtStart || d2 > 0))
            {
                best = d2;
                crossing = point;
                have = true;
            }
        }
        if (have)
        {
            crossing.z = ElevationOnVertexList(first, crossing);
            return true;
        }
    }
    return false;
}

} // namespace zyvant::surface
