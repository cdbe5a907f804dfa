#include "GridTestFiles.h"

#include <cmath>
#include <geoshift/grids/Nad27ToNad83DatumTransformer.h>
#include <geoshift/grids/WGS84ToNAD83DatumTransformer.h>
#include <gtest/gtest.h>
#include <memory>

using namespace Geoshift;

namespace
{
constexpr double kDeg = 0.017453292519943295;

// The committed NADCON pair (libs/geoshift/tools/nadcon_fixture.py): over
// longitude -100 .. -94 and latitude 35 .. 36 the latitude shift is
// 0.5 + 0.04 column arc-seconds (column 0 at -100, 0.25 degree apart) and the
// longitude shift -1.0 + 0.2 row arc-seconds (row 0 at 35), positive west.
// The converter keeps the folder of its first conversion, so every test here
// uses this one.
std::string NadconFolder()
{
    return std::string(ZYVANT_TEST_DATA) + "/grids/nadcon/";
}

// NAD83 from NAD27, degrees with east-positive longitude.
void ExpectedNad83(double latitude, double longitude, double& lat83, double& lon83)
{
    const double column = (longitude + 100.0) / 0.25;
    const double row = (latitude - 35.0) / 0.25;
    lat83 = latitude + (0.5 + 0.04 * column) / 3600.0;
    lon83 = longitude - (-1.0 + 0.2 * row) / 3600.0; // a positive shift moves west
}
} // namespace

TEST(GridNADTest, NadconShiftsBothWaysAndBothClasses)
{
    Nad27ToNad83DatumTransformer forward(NadconFolder().c_str());
    Nad83ToNad27DatumTransformer backward(NadconFolder().c_str());
    const double points[][2] = {{35.5, -97.3}, {35.1, -99.9}, {35.9, -94.2}, {35.25, -98.0}};
    for (const auto& p : points)
    {
        double lat83, lon83;
        ExpectedNad83(p[0], p[1], lat83, lon83);
        bool orthometric = false;
        double lat = 0, lon = 0, h = 0;
        ASSERT_EQ(forward.Transform(p[0] * kDeg, p[1] * kDeg, 12.5, orthometric, lat, lon, h, nullptr), 0);
        EXPECT_NEAR(lat / kDeg, lat83, 1e-9) << p[0] << " " << p[1];
        EXPECT_NEAR(lon / kDeg, lon83, 1e-9);
        EXPECT_EQ(h, 12.5);
        double lat27 = 0, lon27 = 0;
        ASSERT_EQ(forward.InverseTransform(lat, lon, h, orthometric, lat27, lon27, h, nullptr), 0);
        EXPECT_NEAR(lat27 / kDeg, p[0], 1e-8);
        EXPECT_NEAR(lon27 / kDeg, p[1], 1e-8);

        // The other class runs the same conversions the other way round.
        double a = 0, b = 0;
        ASSERT_EQ(backward.InverseTransform(p[0] * kDeg, p[1] * kDeg, 0.0, orthometric, a, b, h, nullptr), 0);
        EXPECT_EQ(a, lat);
        EXPECT_EQ(b, lon);
        ASSERT_EQ(backward.Transform(lat, lon, 0.0, orthometric, a, b, h, nullptr), 0);
        EXPECT_EQ(a, lat27);
        EXPECT_EQ(b, lon27);
    }
}

TEST(GridNADTest, PointsOutsideTheGridsPassUnchangedAndAreReported)
{
    Nad27ToNad83DatumTransformer forward(NadconFolder().c_str());
    Nad83ToNad27DatumTransformer backward(NadconFolder().c_str());
    // East and north of the grid, the prime meridian (360 degrees west) and
    // the grid's own border.
    const double points[][2] = {{35.5, -90.0}, {40.0, -97.0}, {35.5, 0.0}, {35.0, -97.0}, {35.5, 10.0}};
    for (const auto& p : points)
    {
        bool orthometric = false;
        double lat = 0, lon = 0, h = 0;
        EXPECT_EQ(forward.Transform(p[0] * kDeg, p[1] * kDeg, 3.0, orthometric, lat, lon, h, nullptr), 65);
        EXPECT_EQ(lat, p[0] * kDeg);
        EXPECT_EQ(lon, p[1] * kDeg);
        EXPECT_EQ(h, 3.0);
        EXPECT_EQ(backward.Transform(p[0] * kDeg, p[1] * kDeg, 3.0, orthometric, lat, lon, h, nullptr), 65);
        EXPECT_EQ(lon, p[1] * kDeg);
    }
    bool orthometric = false;
    double lat, lon, h;
    EXPECT_EQ(forward.Transform(NAN, -97.0 * kDeg, 0.0, orthometric, lat, lon, h, nullptr), 30);
    g_errors->FlushErrors();

    std::unique_ptr<GeodeticToGeodeticTransformer> clone(backward.Clone());
    EXPECT_EQ(static_cast<Nad83ToNad27DatumTransformer*>(clone.get())->GetFolder(), NadconFolder());
    EXPECT_EQ(clone->GetTransformationStep(), ETS_DATUM_SHIFT);
}

TEST(GridNADTest, VerticalShiftFromTheRegionalGrid)
{
    GridTestFiles::Folder folder;
    // Region 0 ("E", north-east): 250 mm plus 10 mm a degree of longitude.
    GridTestFiles::WriteBinary(folder.File("VERTASCE-NE.grd"), -78.0, 37.0, 0.5, 0.5, 23, 27,
                               [](double x, double) { return 250.0 + 10.0 * (x + 78.0); });
    WGS84ToNAD83DatumTransformer step;
    bool orthometric = false;
    double lat = 0, lon = 0, h = 0;
    // Disabled: everything passes.
    EXPECT_EQ(step.Transform(40.0 * kDeg, -75.0 * kDeg, 100.0, orthometric, lat, lon, h, nullptr), 0);
    EXPECT_EQ(h, 100.0);
    ASSERT_EQ(step.Init(true, folder.Prefix().c_str()), 0);
    EXPECT_TRUE(step.IsEnabled());

    ASSERT_EQ(step.Transform(40.0 * kDeg, -75.0 * kDeg, 100.0, orthometric, lat, lon, h, nullptr), 0);
    EXPECT_EQ(lat, 40.0 * kDeg);
    EXPECT_EQ(lon, -75.0 * kDeg);
    EXPECT_NEAR(h, 100.0 - 0.28, 1e-6);
    ASSERT_EQ(step.InverseTransform(40.0 * kDeg, -75.0 * kDeg, h, orthometric, lat, lon, h, nullptr), 0);
    EXPECT_NEAR(h, 100.0, 1e-6);

    // A clone shares the grids; the source stays usable after it is gone.
    std::unique_ptr<GeodeticToGeodeticTransformer> clone(step.Clone());
    ASSERT_EQ(clone->Transform(40.0 * kDeg, -74.0 * kDeg, 0.0, orthometric, lat, lon, h, nullptr), 0);
    EXPECT_NEAR(h, -0.29, 1e-6);
    clone.reset();
    ASSERT_EQ(step.Transform(40.0 * kDeg, -75.0 * kDeg, 0.0, orthometric, lat, lon, h, nullptr), 0);
    EXPECT_NEAR(h, -0.28, 1e-6);

    // No region holds the point; a region without its file.
    EXPECT_EQ(step.Transform(10.0 * kDeg, -75.0 * kDeg, 5.0, orthometric, lat, lon, h, nullptr), 65);
    EXPECT_EQ(h, 5.0);
    EXPECT_EQ(step.Transform(40.0 * kDeg, -100.0 * kDeg, 5.0, orthometric, lat, lon, h, nullptr), 20);
    EXPECT_EQ(h, 5.0);
    EXPECT_EQ(lon, -100.0 * kDeg);
    g_errors->FlushErrors();

    // Switched off again: the grid set is kept but not used.
    ASSERT_EQ(step.Init(false, nullptr), 0);
    EXPECT_EQ(step.Transform(40.0 * kDeg, -75.0 * kDeg, 5.0, orthometric, lat, lon, h, nullptr), 0);
    EXPECT_EQ(h, 5.0);
}
