#include "surface/ScTIN.h"

#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>

using namespace zyvant::surface;

namespace
{

// Points of an n x n lattice (10 apart) joined by the cell sides and one
// diagonal per cell, no triangles.
void EdgeLattice(ScTIN& tin, int n)
{
    tin.quiet = 1;
    auto id = [&](int i, int j) { return tin.FindPointAt({i * 10.0, j * 10.0, 0}); };
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            tin.AddPoint({i * 10.0, j * 10.0, i + 2.0 * j});
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
        {
            if (i + 1 < n)
                tin.AddEdge(id(i, j), id(i + 1, j));
            if (j + 1 < n)
                tin.AddEdge(id(i, j), id(i, j + 1));
            if (i + 1 < n && j + 1 < n)
                tin.AddEdge(id(i, j), id(i + 1, j + 1));
        }
}

double PlanArea(ScTIN& tin)
{
    double sum = 0.0;
    for (int32_t id = 1; id <= tin.faces.count; ++id)
        if (ScTriangle* t = tin.Triangle(id); t && t->ResolveCorners(&tin))
            sum += std::fabs((t->corner2->x - t->corner1->x) * (t->corner3->y - t->corner1->y) -
                             (t->corner3->x - t->corner1->x) * (t->corner2->y - t->corner1->y)) /
                   2;
    return sum;
}

} // namespace

TEST(ScTINStructure, EdgeNetworkBecomesTriangles)
{
    ScTIN tin;
    EdgeLattice(tin, 5);
    const int32_t edges = tin.EdgeCount();
    tin.AnalyzeStructure(0);
    EXPECT_EQ(tin.TriangleCount(), 32);
    EXPECT_EQ(tin.EdgeCount(), edges);
    EXPECT_NEAR(PlanArea(tin), 1600.0, 1e-9);
    // The traced loops became the outline.
    ASSERT_NE(tin.outline, nullptr);
    EXPECT_NEAR(tin.ElevationAtPoint({15, 25, 0}), 1.5 + 5.0, 1e-9);
    // Running it again adds nothing.
    tin.AnalyzeStructure(0);
    EXPECT_EQ(tin.TriangleCount(), 32);
}

TEST(ScTINStructure, HolesFilledOnlyWhenAsked)
{
    for (const int mode : {0, 1})
    {
        ScTIN tin;
        tin.quiet = 1;
        ScVertex* ring = nullptr;
        for (int k = 0; k <= 6; ++k)
        {
            const double a = M_PI / 3 * (k % 6);
            const ScXYZ p{50 + 40 * std::cos(a), 50 + 40 * std::sin(a), 10.0};
            ring = AppendVertex(&p, ring);
        }
        tin.AddPolyline(ring, 1, 1, 0, 0);
        FreeTinNodeList(ring);
        ASSERT_EQ(tin.EdgeCount(), 6);
        tin.AnalyzeStructure(mode);
        if (mode == 0)
        {
            EXPECT_EQ(tin.TriangleCount(), 0);
            EXPECT_EQ(tin.EdgeCount(), 6);
        }
        else
        {
            EXPECT_EQ(tin.TriangleCount(), 4);
            EXPECT_NEAR(PlanArea(tin), 1.5 * std::sqrt(3.0) * 40 * 40, 1e-6);
        }
    }
}

TEST(ScTINStructure, AnIslandInsideAHoleStaysOpen)
{
    // A square ring with a small square ring inside: filling covers the
    // band between them, not the island's inside.
    ScTIN tin;
    tin.quiet = 1;
    auto square = [&](double a, double b)
    {
        ScVertex* ring = nullptr;
        for (const ScXYZ& p : {ScXYZ{a, a, 0}, ScXYZ{b, a, 0}, ScXYZ{b, b, 0}, ScXYZ{a, b, 0}})
            ring = AppendVertex(&p, ring);
        tin.AddPolyline(ring, 1, 1, 0, 0);
        FreeTinNodeList(ring);
    };
    square(0, 100);
    square(40, 60);
    tin.fillHoles = 1;
    tin.AnalyzeStructure(0);
    EXPECT_NEAR(PlanArea(tin), 100.0 * 100.0 - 20.0 * 20.0, 1e-6);
    EXPECT_EQ(tin.ElevationAtPoint({50, 50, 0}), kNoElevation);
    EXPECT_NE(tin.ElevationAtPoint({20, 20, 0}), kNoElevation);
}

TEST(ScTINStructure, TextFileOfEdgesLoadsAsTriangles)
{
    // Two triangles' worth of points and edges and one dangling edge, no
    // triangle records.
    const std::string path = ::testing::TempDir() + "/edges_only.tin";
    {
        std::FILE* f = std::fopen(path.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs("#Korvane DTM\n"
                   "PNT,1,0,0,10\nPNT,2,10,0,11\nPNT,3,10,10,12\nPNT,4,0,10,11\nPNT,5,30,30,0\n"
                   "EDG,1,1,2,0\nEDG,2,2,3,0\nEDG,3,3,4,0\nEDG,4,4,1,0\nEDG,5,1,3,0\nEDG,6,3,5,0\n",
                   f);
        std::fclose(f);
    }
    ScTIN plain;
    plain.quiet = 1;
    ASSERT_EQ(plain.Load(path, 0), 1);
    EXPECT_EQ(plain.TriangleCount(), 0);
    EXPECT_EQ(plain.EdgeCount(), 6);

    ScTIN built;
    built.quiet = 1;
    ASSERT_EQ(built.Load(path, 1), 1);
    EXPECT_EQ(built.TriangleCount(), 2);
    EXPECT_EQ(built.EdgeCount(), 5);
    EXPECT_NEAR(built.ElevationAtPoint({5, 2, 0}), 10.0 + 0.1 * 5 + 0.1 * 2, 1e-9);
    std::remove(path.c_str());
}

TEST(ScTINStructure, HardEdgesAlongPolylinesAreCleared)
{
    ScTIN tin;
    tin.quiet = 1;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
        {
            const double x = i * 10.0, y = j * 10.0;
            tin.AddTriangleFromCoordinates({x, y, 0}, {x + 10, y, 0}, {x + 10, y + 10, 0}, 0);
            tin.AddTriangleFromCoordinates({x, y, 0}, {x + 10, y + 10, 0}, {x, y + 10, 0}, 0);
        }
    auto edge = [&](double x1, double y1, double x2, double y2) {
        return tin.Edge(tin.FindEdge(tin.FindPointAt({x1, y1, 0}), tin.FindPointAt({x2, y2, 0})));
    };
    for (int i = 0; i < 3; ++i)
        tin.SetEdgeHard(edge(i * 10.0, 10, i * 10.0 + 10, 10));
    tin.SetEdgeHard(edge(10, 20, 10, 30));
    tin.SetEdgeHard(edge(0, 0, 10, 0));

    ScVertex* line = nullptr;
    for (const ScXYZ& p : {ScXYZ{-5, 10, 0}, ScXYZ{35, 10, 0}})
        line = AppendVertex(&p, line);
    ScVertex* around = nullptr;
    for (const ScXYZ& p :
         {ScXYZ{-1, -1, 0}, ScXYZ{31, -1, 0}, ScXYZ{31, 31, 0}, ScXYZ{-1, 31, 0}, ScXYZ{-1, -1, 0}})
        around = AppendVertex(&p, around);
    ScBoundary* records = NewBoundary(line, 0);
    records->next = NewBoundary(around, 0);
    FreeTinNodeList(line);
    FreeTinNodeList(around);
    tin.ClearHardEdgesAlongPolylines(records, 0, 1);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(edge(i * 10.0, 10, i * 10.0 + 10, 10)->IsHard()) << i;
    EXPECT_TRUE(edge(10, 20, 10, 30)->IsHard());
    EXPECT_TRUE(edge(0, 0, 10, 0)->IsHard()); // the enclosing polyline is passed over
    EXPECT_EQ(tin.TriangleCount(), 18);
    FreeBoundaryList(&records);
}

TEST(ScTINStructure, BrokenFansAreRepairedWhenARepairIsDue)
{
    // A lattice of triangles and one more triangle lying over two of them.
    ScTIN tin;
    EdgeLattice(tin, 3);
    tin.AnalyzeStructure(0);
    ASSERT_EQ(tin.TriangleCount(), 8);
    const int32_t fold = tin.AddTriangleFromCoordinates({0, 0, 0}, {20, 0, 2}, {15, 5, 3}, 0);
    ASSERT_GT(fold, 0);
    ASSERT_GT(PlanArea(tin), 400.0);
    tin.needsRepair = 1;
    tin.AnalyzeStructure(0);
    // The triangles of the broken fans are gone: none lies over another.
    EXPECT_LE(PlanArea(tin), 400.0 + 1e-9);
    for (int32_t id = 1; id <= tin.points->count; ++id)
    {
        ScValueArray broken(4), overlaps(4);
        EXPECT_TRUE(tin.CheckPointFan(id, broken, overlaps, false, false)) << "point " << id;
    }
}
