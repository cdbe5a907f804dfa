#include <cmath>
#include <geoshift/legacy/LambertConformalConic.h>
#include <gtest/gtest.h>

namespace
{
constexpr double kDeg = M_PI / 180.0;

double dms(double d, double m)
{
    return (d + m / 60.0) * kDeg;
}

ellipsoid grs80()
{
    ellipsoid ell{};
    initEllipsoid(&ell, 6378137.0, 0.0033528106811836675);
    return ell;
}

// Arkansas North of the 1983 state plane system.
zoneCnstnt arkansasNorth()
{
    zoneCnstnt z{};
    z.projType = 1;
    z.zoneCode = 301;
    z.southParallel = dms(34, 56);
    z.northParallel = dms(36, 14);
    z.originLat = dms(34, 20);
    z.originLon = 92.0 * kDeg;
    z.falseNorthing = 0.0;
    z.falseEasting = 400000.0;
    return z;
}

geodCoord geodeticWest(double latDeg, double lonWestDeg)
{
    geodCoord p{};
    p.latitude = latDeg * kDeg;
    p.longitude = lonWestDeg * kDeg;
    return p;
}
} // namespace

// Reference values from PROJ:
//   cct -d 6 +proj=lcc +lat_1=36.2333333333333 +lat_2=34.9333333333333 +lat_0=34.3333333333333
//       +lon_0=-92 +x_0=400000 +y_0=0 +ellps=GRS80
TEST(LegacyLambert, AgreesWithReferenceAndRoundTrips)
{
    struct Case
    {
        double latDeg, lonWestDeg, northing, easting;
    };
    const Case cases[] = {
        {35.5, 91.0, 129892.237306, 490722.116813},
        {36.4, 94.4, 231914.298393, 184718.510041},
        {35.0, 89.7, 76413.514834, 609941.085552},
        {34.0, 92.5, -36866.698033, 353793.297514},
    };
    const ellipsoid ell = grs80();
    const zoneCnstnt zone = arkansasNorth();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.latDeg << " " << c.lonWestDeg);
        geodCoord p = geodeticWest(c.latDeg, c.lonWestDeg);
        ASSERT_EQ(geod2Lambert(&ell, &zone, &p), 0);
        EXPECT_NEAR(p.northing, c.northing, 0.001);
        EXPECT_NEAR(p.easting, c.easting, 0.001);

        geodCoord back{};
        back.northing = p.northing;
        back.easting = p.easting;
        ASSERT_EQ(lambertGrid2Geod(&ell, &zone, &back), 0);
        // Newton's method with the true derivative settles to the last bits.
        EXPECT_NEAR(back.latitude, c.latDeg * kDeg, 2e-12);
        EXPECT_NEAR(back.longitude, c.lonWestDeg * kDeg, 1e-12);
        EXPECT_NEAR(back.convergence, p.convergence, 1e-12);
        EXPECT_NEAR(back.pointScale, p.pointScale, 1e-9);
    }
}

TEST(LegacyLambert, OriginParallelsAndConvergence)
{
    const ellipsoid ell = grs80();
    const zoneCnstnt zone = arkansasNorth();

    geodCoord origin = geodeticWest(34.0 + 20.0 / 60.0, 92.0);
    ASSERT_EQ(geod2Lambert(&ell, &zone, &origin), 0);
    EXPECT_NEAR(origin.northing, 0.0, 1e-9);
    EXPECT_EQ(origin.easting, 400000.0);
    EXPECT_EQ(origin.convergence, 0.0);

    for (double parallel : {zone.southParallel, zone.northParallel})
    {
        geodCoord p{};
        p.latitude = parallel;
        p.longitude = 93.0 * kDeg;
        ASSERT_EQ(geod2Lambert(&ell, &zone, &p), 0);
        EXPECT_NEAR(p.pointScale, 1.0, 1e-12);
    }

    // East of the central meridian: convergence is n times the longitude
    // difference.
    geodCoord east = geodeticWest(35.5, 91.0);
    ASSERT_EQ(geod2Lambert(&ell, &zone, &east), 0);
    EXPECT_GT(east.easting, 400000.0);
    EXPECT_NEAR(east.convergence / kDeg, 0.5818991, 1e-7);

    // The self-contained record takes the longitude positive east.
    zoneCnstntLambert own{};
    own.centralMeridian = zone.originLon;
    own.falseNorthing = zone.falseNorthing;
    own.falseEasting = zone.falseEasting;
    own.originLat = zone.originLat;
    own.northParallel = zone.northParallel;
    own.southParallel = zone.southParallel;
    own.ell = ell;
    geodCoord eastPositive = geodeticWest(35.5, -91.0);
    ASSERT_EQ(latLong2XY_Lambert(&own, &eastPositive), 0);
    EXPECT_EQ(eastPositive.northing, east.northing);
    EXPECT_EQ(eastPositive.easting, east.easting);
    EXPECT_EQ(eastPositive.convergence, east.convergence);

    // An origin at the pole has a zero radius there: the pole maps to the
    // false northing.
    zoneCnstnt polar = zone;
    polar.originLat = 90.0 * kDeg;
    geodCoord pole = geodeticWest(90.0, 92.0);
    ASSERT_EQ(geod2Lambert(&ell, &polar, &pole), 0);
    EXPECT_EQ(pole.northing, polar.falseNorthing);
}

TEST(LegacyLambert, RefusedZonesWriteNothing)
{
    const ellipsoid ell = grs80();
    zoneCnstnt oneParallel = arkansasNorth();
    oneParallel.northParallel = oneParallel.southParallel;
    ellipsoid noMinor = ell;
    noMinor.semiMinor = 0.0;
    ellipsoid noMajor = ell;
    noMajor.semiMajor = 0.0;
    const zoneCnstnt good = arkansasNorth();

    struct Case
    {
        const ellipsoid* ell;
        const zoneCnstnt* zone;
    };
    for (const Case& c : {Case{&ell, &oneParallel}, Case{&noMinor, &good}, Case{&noMajor, &good}})
    {
        geodCoord p = geodeticWest(35.0, 92.0);
        p.northing = 11.0;
        p.easting = 12.0;
        p.convergence = 13.0;
        p.pointScale = 14.0;
        EXPECT_EQ(geod2Lambert(c.ell, c.zone, &p), 1);
        EXPECT_EQ(p.northing, 11.0);
        EXPECT_EQ(p.easting, 12.0);
        EXPECT_EQ(p.convergence, 13.0);
        EXPECT_EQ(p.pointScale, 14.0);
    }

    zoneCnstntLambert own{};
    own.northParallel = own.southParallel = oneParallel.southParallel;
    own.ell = ell;
    geodCoord p = geodeticWest(35.0, -92.0);
    p.northing = 11.0;
    EXPECT_EQ(latLong2XY_Lambert(&own, &p), 1);
    EXPECT_EQ(p.northing, 11.0);

    geodCoord q{};
    q.northing = 1000.0;
    q.easting = 400000.0;
    q.latitude = 0.5;
    EXPECT_EQ(lambertGrid2Geod(&ell, &oneParallel, &q), 1);
    EXPECT_EQ(q.latitude, 0.5);
    EXPECT_EQ(q.longitude, 0.0);
}
