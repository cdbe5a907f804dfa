#include "surface/ScVertex.h"

#include "surface/SurfaceKernels.h"

#include <cmath>
#include <gtest/gtest.h>
#include <initializer_list>
#include <vector>

using namespace zyvant::surface;

namespace
{

ScVertex* List(std::initializer_list<ScXYZ> points)
{
    ScVertex* list = nullptr;
    for (const ScXYZ& p : points)
        list = AppendVertex(&p, list);
    return list;
}

struct Owned
{
    ScVertex* list;
    ~Owned() { FreeTinNodeList(list); }
};

} // namespace

TEST(ScVertexList, ReverseJoinCloseAndMerge)
{
    Owned abc{List({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}})};
    abc.list->bulge = 0.5;
    abc.list->next->bulge = -0.2;
    abc.list = ReverseVertexList(abc.list);
    std::vector<double> bulges;
    for (ScVertex* v = abc.list; v; v = v->next)
        bulges.push_back(v->bulge);
    EXPECT_EQ(abc.list->x, 2);
    EXPECT_EQ(bulges, (std::vector<double>{0.2, -0.5, 0}));

    Owned joined{List({{0, 0, 1}, {10, 10, 5}})};
    joined.list = JoinVertexLists(joined.list, List({{10.0000005, 10, 7}, {20, 10, 7}}));
    EXPECT_EQ(CountVertices(joined.list), 3);
    EXPECT_EQ(joined.list->next->z, 5);

    for (auto [gap, count] : {std::pair{2e-6, 4}, {5e-7, 3}})
    {
        Owned ring{List({{0, 0, 1}, {5, 0, 2}, {gap, 0, 3}})};
        LastVertex(ring.list)->bulge = 0.3;
        CloseVertexList(ring.list);
        EXPECT_EQ(CountVertices(ring.list), count) << gap;
        EXPECT_EQ(LastVertex(ring.list)->z, 1);
        EXPECT_EQ(LastVertex(ring.list)->bulge, 0) << gap;
    }
    Owned two{List({{1, 1, 1}, {1, 1, 1}})};
    EXPECT_FALSE(IsVertexListClosed(two.list));
    Owned square{List({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}})};
    EXPECT_TRUE(IsVertexListClosed(square.list));
    EXPECT_EQ(NextRingVertex(LastVertex(square.list), square.list), square.list->next);

    Owned near{List({{0, 0, 0}, {0, 5e-7, 0}, {3, 0, 0}})};
    MergeCloseVertices(near.list, 1e-6, 1e-6);
    ASSERT_EQ(CountVertices(near.list), 2);
    EXPECT_DOUBLE_EQ(near.list->y, 2.5e-7);
    EXPECT_EQ(near.list->next->prev, near.list);

    Owned copy{CopyVertexList(square.list, 0)};
    EXPECT_EQ(CountVertices(copy.list), 4);
    EXPECT_EQ(copy.list->next->next->y, 1);
    EXPECT_TRUE(PointTouchesVertexList(square.list, {0.5, 0, 0}));
    EXPECT_FALSE(PointTouchesVertexList(square.list, {0.5, 0.2, 0}));
}

TEST(PolylineGeometry, InsideNearestSimplifyDensify)
{
    // Open and closed forms of one unit square give the same answers.
    for (bool repeated : {false, true})
    {
        Owned ring{repeated ? List({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}})
                            : List({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}})};
        struct Case
        {
            double x, y;
            int inside;
        };
        for (const Case& c : {Case{0.5, 0.5, 1}, Case{1, 0.5, 0}, Case{1, 1, 0}, Case{0.5, 0, 0},
                              Case{1.5, 0.5, 0}, Case{0.5, 1.0000001, 0}, Case{0.999, 0.999, 1}})
            EXPECT_EQ(PointInVertexPolygon({c.x, c.y, 0}, ring.list), c.inside) << c.x << "," << c.y;
    }
    // A point level with a vertex counts it once.
    Owned diamond{List({{0, -1, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}})};
    EXPECT_EQ(PointInVertexPolygon({-2, 0, 0}, diamond.list), 0);
    EXPECT_EQ(PointInVertexPolygon({0, 0, 0}, diamond.list), 1);
    EXPECT_EQ(PointInVertexPolygon({0, 0, 0}, nullptr), 0);

    Owned line{List({{0, 0, 0}, {10, 0, 0}, {10, 0, 0}, {10, 10, 0}})};
    ScXYZ out;
    EXPECT_DOUBLE_EQ(ClosestPointOnVertexList({4, 3, 0}, line.list, out), 9);
    EXPECT_EQ(out.x, 4);
    EXPECT_DOUBLE_EQ(ClosestPointOnVertexList({10, 12, 0}, line.list, out), 4);
    EXPECT_EQ(out.y, 10);
    Owned arc{List({{1, 0, 0}, {0, 1, 0}})};
    arc.list->bulge = std::tan(3.141592653589793 / 8);
    EXPECT_NEAR(ClosestPointOnVertexList({2, 2, 0}, arc.list, out), std::pow(std::sqrt(8.0) - 1, 2), 1e-12);
    EXPECT_NEAR(out.x, std::sqrt(0.5), 1e-12);
    EXPECT_EQ(ClosestPointOnVertexList({0, 0, 0}, nullptr, out), kScNoValue);

    for (auto [mode, left] : {std::pair{0, 4}, {1, 2}})
    {
        Owned straight{List({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}})};
        SimplifyVertexList(straight.list, 1e-6, mode);
        EXPECT_EQ(CountVertices(straight.list), left) << mode;
    }
    Owned afterArc{List({{0, 0, 0}, {0, 0, 0}, {2, 0, 0}, {3, 0, 0}})};
    afterArc.list->next->bulge = 0.4;
    SimplifyVertexList(afterArc.list, 1e-6, 1);
    EXPECT_EQ(CountVertices(afterArc.list), 3);
    EXPECT_EQ(afterArc.list->bulge, 0.4);

    Owned quarter{List({{1, 0, 0}, {0, 1, 10}})};
    quarter.list->bulge = std::tan(3.141592653589793 / 8);
    DensifyVertexListArcs(quarter.list, 36);
    EXPECT_EQ(CountVertices(quarter.list), 11);
    for (ScVertex* v = quarter.list; v; v = v->next)
    {
        EXPECT_NEAR(std::hypot(v->x, v->y), 1, 1e-12);
        EXPECT_EQ(v->bulge, 0);
    }
    EXPECT_NEAR(quarter.list->next->z, 1, 1e-12);
    Owned half{List({{0, 0, 0}, {2, 0, 0}})};
    half.list->bulge = 1;
    DensifyVertexListArcs(half.list, 4);
    EXPECT_EQ(CountVertices(half.list), 4);
}

TEST(ScVertexList, LoopsAreCutUnlessBothSidesAreSubstantial)
{
    // A line that crosses itself: the segment A-B along y = 0 is crossed by
    // the upward segment C-D. The inner side (B's successor to C) measures
    // `inner`; the outer side (before A and after D's successor) `lead + tail`.
    auto crossing = [](double inner, double lead, double tail)
    {
        const double x = 420 - inner;
        return List({{-lead, 0, 0},
                     {0, 0, 0},
                     {420, 0, 0},
                     {420, -5, 0},
                     {x, -5, 0},
                     {x, 10, 0},
                     {x, 15, 0},
                     {x, 15 + tail, 0}});
    };
    struct Case
    {
        double inner, lead, tail;
        int vertices;
        double firstX;
    };
    for (const Case& c : {Case{200, 100, 100, 8, -100}, // both sides substantial: kept
                          Case{100, 150, 150, 6, -150}, // the inner 100 against 300 is cut
                          Case{10, 150, 150, 6, -150},  // the inner 10 likewise
                          Case{300, 5, 5, 5, 120}})
    { // the outer 10 is cut
        Owned list{crossing(c.inner, c.lead, c.tail)};
        list.list = RemoveVertexListLoops(list.list);
        EXPECT_EQ(CountVertices(list.list), c.vertices) << c.inner;
        EXPECT_DOUBLE_EQ(list.list->x, c.firstX) << c.inner;
    }
    // A closed ring's end meeting its start is not a loop to cut.
    Owned ring{List({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 0, 0}})};
    ring.list = RemoveVertexListLoops(ring.list);
    EXPECT_EQ(CountVertices(ring.list), 4);
}

TEST(PolylineMeasures, ArcsLengthsExtentsAreasAndSense)
{
    // A half circle of radius 10 from (10, 0) to (-10, 0) over the top.
    Owned half{List({{10, 0, 0}, {-10, 0, 20}})};
    half.list->bulge = 1;
    EXPECT_NEAR(VertexListLength(half.list, 0), 3.141592653589793 * 10, 1e-9);
    EXPECT_EQ(ApproximateVertexListArcs(half.list, 0.05), 1);
    EXPECT_GT(CountVertices(half.list), 10);
    for (ScVertex* v = half.list; v; v = v->next)
    {
        EXPECT_NEAR(std::hypot(v->x, v->y), 10, 1e-9);
        EXPECT_GE(v->y, -1e-9);
        EXPECT_EQ(v->bulge, 0);
        if (v->next)
            EXPECT_LE(std::hypot(v->next->x - v->x, v->next->y - v->y), 5.0);
    }
    EXPECT_EQ(ApproximateVertexListArcs(half.list, 0.05), 0); // no arc left

    Owned dropped{List({{1, 1, 0}, {1 + 5e-7, 1, 0}, {3, 1, 0}})};
    dropped.list->bulge = 0.5;
    ApproximateVertexListArcs(dropped.list, 0.05);
    EXPECT_EQ(CountVertices(dropped.list), 2);

    Owned quarter{List({{1, 0, 0}, {0, 1, 0}})};
    quarter.list->bulge = std::tan(3.141592653589793 / 8);
    EXPECT_NEAR(VertexListLength(quarter.list, 0), 3.141592653589793 / 2, 1e-12);
    EXPECT_NEAR(VertexListLength(quarter.list, 1), 3.141592653589793 / 2 + std::sqrt(2.0), 1e-12);
    ScXYZ lo, hi;
    VertexListExtent(quarter.list, lo, hi);
    EXPECT_NEAR(lo.x, -1, 1e-12);
    EXPECT_NEAR(lo.y, -1, 1e-12);
    EXPECT_NEAR(hi.x, 1, 1e-12);
    EXPECT_NEAR(hi.y, 1, 1e-12);

    Owned ccw{List({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}})};
    Owned cw{List({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {0, 0, 0}})};
    EXPECT_DOUBLE_EQ(VertexListArea(ccw.list), 1);
    EXPECT_DOUBLE_EQ(VertexListArea(cw.list), 1);
    EXPECT_EQ(VertexListOrientation(ccw.list, 0), -1);
    EXPECT_EQ(VertexListOrientation(cw.list, 0), 1);
    // A disc bounded by two half circles: area pi r^2 within the approximation.
    Owned disc{List({{2, 0, 0}, {-2, 0, 0}, {2, 0, 0}})};
    disc.list->bulge = 1;
    disc.list->next->bulge = 1;
    EXPECT_NEAR(VertexListArea(disc.list), 3.141592653589793 * 4, 1e-3);
    EXPECT_EQ(VertexListOrientation(disc.list, 0), -1);

    struct Case
    {
        double x, y;
        int onEdge, inside;
    };
    Owned tilted{List({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 0, 0}})};
    for (const Case& c : {Case{4, 4, 0, 1}, Case{2, 0, 0, 1}, Case{2, 2, 1, 1}, Case{3, 1, 0, 1},
                          Case{1, 3, 0, 0}, Case{5, 1, 1, 0}})
        EXPECT_EQ(PointInVertexRingInclusive({c.x, c.y, 0}, tilted.list, c.onEdge), c.inside)
            << c.x << "," << c.y;
}

TEST(PolylineStations, DistancesElevationsAndCuts)
{
    Owned line{List({{0, 0, 10}, {1, 0, 20}, {2, 0, 30}})};
    ScXYZ at;
    ASSERT_EQ(PointAtDistanceAlong(line.list, 0, at), 1);
    EXPECT_EQ(at.x, 0);
    ASSERT_EQ(PointAtDistanceAlong(line.list, 2, at), 1);
    EXPECT_NEAR(at.x, 2, 1e-12);
    EXPECT_EQ(PointAtDistanceAlong(line.list, 2.001, at), 0);
    EXPECT_DOUBLE_EQ(DistanceAlongVertexList(line.list, {1.5, 0, 0}), 1.5);
    EXPECT_DOUBLE_EQ(DistanceAlongVertexList(line.list, {1.5, 3, 0}), 2);
    EXPECT_DOUBLE_EQ(ElevationOnVertexList(line.list, {0.5, 0, 0}), 15);

    const double quarterBulge = std::tan(3.141592653589793 / 8);
    for (double sense : {1.0, -1.0})
    {
        Owned arc{sense > 0 ? List({{1, 0, 0}, {0, 1, 0}}) : List({{0, 1, 0}, {1, 0, 0}})};
        arc.list->bulge = sense * quarterBulge;
        ASSERT_EQ(PointAtDistanceAlong(arc.list, 3.141592653589793 / 4, at), 1);
        EXPECT_NEAR(at.x, std::sqrt(0.5), 1e-12) << sense;
        EXPECT_NEAR(at.y, std::sqrt(0.5), 1e-12) << sense;
        EXPECT_NEAR(DistanceAlongVertexList(arc.list, at), 3.141592653589793 / 4, 1e-9);
    }

    // At an interior vertex: the first part ends there, the second starts at a copy.
    ScVertex* second = SplitVertexListAtPoint(line.list, {1, 0, 0}, 1, 1e-6);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(CountVertices(line.list), 2);
    EXPECT_EQ(second->x, 1);
    EXPECT_EQ(CountVertices(second), 2);
    FreeTinNodeList(second);

    // At the middle of a half circle: two quarter arcs with the half circle's sense.
    for (double sense : {1.0, -1.0})
    {
        Owned half{List({{1, 0, 0}, {-1, 0, 0}})};
        half.list->bulge = sense;
        ScVertex* rest = SplitVertexListAtPoint(half.list, {0, sense, 0}, 0, 1e-6);
        ASSERT_NE(rest, nullptr) << sense;
        EXPECT_NEAR(half.list->bulge, sense * quarterBulge, 1e-9);
        EXPECT_NEAR(rest->bulge, sense * quarterBulge, 1e-9);
        EXPECT_NEAR(VertexListLength(half.list, 0) + VertexListLength(rest, 0), 3.141592653589793, 1e-9);
        FreeTinNodeList(rest);
    }

    // 0.0005 off a straight segment still cuts (its square is below tol); off an arc it does not.
    Owned straight{List({{0, 0, 0}, {4, 4, 0}})};
    const double off = 0.0005 * std::sqrt(0.5);
    EXPECT_EQ(TruncateVertexListAtPoint(straight.list, {2 - off, 2 + off, 0}, 1, 1e-6), 1);
    EXPECT_EQ(CountVertices(straight.list), 2);
    EXPECT_DOUBLE_EQ(LastVertex(straight.list)->x, 2 - off);
    Owned curved{List({{1, 0, 0}, {-1, 0, 0}})};
    curved.list->bulge = 1;
    EXPECT_EQ(TruncateVertexListAtPoint(curved.list, {0, 1.0005, 0}, 1, 1e-6), 0);
}

TEST(PolylineCrossings, ArcsSegmentsAndPolylines)
{
    const double pi = 3.141592653589793;
    const ScXYZ O{0, 0, 0};
    ScXYZ a, b;
    ASSERT_EQ(IntersectSegmentArc({-2, 0, 3}, {2, 0, 3}, O, 1, 0, pi, a, b), 2);
    EXPECT_NEAR(a.x, -1, 1e-12);
    EXPECT_NEAR(b.x, 1, 1e-12);
    EXPECT_EQ(a.z, 3);
    ASSERT_EQ(IntersectSegmentArc({-2, 0, 0}, {2, 0, 0}, O, 1, pi, 2 * pi, a, b), 1);
    EXPECT_NEAR(a.x, -1, 1e-12);
    ASSERT_EQ(IntersectSegmentArc({-2, 0, 0}, {2, 0, 0}, O, 1, pi / 2, pi, a, b), 1);
    EXPECT_NEAR(a.x, -1, 1e-12);
    ASSERT_EQ(IntersectSegmentArc({0, 1, 0}, {1, 1, 0}, O, 1, 0, pi, a, b), 1); // touching
    EXPECT_NEAR(a.y, 1, 1e-12);

    ASSERT_EQ(IntersectArcs(O, 1, 0, 2 * pi, {1, 0, 0}, 1, 0, 2 * pi, a, b), 2);
    EXPECT_NEAR(a.x, 0.5, 1e-12);
    EXPECT_NEAR(std::fabs(a.y), std::sqrt(0.75), 1e-12);
    EXPECT_NEAR(b.y, -a.y, 1e-12);
    ASSERT_EQ(IntersectArcs(O, 1, 0, 2 * pi, {2, 0, 0}, 1, 0, 2 * pi, a, b), 1);
    EXPECT_NEAR(a.x, 1, 1e-12);
    EXPECT_EQ(IntersectArcs(O, 1, 0, 2 * pi, {2.1, 0, 0}, 1, 0, 2 * pi, a, b), 0);

    Owned line{List({{0, 0, 0}, {10, 0, 0}})};
    Owned square{List({{2, -1, 0}, {4, -1, 0}, {4, 1, 0}, {2, 1, 0}, {2, -1, 0}})};
    double distance = 0;
    int side = 0;
    ScXYZ X;
    ASSERT_EQ(FindPolylineCrossing(line.list, square.list, &distance, &side, X, 1e-6, nullptr, 0), 1);
    EXPECT_NEAR(X.x, 2, 1e-12);
    EXPECT_NEAR(distance, 2, 1e-12);
    const ScXYZ ref{5, 0, 0};
    ASSERT_EQ(FindPolylineCrossing(line.list, square.list, &distance, &side, X, 1e-6, &ref, 0), 1);
    EXPECT_NEAR(X.x, 4, 1e-12);
    EXPECT_NE(side, 0);

    // A polyline's own adjacent segments do not cross; a real loop does.
    Owned zig{List({{0, 0, 0}, {5, 0, 0}, {5, 5, 0}, {10, 5, 0}})};
    EXPECT_EQ(FindPolylineCrossing(zig.list, zig.list, &distance, &side, X, 1e-6, nullptr, 0), 0);
    Owned loop{List({{0, 0, 0}, {6, 0, 0}, {6, 3, 0}, {3, 3, 0}, {3, -3, 0}})};
    ASSERT_EQ(FindPolylineCrossing(loop.list, loop.list, &distance, &side, X, 1e-6, nullptr, 0), 1);
    EXPECT_NEAR(X.x, 3, 1e-12);
    EXPECT_NEAR(X.y, 0, 1e-12);

    EXPECT_EQ(ClipSegmentsCross({0, 0, 0}, {2, 2, 0}, {0, 2, 0}, {2, 0, 0}, 0, X), kScNotAsked);
    EXPECT_EQ(ClipSegmentsCross({0, 0, 0}, {2, 2, 0}, {0, 2, 0}, {2, 0, 0}, 1, X), kScMeet);
    EXPECT_NEAR(X.x, 1, 1e-12);
    EXPECT_TRUE(PointOnClipEdge({{0, 0, 0}, {4, 0, 0}}, {2, 0.5e-6, 0}, 1e-6));
    EXPECT_FALSE(PointOnClipEdge({{0, 0, 0}, {4, 0, 0}}, {2, 0.1, 0}, 1e-6));
}
