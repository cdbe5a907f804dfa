#include "LeastSquaresReference.h"

#include <basekit/Errors.h>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <zyvantaid/BlunderTest.h>
#include <zyvantaid/TwoPointAverage.h>

namespace
{
struct Sample
{
    double n, e, h;
    double sN, sE, sH, rNE, rNH, rEH;
};

const std::vector<Sample> kConsistent = {
    {1000.012, 2000.004, 100.021, 0.010, 0.012, 0.020, 0.2, -0.1, 0.15},
    {1000.004, 2000.010, 100.005, 0.008, 0.009, 0.015, -0.3, 0.05, 0.1},
    {1000.020, 1999.998, 100.030, 0.015, 0.011, 0.025, 0.1, 0.2, -0.2},
    {999.995, 2000.015, 100.012, 0.012, 0.015, 0.018, 0.0, 0.0, 0.3},
    {1000.009, 2000.006, 99.990, 0.009, 0.010, 0.022, 0.25, 0.1, 0.0},
};

BlunderObservation Observation(const Sample& s, const char* date = "15/06/30", const char* time = "10:00:00",
                               const char* solution = "Fix", uint8_t usage = 3, double pdop = 1.5)
{
    BlunderObservation o{};
    std::strncpy(o.solution, solution, sizeof o.solution - 1);
    std::strncpy(o.date, date, sizeof o.date - 1);
    std::strncpy(o.time, time, sizeof o.time - 1);
    o.usage = usage;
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
    return o;
}

std::vector<BlunderObservation> Spread(const std::vector<Sample>& samples, int minutes = 5)
{
    std::vector<BlunderObservation> list;
    for (std::size_t i = 0; i < samples.size(); ++i)
    {
        char time[16];
        std::snprintf(time, sizeof time, "10:%02d:00", static_cast<int>(i) * minutes % 60);
        list.push_back(Observation(samples[i], "15/06/30", time));
    }
    return list;
}

struct OlderRun
{
    std::vector<BlunderObservation> observations;
    BlunderInput input{};
    BlunderOutput output{};
    int result = 0;

    explicit OlderRun(std::vector<BlunderObservation> list, double s0 = 1.0, uint8_t options = 0)
        : observations(std::move(list))
    {
        input.count = static_cast<uint8_t>(observations.size());
        input.sigma0 = s0;
        input.criticalVertical = 4.41717342;
        input.criticalHorizontal = 23.0258509;
        input.options = options;
        input.observations = observations.data();
        result = RVQANALYSIS_fnTestBlunder(&input, &output);
    }
    ~OlderRun() { RVQANALYSIS_fnFreeOutput(&output); }
    const BlunderObservationResult& at(int i) const { return output.results[i]; }
};

std::vector<reference::Measurement> Measurements(const std::vector<Sample>& samples)
{
    std::vector<reference::Measurement> m;
    for (const auto& s : samples)
        m.push_back({{s.n, s.e, s.h}, reference::Covariance(s.sN, s.sE, s.sH, s.rNE, s.rNH, s.rEH)});
    return m;
}

TEST(BlunderTestTest, MatchesIndependentLeastSquares)
{
    for (bool blunder : {false, true})
    {
        SCOPED_TRACE(blunder);
        std::vector<Sample> samples = kConsistent;
        if (blunder)
            samples[3].e -= 0.2;
        OlderRun run(Spread(samples));
        ASSERT_EQ(run.result, 0);
        const auto a = reference::Adjust(Measurements(samples));
        const auto& out = run.output;
        const double s0 = blunder ? std::sqrt(a.omega / 12) : 1.0;
        for (int c = 0; c < 3; ++c)
        {
            const double mean[3] = {out.meanNorth, out.meanEast, out.meanElevation};
            const double sigma[3] = {out.sigmaNorth, out.sigmaEast, out.sigmaElevation};
            EXPECT_NEAR(mean[c], a.mean[c], 1e-10);
            EXPECT_NEAR(sigma[c], std::sqrt(a.Q[c][c]) * s0, 1e-12);
        }
        for (int i = 0; i < 5; ++i)
        {
            const auto& r = run.at(i);
            const auto& o = a.outliers[i];
            EXPECT_EQ(r.usage, 3);
            EXPECT_NEAR(r.residualNorth, a.residuals[i][0], 1e-10);
            EXPECT_NEAR(r.residualEast, a.residuals[i][1], 1e-10);
            EXPECT_NEAR(r.residualElevation, a.residuals[i][2], 1e-10);
            EXPECT_NEAR(r.grossErrorNorth, o.bias[0], 1e-9);
            EXPECT_NEAR(r.grossErrorEast, o.bias[1], 1e-9);
            EXPECT_NEAR(r.grossErrorElevation, o.bias[2], 1e-9);
            EXPECT_NEAR(r.verticalTest, o.w, 1e-7 * o.w);
            EXPECT_NEAR(r.horizontalTest, o.T - o.w * o.w, 1e-7 * o.T);
            EXPECT_EQ(r.verticalBlunder, o.w > 4.41717342);
            EXPECT_EQ(r.horizontalBlunder, o.T - o.w * o.w > 23.0258509);
        }
        EXPECT_EQ(out.blunder, blunder ? 1 : 0);
        if (blunder)
        {
            EXPECT_EQ(out.maxHorizontalIndex, 3);
            EXPECT_EQ(out.horizontalDominant, 1);
            EXPECT_NEAR(out.horizontalGrossError, std::hypot(a.outliers[3].bias[0], a.outliers[3].bias[1]),
                        1e-9);
            EXPECT_EQ(out.reliabilityNorth, -999.0);
        }
        else
        {
            EXPECT_NEAR(out.reliabilityNorth, reference::ExternalReliability(a, 0, 2.57583), 1e-10);
            EXPECT_NEAR(out.reliabilityEast, reference::ExternalReliability(a, 1, 2.57583), 1e-10);
            EXPECT_NEAR(out.reliabilityElevation, reference::ExternalReliability(a, 2, 2.57583), 1e-10);
        }
        EXPECT_STREQ(out.solution, "Fix");
        EXPECT_EQ(out.span, 20 * 60);
    }
}

TEST(BlunderTestTest, AprioriSigmaScalesTheTests)
{
    OlderRun one(Spread(kConsistent), 1.0);
    OlderRun two(Spread(kConsistent), 2.0);
    ASSERT_EQ(one.result, 0);
    ASSERT_EQ(two.result, 0);
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_NEAR(two.at(i).verticalTest, one.at(i).verticalTest / 2, 1e-12);
        EXPECT_NEAR(two.at(i).horizontalTest, one.at(i).horizontalTest / 4, 1e-12);
    }
    EXPECT_NEAR(two.output.sigmaNorth, 2 * one.output.sigmaNorth, 1e-15);
    // The reliability widens the leave-one-out shifts by 2.57583 s0 sigma.
    const auto a = reference::Adjust(Measurements(kConsistent));
    EXPECT_NEAR(two.output.reliabilityNorth, reference::ExternalReliability(a, 0, 2 * 2.57583), 1e-10);
    EXPECT_NEAR(two.output.reliabilityElevation, reference::ExternalReliability(a, 2, 2 * 2.57583), 1e-10);
}

TEST(BlunderTestTest, TwoMeasurementsGiveNoReliability)
{
    OlderRun run(Spread({kConsistent[0], kConsistent[1]}));
    ASSERT_EQ(run.result, 0);
    EXPECT_EQ(run.output.reliabilityNorth, -999.0);
    EXPECT_EQ(run.output.reliabilityEast, -999.0);
    EXPECT_EQ(run.output.reliabilityElevation, -999.0);
    EXPECT_STREQ(run.output.qualityClass, "-");
}

TEST(BlunderTestTest, ElevationWithoutRedundancyStaysFinite)
{
    // One measurement in 3D and three horizontally only: the elevation of the
    // 3D one is determined by itself alone.
    std::vector<BlunderObservation> list =
        Spread({kConsistent[0], kConsistent[1], kConsistent[2], kConsistent[3]});
    for (int i = 1; i < 4; ++i)
        list[i].usage = 2;
    OlderRun run(list);
    ASSERT_EQ(run.result, 0);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_TRUE(std::isfinite(run.at(i).verticalTest)) << i;
        EXPECT_TRUE(std::isfinite(run.at(i).horizontalTest)) << i;
        EXPECT_TRUE(std::isfinite(run.at(i).grossErrorElevation)) << i;
    }
    EXPECT_EQ(run.at(0).grossErrorElevation, 0.0);
    // The elevation follows the horizontal mean through the correlations of
    // the one 3D measurement.
    auto m = Measurements({kConsistent[0], kConsistent[1], kConsistent[2], kConsistent[3]});
    for (int i = 1; i < 4; ++i)
    {
        m[i].C[0][2] = m[i].C[2][0] = m[i].C[1][2] = m[i].C[2][1] = 0.0;
        m[i].C[2][2] = 1e20;
    }
    const auto a = reference::Adjust(m, false);
    EXPECT_NEAR(run.output.meanNorth, a.mean[0], 1e-10);
    EXPECT_NEAR(run.output.meanElevation, a.mean[2], 1e-9);
    EXPECT_EQ(run.output.reliabilityElevation, -999.0);

    // Without correlations and with exactly representable variances the
    // elevation part of M of the 3D measurement is exactly zero.
    list[0].sigmaNorth = list[0].sigmaEast = list[0].sigmaElevation = 0.25;
    list[0].corrNorthEast = list[0].corrNorthElevation = list[0].corrEastElevation = 0.0;
    OlderRun exact(list);
    ASSERT_EQ(exact.result, 0);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(std::isfinite(exact.at(i).verticalTest)) << i;
    EXPECT_TRUE(std::isfinite(exact.output.maxVerticalTest));
}

TEST(BlunderTestTest, CovarianceChecks)
{
    std::vector<BlunderObservation> list = Spread(kConsistent);
    list[1].corrNorthEast = 1.5;  // not positive definite
    list[2].sigmaElevation = 5.0; // ill-conditioned
    list[3].corrNorthEast = 1.0;  // singular
    list[3].sigmaEast = list[3].sigmaNorth;
    OlderRun run(list);
    ASSERT_EQ(run.result, 0);
    EXPECT_EQ(run.at(0).usage, 3);
    EXPECT_GT(run.at(0).conditionNumber, 1.0);
    EXPECT_EQ(run.at(1).usage, 0);
    EXPECT_EQ(run.at(1).notPositive, 1);
    EXPECT_LT(run.at(1).conditionNumber, 0.0);
    EXPECT_EQ(run.at(2).usage, 0);
    EXPECT_EQ(run.at(2).notPositive, 0);
    EXPECT_GT(run.at(2).conditionNumber, 2000.0);
    EXPECT_EQ(run.at(3).usage, 0);
    // Condition number of a diagonal covariance: largest variance over smallest.
    EXPECT_NEAR(SigmaConditionNumber(0.01, 0.02, 0.04, 0, 0, 0), 16.0, 1e-9);
}

TEST(BlunderTestTest, SpanAcrossMidnightAndNewYear)
{
    const struct
    {
        const char *date1, *time1, *date2, *time2;
        int32_t span;
    } cases[] = {
        {"2015/06/30", "23:59:30", "2015.07.01", "00:00:30", 60},
        {"2015/12/31", "23:59:00", "2016/01/01", "00:01:00", 120},
        {"15/12/31", "23:59:00", "16/01/01", "00:01:00", 120},
        {"2016/12/31", "12:00:00", "2017:01:01", "12:00:00", 86400},
        {"2016/02/28", "12:00:00", "2016/03/01", "12:00:00", 2 * 86400},
    };
    for (const auto& c : cases)
    {
        std::vector<BlunderObservationState> states(2);
        BlunderObservation a = Observation(kConsistent[0], c.date1, c.time1);
        BlunderObservation b = Observation(kConsistent[1], c.date2, c.time2);
        ReadObservationState(a, states[0]);
        ReadObservationState(b, states[1]);
        states[0].usage = states[1].usage = 3;
        EXPECT_EQ(ObservationSpanSeconds(states), c.span) << c.date1;
    }
    std::vector<BlunderObservationState> none(2);
    EXPECT_EQ(ObservationSpanSeconds(none), -1);
}

TEST(BlunderTestTest, DateTextsAreReadSafely)
{
    BlunderObservation o = Observation(kConsistent[0]);
    // Texts filling their fields without a terminating zero, and junk.
    std::memset(o.date, '9', sizeof o.date);
    std::memset(o.time, '1', sizeof o.time);
    std::memset(o.solution, 'F', sizeof o.solution);
    BlunderObservationState state;
    ReadObservationState(o, state);
    EXPECT_EQ(state.solution[10], '\0');
    std::strcpy(o.date, "x/y");
    std::strcpy(o.time, "12:30");
    ReadObservationState(o, state);
    EXPECT_EQ(state.year, 0);
    EXPECT_EQ(state.hour, 0);
    std::strcpy(o.date, "2016.2.29");
    std::strcpy(o.time, "12:30");
    ReadObservationState(o, state);
    EXPECT_EQ(state.year, 2016);
    EXPECT_EQ(state.month, 2);
    EXPECT_EQ(state.day, 29);
    EXPECT_EQ(state.hour, 12);
    EXPECT_EQ(state.minute, 30);
    EXPECT_EQ(state.second, 0);
    OlderRun run({o, o, Observation(kConsistent[1], "2016.2.29", "12:30:45")});
    EXPECT_EQ(run.result, 0);
    EXPECT_EQ(run.output.span, 45);
}

TEST(BlunderTestTest, SolutionTypeWord)
{
    const struct
    {
        std::vector<const char*> words;
        std::vector<int> usage;
        int estimated;
        const char* text;
    } cases[] = {
        {{"float", "Auto"}, {3, 3}, 3, "Float"}, {{"Auto", "auto"}, {3, 2}, 2, "Auto"},
        {{"FIXED", "DGPS"}, {3, 3}, 3, "Udef"},  {{"Float", "fix"}, {3, 3}, 3, "Fix"},
        {{"Float", "fix"}, {3, 0}, 3, "Float"},  {{"Fix"}, {3}, 0, "-"},
    };
    for (const auto& c : cases)
    {
        std::vector<BlunderObservationState> states(c.words.size());
        for (std::size_t i = 0; i < states.size(); ++i)
        {
            std::strcpy(states[i].solution, c.words[i]);
            states[i].usage = c.usage[i];
        }
        EXPECT_STREQ(SolutionTypeText(states, c.estimated), c.text) << c.words[0];
    }
}

TEST(BlunderTestTest, QualityClass)
{
    std::vector<BlunderObservationState> good(4), poor(4);
    for (auto& s : good)
    {
        s.usage = 3;
        s.pdop = 1.5;
    }
    for (auto& s : poor)
    {
        s.usage = 3;
        s.pdop = 3.0;
    }
    const struct
    {
        const std::vector<BlunderObservationState>* states;
        int nH, estimated;
        double relN, relE;
        int minutes;
        const char* cls;
    } cases[] = {
        {&poor, 4, 3, 0.03, 0.04, 10, "1"},  {&good, 4, 3, 0.03, 0.04, 5, "1"},
        {&poor, 4, 3, 0.03, 0.04, 5, "3b"},  {&poor, 2, 3, 0.03, 0.04, 10, "3b"},
        {&poor, 4, 3, 0.09, 0.12, 10, "3b"}, {&poor, 4, 3, 0.18, 0.24, 10, "3b"},
        {&poor, 4, 3, 0.18, 0.24, 4, "-"},   {&poor, 4, 3, 0.6, 0.8, 10, "-"},
        {&poor, 4, 3, 1.8, 2.4, 10, "-"},    {&poor, 4, 3, 3.6, 4.8, 10, "x"},
        {&poor, 4, 3, -999.0, 0.0, 10, "-"}, {&poor, 4, 0, 0.03, 0.04, 10, "-"},
        {&poor, 1, 3, 0.03, 0.04, 10, "-"},  {&poor, 4, 3, 0.03, 0.04, 2, "x"},
        {&poor, 4, 3, -999.0, 0.0, 0, "x"},
    };
    for (const auto& c : cases)
    {
        double pdop = 0.0;
        EXPECT_STREQ(QualityClassText(*c.states, c.nH, c.estimated, c.relN, c.relE, c.minutes, pdop), c.cls)
            << c.relN << " " << c.nH << " " << c.minutes;
    }
    // Weighted mean PDOP: weights 1 / PDOP^2 over the used measurements with a
    // PDOP above 0.01.
    std::vector<BlunderObservationState> mixed(4);
    const double pdops[4] = {1.0, 2.0, 5.0, 0.005};
    for (int i = 0; i < 4; ++i)
    {
        mixed[i].usage = i == 2 ? 0 : 3;
        mixed[i].pdop = pdops[i];
    }
    double pdop = 0.0;
    QualityClassText(mixed, 4, 3, 0.1, 0.1, 10, pdop);
    EXPECT_DOUBLE_EQ(pdop, (1.0 / 1.0 + 2.0 / 4.0) / (1.0 + 1.0 / 4.0));
    QualityClassText({}, 0, 0, 0.1, 0.1, 10, pdop);
    EXPECT_EQ(pdop, 1000.0);
}

TEST(BlunderTestTest, ShortPeriodIsClassX)
{
    OlderRun run(Spread(kConsistent, 0)); // all at the same minute
    ASSERT_EQ(run.result, 0);
    EXPECT_EQ(run.output.span, 0);
    EXPECT_STREQ(run.output.qualityClass, "x");
    EXPECT_DOUBLE_EQ(run.output.meanPdop, 1.5);
}

TEST(BlunderTestTest, DegenerateInputIsAnError)
{
    g_errors->FlushErrors();
    OlderRun zeroSigma(Spread(kConsistent), 0.0);
    EXPECT_EQ(zeroSigma.result, -1);
    OlderRun none({});
    EXPECT_EQ(none.result, -1);
    EXPECT_EQ(none.output.results, nullptr);
    BlunderInput input{};
    input.count = 4;
    input.sigma0 = 1.0;
    BlunderOutput output{};
    EXPECT_EQ(RVQANALYSIS_fnTestBlunder(&input, &output), -1);
    EXPECT_EQ(RVQANALYSIS_fnTestBlunder(nullptr, &output), -1);
    EXPECT_NE(g_errors->GetLastErrorCode(), 0);
    g_errors->FlushErrors();
    RVQANALYSIS_fnFreeOutput(nullptr);
}

struct TwoPointRun
{
    std::vector<BlunderObservation> observations;
    BlunderInput input{};
    TwoPointAverageOutput output{-7, 1, 2, 3, 4};
    int result = 0;

    explicit TwoPointRun(std::vector<BlunderObservation> list) : observations(std::move(list))
    {
        input.count = static_cast<uint8_t>(observations.size());
        input.observations = observations.data();
        result = RVQANALYSIS_fn2PtAverage(&input, &output);
    }
};

TEST(TwoPointAverageTest, AveragesTwoMeasurements)
{
    auto a = Observation(kConsistent[0], "15/06/30", "10:00:00", "Float", 0, 1.2);
    auto b = Observation(kConsistent[1], "15/06/30", "10:00:45", "Fix", 2, 2.0);
    TwoPointRun run({a, b});
    ASSERT_EQ(run.result, 0);
    EXPECT_EQ(run.output.span, 45);
    EXPECT_DOUBLE_EQ(run.output.meanNorth, (kConsistent[0].n + kConsistent[1].n) / 2);
    EXPECT_DOUBLE_EQ(run.output.meanEast, (kConsistent[0].e + kConsistent[1].e) / 2);
    EXPECT_DOUBLE_EQ(run.output.meanElevation, (kConsistent[0].h + kConsistent[1].h) / 2);
    EXPECT_DOUBLE_EQ(run.output.meanPdop, 1.6);

    TwoPointRun newYear({Observation(kConsistent[0], "2016/12/31", "23:59:50"),
                         Observation(kConsistent[1], "2017/01/01", "00:00:20")});
    EXPECT_EQ(newYear.output.span, 30);
    TwoPointRun single({Observation(kConsistent[2])});
    EXPECT_EQ(single.result, 0);
    EXPECT_EQ(single.output.span, 0);
    EXPECT_EQ(single.output.meanNorth, kConsistent[2].n);
}

TEST(TwoPointAverageTest, MoreThanTwoOrNoneIsRefused)
{
    TwoPointRun three(Spread({kConsistent[0], kConsistent[1], kConsistent[2]}));
    EXPECT_EQ(three.result, -1);
    EXPECT_EQ(three.output.span, -7);
    EXPECT_EQ(three.output.meanNorth, 1.0);
    EXPECT_EQ(three.output.meanPdop, 4.0);
    g_errors->FlushErrors();
    TwoPointRun none({});
    EXPECT_EQ(none.result, -1);
    EXPECT_EQ(none.output.span, -7);
    EXPECT_TRUE(std::isfinite(none.output.meanNorth));
    EXPECT_NE(g_errors->GetLastErrorCode(), 0);
    g_errors->FlushErrors();
    EXPECT_EQ(RVQANALYSIS_fn2PtAverage(nullptr, nullptr), -1);
    g_errors->FlushErrors();
}
} // namespace
