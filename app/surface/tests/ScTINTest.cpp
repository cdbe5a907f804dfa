#include "surface/ScTIN.h"

#include "TinTestSupport.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace zyvant::surface;
using namespace zyvant::surface::tintest;

TEST(ScTIN, NewSurfaceIsEmptyAndPlan)
{
    ScTIN tin;
    EXPECT_EQ(tin.PointCount(), 0);
    EXPECT_EQ(tin.EdgeCount(), 0);
    EXPECT_EQ(tin.TriangleCount(), 0);
    EXPECT_DOUBLE_EQ(tin.tolerance, 1e-6);
    EXPECT_FALSE(tin.IsTrue3D());
    EXPECT_FALSE(tin.IsPoolExhausted());
    tin.SetTrue3D(true);
    EXPECT_TRUE(tin.IsTrue3D());
}

TEST(ScTIN, PointsAreHeldOncePerPlanPosition)
{
    ScTIN tin;
    const int32_t a = tin.AddPoint({100.0, 200.0, 0.0});
    ASSERT_GT(a, 0);
    // Within the tolerance in plan: the same point, and a stored point
    // without an elevation takes the first real one.
    EXPECT_EQ(tin.AddPoint({100.0 + 5e-7, 200.0, 12.5}), a);
    EXPECT_DOUBLE_EQ(tin.Point(a)->z, 12.5);
    EXPECT_EQ(tin.AddPoint({100.0, 200.0, 99.0}), a);
    EXPECT_DOUBLE_EQ(tin.Point(a)->z, 12.5);
    EXPECT_NE(tin.AddPoint({100.0 + 2e-6, 200.0, 1.0}), a);
    EXPECT_EQ(tin.FindPointAt({100.0, 200.0, 0.0}), a);
    EXPECT_EQ(tin.FindPointAt({101.0, 200.0, 0.0}), 0);

    // A true 3D surface keeps points one above the other apart.
    ScTIN solid(true);
    const int32_t low = solid.AddPoint({0.0, 0.0, 1.0});
    EXPECT_NE(solid.AddPoint({0.0, 0.0, 2.0}), low);
}

TEST(ScTIN, MovedPointIsFoundAtItsNewPosition)
{
    ScTIN tin;
    const int32_t a = tin.AddPoint({1.0, 1.0, 1.0});
    tin.MovePoint(a, {5.0, 6.0, 7.0});
    EXPECT_EQ(tin.FindPointAt({1.0, 1.0, 0.0}), 0);
    EXPECT_EQ(tin.FindPointAt({5.0, 6.0, 0.0}), a);

    const int32_t b = tin.AddPoint({9.0, 9.0, kNoElevation});
    tin.SetMissingElevationAt(b, 42.0);
    EXPECT_DOUBLE_EQ(tin.Point(b)->z, 42.0);
    tin.SetMissingElevationAt(b, 1.0); // has an elevation now: unchanged
    EXPECT_DOUBLE_EQ(tin.Point(b)->z, 42.0);
}

TEST(ScTIN, EdgesBetweenPointsAreFoundEitherWay)
{
    ScTIN tin;
    const int32_t a = tin.AddPoint({0.0, 0.0, 0.0});
    const int32_t b = tin.AddPoint({1.0, 0.0, 0.0});
    EXPECT_EQ(tin.AddEdge(a, a), -1);
    const int32_t e = tin.AddEdge(b, a);
    ASSERT_GT(e, 0);
    EXPECT_EQ(tin.AddEdge(a, b), e);
    EXPECT_EQ(tin.EdgeCount(), 1);
    EXPECT_EQ(tin.FindEdge(a, b), e);
    EXPECT_EQ(tin.AddEdge(a, 999), 0); // missing end point
    EXPECT_EQ(tin.LastEdgeId(), e);
}

TEST(ScTIN, TriangleFromCoordinatesInEitherTurn)
{
    ScTIN ccw, cw;
    const int32_t t1 = ccw.AddTriangleFromCoordinates({0, 0, 1}, {4, 0, 2}, {0, 3, 3}, 0);
    const int32_t t2 = cw.AddTriangleFromCoordinates({0, 0, 1}, {0, 3, 3}, {4, 0, 2}, 0);
    ASSERT_GT(t1, 0);
    ASSERT_GT(t2, 0);
    for (ScTIN* tin : {&ccw, &cw})
    {
        ScTriangle* t = tin->Triangle(1);
        ASSERT_TRUE(t->ResolveCorners(tin));
        // The corners turn counterclockwise in plan.
        const ScPoint &p = *t->corner1, &q = *t->corner2, &r = *t->corner3;
        EXPECT_GT((q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x), 0.0);
        ExpectConsistent(*tin);
        // The same triangle again is refused.
        EXPECT_EQ(tin->AddTriangleFromCoordinates({0, 0, 1}, {4, 0, 2}, {0, 3, 3}, 0), 0);
        EXPECT_EQ(tin->TriangleCount(), 1);
    }
}

TEST(ScTIN, AddTriangleAnswersTheTriangleThatHoldsTheEdges)
{
    ScTIN tin;
    const int32_t t = tin.AddTriangleFromCoordinates({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 0);
    ScTriangle* tri = tin.Triangle(t);
    const int32_t a = tri->edge1, b = tri->edge2, c = tri->edge3;
    // Same references (own sides taken by t) and the opposite ones (far sides
    // hold t): both answer t without making another.
    EXPECT_EQ(tin.AddTriangle(a, b, c, 0, 0), t);
    EXPECT_EQ(tin.AddTriangle(-a, -b, -c, 0, 0), t);
    EXPECT_EQ(tin.TriangleCount(), 1);
    EXPECT_EQ(tin.CheckTriangleEdges(a, b, c), t);
    EXPECT_EQ(tin.AddTriangle(a, b, 999, 0, 0), 0);
}

TEST(ScTIN, RemovingASharedEdgeRemovesBothTriangles)
{
    ScTIN tin;
    ASSERT_GT(tin.AddTriangleFromCoordinates({0, 0, 0}, {1, 0, 0}, {1, 1, 0}, 0), 0);
    ASSERT_GT(tin.AddTriangleFromCoordinates({0, 0, 0}, {1, 1, 0}, {0, 1, 0}, 0), 0);
    ExpectConsistent(tin);
    const int32_t diagonal = tin.FindEdge(tin.FindPointAt({0, 0, 0}), tin.FindPointAt({1, 1, 0}));
    ASSERT_GT(diagonal, 0);
    EXPECT_EQ(tin.TriangleEdgeBetween(1, 2), diagonal);
    int32_t n1 = -1, n2 = -1, n3 = -1;
    tin.TriangleNeighbours(1, n1, n2, n3);
    EXPECT_EQ(n1 + n2 + n3, 2); // one neighbour (2), two outside sides (0)

    EXPECT_NE(tin.RemoveEdge(diagonal), 0);
    EXPECT_EQ(tin.TriangleCount(), 0);
    EXPECT_EQ(tin.EdgeCount(), 4);
    for (int32_t id = 1; id <= tin.edges->count; ++id)
        if (const ScTinEdge* e = tin.Edge(id))
            EXPECT_TRUE(e->leftTriangle == 0 && e->rightTriangle == 0);
    EXPECT_EQ(tin.RemoveEdge(diagonal), 0);

    // A freed edge id is handed out again.
    const int32_t again = tin.AddEdge(tin.FindPointAt({0, 0, 0}), tin.FindPointAt({1, 1, 0}));
    EXPECT_EQ(again, diagonal);
}

TEST(ScTIN, RemovingAPointTakesItsEdgesAndTriangles)
{
    ScTIN tin;
    BuildSlopedGrid(tin);
    ASSERT_EQ(tin.TriangleCount(), 8);
    const int32_t centre = tin.FindPointAt({10, 10, 0});
    tin.RemovePoint(centre);
    EXPECT_EQ(tin.Point(centre), nullptr);
    EXPECT_EQ(tin.TriangleCount(), 2); // the two triangles not touching the centre
    ExpectConsistent(tin);

    // The edges of the removed triangles go with them; edges that had lost
    // their triangles before stay, without triangle references.
    const int32_t edgesBefore = tin.EdgeCount();
    tin.RemoveTrianglesByState(1, 0, 1);
    EXPECT_EQ(tin.TriangleCount(), 0);
    EXPECT_EQ(tin.EdgeCount(), edgesBefore - 6);
    ExpectConsistent(tin);
}

TEST(ScTIN, LocationCacheGrowsWithTheTriangles)
{
    ScTIN tin;
    EXPECT_EQ(tin.cache.growthLimit, 3);
    for (int i = 0; i < 10; ++i)
        ASSERT_GT(tin.AddTriangleFromCoordinates({i * 1.0, 0, 0}, {i + 1.0, 0, 0}, {i + 0.5, 1, 0}, 0), 0);
    EXPECT_EQ(tin.cache.growthLimit, 6);
}

TEST(ScTIN, CornerAngles)
{
    ScTIN tin;
    const int32_t a = tin.AddPoint({1, 0, 0});
    const int32_t b = tin.AddPoint({0, 0, 0});
    const int32_t c = tin.AddPoint({0, 1, 0});
    const int32_t d = tin.AddPoint({2, 0, 0});
    EXPECT_NEAR(tin.CornerAngle(a, b, c), 90.0, 1e-9);
    EXPECT_NEAR(tin.CornerAngle(c, b, a), 270.0, 1e-9);
    EXPECT_NEAR(tin.CornerAngle(a, b, d), 0.0, 1e-9);
    EXPECT_EQ(tin.CornerAngle(a, b, 999), 0.0);
}

TEST(ScTIN, FlatTriangleCutAndFill)
{
    ScTIN tin;
    const int32_t t = tin.AddTriangleFromCoordinates({0, 0, 5}, {5, 0, 5}, {0, 4, 5}, 0); // plan area 10
    struct Case
    {
        double level, volumeAbove, areaAbove, volumeBelow, areaBelow;
    };
    for (const Case& k : {Case{7, 0, 0, 20, 10}, Case{3, 20, 10, 0, 0}})
    {
        const ScLevelVolume v = tin.TriangleVolumeAtLevel(t, k.level);
        EXPECT_NEAR(v.volumeAbove, k.volumeAbove, 1e-9) << k.level;
        EXPECT_NEAR(v.areaAbove, k.areaAbove, 1e-9) << k.level;
        EXPECT_NEAR(v.volumeBelow, k.volumeBelow, 1e-9) << k.level;
        EXPECT_NEAR(v.areaBelow, k.areaBelow, 1e-9) << k.level;
    }
}

TEST(ScTIN, SlopedTriangleCutAndFillMatchFineIntegration)
{
    ScTIN tin;
    const ScXYZ A{0, 0, 1}, B{8, 1, 6}, C{2, 7, 3.5};
    const int32_t t = tin.AddTriangleFromCoordinates(A, B, C, 0);
    // Independent figure: split the triangle into n^2 small ones and sum the
    // height above / below the level at each small centroid times its area.
    const int n = 400;
    auto integrate = [&](double level, double& above, double& below, double& areaAbove)
    {
        above = below = areaAbove = 0.0;
        const double area = 0.5 * std::fabs((B.x - A.x) * (C.y - A.y) - (B.y - A.y) * (C.x - A.x)) / (n * n);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n - i; ++j)
                for (int up = 0; up < (j < n - i - 1 ? 2 : 1); ++up)
                {
                    const double u = (i + (up ? 2.0 : 1.0) / 3.0) / n;
                    const double v = (j + (up ? 2.0 : 1.0) / 3.0) / n;
                    const double z = A.z + u * (B.z - A.z) + v * (C.z - A.z);
                    if (z > level)
                    {
                        above += (z - level) * area;
                        areaAbove += area;
                    }
                    else
                        below += (level - z) * area;
                }
    };
    for (const double level : {0.0, 2.0, 3.5, 5.0, 7.0})
    {
        double above = 0, below = 0, areaAbove = 0;
        integrate(level, above, below, areaAbove);
        const ScLevelVolume v = tin.TriangleVolumeAtLevel(t, level);
        EXPECT_NEAR(v.volumeAbove, above, 2e-3 * (1 + above)) << level;
        EXPECT_NEAR(v.volumeBelow, below, 2e-3 * (1 + below)) << level;
        EXPECT_NEAR(v.areaAbove, areaAbove, 0.05) << level;
    }
}

TEST(ScTIN, ElevationsOnASlopedPlane)
{
    ScTIN tin;
    BuildSlopedGrid(tin);
    ExpectConsistent(tin);
    auto plane = [](double x, double y) { return 2.0 * x + 3.0 * y + 5.0; };
    const std::array<std::array<double, 2>, 6> inside{
        {{3, 4}, {17, 2}, {10, 10}, {19.5, 19.9}, {0, 0}, {20, 13}}};
    for (const auto& p : inside)
        EXPECT_NEAR(tin.ElevationAtPoint({p[0], p[1], 0}), plane(p[0], p[1]), 1e-9) << p[0] << " " << p[1];
    // A corner gives its own z exactly, also a hair beside it.
    EXPECT_EQ(tin.ElevationAtPoint({10 + 5e-7, 10, 0}), plane(10, 10));
    for (const auto& p : std::array<std::array<double, 2>, 3>{{{-1, 5}, {25, 25}, {10, 20.5}}})
        EXPECT_EQ(tin.ElevationAtPoint({p[0], p[1], 0}), kNoElevation);
    EXPECT_EQ(tin.ElevationInTriangle(999, {1, 1, 0}), kNoElevation);
}

TEST(ScTIN, ElevationOfAVerticalFace)
{
    ScTIN tin;
    // Three corners on one plan line: a face without plan area.
    const int32_t a = tin.AddPoint({0, 0, 0});
    const int32_t b = tin.AddPoint({10, 0, 10});
    const int32_t c = tin.AddPoint({4, 0, 20});
    const int32_t t = tin.AddTriangle(tin.AddEdge(a, b), tin.AddEdge(b, c), tin.AddEdge(c, a), 0, 0);
    ASSERT_GT(t, 0);
    // Off the sides: inverse-distance mean of the corners.
    const double d1 = std::hypot(5, 1), d2 = std::hypot(5, 1), d3 = std::hypot(1, 1);
    EXPECT_NEAR(tin.ElevationInTriangle(t, {5, 1, 0}),
                (0 / d1 + 10 / d2 + 20 / d3) / (1 / d1 + 1 / d2 + 1 / d3), 1e-9);
    // On a side: along that side.
    EXPECT_NEAR(tin.ElevationInTriangle(t, {2, 0, 0}), 2.0, 1e-9);
}

TEST(ScTIN, ElevationsMatchLinearInterpolationOfTheSameTriangles)
{
    // Triangles and points from delaunay_random.txt, elevations at random
    // positions from matplotlib's LinearTriInterpolator
    // (make_elevation_reference.py).
    std::ifstream in(std::string(ZYVANT_TEST_DATA) + "/delaunay_random.txt");
    ASSERT_TRUE(in);
    int n = 0;
    in >> n;
    std::vector<ScXYZ> pts(n);
    for (auto& p : pts)
        in >> p.x >> p.y >> p.z;
    int m = 0;
    in >> m;
    ScTIN tin;
    for (int i = 0; i < m; ++i)
    {
        int a, b, c;
        in >> a >> b >> c;
        ASSERT_GT(tin.AddTriangleFromCoordinates(pts[a], pts[b], pts[c], 0), 0);
    }
    ASSERT_EQ(tin.TriangleCount(), m);
    ASSERT_EQ(tin.PointCount(), n);
    ExpectConsistent(tin);

    std::ifstream ref(std::string(ZYVANT_TEST_DATA) + "/elevation_random.txt");
    ASSERT_TRUE(ref);
    int k = 0;
    ref >> k;
    int outside = 0;
    for (int i = 0; i < k; ++i)
    {
        std::string xs, ys, zs;
        ref >> xs >> ys >> zs;
        const double x = std::stod(xs), y = std::stod(ys);
        const double z = tin.ElevationAtPoint({x, y, 0});
        if (zs == "nan")
        {
            ++outside;
            EXPECT_EQ(z, kNoElevation) << x << " " << y;
        }
        else
            EXPECT_NEAR(z, std::stod(zs), 1e-6) << x << " " << y;
    }
    EXPECT_GT(outside, 0);
}

TEST(ScTIN, EdgeNetworkCopyKeepsHardEdgesAndNoTriangles)
{
    ScTIN tin;
    BuildSlopedGrid(tin);
    tin.SetEdgeHard(tin.Edge(1));
    tin.Edge(2)->code = 8;
    const auto copy = tin.CloneEdgeNetwork();
    EXPECT_EQ(copy->EdgeCount(), tin.EdgeCount());
    EXPECT_EQ(copy->PointCount(), tin.PointCount());
    EXPECT_EQ(copy->TriangleCount(), 0);
    int hard = 0, coded = 0;
    for (int32_t id = 1; id <= copy->edges->count; ++id)
        if (const ScTinEdge* e = copy->Edge(id))
        {
            hard += e->IsHard();
            coded += e->code == 8;
        }
    EXPECT_EQ(hard, 1);
    EXPECT_EQ(coded, 1);
}

TEST(ScTINTriangulate, ThreePointsGiveOneTriangleAndNoFrame)
{
    ScTIN tin;
    tin.AddPoint({0, 0, 1});
    tin.AddPoint({10, 0, 2});
    tin.AddPoint({5, 8.660254, 3});
    EXPECT_EQ(tin.Triangulate(1, 0, 1, 0, 0), 1);
    EXPECT_EQ(tin.TriangleCount(), 1);
    EXPECT_EQ(tin.PointCount(), 3);
    EXPECT_EQ(tin.EdgeCount(), 3);
    EXPECT_FALSE(tin.hasFakePoints);
    EXPECT_TRUE(tin.triangulated);
    ExpectConsistent(tin);
}

TEST(ScTINTriangulate, DataThatCannotBeTriangulatedIsRefused)
{
    std::vector<std::wstring> said;
    ScTIN line;
    line.progress = [&](const wchar_t* text) { said.emplace_back(text); };
    for (int i = 0; i < 5; ++i)
        line.AddPoint({100.0, i * 3.0, 1.0});
    EXPECT_EQ(line.Triangulate(1, 0, 1, 0, 0), 0);
    ASSERT_FALSE(said.empty());
    EXPECT_EQ(said.back(), L"The data can not be triagulated");
    EXPECT_EQ(line.TriangleCount(), 0);

    ScTIN single;
    single.AddPoint({1, 2, 3});
    EXPECT_EQ(single.Triangulate(1, 0, 1, 0, 0), 0);

    ScTIN solid(true);
    solid.AddPoint({0, 0, 0});
    solid.AddPoint({1, 0, 0});
    solid.AddPoint({0, 1, 0});
    EXPECT_EQ(solid.Triangulate(1, 0, 1, 0, 0), 0);
    EXPECT_EQ(solid.TriangleCount(), 0);
}

TEST(ScTINTriangulate, RandomPointsGiveTheQhullTriangles)
{
    const Reference ref = ReadReference();
    ScTIN tin;
    tin.quiet = 1;
    for (const ScXYZ& p : ref.points)
        tin.AddPoint(p);
    ASSERT_EQ(tin.Triangulate(1, 0, 1, 0, 0), 1);
    ExpectConsistent(tin);
    std::set<std::array<int, 3>> expected(ref.triangles.begin(), ref.triangles.end());
    const auto got = TriangleSet(tin, ref.points);
    for (const auto& t : got)
        EXPECT_TRUE(expected.count(t)) << "extra " << t[0] << " " << t[1] << " " << t[2];
    for (const auto& t : expected)
        EXPECT_TRUE(got.count(t)) << "missing " << t[0] << " " << t[1] << " " << t[2];
    EXPECT_EQ(got.size(), expected.size());
    EXPECT_EQ(NonDelaunayEdges(tin), 0);
}

TEST(ScTINTriangulate, HardEdgesBecomeTriangleSides)
{
    // A grid of points with two breaklines: one across the grid diagonally
    // and one a cell diagonal against the Delaunay choice.
    ScTIN tin;
    tin.quiet = 1;
    for (int i = 0; i <= 10; ++i)
        for (int j = 0; j <= 10; ++j)
            tin.AddPoint({i * 10.0 + 0.01 * j, j * 10.0 + 0.013 * i, 100.0 + i + 0.5 * j});
    const int32_t a = tin.FindPointAt({0.0, 0.0, 0});
    const int32_t b = tin.FindPointAt({100.1, 100.13, 0});
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    tin.SetEdgeHard(tin.Edge(tin.AddEdge(a, b)));
    const int32_t c = tin.FindPointAt({30.0 + 0.01 * 7, 70.0 + 0.013 * 3, 0});
    const int32_t d = tin.FindPointAt({20.0 + 0.01 * 8, 80.0 + 0.013 * 2, 0});
    ASSERT_GT(c, 0);
    ASSERT_GT(d, 0);
    tin.AddEdge(c, d); // plain edge made hard by allHard
    ASSERT_EQ(tin.Triangulate(1, 0, 1, 0, 0), 1);
    ExpectConsistent(tin);
    EXPECT_EQ(tin.TriangleCount(), 2 * 10 * 10);
    // The cell diagonal is kept as it is; the long line runs through grid
    // points, so it is a chain of hard sides from a to b.
    const int32_t cd = tin.FindEdge(c, d);
    ASSERT_GT(cd, 0);
    EXPECT_TRUE(tin.Edge(cd)->IsHard());
    for (int k = 0; k < 10; ++k)
    {
        const int32_t p = tin.FindPointAt({k * 10.0 + 0.01 * k, k * 10.0 + 0.013 * k, 0});
        const int32_t q =
            tin.FindPointAt({(k + 1) * 10.0 + 0.01 * (k + 1), (k + 1) * 10.0 + 0.013 * (k + 1), 0});
        const int32_t e = tin.FindEdge(p, q);
        ASSERT_GT(e, 0) << k;
        EXPECT_TRUE(tin.Edge(e)->IsHard()) << k;
    }
    EXPECT_EQ(NonDelaunayEdges(tin), 0);
}
