#include "surface/ScPlanarMap.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

namespace zyvant::surface
{

namespace
{
// Moves a table entry to an empty id at or below the count, keeping the
// number of holes.
bool MoveEntry(ScObjectArray& table, int32_t from, int32_t to)
{
    if (from == to || to < 1 || to > table.count || table.Get(to) || !table.Get(from))
        return false;
    const int32_t holes = table.holes;
    table.Swap(from, to);
    table.holes = holes;
    return true;
}

template <typename Renumber> void CompactTable(ScObjectArray& table, Renumber renumber)
{
    for (int32_t i = 1; i < table.count; ++i)
    {
        if (table.Get(i))
            continue;
        int32_t k = table.count;
        while (k > i && !table.Get(k))
            --k;
        if (k <= i)
            break;
        if (renumber(k, i))
            table.count = k - 1;
    }
    while (table.count > 0 && !table.Get(table.count))
        --table.count;
    int32_t holes = 0;
    for (int32_t i = 1; i <= table.count; ++i)
        holes += table.Get(i) ? 0 : 1;
    table.holes = holes;
    if (table.freeSlots)
        table.freeSlots->Clear();
}

// Polyline area, signed: positive counter-clockwise.
double SignedArea(const ScVertex* ring)
{
    double sum = 0.0;
    for (const ScVertex* v = ring; v && v->next; v = v->next)
        sum += v->x * v->next->y - v->next->x * v->y;
    return sum / 2;
}
} // namespace

ScPlanarMap::ScPlanarMap(int mode)
{
    points = std::make_unique<ScPointTree>(3, 40, 1e-3);
    points->planMode = mode == 2 ? 1 : 0;
    edges = std::make_unique<ScObjectArray>(10);
    ClearExtents();
}

ScPlanarMap::~ScPlanarMap()
{
    if (edgeIndex)
        edgeIndex->Destroy();
    // Shapes first: the base releases them.
    shapes.DestroyAll();
    edges->DestroyAll();
    points->DestroyAll();
}

void ScPlanarMap::ClearExtents()
{
    minimum = {kNoValue, kNoValue, kNoValue};
    maximum = {-kNoValue, -kNoValue, -kNoValue};
}

int32_t ScPlanarMap::AddPointAt(double x, double y, double z, double factor)
{
    if (const int32_t found = FindPointAt({x, y, z}, factor))
        return found;
    ScPoint* p = CreatePointObject(x, y, z);
    if (!p)
        return 0;
    const int32_t id = points->AddPoint(p, tolerance * factor);
    if (id == 0 || points->GetPoint(id) != p)
        ReleasePointObject(p);
    else
        ClearExtents();
    return id;
}

int32_t ScPlanarMap::FindPointAt(const ScXYZ& place, double factor) const
{
    return points->FindPointAt(place.x, place.y, place.z, tolerance * factor);
}

int32_t ScPlanarMap::FindPointLike(const ScPoint& point, double factor) const
{
    return FindPointAt({point.x, point.y, point.z}, factor);
}

ScMapEdge* ScPlanarMap::CreateEdgeObject(int32_t start, int32_t end, double bulge)
{
    return new (std::nothrow) ScMapEdge(start, end, bulge);
}

ScMapShape* ScPlanarMap::CreateShape()
{
    return new (std::nothrow) ScMapShape();
}

int32_t ScPlanarMap::AddEdgeToShape(int32_t start, int32_t end, double bulge, ScMapShape* shape, int32_t shapeId)
{
    ScPoint* s = PointById(start);
    ScPoint* e = PointById(end);
    if (!s || !e || start == end)
        return 0;
    ScMapEdge* edge = CreateEdgeObject(start, end, bulge);
    if (!edge)
        return 0;
    int32_t id = 0;
    for (int32_t i = s->connections.Next(0); i > 0 && id == 0; i = s->connections.Next(i))
    {
        const ScMapEdge* other = EdgeById(static_cast<int32_t>(s->connections.Get(i)));
        if (other && ScMapEdge::EdgesEqual(*other, *edge))
            id = other->id;
    }
    if (id != 0)
    {
        ReleaseEdgeObject(edge);
    }
    else
    {
        id = edges->Append(edge);
        if (id == 0)
        {
            ReleaseEdgeObject(edge);
            return 0;
        }
        edge->id = id;
        s->AddConnect(id);
        e->AddConnect(id);
        ClearExtents();
    }
    if (shape)
    {
        ScMapEdge* stored = EdgeById(id);
        shape->AddEdge(stored->point1 == start ? id : -id);
        stored->AddConnect(shapeId);
    }
    return id;
}

int32_t ScPlanarMap::AddEdge(int32_t start, int32_t end, double bulge)
{
    const int32_t before = edges->count;
    const int32_t id = AddEdgeToShape(start, end, bulge, nullptr, 0);
    if (id > before && edgeIndex)
        InsertEdgeIntoIndex(EdgeById(id));
    return id;
}

int32_t ScPlanarMap::AddShape(ScMapShape* shape)
{
    if (!shape)
        return 0;
    const int32_t id = shapes.Append(shape);
    if (id == 0)
        return 0;
    shape->id = id;
    for (const int32_t ref : shape->edgeIds)
        if (ScMapEdge* e = EdgeById(std::abs(ref)))
            if (std::find(e->shapes.begin(), e->shapes.end(), id) == e->shapes.end())
                e->AddConnect(id);
    ClearExtents();
    return id;
}

void ScPlanarMap::RemovePoint(int32_t id)
{
    ScPoint* p = PointById(id);
    if (!p)
        return;
    for (int32_t i = p->connections.Next(0); i > 0; i = p->connections.Next(i))
        if (const auto e = static_cast<int32_t>(p->connections.Get(i)))
            RemoveEdge(e, 0);
    points->RemoveAt(id, 0);
    ClearExtents();
}

void ScPlanarMap::RemoveEdge(int32_t id, int cascade)
{
    ScMapEdge* e = EdgeById(id);
    if (!e)
        return;
    for (const int32_t end : {e->point1, e->point2})
        if (ScPoint* p = PointById(end))
            p->RemoveConnect(id);
    const std::vector<int32_t> users = e->shapes;
    for (const int32_t s : users)
        if (ScMapShape* shape = ShapeById(s))
            shape->RemoveEdge(id);
    edges->Remove(id, 0);
    if (cascade)
        for (const int32_t s : users)
            if (ShapeById(s))
                shapes.Remove(s, 0);
    ClearExtents();
}

void ScPlanarMap::RemoveShape(int32_t id)
{
    ScMapShape* shape = ShapeById(id);
    if (!shape)
        return;
    for (const int32_t ref : shape->edgeIds)
    {
        ScMapEdge* e = EdgeById(std::abs(ref));
        if (!e)
            continue;
        e->RemoveConnect(id);
        if (!e->shapes.empty())
            continue;
        const int32_t ends[2] = {e->point1, e->point2};
        RemoveEdge(e->id, 0);
        for (const int32_t end : ends)
            if (const ScPoint* p = PointById(end); p && p->connections.Next(0) <= 0)
                points->RemoveAt(end, 0);
    }
    shapes.Remove(id, 0);
    ClearExtents();
}

int ScPlanarMap::TrianglePoints(int32_t shapeId, int32_t& a, int32_t& b, int32_t& c) const
{
    const ScMapShape* shape = ShapeById(shapeId);
    if (!shape || !shape->IsThreePoint() || shape->edgeIds.size() < 2)
        return 0;
    const ScMapEdge* e1 = EdgeById(std::abs(shape->edgeIds[0]));
    const ScMapEdge* e2 = EdgeById(std::abs(shape->edgeIds[1]));
    if (!e1 || !e2)
        return 0;
    const int32_t s1 = e1->point1, t1 = e1->point2, s2 = e2->point1, t2 = e2->point2;
    if (t1 == s2)
        a = s1, b = t1, c = t2;
    else if (t1 == t2)
        a = s1, b = t1, c = s2;
    else if (s2 == s1)
        a = t1, b = s1, c = t2;
    else if (t2 == s1)
        a = t1, b = s1, c = s2;
    else
        return 0;
    return 1;
}

ScVertex* ScPlanarMap::ShapeToPolyline(const ScMapShape* shape)
{
    if (!shape)
        return nullptr;
    int32_t a = 0, b = 0, c = 0;
    if (shape->IsThreePoint() && TrianglePoints(shape->id, a, b, c))
    {
        ScVertex* ring = nullptr;
        for (const int32_t id : {a, b, c, a})
            if (const ScPoint* p = PointById(id))
            {
                const ScXYZ at{p->x, p->y, p->z};
                ring = AppendVertex(&at, ring);
            }
        return ring;
    }
    // Chain the edges: in the shape's order while they continue the chain,
    // then by sweeps that attach any edge meeting either end.
    struct Piece
    {
        int32_t from, to;
        double bulge;
    };
    std::vector<Piece> pieces;
    for (const int32_t ref : shape->edgeIds)
        if (const ScMapEdge* e = EdgeById(std::abs(ref)))
            pieces.push_back(ref > 0 ? Piece{e->point1, e->point2, e->bulge}
                                     : Piece{e->point2, e->point1, -e->bulge});
    if (pieces.empty())
        return nullptr;
    std::vector<bool> taken(pieces.size(), false);
    std::vector<Piece> chain{pieces[0]};
    taken[0] = true;
    for (size_t i = 1; i < pieces.size() && pieces[i].from == chain.back().to; ++i)
    {
        chain.push_back(pieces[i]);
        taken[i] = true;
    }
    for (bool attached = true; attached;)
    {
        attached = false;
        for (size_t i = 0; i < pieces.size(); ++i)
        {
            if (taken[i])
                continue;
            const Piece& p = pieces[i];
            if (chain.front().from == chain.back().to)
                break; // closed
            if (p.from == chain.back().to)
                chain.push_back(p);
            else if (p.to == chain.back().to)
                chain.push_back({p.to, p.from, -p.bulge});
            else if (p.to == chain.front().from)
                chain.insert(chain.begin(), p);
            else if (p.from == chain.front().from)
                chain.insert(chain.begin(), {p.to, p.from, -p.bulge});
            else
                continue;
            taken[i] = true;
            attached = true;
        }
    }
    ScVertex* ring = nullptr;
    for (const Piece& p : chain)
        if (const ScPoint* q = PointById(p.from))
            ring = PrependVertex({q->x, q->y, q->z}, ring, p.bulge);
    if (const ScPoint* q = PointById(chain.back().to))
        ring = PrependVertex({q->x, q->y, q->z}, ring, 0.0);
    ring = ReverseVertexList(ring);
    // Reversing moved each bulge to the far end of its segment: put them back.
    {
        size_t k = 0;
        for (ScVertex* v = ring; v; v = v->next, ++k)
            v->bulge = k < chain.size() ? chain[k].bulge : 0.0;
    }
    if (shape->orientation != 0 && ring)
    {
        const double area = SignedArea(ring);
        if ((area > 0) != (shape->orientation > 0) && area != 0.0)
            ring = ReverseVertexList(ring);
    }
    return ring;
}

void ScPlanarMap::AddShapeToTriangleIndex(ScMapShape* shape)
{
    if (!triangleIndex || !shape || shape->type != ScMapShape::kTriangle)
        return;
    if (triangleIndex->inUse + 1 >= triangleIndex->capacity)
        RebuildTriangleIndex(shapes.count * 5 / 4 + 10);
    int32_t a = 0, b = 0, c = 0;
    if (TrianglePoints(shape->id, a, b, c))
        AddTriangleToIndex(shape, a, b, c);
}

void ScPlanarMap::RebuildTriangleIndex(int32_t capacity)
{
    ScGeometrySet::RebuildTriangleIndex(std::max(capacity, shapes.count * 5 / 4 + 10));
    for (int32_t id = 1; id <= shapes.count; ++id)
        if (ScMapShape* s = ShapeById(id); s && s->type == ScMapShape::kTriangle)
        {
            int32_t a = 0, b = 0, c = 0;
            if (TrianglePoints(id, a, b, c))
                AddTriangleToIndex(s, a, b, c);
        }
}

int ScPlanarMap::RenumberPoint(int32_t from, int32_t to)
{
    if (!MoveEntry(*points, from, to))
        return 0;
    ScPoint* p = PointById(to);
    p->id = to;
    for (int32_t i = p->connections.Next(0); i > 0; i = p->connections.Next(i))
        if (ScMapEdge* e = EdgeById(static_cast<int32_t>(p->connections.Get(i))))
        {
            if (e->point1 == from)
                e->point1 = to;
            if (e->point2 == from)
                e->point2 = to;
        }
    return 1;
}

int ScPlanarMap::RenumberEdge(int32_t from, int32_t to)
{
    if (!MoveEntry(*edges, from, to))
        return 0;
    ScMapEdge* e = EdgeById(to);
    e->id = to;
    for (const int32_t end : {e->point1, e->point2})
        if (ScPoint* p = PointById(end))
        {
            p->RemoveConnect(from);
            p->AddConnect(to);
        }
    for (const int32_t s : e->shapes)
        if (ScMapShape* shape = ShapeById(s))
            shape->ReplaceEdge(from, to);
    return 1;
}

int ScPlanarMap::RenumberShape(int32_t from, int32_t to)
{
    if (!MoveEntry(shapes, from, to))
        return 0;
    ScMapShape* shape = ShapeById(to);
    shape->id = to;
    for (const int32_t ref : shape->edgeIds)
        if (ScMapEdge* e = EdgeById(std::abs(ref)))
            e->ReplaceShape(from, to);
    return 1;
}

int ScPlanarMap::Compact()
{
    CompactTable(*points, [this](int32_t from, int32_t to) { return RenumberPoint(from, to); });
    CompactTable(*edges, [this](int32_t from, int32_t to) { return RenumberEdge(from, to); });
    CompactTable(shapes, [this](int32_t from, int32_t to) { return RenumberShape(from, to); });
    if (edgeIndex)
        RebuildEdgeIndex(100);
    return 1;
}

int ScPlanarMap::GetExtents(ScXYZ& min, ScXYZ& max)
{
    if (maximum.x >= minimum.x && maximum.y >= minimum.y && maximum.z >= minimum.z)
    {
        min = minimum;
        max = maximum;
        return 1;
    }
    ClearExtents();
    for (int32_t id = 1; id <= shapes.count; ++id)
        if (const ScMapShape* s = ShapeById(id))
            s->WidenExtent(*this, minimum, maximum);
    if (minimum.x == kNoValue || minimum.y == kNoValue || minimum.z == kNoValue || maximum.x == -kNoValue ||
        maximum.y == -kNoValue || maximum.z == -kNoValue)
    {
        ClearExtents();
        return 0;
    }
    min = minimum;
    max = maximum;
    return 1;
}

bool ScPlanarMap::ResolveEdgePoints(ScMapEdge* edge, ScPoint*& start, ScPoint*& end) const
{
    start = PointById(edge->point1);
    end = PointById(edge->point2);
    return start && end;
}

void ScPlanarMap::InsertEdgeIntoIndex(ScMapEdge* edge)
{
    if (!edgeIndex || !edge)
        return;
    if (edgeIndex->inUse >= edgeIndex->capacity)
    {
        RebuildEdgeIndex(edgeLeafCapacity);
        return; // the rebuild inserted every edge, this one too
    }
    ScPoint *s = nullptr, *e = nullptr;
    if (!ResolveEdgePoints(edge, s, e))
        return;
    QuadTreeBox box;
    auto* payload = reinterpret_cast<void*>(static_cast<intptr_t>(edge->id));
    if (edge->bulge == 0.0)
        SetFromPaddedSegment(box, s->x, s->y, e->x, e->y, payload);
    else
        SetFromPaddedArc(box, {s->x, s->y, s->z}, {e->x, e->y, e->z}, edge->bulge, payload);
    edgeIndex->Add(box);
}

void ScPlanarMap::RebuildEdgeIndex(int32_t leafCapacity)
{
    if (edgeIndex)
        edgeIndex->Destroy();
    edgeLeafCapacity = leafCapacity;
    edgeIndex = std::make_unique<GrowingQuadTreeIndex>();
    edgeIndex->Create(edges->count * 5 / 4 + 10, 0);
    for (int32_t id = 1; id <= edges->count; ++id)
        if (ScMapEdge* e = EdgeById(id))
            InsertEdgeIntoIndex(e);
}

} // namespace zyvant::surface
