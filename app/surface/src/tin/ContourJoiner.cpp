#include "surface/ContourJoiner.h"

#include "surface/TinUtilities.h"
#include "surface/TriangleView.h"

#include <cmath>
#include <new>

namespace zyvant::surface
{

namespace
{
bool SamePlace(const ScPoint& p, const ScVertex* v)
{
    return v && std::fabs(p.x - v->x) < 1e-6 && std::fabs(p.y - v->y) < 1e-6;
}
} // namespace

ContourJoiner::~ContourJoiner()
{
    FreePolylineRecordList(records);
}

int32_t ContourJoiner::PointAtVertex(const ScVertex* v) const
{
    return surface.FindPointAt(v->Position());
}

void ContourJoiner::AddSegment(int32_t a, int32_t b)
{
    const ScPoint* pa = surface.Point(a);
    const ScPoint* pb = surface.Point(b);
    if (!pa || !pb)
        return;
    ScVertex* segment = NewVertexFromPoint(pb->x, pb->y, pb->z);
    if (!segment)
        return;
    segment->next = NewVertexFromPoint(pa->x, pa->y, pa->z);
    if (!segment->next)
    {
        FreeTinNodeList(segment);
        return;
    }

    auto found = ends.find(a);
    if (found == ends.end())
        found = ends.find(b);
    if (found == ends.end())
    {
        PolylineRecord* record = CreatePolylineRecord(nullptr, 0);
        if (!record)
        {
            FreeTinNodeList(segment);
            return;
        }
        record->head = segment;
        record->next = records;
        records = record;
        ends[a] = record;
        ends[b] = record;
        return;
    }

    int32_t key = found->first;
    PolylineRecord* R = found->second;
    for (;;)
    {
        const ScPoint* P = surface.Point(key);
        ends.erase(key);
        int32_t next = 0;
        if (P && SamePlace(*P, R->head))
        {
            if (SamePlace(*P, segment))
                segment = ReverseVertexList(segment);
            next = PointAtVertex(segment);
            R->head = JoinVertexLists(segment, R->head);
        }
        else
        {
            if (P && SamePlace(*P, segment))
            {
                next = PointAtVertex(LastVertex(segment));
            }
            else
            {
                next = PointAtVertex(segment);
                segment = ReverseVertexList(segment);
            }
            R->head = JoinVertexLists(R->head, segment);
        }
        segment = nullptr;

        const auto other = ends.find(next);
        if (other == ends.end())
        {
            ends[next] = R;
            return;
        }
        if (other->second == R)
        {
            // The chain has closed on itself.
            if (IsVertexListClosed(R->head))
                ends.erase(other);
            return;
        }
        PolylineRecord* S = other->second;
        segment = S->head;
        S->head = nullptr;
        if (!segment)
        {
            other->second = R;
            return;
        }
        key = next;
    }
}

PolylineRecord* ContourJoiner::RemoveEmptyChains()
{
    PolylineRecord** link = &records;
    while (*link)
    {
        PolylineRecord* r = *link;
        if (r->head)
        {
            link = &r->next;
            continue;
        }
        *link = r->next;
        delete r;
    }
    return records;
}

PolylineRecord* ContourPolylines(TriangleView& view, double interval, double start, int quiet,
                                 double tolerance)
{
    if (!view.surface)
        return nullptr;
    std::unique_ptr<ScTIN> scratch =
        TinUtilities::SimpleContour(*view.surface, view.Ids(), interval, start, quiet);
    if (!scratch)
        return nullptr;
    ContourJoiner joiner(*scratch);
    for (int32_t id = 1; id <= (scratch->edges ? scratch->edges->count : 0); ++id)
        if (const ScTinEdge* e = scratch->Edge(id))
            joiner.AddSegment(e->point1, e->point2);
    PolylineRecord* result = CopyPolylineRecordList(joiner.RemoveEmptyChains());
    if (tolerance > 1e-12)
        for (PolylineRecord* r = result; r; r = r->next)
            r->head = SimplifyVertexList(r->head, tolerance, 1);
    return result;
}

} // namespace zyvant::surface
