#include "surface/ScTIN.h"

#include <cstdint>

namespace zyvant::surface
{

void ScTIN::AddFaceToGridHook(ScFace* face)
{
    // A grid built again meanwhile already holds every stored triangle.
    const GrowingQuadTreeIndex* before = faceGrid.get();
    ScMesh::AddFaceToGridHook(face);
    if (!faceGrid || !face || faceGrid.get() != before)
        return;
    int32_t a = 0, b = 0, c = 0;
    if (TriangleVertices(face->id, a, b, c))
        AddFaceToGrid(face, a, b, c);
}

int32_t ScTIN::LocateByFaceGrid(const ScXYZ& position, int boundaryMode)
{
    if (!faceGrid)
        return -1;
    QuadTreeBox around;
    around.minX = position.x - 0.0001;
    around.maxX = position.x + 0.0001;
    around.minY = position.y - 0.0001;
    around.maxY = position.y + 0.0001;
    int32_t found = 0;
    faceGrid->Query(around, &found);
    for (int32_t i = 0; i < found; ++i)
        if (const GrowingQuadTreeBox* box = faceGrid->ResultAt(i))
        {
            const auto id = static_cast<int32_t>(reinterpret_cast<intptr_t>(box->payload));
            if (Triangle(id) && TriangleContainsPoint(id, position, boundaryMode, 0))
                return id;
        }
    return -1;
}

} // namespace zyvant::surface
