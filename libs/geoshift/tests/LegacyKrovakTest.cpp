#include <cmath>
#include <geoshift/legacy/KrovakObliqueConic.h>
#include <gtest/gtest.h>

namespace
{
constexpr double kDeg = M_PI / 180.0;

double dms(double d, double m, double s = 0.0)
{
    return (d + m / 60.0 + s / 3600.0) * kDeg;
}

// S-JTSK on Bessel 1841, meridians from Greenwich.
zoneCnstntKrovakObliqueConic sjtsk()
{
    zoneCnstntKrovakObliqueConic z{};
    z.centreLat = dms(49, 30);
    z.originLon = dms(24, 50);
    z.coneAxisCoLat = dms(30, 17, 17.3031);
    z.pseudoParallelLat = dms(78, 30);
    z.pseudoParallelScale = 0.9999;
    initEllipsoid(&z.ell, 6377397.155, 1.0 / 299.1528128);
    return z;
}
} // namespace

// Reference values from PROJ (which gives -Y, -X):
//   cct -d 6 +proj=krovak +lat_0=49.5 +lon_0=24.8333333333333 +alpha=30.2881397527778 +k=0.9999
//       +x_0=0 +y_0=0 +ellps=bessel
TEST(LegacyKrovak, AgreesWithReferenceAndRoundTrips)
{
    struct Case
    {
        double latDeg, lonDeg, X, Y;
    };
    const Case cases[] = {
        {50.0 + 12.0 / 60.0 + 32.442 / 3600.0, 16.0 + 50.0 / 60.0 + 59.179 / 3600.0, 1050538.630846,
         568990.995437},
        {50.09, 14.42, 1042796.966163, 742949.430991},
        {48.15, 17.1, 1280152.023098, 574341.827532},
        {48.72, 21.26, 1239668.514792, 262783.267288},
        {47.7, 18.0, 1336348.863185, 512144.699397},
        {49.0, 22.5, 1212059.547708, 170683.886410},
    };
    const zoneCnstntKrovakObliqueConic zone = sjtsk();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.latDeg << " " << c.lonDeg);
        geodCoord p{};
        p.latitude = c.latDeg * kDeg;
        p.longitude = c.lonDeg * kDeg;
        p.pointScale = 1.0;
        ASSERT_EQ(latLong2XY_KrovakObliqueConic(&zone, &p), 0);
        EXPECT_NEAR(p.easting, c.X, 0.001);
        EXPECT_NEAR(p.northing, c.Y, 0.001);
        EXPECT_EQ(p.pointScale, 1.0);

        // The latitude iteration runs until it settles, so points far from
        // the centre latitude come back as exactly as those near it.
        geodCoord back{};
        back.easting = p.easting;
        back.northing = p.northing;
        ASSERT_EQ(XY2latLong_KrovakObliqueConic(&zone, &back), 0);
        EXPECT_NEAR(back.latitude, c.latDeg * kDeg, 1e-11);
        EXPECT_NEAR(back.longitude, c.lonDeg * kDeg, 1e-11);
    }
}

TEST(LegacyKrovak, FalseOffsetsAreAdded)
{
    zoneCnstntKrovakObliqueConic zone = sjtsk();
    geodCoord plain{};
    plain.latitude = 49.8 * kDeg;
    plain.longitude = 15.5 * kDeg;
    geodCoord shifted = plain;
    latLong2XY_KrovakObliqueConic(&zone, &plain);
    zone.falseEasting = 1000.0;
    zone.falseNorthing = -2000.0;
    latLong2XY_KrovakObliqueConic(&zone, &shifted);
    EXPECT_NEAR(shifted.easting, plain.easting + 1000.0, 1e-9);
    EXPECT_NEAR(shifted.northing, plain.northing - 2000.0, 1e-9);
    XY2latLong_KrovakObliqueConic(&zone, &shifted);
    EXPECT_NEAR(shifted.latitude, 49.8 * kDeg, 1e-11);
    EXPECT_NEAR(shifted.longitude, 15.5 * kDeg, 1e-11);
}
