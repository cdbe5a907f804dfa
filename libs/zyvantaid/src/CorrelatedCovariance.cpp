#include "ClampToInt32.h"

#include <cmath>
#include <limits>
#include <zyvantaid/AnalysisTime.h>
#include <zyvantaid/CorrelatedCovariance.h>

const float kCorrelationNodeLogarithms[11] = {0.6931472f, 1.3862944f, 2.3025851f, 3.1354942f,
                                              3.9318256f, 4.7361984f, 5.5294290f, 6.3207684f,
                                              7.1106963f, 7.9010072f, 8.1886892f};

namespace
{
// Delay classes 0 .. 12 by fix-figure difference nodes 0, 1, 3, 10; north,
// east, elevation.
constexpr float kCorrelation[13][4][3] = {
    {{1.00f, 1.00f, 1.00f}, {1.00f, 1.00f, 1.00f}, {1.00f, 1.00f, 1.00f}, {1.00f, 1.00f, 1.00f}},
    {{0.94f, 0.96f, 0.94f}, {0.68f, 0.78f, 0.68f}, {0.60f, 0.68f, 0.53f}, {0.15f, 0.22f, 0.15f}},
    {{0.86f, 0.90f, 0.89f}, {0.61f, 0.70f, 0.59f}, {0.53f, 0.60f, 0.47f}, {0.13f, 0.20f, 0.10f}},
    {{0.75f, 0.81f, 0.78f}, {0.55f, 0.60f, 0.51f}, {0.50f, 0.50f, 0.39f}, {0.12f, 0.18f, 0.09f}},
    {{0.72f, 0.75f, 0.71f}, {0.51f, 0.51f, 0.46f}, {0.41f, 0.40f, 0.31f}, {0.10f, 0.16f, 0.08f}},
    {{0.66f, 0.70f, 0.68f}, {0.42f, 0.48f, 0.40f}, {0.35f, 0.35f, 0.28f}, {0.07f, 0.14f, 0.07f}},
    {{0.62f, 0.68f, 0.62f}, {0.40f, 0.41f, 0.31f}, {0.32f, 0.30f, 0.22f}, {0.06f, 0.08f, 0.06f}},
    {{0.59f, 0.61f, 0.55f}, {0.38f, 0.39f, 0.29f}, {0.27f, 0.28f, 0.20f}, {0.05f, 0.05f, 0.05f}},
    {{0.46f, 0.52f, 0.42f}, {0.31f, 0.35f, 0.25f}, {0.25f, 0.23f, 0.18f}, {0.04f, 0.04f, 0.04f}},
    {{0.35f, 0.41f, 0.30f}, {0.25f, 0.31f, 0.19f}, {0.20f, 0.21f, 0.12f}, {0.03f, 0.03f, 0.03f}},
    {{0.18f, 0.23f, 0.18f}, {0.12f, 0.11f, 0.10f}, {0.08f, 0.07f, 0.05f}, {0.02f, 0.02f, 0.02f}},
    {{0.07f, 0.11f, 0.05f}, {0.03f, 0.05f, 0.04f}, {0.02f, 0.02f, 0.02f}, {0.01f, 0.01f, 0.01f}},
    {{0.00f, 0.00f, 0.00f}, {0.00f, 0.00f, 0.00f}, {0.00f, 0.00f, 0.00f}, {0.00f, 0.00f, 0.00f}},
};

// Delays at and beyond this many seconds are uncorrelated.
constexpr int64_t kUncorrelatedDelay = 3600;

// What one observation contributes to the matrices.
struct Contribution
{
    int64_t time;
    double baseline; // g, 0 without the baseline term
    double varianceNorth;
    double varianceEast;
    double sdElevation;
    float fixFigure;
};

Contribution ContributionOf(const AccuracyObservation& o)
{
    Contribution c;
    c.time = SecondsSince2000(o.year, o.month, o.day, o.hour, o.minute, o.second);
    c.baseline = o.baselineTerm != 0 ? o.baselineLength * o.baselineLength * 2.5e-5 + 1e-4 : 0.0;
    c.varianceNorth = o.sdNorth * o.sdNorth;
    c.varianceEast = o.sdEast * o.sdEast;
    c.sdElevation = o.sdElevation;
    c.fixFigure = o.fixFigure;
    return c;
}

// Covariance of two different horizontal observations with coefficient r. The
// baseline terms add uncorrelated variance, which lowers the correlation:
// S R / ((1 - r) / r S + n_j + g_j + n_i + g_i), r R without them.
double HorizontalCovariance(double r, double ni, double gi, double nj, double gj, bool sameSecond)
{
    const double R = std::sqrt((nj + gj) * (ni + gi));
    if (sameSecond)
        return r * R;
    if (r == 0.0)
        return 0.0;
    const double S = nj + ni;
    const double denominator = (1.0 - r) / r * S + nj + gj + ni + gi;
    // Only when both variances and baseline terms are 0, where R is 0 too.
    if (denominator == 0.0)
        return 0.0;
    return S * R / denominator;
}
} // namespace

void BuildCorrelationTable(std::vector<CountGridRow>& table)
{
    table.clear();
    table.reserve(52);
    for (const auto& delayClass : kCorrelation)
        for (const auto& node : delayClass)
            table.push_back({node[0], node[1], node[2]});
}

void BuildTimeCorrelatedCovariances(Point_variables& variables, const std::vector<CountGridRow>& table,
                                    std::vector<double>& north, std::vector<double>& east,
                                    std::vector<double>& elevation, std::vector<int64_t>& times)
{
    std::vector<Contribution> used;
    for (AccuracyObservation& o : variables.observations)
        if (o.usage != 0)
        {
            used.push_back(ContributionOf(o));
            o.timeOrDelay = ClampToInt32(used.back().time);
        }

    const std::size_t m = used.size();
    times.resize(m);
    for (std::size_t i = 0; i < m; ++i)
        times[i] = used[i].time;
    north.assign(m * (m + 1) / 2, 0.0);
    east.assign(m * (m + 1) / 2, 0.0);
    elevation.assign(m * (m + 1) / 2, 0.0);

    for (std::size_t i = 0; i < m; ++i)
    {
        const Contribution& a = used[i];
        for (std::size_t j = i; j < m; ++j)
        {
            const Contribution& b = used[j];
            const std::size_t at = PackedIndex(j, i);
            if (j == i)
            {
                north[at] = a.varianceNorth + a.baseline;
                east[at] = a.varianceEast + a.baseline;
                elevation[at] = a.sdElevation * a.sdElevation;
                continue;
            }
            const int64_t difference = b.time >= a.time ? b.time - a.time : a.time - b.time;
            const int delay =
                static_cast<int>(difference < kUncorrelatedDelay ? difference : kUncorrelatedDelay);
            const float figureDifference =
                static_cast<float>(std::fabs(static_cast<double>(b.fixFigure - a.fixFigure)));
            const double rN =
                InterpolateCountGrid(delay, figureDifference, kCorrelationNodeLogarithms, 0, table);
            const double rE =
                InterpolateCountGrid(delay, figureDifference, kCorrelationNodeLogarithms, 1, table);
            const double rH =
                InterpolateCountGrid(delay, figureDifference, kCorrelationNodeLogarithms, 2, table);
            north[at] = HorizontalCovariance(rN, a.varianceNorth, a.baseline, b.varianceNorth, b.baseline,
                                             delay == 0);
            east[at] =
                HorizontalCovariance(rE, a.varianceEast, a.baseline, b.varianceEast, b.baseline, delay == 0);
            elevation[at] = rH * b.sdElevation * a.sdElevation;
        }
    }
}
