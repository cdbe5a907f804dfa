#include <basekit/Errors.h>
#include <cmath>
#include <geoshift/ProjectionParameters.h>
#include <geoshift/projections/StereographicProjectionTransformer.h>
#include <gtest/gtest.h>
#include <limits>
#include <memory>

using namespace Geoshift;

namespace
{
constexpr double kDeg = 0.017453292519943295;
constexpr double kMillimetre = 0.001 / 6378137.0;
constexpr double kTenthMillimetre = 0.0001 / 6378137.0;

struct StereoSystem
{
    const char* name;
    bool doubleStereographic;
    double a, inverse_flattening;
    double latOrigin, lonOrigin, k0, fe, fn; // degrees, m
};

ProjectionParameters Parameters(const StereoSystem& s)
{
    ProjectionParameters p;
    p.m_dA = s.a;
    p.m_dF = 1.0 / s.inverse_flattening;
    p.m_ProjInt = s.doubleStereographic ? Projections::Oblique_Stereographic : Projections::Stereographic;
    p.m_dScaleOrRefLatitude = s.latOrigin;
    p.m_dCentralMeridian = s.lonOrigin;
    p.m_projection_scale = s.k0;
    p.m_dFalseEastings = s.fe;
    p.m_dFalseNorthings = s.fn;
    return p;
}

std::unique_ptr<ProjectionTransformer> Make(const StereoSystem& s)
{
    if (s.doubleStereographic)
    {
        auto stereo = std::make_unique<StereographicProjectionTransformer>(Parameters(s));
        stereo->Init();
        return stereo;
    }
    auto stereo = std::make_unique<ObliqueStereographicProjectionTransformer>(Parameters(s));
    stereo->Init();
    return stereo;
}

const StereoSystem kRD = {"Dutch RD (double)", true,      6377397.155, 299.1528128, 52.1561605555556,
                          5.38763888888889,    0.9999079, 155000.0,    463000.0};
const StereoSystem kStereo70 = {
    "Stereo 70 (double)", true, 6378245.0, 298.3, 46.0, 25.0, 0.99975, 500000.0, 500000.0};
const StereoSystem kUPSNorth = {"UPS north", false, 6378137.0, 298.257223563, 90.0,
                                0.0,         0.994, 2000000.0, 2000000.0};
const StereoSystem kPolarSouth = {"south polar, 20 E", false,    6378137.0, 298.257223563, -90.0, 20.0, 0.994,
                                  2000000.0,           2000000.0};
const StereoSystem kOblique = {
    "oblique (Krassowsky)", false, 6378245.0, 298.3, 46.0, 25.0, 0.99975, 500000.0, 500000.0};
const StereoSystem kEquatorial = {
    "equatorial (GRS80)", false, 6378137.0, 298.257222101, 0.0, -60.0, 1.0, 100000.0, 0.0};

struct Sample
{
    const StereoSystem* system;
    double lat, lon; // degrees
    double e, n;     // m
};

// Reference values from PROJ 9 (Debian proj-bin): the double stereographic
// as +proj=sterea, the ellipsoidal one as +proj=stere, for example
//   echo "4.89 52.37" | proj -f %.6f +proj=sterea +lat_0=52.1561605555556
//        +lon_0=5.38763888888889 +k=0.9999079 +x_0=155000 +y_0=463000 +ellps=bessel
//   echo "45 85" | proj -f %.6f +proj=stere +lat_0=90 +lon_0=0 +k=0.994
//        +x_0=2000000 +y_0=2000000 +ellps=WGS84
// and likewise for the other systems' values (+ellps=krass for a 6378245,
// 1/f 298.3).
const Sample kSamples[] = {
    {&kRD, 52.37, 4.89, 121112.970449, 486905.904508},
    {&kRD, 51.44, 5.48, 161420.894480, 383336.953903},
    {&kRD, 53.22, 6.57, 233963.690713, 582011.404176},
    {&kRD, 50.85, 5.69, 176291.569526, 317747.033303},
    {&kStereo70, 44.43, 26.1, 587581.703122, 326143.042512},
    {&kStereo70, 47.16, 27.59, 696350.999639, 632147.168324},
    {&kStereo70, 45.75, 21.23, 206775.600054, 479146.506869},
    {&kUPSNorth, 85.0, 45.0, 2392767.688107, 1607232.311893},
    {&kUPSNorth, 70.0, -150.0, 878805.115492, 3941966.505153},
    {&kUPSNorth, 89.9, 10.0, 2001927.908797, 1989066.285891},
    {&kPolarSouth, -85.0, 45.0, 2234746.437217, 2503415.359177},
    {&kPolarSouth, -70.0, -150.0, 1610613.102992, -208322.829801},
    {&kPolarSouth, -78.0, 160.0, 2859394.439991, 975813.588685},
    {&kOblique, 44.43, 26.1, 587573.741398, 326148.966423},
    {&kOblique, 47.16, 27.59, 696364.665793, 632141.532777},
    {&kOblique, 45.75, 21.23, 206778.981980, 479124.046713},
    {&kEquatorial, 5.0, -58.0, 322242.651260, 553404.829784},
    {&kEquatorial, -3.0, -63.0, -233808.639399, -332029.038553},
};
} // namespace

TEST(ProjectionStereographicTest, AgreesWithReferenceBothWays)
{
    for (const Sample& s : kSamples)
    {
        SCOPED_TRACE(testing::Message() << s.system->name << " " << s.lat << " " << s.lon);
        auto stereo = Make(*s.system);
        double x = 0, y = 0, z = 0;
        ASSERT_EQ(stereo->TransformGeodeticToGrid(s.lat * kDeg, s.lon * kDeg, 12.5, false, x, y, z, nullptr),
                  0);
        EXPECT_NEAR(x, s.e, 0.001);
        EXPECT_NEAR(y, s.n, 0.001);
        EXPECT_EQ(z, 12.5);

        double lat = 0, lon = 0, h = 0;
        ASSERT_EQ(stereo->TransformGridToGeodetic(s.e, s.n, 7.0, false, lat, lon, h), 0);
        EXPECT_NEAR(lat, s.lat * kDeg, kMillimetre);
        EXPECT_NEAR(lon * std::cos(lat), s.lon * kDeg * std::cos(lat), kMillimetre);
        EXPECT_EQ(h, 7.0);

        ASSERT_EQ(stereo->TransformGridToGeodetic(x, y, 0.0, false, lat, lon, h), 0);
        EXPECT_NEAR(lat, s.lat * kDeg, kTenthMillimetre);
        EXPECT_NEAR(lon * std::cos(lat), s.lon * kDeg * std::cos(lat), kTenthMillimetre);
    }
}

TEST(ProjectionStereographicTest, OriginsAndScale)
{
    // Every aspect maps its origin to the false origin and back; the double
    // stereographic's inverse at the origin itself has no direction to work
    // with and answers the origin.
    for (const StereoSystem* s : {&kRD, &kStereo70, &kUPSNorth, &kPolarSouth, &kOblique, &kEquatorial})
    {
        SCOPED_TRACE(s->name);
        auto stereo = Make(*s);
        double x = 0, y = 0, z = 0, scale = 0;
        ASSERT_EQ(stereo->TransformGeodeticToGrid(s->latOrigin * kDeg, s->lonOrigin * kDeg, 0, false, x, y, z,
                                                  &scale),
                  0);
        EXPECT_NEAR(x, s->fe, 1e-6);
        EXPECT_NEAR(y, s->fn, 1e-6);
        // No scale from the double stereographic; k0 at the origin otherwise.
        EXPECT_NEAR(scale, s->doubleStereographic ? 1.0 : s->k0, 1e-12);

        double lat = 0, lon = 0, h = 0;
        ASSERT_EQ(stereo->TransformGridToGeodetic(s->fe, s->fn, 0, false, lat, lon, h), 0);
        EXPECT_NEAR(lat, s->latOrigin * kDeg, 1e-12);
        if (std::fabs(s->latOrigin) != 90.0)
            EXPECT_NEAR(lon, s->lonOrigin * kDeg, 1e-12);
    }

    // Polar scale away from the pole, as PROJ gives it (proj -V, 0.99589479
    // at 85 degrees on both UPS grids).
    for (const StereoSystem* s : {&kUPSNorth, &kPolarSouth})
    {
        auto stereo = Make(*s);
        double x = 0, y = 0, z = 0, scale = 0;
        const double lat = s->latOrigin > 0 ? 85.0 : -85.0;
        ASSERT_EQ(stereo->TransformGeodeticToGrid(lat * kDeg, 45.0 * kDeg, 0, false, x, y, z, &scale), 0);
        EXPECT_NEAR(scale, 0.99589479, 5e-9);
    }
    // Oblique and equatorial scales (proj -V: 1.00016330, 1.00221093).
    double x = 0, y = 0, z = 0, scale = 0;
    ASSERT_EQ(Make(kOblique)->TransformGeodeticToGrid(47.16 * kDeg, 27.59 * kDeg, 0, false, x, y, z, &scale),
              0);
    EXPECT_NEAR(scale, 1.00016330, 5e-9);
    ASSERT_EQ(Make(kEquatorial)->TransformGeodeticToGrid(5 * kDeg, -58 * kDeg, 0, false, x, y, z, &scale), 0);
    EXPECT_NEAR(scale, 1.00221093, 5e-9);
}

TEST(ProjectionStereographicTest, PolarLongitudes)
{
    // North: 120 degrees east of the central meridian comes back; a point on
    // the grid's x axis through the pole lies 90 degrees either side.
    StereoSystem north = kUPSNorth;
    north.lonOrigin = -30.0;
    auto stereo = Make(north);
    double x = 0, y = 0, z = 0, lat = 0, lon = 0, h = 0;
    ASSERT_EQ(stereo->TransformGeodeticToGrid(80 * kDeg, 90 * kDeg, 0, false, x, y, z, nullptr), 0);
    ASSERT_EQ(stereo->TransformGridToGeodetic(x, y, 0, false, lat, lon, h), 0);
    EXPECT_NEAR(lon, 90 * kDeg, 1e-12);
    ASSERT_EQ(stereo->TransformGridToGeodetic(north.fe + 1000.0, north.fn, 0, false, lat, lon, h), 0);
    EXPECT_NEAR(lon, 60 * kDeg, 1e-12);
    ASSERT_EQ(stereo->TransformGridToGeodetic(north.fe - 1000.0, north.fn, 0, false, lat, lon, h), 0);
    EXPECT_NEAR(lon, -120 * kDeg, 1e-12);

    // South with the central meridian at 20 E: the longitude comes back.
    auto south = Make(kPolarSouth);
    for (double input : {-150.0, 0.0, 20.0, 110.0, 175.0})
    {
        ASSERT_EQ(south->TransformGeodeticToGrid(-75 * kDeg, input * kDeg, 0, false, x, y, z, nullptr), 0);
        ASSERT_EQ(south->TransformGridToGeodetic(x, y, 0, false, lat, lon, h), 0);
        EXPECT_NEAR(lon, input * kDeg, 1e-12) << input;
        EXPECT_NEAR(lat, -75 * kDeg, kTenthMillimetre);
    }
}

TEST(ProjectionStereographicTest, DoubleAndEllipsoidalDiffer)
{
    // The same parameters under the two types give different coordinates
    // (compare the Stereo 70 and oblique samples: 8 m apart at 44.43 N).
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, z = 0;
    ASSERT_EQ(
        Make(kStereo70)->TransformGeodeticToGrid(44.43 * kDeg, 26.1 * kDeg, 0, false, x1, y1, z, nullptr), 0);
    ASSERT_EQ(
        Make(kOblique)->TransformGeodeticToGrid(44.43 * kDeg, 26.1 * kDeg, 0, false, x2, y2, z, nullptr), 0);
    EXPECT_GT(std::hypot(x1 - x2, y1 - y2), 5.0);
}

TEST(ProjectionStereographicTest, RefusesWhatItCannotCompute)
{
    double x = 1, y = 2, z = 3, lat = 4, lon = 5, h = 6;
    // Before Init: no ellipsoid.
    StereographicProjectionTransformer fresh(Parameters(kRD));
    EXPECT_EQ(fresh.TransformGeodeticToGrid(52 * kDeg, 5 * kDeg, 0, false, x, y, z, nullptr), 20);
    ObliqueStereographicProjectionTransformer freshOblique(Parameters(kOblique));
    EXPECT_EQ(freshOblique.TransformGridToGeodetic(1, 2, 0, false, lat, lon, h), 20);

    // The double stereographic's Gauss sphere has no constant for an origin
    // at a pole.
    StereoSystem polarDouble = kRD;
    polarDouble.latOrigin = 90.0;
    auto refused = Make(polarDouble);
    EXPECT_EQ(refused->TransformGeodeticToGrid(80 * kDeg, 5 * kDeg, 0, false, x, y, z, nullptr), 30);
    EXPECT_EQ(refused->TransformGridToGeodetic(155000, 463000, 0, false, lat, lon, h), 30);

    // The antipode of the origin has no image; values that are not numbers
    // are refused. Nothing is written.
    auto oblique = Make(kOblique);
    EXPECT_EQ(oblique->TransformGeodeticToGrid(-46 * kDeg, -155 * kDeg, 0, false, x, y, z, nullptr), 30);
    EXPECT_EQ(Make(kRD)->TransformGridToGeodetic(std::numeric_limits<double>::quiet_NaN(), 0, 0, false, lat,
                                                 lon, h),
              30);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(lat, 4);
}
