#include "surface/ScTIN.h"

#include <cstdlib>

namespace zyvant::surface
{

namespace
{
// Moves a table entry to an empty id at or below the table's count; the
// number of holes stays what it was.
bool MoveEntry(ScObjectArray& table, int32_t from, int32_t to)
{
    if (from == to || to < 1 || to > table.count || table.Get(to) || !table.Get(from))
        return false;
    const int32_t holes = table.holes;
    table.Swap(from, to);
    table.holes = holes;
    return true;
}

void CompactTable(ScObjectArray& table, const std::function<int(int32_t, int32_t)>& renumber)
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
    int32_t holes = 0;
    for (int32_t i = 1; i <= table.count; ++i)
        holes += table.Get(i) ? 0 : 1;
    table.holes = holes;
    if (table.freeSlots)
        table.freeSlots->Clear();
}

bool Between(int32_t v, int32_t a, int32_t b)
{
    return (a < v && v < b) || (b < v && v < a);
}
} // namespace

int ScTIN::Move(const ScXYZ& vector, int delayed)
{
    for (int32_t id = 1; id <= points->count; ++id)
        if (ScPoint* p = Point(id))
            MovePointObject(p, {p->x + vector.x, p->y + vector.y, p->z + vector.z});
    shift[0] += vector.x;
    shift[1] += vector.y;
    shift[2] += vector.z;
    return AfterMove(delayed);
}

int ScTIN::Extent(ScXYZ& minOut, ScXYZ& maxOut, int activeOnly) const
{
    bool any = false;
    ScXYZ lo, hi;
    for (int32_t id = 1; id <= points->count; ++id)
    {
        const ScPoint* p = Point(id);
        if (!p || ((activeOnly & 0xFF) && p->active != 1))
            continue;
        const double v[3] = {p->x, p->y, p->z};
        double* l[3] = {&lo.x, &lo.y, &lo.z};
        double* h[3] = {&hi.x, &hi.y, &hi.z};
        for (int k = 0; k < 3; ++k)
        {
            if (!any)
                *l[k] = *h[k] = v[k];
            else if (v[k] > *h[k])
                *h[k] = v[k];
            else if (v[k] < *l[k])
                *l[k] = v[k];
        }
        any = true;
    }
    if (!any)
        return 0;
    minOut = lo;
    maxOut = hi;
    return 1;
}

void ScTIN::AddPolyline(const ScVertex* vertices, int closed, int join, int hard, int /*embed*/)
{
    int32_t previous = 0;
    auto link = [&](int32_t a, int32_t b)
    {
        const int32_t e = AddEdge(a, b);
        if (hard && e > 0)
            SetEdgeHard(Edge(e));
    };
    for (const ScVertex* v = vertices; v; v = v->next)
    {
        const int32_t id = AddPoint(v->Position(), 1.0);
        if (join && previous > 0 && id > 0 && id != previous)
            link(previous, id);
        if (id > 0)
            previous = id;
    }
    if (join && closed && vertices && previous > 0)
    {
        const int32_t first = FindPointAt(vertices->Position());
        if (first > 0 && first != previous)
            link(previous, first);
    }
}

void ScTIN::RemoveLooseEdges()
{
    for (int32_t id = 1; id <= edges->count; ++id)
        if (const ScTinEdge* e = Edge(id); e && e->leftTriangle == 0 && e->rightTriangle == 0)
            RemoveEdge(id);
}

void ScTIN::RemoveLoosePoints()
{
    for (int32_t id = 1; id <= points->count; ++id)
    {
        const ScPoint* p = Point(id);
        if (!p)
            continue;
        int existing = 0;
        for (int32_t i = p->connections.Next(0); i > 0 && existing < 2; i = p->connections.Next(i))
            if (Edge(static_cast<int32_t>(p->connections.Get(i))))
                ++existing;
        if (existing <= 1)
            RemovePoint(id);
    }
}

int32_t ScTIN::CountHardEdges() const
{
    int32_t n = 0;
    for (int32_t id = 1; id <= edges->count; ++id)
        if (const ScTinEdge* e = Edge(id); e && e->IsHard())
            ++n;
    return n;
}

void ScTIN::SetProblemList(ScUniTable* list)
{
    problems = list;
    faces.problemSink = list;
    if (points)
        points->problemSink = list;
    if (edges)
        edges->problemSink = list;
}

void ScTIN::SetEdgeMarked(ScEdge* edge)
{
    if (edge)
        edge->SetMarked();
}

void ScTIN::ClearEdgeMarked(ScEdge* edge)
{
    if (edge)
        edge->ClearMarked();
}

int ScTIN::RenumberPoint(int32_t from, int32_t to)
{
    if (!MoveEntry(*points, from, to))
        return 0;
    ScPoint* p = Point(to);
    p->id = to;
    for (int32_t i = p->connections.Next(0); i > 0; i = p->connections.Next(i))
    {
        ScTinEdge* e = Edge(static_cast<int32_t>(p->connections.Get(i)));
        if (!e)
            continue;
        // The sides of an edge follow the order of its end ids.
        if (e->point1 == from)
        {
            e->point1 = to;
            if (Between(e->point2, from, to))
                e->ReverseTriangles(this);
        }
        else if (e->point2 == from)
        {
            e->point2 = to;
            if (Between(e->point1, from, to))
                e->ReverseTriangles(this);
        }
    }
    return 1;
}

int ScTIN::RenumberEdge(int32_t from, int32_t to)
{
    if (!MoveEntry(*edges, from, to))
        return 0;
    ScTinEdge* e = Edge(to);
    e->id = to;
    for (const int32_t end : {e->point1, e->point2})
        if (ScPoint* p = Point(end))
        {
            p->RemoveConnect(from);
            p->AddConnect(to);
        }
    if (ScTriangle* t = Triangle(std::abs(e->leftTriangle)))
        t->ReplaceEdge(this, from, -to);
    if (ScTriangle* t = Triangle(std::abs(e->rightTriangle)))
        t->ReplaceEdge(this, from, to);
    return 1;
}

int ScTIN::RenumberTriangle(int32_t from, int32_t to)
{
    if (!MoveEntry(faces, from, to))
        return 0;
    ScTriangle* t = Triangle(to);
    t->id = to;
    for (int k = 1; k <= 3; ++k)
    {
        ScTinEdge* e = Edge(std::abs(t->EdgeRef(k)));
        if (!e)
            continue;
        if (e->leftTriangle == from)
            e->leftTriangle = to;
        else if (e->leftTriangle == -from)
            e->leftTriangle = -to;
        else if (e->rightTriangle == from)
            e->rightTriangle = to;
        else if (e->rightTriangle == -from)
            e->rightTriangle = -to;
    }
    return 1;
}

int ScTIN::Compact()
{
    CompactTable(*points, [this](int32_t from, int32_t to) { return RenumberPoint(from, to); });
    CompactTable(*edges, [this](int32_t from, int32_t to) { return RenumberEdge(from, to); });
    CompactTable(faces, [this](int32_t from, int32_t to) { return RenumberTriangle(from, to); });
    return 1;
}

int ScTIN::CountFreeNeighbours(int32_t triangle)
{
    int32_t n[3] = {0, 0, 0};
    TriangleNeighbours(triangle, n[0], n[1], n[2]);
    int free = 0;
    for (const int32_t id : n)
    {
        if (id == 0)
            continue;
        const ScTriangle* t = Triangle(std::abs(id));
        if (!t || t->attribute2 != 1)
            ++free;
    }
    return free;
}

} // namespace zyvant::surface
