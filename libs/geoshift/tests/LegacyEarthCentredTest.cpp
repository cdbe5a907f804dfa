#include <cmath>
#include <geoshift/legacy/EarthCentred.h>
#include <gtest/gtest.h>

namespace
{
constexpr double kDeg = M_PI / 180.0;

ellipsoid grs80()
{
    ellipsoid ell{};
    initEllipsoid(&ell, 6378137.0, 1.0 / 298.257222101);
    return ell;
}
} // namespace

// Reference values from PROJ: cct -d 5 +proj=cart +ellps=GRS80
TEST(LegacyEarthCentred, AgreesWithReferenceAndRoundTrips)
{
    struct Case
    {
        double latDeg, lonDeg, h, X, Y, Z;
    };
    const Case cases[] = {
        {0.0, 0.0, 0.0, 6378137.00000, 0.00000, 0.00000},
        {47.3, 10.5, 512.25, 4261017.19926, 789732.85815, 4664823.38370},
        {49.2, -123.1, -40.0, -2280301.63585, -3497975.64605, 4805091.42449},
        {-33.9, 151.0, 400000.0, -4925384.03458, 2730184.95225, -3760343.39140},
        {89.9, 179.99, 15.0, -11169.41818, 1.94943, 6356757.56698},
    };
    const ellipsoid ell = grs80();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.latDeg << " " << c.lonDeg << " " << c.h);
        geodCoord p{};
        p.latitude = c.latDeg * kDeg;
        p.longitude = c.lonDeg * kDeg;
        p.elevation = c.h;
        ASSERT_EQ(latLongElev2XYZ_EC(ell, &p), 0);
        EXPECT_NEAR(p.easting, c.X, 1e-4);
        EXPECT_NEAR(p.northing, c.Y, 1e-4);
        EXPECT_NEAR(p.elevation, c.Z, 1e-4);
        EXPECT_EQ(p.latitude, c.latDeg * kDeg);

        p.latitude = 9.0;
        p.longitude = 9.0;
        ASSERT_EQ(XYZ_EC2latLongElev(ell, &p), 0);
        EXPECT_NEAR(p.latitude, c.latDeg * kDeg, 1e-10);
        EXPECT_NEAR(p.longitude, c.lonDeg * kDeg, 2e-12);
        EXPECT_NEAR(p.elevation, c.h, 1e-4);
        EXPECT_NEAR(p.easting, c.X, 1e-4);
    }
}

TEST(LegacyEarthCentred, SpecialDirections)
{
    const ellipsoid ell = grs80();
    geodCoord pole{};
    pole.latitude = 90.0 * kDeg;
    pole.elevation = 25.0;
    latLongElev2XYZ_EC(ell, &pole);
    EXPECT_NEAR(pole.elevation, ell.semiMinor + 25.0, 1e-8);
    EXPECT_LT(std::fabs(pole.easting), 1e-9);
    EXPECT_LT(std::fabs(pole.northing), 1e-9);

    geodCoord east{};
    east.longitude = 90.0 * kDeg;
    east.elevation = 10.0;
    latLongElev2XYZ_EC(ell, &east);
    EXPECT_LT(std::fabs(east.easting), 1e-9);
    EXPECT_NEAR(east.northing, ell.semiMajor + 10.0, 1e-8);

    geodCoord origin{};
    origin.easting = ell.semiMajor;
    XYZ_EC2latLongElev(ell, &origin);
    EXPECT_EQ(origin.latitude, 0.0);
    EXPECT_EQ(origin.longitude, 0.0);
    EXPECT_EQ(origin.elevation, 0.0);
}

TEST(LegacyEarthCentred, PolarAxisAndAntimeridianGiveFiniteValues)
{
    const ellipsoid ell = grs80();
    struct Case
    {
        double X, Y, Z, latDeg, lonDeg, h;
    };
    const Case cases[] = {
        {0.0, 0.0, 6356752.314140356 + 100.0, 90.0, 0.0, 100.0},
        {0.0, 0.0, -6356752.314140356 - 50.0, -90.0, 0.0, 50.0},
        {-6378137.0 - 20.0, 0.0, 0.0, 0.0, 180.0, 20.0},
    };
    for (const Case& c : cases)
    {
        geodCoord p{};
        p.easting = c.X;
        p.northing = c.Y;
        p.elevation = c.Z;
        ASSERT_EQ(XYZ_EC2latLongElev(ell, &p), 0);
        EXPECT_NEAR(p.latitude, c.latDeg * kDeg, 1e-12) << c.X << " " << c.Z;
        EXPECT_NEAR(p.longitude, c.lonDeg * kDeg, 2e-12);
        EXPECT_NEAR(p.elevation, c.h, 1e-4);
    }

    // Deep inside the earth the refinement is bounded and still gives
    // numbers.
    geodCoord inside{};
    inside.easting = 1000.0;
    inside.northing = 1.0;
    inside.elevation = 2000.0;
    ASSERT_EQ(XYZ_EC2latLongElev(ell, &inside), 0);
    EXPECT_TRUE(std::isfinite(inside.longitude));
}
