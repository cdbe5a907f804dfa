#include "surface/ScMapShape.h"

#include "surface/ScPlanarMap.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace zyvant::surface
{

void ScMapEdge::AddConnect(int32_t shapeId)
{
    shapes.push_back(shapeId);
}

void ScMapEdge::RemoveConnect(int32_t shapeId)
{
    const auto it = std::find(shapes.begin(), shapes.end(), shapeId);
    if (it != shapes.end())
        shapes.erase(it);
}

void ScMapEdge::ReplaceShape(int32_t oldId, int32_t newId)
{
    std::replace(shapes.begin(), shapes.end(), oldId, newId);
}

bool ScMapEdge::EdgesEqual(const ScMapEdge& a, const ScMapEdge& b)
{
    if (a.point1 == b.point1 && a.point2 == b.point2)
        return std::fabs(a.bulge - b.bulge) < 1e-12;
    if (a.point1 == b.point2 && a.point2 == b.point1)
        return std::fabs(a.bulge + b.bulge) < 1e-12;
    return false;
}

void ScMapShape::RemoveEdge(int32_t id)
{
    const auto it =
        std::find_if(edgeIds.begin(), edgeIds.end(), [id](int32_t e) { return std::abs(e) == std::abs(id); });
    if (it != edgeIds.end())
        edgeIds.erase(it);
}

void ScMapShape::ReplaceEdge(int32_t oldId, int32_t newId)
{
    for (int32_t& e : edgeIds)
        if (std::abs(e) == std::abs(oldId))
        {
            e = e < 0 ? -std::abs(newId) : std::abs(newId);
            return;
        }
}

void ScMapShape::WidenExtent(const ScPlanarMap& map, ScXYZ& min, ScXYZ& max) const
{
    for (const int32_t ref : edgeIds)
    {
        const ScMapEdge* e = map.EdgeById(std::abs(ref));
        if (!e)
            continue;
        for (const int32_t end : {e->point1, e->point2})
            if (const ScPoint* p = map.PointById(end))
            {
                min = {std::min(min.x, p->x), std::min(min.y, p->y), std::min(min.z, p->z)};
                max = {std::max(max.x, p->x), std::max(max.y, p->y), std::max(max.z, p->z)};
            }
    }
}

} // namespace zyvant::surface
