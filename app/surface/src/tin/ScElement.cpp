#include "surface/ScElement.h"

#include "surface/ScMesh.h"
#include "surface/SurfaceSupport.h"

#include <algorithm>
#include <cmath>

namespace zyvant::surface
{

ScObject* ScElement::Clone() const
{
    auto* copy = new ScElement(0);
    copy->valueCount = valueCount;
    for (int i = 0; i < valueCount; ++i)
        copy->SetValue(i, GetValue(i));
    return copy;
}

double ScElement::SquaredDistance(const ScElement& a, const ScElement& b, int n)
{
    double sum = 0.0;
    for (int i = 0; i < n; ++i)
    {
        const double d = a.GetValue(i) - b.GetValue(i);
        sum += d * d;
    }
    return sum;
}

bool ScElement::EqualValues(const ScElement& a, const ScElement* b)
{
    if (!b)
        return false;
    for (int i = 0; i < a.valueCount; ++i)
        if (!(std::fabs(a.GetValue(i) - b->GetValue(i)) <= 1e-6))
            return false;
    return true;
}

double ScPoint::GetValue(int i) const
{
    switch (i)
    {
    case 0:
        return x;
    case 1:
        return y;
    case 2:
        return z;
    default:
        return kNoValue;
    }
}

void ScPoint::SetValue(int i, double v)
{
    if (i == 0)
        x = v;
    else if (i == 1)
        y = v;
    else if (i == 2)
        z = v;
}

void ScPoint::AddConnect(int32_t edgeId)
{
    connections.AddToFreeSlot(edgeId);
}

void ScPoint::RemoveConnect(int32_t edgeId)
{
    const int32_t p = connections.Find(edgeId, 1);
    if (p > 0)
        connections.ClearAt(p);
}

void ScPoint::CopyFlags(const ScPoint* other)
{
    if (!other)
        return;
    mark = other->mark;
    active = other->active;
}

double ScEdge::GetValue(int i) const
{
    if (i == 0)
        return std::min(point1, point2);
    if (i == 1)
        return std::max(point1, point2);
    return kNoValue;
}

void ScEdge::SetValue(int i, double v)
{
    if (!(v >= INT32_MIN && v <= INT32_MAX))
        return;
    if (i == 0)
        point1 = static_cast<int32_t>(v);
    else if (i == 1)
        point2 = static_cast<int32_t>(v);
}

void ScEdge::AddConnect(int32_t)
{
    ScMessageBox(L"Called virtual AddConnect");
}

void ScEdge::RemoveConnect(int32_t)
{
    ScMessageBox(L"Called virtual RemoveConnect");
}

void ScTinEdge::AddConnect(int32_t t)
{
    if (t <= 0)
        leftTriangle = t;
    else
        rightTriangle = t;
}

void ScTinEdge::RemoveConnect(int32_t t)
{
    const int32_t m = t < 0 ? -t : t;
    if ((rightTriangle < 0 ? -rightTriangle : rightTriangle) == m)
        rightTriangle = 0;
    if ((leftTriangle < 0 ? -leftTriangle : leftTriangle) == m)
        leftTriangle = 0;
}

bool ScTinEdge::Borders(int32_t t) const
{
    const int32_t m = t < 0 ? -t : t;
    return m != 0 && (std::abs(leftTriangle) == m || std::abs(rightTriangle) == m);
}

void ScTinEdge::ReverseTriangles(ScMesh* mesh)
{
    const int32_t a = leftTriangle;
    const int32_t b = rightTriangle;
    if (mesh)
    {
        if (a != 0)
            if (auto* t = mesh->Triangle(std::abs(a)))
                t->ReplaceEdge(mesh, id, id);
        if (b != 0)
            if (auto* t = mesh->Triangle(std::abs(b)))
                t->ReplaceEdge(mesh, id, -id);
    }
    leftTriangle = -b;
    rightTriangle = -a;
}

void ScTinEdge::CopyAttributes(const ScTinEdge* other)
{
    if (!other)
        return;
    code = other->code;
    active = other->active;
    if (other->IsHard())
        SetHard();
}

double ScTriangle::GetValue(int i) const
{
    switch (i)
    {
    case 0:
        return edge1;
    case 1:
        return edge2;
    case 2:
        return edge3;
    default:
        return 0.0;
    }
}

bool ScTriangle::ResolveCorners(ScMesh* mesh)
{
    cachedEdge1 = mesh->Edge(std::abs(edge1));
    cachedEdge2 = mesh->Edge(std::abs(edge2));
    corner1 = corner2 = corner3 = nullptr;
    if (!cachedEdge1 || !cachedEdge2)
        return false;
    const ScTinEdge& a = *cachedEdge1;
    const ScTinEdge& b = *cachedEdge2;
    int32_t first = 0, shared = 0, third = 0;
    if (a.point2 == b.point1)
    {
        shared = a.point2, first = a.point1, third = b.point2;
    }
    else if (a.point2 == b.point2)
    {
        shared = a.point2, first = a.point1, third = b.point1;
    }
    else if (b.point1 == a.point1)
    {
        shared = a.point1, first = a.point2, third = b.point2;
    }
    else if (b.point2 == a.point1)
    {
        shared = a.point1, first = a.point2, third = b.point1;
    }
    else
        SurfaceLogMessage(L"Internal structure of the TIN appears corrupted. Please re-make TIN file.\n");
    corner1 = mesh->Point(first);
    corner2 = mesh->Point(shared);
    corner3 = mesh->Point(third);
    return corner1 && corner2 && corner3;
}

ScTinEdge* ScTriangle::GetEdge(ScMesh* mesh, int k)
{
    if (k == 1 || k == 2)
    {
        ScTinEdge* cached = k == 1 ? cachedEdge1 : cachedEdge2;
        const int32_t want = std::abs(k == 1 ? edge1 : edge2);
        // The cache is a plain pointer: trust it only while the table still
        // holds that very object under the id.
        if (cached && mesh->Edge(want) == cached && cached->id == want)
            return cached;
        ResolveCorners(mesh);
        return k == 1 ? cachedEdge1 : cachedEdge2;
    }
    return mesh->Edge(std::abs(edge3));
}

ScPoint* ScTriangle::GetCorner(ScMesh* mesh, int k)
{
    if (k < 1 || k > 3)
        return nullptr;
    if ((!corner1 || !corner2 || !corner3) && mesh)
        ResolveCorners(mesh);
    return k == 1 ? corner1 : (k == 2 ? corner2 : corner3);
}

void ScTriangle::ReplaceEdge(ScMesh* mesh, int32_t oldId, int32_t newId)
{
    const int32_t m = std::abs(oldId);
    if (std::abs(edge1) == m)
    {
        edge1 = newId;
        cachedEdge1 = mesh ? mesh->Edge(std::abs(newId)) : nullptr;
    }
    else if (std::abs(edge2) == m)
    {
        edge2 = newId;
        cachedEdge2 = mesh ? mesh->Edge(std::abs(newId)) : nullptr;
    }
    else if (std::abs(edge3) == m)
        edge3 = newId;
}

void ScTriangle::CopyAttributes(const ScTriangle* other)
{
    if (!other)
        return;
    attribute2 = other->attribute2;
    color = other->color;
    active = other->active;
}

void ExpandExtent(const ScPoint& point, double* min, double* max)
{
    const double v[3] = {point.x, point.y, point.z};
    for (int i = 0; i < 3; ++i)
    {
        if (v[i] > max[i])
            max[i] = v[i];
        if (v[i] < min[i])
            min[i] = v[i];
    }
}

} // namespace zyvant::surface
