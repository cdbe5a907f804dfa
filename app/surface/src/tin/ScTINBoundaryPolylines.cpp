#include "surface/JournalScope.h"
#include "surface/ScTIN.h"
#include "surface/SurfaceSupport.h"

#include <cmath>
#include <memory>
#include <vector>

namespace zyvant::surface
{

namespace
{
constexpr uint8_t kSkipEmbedding = 0x20;
constexpr uint8_t kFramePoint = 0x02;

bool HasElevation(double z)
{
    return std::fabs(z - kNoElevation) > 1e-6;
}
} // namespace

int ScTIN::EmbedPolylines(ScBoundary* polylines, int32_t firstEdge, int drape)
{
    JournalScope scope(this, 0, 0);
    scope.SetName("embed_polylines");
    if (!polylines)
        return 0;
    AnalyzeStructure(0);
    EnsureOutline(nullptr);
    for (int32_t id = 1; id <= edges->count; ++id)
        SetEdgeMarked(Edge(id));
    const int32_t before = points->count;

    // The point at a position, or a new one when it lies on the surface.
    const auto pointAt = [&](ScVertex* v, bool takeElevation) -> int32_t
    {
        const ScXYZ at = v->Position();
        if (const int32_t id = FindPointAt(at))
            return id;
        const int32_t t = LocateTriangle(at, 1);
        if (t <= 0)
            return 0;
        if (takeElevation)
            v->z = ElevationInTriangle(t, at);
        return AddPoint(v->Position(), 1.0);
    };

    const int32_t count = CountPolylineRecords(polylines);
    if (!quiet && progress)
        progress(L"Intersecting inclusion polylines ...");
    int32_t index = 0;
    for (ScBoundary* r = polylines; r; r = r->next, ++index)
    {
        if (!quiet && count > 0)
            ScProgressPercent(100.0 * index / count);
        if (!r->head)
            continue;
        if (drape)
            for (ScVertex* v = r->head; v; v = v->next)
                if (const int32_t t = LocateTriangle(v->Position(), 1); t > 0)
                    v->z = ElevationInTriangle(t, v->Position());
        if (EnclosesSurface(r->head))
        {
            for (ScVertex* v = r->head; v; v = v->next)
                if (const int32_t id = pointAt(v, true); id > 0)
                    InsertPoint(id, 0, 0, 1);
            continue;
        }
        ScVertex* profile = ProfileAlongPolyline(r->head, 0, 1);
        int32_t P = 0;
        ScXYZ previous;
        for (ScVertex* v = profile; v; v = v->next)
        {
            const int32_t Q = HasElevation(v->z) ? pointAt(v, false) : 0;
            if (P > 0 && Q > 0 && P != Q)
            {
                std::vector<int32_t> chain;
                if (CollinearEdgeChain(P, Q, chain))
                {
                    for (const int32_t id : chain)
                        SetEdgeHard(Edge(id));
                }
                else
                {
                    const ScXYZ mid{(previous.x + v->x) / 2, (previous.y + v->y) / 2,
                                    (previous.z + v->z) / 2};
                    if (LocateTriangle(mid, 1) > 0)
                        SetEdgeHard(Edge(AddEdge(P, Q)));
                }
            }
            P = Q;
            previous = v->Position();
        }
        FreeTinNodeList(profile);
    }
    if (!quiet)
    {
        ScResetProgress();
        if (progress)
            progress(L"Inserting intersection points ...");
    }

    const int32_t after = points->count;
    for (int32_t id = before + 1; id <= after; ++id)
    {
        if (!quiet && (id - before) % 100 == 0)
            ScProgressPercent(100.0 * (id - before) / (after - before));
        if (!Point(id))
            continue;
        InsertPoint(id, 0, 0, 1);
        EmbedBreaklinesAtPoint(id, 0, 1, 1);
        if ((id - before) % 10000 == 0)
            BuildGuideTin(50, 1, 1, 0);
    }
    if (!quiet)
        ScResetProgress();
    for (int32_t id = firstEdge > 0 ? firstEdge : 1; id <= edges->count; ++id)
        if (const ScTinEdge* e = Edge(id); e && e->IsHard() && !(e->code & kSkipEmbedding))
            EmbedBreakline(id, 0, 1, 0, 1);
    for (int32_t id = before + 1; id <= after; ++id)
        if (Point(id))
            CheckSwapsAtNode(id, 1);
    for (int32_t id = 1; id <= edges->count; ++id)
        ClearEdgeMarked(Edge(id));
    return 1;
}

int ScTIN::AddBoundaryPolylines(ScBoundary* boundaries, int32_t firstEdge, int boundaryMode, int mode,
                                const std::string& surfacePath, int keepColors)
{
    std::unique_ptr<ScTIN> snapshot;
    if (keepColors)
        snapshot.reset(ExtractTriangles(0, 0, 0, nullptr, nullptr));
    if (mode != 0)
    {
        AnalyzeStructure(0);
        EnsureOutline(nullptr);
        std::unique_ptr<ScTIN> companion;
        bool companionTried = false;
        for (ScBoundary* r = boundaries; r; r = r->next)
            for (const ScVertex* v = r->head; v; v = v->next)
            {
                const ScXYZ at = v->Position();
                const int32_t T = LocateTriangle(at, 0);
                bool outside = T <= 0;
                if (ScTriangle* t = T > 0 ? Triangle(T) : nullptr; t && t->ResolveCorners(this))
                    for (const ScPoint* c : {t->corner1, t->corner2, t->corner3})
                        outside = outside || (c && (c->mark & kFramePoint));
                if (outside)
                {
                    bool near = false;
                    for (int32_t id = 1; id <= points->count && !near; ++id)
                        if (const ScPoint* p = Point(id))
                            near = std::hypot(p->x - at.x, p->y - at.y) <= 1e-4;
                    if (near)
                        continue;
                }
                const int32_t id = AddPoint(at, 1.0);
                if (id <= 0)
                    continue;
                InsertPoint(id, 0, 0, 0);
                ScPoint* point = Point(id);
                if (!point)
                    continue;
                if (mode == 2 && !companionTried)
                {
                    companionTried = true;
                    if (surfacePath.size() > 6)
                    {
                        companion = std::make_unique<ScTIN>(false);
                        companion->quiet = 1;
                        if (companion->Load(surfacePath.substr(0, surfacePath.size() - 2) + "ex", 0))
                            companion->AnalyzeStructure(-1);
                        else
                            companion.reset();
                    }
                    if (!companion)
                        mode = 1;
                }
                if (companion)
                {
                    const ScXYZ p{point->x, point->y, point->z};
                    if (const int32_t ct = companion->LocateTriangle(p, 1); ct > 0)
                    {
                        SetMissingElevation(point, companion->ElevationInTriangle(ct, p));
                        continue;
                    }
                }
                // Inverse-distance weights of the neighbours across the
                // point's edges.
                double weight = 0.0, sum = 0.0;
                for (int32_t i = point->connections.Next(0); i > 0; i = point->connections.Next(i))
                {
                    const ScTinEdge* e = Edge(static_cast<int32_t>(point->connections.Get(i)));
                    if (!e)
                        continue;
                    const ScPoint* other = Point(e->point1 == id ? e->point2 : e->point1);
                    if (!other || (other->mark & kFramePoint))
                        continue;
                    const double d2 = (other->x - point->x) * (other->x - point->x) +
                                      (other->y - point->y) * (other->y - point->y);
                    if (d2 <= 0)
                        continue;
                    weight += 1 / d2;
                    sum += other->z / d2;
                }
                if (weight == 0)
                    point->mark = 2;
                else
                    SetMissingElevation(point, sum / weight);
            }
        RemoveFakePoints();
    }
    if (progress)
        progress(L"Adding inclusion/exclusion polylines...");
    EmbedPolylines(boundaries, firstEdge, 0);
    ApplyBoundaries(boundaries, boundaryMode);
    if (snapshot)
        for (int32_t id = 1; id <= faces.count; ++id)
            if (ScTriangle* t = Triangle(id); t && t->ResolveCorners(this))
            {
                const ScXYZ centroid{(t->corner1->x + t->corner2->x + t->corner3->x) / 3,
                                     (t->corner1->y + t->corner2->y + t->corner3->y) / 3,
                                     (t->corner1->z + t->corner2->z + t->corner3->z) / 3};
                const int32_t under = snapshot->LocateTriangle(centroid, 0);
                if (const ScTriangle* old = under > 0 ? snapshot->Triangle(under) : nullptr)
                    t->color = old->color;
            }
    return 1;
}

std::unique_ptr<ScTIN> ScTIN::Copy(ScBoundary* boundaries, int32_t firstEdge, int boundaryMode)
{
    if (progress)
        progress(L"Creating a copy of TIN...");
    std::unique_ptr<ScTIN> copy = CloneEdgeNetwork();
    copy->quiet = quiet;
    // The first breakline is found in the copy through its end points.
    int32_t mapped = 0;
    const ScTinEdge* e = firstEdge ? Edge(firstEdge) : nullptr;
    const ScPoint* a = e ? Point(e->point1) : nullptr;
    const ScPoint* b = e ? Point(e->point2) : nullptr;
    if (a && b)
        mapped =
            copy->FindEdge(copy->AddPoint({a->x, a->y, a->z}, 1.0), copy->AddPoint({b->x, b->y, b->z}, 1.0));
    else if (firstEdge != 0 && firstEdge == LastEdgeId())
        mapped = copy->LastEdgeId();
    copy->AddBoundaryPolylines(boundaries, mapped, boundaryMode, 0, std::string(), 0);
    return copy;
}

} // namespace zyvant::surface
