#include <basekit/Errors.h>
#include <cmath>
#include <geoshift/ProjectionParameters.h>
#include <geoshift/engine/KorvaneGeodetic.h>
#include <geoshift/engine/WKT.h>
#include <gtest/gtest.h>
#include <string>

using namespace Geoshift;

// Coordinate systems read from the .prj text that PROJ writes for them, in
// both dialects, set up through the facade and checked on transformed points.
//
// The fixtures were written by
//   projinfo EPSG:n -o WKT1:GDAL -q   (*_gdal.prj)
//   projinfo EPSG:n -o WKT1:ESRI -q   (*_esri.prj)
// and the reference values by cct on the system's own PROJ string
// (projinfo EPSG:n -o PROJ -q, in metres, without a datum shift), e.g.
//   echo "2.35 48.85 0 0" | cct -d 4 +proj=lcc +lat_1=46.8 +lat_0=46.8 +lon_0=0
//        +k_0=0.99987742 +x_0=600000 +y_0=2200000 +ellps=clrk80ign +pm=paris +units=m
// The strings used are given with each system below. The points spread over
// each system's area of use (projinfo's bounding box).

namespace
{
constexpr double kDeg = 0.017453292519943295;
constexpr unsigned kAll = 0xFFFF;
// 1 mm as an angle at the earth's centre.
constexpr double kMillimetre = 0.001 / 6378137.0;

std::string Fixture(const std::string& name)
{
    return std::string(ZYVANT_TEST_DATA) + "/wkt/" + name;
}

struct ReferencePoint
{
    const char* system; // fixture name without dialect
    double latitude, longitude, x, y;
};

const ReferencePoint kPoints[] = {
    // WGS 84 / UTM zone 33N, to 84 N.
    // +proj=utm +zone=33 +datum=WGS84 +units=m
    {"utm33_32633", 48.2, 16.37, 601799.1458, 5339437.1538},
    {"utm33_32633", 0.5, 12.1, 177176.0374, 55336.3776},
    {"utm33_32633", 83.5, 17.9, 536636.4441, 9273197.2813},
    // OSGB36 / British National Grid.
    // +proj=tmerc +lat_0=49 +lon_0=-2 +k=0.9996012717 +x_0=400000 +y_0=-100000 +ellps=airy +units=m
    {"osgb_27700", 50.0, -5.5, 149216.2379, 17036.4863},
    {"osgb_27700", 60.7, -0.9, 460046.8908, 1202304.2540},
    {"osgb_27700", 52.0, 1.7, 653939.9559, 240018.8828},
    // RGF93 v1 / Lambert-93.
    // +proj=lcc +lat_0=46.5 +lon_0=3 +lat_1=49 +lat_2=44 +x_0=700000 +y_0=6600000 +ellps=GRS80 +units=m
    {"rgf93_2154", 48.85, 2.35, 652301.5648, 6861302.7259},
    {"rgf93_2154", 42.5, 3.1, 708231.8036, 6155580.2848},
    {"rgf93_2154", 51.0, 8.1, 1058544.5021, 7112047.3853},
    // NAD83 / California zone 3 (ftUS).
    // +proj=lcc +lat_0=36.5 +lon_0=-120.5 +lat_1=38.4333333333333 +lat_2=37.0666666666667
    // +x_0=2000000.0001016 +y_0=500000.0001016 +ellps=GRS80 +units=m
    {"ca3_2227", 37.8, -122.3, 1841494.1111, 645799.7178},
    {"ca3_2227", 36.9, -120.5, 2000000.0001, 544393.1596},
    {"ca3_2227", 38.6, -119.6, 2078402.6657, 733449.7007},
    // NTF (Paris) / Lambert zone II: grads and the Paris meridian.
    // +proj=lcc +lat_1=46.8 +lat_0=46.8 +lon_0=0 +k_0=0.99987742 +x_0=600000 +y_0=2200000
    // +ellps=clrk80ign +pm=paris +units=m
    {"ntf_27572", 48.85, 2.35, 600937.8046, 2427953.7993},
    {"ntf_27572", 43.3, 5.4, 848893.3160, 1815699.4339},
    {"ntf_27572", 50.9, -1.5, 329474.5103, 2662893.4743},
    {"ntf_27572", 42.5, 8.5, 1107401.6989, 1741690.1407},
    // NAD27 / Alaska zone 1: Hotine variant A, grid angle = azimuth, US feet.
    // +proj=omerc +no_uoff +lat_0=57 +lonc=-133.666666666667 +alpha=323.130102361111
    // +gamma=323.130102361111 +k=0.9999 +x_0=5000000.001016 +y_0=-5000000.001016 +datum=NAD27 +units=m
    {"alaska_26731", 57.0, -134.0, 798329.5056, 575268.6771},
    {"alaska_26731", 55.3, -131.6, 949844.0077, 387923.6190},
    {"alaska_26731", 59.5, -139.7, 477266.4098, 868951.4333},
    // NAD83(HARN) / Michigan Oblique Mercator.
    // +proj=omerc +no_uoff +lat_0=45.3091666666667 +lonc=-86 +alpha=337.25556 +gamma=337.25556
    // +k=0.9996 +x_0=2546731.496 +y_0=-4354009.816 +ellps=GRS80 +units=m
    {"michigan_3079", 42.3, -83.0, 747137.7455, 198860.4799},
    {"michigan_3079", 46.5, -87.4, 392416.6913, 661852.0025},
    {"michigan_3079", 47.4, -89.9, 205634.8310, 768231.5206},
    // CH1903+ / LV95: Hotine variant B with azimuth 90.
    // +proj=somerc +lat_0=46.9524055555556 +lon_0=7.43958333333333 +k_0=1 +x_0=2600000
    // +y_0=1200000 +ellps=bessel +units=m
    {"swiss_2056", 46.95, 7.44, 2600031.7157, 1199732.6047},
    {"swiss_2056", 45.9, 6.1, 2496044.9419, 1083909.7154},
    {"swiss_2056", 47.7, 10.4, 2822139.6275, 1287302.8209},
    // S-JTSK / Krovak East North.
    // +proj=krovak +lat_0=49.5 +lon_0=24.8333333333333 +alpha=30.2881397527778 +k=0.9999 +x_0=0
    // +y_0=0 +ellps=bessel +units=m
    {"krovak_5514", 50.08, 14.42, -743101.0139, -1043898.6604},
    {"krovak_5514", 48.15, 17.11, -573601.6020, -1280227.0788},
    {"krovak_5514", 49.0, 22.5, -170683.8864, -1212059.5477},
    {"krovak_5514", 51.0, 12.2, -883178.0489, -919002.7753},
    // SWEREF 99 TM.
    // +proj=utm +zone=33 +ellps=GRS80 +units=m
    {"sweref_3006", 65.8256, 24.1440, 916664.6607, 7330890.0008},
    {"sweref_3006", 55.4, 13.0, 373347.9560, 6141124.3353},
    {"sweref_3006", 69.0, 20.5, 719717.0513, 7664216.8793},
    // WGS 84 / NSIDC Sea Ice Polar Stereographic North: standard parallel 70.
    // +proj=stere +lat_0=90 +lat_ts=70 +lon_0=-45 +x_0=0 +y_0=0 +datum=WGS84 +units=m
    {"nsidc_3413", 75.0, -45.0, 0.0000, -1633879.4975},
    {"nsidc_3413", 65.0, 120.0, 711816.4758, 2656535.2532},
    {"nsidc_3413", 89.9, 10.0, 8873.6568, -6213.4014},
    {"nsidc_3413", 61.0, 175.0, -2061814.0562, 2457174.3087},
    // WGS 84 / Antarctic Polar Stereographic: standard parallel -71.
    // +proj=stere +lat_0=-90 +lat_ts=-71 +lon_0=0 +x_0=0 +y_0=0 +datum=WGS84 +units=m
    {"antarctic_3031", -75.0, 0.0, 0.0000, 1638783.2384},
    {"antarctic_3031", -65.0, 140.0, 1773130.8761, -2113135.0917},
    {"antarctic_3031", -85.0, -120.0, -470765.6055, -271796.6491},
    // NAD83 / BC Albers.
    // +proj=aea +lat_0=45 +lon_0=-126 +lat_1=50 +lat_2=58.5 +x_0=1000000 +y_0=0 +ellps=GRS80 +units=m
    {"bcalbers_3005", 49.3, -123.1, 1211046.6482, 480285.1404},
    {"bcalbers_3005", 59.9, -138.9, 280233.8436, 1723185.5850},
    {"bcalbers_3005", 54.0, -114.2, 1768128.3373, 1063777.3359},
    // Amersfoort / RD New.
    // +proj=sterea +lat_0=52.1561605555556 +lon_0=5.38763888888889 +k=0.9999079 +x_0=155000
    // +y_0=463000 +ellps=bessel +units=m
    {"rd_28992", 52.37, 4.89, 121112.9704, 486905.9045},
    {"rd_28992", 50.8, 5.7, 177019.4721, 312188.1758},
    {"rd_28992", 53.5, 6.9, 255345.8153, 613577.7868},
};
} // namespace

TEST(WKTProjectedPoints, BothDialectsAgreeWithPROJ)
{
    for (const char* dialect : {"_gdal.prj", "_esri.prj"})
    {
        for (const ReferencePoint& p : kPoints)
        {
            const std::string file = std::string(p.system) + dialect;
            SCOPED_TRACE(testing::Message() << file << " " << p.latitude << " " << p.longitude);
            KorvaneGeodetic g;
            ASSERT_EQ(0, g.InitFromPRJ(Fixture(file).c_str()));
            LocalOutput grid;
            ASSERT_EQ(0, g.TransformGeodeticToLocal(p.latitude * kDeg, p.longitude * kDeg, 0.0, grid, kAll));
            EXPECT_NEAR(p.x, grid.x, 0.001);
            EXPECT_NEAR(p.y, grid.y, 0.001);

            GeodeticOutput back;
            ASSERT_EQ(0, g.TransformLocalToGeodetic(p.x, p.y, 0.0, false, back, kAll));
            EXPECT_NEAR(p.latitude * kDeg, back.latitude, kMillimetre);
            EXPECT_NEAR(0.0,
                        std::remainder(back.longitude - p.longitude * kDeg, 2.0 * M_PI) *
                            std::cos(back.latitude),
                        kMillimetre);
            // Longitudes come back within -180..180 degrees.
            EXPECT_LE(std::fabs(back.longitude), M_PI);
        }
    }
}

TEST(WKTProjectedPoints, LongitudesOfWholeTurnsAway)
{
    // A receiver's longitude counted 0 to 360 degrees, or one a whole turn
    // off, is the same point in every projection.
    for (const ReferencePoint& p : kPoints)
    {
        SCOPED_TRACE(p.system);
        KorvaneGeodetic g;
        ASSERT_EQ(0, g.InitFromPRJ(Fixture(std::string(p.system) + "_gdal.prj").c_str()));
        for (double turns : {p.longitude < 0.0 ? 360.0 : -360.0, 720.0})
        {
            LocalOutput grid;
            ASSERT_EQ(0, g.TransformGeodeticToLocal(p.latitude * kDeg, (p.longitude + turns) * kDeg, 0.0,
                                                    grid, kAll))
                << turns;
            EXPECT_NEAR(p.x, grid.x, 0.001) << turns;
            EXPECT_NEAR(p.y, grid.y, 0.001) << turns;
        }
    }
}

TEST(WKTProjectedPoints, ProjectionNamesOfOtherWriters)
{
    const struct
    {
        const char* file;
        Projections::ProjectionType type;
    } cases[] = {
        {"krovak_5514_gdal.prj", Projections::Krovak_Oblique_Conic_Conformal},
        {"krovak_5514_esri.prj", Projections::Krovak_Oblique_Conic_Conformal},
        {"nsidc_3413_gdal.prj", Projections::Stereographic},
        {"nsidc_3413_esri.prj", Projections::Stereographic},
        {"antarctic_3031_esri.prj", Projections::Stereographic},
        {"bcalbers_3005_gdal.prj", Projections::Albers},
        {"alaska_26731_esri.prj", Projections::Hotine_Oblique_Mercator},
    };
    for (const auto& c : cases)
    {
        std::FILE* f = std::fopen(Fixture(c.file).c_str(), "rb");
        ASSERT_NE(nullptr, f) << c.file;
        std::string text(1 << 16, '\0');
        text.resize(std::fread(&text[0], 1, text.size(), f));
        std::fclose(f);
        ProjectionParameters p;
        EXPECT_TRUE(ParseWKT(text.c_str(), p)) << c.file;
        EXPECT_EQ(c.type, p.m_ProjInt) << c.file;
    }

    // The ESRI form of the natural-origin Hotine gives the skew grid the
    // azimuth as its angle; the GDAL form states it.
    ProjectionParameters esri;
    ASSERT_TRUE(ParseWKT("PROJCS[\"x\",GEOGCS[\"g\",DATUM[\"d\",SPHEROID[\"s\",6378137,298.257222101]],"
                         "PRIMEM[\"Greenwich\",0],UNIT[\"Degree\",0.0174532925199433]],"
                         "PROJECTION[\"Rectified_Skew_Orthomorphic_Center\"],PARAMETER[\"Azimuth\",53.3158],"
                         "PARAMETER[\"Longitude_Of_Center\",115],PARAMETER[\"Latitude_Of_Center\",4],"
                         "PARAMETER[\"XY_Plane_Rotation\",53.1301],PARAMETER[\"Scale_Factor\",0.99984],"
                         "UNIT[\"Meter\",1]]",
                         esri));
    EXPECT_EQ(Projections::Hotine_Oblique_Mercator_Azimuth_Center, esri.m_ProjInt);
    EXPECT_DOUBLE_EQ(53.1301, esri.m_rectified_grid_angle);
    EXPECT_DOUBLE_EQ(53.3158, esri.m_dSkewOrSouthLatitude);
}

TEST(WKTProjectedPoints, WhatCannotBeHonouredIsRefusedWithAText)
{
    const std::string head = "PROJCS[\"x\",GEOGCS[\"g\",DATUM[\"d\",SPHEROID[\"s\",6378137,298.257222101]],";
    const std::string tm =
        "PROJECTION[\"Transverse_Mercator\"],PARAMETER[\"central_meridian\",9],UNIT[\"m\",1]]";
    const struct
    {
        std::string wkt;
        const char* why;
    } cases[] = {
        {head + "PRIMEM[\"Greenwich\",0],UNIT[\"degree\",0.0174532925199433]],PROJECTION[\"Mollweide\"]]",
         "Mollweide"},
        {head + "PRIMEM[\"Greenwich\",0],UNIT[\"grad\",0]]," + tm, "angular unit"},
        {head + "PRIMEM[\"Greenwich\",0],UNIT[\"grad\",-1]]," + tm, "angular unit"},
        {head + "PRIMEM[\"Somewhere\",nan],UNIT[\"degree\",0.0174532925199433]]," + tm, "prime meridian"},
        {head + "PRIMEM[\"Paris\",2.33722917],UNIT[\"degree\",0.0174532925199433]],"
                "PROJECTION[\"Transverse_Mercator_27\"],UNIT[\"m\",1]]",
         "prime meridian"},
    };
    // Texts of code 30 are their argument.
    const GetErrorStringFunction saved = Errors::m_getStringFunction;
    g_errors->AssignGetStringFunction(
        [](ErrorID code, String& text)
        {
            text = code == 30 ? String(L"%s") : String(L"");
            return code == 30;
        });
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.wkt);
        g_errors->FlushErrors();
        KorvaneGeodetic g;
        EXPECT_EQ(5, g.InitFromWKT(c.wkt.c_str()));
        StringList texts;
        g_errors->PeekErrors(texts);
        bool named = false;
        for (const String& text : texts)
            named = named || std::wstring(text.c_str()).find(String(c.why).c_str()) != std::wstring::npos;
        EXPECT_TRUE(named);
    }
    g_errors->FlushErrors();
    g_errors->AssignGetStringFunction(saved);
}

TEST(WKTProjectedPoints, PositionsThatDoNotExistAreRefused)
{
    const struct
    {
        const char* file;
        double latitude, longitude;
    } cases[] = {
        {"sweref_3006_gdal.prj", 100.0, 15.0}, {"bcalbers_3005_gdal.prj", 100.0, -126.0},
        {"nsidc_3413_gdal.prj", 100.0, -45.0}, {"antarctic_3031_gdal.prj", -100.0, 0.0},
        {"rgf93_2154_gdal.prj", 91.0, 3.0},    {"ntf_27572_gdal.prj", -90.0, 2.0}, // the cone's far pole
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.file);
        KorvaneGeodetic g;
        ASSERT_EQ(0, g.InitFromPRJ(Fixture(c.file).c_str()));
        LocalOutput grid;
        EXPECT_EQ(30, g.TransformGeodeticToLocal(c.latitude * kDeg, c.longitude * kDeg, 0.0, grid, kAll));
    }
    g_errors->FlushErrors();
}
