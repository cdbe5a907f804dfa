#include "core/util/GeometryPrimitives.h"

#include "core/util/ArcSegment.h"
#include "core/util/Conversions.h"

#include <basekit/Errors.h>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>

namespace
{
constexpr double kPi = core::kPi;
constexpr double kTol = 1e-9; // stated once for the geometry tables

PointXYZ P(double x, double y, double z = 0)
{
    return PointXYZ{x, y, z};
}
} // namespace

TEST(Geometry, SegmentIntersections)
{
    struct Case
    {
        PointXYZ p1, p2, p3, p4;
        bool bounded;
        int result, kind;
        double x, y;
    } cases[] = {
        {P(0, 0), P(2, 0), P(1, -1), P(1, 1), true, kIntersectionFound, 0, 1, 0},
        {P(0, 0), P(2, 0), P(1, 1), P(1, 2), true, kNoIntersection, 0, 0, 0},
        {P(0, 0), P(2, 0), P(1, 1), P(1, 2), false, kIntersectionFound, 0, 1, 0},
        {P(0, 0), P(2, 0), P(0, 1), P(2, 1), false, kNoIntersection, 1, 0, 0},
        {P(0, 0), P(1, 0), P(1, 0), P(2, 0), true, kIntersectionFound, 2, 1, 0},
        {P(0, 0), P(1, 0), P(0, 0), P(1, 0), true, kNoIntersection, 2, 0, 0},
        // Collinear bounded segments with a gap between them do not meet.
        {P(0, 0), P(1, 0), P(5, 0), P(6, 0), true, kNoIntersection, 2, 0, 0},
        {P(0, 0), P(1, 0), P(5, 0), P(6, 0), false, kIntersectionFound, 2, 1, 0},
    };
    for (const Case& c : cases)
    {
        PointXYZ out;
        int kind = -1;
        EXPECT_EQ(ComputeSegmentIntersection(c.p1, c.p2, c.p3, c.p4, c.bounded, out, &kind), c.result);
        EXPECT_EQ(kind, c.kind);
        if (c.result == kIntersectionFound)
        {
            EXPECT_NEAR(out.x, c.x, kTol);
            EXPECT_NEAR(out.y, c.y, kTol);
        }
    }
}

TEST(Geometry, SegmentsWithElevation)
{
    PointXYZ a, b;
    EXPECT_EQ(IntersectSegmentsWithElevation(P(0, 0, 0), P(10, 0, 10), P(5, 0), P(15, 0), a, b), 2);
    EXPECT_NEAR(a.x, 5, kTol);
    EXPECT_NEAR(a.z, 5, kTol);
    EXPECT_NEAR(b.x, 10, kTol);
    EXPECT_NEAR(b.z, 10, kTol);
    EXPECT_EQ(IntersectSegmentsWithElevation(P(0, 0, 0), P(10, 0, 10), P(4, -1), P(4, 1), a, b), 1);
    EXPECT_NEAR(a.x, 4, kTol);
    EXPECT_NEAR(a.z, 4, kTol);
    EXPECT_EQ(IntersectSegmentsWithElevation(P(0, 0), P(10, 0), P(4, 1), P(4, 2), a, b), 0);
}

TEST(Geometry, ArcsAndCircles)
{
    PointXYZ a, b;
    EXPECT_EQ(IntersectArcs(P(0, 0), 1, 0, 2 * kPi, P(2, 0), 1, 0, 2 * kPi, a, b), 1);
    EXPECT_NEAR(a.x, 1, kTol);
    EXPECT_NEAR(a.y, 0, kTol);
    EXPECT_EQ(IntersectArcs(P(0, 0), 1, 0, 2 * kPi, P(3, 0), 1, 0, 2 * kPi, a, b), 0);
    // Two unit circles 1 apart cross at x = 0.5, y = ±sqrt(3)/2; only the upper arc of the first.
    EXPECT_EQ(IntersectArcs(P(0, 0), 1, 0, kPi, P(1, 0), 1, 0, 2 * kPi, a, b), 1);
    EXPECT_NEAR(a.x, 0.5, kTol);
    EXPECT_NEAR(a.y, std::sqrt(3) / 2, kTol);
    // Concentric equal arcs overlapping between π/2 and π.
    EXPECT_EQ(IntersectArcs(P(0, 0), 1, 0, kPi, P(0, 0), 1, kPi / 2, 3 * kPi / 2, a, b), 2);
    EXPECT_NEAR(a.x, -1, kTol);
    EXPECT_NEAR(b.x, 0, kTol);
    EXPECT_NEAR(b.y, 1, kTol);

    EXPECT_EQ(IntersectSegmentAndArc(P(-2, 0), P(2, 0), P(0, 0), 1, 0, kPi, a, b), 2);
    EXPECT_NEAR(a.x, -1, kTol);
    EXPECT_NEAR(b.x, 1, kTol);
    EXPECT_EQ(IntersectSegmentAndArc(P(-2, 0.5), P(2, 0.5), P(0, 0), 1, kPi, 2 * kPi, a, b), 0);
    EXPECT_EQ(IntersectSegmentAndArc(P(-2, 1), P(2, 1), P(0, 0), 1, 0, kPi, a, b), 1); // tangent
    EXPECT_NEAR(a.y, 1, kTol);
}

TEST(Geometry, BulgesAndArcs)
{
    double r, angle, sign, cx, cy;
    ComputeCurveElements(1, 0, 0, 2, 0, r, angle, sign, cx, cy, nullptr);
    EXPECT_NEAR(r, 1, kTol);
    EXPECT_NEAR(angle, kPi, kTol);
    EXPECT_EQ(sign, 1);
    EXPECT_NEAR(cx, 1, kTol);
    EXPECT_NEAR(cy, 0, kTol);
    ComputeCurveElements(0, 0, 0, 2, 0, r, angle, sign, cx, cy, nullptr);
    EXPECT_EQ(r, 0);
    EXPECT_NEAR(cx, 1, kTol);

    EXPECT_EQ(BulgeFromArc(P(0, 0), P(2, 0), P(1, 0)), -1.0);

    // Quarter circle counter-clockwise from (1,0) to (0,1) about the origin: bulge tan(π/8).
    const double bulge = std::tan(kPi / 8);
    PointXYZ centre;
    double start = 0, end = 0, radius = 0;
    int direction = 0;
    ASSERT_TRUE(ArcFromChordAndBulge(P(1, 0), P(0, 1), bulge, centre, start, end, radius, direction));
    EXPECT_NEAR(centre.x, 0, kTol);
    EXPECT_NEAR(centre.y, 0, kTol);
    EXPECT_NEAR(radius, 1, kTol);
    EXPECT_NEAR(start, 0, kTol);
    EXPECT_NEAR(end, kPi / 2, kTol);
    EXPECT_EQ(direction, -1);
    EXPECT_NEAR(BulgeFromArc(P(1, 0), P(0, 1), P(0, 0)), -bulge, kTol);
    ASSERT_TRUE(ArcFromChordAndBulge(P(1, 0), P(0, 1), -bulge, centre, start, end, radius, direction));
    EXPECT_NEAR(centre.x, 1, kTol);
    EXPECT_NEAR(centre.y, 1, kTol);
    EXPECT_EQ(direction, 1);
    // A straight segment has no arc rather than an infinite radius.
    centre = P(7, 7);
    EXPECT_FALSE(ArcFromChordAndBulge(P(1, 0), P(0, 1), 0.0, centre, start, end, radius, direction));
    EXPECT_FALSE(ArcFromChordAndBulge(P(1, 0), P(1, 0), 0.5, centre, start, end, radius, direction));
    EXPECT_EQ(centre.x, 7);
}

TEST(Geometry, FeetOffsetsAndStations)
{
    PointXYZ foot;
    EXPECT_NEAR(PerpendicularFoot(P(0, 0), P(10, 0), P(-3, 4), 1, &foot), -3, kTol);
    EXPECT_NEAR(PerpendicularFoot(P(0, 0), P(10, 0), P(-3, 4), 0, nullptr), 4, kTol);
    int side = 9, position = 9;
    EXPECT_NEAR(OffsetFromLine(P(5, 2), P(0, 0), P(10, 0), foot, &side, &position, 1e-6), 2, kTol);
    EXPECT_EQ(side, -1);
    EXPECT_EQ(position, 0);
    OffsetFromLine(P(12, -2), P(0, 0), P(10, 0), foot, &side, &position, 1e-6);
    EXPECT_EQ(side, 1);
    EXPECT_EQ(position, 2);

    double station = -1, sideValue = 0, best = 1e9;
    EXPECT_TRUE(StationOffsetOnSegment(P(4, 3), P(0, 0), P(10, 0), station, 100, sideValue, &best, false));
    EXPECT_NEAR(station, 104, kTol);
    EXPECT_NEAR(best, 3, kTol);
    EXPECT_EQ(sideValue, 1.0);
    EXPECT_FALSE(StationOffsetOnSegment(P(-4, 3), P(0, 0), P(10, 0), station, 100, sideValue, &best, false));
    station = 42;
    EXPECT_FALSE(StationOffsetOnSegment(P(4, 3), P(1, 1), P(1, 1), station, 100, sideValue, &best, false));
    EXPECT_EQ(station, 42);

    EXPECT_TRUE(IsPointInsideSegment(P(0, 0), P(10, 0), P(5, 0), 1e-6));
    EXPECT_FALSE(IsPointInsideSegment(P(0, 0), P(10, 0), P(0, 0), 1e-6));
    EXPECT_FALSE(IsPointInsideSegment(P(0, 0), P(10, 0), P(5, 1), 1e-6));
}

TEST(Geometry, SmallMeasures)
{
    EXPECT_EQ(AngleAtVertex(1, 0, 0, 0, -1, 0), kPi);
    EXPECT_EQ(AngleAtVertex(1, 0, 0, 0, 2, 0), 0);
    EXPECT_EQ(AngleAtVertex(0, 0, 0, 0, 2, 0), kPi / 2);
    EXPECT_EQ(TriangleSignedArea(0, 0, 1, 0, 0, 1), 0.5);
    EXPECT_EQ(QuadrilateralSignedArea({0, 0}, {2, 0}, {2, 1}, {0, 1}), 2.0);
    EXPECT_EQ(Distance3D(0, 0, 0, 1, 2, 2), 3.0);
    PointXYZ origin{1.25, -3.5, 7}, out;
    PolarPointOrSame(origin, 1.0, 0.0, out);
    EXPECT_EQ(out.x, 1.25);
    EXPECT_EQ(out.y, -3.5);
    PolarPoint(origin, kPi / 2, 2, out);
    EXPECT_NEAR(out.x, 1.25, kTol);
    EXPECT_NEAR(out.y, -1.5, kTol);
    EXPECT_EQ(out.z, 7);
    ASSERT_TRUE(PointFromLocalFrame(P(0, 0), P(0, 5), 2, 1, out));
    EXPECT_NEAR(out.x, -1, kTol);
    EXPECT_NEAR(out.y, 2, kTol);
    EXPECT_FALSE(PointFromLocalFrame(P(1, 1), P(1, 1), 2, 1, out));
}

TEST(Geometry, NormalsToleranceAndTurnSense)
{
    double n[2];
    const double east[2] = {3, 0};
    RightNormalOfDirection(east, n);
    EXPECT_NEAR(n[0], 0, kTol);
    EXPECT_NEAR(n[1], -1, kTol); // a quarter turn clockwise
    double d[2] = {0, 0};
    RightNormalOfDirection(d, d); // a zero direction is copied, also in place
    EXPECT_EQ(d[0], 0);
    EXPECT_EQ(d[1], 0);

    // Within the tolerance on both axes and by distance: the square's corners are outside.
    EXPECT_TRUE(PointsWithinTolerance(P(0, 0), P(0.001, 0), 0.001));
    EXPECT_FALSE(PointsWithinTolerance(P(0, 0), P(0.0008, 0.0008), 0.001));
    EXPECT_FALSE(PointsWithinTolerance(P(0, 0), P(0, -0.0011), 0.001));

    // The road engine's turn sign: 1 counter-clockwise for a positive bulge.
    PointXYZ centre;
    double start = 0, end = 0, radius = 0;
    int turn = 0;
    ASSERT_TRUE(ArcGeometryHelper(P(0, 0), P(10, 0), 1.0, centre, start, end, radius, turn));
    EXPECT_EQ(turn, 1);
    EXPECT_NEAR(radius, 5, kTol);
    ASSERT_TRUE(ArcGeometryHelper(P(0, 0), P(10, 0), -1.0, centre, start, end, radius, turn));
    EXPECT_EQ(turn, -1);
    EXPECT_FALSE(ArcGeometryHelper(P(0, 0), P(10, 0), 0.0, centre, start, end, radius, turn));
    char text[64];
    RadiansToPackedDMSText(kPi / 4 + kPi / 180 / 120, text); // 45 degrees 0' 30"
    EXPECT_NEAR(std::atof(text), 45.0030, 1e-9);
    EXPECT_NEAR(NormalizeAngle2Pi(-kPi / 2), 3 * kPi / 2, kTol);
}

TEST(Geometry, DistanceAlongPolyline)
{
    // A 10 m line east, then a half circle of radius 5 turning left (bulge 1), then a line west.
    const PolylineVertex chain[] = {{0, 0, 0}, {10, 0, 1}, {10, 10, 0}, {0, 10, 0}};
    struct Case
    {
        double x, y, along;
    } cases[] = {{0, 0, 0},
                 {4, 0, 4},
                 {10, 0, 10},
                 {15, 5, 10 + 5 * kPi / 2},
                 {10, 10, 10 + 5 * kPi},
                 {3, 10, 10 + 5 * kPi + 7}};
    for (const Case& c : cases)
    {
        PointXYZ p = P(c.x, c.y, 99);
        bool found = false;
        EXPECT_NEAR(DistanceAlongPolyline(chain, 4, p, found), c.along, 1e-6) << c.x << "," << c.y;
        EXPECT_EQ(p.z, 0);
    }
    PointXYZ p = P(1, 1);
    bool found = true;
    EXPECT_EQ(DistanceAlongPolyline(nullptr, 0, p, found), 0);
    EXPECT_FALSE(found);
}

// The two linked layouts: a doubly linked map geometry node and a singly linked linework vertex,
// with their fields in different orders. Either chain walks the same polyline as the array form.
struct MapNode
{
    const char* name = nullptr;
    double x = 0, y = 0, z = 0, bulge = 0;
    MapNode* previous = nullptr;
    MapNode* next = nullptr;
};
struct LineworkNode
{
    double x = 0, y = 0, z = 0, bulge = 0;
    int kind = 0;
    LineworkNode* next = nullptr;
};

TEST(Geometry, DistanceAlongPolylineOfEitherNodeLayout)
{
    const PolylineVertex chain[] = {{0, 0, 0}, {10, 0, 1}, {10, 10, 0}, {0, 10, 0}};
    MapNode map[4];
    LineworkNode linework[4];
    for (int i = 0; i < 4; ++i)
    {
        map[i].x = linework[i].x = chain[i].x;
        map[i].y = linework[i].y = chain[i].y;
        map[i].z = linework[i].z = 7;
        map[i].bulge = linework[i].bulge = chain[i].bulge;
        map[i].previous = i > 0 ? &map[i - 1] : nullptr;
        map[i].next = i < 3 ? &map[i + 1] : nullptr;
        linework[i].next = i < 3 ? &linework[i + 1] : nullptr;
    }
    const MapNode* noMap = nullptr;
    const LineworkNode* noLinework = nullptr;
    const double points[][2] = {{0, 0}, {4, 0}, {15, 5}, {10, 10}, {3, 10}, {50, 50}};
    for (const auto& xy : points)
    {
        PointXYZ a = P(xy[0], xy[1], 99);
        bool foundArray = false;
        const double expected = DistanceAlongPolyline(chain, 4, a, foundArray);
        PointXYZ b = P(xy[0], xy[1], 99);
        bool found = !foundArray;
        EXPECT_DOUBLE_EQ(DistanceAlongPolyline(map, noLinework, b, found), expected);
        EXPECT_EQ(found, foundArray);
        EXPECT_EQ(b.z, 0);
        PointXYZ c = P(xy[0], xy[1], 99);
        found = !foundArray;
        EXPECT_DOUBLE_EQ(DistanceAlongPolyline(noMap, linework, c, found), expected);
        EXPECT_EQ(found, foundArray);
    }
    // A single node has no segment; no chain at all gives 0.
    MapNode lone = map[1];
    lone.next = nullptr;
    PointXYZ p = P(3, 3, 5);
    bool found = true;
    EXPECT_EQ(DistanceAlongPolyline(&lone, noLinework, p, found), 0);
    EXPECT_FALSE(found);
    found = true;
    EXPECT_EQ(DistanceAlongPolyline(noMap, noLinework, p, found), 0);
    EXPECT_FALSE(found);
    EXPECT_EQ(p.z, 0);
}

TEST(Geometry, ArcSegmentDerivedValues)
{
    PointXYZ start{10, 0, 0}, centre{0, 0, 0}, end{0, 10, 15.707963267948966};
    ArcSegment arc;
    arc.startPoint = &start;
    arc.endPoint = &end;
    arc.centrePoint = &centre;
    arc.centralAngle = kPi / 2;
    EXPECT_EQ(ArcSegment::ComputeDerived(&arc), &arc);
    EXPECT_NEAR(arc.radius, 10, kTol);
    EXPECT_DOUBLE_EQ(arc.chord, 14.142135623730951);
    EXPECT_NEAR(arc.startDirection, kPi / 2, kTol);
    EXPECT_NEAR(arc.endDirection, kPi, kTol);
    arc.centralAngle = -kPi / 2;
    ArcSegment::ComputeDerived(&arc);
    EXPECT_NEAR(arc.startDirection, 4.71238898038469, kTol);
    EXPECT_NEAR(arc.endDirection, kPi, kTol);
    // No turn: finite values, directions along the chord.
    arc.centralAngle = 0;
    ArcSegment::ComputeDerived(&arc);
    EXPECT_EQ(arc.radius, 0);
    EXPECT_NEAR(arc.startDirection, 3 * kPi / 4, kTol);
    EXPECT_EQ(ArcSegment::ComputeDerived(nullptr), nullptr);
    arc.centrePoint = nullptr;
    arc.radius = 5;
    ArcSegment::ComputeDerived(&arc);
    EXPECT_EQ(arc.radius, 5);
}

