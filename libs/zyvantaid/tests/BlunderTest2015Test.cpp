#include "LeastSquaresReference.h"

#include <basekit/Errors.h>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>
#include <zyvantaid/AnalysisTime.h>
#include <zyvantaid/BlunderTest2015.h>

namespace
{
struct Sample
{
    double n, e, h;
    float sN, sE, sH, rNE, rNH, rEH;
};

BlunderObservation2015 Observation(const Sample& s, int minute = 0, uint8_t flags = 0, float pdop = 1.2f)
{
    BlunderObservation2015 o{};
    o.north = s.n;
    o.east = s.e;
    o.elevation = s.h;
    o.sigmaNorth = s.sN;
    o.sigmaEast = s.sE;
    o.sigmaElevation = s.sH;
    o.corrNorthEast = s.rNE;
    o.corrNorthElevation = s.rNH;
    o.corrEastElevation = s.rEH;
    o.pdop = pdop;
    o.year = 16;
    o.flags = flags;
    o.month = 3;
    o.day = 1;
    o.hour = 10 + minute / 60;
    o.minute = static_cast<uint8_t>(minute % 60);
    return o;
}

// Runs the test and keeps the records alive for the checks.
struct Period2015
{
    std::vector<BlunderObservation2015> observations;
    BlunderInput2015 input{};
    BlunderOutput2015 output{};
    int result = 0;

    explicit Period2015(std::vector<BlunderObservation2015> list, uint8_t options = 0)
        : observations(std::move(list))
    {
        input.observations = observations.data();
        input.count = static_cast<uint8_t>(observations.size());
        input.options = options;
        result = RVQANALYSIS_fnTestBlunder_2015(&input, &output);
    }
    ~Period2015() { RVQANALYSIS_fnFreeOutput_2015(&output); }
    const BlunderObservationResult2015& at(int i) const { return output.results[i]; }
};

std::vector<reference::Measurement> Measurements(const std::vector<Sample>& samples)
{
    std::vector<reference::Measurement> m;
    for (const auto& s : samples)
        m.push_back({{s.n, s.e, s.h}, reference::Covariance(s.sN, s.sE, s.sH, s.rNE, s.rNH, s.rEH)});
    return m;
}

const std::vector<Sample> kConsistent = {
    {1000.012, 2000.004, 100.021, 0.010f, 0.012f, 0.020f, 0.2f, -0.1f, 0.15f},
    {1000.004, 2000.010, 100.005, 0.008f, 0.009f, 0.015f, -0.3f, 0.05f, 0.1f},
    {1000.020, 1999.998, 100.030, 0.015f, 0.011f, 0.025f, 0.1f, 0.2f, -0.2f},
    {999.995, 2000.015, 100.012, 0.012f, 0.015f, 0.018f, 0.0f, 0.0f, 0.3f},
    {1000.009, 2000.006, 99.990, 0.009f, 0.010f, 0.022f, 0.25f, 0.1f, 0.0f},
};

// Compares the single-precision results with the reference adjustment.
void ExpectMatchesReference(const Period2015& run, const std::vector<Sample>& samples, bool blunder)
{
    const auto m = Measurements(samples);
    const reference::Adjustment a = reference::Adjust(m);
    const BlunderOutput2015& out = run.output;
    const int count = static_cast<int>(samples.size());
    const int r = 3 * count - 3;
    const double s0 = blunder ? std::sqrt(a.omega / r) : 1.0;

    EXPECT_NEAR(out.meanNorth, a.mean[0], 1e-6);
    EXPECT_NEAR(out.meanEast, a.mean[1], 1e-6);
    EXPECT_NEAR(out.meanElevation, a.mean[2], 1e-6);
    EXPECT_NEAR(out.sigmaNorth, std::sqrt(a.Q[0][0]) * s0, 1e-4 * std::sqrt(a.Q[0][0]) * s0);
    EXPECT_NEAR(out.sigmaEast, std::sqrt(a.Q[1][1]) * s0, 1e-4 * std::sqrt(a.Q[1][1]) * s0);
    EXPECT_NEAR(out.sigmaElevation, std::sqrt(a.Q[2][2]) * s0, 1e-4 * std::sqrt(a.Q[2][2]) * s0);
    EXPECT_EQ(out.redundancy, r);

    double maxW = 0.0, maxTH = 0.0;
    for (int i = 0; i < count; ++i)
    {
        const auto& res = run.at(i);
        const auto& o = a.outliers[i];
        EXPECT_NEAR(res.residualNorth, a.residuals[i][0], 1e-6) << i;
        EXPECT_NEAR(res.residualEast, a.residuals[i][1], 1e-6) << i;
        EXPECT_NEAR(res.residualElevation, a.residuals[i][2], 1e-6) << i;
        EXPECT_NEAR(res.grossErrorNorth, o.bias[0], 1e-5) << i;
        EXPECT_NEAR(res.grossErrorEast, o.bias[1], 1e-5) << i;
        EXPECT_NEAR(res.grossErrorElevation, o.bias[2], 1e-5) << i;
        const double horizontal = o.T - o.w * o.w;
        EXPECT_NEAR(res.verticalTest, o.w, 1e-3 * o.w + 1e-5) << i;
        EXPECT_NEAR(res.horizontalTest, horizontal, 1e-3 * o.T + 1e-5) << i;
        EXPECT_EQ((res.flags & 0x20) != 0, o.w > 4.417173) << i;
        EXPECT_EQ((res.flags & 0x10) != 0, horizontal > 23.02585) << i;
        maxW = std::max(maxW, o.w);
        maxTH = std::max(maxTH, horizontal);
    }
    EXPECT_NEAR(out.maxVerticalTest, maxW, 1e-3 * maxW);
    EXPECT_NEAR(out.maxHorizontalTest, maxTH, 1e-3 * maxTH);
    EXPECT_EQ((out.status & 0x10) != 0, blunder);

    if (!blunder)
    {
        EXPECT_NEAR(out.reliabilityNorth, reference::ExternalReliability(a, 0, 2.57583), 1e-6);
        EXPECT_NEAR(out.reliabilityEast, reference::ExternalReliability(a, 1, 2.57583), 1e-6);
        EXPECT_NEAR(out.reliabilityElevation, reference::ExternalReliability(a, 2, 2.57583), 1e-6);
    }
    else
    {
        EXPECT_EQ(out.reliabilityNorth, -999.0f);
        EXPECT_EQ(out.reliabilityEast, -999.0f);
        EXPECT_EQ(out.reliabilityElevation, -999.0f);
    }
}

TEST(BlunderTest2015Test, MatchesIndependentLeastSquares)
{
    std::vector<BlunderObservation2015> list;
    for (std::size_t i = 0; i < kConsistent.size(); ++i)
        list.push_back(Observation(kConsistent[i], static_cast<int>(i) * 5));
    Period2015 run(list);
    ASSERT_EQ(run.result, 0);
    ExpectMatchesReference(run, kConsistent, false);
    EXPECT_EQ(run.output.horizontalCount, 5);
    EXPECT_EQ(run.output.fixedCount, 5);
    EXPECT_STREQ(run.output.version, "Analysis DLL 2016, ver 2.0, August 01");
}

TEST(BlunderTest2015Test, BlunderMatchesIndependentLeastSquares)
{
    // A vertical blunder of 0.3 m and, in a second period, a horizontal one of
    // 0.25 m.
    for (int component : {2, 0})
    {
        std::vector<Sample> samples = kConsistent;
        (component == 2 ? samples[2].h : samples[2].n) += component == 2 ? 0.3 : 0.25;
        std::vector<BlunderObservation2015> list;
        for (std::size_t i = 0; i < samples.size(); ++i)
            list.push_back(Observation(samples[i], static_cast<int>(i) * 5));
        Period2015 run(list);
        ASSERT_EQ(run.result, 0);
        SCOPED_TRACE(component);
        ExpectMatchesReference(run, samples, true);
        EXPECT_EQ(component == 2 ? run.output.maxVerticalIndex : run.output.maxHorizontalIndex, 2);
        EXPECT_EQ(run.output.status & 0x03, 1); // not classified
        // Bit 5: the horizontal maximum, brought to the vertical scale,
        // outweighs the vertical one.
        EXPECT_EQ((run.output.status & 0x20) != 0, component == 0);
    }
}

TEST(BlunderTest2015Test, IdenticalMeasurementsGiveTheLowerLimits)
{
    const Sample s{500.0, 600.0, 70.0, 0.01f, 0.01f, 0.02f, 0, 0, 0};
    Period2015 run({Observation(s, 0), Observation(s, 10), Observation(s, 20)});
    ASSERT_EQ(run.result, 0);
    EXPECT_EQ(run.output.meanNorth, 500.0);
    EXPECT_EQ(run.output.meanEast, 600.0);
    EXPECT_EQ(run.output.meanElevation, 70.0);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(run.at(i).residualNorth, 0.0f);
        EXPECT_EQ(run.at(i).residualElevation, 0.0f);
        EXPECT_FLOAT_EQ(run.at(i).verticalTest, 1e-10f);
        EXPECT_FLOAT_EQ(run.at(i).horizontalTest, 1e-9f);
        EXPECT_EQ(run.at(i).flags, 0);
    }
    EXPECT_EQ(run.output.status & 0x10, 0);
    EXPECT_EQ(run.output.redundancy, 6);
}

TEST(BlunderTest2015Test, OneMeterHigherIsAVerticalBlunder)
{
    std::vector<BlunderObservation2015> list;
    const double offsets[5] = {0.0, 0.0004, -0.0003, 0.0009, 1.0};
    for (int i = 0; i < 5; ++i)
        list.push_back(Observation({100.0 + offsets[i] / 3, 200.0 - offsets[i] / 5,
                                    30.0 + (i == 4 ? 1.0 : offsets[i]), 0.01f, 0.01f, 0.01f, 0, 0, 0},
                                   i * 5));
    Period2015 run(list);
    ASSERT_EQ(run.result, 0);
    // The blunder pulls the mean, so the others fail the test too; the high
    // one has the largest test value.
    EXPECT_NE(run.at(4).flags & 0x20, 0);
    for (int i = 0; i < 4; ++i)
        EXPECT_LT(run.at(i).verticalTest, run.at(4).verticalTest) << i;
    EXPECT_NE(run.output.status & 0x10, 0);
    EXPECT_EQ(run.output.reliabilityNorth, -999.0f);
    EXPECT_EQ(run.output.reliabilityElevation, -999.0f);
    EXPECT_EQ(run.output.status & 0x03, 1);
    EXPECT_EQ(run.output.maxVerticalIndex, 4);
    // Standard deviations scaled by s0 = sqrt(vPv / r), r = 12.
    double vPv = 0.0;
    for (int i = 0; i < 5; ++i)
    {
        const auto& r = run.at(i);
        vPv += (r.residualNorth * r.residualNorth + r.residualEast * r.residualEast +
                r.residualElevation * r.residualElevation) /
               1e-4;
    }
    EXPECT_NEAR(run.output.sigmaElevation, std::sqrt(1e-4 / 5) * std::sqrt(vPv / 12), 1e-6);
}

TEST(BlunderTest2015Test, CovarianceChecksExcludeMeasurements)
{
    const Sample good{10.0, 20.0, 30.0, 0.01f, 0.01f, 0.02f, 0, 0, 0};
    Sample zeroSigma = good;
    zeroSigma.n = 11.0;
    zeroSigma.sN = 0.0f;
    Sample notANumber = good;
    notANumber.n = 12.0;
    notANumber.sE = std::nanf("");
    Sample illConditioned = good;
    illConditioned.n = 13.0;
    illConditioned.sH = 5.0f; // condition number far above 2000
    Period2015 run({Observation(good), Observation(zeroSigma), Observation(notANumber),
                    Observation(illConditioned), Observation(good)});
    ASSERT_EQ(run.result, 0);
    EXPECT_EQ(run.at(1).flags & 0x0F, 0x05);
    EXPECT_EQ(run.at(2).flags & 0x0F, 0x05);
    EXPECT_EQ(run.at(3).flags & 0x0F, 0x09);
    EXPECT_EQ(run.at(0).flags & 0x0F, 0x00);
    // The excluded measurements carry no weight.
    EXPECT_NEAR(run.output.meanNorth, 10.0, 1e-9);
    EXPECT_EQ(run.output.horizontalCount, 2);
    EXPECT_FALSE(std::isnan(run.output.sigmaNorth));
}

TEST(BlunderTest2015Test, FullCorrelationWithBaselineTermIsExcluded)
{
    // With the baseline term the covariances are rebuilt from the correlation;
    // a correlation of exactly 1 must neither divide by zero nor pass.
    Sample full{10.0, 20.0, 30.0, 0.01f, 0.01f, 0.02f, 1.0f, 0, 0};
    Sample good{10.002, 20.0, 30.0, 0.01f, 0.01f, 0.02f, 0.3f, 0, 0};
    auto a = Observation(full), b = Observation(good), c = Observation(good);
    a.baselineLength = b.baselineLength = c.baselineLength = 2.0f;
    float C[6];
    CovarianceFromSigmas(a, true, C);
    for (float x : C)
        EXPECT_TRUE(std::isfinite(x));
    const float g = 2.0f * 2.0f * 2.5e-5f + 1e-4f;
    EXPECT_FLOAT_EQ(C[0], 1e-4f + g);
    EXPECT_FLOAT_EQ(C[1], C[0]); // full correlation of equal variances
    Period2015 run({a, b, c}, 0x08);
    ASSERT_EQ(run.result, 0);
    EXPECT_EQ(run.at(0).flags & 0x03, 0x01);
    EXPECT_NEAR(run.output.meanNorth, 10.002, 1e-9);
    EXPECT_TRUE(std::isfinite(run.output.sigmaNorth));
}

TEST(BlunderTest2015Test, HorizontalOnlyMeasurements)
{
    std::vector<BlunderObservation2015> list;
    for (int i = 0; i < 3; ++i)
        list.push_back(Observation(kConsistent[i], i * 5, 0x03));
    Period2015 run(list);
    ASSERT_EQ(run.result, 0);
    EXPECT_EQ(run.output.meanElevation, -999.0);
    EXPECT_EQ(run.output.sigmaElevation, -999.0f);
    EXPECT_EQ(run.output.reliabilityElevation, -999.0f);
    EXPECT_NE(run.output.reliabilityNorth, -999.0f);
    EXPECT_EQ(run.output.redundancy, 2 * 3 - 2);
    EXPECT_EQ(run.at(0).flags & 0x03, 0x03);
    // The horizontal mean equals the 2D weighted mean of the reference.
    std::vector<reference::Measurement> m;
    for (int i = 0; i < 3; ++i)
    {
        auto C = reference::Covariance(kConsistent[i].sN, kConsistent[i].sE, 1.0, kConsistent[i].rNE, 0, 0);
        C[2][2] = 1e20;
        m.push_back({{kConsistent[i].n, kConsistent[i].e, 0.0}, C});
    }
    const auto a = reference::Adjust(m);
    EXPECT_NEAR(run.output.meanNorth, a.mean[0], 1e-6);
    EXPECT_NEAR(run.output.meanEast, a.mean[1], 1e-6);
}

TEST(BlunderTest2015Test, TimesDelaysAndSpan)
{
    std::vector<BlunderObservation2015> list;
    for (int i = 0; i < 4; ++i)
        list.push_back(Observation(kConsistent[i], 0, 0, 1.0f + 0.2f * i));
    list[1].minute = 7;
    list[2].flags = 0x08; // float: neither delay nor span
    list[2].minute = 9;
    list[3].year = 2016; // four-digit year, same calendar
    list[3].minute = 12;
    list[3].second = 30;
    Period2015 run(list);
    ASSERT_EQ(run.result, 0);
    // 2016-03-01 10:00:00: 16 years with 4 leap days, then 60 days and 10 h.
    const int32_t first = (16 * 365 + 4) * 86400 + 60 * 86400 + 10 * 3600;
    EXPECT_EQ(run.at(0).time, first);
    EXPECT_EQ(run.at(0).delay, 0);
    EXPECT_EQ(run.at(1).delay, 420);
    EXPECT_EQ(run.at(2).delay, -1);
    EXPECT_NE(run.at(2).flags & 0x40, 0);
    EXPECT_EQ(run.at(3).delay, 330);
    EXPECT_EQ(run.output.firstTime, first);
    EXPECT_EQ(run.output.span, 750);
    EXPECT_EQ(run.output.fixedCount, 3);
    EXPECT_FLOAT_EQ(run.output.meanPdop, (1.0f + 1.2f + 1.6f) / 3);
}

TEST(BlunderTest2015Test, NoFixedMeasurement)
{
    std::vector<BlunderObservation2015> list;
    for (int i = 0; i < 3; ++i)
        list.push_back(Observation(kConsistent[i], i * 5, i == 1 ? 0x04 : 0x08));
    Period2015 run(list);
    ASSERT_EQ(run.result, 0);
    EXPECT_EQ(run.output.meanPdop, 1000.0f);
    EXPECT_EQ(run.output.status & 0x03, 1);
    EXPECT_EQ(run.output.status & 0x0C, 0x08); // float is the best type found
    EXPECT_EQ(run.output.fixedCount, 0);
    EXPECT_EQ(run.output.firstTime, -1);
}

TEST(BlunderTest2015Test, SingleMeasurement)
{
    Period2015 run({Observation(kConsistent[0], 0, 0, 1.0f)});
    ASSERT_EQ(run.result, 0);
    EXPECT_EQ(run.output.meanNorth, kConsistent[0].n);
    EXPECT_EQ(run.output.horizontalCount, 1);
    EXPECT_EQ(run.output.fixedCount, 1);
    EXPECT_EQ(run.output.meanPdop, 1.0f);
    EXPECT_EQ(run.at(0).verticalTest, 0.0f);
    EXPECT_EQ(run.at(0).grossErrorNorth, 0.0f);
    EXPECT_EQ(run.output.reliabilityNorth, -999.0f);
    EXPECT_EQ(run.output.status & 0x03, 1); // one fixed measurement: not classified
}

TEST(BlunderTest2015Test, DegenerateInputIsAnError)
{
    g_errors->FlushErrors();
    BlunderInput2015 input{};
    BlunderOutput2015 output{};
    EXPECT_EQ(RVQANALYSIS_fnTestBlunder_2015(&input, &output), -1); // no measurement
    EXPECT_EQ(output.results, nullptr);
    EXPECT_EQ(RVQANALYSIS_fnTestBlunder_2015(nullptr, &output), -1);
    EXPECT_EQ(RVQANALYSIS_fnTestBlunder_2015(&input, nullptr), -1);
    input.count = 3; // and no array
    EXPECT_EQ(RVQANALYSIS_fnTestBlunder_2015(&input, &output), -1);
    EXPECT_NE(g_errors->GetLastErrorCode(), 0);
    g_errors->FlushErrors();
    RVQANALYSIS_fnFreeOutput_2015(nullptr);
    RVQANALYSIS_fnFreeOutput_2015(&output);
    EXPECT_STREQ(RVQANALYSIS_fnGetVersion_2015(), "Analysis DLL 2016, ver 2.0, August 01");
}

TEST(BlunderTest2015Test, ConditionNumber)
{
    auto o = Observation({0, 0, 0, 0.01f, 0.02f, 0.04f, 0, 0, 0});
    // Diagonal: largest row sum times that of the inverse = 16e-4 x 1e4.
    EXPECT_NEAR(CovarianceConditionNumber(o, false), 16.0f, 1e-3f);
    o.sigmaElevation = 0.0f;
    EXPECT_FLOAT_EQ(CovarianceConditionNumber(o, false), -1e-5f);
    // Fully correlated north and east of equal variance: singular.
    o = Observation({0, 0, 0, 0.01f, 0.01f, 0.04f, 1.0f, 0, 0});
    EXPECT_GT(std::fabs(CovarianceConditionNumber(o, false)), 2000.0f);
}

TEST(AnalysisTimeTest, SecondsSince2000)
{
    const struct
    {
        int year, month, day, hour, minute, second;
        int64_t seconds;
    } cases[] = {
        {2000, 1, 1, 0, 0, 0, 0},
        {2001, 1, 1, 0, 0, 0, 366LL * 86400},
        {2000, 3, 1, 0, 0, 1, 60LL * 86400 + 1},
        {2001, 3, 1, 0, 0, 0, (366LL + 59) * 86400},
        {2100, 1, 1, 0, 0, 0, (100LL * 365 + 25) * 86400},
        {2101, 1, 1, 0, 0, 0, (101LL * 365 + 25) * 86400},
        {1999, 12, 31, 23, 59, 59, 0},
        {2000, 13, 1, 0, 0, 0, -1},
        {2001, 0, 1, 0, 0, 0, 366LL * 86400 - 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SecondsSince2000(c.year, c.month, c.day, c.hour, c.minute, c.second), c.seconds) << c.year;
    EXPECT_EQ(SecondsSince2000TwoDigitYear(16, 3, 1, 10, 0, 0), SecondsSince2000(2016, 3, 1, 10, 0, 0));
    EXPECT_EQ(SecondsSince2000TwoDigitYear(33, 1, 1, 0, 0, 0), 0);
    EXPECT_EQ(DaysInYear(1900), 365);
    EXPECT_EQ(DaysInYear(2000), 366);
    EXPECT_EQ(DaysInYear(2023), 365);
    EXPECT_EQ(DaysInYear(2024), 366);
    EXPECT_EQ(SecondsInYears(2015, 2016), 365 * 86400);
    EXPECT_EQ(SecondsInYears(2016, 2017), 366 * 86400);
    EXPECT_EQ(SecondsInYears(-4, 1), (5 * 365 + 2) * 86400LL);
    EXPECT_EQ(SecondsInYears(2017, 2016), 0);
    // Absurd years are counted, not looped over.
    EXPECT_GT(SecondsInYears(-2000000000, 2000000000), 0);
}
} // namespace
