#include "core/util/GeometryPrimitives.h"
#include "surface/ScTIN.h"
#include "surface/SurfaceKernels.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace zyvant::surface
{

namespace
{
ScXYZ At(const ScPoint* p)
{
    return {p->x, p->y, p->z};
}

double Signed(const ScPoint* a, const ScPoint* b, const ScPoint* c)
{
    return ::TriangleSignedArea(a->x, a->y, b->x, b->y, c->x, c->y);
}

// The corner of triangle t that is neither s nor e, or 0.
int32_t Apex(ScTIN& tin, int32_t t, int32_t s, int32_t e)
{
    int32_t c[3] = {0, 0, 0};
    if (!tin.TriangleVertices(t, c[0], c[1], c[2]))
        return 0;
    for (const int32_t p : c)
        if (p != s && p != e)
            return p;
    return 0;
}

// Id of the edge of triangle t that joins p and q, or 0.
int32_t SideOf(ScTIN& tin, ScTriangle* t, int32_t p, int32_t q)
{
    for (int k = 1; k <= 3; ++k)
        if (const ScTinEdge* e = tin.Edge(std::abs(t->EdgeRef(k))))
            if ((e->point1 == p && e->point2 == q) || (e->point1 == q && e->point2 == p))
                return e->id;
    return 0;
}

// Reference of a triangle to an edge it runs along from `from` to `to`:
// positive when that runs from the smaller end id to the larger.
int32_t RunRef(int32_t edge, int32_t from, int32_t to)
{
    return from < to ? edge : -edge;
}

// Rewrites triangle t in place as the corners p1, p2, p3 (turned
// counter-clockwise) with the edges p1-p2, p2-p3, p3-p1, and links the edges to it.
void Rebuild(ScTIN& tin, ScTriangle* t, int32_t p1, int32_t p2, int32_t p3, int32_t e12, int32_t e23,
             int32_t e31)
{
    if (Signed(tin.Point(p1), tin.Point(p2), tin.Point(p3)) < 0.0)
    {
        std::swap(p2, p3);
        std::swap(e12, e31);
    }
    t->edge1 = RunRef(e12, p1, p2);
    t->edge2 = RunRef(e23, p2, p3);
    t->edge3 = RunRef(e31, p3, p1);
    for (int k = 1; k <= 3; ++k)
    {
        const int32_t ref = t->EdgeRef(k);
        if (ScTinEdge* e = tin.Edge(std::abs(ref)))
            e->AddConnect(ref > 0 ? t->id : -t->id);
    }
    t->ResolveCorners(&tin);
}
} // namespace

int32_t ScTIN::SplitEdgeAt(int32_t edge, int32_t point)
{
    const ScTinEdge* e = Edge(edge);
    if (!e || point == e->point1 || point == e->point2)
        return 0;
    const int32_t s = e->point1;
    const int32_t en = e->point2;
    const ScPoint* S = Point(s);
    const ScPoint* E = Point(en);
    const ScPoint* P = Point(point);
    if (!S || !E || !P)
        return 0;
    const auto dist = [&](const ScPoint* a, const ScPoint* b)
    { return is3D ? Distance3DPoints(At(a), At(b)) : Distance2DPoints(At(a), At(b)); };
    if (std::fabs(dist(S, E) - dist(S, P) - dist(E, P)) > tolerance)
        return 0;
    // The lengths alone let a point far off a long edge through (their excess
    // grows with the square of the offset), so its distance from the edge's
    // line is checked as well.
    ScXYZ foot;
    FootOnSegment(At(S), At(E), At(P), foot, is3D ? 3 : 2);
    if ((is3D ? Distance3DPoints(At(P), foot) : Distance2DPoints(At(P), foot)) > tolerance)
        return 0;
    const bool hard = e->IsHard();
    const bool marked = e->IsMarked();
    for (const int32_t ref : {e->leftTriangle, e->rightTriangle})
        if (ref != 0)
            RemoveTriangle(std::abs(ref), 0);
    RemoveEdge(edge);
    const int32_t r = AddEdge(s, point);
    const int32_t q = AddEdge(point, en);
    for (const int32_t id : {r, q})
        if (ScTinEdge* half = Edge(id))
        {
            if (hard)
                SetEdgeHard(half);
            if (marked)
                SetEdgeMarked(half);
        }
    return r > 0 ? r : 0;
}

int ScTIN::FlipEdge(int32_t edge, int perform)
{
    const ScTinEdge* e = Edge(edge);
    if (!e || e->leftTriangle == 0 || e->rightTriangle == 0)
        return 0;
    const int32_t s = e->point1;
    const int32_t en = e->point2;
    const int32_t l = Apex(*this, std::abs(e->leftTriangle), s, en);
    const int32_t r = Apex(*this, std::abs(e->rightTriangle), s, en);
    const ScPoint* S = Point(s);
    const ScPoint* E = Point(en);
    const ScPoint* L = Point(l);
    const ScPoint* R = Point(r);
    if (!S || !E || !L || !R)
        return 0;
    ScXYZ X, X2;
    if (IntersectSegmentsXY(At(S), At(E), At(L), At(R), X, X2, 1e-6) != 1)
        return 0;
    if (!(Distance2DPoints(At(S), X) > 1e-6) || !(Distance2DPoints(At(E), X) > 1e-6))
        return 0;
    if (!perform)
        return 1;
    const ScXYZ pl = At(L), pr = At(R), ps = At(S), pe = At(E);
    RemoveEdge(edge);
    AddEdge(l, r);
    AddTriangleFromCoordinates(pl, pr, ps, 0);
    AddTriangleFromCoordinates(pr, pl, pe, 0);
    return 1;
}

int ScTIN::IntersectEdges(int32_t a, int32_t b, ScXYZ& out1, ScXYZ& out2)
{
    const ScTinEdge* A = Edge(a);
    const ScTinEdge* B = Edge(b);
    if (!A || !B)
        return 0;
    const ScPoint* a1 = Point(A->point1);
    const ScPoint* a2 = Point(A->point2);
    const ScPoint* b1 = Point(B->point1);
    const ScPoint* b2 = Point(B->point2);
    if (!a1 || !a2 || !b1 || !b2)
        return 0;
    return IntersectSegmentsXY(At(a1), At(a2), At(b1), At(b2), out1, out2, 1e-6);
}

void ScTIN::CheckSwapsAtNode(int32_t point, int mode)
{
    const ScPoint* p = Point(point);
    if (!p)
        return;
    // Swaps change the point's edge list, so the ids are taken first.
    std::vector<int32_t> ids;
    for (int32_t i = p->connections.Next(0); i > 0; i = p->connections.Next(i))
        ids.push_back(static_cast<int32_t>(p->connections.Get(i)));
    for (const int32_t id : ids)
        SwapEdge(id, mode, 0);
}

void ScTIN::FlushSwapQueue(int mode)
{
    for (int32_t i = 1; i <= swapQueue.count; ++i)
        if (const auto id = static_cast<int32_t>(swapQueue.Get(i)))
            SwapEdge(id, mode, 1);
    swapQueue.Clear();
}

int ScTIN::NodeHasTriangle(int32_t point)
{
    const ScPoint* p = Point(point);
    if (!p)
        return 0;
    for (int32_t i = p->connections.Next(0); i > 0; i = p->connections.Next(i))
        if (const ScTinEdge* e = Edge(static_cast<int32_t>(p->connections.Get(i))))
            if (e->leftTriangle != 0 || e->rightTriangle != 0)
                return 1;
    return 0;
}

int ScTIN::IsBoundaryNode(int32_t point)
{
    const ScPoint* p = Point(point);
    if (!p)
        return 0;
    for (int32_t i = p->connections.Next(0); i > 0; i = p->connections.Next(i))
        if (const ScTinEdge* e = Edge(static_cast<int32_t>(p->connections.Get(i))))
            if ((e->leftTriangle == 0) != (e->rightTriangle == 0))
                return 1;
    return 0;
}

void ScTIN::TrianglesAtPoint(int32_t point, ScValueArray& list)
{
    list.Clear();
    const ScPoint* p = Point(point);
    if (!p)
        return;
    for (int32_t i = p->connections.Next(0); i > 0; i = p->connections.Next(i))
        if (const ScTinEdge* e = Edge(static_cast<int32_t>(p->connections.Get(i))))
            for (const int32_t ref : {e->leftTriangle, e->rightTriangle})
                if (ref != 0 && list.Find(std::abs(ref), 1) == 0)
                    list.Append(std::abs(ref));
}

int ScTIN::SwapEdge(int32_t edge, int swapMode, int depth)
{
    if (depth > 100)
    {
        if (swapQueue.Find(edge, 1) == 0)
            swapQueue.Append(edge);
        return 0;
    }
    if (depth == 0)
        FlushSwapQueue(swapMode);
    ScTinEdge* e = Edge(edge);
    if (!e || e->IsMarked() || e->IsHard() || e->leftTriangle == 0 || e->rightTriangle == 0)
        return 0;
    const int32_t Lid = std::abs(e->leftTriangle);
    const int32_t Rid = std::abs(e->rightTriangle);
    ScTriangle* TL = Triangle(Lid);
    ScTriangle* TR = Triangle(Rid);
    if (!TL || !TR || Lid == Rid)
        return 0;
    const int32_t r = e->point1;
    const int32_t s = e->point2;
    const int32_t a = Apex(*this, Lid, r, s);
    const int32_t b = Apex(*this, Rid, r, s);
    const ScPoint* pr = Point(r);
    const ScPoint* ps = Point(s);
    ScPoint* pa = Point(a);
    ScPoint* pb = Point(b);
    if (!pr || !ps || !pa || !pb || a == b)
        return 0;
    const int32_t d = FindEdge(a, b);
    const ScTinEdge* D = Edge(d);
    bool wanted = false;
    if (D && (D->IsHard() || D->IsMarked()))
    {
        ScXYZ X, X2;
        wanted = IntersectSegmentsXY(At(pr), At(ps), At(pa), At(pb), X, X2, 1e-6) == 1 &&
                 PointStrictlyInsideSegment(At(pr), At(ps), X, tolerance);
    }
    else
        wanted = ChooseDiagonal(Point(r), pb, Point(s), pa) == 1;
    if (D && (D->leftTriangle != 0 || D->rightTriangle != 0))
        wanted = false;
    if (!wanted)
        return 0;
    if (swapMode)
    {
        const double A1 = Signed(pr, ps, pa), A2 = Signed(pr, pb, ps);
        const double A3 = Signed(pr, pb, pa), A4 = Signed(pb, ps, pa);
        const auto normalise = [](double v)
        {
            const double m = std::fabs(v);
            if (m <= 1e-6)
                return 1000000.0;
            return m < 1.0 ? 1.0 / v : v;
        };
        const double k = normalise(std::fabs(A2) > 1e-6 ? A1 / A2 : 1000.0);
        const double m = normalise(std::fabs(A4) > 1e-6 ? A3 / A4 : 1000.0);
        if (std::fabs(m / k) > 10.0)
            return 0;
    }
    const int32_t ra = SideOf(*this, TL, r, a);
    const int32_t sa = SideOf(*this, TL, s, a);
    const int32_t rb = SideOf(*this, TR, r, b);
    const int32_t sb = SideOf(*this, TR, s, b);
    if (!ra || !sa || !rb || !sb)
        return 0;
    for (const int32_t id : {ra, sa, rb, sb, edge})
        if (ScTinEdge* x = Edge(id))
        {
            x->RemoveConnect(Lid);
            x->RemoveConnect(Rid);
        }
    int32_t diagonal = edge;
    if (D)
    {
        RemoveEdge(edge);
        diagonal = d;
    }
    else
    {
        Point(r)->RemoveConnect(edge);
        Point(s)->RemoveConnect(edge);
        e->point1 = a;
        e->point2 = b;
        pa->AddConnect(edge);
        pb->AddConnect(edge);
    }
    Rebuild(*this, TL, b, r, a, rb, ra, diagonal);
    Rebuild(*this, TR, a, s, b, sa, sb, diagonal);
    RememberTriangle(Lid);
    RememberTriangle(Rid);
    // Both triangles kept their ids but cover other ground now.
    if (faceGrid)
        for (const int32_t id : {Lid, Rid})
            if (ScTriangle* t = Triangle(id))
                AddFaceToGridHook(t);
    SwapEdge(rb, swapMode, depth + 1);
    SwapEdge(ra, swapMode, depth + 1);
    SwapEdge(sa, swapMode, depth + 1);
    SwapEdge(sb, swapMode, depth + 1);
    return 1;
}

int ScTIN::MergePoints(int32_t a, int32_t b)
{
    ScPoint* A = Point(a);
    ScPoint* B = Point(b);
    if (!repairAllowed || !A || !B || a == b)
        return 0;
    int boundary = 0;
    for (const ScPoint* p : {A, B})
        for (int32_t i = p->connections.Next(0); i > 0; i = p->connections.Next(i))
            if (const ScTinEdge* e = Edge(static_cast<int32_t>(p->connections.Get(i))))
                if ((e->leftTriangle == 0) != (e->rightTriangle == 0))
                    ++boundary;
    if (boundary >= 4)
        return 0;
    // No triangle at a may fold over when a moves onto b.
    ScValueArray around(8);
    TrianglesAtPoint(a, around);
    for (int32_t i = 1; i <= around.count; ++i)
    {
        const auto t = static_cast<int32_t>(around.Get(i));
        int32_t c[3];
        if (!TriangleVertices(t, c[0], c[1], c[2]) || c[0] == b || c[1] == b || c[2] == b)
            continue;
        const ScPoint* p[3] = {Point(c[0]), Point(c[1]), Point(c[2])};
        if (!p[0] || !p[1] || !p[2])
            continue;
        const double before = Signed(p[0], p[1], p[2]);
        for (auto& q : p)
            if (q == A)
                q = B;
        const double after = Signed(p[0], p[1], p[2]);
        if ((before < 0.0 && after > 0.0) || (before > 0.0 && after < 0.0))
            return 0;
    }
    const int32_t ab = FindEdge(a, b);
    const ScTinEdge* AB = Edge(ab);
    if (!AB)
        return 0;
    const int32_t T[2] = {std::abs(AB->leftTriangle), std::abs(AB->rightTriangle)};
    // A neighbour joined to both a and b only through one of the collapsing
    // triangles keeps one edge; any other shared neighbour would pinch the surface.
    for (int32_t i = A->connections.Next(0); i > 0; i = A->connections.Next(i))
    {
        const ScTinEdge* e = Edge(static_cast<int32_t>(A->connections.Get(i)));
        if (!e)
            continue;
        const int32_t m = e->OtherEnd(a);
        if (m == b)
            continue;
        const ScTinEdge* bm = Edge(FindEdge(b, m));
        if (!bm)
            continue;
        const auto inCollapse = [&](int32_t ref)
        { return ref != 0 && (std::abs(ref) == T[0] || std::abs(ref) == T[1]); };
        if (!inCollapse(bm->leftTriangle) && !inCollapse(bm->rightTriangle))
            return 0;
    }
    for (const int32_t t : T)
    {
        if (t == 0)
            continue;
        const int32_t m = Apex(*this, t, a, b);
        const int32_t E = FindEdge(a, m);
        const int32_t F = FindEdge(b, m);
        RemoveTriangle(t, 0);
        ScTinEdge* edgeE = Edge(E);
        ScTinEdge* edgeF = Edge(F);
        if (!edgeE)
            continue;
        const int32_t farRef = edgeE->leftTriangle != 0 ? edgeE->leftTriangle : edgeE->rightTriangle;
        if (farRef != 0 && edgeF)
            if (ScTriangle* far = Triangle(std::abs(farRef)))
            {
                // The far triangle ran along a-m one way; it now runs along b-m.
                const int32_t lo = std::min(edgeE->point1, edgeE->point2);
                const int32_t hi = std::max(edgeE->point1, edgeE->point2);
                const int32_t from = farRef > 0 ? lo : hi;
                const int32_t newRef = from == a ? RunRef(F, b, m) : RunRef(F, m, b);
                edgeE->RemoveConnect(far->id);
                far->ReplaceEdge(this, E, newRef);
                edgeF->AddConnect(newRef > 0 ? far->id : -far->id);
            }
        RemoveEdge(E);
    }
    RemoveEdge(ab);
    std::vector<int32_t> moving;
    for (int32_t i = A->connections.Next(0); i > 0; i = A->connections.Next(i))
        moving.push_back(static_cast<int32_t>(A->connections.Get(i)));
    for (const int32_t id : moving)
    {
        ScTinEdge* e = Edge(id);
        if (!e)
            continue;
        const int32_t other = e->OtherEnd(a);
        A->RemoveConnect(id);
        B->AddConnect(id);
        if (e->point1 == a)
            e->point1 = b;
        else
            e->point2 = b;
        if ((other < a) != (other < b))
            e->ReverseTriangles(this);
    }
    A->connections.Clear();
    RemovePoint(a);
    ScValueArray fan(8);
    TrianglesAtPoint(b, fan);
    for (int32_t i = 1; i <= fan.count; ++i)
        if (ScTriangle* t = Triangle(static_cast<int32_t>(fan.Get(i))))
            t->ResolveCorners(this);
    return 1;
}

} // namespace zyvant::surface
