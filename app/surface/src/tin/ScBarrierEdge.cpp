#include "surface/ScBarrierEdge.h"

#include "surface/ScMesh.h"
#include "surface/SurfaceKernels.h"

#include <cmath>
#include <new>

namespace zyvant::surface
{

namespace
{
constexpr double kTwoPi = 6.283185307179586;

double Direction(const double* c, const ScPoint* p)
{
    const double dx = p->x - c[0], dy = p->y - c[1];
    if (dx * dx + dy * dy <= 1e-24)
        return 0.0;
    double a = std::atan2(dy, dx);
    if (a < 0)
        a += kTwoPi;
    return a >= kTwoPi ? 0.0 : a;
}
} // namespace

ScBarrierEdge::ScBarrierEdge(int32_t p1, int32_t p2, double b) : ScEdge(p1, p2), bulge(b)
{
    valueCount = 3;
}

double ScBarrierEdge::GetValue(int i) const
{
    if (i == 2)
        return point1 < point2 ? bulge : -bulge;
    return ScEdge::GetValue(i);
}

void ScBarrierEdge::SetValue(int i, double v)
{
    if (i == 2)
        bulge = v;
    else
        ScEdge::SetValue(i, v);
}

void ScBarrierEdge::AddConnect(int32_t id)
{
    if (auto* entry = new (std::nothrow) ScObject(id))
        if (connections.AddToFreeSlot(entry) == 0)
            delete entry;
}

void ScBarrierEdge::RemoveConnect(int32_t id)
{
    for (int32_t p = 1; p <= connections.count; ++p)
        if (const ScObject* entry = connections.Get(p); entry && entry->id == id)
        {
            connections.Remove(p, 0);
            return;
        }
}

void ScBarrierEdge::ReplaceConnectId(int32_t oldId, int32_t newId)
{
    for (int32_t p = 1; p <= connections.count; ++p)
        if (ScObject* entry = connections.Get(p); entry && entry->id == oldId)
            entry->id = newId;
}

void ScBarrierEdge::ComputeArc(ScMesh* mesh)
{
    if (!mesh)
        return;
    start = mesh->Point(point1);
    end = mesh->Point(point2);
    if (bulge != 0.0 && start && end)
    {
        const ScXYZ P1{start->x, start->y, start->z}, P2{end->x, end->y, end->z};
        const double c = Distance2DPoints(P1, P2);
        double h = bulge * c * 0.5;
        double s = -1.0;
        if (h < 0)
        {
            h = -h;
            s = 1.0;
        }
        if (c > 0.0 && h > 0.0)
        {
            radius = (h * h + c * c / 4.0) / (2.0 * h);
            // Left normal of the chord; the centre sits (h - radius) * s from
            // the chord's midpoint along it.
            const double nx = -(P2.y - P1.y) / c, ny = (P2.x - P1.x) / c;
            const double d = (h - radius) * s;
            centre[0] = (P1.x + P2.x) / 2 + nx * d;
            centre[1] = (P1.y + P2.y) / 2 + ny * d;
            centre[2] = 0.0;
            const double toStart = Direction(centre, start);
            const double toEnd = Direction(centre, end);
            startAngle = s < 0 ? toStart : toEnd;
            endAngle = s < 0 ? toEnd : toStart;
        }
    }
    arcReady = 1;
}

} // namespace zyvant::surface
