#include "surface/ScMesh.h"

#include <cmath>
#include <new>

namespace zyvant::surface
{

ScMesh::ScMesh() : ScElement(0) {}

ScMesh::~ScMesh()
{
    faces.DestroyAll();
}

size_t ScMesh::ExtraSize() const
{
    size_t bytes = faces.MemoryUsed();
    if (points)
        bytes += points->MemoryUsed() + points->ObjectSize();
    if (edges)
        bytes += edges->MemoryUsed() + edges->ObjectSize();
    return bytes;
}

ScPoint* ScMesh::CreatePoint(double x, double y, double z)
{
    auto* point = new (std::nothrow) ScPoint(x, y, z);
    if (!point)
        poolExhausted = 1;
    return point;
}

void ScMesh::ReleasePoint(ScPoint* point)
{
    if (point && point->RefCount() == 0)
        delete point;
}

void ScMesh::ReleaseEdge(ScEdge* edge)
{
    if (edge && edge->RefCount() == 0)
        delete edge;
}

void ScMesh::ReleaseFace(ScFace* face)
{
    if (face && face->RefCount() == 0)
        delete face;
}

namespace
{
double DirectionOf(double dx, double dy)
{
    if (std::fabs(dx) <= 1e-12)
        return dy < 0.0 ? -M_PI / 2.0 : M_PI / 2.0;
    return std::atan2(dy, dx);
}
} // namespace

double ScMesh::CornerAngle(int32_t a, int32_t b, int32_t c) const
{
    const ScPoint* pa = Point(a);
    const ScPoint* pb = Point(b);
    const ScPoint* pc = Point(c);
    if (!pa || !pb || !pc)
        return 0.0;
    if ((pa->x == pb->x && pa->y == pb->y) || (pc->x == pb->x && pc->y == pb->y))
        return 0.0;
    double toA = DirectionOf(pa->x - pb->x, pa->y - pb->y);
    const double toC = DirectionOf(pc->x - pb->x, pc->y - pb->y);
    if (toA < toC)
        toA += 2.0 * M_PI;
    double degrees = 360.0 - (toA - toC) * 57.29577951308232;
    while (degrees >= 360.0)
        degrees -= 360.0;
    while (degrees < 0.0)
        degrees += 360.0;
    return degrees;
}

} // namespace zyvant::surface
