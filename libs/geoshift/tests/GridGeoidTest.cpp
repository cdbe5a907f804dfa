#include "GridTestFiles.h"

#include <basekit/Errors.h>
#include <cmath>
#include <geoshift/grids/GeoidTransformer.h>
#include <geoshift/grids/VerticalGridSet.h>
#include <memory>

using namespace Geoshift;
using namespace GridTestFiles;

namespace
{
constexpr double kDeg = 0.017453292519943295;

// N of EGM96 from PROJ, on windows of egm96_15.gtx cut by
// libs/geoshift/tools/grid_fixtures.py:
//   echo "lon lat 0 0" | cct -d 10 +proj=vgridshift +grids=egm96_15.gtx   (gives -N)
struct GeoidCase
{
    const char* grid;
    double lat, lon, n;
};
const GeoidCase kEgm96[] = {
    {"egm96_berlin", 52.5000000000, 13.4000000000, 39.5771903992},
    {"egm96_berlin", 52.4100000000, 13.2700000000, 40.0629529663},
    {"egm96_berlin", 52.6600000000, 13.6300000000, 38.8388087158},
    {"egm96_greenwich", 51.3000000000, -0.4000000000, 45.9732287598},
    {"egm96_greenwich", 51.2000000000, 0.6000000000, 45.1834506226},
    {"egm96_greenwich", 51.4500000000, 0.0000000000, 45.7681777954},
    {"egm96_utah", 40.3000000000, -110.4000000000, -16.0465320969},
    {"egm96_utah", 40.2000000000, -110.9000000000, -15.9445011902},
    {"egm96_utah", 40.5500000000, -109.9000000000, -14.9772729492},
};

TEST(GridGeoidTest, SeparationsAgreeWithProj)
{
    for (const GeoidCase& c : kEgm96)
    {
        GeoidTransformer geoid;
        ASSERT_EQ(geoid.Init(Fixture(std::string(c.grid) + ".grd").c_str(), GIM_BILINEAR), 0) << c.grid;
        bool orthometric = false;
        double lat = 0, lon = 0, h = 0;
        IntermediateValues values;
        ASSERT_EQ(geoid.Transform(c.lat * kDeg, c.lon * kDeg, 100.0, orthometric, lat, lon, h, &values), 0)
            << c.grid << " " << c.lon;
        EXPECT_TRUE(orthometric);
        EXPECT_EQ(lat, c.lat * kDeg);
        EXPECT_EQ(lon, c.lon * kDeg);
        EXPECT_NEAR(h, 100.0 - c.n, 1e-6) << c.grid << " " << c.lon;
        EXPECT_NEAR(values.geoid_separation, c.n, 1e-6);
        // Longitudes are read in the grid's 0..360 range and beyond.
        EXPECT_GE(values.geoid_lookup_lon, values.geoid_west);
        EXPECT_NEAR(std::fmod(values.geoid_lookup_lon - c.lon, 360.0), 0.0, 1e-9);
        ASSERT_EQ(geoid.InverseTransform(lat, lon, h, orthometric, lat, lon, h, nullptr), 0);
        EXPECT_NEAR(h, 100.0, 1e-9);
    }
}

TEST(GridGeoidTest, LookupLongitudesAcrossThePrimeMeridianAndInTheWest)
{
    struct Case
    {
        const char* grid;
        double lat, lon, lookup, west;
    };
    const Case cases[] = {
        {"egm96_greenwich", 51.3, -0.4, 359.6, 359.5},
        {"egm96_greenwich", 51.3, 0.6, 360.6, 359.5},
        {"egm96_utah", 40.3, -110.4, 249.6, 249.0},
    };
    for (const Case& c : cases)
    {
        GeoidTransformer geoid;
        ASSERT_EQ(geoid.Init(Fixture(std::string(c.grid) + ".grd").c_str(), GIM_BICUBIC), 0);
        double n = 0;
        IntermediateValues values;
        ASSERT_EQ(geoid.GetGeoidSeparation(c.lat * kDeg, c.lon * kDeg, n, &values), 0);
        EXPECT_NEAR(values.geoid_lookup_lon, c.lookup, 1e-9);
        EXPECT_NEAR(values.geoid_west, c.west, 1e-9);
        double west, east, south, north;
        ASSERT_EQ(geoid.GetBounds(west, east, south, north), 0);
        EXPECT_NEAR(west, c.west * kDeg, 1e-12);
        EXPECT_GT(east, west);
    }
}

TEST(GridGeoidTest, InitStatesAndFailures)
{
    GeoidTransformer geoid;
    bool orthometric = false;
    double lat, lon, h;
    EXPECT_EQ(geoid.Transform(0.9, 0.2, 50.0, orthometric, lat, lon, h, nullptr), 436);
    EXPECT_EQ(h, 50.0);
    double w = 1, e = 1, s = 1, n = 1;
    EXPECT_EQ(geoid.GetBounds(w, e, s, n), 20);
    EXPECT_EQ(w + e + s + n, 0.0);
    EXPECT_EQ(geoid.Init(nullptr, GIM_BILINEAR), 20);
    EXPECT_EQ(geoid.Transform(0.9, 0.2, 50.0, orthometric, lat, lon, h, nullptr), 20);
    EXPECT_EQ(geoid.Init("/no/such/geoid.grd", GIM_BILINEAR), 25);
    EXPECT_FALSE(geoid.IsInited());
    EXPECT_EQ(geoid.InverseTransform(0.9, 0.2, 50.0, orthometric, lat, lon, h, nullptr), 25);
    EXPECT_EQ(h, 50.0);
    g_errors->FlushErrors();

    // Outside the grid: the height passes through.
    ASSERT_EQ(geoid.Init(Fixture("egm96_berlin.grd").c_str(), GIM_BILINEAR), 0);
    EXPECT_EQ(geoid.Transform(10 * kDeg, 13.4 * kDeg, 50.0, orthometric, lat, lon, h, nullptr), 65);
    EXPECT_EQ(h, 50.0);
    StringList paths;
    geoid.GetGridFilePaths(paths);
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(paths.front(), String(Fixture("egm96_berlin.grd").c_str()));
}

TEST(GridGeoidTest, SamePathIsNotOpenedAgain)
{
    Folder folder;
    const std::string path = folder.File("geoid.grd");
    WriteText(path, 10, 50, 0.5, 0.5, 5, 5, [](double x, double y) { return x + y * y; });
    GeoidTransformer geoid;
    ASSERT_EQ(geoid.Init(path.c_str(), GIM_BILINEAR), 0);
    double bilinear = 0, quadratic = 0;
    ASSERT_EQ(geoid.GetGeoidSeparation(51.1 * kDeg, 11.1 * kDeg, bilinear, nullptr), 0);
    // The file is gone: a second Init of the same path keeps the open grid
    // and takes only the new method.
    std::filesystem::remove(path);
    ASSERT_EQ(geoid.Init(path.c_str(), GIM_QUADRATIC), 0);
    ASSERT_EQ(geoid.GetGeoidSeparation(51.1 * kDeg, 11.1 * kDeg, quadratic, nullptr), 0);
    EXPECT_NEAR(quadratic, 11.1 + 51.1 * 51.1, 0.002); // cubic through the nodes
    EXPECT_GT(std::fabs(bilinear - quadratic), 1e-3);
    // A copy has its own grid.
    std::unique_ptr<GeodeticToGeodeticTransformer> copy(geoid.Clone());
    geoid.Cleanup();
    EXPECT_EQ(geoid.GetGeoidPath(), path);
    bool orthometric = false;
    double lat, lon, h;
    ASSERT_EQ(copy->Transform(51.1 * kDeg, 11.1 * kDeg, 0.0, orthometric, lat, lon, h, nullptr), 0);
    EXPECT_NEAR(h, -quadratic, 1e-9);
}

TEST(GridGeoidTest, SlovakModelHoldsAPowerOfTheSeparation)
{
    Folder folder;
    const std::string path = folder.File("Slovakian_mod.grd");
    WriteBinary(path, 17, 47, 0.5, 0.5, 4, 4, [](double, double) { return 32.0; });
    GeoidTransformer geoid;
    ASSERT_EQ(geoid.Init(path.c_str(), GIM_BILINEAR), 0);
    double n = 0;
    ASSERT_EQ(geoid.GetGeoidSeparation(48.2 * kDeg, 17.6 * kDeg, n, nullptr), 0);
    EXPECT_NEAR(n, 4.0, 1e-12);
}

TEST(GridGeoidTest, VerticalGridSetChoosesRegions)
{
    Folder folder;
    // The north-east tile of the eastern region, in millimetres.
    WriteText(folder.File("VERTASCE-NE.grd"), -78.0, 37.0, 0.5, 0.5, 24, 27,
              [](double x, double) { return 100.0 + x; });
    VerticalGridSet set;
    set.SetFolder(folder.Prefix().c_str());
    double shift = 1;
    ASSERT_EQ(set.GetShift(40.0 * kDeg, -78.0 * kDeg, shift), 0);
    EXPECT_EQ(set.GetRegion(), 0);
    EXPECT_NEAR(shift, 0.022, 1e-5);
    // Still inside the current box: no new search.
    ASSERT_EQ(set.GetShift(40.0 * kDeg, -77.99 * kDeg, shift), 0);
    EXPECT_EQ(set.GetRegion(), 0);
    EXPECT_EQ(set.GetShift(40.0 * kDeg, -60.0 * kDeg, shift), 65);
    EXPECT_EQ(shift, 0.0);
    // A region whose file is missing.
    EXPECT_EQ(set.GetShift(30.0 * kDeg, -100.0 * kDeg, shift), 20);
    EXPECT_EQ(set.GetRegion(), 6);
    EXPECT_EQ(shift, 0.0);
}
} // namespace
