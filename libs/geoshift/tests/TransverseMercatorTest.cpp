#include <basekit/Errors.h>
#include <cmath>
#include <geoshift/ProjectionParameters.h>
#include <geoshift/projections/TransverseMercatorProjectionTransformer.h>
#include <geoshift/projections/UTMProjectionTransformer.h>
#include <gtest/gtest.h>
#include <limits>
#include <memory>

using namespace Geoshift;

namespace
{
constexpr double kDeg = 0.017453292519943295;
// 1 mm on the ground as an angle at the earth's centre.
constexpr double kMillimetre = 0.001 / 6378137.0;

struct TMSystem
{
    const char* name;
    double a, inverse_flattening;
    double lat0, lon0, k0, fe, fn; // degrees, m
};

ProjectionParameters Parameters(const TMSystem& s)
{
    ProjectionParameters p;
    p.m_dA = s.a;
    p.m_dF = 1.0 / s.inverse_flattening;
    p.SetProjection_TransverseMercator(s.lat0, s.lon0, s.k0, 6.0, s.fn, s.fe);
    return p;
}

TransverseMercatorProjectionTransformer MakeTM(const TMSystem& s)
{
    TransverseMercatorProjectionTransformer tm(Parameters(s));
    tm.Init();
    return tm;
}

const TMSystem kBritish = {
    "British National Grid (Airy)", 6377563.396, 299.3249646, 49.0, -2.0, 0.9996012717, 400000.0, -100000.0};
const TMSystem kGaussKruger = {
    "Gauss-Krueger zone 3 (Bessel)", 6377397.155, 299.1528128, 0.0, 9.0, 1.0, 3500000.0, 0.0};
const TMSystem kLo25 = {"Lo 25 on WGS84", 6378137.0, 298.257223563, 0.0, 25.0, 1.0, 0.0, 0.0};
const TMSystem kGreenwich = {"Greenwich (GRS80)", 6378137.0, 298.257222101, 0.0, 0.0, 0.9996, 500000.0, 0.0};

struct Sample
{
    const TMSystem* system;
    double lat, lon; // degrees
    double e, n;     // m
};

// Reference values from PROJ 9 (Debian proj-bin), for example
//   echo "-1.5 52.0" | proj -f %.6f +proj=tmerc +lat_0=49 +lon_0=-2 +k_0=0.9996012717
//        +x_0=400000 +y_0=-100000 +ellps=airy
// and the same with +lat_0=0 +lon_0=9 +k_0=1 +x_0=3500000 +ellps=bessel,
// +lat_0=0 +lon_0=25 +k_0=1 +ellps=WGS84 and +lon_0=0 +k_0=0.9996
// +x_0=500000 +ellps=GRS80. The points lie up to 5.5 degrees from the
// central meridian.
const Sample kSamples[] = {
    {&kBritish, 52.0, -1.5, 434321.869053, 233671.743101},
    {&kBritish, 57.5, -5.25, 205287.782489, 850166.587986},
    {&kBritish, 50.1, 1.7, 664559.948064, 28840.527818},
    {&kBritish, 60.8, -1.0, 454418.788289, 1213353.135089},
    {&kBritish, 55.0, -7.5, 48392.237262, 581119.265868},
    {&kGaussKruger, 48.5, 8.1, 3433497.149821, 5373867.766059},
    {&kGaussKruger, 53.9, 10.4, 3592011.898921, 5975076.786614},
    {&kGaussKruger, 47.3, 9.0, 3500000.000000, 5240065.516482},
    {&kLo25, -33.9, 25.6, 55496.128080, -3752731.365323},
    {&kLo25, -26.2, 27.9, 289924.033159, -2902233.716664},
    {&kLo25, -29.0, 24.0, -97441.549180, -3209681.602659},
    {&kGreenwich, 51.5, 0.5, 534706.271565, 5705547.682000},
};

// Both directions agree with the reference to 1 mm, and forward then
// inverse returns to the start far inside that.
constexpr double kRoundTrip = 0.001 * kMillimetre;
} // namespace

TEST(TransverseMercatorTest, AgreesWithReferenceBothWays)
{
    for (const Sample& s : kSamples)
    {
        SCOPED_TRACE(testing::Message() << s.system->name << " " << s.lat << " " << s.lon);
        auto tm = MakeTM(*s.system);
        double x = 0, y = 0, z = 0, scale = 0;
        ASSERT_EQ(tm.TransformGeodeticToGrid(s.lat * kDeg, s.lon * kDeg, 12.5, false, x, y, z, &scale), 0);
        EXPECT_NEAR(x, s.e, 0.001);
        EXPECT_NEAR(y, s.n, 0.001);
        EXPECT_EQ(z, 12.5);

        double lat = 0, lon = 0, h = 0;
        ASSERT_EQ(tm.TransformGridToGeodetic(s.e, s.n, 7.0, false, lat, lon, h), 0);
        EXPECT_NEAR(lat, s.lat * kDeg, kMillimetre);
        EXPECT_NEAR(lon * std::cos(lat), s.lon * kDeg * std::cos(lat), kMillimetre);
        EXPECT_EQ(h, 7.0);

        ASSERT_EQ(tm.TransformGridToGeodetic(x, y, 0.0, false, lat, lon, h), 0);
        EXPECT_NEAR(lat, s.lat * kDeg, kRoundTrip);
        EXPECT_NEAR(lon * std::cos(lat), s.lon * kDeg * std::cos(lat), kRoundTrip);
    }
}

namespace
{
const TMSystem kSweref = {"SWEREF 99 TM", 6378137.0, 298.257222101, 0.0, 15.0, 0.9996, 500000.0, 0.0};

// Points across the whole area of use of national grids that reach far from
// their central meridian, and beyond it, from PROJ 9 (Debian proj-bin):
//   echo "24.1440 65.8256 0 0" | cct -d 5 +proj=tmerc +lat_0=0 +lon_0=15 +k=0.9996
//        +x_0=500000 +y_0=0 +ellps=GRS80
// and likewise with the British and Gauss-Krueger strings above. SWEREF 99
// TM covers 10.03 to 24.17 E and 54.96 to 69.07 N (projinfo EPSG:3006); the
// last two points lie 15 degrees from the central meridian.
const Sample kWideSamples[] = {
    {&kSweref, 65.8256, 24.1440, 916664.66069, 7330890.00083}, // Haparanda
    {&kSweref, 54.96, 10.03, 181896.32914, 6101648.07055},
    {&kSweref, 58.3, 11.0, 265629.18216, 6469075.83850},
    {&kSweref, 62.0, 17.5, 630919.98513, 6876702.62751},
    {&kSweref, 69.07, 20.5, 719017.64385, 7671995.44417},
    {&kSweref, 68.5, 24.17, 873889.63892, 7626525.15811},
    {&kSweref, 55.5, 15, 500000.00000, 6150433.21757},
    {&kSweref, 66.0, 12.3, 377486.61586, 7322547.78386},
    {&kSweref, 45.0, 30.0, 1682109.32933, 5093638.20717},
    {&kSweref, -60.0, 0.5, -304394.03022, -6740271.51914},
    {&kBritish, 57.8, -8.8, -3730.65619, 899212.60326},
    {&kBritish, 61.0, 1.9, 610827.78543, 1241492.32262},
    {&kGaussKruger, 54.9, 7.5, 3403785.74256, 6086498.47077},
};
} // namespace

TEST(TransverseMercatorTest, MillimetreAcrossWholeAreasOfUse)
{
    for (const Sample& s : kWideSamples)
    {
        SCOPED_TRACE(testing::Message() << s.system->name << " " << s.lat << " " << s.lon);
        auto tm = MakeTM(*s.system);
        double x = 0, y = 0, z = 0;
        ASSERT_EQ(tm.TransformGeodeticToGrid(s.lat * kDeg, s.lon * kDeg, 0.0, false, x, y, z, nullptr), 0);
        EXPECT_NEAR(x, s.e, 0.001);
        EXPECT_NEAR(y, s.n, 0.001);
        double lat = 0, lon = 0, h = 0;
        ASSERT_EQ(tm.TransformGridToGeodetic(s.e, s.n, 0.0, false, lat, lon, h), 0);
        EXPECT_NEAR(lat, s.lat * kDeg, kMillimetre);
        EXPECT_NEAR(lon * std::cos(lat), s.lon * kDeg * std::cos(lat), kMillimetre);
    }
}

TEST(TransverseMercatorTest, PositionsBeyondThePoles)
{
    // A latitude beyond 90 degrees is no position: refused with a text.
    auto tm = MakeTM(kSweref);
    double x = -1, y = -1, z = -1, scale = -1;
    for (double lat : {100.0, -90.5, 270.0})
    {
        EXPECT_EQ(tm.TransformGeodeticToGrid(lat * kDeg, 15.0 * kDeg, 0.0, false, x, y, z, &scale), 30)
            << lat;
        EXPECT_EQ(x, -1);
        EXPECT_EQ(scale, -1);
    }
    g_errors->FlushErrors();
    // The poles themselves are positions.
    ASSERT_EQ(tm.TransformGeodeticToGrid(90.0 * kDeg, 15.0 * kDeg, 0.0, false, x, y, z, nullptr), 0);
    EXPECT_NEAR(x, 500000.0, 1e-6);

    // A grid position past the pole stands for a position on the far side of
    // it; the inverse gives that position, never a latitude beyond 90
    // degrees. From PROJ:
    //   echo "0 0 0 0" | cct -I -d 10 +proj=utm +zone=17 +south +ellps=WGS84
    //   echo "500000 19000000 0 0" | cct -I -d 10 +proj=utm +zone=17 +ellps=WGS84
    const struct
    {
        bool north;
        double e, n, lat, lon;
    } cases[] = {{false, 0.0, 0.0, -85.5261156460, -171.2329617955},
                 {true, 500000.0, 19000000.0, 9.0097479707, 99.0}};
    for (const auto& c : cases)
    {
        UTMProjectionTransformer utm(17, c.north);
        utm.Init();
        double lat = 0, lon = 0, h = 0;
        ASSERT_EQ(utm.TransformGridToGeodetic(c.e, c.n, 0.0, false, lat, lon, h), 0);
        EXPECT_NEAR(lat, c.lat * kDeg, 1e-10) << c.n;
        EXPECT_NEAR(lon, c.lon * kDeg, 1e-10) << c.n;
    }
}

TEST(TransverseMercatorTest, OriginScaleAndHeight)
{
    auto tm = MakeTM(kBritish);
    double x = 0, y = 0, z = 0, scale = 0;
    ASSERT_EQ(tm.TransformGeodeticToGrid(49.0 * kDeg, -2.0 * kDeg, -3.25, true, x, y, z, &scale), 0);
    EXPECT_NEAR(x, 400000.0, 1e-9);
    EXPECT_NEAR(y, -100000.0, 1e-9);
    EXPECT_EQ(z, -3.25);
    EXPECT_DOUBLE_EQ(scale, 0.9996012717);

    // Away from the central meridian the scale grows; PROJ gives
    // k = 1.00052672 at 52 N 2 E (echo "2 52" | proj -V +proj=tmerc ...).
    ASSERT_EQ(tm.TransformGeodeticToGrid(52.0 * kDeg, 2.0 * kDeg, 0.0, false, x, y, z, &scale), 0);
    EXPECT_NEAR(scale, 1.00052672, 5e-9);

    // Without a scale pointer the transform still succeeds.
    ASSERT_EQ(tm.TransformGeodeticToGrid(52.0 * kDeg, -1.5 * kDeg, 0.0, false, x, y, z, nullptr), 0);
    EXPECT_NEAR(x, 434321.869053, 0.001);

    // A copy projects alike.
    std::unique_ptr<ProjectionTransformer> clone(tm.Clone());
    ASSERT_NE(clone, nullptr);
    double cx = 0, cy = 0, cz = 0;
    ASSERT_EQ(clone->TransformGeodeticToGrid(52.0 * kDeg, -1.5 * kDeg, 0.0, false, cx, cy, cz, nullptr), 0);
    EXPECT_EQ(cx, x);
    EXPECT_EQ(cy, y);
    EXPECT_EQ(clone->GetTransformationStep(), ETS_PROJECTION);
}

TEST(TransverseMercatorTest, AcrossTheAntimeridian)
{
    // A point east of 180 degrees lies a few degrees from a central meridian
    // of 177 E both ways; the inverse gives its longitude within -pi..pi.
    // UTM zone 60 south; reference from
    //   proj -f %.6f +proj=utm +zone=60 +south +ellps=WGS84
    TransverseMercatorProjectionTransformer tm(
        Parameters({"", 6378137.0, 298.257223563, 0.0, 177.0, 0.9996, 500000.0, 10000000.0}));
    tm.Init();
    const struct
    {
        double lat, lon, e, n;
    } cases[] = {{-40.0, -179.5, 798791.557027, 5566372.659661},
                 {-45.5, 179.0, 656253.092840, 4959557.974304}};
    for (const auto& c : cases)
    {
        double x = 0, y = 0, z = 0;
        ASSERT_EQ(tm.TransformGeodeticToGrid(c.lat * kDeg, c.lon * kDeg, 0.0, false, x, y, z, nullptr), 0);
        EXPECT_NEAR(x, c.e, 0.001) << c.lon;
        EXPECT_NEAR(y, c.n, 0.001) << c.lon;
        double lat = 0, lon = 0, h = 0;
        ASSERT_EQ(tm.TransformGridToGeodetic(c.e, c.n, 0.0, false, lat, lon, h), 0);
        EXPECT_NEAR(lon, c.lon * kDeg, 1e-9) << c.lon; // -179.5, not 180.5
        EXPECT_NEAR(lat, c.lat * kDeg, 1e-9) << c.lon;
    }
}

TEST(TransverseMercatorTest, SouthOrientatedNegatesBothAxes)
{
    TransverseMercatorSouthProjectionTransformer south(Parameters(kLo25));
    south.Init();
    double x = 0, y = 0, z = 0, scale = 0;
    ASSERT_EQ(south.TransformGeodeticToGrid(-33.9 * kDeg, 25.6 * kDeg, 5.0, false, x, y, z, &scale), 0);
    EXPECT_NEAR(x, -55496.128080, 0.001);
    EXPECT_NEAR(y, 3752731.365323, 0.001);
    EXPECT_EQ(z, 5.0);
    EXPECT_GT(scale, 1.0);

    double lat = 0, lon = 0, h = 0;
    ASSERT_EQ(south.TransformGridToGeodetic(x, y, z, false, lat, lon, h), 0);
    EXPECT_NEAR(lat, -33.9 * kDeg, kRoundTrip);
    EXPECT_NEAR(lon, 25.6 * kDeg, kMillimetre);

    // The clone keeps the orientation.
    std::unique_ptr<ProjectionTransformer> clone(south.Clone());
    ASSERT_EQ(clone->TransformGeodeticToGrid(-33.9 * kDeg, 25.6 * kDeg, 5.0, false, x, y, z, nullptr), 0);
    EXPECT_NEAR(x, -55496.128080, 0.001);
}

TEST(TransverseMercatorTest, RefusesWhatItCannotProject)
{
    double x = 1, y = 2, z = 3;
    double lat = 4, lon = 5, h = 6;

    // Not initialised: no ellipsoid yet.
    TransverseMercatorProjectionTransformer fresh(Parameters(kBritish));
    EXPECT_EQ(fresh.TransformGeodeticToGrid(0.9, 0.0, 0.0, false, x, y, z, nullptr), 20);
    EXPECT_EQ(fresh.TransformGridToGeodetic(400000.0, 0.0, 0.0, false, lat, lon, h), 20);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(lat, 4);

    // A sphere has no ellipsoid record either.
    ProjectionParameters sphere = Parameters(kGreenwich);
    sphere.m_dF = 0.0;
    TransverseMercatorProjectionTransformer round(sphere);
    round.Init();
    EXPECT_EQ(round.TransformGeodeticToGrid(0.9, 0.0, 0.0, false, x, y, z, nullptr), 20);

    // A zero scale factor cannot be inverted.
    ProjectionParameters flat = Parameters(kGreenwich);
    flat.m_projection_scale = 0.0;
    TransverseMercatorProjectionTransformer zeroScale(flat);
    zeroScale.Init();
    EXPECT_EQ(zeroScale.TransformGridToGeodetic(500000.0, 100.0, 0.0, false, lat, lon, h), 30);

    // Values that are not numbers.
    auto tm = MakeTM(kGreenwich);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(tm.TransformGeodeticToGrid(nan, 0.0, 0.0, false, x, y, z, nullptr), 30);
    EXPECT_EQ(tm.TransformGeodeticToGrid(0.9, inf, 0.0, false, x, y, z, nullptr), 30);
    EXPECT_EQ(tm.TransformGeodeticToGrid(0.9, 0.0, nan, false, x, y, z, nullptr), 30);
    EXPECT_EQ(tm.TransformGridToGeodetic(-inf, 0.0, 0.0, false, lat, lon, h), 30);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(lat, 4);
    g_errors->FlushErrors();
}

namespace
{
// UTM references from PROJ, e.g.
//   echo "16.37 48.2" | proj -f %.6f +proj=utm +zone=33 +ellps=WGS84
struct UTMSample
{
    double lat, lon;
    int zone;
    bool north;
    double e, n;
};
const UTMSample kUTMSamples[] = {
    {48.2, 16.37, 33, true, 601799.145791, 5339437.153786},
    {-12.05, -77.04, 18, false, 277925.345769, 8667091.851065},
    {60.0, 5.3, 32, true, 293694.312840, 6657183.077107},  // south-west Norway
    {78.2, 15.6, 33, true, 513696.945417, 8680760.053196}, // Svalbard
    {0.0, -81.0, 17, true, 500000.0, 0.0},
    {-0.0001, -78.0, 17, false, 833978.556919, 9999988.931724},
};
} // namespace

TEST(UTMProjectionTest, AutomaticZonesAgreeWithReference)
{
    UTMProjectionTransformer utm;
    EXPECT_TRUE(utm.IsAutomatic());
    EXPECT_EQ(utm.GetZone(), 17);
    for (const UTMSample& s : kUTMSamples)
    {
        SCOPED_TRACE(testing::Message() << s.lat << " " << s.lon);
        double x = 0, y = 0, z = 0;
        ASSERT_EQ(utm.TransformGeodeticToGrid(s.lat * kDeg, s.lon * kDeg, 1.0, false, x, y, z, nullptr), 0);
        EXPECT_EQ(utm.GetZone(), s.zone);
        EXPECT_EQ(utm.IsNorth(), s.north);
        EXPECT_NEAR(x, s.e, 0.001);
        EXPECT_NEAR(y, s.n, 0.001);

        // The inverse uses the zone of the last point.
        double lat = 0, lon = 0, h = 0;
        ASSERT_EQ(utm.TransformGridToGeodetic(s.e, s.n, 1.0, false, lat, lon, h), 0);
        EXPECT_NEAR(lat, s.lat * kDeg, kMillimetre);
        EXPECT_NEAR(lon * std::cos(lat), s.lon * kDeg * std::cos(lat), kMillimetre);
    }
}

TEST(UTMProjectionTest, ZoneOfAPosition)
{
    const struct
    {
        double lat, lon;
        int zone;
    } cases[] = {
        {50.0, 3.0, 31},  {60.0, 3.0, 32}, {60.0, 2.9, 31},   {75.0, 10.0, 33},
        {75.0, 45.0, 38}, {75.0, 8.9, 31}, {75.0, 41.9, 37},  {50.0, 6.0, 31},
        {50.0, -6.0, 29}, {50.0, 0.0, 30}, {50.0, 180.0, 60}, {50.0, -180.0, 60},
        {-79.9, 0.5, 31}, {84.0, 0.5, 31}, {85.0, 0.5, 0},    {-81.0, 0.5, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UTMProjectionTransformer::GetUTMZone(c.lat * kDeg, c.lon * kDeg), c.zone)
            << c.lat << " " << c.lon;
    EXPECT_EQ(UTMProjectionTransformer::GetUTMZone(std::numeric_limits<double>::quiet_NaN(), 0.1), 0);
    EXPECT_EQ(UTMProjectionTransformer::GetUTMZone(0.1, std::numeric_limits<double>::infinity()), 0);
}

TEST(UTMProjectionTest, FixedZoneAndSwitching)
{
    UTMProjectionTransformer utm(17, true);
    EXPECT_FALSE(utm.IsAutomatic());
    utm.Init();
    // A fixed zone projects a point of another zone in its own zone.
    double x = 0, y = 0, z = 0;
    ASSERT_EQ(utm.TransformGeodeticToGrid(0.0, -81.0 * kDeg, 0.0, false, x, y, z, nullptr), 0);
    EXPECT_NEAR(x, 500000.0, 1e-6);
    ASSERT_EQ(utm.TransformGeodeticToGrid(0.0, -75.0 * kDeg, 0.0, false, x, y, z, nullptr), 0);
    EXPECT_GT(x, 1000000.0); // 6 degrees east of the central meridian
    EXPECT_EQ(utm.GetZone(), 17);

    // Zone 33 south: central meridian 15 E, false northing 10000000.
    EXPECT_TRUE(utm.SetProjectionZone(33, false));
    EXPECT_FALSE(utm.IsAutomatic());
    double lat = 0, lon = 0, h = 0;
    ASSERT_EQ(utm.TransformGridToGeodetic(500000.0, 10000000.0, 0.0, false, lat, lon, h), 0);
    EXPECT_NEAR(lat, 0.0, 1e-12);
    EXPECT_NEAR(lon, 15.0 * kDeg, 1e-12);

    std::unique_ptr<ProjectionTransformer> clone(utm.Clone());
    ASSERT_EQ(clone->TransformGridToGeodetic(500000.0, 10000000.0, 0.0, false, lat, lon, h), 0);
    EXPECT_NEAR(lon, 15.0 * kDeg, 1e-12);
}

TEST(UTMProjectionTest, OutsideEveryZoneIsRefused)
{
    UTMProjectionTransformer utm;
    double x = 0, y = 0, z = 0;
    ASSERT_EQ(utm.TransformGeodeticToGrid(48.2 * kDeg, 16.37 * kDeg, 0.0, false, x, y, z, nullptr), 0);
    x = y = z = -1.0;
    EXPECT_EQ(utm.TransformGeodeticToGrid(85.0 * kDeg, 16.37 * kDeg, 0.0, false, x, y, z, nullptr), 30);
    EXPECT_EQ(utm.GetZone(), 0);
    EXPECT_EQ(x, -1.0);
    // The zone set up before stays in use for the inverse.
    double lat = 0, lon = 0, h = 0;
    ASSERT_EQ(utm.TransformGridToGeodetic(601799.145791, 5339437.153786, 0.0, false, lat, lon, h), 0);
    EXPECT_NEAR(lon, 16.37 * kDeg, kMillimetre * 2);
    EXPECT_EQ(utm.TransformGeodeticToGrid(std::numeric_limits<double>::quiet_NaN(), 0.0, 0.0, false, x, y, z,
                                          nullptr),
              30);
    g_errors->FlushErrors();
}
