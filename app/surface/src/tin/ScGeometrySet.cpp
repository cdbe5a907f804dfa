#include "surface/ScGeometrySet.h"

#include <algorithm>
#include <new>

namespace zyvant::surface
{

ScGeometrySet::~ScGeometrySet()
{
    shapes.DestroyAll();
    if (triangleIndex)
        triangleIndex->Destroy();
}

ScPoint* ScGeometrySet::CreatePointObject(double x, double y, double z)
{
    return new (std::nothrow) ScPoint(x, y, z);
}

void ScGeometrySet::ReleasePointObject(ScPoint* point)
{
    if (point)
        point->Release();
}

void ScGeometrySet::ReleaseEdgeObject(ScEdge* edge)
{
    if (edge)
        edge->Release();
}

void ScGeometrySet::ReleaseShapeObject(ScMapShape* shape)
{
    if (shape)
        shape->Release();
}

void ScGeometrySet::RebuildTriangleIndex(int32_t capacity)
{
    if (triangleIndex)
        triangleIndex->Destroy();
    triangleIndex = std::make_unique<GrowingQuadTreeIndex>();
    triangleIndex->Create(std::max(capacity, 10), 0);
}

bool ScGeometrySet::AddTriangleToIndex(ScMapShape* shape, int32_t a, int32_t b, int32_t c)
{
    if (!triangleIndex || !shape)
        return false;
    const ScPoint* p[3] = {PointById(a), PointById(b), PointById(c)};
    if (!p[0] || !p[1] || !p[2])
        return false;
    QuadTreeBox box;
    SetFromTriangle(box, {p[0]->x, p[0]->y, p[0]->z}, {p[1]->x, p[1]->y, p[1]->z},
                    {p[2]->x, p[2]->y, p[2]->z}, shape);
    return triangleIndex->Add(box) != nullptr;
}

} // namespace zyvant::surface
