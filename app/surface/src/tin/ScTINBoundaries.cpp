#include "surface/ScTIN.h"

namespace zyvant::surface
{

namespace
{
// Even-odd test of a plan position against a closed ring.
bool InsideRing(const std::vector<ScXYZ>& ring, double x, double y)
{
    bool inside = false;
    const size_t n = ring.size();
    for (size_t i = 0, j = n - 1; i < n; j = i++)
    {
        const ScXYZ& a = ring[i];
        const ScXYZ& b = ring[j];
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}
} // namespace

void ScTIN::ApplyBoundaries(const std::vector<ScBoundary>& boundaries, int parity)
{
    std::vector<const ScBoundary*> inclusions, exclusions;
    for (const ScBoundary& b : boundaries)
    {
        if (b.skip || b.vertices.size() < 3)
            continue;
        (b.kind == 1 ? exclusions : inclusions).push_back(&b);
    }
    const bool none = inclusions.empty() && exclusions.empty();
    auto verdict = [&](double x, double y) -> int8_t
    {
        if (none)
            return 1;
        if (!parity)
            for (const ScBoundary* e : exclusions)
                if (InsideRing(e->vertices, x, y))
                    return 0;
        if (inclusions.empty())
            return 1;
        int count = 0;
        for (const ScBoundary* i : inclusions)
            if (InsideRing(i->vertices, x, y))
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
}

} // namespace zyvant::surface
