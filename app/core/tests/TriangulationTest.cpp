#include <cmath>
#include <core/data/PlaneGeometry.h>
#include <gtest/gtest.h>
#include <vector>

namespace
{
constexpr double kPi = 3.141592653589793;

double Clockwise(double from, double to)
{
    double x = to - from;
    while (x < 0)
        x += 2 * kPi;
    while (x >= 2 * kPi)
        x -= 2 * kPi;
    return x;
}

TriangulationGroup Group(PlanePoint s, PlanePoint b, PlanePoint t, double angleNoise, double distance)
{
    TriangulationGroup g;
    g.stationN = s.north, g.stationE = s.east;
    g.backsightN = b.north, g.backsightE = b.east;
    g.angle = Clockwise(Data::PlaneAzimuth(s, b), Data::PlaneAzimuth(s, t)) + angleNoise / Data::kRho;
    g.distance = distance;
    g.angleSE = 5.0;
    g.distanceSE = 0.005;
    g.instrumentCentring = 0.002;
    g.backsightCentring = g.targetCentring = 0.003;
    return g;
}

// An independent weighted least-squares solution: Gauss-Newton with
// numerical derivatives of the observation equations.
PlanePoint IndependentSolution(const std::vector<TriangulationGroup>& groups, PlanePoint start,
                               const std::vector<double>& distanceWeights,
                               const std::vector<double>& angleWeights)
{
    PlanePoint x = start;
    for (int it = 0; it < 50; ++it)
    {
        double n[2][2] = {{0, 0}, {0, 0}}, u[2] = {0, 0};
        auto add = [&](double w, double r, double dr[2])
        {
            for (int i = 0; i < 2; ++i)
            {
                u[i] += w * dr[i] * r;
                for (int j = 0; j < 2; ++j)
                    n[i][j] += w * dr[i] * dr[j];
            }
        };
        for (std::size_t i = 0; i < groups.size(); ++i)
        {
            const auto& g = groups[i];
            PlanePoint s{g.stationN, g.stationE}, b{g.backsightN, g.backsightE};
            auto dist = [&](PlanePoint p) { return std::hypot(p.north - s.north, p.east - s.east); };
            auto ang = [&](PlanePoint p)
            {
                double a = Clockwise(Data::PlaneAzimuth(s, b), Data::PlaneAzimuth(s, p));
                return (a - g.angle > kPi ? a - 2 * kPi : a - g.angle < -kPi ? a + 2 * kPi : a) * Data::kRho;
            };
            const double h = 1e-6;
            if (g.distance > TRIANGULATION_MISSING)
            {
                double d[2] = {(dist({x.north, x.east + h}) - dist({x.north, x.east - h})) / (2 * h),
                               (dist({x.north + h, x.east}) - dist({x.north - h, x.east})) / (2 * h)};
                add(distanceWeights[i], g.distance - dist(x), d);
            }
            if (g.angle > TRIANGULATION_MISSING)
            {
                double d[2] = {(ang({x.north, x.east + h}) - ang({x.north, x.east - h})) / (2 * h),
                               (ang({x.north + h, x.east}) - ang({x.north - h, x.east})) / (2 * h)};
                add(angleWeights[i], g.angle * Data::kRho - ang(x), d);
            }
        }
        double det = n[0][0] * n[1][1] - n[0][1] * n[1][0];
        double dE = (n[1][1] * u[0] - n[0][1] * u[1]) / det;
        double dN = (n[0][0] * u[1] - n[1][0] * u[0]) / det;
        x.east += dE;
        x.north += dN;
        if (std::fabs(dE) < 1e-10 && std::fabs(dN) < 1e-10)
            break;
    }
    return x;
}
} // namespace

TEST(Triangulation, AgreesWithAnIndependentLeastSquaresSolution)
{
    const PlanePoint target{5230.0, 8120.0};
    std::vector<TriangulationGroup> groups = {
        Group({5000, 8000}, {4800, 7900}, target, 3.0, std::hypot(230, 120) + 0.004),
        Group({5400, 7900}, {5600, 7700}, target, -4.0, TRIANGULATION_MISSING),
        Group({5350, 8400}, {5300, 8700}, target, 2.0, std::hypot(120, 280) - 0.003),
        Group({5050, 8300}, {4900, 8500}, target, -1.5, TRIANGULATION_MISSING),
    };
    double n = 0, e = 0, se = 0, sn = 0;
    std::vector<TriangulationGroup> work = groups;
    ASSERT_EQ(Data::AdjustTriangulation(static_cast<int>(work.size()), work.data(), n, e, se, sn), 0);

    std::vector<double> dw, aw;
    for (const auto& g : groups)
    {
        dw.push_back(1.0 / (g.distanceSE * g.distanceSE + g.instrumentCentring * g.instrumentCentring +
                            g.targetCentring * g.targetCentring));
        double dB = std::hypot(g.backsightN - g.stationN, g.backsightE - g.stationE);
        double dT = std::hypot(n - g.stationN, e - g.stationE);
        double c = std::sqrt(dB * dB + dT * dT - 2 * dB * dT * std::cos(g.angle));
        double si = Data::kRho * g.instrumentCentring * c / (std::sqrt(2.0) * dB * dT);
        double st = Data::kRho * std::hypot(g.backsightCentring / dB, g.targetCentring / dT);
        aw.push_back(1.0 / (g.angleSE * g.angleSE + si * si + st * st));
    }
    PlanePoint independent = IndependentSolution(groups, PlanePoint{5200, 8100}, dw, aw);
    EXPECT_NEAR(n, independent.north, 2e-4);
    EXPECT_NEAR(e, independent.east, 2e-4);
    EXPECT_NEAR(n, target.north, 0.01);
    EXPECT_NEAR(e, target.east, 0.01);
    EXPECT_GT(se, 0.0);
    EXPECT_GT(sn, 0.0);
    EXPECT_NE(work[0].distanceResidual, 0.0);
    EXPECT_NE(work[1].angleResidual, 0.0);
}

TEST(Triangulation, TwoRaysAndFailures)
{
    const PlanePoint target{100, 100};
    std::vector<TriangulationGroup> two = {Group({0, 0}, {-10, 0}, target, 0, TRIANGULATION_MISSING),
                                           Group({0, 200}, {-10, 200}, target, 0, TRIANGULATION_MISSING)};
    double n = 0, e = 0, se = -1, sn = -1;
    ASSERT_EQ(Data::AdjustTriangulation(2, two.data(), n, e, se, sn), 0);
    EXPECT_NEAR(n, 100, 1e-6);
    EXPECT_NEAR(e, 100, 1e-6);
    EXPECT_EQ(se, 0.0);
    EXPECT_EQ(sn, 0.0);

    std::vector<TriangulationGroup> one = {Group({0, 0}, {-10, 0}, target, 0, 141.42)};
    EXPECT_EQ(Data::AdjustTriangulation(1, one.data(), n, e, se, sn), 519);

    // Both stations look along the same line: the start rays never meet.
    std::vector<TriangulationGroup> parallel = {
        Group({0, 0}, {-10, 0}, {100, 0}, 0, TRIANGULATION_MISSING),
        Group({0, 50}, {-10, 50}, {100, 50}, 0, TRIANGULATION_MISSING)};
    EXPECT_EQ(Data::AdjustTriangulation(2, parallel.data(), n, e, se, sn), 520);
}
