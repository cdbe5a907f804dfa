#include <cmath>
#include <core/raw/TraverseAdjustment.h>
#include <gtest/gtest.h>

namespace
{
// A closed five-sided loop that starts and ends at A (1000, 1000). Its measured legs
// misclose by (+0.09, −0.07): the last computed point lands at (1000.09, 999.93).
std::vector<TraverseLeg> Loop(double scale = 1.0)
{
    const double d[5][2] = {
        {120.51, 240.17}, {210.30, -80.25}, {-60.44, -250.60}, {-190.13, -40.12}, {-80.15, 130.73}};
    std::vector<TraverseLeg> legs;
    const char* names[] = {"B", "C", "D", "E", "A"};
    const char* from = "A";
    for (int i = 0; i < 5; ++i)
    {
        legs.push_back({from, names[i], d[i][0] * scale, d[i][1] * scale});
        from = names[i];
    }
    return legs;
}

void Misclosure(const std::vector<TraverseLeg>& legs, double& e, double& n)
{
    e = n = 0.0;
    for (const TraverseLeg& l : legs)
    {
        e += l.m_DeltaEast;
        n += l.m_DeltaNorth;
    }
}

// The compass and transit corrections written out from the textbook formulas, independently of
// the code: point k moves by −error × (Σ_{i≤k} weight_i) / Σ weight.
TEST(TraverseAdjustmentTest, CompassAndTransitMatchTheirFormulas)
{
    for (double scale : {1.0, 0.9996}) // a grid scale factor must not spoil the closure
    {
        const std::vector<TraverseLeg> legs = Loop(scale);
        double eErr = 0.0;
        double nErr = 0.0;
        Misclosure(legs, eErr, nErr);
        for (TraverseRule rule : {TraverseRule::Compass, TraverseRule::Transit})
        {
            std::vector<AdjustedTraversePoint> points;
            ASSERT_EQ(TraverseAdjustment::Adjust(rule, legs, 1000.0, 1000.0, eErr, nErr, points), ERR_OK);
            ASSERT_EQ(points.size(), legs.size());
            double totalE = 0.0;
            double totalN = 0.0;
            for (const TraverseLeg& l : legs)
            {
                totalE += rule == TraverseRule::Compass ? std::hypot(l.m_DeltaEast, l.m_DeltaNorth)
                                                        : std::fabs(l.m_DeltaEast);
                totalN += rule == TraverseRule::Compass ? std::hypot(l.m_DeltaEast, l.m_DeltaNorth)
                                                        : std::fabs(l.m_DeltaNorth);
            }
            double runE = 0.0;
            double runN = 0.0;
            double e = 1000.0;
            double n = 1000.0;
            for (std::size_t k = 0; k < legs.size(); ++k)
            {
                const TraverseLeg& l = legs[k];
                runE += rule == TraverseRule::Compass ? std::hypot(l.m_DeltaEast, l.m_DeltaNorth)
                                                      : std::fabs(l.m_DeltaEast);
                runN += rule == TraverseRule::Compass ? std::hypot(l.m_DeltaEast, l.m_DeltaNorth)
                                                      : std::fabs(l.m_DeltaNorth);
                e += l.m_DeltaEast;
                n += l.m_DeltaNorth;
                EXPECT_NEAR(points[k].m_AdjustedEast, e - eErr * runE / totalE, 1e-9);
                EXPECT_NEAR(points[k].m_AdjustedNorth, n - nErr * runN / totalN, 1e-9);
                EXPECT_NEAR(points[k].m_UnadjustedEast, e, 1e-9);
            }
            EXPECT_NEAR(points.back().m_AdjustedEast, 1000.0, 1e-9);
            EXPECT_NEAR(points.back().m_AdjustedNorth, 1000.0, 1e-9);
            EXPECT_NEAR(points.back().m_Shift, std::hypot(eErr, nErr), 1e-9);
        }
    }
}

// Crandall's rule holds the directions: every adjusted leg is parallel to its measured leg, and
// the traverse closes.
TEST(TraverseAdjustmentTest, CrandallKeepsDirectionsAndCloses)
{
    const std::vector<TraverseLeg> legs = Loop();
    double eErr = 0.0;
    double nErr = 0.0;
    Misclosure(legs, eErr, nErr);
    std::vector<AdjustedTraversePoint> points;
    ASSERT_EQ(TraverseAdjustment::Adjust(TraverseRule::Crandall, legs, 1000.0, 1000.0, eErr, nErr, points),
              ERR_OK);
    double e = 1000.0;
    double n = 1000.0;
    for (std::size_t k = 0; k < legs.size(); ++k)
    {
        const double dE = points[k].m_AdjustedEast - e;
        const double dN = points[k].m_AdjustedNorth - n;
        EXPECT_NEAR(dE * legs[k].m_DeltaNorth - dN * legs[k].m_DeltaEast, 0.0, 1e-6) << k;
        EXPECT_GT(dE * legs[k].m_DeltaEast + dN * legs[k].m_DeltaNorth, 0.0);
        e = points[k].m_AdjustedEast;
        n = points[k].m_AdjustedNorth;
    }
    EXPECT_NEAR(e, 1000.0, 1e-9);
    EXPECT_NEAR(n, 1000.0, 1e-9);
}

TEST(TraverseAdjustmentTest, DegenerateTraversesAreErrorsNotNaN)
{
    const std::vector<TraverseLeg> northSouth = {{"A", "B", 0.0, 100.0}, {"B", "C", 0.0, 50.0}};
    const std::vector<TraverseLeg> zeroLeg = {
        {"A", "B", 10.0, 100.0}, {"B", "C", 0.0, 0.0}, {"C", "D", 40.0, 5.0}};
    const std::vector<TraverseLeg> nothing = {{"A", "B", 0.0, 0.0}, {"B", "C", 0.0, 0.0}};
    struct Case
    {
        TraverseRule rule;
        const std::vector<TraverseLeg>* legs;
        ErrorID expected;
    } cases[] = {
        {TraverseRule::Transit, &northSouth, kErrTraverseDegenerate},
        {TraverseRule::Crandall, &northSouth, kErrTraverseDegenerate},
        {TraverseRule::Crandall, &zeroLeg, kErrTraverseDegenerate},
        {TraverseRule::Compass, &nothing, kErrTraverseDegenerate},
        {TraverseRule::Compass, &northSouth, ERR_OK},
        {TraverseRule::Compass, &zeroLeg, ERR_OK},
    };
    for (const Case& c : cases)
    {
        std::vector<AdjustedTraversePoint> points;
        EXPECT_EQ(TraverseAdjustment::Adjust(c.rule, *c.legs, 0.0, 0.0, 0.02, 0.03, points), c.expected);
        EXPECT_EQ(points.empty(), c.expected != ERR_OK);
        for (const AdjustedTraversePoint& p : points)
            EXPECT_TRUE(std::isfinite(p.m_AdjustedEast) && std::isfinite(p.m_AdjustedNorth));
    }
    std::vector<AdjustedTraversePoint> points;
    EXPECT_EQ(
        TraverseAdjustment::Adjust(TraverseRule::Compass, {{"A", "B", 1.0, 1.0}}, 0, 0, 0.1, 0.1, points),
        kErrTraverseTooShort);
}

TEST(TraverseAdjustmentTest, DirectionsElevationsAndWarnings)
{
    struct Case
    {
        int kind;
        double b;
        double expected;
    } cases[] = {
        {1, 30.0, 60.0},  {2, 30.0, 300.0},  {3, 30.0, 240.0}, {4, 30.0, 120.0},
        {5, 45.0, 45.0},  {5, 300.0, 150.0}, {6, 90.0, 180.0}, {7, 90.0, 0.0},
        {8, 10.0, 280.0}, {9, 10.0, 260.0},  {10, 100.0, 0.0},
    };
    for (const Case& c : cases)
    {
        double theta = -1.0;
        ASSERT_EQ(TraverseAdjustment::DirectionOfKind(c.kind, c.b, 0.0, 90.0, 270.0, false, theta), 1);
        EXPECT_NEAR(theta, c.expected, 1e-12) << c.kind;
    }
    double theta = 0.0;
    TraverseAdjustment::DirectionOfKind(5, 45.0, 0.0, 0.0, 0.0, true, theta);
    EXPECT_NEAR(theta, 225.0, 1e-12);
    EXPECT_EQ(TraverseAdjustment::DirectionOfKind(0, 1.0, 0.0, 0.0, 0.0, false, theta), -1);

    const std::vector<double> dz =
        TraverseAdjustment::DistributeElevation({{"A", "B", 30.0, 40.0}, {"B", "C", 0.0, 150.0}}, 0.04);
    EXPECT_NEAR(dz[0], 0.01, 1e-12);
    EXPECT_NEAR(dz[1], 0.04, 1e-12);

    EXPECT_TRUE(TraverseAdjustment::IsShiftSuspicious(10.5, 12.0));
    EXPECT_TRUE(TraverseAdjustment::IsShiftSuspicious(0.23, 0.1));
    EXPECT_FALSE(TraverseAdjustment::IsShiftSuspicious(0.21, 0.1));
    EXPECT_FALSE(TraverseAdjustment::IsShiftSuspicious(5.0, 12.0));
}
} // namespace
