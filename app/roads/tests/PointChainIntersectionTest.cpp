#include "roads/design/RoadDesign.h"

#include <cmath>
#include <gtest/gtest.h>

TEST(PointChainIntersection, ProbesAcrossLinesAndArcs)
{
    // A probe from (0, -10) north to (0, 10) across a line from (-5, 2) to (5, 2).
    AlignmentPoint pe{0, 10, 0, 0, 1, nullptr};
    AlignmentPoint ps{0, -10, 0, 0, 1, &pe};
    AlignmentPoint le{5, 2, 0, 0, 1, nullptr};
    AlignmentPoint ls{-5, 2, 0, 0, 1, &le};
    double along = 0, pt[3];
    ASSERT_EQ(IntersectPointChains(nullptr, &ps, &ls, &along, nullptr, pt, 1e-6, nullptr, 0), 1);
    EXPECT_NEAR(pt[1], 2.0, 1e-9);
    EXPECT_NEAR(along, 12.0, 1e-9);

    // A half circle of radius 5 about (0, 0) from (5, 0) over the top to (-5, 0) (bulge 1) seen by
    // a probe along the x axis from (-10, 3): it crosses twice, the nearer crossing wins.
    AlignmentPoint ae{-5, 0, 0, 0, 1, nullptr};
    AlignmentPoint as{5, 0, 0, 1.0, 1, &ae};
    AlignmentPoint qe{10, 3, 0, 0, 1, nullptr};
    AlignmentPoint qs{-10, 3, 0, 0, 1, &qe};
    ASSERT_EQ(IntersectPointChains(nullptr, &qs, &as, &along, nullptr, pt, 1e-6, nullptr, 0), 1);
    EXPECT_NEAR(pt[0], -4.0, 1e-9);
    EXPECT_NEAR(along, 6.0, 1e-9);

    // Touching exactly at the probe's start counts only in end mode 2.
    AlignmentPoint te{0, 10, 0, 0, 1, nullptr};
    AlignmentPoint ts{0, 2, 0, 0, 1, &te};
    EXPECT_EQ(IntersectPointChains(nullptr, &ts, &ls, &along, nullptr, pt, 1e-6, nullptr, 0), 0);
    EXPECT_EQ(IntersectPointChains(nullptr, &ts, &ls, &along, nullptr, pt, 1e-6, nullptr, 2), 1);
    AlignmentPoint lone{0, 0, 0, 0, 1, nullptr};
    EXPECT_EQ(IntersectPointChains(nullptr, &lone, &ls, &along, nullptr, pt, 1e-6, nullptr, 0), 0);
    EXPECT_EQ(IntersectPointChains(nullptr, &ps, nullptr, &along, nullptr, pt, 1e-6, nullptr, 0), 0);
}
