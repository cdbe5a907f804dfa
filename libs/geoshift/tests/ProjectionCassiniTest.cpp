#include <basekit/Errors.h>
#include <cmath>
#include <geoshift/ProjectionParameters.h>
#include <geoshift/projections/CassiniSoldnerProjectionTransformer.h>
#include <gtest/gtest.h>
#include <limits>
#include <memory>

using namespace Geoshift;

namespace
{
constexpr double kDeg = 0.017453292519943295;
constexpr double kMillimetre = 0.001 / 6378137.0;
constexpr double kTenthMillimetre = 0.0001 / 6378137.0;

struct CassiniSystem
{
    const char* name;
    double a, inverse_flattening;
    double latOrigin, lonOrigin, fe, fn; // degrees, m
};

ProjectionParameters Parameters(const CassiniSystem& s)
{
    ProjectionParameters p;
    p.m_dA = s.a;
    p.m_dF = 1.0 / s.inverse_flattening;
    p.m_ProjInt = Projections::Cassini_Soldner;
    p.m_dScaleOrRefLatitude = s.latOrigin;
    p.m_dCentralMeridian = s.lonOrigin;
    p.m_dFalseEastings = s.fe;
    p.m_dFalseNorthings = s.fn;
    return p;
}

CassiniSoldnerProjectionTransformer Make(const CassiniSystem& s)
{
    CassiniSoldnerProjectionTransformer cass(Parameters(s));
    cass.Init();
    return cass;
}

const CassiniSystem kBerlin = {"Soldner Berlin (Bessel)", 6377397.155, 299.1528128, 52.4186482777778,
                               13.6272036666667,          40000.0,     10000.0};
const CassiniSystem kTrinidad = {"Trinidad 1903 (Clarke 1858)",
                                 6378293.645208759,
                                 294.2606763692654,
                                 10.4416666666667,
                                 -61.3333333333333,
                                 86501.46392052,
                                 65379.0134283};

struct Sample
{
    const CassiniSystem* system;
    double lat, lon; // degrees
    double e, n;     // m
};

// Reference values from PROJ 9 (Debian proj-bin), for example
//   echo "13.405 52.52" | proj -f %.6f +proj=cass +lat_0=52.4186482777778
//        +lon_0=13.6272036666667 +x_0=40000 +y_0=10000 +ellps=bessel
// and +proj=cass +lat_0=10.4416666666667 +lon_0=-61.3333333333333
// +x_0=86501.46392052 +y_0=65379.0134283 +a=6378293.645208759
// +rf=294.2606763692654.
const Sample kSamples[] = {
    {&kBerlin, 52.52, 13.405, 24918.814335, 21299.951983},
    {&kBerlin, 52.4, 13.1, 4121.005531, 8055.933808},
    {&kBerlin, 52.65, 13.75, 48309.697177, 35748.359271},
    {&kTrinidad, 10.65, -61.5, 68265.245308, 88426.538970},
    {&kTrinidad, 10.2, -61.0, 123026.291688, 38668.765281},
};

// Each direction agrees with the reference to 1 mm, but forward then inverse
// does not return to 0.1 mm at higher latitudes: the library's meridian
// distance (forward) and footpoint latitude (inverse) series are truncated
// at different orders and part by 0.37 mm of latitude at 52.5 N on Bessel
// (measured at the Berlin points; 0.0 mm at 10 N).
constexpr double kRoundTrip = 0.4 * kMillimetre;
} // namespace

TEST(ProjectionCassiniTest, AgreesWithReferenceBothWays)
{
    for (const Sample& s : kSamples)
    {
        SCOPED_TRACE(testing::Message() << s.system->name << " " << s.lat << " " << s.lon);
        auto cass = Make(*s.system);
        double x = 0, y = 0, z = 0, scale = 0;
        ASSERT_EQ(cass.TransformGeodeticToGrid(s.lat * kDeg, s.lon * kDeg, 12.5, false, x, y, z, &scale), 0);
        EXPECT_NEAR(x, s.e, 0.001);
        EXPECT_NEAR(y, s.n, 0.001);
        EXPECT_EQ(z, 12.5);
        EXPECT_EQ(scale, 1.0);

        double lat = 0, lon = 0, h = 0;
        ASSERT_EQ(cass.TransformGridToGeodetic(s.e, s.n, 7.0, false, lat, lon, h), 0);
        EXPECT_NEAR(lat, s.lat * kDeg, kMillimetre);
        EXPECT_NEAR(lon * std::cos(lat), s.lon * kDeg * std::cos(lat), kMillimetre);
        EXPECT_EQ(h, 7.0);

        ASSERT_EQ(cass.TransformGridToGeodetic(x, y, 0.0, false, lat, lon, h), 0);
        EXPECT_NEAR(lat, s.lat * kDeg, kRoundTrip);
        EXPECT_NEAR(lon * std::cos(lat), s.lon * kDeg * std::cos(lat), kTenthMillimetre);
    }
}

TEST(ProjectionCassiniTest, OriginAndCopies)
{
    auto cass = Make(kBerlin);
    double x = 0, y = 0, z = 0;
    ASSERT_EQ(cass.TransformGeodeticToGrid(kBerlin.latOrigin * kDeg, kBerlin.lonOrigin * kDeg, 0, false, x, y,
                                           z, nullptr),
              0);
    EXPECT_NEAR(x, 40000.0, 1e-6);
    EXPECT_NEAR(y, 10000.0, 1e-6);

    // Each copy keeps its own zone: converting with one between two
    // conversions with another gives the same results (the routines set
    // up their shared state from the zone on every call).
    auto trinidad = Make(kTrinidad);
    std::unique_ptr<ProjectionTransformer> clone(cass.Clone());
    ASSERT_NE(clone, nullptr);
    double tx = 0, ty = 0, cx = 0, cy = 0;
    ASSERT_EQ(trinidad.TransformGeodeticToGrid(10.65 * kDeg, -61.5 * kDeg, 0, false, tx, ty, z, nullptr), 0);
    ASSERT_EQ(clone->TransformGeodeticToGrid(52.52 * kDeg, 13.405 * kDeg, 0, false, cx, cy, z, nullptr), 0);
    EXPECT_NEAR(cx, 24918.814335, 0.001);
    EXPECT_NEAR(cy, 21299.951983, 0.001);
}

// The routines' refusals are failures, not coordinates of 0.
TEST(ProjectionCassiniTest, RefusalsAreReported)
{
    double x = 1, y = 2, z = 3, lat = 4, lon = 5, h = 6;
    CassiniSoldnerProjectionTransformer fresh(Parameters(kBerlin));
    EXPECT_EQ(fresh.TransformGeodeticToGrid(52 * kDeg, 13 * kDeg, 0, false, x, y, z, nullptr), 20);
    EXPECT_EQ(fresh.TransformGridToGeodetic(40000, 10000, 0, false, lat, lon, h), 20);

    // An ellipsoid the routines do not take (inverse flattening 200).
    CassiniSystem odd = kBerlin;
    odd.inverse_flattening = 200.0;
    auto refused = Make(odd);
    EXPECT_EQ(refused.TransformGeodeticToGrid(52 * kDeg, 13 * kDeg, 0, false, x, y, z, nullptr), 30);

    // A latitude beyond the pole, a grid position beyond the valid extent.
    auto cass = Make(kBerlin);
    EXPECT_EQ(cass.TransformGeodeticToGrid(1.6, 13 * kDeg, 0, false, x, y, z, nullptr), 30);
    EXPECT_EQ(cass.TransformGridToGeodetic(40000, 1e9, 0, false, lat, lon, h), 30);
    EXPECT_EQ(
        cass.TransformGridToGeodetic(40000, std::numeric_limits<double>::infinity(), 0, false, lat, lon, h),
        30);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(lat, 4);

    // Far from the central meridian the routines warn but convert.
    ASSERT_EQ(cass.TransformGeodeticToGrid(52.0 * kDeg, 18.0 * kDeg, 0, false, x, y, z, nullptr), 0);
    EXPECT_GT(x, 300000.0);
}
