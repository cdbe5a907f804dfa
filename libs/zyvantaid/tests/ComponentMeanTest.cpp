#include "AccuracyReference.h"

#include <cmath>
#include <gtest/gtest.h>
#include <zyvantaid/ComponentMean.h>
#include <zyvantaid/PackedMatrix.h>

namespace
{
using accuracyref::Matrix;
using accuracyref::Vector;

std::vector<double> Pack(const Matrix& full)
{
    std::vector<double> packed;
    for (std::size_t i = 0; i < full.size(); ++i)
        for (std::size_t j = 0; j <= i; ++j)
            packed.push_back(full[i][j]);
    return packed;
}

// A positive definite 5 x 5 covariance with correlations of the kind the
// observations give.
Matrix Covariance5()
{
    const double sd[5] = {0.010, 0.012, 0.020, 0.008, 0.015};
    const double r[5][5] = {{1, .85, .6, .3, 0},
                            {.85, 1, .7, .35, .05},
                            {.6, .7, 1, .5, .1},
                            {.3, .35, .5, 1, .4},
                            {0, .05, .1, .4, 1}};
    Matrix C(5, Vector(5));
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j)
            C[i][j] = r[i][j] * sd[i] * sd[j];
    return C;
}

TEST(ComponentMeanTest, TwoObservationsGiveTheTextbookMean)
{
    const struct
    {
        double c00, c10, c11, d0, d1;
        double x, W, omega;
    } cases[] = {
        {1e-4, 0.0, 1e-4, 0.02, -0.02, 0.0, 20000.0, 8.0},
        {1e-4, 0.9e-4, 1e-4, 0.02, -0.02, 0.0, 2.0 / 1.9e-4, 80.0},
        // Unequal variances: x = (d0/4 + d1/1) / (1/4 + 1), Omega = (d0 - d1)^2 / 5e-4.
        {4e-4, 0.0, 1e-4, 0.05, 0.0, 0.01, 12500.0, 5.0},
    };
    for (const auto& c : cases)
    {
        const std::vector<uint8_t> codes = {3, 2};
        const std::vector<double> C = {c.c00, c.c10, c.c11}, d = {c.d0, c.d1};
        std::vector<double> workMatrix, workVector;
        ComponentSolution s;
        ASSERT_TRUE(AdjustComponentMean(COMPONENT_HORIZONTAL, -1, codes, C, d, workMatrix, workVector, s));
        EXPECT_NEAR(s.x, c.x, 1e-12);
        EXPECT_NEAR(s.weightTotal, c.W, 1e-7 * c.W);
        EXPECT_NEAR(s.omega, c.omega, 1e-9 * c.omega);
        EXPECT_DOUBLE_EQ(s.reciprocalVarianceSum, 1.0 / c.c00 + 1.0 / c.c11);
    }
}

TEST(ComponentMeanTest, SelectionsMatchTheReducedSystemsSolvedDirectly)
{
    const Matrix full = Covariance5();
    const std::vector<double> C = Pack(full);
    const Vector d = {0.012, -0.004, 0.020, 0.001, -0.015};
    const std::vector<uint8_t> codes = {3, 2, 3, 0, 3};
    const struct
    {
        int kind, excluded;
        std::vector<int> selection;
    } cases[] = {
        {COMPONENT_HORIZONTAL, -1, {0, 1, 2, 4}},
        {COMPONENT_HORIZONTAL, 0, {1, 2, 4}},
        {COMPONENT_HORIZONTAL, 4, {0, 1, 2}},
        {COMPONENT_VERTICAL, -1, {0, 2, 4}},
        {COMPONENT_VERTICAL, 2, {0, 4}},
        {COMPONENT_VERTICAL, 1, {0, 2, 4}}, // 1 is not selected anyway
        {COMPONENT_HORIZONTAL, 3, {0, 1, 2, 4}},
    };
    std::vector<double> workMatrix, workVector; // reused, as the caller does
    for (const auto& c : cases)
    {
        const accuracyref::Component r = accuracyref::Mean(full, d, c.selection);
        ComponentSolution s;
        ASSERT_TRUE(AdjustComponentMean(c.kind, c.excluded, codes, C, d, workMatrix, workVector, s));
        EXPECT_NEAR(s.x, r.x, 1e-12) << c.kind << " " << c.excluded;
        EXPECT_NEAR(s.weightTotal, r.W, 1e-9 * r.W);
        EXPECT_NEAR(s.omega, r.omega, 1e-9 * r.omega + 1e-12);
        EXPECT_NEAR(s.reciprocalVarianceSum, r.S, 1e-9 * r.S);
        EXPECT_EQ(workVector.size(), c.selection.size());

        double W = 0.0;
        ASSERT_TRUE(WeightTotalWithout(c.kind, c.excluded, codes, C, workMatrix, W));
        EXPECT_NEAR(W, r.W, 1e-9 * r.W);
    }
}

TEST(ComponentMeanTest, FinalSolutionGivesWeightRowsNormsAndPv)
{
    const Matrix full = Covariance5();
    const std::vector<double> C = Pack(full);
    Vector d = {0.012, -0.004, 0.020, 0.001, -0.015};
    const Vector original = d;
    const std::vector<uint8_t> codes = {2, 3, 0, 2, 3};
    const std::vector<int> selection = {0, 1, 3, 4};

    std::vector<double> workMatrix, workVector;
    ComponentSolution s;
    ComponentFinal f;
    ASSERT_TRUE(
        AdjustComponentMeanFinal(COMPONENT_HORIZONTAL, -1, codes, C, d, workMatrix, workVector, s, f));

    const accuracyref::Component r = accuracyref::Mean(full, original, selection);
    EXPECT_NEAR(s.x, r.x, 1e-12);
    EXPECT_NEAR(s.weightTotal, r.W, 1e-9 * r.W);
    EXPECT_NEAR(f.vPv, r.omega, 1e-9 * r.omega);
    EXPECT_NEAR(s.omega, f.vPv, 1e-9 * r.omega);
    EXPECT_NEAR(f.covarianceNorm, r.covarianceNorm, 1e-15);
    EXPECT_NEAR(f.weightNorm, r.weightNorm, 1e-9 * r.weightNorm);

    const Matrix P = accuracyref::Inverse(accuracyref::Select(full, selection));
    ASSERT_EQ(f.rowSums.size(), 4u);
    for (int i = 0; i < 4; ++i)
    {
        double rowSum = 0.0, Pv = 0.0;
        for (int j = 0; j < 4; ++j)
        {
            rowSum += P[i][j];
            Pv += P[i][j] * (original[selection[j]] - r.x);
        }
        EXPECT_NEAR(f.rowSums[i], rowSum, 1e-9 * std::fabs(P[i][i]));
        EXPECT_NEAR(f.diagonals[i], P[i][i], 1e-9 * P[i][i]);
        EXPECT_NEAR(d[i], Pv, 1e-9 * std::fabs(P[i][i]) * 0.01) << i; // P v in reduced order
    }
    EXPECT_EQ(d[4], original[4]); // beyond the reduced system: untouched
}

TEST(ComponentMeanTest, InversionOfAnyDimensionAndColumns)
{
    const Matrix full = Covariance5();
    std::vector<double> packed = Pack(full);
    ASSERT_TRUE(InvertPackedSymmetricArray(packed));
    const Matrix inverse = accuracyref::Inverse(full);
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j <= i; ++j)
            EXPECT_NEAR(packed[PackedIndex(i, j)], inverse[i][j], 1e-9 * std::fabs(inverse[i][i]));

    std::vector<double> empty;
    EXPECT_TRUE(InvertPackedSymmetricArray(empty));

    // Column 1 of (a, b, c, d, e, f) is (b, c, e).
    std::vector<double> column = {9.0};
    PackedColumn(column, 1, {1, 2, 3, 4, 5, 6});
    EXPECT_EQ(column, (std::vector<double>{2, 3, 5}));
    PackedColumn(column, 2, {1, 2, 3, 4, 5, 6});
    EXPECT_EQ(column, (std::vector<double>{4, 5, 6}));
}

TEST(ComponentMeanTest, SingularSystemsReportFailureInsteadOfNumbers)
{
    accuracyref::ErrorTexts errors;

    // A zero pivot: no replacement by a tiny value, the inversion fails.
    std::vector<double> singular = {1.0, 1.0, 1.0}; // [[1, 1], [1, 1]]
    EXPECT_FALSE(InvertPackedSymmetricArray(singular));
    EXPECT_NE(errors.Last().find(L"singular"), std::wstring::npos) << errors.Last();

    std::vector<double> zeroLast = {4.0, 0.0, 0.0};
    EXPECT_FALSE(InvertPackedSymmetricArray(zeroLast));

    std::vector<double> notPacked = {1.0, 0.0, 1.0, 0.0};
    EXPECT_FALSE(InvertPackedSymmetricArray(notPacked));

    std::vector<double> nan = {4.0, 0.0, std::nan("")};
    EXPECT_FALSE(InvertPackedSymmetricArray(nan));

    std::vector<double> workMatrix, workVector;
    ComponentSolution s;
    const std::vector<uint8_t> codes = {2, 2, 2};
    const std::vector<double> d = {0.01, 0.0, -0.01};

    // Two observations with full correlation: singular.
    const std::vector<double> C = {0.25, 0.25, 0.25, 0.0, 0.0, 0.25};
    g_errors->FlushErrors();
    EXPECT_FALSE(AdjustComponentMean(COMPONENT_HORIZONTAL, -1, codes, C, d, workMatrix, workVector, s));
    EXPECT_NE(errors.Last().find(L"singular"), std::wstring::npos) << errors.Last();
    // Without one of them the rest is regular.
    EXPECT_TRUE(AdjustComponentMean(COMPONENT_HORIZONTAL, 1, codes, C, d, workMatrix, workVector, s));

    // A variance of 0.
    const std::vector<double> zero = {1e-4, 0.0, 0.0, 0.0, 0.0, 1e-4};
    EXPECT_FALSE(AdjustComponentMean(COMPONENT_HORIZONTAL, -1, codes, zero, d, workMatrix, workVector, s));
    EXPECT_NE(errors.Last().find(L"variance"), std::wstring::npos) << errors.Last();
    double W = 0.0;
    EXPECT_FALSE(WeightTotalWithout(COMPONENT_HORIZONTAL, 0, codes, zero, workMatrix, W));

    // Nothing selected, and arrays that do not fit the codes.
    EXPECT_FALSE(AdjustComponentMean(COMPONENT_VERTICAL, -1, codes, C, d, workMatrix, workVector, s));
    EXPECT_FALSE(AdjustComponentMean(COMPONENT_HORIZONTAL, -1, codes, {1e-4, 0.0, 1e-4}, d, workMatrix,
                                     workVector, s));
    EXPECT_FALSE(AdjustComponentMean(COMPONENT_HORIZONTAL, -1, codes, C, {0.0}, workMatrix, workVector, s));

    // An indefinite covariance whose weights cancel to a total of 0.
    const std::vector<uint8_t> two = {2, 2};
    EXPECT_FALSE(AdjustComponentMean(COMPONENT_HORIZONTAL, -1, two, {3.0, 2.0, 1.0}, {0.0, 0.1}, workMatrix,
                                     workVector, s));
    EXPECT_NE(errors.Last().find(L"weight total is 0"), std::wstring::npos) << errors.Last();
}
} // namespace
