#include <cmath>
#include <geoshift/legacy/Xform3D4Param.h>
#include <geoshift/legacy/Xform3D7Param.h>
#include <gtest/gtest.h>
#include <vector>

namespace
{
const double kPi = 3.14159265358979323846;

// Records of 12 doubles: source X, sd, Y, sd, Z, sd, target X, sd, Y, sd, Z, sd.
using Record = std::vector<double>;

std::vector<double> flatten(const std::vector<Record>& records)
{
    std::vector<double> out;
    for (const Record& r : records)
        out.insert(out.end(), r.begin(), r.end());
    return out;
}

std::vector<double> makePairs(const std::vector<std::array<double, 3>>& sources, double sd,
                              void (*transform)(const double in[3], double out[3]))
{
    std::vector<double> out;
    for (const auto& p : sources)
    {
        double t[3];
        transform(p.data(), t);
        for (int k = 0; k < 3; ++k)
            out.push_back(p[k]), out.push_back(sd);
        for (int k = 0; k < 3; ++k)
            out.push_back(t[k]), out.push_back(sd);
    }
    return out;
}

void scaleDeviations(std::vector<double>& points, double factor)
{
    for (size_t i = 1; i < points.size(); i += 2)
        points[i] *= factor;
}

// Difference of two angles modulo whole turns.
double angleGap(double a, double b)
{
    double d = std::fmod(a - b, 2 * kPi);
    if (d > kPi)
        d -= 2 * kPi;
    if (d < -kPi)
        d += 2 * kPi;
    return d;
}

const std::vector<std::array<double, 3>> kCube = {{0, 0, 0},          {2000, 0, 100},    {0, 2000, 300},
                                                  {2000, 2000, 2000}, {1000, 300, 1500}, {300, 1700, 800}};

// Noisy pairs and an independent Gauss-Helmert fit of them, from
// libs/geoshift/tools/xform3d_reference.py (numpy).
const std::vector<Record> kSevenRecords = {
    {1000.0, 0.01, 2000.0, 0.01, 100.0, 0.01, 1009.3871744730011, 0.02, 1980.3217435728648, 0.02,
     130.3923761750251, 0.03},
    {3000.0, 0.01, 2500.0, 0.01, 150.0, 0.01, 3009.283140907985, 0.02, 2480.9164527623034, 0.02,
     180.86208348231926, 0.03},
    {2500.0, 0.01, 500.0, 0.01, 80.0, 0.01, 2509.8794848315633, 0.02, 480.7487673114329, 0.02,
     110.56554250231672, 0.03},
    {400.0, 0.01, 900.0, 0.01, 300.0, 0.01, 409.662819546975, 0.02, 880.0917837008894, 0.02,
     330.1879820184473, 0.03},
    {1800.0, 0.01, 1500.0, 0.01, 1200.0, 0.01, 1809.3451592404226, 0.02, 1480.498198835524, 0.02,
     1230.5576684717303, 0.03},
    {2900.0, 0.01, 100.0, 0.01, 900.0, 0.01, 2909.842829445179, 0.02, 80.78815456265468, 0.02,
     930.620465259096, 0.03},
};
// s rx ry rz tx ty tz varianceFactor residualMeasure
const double kSevenExpected[] = {1.0000228685134926,     -8.10228093384714e-05, 0.00020002537017407894,
                                 -0.0002994821977034214, 9.988055913044017,     -20.009789955383294,
                                 30.0326476811716,       0.430724582224441,     0.027652525970711914};

const std::vector<Record> kFourRecords = {
    {1000.0, 0.01, 2000.0, 0.01, 100.0, 0.01, 1599.9824881947425, 0.02, 3200.028422533197, 0.02,
     450.04515458737256, 0.03},
    {3000.0, 0.01, 2500.0, 0.01, 150.0, 0.01, 4600.018637525456, 0.02, 3949.9906998598944, 0.02,
     525.0084112694096, 0.03},
    {2500.0, 0.01, 500.0, 0.01, 80.0, 0.01, 3850.02844982903, 0.02, 949.9801911030979, 0.02,
     420.0146666887463, 0.03},
    {400.0, 0.01, 900.0, 0.01, 300.0, 0.01, 699.9958555568026, 0.02, 1550.0301442125015, 0.02,
     749.9824131989654, 0.03},
    {1800.0, 0.01, 1500.0, 0.01, 1200.0, 0.01, 2799.9887487973942, 0.02, 2449.9992909631537, 0.02,
     2100.0030603282703, 0.03},
    {2900.0, 0.01, 100.0, 0.01, 900.0, 0.01, 4450.0234136076015, 0.02, 349.9667660870726, 0.02,
     1649.9955555290246, 0.03},
};
// s tx ty tz varianceFactor residualMeasure
const double kFourExpected[] = {1.5000117754606945, 99.98349969447094,  199.9845331339609,
                                300.00285243235635, 0.5738668769065915, 0.03973606838577421};
} // namespace

TEST(LegacyXform3D, SevenParameterPointTransformations)
{
    struct Case
    {
        double s, rx, ry, rz, tx, ty, tz, x, y, z;
        double pt[3];  // xform3D_Pt
        double alt[3]; // xform3D_PtAlt
    };
    const double h = kPi / 2;
    const Case cases[] = {
        {1, 0, 0, 0, 5, -6, 7, 1, 2, 3, {6, -4, 10}, {6, -4, 10}},
        {2, 0, 0, 0, 1, 2, 3, 10, 20, 30, {21, 42, 63}, {22, 44, 66}},
        {1, 0, 0, h, 0, 0, 0, 1, 0, 0, {0, -1, 0}, {0, -1, 0}},
        {1, 0, 0, h, 0, 0, 0, 0, 1, 0, {1, 0, 0}, {1, 0, 0}},
        {1, h, 0, 0, 0, 0, 0, 0, 1, 0, {0, 0, -1}, {0, 0, -1}},
        {1, 0, h, 0, 0, 0, 0, 1, 0, 0, {0, 0, 1}, {0, 0, 1}},
        // R1(0.1) x R2(0.2): the product order matters.
        {1, 0.1, 0.2, 0, 0, 0, 0, 1, 0, 0, {0.980067, 0.019834, 0.197677}, {0.980067, 0.019834, 0.197677}},
    };
    for (const Case& c : cases)
    {
        double out[3], alt[3];
        EXPECT_EQ(
            xform3D_Pt(c.s, c.rx, c.ry, c.rz, c.tx, c.ty, c.tz, c.x, c.y, c.z, &out[0], &out[1], &out[2]), 0);
        EXPECT_EQ(
            xform3D_PtAlt(c.s, c.rx, c.ry, c.rz, c.tx, c.ty, c.tz, c.x, c.y, c.z, &alt[0], &alt[1], &alt[2]),
            0);
        for (int k = 0; k < 3; ++k)
        {
            EXPECT_NEAR(out[k], c.pt[k], 1e-6) << "axis " << k << " rx " << c.rx << " rz " << c.rz;
            EXPECT_NEAR(alt[k], c.alt[k], 1e-6) << "axis " << k << " rx " << c.rx << " rz " << c.rz;
        }
    }
}

TEST(LegacyXform3D, StartAngleFromCosineAndSine)
{
    EXPECT_NEAR(xform3DStartAngle(-0.5, -0.1), 4 * kPi / 3, 1e-15);
    EXPECT_EQ(xform3DStartAngle(1.0, -1e-9), 0.0);
    EXPECT_EQ(xform3DStartAngle(1.2, 0.3), 0.0);
    EXPECT_NEAR(xform3DStartAngle(0.5, 0.1), kPi / 3, 1e-15);
    EXPECT_NEAR(xform3DStartAngle(-0.5, 0.1), 2 * kPi / 3, 1e-15);
    EXPECT_NEAR(xform3DStartAngle(0.5, -0.1), 5 * kPi / 3, 1e-15);
    EXPECT_NEAR(xform3DStartAngle(-1.0, -0.1), kPi, 1e-15);
}

TEST(LegacyXform3D, FourParameterExactFitAndDeviationScaling)
{
    double x, y, z;
    EXPECT_EQ(xform3D4Parm_Pt(2, 1, 2, 3, 10, 20, 30, &x, &y, &z), 0);
    EXPECT_EQ(x, 21);
    EXPECT_EQ(y, 42);
    EXPECT_EQ(z, 63);

    auto exact = [](const double in[3], double out[3])
    { out[0] = 1.5 * in[0] + 100, out[1] = 1.5 * in[1] + 200, out[2] = 1.5 * in[2] + 300; };
    for (int n : {2, 6})
    {
        std::vector<double> pts = makePairs(kCube, 0.01, exact);
        // The first two cube points differ in X, so the start values are exact.
        double s, tx, ty, tz, vf, rm;
        ASSERT_EQ(xform_3D_4Param(n, pts.data(), &s, &tx, &ty, &tz, &vf, &rm), 0) << n;
        EXPECT_NEAR(s, 1.5, 1e-12);
        EXPECT_NEAR(tx, 100, 1e-8);
        EXPECT_NEAR(ty, 200, 1e-8);
        EXPECT_NEAR(tz, 300, 1e-8);
        EXPECT_NEAR(vf, 0, 1e-12);
        EXPECT_NEAR(rm, 0, 1e-8);
    }

    std::vector<double> pts = flatten(kFourRecords);
    CXform3D4Param once(6, pts.data());
    scaleDeviations(pts, 2.0);
    CXform3D4Param twice(6, pts.data());
    ASSERT_EQ(once.solutionFound(), 0);
    ASSERT_EQ(twice.solutionFound(), 0);
    double p1[4], p2[4], st1[3], st2[3];
    once.getXformParams(&p1[0], &p1[1], &p1[2], &p1[3]);
    twice.getXformParams(&p2[0], &p2[1], &p2[2], &p2[3]);
    for (int j = 0; j < 4; ++j)
        EXPECT_NEAR(p1[j], p2[j], 1e-9);
    once.getXformStats(&st1[0], &st1[1], &st1[2]);
    twice.getXformStats(&st2[0], &st2[1], &st2[2]);
    EXPECT_NEAR(st2[1], st1[1] / 4, 1e-12);
    EXPECT_NEAR(st2[2], st1[2] / 2, 1e-12);
    EXPECT_NEAR(st2[0], st1[0], 1e-12);
}

TEST(LegacyXform3D, FourParameterSolutionMatchesIndependentFit)
{
    std::vector<double> pts = flatten(kFourRecords);
    double s, tx, ty, tz, vf, rm;
    ASSERT_EQ(xform_3D_4Param(6, pts.data(), &s, &tx, &ty, &tz, &vf, &rm), 0);
    EXPECT_NEAR(s, kFourExpected[0], 1e-10);
    EXPECT_NEAR(tx, kFourExpected[1], 1e-6);
    EXPECT_NEAR(ty, kFourExpected[2], 1e-6);
    EXPECT_NEAR(tz, kFourExpected[3], 1e-6);
    EXPECT_NEAR(vf, kFourExpected[4], 1e-6);
    EXPECT_NEAR(rm, kFourExpected[5], 1e-8);

    CXform3D4Param solved(6, pts.data());
    ASSERT_EQ(solved.solutionFound(), 0);
    double p[4], se[4], stats[3];
    solved.getXformParams(&p[0], &p[1], &p[2], &p[3]);
    solved.getXformParamsSE(&se[0], &se[1], &se[2], &se[3]);
    solved.getXformStats(&stats[0], &stats[1], &stats[2]);
    EXPECT_NEAR(p[0], s, 1e-14);
    EXPECT_NEAR(stats[0], rm, 1e-14);
    EXPECT_NEAR(stats[1], vf, 1e-14);
    EXPECT_NEAR(stats[2], std::sqrt(vf), 1e-14);
    for (double v : se)
        EXPECT_GT(v, 0);
    // Condition residuals: transformed source minus target, per point and axis.
    double sumSquares = 0, r;
    for (int i = 0; i < 18; ++i)
    {
        ASSERT_EQ(solved.getXformObservationResidual(i, &r), 0);
        sumSquares += r * r;
    }
    EXPECT_NEAR(3 * std::sqrt(sumSquares) / 6, rm, 1e-12);
    ASSERT_EQ(solved.getXformObservationResidual(0, &r), 0);
    EXPECT_NEAR(r, s * kFourRecords[0][0] + tx - kFourRecords[0][6], 1e-6);
    r = 123;
    EXPECT_EQ(solved.getXformObservationResidual(18, &r), 1);
    EXPECT_EQ(solved.getXformObservationResidual(-1, &r), 1);
    EXPECT_EQ(r, 123);

    // Copies and assignments keep their own residuals.
    CXform3D4Param copy(solved);
    CXform3D4Param assigned(1, pts.data());
    EXPECT_EQ(assigned.getXformObservationResidual(0, &r), 1);
    assigned = solved;
    assigned = copy;
    double a, b;
    ASSERT_EQ(copy.getXformObservationResidual(17, &a), 0);
    ASSERT_EQ(assigned.getXformObservationResidual(17, &b), 0);
    EXPECT_EQ(a, b);
}

TEST(LegacyXform3D, FourParameterRefusals)
{
    std::vector<double> pts = flatten(kFourRecords);
    double out[6] = {9, 9, 9, 9, 9, 9};
    EXPECT_EQ(xform_3D_4Param(1, pts.data(), &out[0], &out[1], &out[2], &out[3], &out[4], &out[5]), 1);
    for (double v : out)
        EXPECT_EQ(v, 0);
    CXform3D4Param one(1, pts.data());
    EXPECT_EQ(one.solutionFound(), 1);
    double r;
    EXPECT_EQ(one.getXformObservationResidual(0, &r), 1);

    struct Case
    {
        const char* what;
        std::vector<double> points;
    };
    std::vector<double> zeroDeviations = pts;
    zeroDeviations[1] = zeroDeviations[7] = 0; // source and target X of point 0
    std::vector<double> samePoint = pts;
    for (int i = 1; i < 6; ++i)
        std::copy(pts.begin(), pts.begin() + 12, samePoint.begin() + 12 * i);
    std::vector<double> nan = pts;
    nan[8] = std::nan("");
    const Case cases[] = {{"no weight on one axis", zeroDeviations},
                          {"all points coincide", samePoint},
                          {"NaN coordinate", nan}};
    for (const Case& c : cases)
    {
        std::vector<double> p = c.points;
        for (double& v : out)
            v = 9;
        EXPECT_EQ(xform_3D_4Param(6, p.data(), &out[0], &out[1], &out[2], &out[3], &out[4], &out[5]), 1)
            << c.what;
        for (double v : out)
            EXPECT_EQ(v, 0) << c.what;
        CXform3D4Param obj(6, p.data());
        EXPECT_EQ(obj.solutionFound(), 1) << c.what;
    }

    // Equal source X of the first two points leaves the start system singular;
    // the adjustment still finds the exact transformation.
    auto exact = [](const double in[3], double o[3])
    { o[0] = 0.9 * in[0] - 5, o[1] = 0.9 * in[1] + 7, o[2] = 0.9 * in[2] + 11; };
    std::vector<double> sameX = makePairs({{100, 0, 0}, {100, 500, 40}, {900, 200, 700}}, 0.01, exact);
    double s, tx, ty, tz, vf, rm;
    ASSERT_EQ(xform_3D_4Param(3, sameX.data(), &s, &tx, &ty, &tz, &vf, &rm), 0);
    EXPECT_NEAR(s, 0.9, 1e-12);
    EXPECT_NEAR(tx, -5, 1e-8);
    EXPECT_NEAR(tz, 11, 1e-8);
}

TEST(LegacyXform3D, SevenParameterExactFitReproducesTargets)
{
    struct Case
    {
        double s, rx, ry, rz, tx, ty, tz;
    };
    const Case cases[] = {
        {1.00002, -0.01, 0.02, -0.03, 10, -20, 30},
        {1.0, 0, 0, 3e-5, 0, 0, 0}, // start kappa just below a whole turn
        {1.0, 0, 0, 0, 0, 0, 0},    // targets equal sources
    };
    for (const Case& c : cases)
    {
        static Case current;
        current = c;
        std::vector<double> pts =
            makePairs(kCube, 0.01,
                      [](const double in[3], double out[3])
                      {
                          xform3D_Pt(current.s, current.rx, current.ry, current.rz, current.tx, current.ty,
                                     current.tz, in[0], in[1], in[2], &out[0], &out[1], &out[2]);
                      });
        double s, tx, ty, tz, rx, ry, rz, vf, rm;
        ASSERT_EQ(xform_3D_7Param(6, pts.data(), &s, &tx, &ty, &tz, &rx, &ry, &rz, &vf, &rm), 0) << c.rz;
        EXPECT_NEAR(s, c.s, 1e-12);
        EXPECT_NEAR(tx, c.tx, 1e-7);
        EXPECT_NEAR(ty, c.ty, 1e-7);
        EXPECT_NEAR(tz, c.tz, 1e-7);
        EXPECT_NEAR(angleGap(rx, c.rx), 0, 1e-12);
        EXPECT_NEAR(angleGap(ry, c.ry), 0, 1e-12);
        EXPECT_NEAR(angleGap(rz, c.rz), 0, 1e-12);
        EXPECT_NEAR(vf, 0, 1e-10);
        EXPECT_NEAR(rm, 0, 1e-7);
        for (size_t i = 0; i < pts.size(); i += 12)
        {
            double x, y, z;
            xform3D_Pt(s, rx, ry, rz, tx, ty, tz, pts[i], pts[i + 2], pts[i + 4], &x, &y, &z);
            EXPECT_NEAR(x, pts[i + 6], 1e-7);
            EXPECT_NEAR(y, pts[i + 8], 1e-7);
            EXPECT_NEAR(z, pts[i + 10], 1e-7);
        }
    }
}

TEST(LegacyXform3D, SevenParameterSolutionMatchesIndependentFit)
{
    std::vector<double> pts = flatten(kSevenRecords);
    double s, tx, ty, tz, rx, ry, rz, vf, rm;
    ASSERT_EQ(xform_3D_7Param(6, pts.data(), &s, &tx, &ty, &tz, &rx, &ry, &rz, &vf, &rm), 0);
    EXPECT_NEAR(s, kSevenExpected[0], 1e-10);
    EXPECT_NEAR(angleGap(rx, kSevenExpected[1]), 0, 1e-10);
    EXPECT_NEAR(angleGap(ry, kSevenExpected[2]), 0, 1e-10);
    EXPECT_NEAR(angleGap(rz, kSevenExpected[3]), 0, 1e-10);
    EXPECT_NEAR(tx, kSevenExpected[4], 1e-6);
    EXPECT_NEAR(ty, kSevenExpected[5], 1e-6);
    EXPECT_NEAR(tz, kSevenExpected[6], 1e-6);
    EXPECT_NEAR(vf, kSevenExpected[7], 1e-6);
    EXPECT_NEAR(rm, kSevenExpected[8], 1e-8);

    CXform3D7Param solved(6, pts.data());
    ASSERT_EQ(solved.solutionFound(), 0);
    double p[7], se[7], stats[3];
    solved.getXformParams(&p[0], &p[1], &p[2], &p[3], &p[4], &p[5], &p[6]);
    const double fromFunction[7] = {s, rx, ry, rz, tx, ty, tz};
    for (int j = 0; j < 7; ++j)
        EXPECT_NEAR(p[j], fromFunction[j], 1e-12) << j;
    solved.getXformParamsSE(&se[0], &se[1], &se[2], &se[3], &se[4], &se[5], &se[6]);
    for (double v : se)
        EXPECT_GT(v, 0);
    solved.getXformStats(&stats[0], &stats[1], &stats[2]);
    EXPECT_NEAR(stats[0], rm, 1e-14);
    EXPECT_NEAR(stats[1], vf, 1e-12);
    EXPECT_NEAR(stats[2] * stats[2], stats[1], 1e-14);

    // Doubling every deviation: same parameters and standard errors, a quarter
    // of the variance factor.
    scaleDeviations(pts, 2.0);
    CXform3D7Param doubled(6, pts.data());
    double p2[7], se2[7], stats2[3];
    doubled.getXformParams(&p2[0], &p2[1], &p2[2], &p2[3], &p2[4], &p2[5], &p2[6]);
    doubled.getXformParamsSE(&se2[0], &se2[1], &se2[2], &se2[3], &se2[4], &se2[5], &se2[6]);
    doubled.getXformStats(&stats2[0], &stats2[1], &stats2[2]);
    for (int j = 0; j < 7; ++j)
    {
        EXPECT_NEAR(p2[j], p[j], 1e-9) << j;
        EXPECT_NEAR(se2[j], se[j], 1e-9 * (1 + std::fabs(se[j]))) << j;
    }
    EXPECT_NEAR(stats2[1], stats[1] / 4, 1e-12);

    double r;
    EXPECT_EQ(solved.getXformObservationResidual(17, &r), 0);
    EXPECT_EQ(solved.getXformObservationResidual(18, &r), 1);
    CXform3D7Param copy(solved);
    CXform3D7Param other(2, pts.data());
    other = copy;
    double a, b;
    ASSERT_EQ(other.getXformObservationResidual(4, &a), 0);
    ASSERT_EQ(solved.getXformObservationResidual(4, &b), 0);
    EXPECT_EQ(a, b);
}

TEST(LegacyXform3D, SevenParameterRefusals)
{
    std::vector<double> pts = flatten(kSevenRecords);
    double out[9];
    auto solve = [&out](int n, std::vector<double>& p)
    {
        for (double& v : out)
            v = 9;
        return xform_3D_7Param(n, p.data(), &out[0], &out[1], &out[2], &out[3], &out[4], &out[5], &out[6],
                               &out[7], &out[8]);
    };
    EXPECT_EQ(solve(2, pts), 1);
    for (double v : out)
        EXPECT_EQ(v, 0);
    CXform3D7Param two(2, pts.data());
    EXPECT_EQ(two.solutionFound(), 1);
    double p[7];
    two.getXformParams(&p[0], &p[1], &p[2], &p[3], &p[4], &p[5], &p[6]);
    for (double v : p)
        EXPECT_EQ(v, 0);

    // Points on one line leave the rotation about that line free.
    auto shift = [](const double in[3], double o[3])
    { o[0] = in[0] + 1, o[1] = in[1] + 2, o[2] = in[2] + 3; };
    std::vector<double> collinear =
        makePairs({{0, 0, 0}, {100, 100, 100}, {300, 300, 300}, {700, 700, 700}}, 0.01, shift);
    std::vector<double> coincident = makePairs({{5, 5, 5}, {5, 5, 5}, {5, 5, 5}}, 0.01, shift);
    std::vector<double> unweighted = pts;
    for (size_t i = 1; i < unweighted.size(); i += 2)
        unweighted[i] = 0;
    struct Case
    {
        const char* what;
        std::vector<double>* points;
        int n;
    };
    const Case cases[] = {
        {"collinear", &collinear, 4}, {"coincident", &coincident, 3}, {"no weights", &unweighted, 6}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(solve(c.n, *c.points), 1) << c.what;
        for (double v : out)
            EXPECT_EQ(v, 0) << c.what;
        CXform3D7Param obj(c.n, c.points->data());
        EXPECT_EQ(obj.solutionFound(), 1) << c.what;
        double r;
        EXPECT_EQ(obj.getXformObservationResidual(0, &r), 1) << c.what;
    }
}
