#include <basekit/Errors.h>
#include <cmath>
#include <geoshift/ProjectionParameters.h>
#include <geoshift/projections/KrovakObliqueConicProjectionTransformer.h>
#include <gtest/gtest.h>
#include <limits>
#include <memory>

using namespace Geoshift;

namespace
{
constexpr double kDeg = 0.017453292519943295;
constexpr double kMillimetre = 0.001 / 6378137.0;
constexpr double kTenthMillimetre = 0.0001 / 6378137.0;

// S-JTSK on Bessel 1841, meridians from Greenwich.
ProjectionParameters SJTSK(double fe = 0.0, double fn = 0.0)
{
    ProjectionParameters p;
    p.m_dA = 6377397.155;
    p.m_dF = 1.0 / 299.1528128;
    p.m_ProjInt = Projections::Krovak_Oblique_Conic_Conformal;
    p.m_latOrigin = 49.5;
    p.m_lonOrigin = 24.8333333333333;
    p.m_dSkewOrSouthLatitude = 30.2881397527778;
    p.m_dCentralOrNorthLatitude = 78.5;
    p.m_projection_scale = 0.9999;
    p.m_dFalseEastings = fe;
    p.m_dFalseNorthings = fn;
    return p;
}

KrovakObliqueConicProjectionTransformer Make(const char* name, double fe = 0.0, double fn = 0.0)
{
    KrovakObliqueConicProjectionTransformer krovak(SJTSK(fe, fn), name);
    EXPECT_TRUE(krovak.Init());
    return krovak;
}

struct Sample
{
    double lat, lon; // degrees
    double e, n;     // east-north orientation (-Y, -X), m
};

// Reference values from PROJ 9 (Debian proj-bin), which gives the east-north
// orientation:
//   echo "14.42 50.08" | proj -f %.6f +proj=krovak +lat_0=49.5
//        +lon_0=24.8333333333333 +alpha=30.2881397527778 +k=0.9999 +ellps=bessel
const Sample kSamples[] = {
    {50.08, 14.42, -743101.013895, -1043898.660356},
    {48.15, 17.1, -574341.827532, -1280152.023098},
    {48.72, 21.25, -263518.123647, -1239634.217677},
};
} // namespace

TEST(ProjectionKrovakTest, AgreesWithReferenceInBothOrientations)
{
    for (const char* name :
         {"CZECH/Krovak-JTSK (East North)", "S-JTSK (Krovak)", static_cast<const char*>(nullptr)})
    {
        auto krovak = Make(name);
        const double sign = krovak.IsEastNorth() ? 1.0 : -1.0;
        for (const Sample& s : kSamples)
        {
            SCOPED_TRACE(testing::Message() << (name ? name : "(null)") << " " << s.lat << " " << s.lon);
            double x = 0, y = 0, z = 0, scale = 0;
            ASSERT_EQ(
                krovak.TransformGeodeticToGrid(s.lat * kDeg, s.lon * kDeg, 12.5, false, x, y, z, &scale), 0);
            EXPECT_NEAR(x, sign * s.e, 0.001);
            EXPECT_NEAR(y, sign * s.n, 0.001);
            EXPECT_EQ(z, 12.5);
            EXPECT_EQ(scale, 1.0);

            double lat = 0, lon = 0, h = 0;
            ASSERT_EQ(krovak.TransformGridToGeodetic(sign * s.e, sign * s.n, 7.0, false, lat, lon, h), 0);
            EXPECT_NEAR(lat, s.lat * kDeg, kMillimetre);
            EXPECT_NEAR(lon * std::cos(lat), s.lon * kDeg * std::cos(lat), kMillimetre);
            EXPECT_EQ(h, 7.0);

            ASSERT_EQ(krovak.TransformGridToGeodetic(x, y, 0.0, false, lat, lon, h), 0);
            EXPECT_NEAR(lat, s.lat * kDeg, kTenthMillimetre);
            EXPECT_NEAR(lon * std::cos(lat), s.lon * kDeg * std::cos(lat), kTenthMillimetre);
        }
    }
}

TEST(ProjectionKrovakTest, OrientationFromTheName)
{
    const struct
    {
        const char* name;
        bool eastNorth;
    } cases[] = {
        {"CZECH/Krovak East North", true}, {"krovak NORTH-east", true}, {"S-JTSK / Krovak EastNorth", true},
        {"S-JTSK / Krovak North", false},  {"Krovak East", false},      {nullptr, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Make(c.name).IsEastNorth(), c.eastNorth) << (c.name ? c.name : "(null)");
}

TEST(ProjectionKrovakTest, FalseValuesFollowTheKrovakAxes)
{
    // The false northing is added to Y, which the step returns as the
    // easting; the false easting to X, returned as the northing.
    auto plain = Make(nullptr);
    auto shifted = Make(nullptr, 1000.0, 2000.0);
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0, z = 0;
    ASSERT_EQ(plain.TransformGeodeticToGrid(50.08 * kDeg, 14.42 * kDeg, 0, false, x0, y0, z, nullptr), 0);
    ASSERT_EQ(shifted.TransformGeodeticToGrid(50.08 * kDeg, 14.42 * kDeg, 0, false, x1, y1, z, nullptr), 0);
    EXPECT_NEAR(x1 - x0, 2000.0, 1e-6);
    EXPECT_NEAR(y1 - y0, 1000.0, 1e-6);
    double lat = 0, lon = 0, h = 0;
    ASSERT_EQ(shifted.TransformGridToGeodetic(x1, y1, 0, false, lat, lon, h), 0);
    EXPECT_NEAR(lat, 50.08 * kDeg, kTenthMillimetre);

    std::unique_ptr<ProjectionTransformer> clone(shifted.Clone());
    ASSERT_NE(clone, nullptr);
    double cx = 0, cy = 0;
    ASSERT_EQ(clone->TransformGeodeticToGrid(50.08 * kDeg, 14.42 * kDeg, 0, false, cx, cy, z, nullptr), 0);
    EXPECT_EQ(cx, x1);
    EXPECT_EQ(cy, y1);
}

TEST(ProjectionKrovakTest, RefusesWhatItCannotCompute)
{
    KrovakObliqueConicProjectionTransformer fresh(SJTSK(), nullptr);
    double x = 1, y = 2, z = 3, lat = 4, lon = 5, h = 6;
    EXPECT_EQ(fresh.TransformGeodeticToGrid(50 * kDeg, 14 * kDeg, 0, false, x, y, z, nullptr), 20);
    EXPECT_EQ(fresh.TransformGridToGeodetic(743101.0, 1043898.0, 0, false, lat, lon, h), 20);

    ProjectionParameters sphere = SJTSK();
    sphere.m_dF = 0.0;
    KrovakObliqueConicProjectionTransformer round(sphere, nullptr);
    EXPECT_FALSE(round.Init());
    EXPECT_EQ(round.TransformGeodeticToGrid(50 * kDeg, 14 * kDeg, 0, false, x, y, z, nullptr), 20);

    auto krovak = Make(nullptr);
    EXPECT_EQ(krovak.TransformGeodeticToGrid(std::numeric_limits<double>::infinity(), 14 * kDeg, 0, false, x,
                                             y, z, nullptr),
              30);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(lat, 4);
}
