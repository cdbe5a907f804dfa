#include "surface/ScTIN.h"

#include <cmath>
#include <cstdlib>
#include <unordered_set>

namespace zyvant::surface
{

void ScTIN::TrimBoundarySlivers(double ratio)
{
    // Boundary edges in ascending id order, then the edges that removals
    // expose; every id is worked once.
    ScValueArray queue(16);
    std::unordered_set<int32_t> queued;
    const auto enqueue = [&](int32_t id)
    {
        if (id > 0 && queued.insert(id).second)
            queue.Append(id);
    };
    for (int32_t id = 1; id <= edges->count; ++id)
        if (const ScTinEdge* e = Edge(id); e && ((e->leftTriangle == 0) != (e->rightTriangle == 0)))
            enqueue(id);
    const double r2 = ratio * ratio;
    for (int32_t i = 1; i <= queue.count; ++i)
    {
        const ScTinEdge* e = Edge(static_cast<int32_t>(queue.Get(i)));
        if (!e)
            continue;
        const int32_t t = std::abs(e->rightTriangle != 0 ? e->rightTriangle : e->leftTriangle);
        ScTriangle* triangle = Triangle(t);
        if (!triangle)
            continue;
        const int32_t s = e->point1, en = e->point2;
        int32_t c[3] = {0, 0, 0};
        TriangleVertices(t, c[0], c[1], c[2]);
        int32_t o = 0;
        for (const int32_t k : c)
            if (k != s && k != en)
            {
                o = k;
                break;
            }
        const ScPoint* S = Point(s);
        const ScPoint* E = Point(en);
        const ScPoint* O = Point(o);
        if (!S || !E || !O)
            continue;
        const double A = 0.5 * ((E->x - S->x) * (O->y - S->y) - (O->x - S->x) * (E->y - S->y));
        const auto squared = [](const ScPoint* a, const ScPoint* b)
        { return (b->x - a->x) * (b->x - a->x) + (b->y - a->y) * (b->y - a->y); };
        const double B2 = squared(S, E);
        const double H2 = B2 > 0 ? 4 * A * A / B2 : 0.0;
        if (B2 * r2 > H2)
        {
            for (int k = 1; k <= 3; ++k)
                if (const int32_t other = std::abs(triangle->EdgeRef(k)); other != e->id)
                    enqueue(other);
            RemoveTriangle(t, 1);
        }
        else if (B2 < H2 * r2)
            MergePoints(s, en);
        else if (std::fabs(A) < tolerance)
        {
            const double eo = squared(E, O), so = squared(S, O);
            if (B2 < eo && B2 < so)
                MergePoints(s, en);
            else if (eo < so)
                MergePoints(en, o);
            else
                MergePoints(s, o);
        }
    }
    RemoveLooseEdges();
    RemoveLoosePoints();
    EnsureOutline(nullptr);
}

} // namespace zyvant::surface
