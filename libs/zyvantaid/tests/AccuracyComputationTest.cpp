#include "AccuracyReference.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <zyvantaid/AccuracyComputation.h>

namespace
{
using accuracyref::Matrix;
using accuracyref::Vector;

// A fix at 2024-03-01 00:00:00 plus offset seconds.
AccuracyObservation Fix(double north, double east, double elevation, double sd, long offset,
                        uint8_t usage = 3, float fixFigure = 0.0f)
{
    AccuracyObservation o;
    o.north = north;
    o.east = east;
    o.elevation = elevation;
    o.sdNorth = o.sdEast = o.sdElevation = sd;
    o.fixFigure = fixFigure;
    o.year = 2024;
    o.month = 3;
    o.day = static_cast<uint8_t>(1 + offset / 86400);
    o.hour = static_cast<uint8_t>(offset / 3600 % 24);
    o.minute = static_cast<uint8_t>(offset / 60 % 60);
    o.second = static_cast<uint8_t>(offset % 60);
    o.solutionQuality = 4;
    o.usage = usage;
    return o;
}

double Coordinate(const AccuracyObservation& o, int c)
{
    return c == 0 ? o.north : c == 1 ? o.east : o.elevation;
}

double Mean(const Point_variables& v, int c)
{
    return c == 0 ? v.meanNorth : c == 1 ? v.meanEast : v.meanElevation;
}

float Residual(const AccuracyObservation& o, int c)
{
    return c == 0 ? o.residualNorth : c == 1 ? o.residualEast : o.residualElevation;
}

// The library holds the correlation coefficients in single precision, the
// independent adjustment in double: figures that depend on the covariance
// model agree to this relative tolerance.
constexpr double kModel = 2e-6;

// Checks every figure of a solved record against the independent adjustment
// of the observations whose usage is not 0 on return.
void ExpectMatchesIndependentAdjustment(const Point_variables& v)
{
    std::vector<int> used;         // array indexes
    std::vector<int> selection[3]; // local numbers
    std::vector<AccuracyObservation> usedObservations;
    for (std::size_t i = 0; i < v.observations.size(); ++i)
        if (v.observations[i].usage != 0)
        {
            const int local = static_cast<int>(used.size());
            used.push_back(static_cast<int>(i));
            usedObservations.push_back(v.observations[i]);
            selection[0].push_back(local);
            selection[1].push_back(local);
            if (v.observations[i].usage == 3)
                selection[2].push_back(local);
        }
    const int m = static_cast<int>(used.size());
    const int m3 = static_cast<int>(selection[2].size());
    ASSERT_GE(m, 2);
    const bool vertical = m3 >= 2;
    const int components = vertical ? 3 : 2;

    Matrix C[3];
    accuracyref::Covariances(usedObservations, C);
    Vector y[3];
    for (int c = 0; c < 3; ++c)
        for (const AccuracyObservation& o : usedObservations)
            y[c].push_back(Coordinate(o, c));

    const double sigma0 = v.sigma0, k95 = sigma0 * 1.95996398454005;
    accuracyref::Component solution[3];
    double omega = 0.0, covarianceNorm = 0.0, weightNorm = 0.0;
    for (int c = 0; c < components; ++c)
    {
        solution[c] = accuracyref::Mean(C[c], y[c], selection[c]);
        omega += solution[c].omega;
        covarianceNorm = std::max(covarianceNorm, solution[c].covarianceNorm);
        weightNorm = std::max(weightNorm, solution[c].weightNorm);
    }

    EXPECT_EQ(v.usedCount, m);
    EXPECT_EQ(v.usedIn3DCount, m3);
    EXPECT_EQ(v.verticalRedundancy, m3 >= 1 ? m3 - 1 : 0);
    EXPECT_EQ(v.redundancy, 2 * (m - 1) + (m3 >= 1 ? m3 - 1 : 0));
    EXPECT_EQ(v.dimensionCode, m3 > 0 ? 3 : 2);

    const double sd[3] = {v.sdNorth, v.sdEast, v.sdElevation};
    const double W[3] = {v.weightTotalNorth, v.weightTotalEast, v.weightTotalElevation};
    const double S[3] = {v.reciprocalVarianceSumNorth, v.reciprocalVarianceSumEast,
                         v.reciprocalVarianceSumElevation};
    for (int c = 0; c < components; ++c)
    {
        EXPECT_NEAR(Mean(v, c), solution[c].x, 1e-9) << "component " << c;
        EXPECT_NEAR(sd[c], sigma0 / std::sqrt(solution[c].W), kModel * sd[c]) << c;
        EXPECT_NEAR(W[c], solution[c].W, kModel * solution[c].W) << c;
        EXPECT_NEAR(S[c], solution[c].S, 1e-9 * solution[c].S) << c;
    }
    if (!vertical)
    {
        EXPECT_EQ(v.sdElevation, 0.0);
        EXPECT_EQ(v.weightTotalElevation, 0.0);
    }
    EXPECT_NEAR(v.weightedSquareSum, omega, kModel * omega + 1e-12);
    EXPECT_LT(v.squareSumCheck, 1e-8 * omega + 1e-10);
    EXPECT_NEAR(v.conditionFigure, covarianceNorm * weightNorm, kModel * covarianceNorm * weightNorm);

    // Tests: the reduction of the square sum by a bias on one observation.
    double TH = 0.0, TV = 0.0, runnerUpH = 0.0, runnerUpV = 0.0;
    int horizontalSuspect = -1, verticalSuspect = -1;
    double bound[3] = {}, effect[3] = {}, shiftBound[3] = {};
    for (int local = 0; local < m; ++local)
    {
        const AccuracyObservation& o = v.observations[used[local]];
        double horizontal = 0.0, weightSum = 0.0;
        int terms = 0;
        for (int c = 0; c < 3; ++c)
        {
            if (c == 2 && !(o.usage == 3 && vertical))
                continue;
            double bias, cofactor;
            accuracyref::Bias(C[c], y[c], selection[c], local, bias, cofactor);
            const std::vector<int> others = accuracyref::Without(selection[c], local);
            const accuracyref::Component without = accuracyref::Mean(C[c], y[c], others);
            if (c < 2)
                horizontal += bias * bias / cofactor;
            else
            {
                const double test = bias * bias / cofactor / (sigma0 * sigma0);
                if (test >= TV)
                    runnerUpV = TV, TV = test, verticalSuspect = used[local];
                else
                    runnerUpV = std::max(runnerUpV, test);
            }

            // Relative weight: what the observation adds to 1'P1 against its
            // own reciprocal variance.
            weightSum += (solution[c].W - without.W) * C[c][local][local];
            ++terms;

            // Predicted residual: against the mean of the others.
            const float predicted = std::fabs(static_cast<float>(y[c][local] - without.x));
            EXPECT_NEAR(Residual(o, c), predicted, 1e-6 * std::fabs(predicted) + 1e-9)
                << used[local] << " " << c;
            const double detectable = k95 * std::sqrt(cofactor) + predicted;
            Vector moved = y[c];
            moved[local] += detectable;
            const double onMean = std::fabs(accuracyref::Mean(C[c], moved, selection[c]).x - solution[c].x);
            bound[c] = std::max(bound[c], detectable);
            effect[c] = std::max(effect[c], onMean);
            shiftBound[c] = std::max(shiftBound[c],
                                     k95 * std::sqrt(1.0 / without.W) + std::fabs(without.x - solution[c].x));
        }
        const double test = horizontal / (sigma0 * sigma0);
        if (test >= TH)
            runnerUpH = TH, TH = test, horizontalSuspect = used[local];
        else
            runnerUpH = std::max(runnerUpH, test);
        EXPECT_NEAR(o.weight, weightSum / terms, 1e-5) << used[local];
    }
    EXPECT_NEAR(v.horizontalTest, TH, 1e-5 * TH + 1e-6);
    EXPECT_NEAR(v.verticalTest, TV, 1e-5 * TV + 1e-6);
    // The suspects, where the tests tell them apart beyond rounding.
    if (TH - runnerUpH > 1e-4 * TH + 1e-9)
    {
        EXPECT_EQ(v.horizontalSuspect, horizontalSuspect);
    }
    if (vertical && TV - runnerUpV > 1e-4 * TV + 1e-9)
    {
        EXPECT_EQ(v.verticalSuspect, verticalSuspect);
    }

    const double* boundOf[3] = {&v.boundNorth, &v.boundEast, &v.boundElevation};
    const double* effectOf[3] = {&v.effectNorth, &v.effectEast, &v.effectElevation};
    const double* shiftOf[3] = {&v.shiftBoundNorth, &v.shiftBoundEast, &v.shiftBoundElevation};
    for (int c = 0; c < components; ++c)
    {
        EXPECT_NEAR(*boundOf[c], bound[c], kModel * bound[c]) << c;
        EXPECT_NEAR(*effectOf[c], effect[c], kModel * effect[c]) << c;
        EXPECT_NEAR(*shiftOf[c], shiftBound[c], kModel * shiftBound[c]) << c;
    }

    // Observations outside the solution: plain residuals against the mean.
    for (const AccuracyObservation& o : v.observations)
    {
        if (o.usage != 0)
            continue;
        for (int c = 0; c < 3; ++c)
        {
            EXPECT_NEAR(Residual(o, c), static_cast<float>(Coordinate(o, c) - Mean(v, c)),
                        1e-6 * std::fabs(Coordinate(o, c) - Mean(v, c)) + 1e-6);
        }
    }
}

// A period with correlated fixes, a horizontal-only fix, an unusable fix, a
// baseline term and unequal sigmas.
Point_variables Period()
{
    Point_variables v;
    v.sigma0 = 1.5;
    v.observations = {
        Fix(1000.012, 2000.004, 100.031, 0.010, 0, 3, 0.0f),
        Fix(1000.004, 1999.991, 100.012, 0.011, 5, 3, 0.5f),
        Fix(1000.500, 2000.300, 101.000, 0.010, 8, 3, 1.0f),
        Fix(999.987, 2000.010, 100.200, 0.015, 12, 2, 2.0f),
        Fix(1000.009, 2000.015, 100.005, 0.009, 40, 3, 1.0f),
        Fix(999.998, 1999.996, 100.027, 0.012, 300, 3, 4.0f),
        Fix(1000.001, 2000.002, 100.016, 0.010, 2000, 3, 0.0f),
    };
    v.observations[0].sdEast = 0.012;
    v.observations[0].sdElevation = 0.020;
    v.observations[1].sdEast = 0.010;
    v.observations[1].sdElevation = 0.025;
    v.observations[2].solutionQuality = 1; // a float solution: not usable
    v.observations[3].sdEast = 0.014;
    v.observations[3].sdElevation = 0.030;
    v.observations[4].sdEast = 0.011;
    v.observations[4].sdElevation = 0.018;
    v.observations[4].baselineTerm = 1;
    v.observations[4].baselineLength = 2.0;
    v.observations[5].sdElevation = 0.022;
    v.observations[6].sdElevation = 0.020;
    return v;
}

TEST(AccuracyComputationTest, MeanAndAccuracyFiguresMatchAnIndependentAdjustment)
{
    Point_variables v = Period();
    const int result = RVQANALYSIS_fnCalc_ACKorvane(v);
    // 1 first solution + 6 in the test + 6 in the final pass + 1 final.
    ASSERT_EQ(result, 14);
    EXPECT_STREQ(v.version, "ACKorvane 1.0 2018 C");
    EXPECT_EQ(v.observations[2].usage, 0);
    EXPECT_EQ(v.observations[2].weight, 0.0f);
    ExpectMatchesIndependentAdjustment(v);
    EXPECT_EQ(v.outlierDetected, 0);
    EXPECT_EQ(v.horizontalOutlier, 0);

    EXPECT_EQ(v.timeSpan, 2000);
    const int32_t delays[] = {0, 5, -1, 7, 28, 260, 1700};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(v.observations[i].timeOrDelay, delays[i]) << i;
}

TEST(AccuracyComputationTest, IdenticalEpochsAndUncorrelatedFixes)
{
    // Three agreeing fixes an hour apart: independent, every relative weight 1.
    Point_variables v;
    v.observations = {Fix(10.003, 20.001, 5.004, 0.01, 0), Fix(9.998, 20.002, 4.995, 0.01, 3600),
                      Fix(10.001, 19.996, 5.002, 0.01, 7300)};
    ASSERT_EQ(RVQANALYSIS_fnCalc_ACKorvane(v), 8); // 1 + 3 + 3 + 1
    EXPECT_EQ(v.outlierDetected, 0);
    EXPECT_EQ(v.redundancy, 6);
    for (const AccuracyObservation& o : v.observations)
        EXPECT_NEAR(o.weight, 1.0f, 1e-6f);
    EXPECT_NEAR(v.meanNorth, (10.003 + 9.998 + 10.001) / 3, 1e-12);
    EXPECT_NEAR(v.sdElevation, 0.01 / std::sqrt(3.0), 1e-12);
    ExpectMatchesIndependentAdjustment(v);

    // Fixes of the same second, the same figure and the same position.
    Point_variables same;
    same.observations = {Fix(10.0, 20.0, 5.0, 0.01, 50), Fix(10.0, 20.0, 5.0, 0.01, 50),
                         Fix(10.0, 20.0, 5.0, 0.01, 50)};
    ASSERT_GT(RVQANALYSIS_fnCalc_ACKorvane(same), 0);
    EXPECT_DOUBLE_EQ(same.meanNorth, 10.0);
    EXPECT_DOUBLE_EQ(same.meanElevation, 5.0);
    EXPECT_EQ(same.timeSpan, 0);
    EXPECT_EQ(same.horizontalTest, 0.0f);
    ExpectMatchesIndependentAdjustment(same);
}

TEST(AccuracyComputationTest, HorizontalOutlierIsRemovedOnlyWhenAsked)
{
    Point_variables v;
    v.observations = {Fix(100.003, 50.001, 7.002, 0.01, 0), Fix(99.996, 50.002, 6.998, 0.01, 3600),
                      Fix(100.500, 49.999, 7.001, 0.01, 7200), Fix(100.001, 49.997, 7.000, 0.01, 10800)};
    Point_variables keep = v;

    v.eliminateOutliers = 1;
    ASSERT_EQ(RVQANALYSIS_fnCalc_ACKorvane(v), 12); // 1 + 4 + 3 + 3 + 1
    EXPECT_EQ(v.observations[2].usage, 0);
    EXPECT_EQ(v.observations[2].timeOrDelay, -1);
    EXPECT_EQ(v.usedCount, 3);
    EXPECT_EQ(v.outlierDetected, 0); // the last test passed
    EXPECT_NEAR(v.meanNorth, (100.003 + 99.996 + 100.001) / 3, 1e-9);
    ExpectMatchesIndependentAdjustment(v);

    ASSERT_EQ(RVQANALYSIS_fnCalc_ACKorvane(keep), 10); // 1 + 4 + 4 + 1
    EXPECT_EQ(keep.observations[2].usage, 3);
    EXPECT_EQ(keep.usedCount, 4);
    EXPECT_EQ(keep.outlierDetected, 1);
    EXPECT_EQ(keep.horizontalOutlier, 1);
    EXPECT_EQ(keep.horizontalSuspect, 2);
    EXPECT_GT(keep.horizontalTest, 13.8155f);
    ExpectMatchesIndependentAdjustment(keep);
}

TEST(AccuracyComputationTest, VerticalOutlierLosesOnlyItsElevation)
{
    Point_variables v;
    v.observations = {Fix(100.003, 50.001, 7.002, 0.01, 0), Fix(99.996, 50.002, 7.300, 0.01, 3600),
                      Fix(100.002, 49.999, 7.001, 0.01, 7200), Fix(100.001, 49.997, 7.000, 0.01, 10800)};
    Point_variables keep = v;

    v.eliminateOutliers = 1;
    ASSERT_GT(RVQANALYSIS_fnCalc_ACKorvane(v), 0);
    EXPECT_EQ(v.observations[1].usage, 2);
    EXPECT_EQ(v.usedCount, 4);
    EXPECT_EQ(v.usedIn3DCount, 3);
    EXPECT_NEAR(v.meanElevation, (7.002 + 7.001 + 7.000) / 3, 1e-9);
    ExpectMatchesIndependentAdjustment(v);

    ASSERT_GT(RVQANALYSIS_fnCalc_ACKorvane(keep), 0);
    EXPECT_EQ(keep.outlierDetected, 1);
    EXPECT_EQ(keep.horizontalOutlier, 0);
    EXPECT_EQ(keep.verticalSuspect, 1);
    ExpectMatchesIndependentAdjustment(keep);

    // Two 3D fixes that disagree in elevation: the larger fix figure loses it.
    const struct
    {
        float first, second;
        int loses;
    } cases[] = {{1.0f, 3.0f, 1}, {3.0f, 1.0f, 0}, {2.0f, 2.0f, 1}};
    for (const auto& c : cases)
    {
        Point_variables two;
        two.eliminateOutliers = 1;
        two.observations = {Fix(1.0, 2.0, 3.0, 0.01, 0, 3, c.first),
                            Fix(1.001, 2.0, 3.2, 0.01, 4000, 3, c.second)};
        ASSERT_GT(RVQANALYSIS_fnCalc_ACKorvane(two), 0);
        EXPECT_EQ(two.observations[c.loses].usage, 2) << c.first << " " << c.second;
        EXPECT_EQ(two.observations[1 - c.loses].usage, 3);
        EXPECT_EQ(two.usedIn3DCount, 1);
        EXPECT_EQ(two.dimensionCode, 3);
        EXPECT_DOUBLE_EQ(two.meanElevation, two.observations[1 - c.loses].elevation);
    }
}

TEST(AccuracyComputationTest, FewObservationsFollowTheSimpleRules)
{
    // No observation: the mean stays, the outputs are cleared.
    Point_variables empty;
    empty.meanNorth = 1.0, empty.meanEast = 2.0, empty.meanElevation = 3.0;
    empty.sdNorth = 5.0, empty.usedCount = 7, empty.dimensionCode = 9, empty.horizontalTest = 4.0f;
    empty.eliminateOutliers = 1;
    std::memset(empty.version, 'x', sizeof(empty.version));
    EXPECT_EQ(RVQANALYSIS_fnCalc_ACKorvane(empty), 0);
    EXPECT_EQ(empty.meanNorth, 1.0);
    EXPECT_EQ(empty.meanElevation, 3.0);
    EXPECT_EQ(empty.sdNorth, 0.0);
    EXPECT_EQ(empty.usedCount, 0);
    EXPECT_EQ(empty.dimensionCode, 0);
    EXPECT_EQ(empty.horizontalTest, 0.0f);
    EXPECT_EQ(empty.eliminateOutliers, 1);
    EXPECT_STREQ(empty.version, "ACKorvane 1.0 2018 C");

    // One observation, whatever its quality.
    Point_variables one;
    one.observations = {Fix(1.5, 2.5, 3.5, 0.01, 0)};
    one.observations[0].solutionQuality = 1;
    one.observations[0].residualNorth = 9.0f;
    EXPECT_EQ(RVQANALYSIS_fnCalc_ACKorvane(one), 0);
    EXPECT_EQ(one.observations[0].weight, 1.0f);
    EXPECT_EQ(one.observations[0].residualNorth, 0.0f);
    EXPECT_EQ(one.dimensionCode, 3);
    EXPECT_EQ(one.meanNorth, 1.5);
    EXPECT_EQ(one.meanElevation, 3.5);

    // Only the middle one is fixed.
    Point_variables middle;
    middle.observations = {Fix(1.0, 1.0, 1.0, 0.01, 0), Fix(2.0, 3.0, 4.0, 0.01, 10),
                           Fix(5.0, 5.0, 5.0, 0.01, 20)};
    middle.observations[0].solutionQuality = 1;
    middle.observations[2].solutionQuality = 2;
    EXPECT_EQ(RVQANALYSIS_fnCalc_ACKorvane(middle), 0);
    EXPECT_EQ(middle.observations[0].usage, 0);
    EXPECT_EQ(middle.observations[2].usage, 0);
    EXPECT_EQ(middle.usedCount, 0);
    EXPECT_EQ(middle.dimensionCode, 3);
    EXPECT_EQ(middle.meanNorth, 2.0);
    EXPECT_EQ(middle.meanEast, 3.0);
    EXPECT_EQ(middle.meanElevation, 4.0);
    EXPECT_EQ(middle.timeSpan, 0);
    EXPECT_EQ(middle.observations[0].timeOrDelay, -1);
    EXPECT_EQ(middle.observations[1].timeOrDelay, 0);
    EXPECT_EQ(middle.observations[2].timeOrDelay, -1);

    // None fixed: the plain average of all.
    Point_variables none;
    none.observations = {Fix(1.0, 10.0, 100.0, 0.01, 0), Fix(2.0, 20.0, 200.0, 0.01, 1),
                         Fix(3.0, 30.0, 300.0, 0.01, 2), Fix(6.0, 60.0, 600.0, 0.01, 3)};
    for (auto& o : none.observations)
        o.solutionQuality = 2;
    EXPECT_EQ(RVQANALYSIS_fnCalc_ACKorvane(none), 0);
    EXPECT_EQ(none.dimensionCode, 0);
    EXPECT_DOUBLE_EQ(none.meanNorth, 3.0);
    EXPECT_DOUBLE_EQ(none.meanEast, 30.0);
    EXPECT_DOUBLE_EQ(none.meanElevation, 300.0);

    // Two fixes 10 s apart; and two far in the future, 1 s apart (the
    // seconds since 2000 no longer fit 32 bits, their difference does).
    const struct
    {
        int year;
        long first, second;
        int32_t span;
    } pairs[] = {{2024, 0, 10, 10}, {2100, 100, 101, 1}};
    for (const auto& p : pairs)
    {
        Point_variables two;
        two.observations = {Fix(1.0, 2.0, 3.0, 0.01, p.first), Fix(1.002, 2.001, 3.001, 0.01, p.second)};
        for (auto& o : two.observations)
            o.year = static_cast<int16_t>(p.year);
        EXPECT_GT(RVQANALYSIS_fnCalc_ACKorvane(two), 0);
        EXPECT_EQ(two.timeSpan, p.span);
        EXPECT_EQ(two.observations[0].timeOrDelay, 0);
        EXPECT_EQ(two.observations[1].timeOrDelay, p.span);
        EXPECT_EQ(two.dimensionCode, 3);
    }
}

TEST(AccuracyComputationTest, DegenerateInputsGiveAnErrorResult)
{
    accuracyref::ErrorTexts errors;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    const struct
    {
        const char* name;
        std::function<void(Point_variables&)> spoil;
        const wchar_t* text;
    } cases[] = {
        {"north not a number", [&](Point_variables& v) { v.observations[1].north = nan; }, L"not a number"},
        {"infinite elevation sd", [&](Point_variables& v) { v.observations[0].sdElevation = infinity; },
         L"not a number"},
        {"fix figure not a number", [&](Point_variables& v) { v.observations[2].fixFigure = std::nanf(""); },
         L"not a number"},
        {"baseline length not a number",
         [&](Point_variables& v)
         {
             v.observations[2].baselineTerm = 1;
             v.observations[2].baselineLength = nan;
         },
         L"not a number"},
        {"sigma0 zero", [](Point_variables& v) { v.sigma0 = 0.0; }, L"sigma0"},
        {"sigma0 negative", [](Point_variables& v) { v.sigma0 = -1.0; }, L"sigma0"},
        {"sigma0 not a number", [&](Point_variables& v) { v.sigma0 = nan; }, L"sigma0"},
        // A standard deviation of 0 makes the covariance matrix singular.
        {"north sd zero", [](Point_variables& v) { v.observations[1].sdNorth = 0.0; }, L"variance"},
        {"elevation sd zero", [](Point_variables& v) { v.observations[2].sdElevation = 0.0; }, L"variance"},
        {"all sd zero",
         [](Point_variables& v)
         {
             for (auto& o : v.observations)
                 o.sdNorth = o.sdEast = o.sdElevation = 0.0;
         },
         L"variance"},
        {"coordinates beyond range", [](Point_variables& v) { v.observations[0].sdNorth = 1e200; },
         L"finite"},
        {"too many observations", [](Point_variables& v) { v.observations.resize(32768, v.observations[0]); },
         L"at most"},
        {"only observation not a number",
         [&](Point_variables& v)
         {
             v.observations.resize(1);
             v.observations[0].east = nan;
         },
         L"not a number"},
        {"average not a number",
         [&](Point_variables& v)
         {
             for (auto& o : v.observations)
                 o.solutionQuality = 1;
             v.observations[2].elevation = nan;
         },
         L"not a number"},
    };
    for (const auto& c : cases)
    {
        Point_variables v;
        v.observations = {Fix(1.0, 2.0, 3.0, 0.01, 0), Fix(1.001, 2.002, 3.003, 0.01, 4),
                          Fix(1.002, 2.0, 3.0, 0.01, 9)};
        v.meanNorth = 7.0, v.meanEast = 8.0, v.meanElevation = 9.0;
        c.spoil(v);
        g_errors->FlushErrors();
        EXPECT_EQ(RVQANALYSIS_fnCalc_ACKorvane(v), ACCURACY_FAILED) << c.name;
        EXPECT_NE(errors.Last().find(c.text), std::wstring::npos)
            << c.name << ": " << std::string(errors.Last().begin(), errors.Last().end());
        EXPECT_EQ(v.meanNorth, 7.0) << c.name;
        EXPECT_EQ(v.meanElevation, 9.0) << c.name;
        EXPECT_EQ(v.usedCount, 0) << c.name;
        EXPECT_EQ(v.sdNorth, 0.0) << c.name;
        EXPECT_EQ(v.dimensionCode, 0) << c.name;
        EXPECT_STREQ(v.version, "ACKorvane 1.0 2018 C");
    }

    // A value that is not a number in an observation that is not used does
    // not matter.
    Point_variables v;
    v.observations = {Fix(1.0, 2.0, 3.0, 0.01, 0), Fix(nan, nan, nan, nan, 4), Fix(1.002, 2.0, 3.0, 0.01, 9)};
    v.observations[1].solutionQuality = 1;
    EXPECT_GT(RVQANALYSIS_fnCalc_ACKorvane(v), 0);
    EXPECT_TRUE(std::isfinite(v.meanNorth));
    EXPECT_EQ(v.usedCount, 2);
}

TEST(AccuracyComputationTest, NonPositiveCovarianceRemovesOneAndTheRepeatedRunEnds)
{
    // Fixes 2 s apart with fix figures 5 and 5, the second paired in the same
    // second with a figure of 0.5: the correlation model is not positive
    // definite, and the horizontal weight totals come out below 0.
    Point_variables v;
    v.observations = {Fix(1.000, 2.000, 3.000, 0.01, 1, 3, 5.0f), Fix(1.004, 2.003, 3.002, 0.01, 3, 3, 5.0f),
                      Fix(0.998, 1.999, 3.001, 0.01, 3, 3, 0.5f)};
    EXPECT_EQ(RVQANALYSIS_fnCalc_ACKorvane(v), ACCURACY_CALL_AGAIN);
    EXPECT_EQ(v.observations[1].usage, 0);
    EXPECT_EQ(v.observations[1].exclusionReasons, ACCURACY_HORIZONTAL_NOT_POSITIVE);
    EXPECT_EQ(v.observations[0].usage, 3);
    EXPECT_EQ(v.observations[2].usage, 3);
    EXPECT_EQ(v.usedCount, 0);

    EXPECT_GT(RVQANALYSIS_fnCalc_ACKorvane(v), 0);
    EXPECT_EQ(v.usedCount, 2);
    EXPECT_EQ(v.observations[1].exclusionReasons, ACCURACY_HORIZONTAL_NOT_POSITIVE); // kept
    EXPECT_EQ(v.observations[1].timeOrDelay, -1);
    ExpectMatchesIndependentAdjustment(v);
}

TEST(AccuracyComputationTest, CallingAgainAfterMinusOneAlwaysEnds)
{
    // Fixes crowded into a few seconds with scattered fix figures make
    // covariance models that are not positive definite and relative weights
    // out of range. Every -1 must take something away, so that the repeated
    // run ends.
    uint32_t seed = 12345;
    auto next = [&seed](uint32_t range)
    {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % range;
    };
    const float figures[] = {0.0f, 0.5f, 1.0f, 2.0f, 5.0f, 10.0f, 12.0f};
    int callAgain = 0, solved = 0;
    for (int trial = 0; trial < 300; ++trial)
    {
        Point_variables v;
        v.eliminateOutliers = static_cast<uint8_t>(next(2));
        const int n = 3 + static_cast<int>(next(6));
        for (int i = 0; i < n; ++i)
        {
            AccuracyObservation o =
                Fix(0.001 * next(20), 0.001 * next(20), 0.001 * next(30), 0.005 + 0.001 * next(25), next(5),
                    next(4) == 0 ? 2 : 3, figures[next(7)]);
            o.sdEast = 0.005 + 0.001 * next(25);
            o.sdElevation = 0.01 + 0.001 * next(25);
            v.observations.push_back(o);
        }

        int result = ACCURACY_CALL_AGAIN;
        int calls = 0;
        while (result == ACCURACY_CALL_AGAIN)
        {
            ASSERT_LE(calls, 2 * n) << "trial " << trial;
            std::vector<std::pair<int, int>> before;
            for (const auto& o : v.observations)
                before.emplace_back(o.usage, o.exclusionReasons);
            result = RVQANALYSIS_fnCalc_ACKorvane(v);
            ++calls;
            if (result == ACCURACY_CALL_AGAIN)
            {
                ++callAgain;
                int lowered = 0;
                for (std::size_t i = 0; i < before.size(); ++i)
                {
                    EXPECT_LE(v.observations[i].usage, before[i].first);
                    if (v.observations[i].usage < before[i].first)
                        ++lowered;
                }
                ASSERT_GE(lowered, 1) << "trial " << trial;
            }
        }
        EXPECT_GE(result, 0) << "trial " << trial;
        if (result > 0)
            ++solved;
    }
    // The table really reaches the repeated run.
    EXPECT_GT(callAgain, 20);
    EXPECT_GT(solved, 100);
}
} // namespace
