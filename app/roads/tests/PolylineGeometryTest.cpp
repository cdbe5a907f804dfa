#include "roads/design/RoadDesign.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace
{
struct P
{
    double x, y;
    int kind;
};

AlignmentPoint* Chain(const std::vector<P>& points, const std::vector<double>& bulges = {})
{
    AlignmentPoint* head = nullptr;
    AlignmentPoint* tail = nullptr;
    for (std::size_t i = 0; i < points.size(); ++i)
        AppendAlignmentPoint(nullptr, &head, &tail, points[i].x, points[i].y, 0.0,
                             i < bulges.size() ? bulges[i] : 0.0, 1, 0);
    return head;
}

std::vector<P> Points(const AlignmentPoint* p)
{
    std::vector<P> out;
    for (; p; p = p->next)
        out.push_back({p->east, p->north, p->kind});
    return out;
}

void ExpectChain(const AlignmentPoint* chain, const std::vector<P>& want)
{
    const std::vector<P> got = Points(chain);
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i)
    {
        EXPECT_NEAR(got[i].x, want[i].x, 1e-6) << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-6) << i;
        EXPECT_EQ(got[i].kind, want[i].kind) << i;
    }
}
} // namespace

TEST(PolylineGeometry, BulgeArcsBecomeChordsOnTheirCircle)
{
    RoadDesign d;
    // A half circle to the left over a chord of 10: 20 new points on the circle of radius 5.
    AlignmentPoint* arc = Chain({{0, 0, 1}, {10, 0, 1}}, {1.0});
    EXPECT_EQ(DensifyBulgeArcs(&d, arc, 0.0, 0), 1);
    const std::vector<P> pts = Points(arc);
    ASSERT_EQ(pts.size(), 22u);
    for (std::size_t i = 1; i + 1 < pts.size(); ++i)
    {
        EXPECT_NEAR(std::hypot(pts[i].x - 5.0, pts[i].y), 5.0, 1e-9) << i;
        // A positive bulge turns left: going from (0,0) to (10,0) the arc passes below the chord.
        EXPECT_LT(pts[i].y, 0.0) << i;
        EXPECT_EQ(pts[i].kind, 0);
    }
    EXPECT_EQ(arc->bulge, 0.0);
    FreeAlignmentPoints(arc);

    // A right-turning quarter circle runs the other way round, from its start.
    AlignmentPoint* right = Chain({{0, 0, 1}, {10, 10, 1}}, {-std::tan(M_PI / 8.0)});
    EXPECT_EQ(DensifyBulgeArcs(&d, right, 0.0, 0), 1);
    const std::vector<P> r = Points(right);
    ASSERT_EQ(r.size(), 22u);
    for (std::size_t i = 1; i + 1 < r.size(); ++i)
        EXPECT_NEAR(std::hypot(r[i].x - 10.0, r[i].y), 10.0, 1e-9) << i; // centre on the right
    EXPECT_LT(r[1].x, r[2].x); // walking from the start toward the end
    FreeAlignmentPoints(right);

    AlignmentPoint* straight = Chain({{0, 0, 1}, {5, 0, 1}, {5, 5, 1}});
    EXPECT_EQ(DensifyBulgeArcs(&d, straight, 0.0, 0), 0);
    EXPECT_EQ(Points(straight).size(), 3u);
    FreeAlignmentPoints(straight);
}

TEST(PolylineGeometry, LinesSegmentsAndPolylinesMeet)
{
    RoadDesign d;
    AlignmentPoint* a = Chain({{0, 0, 1}, {2, 2, 1}});
    AlignmentPoint* b = Chain({{0, 2, 1}, {2, 0, 1}});
    AlignmentPoint* x = IntersectPolylineLines(&d, a, b, 0);
    ASSERT_NE(x, nullptr);
    EXPECT_NEAR(x->east, 1.0, 1e-9);
    EXPECT_NEAR(x->north, 1.0, 1e-9);
    delete x;

    double at[2] = {0, 0};
    EXPECT_EQ(IntersectPlaneSegments(&d, a, a->next, b, b->next, at), 1);
    EXPECT_NEAR(at[0], 1.0, 1e-9);
    EXPECT_NEAR(at[1], 1.0, 1e-9);
    // A vertical segment goes through the general intersection.
    AlignmentPoint* v = Chain({{1, -5, 1}, {1, 5, 1}});
    EXPECT_EQ(IntersectPlaneSegments(&d, a, a->next, v, v->next, at), 1);
    EXPECT_NEAR(at[1], 1.0, 1e-9);
    AlignmentPoint* far = Chain({{5, 0, 1}, {6, 1, 1}});
    EXPECT_EQ(IntersectPlaneSegments(&d, b, b->next, far, far->next, at), 0);
    EXPECT_EQ(IntersectSegmentWithPolyline(&d, b, a, at), 1);
    EXPECT_EQ(IntersectSegmentWithPolyline(&d, far, a, at), 0);

    // A line through a polyline with a half-circle arc meets the arc twice: the nearer meeting.
    AlignmentPoint* arc = Chain({{-10, 0, 1}, {0, 0, 1}, {10, 0, 1}}, {0.0, -1.0});
    const PointXYZ line[2] = {{5, 20, 0}, {5, -20, 0}};
    PointXYZ hit;
    ASSERT_EQ(IntersectLineWithPolyline(&d, line, arc, &hit), 1);
    EXPECT_NEAR(hit.x, 5.0, 1e-9);
    EXPECT_NEAR(hit.y, 5.0, 1e-9); // the clockwise arc bulges up
    const PointXYZ miss[2] = {{20, 20, 0}, {20, -20, 0}};
    EXPECT_EQ(IntersectLineWithPolyline(&d, miss, arc, &hit), 0);

    PointXYZ s1{0, 0, 0}, s2{10, 0, 0};
    ExtendSegment(s1, s2, 1.0);
    EXPECT_NEAR(s1.x, -1.0, 1e-12);
    EXPECT_NEAR(s2.x, 11.0, 1e-12);
    EXPECT_NEAR(s1.y, 0.0, 1e-12);

    double e1[2], e2[2];
    double start = 0.0, end = M_PI / 2.0;
    const double c[2] = {0, 0};
    MoveArcEnds(e1, e2, c, 10.0, &start, &end, -1.0, 10.0 * 0.1);
    EXPECT_NEAR(start, -0.1, 1e-12);
    EXPECT_NEAR(end, M_PI / 2.0 + 0.1, 1e-12);
    EXPECT_NEAR(e1[0], 10.0 * std::cos(-0.1), 1e-12);

    const double near[2] = {10.0000001, 0.0};
    EXPECT_EQ(PolylineEndNear(&d, arc, near, 0.001), 1);
    const double mid[2] = {0.0, 0.0};
    EXPECT_EQ(PolylineEndNear(&d, arc, mid, 0.001), 0);
    EXPECT_NEAR(PointsDistance3D(&d, a, a->next), std::sqrt(8.0), 1e-12);

    for (AlignmentPoint* l : {a, b, v, far, arc})
        FreeAlignmentPoints(l);
}

TEST(PolylineGeometry, OffsetLinesJoinCornersAndCutInsideBends)
{
    RoadDesign d;
    AlignmentPoint* straight = Chain({{0, 0, 1}, {10, 0, 1}});
    AlignmentPoint* right = d.OffsetPointChain(straight, 5.0, 1.0);
    ExpectChain(right, {{0, -5, 1}, {10, -5, 1}});
    FreeAlignmentPoints(right);
    EXPECT_EQ(d.OffsetPointChain(straight, 0.0, 1.0), straight);
    FreeAlignmentPoints(straight);

    // A left turn: offset right is the outside of the bend, offset left the inside.
    AlignmentPoint* bend = Chain({{0, 0, 1}, {10, 0, 1}, {10, 10, 1}});
    AlignmentPoint* outside = d.OffsetPointChain(bend, 2.0, 1.0);
    ExpectChain(outside, {{0, -2, 1}, {10, -2, 1}, {12, -2, 1}, {12, 0, 1}, {12, 10, 1}});
    AlignmentPoint* inside = d.OffsetPointChain(bend, 2.0, -1.0);
    ExpectChain(inside, {{0, 2, 1}, {8, 2, 2}, {8, 10, 1}});
    FreeAlignmentPoints(outside);
    FreeAlignmentPoints(inside);
    FreeAlignmentPoints(bend);
}

TEST(PolylineGeometry, SmoothedChainKeepsItsEndsAndDropsControlPoints)
{
    RoadDesign d;
    AlignmentPoint* chain = Chain({{0, 0, 1}, {10, 0, 1}, {10, 10, 1}});
    AlignmentPoint* smooth = SmoothPointChain(&d, chain, 5.0);
    const std::vector<P> pts = Points(smooth);
    ASSERT_GT(pts.size(), 3u);
    EXPECT_NEAR(pts.front().x, 0.0, 1e-12);
    EXPECT_NEAR(pts.back().y, 10.0, 1e-12);
    for (const P& p : pts)
        EXPECT_NE(p.kind, 0);
    // The curve runs through the corner with one tangent, so it leaves both legs on either side.
    bool throughCorner = false, offFirstLeg = false, offSecondLeg = false;
    for (const P& p : pts)
    {
        throughCorner = throughCorner || std::hypot(p.x - 10.0, p.y) < 1e-9;
        offFirstLeg = offFirstLeg || (p.x < 10.0 - 1e-6 && std::fabs(p.y) > 1e-3);
        offSecondLeg = offSecondLeg || (p.y > 1e-6 && std::fabs(p.x - 10.0) > 1e-3);
    }
    EXPECT_TRUE(throughCorner);
    EXPECT_TRUE(offFirstLeg);
    EXPECT_TRUE(offSecondLeg);
    FreeAlignmentPoints(smooth);
}

TEST(PolylineGeometry, ExtendedIntersectionsLetTheNextSegmentDecide)
{
    // The line passes 0.003 beyond the joint: the first segment, lengthened by 0.005, meets it; so
    // does the second. Extended intersections take the second, plain ones the first.
    RoadDesign d;
    AlignmentPoint* chain = Chain({{0, 0, 1}, {10, 0, 1}, {20, 1, 1}});
    const PointXYZ line[2] = {{10.003, -5, 0}, {10.003, 5, 0}};
    PointXYZ hit;
    ASSERT_EQ(IntersectLineWithPolyline(&d, line, chain, &hit), 1);
    EXPECT_NEAR(hit.y, 0.0, 1e-12);
    d.m_extend_intersections = '1';
    ASSERT_EQ(IntersectLineWithPolyline(&d, line, chain, &hit), 1);
    EXPECT_NEAR(hit.y, 0.0003, 1e-9);
    FreeAlignmentPoints(chain);
}
