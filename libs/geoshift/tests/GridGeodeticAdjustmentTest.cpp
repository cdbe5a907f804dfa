#include "GridTestFiles.h"

#include <basekit/Errors.h>
#include <cmath>
#include <geoshift/grids/CSRSToNAD27GeodeticGridAdjustmentTransformer.h>
#include <geoshift/grids/PredefinedGeodeticGridAdjustmentTransformer.h>
#include <memory>

using namespace Geoshift;
using namespace GridTestFiles;

namespace
{
constexpr double kDeg = 0.017453292519943295;
constexpr double kArcSecond = 4.84813681109536e-06;

// The general adjustment with a name of its own.
class TwoGridAdjustment : public GridFileGeodeticGridAdjustmentTransformer
{
public:
    using GridFileGeodeticGridAdjustmentTransformer::GridFileGeodeticGridAdjustmentTransformer;
    GeodeticToGeodeticTransformer* Clone() const override { return new TwoGridAdjustment(*this); }
    String GetGridName() const override { return String("two grids"); }
};

// Windows of NTv2 grids from Debian's proj-data, cut by
// libs/geoshift/tools/grid_fixtures.py, and the positions PROJ gives:
//   echo "lon lat 0 0" | cct -d 10 +proj=hgridshift +grids=<grid>.gsb
struct ShiftCase
{
    const char* grid;
    double lat, lon, projLat, projLon;
};
const ShiftCase kNtv2[] = {
    {"beta2007", 50.9000000000, 10.3000000000, 50.8987594997, 10.2987541206},
    {"beta2007", 50.8500000000, 10.2100000000, 50.8487648514, 10.2087680071},
    {"beta2007", 50.9900000000, 10.4400000000, 50.9887499543, 10.4387323232},
    {"ntf_r93", 48.8500000000, 2.3500000000, 48.8499335626, 2.3492955937},
    {"ntf_r93", 48.8000000000, 2.2000000000, 48.7999333944, 2.1992885931},
    {"ntf_r93", 48.9700000000, 2.5300000000, 48.9699339454, 2.5293031172},
    {"nzgd2k", -41.2900000000, 174.7800000000, -41.2882755158, 174.7801906137},
    {"nzgd2k", -41.3500000000, 174.6100000000, -41.3482764376, 174.6101879611},
    {"nzgd2k", -41.1500000000, 174.9000000000, -41.1482706890, 174.9001955779},
};

TEST(GridGeodeticAdjustmentTest, ShiftsAgreeWithProj)
{
    struct Form
    {
        const char* extension;
        double tolerance; // degrees
    };
    for (const ShiftCase& c : kNtv2)
        for (const Form& form : {Form{".grd", 1e-9}, Form{".txt", 2e-8}})
        {
            const std::string lat = Fixture(std::string(c.grid) + "_dlat" + form.extension);
            const std::string lon = Fixture(std::string(c.grid) + "_dlon" + form.extension);
            if (!std::filesystem::exists(lat))
                continue; // the text form exists for one grid
            TwoGridAdjustment adjustment(lat.c_str(), lon.c_str(), GIM_BILINEAR, GGU_DEGREES, GGU_DEGREES,
                                         GGU_ARC_SECONDS, GGU_ARC_SECONDS, GO_KEEP, GO_KEEP, false, false);
            ASSERT_EQ(adjustment.Init(), 0) << lat;
            bool orthometric = false;
            double outLat, outLon, outH;
            IntermediateValues values;
            ASSERT_EQ(adjustment.Transform(c.lat * kDeg, c.lon * kDeg, 123.0, orthometric, outLat, outLon,
                                           outH, &values),
                      0);
            EXPECT_NEAR(outLat / kDeg, c.projLat, form.tolerance) << c.grid << form.extension;
            EXPECT_NEAR(outLon / kDeg, c.projLon, form.tolerance) << c.grid << form.extension;
            EXPECT_EQ(outH, 123.0);
            EXPECT_EQ(values.geodetic_grid_name, String("two grids"));
            EXPECT_FALSE(values.lat_grid_error || values.lon_grid_error);
            // Back again, to within the change of the shift over its own size.
            ASSERT_EQ(
                adjustment.InverseTransform(outLat, outLon, outH, orthometric, outLat, outLon, outH, nullptr),
                0);
            EXPECT_NEAR(outLat / kDeg, c.lat, 5e-7);
            EXPECT_NEAR(outLon / kDeg, c.lon, 5e-7);
        }
}

TEST(GridGeodeticAdjustmentTest, MissingGridsAndPointsOutside)
{
    TwoGridAdjustment unopened(Fixture("ntf_r93_dlat.grd").c_str(), Fixture("ntf_r93_dlon.grd").c_str(),
                               GIM_BILINEAR, GGU_DEGREES, GGU_DEGREES, GGU_ARC_SECONDS, GGU_ARC_SECONDS,
                               GO_KEEP, GO_KEEP, false, false);
    bool orthometric = false;
    double lat, lon, h;
    EXPECT_EQ(unopened.Transform(0.85, 0.04, 1.0, orthometric, lat, lon, h, nullptr), 20);
    EXPECT_TRUE(unopened.HasLatError());
    EXPECT_TRUE(unopened.HasLonError());
    EXPECT_EQ(lat, 0.85);

    ASSERT_EQ(unopened.Init(), 0);
    EXPECT_EQ(unopened.Transform(40 * kDeg, 2.3 * kDeg, 1.0, orthometric, lat, lon, h, nullptr), 65);
    EXPECT_TRUE(unopened.HasLatError());
    EXPECT_EQ(lat, 40 * kDeg);
    EXPECT_EQ(lon, 2.3 * kDeg);
    StringList paths;
    unopened.GetGridFilePaths(paths);
    EXPECT_EQ(paths.size(), 2u);

    TwoGridAdjustment missing("/no/such/lat.grd", "/no/such/lon.grd", GIM_BILINEAR, GGU_DEGREES, GGU_DEGREES,
                              GGU_ARC_SECONDS, GGU_ARC_SECONDS, GO_KEEP, GO_KEEP, false, false);
    EXPECT_EQ(missing.Init(), 25);
    g_errors->FlushErrors();
}

TEST(GridGeodeticAdjustmentTest, PredefinedRowsSetUnitsAndSigns)
{
    Folder folder;
    // Spanish ED50 (row 0): positions and shifts in arc-seconds, both shifts
    // negated. The point 40 N, 3 W is looked up at (-10800, 144000).
    WriteBinary(folder.File("SpainED50_ETRS89_dNorth_b.grd"), -10900, 143900, 100, 100, 3, 3,
                [](double, double) { return 1.5; });
    WriteBinary(folder.File("SpainED50_ETRS89_dEast_b.grd"), -10900, 143900, 100, 100, 3, 3,
                [](double, double) { return -2.0; });
    // Portugal D73 (row 23): longitudes in 0..360, so 8 W is x = 352.
    WriteBinary(folder.File("D73_ETRS89_geo_lat.GRD"), 351, 39, 1, 1, 3, 3,
                [](double, double) { return 0.25; });
    WriteBinary(folder.File("D73_ETRS89_geo_lon.GRD"), 351, 39, 1, 1, 3, 3,
                [](double, double) { return 0.5; });

    struct Case
    {
        int row;
        double lat, lon, dLat, dLon; // degrees, arc-seconds
        const char* name;
    };
    for (const Case& c :
         {Case{0, 40, -3, -1.5, 2.0, "Spanish ED50"}, Case{23, 40, -8, -0.25, -0.5, "Portugal D73"}})
    {
        PredefinedGeodeticGridAdjustmentTransformer adjustment{PredefinedGeodeticGridFile(c.row)};
        EXPECT_EQ(adjustment.GetGridName(), String());
        ASSERT_EQ(adjustment.Init(folder.Prefix().c_str()), 0) << c.row;
        EXPECT_EQ(adjustment.GetGridName(), String(c.name));
        bool orthometric = false;
        double lat, lon, h;
        ASSERT_EQ(adjustment.Transform(c.lat * kDeg, c.lon * kDeg, 5.0, orthometric, lat, lon, h, nullptr),
                  0);
        EXPECT_NEAR(lat, c.lat * kDeg + c.dLat * kArcSecond, 1e-15) << c.row;
        EXPECT_NEAR(lon, c.lon * kDeg + c.dLon * kArcSecond, 1e-15) << c.row;
        std::unique_ptr<GeodeticToGeodeticTransformer> copy(adjustment.Clone());
        double lat2, lon2;
        ASSERT_EQ(copy->Transform(c.lat * kDeg, c.lon * kDeg, 5.0, orthometric, lat2, lon2, h, nullptr), 0);
        EXPECT_EQ(lat2, lat);
        EXPECT_EQ(lon2, lon);
    }
    PredefinedGeodeticGridAdjustmentTransformer outside{PredefinedGeodeticGridFile(29)};
    EXPECT_EQ(outside.Init(folder.Prefix().c_str()), 20);
    PredefinedGeodeticGridAdjustmentTransformer absent{PredefinedGeodeticGridFile(4)};
    EXPECT_EQ(absent.Init(folder.Prefix().c_str()), 25);
    g_errors->FlushErrors();
}

TEST(GridGeodeticAdjustmentTest, InverseGridsAreAppliedByIteration)
{
    Folder folder;
    // Row 28: shifts in degrees that the grids hold for the opposite
    // direction, and that vary over the grid.
    auto dLat = [](double x, double y) { return 1e-4 + 2e-5 * (x - 5.0) - 1e-5 * (y - 52.0); };
    auto dLon = [](double x, double y) { return -3e-4 + 1e-5 * (y - 52.0) * (x - 5.0); };
    WriteBinary(folder.File("nltrans2018_y.grd"), 3, 50, 0.5, 0.5, 9, 9, dLat);
    WriteBinary(folder.File("nltrans2018_x.grd"), 3, 50, 0.5, 0.5, 9, 9, dLon);
    PredefinedGeodeticGridAdjustmentTransformer adjustment{PGGF_NETHERLANDS_NLTRANS2018};
    ASSERT_EQ(adjustment.Init(folder.Prefix().c_str()), 0);
    bool orthometric = false;
    for (const auto& p : {std::pair{52.1, 5.3}, std::pair{51.2, 3.9}, std::pair{53.4, 6.6}})
    {
        const double lat0 = p.first * kDeg, lon0 = p.second * kDeg;
        double lat, lon, h;
        // The inverse direction is the grids' own: p + shift(p).
        ASSERT_EQ(adjustment.InverseTransform(lat0, lon0, 0.0, orthometric, lat, lon, h, nullptr), 0);
        EXPECT_NEAR(lat / kDeg, p.first + dLat(p.second, p.first), 1e-12);
        double back, backLon;
        ASSERT_EQ(adjustment.Transform(lat, lon, 0.0, orthometric, back, backLon, h, nullptr), 0);
        EXPECT_NEAR(back, lat0, 1e-14);
        EXPECT_NEAR(backLon, lon0, 1e-14);
    }
}

TEST(GridGeodeticAdjustmentTest, DatumNamesSelectRows)
{
    PredefinedGeodeticGridFile grid = PredefinedGeodeticGridFile(0);
    EXPECT_FALSE(PredefinedGeodeticGridAdjustmentTransformer::FindGridFileByDatumName(String(), grid));
    ASSERT_TRUE(
        PredefinedGeodeticGridAdjustmentTransformer::FindGridFileByDatumName(String("SEILER_BY_GRID"), grid));
    EXPECT_EQ(grid, 8);
    EXPECT_FALSE(
        PredefinedGeodeticGridAdjustmentTransformer::FindGridFileByDatumName(String("seiler_by_grid"), grid));
    const PredefinedGeodeticGridFileInfo& row =
        LookupPredefinedGeodeticGridFileInfo(PredefinedGeodeticGridFile(7));
    EXPECT_EQ(std::string(row.lat_file), "Germany_Seiler_Baden-W\xFCrttemberg_dLat.gsb");
    EXPECT_EQ(row.force_binary, 1);
    EXPECT_EQ(LookupPredefinedGeodeticGridFileInfo(PGGF_NETHERLANDS_NLTRANS2018).inverse_grids, 1);
}

TEST(GridGeodeticAdjustmentTest, CsrsUsesTorontoThenOntario)
{
    Folder folder;
    // x longitude positive west, y latitude, values arc-seconds.
    WriteBinary(folder.File("TO27CSV1_Lat.grd"), 79.0, 43.5, 0.25, 0.25, 5, 3,
                [](double, double) { return 0.1; });
    WriteBinary(folder.File("TO27CSV1_Lon.grd"), 79.0, 43.5, 0.25, 0.25, 5, 3,
                [](double, double) { return 0.2; });
    WriteBinary(folder.File("ON27CSV1_Lat.grd"), 74.0, 41.0, 1, 1, 22, 17,
                [](double, double) { return 0.5; });
    WriteText(folder.File("ON27CSV1_Lon.grd"), 74.0, 41.0, 1, 1, 22, 17, [](double, double) { return 1.0; });

    CSRSToNAD27GeodeticGridAdjustmentTransformer csrs;
    ASSERT_EQ(csrs.Init(folder.Prefix().c_str()), 0);
    struct Case
    {
        double lat, lon, dLat, dLon;
        const char* name;
    };
    for (const Case& c : {Case{43.7, -79.4, 0.1, 0.2, "CSRS to NAD27 Toronto"},
                          Case{43.7, -81.0, 0.5, 1.0, "CSRS to NAD27 Ontario"}})
    {
        bool orthometric = false;
        double lat, lon, h;
        IntermediateValues values;
        ASSERT_EQ(csrs.Transform(c.lat * kDeg, c.lon * kDeg, 77.0, orthometric, lat, lon, h, &values), 0);
        // The Ontario longitude grid is a text grid, coded in 16-bit steps.
        EXPECT_NEAR(lat, c.lat * kDeg - c.dLat * kArcSecond, 1e-9);
        EXPECT_NEAR(lon, c.lon * kDeg + c.dLon * kArcSecond, 1e-9);
        EXPECT_EQ(h, 77.0);
        EXPECT_EQ(csrs.GetGridName(), String(c.name));
        EXPECT_EQ(values.geodetic_grid_name, String(c.name));
        ASSERT_EQ(csrs.InverseTransform(c.lat * kDeg, c.lon * kDeg, 77.0, orthometric, lat, lon, h, nullptr),
                  0);
        EXPECT_NEAR(lat, c.lat * kDeg + c.dLat * kArcSecond, 1e-9);
        EXPECT_EQ(h, 77.0);
    }
    std::unique_ptr<GeodeticToGeodeticTransformer> copy(csrs.Clone());
    bool orthometric = false;
    double lat, lon, h;
    EXPECT_EQ(copy->Transform(43.7 * kDeg, -79.4 * kDeg, 0, orthometric, lat, lon, h, nullptr), 0);
    EXPECT_EQ(copy->Transform(60 * kDeg, -79.4 * kDeg, 0, orthometric, lat, lon, h, nullptr), 65);
    StringList paths;
    csrs.GetGridFilePaths(paths);
    EXPECT_EQ(paths.size(), 4u);

    std::filesystem::remove(folder.File("TO27CSV1_Lon.grd"));
    CSRSToNAD27GeodeticGridAdjustmentTransformer incomplete;
    EXPECT_EQ(incomplete.Init(folder.Prefix().c_str()), 25);
    EXPECT_EQ(incomplete.Transform(0.7, -1.4, 0, orthometric, lat, lon, h, nullptr), 20);
    g_errors->FlushErrors();
}
} // namespace
