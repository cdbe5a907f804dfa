#include "surface/ScMesh.h"

#include <algorithm>
#include <cstdint>

namespace zyvant::surface
{

void ScMesh::BuildFaceGrid(int32_t cellParameter)
{
    faceGrid = std::make_unique<GrowingQuadTreeIndex>();
    faceGrid->Create(faces.count * 5 / 4 + 10, cellParameter);
    for (int32_t id = 1; id <= faces.count; ++id)
        if (auto* face = static_cast<ScFace*>(faces.Get(id)))
            AddFaceToGridHook(face);
}

void ScMesh::AddFaceToGridHook(ScFace* /*face*/)
{
    if (faceGrid && faceGrid->inUse + 1 >= faceGrid->capacity)
        BuildFaceGrid(static_cast<int32_t>(faceGrid->callerValue));
}

void ScMesh::AddFaceToGrid(ScFace* face, int32_t corner1, int32_t corner2, int32_t corner3)
{
    if (!faceGrid || !face)
        return;
    const ScPoint* a = Point(corner1);
    const ScPoint* b = Point(corner2);
    const ScPoint* c = Point(corner3);
    if (!a || !b || !c)
        return;
    QuadTreeBox box;
    box.minX = std::min({a->x, b->x, c->x});
    box.maxX = std::max({a->x, b->x, c->x});
    box.minY = std::min({a->y, b->y, c->y});
    box.maxY = std::max({a->y, b->y, c->y});
    box.payload = reinterpret_cast<void*>(static_cast<intptr_t>(face->id));
    faceGrid->Add(box);
}

} // namespace zyvant::surface
