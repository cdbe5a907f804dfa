#include <cmath>
#include <core/data/GridBicubic.h>
#include <core/data/RunningStatistics.h>
#include <gtest/gtest.h>

TEST(RunningStatistics, SmallCases)
{
    RunningStatistics s;
    EXPECT_EQ(s.Mean(), 0.0);
    EXPECT_EQ(s.Variance(0), 0.0);
    s.Add(5.5);
    EXPECT_EQ(s.Min(), 5.5);
    EXPECT_EQ(s.Max(), 5.5);
    EXPECT_EQ(s.Mean(), 5.5);
    EXPECT_EQ(s.Variance(0), 0.0);
    EXPECT_EQ(s.Variance(1), 0.0);
    s.Clear();
    s.Add(2);
    s.Add(4);
    EXPECT_DOUBLE_EQ(s.Mean(), 3.0);
    EXPECT_DOUBLE_EQ(s.Variance(0), 1.0);
    EXPECT_DOUBLE_EQ(s.Variance(1), 2.0);
    EXPECT_DOUBLE_EQ(s.StdDev(1), std::sqrt(2.0));
    EXPECT_EQ(s.Variance(2), 0.0);
    EXPECT_EQ(s.Min(), 2.0);
    EXPECT_EQ(s.Max(), 4.0);
}

TEST(RunningStatistics, AgreesWithPythonStatisticsOnLargeOffsets)
{
    // Values near 1e9 with millimetre-sized spread: the naive sum of squares
    // would lose every significant digit of the variance. Reference values
    // from Python's statistics module on the same sequence.
    RunningStatistics s;
    for (int i = 0; i < 1000; ++i)
        s.Add(1e9 + ((i * 7919) % 1000) / 1000.0);
    EXPECT_EQ(s.Count(), 1000u);
    EXPECT_NEAR(s.Mean(), 1000000000.4995, 1e-6);
    EXPECT_NEAR(s.Variance(0), 0.08333325000190853, 1e-7);
    EXPECT_NEAR(s.Variance(1), 0.08341666666857711, 1e-7);
}

namespace
{
RasterGrid* MakeGrid(double (*f)(double, double))
{
    RasterGrid* g = RasterGrid::Create(10.0, 20.0, 0.5, 0.25, 6, 8, 1, 1);
    for (int r = 0; r <= 8; ++r)
        for (int c = 0; c <= 6; ++c)
        {
            int index = RasterGrid::NodeIndex(g, c, r);
            RasterGrid::SetCell(g, index, f(RasterGrid::NodeX(g, index), RasterGrid::NodeY(g, index)), '1',
                                '1', 0);
        }
    return g;
}
} // namespace

TEST(GridBicubic, NodesSurfacesAndBorders)
{
    RasterGrid* g = MakeGrid([](double x, double y) { return 30.0 + 2.0 * x - 3.0 * y + 0.5 * x * y; });
    // Nodes give their own values; inside, a bilinear surface is reproduced.
    EXPECT_NEAR(InterpolateGridBicubic(11.0, 21.0, g), 30.0 + 22.0 - 63.0 + 0.5 * 11.0 * 21.0, 1e-9);
    for (double x : {10.6, 11.3, 11.9})
        for (double y : {20.3, 20.8, 21.4})
            EXPECT_NEAR(InterpolateGridBicubic(x, y, g), 30.0 + 2.0 * x - 3.0 * y + 0.5 * x * y, 1e-9)
                << x << "," << y;
    RasterGrid::Release(&g);

    // On and near the border a level surface stays level: nodes beyond the
    // grid do not count as zeros.
    g = MakeGrid([](double, double) { return 45.25; });
    for (auto [x, y] : {std::pair{10.0, 20.0}, {13.0, 22.0}, {10.1, 20.05}, {12.9, 21.95}, {13.0, 21.1}})
        EXPECT_NEAR(InterpolateGridBicubic(x, y, g), 45.25, 1e-12) << x << "," << y;
    for (auto [x, y] : {std::pair{9.999, 21.0}, {13.001, 21.0}, {11.0, 19.99}, {11.0, 22.01}})
        EXPECT_EQ(InterpolateGridBicubic(x, y, g), GRID_VALUE_OUTSIDE);
    EXPECT_EQ(InterpolateGridBicubic(11.0, 21.0, nullptr), GRID_VALUE_OUTSIDE);
    RasterGrid::Release(&g);
}
