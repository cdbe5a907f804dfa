#include "GridFixedRecordFiles.h"
#include "GridTestFiles.h"

#include <cmath>
#include <cstring>
#include <geoshift/ProjectionParameters.h>
#include <geoshift/grids/COGCTGR3DF97A.h>
#include <geoshift/grids/GR3DF97ADatumTransformer.h>
#include <gtest/gtest.h>
#include <memory>

using namespace GridFixedRecordFiles;
using Geoshift::GR3DF97ADatumTransformer;

namespace
{
constexpr double kDeg = 0.017453292519943295;
constexpr double kGRS80A = 6378137.0;
constexpr double kGRS80F = 0.003352810681182319;

std::string FixtureFolder()
{
    return std::string(ZYVANT_TEST_DATA) + "/grids/gr3df97a/";
}

ProjectionParameters NTF()
{
    ProjectionParameters p;
    std::strcpy(p.m_szDatumName, "NTF GR3DF97A");
    std::strcpy(p.m_szEllipsoidName, "Clarke 1880 IGN");
    p.m_dA = 6378249.2;
    p.m_dF = 1.0 / 293.4660212936269;
    return p;
}

// A grid over 0.8 .. 0.9 rad latitude and 0.0 .. 0.1 rad longitude with 11 x 11
// nodes, whose translations tell the node: tX = -168000 - row, tY = -60000 +
// column, tZ = 320000.
GR3DF97AGrid NodeGrid()
{
    GR3DF97AGrid g;
    g.south = 0.8;
    g.north = 0.9;
    g.west = 0.0;
    g.east = 0.1;
    g.rows = 11;
    g.columns = 11;
    g.value = [](int r, int c, int32_t t[3])
    {
        t[0] = -168000 - r;
        t[1] = -60000 + c;
        t[2] = 320000;
    };
    return g;
}
} // namespace

// Reference: the fixture's translations and these rows come from
// libs/geoshift/tools/gr3df97a_fixture.py: RGF93 (height 0) to NTF by
//   cct -I -d 10 +proj=hgridshift +grids=ntf_r93.gsb
// The fixture was derived at height 0 on both ellipsoids, so only latitude and
// longitude are compared.
TEST(GridNTFTest, AgreesWithTheNTFShiftGridOfPROJ)
{
    struct Row
    {
        double latitude, longitude, ntfLatitude, ntfLongitude; // degrees
    };
    const Row rows[] = {
        {48.850000, 2.350000, 48.8500664380, 2.3507043730},
        {48.610000, 2.123000, 48.6100663357, 2.1237125029},
        {49.020000, 2.550000, 49.0200658841, 2.5506962276},
        {48.700000, 2.200000, 48.7000665388, 2.2007106761},
    };
    GR3DF97ADatumTransformer step(NTF());
    ASSERT_TRUE(step.Init(FixtureFolder().c_str()));
    EXPECT_EQ(step.GetGridPath(), FixtureFolder() + "gr3df97a.bin");
    for (const Row& r : rows)
    {
        bool orthometric = false;
        double lat = 0, lon = 0, h = 0;
        ASSERT_EQ(
            step.Transform(r.latitude * kDeg, r.longitude * kDeg, 0.0, orthometric, lat, lon, h, nullptr), 0);
        EXPECT_NEAR(lat / kDeg, r.ntfLatitude, 2e-8) << r.latitude; // 2 mm
        EXPECT_NEAR(lon / kDeg, r.ntfLongitude, 3e-8) << r.longitude;

        double backLat = 0, backLon = 0, backH = 0;
        ASSERT_EQ(step.InverseTransform(lat, lon, h, orthometric, backLat, backLon, backH, nullptr), 0);
        EXPECT_NEAR(backLat / kDeg, r.latitude, 2e-8);
        EXPECT_NEAR(backLon / kDeg, r.longitude, 3e-8);
        EXPECT_NEAR(backH, 0.0, 0.005);
    }
}

TEST(GridNTFTest, OrthometricHeightsPassUnchanged)
{
    GR3DF97ADatumTransformer step(NTF());
    ASSERT_TRUE(step.Init(FixtureFolder().c_str()));
    bool orthometric = true;
    double lat = 0, lon = 0, h = 0;
    ASSERT_EQ(step.Transform(48.8 * kDeg, 2.3 * kDeg, 123.4, orthometric, lat, lon, h, nullptr), 0);
    EXPECT_EQ(h, 123.4);
    ASSERT_EQ(step.InverseTransform(lat, lon, 123.4, orthometric, lat, lon, h, nullptr), 0);
    EXPECT_EQ(h, 123.4);
    EXPECT_TRUE(orthometric);
}

TEST(GridNTFTest, OutsideTheGridOnlyTheEllipsoidChangesAndTheStepFails)
{
    GR3DF97ADatumTransformer step(NTF());
    ASSERT_TRUE(step.Init(FixtureFolder().c_str()));
    bool orthometric = false;
    double lat = 0, lon = 0, h = 0;
    EXPECT_EQ(step.Transform(45.0 * kDeg, 2.3 * kDeg, 0.0, orthometric, lat, lon, h, nullptr), 65);
    // The same geocentric point on the other ellipsoid.
    double X, Y, Z, X2, Y2, Z2;
    COGCTGR3DF97A::LGHtoXYZ(45.0 * kDeg, 2.3 * kDeg, 0.0, &X, &Y, &Z, kGRS80A, kGRS80F);
    COGCTGR3DF97A::LGHtoXYZ(lat, lon, h, &X2, &Y2, &Z2, 6378249.2, 1.0 / 293.4660212936269);
    EXPECT_NEAR(X2, X, 1e-3); // the geodetic conversion converges to 0.1 mm
    EXPECT_NEAR(Y2, Y, 1e-3);
    EXPECT_NEAR(Z2, Z, 1e-3);
    EXPECT_EQ(step.InverseTransform(lat, lon, h, orthometric, lat, lon, h, nullptr), 65);
    EXPECT_EQ(step.Transform(NAN, 0.0, 0.0, orthometric, lat, lon, h, nullptr), 30);
}

TEST(GridNTFTest, WithoutItsGridTheStepAnswers5AndWritesNothing)
{
    GR3DF97ADatumTransformer step;
    bool orthometric = false;
    double lat = 7, lon = 8, h = 9;
    EXPECT_EQ(step.Transform(0.85, 0.04, 0.0, orthometric, lat, lon, h, nullptr), 5);
    EXPECT_EQ(step.InverseTransform(0.85, 0.04, 0.0, orthometric, lat, lon, h, nullptr), 5);
    EXPECT_EQ(lat, 7);
    EXPECT_EQ(lon, 8);
    EXPECT_EQ(h, 9);
    EXPECT_FALSE(step.Init("/nonexistent-folder/"));
    EXPECT_EQ(step.GetGridPath(), "/nonexistent-folder/gr3df97a.bin");
    EXPECT_EQ(step.Transform(0.85, 0.04, 0.0, orthometric, lat, lon, h, nullptr), 5);
}

TEST(GridNTFTest, ClonesAndCopiesOpenTheirOwnGrid)
{
    auto source = std::make_unique<GR3DF97ADatumTransformer>(NTF());
    ASSERT_TRUE(source->Init(FixtureFolder().c_str()));
    std::unique_ptr<Geoshift::GeodeticToGeodeticTransformer> clone(source->Clone());
    GR3DF97ADatumTransformer assigned;
    assigned = *source;
    bool orthometric = false;
    double expected[3], got[3];
    ASSERT_EQ(source->Transform(48.85 * kDeg, 2.35 * kDeg, 0.0, orthometric, expected[0], expected[1],
                                expected[2], nullptr),
              0);
    source.reset();
    for (Geoshift::GeodeticToGeodeticTransformer* step :
         std::initializer_list<Geoshift::GeodeticToGeodeticTransformer*>{clone.get(), &assigned})
    {
        ASSERT_EQ(
            step->Transform(48.85 * kDeg, 2.35 * kDeg, 0.0, orthometric, got[0], got[1], got[2], nullptr), 0);
        EXPECT_EQ(got[0], expected[0]);
        EXPECT_EQ(got[1], expected[1]);
        EXPECT_EQ(got[2], expected[2]);
    }
}

TEST(GridNTFTest, TranslationAtNodesLimitsAndTheEquator)
{
    GridTestFiles::Folder folder;
    const std::string path = folder.File("gr3df97a.bin");
    WriteGR3DF97A(path, NodeGrid());
    COGCTGR3DF97A grid;
    ASSERT_TRUE(grid.Initialize(path.c_str()));
    EXPECT_EQ(grid.GetHeaderGridFile()->latitudeNodes, 11);

    // On the node of row 3 (latitude 0.87) and column 4 (longitude 0.04).
    double X, Y, Z, outX, outY, outZ;
    COGCTGR3DF97A::LGHtoXYZ(0.87, 0.04, 0.0, &X, &Y, &Z, kGRS80A, kGRS80F);
    ASSERT_TRUE(grid.XYZRGF93toXYZNTF(X, Y, Z, &outX, &outY, &outZ));
    EXPECT_NEAR(X - outX, -168.003, 1e-6);
    EXPECT_NEAR(Y - outY, -59.996, 1e-6);
    EXPECT_NEAR(Z - outZ, 320.0, 1e-6);
    // Halfway between rows 3 and 4 the translation is their mean.
    COGCTGR3DF97A::LGHtoXYZ(0.865, 0.04, 0.0, &X, &Y, &Z, kGRS80A, kGRS80F);
    ASSERT_TRUE(grid.XYZRGF93toXYZNTF(X, Y, Z, &outX, &outY, &outZ));
    EXPECT_NEAR(X - outX, -168.0035, 1e-6);

    // The eastern and northern limits are outside, the western and southern
    // inside (nudged by 1e-10 rad, 0.6 mm, past the geocentric round trip).
    const double limits[][2] = {{0.85, 0.1}, {0.9 + 1e-10, 0.05}, {0.79, 0.05}, {0.85, -0.01}};
    for (const auto& p : limits)
    {
        COGCTGR3DF97A::LGHtoXYZ(p[0], p[1], 0.0, &X, &Y, &Z, kGRS80A, kGRS80F);
        outX = 1.0;
        EXPECT_FALSE(grid.XYZRGF93toXYZNTF(X, Y, Z, &outX, &outY, &outZ)) << p[0] << " " << p[1];
        EXPECT_EQ(outX, 1.0);
    }
    COGCTGR3DF97A::LGHtoXYZ(0.8 + 1e-10, 1e-10, 0.0, &X, &Y, &Z, kGRS80A, kGRS80F);
    EXPECT_TRUE(grid.XYZRGF93toXYZNTF(X, Y, Z, &outX, &outY, &outZ));

    double lat = 1, lon = 1, h = 1;
    COGCTGR3DF97A::XYZtoLGH(6378200.0, 0.0, 0.0004, &lat, &lon, &h, kGRS80A, kGRS80F);
    EXPECT_EQ(lat, 0.0);
    EXPECT_NEAR(h, 63.0, 1e-9);
    COGCTGR3DF97A::XYZtoLGH(NAN, 0.0, 100.0, &lat, &lon, &h, kGRS80A, kGRS80F); // ends, no hang
    COGCTGR3DF97A unopened;
    EXPECT_FALSE(unopened.XYZNTFtoXYZRGF93(X, Y, Z, &outX, &outY, &outZ));
}
