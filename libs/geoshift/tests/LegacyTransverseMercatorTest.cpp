#include <cmath>
#include <geoshift/legacy/TransverseMercator.h>
#include <gtest/gtest.h>
#include <vector>

namespace
{
constexpr double kDeg = M_PI / 180.0;

ellipsoid makeEllipsoid(double a, double invF)
{
    ellipsoid ell{};
    initEllipsoid(&ell, a, 1.0 / invF);
    return ell;
}

zoneCnstnt tmZone(double cmWestDeg, double k0, double fn, double fe, double originLatDeg)
{
    zoneCnstnt z{};
    z.projType = 0;
    z.cmOrAzimuth = cmWestDeg * kDeg;
    z.originLon = z.cmOrAzimuth;
    z.scaleFactor = k0;
    z.falseNorthing = fn;
    z.falseEasting = fe;
    z.originLat = originLatDeg * kDeg;
    return z;
}

geodCoord geodetic(double latDeg, double lonDeg)
{
    geodCoord p{};
    p.latitude = latDeg * kDeg;
    p.longitude = lonDeg * kDeg;
    return p;
}

void expectUnchanged(const geodCoord& p, const geodCoord& before)
{
    EXPECT_EQ(p.latitude, before.latitude);
    EXPECT_EQ(p.longitude, before.longitude);
    EXPECT_EQ(p.northing, before.northing);
    EXPECT_EQ(p.easting, before.easting);
    EXPECT_EQ(p.elevation, before.elevation);
    EXPECT_EQ(p.pointScale, before.pointScale);
    EXPECT_EQ(p.convergence, before.convergence);
    EXPECT_EQ(p.zone, before.zone);
}

struct GridSample
{
    double latDeg;
    double lonEastDeg;
    double northing;
    double easting;
};
} // namespace

// Reference values from PROJ:
//   cct -d 6 +proj=utm +zone=32 +ellps=intl
//   cct -d 6 +proj=tmerc +lat_0=30.5 +lon_0=-85.8333333333333 +k=0.99996 +x_0=200000 +y_0=0 +ellps=GRS80
// (PROJ's tmerc is the exact Poder/Engsager form; the series agree with it
// to well below a millimetre within 4 degrees of the central meridian.)
TEST(LegacyTransverseMercator, AgreesWithReferenceAndRoundTrips)
{
    struct Case
    {
        ellipsoid ell;
        zoneCnstnt zone;
        std::vector<GridSample> samples;
    };
    const Case cases[] = {
        {makeEllipsoid(6378388.0, 297.0),
         tmZone(-9.0, 0.9996, 0.0, 500000.0, 0.0),
         {{56.0, 9.0, 6206216.606592, 500000.000000},
          {47.2, 6.5, 5230522.635502, 310642.105820},
          {54.8, 12.9, 6079643.323272, 750663.977005},
          {60.1, 5.1, 6669104.270160, 283197.294703},
          {0.0, 9.0, 0.0, 500000.0}}},
        {makeEllipsoid(6378137.0, 298.257222101),
         tmZone(85.8333333333333, 0.99996, 0.0, 200000.0, 30.5),
         {{32.0, -85.0, 166607.510044, 278742.361715},
          {34.9, -86.5, 488140.504680, 139069.231318},
          {31.0, -84.9, 55804.310469, 289135.611025},
          {30.5, -85.8333333333333, 0.0, 200000.0}}},
    };
    for (const Case& c : cases)
    {
        for (const GridSample& s : c.samples)
        {
            SCOPED_TRACE(testing::Message() << s.latDeg << " " << s.lonEastDeg);
            geodCoord p = geodetic(s.latDeg, -s.lonEastDeg);
            ASSERT_EQ(geod2TM(&c.ell, &c.zone, &p), 0);
            EXPECT_NEAR(p.northing, s.northing, 0.001);
            EXPECT_NEAR(p.easting, s.easting, 0.001);
            const double k = p.pointScale;
            const double gamma = p.convergence;

            geodCoord back{};
            back.northing = p.northing;
            back.easting = p.easting;
            ASSERT_EQ(tmGrid2Geod(&c.ell, &c.zone, &back), 0);
            EXPECT_NEAR(back.latitude, s.latDeg * kDeg, 1e-11);
            EXPECT_NEAR(back.longitude, -s.lonEastDeg * kDeg, 1e-11);
            EXPECT_NEAR(back.pointScale, k, 2e-8);
            EXPECT_NEAR(back.convergence, gamma, 1e-8);
        }
    }
}

TEST(LegacyTransverseMercator, CentralMeridianAndOrigin)
{
    const ellipsoid intl = makeEllipsoid(6378388.0, 297.0);
    const zoneCnstnt zone = tmZone(-9.0, 0.9996, 0.0, 500000.0, 0.0);

    geodCoord onMeridian = geodetic(56.0, -9.0);
    ASSERT_EQ(geod2TM(&intl, &zone, &onMeridian), 0);
    EXPECT_EQ(onMeridian.easting, 500000.0);
    EXPECT_EQ(onMeridian.convergence, 0.0);
    EXPECT_EQ(onMeridian.pointScale, 0.9996);

    geodCoord origin = geodetic(0.0, -9.0);
    ASSERT_EQ(geod2TM(&intl, &zone, &origin), 0);
    EXPECT_EQ(origin.northing, 0.0);
    EXPECT_EQ(origin.easting, 500000.0);
}

TEST(LegacyTransverseMercator, RoundTripAcrossTheZone)
{
    const ellipsoid grs80 = makeEllipsoid(6378137.0, 298.257222101);
    const zoneCnstnt zone = tmZone(75.0, 0.9996, 0.0, 500000.0, 0.0);
    for (double lat = -80.0; lat <= 80.0; lat += 20.0)
    {
        for (double dLon = -4.0; dLon <= 4.0; dLon += 2.0)
        {
            geodCoord p = geodetic(lat, 75.0 + dLon);
            ASSERT_EQ(geod2TM(&grs80, &zone, &p), 0);
            geodCoord back{};
            back.northing = p.northing;
            back.easting = p.easting;
            ASSERT_EQ(tmGrid2Geod(&grs80, &zone, &back), 0);
            EXPECT_NEAR(back.latitude, lat * kDeg, 1e-10) << lat << " " << dLon;
            EXPECT_NEAR(back.longitude, (75.0 + dLon) * kDeg, 1e-10) << lat << " " << dLon;
            EXPECT_NEAR(back.pointScale, p.pointScale, 2e-8);
            EXPECT_NEAR(back.convergence, p.convergence, 1e-8);
        }
    }
}

TEST(LegacyTransverseMercator, SelfContainedZoneUsesEastPositiveLongitudes)
{
    const ellipsoid intl = makeEllipsoid(6378388.0, 297.0);
    zoneCnstntTM utm32{};
    ASSERT_EQ(initUTMZone(32, 0, intl, &utm32), 0);

    // A point east of the central meridian in the north has a positive
    // convergence in both conventions.
    geodCoord east = geodetic(54.8, 12.9);
    ASSERT_EQ(latLong2XY_TransverseMercator(utm32, &east), 0);
    EXPECT_NEAR(east.northing, 6079643.323272, 0.001);
    EXPECT_NEAR(east.easting, 750663.977005, 0.001);
    EXPECT_GT(east.convergence, 0.0);

    const zoneCnstnt zone = tmZone(-9.0, 0.9996, 0.0, 500000.0, 0.0);
    geodCoord west = geodetic(54.8, -12.9);
    ASSERT_EQ(geod2TM(&intl, &zone, &west), 0);
    EXPECT_EQ(west.convergence, east.convergence);
    EXPECT_EQ(west.easting, east.easting);

    geodCoord back{};
    back.northing = east.northing;
    back.easting = east.easting;
    ASSERT_EQ(XY_TransverseMercator2latLong(utm32, &back), 0);
    EXPECT_NEAR(back.longitude, 12.9 * kDeg, 1e-11);
    EXPECT_NEAR(back.latitude, 54.8 * kDeg, 1e-11);
    EXPECT_NEAR(back.convergence, east.convergence, 1e-8);
}

TEST(LegacyTransverseMercator, InitUTMZone)
{
    const ellipsoid intl = makeEllipsoid(6378388.0, 297.0);
    zoneCnstntTM z{};
    ASSERT_EQ(initUTMZone(32, 0, intl, &z), 0);
    EXPECT_DOUBLE_EQ(z.centralMeridian, -9.0 * kDeg);
    EXPECT_EQ(z.scaleFactor, 0.9996);
    EXPECT_EQ(z.falseEasting, 500000.0);
    EXPECT_EQ(z.falseNorthing, 0.0);
    EXPECT_EQ(z.zone, 32);
    EXPECT_EQ(z.ell.semiMajor, intl.semiMajor);

    ASSERT_EQ(initUTMZone(1, 5, intl, &z), 0);
    EXPECT_DOUBLE_EQ(z.centralMeridian, 177.0 * kDeg);
    EXPECT_EQ(z.falseNorthing, 10000000.0);
    EXPECT_EQ(z.south, 5);

    ASSERT_EQ(initUTMZone(0, 0, intl, &z), 0);
    EXPECT_DOUBLE_EQ(z.centralMeridian, 183.0 * kDeg);

    zoneCnstntTM untouched{};
    untouched.zone = 77;
    EXPECT_EQ(initUTMZone(61, 0, intl, &untouched), 1);
    EXPECT_EQ(initUTMZone(-1, 0, intl, &untouched), 1);
    EXPECT_EQ(untouched.zone, 77);
    EXPECT_EQ(untouched.scaleFactor, 0.0);
}

TEST(LegacyTransverseMercator, DegenerateRecordsAreRefusedWithoutWriting)
{
    const zoneCnstnt zone = tmZone(-9.0, 0.9996, 0.0, 500000.0, 0.0);
    ellipsoid noMinor = makeEllipsoid(6378388.0, 297.0);
    noMinor.semiMinor = 0.0;
    ellipsoid noMajor = makeEllipsoid(6378388.0, 297.0);
    noMajor.semiMajor = 0.0;

    for (const ellipsoid* ell : {&noMinor, &noMajor})
    {
        geodCoord p = geodetic(50.0, -9.0);
        p.northing = 1.0;
        p.easting = 2.0;
        p.pointScale = 3.0;
        p.convergence = 4.0;
        const geodCoord before = p;
        EXPECT_EQ(geod2TM(ell, &zone, &p), 1);
        expectUnchanged(p, before);
    }

    // The inverse refuses a zero radius of curvature (zero scale factor).
    const ellipsoid intl = makeEllipsoid(6378388.0, 297.0);
    zoneCnstnt zeroScale = zone;
    zeroScale.scaleFactor = 0.0;
    geodCoord p{};
    p.northing = 5000000.0;
    p.easting = 500000.0;
    p.latitude = 0.25;
    const geodCoord before = p;
    EXPECT_EQ(tmGrid2Geod(&intl, &zeroScale, &p), 1);
    expectUnchanged(p, before);
}
