#include "roads/design/RoadDesign.h"

#include <cmath>
#include <gtest/gtest.h>

TEST(CenterlinePiece, StationsOnLinesAndArcs)
{
    RoadDesign d;
    AlignmentPoint b{100, 0, 1100, 0, 1, nullptr};
    AlignmentPoint a{0, 0, 1000, 0, 1, &b};
    const double beyond[2] = {150, 3};
    EXPECT_DOUBLE_EQ(d.StationOnCenterlinePiece(&a, beyond), 1150.0);
    AlignmentPoint vb{0, 50, 1050, 0, 1, nullptr};
    AlignmentPoint va{0, 0, 1000, 0, 1, &vb};
    const double up[2] = {2, 20};
    EXPECT_DOUBLE_EQ(d.StationOnCenterlinePiece(&va, up), 1020.0);
    a.bulge = 0.1;
    EXPECT_EQ(d.StationOnCenterlinePiece(&a, beyond), kRoadUnset);

    // Two quarter circles of radius 100 about (0, 100), turning left from (0, 0).
    const double pi = 3.14159265358979323846;
    AlignmentPoint p2{0, 200, 1000 + 100 * pi, 0, 1, nullptr};
    AlignmentPoint p1{100, 100, 1000 + 50 * pi, std::tan(pi / 8), 1, &p2};
    AlignmentPoint p0{0, 0, 1000, std::tan(pi / 8), 1, &p1};
    const double mid[2] = {100 * std::sin(pi / 4) * 1.1, 100 - 100 * std::cos(pi / 4) * 1.1};
    EXPECT_NEAR(d.StationOnCenterlinePiece(&p0, mid), 1000 + 25 * pi, 1e-9);
    const double second[2] = {100 * std::cos(pi / 4), 100 + 100 * std::sin(pi / 4)};
    EXPECT_NEAR(d.StationOnCenterlinePiece(&p0, second), 1000 + 75 * pi, 1e-9);
    const double on[2] = {100, 100};
    EXPECT_EQ(d.StationOnCenterlinePiece(&p0, on), 1000 + 50 * pi);
    const double away[2] = {-100, 100};
    EXPECT_EQ(d.StationOnCenterlinePiece(&p0, away), 0.0);
}

TEST(PositionTrail, GrowsOnlyByLongMoves)
{
    RoadDesign d;
    d.UpdatePositionTrail(0, 0, 5, 0, 0, 0, 0);
    ASSERT_NE(d.m_position_trail, nullptr);
    ASSERT_NE(d.m_position_trail->next, nullptr);
    EXPECT_DOUBLE_EQ(d.m_position_trail->next->value, -0.001);
    // Small moves drag the head along.
    d.UpdatePositionTrail(0.3, 0, 5, 0, 0, 0, 0);
    EXPECT_DOUBLE_EQ(d.m_position_trail->station, 0.3);
    EXPECT_EQ(d.m_position_trail->next->next, nullptr);
    // A move longer than the threshold from the second position enters the trail.
    for (int i = 1; i <= 10; ++i)
        d.UpdatePositionTrail(i * 1.0, 0, 5, 0, 0, 0, 0);
    int n = 0;
    for (const StationEntry* e = d.m_position_trail; e; e = e->next)
        ++n;
    EXPECT_EQ(n, 7);
    EXPECT_DOUBLE_EQ(d.m_position_trail->station, 10.0);
}
