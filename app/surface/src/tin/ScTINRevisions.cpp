#include "surface/ScTIN.h"

#include <memory>

namespace zyvant::surface
{

namespace
{
// Copies a triangle whose three corners are resolved into target.
void CopyTriangleInto(const ScTriangle* t, ScTIN& target)
{
    const int32_t a = target.AddPoint({t->corner1->x, t->corner1->y, t->corner1->z}, 1.0);
    const int32_t b = target.AddPoint({t->corner2->x, t->corner2->y, t->corner2->z}, 1.0);
    const int32_t c = target.AddPoint({t->corner3->x, t->corner3->y, t->corner3->z}, 1.0);
    if (a <= 0 || b <= 0 || c <= 0)
        return;
    // Corners the target merges make no triangle.
    const int32_t ab = target.AddEdge(a, b), bc = target.AddEdge(b, c), ca = target.AddEdge(c, a);
    if (ab <= 0 || bc <= 0 || ca <= 0)
        return;
    const int32_t made = target.AddTriangle(ab, bc, ca, 0, 1);
    if (ScTriangle* copy = made > 0 ? target.Triangle(made) : nullptr)
    {
        copy->color = t->color;
        target.RememberTriangle(made);
    }
}
} // namespace

int32_t ScTIN::AddRevisionPair(ScTIN* other, int32_t swap, const std::string& mark)
{
    if (!other)
        return 0;
    MatchElements(other);
    auto first = std::make_unique<ScTIN>(false);
    auto second = std::make_unique<ScTIN>(false);
    ScTIN& mine = swap ? *first : *second;
    ScTIN& theirs = swap ? *second : *first;
    for (int32_t id = 1; id <= faces.count; ++id)
    {
        ScTriangle* t = Triangle(id);
        if (!t || t->attribute2 != 0 || !t->ResolveCorners(this))
            continue;
        CopyTriangleInto(t, mine);
        RemoveTriangle(id, 0);
    }
    for (int32_t id = 1; id <= edges->count; ++id)
        if (const ScTinEdge* e = Edge(id); e && e->code == 0)
            RemoveEdge(id);
    for (int32_t id = 1; id <= other->faces.count; ++id)
        if (ScTriangle* t = other->Triangle(id); t && t->attribute2 == 0 && t->ResolveCorners(other))
            CopyTriangleInto(t, theirs);
    if (first->TriangleCount() == 0 && second->TriangleCount() == 0)
        return 0;
    first->attributes["mark"] = mark;
    first->attributes["revision"] = "0";
    first->attributes["active"] = "0";
    second->attributes["mark"] = mark;
    second->attributes["revision"] = "1";
    second->attributes["active"] = "1";
    children.push_back(std::move(first));
    children.push_back(std::move(second));
    return static_cast<int32_t>(children.size());
}

} // namespace zyvant::surface
