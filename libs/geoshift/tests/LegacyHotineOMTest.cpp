#include <cmath>
#include <geoshift/legacy/OGCTObliqueMercator.h>
#include <gtest/gtest.h>

namespace
{
constexpr double kDeg = M_PI / 180.0;

double dms(double d, double m, double s = 0.0)
{
    return (d + m / 60.0 + s / 3600.0) * kDeg;
}

// The RSO grid of Borneo on the Everest 1830 (1967 definition) ellipsoid.
zoneCnstntObliqueMerc borneo()
{
    zoneCnstntObliqueMerc z{};
    z.falseNorthing = 442857.65;
    z.falseEasting = 590476.87;
    z.centreLat = dms(4, 0);
    z.centreLon = dms(115, 0);
    z.azimuth = dms(53, 18, 56.9537);
    z.rectifiedAngle = dms(53, 7, 48.3685);
    z.scaleFactor = 0.99984;
    initEllipsoid(&z.ell, 6377298.556, 1.0 / 300.8017);
    return z;
}

geodCoord geodetic(double lat, double lon)
{
    geodCoord p{};
    p.latitude = lat;
    p.longitude = lon;
    p.pointScale = 1.0;
    return p;
}
} // namespace

// The worked example of the EPSG guidance note for this method.
TEST(LegacyHotineOM, WorkedExample)
{
    const zoneCnstntObliqueMerc zone = borneo();
    geodCoord p = geodetic(dms(5, 23, 14.1129), dms(115, 48, 19.8196));
    ASSERT_EQ(latLong2XY_ObliqueMercator(&zone, &p), 0);
    EXPECT_NEAR(p.easting, 679245.728, 0.001);
    EXPECT_NEAR(p.northing, 596562.777, 0.001);
    EXPECT_EQ(p.pointScale, 1.0);

    geodCoord back{};
    back.easting = p.easting;
    back.northing = p.northing;
    ASSERT_EQ(XY2latLong_ObliqueMercator(&zone, &back), 0);
    EXPECT_NEAR(back.latitude, dms(5, 23, 14.1129), 1e-11);
    EXPECT_NEAR(back.longitude, dms(115, 48, 19.8196), 1e-11);
}

// Reference values from PROJ:
//   cct -d 6 +proj=omerc +lat_0=4 +lonc=115 +alpha=53.31582047222222 +gamma=53.13010236111111
//       +k=0.99984 +x_0=590476.87 +y_0=442857.65 +a=6377298.556 +rf=300.8017
TEST(LegacyHotineOM, AgreesWithReferenceAndRoundTrips)
{
    struct Case
    {
        double latDeg, lonDeg, northing, easting;
    };
    const Case cases[] = {
        {5.387253583333334, 115.80550544444444, 596562.777472, 679245.728179},
        {1.5, 110.3, 165846.862422, 68380.162632},
        {6.9, 118.5, 765732.603862, 976315.388157},
        {4.0, 116.0, 443287.795566, 701495.793251},
    };
    const zoneCnstntObliqueMerc zone = borneo();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.latDeg << " " << c.lonDeg);
        geodCoord p = geodetic(c.latDeg * kDeg, c.lonDeg * kDeg);
        ASSERT_EQ(latLong2XY_ObliqueMercator(&zone, &p), 0);
        EXPECT_NEAR(p.northing, c.northing, 0.001);
        EXPECT_NEAR(p.easting, c.easting, 0.001);
        geodCoord back{};
        back.easting = p.easting;
        back.northing = p.northing;
        ASSERT_EQ(XY2latLong_ObliqueMercator(&zone, &back), 0);
        EXPECT_NEAR(back.latitude, c.latDeg * kDeg, 1e-11);
        EXPECT_NEAR(back.longitude, c.lonDeg * kDeg, 1e-11);
    }
}

TEST(LegacyHotineOM, RightAngleAzimuthAndLongitudeWrap)
{
    zoneCnstntObliqueMerc zone = borneo();
    zone.azimuth = M_PI / 2.0;
    zone.rectifiedAngle = M_PI / 2.0;
    OGCTObliqueMercator projection;
    ASSERT_TRUE(projection.Init(zone));

    // Points on both sides of the centre meridian and on it come back to
    // themselves; grid values from PROJ:
    //   cct -d 3 +proj=omerc +lat_0=4 +lonc=115 +alpha=90 +gamma=90 +k=0.99984 +x_0=590476.87
    //       +y_0=442857.65 +a=6377298.556 +rf=300.8017
    struct Case
    {
        double lonDeg, easting, northing;
    };
    for (const Case& c : {Case{113.0, 368710.756, 553688.382}, Case{115.0, 590476.870, 553418.372},
                          Case{117.0, 812242.984, 553688.382}})
    {
        const double lon = c.lonDeg;
        geodCoord p = geodetic(5.0 * kDeg, lon * kDeg);
        projection.TransGeoToMap(&p);
        EXPECT_NEAR(p.easting, c.easting, 0.001) << lon;
        EXPECT_NEAR(p.northing, c.northing, 0.001) << lon;
        geodCoord back{};
        back.easting = p.easting;
        back.northing = p.northing;
        projection.TransMapToGeo(&back);
        EXPECT_NEAR(back.latitude, 5.0 * kDeg, 1e-11) << lon;
        EXPECT_NEAR(back.longitude, lon * kDeg, 1e-11) << lon;
    }

    // With the rectified angle at 90 degrees the grid is the rectified grid
    // turned by exactly a right angle.
    zoneCnstntObliqueMerc nearRight = borneo();
    nearRight.rectifiedAngle = M_PI / 2.0 - 5e-11;
    zoneCnstntObliqueMerc plain = nearRight;
    plain.rectifiedAngle = 0.0;
    geodCoord turned = geodetic(5.0 * kDeg, 116.0 * kDeg);
    geodCoord rectified = turned;
    latLong2XY_ObliqueMercator(&nearRight, &turned);
    latLong2XY_ObliqueMercator(&plain, &rectified);
    // With gamma 0, easting - FE is v and northing - FN is u'.
    EXPECT_EQ(turned.easting, (rectified.northing - plain.falseNorthing) + nearRight.falseEasting);
    EXPECT_EQ(turned.northing, nearRight.falseNorthing - (rectified.easting - plain.falseEasting));

    // A longitude given a full turn too large converts as the same meridian.
    const zoneCnstntObliqueMerc z = borneo();
    geodCoord a = geodetic(5.0 * kDeg, 116.0 * kDeg);
    geodCoord b = geodetic(5.0 * kDeg, 116.0 * kDeg + 2.0 * M_PI);
    latLong2XY_ObliqueMercator(&z, &a);
    latLong2XY_ObliqueMercator(&z, &b);
    EXPECT_NEAR(a.easting, b.easting, 1e-6);
    EXPECT_NEAR(a.northing, b.northing, 1e-6);
}
