#include <cmath>
#include <geoshift/legacy/StatePlaneObliqueMercator.h>
#include <gtest/gtest.h>

namespace
{
constexpr double kDeg = M_PI / 180.0;

ellipsoid grs80()
{
    ellipsoid ell{};
    initEllipsoid(&ell, 6378137.0, 0.0033528106811836675);
    return ell;
}

// Alaska zone 1 of the 1983 state plane system.
zoneCnstnt alaskaZone1()
{
    zoneCnstnt z{};
    z.projType = 2;
    z.zoneCode = 5001;
    z.cmOrAzimuth = std::atan(-0.75);
    z.scaleFactor = 0.9999;
    z.falseNorthing = -5000000.0;
    z.falseEasting = 5000000.0;
    z.originLat = 57.0 * kDeg;
    z.originLon = (133.0 + 40.0 / 60.0) * kDeg;
    return z;
}
} // namespace

// Reference values from PROJ, with alpha = gamma = 360 + atan(-0.75) in degrees:
//   cct -d 6 +proj=omerc +no_uoff +lat_0=57 +lonc=-133.666666666667 +alpha=323.13010235415595
//       +gamma=323.13010235415595 +k=0.9999 +x_0=5000000 +y_0=-5000000 +ellps=GRS80
TEST(LegacyStatePlaneOM, AgreesWithReferenceAndRoundTrips)
{
    struct Case
    {
        double latDeg, lonWestDeg, northing, easting;
    };
    const Case cases[] = {
        {55.5, 131.0, 411358.335930, 987154.626069},
        {58.3, 134.5, 720165.534335, 769809.503064},
        {59.3, 136.5, 834618.804124, 657260.169500},
        {57.0, 133.0 + 40.0 / 60.0, 575097.688558, 818676.733582},
    };
    const ellipsoid ell = grs80();
    const zoneCnstnt zone = alaskaZone1();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.latDeg << " " << c.lonWestDeg);
        geodCoord p{};
        p.latitude = c.latDeg * kDeg;
        p.longitude = c.lonWestDeg * kDeg;
        ASSERT_EQ(geod2OM(&ell, &zone, &p), 0);
        EXPECT_NEAR(p.northing, c.northing, 0.001);
        EXPECT_NEAR(p.easting, c.easting, 0.001);

        geodCoord back{};
        back.northing = p.northing;
        back.easting = p.easting;
        ASSERT_EQ(omGrid2Geod(&ell, &zone, &back), 0);
        EXPECT_NEAR(back.latitude, c.latDeg * kDeg, 1e-12);
        EXPECT_NEAR(back.longitude, c.lonWestDeg * kDeg, 1e-12);
        EXPECT_NEAR(back.convergence, p.convergence, 1e-11);
        EXPECT_NEAR(back.pointScale, p.pointScale, 1e-11);
    }
}

TEST(LegacyStatePlaneOM, CentreAndConvergence)
{
    const ellipsoid ell = grs80();
    const zoneCnstnt zone = alaskaZone1();

    geodCoord centre{};
    centre.latitude = zone.originLat;
    centre.longitude = zone.originLon;
    ASSERT_EQ(geod2OM(&ell, &zone, &centre), 0);
    EXPECT_NEAR(centre.convergence, 0.0, 1e-12);
    EXPECT_NEAR(centre.pointScale, 0.9999, 1e-12);
    // The u axis is counted from the natural origin, not from the centre.
    EXPECT_GT(std::fabs(centre.northing - zone.falseNorthing), 1000.0);

    geodCoord p{};
    p.latitude = 55.5 * kDeg;
    p.longitude = 131.0 * kDeg;
    ASSERT_EQ(geod2OM(&ell, &zone, &p), 0);
    EXPECT_NEAR(p.convergence / kDeg, 2.2116111, 1e-7);

    EXPECT_EQ(arcCosh(1.0), 0.0);
    EXPECT_NEAR(arcCosh(std::cosh(1.25)), 1.25, 1e-15);
    EXPECT_TRUE(std::isnan(arcCosh(0.5)));
}

TEST(LegacyStatePlaneOM, ZeroAxisIsRefused)
{
    const zoneCnstnt zone = alaskaZone1();
    ellipsoid noMinor = grs80();
    noMinor.semiMinor = 0.0;
    ellipsoid noMajor = grs80();
    noMajor.semiMajor = 0.0;
    for (const ellipsoid* ell : {&noMinor, &noMajor})
    {
        geodCoord p{};
        p.latitude = 57.0 * kDeg;
        p.longitude = 134.0 * kDeg;
        p.northing = 3.0;
        p.pointScale = 4.0;
        EXPECT_EQ(geod2OM(ell, &zone, &p), 1);
        EXPECT_EQ(p.northing, 3.0);
        EXPECT_EQ(p.pointScale, 4.0);
    }
}
