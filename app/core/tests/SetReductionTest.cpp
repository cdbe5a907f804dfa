#include <cmath>
#include <core/raw/SetReduction.h>
#include <core/util/Conversions.h>
#include <gtest/gtest.h>

namespace
{
TEST(SetReductionTest, FacesAlignAcrossNorth)
{
    struct Case
    {
        double fd, fr;     // packed
        double diff, mean; // packed
    } cases[] = {
        {45.3000, 225.3010, 0.0010, 45.3005},
        {359.5950, 180.0020, 0.0030, 0.0005},
        {0.0020, 179.5950, 0.0030, 0.0005},
    };
    for (const Case& c : cases)
    {
        double difference = 0.0;
        double mean = 0.0;
        SetReduction::AlignFaces(DMSToDecimalDegrees(c.fd), DMSToDecimalDegrees(c.fr), difference, mean);
        EXPECT_NEAR(difference, DMSToDecimalDegrees(c.diff), 1e-9) << c.fd;
        EXPECT_NEAR(mean, DMSToDecimalDegrees(c.mean), 1e-9) << c.fd;
    }
    double difference = 0.0;
    double mean = 0.0;
    SetReduction::AlignFaces(DMSToDecimalDegrees(45.3000), DMSToDecimalDegrees(225.3010), difference, mean);
    EXPECT_TRUE(SetReduction::ExceedsAngleTolerance(difference, 5.0));
    EXPECT_FALSE(SetReduction::ExceedsAngleTolerance(difference, 30.0));
    EXPECT_NEAR(SetReduction::TurnedAngle(10.0, 350.0), 20.0, 1e-12);
}

TEST(SetReductionTest, VerticalPairsRemoveTheIndexError)
{
    double reduced = 0.0;
    double difference = 0.0;
    // +2° direct, 178° read on the reverse face: no index error.
    SetReduction::ReduceVerticalPair(1, 2.0, 178.0, true, reduced, difference);
    EXPECT_NEAR(difference, 0.0, 1e-12);
    EXPECT_NEAR(reduced, 2.0, 1e-12);
    // An index error of 10" adds to both face readings; the balanced value is free of it.
    const double e = 10.0 / 3600.0;
    SetReduction::ReduceVerticalPair(1, 2.0 + e, 178.0 + e, true, reduced, difference);
    EXPECT_NEAR(difference, 2.0 * e, 1e-12);
    EXPECT_NEAR(reduced, 2.0, 1e-12);
    SetReduction::ReduceVerticalPair(1, 2.0 + e, 178.0 + e, false, reduced, difference);
    EXPECT_NEAR(reduced, 2.0 + e, 1e-12);
    SetReduction::ReduceVerticalPair(3, 1.25, 1.27, true, reduced, difference);
    EXPECT_NEAR(difference, 0.02, 1e-12);
    EXPECT_NEAR(reduced, 1.26, 1e-12);
}

// The combined values checked against the plain formulas: mean, population standard deviation.
TEST(SetReductionTest, CombinedSetsAcrossNorthAndTheHorizon)
{
    const SetReduction::Combined c = SetReduction::CombineSets(
        {359.999, 0.001, 0.003}, {0.002, -0.001, -0.004}, {100.002, 99.998, 100.0, 0.0});
    EXPECT_NEAR(c.m_Horizontal, 0.001, 1e-9);
    EXPECT_NEAR(c.m_HorizontalSD, std::sqrt((0.002 * 0.002 + 0.0 + 0.002 * 0.002) / 3.0), 1e-9);
    // Signed mean: the angles straddle the horizon, so the mean is slightly below it.
    EXPECT_NEAR(c.m_Vertical, -0.001, 1e-12);
    EXPECT_NEAR(c.m_VerticalSD, std::sqrt((0.003 * 0.003 + 0.0 + 0.003 * 0.003) / 3.0), 1e-12);
    EXPECT_NEAR(c.m_Distance, 100.0, 1e-12); // a pair distance of 0 does not count
    EXPECT_NEAR(c.m_DistanceSD, std::sqrt((0.002 * 0.002 * 2) / 3.0), 1e-12);

    const SetReduction::Combined high = SetReduction::CombineSets({270.5, 271.0}, {5.0}, {10.0});
    EXPECT_NEAR(high.m_Horizontal, 270.75, 1e-12);
    EXPECT_NEAR(high.m_Vertical, 5.0, 1e-12);
}
} // namespace
