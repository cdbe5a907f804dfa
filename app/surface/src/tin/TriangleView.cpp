#include "surface/TriangleView.h"

namespace zyvant::surface
{

int32_t TriangleView::TriangleId(int32_t position) const
{
    if (position < 1 || position > Count())
        return 0;
    return allTriangles ? position : ids[static_cast<size_t>(position - 1)];
}

ScTriangle* TriangleView::Triangle(int32_t position) const
{
    return surface ? surface->Triangle(TriangleId(position)) : nullptr;
}

int32_t TriangleView::Count() const
{
    if (allTriangles)
        return surface ? surface->faces.count : 0;
    return static_cast<int32_t>(ids.size());
}

int32_t TriangleView::UseList()
{
    allTriangles = 0;
    return Count();
}

int32_t TriangleView::SelectFlagged()
{
    ids.clear();
    if (surface)
        for (int32_t id = 1; id <= surface->faces.count; ++id)
            if (const ScTriangle* t = surface->Triangle(id); t && t->active == 1)
                ids.push_back(id);
    UseList();
    return static_cast<int32_t>(ids.size());
}

std::vector<int32_t> TriangleView::Ids() const
{
    std::vector<int32_t> out;
    const int32_t n = Count();
    out.reserve(static_cast<size_t>(n));
    for (int32_t position = 1; position <= n; ++position)
        out.push_back(TriangleId(position));
    return out;
}

} // namespace zyvant::surface
