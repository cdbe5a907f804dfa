#include <cmath>
#include <core/data/Data.h>
#include <gtest/gtest.h>
#include <vector>

namespace
{
constexpr double kPi = 3.141592653589793;
const PlanePoint kStation{1000.0, 2000.0};
const double kOrientation = 0.7; // circle zero in azimuth

double Reduce(double a)
{
    while (a < 0)
        a += 2 * kPi;
    while (a >= 2 * kPi)
        a -= 2 * kPi;
    return a;
}

ResectionGroup Known(PlanePoint p, bool direction, bool distance, double noiseSeconds = 0,
                     double noiseMetres = 0)
{
    ResectionGroup g;
    g.northing = p.north;
    g.easting = p.east;
    if (direction)
        g.direction = Reduce(Data::PlaneAzimuth(kStation, p) - kOrientation + noiseSeconds / Data::kRho);
    if (distance)
        g.distance = Data::PlaneDistance(kStation, p) + noiseMetres;
    g.directionSE = 3.0;
    g.distanceSE = 0.004;
    g.instrumentCentring = 0.001;
    g.targetCentring = 0.002;
    return g;
}

const PlanePoint A{1250.0, 1900.0}, B{1180.0, 2300.0}, C{800.0, 2150.0}, D{900.0, 1750.0};

bool ChooseSecond(const PlanePoint&, const PlanePoint&)
{
    return true;
}
} // namespace

TEST(Resection, ClosedFormStartsAreRefined)
{
    struct Case
    {
        const char* name;
        std::vector<ResectionGroup> points;
    } cases[] = {
        {"three directions", {Known(A, true, false), Known(B, true, false), Known(C, true, false)}},
        {"two directions, two distances", {Known(A, true, true), Known(B, true, true)}},
        {"two directions, distance to the second", {Known(A, true, false), Known(B, true, true)}},
        {"two directions, distance to the reference", {Known(A, true, true), Known(B, true, false)}},
        {"three distances", {Known(A, false, true), Known(B, false, true), Known(C, false, true)}},
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ResectionAdjustment r;
        ASSERT_EQ(Data::AdjustResection(r, false, static_cast<int>(c.points.size()), c.points.data()), 1);
        EXPECT_NEAR(r.northing, kStation.north, 1e-6);
        EXPECT_NEAR(r.easting, kStation.east, 1e-6);
    }
    ResectionAdjustment r;
    std::vector<ResectionGroup> three = cases[0].points;
    Data::AdjustResection(r, false, 3, three.data());
    EXPECT_EQ(r.sigmaEasting, 0.0) << "two rows leave no redundancy";

    std::vector<ResectionGroup> closure = cases[1].points;
    ASSERT_EQ(Data::AdjustResection(r, false, 2, closure.data()), 1);
    EXPECT_GT(r.closure, 1e6) << "the measured chord matches the known baseline";
}

TEST(Resection, AgreesWithAnIndependentLeastSquaresSolution)
{
    std::vector<ResectionGroup> pts = {Known(A, true, true, 2.0, 0.003), Known(B, true, true, -3.0, -0.002),
                                       Known(C, true, false, 1.0), Known(D, true, true, -2.0, 0.004)};
    ResectionAdjustment r;
    std::vector<ResectionGroup> work = pts;
    ASSERT_EQ(Data::AdjustResection(r, false, 4, work.data()), 1);

    // Independent: Gauss-Newton with numerical derivatives on the same
    // observations (distances, and angles from the reference direction).
    auto weightsAt = [&](PlanePoint x, std::vector<double>& dw, std::vector<double>& aw)
    {
        dw.clear();
        aw.clear();
        const ResectionGroup& R = pts[0];
        PlanePoint rp{R.northing, R.easting};
        for (const auto& p : pts)
        {
            dw.push_back(1.0 / (p.distanceSE * p.distanceSE + p.targetCentring * p.targetCentring +
                                p.instrumentCentring * p.instrumentCentring));
            PlanePoint pp{p.northing, p.easting};
            double dR = Data::PlaneDistance(x, rp), di = Data::PlaneDistance(x, pp);
            double ang = Reduce(p.direction - R.direction);
            double chord = std::sqrt(std::fabs(di * di + dR * dR - 2 * di * dR * std::cos(ang)));
            double sc = Data::kRho * p.instrumentCentring * chord / (std::sqrt(2.0) * di * dR);
            double st = Data::kRho * std::hypot(R.targetCentring / dR, p.targetCentring / di);
            aw.push_back(1.0 /
                         (p.directionSE * p.directionSE + R.directionSE * R.directionSE + sc * sc + st * st));
        }
    };
    std::vector<double> dw, aw;
    // The adjustment fixes its weights at the closed-form start; the start of
    // this case is the two-distance resection on A and B.
    PlanePoint start;
    Data::ResectAngleTwoDistances(A, B, Reduce(pts[1].direction - pts[0].direction), pts[0].distance,
                                  pts[1].distance, start);
    weightsAt(start, dw, aw);
    PlanePoint x{kStation.north + 3, kStation.east - 2};
    for (int it = 0; it < 50; ++it)
    {
        double n[2][2] = {{0, 0}, {0, 0}}, u[2] = {0, 0};
        auto add = [&](double w, double res, const double d[2])
        {
            for (int i = 0; i < 2; ++i)
            {
                u[i] += w * d[i] * res;
                for (int j = 0; j < 2; ++j)
                    n[i][j] += w * d[i] * d[j];
            }
        };
        const double h = 1e-6;
        for (std::size_t i = 0; i < pts.size(); ++i)
        {
            PlanePoint p{pts[i].northing, pts[i].easting}, rp{A};
            auto dist = [&](PlanePoint q) { return Data::PlaneDistance(q, p); };
            auto ang = [&](PlanePoint q)
            {
                double a = Reduce(Data::PlaneAzimuth(q, p) - Data::PlaneAzimuth(q, rp));
                double obs = Reduce(pts[i].direction - pts[0].direction);
                if (a - obs > kPi)
                    a -= 2 * kPi;
                if (a - obs < -kPi)
                    a += 2 * kPi;
                return a * Data::kRho;
            };
            if (pts[i].distance > TRIANGULATION_MISSING)
            {
                double d[2] = {(dist({x.north, x.east + h}) - dist({x.north, x.east - h})) / (2 * h),
                               (dist({x.north + h, x.east}) - dist({x.north - h, x.east})) / (2 * h)};
                add(dw[i], pts[i].distance - dist(x), d);
            }
            if (i > 0)
            {
                double d[2] = {(ang({x.north, x.east + h}) - ang({x.north, x.east - h})) / (2 * h),
                               (ang({x.north + h, x.east}) - ang({x.north - h, x.east})) / (2 * h)};
                add(aw[i], Reduce(pts[i].direction - pts[0].direction) * Data::kRho - ang(x), d);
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
    EXPECT_NEAR(r.northing, x.north, 2e-4);
    EXPECT_NEAR(r.easting, x.east, 2e-4);
    EXPECT_GT(r.sigmaNorthing, 0.0);
    EXPECT_NE(work[3].angleResidual, 0.0);
}

TEST(Resection, TwoDistancesAskWhichSolutionAndTooFewFail)
{
    std::vector<ResectionGroup> two = {Known(A, false, true), Known(B, false, true)};
    ResectionAdjustment first, second;
    Data::SetResectionSolutionChooser(nullptr);
    ASSERT_EQ(Data::AdjustResection(first, false, 2, two.data()), 1);
    Data::SetResectionSolutionChooser(&ChooseSecond);
    ASSERT_EQ(Data::AdjustResection(second, false, 2, two.data()), 1);
    Data::SetResectionSolutionChooser(nullptr);
    bool oneIsStation = (std::fabs(first.northing - kStation.north) < 1e-6) !=
                        (std::fabs(second.northing - kStation.north) < 1e-6);
    EXPECT_TRUE(oneIsStation) << "the two choices are the two circle intersections";

    std::vector<ResectionGroup> one = {Known(A, true, true)};
    EXPECT_EQ(Data::AdjustResection(first, false, 1, one.data()), 0);
    std::vector<ResectionGroup> apart = {Known(A, false, true), Known(B, false, true)};
    apart[0].distance = 1.0;
    apart[1].distance = 1.0;
    EXPECT_EQ(Data::AdjustResection(first, false, 2, apart.data()), 0);
}
