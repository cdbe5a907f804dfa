#include <cmath>
#include <geoshift/legacy/CassiniSoldner.h>
#include <gtest/gtest.h>

namespace
{
constexpr double kDeg = M_PI / 180.0;

zoneCnstntCassini cassiniZone(double a, double invF, double originLatDeg, double cmDeg, double fe, double fn)
{
    zoneCnstntCassini z{};
    initEllipsoid(&z.ell, a, 1.0 / invF);
    z.originLat = originLatDeg * kDeg;
    z.centralMeridian = cmDeg * kDeg;
    z.falseEasting = fe;
    z.falseNorthing = fn;
    return z;
}

// The Johor grid of Malaysia (GDM2000).
zoneCnstntCassini johor()
{
    return cassiniZone(6378137.0, 298.257222101, 2.12167974444444, 103.427936236111, -14810.562, 8758.32);
}
} // namespace

// Reference values from PROJ:
//   cct -d 6 +proj=cass +lat_0=2.12167974444444 +lon_0=103.427936236111 +x_0=-14810.562 +y_0=8758.32
//   +ellps=GRS80 cct -d 6 +proj=cass +lat_0=48 +lon_0=10 +x_0=0 +y_0=0 +ellps=bessel
TEST(LegacyCassini, AgreesWithReferenceAndRoundTrips)
{
    struct Case
    {
        zoneCnstntCassini zone;
        double latDeg, lonDeg, northing, easting;
    };
    const zoneCnstntCassini bessel = cassiniZone(6377397.155, 299.1528128, 48.0, 10.0, 0.0, 0.0);
    const Case cases[] = {
        {johor(), 1.6, 103.2, -48925.246015, -40174.481031},
        {johor(), 2.5, 104.1, 50610.614745, 59932.500564},
        {johor(), 1.4, 103.9, -71036.374594, 37723.753748},
        {bessel, 50.0, 12.0, 224311.509321, 143356.940347},
        {bessel, 46.5, 8.0, -164801.089710, -153490.161062},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.latDeg << " " << c.lonDeg);
        geodCoord p{};
        p.latitude = c.latDeg * kDeg;
        p.longitude = c.lonDeg * kDeg;
        p.pointScale = 1.0;
        ASSERT_EQ(latLong2XY_CassiniSoldner(&c.zone, &p), 0);
        EXPECT_NEAR(p.northing, c.northing, 0.001);
        EXPECT_NEAR(p.easting, c.easting, 0.001);
        EXPECT_EQ(p.pointScale, 1.0);

        geodCoord back{};
        back.northing = p.northing;
        back.easting = p.easting;
        ASSERT_EQ(XY2latLong2_CassiniSoldner(&c.zone, &back), 0);
        EXPECT_NEAR(back.latitude, c.latDeg * kDeg, 1e-9);
        EXPECT_NEAR(back.longitude, c.lonDeg * kDeg, 1e-9);
    }
}

TEST(LegacyCassini, ParameterChecksKeepThePreviousState)
{
    ASSERT_EQ(Set_Cassini_Parameters(6377397.155, 1.0 / 299.1528128, 48.0 * kDeg, 10.0 * kDeg, 0.0, 0.0), 0);
    double e1 = 0.0, n1 = 0.0;
    ASSERT_EQ(Convert_Geodetic_To_Cassini(50.0 * kDeg, 12.0 * kDeg, &e1, &n1), 0);

    struct Case
    {
        double a, f, lat0, lon0;
        int status;
    };
    const Case bad[] = {
        {0.0, 1.0 / 100.0, 0.0, 0.0, 0x00C0},        {6378137.0, 1.0 / 400.0, 0.0, 0.0, 0x0080},
        {6378137.0, 0.0, 0.0, 0.0, 0x0080},          {6378137.0, 1.0 / 298.0, 1.6, 0.0, 0x0010},
        {6378137.0, 1.0 / 298.0, 0.0, -3.2, 0x0020}, {6378137.0, 1.0 / 298.0, 0.0, 6.3, 0x0020},
    };
    for (const Case& c : bad)
        EXPECT_EQ(Set_Cassini_Parameters(c.a, c.f, c.lat0, c.lon0, 0.0, 0.0), c.status)
            << c.a << " " << c.lon0;

    double e2 = 0.0, n2 = 0.0;
    ASSERT_EQ(Convert_Geodetic_To_Cassini(50.0 * kDeg, 12.0 * kDeg, &e2, &n2), 0);
    EXPECT_EQ(e1, e2);
    EXPECT_EQ(n1, n2);

    // A central meridian above pi is taken as its western equivalent.
    ASSERT_EQ(Set_Cassini_Parameters(6378137.0, 1.0 / 298.257223563, 0.0, 3.5, 0.0, 0.0), 0);
    double e = 1.0, n = 1.0;
    ASSERT_EQ(Convert_Geodetic_To_Cassini(0.0, 3.5 - 2.0 * M_PI, &e, &n), 0);
    EXPECT_NEAR(e, 0.0, 1e-9);
    EXPECT_NEAR(n, 0.0, 1e-9);
}

TEST(LegacyCassini, ConversionStatusBits)
{
    ASSERT_EQ(Set_Cassini_Parameters(6378137.0, 1.0 / 298.257223563, 0.0, 0.0, 0.0, 0.0), 0);
    double e = 7.0, n = 8.0;
    EXPECT_EQ(Convert_Geodetic_To_Cassini(1.6, 7.0, &e, &n), 0x0003);
    EXPECT_EQ(e, 7.0);
    EXPECT_EQ(n, 8.0);

    EXPECT_EQ(Convert_Geodetic_To_Cassini(50.0 * kDeg, 5.0 * kDeg, &e, &n), 0x0100);
    EXPECT_GT(e, 0.0);
    EXPECT_EQ(Convert_Geodetic_To_Cassini(50.0 * kDeg, 3.0 * kDeg, &e, &n), 0);

    // 359 degrees converts as 1 degree west but keeps the warning, since the
    // 4 degree test looks at the difference before the wrap.
    double eWrap = 0.0, nWrap = 0.0, eWest = 0.0, nWest = 0.0;
    EXPECT_EQ(Convert_Geodetic_To_Cassini(50.0 * kDeg, 359.0 * kDeg, &eWrap, &nWrap), 0x0100);
    EXPECT_EQ(Convert_Geodetic_To_Cassini(50.0 * kDeg, -1.0 * kDeg, &eWest, &nWest), 0);
    EXPECT_NEAR(eWrap, eWest, 1e-6);
    EXPECT_NEAR(nWrap, nWest, 1e-6);

    double lat = 0.0, lon = 0.0;
    EXPECT_EQ(Convert_Cassini_To_LatLong(eWest, nWest, &lat, &lon), 0);
    EXPECT_NEAR(lon, -1.0 * kDeg, 1e-9);
    EXPECT_EQ(Convert_Cassini_To_LatLong(25000000.0, 0.0, &lat, &lon), 0x0004);
}

TEST(LegacyCassini, InverseNearThePolesAndTheExtent)
{
    ASSERT_EQ(Set_Cassini_Parameters(6378137.0, 1.0 / 298.257223563, 0.0, 0.5, 1000.0, 2000.0), 0);
    // The meridian arc from the equator to the pole.
    double eP = 0.0, nPole = 0.0;
    ASSERT_EQ(Convert_Geodetic_To_Cassini(M_PI / 2.0, 0.5, &eP, &nPole), 0);
    double lat = 0.0, lon = 0.0;
    EXPECT_EQ(Convert_Cassini_To_LatLong(1000.0 + 5000.0, nPole - 3.0, &lat, &lon), 0);
    EXPECT_EQ(lat, M_PI / 2.0);
    EXPECT_EQ(lon, 0.5);
    EXPECT_EQ(Convert_Cassini_To_LatLong(1000.0, 2000.0 - (nPole - 2000.0), &lat, &lon), 0);
    EXPECT_EQ(lat, -M_PI / 2.0);

    // The northing extent is the northing of 31 degrees on the far meridian,
    // with 0.1 m of allowance.
    double eFar = 0.0, nFar = 0.0;
    Convert_Geodetic_To_Cassini(31.0 * kDeg, 0.5 - M_PI, &eFar, &nFar);
    EXPECT_NE(Convert_Cassini_To_LatLong(1000.0, nFar + 0.05, &lat, &lon) & 0x0008, 0x0008);
    EXPECT_EQ(Convert_Cassini_To_LatLong(1000.0, nFar + 0.2, &lat, &lon), 0x0008);
}
