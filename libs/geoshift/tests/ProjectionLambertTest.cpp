#include <basekit/Errors.h>
#include <cmath>
#include <geoshift/ProjectionParameters.h>
#include <geoshift/legacy/SPC27Zones.h>
#include <geoshift/projections/Lambert27ProjectionTransformer.h>
#include <geoshift/projections/LambertConformalConicProjectionTransformer.h>
#include <gtest/gtest.h>
#include <limits>
#include <memory>

using namespace Geoshift;

namespace
{
constexpr double kDeg = 0.017453292519943295;
// 1 mm and 0.1 mm on the ground as an angle at the earth's centre.
constexpr double kMillimetre = 0.001 / 6378137.0;
constexpr double kTenthMillimetre = 0.0001 / 6378137.0;

struct LccSystem
{
    const char* name;
    bool twoParallels;
    double a, inverse_flattening;
    double latOrigin, lonOrigin, parallel1, parallel2, k0, fe, fn; // degrees, m
};

ProjectionParameters Parameters(const LccSystem& s)
{
    ProjectionParameters p;
    p.m_dA = s.a;
    p.m_dF = 1.0 / s.inverse_flattening;
    p.m_ProjInt =
        s.twoParallels ? Projections::Lambert_Conformal_Conic_2SP : Projections::Lambert_Conformal_Conic_1SP;
    p.m_dScaleOrRefLatitude = s.latOrigin;
    p.m_dCentralMeridian = s.lonOrigin;
    p.m_dCentralOrNorthLatitude = s.parallel1;
    p.m_dSkewOrSouthLatitude = s.parallel2;
    p.m_projection_scale = s.k0;
    p.m_dFalseEastings = s.fe;
    p.m_dFalseNorthings = s.fn;
    return p;
}

std::unique_ptr<ProjectionTransformer> Make(const LccSystem& s)
{
    if (s.twoParallels)
    {
        auto lcc = std::make_unique<LambertConformalConic2SPProjectionTransformer>(Parameters(s));
        lcc->Init();
        return lcc;
    }
    auto lcc = std::make_unique<LambertConformalConic1SPProjectionTransformer>(Parameters(s));
    lcc->Init();
    return lcc;
}

const LccSystem kLambert93 = {"Lambert 93", true, 6378137.0, 298.257222101, 46.5,     3.0,
                              49.0,         44.0, 1.0,       700000.0,      6600000.0};
const LccSystem kAustralia = {"Australian Lambert (south cone)",
                              true,
                              6378137.0,
                              298.257222101,
                              0.0,
                              134.0,
                              -18.0,
                              -36.0,
                              1.0,
                              0.0,
                              0.0};
const LccSystem kJamaica = {"Jamaica 1SP", false, 6378206.4, 294.9786982, 18.0,    -77.0,
                            0.0,           0.0,   1.0,       250000.0,    150000.0};
const LccSystem kNTF = {"NTF Lambert II", false, 6378249.2, 293.4660212936269, 46.8,
                        2.337229166667,   0.0,   0.0,       0.99987742,        600000.0,
                        2200000.0};

struct Sample
{
    const LccSystem* system;
    double lat, lon; // degrees
    double e, n;     // m
};

// Reference values from PROJ 9 (Debian proj-bin), for example
//   echo "2.35 48.85" | proj -f %.6f +proj=lcc +lat_0=46.5 +lon_0=3 +lat_1=49
//        +lat_2=44 +x_0=700000 +y_0=6600000 +ellps=GRS80
// and likewise +lat_0=0 +lon_0=134 +lat_1=-18 +lat_2=-36 +ellps=GRS80;
// +lat_1=18 +lat_0=18 +lon_0=-77 +k_0=1 +x_0=250000 +y_0=150000
// +ellps=clrk66 (the first point is the worked example of the EPSG guidance
// note); +lat_1=46.8 +lat_0=46.8 +lon_0=2.337229166667 +k_0=0.99987742
// +x_0=600000 +y_0=2200000 +ellps=clrk80ign.
const Sample kSamples[] = {
    {&kLambert93, 48.85, 2.35, 652301.564831, 6861302.725900},
    {&kLambert93, 43.5, -1.5, 336102.595812, 6277140.292306},
    {&kLambert93, 48.6, 7.7, 1046350.121994, 6843621.607015},
    {&kLambert93, 51.0, 2.5, 664824.361988, 7100575.954105},
    {&kAustralia, -33.9, 151.2, 1577678.253395, -3926223.221143},
    {&kAustralia, -12.46, 130.84, -350174.816835, -1458111.334115},
    {&kAustralia, -31.95, 115.86, -1694204.711853, -3725841.717749},
    {&kJamaica, 17.932166666666667, -76.94368333333334, 255966.581850, 142493.511021},
    {&kJamaica, 18.4, -78.2, 123199.596209, 194681.414032},
    {&kNTF, 48.85, 2.35, 600937.804590, 2427953.799314},
    {&kNTF, 43.6, 1.44, 527451.662434, 1844645.186163},
    {&kNTF, 50.6, 3.06, 651282.627447, 2623073.843273},
};
} // namespace

TEST(ProjectionLambertTest, AgreesWithReferenceBothWays)
{
    for (const Sample& s : kSamples)
    {
        SCOPED_TRACE(testing::Message() << s.system->name << " " << s.lat << " " << s.lon);
        auto lcc = Make(*s.system);
        double x = 0, y = 0, z = 0;
        ASSERT_EQ(lcc->TransformGeodeticToGrid(s.lat * kDeg, s.lon * kDeg, 12.5, false, x, y, z, nullptr), 0);
        EXPECT_NEAR(x, s.e, 0.001);
        EXPECT_NEAR(y, s.n, 0.001);
        EXPECT_EQ(z, 12.5);

        double lat = 0, lon = 0, h = 0;
        ASSERT_EQ(lcc->TransformGridToGeodetic(s.e, s.n, 7.0, false, lat, lon, h), 0);
        EXPECT_NEAR(lat, s.lat * kDeg, kMillimetre);
        EXPECT_NEAR(lon * std::cos(lat), s.lon * kDeg * std::cos(lat), kMillimetre);
        EXPECT_EQ(h, 7.0);

        ASSERT_EQ(lcc->TransformGridToGeodetic(x, y, 0.0, false, lat, lon, h), 0);
        EXPECT_NEAR(lat, s.lat * kDeg, kTenthMillimetre);
        EXPECT_NEAR(lon * std::cos(lat), s.lon * kDeg * std::cos(lat), kTenthMillimetre);
    }
}

TEST(ProjectionLambertTest, OriginsAndScale)
{
    // The natural origin of the one-parallel form carries the scale factor.
    auto ntf = Make(kNTF);
    double x = 0, y = 0, z = 0, scale = 0;
    ASSERT_EQ(ntf->TransformGeodeticToGrid(46.8 * kDeg, 2.337229166667 * kDeg, 0, false, x, y, z, &scale), 0);
    EXPECT_NEAR(x, 600000.0, 1e-6);
    EXPECT_NEAR(y, 2200000.0, 1e-6);
    EXPECT_NEAR(scale, 0.99987742, 1e-12);

    // The false origin of the two-parallel form, and scale 1 on both
    // standard parallels (also south of the equator).
    auto l93 = Make(kLambert93);
    ASSERT_EQ(l93->TransformGeodeticToGrid(46.5 * kDeg, 3.0 * kDeg, 0, false, x, y, z, nullptr), 0);
    EXPECT_NEAR(x, 700000.0, 1e-6);
    EXPECT_NEAR(y, 6600000.0, 1e-6);
    for (double parallel : {49.0, 44.0})
    {
        ASSERT_EQ(l93->TransformGeodeticToGrid(parallel * kDeg, 0.5 * kDeg, 0, false, x, y, z, &scale), 0);
        EXPECT_NEAR(scale, 1.0, 1e-12);
    }
    auto aus = Make(kAustralia);
    ASSERT_EQ(aus->TransformGeodeticToGrid(-36.0 * kDeg, 140.0 * kDeg, 0, false, x, y, z, &scale), 0);
    EXPECT_NEAR(scale, 1.0, 1e-12);
    // PROJ: echo "2.35 48.85" | proj -V ... gives a scale of 0.99988780.
    ASSERT_EQ(l93->TransformGeodeticToGrid(48.85 * kDeg, 2.35 * kDeg, 0, false, x, y, z, &scale), 0);
    EXPECT_NEAR(scale, 0.99988780, 5e-9);

    // A copy needs no Init.
    std::unique_ptr<ProjectionTransformer> clone(l93->Clone());
    ASSERT_NE(clone, nullptr);
    double cx = 0, cy = 0;
    ASSERT_EQ(clone->TransformGeodeticToGrid(48.85 * kDeg, 2.35 * kDeg, 0, false, cx, cy, z, nullptr), 0);
    EXPECT_EQ(cx, x);
    EXPECT_EQ(cy, y);
}

TEST(ProjectionLambertTest, EqualParallelsAreTheOneParallelForm)
{
    LccSystem two = {"2SP on one parallel",
                     true,
                     6378206.4,
                     294.9786982,
                     17.0,
                     -77.0,
                     18.0,
                     18.0,
                     1.0,
                     250000.0,
                     150000.0};
    LccSystem one = {"1SP", false, 6378206.4, 294.9786982, 18.0, -77.0, 0.0, 0.0, 1.0, 250000.0, 150000.0};
    auto a = Make(two);
    auto b = Make(one);
    double xa = 0, ya = 0, xb = 0, yb = 0, z = 0;
    ASSERT_EQ(a->TransformGeodeticToGrid(18.4 * kDeg, -78.2 * kDeg, 0, false, xa, ya, z, nullptr), 0);
    ASSERT_EQ(b->TransformGeodeticToGrid(18.4 * kDeg, -78.2 * kDeg, 0, false, xb, yb, z, nullptr), 0);
    EXPECT_NEAR(xa, xb, 1e-6);
    // The false origin of the two-parallel form lies one degree south of
    // the natural origin, so the northings differ by the origin's northing.
    double x0 = 0, y0 = 0;
    ASSERT_EQ(b->TransformGeodeticToGrid(17.0 * kDeg, -77.0 * kDeg, 0, false, x0, y0, z, nullptr), 0);
    EXPECT_NEAR(ya, yb - (y0 - 150000.0), 1e-6);
}

TEST(ProjectionLambertTest, RefusesWhatItCannotCompute)
{
    double x = 1, y = 2, z = 3, lat = 4, lon = 5, h = 6;
    // Before Init there is no ellipsoid.
    LambertConformalConic2SPProjectionTransformer fresh(Parameters(kLambert93));
    EXPECT_EQ(fresh.TransformGeodeticToGrid(48 * kDeg, 2 * kDeg, 0, false, x, y, z, nullptr), 20);
    EXPECT_EQ(fresh.TransformGridToGeodetic(7e5, 6.6e6, 0, false, lat, lon, h), 20);

    // Parallels symmetric about the equator (and a single one on it) give a
    // cylinder, not a cone: the cone constant is 0.
    LccSystem symmetric = kLambert93;
    symmetric.parallel1 = 30.0;
    symmetric.parallel2 = -30.0;
    LccSystem equator = kJamaica;
    equator.latOrigin = 0.0;
    for (const LccSystem* s : {&symmetric, &equator})
    {
        auto lcc = Make(*s);
        EXPECT_EQ(lcc->TransformGeodeticToGrid(10 * kDeg, 2 * kDeg, 0, false, x, y, z, nullptr), 30);
        EXPECT_EQ(lcc->TransformGridToGeodetic(7e5, 6.6e6, 0, false, lat, lon, h), 30);
    }
    // Values that are not numbers are refused. Nothing was written by a
    // refused call.
    auto l93 = Make(kLambert93);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(l93->TransformGeodeticToGrid(nan, 3 * kDeg, 0, false, x, y, z, nullptr), 30);
    EXPECT_EQ(
        l93->TransformGridToGeodetic(7e5, std::numeric_limits<double>::infinity(), 0, false, lat, lon, h),
        30);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(lat, 4);
}

namespace
{
// The published constants of a State Plane 1927 zone, from the legacy zone
// table, as the parameters' T1 to T11.
ProjectionParameters Zone27(int zoneCode)
{
    init27ZoneConstants();
    zoneconstant27 zone{};
    EXPECT_EQ(initSPC27Zone(zoneCode, &zone), 0);
    ProjectionParameters p;
    double* T[11] = {&p.m_T1, &p.m_T2, &p.m_T3, &p.m_T4,  &p.m_T5, &p.m_T6,
                     &p.m_T7, &p.m_T8, &p.m_T9, &p.m_T10, &p.m_T11};
    *T[0] = zone.falseEastingFt;
    *T[1] = zone.centralMeridianSec;
    for (int i = 0; i < 9; ++i)
        *T[i + 2] = zone.slots[i];
    return p;
}

struct Sample27
{
    int zone;
    double lat, lon; // degrees
    double e, n;     // m
};

// Arkansas North (301) against the exact Lambert conic on Clarke 1866 of
// PROJ 9: echo "-92.5 35.8" | proj -f %.6f +proj=lcc +lat_0=34.3333333333333
// +lon_0=-92 +lat_1=36.2333333333333 +lat_2=34.9333333333333
// +x_0=609601.219202438 +y_0=0 +ellps=clrk66 (the definition of EPSG 26751
// in metres). The zone's tabular formulas are the legal definition of these
// coordinates and differ from the exact conic on purpose: the table's
// radii are published to 0.01 ft and its central parallel to 1e-5 arc
// seconds, which shifts the whole zone by a near constant 4.6 to 5.0 mm of
// northing (measured at these points; eastings agree to 0.1 mm).
const Sample27 kSamples27[] = {
    {301, 35.8, -92.5, 564407.523185, 162825.577154},
    {301, 36.4, -90.3, 762103.456840, 230600.933536},
    {301, 34.9, -94.1, 417671.963223, 64912.504481},
    {301, 36.2333333333333, -92.0, 609601.219202, 210790.382289},
};
constexpr double kTolerance27 = 0.006;
} // namespace

TEST(ProjectionLambertTest, StatePlane27AgreesWithReference)
{
    for (const Sample27& s : kSamples27)
    {
        SCOPED_TRACE(testing::Message() << s.zone << " " << s.lat << " " << s.lon);
        Lambert27ProjectionTransformer lcc(Zone27(s.zone));
        double x = 0, y = 0, z = 0, scale = 0;
        ASSERT_EQ(lcc.TransformGeodeticToGrid(s.lat * kDeg, s.lon * kDeg, 5.0, false, x, y, z, &scale), 0);
        EXPECT_NEAR(x, s.e, kTolerance27);
        EXPECT_NEAR(y, s.n, kTolerance27);
        EXPECT_EQ(z, 5.0);

        double lat = 0, lon = 0, h = 0;
        ASSERT_EQ(lcc.TransformGridToGeodetic(s.e, s.n, 6.0, false, lat, lon, h), 0);
        EXPECT_NEAR(lat, s.lat * kDeg, kTolerance27 / 6378137.0);
        EXPECT_NEAR(lon * std::cos(lat), s.lon * kDeg * std::cos(lat), kTolerance27 / 6378137.0);
        EXPECT_EQ(h, 6.0);

        ASSERT_EQ(lcc.TransformGridToGeodetic(x, y, 0.0, false, lat, lon, h), 0);
        EXPECT_NEAR(lat, s.lat * kDeg, kTenthMillimetre);
        EXPECT_NEAR(lon * std::cos(lat), s.lon * kDeg * std::cos(lat), kTenthMillimetre);
    }
}

TEST(ProjectionLambertTest, StatePlane27EdgeCases)
{
    Lambert27ProjectionTransformer lcc(Zone27(301));
    // On the central meridian the easting is the false easting; the scale
    // follows the exact conic (PROJ: proj -V gives 0.99994300 at 35.8 N 92 W).
    double x = 0, y = 0, z = 0, scale = 0;
    ASSERT_EQ(lcc.TransformGeodeticToGrid(35.8 * kDeg, -92.0 * kDeg, 2.0, false, x, y, z, &scale), 0);
    EXPECT_NEAR(x, 2000000.0 * 0.30480060960125016, 1e-6);
    EXPECT_NEAR(scale, 0.99994300, 2e-8);
    EXPECT_EQ(z, 2.0);

    std::unique_ptr<ProjectionTransformer> clone(lcc.Clone());
    ASSERT_NE(clone, nullptr);
    double cx = 0, cy = 0;
    ASSERT_EQ(clone->TransformGeodeticToGrid(35.8 * kDeg, -92.0 * kDeg, 0, false, cx, cy, z, nullptr), 0);
    EXPECT_EQ(cx, x);
    EXPECT_EQ(cy, y);

    // No zone: the inverse would divide by the cone constant.
    Lambert27ProjectionTransformer none;
    double lat = 4, lon = 5, h = 6;
    EXPECT_EQ(none.TransformGridToGeodetic(600000, 200000, 0, false, lat, lon, h), 20);
    EXPECT_EQ(none.TransformGeodeticToGrid(35 * kDeg, -92 * kDeg, 0, false, x, y, z, nullptr), 20);
    EXPECT_EQ(lcc.TransformGridToGeodetic(std::numeric_limits<double>::quiet_NaN(), 0, 0, false, lat, lon, h),
              30);
    EXPECT_EQ(lat, 4);
}
