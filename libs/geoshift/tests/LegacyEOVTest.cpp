#include <cmath>
#include <geoshift/legacy/EOVConversion.h>
#include <gtest/gtest.h>

namespace
{
constexpr double kDeg = M_PI / 180.0;

struct Shift
{
    double dX, dY, dZ, rx, ry, rz, s;
};

struct Sample
{
    double latDeg, lonDeg, h;
    double y, x, hHungarian;
};
} // namespace

// Reference values from PROJ: the WGS84 position through earth-centred
// coordinates, the exact coordinate-frame Helmert shift and the oblique
// Mercator of the EOV definition on IUGG 1967:
//   cct -d 6 +proj=pipeline +step +proj=axisswap +order=2,1 +step +proj=unitconvert +xy_in=deg +xy_out=rad
//       +step +proj=cart +ellps=WGS84 +step +proj=helmert +exact +convention=coordinate_frame
//       +x=.. +y=.. +z=.. +rx=.. +ry=.. +rz=.. +s=.. +step +inv +proj=cart +ellps=GRS67
//       +step +proj=somerc +lat_0=47.1443937222222 +lon_0=19.0485717777778 +k_0=0.99993
//       +x_0=650000 +y_0=200000 +ellps=GRS67
// The EOV definition maps the ellipsoid to its Gauss sphere with short
// published polynomials rather than the closed form PROJ uses; over Hungary
// the two differ by up to 2.6 mm in X (measured), and the forward and inverse
// polynomials are inverses of each other to about 1.1 mm (1.7e-10 rad).
TEST(LegacyEOV, AgreesWithReferenceAndRoundTrips)
{
    struct Case
    {
        Shift shift;
        Sample samples[4];
    };
    const Case cases[] = {
        {{-52.17, 71.82, 14.9, 0.0, 0.0, 0.0, 0.0},
         {{47.5, 19.05, 150.0, 650192.510464, 239562.845933, 120.940891},
          {47.7, 16.2, 300.0, 436330.547462, 265694.141967, 268.225451},
          {48.4, 22.8, 120.0, 927809.370000, 346304.445995, 95.135902},
          {45.9, 18.1, 90.0, 576462.516452, 62146.253973, 59.130233}}},
        {{-52.684, 71.194, 13.975, 0.312, 0.1063, 0.3729, -1.0191},
         {{47.5, 19.05, 150.0, 650191.760103, 239562.709733, 113.304210},
          {47.7, 16.2, 300.0, 436329.822709, 265694.526103, 260.604750},
          {48.4, 22.8, 120.0, 927808.925921, 346303.659787, 87.478264},
          {45.9, 18.1, 90.0, 576461.325061, 62146.263876, 51.502213}}},
    };
    for (const Case& c : cases)
    {
        const Shift& s = c.shift;
        for (const Sample& p : c.samples)
        {
            SCOPED_TRACE(testing::Message() << p.latDeg << " " << p.lonDeg << " rx " << s.rx);
            double y = 0.0, x = 0.0, h = 0.0;
            ASSERT_EQ(latLongWGS84ToXY_EOV(p.latDeg * kDeg, p.lonDeg * kDeg, p.h, s.dX, s.dY, s.dZ, s.rx,
                                           s.ry, s.rz, s.s, &y, &x, &h),
                      0);
            EXPECT_NEAR(y, p.y, 0.003);
            EXPECT_NEAR(x, p.x, 0.003);
            EXPECT_NEAR(h, p.hHungarian, 0.001);

            double lat = 0.0, lon = 0.0, hBack = 0.0;
            ASSERT_EQ(
                EOV_XYToLatLongWGS84(y, x, h, s.dX, s.dY, s.dZ, s.rx, s.ry, s.rz, s.s, &lat, &lon, &hBack),
                0);
            EXPECT_NEAR(lat, p.latDeg * kDeg, 2e-10);
            EXPECT_NEAR(lon, p.lonDeg * kDeg, 2e-10);
            EXPECT_NEAR(hBack, p.h, 0.0002);
        }
    }
}

// The projection centre of the EOV definition, 47 08 39.8174 N, 19 02 54.8584 E
// at height 0 on IUGG 1967, given as its WGS84 equivalent with no datum shift
// (the same earth-centred point; from PROJ:
//   cct -d 12 +proj=pipeline ... +step +proj=cart +ellps=GRS67 +step +inv +proj=cart +ellps=WGS84 ...).
// With all seven parameters 0 the functions still change ellipsoid. The
// published sphere polynomials put the centre itself 1.3 mm south of X =
// 200000 (measured, also with the projection steps alone).
TEST(LegacyEOV, ProjectionCentreWithoutShift)
{
    const double lat = 47.144386561318 * kDeg;
    const double lon = 19.048571777778 * kDeg;
    const double h = 22.571713223122;
    double y = 0.0, x = 0.0, hOut = 0.0;
    ASSERT_EQ(latLongWGS84ToXY_EOV(lat, lon, h, 0, 0, 0, 0, 0, 0, 0, &y, &x, &hOut), 0);
    EXPECT_NEAR(y, 650000.0, 0.001);
    EXPECT_NEAR(x, 200000.0, 0.002);
    EXPECT_NEAR(hOut, 0.0, 0.001);

    double latBack = 0.0, lonBack = 0.0, hBack = 0.0;
    ASSERT_EQ(EOV_XYToLatLongWGS84(650000.0, 200000.0, 0.0, 0, 0, 0, 0, 0, 0, 0, &latBack, &lonBack, &hBack),
              0);
    EXPECT_NEAR(latBack, lat, 3e-10);
    EXPECT_NEAR(lonBack, lon, 3e-10);
    EXPECT_NEAR(hBack, h, 0.001);
}
