#include "surface/ScShape.h"

#include "surface/ScBarrierEdge.h"
#include "surface/ScMesh.h"
#include "surface/ScVertex.h"

#include <new>
#include <vector>

namespace zyvant::surface
{

namespace
{
const ScEdge* MemberEdge(ScMesh* mesh, int32_t id)
{
    if (!mesh || !mesh->edges)
        return nullptr;
    return dynamic_cast<const ScEdge*>(mesh->edges->Get(id < 0 ? -id : id));
}

bool HasEnd(const ScEdge& e, int32_t p)
{
    return e.point1 == p || e.point2 == p;
}
} // namespace

ScShape::ScShape(const ScFace* owner)
{
    if (owner)
        color = owner->color;
}

void ScShape::AddConnect(int32_t id)
{
    if (auto* entry = new (std::nothrow) ScObject(id))
        if (members.AddToFreeSlot(entry) == 0)
            delete entry;
}

void ScShape::RemoveConnect(int32_t id)
{
    for (int32_t p = 1; p <= members.count; ++p)
        if (const ScObject* entry = members.Get(p); entry && entry->id == id)
        {
            members.Remove(p, 0);
            return;
        }
}

void ScShape::ReplaceConnectId(int32_t oldId, int32_t newId)
{
    for (int32_t p = 1; p <= members.count; ++p)
        if (ScObject* entry = members.Get(p); entry && entry->id == oldId)
            entry->id = newId;
}

int32_t ScShape::MemberAt(int32_t position) const
{
    const ScObject* entry = members.Get(position);
    return entry ? entry->id : 0;
}

int ScShape::EdgeDirection(ScMesh* mesh, int32_t edgeId, int32_t position) const
{
    if (position == 0)
        for (int32_t p = 1; p <= members.count && position == 0; ++p)
            if (MemberAt(p) == edgeId)
                position = p;
    if (position == 0 || !members.Get(position))
        return 0;
    const ScEdge* E = MemberEdge(mesh, edgeId);
    if (!E)
        return 0;
    if (position < members.count && members.Get(position + 1))
    {
        const ScEdge* N = MemberEdge(mesh, MemberAt(position + 1));
        if (!N)
            return 0;
        if (HasEnd(*N, E->point2))
            return 1;
        return HasEnd(*N, E->point1) ? -1 : 0;
    }
    if (position <= 1 || !members.Get(position - 1))
        return 0;
    const ScEdge* P = MemberEdge(mesh, MemberAt(position - 1));
    if (!P)
        return 0;
    if (HasEnd(*P, E->point2))
        return -1;
    return HasEnd(*P, E->point1) ? 1 : 0;
}

ScVertex* BuildShapeOutline(const ScShape& shape, ScMesh* mesh, bool keepBulges)
{
    std::vector<const ScEdge*> chain;
    for (int32_t p = 1; p <= shape.members.count; ++p)
        if (const ScObject* entry = shape.members.Get(p))
            if (const ScEdge* e = MemberEdge(mesh, entry->id))
                chain.push_back(e);
    if (chain.empty())
        return nullptr;
    // The first edge runs from the end it does not share with the second.
    int32_t current = chain[0]->point1;
    int32_t next = chain[0]->point2;
    if (chain.size() > 1 && !HasEnd(*chain[1], chain[0]->point2))
        std::swap(current, next);
    std::vector<std::pair<int32_t, double>> vertices;
    for (size_t k = 0; k < chain.size(); ++k)
    {
        const ScEdge* e = chain[k];
        if (k > 0)
            next = e->OtherEnd(current);
        if (next == 0)
            break;
        double bulge = 0.0;
        if (const auto* arc = dynamic_cast<const ScBarrierEdge*>(e); arc && keepBulges)
            bulge = arc->point1 == current ? arc->bulge : -arc->bulge;
        vertices.emplace_back(current, bulge);
        current = next;
    }
    vertices.emplace_back(current, 0.0);
    ScVertex* head = nullptr;
    ScVertex* tail = nullptr;
    for (const auto& [id, bulge] : vertices)
    {
        const ScPoint* p = mesh->Point(id);
        if (!p)
        {
            FreeTinNodeList(head);
            return nullptr;
        }
        ScVertex* v = NewVertexFromPoint(p->x, p->y, p->z);
        if (!v)
        {
            FreeTinNodeList(head);
            return nullptr;
        }
        v->bulge = bulge;
        if (tail)
            tail->next = v;
        else
            head = v;
        tail = v;
    }
    return head;
}

void ScShape::ExpandExtent(double* min, double* max, ScMesh* mesh) const
{
    if (!mesh)
        return;
    if (shapeType == 1 || shapeType == 5)
    {
        const ScEdge* e = MemberEdge(mesh, MemberAt(members.Next(0)));
        const ScPoint* a = e ? mesh->Point(e->point1) : nullptr;
        const ScPoint* b = e ? mesh->Point(e->point2) : nullptr;
        if (!a || (shapeType == 1 && !b))
            return;
        zyvant::surface::ExpandExtent(*a, min, max);
        if (shapeType == 1)
            zyvant::surface::ExpandExtent(*b, min, max);
        return;
    }
    if (shapeType < 2 || shapeType > 7)
        return;
    ScVertex* outline = BuildShapeOutline(*this, mesh, true);
    if (!outline)
        return;
    ApproximateVertexListArcs(outline, 0.005);
    for (const ScVertex* v = outline; v; v = v->next)
    {
        const ScPoint at(v->x, v->y, v->z);
        zyvant::surface::ExpandExtent(at, min, max);
    }
    FreeTinNodeList(outline);
}

} // namespace zyvant::surface
