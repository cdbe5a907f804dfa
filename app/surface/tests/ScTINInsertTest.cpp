// Incremental point insertion, the tiny-triangle repair and the guide surface.
#include "TinTestSupport.h"
#include "surface/ScTIN.h"

#include <cmath>
#include <gtest/gtest.h>
#include <set>

using namespace zyvant::surface;
using namespace zyvant::surface::tintest;

namespace
{
// Two triangles over (0,0) (10,0) (10,10) (0,10), diagonal (0,0)-(10,10).
void TwoTriangles(ScTIN& tin)
{
    tin.AddTriangleFromCoordinates({0, 0, 1}, {10, 0, 2}, {10, 10, 3}, 0);
    tin.AddTriangleFromCoordinates({0, 0, 1}, {10, 10, 3}, {0, 10, 4}, 0);
}
} // namespace

TEST(ScTINInsertPoint, SplitsTheTriangleOrTheEdgeItLiesOn)
{
    struct Case
    {
        const char* what;
        ScXYZ at;
        bool hardDiagonal;
        int32_t triangles; // after the insertion, without swaps
    };
    const Case cases[] = {
        {"inside a triangle", {7, 3, 0}, false, 4},
        {"on the shared edge", {5, 5, 0}, false, 4},
        {"on the shared hard edge", {4, 4, 0}, true, 4},
        {"on a boundary edge", {5, 0, 0}, false, 3},
    };
    for (const Case& c : cases)
    {
        ScTIN tin;
        TwoTriangles(tin);
        const int32_t a = tin.FindPointAt({0, 0, 0}), b = tin.FindPointAt({10, 10, 0});
        if (c.hardDiagonal)
            tin.SetEdgeHard(tin.Edge(tin.FindEdge(a, b)));
        const int32_t p = tin.AddPoint(c.at);
        ASSERT_TRUE(tin.InsertPoint(p, 1, 0, 0)) << c.what;
        EXPECT_EQ(tin.TriangleCount(), c.triangles) << c.what;
        EXPECT_TRUE(tin.Point(p)->mark & 0x04);
        ExpectConsistent(tin);
        if (c.hardDiagonal)
        {
            EXPECT_TRUE(tin.Edge(tin.FindEdge(a, p))->IsHard());
            EXPECT_TRUE(tin.Edge(tin.FindEdge(p, b))->IsHard());
        }
        // Inserted already: nothing changes.
        EXPECT_TRUE(tin.InsertPoint(p, 0, 0, 0));
        EXPECT_EQ(tin.TriangleCount(), c.triangles);
    }
    ScTIN tin;
    TwoTriangles(tin);
    EXPECT_FALSE(tin.InsertPoint(tin.AddPoint({20, 20, 0}), 0, 0, 0));
    EXPECT_FALSE(tin.InsertPoint(999, 0, 0, 0));
    // A corner already has triangles.
    EXPECT_TRUE(tin.InsertPoint(tin.FindPointAt({0, 0, 0}), 0, 0, 0));
    EXPECT_EQ(tin.TriangleCount(), 2);
}

// Points inserted one by one into a large frame with swap tests give the
// Delaunay triangulation: every triangle that remains once the frame is
// removed is one of Qhull's.
TEST(ScTINInsertPoint, IncrementalInsertionGivesTheQhullTriangles)
{
    const Reference ref = ReadReference();
    ScTIN tin;
    tin.quiet = 1;
    const ScXYZ frame[4] = {
        {509000, 6840000, 0}, {515000, 6840000, 0}, {515000, 6846000, 0}, {509000, 6846000, 0}};
    tin.AddTriangleFromCoordinates(frame[0], frame[1], frame[2], 0);
    tin.AddTriangleFromCoordinates(frame[0], frame[2], frame[3], 0);
    for (const ScXYZ& p : ref.points)
        ASSERT_TRUE(tin.InsertPoint(tin.AddPoint(p), 0, 0, 0));
    ExpectConsistent(tin);
    EXPECT_EQ(NonDelaunayEdges(tin), 0);
    for (const ScXYZ& f : frame)
        tin.RemovePoint(tin.FindPointAt(f));
    const std::set<std::array<int, 3>> expected(ref.triangles.begin(), ref.triangles.end());
    const auto got = TriangleSet(tin, ref.points);
    for (const auto& t : got)
        EXPECT_TRUE(expected.count(t)) << t[0] << " " << t[1] << " " << t[2];
    EXPECT_GT(got.size(), expected.size() * 95 / 100);
}

TEST(ScTINInsertPoint, InsertAllPointsSkipsInsertedOnes)
{
    ScTIN tin;
    tin.quiet = 1;
    TwoTriangles(tin);
    tin.AddPoint({3, 1, 0});
    tin.AddPoint({8, 6, 0});
    for (int32_t id = 1; id <= 4; ++id)
        tin.Point(id)->mark |= 0x04;
    EXPECT_EQ(tin.InsertAllPoints(0), 2);
    EXPECT_EQ(tin.TriangleCount(), 6);
    EXPECT_EQ(tin.InsertAllPoints(0), 0);
}

TEST(ScTINRepair, RepairsOffAndCleanSurfaces)
{
    ScTIN off;
    TwoTriangles(off);
    off.repairAllowed = 0;
    off.repairCounts[0] = 7;
    EXPECT_EQ(off.CheckRepairTinyHeightTriangles(), 0);
    EXPECT_EQ(off.repairCounts[0], 7);

    ScTIN clean;
    BuildSlopedGrid(clean);
    clean.needsRepair = 1;
    const int32_t loose = clean.AddEdge(clean.AddPoint({50, 50, 0}), clean.AddPoint({60, 50, 0}));
    EXPECT_EQ(clean.CheckRepairTinyHeightTriangles(), 0);
    for (const int32_t c : clean.repairCounts)
        EXPECT_EQ(c, 0);
    EXPECT_EQ(clean.needsRepair, 0);
    EXPECT_NE(clean.Edge(loose), nullptr) << "nothing is cleaned up on a sound surface";
    EXPECT_EQ(clean.TriangleCount(), 8);
}

TEST(ScTINRepair, SliverApexGoesIntoItsLongestSide)
{
    ScTIN tin;
    tin.AddTriangleFromCoordinates({0, 0, 0}, {5, -5, 0}, {10, 0, 0}, 0);
    tin.AddTriangleFromCoordinates({0, 0, 0}, {10, 0, 0}, {5, 5e-7, 0}, 0);
    const int32_t apex = tin.FindPointAt({5, 5e-7, 0});
    ScValueArray queue(4);
    tin.CheckTinyTriangle(2, queue, 1, 0, 5.0);
    EXPECT_EQ(tin.repairCounts[1], 1) << "counted as tiny-height";
    EXPECT_EQ(tin.TriangleCount(), 2) << "counting changes nothing";
    tin.CheckRepairTinyHeightTriangles();
    ExpectConsistent(tin);
    EXPECT_EQ(tin.TriangleCount(), 2);
    EXPECT_EQ(tin.PointCount(), 4) << "no point is lost";
    EXPECT_EQ(tin.FindEdge(tin.FindPointAt({0, 0, 0}), tin.FindPointAt({10, 0, 0})), 0);
    EXPECT_GT(tin.FindEdge(apex, tin.FindPointAt({5, -5, 0})), 0);
    // The repair leaves no edge without a triangle and no hole in the tables.
    for (int32_t id = 1; id <= tin.points->count; ++id)
        EXPECT_NE(tin.Point(id), nullptr) << "point " << id;
    for (int32_t id = 1; id <= tin.edges->count; ++id)
    {
        const ScTinEdge* e = tin.Edge(id);
        ASSERT_NE(e, nullptr) << "edge " << id;
        EXPECT_TRUE(e->leftTriangle != 0 || e->rightTriangle != 0) << "edge " << id;
    }
    for (int32_t id = 1; id <= tin.faces.count; ++id)
        EXPECT_NE(tin.Triangle(id), nullptr) << "triangle " << id;
    EXPECT_EQ(tin.EdgeCount(), 5);
}

TEST(ScTINRepair, ShortSidesAreCollapsedByTheTriangulation)
{
    // A grid with one extra point 3e-6 from an interior grid point: its
    // triangles have sides far below 5e-6 and the point merges away.
    ScTIN tin;
    tin.quiet = 1;
    for (int i = 0; i <= 4; ++i)
        for (int j = 0; j <= 4; ++j)
            tin.AddPoint({i * 10.0 + 0.01 * j, j * 10.0 + 0.013 * i, 100.0 + i});
    tin.AddPoint({20.0 + 0.02 + 3e-6, 20.0 + 0.026, 102.0});
    ASSERT_EQ(tin.PointCount(), 26);
    ASSERT_EQ(tin.Triangulate(0, 0, 0, 0, 0), 1);
    ExpectConsistent(tin);
    EXPECT_EQ(tin.PointCount(), 25);
    EXPECT_EQ(tin.TriangleCount(), 2 * 4 * 4);
    // The counters tell what the check found: tiny-side triangles only.
    EXPECT_EQ(tin.repairCounts[0], 0);
    EXPECT_EQ(tin.repairCounts[1], 0);
    EXPECT_GT(tin.repairCounts[2], 0);
    EXPECT_EQ(tin.repairCounts[3], 0);
    EXPECT_EQ(tin.CheckRepairTinyHeightTriangles(), 0);
    for (const int32_t c : tin.repairCounts)
        EXPECT_EQ(c, 0);
}

TEST(ScTINGuide, BuiltOnlyForManyPoints)
{
    ScTIN small;
    for (int i = 0; i < 50; ++i)
        for (int j = 0; j < 50; ++j)
            small.AddPoint({i * 1.0, j * 1.0 + 0.001 * i, 0});
    small.BuildGuideTin(50, 0, 0, 0);
    EXPECT_EQ(small.guideTin, nullptr);

    ScTIN big;
    for (int i = 0; i < 51; ++i)
        for (int j = 0; j < 51; ++j)
            big.AddPoint({i * 1.0, j * 1.0 + 0.001 * i, 0});
    big.BuildGuideTin(50, 0, 0, 0);
    ASSERT_NE(big.guideTin, nullptr);
    EXPECT_EQ(big.guideTin->PointCount(), 53);
    EXPECT_GT(big.guideTin->TriangleCount(), 0);
    const ScPoint* g = big.guideTin->Point(1);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->userData, big.Point(1));
    // Removing a source point unlinks its guide point.
    big.RemovePoint(1);
    EXPECT_EQ(g->userData, nullptr);
}

TEST(ScTINGuide, LocationStartsFromTheGuideSurface)
{
    ScTIN tin;
    tin.quiet = 1;
    for (int i = 0; i < 60; ++i)
        for (int j = 0; j < 60; ++j)
            tin.AddPoint({i * 1.0 + 0.001 * j, j * 1.0 + 0.0013 * i, double(i + j)});
    ASSERT_EQ(tin.Triangulate(0, 0, 0, 0, 0), 1);
    tin.BuildGuideTin(50, 0, 0, 0);
    ASSERT_NE(tin.guideTin, nullptr);
    tin.cache.Clear();
    // Positions far apart, each found through the guide: the elevations of
    // the plane z = x + y (to the grid's skew).
    for (const auto& [x, y] : {std::pair{3.3, 55.2}, std::pair{57.1, 2.4}, std::pair{30.5, 30.5}})
        EXPECT_NEAR(tin.ElevationAtPoint({x, y, 0}), x + y, 0.2) << x << " " << y;
    EXPECT_EQ(tin.ElevationAtPoint({100, 100, 0}), kNoElevation);
}

// Degenerate input gives a refusal, never a crash.
TEST(ScTINInsertPoint, DegenerateInputIsRefused)
{
    ScTIN tin;
    tin.quiet = 1;
    BuildSlopedGrid(tin);
    const double nan = std::nan("");
    const int32_t bad = tin.AddPoint({nan, 5, 0});
    if (bad > 0)
        EXPECT_FALSE(tin.InsertPoint(bad, 0, 0, 0));
    ScXYZ out;
    EXPECT_EQ(tin.IntersectLine({nan, 0, 0}, {5, 5, 0}, out), 0);
    // Collinear points and a zero-length or repeated breakline.
    ScTIN line;
    line.quiet = 1;
    for (int i = 0; i < 5; ++i)
        line.AddPoint({i * 1.0, i * 2.0, 0});
    line.Triangulate(1, 0, 1, 0, 0);
    EXPECT_EQ(line.TriangleCount(), 0);
    const int32_t a = tin.FindPointAt({0, 0, 0});
    EXPECT_EQ(tin.AddEdge(a, a), -1);
    EXPECT_EQ(tin.EmbedBreakline(9999, 0, 0, 0, 0), -3);
    ScValueArray queue(4);
    EXPECT_EQ(tin.CheckTinyTriangle(9999, queue, 0, 0, 5.0), 0);
    EXPECT_EQ(tin.MergePoints(a, 9999), 0);
    EXPECT_EQ(tin.SplitEdgeAt(9999, a), 0);
    EXPECT_EQ(tin.FlipEdge(9999, 1), 0);
    ExpectConsistent(tin);
}
