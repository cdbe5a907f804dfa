#include "surface/SurfaceKernels.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace zyvant::surface;

namespace
{
constexpr double kPi = 3.141592653589793;
}

TEST(SurfaceDistances, WholeNumbersAndTolerantMatching)
{
    for (auto [v, whole] :
         {std::pair{2.5, 2.0}, {-2.5, -3.0}, {2.5000001, 3.0}, {0.5, 0.0}, {-0.5, -1.0}, {-0.4, 0.0}})
        EXPECT_EQ(NearestWholeNumber(v), whole) << v;

    const ScXYZ o{1, 2, 3};
    const ScXYZ alongX{1.5, 2, 3};
    EXPECT_TRUE(SegmentEndsWithinTolerance(o, &alongX, 0.5)); // exactly tol apart
    EXPECT_FALSE(SegmentEndsWithinTolerance(o, &alongX, 0.4999));
    EXPECT_FALSE(SegmentEndsWithinTolerance(o, nullptr, 10));
    EXPECT_TRUE(SegmentEndsWithinTolerance(o, &o, 0));
    EXPECT_FALSE(SegmentEndsWithinTolerance(o, &o, -1));
    const ScXYZ diagonal{1.4, 2.4, 3}; // inside the box, outside the circle
    EXPECT_FALSE(SegmentEndsWithinTolerance(o, &diagonal, 0.5));

    const ScXYZ near{1 + 0.9e-6, 2, 3}, far{1 + 1.1e-6, 2, 3}, above{1, 2, 3 + 2e-6};
    EXPECT_TRUE(PointsWithinTolerance3D(&o, &near, 0));
    EXPECT_FALSE(PointsWithinTolerance3D(&o, &far, -5));
    EXPECT_TRUE(PointsWithinTolerance3D(&o, &o, -5));
    EXPECT_FALSE(PointsWithinTolerance3D(&o, nullptr, 1));
    EXPECT_TRUE(PointsWithinTolerance3D(&o, &above, 1e-5));
    EXPECT_FALSE(PointsCoincide3D(o, above));
    EXPECT_TRUE(PointsCoincide3D(o, near));
    EXPECT_DOUBLE_EQ(Distance3DPoints({0, 0, 0}, {2, 3, 6}), 7.0);
    EXPECT_DOUBLE_EQ(SquaredDistance2D({0, 0, 0}, {2, 3, 6}), 13.0);
}

TEST(SurfaceDirections, AnglesOffsetsAndNormals)
{
    const ScXYZ o{0, 0, 5};
    EXPECT_EQ(PlaneDirectionAngle(o, {1e-13, 0, 0}), 0.0);
    EXPECT_DOUBLE_EQ(PlaneDirectionAngle(o, {0, 1, 0}), kPi / 2);
    EXPECT_DOUBLE_EQ(PlaneDirectionAngle(o, {0, -1, 0}), 3 * kPi / 2);
    EXPECT_DOUBLE_EQ(PlaneDirectionAngle(o, {-1, 0, 0}), kPi);

    EXPECT_NEAR(VertexAngleDegrees({1, 0, 0}, o, {0, 1, 0}), 90, 1e-9);
    EXPECT_NEAR(VertexAngleDegrees({0, 1, 0}, o, {1, 0, 0}), 270, 1e-9);
    EXPECT_NEAR(VertexAngleDegrees({0.5e-6, 1, 0}, o, {1, 0, 0}), 270, 1e-9);
    EXPECT_EQ(VertexAngleDegrees({1, 1, 0}, o, {2, 2, 0}), 0);

    ScXYZ out;
    PointAtStationOffset(o, {10, 0, 0}, 3, 2, out); // positive offset: left
    EXPECT_DOUBLE_EQ(out.x, 3);
    EXPECT_DOUBLE_EQ(out.y, 2);
    EXPECT_EQ(out.z, 5);
    PointAtStationOffset(o, {0.5e-6, 0, 0}, 3, 2, out);
    EXPECT_EQ(out.x, 0);
    EXPECT_EQ(out.y, 0);

    struct Case
    {
        ScDirection d, n;
    };
    for (const Case& c : {Case{{1, 0}, {0, -1}}, Case{{0, 1}, {1, 0}},
                          Case{{1, 1}, {std::sqrt(0.5), -std::sqrt(0.5)}}, Case{{0, 0}, {0, 0}}})
    {
        ScDirection n;
        const ScDirection d = c.d;
        NormalizeDirection(d, n);
        EXPECT_NEAR(n.x, c.n.x, 1e-15);
        EXPECT_NEAR(n.y, c.n.y, 1e-15);
        EXPECT_EQ(d.x, c.d.x);
    }
    ScDirection d{3, 0}, n;
    ScaleDirectionWithNormal(d, n);
    EXPECT_NEAR(d.x, 5, 1e-12);
    EXPECT_NEAR(d.y, -1.6666666e-7, 1e-13);
    EXPECT_NEAR(n.x, 0, 1e-6);
    EXPECT_NEAR(n.y, -1, 1e-12);
}

TEST(SurfaceSegments, FeetAndIntersections)
{
    const ScXYZ A{0, 0, 10}, B{10, 0, 20};
    ScXYZ foot;
    EXPECT_TRUE(FootOnSegment(A, B, {10, 3, 0}, foot, 2));
    EXPECT_EQ(foot.x, 10);
    EXPECT_TRUE(FootOnSegment(A, B, {0, 3, 0}, foot, 2));
    EXPECT_FALSE(FootOnSegment(A, B, {10.00001, 3, 0}, foot, 2));
    EXPECT_DOUBLE_EQ(foot.x, 10.00001);
    EXPECT_TRUE(PointOnSegment(A, B, B, 1e-6, false));
    EXPECT_TRUE(PointOnSegment(A, B, {5, 0.5e-6, 0}, 1e-6, true));
    EXPECT_FALSE(PointOnSegment(A, B, {5, 2e-6, 0}, 1e-6, true));

    struct Case
    {
        ScXYZ C, D;
        int count;
        double x1, z1, x2;
    };
    const Case cases[] = {
        {{4, -1, 0}, {4, 1, 0}, 1, 4, 14, 0},           // crossing: z from A-B
        {{0.5e-6, -1, 0}, {0.5e-6, 1, 0}, 1, 0, 10, 0}, // at A: A itself
        {{2, 0, 0}, {15, 0, 0}, 2, 2, 12, 10},          // overlap
        {{10, 0, 0}, {15, 0, 0}, 1, 10, 20, 0},         // end to end at B
        {{11, 0, 0}, {15, 0, 0}, 0, 0, 0, 0},           // beyond B
        {{5, 0, 0}, {5, 4, 0}, 1, 5, 15, 0},            // T-junction
        {{5, 1, 0}, {5, 4, 0}, 0, 0, 0, 0},             // short of the segment
        {{5, 1, 0}, {5, 1 + 1e-7, 0}, 0, 0, 0, 0},      // second segment too short
    };
    for (const Case& c : cases)
    {
        ScXYZ o1, o2;
        const int n = IntersectSegmentsXY(A, B, c.C, c.D, o1, o2, 1e-6);
        EXPECT_EQ(n, c.count) << c.C.x << "," << c.C.y;
        if (n >= 1)
        {
            EXPECT_NEAR(o1.x, c.x1, 1e-9);
            EXPECT_NEAR(o1.z, c.z1, 1e-9);
        }
        if (n == 2)
            EXPECT_NEAR(o2.x, c.x2, 1e-9);
    }
    ScXYZ o1, o2;
    EXPECT_EQ(IntersectSegmentsXY(A, {0.5e-6, 0, 0}, {0, -1, 0}, {0, 1, 0}, o1, o2, 1e-6), 0);

    ScXYZ where;
    EXPECT_EQ(SegmentsIntersect(A, B, {4, -1, 0}, {4, 1, 0}, 0, &where), kScNotAsked);
    EXPECT_EQ(SegmentsIntersect(A, B, {4, -1, 0}, {4, 1, 0}, 1, &where), kScMeet);
    EXPECT_DOUBLE_EQ(where.x, 4);
    EXPECT_EQ(SegmentsIntersect(A, B, {4, 1e-5, 0}, {4, 1, 0}, 1, &where), kScNoMeet);
}

TEST(SurfaceTriangles, ContainmentAreaAndCircumcentre)
{
    struct Case
    {
        double px, py;
        bool inside;
    };
    for (const Case& c : {Case{0, 0, true}, Case{1, 0, true}, Case{0.5, 0.5, true}, Case{0.2, 0.2, true},
                          Case{1.1, 0, false}, Case{0.6, 0.6, false}})
    {
        EXPECT_EQ(PointInTriangleXY(c.px, c.py, 0, 0, 1, 0, 0, 1, 1e-6), c.inside) << c.px << "," << c.py;
        EXPECT_EQ(PointInTriangleXY(c.px, c.py, 0, 0, 0, 1, 1, 0, 1e-6), c.inside) << "clockwise";
    }
    EXPECT_FALSE(PointInTriangleXY(0.5, 0, 0, 0, 1, 0, 2, 0, 1e-6)); // no area

    EXPECT_DOUBLE_EQ(TriangleArea3D({0, 0, 0}, {2, 0, 0}, {0, 0, 3}), 3.0); // vertical

    ScXYZ centre;
    ASSERT_TRUE(TriangleCircumcenter({0, 0, 3}, {2, 0, 6}, {0, 2, 9}, centre));
    EXPECT_NEAR(centre.x, 1, 1e-6);
    EXPECT_NEAR(centre.y, 1, 1e-6);
    EXPECT_NEAR(centre.z, 6, 1e-9);
    EXPECT_FALSE(TriangleCircumcenter({0, 0, 0}, {1, 1, 0}, {2, 2, 0}, centre));
}

TEST(SurfaceArcs, BulgeAndCentreForms)
{
    const ScXYZ P{1, 0, 4}, Q{0, 1, 0};
    const double quarter = std::tan(kPi / 8);
    struct Case
    {
        double bulge;
        double cx, cy, radius, start, end;
        int turn;
    };
    for (const Case& c :
         {Case{quarter, 0, 0, 1, 0, kPi / 2, -1}, Case{-quarter, 1, 1, 1, kPi, 3 * kPi / 2, 1}})
    {
        ScXYZ centre;
        double start = 0, end = 0, radius = 0;
        int turn = 0;
        ArcFromBulge(P, Q, c.bulge, centre, start, end, radius, turn);
        EXPECT_NEAR(centre.x, c.cx, 1e-12) << c.bulge;
        EXPECT_NEAR(centre.y, c.cy, 1e-12);
        EXPECT_EQ(centre.z, 4);
        EXPECT_NEAR(radius, c.radius, 1e-12);
        // Angles compared as directions: 0 and 2 pi are one direction.
        EXPECT_NEAR(std::cos(start), std::cos(c.start), 1e-12);
        EXPECT_NEAR(std::sin(start), std::sin(c.start), 1e-12);
        EXPECT_NEAR(std::cos(end), std::cos(c.end), 1e-12);
        EXPECT_NEAR(std::sin(end), std::sin(c.end), 1e-12);
        EXPECT_EQ(turn, c.turn);
    }
    ScXYZ centre;
    double start = 0, end = 0, radius = 0;
    int turn = 0;
    ArcFromBulge({0, 0, 0}, {4, 0, 0}, 1, centre, start, end, radius, turn);
    EXPECT_NEAR(centre.x, 2, 1e-12);
    EXPECT_NEAR(centre.y, 0, 1e-12);
    EXPECT_NEAR(radius, 2, 1e-12);
    ArcFromBulge(P, Q, 0, centre, start, end, radius, turn);
    EXPECT_EQ(radius, 0);
    EXPECT_EQ(turn, 1);

    const ScXYZ O{0, 0, 0};
    EXPECT_NEAR(ArcBulgeFromCenterAndTurn(P, Q, O, -1), quarter, 1e-8);
    EXPECT_NEAR(ArcBulgeFromCenterAndTurn(P, Q, O, 1), -(1 + std::sqrt(2.0)), 1e-8);
    EXPECT_NEAR(ArcBulgeFromCenter(P, Q, O), -quarter, 1e-8);
    EXPECT_NEAR(ArcBulgeFromCenter(Q, P, O), -(1 + std::sqrt(2.0)), 1e-8);
    // A centre closer to P than half the chord: a half circle.
    EXPECT_NEAR(std::fabs(ArcBulgeFromCenter({0, 0, 0}, {4, 0, 0}, {0.5, 0, 0})), 1.0, 1e-12);

    auto at = [](double angle) { return ScXYZ{std::cos(angle), std::sin(angle), 0}; };
    for (auto [angle, inside] : {std::pair{6.0, true}, {0.2, true}, {3.0, false}})
        EXPECT_EQ(AngleInArcSector(O, at(angle), 5.5, 0.5, 1.0, false), inside) << angle;
    EXPECT_FALSE(AngleInArcSector(O, {0, 1, 0}, kPi / 2, kPi, kScNoValue, true));
    EXPECT_TRUE(AngleInArcSector(O, {0, 1, 0}, kPi / 2, kPi, kScNoValue, false));
}
