// Local edits of a triangulated surface: edge splits, flips and swaps, point
// merges, fan checks, extraction and draping.
#include "TinTestSupport.h"
#include "surface/ScTIN.h"
#include "surface/ScVertex.h"

#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <set>
#include <vector>

using namespace zyvant::surface;
using namespace zyvant::surface::tintest;

namespace
{

// Two triangles over the quadrilateral (0,0) (10,0) (10,10) (0,10) with
// the diagonal from (0,0) to (10,10).
struct Square
{
    ScTIN tin;
    int32_t p00 = 0, p10 = 0, p11 = 0, p01 = 0, diagonal = 0;

    Square()
    {
        tin.AddTriangleFromCoordinates({0, 0, 1}, {10, 0, 2}, {10, 10, 3}, 0);
        tin.AddTriangleFromCoordinates({0, 0, 1}, {10, 10, 3}, {0, 10, 4}, 0);
        p00 = tin.FindPointAt({0, 0, 0});
        p10 = tin.FindPointAt({10, 0, 0});
        p11 = tin.FindPointAt({10, 10, 0});
        p01 = tin.FindPointAt({0, 10, 0});
        diagonal = tin.FindEdge(p00, p11);
    }
};

double TriangleSignedAreaOf(const ScTriangle& t)
{
    const ScPoint &a = *t.corner1, &b = *t.corner2, &c = *t.corner3;
    return 0.5 * ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
}

std::set<std::array<int32_t, 3>> CornerSets(ScTIN& tin)
{
    std::set<std::array<int32_t, 3>> out;
    for (int32_t id = 1; id <= tin.faces.count; ++id)
    {
        std::array<int32_t, 3> c{};
        if (tin.Triangle(id) && tin.TriangleVertices(id, c[0], c[1], c[2]))
        {
            std::sort(c.begin(), c.end());
            out.insert(c);
        }
    }
    return out;
}

} // namespace

TEST(ScTINEdges, SplitEdgeAtAPointOnIt)
{
    struct Case
    {
        ScXYZ at;
        bool splits;
    };
    const double tol = 1e-6;
    const Case cases[] = {
        {{5, 5 + 0.5 * tol, 0}, true},  // within the tolerance of the line
        {{5, 5 + 3.0 * tol, 0}, false}, // 2.1 tol off the line
        {{5, 5.01, 0}, false},          // 7 mm off: the lengths alone differ by 1e-5 only
        {{10, 10, 0}, false},           // an end of the edge
    };
    for (const Case& c : cases)
    {
        Square s;
        ScTinEdge* e = s.tin.Edge(s.diagonal);
        s.tin.SetEdgeHard(e);
        e->SetMarked();
        const int32_t start = e->point1, end = e->point2;
        const int32_t p = s.tin.AddPoint(c.at);
        const int32_t r = s.tin.SplitEdgeAt(s.diagonal, p);
        if (!c.splits)
        {
            EXPECT_EQ(r, 0);
            EXPECT_NE(s.tin.Edge(s.diagonal), nullptr);
            EXPECT_EQ(s.tin.TriangleCount(), 2);
            continue;
        }
        ASSERT_GT(r, 0);
        EXPECT_EQ(s.tin.FindEdge(start, end), 0);
        EXPECT_EQ(s.tin.TriangleCount(), 0);
        const ScTinEdge* first = s.tin.Edge(s.tin.FindEdge(start, p));
        const ScTinEdge* second = s.tin.Edge(s.tin.FindEdge(p, end));
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(first->id, r);
        EXPECT_TRUE(first->IsHard() && first->IsMarked());
        EXPECT_TRUE(second->IsHard() && second->IsMarked());
    }
}

TEST(ScTINEdges, FlipOnlyAcrossAStrictlyConvexQuadrilateral)
{
    Square s;
    // A boundary edge has one triangle.
    EXPECT_EQ(s.tin.FlipEdge(s.tin.FindEdge(s.p00, s.p10), 1), 0);
    const auto before = CornerSets(s.tin);
    EXPECT_EQ(s.tin.FlipEdge(s.diagonal, 0), 1);
    EXPECT_EQ(CornerSets(s.tin), before);
    EXPECT_EQ(s.tin.FlipEdge(s.diagonal, 1), 1);
    EXPECT_EQ(s.tin.FindEdge(s.p00, s.p11), 0);
    EXPECT_GT(s.tin.FindEdge(s.p10, s.p01), 0);
    EXPECT_EQ(s.tin.TriangleCount(), 2);
    ExpectConsistent(s.tin);

    // A dart: the other diagonal passes outside.
    ScTIN dart;
    dart.AddTriangleFromCoordinates({0, 0, 0}, {10, 0, 0}, {3, 3, 0}, 0);
    dart.AddTriangleFromCoordinates({0, 0, 0}, {3, 3, 0}, {0, 10, 0}, 0);
    EXPECT_EQ(dart.FlipEdge(dart.FindEdge(dart.FindPointAt({0, 0, 0}), dart.FindPointAt({3, 3, 0})), 1), 0);
    EXPECT_EQ(dart.TriangleCount(), 2);
}

TEST(ScTINEdges, BoundaryAndTriangleTestsOfPoints)
{
    ScTIN tin;
    BuildSlopedGrid(tin);
    const int32_t corner = tin.FindPointAt({0, 0, 0});
    const int32_t middle = tin.FindPointAt({10, 10, 0});
    EXPECT_EQ(tin.IsBoundaryNode(corner), 1);
    EXPECT_EQ(tin.IsBoundaryNode(middle), 0);
    EXPECT_EQ(tin.NodeHasTriangle(middle), 1);
    const int32_t a = tin.AddPoint({50, 50, 0});
    const int32_t b = tin.AddPoint({60, 50, 0});
    tin.AddEdge(a, b);
    EXPECT_EQ(tin.NodeHasTriangle(a), 0);
    EXPECT_EQ(tin.IsBoundaryNode(a), 0);
    EXPECT_EQ(tin.NodeHasTriangle(9999), 0);

    ScValueArray around(4);
    tin.TrianglesAtPoint(middle, around);
    EXPECT_EQ(around.count, 6);
    tin.TrianglesAtPoint(corner, around);
    EXPECT_EQ(around.count, 2);
}

TEST(ScTINEdges, IntersectEdgesCrossingAndOverlap)
{
    ScTIN tin;
    const int32_t a = tin.AddEdge(tin.AddPoint({0, 0, 0}), tin.AddPoint({10, 10, 10}));
    const int32_t b = tin.AddEdge(tin.AddPoint({0, 10, 0}), tin.AddPoint({10, 0, 0}));
    const int32_t c = tin.AddEdge(tin.AddPoint({5, 5, 5}), tin.AddPoint({20, 20, 20}));
    ScXYZ p, q;
    ASSERT_EQ(tin.IntersectEdges(a, b, p, q), 1);
    EXPECT_NEAR(p.x, 5, 1e-9);
    EXPECT_NEAR(p.z, 5, 1e-9); // along edge a
    EXPECT_EQ(tin.IntersectEdges(a, c, p, q), 2);
    EXPECT_EQ(tin.IntersectEdges(a, 999, p, q), 0);
}

TEST(ScTINSwaps, EmptyCircleRuleKeepsIdsAndSparesHardEdges)
{
    // A long thin quadrilateral cut along its long diagonal: the short one is better.
    const auto build = [](ScTIN& tin)
    {
        tin.AddTriangleFromCoordinates({0, 0, 0}, {10, -1, 0}, {20, 0, 0}, 0);
        tin.AddTriangleFromCoordinates({0, 0, 0}, {20, 0, 0}, {10, 1, 0}, 0);
        return tin.FindEdge(tin.FindPointAt({0, 0, 0}), tin.FindPointAt({20, 0, 0}));
    };
    {
        ScTIN tin;
        const int32_t e = build(tin);
        EXPECT_EQ(tin.SwapEdge(tin.FindEdge(tin.FindPointAt({0, 0, 0}), tin.FindPointAt({10, 1, 0})), 0, 0),
                  0)
            << "boundary edge";
        ASSERT_EQ(tin.SwapEdge(e, 0, 0), 1);
        EXPECT_EQ(tin.FindEdge(tin.FindPointAt({10, -1, 0}), tin.FindPointAt({10, 1, 0})), e);
        EXPECT_NE(tin.Triangle(1), nullptr);
        EXPECT_NE(tin.Triangle(2), nullptr);
        EXPECT_EQ(tin.TriangleCount(), 2);
        ExpectConsistent(tin);
        EXPECT_EQ(NonDelaunayEdges(tin), 0);
        EXPECT_EQ(tin.SwapEdge(e, 0, 0), 0) << "already the better diagonal";
    }
    for (const bool marked : {false, true})
    {
        ScTIN tin;
        const int32_t e = build(tin);
        if (marked)
            tin.Edge(e)->SetMarked();
        else
            tin.SetEdgeHard(tin.Edge(e));
        EXPECT_EQ(tin.SwapEdge(e, 0, 0), 0);
    }
}

TEST(ScTINSwaps, HardDiagonalAcrossTheQuadrilateralIsTakenIn)
{
    Square s;
    const int32_t hard = s.tin.AddEdge(s.p10, s.p01);
    s.tin.SetEdgeHard(s.tin.Edge(hard));
    ASSERT_EQ(s.tin.SwapEdge(s.diagonal, 0, 0), 1);
    EXPECT_EQ(s.tin.Edge(s.diagonal), nullptr);
    const ScTinEdge* h = s.tin.Edge(hard);
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(h->leftTriangle != 0 && h->rightTriangle != 0);
    ExpectConsistent(s.tin);
}

TEST(ScTINSwaps, AreaBalanceVeto)
{
    // The empty-circle rule asks for the swap, but it would make the two
    // triangles' area ratio 19 times worse.
    ScTIN tin;
    tin.AddTriangleFromCoordinates({0, 0, 0}, {10, 0, 0}, {0.5, 1, 0}, 0);
    tin.AddTriangleFromCoordinates({0, 0, 0}, {0.5, -1, 0}, {10, 0, 0}, 0);
    const int32_t e = tin.FindEdge(tin.FindPointAt({0, 0, 0}), tin.FindPointAt({10, 0, 0}));
    ASSERT_GT(e, 0);
    EXPECT_EQ(tin.SwapEdge(e, 1, 0), 0);
    EXPECT_EQ(tin.SwapEdge(e, 0, 0), 1);
}

TEST(ScTINSwaps, DeepRecursionParksEdgesForTheNextCall)
{
    Square s;
    EXPECT_EQ(s.tin.SwapEdge(s.diagonal, 0, 101), 0);
    EXPECT_EQ(s.tin.swapQueue.Find(s.diagonal, 1), 1);
    s.tin.FlushSwapQueue(0);
    EXPECT_EQ(s.tin.swapQueue.count, 0);
    s.tin.FlushSwapQueue(0); // empty: nothing
}

// Lawson's flips from any triangulation end at the Delaunay one: spoil the
// Qhull triangulation by flipping edges, then swap until nothing changes.
TEST(ScTINSwaps, SwapsRestoreTheQhullTriangulation)
{
    const Reference ref = ReadReference();
    ScTIN tin;
    tin.quiet = 1;
    for (const ScXYZ& p : ref.points)
        tin.AddPoint(p);
    ASSERT_EQ(tin.Triangulate(0, 0, 0, 0, 0), 1);
    std::mt19937 rng(7);
    int flipped = 0;
    for (int round = 0; round < 3; ++round)
        for (int32_t id = 1; id <= tin.edges->count; ++id)
            if (tin.Edge(id) && rng() % 3 == 0 && tin.FlipEdge(id, 1))
                ++flipped;
    ExpectConsistent(tin);
    ASSERT_GT(flipped, 100);
    ASSERT_GT(NonDelaunayEdges(tin), 10);
    for (int pass = 0; pass < 50; ++pass)
    {
        int swaps = 0;
        for (int32_t p = 1; p <= tin.points->count; ++p)
            tin.CheckSwapsAtNode(p, 0);
        for (int32_t id = 1; id <= tin.edges->count; ++id)
            swaps += tin.SwapEdge(id, 0, 0);
        if (swaps == 0)
            break;
    }
    ExpectConsistent(tin);
    EXPECT_EQ(NonDelaunayEdges(tin), 0);
    std::set<std::array<int, 3>> expected(ref.triangles.begin(), ref.triangles.end());
    EXPECT_EQ(TriangleSet(tin, ref.points), expected);
}

TEST(ScTINMerge, InteriorEdgeCollapses)
{
    ScTIN tin;
    BuildSlopedGrid(tin);
    const int32_t a = tin.FindPointAt({10, 10, 0});
    const int32_t b = tin.FindPointAt({20, 20, 0});
    ASSERT_GT(tin.FindEdge(a, b), 0);
    const int32_t triangles = tin.TriangleCount();
    ASSERT_EQ(tin.MergePoints(a, b), 1);
    EXPECT_EQ(tin.Point(a), nullptr);
    EXPECT_EQ(tin.TriangleCount(), triangles - 2);
    ExpectConsistent(tin);
    for (int32_t id = 1; id <= tin.faces.count; ++id)
        if (ScTriangle* t = tin.Triangle(id))
        {
            ASSERT_TRUE(t->ResolveCorners(&tin));
            EXPECT_GT(TriangleSignedAreaOf(*t), 0.0) << "triangle " << id << " folded";
        }
}

TEST(ScTINMerge, RefusalsChangeNothing)
{
    // Two triangles: both ends of the shared diagonal carry boundary edges.
    Square s;
    EXPECT_EQ(s.tin.MergePoints(s.p00, s.p11), 0);
    EXPECT_EQ(s.tin.TriangleCount(), 2);
    ScTIN tin;
    BuildSlopedGrid(tin);
    const int32_t centre = tin.FindPointAt({10, 10, 0});
    EXPECT_EQ(tin.MergePoints(centre, tin.FindPointAt({20, 0, 0})), 0) << "no such edge";
    tin.repairAllowed = 0;
    EXPECT_EQ(tin.MergePoints(centre, tin.FindPointAt({20, 20, 0})), 0);
    EXPECT_EQ(tin.TriangleCount(), 8);
    ExpectConsistent(tin);
}

TEST(ScTINFan, ConsistentFansAndOverlappingEdges)
{
    ScTIN tin;
    BuildSlopedGrid(tin);
    ScValueArray bad(4), overlaps(4);
    EXPECT_TRUE(tin.CheckPointFan(tin.FindPointAt({10, 10, 0}), bad, overlaps, false, false));
    EXPECT_TRUE(tin.CheckPointFan(tin.FindPointAt({0, 0, 0}), bad, overlaps, false, false));
    EXPECT_TRUE(tin.CheckPointFan(9999, bad, overlaps, false, false));
    EXPECT_EQ(bad.count, 0);
    EXPECT_EQ(overlaps.count, 0);

    // A full fan of four triangles about the origin and a fifth triangle
    // whose edge runs along one of the fan's edges, twice as long.
    const auto overlapping = [](ScTIN& t)
    {
        const ScXYZ ring[4] = {{10, 0, 0}, {0, 10, 0}, {-10, 0, 0}, {0, -10, 0}};
        for (int k = 0; k < 4; ++k)
            t.AddTriangleFromCoordinates({0, 0, 0}, ring[k], ring[(k + 1) % 4], 0);
        t.AddTriangleFromCoordinates({0, 0, 0}, {20, -5, 0}, {20, 0.00001, 0}, 0);
        return t.FindPointAt({0, 0, 0});
    };
    ScTIN a;
    const int32_t o = overlapping(a);
    ASSERT_EQ(a.TriangleCount(), 5);
    EXPECT_FALSE(a.CheckPointFan(o, bad, overlaps, false, false));
    EXPECT_GT(bad.count, 0);
    ASSERT_EQ(overlaps.count, 1);
    const int32_t longer = a.FindEdge(o, a.FindPointAt({20, 0.00001, 0}));
    EXPECT_EQ(static_cast<int32_t>(overlaps.Get(1)), longer);

    ScTIN b;
    const int32_t ob = overlapping(b);
    bad.Clear();
    overlaps.Clear();
    b.CheckPointFan(ob, bad, overlaps, true, false);
    EXPECT_EQ(overlaps.count, 0);
    EXPECT_EQ(b.FindEdge(ob, b.FindPointAt({20, 0.00001, 0})), 0);
    EXPECT_GT(b.FindEdge(b.FindPointAt({10, 0, 0}), b.FindPointAt({20, 0.00001, 0})), 0);
}

TEST(ScTINFan, GapBesideABareEdgeIsFilled)
{
    ScTIN tin;
    tin.AddTriangleFromCoordinates({0, 0, 0}, {10, 0, 0}, {0, 10, 0}, 0);
    const int32_t o = tin.FindPointAt({0, 0, 0});
    const int32_t x = tin.FindPointAt({0, 10, 0});
    const int32_t y = tin.AddPoint({-10, 0, 0});
    tin.AddEdge(o, y);
    tin.AddEdge(x, y);
    ScValueArray bad(4), overlaps(4);
    tin.CheckPointFan(o, bad, overlaps, false, true);
    EXPECT_EQ(tin.TriangleCount(), 2);
    ExpectConsistent(tin);
}

TEST(ScTINExtract, ChosenTrianglesWithTheirEdgesAndPoints)
{
    ScTIN tin;
    BuildSlopedGrid(tin);
    tin.Triangle(1)->color = 5;
    tin.Triangle(2)->color = 5;
    tin.Triangle(3)->active = 0;
    struct Case
    {
        int activeOnly, byColor, color;
        int32_t triangles, points;
    };
    const Case cases[] = {{0, 0, 0, 8, 9}, {1, 0, 0, 7, 9}, {1, 1, 5, 2, 4}, {0, 1, 7, 0, 0}};
    for (const Case& c : cases)
    {
        std::unique_ptr<ScTIN> out(tin.ExtractTriangles(c.activeOnly, c.byColor, c.color, nullptr, nullptr));
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(out->TriangleCount(), c.triangles) << c.activeOnly << c.byColor << c.color;
        EXPECT_EQ(out->PointCount(), c.points);
        ExpectConsistent(*out);
    }
    // Into a surface that already holds one of the points (within its tolerance).
    ScTIN target;
    const int32_t near = target.AddPoint({1e-7, 0, 0});
    const std::vector<int32_t> chosen{1};
    EXPECT_EQ(tin.ExtractTriangles(0, 0, 0, &chosen, &target), &target);
    EXPECT_EQ(target.TriangleCount(), 1);
    EXPECT_EQ(target.PointCount(), 3);
    EXPECT_NE(target.Point(near)->connections.CountNonZero(), 0);
}

TEST(ScTINDrape, VertexListsAndLines)
{
    ScTIN tin;
    BuildSlopedGrid(tin); // z = 2x + 3y + 5 over 0..20
    ScXYZ first{5, 5, 0}, second{15, 2, 0}, outside{30, 2, 0};
    ScVertex* list = AppendVertex(&first, nullptr);
    list = AppendVertex(&second, list);
    EXPECT_EQ(tin.DrapeVertexList(list), 1);
    EXPECT_NEAR(list->z, 30, 1e-9);
    EXPECT_NEAR(list->next->z, 41, 1e-9);
    list = AppendVertex(&outside, list);
    EXPECT_EQ(tin.DrapeVertexList(list), 0);
    FreeTinNodeList(list);

    ScTIN flat;
    flat.AddTriangleFromCoordinates({0, 0, 100}, {50, 0, 100}, {0, 50, 100}, 0);
    ScXYZ hit;
    ASSERT_EQ(flat.IntersectLine({5, 5, 120}, {15, 10, 90}, hit), 1);
    EXPECT_NEAR(hit.z, 100, 1e-3);
    EXPECT_GT(hit.x, 5);
    EXPECT_LT(hit.x, 15);
    // Entered from outside the surface; the crossing lies beyond B.
    ASSERT_EQ(flat.IntersectLine({-5, 5, 130}, {0, 5, 125}, hit), 1);
    EXPECT_NEAR(hit.z, 100, 1e-3);
    EXPECT_NEAR(hit.x, 25, 1e-2);
    // Parallel above the surface: never meets it, though the search closes in
    // on the surface's edge.
    EXPECT_EQ(flat.IntersectLine({5, 5, 120}, {10, 5, 120}, hit), 0);
}

TEST(ScTINPolylines, CrossingsSplitEdgesAndJoinThePolyline)
{
    Square s; // diagonal from (0,0,1) to (10,10,3)
    ScXYZ a{2, 8, 7}, b{8, 2, 7};
    ScVertex* line = AppendVertex(&b, AppendVertex(&a, nullptr));
    EXPECT_EQ(s.tin.EmbedPolylineCrossings(line), 1);
    ASSERT_EQ(CountVertices(line), 3);
    EXPECT_NEAR(line->next->x, 5, 1e-9);
    EXPECT_NEAR(line->next->z, 2, 1e-9) << "elevation along the crossed edge";
    const int32_t x = s.tin.FindPointAt({5, 5, 0});
    ASSERT_GT(x, 0);
    EXPECT_EQ(s.tin.FindEdge(s.p00, s.p11), 0);
    EXPECT_GT(s.tin.FindEdge(s.p00, x), 0);
    EXPECT_GT(s.tin.FindEdge(x, s.p11), 0);
    EXPECT_GT(s.tin.FindEdge(s.tin.FindPointAt(a), x), 0);
    EXPECT_GT(s.tin.FindEdge(x, s.tin.FindPointAt(b)), 0);
    FreeTinNodeList(line);

    // A line ending on an edge gains no vertex at its end.
    Square t;
    ScXYZ c{2, 8, 0}, d{5, 5, 0};
    ScVertex* toEdge = AppendVertex(&d, AppendVertex(&c, nullptr));
    t.tin.EmbedPolylineCrossings(toEdge);
    EXPECT_EQ(CountVertices(toEdge), 2);
    FreeTinNodeList(toEdge);
}

TEST(ScTINPolylines, PolygonEdgesStayInsideThePolygon)
{
    // An L of six corners: its plane triangulation has one hull edge across
    // the notch, which lies outside.
    const ScXYZ corners[6] = {{0, 0, 0}, {20, 0, 0}, {20, 10, 0}, {10, 10, 0}, {10, 20, 0}, {0, 20, 0}};
    ScTIN tin;
    ScVertex* ring = nullptr;
    for (const ScXYZ& c : corners)
    {
        tin.AddPoint(c);
        ring = AppendVertex(&c, ring);
    }
    ring = AppendVertex(&corners[0], ring);
    EXPECT_EQ(tin.AddPolygonEdges(ring), 7);
    EXPECT_EQ(tin.EdgeCount(), 6 + 3);
    EXPECT_EQ(tin.FindEdge(tin.FindPointAt(corners[2]), tin.FindPointAt(corners[4])), 0);
    FreeTinNodeList(ring);

    ScVertex* two = AppendVertex(&corners[1], AppendVertex(&corners[0], nullptr));
    EXPECT_EQ(tin.AddPolygonEdges(two), 2);
    FreeTinNodeList(two);
}
