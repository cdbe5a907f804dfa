#include "AccuracyReference.h"

#include <cmath>
#include <gtest/gtest.h>
#include <zyvantaid/CorrelatedCovariance.h>

namespace
{
// An observation at 2024-03-01 12:00:00 plus offset seconds (under a day).
AccuracyObservation At(int offset, double sd, float fixFigure = 0.0f, uint8_t usage = 3)
{
    AccuracyObservation o;
    o.sdNorth = o.sdEast = o.sdElevation = sd;
    o.fixFigure = fixFigure;
    o.year = 2024;
    o.month = 3;
    o.day = 1;
    o.hour = static_cast<uint8_t>(12 + offset / 3600);
    o.minute = static_cast<uint8_t>(offset / 60 % 60);
    o.second = static_cast<uint8_t>(offset % 60);
    o.solutionQuality = 4;
    o.usage = usage;
    return o;
}

struct Built
{
    std::vector<double> C[3];
    std::vector<int64_t> times;
};

Built Build(Point_variables& v)
{
    std::vector<CountGridRow> table;
    BuildCorrelationTable(table);
    Built b;
    BuildTimeCorrelatedCovariances(v, table, b.C[0], b.C[1], b.C[2], b.times);
    return b;
}

TEST(CorrelatedCovarianceTest, TableHoldsFiftyTwoRowsClassByClass)
{
    std::vector<CountGridRow> table(7);
    BuildCorrelationTable(table);
    ASSERT_EQ(table.size(), 52u);
    const struct
    {
        int row;
        float north, east, elevation;
    } cases[] = {{0, 1.00f, 1.00f, 1.00f},          {4 * 1 + 3, 0.15f, 0.22f, 0.15f},
                 {4 * 5 + 2, 0.35f, 0.35f, 0.28f},  {4 * 9 + 1, 0.25f, 0.31f, 0.19f},
                 {4 * 11 + 0, 0.07f, 0.11f, 0.05f}, {51, 0.0f, 0.0f, 0.0f}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(table[c.row][0], c.north) << c.row;
        EXPECT_EQ(table[c.row][1], c.east) << c.row;
        EXPECT_EQ(table[c.row][2], c.elevation) << c.row;
    }
    EXPECT_EQ(std::log(3600.0f), kCorrelationNodeLogarithms[10]);
}

TEST(CorrelatedCovarianceTest, CorrelationFallsWithDelayAndFixFigureDifference)
{
    const double s = 0.02, s2 = s * s;
    const double u30 = (std::log(30.0) - std::log(23.0)) / (std::log(51.0) - std::log(23.0));
    const struct
    {
        int delay;
        float figureDifference;
        double north, east, elevation; // correlation coefficients
    } cases[] = {
        {0, 0.0f, 0.9, 0.9, 0.9},
        {0, 25.0f, 0.9, 0.9, 0.9},
        {1, 0.0f, 0.9 * 0.94, 0.9 * 0.96, 0.9 * 0.94},
        {1, 12.0f, 0.9 * 0.15, 0.9 * 0.22, 0.9 * 0.15}, // beyond the last node
        {2, 2.0f, 0.9 * (0.61 + 0.53) / 2, 0.9 * (0.70 + 0.60) / 2, 0.9 * (0.59 + 0.47) / 2},
        {30, 0.0f, 0.9 * (0.66 + (0.62 - 0.66) * u30), 0.9 * (0.70 + (0.68 - 0.70) * u30),
         0.9 * (0.68 + (0.62 - 0.68) * u30)},
        {3599, 0.0f,
         0.9 * (0.07 - 0.07 * (std::log(3599.0) - std::log(2700.0)) / (std::log(3600.0) - std::log(2700.0))),
         0.9 * (0.11 - 0.11 * (std::log(3599.0) - std::log(2700.0)) / (std::log(3600.0) - std::log(2700.0))),
         0.9 * (0.05 - 0.05 * (std::log(3599.0) - std::log(2700.0)) / (std::log(3600.0) - std::log(2700.0)))},
        {3600, 0.0f, 0.0, 0.0, 0.0},
        {5000, 3.0f, 0.0, 0.0, 0.0},
    };
    for (const auto& c : cases)
    {
        Point_variables v;
        v.observations = {At(0, s, 1.0f), At(c.delay, s, 1.0f + c.figureDifference)};
        const Built b = Build(v);
        ASSERT_EQ(b.C[0].size(), 3u);
        const double expected[3] = {c.north, c.east, c.elevation};
        for (int k = 0; k < 3; ++k)
        {
            EXPECT_DOUBLE_EQ(b.C[k][0], s2) << c.delay;
            EXPECT_DOUBLE_EQ(b.C[k][2], s2) << c.delay;
            EXPECT_NEAR(b.C[k][1], expected[k] * s2, 1e-6 * s2) << c.delay << " component " << k;
            EXPECT_NEAR(b.C[k][1], accuracyref::Coefficient(c.delay, c.figureDifference, k) * s2, 1e-6 * s2);
        }
    }
}

TEST(CorrelatedCovarianceTest, BaselineTermWidensAndDecorrelatesTheHorizontal)
{
    Point_variables v;
    v.observations = {At(0, 0.01), At(0, 0.01), At(40, 0.02)};
    for (auto& o : v.observations)
        o.baselineTerm = 1;
    v.observations[1].baselineLength = 0.0;
    v.observations[0].baselineLength = 2000.0; // g = 100.0001
    v.observations[2].baselineLength = 100.0;  // g = 0.2501
    const Built b = Build(v);

    // With L = 0 the term is 1e-4, on north and east only.
    EXPECT_DOUBLE_EQ(b.C[0][PackedIndex(1, 1)], 1e-4 + 1e-4);
    EXPECT_DOUBLE_EQ(b.C[1][PackedIndex(1, 1)], 1e-4 + 1e-4);
    EXPECT_DOUBLE_EQ(b.C[2][PackedIndex(1, 1)], 1e-4);
    EXPECT_DOUBLE_EQ(b.C[0][PackedIndex(0, 0)], 1e-4 + 2000.0 * 2000.0 * 2.5e-5 + 1e-4);

    // The same second keeps 0.9 of the widened variances; a delay lowers the
    // correlation by the added, uncorrelated part.
    accuracyref::Matrix reference[3];
    accuracyref::Covariances(v.observations, reference);
    for (int k = 0; k < 3; ++k)
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j <= i; ++j)
                EXPECT_NEAR(b.C[k][PackedIndex(i, j)], reference[k][i][j],
                            1e-7 * std::fabs(reference[k][i][j]))
                    << k << " " << i << " " << j;
    const double widened = std::sqrt(b.C[0][PackedIndex(0, 0)] * b.C[0][PackedIndex(2, 2)]);
    EXPECT_LT(b.C[0][PackedIndex(2, 0)], accuracyref::Coefficient(40, 0.0, 0) * widened);
}

TEST(CorrelatedCovarianceTest, CoversUsedObservationsOnlyAndStoresTheirTimes)
{
    Point_variables v;
    v.observations = {At(0, 0.01, 0.0f, 2), At(10, 0.02, 0.0f, 0), At(70, 0.03, 4.0f, 3),
                      At(65, 0.015, 2.0f, 5)};
    v.observations[0].sdElevation = 0.05;
    v.observations[1].timeOrDelay = 1234;
    const Built b = Build(v);

    // Three used observations: 6 elements each, elevation included for all.
    for (int k = 0; k < 3; ++k)
        ASSERT_EQ(b.C[k].size(), 6u);
    EXPECT_DOUBLE_EQ(b.C[2][0], 0.05 * 0.05);
    EXPECT_DOUBLE_EQ(b.C[0][PackedIndex(1, 1)], 0.03 * 0.03);

    std::vector<AccuracyObservation> used = {v.observations[0], v.observations[2], v.observations[3]};
    accuracyref::Matrix reference[3];
    accuracyref::Covariances(used, reference);
    for (int k = 0; k < 3; ++k)
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j <= i; ++j)
                EXPECT_NEAR(b.C[k][PackedIndex(i, j)], reference[k][i][j],
                            1e-7 * std::fabs(reference[k][i][j]));

    const long base = accuracyref::SecondsOf(v.observations[0]);
    EXPECT_EQ(base, 762609600); // 2024-03-01 12:00:00
    ASSERT_EQ(b.times.size(), 3u);
    EXPECT_EQ(b.times[0], base);
    EXPECT_EQ(b.times[1], base + 70);
    EXPECT_EQ(b.times[2], base + 65);
    EXPECT_EQ(v.observations[0].timeOrDelay, base);
    EXPECT_EQ(v.observations[1].timeOrDelay, 1234); // not used: untouched
    EXPECT_EQ(v.observations[2].timeOrDelay, base + 70);
}
} // namespace
