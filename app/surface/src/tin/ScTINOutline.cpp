#include "surface/ScShape.h"
#include "surface/ScTIN.h"
#include "surface/SurfaceSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>
#include <unordered_set>

namespace zyvant::surface
{

namespace
{
// Marks an empty side as traced (or an edge with no triangle as outside)
// while the outline is collected.
constexpr int32_t kOutside = 98765432;

double DirectionAngle(double dx, double dy)
{
    const double length = std::hypot(dx, dy);
    if (length == 0.0)
        return 0.0;
    if (std::fabs(dx / length) < 1e-12)
        return dy > 0 ? M_PI / 2 : -M_PI / 2;
    return std::atan2(dy, dx);
}

// Counter-clockwise sweep in degrees [0, 360) at C from the ray C->P to the
// ray C->N: the largest is the sharpest left turn.
double TurnAngle(const ScPoint& C, const ScPoint& P, const ScPoint& N, double tol)
{
    if (std::hypot(P.x - C.x, P.y - C.y) <= tol || std::hypot(N.x - C.x, N.y - C.y) <= tol)
        return 0.0;
    double a = DirectionAngle(P.x - C.x, P.y - C.y);
    const double b = DirectionAngle(N.x - C.x, N.y - C.y);
    if (a < b)
        a += 2 * M_PI;
    double g = std::fmod(360.0 - (a - b) * 180.0 / M_PI, 360.0);
    if (g < 0.0)
        g += 360.0;
    return g;
}

// An edge's sides are named along its run from the smaller end id to the
// larger: walked that way the loop uses rightTriangle's side, else leftTriangle's.
int32_t Lo(const ScTinEdge& e)
{
    return std::min(e.point1, e.point2);
}

int32_t Hi(const ScTinEdge& e)
{
    return std::max(e.point1, e.point2);
}

bool SideOccupied(const ScTinEdge& e, bool fromPoint1)
{
    return fromPoint1 ? (e.rightTriangle != 0 || (e.code & 0x01)) : (e.leftTriangle != 0 || (e.code & 0x02));
}

int32_t ExistingConnections(const ScPoint& p)
{
    int32_t n = 0;
    for (int32_t i = p.connections.Next(0); i > 0; i = p.connections.Next(i))
        if (p.connections.Get(i) != 0)
            ++n;
    return n;
}
} // namespace

ScShape* ScTIN::NodeEdges(int32_t edge, int forward, int mode, int /*ignored*/, int crossOutside)
{
    if (TriangleCount() == 1 && EdgeCount() == 3 && PointCount() == 3)
        return nullptr;
    const ScTinEdge* start = Edge(edge);
    if (!start)
        return nullptr;
    auto* loop = new (std::nothrow) ScShape();
    if (!loop)
        return nullptr;
    std::unordered_set<int32_t> visited;
    int32_t previous = forward ? Lo(*start) : Hi(*start);
    int32_t current = forward ? Hi(*start) : Lo(*start);
    int sign = forward ? 1 : -1;
    auto fail = [&]() -> ScShape*
    {
        delete loop;
        return nullptr;
    };
    for (;;)
    {
        loop->AddConnect(sign * edge);
        visited.insert(edge);
        const ScPoint* C = Point(current);
        const ScPoint* P = Point(previous);
        if (!C || !P)
            return fail();
        double best = 0.0;
        int32_t bestEdge = 0, bestFar = 0, altEdge = 0, altFar = 0;
        int bestDir = 0, altDir = 0;
        bool bestOccupied = false;
        double altAngle = 0.0;
        for (int32_t i = C->connections.Next(0); i > 0; i = C->connections.Next(i))
        {
            const auto e = static_cast<int32_t>(C->connections.Get(i));
            if (e == edge)
                continue;
            const ScTinEdge* candidate = Edge(e);
            if (!candidate)
                continue;
            if (!crossOutside && candidate->leftTriangle == kOutside && candidate->rightTriangle == kOutside)
                continue;
            const int32_t far = candidate->OtherEnd(current);
            const ScPoint* F = Point(far);
            if (!F)
                continue;
            if (ExistingConnections(*F) <= 1)
            {
                if (!quiet)
                    SurfaceLogMessage(L"\nInternal Error: NodeEdges: %d at %.2f,%.2f", e, F->x, F->y);
                continue;
            }
            const double g = TurnAngle(*C, *P, *F, tolerance);
            const int dir = Lo(*candidate) == current ? 1 : 0;
            const bool occupied = SideOccupied(*candidate, dir == 1);
            if (g > best)
            {
                best = g;
                bestEdge = e;
                bestFar = far;
                bestDir = dir;
                bestOccupied = occupied;
            }
            if (!occupied && std::fabs(g - best) < 1e-6)
            {
                altEdge = e;
                altFar = far;
                altDir = dir;
                altAngle = g;
            }
        }
        if (best == 0.0)
        {
            // A dead end.
            if (mode == 0)
                MarkLoop(loop);
            return fail();
        }
        int32_t taken = bestEdge, takenFar = bestFar;
        int takenDir = bestDir;
        if (bestOccupied)
        {
            if (altEdge != 0 && std::fabs(altAngle - best) < 1e-6)
            {
                taken = altEdge;
                takenFar = altFar;
                takenDir = altDir;
            }
            else
            {
                const ScTinEdge* b = Edge(bestEdge);
                const int32_t left = b->leftTriangle == kOutside ? 0 : b->leftTriangle;
                const int32_t right = b->rightTriangle == kOutside ? 0 : b->rightTriangle;
                if (mode == 0)
                {
                    if (left != 0 || right != 0)
                        needsRepair = 1;
                    MarkLoop(loop);
                }
                else if (mode == 1)
                {
                    const int32_t t = right != 0 ? std::abs(right) : std::abs(left);
                    if (t != 0 && Triangle(t))
                    {
                        needsRepair = 1;
                        RemoveTriangle(t, 1);
                    }
                }
                return fail();
            }
        }
        if (visited.count(taken))
            return loop;
        previous = current;
        current = takenFar;
        edge = taken;
        sign = takenDir == 1 ? 1 : -1;
    }
}

void ScTIN::MarkLoop(const ScShape* loop)
{
    if (!loop)
        return;
    int32_t c = 0;
    const int32_t n = loop->members.count;
    bool first = true;
    for (int32_t k = 1; k <= n; ++k)
    {
        ScTinEdge* s = Edge(std::abs(loop->MemberAt(k)));
        if (!s)
            continue;
        bool fromPoint1;
        if (first)
        {
            const ScTinEdge* p = k < n ? Edge(std::abs(loop->MemberAt(k + 1))) : nullptr;
            fromPoint1 = !p || Hi(*s) == Lo(*p) || Hi(*s) == Hi(*p);
            first = false;
        }
        else
            fromPoint1 = Lo(*s) == c;
        if (fromPoint1)
        {
            s->code = static_cast<int8_t>(s->code | 0x01);
            c = Hi(*s);
        }
        else
        {
            s->code = static_cast<int8_t>(s->code | 0x02);
            c = Lo(*s);
        }
    }
}

ScBoundary* ScTIN::Outline(int includeHoles, int /*ignored*/, int ignoreCache, int strict)
{
    if (IsTrue3D())
    {
        SurfaceLogMessage(L"This TIN method is specific to non-3D TINs - line %d\n", 1);
        return nullptr;
    }
    if (TriangleCount() == 0)
        return nullptr;
    if (TriangleCount() == 1)
    {
        int32_t id = 1;
        while (id <= faces.count && !Triangle(id))
            ++id;
        ScTriangle* t = Triangle(id);
        if (t && t->ResolveCorners(this))
        {
            ScVertex* ring = nullptr;
            for (const ScPoint* c : {t->corner1, t->corner2, t->corner3, t->corner1})
            {
                const ScXYZ at{c->x, c->y, c->z};
                ring = AppendVertex(&at, ring);
            }
            ScBoundary* record = NewBoundary(nullptr, 1);
            if (record)
                record->head = ring;
            else
                FreeTinNodeList(ring);
            return record;
        }
    }

    if (outline && !ignoreCache)
    {
        // The cache keeps outer boundaries as inclusions (kind 0).
        ScBoundary* copy = CopyBoundaryList(outline);
        ScBoundary** link = &copy;
        while (*link)
        {
            ScBoundary* r = *link;
            r->kind = 1 - r->kind;
            if (!includeHoles && r->kind == 0)
            {
                *link = r->next;
                r->next = nullptr;
                delete r;
                continue;
            }
            link = &r->next;
        }
        return copy;
    }

    for (int32_t id = 1; id <= edges->count; ++id)
        if (ScTinEdge* e = Edge(id))
        {
            if (e->leftTriangle == 0 && e->rightTriangle == 0)
                e->leftTriangle = e->rightTriangle = kOutside;
            else
                e->code = 0;
        }
    ScBoundary* list = nullptr;
    bool failed = false;
    for (int32_t id = 1; id <= edges->count && !failed; ++id)
        for (const int forward : {1, 0})
        {
            const ScTinEdge* e = Edge(id);
            if (!e || (forward ? e->rightTriangle : e->leftTriangle) != 0)
                continue;
            ScShape* loop = NodeEdges(id, forward, 1, 0, 0);
            if (!loop)
            {
                if (strict)
                {
                    failed = true;
                    break;
                }
                continue;
            }
            ScVertex* ring = LoopToVertexList(*loop);
            CloseVertexList(ring);
            for (int32_t k = 1; k <= loop->members.count; ++k)
                if (const int32_t ref = loop->MemberAt(k); ScTinEdge* m = Edge(std::abs(ref)))
                {
                    int32_t& side = ref > 0 ? m->rightTriangle : m->leftTriangle;
                    if (side == 0)
                        side = kOutside;
                }
            const int orientation = VertexListOrientation(ring, 0);
            if (orientation == 1 || includeHoles)
            {
                ScBoundary* record = NewBoundary(nullptr, orientation == 1 ? 1 : 0);
                if (record)
                {
                    record->head = ring;
                    record->closed = 1;
                    record->next = list;
                    list = record;
                    ring = nullptr;
                }
            }
            FreeTinNodeList(ring);
            delete loop;
        }
    for (int32_t id = 1; id <= edges->count; ++id)
        if (ScTinEdge* e = Edge(id))
        {
            if (e->leftTriangle == kOutside)
                e->leftTriangle = 0;
            if (e->rightTriangle == kOutside)
                e->rightTriangle = 0;
        }
    if (failed)
        FreeBoundaryList(&list);
    return list;
}

} // namespace zyvant::surface

namespace zyvant::surface
{

namespace
{
ScBoundary* RecordOf(ScVertex* ring, int32_t kind, ScBoundary* next)
{
    ScBoundary* record = NewBoundary(nullptr, kind);
    if (!record)
    {
        FreeTinNodeList(ring);
        return next;
    }
    record->head = ring;
    record->next = next;
    return record;
}
} // namespace

void ScTIN::AnalyzeStructure(int mode)
{
    if (IsTrue3D())
    {
        SurfaceLogMessage(L"This TIN method is specific to non-3D TINs - line %d\n", 2);
        return;
    }
    if (!quiet && progress)
        progress(L"Analyzing TIN structure...");
    for (int pass = 0; pass < 2; ++pass)
    {
        for (int32_t id = 1; id <= edges->count; ++id)
            if (ScTinEdge* e = Edge(id))
                e->code = 0;
        const int32_t N = edges->count;
        ScBoundary* loops = nullptr;
        bool changed = false;
        auto take = [&](ScShape* loop)
        {
            if (!loop)
                return;
            if (loop->members.count == 3)
                AddTriangle(loop->MemberAt(1), loop->MemberAt(2), loop->MemberAt(3), 0, 0);
            else
            {
                MarkLoop(loop);
                ScVertex* ring = LoopToVertexList(*loop);
                CloseVertexList(ring);
                loops = RecordOf(ring, VertexListOrientation(ring, 0) != -1 ? 1 : 0, loops);
            }
            delete loop;
        };
        for (int32_t i = 1; i <= edges->count; ++i)
        {
            if (!quiet && i % 5000 == 0)
                ScProgressPercent(50.0 * i / edges->count + 50.0 * pass);
            if (const ScTinEdge* e = Edge(i); e && e->rightTriangle == 0 && !(e->code & 0x01))
                take(NodeEdges(i, 1, 0, 1, 1));
            if (const ScTinEdge* e = Edge(i); e && e->leftTriangle == 0 && !(e->code & 0x02))
                take(NodeEdges(i, 0, 0, 1, 1));
            if (needsRepair)
                if (const ScTinEdge* e = Edge(i))
                {
                    // Broken fans at the edge's ends lose their triangles;
                    // a fan without a broken triangle may still have
                    // overlapping edges, which the repairing check replaces.
                    for (const int32_t end : {e->point1, e->point2})
                    {
                        ScValueArray broken(8), overlaps(8);
                        CheckPointFan(end, broken, overlaps, false, false);
                        if (broken.count == 0)
                            CheckPointFan(end, broken, overlaps, true, false);
                        for (int32_t k = 1; k <= broken.count; ++k)
                            RemoveTriangle(static_cast<int32_t>(broken.Get(k)), 1);
                    }
                    changed = true;
                }
            if (pass == 0 && i == N && (changed || fillHoles == 1 || mode == 1))
            {
                // Islands of edges lying wholly inside one triangle.
                for (ScBoundary* r = loops; r; r = r->next)
                {
                    if (r->kind != 1 || !r->head)
                        continue;
                    int32_t holder = 0;
                    bool one = true;
                    for (const ScVertex* v = r->head; v && one; v = v->next)
                    {
                        const int32_t t = LocateTriangle(v->Position(), 0);
                        if (t <= 0)
                            continue;
                        if (holder == 0)
                            holder = t;
                        else if (t != holder)
                            one = false;
                    }
                    ScTriangle* t = Triangle(holder);
                    if (holder > 0 && one && t && t->ResolveCorners(this))
                    {
                        ScVertex* ring = nullptr;
                        for (const ScPoint* c : {t->corner1, t->corner3, t->corner2, t->corner1})
                        {
                            const ScXYZ at{c->x, c->y, c->z};
                            ring = AppendVertex(&at, ring);
                        }
                        loops = RecordOf(ring, 0, loops);
                    }
                }
                // Each remaining outer loop pairs with the loop that encloses
                // it; one without is no hole to fill around.
                for (ScBoundary* L = loops; L; L = L->next)
                {
                    if (L->kind != 1 || !L->head)
                        continue;
                    ScXYZ lmin, lmax;
                    VertexListExtent(L->head, lmin, lmax);
                    bool paired = false;
                    for (ScBoundary* P = loops; P && !paired; P = P->next)
                    {
                        if (P->kind != 0 || !P->head)
                            continue;
                        ScXYZ pmin, pmax;
                        VertexListExtent(P->head, pmin, pmax);
                        if (lmin.x < pmin.x || lmin.y < pmin.y || lmax.x > pmax.x || lmax.y > pmax.y)
                            continue;
                        bool all = true;
                        for (const ScVertex* v = L->head; v && all; v = v->next)
                            all = PointInVertexPolygon(v->Position(), P->head) == 1;
                        if (all)
                        {
                            paired = true;
                            L->tag = P->tag = 1;
                        }
                    }
                    if (!paired)
                    {
                        FreeTinNodeList(L->head);
                        L->head = nullptr;
                    }
                }
                FillLoops(loops, nullptr);
                break;
            }
        }
        if (changed && CheckRepairTinyHeightTriangles() != 0)
        {
            for (int32_t id = 1; id <= edges->count; ++id)
                if (ScTinEdge* e = Edge(id))
                    e->code = 0;
            changed = false;
        }
        if (loops)
        {
            DropOutline();
            EnsureOutline(loops);
            if (needsRepair || !CheckOutlineArea(0))
                DropOutline();
            FreeBoundaryList(&loops);
        }
        if (edges->count == N)
            break;
    }
    if (!quiet)
        ScResetProgress();
}

int ScTIN::FillLoops(const ScBoundary* loops, const ScBoundary* excluded)
{
    auto scratch = std::make_unique<ScTIN>(false);
    scratch->tolerance = tolerance;
    scratch->repairAllowed = 0;
    scratch->quiet = 1;
    // Indexed copies of the loops answer the many inside tests below.
    ScBoundary* indexed = CopyBoundaryList(loops);
    for (ScBoundary* r = indexed; r; r = r->next)
    {
        if (CountVertices(r->head) <= 2)
            continue;
        int32_t previous = 0;
        for (const ScVertex* v = r->head; v; v = v->next)
        {
            const int32_t id = scratch->AddPoint(v->Position(), 1.0);
            if (id > 0 && previous > 0 && id != previous)
                scratch->AddEdge(previous, id);
            previous = id;
        }
        BuildBoundaryIndex(r, r->head);
    }
    if (!scratch->Triangulate(1, 0, 1, 0, 0))
    {
        FreeBoundaryList(&indexed);
        return 0;
    }
    for (int32_t id = 1; id <= scratch->faces.count; ++id)
    {
        ScTriangle* t = scratch->Triangle(id);
        if (!t || !t->ResolveCorners(scratch.get()))
            continue;
        const ScPoint* c[3] = {t->corner1, t->corner2, t->corner3};
        const ScXYZ centroid{(c[0]->x + c[1]->x + c[2]->x) / 3, (c[0]->y + c[1]->y + c[2]->y) / 3,
                             (c[0]->z + c[1]->z + c[2]->z) / 3};
        if (excluded && PointInBoundaries(centroid, excluded, 0, 1, 0))
            continue;
        int32_t mine[3];
        for (int k = 0; k < 3; ++k)
            mine[k] = FindPointLike(*c[k]);
        for (int k = 0; k < 3; ++k)
        {
            const int32_t a = mine[k], b = mine[(k + 1) % 3];
            if (a <= 0 || b <= 0 || a == b || FindEdge(a, b))
                continue;
            const ScPoint* pa = Point(a);
            const ScPoint* pb = Point(b);
            const ScXYZ mid{(pa->x + pb->x) / 2, (pa->y + pb->y) / 2, 0.0};
            if (PointInBoundaries(mid, indexed, 0, 1, 0))
                AddEdge(a, b);
        }
    }
    FreeBoundaryList(&indexed);
    return 1;
}

} // namespace zyvant::surface
