#include <basekit/Errors.h>
#include <cmath>
#include <geoshift/ProjectionParameters.h>
#include <geoshift/legacy/SPC27Zones.h>
#include <geoshift/projections/ObliqueMercator27ProjectionTransformer.h>
#include <geoshift/projections/TransverseMercator27ProjectionTransformer.h>
#include <gtest/gtest.h>
#include <limits>
#include <memory>

using namespace Geoshift;

namespace
{
constexpr double kDeg = 0.017453292519943295;
constexpr double kTenthMillimetre = 0.0001 / 6378137.0;

zoneconstant27 Row(int zoneCode)
{
    init27ZoneConstants();
    zoneconstant27 zone{};
    EXPECT_EQ(initSPC27Zone(zoneCode, &zone), 0);
    return zone;
}

// The published constants of an ordinary Transverse Mercator zone as the
// parameters' T1 to T6.
ProjectionParameters TMZone(int zoneCode)
{
    const zoneconstant27 zone = Row(zoneCode);
    ProjectionParameters p;
    p.m_ProjInt = Projections::Transverse_Mercator_27;
    p.m_T1 = zone.falseEastingFt;
    p.m_T2 = zone.centralMeridianSec;
    p.m_T3 = zone.tm.originMinutes;
    p.m_T4 = zone.tm.originSeconds;
    p.m_T5 = zone.tm.scaleFactor;
    p.m_T6 = zone.tm.cubicCoeff;
    return p;
}

// An Alaska zone 2 to 9: central meridian as T2, false easting as T3.
ProjectionParameters AlaskaZone(int zoneCode)
{
    const zoneconstant27 zone = Row(zoneCode);
    ProjectionParameters p;
    p.m_ProjInt = Projections::Transverse_Mercator_Alaska_27;
    p.m_T2 = zone.centralMeridianSec;
    p.m_T3 = zone.falseEastingFt;
    return p;
}

struct Sample
{
    double lat, lon; // degrees
    double e, n;     // m
};

void CheckSamples(ProjectionTransformer& projection, const Sample* samples, int count, double tolerance,
                  double roundTrip)
{
    for (int i = 0; i < count; ++i)
    {
        const Sample& s = samples[i];
        SCOPED_TRACE(testing::Message() << s.lat << " " << s.lon);
        double x = 0, y = 0, z = 0;
        ASSERT_EQ(
            projection.TransformGeodeticToGrid(s.lat * kDeg, s.lon * kDeg, 5.0, false, x, y, z, nullptr), 0);
        EXPECT_NEAR(x, s.e, tolerance);
        EXPECT_NEAR(y, s.n, tolerance);
        EXPECT_EQ(z, 5.0);

        double lat = 0, lon = 0, h = 0;
        ASSERT_EQ(projection.TransformGridToGeodetic(s.e, s.n, 6.0, false, lat, lon, h), 0);
        EXPECT_NEAR(lat, s.lat * kDeg, tolerance / 6378137.0);
        EXPECT_NEAR(lon * std::cos(lat), s.lon * kDeg * std::cos(lat), tolerance / 6378137.0);
        EXPECT_EQ(h, 6.0);

        ASSERT_EQ(projection.TransformGridToGeodetic(x, y, 0.0, false, lat, lon, h), 0);
        EXPECT_NEAR(lat, s.lat * kDeg, roundTrip / 6378137.0);
        EXPECT_NEAR(lon * std::cos(lat), s.lon * kDeg * std::cos(lat), roundTrip / 6378137.0);
    }
}
} // namespace

// Alabama East (zone 101) against the exact Transverse Mercator on Clarke
// 1866 of PROJ 9, the definition of EPSG 26729 in metres:
//   echo "-85.5 32.4" | proj -f %.6f +proj=tmerc +lat_0=30.5
//        +lon_0=-85.8333333333333 +k=0.99996 +x_0=152400.30480061 +y_0=0 +ellps=clrk66
// The zone's fixed-constant formulas are the legal definition of these
// coordinates and differ from the exact projection on purpose: their short
// series and the table's rounded arc constants leave up to 2.9 mm of easting
// and 5.5 mm of northing within the zone (measured at these points; 0.2 mm
// next to the central meridian). Forward then inverse returns to 0.1 mm.
TEST(ProjectionStatePlane27Test, TransverseMercatorZoneAgreesWithReference)
{
    const Sample samples[] = {
        {32.4, -85.5, 183760.006205, 210700.222062},
        {34.9, -86.6, 82328.126928, 488190.653718},
        {31.0, -85.1, 222436.320361, 55659.295691},
    };
    TransverseMercator27ProjectionTransformer tm(TMZone(101));
    CheckSamples(tm, samples, 3, 0.006, 0.0001);
}

// Alaska zone 2 (5002) against PROJ 9, the definition of EPSG 26732 in
// metres:
//   echo "-141.2 60.5" | proj -f %.6f +proj=tmerc +lat_0=54 +lon_0=-142
//        +k=0.9999 +x_0=152400.30480061 +y_0=0 +ellps=clrk66
TEST(ProjectionStatePlane27Test, AlaskaZoneAgreesWithReference)
{
    const Sample samples[] = {
        {60.5, -141.2, 196361.583396, 724070.820583},
        {58.3, -143.0, 93767.792450, 479174.560279},
        {64.8, -142.4, 133390.333156, 1203087.339354},
    };
    TransverseMercatorAlaska27PojectionTransformer tm(AlaskaZone(5002));
    CheckSamples(tm, samples, 3, 0.001, 0.0001);
}

// Alaska zone 1 (oblique) against PROJ 9, the definition of EPSG 26731 in
// metres:
//   echo "-134.5 57.5" | proj -f %.6f +proj=omerc +no_uoff +lat_0=57
//        +lonc=-133.666666666667 +alpha=323.130102361111
//        +gamma=323.130102361111 +k=0.9999 +x_0=5000000.001016
//        +y_0=-5000000.001016 +ellps=clrk66
// The zone's table constants (published to eleven or twelve digits) place
// every easting 1.8 mm off the exact projection (measured at these
// points; the northings differ by 0.7 mm). Forward then inverse returns to
// 0.1 mm.
TEST(ProjectionStatePlane27Test, ObliqueZoneAgreesWithReference)
{
    const Sample samples[] = {
        {57.5, -134.5, 768627.046345, 631202.082625},
        {55.3, -131.6, 949844.007737, 387923.619041},
        {59.4, -136.5, 657629.552511, 845874.366553},
    };
    ObliqueMercator27ProjectionTransformer om;
    CheckSamples(om, samples, 3, 0.002, 0.0001);
}

TEST(ProjectionStatePlane27Test, CentralMeridianAndScale)
{
    // On the central meridian the easting is the false easting and the
    // scale the zone's.
    TransverseMercator27ProjectionTransformer tm(TMZone(101));
    double x = 0, y = 0, z = 0, scale = 0;
    ASSERT_EQ(tm.TransformGeodeticToGrid(32.0 * kDeg, -(309000.0 / 3600.0) * kDeg, 0, false, x, y, z, &scale),
              0);
    EXPECT_NEAR(x, 500000.0 * 0.30480060960125016, 1e-6);
    EXPECT_NEAR(scale, 0.99996, 1e-12);
    // Off it the scale grows (PROJ: proj -V gives 1.00002048 at 31 N 85.1 W).
    ASSERT_EQ(tm.TransformGeodeticToGrid(31.0 * kDeg, -85.1 * kDeg, 0, false, x, y, z, &scale), 0);
    EXPECT_NEAR(scale, 1.00002048, 2e-8);

    TransverseMercatorAlaska27PojectionTransformer alaska(AlaskaZone(5002));
    ASSERT_EQ(alaska.TransformGeodeticToGrid(61.0 * kDeg, -142.0 * kDeg, 0, false, x, y, z, &scale), 0);
    EXPECT_NEAR(x, 500000.0 * 0.30480060960125016, 1e-6);
    EXPECT_NEAR(scale, 0.9999, 1e-12);

    // Without a scale pointer nothing else changes; a copy projects alike.
    double cx = 0, cy = 0;
    std::unique_ptr<ProjectionTransformer> clone(tm.Clone());
    ASSERT_NE(clone, nullptr);
    ASSERT_EQ(clone->TransformGeodeticToGrid(31.0 * kDeg, -85.1 * kDeg, 0, false, cx, cy, z, nullptr), 0);
    ASSERT_EQ(tm.TransformGeodeticToGrid(31.0 * kDeg, -85.1 * kDeg, 0, false, x, y, z, nullptr), 0);
    EXPECT_EQ(cx, x);
    EXPECT_EQ(cy, y);
}

TEST(ProjectionStatePlane27Test, LongitudeConventions)
{
    const double kTwoPi = 6.283185307179586;
    const struct
    {
        double east, west;
    } cases[] = {{0.0, kTwoPi}, {0.5, kTwoPi - 0.5}, {-0.5, 0.5}, {-3.0, 3.0}, {3.0, kTwoPi - 3.0}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(LongitudeToWestPositive(c.east), c.west) << c.east;
    // West longitudes below pi turn negative east; from pi on they count
    // back from 2 pi.
    EXPECT_DOUBLE_EQ(LongitudeToEastPositive(3.0), -3.0);
    EXPECT_DOUBLE_EQ(LongitudeToEastPositive(3.141592653589793), 3.141592653589793);
    EXPECT_DOUBLE_EQ(LongitudeToEastPositive(kTwoPi - 0.5), 0.5);

    // A latitude a hair below a whole degree counts as the whole degree in
    // the tables' degree-minute-second split.
    TransverseMercator27ProjectionTransformer tm(TMZone(101));
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, z = 0;
    ASSERT_EQ(tm.TransformGeodeticToGrid(32.0 * kDeg, -85.5 * kDeg, 0, false, x1, y1, z, nullptr), 0);
    ASSERT_EQ(tm.TransformGeodeticToGrid((32.0 - 5e-8) * kDeg, -85.5 * kDeg, 0, false, x2, y2, z, nullptr),
              0);
    EXPECT_EQ(y1, y2);
}

TEST(ProjectionStatePlane27Test, ObliqueZoneConstants)
{
    // The zone's own central longitude is always used: parameters with the
    // same A to e project alike whatever lambda0 they carry.
    ProjectionParameters p;
    p.m_ProjInt = Projections::Oblique_Mercator_27;
    const double values[11] = {6388906.01513,     1.00029977273,     0.00447599131, 6386352.67013,
                               0.327015517176,    0.945018968871,    0.3460412203,  1.0015773595,
                               0.082271854223003, 2.718281828459045, 12345.0};
    double* T[11] = {&p.m_T1, &p.m_T2, &p.m_T3, &p.m_T4,  &p.m_T5, &p.m_T6,
                     &p.m_T7, &p.m_T8, &p.m_T9, &p.m_T10, &p.m_T11};
    for (int i = 0; i < 11; ++i)
        *T[i] = values[i];
    ObliqueMercator27ProjectionTransformer fromParameters(p);
    ObliqueMercator27ProjectionTransformer predefined;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, z = 0, k1 = 0, k2 = 0;
    ASSERT_EQ(fromParameters.TransformGeodeticToGrid(57.5 * kDeg, -134.5 * kDeg, 0, false, x1, y1, z, &k1),
              0);
    ASSERT_EQ(predefined.TransformGeodeticToGrid(57.5 * kDeg, -134.5 * kDeg, 0, false, x2, y2, z, &k2), 0);
    EXPECT_EQ(x1, x2);
    EXPECT_EQ(y1, y2);
    // The scale factor on the central line is the zone's 0.9999 (PROJ:
    // proj -V gives 0.99990000 at the centre 57 N 133 40 W).
    ASSERT_EQ(
        predefined.TransformGeodeticToGrid(57.0 * kDeg, -133.666666666667 * kDeg, 0, false, x1, y1, z, &k1),
        0);
    EXPECT_NEAR(k1, 0.9999, 1e-6);
}

TEST(ProjectionStatePlane27Test, RefusesWhatItCannotCompute)
{
    double x = 1, y = 2, z = 3, lat = 4, lon = 5, h = 6;
    // No zone: the inverse would divide by the scale factor.
    TransverseMercator27ProjectionTransformer none;
    EXPECT_EQ(none.TransformGeodeticToGrid(32 * kDeg, -85 * kDeg, 0, false, x, y, z, nullptr), 20);
    EXPECT_EQ(none.TransformGridToGeodetic(150000, 200000, 0, false, lat, lon, h), 20);
    ProjectionParameters zeros;
    ObliqueMercator27ProjectionTransformer noOblique(zeros);
    EXPECT_EQ(noOblique.TransformGridToGeodetic(150000, 200000, 0, false, lat, lon, h), 20);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    TransverseMercatorAlaska27PojectionTransformer alaska(AlaskaZone(5002));
    EXPECT_EQ(alaska.TransformGeodeticToGrid(nan, -142 * kDeg, 0, false, x, y, z, nullptr), 30);
    EXPECT_EQ(alaska.TransformGridToGeodetic(150000, nan, 0, false, lat, lon, h), 30);
    ObliqueMercator27ProjectionTransformer om;
    EXPECT_EQ(om.TransformGeodeticToGrid(57 * kDeg, nan, 0, false, x, y, z, nullptr), 30);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(lat, 4);
}
