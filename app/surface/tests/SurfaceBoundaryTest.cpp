#include "surface/SurfaceBoundary.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace zyvant::surface;

namespace
{

// A closed regular polygon of n sides about (cx, cy).
ScVertex* Polygon(int n, double cx, double cy, double r)
{
    ScVertex* head = nullptr;
    for (int k = 0; k <= n; ++k)
    {
        const double a = 2.0 * M_PI * (k % n) / n;
        const ScXYZ p{cx + r * std::cos(a), cy + r * std::sin(a), 0.0};
        head = AppendVertex(&p, head);
    }
    return head;
}

} // namespace

TEST(SurfaceBoundary, NoPolylinesAnswerNoBoundary)
{
    SurfaceBoundary boundary(0);
    EXPECT_EQ(boundary.Contains({0, 0, 0}, 0), 2);
    boundary.AddPolyline(nullptr, 0, 0);
    EXPECT_EQ(boundary.HasExtents(), 0);
    boundary.SetExtents(0, 0, 10, 10);
    EXPECT_EQ(boundary.HasExtents(), 1);
    EXPECT_EQ(boundary.Contains({5, 5, 0}, 0), 2);
}

TEST(SurfaceBoundary, FewQueriesGetNoGrid)
{
    ScVertex* square = Polygon(8, 50, 50, 40);
    SurfaceBoundary boundary(0);
    boundary.SetExpectedQueries(1000);
    boundary.AddPolyline(square, 0, 0);
    EXPECT_EQ(boundary.cellGrid, nullptr);
    EXPECT_EQ(boundary.dirty, 0);
    EXPECT_EQ(boundary.Contains({50, 50, 0}, 0), 1);
    EXPECT_EQ(boundary.Contains({50, 95, 0}, 0), 0);
    EXPECT_EQ(boundary.fallbackCounter, 3);
    EXPECT_EQ(boundary.queryCounter, 3);
    FreeTinNodeList(square);
}

TEST(SurfaceBoundary, ManyQueriesAnswerFromTheGrid)
{
    ScVertex* circle = Polygon(199, 0, 0, 100);
    SurfaceBoundary boundary(0);
    boundary.SetExpectedQueries(10000000);
    boundary.AddPolyline(circle, 0, 1);
    EXPECT_EQ(boundary.dirty, 1);
    boundary.SetExtents(-100, -100, 100, 100);
    ASSERT_NE(boundary.cellGrid, nullptr);
    EXPECT_EQ(boundary.columns, 16);
    EXPECT_EQ(boundary.rows, 16);
    EXPECT_EQ(boundary.dirty, 0);

    // The centre cell is wholly inside, a corner cell wholly outside: no
    // polyline test for either.
    EXPECT_EQ(boundary.Contains({1, 1, 0}, 0), 1);
    EXPECT_EQ(boundary.Contains({-99, -99, 0}, 0), 0);
    EXPECT_EQ(boundary.fallbackCounter, 1);
    // On the maximum x the last cell answers; beyond it the polyline test.
    EXPECT_EQ(boundary.Contains({100, 99, 0}, 0), 0);
    EXPECT_EQ(boundary.fallbackCounter, 1);
    EXPECT_EQ(boundary.Contains({100.5, 0, 0}, 0), 0);
    EXPECT_EQ(boundary.fallbackCounter, 2);
    // Near the circle the cell is crossed and the polyline decides.
    EXPECT_EQ(boundary.Contains({99, 0, 0}, 0), 1);
    EXPECT_EQ(boundary.Contains({70.8, 70.8, 0}, 0), 0);

    // Every answer agrees with the plain polyline test.
    SurfaceBoundary plain(0);
    plain.AddPolyline(circle, 0, 0);
    for (double x = -100; x <= 100; x += 7.3)
        for (double y = -100; y <= 100; y += 6.1)
            EXPECT_EQ(boundary.Contains({x, y, 0}, 0), plain.Contains({x, y, 0}, 0)) << x << "," << y;
    FreeTinNodeList(circle);
}

TEST(SurfaceBoundary, AnIslandInsideOneCellIsNotLost)
{
    // A small island wholly inside one cell of the grid laid over a large
    // ring: points on the island are inside although the cell's corner is not.
    ScVertex* big = Polygon(199, 0, 0, 100);
    ScVertex* island = Polygon(6, 95, -95, 2);
    SurfaceBoundary boundary(0);
    boundary.SetExpectedQueries(10000000);
    boundary.AddPolyline(big, 0, 1);
    boundary.AddPolyline(island, 0, 1);
    boundary.SetExtents(-100, -100, 100, 100);
    ASSERT_NE(boundary.cellGrid, nullptr);
    EXPECT_EQ(boundary.Contains({95, -95, 0}, 0), 1);
    EXPECT_EQ(boundary.Contains({90, -99, 0}, 0), 0);
    FreeTinNodeList(big);
    FreeTinNodeList(island);
}
