#include "core/util/GeometryPrimitives.h"
#include "surface/JournalScope.h"
#include "surface/ScTIN.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

namespace zyvant::surface
{

namespace
{
// Start and end of an edge as a signed reference runs along it: a positive
// reference from the smaller end id to the larger.
int32_t RefStart(const ScTinEdge& e, int32_t ref)
{
    const int32_t lo = std::min(e.point1, e.point2);
    const int32_t hi = std::max(e.point1, e.point2);
    return ref > 0 ? lo : hi;
}
bool HasEnd(const ScTinEdge& e, int32_t p)
{
    return e.point1 == p || e.point2 == p;
}
// The side slot a triangle with this reference takes, and the far one.
int32_t& OwnSide(ScTinEdge& e, int32_t ref)
{
    return ref > 0 ? e.rightTriangle : e.leftTriangle;
}
int32_t& FarSide(ScTinEdge& e, int32_t ref)
{
    return ref > 0 ? e.leftTriangle : e.rightTriangle;
}
} // namespace

// --- edges -------------------------------------------------------------------

ScTinEdge* ScTIN::NewEdge(int32_t point1, int32_t point2)
{
    auto* edge = new (std::nothrow) ScTinEdge(point1, point2);
    if (!edge)
        poolExhausted = 1;
    return edge;
}

int32_t ScTIN::FindEdge(int32_t point1, int32_t point2) const
{
    const ScPoint* p = Point(point1);
    if (!p)
        return 0;
    // The edges lie apart in memory: ask for all of them before looking at
    // any, so that their reads overlap instead of following one another.
    const int32_t n = p->connections.count;
    for (int32_t i = 1; i <= n && i <= 8; ++i)
        if (const auto id = static_cast<int32_t>(p->connections.Get(i)); id != 0)
            __builtin_prefetch(Edge(id));
    // One pass over the positions: stepping with Next would read each
    // emptied position twice.
    for (int32_t i = 1; i <= n; ++i)
    {
        const auto id = static_cast<int32_t>(p->connections.Get(i));
        if (id == 0)
            continue;
        const ScTinEdge* e = Edge(id);
        if (e && HasEnd(*e, point2))
            return id;
    }
    return 0;
}

int32_t ScTIN::InsertEdgeObject(ScTinEdge* edge)
{
    if (!edge)
        return 0;
    ScPoint* a = Point(edge->point1);
    ScPoint* b = Point(edge->point2);
    if (!a || !b)
        return 0;
    const int32_t id = edges->AddToFreeSlot(edge);
    if (id == 0)
        return 0;
    edge->id = id;
    a->AddConnect(id);
    b->AddConnect(id);
    return id;
}

int32_t ScTIN::AddEdge(int32_t point1, int32_t point2, int32_t, int32_t)
{
    if (point1 == point2)
        return -1;
    if (const int32_t found = FindEdge(point1, point2))
        return found;
    ScTinEdge* edge = NewEdge(point1, point2);
    if (!edge)
        return 0;
    const int32_t id = InsertEdgeObject(edge);
    if (id == 0)
        ReleaseEdge(edge);
    else
        NotifyEdgeAdded(id, edge);
    return id;
}

int32_t ScTIN::AttachEdge(int32_t point1, int32_t point2, ScTriangle* face, int32_t faceRef)
{
    ScTinEdge probe(point1, point2);
    if (const int32_t found = HasEdge(probe))
    {
        if (face)
        {
            ScTinEdge* e = Edge(found);
            const bool forward = e->point1 == point1;
            face->ReplaceEdge(this, 0, forward ? found : -found);
            e->AddConnect(forward ? faceRef : -faceRef);
        }
        return found;
    }
    ScTinEdge* edge = NewEdge(point1, point2);
    const int32_t id = InsertEdgeObject(edge);
    if (id == 0)
    {
        ReleaseEdge(edge);
        return 0;
    }
    if (face)
    {
        edge->AddConnect(faceRef);
        face->ReplaceEdge(this, 0, id);
    }
    return id;
}

int32_t ScTIN::RemoveEdge(int32_t id)
{
    ScTinEdge* e = Edge(id);
    if (!e)
        return 0;
    NotifyEdgeRemoving(id, e);
    if (e->rightTriangle)
        RemoveTriangle(std::abs(e->rightTriangle), 0);
    if (e->leftTriangle)
        RemoveTriangle(std::abs(e->leftTriangle), 0);
    if (ScPoint* a = Point(e->point1))
        a->RemoveConnect(id);
    if (ScPoint* b = Point(e->point2))
        b->RemoveConnect(id);
    if (const int32_t q = swapQueue.Find(id, 1))
        swapQueue.ClearAt(q);
    edges->Remove(id, 0);
    return 1;
}

int32_t ScTIN::LastEdgeId() const
{
    for (int32_t id = edges->count; id >= 1; --id)
        if (edges->Get(id))
            return id;
    return 0;
}

void ScTIN::SetEdgeHard(ScEdge* edge)
{
    if (!edge)
        return;
    edge->SetHard();
    JournalScope scope(this, 0, 0);
    if (scope.NamesAll() && Point(edge->point1) && Point(edge->point2))
        scope.SetName("edge_set_hard");
}

void ScTIN::ClearEdgeHard(ScEdge* edge)
{
    if (!edge)
        return;
    edge->ClearHard();
    JournalScope scope(this, 0, 0);
    if (Point(edge->point1) && Point(edge->point2))
        scope.SetName("edge_clear_hard");
}

// --- triangles ---------------------------------------------------------------

ScTriangle* ScTIN::NewTriangle(int32_t edge1, int32_t edge2, int32_t edge3)
{
    auto* t = new (std::nothrow) ScTriangle(edge1, edge2, edge3);
    if (!t)
        poolExhausted = 1;
    return t;
}

void ScTIN::AddToCacheCapacity()
{
    const int32_t c = cache.growthLimit;
    if (static_cast<int64_t>(c) * c < TriangleCount() && c < 200)
        cache.growthLimit = c * 2;
}

int32_t ScTIN::InsertTriangleObject(ScTriangle* t, int reuseIds)
{
    if (!t)
        return 0;
    const int32_t id = reuseIds ? faces.AddToFreeSlot(t) : faces.Append(t);
    if (id == 0)
        return 0;
    t->id = id;
    for (int k = 1; k <= 3; ++k)
    {
        const int32_t ref = t->EdgeRef(k);
        if (ScTinEdge* e = Edge(std::abs(ref)))
            e->AddConnect(ref < 1 ? -id : id);
    }
    AddToCacheCapacity();
    DropOutline();
    if (faceGrid)
        AddFaceToGridHook(t);
    NotifyTriangleAdded(id, t);
    return id;
}

int32_t ScTIN::AddTriangle(int32_t a, int32_t b, int32_t c, int reuseIds, int checkOrientation)
{
    ScTinEdge* A = Edge(std::abs(a));
    ScTinEdge* B = Edge(std::abs(b));
    ScTinEdge* C = Edge(std::abs(c));
    if (!A || !B || !C)
        return 0;
    if (a == 0 || b == 0 || c == 0)
        return 0;
    // Chain the three references into one cycle A -> B -> C.
    if (HasEnd(*B, RefStart(*A, a)))
        a = -a;
    if (HasEnd(*C, RefStart(*B, b)))
        b = -b;
    if (HasEnd(*A, RefStart(*C, c)))
        c = -c;
    if (checkOrientation)
    {
        const ScPoint* p1 = Point(RefStart(*A, a));
        const ScPoint* p2 = Point(RefStart(*B, b));
        const ScPoint* p3 = Point(RefStart(*C, c));
        if (p1 && p2 && p3 && ::TriangleSignedArea(p1->x, p1->y, p2->x, p2->y, p3->x, p3->y) < 0.0)
        {
            const int32_t nb = -c;
            const int32_t nc = -b;
            a = -a;
            b = nb;
            c = nc;
            std::swap(B, C);
        }
    }
    auto create = [&](int32_t ra, int32_t rb, int32_t rc) -> int32_t
    {
        ScTriangle* t = NewTriangle(ra, rb, rc);
        if (!t)
            return 0;
        const int32_t id = InsertTriangleObject(t, reuseIds);
        if (id == 0)
        {
            ReleaseFace(t);
            return 0;
        }
        return id;
    };
    if (!OwnSide(*A, a) && !OwnSide(*B, b) && !OwnSide(*C, c))
    {
        const int32_t fa = std::abs(FarSide(*A, a));
        if (fa != 0 && fa == std::abs(FarSide(*B, b)) && fa == std::abs(FarSide(*C, c)))
            return fa;
        return create(a, b, c);
    }
    const int32_t oa = std::abs(OwnSide(*A, a));
    if (oa != 0 && oa == std::abs(OwnSide(*B, b)) && oa == std::abs(OwnSide(*C, c)))
        return oa;
    if (!FarSide(*A, a) && !FarSide(*B, b) && !FarSide(*C, c))
        return create(-a, -b, -c);
    const int32_t fa = std::abs(FarSide(*A, a));
    if (fa != 0 && fa == std::abs(FarSide(*B, b)) && fa == std::abs(FarSide(*C, c)))
        return fa;
    return 0;
}

int32_t ScTIN::CheckTriangleEdges(int32_t a, int32_t b, int32_t c) const
{
    const ScTinEdge* A = Edge(std::abs(a));
    const ScTinEdge* B = Edge(std::abs(b));
    const ScTinEdge* C = Edge(std::abs(c));
    if (!A || !B || !C)
        return 0;
    if (const int32_t t = std::abs(A->leftTriangle))
        if (B->Borders(t) && C->Borders(t))
            return t;
    const int32_t t = std::abs(A->rightTriangle);
    if (t == 0)
        return 0;
    return B->Borders(t) && C->Borders(t) ? t : 0;
}

int32_t ScTIN::AddTriangleFromCoordinates(const ScXYZ& p1, const ScXYZ& p2, const ScXYZ& p3, int reuseIds)
{
    const bool ccw = ::TriangleSignedArea(p1.x, p1.y, p2.x, p2.y, p3.x, p3.y) > 0.0;
    const int32_t i1 = AddPoint(p1);
    const int32_t i2 = AddPoint(ccw ? p2 : p3);
    const int32_t i3 = AddPoint(ccw ? p3 : p2);
    if (i1 <= 0 || i2 <= 0 || i3 <= 0)
        return 0;
    const int32_t a = AddEdge(i1, i2);
    const int32_t b = AddEdge(i2, i3);
    const int32_t c = AddEdge(i3, i1);
    if (a <= 0 || b <= 0 || c <= 0)
        return 0;
    if (CheckTriangleEdges(a, b, c))
        return 0;
    return AddTriangle(a, b, c, reuseIds, 1);
}

int32_t ScTIN::CopyTriangles(const ScTIN& other, int reuseIds)
{
    auto& source = const_cast<ScTIN&>(other);
    for (int32_t id = 1; id <= source.faces.count; ++id)
    {
        ScTriangle* t = source.Triangle(id);
        if (!t || !t->ResolveCorners(&source))
            continue;
        AddTriangleFromCoordinates({t->corner1->x, t->corner1->y, t->corner1->z},
                                   {t->corner2->x, t->corner2->y, t->corner2->z},
                                   {t->corner3->x, t->corner3->y, t->corner3->z}, reuseIds);
    }
    return 0;
}

void ScTIN::RemoveTriangle(int32_t id, int removeFreeEdges)
{
    ScTriangle* t = Triangle(id);
    if (!t)
        return;
    JournalScope scope(this, 0, 0);
    if (scope.record && t->ResolveCorners(this) && t->corner1 && t->corner2 && t->corner3)
        scope.SetName("remove_shape");
    NotifyTriangleRemoving(id, t);
    DropOutline();
    const int32_t refs[3] = {t->edge1, t->edge2, t->edge3};
    for (const int32_t ref : refs)
    {
        if (ref == 0)
            continue;
        ScTinEdge* e = Edge(std::abs(ref));
        if (!e)
            continue;
        e->RemoveConnect(ref < 0 ? -id : id);
        if (removeFreeEdges && e->leftTriangle == 0 && e->rightTriangle == 0)
            RemoveEdge(e->id);
    }
    faces.Remove(id, 0);
}

void ScTIN::RemoveTrianglesByState(int removeActive, int removeInactive, int removeLooseEdges)
{
    for (int32_t id = 1; id <= faces.count; ++id)
        if (const ScTriangle* t = Triangle(id))
            if ((t->active == 1 && removeActive == 1) || (t->active == 0 && removeInactive == 1))
                RemoveTriangle(id, removeLooseEdges);
}

int32_t ScTIN::TriangleEdgeBetween(int32_t t1, int32_t t2)
{
    ScTriangle* t = Triangle(t1);
    if (!t)
        return 0;
    for (int k = 1; k <= 3; ++k)
    {
        const ScTinEdge* e = t->GetEdge(this, k);
        if (!e)
            continue;
        const int32_t l = std::abs(e->leftTriangle);
        const int32_t r = std::abs(e->rightTriangle);
        if ((l == t1 && r == t2) || (l == t2 && r == t1))
            return e->id;
    }
    return 0;
}

int ScTIN::TriangleVertices(int32_t triangle, int32_t& a, int32_t& b, int32_t& c)
{
    ScTriangle* t = Triangle(triangle);
    if (!t || !t->ResolveCorners(this))
        return 0;
    a = t->corner1->id;
    b = t->corner2->id;
    c = t->corner3->id;
    return 1;
}

void ScTIN::TriangleNeighbours(int32_t triangle, int32_t& first, int32_t& second, int32_t& third)
{
    first = second = third = 0;
    ScTriangle* t = Triangle(triangle);
    if (!t)
        return;
    int32_t* out[3] = {&first, &second, &third};
    for (int k = 1; k <= 3; ++k)
    {
        const ScTinEdge* e = t->GetEdge(this, k);
        if (!e)
            continue;
        const int32_t l = std::abs(e->leftTriangle);
        *out[k - 1] = l == triangle ? std::abs(e->rightTriangle) : l;
    }
}

ScLevelVolume ScTIN::TriangleVolumeAtLevel(int32_t triangle, double v)
{
    ScLevelVolume r;
    ScTriangle* t = Triangle(triangle);
    if (!t || !t->ResolveCorners(this))
        return r;
    const ScPoint& p1 = *t->corner1;
    const ScPoint& p2 = *t->corner2;
    const ScPoint& p3 = *t->corner3;
    const double s = 0.5 * ((p3.y - p1.y) * (p2.x - p1.x) - (p2.y - p1.y) * (p3.x - p1.x));
    double z[3] = {p1.z, p2.z, p3.z};
    std::sort(z, z + 3);
    const double zl = z[0], zm = z[1], zh = z[2];
    const double span = zh - zl;
    const double au = span > 0.0 ? s * (zh - zm) / span : 0.0;
    const double al = span > 0.0 ? s * (zm - zl) / span : 0.0;
    const double vTotal = (2.0 * zm + zh) * au / 3.0 + (2.0 * zm + zl) * al / 3.0;
    const double mean = (zl + zm + zh) / 3.0;
    if (v >= zh)
    {
        r.volumeBelow = (v - mean) * s;
        r.areaBelow = s;
    }
    else if (v <= zl)
    {
        r.volumeAbove = (mean - v) * s;
        r.areaAbove = s;
    }
    else if (v > zm)
    {
        const double f = (zh - v) / (zh - zm);
        const double a1 = au * f * f;
        const double rr = (2.0 * v + zh) * a1 / 3.0;
        r.areaAbove = a1;
        r.volumeAbove = std::max(0.0, rr - a1 * v);
        r.areaBelow = s - a1;
        r.volumeBelow = std::max(0.0, (s - a1) * v - (vTotal - rr));
    }
    else
    {
        const double f = (v - zl) / (zm - zl);
        const double a2 = al * f * f;
        const double x = (2.0 * v + zl) * a2 / 3.0;
        r.areaBelow = a2;
        r.volumeBelow = std::max(0.0, a2 * v - x);
        r.areaAbove = s - a2;
        r.volumeAbove = std::max(0.0, (vTotal - x) - (s - a2) * v);
    }
    return r;
}

} // namespace zyvant::surface
