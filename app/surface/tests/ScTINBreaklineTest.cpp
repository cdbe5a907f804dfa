// Forcing breaklines into a triangulated surface.
#include "TinTestSupport.h"
#include "surface/ScTIN.h"
#include "surface/ScUniRecord.h"

#include <gtest/gtest.h>

using namespace zyvant::surface;
using namespace zyvant::surface::tintest;

namespace
{
double PlanArea(ScTIN& tin)
{
    double area = 0;
    for (int32_t id = 1; id <= tin.faces.count; ++id)
        if (ScTriangle* t = tin.Triangle(id); t && t->ResolveCorners(&tin))
        {
            const ScPoint &a = *t->corner1, &b = *t->corner2, &c = *t->corner3;
            area += 0.5 * ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
        }
    return area;
}

bool Embedded(const ScTIN& tin, int32_t edge)
{
    const ScTinEdge* e = tin.Edge(edge);
    return e && e->leftTriangle != 0 && e->rightTriangle != 0;
}

// A 5 x 5 grid of points 10 apart (slightly skewed), triangulated.
void Grid(ScTIN& tin, double z = 0)
{
    tin.quiet = 1;
    for (int i = 0; i <= 4; ++i)
        for (int j = 0; j <= 4; ++j)
            tin.AddPoint({i * 10.0 + 0.01 * j, j * 10.0 + 0.013 * i, z});
    ASSERT_EQ(tin.Triangulate(0, 0, 0, 0, 0), 1);
}
} // namespace

// Every breakline becomes a triangle side and every other edge stays locally
// Delaunay (the constrained Delaunay triangulation).
TEST(ScTINBreakline, LongBreaklinesAcrossRandomPoints)
{
    const Reference ref = ReadReference();
    ScTIN tin;
    tin.quiet = 1;
    for (const ScXYZ& p : ref.points)
        tin.AddPoint(p);
    ASSERT_EQ(tin.Triangulate(0, 0, 0, 0, 0), 1);
    const double area = PlanArea(tin);
    const int32_t points = tin.PointCount();
    // Three disjoint lines between far apart data points.
    const int pairs[3][2] = {{0, 1}, {2, 3}, {4, 5}};
    int crossedTotal = 0;
    std::vector<int32_t> lines;
    for (const auto& p : pairs)
    {
        const int32_t a = tin.FindPointAt(ref.points[size_t(p[0])]);
        const int32_t b = tin.FindPointAt(ref.points[size_t(p[1])]);
        const int32_t e = tin.AddEdge(a, b);
        tin.SetEdgeHard(tin.Edge(e));
        const int r = tin.EmbedBreakline(e, 0, 0, 0, 0);
        if (r < 0)
            continue; // met another line: split for the caller
        crossedTotal += r;
        lines.push_back(e);
    }
    ASSERT_FALSE(lines.empty());
    EXPECT_GT(crossedTotal, 3);
    ExpectConsistent(tin);
    for (const int32_t e : lines)
    {
        EXPECT_TRUE(Embedded(tin, e)) << e;
        EXPECT_TRUE(tin.Edge(e)->code & 0x20);
        EXPECT_EQ(tin.EmbedBreakline(e, 0, 0, 0, 0), 1) << "already embedded";
    }
    EXPECT_EQ(NonDelaunayEdges(tin), 0);
    EXPECT_NEAR(PlanArea(tin), area, 1e-6 * area);
    EXPECT_EQ(tin.PointCount(), points);
    EXPECT_EQ(tin.failedBreaklines, 0);
}

TEST(ScTINBreakline, OneCrossedEdgeIsSwappedIntoTheLine)
{
    ScTIN tin;
    tin.AddTriangleFromCoordinates({0, 0, 0}, {10, 0, 0}, {10, 10, 0}, 0);
    tin.AddTriangleFromCoordinates({0, 0, 0}, {10, 10, 0}, {0, 10, 0}, 0);
    const int32_t a = tin.FindPointAt({10, 0, 0}), b = tin.FindPointAt({0, 10, 0});
    const int32_t line = tin.AddEdge(a, b);
    tin.SetEdgeHard(tin.Edge(line));
    EXPECT_EQ(tin.EmbedBreakline(line, 0, 0, 0, 0), 1);
    EXPECT_TRUE(Embedded(tin, line));
    EXPECT_EQ(tin.FindEdge(tin.FindPointAt({0, 0, 0}), tin.FindPointAt({10, 10, 0})), 0);
    EXPECT_EQ(tin.TriangleCount(), 2);
    ExpectConsistent(tin);
}

TEST(ScTINBreakline, LineThroughAPointIsSplitThere)
{
    ScTIN tin;
    Grid(tin);
    // The grid is affine: the line from corner to corner passes through the
    // grid point m first.
    const int32_t a = tin.FindPointAt({0, 0, 0});
    const int32_t m = tin.FindPointAt({10.01, 10.013, 0});
    const int32_t b = tin.FindPointAt({40.04, 40.052, 0});
    const int32_t line = tin.AddEdge(a, b);
    tin.SetEdgeHard(tin.Edge(line));
    EXPECT_EQ(tin.EmbedBreakline(line, 0, 0, 0, 0), -2);
    EXPECT_EQ(tin.FindEdge(a, b), 0);
    // The piece a-m is hard, whether it was made or was an edge already.
    const ScTinEdge* first = tin.Edge(tin.FindEdge(a, m));
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsHard());
    std::vector<int32_t> chain;
    if (!tin.CollinearEdgeChain(m, b, chain))
        chain.push_back(tin.FindEdge(m, b));
    for (const int32_t id : chain)
    {
        ASSERT_NE(tin.Edge(id), nullptr);
        EXPECT_TRUE(tin.Edge(id)->IsHard());
    }
    ExpectConsistent(tin);
}

TEST(ScTINBreakline, CrossingHardEdges)
{
    struct Case
    {
        double otherZ;
        int clearCrossed;
        int result;
    };
    // Equal elevations meet in a new point; a difference drops the new line;
    // a cleared barrier is crossed like a plain edge.
    const Case cases[] = {{0.0, 0, -1}, {5.0, 0, -3}, {5.0, 1, 0}};
    for (const Case& c : cases)
    {
        ScTIN tin;
        Grid(tin);
        // Lines between new points inside the grid, clear of its points.
        const int32_t p = tin.AddPoint({3, 37, c.otherZ});
        const int32_t q = tin.AddPoint({37, 3, c.otherZ});
        const int32_t barrier = tin.AddEdge(p, q);
        tin.SetEdgeHard(tin.Edge(barrier));
        ASSERT_GE(tin.EmbedBreakline(barrier, 0, 0, 0, 0), 0);
        const int32_t a = tin.AddPoint({3, 3, 0});
        const int32_t b = tin.AddPoint({37, 37.5, 0});
        const int32_t before = tin.points->count;
        const int32_t line = tin.AddEdge(a, b);
        tin.SetEdgeHard(tin.Edge(line));
        const int r = tin.EmbedBreakline(line, 0, 0, c.clearCrossed, 0);
        if (c.result == 0)
        {
            EXPECT_GT(r, 0);
            EXPECT_TRUE(Embedded(tin, line));
            EXPECT_FALSE(tin.Edge(barrier) && tin.Edge(barrier)->IsHard());
        }
        else
            EXPECT_EQ(r, c.result) << c.otherZ;
        if (c.result == -1)
        {
            const int32_t x = tin.points->count;
            ASSERT_EQ(x, before + 1) << "one new point at the crossing";
            EXPECT_TRUE(tin.Edge(tin.FindEdge(a, x))->IsHard());
            EXPECT_TRUE(tin.Edge(tin.FindEdge(x, b))->IsHard());
            EXPECT_NEAR(tin.Point(x)->x + tin.Point(x)->y, 40, 1e-9);
        }
        if (c.result == -3)
        {
            EXPECT_EQ(tin.Edge(line), nullptr);
            EXPECT_EQ(tin.crossingBreaklines, 1);
            EXPECT_EQ(tin.failedBreaklines, 1);
        }
        ExpectConsistent(tin);
    }
}

TEST(ScTINBreakline, ConflictsGoToTheAttachedProblemList)
{
    ScUniTable problems;
    // A line through a grid point lying 5 higher: a T-intersection.
    {
        ScTIN tin;
        Grid(tin);
        tin.SetProblemList(&problems);
        EXPECT_EQ(tin.points->problemSink, &problems);
        EXPECT_EQ(tin.edges->problemSink, &problems);
        EXPECT_EQ(tin.faces.problemSink, &problems);
        const int32_t a = tin.FindPointAt({0, 0, 0});
        const int32_t m = tin.FindPointAt({10.01, 10.013, 0});
        const int32_t b = tin.FindPointAt({40.04, 40.052, 0});
        tin.Point(m)->z = 5;
        const int32_t line = tin.AddEdge(a, b);
        tin.SetEdgeHard(tin.Edge(line));
        EXPECT_EQ(tin.EmbedBreakline(line, 0, 0, 0, 0), -2);
    }
    // A line crossing a barrier 5 higher: dropped.
    {
        ScTIN tin;
        Grid(tin);
        tin.SetProblemList(&problems);
        const int32_t barrier = tin.AddEdge(tin.AddPoint({3, 37, 5}), tin.AddPoint({37, 3, 5}));
        tin.SetEdgeHard(tin.Edge(barrier));
        ASSERT_GE(tin.EmbedBreakline(barrier, 0, 0, 0, 0), 0);
        const int32_t line = tin.AddEdge(tin.AddPoint({3, 3, 0}), tin.AddPoint({37, 37.5, 0}));
        tin.SetEdgeHard(tin.Edge(line));
        EXPECT_EQ(tin.EmbedBreakline(line, 0, 0, 0, 0), -3);
        EXPECT_EQ(tin.crossingBreaklines, 1);
    }
    struct Expected
    {
        const char* type;
        double x, y, delta;
    };
    const double crossX = 3 + 34 * 34 / 68.5;
    const Expected expected[] = {{"t-intersect", 10.01, 10.013, 5.0},
                                 {"cross_barrier", crossX, 40 - crossX, 5.0}};
    const ScUniRecord* r = problems.GetFirstRecord();
    for (const Expected& e : expected)
    {
        ASSERT_NE(r, nullptr);
        char text[32] = {};
        ASSERT_TRUE(r->GetString("type", text, sizeof text));
        EXPECT_STREQ(text, e.type);
        double v = 0;
        ASSERT_TRUE(r->GetDouble("cross[0]", v));
        EXPECT_NEAR(v, e.x, 1e-6) << e.type;
        ASSERT_TRUE(r->GetDouble("cross[1]", v));
        EXPECT_NEAR(v, e.y, 1e-6) << e.type;
        ASSERT_TRUE(r->GetDouble("delta_elev", v));
        EXPECT_NEAR(v, e.delta, 1e-9) << e.type;
        for (const char* key : {"cross[2]", "barrier1.point1[2]", "barrier1.point2[0]", "barrier2.point1[0]",
                                "barrier2.point2[2]"})
            EXPECT_TRUE(r->GetDouble(key, v)) << key;
        r = r->GetNext();
    }
    EXPECT_EQ(r, nullptr);
}
