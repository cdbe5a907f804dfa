#include "surface/JournalScope.h"
#include "surface/ScTIN.h"
#include "surface/SurfaceSupport.h"
#include "surface/Triangulator.h"

#include <cmath>
#include <cstdio>
#include <unordered_map>
#include <vector>

namespace zyvant::surface
{

namespace
{
constexpr const wchar_t* kNot3D = L"This TIN method is specific to non-3D TINs - line %d\n";
}

void ScTIN::RemoveFakePoints()
{
    if (!hasFakePoints)
        return;
    JournalScope scope(this, 1, 0);
    scope.SetName("removing_fake_points");
    for (int32_t id = 1; id <= points->count; ++id)
        if (const ScPoint* p = Point(id); p && (p->mark & 2))
            RemovePoint(id);
    hasFakePoints = 0;
}

int ScTIN::Triangulate(int breaklines, int /*keepFrame*/, int allHard, int /*insertOption*/,
                       int /*breaklineOption*/)
{
    if (IsTrue3D())
    {
        SurfaceLogMessage(kNot3D, __LINE__);
        return 0;
    }
    {
        JournalScope hardEdges(this, 0, 0);
        hardEdges.SetName("hard_edges");
        for (int32_t id = 1; id <= edges->count; ++id)
            if (ScTinEdge* e = Edge(id))
            {
                e->cell = 0;
                if (allHard)
                    SetEdgeHard(e);
            }
    }
    if (TriangleCount() > 0 && !quiet)
        SurfaceLogMessage(L"\nWarning: triangulate called on a non-empty triangulation!");
    JournalScope scope(this, 1, 0);
    scope.SetName("triangulate");
    const int32_t pointCount = PointCount();
    if (pointCount < 2)
        return 0;
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool first = true;
    for (int32_t id = 1; id <= points->count; ++id)
        if (ScPoint* p = Point(id))
        {
            p->mark = 0;
            if (!std::isfinite(p->x) || !std::isfinite(p->y))
                continue;
            if (first)
            {
                minX = maxX = p->x;
                minY = maxY = p->y;
                first = false;
            }
            minX = std::min(minX, p->x);
            maxX = std::max(maxX, p->x);
            minY = std::min(minY, p->y);
            maxY = std::max(maxY, p->y);
        }
    MeanSpacing();
    if (maxX - minX < 1e-6 || maxY - minY < 1e-6)
    {
        if (!quiet)
        {
            if (progress)
                progress(L"The data can not be triagulated");
            SurfaceLogMessage(L"\r%ls", L"The data can not be triagulated");
        }
        return 0;
    }
    failedBreaklines = 0;
    crossingBreaklines = 0;
    if (!quiet)
        SurfaceLogMessage(L"\n%ls...", L"Inserting points");

    // The plane triangulation works on its own point records; each maps back
    // to the surface point it came from, and points it adds (breaklines split
    // where they cross) become new surface points.
    Triangulator tr;
    tr.quiet = 1;
    // Points lying on a breakline split it, so that the line runs through them.
    tr.findPointsOnBreaklines = 1;
    std::unordered_map<const TriangulatorPoint*, int32_t> idOf;
    std::vector<TriangulatorPoint*> recordOf(static_cast<size_t>(points->count) + 1, nullptr);
    for (int32_t id = 1; id <= points->count; ++id)
        if (const ScPoint* p = Point(id))
            if (TriangulatorPoint* t = tr.LoadPoint(p->x, p->y, p->z))
            {
                recordOf[static_cast<size_t>(id)] = t;
                idOf.emplace(t, id);
            }
    int hardCount = 0;
    if (breaklines == 1)
        for (int32_t id = 1; id <= edges->count; ++id)
        {
            const ScTinEdge* e = Edge(id);
            if (!e || !e->IsHard() || (e->code & 0x20))
                continue;
            TriangulatorPoint* a = recordOf[static_cast<size_t>(e->point1)];
            TriangulatorPoint* b = recordOf[static_cast<size_t>(e->point2)];
            if (a && b && a != b && tr.AddBreakline(a, b))
                ++hardCount;
        }
    tr.Triangulate();

    auto surfaceId = [&](const TriangulatorPoint* p) -> int32_t
    {
        const auto it = idOf.find(p);
        if (it != idOf.end())
            return it->second;
        const int32_t id = AddPoint({p->x, p->y, p->z});
        if (id > 0)
            idOf.emplace(p, id);
        return id;
    };
    bool failed = false;
    for (const TriangulatorTriangle* t = tr.Triangles(); t && !failed; t = t->next)
    {
        const TriangulatorPoint* c[3] = {t->corner[0], t->corner[1], t->corner[2]};
        if (tr.IsFrameCorner(c[0]) || tr.IsFrameCorner(c[1]) || tr.IsFrameCorner(c[2]))
            continue;
        int32_t ids[3];
        int32_t e[3];
        for (int k = 0; k < 3; ++k)
            if ((ids[k] = surfaceId(c[k])) <= 0)
                failed = true;
        if (failed)
            break;
        for (int k = 0; k < 3; ++k)
        {
            e[k] = AddEdge(ids[k], ids[(k + 1) % 3]);
            if (e[k] <= 0)
                failed = true;
            else if (breaklines == 1 && tr.AreBarrierLinked(c[k], c[(k + 1) % 3]))
                SetEdgeHard(Edge(e[k]));
        }
        if (failed || AddTriangle(e[0], e[1], e[2], 0, 1) == 0)
            failed = true;
    }
    // Edges that existed before and are no triangle side now were either
    // crossed (plain edges give way to the triangulation) or split into hard
    // pieces that carry the line on.
    if (!failed)
        for (int32_t id = 1; id <= edges->count; ++id)
            if (const ScTinEdge* e = Edge(id); e && e->leftTriangle == 0 && e->rightTriangle == 0)
                RemoveEdge(id);
    if (!quiet && progress)
    {
        wchar_t text[64];
        std::swprintf(text, 64, L"Inserted %ld points", static_cast<long>(pointCount));
        progress(text);
        if (hardCount > 0)
        {
            std::swprintf(text, 64, L"Inserted %d breakline segments", hardCount);
            progress(text);
        }
        if (tr.nonDelaunayCount > 0)
            SurfaceLogMessage(L"Warning: %d edges could not be made Delaunay\n", tr.nonDelaunayCount);
    }
    if (failed)
    {
        // Reported, not passed off as a finished surface.
        SurfaceLogMessage(L"ScTIN::Triangulate: out of memory, the triangulation is incomplete\n");
        return 0;
    }
    hasFakePoints = 0;
    CheckRepairTinyHeightTriangles();
    EnsureOutline(nullptr);
    triangulated = 1;
    return 1;
}

} // namespace zyvant::surface
