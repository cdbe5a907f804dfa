#include "GridFixedRecordFiles.h"
#include "GridTestFiles.h"

#include <basekit/Errors.h>
#include <cmath>
#include <cstring>
#include <fstream>
#include <geoshift/ProjectionParameters.h>
#include <geoshift/engine/KorvaneGeodetic.h>
#include <geoshift/projections/IrishNationalGridProjectionTransformer.h>
#include <geoshift/projections/ObliqueStereographicRD2000ProjectionTransformer.h>
#include <geoshift/projections/TransverseMercatorGGRS87ProjectionTransformer.h>
#include <geoshift/projections/TransverseMercatorProjectionTransformer.h>
#include <geoshift/projections/UTMProjectionTransformer.h>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>

using namespace Geoshift;

namespace
{
constexpr double kDeg = 0.017453292519943295;
constexpr unsigned kAll = 0xFFFF;
constexpr unsigned kCoordinateSystemOnly = 0x54;

std::string Fixture(const char* name)
{
    return std::string(ZYVANT_TEST_DATA) + "/wkt/" + name;
}

void SetName(char (&field)[ProjectionParameters::NAME_LENGTH + 1], const char* text)
{
    std::strncpy(field, text, ProjectionParameters::NAME_LENGTH);
    field[ProjectionParameters::NAME_LENGTH] = '\0';
}

ProjectionParameters TransverseMercator(const char* datum)
{
    ProjectionParameters p;
    SetName(p.m_szDatumName, datum);
    p.m_ProjInt = Projections::Transverse_Mercator;
    p.m_dCentralMeridian = 9;
    p.m_projection_scale = 0.9996;
    p.m_dFalseEastings = 500000;
    return p;
}

bool Has(const KorvaneGeodetic& g, unsigned bit)
{
    return (g.GetTransformers(true) & bit) != 0;
}
} // namespace

// The reference values come from PROJ:
//   cs2cs -f %.4f EPSG:4277 EPSG:27700, EPSG:4171 EPSG:2154, EPSG:4326 EPSG:32633 / EPSG:32734
TEST(KorvaneGeodeticSetUp, PrjFilesAndParametersAgreeWithPROJ)
{
    struct Row
    {
        const char* prj; // null: UTM from parameters
        double latitude, longitude, x, y;
    } rows[] = {
        {"osgb_27700_gdal.prj", 53.0, -2.5, 366448.1624, 344893.2595},
        {"osgb_27700_esri.prj", 51.5, -0.1, 531866.1304, 179660.9048},
        {"osgb_27700_gdal.prj", 57.0, -4.0, 278526.0667, 791630.5958},
        {"rgf93_2154_gdal.prj", 46.5, 3.0, 700000.0000, 6600000.0000},
        {"rgf93_2154_esri.prj", 48.85, 2.35, 652301.5648, 6861302.7259},
        {"rgf93_2154_gdal.prj", 43.3, 5.4, 894829.4091, 6247498.2043},
        {nullptr, 52.5, 13.4, 391390.7313, 5817855.2408},
        {nullptr, -33.9, 18.4, 259583.2217, 6245888.0454},
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.prj ? r.prj : "UTM");
        KorvaneGeodetic g;
        if (r.prj)
            ASSERT_EQ(0, g.InitFromPRJ(Fixture(r.prj).c_str()));
        else
        {
            ASSERT_EQ(0, g.InitFromParams(TransverseMercator("WGS84"), "UTM/WGS84/Automatic Zone Selection"));
            EXPECT_NE(nullptr, dynamic_cast<UTMProjectionTransformer*>(g.GetProjectionTransformer()));
        }
        LocalOutput out;
        ASSERT_EQ(0, g.TransformGeodeticToLocal(r.latitude * kDeg, r.longitude * kDeg, 100.0, out, kAll));
        EXPECT_NEAR(r.x, out.x, 0.001);
        EXPECT_NEAR(r.y, out.y, 0.001);
        EXPECT_DOUBLE_EQ(100.0, out.z);
        GeodeticOutput back;
        ASSERT_EQ(0, g.TransformLocalToGeodetic(out.x, out.y, out.z, false, back, kAll));
        // Forward then inverse returns to the start (1e-10 rad is 0.6 mm).
        EXPECT_NEAR(r.latitude * kDeg, back.latitude, 1e-10);
        EXPECT_NEAR(r.longitude * kDeg, back.longitude, 1e-10);
    }
}

TEST(KorvaneGeodeticSetUp, DatumProjectionAndGridStepsByTypeAndName)
{
    KorvaneGeodetic g;
    ProjectionParameters p = TransverseMercator("ETRS89");
    ASSERT_EQ(0, g.InitFromParams(p, "Plain TM"));
    EXPECT_EQ(unsigned(ETS_PROJECTION), g.GetTransformers(true));
    auto* tm = g.GetProjectionTransformer();
    EXPECT_NE(nullptr, dynamic_cast<TransverseMercatorProjectionTransformer*>(tm));
    EXPECT_EQ(nullptr, dynamic_cast<UTMProjectionTransformer*>(tm));
    EXPECT_EQ("Plain TM", g.GetCrdSysName());

    p.m_dDX = 0.001;
    ASSERT_EQ(0, g.InitFromParams(p, nullptr));
    EXPECT_TRUE(Has(g, ETS_DATUM_SHIFT));
    EXPECT_EQ("", g.GetCrdSysName());

    // Danish System 34 brings its own datum: shift values build no step.
    ProjectionParameters danish = p;
    danish.m_ProjInt = Projections::Transverse_Mercator_34;
    g.InitFromParams(danish, "DK");
    EXPECT_FALSE(Has(g, ETS_DATUM_SHIFT));

    // The predefined and national grid steps chosen by type and datum name.
    struct
    {
        int type;
        const char* datum;
        unsigned steps; // geodetic and XY grid bits expected
    } grids[] = {
        {1, "XYZ_DHDN_NRW_Grid_B", ETS_GEODETIC_GRID},
        {1, "SEILER_BY_GRID", ETS_GEODETIC_GRID},
        {1, "SEILER_XX_GRID", 0},
        {1, "SEILER_GRID", 0},
        {20, "ED50_Spain_Grid", ETS_GEODETIC_GRID},
        {1, "Austria_MGI_GIS_Grid_X", 0},
        {22, "Austria_MGI_GIS_Grid_E", ETS_GEODETIC_GRID},
        {1, "CSRSTONAD83", ETS_GEODETIC_GRID},
        {1, "Hessen_Grid", ETS_XY_GRID},
        {1, "FINYKJXYGridS_KKJ", ETS_XY_GRID},
        {0, "Belge 1972 - xyGridLb72", ETS_XY_GRID},
        {2, "ETRS89-Stero", ETS_XY_GRID},
        {2, "Amersfoort 2018", ETS_GEODETIC_GRID},
        {15, "HD72 VITEL2014", ETS_XY_GRID},
        {19, "Krovak-JTSK", ETS_XY_GRID},
        {19, "S-JTSK (Krovak)SlovakiaGrid", ETS_XY_GRID},
        {3, "ED50_Spain_Grid", 0},
        {1, "ETRS89", 0},
    };
    for (const auto& c : grids)
    {
        ProjectionParameters q = TransverseMercator(c.datum);
        q.m_ProjInt = static_cast<Projections::ProjectionType>(c.type);
        q.m_dScaleOrRefLatitude = 50;
        q.m_dCentralOrNorthLatitude = 49;
        q.m_dSkewOrSouthLatitude = 51;
        q.m_latOrigin = 49.5;
        q.m_lonOrigin = 24.8;
        g.InitFromParams(q, "grid");
        EXPECT_EQ(c.steps, g.GetTransformers(true) & (ETS_GEODETIC_GRID | ETS_XY_GRID)) << c.datum;
    }

    // No projection: 5 for type -1, 20 for a type outside the table; the
    // chain is then empty and transforms are refused.
    p.m_ProjInt = Projections::NoProjection;
    EXPECT_EQ(5, g.InitFromParams(p, "none"));
    LocalOutput out;
    EXPECT_EQ(20, g.TransformGeodeticToLocal(0.9, 0.1, 0, out, kAll));
    p.m_ProjInt = static_cast<Projections::ProjectionType>(40);
    EXPECT_EQ(20, g.InitFromParams(p, "none"));
    EXPECT_EQ(nullptr, g.GetProjectionTransformer());
    g_errors->FlushErrors();
}

TEST(KorvaneGeodeticSetUp, PrjAndLocFilesAndTheirFaults)
{
    GridTestFiles::Folder folder;
    KorvaneGeodetic g;
    EXPECT_EQ(20, g.InitFromPRJ(nullptr));
    EXPECT_EQ(25, g.InitFromPRJ(folder.File("missing.prj").c_str()));

    std::ifstream in(Fixture("osgb_27700_gdal.prj"));
    std::stringstream s;
    s << in.rdbuf();
    std::string text = s.str();
    for (size_t size : {size_t(20000), size_t(20001)})
    {
        std::string padded = text + std::string(size - text.size(), '\n');
        std::ofstream(folder.File("big.prj"), std::ios::binary) << padded;
        EXPECT_EQ(size == 20000 ? 0 : 40, g.InitFromPRJ(folder.File("big.prj").c_str())) << size;
    }

    // A WKT text without a known projection.
    EXPECT_EQ(5, g.InitFromWKT("PROJCS[\"x\",PROJECTION[\"Mollweide\"]]"));
    EXPECT_EQ(5, g.InitFromWKT("PROJCS[\"x\",PROJECTION["));
    EXPECT_EQ(5, g.InitFromWKT(nullptr));

    struct
    {
        const char* content;
        ErrorID result;
    } locs[] = {
        {"not xml at all <<<", 23},
        {"<korvane_xml/>", 40},
        {"<korvane_xml><table><record id=\"Other\"/></table></korvane_xml>", 40},
        {"<korvane_xml><table><record id=\"Transformation\"/></table></korvane_xml>", 40},
        {"<korvane_xml><table><record id=\"Transformation\"><projection-wkt name=\"n\"></projection-wkt>"
         "</record></table></korvane_xml>",
         40},
    };
    for (const auto& c : locs)
    {
        std::ofstream(folder.File("site.loc")) << c.content;
        EXPECT_EQ(c.result, g.InitFromLOC(folder.File("site.loc").c_str())) << c.content;
    }
    EXPECT_EQ(20, g.InitFromLOC(nullptr));

    std::string wkt = text;
    std::string escaped;
    for (char c : wkt)
        escaped += c == '"' ? std::string("&quot;") : std::string(1, c);
    std::ofstream(folder.File("good.loc"))
        << "<korvane_xml><table><record id=\"Transformation\"><projection-wkt name=\"Site grid\">" << escaped
        << "</projection-wkt></record></table></korvane_xml>";
    EXPECT_EQ(0, g.InitFromLOC(folder.File("good.loc").c_str()));
    EXPECT_EQ("Site grid", g.GetCrdSysName());
    EXPECT_EQ(Projections::Transverse_Mercator, g.GetProjectionParameters()->m_ProjInt);
    EXPECT_TRUE(Has(g, ETS_POINT_LOCALIZATION));
    g_errors->FlushErrors();
}

TEST(KorvaneGeodeticAdjustments, MaskDecidesWhichStepsRun)
{
    KorvaneGeodetic g;
    ASSERT_EQ(0, g.InitFromParams(TransverseMercator("ETRS89"), "TM"));
    ASSERT_EQ(0, g.SetHeightAdjustment(10.0));
    EXPECT_DOUBLE_EQ(10.0, g.GetHeightAdjustment());

    LocalOutput out;
    ASSERT_EQ(0, g.TransformGeodeticToLocal(0.9, 0.15, 50.0, out, kCoordinateSystemOnly));
    const double plain = out.z;
    EXPECT_EQ(0u, g.GetTransformers(false) & ETS_HEIGHT_ADJUSTMENT);
    ASSERT_EQ(0, g.TransformGeodeticToLocal(0.9, 0.15, 50.0, out, kAll));
    EXPECT_NE(plain, out.z);
    EXPECT_NE(0u, g.GetTransformers(false) & ETS_HEIGHT_ADJUSTMENT);
    // The grid steps alone give the same adjustment to grid coordinates.
    LocalOutput gridOnly;
    ASSERT_EQ(0, g.TransformGrid(out.x, out.y, 50.0, false, gridOnly, kAll));
    EXPECT_DOUBLE_EQ(out.z, gridOnly.z);
    EXPECT_DOUBLE_EQ(out.x, gridOnly.x);

    // Adjustments survive a new set-up and take part in the new chain.
    ASSERT_EQ(0, g.InitFromParams(TransverseMercator("ETRS89"), "TM again"));
    LocalOutput again;
    ASSERT_EQ(0, g.TransformGeodeticToLocal(0.9, 0.15, 50.0, again, kAll));
    EXPECT_DOUBLE_EQ(out.z, again.z);
    g.DeleteHeightAdjustmentTransformer();
    EXPECT_DOUBLE_EQ(0.0, g.GetHeightAdjustment());
    ASSERT_EQ(0, g.TransformGeodeticToLocal(0.9, 0.15, 50.0, again, kAll));
    EXPECT_DOUBLE_EQ(plain, again.z);

    // Tilt and scale steps come and go with their bits.
    ASSERT_EQ(0, g.SetTilt(0.001, 0.002, 0.5, 2.0));
    ASSERT_EQ(0, g.SetScaleFactor(1.0001, 500000, 0));
    EXPECT_TRUE(Has(g, ETS_TILT) && Has(g, ETS_SCALE_FACTOR));
    g.DeleteTiltTransformer();
    g.DeleteScaleFactorTransformer();
    EXPECT_FALSE(Has(g, ETS_TILT) || Has(g, ETS_SCALE_FACTOR));

    // Coordinates that are not numbers are refused, not passed on.
    EXPECT_NE(0, g.TransformGeodeticToLocal(std::nan(""), 0.1, 0.0, out, kAll));
    GeodeticOutput geo;
    EXPECT_NE(0, g.TransformLocalToGeodetic(INFINITY, 0.0, 0.0, false, geo, kAll));
    g_errors->FlushErrors();
}

TEST(KorvaneGeodeticAdjustments, GridParametersAndPointLocalization)
{
    KorvaneGeodetic g;
    std::vector<Alignitem> none;
    EXPECT_EQ(20, g.SetPointLocalization(nullptr, &none, LOCALIZATION_METHOD_WITH_SCALE, false, false));
    ASSERT_EQ(0, g.InitFromParams(TransverseMercator("ETRS89"), "TM"));

    GridParameters geodetic;
    geodetic.m_gridKind = 0;
    GridParameters grid;
    grid.m_gridKind = 1;
    ASSERT_EQ(0, g.SetGridParameters(&geodetic, true, true));
    EXPECT_TRUE(Has(g, ETS_GRID_PARAMETERS_GEODETIC));
    ASSERT_EQ(0, g.SetGridParameters(&grid, true, true));
    EXPECT_FALSE(Has(g, ETS_GRID_PARAMETERS_GEODETIC));
    EXPECT_TRUE(Has(g, ETS_GRID_PARAMETERS_GRID));
    ASSERT_EQ(0, g.SetGridParameters(&grid, true, false));
    EXPECT_TRUE(Has(g, ETS_GRID_PARAMETERS_GRID));
    EXPECT_EQ(20, g.SetGridParameters(nullptr, true, true));
    EXPECT_FALSE(Has(g, ETS_GRID_PARAMETERS_GRID) || Has(g, ETS_GRID_PARAMETERS_GEODETIC));

    EXPECT_EQ(5, g.SetPointLocalization(nullptr, nullptr, LOCALIZATION_METHOD_WITH_SCALE, false, false));
    EXPECT_TRUE(Has(g, ETS_POINT_LOCALIZATION));
    EXPECT_EQ(0, g.SetPointLocalization(nullptr, &none, LOCALIZATION_METHOD_WITH_SCALE, false, false));
    EXPECT_FALSE(Has(g, ETS_POINT_LOCALIZATION));

    // Two pairs a translation apart: the localized chain moves points by it.
    std::vector<Alignitem> items(2);
    LocalOutput a, b;
    ASSERT_EQ(0, g.TransformGeodeticToLocal(0.9, 0.15, 10, a, kAll));
    ASSERT_EQ(0, g.TransformGeodeticToLocal(0.9001, 0.1502, 12, b, kAll));
    const LocalOutput* raw[2] = {&a, &b};
    for (int i = 0; i < 2; ++i)
    {
        items[i].m_name = i == 0 ? L"A" : L"B";
        items[i].m_rawPoint = Point(raw[i]->x, raw[i]->y, raw[i]->z);
        items[i].m_localPoint = Point(raw[i]->x + 100.0, raw[i]->y - 50.0, raw[i]->z);
    }
    ASSERT_EQ(0, g.SetPointLocalization(nullptr, &items, LOCALIZATION_METHOD_WITH_SCALE, false, true));
    LocalOutput local;
    ASSERT_EQ(0, g.TransformGeodeticToLocal(0.9, 0.15, 10, local, kAll));
    EXPECT_NEAR(a.x + 100.0, local.x, 1e-6);
    EXPECT_NEAR(a.y - 50.0, local.y, 1e-6);
    g_errors->FlushErrors();
}

TEST(KorvaneGeodeticQueries, WktOutputClonesAndPaths)
{
    GridTestFiles::Folder folder;
    KorvaneGeodetic g;
    EXPECT_EQ("", g.OutputWKTString(WKT_OGC, WKT_METERS));
    EXPECT_FALSE(g.OutputWKTFile(folder.File("out.prj").c_str(), WKT_OGC, WKT_METERS));
    EXPECT_EQ(nullptr, g.GetProjectionParameters());
    double separation = 0;
    EXPECT_EQ(20, g.GetGeoidSeparation(0.9, 0.1, separation));
    EXPECT_FALSE(g.IsGeoidLoaded());

    ASSERT_EQ(0, g.InitFromPRJ(Fixture("rgf93_2154_gdal.prj").c_str()));
    std::string text = g.OutputWKTString(WKT_ESRI, WKT_METERS);
    EXPECT_EQ(0u, text.find("PROJCS[\"RGF93 v1 / Lambert-93\",GEOGCS[\"GCS_")) << text;
    ASSERT_TRUE(g.OutputWKTFile(folder.File("out.prj").c_str(), WKT_OGC, WKT_METERS));
    KorvaneGeodetic copy;
    ASSERT_EQ(0, copy.InitFromPRJ(folder.File("out.prj").c_str()));
    EXPECT_TRUE(*copy.GetProjectionParameters() == *g.GetProjectionParameters());
    EXPECT_FALSE(g.OutputWKTFile((folder.File("no such folder") + "/out.prj").c_str(), WKT_OGC, WKT_METERS));

    // An owning clone outlives the facade.
    auto* facade = new KorvaneGeodetic();
    ASSERT_EQ(0, facade->InitFromPRJ(Fixture("rgf93_2154_gdal.prj").c_str()));
    std::unique_ptr<GeoshiftService> owned(facade->CloneService(true));
    std::unique_ptr<GeoshiftService> calculation(facade->CreateLocalizationCalculationService());
    delete facade;
    double x = 0, y = 0, z = 0;
    ASSERT_EQ(0, owned->TransformGeodeticToLocal(46.5 * kDeg, 3 * kDeg, 0, x, y, z));
    EXPECT_NEAR(700000.0, x, 0.001);
    ASSERT_EQ(0, calculation->TransformGeodeticToLocal(46.5 * kDeg, 3 * kDeg, 0, x, y, z));
    EXPECT_NEAR(6600000.0, y, 0.001);

    // The RD projection lists its correction grids.
    ProjectionParameters rd;
    rd.m_ProjInt = Projections::Oblique_Stereographic_RD2000;
    g.m_grid_folder = folder.Prefix();
    g.InitFromParams(rd, "RD");
    StringList paths;
    g.GetGridFilePaths(paths);
    ASSERT_EQ(2u, paths.size());
    EXPECT_EQ(String((folder.Prefix() + "X2c.grd").c_str()), paths.front());
    EXPECT_EQ(String((folder.Prefix() + "Y2c.grd").c_str()), paths.back());
    EXPECT_FALSE(g.SetProjectionZone(3, true));
    g_errors->FlushErrors();
}

// ---- Irish National Grid

namespace
{
// Lookup grids linear in their axes, which the cubic rule reproduces exactly.
void WriteIrishGrids(const GridTestFiles::Folder& folder)
{
    using GridTestFiles::WriteBinary;
    WriteBinary(folder.File("IrelandIG_East.grd"), 348, 50, 0.5, 0.5, 17, 11,
                [](double x, double) { return 200000 + 60000 * (x - 352); });
    WriteBinary(folder.File("IrelandIG_North.grd"), 348, 50, 0.5, 0.5, 17, 11,
                [](double, double y) { return 250000 + 111000 * (y - 53); });
    WriteBinary(folder.File("IrelandIG_Lat.grd"), 0, 0, 20000, 20000, 21, 26,
                [](double, double y) { return 53 + (y - 250000) / 111000; });
    WriteBinary(folder.File("IrelandIG_Lon.grd"), 0, 0, 20000, 20000, 21, 26,
                [](double x, double) { return -8 + (x - 200000) / 60000; });
}

ProjectionParameters IrishParameters()
{
    ProjectionParameters p;
    SetName(p.m_szDatumName, "TM65_INGRID");
    p.m_ProjInt = Projections::Transverse_Mercator;
    p.m_dA = 6377340.189;
    p.m_dF = 1 / 299.3249646;
    p.m_dScaleOrRefLatitude = 53.5;
    p.m_dCentralMeridian = -8;
    p.m_projection_scale = 1.000035;
    p.m_dFalseEastings = 200000;
    p.m_dFalseNorthings = 250000;
    return p;
}
} // namespace

TEST(IrishNationalGrid, LookupGridsThroughTheFacade)
{
    GridTestFiles::Folder folder;
    WriteIrishGrids(folder);
    KorvaneGeodetic g;
    g.m_grid_folder = folder.Prefix();
    ASSERT_EQ(0, g.InitFromParams(IrishParameters(), "IRELAND/Irish Grid"));
    auto* irish = dynamic_cast<IrishNationalGridProjectionTransformer*>(g.GetProjectionTransformer());
    ASSERT_NE(nullptr, irish);
    EXPECT_EQ(String(L"Ireland National"), irish->GetGridName());

    // -8 degrees is read at x = 352.
    LocalOutput out;
    ASSERT_EQ(0, g.TransformGeodeticToLocal(53 * kDeg, -8 * kDeg, 30, out, kAll));
    EXPECT_NEAR(200000.0, out.x, 1e-6);
    EXPECT_NEAR(250000.0, out.y, 1e-6);
    EXPECT_FALSE(g.HasXYGridError());
    GeodeticOutput back;
    ASSERT_EQ(0, g.TransformLocalToGeodetic(230000, 305500, 30, false, back, kAll));
    EXPECT_NEAR(53.5 * kDeg, back.latitude, 1e-12);
    EXPECT_NEAR(-7.5 * kDeg, back.longitude, 1e-12);

    // Outside the grids: the Transverse Mercator value, flagged and failed.
    ASSERT_EQ(65, g.TransformGeodeticToLocal(56 * kDeg, -8 * kDeg, 30, out, kAll));
    EXPECT_TRUE(g.HasXYGridError());
    EXPECT_NEAR(200000.0, out.x, 1e-3);
    EXPECT_GT(out.y, 500000.0);
    EXPECT_EQ(65, g.TransformLocalToGeodetic(900000, 305500, 30, false, back, kAll));
    EXPECT_TRUE(g.HasGeodeticGridError());

    StringList paths;
    g.GetGridFilePaths(paths);
    EXPECT_EQ(4u, paths.size());
    g_errors->FlushErrors();
}

TEST(IrishNationalGrid, MissingGridsFallBackAndReportTwenty)
{
    GridTestFiles::Folder folder;
    WriteIrishGrids(folder);
    std::filesystem::remove(folder.File("IrelandIG_North.grd"));

    IrishNationalGridProjectionTransformer before(IrishParameters());
    before.Init();
    double x = 0, y = 0, z = 0;
    EXPECT_EQ(20, before.TransformGeodeticToGrid(53 * kDeg, -8 * kDeg, 0, false, x, y, z, nullptr));
    EXPECT_TRUE(before.HasXGridError() && before.HasYGridError());
    EXPECT_NEAR(200000.0, x, 1e-3);

    IrishNationalGridProjectionTransformer half(IrishParameters());
    EXPECT_NE(0, half.Init(folder.Prefix().c_str()));
    EXPECT_EQ(20, half.TransformGeodeticToGrid(53 * kDeg, -8 * kDeg, 0, false, x, y, z, nullptr));
    std::unique_ptr<ProjectionTransformer> clone(half.Clone());
    EXPECT_EQ(20, clone->TransformGeodeticToGrid(53 * kDeg, -8 * kDeg, 0, false, x, y, z, nullptr));
    EXPECT_EQ(String(L"Ireland National"), clone->GetGridName());
    g_errors->FlushErrors();
}

// ---- Greek grid with HEPOS corrections

namespace
{
ProjectionParameters GreekParameters()
{
    ProjectionParameters p;
    SetName(p.m_szDatumName, "GGRS87");
    p.m_ProjInt = Projections::Transverse_Mercator_GGRS87;
    p.m_dA = 6378137;
    p.m_dF = 1 / 298.257222101;
    p.m_dCentralMeridian = 24;
    p.m_projection_scale = 0.9996;
    p.m_dFalseEastings = 500000;
    return p;
}

void WriteHepos(const GridTestFiles::Folder& folder, const char* east, const char* north)
{
    GridTestFiles::WriteBinary(folder.File(east), 300000, 1800000, 20000, 20000, 21, 41,
                               [](double, double) { return 0.5; });
    GridTestFiles::WriteBinary(folder.File(north), 300000, 1800000, 20000, 20000, 21, 41,
                               [](double, double) { return -0.25; });
}
} // namespace

TEST(GreekGridHepos, CorrectionsBothWaysAndOutsideTheGrids)
{
    GridTestFiles::Folder folder;
    WriteHepos(folder, "GR_Creta_hepos_deast.grd", "GR_Creta_hepos_dnorth.grd");
    KorvaneGeodetic g;
    g.m_grid_folder = folder.Prefix();
    ASSERT_EQ(0, g.InitFromParams(GreekParameters(), "GREECE/Creta_Hepos_GGRS87/TM87 (2008)"));
    ASSERT_NE(nullptr,
              dynamic_cast<TransverseMercatorGGRS87ProjectionTransformer*>(g.GetProjectionTransformer()));
    StringList paths;
    g.GetGridFilePaths(paths);
    ASSERT_EQ(2u, paths.size());
    EXPECT_EQ(String(folder.File("GR_Creta_hepos_deast.grd").c_str()), paths.front());

    ProjectionParameters plainParameters = GreekParameters();
    plainParameters.m_ProjInt = Projections::Transverse_Mercator;
    TransverseMercatorProjectionTransformer plain(plainParameters);
    plain.Init();

    const double latitude = 35.3 * kDeg, longitude = 24.9 * kDeg;
    double px = 0, py = 0, pz = 0;
    ASSERT_EQ(0, plain.TransformGeodeticToGrid(latitude, longitude, 0, false, px, py, pz, nullptr));
    LocalOutput out;
    ASSERT_EQ(0, g.TransformGeodeticToLocal(latitude, longitude, 0, out, kAll));
    // The Transverse Mercator forward and inverse are different series that
    // agree to about a millimetre.
    EXPECT_NEAR(px + 0.5, out.x, 0.002);
    EXPECT_NEAR(py - 0.25, out.y, 0.002);
    EXPECT_FALSE(g.HasXYGridError());
    GeodeticOutput back;
    ASSERT_EQ(0, g.TransformLocalToGeodetic(out.x, out.y, out.z, false, back, kAll));
    EXPECT_NEAR(latitude, back.latitude, 5e-10);
    EXPECT_NEAR(longitude, back.longitude, 5e-10);

    // North of the grids: uncorrected, both flags, the inner chain's result.
    ASSERT_EQ(0, g.TransformGeodeticToLocal(45 * kDeg, longitude, 0, out, kAll));
    EXPECT_TRUE(g.HasXYGridError());
    ASSERT_EQ(0, plain.TransformGeodeticToGrid(45 * kDeg, longitude, 0, false, px, py, pz, nullptr));
    EXPECT_NEAR(px, out.x, 0.002);
    EXPECT_NEAR(py, out.y, 0.002);
    EXPECT_NE(0, g.TransformLocalToGeodetic(out.x, out.y, 0, false, back, kAll));
    g_errors->FlushErrors();
}

TEST(GreekGridHepos, RegionsAndFailedInit)
{
    GridTestFiles::Folder folder;
    TransverseMercatorGGRS87ProjectionTransformer greek(GreekParameters());
    EXPECT_EQ(25, greek.Init(folder.Prefix().c_str(), nullptr));
    StringList paths;
    greek.GetGridFilePaths(paths);
    ASSERT_EQ(1u, paths.size());
    EXPECT_EQ(String(folder.File("Greece_HEPOS_dEast.grd").c_str()), paths.front());

    // Without grids forward still answers (flagged); inverse refuses.
    double x = 0, y = 0, z = 0, lat = 0, lon = 0, h = 0;
    EXPECT_EQ(0, greek.TransformGeodeticToGrid(38 * kDeg, 23 * kDeg, 0, false, x, y, z, nullptr));
    EXPECT_TRUE(greek.HasXGridError() && greek.HasYGridError());
    EXPECT_EQ(20, greek.TransformGridToGeodetic(x, y, 0, false, lat, lon, h));

    WriteHepos(folder, "GR_Aegean_hepos_deast.grd", "GR_Aegean_hepos_dnorth.grd");
    ASSERT_EQ(0, greek.Init(folder.Prefix().c_str(), "GREECE/Aegean_Hepos_GGRS87/TM87"));
    std::unique_ptr<ProjectionTransformer> clone(greek.Clone());
    EXPECT_EQ(0, clone->TransformGeodeticToGrid(38 * kDeg, 25 * kDeg, 0, true, x, y, z, nullptr));
    EXPECT_FALSE(clone->HasXGridError());
    g_errors->FlushErrors();
}

// ---- Dutch RD

TEST(DutchRD, NeedsItsGridsAndKeepsHeightsAsAsked)
{
    GridTestFiles::Folder folder;
    ObliqueStereographicRD2000ProjectionTransformer rd2000;
    double x = 1, y = 2, z = 3;
    EXPECT_EQ(5, rd2000.TransformGeodeticToGrid(52 * kDeg, 5 * kDeg, 0, false, x, y, z, nullptr));
    EXPECT_EQ(1.0, x);
    std::string noSeparator = folder.path.string();
    EXPECT_FALSE(rd2000.Init(noSeparator.c_str()));
    StringList paths;
    rd2000.GetGridFilePaths(paths);
    EXPECT_EQ(String((noSeparator + "X2c.grd").c_str()), paths.front());

    GridFixedRecordFiles::WriteRDGrid(folder.File("X2c.grd"), [](int, int) { return 0.25f; });
    GridFixedRecordFiles::WriteRDGrid(folder.File("Y2c.grd"), [](int, int) { return -0.5f; });
    ASSERT_TRUE(rd2000.Init(folder.Prefix().c_str()));

    ProjectionParameters p;
    SetName(p.m_szDatumName, "Amersfoort 2008");
    ObliqueStereographicRD2004ProjectionTransformer rd2004(p);
    ASSERT_TRUE(rd2004.Init(folder.Prefix().c_str()));
    EXPECT_EQ(1, rd2004.GetParameterSet());
    std::unique_ptr<ProjectionTransformer> clone(rd2004.Clone());
    EXPECT_EQ(1,
              static_cast<ObliqueStereographicRD2004ProjectionTransformer*>(clone.get())->GetParameterSet());

    ProjectionTransformer* both[] = {&rd2000, clone.get()};
    for (ProjectionTransformer* t : both)
    {
        const double lat = 52.1 * kDeg, lon = 5.2 * kDeg;
        double scale = 0;
        ASSERT_EQ(0, t->TransformGeodeticToGrid(lat, lon, 43.0, true, x, y, z, &scale));
        EXPECT_NEAR(142000, x, 3000);
        EXPECT_NEAR(457000, y, 3000);
        EXPECT_EQ(43.0, z);
        EXPECT_EQ(1.0, scale);
        double bessel = 0;
        ASSERT_EQ(0, t->TransformGeodeticToGrid(lat, lon, 43.0, false, x, y, bessel, nullptr));
        EXPECT_GT(std::fabs(bessel - 43.0), 1.0);
        double la = 0, lo = 0, h = 0;
        ASSERT_EQ(0, t->TransformGridToGeodetic(x, y, bessel, false, la, lo, h));
        EXPECT_NEAR(lat, la, 1e-9);
        EXPECT_NEAR(lon, lo, 1e-9);
        EXPECT_NEAR(43.0, h, 0.01);
        ASSERT_EQ(0, t->TransformGridToGeodetic(x, y, 7.0, true, la, lo, h));
        EXPECT_EQ(7.0, h);

        // Far outside the RD area: refused, not zeros passed off as a result.
        EXPECT_NE(0, t->TransformGeodeticToGrid(40 * kDeg, 20 * kDeg, 0, false, x, y, z, nullptr));
        EXPECT_EQ(0.0, x);
        EXPECT_NE(0, t->TransformGridToGeodetic(-900000, 0, 0, false, la, lo, h));
    }
    g_errors->FlushErrors();
}

TEST(KorvaneGeodeticAdjustments, GeoidOnlyWithItsBit)
{
    const std::string berlin = std::string(ZYVANT_TEST_DATA) + "/grids/egm96_berlin.grd";
    KorvaneGeodetic g;
    ASSERT_EQ(0, g.InitFromParams(TransverseMercator("WGS84"), "UTM/WGS84/Automatic Zone Selection"));
    EXPECT_NE(0, g.SetGeoid((berlin + ".missing").c_str(), GIM_BILINEAR));
    EXPECT_TRUE(Has(g, ETS_GEOID));
    EXPECT_FALSE(g.IsGeoidLoaded());

    ASSERT_EQ(0, g.SetGeoid(berlin.c_str(), GIM_BILINEAR));
    EXPECT_TRUE(g.IsGeoidLoaded());
    EXPECT_EQ(berlin, g.GetGeoidPath());
    double separation = 0, west = 0, east = 0, south = 0, north = 0;
    ASSERT_EQ(0, g.GetGeoidSeparation(52.5 * kDeg, 13.4 * kDeg, separation));
    EXPECT_NEAR(39.577, separation, 0.05); // EGM96 by PROJ's vgridshift
    EXPECT_EQ(0, g.GetGeoidBounds(west, east, south, north));
    EXPECT_LT(west, east);
    EXPECT_LT(south, north);

    LocalOutput out;
    ASSERT_EQ(0, g.TransformGeodeticToLocal(52.5 * kDeg, 13.4 * kDeg, 100.0, out, kCoordinateSystemOnly));
    EXPECT_DOUBLE_EQ(100.0, out.z);
    EXPECT_EQ(0u, g.GetTransformers(false) & ETS_GEOID);
    ASSERT_EQ(0, g.TransformGeodeticToLocal(52.5 * kDeg, 13.4 * kDeg, 100.0, out, kAll));
    EXPECT_NEAR(100.0 - separation, out.z, 1e-6);
    EXPECT_NE(0u, g.GetTransformers(false) & ETS_GEOID);

    g.DeleteGeoidTransformer();
    EXPECT_FALSE(g.IsGeoidLoaded());
    EXPECT_EQ("", g.GetGeoidPath());
    g_errors->FlushErrors();
}
