#include "LeastSquaresReference.h"

#include <basekit/Errors.h>
#include <cmath>
#include <gtest/gtest.h>
#include <zyvantaid/PackedMatrix.h>

namespace
{
reference::Matrix Unpack(const double* packed, int n)
{
    reference::Matrix full = reference::Zero(n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            full[i][j] = packed[PackedIndex(i, j)];
    return full;
}

TEST(PackedMatrixTest, IndexFollowsLowerTriangleRowByRow)
{
    EXPECT_EQ(PackedIndex(0, 0), 0u);
    EXPECT_EQ(PackedIndex(1, 0), 1u);
    EXPECT_EQ(PackedIndex(1, 1), 2u);
    EXPECT_EQ(PackedIndex(2, 0), 3u);
    EXPECT_EQ(PackedIndex(2, 1), 4u);
    EXPECT_EQ(PackedIndex(2, 2), 5u);
    EXPECT_EQ(PackedIndex(0, 2), 3u);
    EXPECT_EQ(PackedIndex(1, 2), 4u);
    // Dimension from the length: triangular lengths and the rest truncated.
    const struct
    {
        std::size_t length;
        int n;
    } cases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {5, 2}, {6, 3}, {10, 4}, {15, 5}};
    for (const auto& c : cases)
        EXPECT_EQ(PackedDimension(c.length), c.n) << c.length;
}

TEST(PackedMatrixTest, InversionMatchesGaussianElimination)
{
    // The example matrix, a full correlated one, a 2 x 2 and a 1 x 1.
    const std::vector<std::vector<double>> matrices = {
        {4, 1, 3, 0, 0, 2}, {2.5, 0.4, 1.7, -0.3, 0.2, 0.9}, {0.0004, 0.0001, 0.0009}, {8.0}};
    for (const auto& m : matrices)
    {
        const int n = PackedDimension(m.size());
        const reference::Matrix expected = reference::Inverse(Unpack(m.data(), n));

        std::vector<double> d = m;
        ASSERT_TRUE(InvertPackedSymmetric(n, d.data()));
        std::vector<float> f(m.begin(), m.end());
        ASSERT_TRUE(InvertPackedSymmetric(n, f.data()));
        for (int i = 0; i < n; ++i)
            for (int j = 0; j <= i; ++j)
            {
                const double want = expected[i][j];
                EXPECT_NEAR(d[PackedIndex(i, j)], want, 1e-12 * std::fabs(want) + 1e-15);
                EXPECT_NEAR(f[PackedIndex(i, j)], want, 1e-6 * std::fabs(want) + 1e-7);
            }
    }
}

TEST(PackedMatrixTest, DiagonalInverseIsExact)
{
    float f[6] = {4, 0, 0.5f, 0, 0, 8};
    ASSERT_TRUE(InvertPackedSymmetric(3, f));
    const float want[6] = {0.25f, 0, 2.0f, 0, 0, 0.125f};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(f[i], want[i]) << i;
}

TEST(PackedMatrixTest, ZeroPivotReportsFailureAndKeepsTheMatrix)
{
    // A zero last row, a rank-one matrix (whose second pivot is exactly zero),
    // and dimensions the fixed scratch row cannot hold.
    const std::vector<std::vector<double>> singular = {{4, 1, 3, 0, 0, 0}, {1, 1, 1}, {0.0}};
    for (const auto& m : singular)
    {
        const int n = PackedDimension(m.size());
        std::vector<double> d = m;
        EXPECT_FALSE(InvertPackedSymmetric(n, d.data()));
        EXPECT_EQ(d, m);
        std::vector<float> f(m.begin(), m.end());
        EXPECT_FALSE(InvertPackedSymmetric(n, f.data()));
        EXPECT_EQ(std::vector<double>(f.begin(), f.end()), m);
    }
    double big[10] = {1, 0, 1, 0, 0, 1, 0, 0, 0, 1};
    EXPECT_FALSE(InvertPackedSymmetric(4, big));
    EXPECT_FALSE(InvertPackedSymmetric(0, big));
    EXPECT_FALSE(InvertPackedSymmetric(3, static_cast<double*>(nullptr)));
}

TEST(PackedMatrixTest, ReductionsOverTheFullMatrix)
{
    // 4 x 4 matrix with negative elements.
    const std::vector<double> m = {1, -2, 3, 4, -5, 6, 7, 8, -9, 10};
    const reference::Matrix full = Unpack(m.data(), 4);
    double total = 0.0;
    for (const auto& row : full)
        for (double x : row)
            total += x;
    EXPECT_DOUBLE_EQ(PackedMatrixSum(m), total);

    const std::vector<double> v = {0.5, -1.0, 2.0, 3.0};
    for (int k = 0; k < 4; ++k)
    {
        double sum = 0.0, absSum = 0.0, dot = 0.0;
        for (int j = 0; j < 4; ++j)
        {
            sum += full[k][j];
            absSum += std::fabs(full[k][j]);
            dot += full[k][j] * v[j];
        }
        double diagonal = 0.0;
        EXPECT_DOUBLE_EQ(PackedRowSum(k, diagonal, m), sum) << k;
        EXPECT_DOUBLE_EQ(diagonal, full[k][k]);
        EXPECT_DOUBLE_EQ(PackedRowAbsSum(k, m), absSum);
        EXPECT_DOUBLE_EQ(PackedRowDot(v, k, m), dot);
    }
    EXPECT_EQ(PackedMatrixSum({}), 0.0);
    EXPECT_EQ(PackedMatrixSum({1, 2, 3, 4, 5, 6}), 1 + 3 + 6 + 2 * (2 + 4 + 5));
}

TEST(PackedMatrixTest, ReductionRowOutsideTheMatrixIsAnError)
{
    g_errors->FlushErrors();
    const std::vector<double> m = {1, 2, 3, 4, 5, 6};
    double diagonal = -1.0;
    EXPECT_TRUE(std::isnan(PackedRowSum(3, diagonal, m)));
    EXPECT_EQ(diagonal, -1.0);
    EXPECT_TRUE(std::isnan(PackedRowAbsSum(-1, m)));
    EXPECT_TRUE(std::isnan(PackedRowDot({1, 2, 3}, 5, m)));
    EXPECT_TRUE(std::isnan(PackedRowAbsSum(0, {})));
    // A vector shorter than the matrix.
    EXPECT_TRUE(std::isnan(PackedRowDot({1, 2}, 0, m)));
    EXPECT_NE(g_errors->GetLastErrorCode(), 0);
    g_errors->FlushErrors();
}

// A grid whose column c of row x holds 100 c + x, so that every lookup can be
// predicted.
std::vector<CountGridRow> NumberedGrid()
{
    std::vector<CountGridRow> grid(52);
    for (int x = 0; x < 52; ++x)
        grid[x] = {static_cast<float>(x), static_cast<float>(100 + x), static_cast<float>(200 + x)};
    return grid;
}

std::vector<float> NodeLogarithms()
{
    std::vector<float> logs;
    for (int node : {2, 4, 10, 23, 51, 114, 252, 556, 1225, 2700, 3600})
        logs.push_back(static_cast<float>(std::log(static_cast<double>(node))));
    return logs;
}

TEST(PackedMatrixTest, CountGridInterpolation)
{
    const auto grid = NumberedGrid();
    const auto logs = NodeLogarithms();
    // Count 2, a = 2: halfway between the nodes 1 and 3 of class 2 (rows 9, 10).
    EXPECT_FLOAT_EQ(InterpolateCountGrid(2, 2.0f, logs, 0, grid), 0.9f * 9.5f);
    // Classes 0 to 2 at the parameter nodes, all three columns.
    EXPECT_FLOAT_EQ(InterpolateCountGrid(0, 0.0f, logs, 0, grid), 0.0f);
    EXPECT_FLOAT_EQ(InterpolateCountGrid(1, 3.0f, logs, 1, grid), 0.9f * 106.0f);
    EXPECT_FLOAT_EQ(InterpolateCountGrid(2, 6.5f, logs, 2, grid), 0.9f * 210.5f);
    // From a = 10 on only the row of node 10 is read.
    EXPECT_FLOAT_EQ(InterpolateCountGrid(1, 10.0f, logs, 0, grid), 0.9f * 7.0f);
    EXPECT_FLOAT_EQ(InterpolateCountGrid(1, 250.0f, logs, 0, grid), 0.9f * 7.0f);
    // Count 3 lies between the class nodes 2 and 4 in the logarithm.
    const double u = (std::log(3.0) - std::log(2.0)) / (std::log(4.0) - std::log(2.0));
    const double lower = 8 + (12 - 8) * u;
    const double upper = 9 + (13 - 9) * u;
    EXPECT_NEAR(InterpolateCountGrid(3, 0.5f, logs, 0, grid), 0.9 * (lower + (upper - lower) * 0.5), 1e-4);
    // The last class with a = 10 or more reads rows 47 and 51 only (the grid
    // has no row 52).
    const double uLast = (std::log(3000.0) - std::log(2700.0)) / (std::log(3600.0) - std::log(2700.0));
    EXPECT_NEAR(InterpolateCountGrid(3000, 12.0f, logs, 0, grid), 0.9 * (47 + 4 * uLast), 1e-4);
    // 3600 and beyond: no correlation.
    EXPECT_EQ(InterpolateCountGrid(3600, 0.0f, logs, 0, grid), 0.0f);
    EXPECT_EQ(InterpolateCountGrid(100000, 0.0f, logs, 2, grid), 0.0f);
}

TEST(PackedMatrixTest, CountGridBadArgumentsGiveNaN)
{
    g_errors->FlushErrors();
    const auto grid = NumberedGrid();
    const auto logs = NodeLogarithms();
    EXPECT_TRUE(std::isnan(InterpolateCountGrid(-1, 0.0f, logs, 0, grid)));
    EXPECT_TRUE(std::isnan(InterpolateCountGrid(5, 0.0f, logs, 3, grid)));
    const std::vector<CountGridRow> shortGrid(grid.begin(), grid.begin() + 20);
    EXPECT_TRUE(std::isnan(InterpolateCountGrid(1000, 0.0f, logs, 0, shortGrid)));
    const std::vector<float> fewLogs(logs.begin(), logs.begin() + 3);
    EXPECT_TRUE(std::isnan(InterpolateCountGrid(1000, 0.0f, fewLogs, 0, grid)));
    EXPECT_FALSE(std::isnan(InterpolateCountGrid(8, 0.0f, fewLogs, 0, grid)));
    EXPECT_NE(g_errors->GetLastErrorCode(), 0);
    g_errors->FlushErrors();
}
} // namespace
