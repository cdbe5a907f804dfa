#include <basekit/Errors.h>
#include <cmath>
#include <geoshift/ProjectionParameters.h>
#include <geoshift/projections/AlbersEqualAreaConicProjectionTransformer.h>
#include <gtest/gtest.h>
#include <limits>
#include <memory>

using namespace Geoshift;

namespace
{
constexpr double kDeg = 0.017453292519943295;
constexpr double kMillimetre = 0.001 / 6378137.0;
constexpr double kTenthMillimetre = 0.0001 / 6378137.0;

struct AlbersSystem
{
    const char* name;
    double a, inverse_flattening;
    double parallel1, parallel2, latOrigin, lonOrigin, fe, fn; // degrees, m
};

AlbersEqualAreaConicProjectionTransformer Make(const AlbersSystem& s, bool init = true)
{
    ProjectionParameters p;
    p.m_dA = s.a;
    p.m_dF = 1.0 / s.inverse_flattening;
    p.m_ProjInt = Projections::Albers;
    p.m_dCentralOrNorthLatitude = s.parallel1;
    p.m_dSkewOrSouthLatitude = s.parallel2;
    p.m_dScaleOrRefLatitude = s.latOrigin;
    p.m_dCentralMeridian = s.lonOrigin;
    p.m_dFalseEastings = s.fe;
    p.m_dFalseNorthings = s.fn;
    AlbersEqualAreaConicProjectionTransformer albers(p);
    if (init)
        albers.Init();
    return albers;
}

const AlbersSystem kConus = {"CONUS Albers", 6378137.0, 298.257222101, 29.5, 45.5, 23.0, -96.0, 0.0, 0.0};
const AlbersSystem kAustralia = {
    "Australian Albers", 6378137.0, 298.257222101, -18.0, -36.0, 0.0, 132.0, 0.0, 0.0};
const AlbersSystem kEurope = {
    "International 1924", 6378388.0, 297.0, 60.0, 50.0, 55.0, 10.0, 500000.0, 300000.0};

struct Sample
{
    const AlbersSystem* system;
    double lat, lon; // degrees
    double e, n;     // m
};

// Reference values from PROJ 9 (Debian proj-bin), for example
//   echo "-105 40" | proj -f %.6f +proj=aea +lat_1=29.5 +lat_2=45.5 +lat_0=23
//        +lon_0=-96 +x_0=0 +y_0=0 +ellps=GRS80
// and likewise +lat_0=0 +lon_0=132 +lat_1=-18 +lat_2=-36 +ellps=GRS80 and
// +lat_1=60 +lat_2=50 +lat_0=55 +lon_0=10 +x_0=500000 +y_0=300000 +ellps=intl.
const Sample kSamples[] = {
    {&kConus, 40.0, -105.0, -760465.745425, 1923013.979751},
    {&kConus, 25.8, -80.2, 1592562.790433, 438476.499662},
    {&kConus, 47.6, -122.3, -1965840.775865, 3007788.156320},
    {&kConus, 44.0, -70.0, 2051976.747633, 2616782.417803},
    {&kAustralia, -33.9, 151.2, 1759614.416025, -3832061.664777},
    {&kAustralia, -12.46, 130.84, -128368.219385, -1314806.198612},
    {&kAustralia, -42.9, 147.3, 1285927.168405, -4765986.349165},
    {&kEurope, 58.0, 15.0, 794654.276483, 645719.466099},
    {&kEurope, 52.0, 5.0, 157658.264222, -22783.376154},
};
} // namespace

TEST(ProjectionAlbersTest, AgreesWithReferenceBothWays)
{
    for (const Sample& s : kSamples)
    {
        SCOPED_TRACE(testing::Message() << s.system->name << " " << s.lat << " " << s.lon);
        auto albers = Make(*s.system);
        double x = 0, y = 0, z = 0;
        ASSERT_EQ(albers.TransformGeodeticToGrid(s.lat * kDeg, s.lon * kDeg, 12.5, false, x, y, z, nullptr),
                  0);
        EXPECT_NEAR(x, s.e, 0.001);
        EXPECT_NEAR(y, s.n, 0.001);
        EXPECT_EQ(z, 12.5);

        double lat = 0, lon = 0, h = 0;
        ASSERT_EQ(albers.TransformGridToGeodetic(s.e, s.n, 7.0, false, lat, lon, h), 0);
        EXPECT_NEAR(lat, s.lat * kDeg, kMillimetre);
        EXPECT_NEAR(lon * std::cos(lat), s.lon * kDeg * std::cos(lat), kMillimetre);
        EXPECT_EQ(h, 7.0);

        ASSERT_EQ(albers.TransformGridToGeodetic(x, y, 0.0, false, lat, lon, h), 0);
        EXPECT_NEAR(lat, s.lat * kDeg, kTenthMillimetre);
        EXPECT_NEAR(lon * std::cos(lat), s.lon * kDeg * std::cos(lat), kTenthMillimetre);
    }
}

TEST(ProjectionAlbersTest, OriginAndStandardParallels)
{
    auto albers = Make(kEurope);
    double x = 0, y = 0, z = 0, scale = 0;
    ASSERT_EQ(albers.TransformGeodeticToGrid(55.0 * kDeg, 10.0 * kDeg, 0, false, x, y, z, &scale), 0);
    EXPECT_NEAR(x, 500000.0, 1e-6);
    EXPECT_NEAR(y, 300000.0, 1e-6);
    double lat = 0, lon = 0, h = 0;
    ASSERT_EQ(albers.TransformGridToGeodetic(500000.0, 300000.0, 0, false, lat, lon, h), 0);
    EXPECT_NEAR(lat, 55.0 * kDeg, 1e-13);
    EXPECT_NEAR(lon, 10.0 * kDeg, 1e-13);

    for (double parallel : {60.0, 50.0})
    {
        ASSERT_EQ(albers.TransformGeodeticToGrid(parallel * kDeg, 3.0 * kDeg, 0, false, x, y, z, &scale), 0);
        EXPECT_NEAR(scale, 1.0, 1e-12);
    }

    std::unique_ptr<ProjectionTransformer> clone(albers.Clone());
    ASSERT_NE(clone, nullptr);
    double cx = 0, cy = 0;
    ASSERT_EQ(clone->TransformGeodeticToGrid(50.0 * kDeg, 3.0 * kDeg, 0, false, cx, cy, z, nullptr), 0);
    EXPECT_EQ(cx, x);
    EXPECT_EQ(cy, y);
}

TEST(ProjectionAlbersTest, RefusesWhatItCannotCompute)
{
    // Equal parallels leave the cone constant 0/0 and parallels symmetric
    // about the equator make it 0: both would divide by zero.
    AlbersSystem equal = kConus;
    equal.parallel2 = equal.parallel1;
    AlbersSystem symmetric = kConus;
    symmetric.parallel2 = -symmetric.parallel1;
    double x = 1, y = 2, z = 3, lat = 4, lon = 5, h = 6;
    for (const AlbersSystem* s : {&equal, &symmetric})
    {
        SCOPED_TRACE(s->parallel2);
        auto albers = Make(*s);
        EXPECT_EQ(albers.TransformGeodeticToGrid(40 * kDeg, -100 * kDeg, 0, false, x, y, z, nullptr), 30);
        EXPECT_EQ(albers.TransformGridToGeodetic(1000.0, 2000.0, 0, false, lat, lon, h), 30);
    }
    auto fresh = Make(kConus, false);
    EXPECT_EQ(fresh.TransformGeodeticToGrid(40 * kDeg, -100 * kDeg, 0, false, x, y, z, nullptr), 20);

    // A grid position beyond the cone's reach has no latitude, and values
    // that are not numbers are refused; nothing is written.
    auto albers = Make(kConus);
    EXPECT_EQ(albers.TransformGridToGeodetic(0.0, 3.0e7, 0, false, lat, lon, h), 30);
    EXPECT_EQ(albers.TransformGeodeticToGrid(std::numeric_limits<double>::quiet_NaN(), 0, 0, false, x, y, z,
                                             nullptr),
              30);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(lat, 4);
}
