#include <cmath>
#include <core/data/Data.h>
#include <gtest/gtest.h>

namespace
{
constexpr double kPi = 3.141592653589793;

void ExpectPoint(const PlanePoint& p, double n, double e, double tol = 1e-7)
{
    EXPECT_NEAR(p.north, n, tol);
    EXPECT_NEAR(p.east, e, tol);
}

// The clockwise angle at o from a to b.
double AngleAt(const PlanePoint& o, const PlanePoint& a, const PlanePoint& b)
{
    double x = Data::PlaneAzimuth(o, b) - Data::PlaneAzimuth(o, a);
    return x < 0 ? x + 2 * kPi : x;
}
} // namespace

TEST(PlaneGeometry, AzimuthsAndDistances)
{
    const PlanePoint o{100, 200};
    struct
    {
        PlanePoint to;
        double azimuth;
    } cases[] = {{{100, 200}, kPi / 2},     {{110, 200}, 0.0},       {{110, 210}, kPi / 4},
                 {{100, 210}, kPi / 2},     {{90, 200}, kPi},        {{100, 190}, 3 * kPi / 2},
                 {{110, 190}, 7 * kPi / 4}, {{90, 190}, 5 * kPi / 4}};
    for (auto& c : cases)
        EXPECT_NEAR(Data::PlaneAzimuth(o, c.to), c.azimuth, 1e-15) << c.to.north << "," << c.to.east;
    EXPECT_DOUBLE_EQ(Data::PlaneDistance(o, PlanePoint{103, 204}), 5.0);
}

TEST(PlaneGeometry, CircleAndRayIntersections)
{
    PlanePoint p;
    const PlanePoint a{0, 0}, b{0, 10};
    ASSERT_EQ(Data::IntersectDistances(a, b, 5 * std::sqrt(2.0), 5 * std::sqrt(2.0), p), 0);
    ExpectPoint(p, 5, 5); // left of a to b (b is due east): north of the line
    ASSERT_EQ(Data::IntersectDistances(b, a, 5 * std::sqrt(2.0), 5 * std::sqrt(2.0), p), 0);
    ExpectPoint(p, -5, 5);
    EXPECT_EQ(Data::IntersectDistances(a, b, 3, 4, p), 1); // too short to meet
    EXPECT_EQ(Data::IntersectDistances(a, a, 3, 4, p), 1); // no baseline
    ASSERT_EQ(Data::IntersectDistances(a, b, 4, 6, p), 0); // touching
    ExpectPoint(p, 0, 4);
    ASSERT_EQ(Data::IntersectDistances(a, b, 2, 12, p), 0); // touching from inside
    ExpectPoint(p, 0, -2);

    ASSERT_EQ(Data::IntersectAzimuths(PlanePoint{0, 0}, kPi / 4, PlanePoint{0, 10}, 7 * kPi / 4, p), 0);
    ExpectPoint(p, 5, 5);
    ASSERT_EQ(Data::IntersectAzimuths(PlanePoint{0, 0}, kPi / 2, PlanePoint{10, 5}, kPi, p), 0); // due east
    ExpectPoint(p, 0, 5);
    EXPECT_EQ(Data::IntersectAzimuths(PlanePoint{0, 0}, 0.3, PlanePoint{10, 5}, 0.3 + kPi, p), 1);
    EXPECT_EQ(Data::IntersectAzimuths(PlanePoint{0, 0}, 0.3, PlanePoint{10, 5}, 0.3, p), 1);
}

TEST(PlaneGeometry, ResectionsRecoverTheStation)
{
    const PlanePoint s{1000.0, 2000.0};
    const PlanePoint a{1250.0, 1900.0}, b{1180.0, 2300.0}, c{800.0, 2150.0};
    PlanePoint p;
    ASSERT_EQ(Data::TienstraResection(a, b, c, AngleAt(s, a, b), AngleAt(s, b, c), p), 0);
    ExpectPoint(p, s.north, s.east, 1e-6);

    ASSERT_EQ(Data::ResectAngleTwoDistances(a, b, AngleAt(s, a, b), Data::PlaneDistance(s, a),
                                            Data::PlaneDistance(s, b), p),
              1);
    ExpectPoint(p, s.north, s.east, 1e-6);
    ASSERT_EQ(Data::ResectAngleTwoDistances(b, a, AngleAt(s, b, a), Data::PlaneDistance(s, b),
                                            Data::PlaneDistance(s, a), p),
              1);
    ExpectPoint(p, s.north, s.east, 1e-6);

    auto ef = [](const PlanePoint& q) { return PlanePoint{q.east, q.north}; };
    ASSERT_EQ(Data::ResectThreeDistances(ef(a), Data::PlaneDistance(s, a), ef(b), Data::PlaneDistance(s, b),
                                         ef(c), Data::PlaneDistance(s, c), p),
              0);
    ExpectPoint(p, s.north, s.east, 1e-6);
    EXPECT_EQ(Data::ResectThreeDistances(ef(a), 300, ef(b), 10, ef(c), 10, p), 1);

    // The distance to the second point with the angle between them.
    PlanePoint t;
    const double theta = AngleAt(s, a, b);
    ASSERT_EQ(Data::SolveAngleDistanceTriangle(a, b, Data::PlaneDistance(s, b), theta, 1, 1, false, t), 0);
    PlanePoint t2;
    Data::SolveAngleDistanceTriangle(a, b, Data::PlaneDistance(s, b), theta, 1, 1, true, t2);
    bool one = std::fabs(t.north - s.north) < 1e-6 && std::fabs(t.east - s.east) < 1e-6;
    bool two = std::fabs(t2.north - s.north) < 1e-6 && std::fabs(t2.east - s.east) < 1e-6;
    EXPECT_TRUE(one || two) << "one of the two solutions of the ambiguous triangle is the station";
}

TEST(PlaneGeometry, AnglePartialsMatchNumericalDerivatives)
{
    // Points easting first.
    const PlanePoint p1{1900.0, 1250.0}, v{2000.0, 1000.0}, p2{2300.0, 1180.0};
    auto angle = [](PlanePoint q1, PlanePoint q, PlanePoint q2)
    {
        PlanePoint n1{q1.east, q1.north}, n{q.east, q.north}, n2{q2.east, q2.north};
        return (Data::PlaneAzimuth(n, n2) - Data::PlaneAzimuth(n, n1)) * Data::kRho;
    };
    const double h = 1e-4;
    double numeric[6];
    PlanePoint pts[3] = {p1, v, p2};
    int which[6][2] = {{1, 0}, {1, 1}, {0, 0}, {0, 1}, {2, 0}, {2, 1}};
    for (int k = 0; k < 6; ++k)
    {
        PlanePoint up[3] = {pts[0], pts[1], pts[2]}, down[3] = {pts[0], pts[1], pts[2]};
        double& u = which[k][1] == 0 ? up[which[k][0]].north : up[which[k][0]].east;
        double& d = which[k][1] == 0 ? down[which[k][0]].north : down[which[k][0]].east;
        u += h;
        d -= h;
        numeric[k] = (angle(up[0], up[1], up[2]) - angle(down[0], down[1], down[2])) / (2 * h);
    }
    // Kind 0 and 2/4 are by eastings (the first coordinate), 1, 3, 5 by northings.
    for (int k = 0; k < 6; ++k)
        EXPECT_NEAR(Data::AnglePartial(p1, v, p2, k), numeric[k], 1e-3 * std::fabs(numeric[k]) + 1e-6) << k;
    EXPECT_EQ(Data::AnglePartial(p1, v, p2, 6), 0.0);
}
