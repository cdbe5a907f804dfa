#include "surface/ScTIN.h"

#include <cstdlib>
#include <strings.h>

namespace zyvant::surface
{

namespace
{
std::string Attribute(const ScTIN& tin, const char* key)
{
    const auto it = tin.attributes.find(key);
    return it == tin.attributes.end() ? std::string() : it->second;
}

// Integer value of a named text: 0 when absent, empty or not a number.
long AttributeLong(const ScTIN& tin, const char* key)
{
    const std::string text = Attribute(tin, key);
    return text.empty() ? 0 : std::strtol(text.c_str(), nullptr, 10);
}

bool HasMark(const ScTIN& child, const std::string& mark)
{
    return strcasecmp(Attribute(child, "mark").c_str(), mark.c_str()) == 0;
}
} // namespace

int ScTIN::ActivateChild(ScTIN* child)
{
    if (!child)
        return 0;
    for (int32_t id = 1; id <= child->faces.count; ++id)
    {
        ScTriangle* t = child->Triangle(id);
        if (!t || !t->ResolveCorners(child))
            continue;
        const ScPoint* c[3] = {t->corner1, t->corner2, t->corner3};
        int32_t p[3];
        for (int k = 0; k < 3; ++k)
            p[k] = AddPoint({c[k]->x, c[k]->y, c[k]->z}, 1.0);
        if (p[0] <= 0 || p[1] <= 0 || p[2] <= 0)
            continue;
        const int32_t a = AddEdge(p[0], p[1]);
        const int32_t b = AddEdge(p[1], p[2]);
        const int32_t e = AddEdge(p[2], p[0]);
        if (a <= 0 || b <= 0 || e <= 0)
            continue;
        const int32_t made = AddTriangle(a, b, e, 0, 0);
        if (ScTriangle* mine = Triangle(made))
            mine->color = t->color;
        RememberTriangle(made);
    }
    child->attributes["active"] = "1";
    return 1;
}

bool ScTIN::DeactivateChild(ScTIN* child)
{
    if (!child)
        return false;
    for (int32_t id = 1; id <= (child->points ? child->points->count : 0); ++id)
        if (ScPoint* p = child->Point(id))
            p->mark = 1;
    for (int32_t id = 1; id <= (child->edges ? child->edges->count : 0); ++id)
    {
        const ScTinEdge* e = child->Edge(id);
        if (!e || (e->leftTriangle != 0) == (e->rightTriangle != 0))
            continue;
        for (const int32_t end : {e->point1, e->point2})
            if (ScPoint* p = child->Point(end))
                p->mark = 0;
    }
    for (int32_t id = 1; id <= (child->points ? child->points->count : 0); ++id)
    {
        const ScPoint* p = child->Point(id);
        if (!p || p->mark != 1)
            continue;
        if (const int32_t mine = FindPointLike(*p); mine > 0)
            RemovePoint(mine);
    }
    child->attributes["active"] = "";
    return true;
}

int ScTIN::SelectRevision(const std::string& mark, int32_t revision)
{
    ScTIN* current = nullptr;
    ScTIN* target = nullptr;
    long best = -1;
    for (const auto& child : children)
    {
        if (!child || !HasMark(*child, mark))
            continue;
        if (AttributeLong(*child, "active") != 0)
            current = child.get();
        const long r = AttributeLong(*child, "revision");
        if (revision == -1 ? r >= best : r == revision)
        {
            target = child.get();
            if (revision == -1)
                best = r;
        }
    }
    if (!target)
        return 0;
    if (current)
        DeactivateChild(current);
    ActivateChild(target);
    return 1;
}

bool ScTIN::DeleteChildrenByMark(const std::string& mark, int deactivate)
{
    bool removed = false;
    for (auto& child : children)
    {
        if (!child || !HasMark(*child, mark))
            continue;
        if (deactivate && AttributeLong(*child, "active") != 0)
            DeactivateChild(child.get());
        child.reset();
        removed = true;
    }
    return removed;
}

} // namespace zyvant::surface
