// Normals, slopes, statistics and the Voronoi geometry of a surface.
#include "TinTestSupport.h"
#include "surface/PlaneNormal.h"
#include "surface/ScTIN.h"
#include "surface/ScVertex.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace zyvant::surface;
using namespace zyvant::surface::tintest;

namespace
{
// A fan of n triangles about (0, 0, apex) on a ring of radius 10 at z = 0.
int32_t Pyramid(ScTIN& tin, int n, double apex)
{
    for (int k = 0; k < n; ++k)
    {
        const double a0 = 2 * M_PI * k / n, a1 = 2 * M_PI * (k + 1) / n;
        tin.AddTriangleFromCoordinates({0, 0, apex}, {10 * std::cos(a0), 10 * std::sin(a0), 0},
                                       {10 * std::cos(a1), 10 * std::sin(a1), 0}, 0);
    }
    return tin.FindPointAt({0, 0, 0});
}

// A 3 x 3 grid of points on z = f(x, y), triangulated.
template <typename F> void Plane(ScTIN& tin, F f)
{
    tin.quiet = 1;
    for (int i = 0; i <= 2; ++i)
        for (int j = 0; j <= 2; ++j)
            tin.AddPoint({i * 10.0, j * 10.0 + 0.001 * i, f(i * 10.0, j * 10.0 + 0.001 * i)});
    ASSERT_EQ(tin.Triangulate(0, 0, 0, 0, 0), 1);
}
} // namespace

TEST(PlaneNormal, FastInverseSqrtAndDegenerateCorners)
{
    for (const float x : {4.0f, 0.01f, 2.0f, 12345.0f})
        EXPECT_NEAR(FastInverseSqrt(x) * std::sqrt(x), 1.0, 0.002) << x;
    const ScPoint a(0, 0, 0), b(1, 0, 0), c(2, 0, 0), d(0, 1, 0);
    double n[3] = {7, 7, 7};
    EXPECT_EQ(PlaneNormal(&a, &b, nullptr, n, 0), 0);
    EXPECT_EQ(n[0], 7);
    EXPECT_EQ(PlaneNormal(&a, &b, &c, n, 0), 0);
    ASSERT_EQ(PlaneNormal(&a, &b, &d, n, 1), 1);
    EXPECT_NEAR(n[2], 1.0, 0.002);
}

TEST(ScTINNormals, TriangleNormalsAndSlopes)
{
    ScTIN flat;
    Plane(flat, [](double, double) { return 50.0; });
    double n[3];
    ASSERT_EQ(flat.TriangleNormal(1, n), 1);
    EXPECT_NEAR(n[2], 1.0, 1e-12);
    n[2] = 0;
    EXPECT_EQ(flat.TriangleNormal(999, n), 0);
    EXPECT_EQ(n[2], 1.0);
    const int32_t middle = flat.FindPointAt({10, 10.001, 0});
    EXPECT_NEAR(flat.NodeSlope(middle), 0.0, 1e-12);

    // Rising 1 in 2 toward the north.
    ScTIN north;
    Plane(north, [](double, double y) { return 0.5 * y; });
    EXPECT_NEAR(north.NodeSlope(north.FindPointAt({10, 10.001, 0})), 0.5, 1e-9);
    double spread = -1;
    ASSERT_EQ(north.NodeNormal(north.FindPointAt({10, 10.001, 0}), n, &spread, 0), 1);
    EXPECT_NEAR(n[1], -0.5 / std::sqrt(1.25), 1e-9);
    EXPECT_NEAR(spread, 0.0, 1e-12);

    double surface = 0, plan = 0, slope = 0, mean = 0;
    ASSERT_EQ(north.ComputeStatistics(&surface, &plan, &slope, &mean), 1);
    EXPECT_NEAR(slope, 0.5, 1e-9);
    EXPECT_NEAR(surface / plan, std::sqrt(1.25), 1e-9);
    EXPECT_NEAR(mean, 5.0, 0.01);
    ScTIN empty;
    EXPECT_EQ(empty.ComputeStatistics(&surface, &plan, &slope, &mean), 0);
}

TEST(ScTINNormals, PointNormalsAtTheApexOfAFan)
{
    ScTIN pyramid;
    const int32_t apex = Pyramid(pyramid, 6, 5.0);
    double n[3], spread = 0;
    ASSERT_EQ(pyramid.NodeNormal(apex, n, &spread, 0), 1);
    EXPECT_NEAR(n[0], 0, 1e-12);
    EXPECT_NEAR(n[1], 0, 1e-12);
    EXPECT_NEAR(n[2], 1, 1e-12);
    EXPECT_GT(spread, 0.0);
    ASSERT_EQ(pyramid.NodeNormal(apex, n, nullptr, 1), 1);
    EXPECT_NEAR(n[2], 1, 0.002);
    EXPECT_NEAR(pyramid.NodeSlope(apex), 5.0 / (10.0 * std::cos(M_PI / 6)), 1e-9);
    ASSERT_TRUE(pyramid.PointNormalWeighted(apex, 1, 0, nullptr, 0, n));
    EXPECT_NEAR(n[2], 1, 1e-12);
    // Only the triangles facing east.
    const double east[3] = {1, 0, 0};
    ASSERT_TRUE(pyramid.PointNormalWeighted(apex, 0, 1, east, 0.2, n));
    EXPECT_GT(n[0], 0.2);

    ScTIN fan;
    const int32_t centre = Pyramid(fan, 5, 0.0);
    float f[3];
    ASSERT_EQ(fan.PointNormal(centre, f), 1);
    EXPECT_NEAR(f[0], 0, 1e-6);
    EXPECT_NEAR(f[1], 0, 1e-6);
    EXPECT_NEAR(f[2], 1, 0.002);
    const int32_t lone = fan.AddPoint({100, 100, 0});
    EXPECT_EQ(fan.PointNormal(lone, f), 0);
    EXPECT_EQ(f[2], 0.0f);
}

TEST(ScTINVoronoi, CircumcentresAndVoronoiEdges)
{
    // Two right triangles sharing their hypotenuse: both circumcentres are its midpoint.
    ScTIN tin;
    tin.AddTriangleFromCoordinates({0, 0, 0}, {10, 0, 0}, {10, 10, 0}, 0);
    tin.AddTriangleFromCoordinates({0, 0, 0}, {10, 10, 0}, {0, 10, 0}, 0);
    const int32_t diagonal = tin.FindEdge(tin.FindPointAt({0, 0, 0}), tin.FindPointAt({10, 10, 0}));
    ScVertex* v = tin.VoronoiEdge(diagonal);
    ASSERT_EQ(CountVertices(v), 2);
    EXPECT_NEAR(v->x, 5, 1e-6);
    EXPECT_NEAR(v->y, 5, 1e-6);
    EXPECT_NEAR(v->next->x, 5, 1e-6);
    EXPECT_NEAR(v->next->y, 5, 1e-6);
    FreeTinNodeList(v);
    EXPECT_EQ(tin.VoronoiEdge(tin.FindEdge(tin.FindPointAt({0, 0, 0}), tin.FindPointAt({10, 0, 0}))),
              nullptr);
    ScBoundary* cells = tin.EdgePolylinesAtPoint(tin.FindPointAt({0, 0, 0}));
    ASSERT_NE(cells, nullptr);
    EXPECT_EQ(cells->next, nullptr);
    EXPECT_EQ(CountVertices(cells->head), 2);
    FreeBoundaryList(&cells);

    // A lone corner above the middle of a level side: the filter refuses it
    // when the angle at that corner is wider than 18 degrees.
    struct Case
    {
        ScXYZ top;
        double baseZ;
        bool kept;
    };
    const Case cases[] = {
        {{5, 1, 5}, 0.0, false}, // 89 degrees at the top
        {{5, 1, 40}, 0.0, true}, // 14 degrees
        {{5, 8, 1}, 0.5, true},  // no level side
    };
    for (const Case& k : cases)
    {
        ScTIN t;
        t.AddTriangleFromCoordinates({0, 0, 0}, {10, 0, k.baseZ}, k.top, 0);
        ScPoint* plain = t.CircumcenterPoint(1);
        ASSERT_NE(plain, nullptr);
        t.ReleasePoint(plain);
        ScPoint* filtered = t.FilteredCircumcenterPoint(1);
        EXPECT_EQ(filtered != nullptr, k.kept) << k.top.z;
        t.ReleasePoint(filtered);
    }
    EXPECT_EQ(tin.TriangleHasPoints(tin.FindPointAt({0, 0, 0}), tin.FindPointAt({10, 10, 0}), 1), 1);
    EXPECT_EQ(tin.TriangleHasPoints(1, 1, 1), 0);
}

TEST(ScTINMatch, SharedElementsAreMarkedAndLinked)
{
    ScTIN a, b;
    BuildSlopedGrid(a);
    BuildSlopedGrid(b);
    // b differs in one corner's elevation: its edges and triangles there do not match.
    const int32_t moved = b.FindPointAt({20, 20, 0});
    b.Point(moved)->z += 1.0;
    a.MatchElements(&b);
    int points = 0, edges = 0, triangles = 0;
    for (int32_t id = 1; id <= b.points->count; ++id)
        if (const ScPoint* p = b.Point(id))
        {
            points += p->mark == 1;
            if (p->mark == 1)
                EXPECT_EQ(static_cast<const ScPoint*>(p->userData)->userData, p);
        }
    for (int32_t id = 1; id <= b.edges->count; ++id)
        if (const ScTinEdge* e = b.Edge(id))
            edges += e->code == 1;
    for (int32_t id = 1; id <= b.faces.count; ++id)
        if (const ScTriangle* t = b.Triangle(id))
            triangles += t->attribute2 == 1;
    EXPECT_EQ(points, 8);
    EXPECT_EQ(edges, 16 - 3);
    EXPECT_EQ(triangles, 8 - 2);
    EXPECT_EQ(a.Point(a.FindPointAt({20, 20, 0}))->mark, 0);
}
