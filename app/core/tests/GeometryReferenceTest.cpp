// Geometry against an independent computation (tests/data/make-geometry-reference.py: exact
// rational arithmetic for intersections and feet, rotation about the centre for bulge arcs).
#include "core/util/GeometryPrimitives.h"

#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace
{
constexpr double kTolerance = 1e-8; // the reference is printed with 12 decimals
}

TEST(GeometryReference, AgreesWithIndependentComputation)
{
    std::ifstream in(ZYVANT_TEST_DATA "/geometry-reference.txt");
    ASSERT_TRUE(in.good());
    std::string line;
    int segments = 0, bulges = 0, feet = 0;
    while (std::getline(in, line))
    {
        std::istringstream s(line);
        std::string kind;
        s >> kind;
        if (kind == "seg")
        {
            PointXYZ p[4];
            int found = 0;
            double x = 0, y = 0;
            for (PointXYZ& q : p)
                s >> q.x >> q.y;
            s >> found >> x >> y;
            PointXYZ out;
            int k = -1;
            const int bounded = ComputeSegmentIntersection(p[0], p[1], p[2], p[3], true, out, &k);
            EXPECT_EQ(bounded == kIntersectionFound ? 1 : 0, found) << line;
            ASSERT_EQ(ComputeSegmentIntersection(p[0], p[1], p[2], p[3], false, out, &k), kIntersectionFound)
                << line;
            EXPECT_NEAR(out.x, x, kTolerance) << line;
            EXPECT_NEAR(out.y, y, kTolerance) << line;
            ++segments;
        }
        else if (kind == "bulge")
        {
            double x1, y1, x2, y2, b, cx, cy, r;
            s >> x1 >> y1 >> x2 >> y2 >> b >> cx >> cy >> r;
            double radius, angle, sign, ex, ey;
            ComputeCurveElements(b, x1, y1, x2, y2, radius, angle, sign, ex, ey, nullptr);
            EXPECT_NEAR(radius, r, kTolerance * (1 + r)) << line;
            EXPECT_NEAR(ex, cx, kTolerance * (1 + r)) << line;
            EXPECT_NEAR(ey, cy, kTolerance * (1 + r)) << line;
            PointXYZ centre;
            double start, end, arcRadius;
            int direction;
            ASSERT_TRUE(
                ArcFromChordAndBulge({x1, y1, 0}, {x2, y2, 0}, b, centre, start, end, arcRadius, direction));
            EXPECT_NEAR(centre.x, cx, kTolerance * (1 + r)) << line;
            EXPECT_NEAR(centre.y, cy, kTolerance * (1 + r)) << line;
            EXPECT_NEAR(arcRadius, r, kTolerance * (1 + r)) << line;
            // Given in counter-clockwise order, the arc's bulge comes back with its size (major arcs
            // above 1); its sign follows the drawing convention of the function.
            const PointXYZ ccwStart = b > 0 ? PointXYZ{x1, y1, 0} : PointXYZ{x2, y2, 0};
            const PointXYZ ccwEnd = b > 0 ? PointXYZ{x2, y2, 0} : PointXYZ{x1, y1, 0};
            EXPECT_NEAR(std::fabs(BulgeFromArc(ccwStart, ccwEnd, centre)), std::fabs(b), 1e-6) << line;
            ++bulges;
        }
        else if (kind == "foot")
        {
            double ax, ay, bx, by, px, py, fx, fy, along, offset;
            s >> ax >> ay >> bx >> by >> px >> py >> fx >> fy >> along >> offset;
            PointXYZ foot;
            EXPECT_NEAR(PerpendicularFoot({ax, ay, 0}, {bx, by, 0}, {px, py, 0}, 1, &foot), along, kTolerance)
                << line;
            EXPECT_NEAR(foot.x, fx, kTolerance) << line;
            EXPECT_NEAR(foot.y, fy, kTolerance) << line;
            EXPECT_NEAR(PerpendicularFoot({ax, ay, 0}, {bx, by, 0}, {px, py, 0}, 0, nullptr), offset,
                        kTolerance)
                << line;
            ++feet;
        }
    }
    EXPECT_GT(segments, 40);
    EXPECT_GT(bulges, 30);
    EXPECT_GT(feet, 30);
}
