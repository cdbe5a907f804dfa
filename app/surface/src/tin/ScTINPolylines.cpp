#include "surface/ScShape.h"
#include "surface/ScTIN.h"
#include "surface/ScVertex.h"
#include "surface/SurfaceKernels.h"
#include "surface/Triangulator.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace zyvant::surface
{

namespace
{
ScXYZ At(const ScPoint* p)
{
    return {p->x, p->y, p->z};
}
} // namespace

int ScTIN::EmbedPolylineCrossings(ScVertex* polyline)
{
    for (int32_t id = 1; id <= points->count; ++id)
        if (ScPoint* p = Point(id))
            p->active = 0;
    for (int32_t id = 1; id <= edges->count; ++id)
        if (ScTinEdge* e = Edge(id))
            e->code = 0;
    for (int32_t id = 1; id <= faces.count; ++id)
        if (ScTriangle* t = Triangle(id))
            t->active = 0;
    // An edge shorter than its point's distance to the polyline cannot reach it.
    for (int32_t id = 1; id <= points->count; ++id)
    {
        const ScPoint* p = Point(id);
        if (!p)
            continue;
        bool open = false;
        for (int32_t i = p->connections.Next(0); i > 0 && !open; i = p->connections.Next(i))
            if (const ScTinEdge* e = Edge(static_cast<int32_t>(p->connections.Get(i))))
                open = e->code == 0;
        if (!open)
            continue;
        ScXYZ nearest;
        const double d2 = ClosestPointOnVertexList(At(p), polyline, nearest);
        for (int32_t i = p->connections.Next(0); i > 0; i = p->connections.Next(i))
            if (ScTinEdge* e = Edge(static_cast<int32_t>(p->connections.Get(i))); e && e->code == 0)
                if (const ScPoint* q = Point(e->OtherEnd(id)); q && SquaredDistance2D(At(p), At(q)) < d2)
                    e->code = 1;
    }
    int crossings = 0;
    for (ScVertex* a = polyline; a && a->next; a = a->next)
    {
        for (int32_t id = 1; id <= edges->count; ++id)
        {
            ScVertex* b = a->next;
            const ScTinEdge* e = Edge(id);
            if (!e || e->code == 1)
                continue;
            const ScPoint* s = Point(e->point1);
            const ScPoint* t = Point(e->point2);
            if (!s || !t)
                continue;
            if (std::max(a->x, b->x) < std::min(s->x, t->x) || std::min(a->x, b->x) > std::max(s->x, t->x) ||
                std::max(a->y, b->y) < std::min(s->y, t->y) || std::min(a->y, b->y) > std::max(s->y, t->y))
                continue;
            ScXYZ X1, X2;
            const int r = IntersectSegmentsXY(At(s), At(t), a->Position(), b->Position(), X1, X2, 1e-6);
            if (r == 0)
                continue;
            int32_t target = id;
            if (r == 2)
                if (const int32_t piece = SplitEdgeAt(id, AddPoint(X2, 1.0)))
                    target = piece;
            SplitEdgeAt(target, AddPoint(X1, 1.0));
            const ScXYZ A = a->Position(), B = b->Position();
            const auto fresh = [&](const ScXYZ& X)
            { return !SegmentEndsWithinTolerance(X, &A, 1e-6) && !SegmentEndsWithinTolerance(X, &B, 1e-6); };
            ScXYZ first = X1, second = X2;
            bool haveFirst = fresh(X1);
            bool haveSecond = r == 2 && fresh(X2);
            if (haveFirst && haveSecond && !(SquaredDistance2D(A, X1) < SquaredDistance2D(A, X2)))
                std::swap(first, second);
            if (!haveFirst && haveSecond)
            {
                first = second;
                haveFirst = true;
                haveSecond = false;
            }
            if (!haveFirst)
                continue;
            ++crossings;
            ScVertex* v1 = NewVertexFromPoint(first.x, first.y, first.z);
            if (!v1)
                continue;
            ScVertex* last = v1;
            if (haveSecond)
                if (ScVertex* v2 = NewVertexFromPoint(second.x, second.y, second.z))
                {
                    v1->next = v2;
                    last = v2;
                }
            last->next = b;
            a->next = v1;
        }
    }
    for (ScVertex* v = polyline; v && v->next; v = v->next)
        if (v->flag == 1 && v->next->flag == 1)
        {
            const int32_t p = AddPoint(v->Position(), 1.0);
            const int32_t q = AddPoint(v->next->Position(), 1.0);
            if (p > 0 && q > 0 && p != q)
                AddEdge(p, q);
        }
    return crossings;
}

int ScTIN::AddPolygonEdges(ScVertex* polygon)
{
    MergeCloseVertices(polygon, 1e-6, 1e-6);
    const int32_t n = CountVertices(polygon);
    if (n < 3)
        return n;
    Triangulator tr;
    tr.quiet = 1;
    TriangulatorPoint* first = nullptr;
    TriangulatorPoint* previous = nullptr;
    for (const ScVertex* v = polygon; v; v = v->next)
    {
        TriangulatorPoint* p = tr.LoadPoint(v->x, v->y, v->z);
        if (!p)
            continue;
        if (!first)
            first = p;
        if (previous && previous != p)
            tr.AddBreakline(previous, p);
        previous = p;
    }
    // The ring closes whether or not the list repeats its first vertex.
    if (first && previous && first != previous)
        tr.AddBreakline(previous, first);
    tr.Triangulate();
    int added = 0;
    for (const TriangulatorTriangle* t = tr.Triangles(); t; t = t->next)
    {
        const TriangulatorPoint* c[3] = {t->corner[0], t->corner[1], t->corner[2]};
        if (tr.IsFrameCorner(c[0]) || tr.IsFrameCorner(c[1]) || tr.IsFrameCorner(c[2]))
            continue;
        int32_t ids[3];
        for (int k = 0; k < 3; ++k)
            ids[k] = FindPointAt({c[k]->x, c[k]->y, c[k]->z});
        for (int k = 0; k < 3; ++k)
        {
            const int32_t p = ids[k], q = ids[(k + 1) % 3];
            if (p <= 0 || q <= 0 || p == q || FindEdge(p, q))
                continue;
            const TriangulatorPoint* u = c[k];
            const TriangulatorPoint* w = c[(k + 1) % 3];
            const ScXYZ mid{(u->x + w->x) / 2, (u->y + w->y) / 2, (u->z + w->z) / 2};
            if (PointInVertexRingInclusive(mid, polygon, 1))
                added += AddEdge(p, q) > 0;
        }
    }
    return n;
}

} // namespace zyvant::surface

namespace zyvant::surface
{

int32_t ScTIN::AddVertexListEdges(const ScVertex* list)
{
    if (CountVertices(list) < 2)
        return 0;
    int32_t joins = 0;
    int32_t previous = 0;
    for (const ScVertex* v = list; v; v = v->next)
    {
        const int32_t id = AddPoint(v->Position(), 1.0);
        if (v != list && AddEdge(previous, id) != -1)
            ++joins;
        previous = id;
    }
    return joins;
}

ScVertex* ScTIN::LoopToVertexList(const ScShape& shape)
{
    return BuildShapeOutline(shape, this, false);
}

} // namespace zyvant::surface
