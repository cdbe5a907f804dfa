#include "GridTestFiles.h"

#include <cmath>
#include <geoshift/grids/FinnishXYGridAdjustmentTransformer.h>
#include <gtest/gtest.h>
#include <memory>

using Geoshift::FinnishXYGridAdjustmentTransformer;
using Geoshift::IntermediateValues;

namespace
{
constexpr double kDeg = 0.017453292519943295;

// Constant corrections over the YKJ area around (3500000, 7000000).
void WriteGrids(const GridTestFiles::Folder& folder, const std::string& prefix, double dE, double dN)
{
    GridTestFiles::WriteBinary(folder.File(prefix + "_dEast.grd"), 3400000.0, 6900000.0, 10000.0, 10000.0, 21,
                               21, [=](double, double) { return dE; });
    GridTestFiles::WriteBinary(folder.File(prefix + "_dNorth.grd"), 3400000.0, 6900000.0, 10000.0, 10000.0,
                               21, 21, [=](double, double) { return dN; });
}
} // namespace

// Reference: cs2cs -f %.6f +proj=longlat +ellps=intl +to +proj=tmerc
//   +ellps=intl +lon_0=<18 + 3 zone> +x_0=<zone 1000000 + 500000> +k=1
TEST(GridFinnishYKJTest, KkjZonesAgreeWithTransverseMercatorOfPROJ)
{
    struct Row
    {
        double latitude, longitude;
        int zone;
        double easting, northing;
    };
    const Row rows[] = {
        {60.0, 27.0, 3, 3500000.000000, 6654228.396313}, {64.3, 25.5, 3, 3427391.813445, 7134331.251663},
        {68.9, 29.1, 3, 3584393.415644, 7647914.135928}, {61.2, 21.7, 3, 3215238.860005, 6799494.584491},
        {61.2, 21.7, 1, 1537638.256917, 6788142.544091}, {63.1, 26.9, 1, 1797650.184427, 7013385.555450},
    };
    for (const Row& r : rows)
    {
        double n = 0, e = 0;
        FinnishXYGridAdjustmentTransformer::KkjGeodeticToGrid(r.latitude * kDeg, r.longitude * kDeg, r.zone,
                                                              n, e);
        EXPECT_NEAR(e, r.easting, 0.001) << r.latitude << " " << r.longitude;
        EXPECT_NEAR(n, r.northing, 0.001);
        double lat = 0, lon = 0;
        FinnishXYGridAdjustmentTransformer::KkjGridToGeodetic(r.northing, r.easting, r.zone, 5, lat, lon);
        EXPECT_NEAR(lat / kDeg, r.latitude, 1e-8);
        EXPECT_NEAR(lon / kDeg, r.longitude, 1e-8);
    }
    double n = 1, e = 1;
    FinnishXYGridAdjustmentTransformer::KkjGeodeticToGrid(0.0, 24.0 * kDeg, 2, n, e);
    EXPECT_NEAR(n, 0.0, 1e-9);
    EXPECT_NEAR(e, 2500000.0, 1e-9);

    // The iteration count is held to 1 .. 5.
    double a[2], b[2];
    FinnishXYGridAdjustmentTransformer::KkjGridToGeodetic(7000000.0, 3500000.0, 3, 0, a[0], a[1]);
    FinnishXYGridAdjustmentTransformer::KkjGridToGeodetic(7000000.0, 3500000.0, 3, 1, b[0], b[1]);
    EXPECT_EQ(a[0], b[0]);
    FinnishXYGridAdjustmentTransformer::KkjGridToGeodetic(7000000.0, 3500000.0, 3, 9, a[0], a[1]);
    FinnishXYGridAdjustmentTransformer::KkjGridToGeodetic(7000000.0, 3500000.0, 3, 5, b[0], b[1]);
    EXPECT_EQ(a[0], b[0]);
}

// Reference: YKJ (3500000, 7000000) is 63.102677564196 N 27 E (cs2cs -I),
// which zone 1 puts at (1802656.369493, 7014150.942391).
TEST(GridFinnishYKJTest, CorrectionThenZoneAndBack)
{
    GridTestFiles::Folder folder;
    WriteGrids(folder, "YKJN", 0.3, -0.4);
    FinnishXYGridAdjustmentTransformer step(String(L"KKJ zone 1"), true);
    ASSERT_EQ(step.Init(folder.Prefix().c_str()), 0);
    IntermediateValues values;
    double x = 0, y = 0, z = 0;
    ASSERT_EQ(step.Transform(3500000.0 - 0.3, 7000000.0 + 0.4, 80.0, false, x, y, z, &values), 0);
    EXPECT_NEAR(x, 1802656.369493, 0.001);
    EXPECT_NEAR(y, 7014150.942391, 0.001);
    EXPECT_EQ(z, 80.0);
    EXPECT_EQ(values.xy_grid_name, String(L"Finland YKJ"));
    double back[3];
    ASSERT_EQ(step.InverseTransform(x, y, z, false, back[0], back[1], back[2], nullptr), 0);
    EXPECT_NEAR(back[0], 3500000.0 - 0.3, 0.001);
    EXPECT_NEAR(back[1], 7000000.0 + 0.4, 0.001);

    // Names ending in anything but 0, 1, 2, 4 or 5 mean YKJ itself.
    for (const wchar_t* name : {L"KKJ 3", L"KKJ 9", L"FINYKJXYGrid", L""})
    {
        FinnishXYGridAdjustmentTransformer ykj(String(name), true);
        ASSERT_EQ(ykj.Init(folder.Prefix().c_str()), 0);
        ASSERT_EQ(ykj.Transform(3500000.0, 7000000.0, 0.0, false, x, y, z, nullptr), 0);
        EXPECT_NEAR(x, 3500000.3, 1e-9);
        EXPECT_NEAR(y, 6999999.6, 1e-9);
        ASSERT_EQ(ykj.InverseTransform(x, y, 0.0, false, x, y, z, nullptr), 0);
        EXPECT_NEAR(x, 3500000.0, 1e-9);
    }
}

TEST(GridFinnishYKJTest, OutsideTheGridsAndWithoutThem)
{
    GridTestFiles::Folder folder;
    WriteGrids(folder, "YKJS", 0.3, -0.4);
    FinnishXYGridAdjustmentTransformer step(String(L"KKJ"), false);
    double x = 0, y = 0, z = 0;
    // Before Init: 20 both ways with both flags; the point is left as it was.
    EXPECT_EQ(step.Transform(3500000.0, 7000000.0, 0.0, false, x, y, z, nullptr), 20);
    EXPECT_TRUE(step.HasXError());
    EXPECT_EQ(step.InverseTransform(3500000.0, 7000000.0, 0.0, false, x, y, z, nullptr), 20);
    EXPECT_EQ(x, 3500000.0);
    EXPECT_EQ(y, 7000000.0);

    ASSERT_EQ(step.Init(folder.Prefix().c_str()), 0);
    StringList paths;
    step.GetGridFilePaths(paths);
    EXPECT_EQ(paths.front(), String((folder.Prefix() + "YKJS_dEast.grd").c_str()));
    EXPECT_EQ(paths.back(), String((folder.Prefix() + "YKJS_dNorth.grd").c_str()));
    EXPECT_EQ(step.Transform(3000000.0, 7000000.0, 0.0, false, x, y, z, nullptr), 65);
    EXPECT_TRUE(step.HasXError());
    EXPECT_EQ(x, 3000000.0);
    // Outside the grids the inverse has nothing to remove: a failure too.
    EXPECT_EQ(step.InverseTransform(3000000.0, 7000000.0, 0.0, false, x, y, z, nullptr), 65);
    EXPECT_EQ(x, 3000000.0);
    EXPECT_TRUE(step.HasXError());

    std::unique_ptr<Geoshift::GridToGridTransformer> clone(step.Clone());
    step.Cleanup();
    ASSERT_EQ(clone->Transform(3500000.0, 7000000.0, 0.0, false, x, y, z, nullptr), 0);
    EXPECT_NEAR(x, 3500000.3, 1e-9);
    FinnishXYGridAdjustmentTransformer north;
    EXPECT_NE(north.Init(folder.Prefix().c_str()), 0) << "the north grids are not there";
    g_errors->FlushErrors();
}
