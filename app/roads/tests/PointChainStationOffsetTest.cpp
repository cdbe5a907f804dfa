#include "roads/design/RoadDesign.h"

#include <cmath>
#include <gtest/gtest.h>

namespace
{
constexpr double kPi = 3.14159265358979323846;
}

TEST(PointChainStationOffset, LinesArcsAndLimits)
{
    AlignmentPoint b{0, 10, 0, 0, 1, nullptr};
    AlignmentPoint a{0, 0, 0, 0, 1, &b};
    double foot[2], r[2];
    const double p[2] = {3, 5};
    ASSERT_EQ(StationOffsetOnPointChain(nullptr, &a, p, 0, kRoadUnset, foot, r, 0, 1, nullptr, 0, 0), 1);
    EXPECT_DOUBLE_EQ(r[0], 5.0);
    EXPECT_DOUBLE_EQ(r[1], -3.0); // right of travel due north
    EXPECT_DOUBLE_EQ(foot[0], 0.0);
    ASSERT_EQ(StationOffsetOnPointChain(nullptr, &a, p, 0, kRoadUnset, foot, r, 0, 0, nullptr, 0, 0), 1);
    EXPECT_DOUBLE_EQ(r[1], 3.0);
    const double start[2] = {0.00005, 0.0};
    ASSERT_EQ(StationOffsetOnPointChain(nullptr, &a, start, 0, kRoadUnset, foot, r, 0, 1, nullptr, 0, 0), 1);
    EXPECT_EQ(r[0], 0.0);
    EXPECT_EQ(r[1], 0.0);
    EXPECT_EQ(StationOffsetOnPointChain(nullptr, &a, p, 0, 2.0, foot, r, 0, 1, nullptr, 0, 0), 0);
    EXPECT_EQ(StationOffsetOnPointChain(nullptr, nullptr, p, 0, kRoadUnset, foot, r, 0, 1, nullptr, 0, 0), 0);

    // A left-turning quarter circle of radius 100: outside is right, and a point just past the
    // arc's angular end is placed at its end.
    AlignmentPoint e{100, 100, 0, 0, 1, nullptr};
    AlignmentPoint s{0, 0, 0, std::tan(kPi / 8.0), 1, &e};
    const double out[2] = {70.710678 + 7.0710678, 29.289322 - 7.0710678};
    const AlignmentPoint* el = nullptr;
    ASSERT_EQ(StationOffsetOnPointChain(nullptr, &s, out, 0, kRoadUnset, foot, r, 0, 1, &el, 0, 0), 1);
    EXPECT_NEAR(r[0], 25.0 * kPi, 1e-5);
    EXPECT_NEAR(r[1], -10.0, 1e-5);
    EXPECT_EQ(el, &s);
    const double past[2] = {100.0 + 5.0, 100.0 + 1e-5};
    ASSERT_EQ(StationOffsetOnPointChain(nullptr, &s, past, 0, kRoadUnset, foot, r, 0, 1, nullptr, 0, 0), 1);
    EXPECT_NEAR(r[0], 50.0 * kPi, 1e-3);
    EXPECT_NEAR(std::fabs(r[1]), 5.0, 1e-3);
}
