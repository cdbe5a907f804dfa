#include "surface/ScTIN.h"
#include "surface/SurfaceKernels.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

namespace zyvant::surface
{

namespace
{
ScXYZ At(const ScPoint* p)
{
    return {p->x, p->y, p->z};
}
} // namespace

ScTIN* ScTIN::ExtractTriangles(int activeOnly, int byColor, int color, const std::vector<int32_t>* set,
                               ScTIN* target)
{
    std::unique_ptr<ScTIN> made;
    if (!target)
    {
        made = std::make_unique<ScTIN>(false);
        target = made.get();
    }
    target->tolerance = tolerance;
    target->fillHoles = fillHoles;
    target->hasFakePoints = hasFakePoints;
    std::vector<int32_t> all;
    if (!set)
    {
        for (int32_t id = 1; id <= faces.count; ++id)
            if (Triangle(id))
                all.push_back(id);
        set = &all;
    }
    std::map<int32_t, int32_t> edgeMap;
    std::map<int32_t, int32_t> pointMap;
    const auto mapPoint = [&](int32_t source) -> int32_t
    {
        if (const auto it = pointMap.find(source); it != pointMap.end())
            return it->second;
        const ScPoint* p = Point(source);
        if (!p)
            return 0;
        const int32_t id = target->AddPoint(At(p), 1.0);
        if (id <= 0)
            return 0;
        target->Point(id)->CopyFlags(p);
        pointMap.emplace(source, id);
        return id;
    };
    for (const int32_t tid : *set)
    {
        ScTriangle* t = Triangle(tid);
        if (!t)
            continue;
        if (byColor ? t->color != color : (activeOnly && t->active != 1))
            continue;
        int32_t mapped[3] = {0, 0, 0};
        for (int k = 1; k <= 3; ++k)
        {
            const ScTinEdge* e = t->GetEdge(this, k);
            if (!e)
                continue;
            if (const auto it = edgeMap.find(e->id); it != edgeMap.end() && it->second != 0)
            {
                mapped[k - 1] = it->second;
                continue;
            }
            const int32_t p1 = mapPoint(e->point1);
            const int32_t p2 = mapPoint(e->point2);
            if (p1 <= 0 || p2 <= 0)
                continue;
            const int32_t id = target->AddEdge(p1, p2);
            if (ScTinEdge* copy = target->Edge(id))
            {
                copy->CopyAttributes(e);
                edgeMap[e->id] = id;
                mapped[k - 1] = id;
            }
        }
        if (const int32_t id = target->AddTriangle(mapped[0], mapped[1], mapped[2], 0, 1))
            if (ScTriangle* copy = target->Triangle(id))
                copy->CopyAttributes(t);
    }
    target->BuildGuideTin(100, 0, 0, 0);
    target->EnsureOutline(nullptr);
    made.release();
    return target;
}

bool ScTIN::CheckPointFan(int32_t point, ScValueArray& badTriangles, ScValueArray& overlapEdges,
                          bool repairOverlaps, bool fillGaps)
{
    const ScPoint* P = Point(point);
    if (!P)
        return true;
    // Edges by direction angle; of edges at one angle the last listed stays.
    struct Spoke
    {
        double angle;
        int32_t edge;
        double length;
    };
    std::vector<Spoke> fan;
    for (int32_t i = P->connections.Next(0); i > 0; i = P->connections.Next(i))
    {
        const ScTinEdge* e = Edge(static_cast<int32_t>(P->connections.Get(i)));
        if (!e || !(fillGaps || e->leftTriangle != 0 || e->rightTriangle != 0))
            continue;
        const ScPoint* X = Point(e->OtherEnd(point));
        if (!X)
            continue;
        fan.push_back({PlaneDirectionAngle(At(P), At(X)), e->id, Distance2DPoints(At(P), At(X))});
    }
    std::stable_sort(fan.begin(), fan.end(),
                     [](const Spoke& a, const Spoke& b) { return a.angle < b.angle; });
    std::vector<Spoke> unique;
    for (const Spoke& s : fan)
        if (!unique.empty() && unique.back().angle == s.angle)
            unique.back() = s;
        else
            unique.push_back(s);
    fan.swap(unique);
    if (fan.size() < 2)
        return true;
    const auto lengthOf = [&fan](int32_t edge)
    {
        for (const Spoke& s : fan)
            if (s.edge == edge)
                return s.length;
        return 0.0;
    };
    ScValueArray seen(8);
    bool consistent = true;
    const auto sharedTriangle = [](const ScTinEdge& f, const ScTinEdge& e) -> int32_t
    {
        for (const int32_t a : {f.leftTriangle, f.rightTriangle})
            if (a != 0 &&
                (std::abs(a) == std::abs(e.leftTriangle) || std::abs(a) == std::abs(e.rightTriangle)))
                return std::abs(a);
        return 0;
    };
    // Handles the neighbouring edges F and E; answers false when E was removed
    // (F then stays the previous edge).
    const auto pair = [&](double angleF, int32_t f, double angleE, int32_t en, bool closing) -> bool
    {
        ScTinEdge* F = Edge(f);
        ScTinEdge* E = Edge(en);
        if (!F || !E)
            return E != nullptr;
        const int32_t x = F->OtherEnd(point);
        const int32_t y = E->OtherEnd(point);
        bool broken = false;
        if (const int32_t t = sharedTriangle(*F, *E))
        {
            if (seen.Find(t, 1) == 0)
                seen.Append(t);
        }
        else
        {
            const bool bare = (F->leftTriangle == 0 && F->rightTriangle == 0) ||
                              (E->leftTriangle == 0 && E->rightTriangle == 0);
            const bool open = (F->leftTriangle == 0 || F->rightTriangle == 0) &&
                              (E->leftTriangle == 0 || E->rightTriangle == 0);
            if (fillGaps && bare && open)
                if (const ScTinEdge* xy = Edge(FindEdge(x, y));
                    xy && (xy->leftTriangle == 0 || xy->rightTriangle == 0))
                    AddTriangle(f, xy->id, en, 0, 1);
            if (!bare && !open)
            {
                for (const int32_t ref : {F->rightTriangle, F->leftTriangle})
                    if (ref != 0 && seen.Find(std::abs(ref), 1) == 0 &&
                        badTriangles.Find(std::abs(ref), 1) == 0)
                        badTriangles.Append(std::abs(ref));
                consistent = false;
                broken = true;
            }
        }
        if (!broken && !closing)
            return true;
        double gap = std::fabs(angleE - angleF);
        if (closing)
            gap = std::min(gap, 2.0 * 3.141592653589793 - gap);
        if (!(gap < 1e-6))
            return true;
        const int32_t longer = lengthOf(f) > lengthOf(en) ? f : en;
        if (!repairOverlaps)
        {
            if (overlapEdges.Find(longer, 1) == 0)
                overlapEdges.Append(longer);
            return true;
        }
        RemoveEdge(longer);
        std::vector<int32_t> chain;
        if (!CollinearEdgeChain(x, y, chain))
            AddEdge(x, y);
        return longer != en;
    };
    size_t prev = 0;
    for (size_t k = 1; k < fan.size(); ++k)
        if (pair(fan[prev].angle, fan[prev].edge, fan[k].angle, fan[k].edge, false))
            prev = k;
    if (prev != 0)
        pair(fan[prev].angle, fan[prev].edge, fan[0].angle, fan[0].edge, true);
    return consistent;
}

} // namespace zyvant::surface
