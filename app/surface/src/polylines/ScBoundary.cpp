#include "surface/ScBoundary.h"

#include "surface/ScObject.h"
#include "surface/SurfaceKernels.h"

#include <cmath>
#include <new>
#include <vector>

namespace zyvant::surface
{

ScBoundary::~ScBoundary()
{
    FreeBoundaryList(&children);
    FreeTinNodeList(head);
    if (attachment)
        attachment->Release();
}

ScBoundary* NewBoundary(const ScVertex* polyline, int32_t kind)
{
    auto* record = new (std::nothrow) ScBoundary();
    if (!record)
        return nullptr;
    if (polyline)
        record->head = CopyVertexList(polyline, 0);
    record->kind = kind;
    return record;
}

ScBoundary* CopyBoundaryList(const ScBoundary* chain)
{
    ScBoundary* first = nullptr;
    ScBoundary** tail = &first;
    for (const ScBoundary* r = chain; r; r = r->next)
    {
        if (!r->head)
            continue;
        auto* copy = new (std::nothrow) ScBoundary();
        if (!copy)
            break;
        copy->head = CopyVertexList(r->head, 1);
        copy->kind = r->kind;
        copy->closed = r->closed;
        copy->tag = r->tag;
        copy->skip = r->skip;
        copy->children = CopyBoundaryList(r->children);
        for (ScBoundary* c = copy->children; c; c = c->next)
            c->parent = copy;
        *tail = copy;
        tail = &copy->next;
    }
    return first;
}

void FreeBoundaryList(ScBoundary** holder)
{
    if (!holder)
        return;
    ScBoundary* r = *holder;
    *holder = nullptr;
    while (r)
    {
        ScBoundary* next = r->next;
        delete r;
        r = next;
    }
}

void FreeSurfaceList(ScBoundary** head, ScBoundary** tail)
{
    FreeBoundaryList(head);
    if (tail)
        *tail = nullptr;
}

void BuildBoundaryIndex(ScBoundary* record, const ScVertex* polyline)
{
    if (!record || !polyline)
        return;
    VertexListExtent(polyline, record->minimum, record->maximum);
    record->extentReady = 1;
    auto index = std::unique_ptr<PolylineQuadTree>(new (std::nothrow) PolylineQuadTree());
    if (index)
        index->Build(polyline, 100);
    record->index = std::move(index);
}

int32_t CountPolylineRecords(const ScBoundary* list)
{
    int32_t n = 0;
    for (; list; list = list->next)
        ++n;
    return n;
}

namespace
{
bool Near(const ScXYZ& a, const ScXYZ& b)
{
    return SegmentEndsWithinTolerance(a, &b, 1e-6);
}
} // namespace

bool PointInBoundary(const ScBoundary* record, const ScXYZ& P, int edgeCounts)
{
    if (!record || !record->head)
        return false;
    if (!record->extentReady || !record->index || record->index->Count() == 0)
        return PointInVertexRingInclusive(P, record->head, edgeCounts) != 0;
    QuadTreeBox ray;
    SetFromSegment(ray, P.x, P.y, record->minimum.x - 1.0, P.y, nullptr);
    std::vector<void*> found(static_cast<size_t>(record->index->Count()));
    int32_t count = 0;
    record->index->Tree().Query(ray, found.data(), &count, record->index->Count());
    if (count == 0)
        return false;
    bool inside = false;
    for (int32_t i = 0; i < count; ++i)
    {
        const auto* M = static_cast<const ScVertex*>(found[static_cast<size_t>(i)]);
        const ScVertex* N = M ? M->next : nullptr;
        if (!N)
            continue;
        const ScXYZ m = M->Position(), n = N->Position();
        if (Near(P, n) || Near(P, m))
            return true;
        if (M->bulge == 0.0)
        {
            const ScXYZ& L = m.y < n.y ? m : n;
            const ScXYZ& U = m.y < n.y ? n : m;
            if (std::fabs(U.y - L.y) < 1e-6 && std::fabs(P.y - L.y) < 1e-6 && P.x >= std::min(L.x, U.x) &&
                P.x <= std::max(L.x, U.x))
                return true;
            if (L.y <= P.y && P.y < U.y)
            {
                ScXYZ foot;
                if (edgeCounts && FootOnSegment(L, U, P, foot, 2) &&
                    std::hypot(foot.x - P.x, foot.y - P.y) < 1e-6)
                    return true;
                const double x = L.x + (P.y - L.y) * (U.x - L.x) / (U.y - L.y);
                if (x < P.x)
                    inside = !inside;
            }
            continue;
        }
        ScXYZ centre;
        double start = 0, end = 0, radius = 0;
        int turn = 0;
        ArcFromBulge(m, n, M->bulge, centre, start, end, radius, turn);
        ScXYZ c1, c2;
        const ScXYZ far{record->minimum.x - 1.0, P.y, 0.0};
        const int crossings = IntersectSegmentArc(P, far, centre, radius, start, end, c1, c2);
        auto atStart = [&](const ScXYZ& c)
        { return std::fabs(std::atan2(c.y - centre.y, c.x - centre.x) - start) < 1e-6; };
        if (crossings >= 2)
        {
            if (edgeCounts && Near(c2, P))
                return true;
            if (!atStart(c2))
                inside = !inside;
        }
        if (crossings >= 1)
        {
            if (edgeCounts && Near(c1, P))
                return true;
            if (!atStart(c1))
                inside = !inside;
        }
    }
    return inside;
}

bool PointInBoundaries(const ScXYZ& P, const ScBoundary* chain, int parity, int edgeCounts, int anyKind)
{
    bool hasExclusion = false;
    if (!parity && !anyKind)
        for (const ScBoundary* r = chain; r; r = r->next)
            hasExclusion = hasExclusion || (r->head && r->kind == 1);
    int count = 0;
    bool answer = false;
    for (const ScBoundary* r = chain; r; r = r->next)
    {
        if (!r->head)
            continue;
        if (r->extentReady && (P.x < r->minimum.x || P.x > r->maximum.x) &&
            (P.y < r->minimum.y || P.y > r->maximum.y))
            continue;
        if (parity)
        {
            count += PointInBoundary(r, P, edgeCounts) ? 1 : 0;
            continue;
        }
        if (anyKind)
        {
            if (PointInBoundary(r, P, edgeCounts))
                return true;
            continue;
        }
        if (r->kind != 0 && r->kind != 1)
            continue;
        if (!PointInBoundary(r, P, edgeCounts))
            continue;
        if (r->kind == 1)
            return false;
        answer = true;
        if (!hasExclusion)
            return true;
    }
    return parity ? (count % 2) == 1 : answer;
}

} // namespace zyvant::surface
