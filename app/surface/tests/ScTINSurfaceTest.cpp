// A surface made as a survey crew makes one: points, a breakline and a
// boundary; saved in each file form, read back, and its elevations,
// contours and volume checked against figures computed apart from it.
#include "surface/ScTIN.h"
#include "surface/TinUtilities.h"

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

using namespace zyvant::surface;
namespace fs = std::filesystem;

namespace
{

// A boundary record of the plan corners given, in a chain after next.
ScBoundary* Ring(int32_t kind, std::initializer_list<ScXYZ> corners, ScBoundary* next = nullptr)
{
    ScVertex* head = nullptr;
    for (const ScXYZ& c : corners)
        head = AppendVertex(&c, head);
    ScBoundary* record = NewBoundary(head, kind);
    FreeTinNodeList(head);
    record->next = next;
    return record;
}

// A plane, so that elevations, contours and volumes have exact values.
double Ground(double x, double y)
{
    return 20.0 + 0.3 * x + 0.1 * y;
}

double PlanArea(ScTIN& tin, bool activeOnly)
{
    double a = 0.0;
    for (int32_t id = 1; id <= tin.faces.count; ++id)
    {
        ScTriangle* t = tin.Triangle(id);
        if (!t || (activeOnly && t->active != 1) || !t->ResolveCorners(&tin))
            continue;
        const ScPoint &p = *t->corner1, &q = *t->corner2, &r = *t->corner3;
        a += 0.5 * std::fabs((q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x));
    }
    return a;
}

} // namespace

TEST(ScTINSurface, BoundariesSetTheActiveFlags)
{
    ScTIN tin;
    tin.quiet = 1;
    for (int i = 0; i <= 10; ++i)
        for (int j = 0; j <= 10; ++j)
            tin.AddPoint({i * 10.0 + 0.01 * j, j * 10.0 + 0.013 * i, Ground(i * 10.0, j * 10.0)});
    ASSERT_EQ(tin.Triangulate(1, 0, 0, 0, 0), 1);
    ScBoundary* chain = Ring(0, {{-1, -1, 0}, {60.5, -1, 0}, {60.5, 60.5, 0}, {-1, 60.5, 0}},
                             Ring(1, {{20.5, 20.5, 0}, {40.5, 20.5, 0}, {40.5, 40.5, 0}, {20.5, 40.5, 0}}));
    tin.ApplyBoundaries(chain, 0);
    EXPECT_EQ(tin.Point(tin.FindPointAt({10.0 + 0.01, 10.0 + 0.013, 0}))->active, 1);
    EXPECT_EQ(tin.Point(tin.FindPointAt({30.0 + 0.03, 30.0 + 0.039, 0}))->active, 0); // in the hole
    EXPECT_EQ(tin.Point(tin.FindPointAt({80.0 + 0.02, 20.0 + 0.104, 0}))->active, 0); // outside
    // 36 cells inside the outer boundary less the 4 of the hole.
    EXPECT_NEAR(PlanArea(tin, true), 32 * 100.0, 10.0);
    // With parity the hole is an exclusion that no longer counts.
    tin.ApplyBoundaries(chain, 1);
    EXPECT_NEAR(PlanArea(tin, true), 36 * 100.0, 10.0);
    FreeBoundaryList(&chain);
    tin.ApplyBoundaries(nullptr, 0);
    EXPECT_NEAR(PlanArea(tin, true), PlanArea(tin, false), 1e-6);
}

TEST(ScTINSurface, BuiltSavedReadBackAndMeasured)
{
    // Scattered points on the plane, a breakline across them and a boundary
    // that keeps a square of 60 x 60 m.
    ScTIN tin;
    tin.quiet = 1;
    for (int k = 0; k < 400; ++k)
    {
        const double x = std::fmod(k * 37.17, 100.0);
        const double y = std::fmod(k * 61.31 + k * k * 0.013, 100.0);
        tin.AddPoint({x, y, Ground(x, y)});
    }
    for (const auto& corner : {ScXYZ{0, 0, 0}, ScXYZ{100, 0, 0}, ScXYZ{100, 100, 0}, ScXYZ{0, 100, 0}})
        tin.AddPoint({corner.x, corner.y, Ground(corner.x, corner.y)});
    const int32_t a = tin.AddPoint({5, 50, Ground(5, 50)});
    const int32_t b = tin.AddPoint({95, 55, Ground(95, 55)});
    tin.SetEdgeHard(tin.Edge(tin.AddEdge(a, b)));
    ASSERT_EQ(tin.Triangulate(1, 0, 0, 0, 0), 1);
    // The breakline is a chain of hard edges from a to b.
    int hard = 0;
    for (int32_t id = 1; id <= tin.edges->count; ++id)
        if (const ScTinEdge* e = tin.Edge(id); e && e->IsHard())
            ++hard;
    EXPECT_GE(hard, 1);
    // The triangles cover the whole square, thin ones along its sides included.
    EXPECT_NEAR(PlanArea(tin, false), 100.0 * 100.0, 1e-6);

    ScBoundary* keep = Ring(0, {{20, 20, 0}, {80, 20, 0}, {80, 80, 0}, {20, 80, 0}});
    tin.ApplyBoundaries(keep, 0);
    FreeBoundaryList(&keep);

    const fs::path dir = fs::temp_directory_path() / ("zyvant_surface_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::vector<std::unique_ptr<ScTIN>> copies;
    for (const auto& [name, format] :
         std::map<std::string, int>{{"s.flt", 0}, {"t.tin", 1}, {"c.tin", 2}, {"e.tin", 3}})
    {
        const std::string path = (dir / name).string();
        ASSERT_EQ(tin.SaveFiltered(path, 1, 0, 0, 0, format), 1) << name;
        auto back = std::make_unique<ScTIN>();
        back->quiet = 1;
        ASSERT_EQ(back->Load(path, 0), 1) << name;
        if (format == 0)
        {
            // The fault file holds the edges of the kept triangles.
            EXPECT_GT(back->EdgeCount(), 0);
            continue;
        }
        // Only the triangles inside the boundary were written.
        int active = 0;
        for (int32_t id = 1; id <= tin.faces.count; ++id)
            if (const ScTriangle* t = tin.Triangle(id); t && t->active == 1)
                ++active;
        EXPECT_EQ(back->TriangleCount(), active) << name;
        EXPECT_NEAR(PlanArea(*back, false), PlanArea(tin, true), 1e-3) << name;
        copies.push_back(std::move(back));
    }
    fs::remove_all(dir);

    for (auto& copy : copies)
    {
        // Elevations: the plane itself inside the kept part, none far outside.
        for (const auto& p : {ScXYZ{40, 40, 0}, ScXYZ{55.5, 61.25, 0}, ScXYZ{33, 70, 0}})
            EXPECT_NEAR(copy->ElevationAtPoint(p), Ground(p.x, p.y), 1e-6);
        EXPECT_EQ(copy->ElevationAtPoint({5, 5, 0}), kNoElevation);

        // Contours of a plane are straight: length of the level's line across
        // the covered area, compared with the same level cut from the
        // triangles' plan outline is hard; instead every contour point lies
        // on the plane at its level.
        std::vector<int32_t> all;
        for (int32_t id = 1; id <= copy->faces.count; ++id)
            if (copy->Triangle(id))
                all.push_back(id);
        auto contours = TinUtilities::SimpleContour(*copy, all, 5.0, kNoValue, 1);
        ASSERT_NE(contours, nullptr);
        EXPECT_GT(contours->EdgeCount(), 0);
        for (int32_t id = 1; id <= contours->points->count; ++id)
            if (const ScPoint* p = contours->Point(id))
                EXPECT_NEAR(Ground(p->x, p->y), p->z, 1e-6);

        // Volume above level 25 by triangles, against the exact integral of
        // the plane over the same triangles (the plane lies above 28 wherever
        // the kept square is, so every triangle is wholly above the level);
        // and one level through the surface, where cut and fill must differ
        // by the same integral.
        double volume = 0.0, exact = 0.0, through40 = 0.0, exact40 = 0.0;
        for (const int32_t id : all)
        {
            volume += copy->TriangleVolumeAtLevel(id, 25.0).volumeAbove;
            const ScLevelVolume through = copy->TriangleVolumeAtLevel(id, 40.0);
            through40 += through.volumeAbove - through.volumeBelow;
            ScTriangle* t = copy->Triangle(id);
            t->ResolveCorners(copy.get());
            const ScPoint &p = *t->corner1, &q = *t->corner2, &r = *t->corner3;
            const double area = 0.5 * std::fabs((q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x));
            exact += area * (Ground((p.x + q.x + r.x) / 3, (p.y + q.y + r.y) / 3) - 25.0);
            exact40 += area * (Ground((p.x + q.x + r.x) / 3, (p.y + q.y + r.y) / 3) - 40.0);
        }
        EXPECT_NEAR(volume, exact, 1e-6 * exact);
        EXPECT_NEAR(through40, exact40, 1e-6 * exact);
    }
}
