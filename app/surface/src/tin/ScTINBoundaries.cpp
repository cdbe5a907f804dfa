#include "surface/ScTIN.h"

namespace zyvant::surface
{

void ScTIN::ApplyBoundaries(const ScBoundary* boundaries, int parity)
{
    // Indexed closed copies, so that many points are tested quickly.
    ScBoundary* work = nullptr;
    ScBoundary** tail = &work;
    for (const ScBoundary* b = boundaries; b; b = b->next)
    {
        if (b->skip || CountVertices(b->head) < 3)
            continue;
        ScBoundary* copy = NewBoundary(b->head, b->kind);
        if (!copy)
            continue;
        CloseVertexList(copy->head);
        BuildBoundaryIndex(copy, copy->head);
        *tail = copy;
        tail = &copy->next;
    }
    std::vector<const ScBoundary*> inclusions, exclusions;
    for (const ScBoundary* b = work; b; b = b->next)
        (b->kind == 1 ? exclusions : inclusions).push_back(b);
    const bool none = inclusions.empty() && exclusions.empty();
    auto verdict = [&](double x, double y) -> int8_t
    {
        if (none)
            return 1;
        if (!parity)
            for (const ScBoundary* e : exclusions)
                if (PointInBoundary(e, {x, y, 0.0}, 0))
                    return 0;
        if (inclusions.empty())
            return 1;
        int count = 0;
        for (const ScBoundary* i : inclusions)
            if (PointInBoundary(i, {x, y, 0.0}, 0))
            {
                ++count;
                if (!parity)
                    return 1;
            }
        return (count % 2) == 1 ? 1 : 0;
    };
    for (int32_t id = 1; id <= points->count; ++id)
        if (ScPoint* p = Point(id))
            p->active = verdict(p->x, p->y);
    for (int32_t id = 1; id <= edges->count; ++id)
        if (ScTinEdge* e = Edge(id))
        {
            e->active = 0;
            const ScPoint* a = Point(e->point1);
            const ScPoint* b = Point(e->point2);
            if (a && b)
                e->active = verdict((a->x + b->x) / 2, (a->y + b->y) / 2);
        }
    for (int32_t id = 1; id <= faces.count; ++id)
        if (ScTriangle* t = Triangle(id))
        {
            t->active = 0;
            if (t->ResolveCorners(this))
                t->active = verdict((t->corner1->x + t->corner2->x + t->corner3->x) / 3,
                                    (t->corner1->y + t->corner2->y + t->corner3->y) / 3);
        }
    FreeBoundaryList(&work);
}

} // namespace zyvant::surface
