#include <basekit/Errors.h>
#include <cmath>
#include <cstring>
#include <fstream>
#include <geoshift/ProjectionParameters.h>
#include <geoshift/engine/WKT.h>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

using namespace Geoshift;

namespace
{
std::string ReadFixture(const char* name)
{
    std::ifstream in(std::string(ZYVANT_TEST_DATA) + "/wkt/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The .prj fixtures were written by PROJ's and GDAL's tools:
//   projinfo -o WKT1_GDAL EPSG:n -q          (*_gdal.prj)
//   projinfo -o WKT1_ESRI EPSG:n -q          (*_esri.prj)
//   gdalsrsinfo -o wkt1 EPSG:27700+5701      (osgb_27700_5701_gdal.prj)
//   gdalsrsinfo -o wkt_esri EPSG:2100        (ggrs87_2100_esri.prj)
//   gdalsrsinfo -o wkt1 "+proj=tmerc +lat_0=0 +lon_0=24 +k=0.9996 +x_0=500000 +y_0=0
//       +ellps=GRS80 +towgs84=-199.87,74.79,246.62,0,0,0,0 +units=m +no_defs"
//                                            (ggrs87_towgs84_gdal.prj)
struct PrjCase
{
    const char* file;
    int type;
    const char* name;
    const char* datum;
    double a;
    double inverseFlattening;
    double latOrigin;
    double centralMeridian;
    double scale; // 0: not given
    double parallel1;
    double parallel2;    // also the azimuth of the oblique types
    double falseEasting; // metres
    double falseNorthing;
    int epsg;
};

constexpr double kFtUS = 0.30480060960121924;

const PrjCase kPrjCases[] = {
    {"osgb_27700_gdal.prj", 1, "OSGB36 / British National Grid", "Ordnance_Survey_of_Great_Britain_1936",
     6377563.396, 299.3249646, 49, -2, 0.9996012717, 0, 0, 400000, -100000, 27700},
    {"osgb_27700_esri.prj", 1, "British_National_Grid", "D_OSGB_1936", 6377563.396, 299.3249646, 49, -2,
     0.9996012717, 0, 0, 400000, -100000, -1},
    {"osgb_27700_5701_gdal.prj", 1, "OSGB36 / British National Grid + ODN height",
     "Ordnance_Survey_of_Great_Britain_1936", 6377563.396, 299.3249646, 49, -2, 0.9996012717, 0, 0, 400000,
     -100000, 27700},
    {"utm33_32633_gdal.prj", 1, "WGS 84 / UTM zone 33N", "WGS_1984", 6378137, 298.257223563, 0, 15, 0.9996, 0,
     0, 500000, 0, 32633},
    {"ggrs87_2100_esri.prj", 1, "Greek_Grid", "D_GGRS_1987", 6378137, 298.257222101, 0, 24, 0.9996, 0, 0,
     500000, 0, -1},
    {"rgf93_2154_gdal.prj", 0, "RGF93 v1 / Lambert-93", "Reseau_Geodesique_Francais_1993_v1", 6378137,
     298.257222101, 46.5, 3, 0, 49, 44, 700000, 6600000, 2154},
    {"rgf93_2154_esri.prj", 0, "RGF_1993_Lambert_93", "D_RGF_1993", 6378137, 298.257222101, 46.5, 3, 0, 49,
     44, 700000, 6600000, -1},
    {"ca3_2227_gdal.prj", 0, "NAD83 / California zone 3 (ftUS)", "North_American_Datum_1983", 6378137,
     298.257222101, 36.5, -120.5, 0, 38.4333333333333, 37.0666666666667, 6561666.667 * 0.304800609601219,
     1640416.667 * 0.304800609601219, 2227},
    {"ca3_2227_esri.prj", 0, "NAD_1983_StatePlane_California_III_FIPS_0403_Feet", "D_North_American_1983",
     6378137, 298.257222101, 36.5, -120.5, 0, 38.4333333333333, 37.0666666666667,
     6561666.667 * 0.304800609601219, 1640416.667 * 0.304800609601219, -1},
    {"rd_28992_gdal.prj", 2, "Amersfoort / RD New", "Amersfoort", 6377397.155, 299.1528128, 52.1561605555556,
     5.38763888888889, 0.9999079, 0, 0, 155000, 463000, 28992},
    {"rd_28992_esri.prj", 2, "RD_New", "D_Amersfoort", 6377397.155, 299.1528128, 52.1561605555556,
     5.38763888888889, 0.9999079, 0, 0, 155000, 463000, -1},
    {"michigan_3079_gdal.prj", 17, "NAD83(HARN) / Michigan Oblique Mercator",
     "NAD83_High_Accuracy_Reference_Network", 6378137, 298.257222101, 45.3091666666667, -86, 0.9996, 0,
     337.25556, 2546731.496, -4354009.816, 3079},
    {"michigan_3079_esri.prj", 17, "NAD_1983_HARN_Michigan_GeoRef_Meters", "D_North_American_1983_HARN",
     6378137, 298.257222101, 45.3091666666667, -86, 0.9996, 0, -22.74444, 2546731.496, -4354009.816, -1},
};

void ExpectSameParameters(const ProjectionParameters& a, const ProjectionParameters& b, const char* what)
{
    SCOPED_TRACE(what);
    EXPECT_STREQ(a.m_szDatumName, b.m_szDatumName);
    EXPECT_STREQ(a.m_szEllipsoidName, b.m_szEllipsoidName);
    EXPECT_STREQ(a.m_szVertDatumName, b.m_szVertDatumName);
    EXPECT_EQ(a.m_ProjInt, b.m_ProjInt);
    EXPECT_EQ(a.m_epsg_code, b.m_epsg_code);
    EXPECT_EQ(a.m_trans_method, b.m_trans_method);
    EXPECT_EQ(a.m_west_oriented, b.m_west_oriented);
    EXPECT_EQ(a.m_south_oriented, b.m_south_oriented);
    EXPECT_TRUE(a == b);
}
} // namespace

TEST(WKTRead, PrjFilesOfReferenceToolsGiveTheirValues)
{
    for (const PrjCase& c : kPrjCases)
    {
        SCOPED_TRACE(c.file);
        std::string text = ReadFixture(c.file);
        ASSERT_FALSE(text.empty());
        ProjectionParameters p;
        std::string name;
        std::string projection;
        EXPECT_TRUE(ParseWKT(text.c_str(), p, &name, &projection));
        EXPECT_EQ(c.type, p.m_ProjInt);
        EXPECT_EQ(c.name, name);
        EXPECT_STREQ(c.datum, p.m_szDatumName);
        EXPECT_DOUBLE_EQ(c.a, p.m_dA);
        EXPECT_NEAR(c.inverseFlattening, 1.0 / p.m_dF, 1e-9);
        EXPECT_DOUBLE_EQ(c.latOrigin, p.m_dScaleOrRefLatitude);
        EXPECT_DOUBLE_EQ(c.latOrigin, p.m_latOrigin);
        EXPECT_DOUBLE_EQ(c.centralMeridian, p.m_dCentralMeridian);
        EXPECT_DOUBLE_EQ(c.centralMeridian, p.m_lonOrigin);
        if (c.scale != 0)
            EXPECT_DOUBLE_EQ(c.scale, p.m_projection_scale);
        EXPECT_DOUBLE_EQ(c.parallel1, p.m_dCentralOrNorthLatitude);
        EXPECT_DOUBLE_EQ(c.parallel2, p.m_dSkewOrSouthLatitude);
        EXPECT_NEAR(c.falseEasting, p.m_dFalseEastings, 1e-6);
        EXPECT_NEAR(c.falseNorthing, p.m_dFalseNorthings, 1e-6);
        EXPECT_EQ(c.epsg, p.m_epsg_code);
        EXPECT_EQ(0, p.m_west_oriented);
        EXPECT_EQ(0, p.m_south_oriented);
        EXPECT_EQ(1, p.m_trans_method);
    }
}

TEST(WKTRead, OtherValuesOfReferenceToolsPrjFiles)
{
    ProjectionParameters p;
    EXPECT_TRUE(ParseWKT(ReadFixture("ggrs87_towgs84_gdal.prj").c_str(), p));
    EXPECT_DOUBLE_EQ(-199.87, p.m_dDX);
    EXPECT_DOUBLE_EQ(74.79, p.m_dDY);
    EXPECT_DOUBLE_EQ(246.62, p.m_dDZ);
    EXPECT_EQ(1, p.m_trans_method);

    EXPECT_TRUE(ParseWKT(ReadFixture("osgb_27700_5701_gdal.prj").c_str(), p));
    EXPECT_STREQ("Ordnance Datum Newlyn", p.m_szVertDatumName);

    // The azimuth-centre Hotine without a grid angle takes the azimuth.
    const char* center = "PROJCS[\"x\",PROJECTION[\"Hotine_Oblique_Mercator_Azimuth_Center\"],"
                         "PARAMETER[\"azimuth\",12.5]]";
    EXPECT_TRUE(ParseWKT(center, p));
    EXPECT_EQ(Projections::Hotine_Oblique_Mercator_Azimuth_Center, p.m_ProjInt);
    EXPECT_DOUBLE_EQ(12.5, p.m_rectified_grid_angle);
}

// Each reference .prj read, written in a dialect and read again gives the
// same parameter set.
TEST(WKTWrite, ReferencePrjFilesRoundTrip)
{
    for (const PrjCase& c : kPrjCases)
    {
        SCOPED_TRACE(c.file);
        ProjectionParameters original;
        std::string name;
        ASSERT_TRUE(ParseWKT(ReadFixture(c.file).c_str(), original, &name));

        for (WKTFormat format : {WKT_OGC, WKT_COMPOUND})
        {
            for (WKTDistUnit unit : {WKT_METERS, WKT_US_FEET, WKT_INTL_FEET})
            {
                std::string text;
                OutputWKT(format, name.c_str(), &original, text, unit);
                ProjectionParameters back;
                std::string backName;
                EXPECT_TRUE(ParseWKT(text.c_str(), back, &backName)) << text;
                EXPECT_EQ(name, backName);
                // Only the compound form carries the vertical datum.
                ProjectionParameters expected(original);
                if (format != WKT_COMPOUND)
                    expected.m_szVertDatumName[0] = '\0';
                ExpectSameParameters(expected, back, text.c_str());
            }
        }

        // ESRI text carries no EPSG code and names the datum with "D_".
        std::string text;
        OutputWKT(WKT_ESRI, name.c_str(), &original, text, WKT_METERS);
        ProjectionParameters back;
        EXPECT_TRUE(ParseWKT(text.c_str(), back)) << text;
        ProjectionParameters expected(original);
        expected.m_epsg_code = -1;
        expected.m_szVertDatumName[0] = '\0';
        std::string datum = original.m_szDatumName;
        if (datum.rfind("D_", 0) != 0)
            datum = ("D_" + datum).substr(0, ProjectionParameters::NAME_LENGTH);
        std::memcpy(expected.m_szDatumName, datum.c_str(), datum.size() + 1);
        ExpectSameParameters(expected, back, text.c_str());
    }
}

TEST(WKTWrite, DialectsHaveTheirExactForm)
{
    ProjectionParameters p;
    std::snprintf(p.m_szDatumName, sizeof p.m_szDatumName, "OSGB36");
    std::snprintf(p.m_szEllipsoidName, sizeof p.m_szEllipsoidName, "Airy 1830");
    p.m_dA = 6377563.396;
    p.m_dF = 1.0 / 299.3249646;
    p.m_ProjInt = Projections::Transverse_Mercator;
    p.m_dScaleOrRefLatitude = 49;
    p.m_dCentralMeridian = -2;
    p.m_projection_scale = 0.9996012717;
    p.m_dFalseEastings = 400000;
    p.m_dFalseNorthings = -100000.5;

    std::string text;
    OutputWKT(WKT_OGC, "British Grid", &p, text, WKT_METERS);
    EXPECT_EQ(
        "PROJCS[\"British Grid\",GEOGCS[\"\",DATUM[\"OSGB36\",SPHEROID[\"Airy 1830\",6377563.396,"
        "299.3249646]],PRIMEM[\"Greenwich\",0],UNIT[\"Degree\",0.0174532925199432955],AXIS[\"Long\",East],"
        "AXIS[\"Lat\",North]],PROJECTION[\"Transverse_Mercator\"],PARAMETER[\"latitude_of_origin\",49],"
        "PARAMETER[\"central_meridian\",-2],PARAMETER[\"scale_factor\",0.9996012717],"
        "PARAMETER[\"zone_width\",6],PARAMETER[\"false_easting\",400000],"
        "PARAMETER[\"false_northing\",-100000.5],UNIT[\"Meters\",1],AXIS[\"East\",East],"
        "AXIS[\"North\",North]];\n",
        text);

    p.m_dDX = 1;
    p.m_dRX = 0.25;
    p.m_dK = 2;
    p.m_epsg_code = 27700;
    p.m_west_oriented = 1;
    p.m_south_oriented = 1;
    std::snprintf(p.m_szVertDatumName, sizeof p.m_szVertDatumName, "ODN");
    OutputWKT(WKT_COMPOUND, "British Grid", &p, text, WKT_METERS);
    EXPECT_EQ(
        "COMPD_CS[\"British Grid\",PROJCS[\"\",GEOGCS[\"\",DATUM[\"OSGB36\",SPHEROID[\"Airy 1830\","
        "6377563.396,299.3249646],TOWGS84[1,0,0,-0.25,0,0,2]],PRIMEM[\"Greenwich\",0],"
        "UNIT[\"Radians\",1],AXIS[\"Long\",East],AXIS[\"Lat\",North]],PROJECTION[\"Transverse_Mercator\"],"
        "PARAMETER[\"latitude_of_origin\",49],PARAMETER[\"central_meridian\",-2],"
        "PARAMETER[\"scale_factor\",0.9996012717],PARAMETER[\"zone_width\",6],"
        "PARAMETER[\"false_easting\",400000],PARAMETER[\"false_northing\",-100000.5],UNIT[\"Meters\",1],"
        "AUTHORITY[\"EPSG\",\"27700\"],AXIS[\"East\",West],AXIS[\"North\",South]],VERT_CS[\"\","
        "VERT_DATUM[\"ODN\",2005],UNIT[\"Meters\",1],AXIS[\"Height\",Up]]];\n",
        text);

    p.m_ProjInt = Projections::Lambert_Conformal_Conic_1SP;
    OutputWKT(WKT_ESRI, "British Grid", &p, text, WKT_INTL_FEET);
    EXPECT_EQ("PROJCS[\"British Grid\",GEOGCS[\"GCS_OSGB36\",DATUM[\"D_OSGB36\",SPHEROID[\"Airy 1830\","
              "6377563.396,299.3249646]],PRIMEM[\"Greenwich\",0],UNIT[\"Degree\",0.0174532925199432955]],"
              "PROJECTION[\"Lambert_Conformal_Conic\"],PARAMETER[\"latitude_of_origin\",49],"
              "PARAMETER[\"central_meridian\",-2],PARAMETER[\"scale_factor\",0.9996012717],"
              "PARAMETER[\"false_easting\",1312335.95800525],PARAMETER[\"false_northing\",-328085.62992126],"
              "UNIT[\"Foot\",0.3048],AXIS[\"East\",West],AXIS[\"North\",South]]",
              text);
}

TEST(WKTRead, ShiftsUnitsAndLambertVariants)
{
    ProjectionParameters p;
    // Seven values keep the formula; ten give the Molodensky-Badekas rotation
    // point. Rotations are stored with the opposite sign.
    const char* seven = "PROJCS[\"a\",GEOGCS[\"g\",DATUM[\"D\",SPHEROID[\"S\",6378137,298.257223563],"
                        "TOWGS84[1,2,3,0.1,-0.2,0.3,4]]],PROJECTION[\"Transverse_Mercator\"]]";
    EXPECT_TRUE(ParseWKT(seven, p));
    EXPECT_EQ(1, p.m_trans_method);
    EXPECT_DOUBLE_EQ(3, p.m_dDZ);
    EXPECT_DOUBLE_EQ(-0.1, p.m_dRX);
    EXPECT_DOUBLE_EQ(0.2, p.m_dRY);
    EXPECT_DOUBLE_EQ(-0.3, p.m_dRZ);
    EXPECT_DOUBLE_EQ(4, p.m_dK);
    const char* ten =
        "PROJCS[\"a\",GEOGCS[\"g\",DATUM[\"D\",SPHEROID[\"S\",6378137,298.257223563],"
        "TOWGS84[1,2,3,0.1,-0.2,0.3,4,3900000,300000,5000000]]],PROJECTION[\"Transverse_Mercator\"]]";
    EXPECT_TRUE(ParseWKT(ten, p));
    EXPECT_EQ(3, p.m_trans_method);
    EXPECT_DOUBLE_EQ(3900000, p.m_dRotPtX);
    EXPECT_DOUBLE_EQ(5000000, p.m_dRotPtZ);
    std::string text;
    OutputWKT(WKT_OGC, "a", &p, text, WKT_METERS);
    EXPECT_NE(std::string::npos, text.find("TOWGS84[1,2,3,0.1,-0.2,0.3,4,3900000,300000,5000000]")) << text;

    // A foot unit named without its factor.
    const char* feet = "PROJCS[\"f\",PROJECTION[\"Transverse_Mercator\"],PARAMETER[\"false_easting\",1000],"
                       "UNIT[\"Foot_US\"]]";
    EXPECT_TRUE(ParseWKT(feet, p));
    EXPECT_NEAR(304.800609601219, p.m_dFalseEastings, 1e-9);
    OutputWKT(WKT_OGC, "f", &p, text, WKT_US_FEET);
    EXPECT_NE(std::string::npos, text.find("PARAMETER[\"false_easting\",1000]")) << text;
    EXPECT_NE(std::string::npos, text.find("UNIT[\"Foot_US\",0.304800609601219241]")) << text;

    struct
    {
        const char* parameters;
        int type;
    } lambert[] = {
        {"PARAMETER[\"standard_parallel_1\",45],PARAMETER[\"standard_parallel_2\",45],"
         "PARAMETER[\"latitude_of_origin\",45]",
         3},
        {"PARAMETER[\"standard_parallel_1\",46],PARAMETER[\"standard_parallel_2\",44],"
         "PARAMETER[\"latitude_of_origin\",45]",
         0},
        {"PARAMETER[\"standard_parallel_1\",46],PARAMETER[\"latitude_of_origin\",45]", 3},
    };
    for (const auto& c : lambert)
    {
        std::string wkt =
            std::string("PROJCS[\"l\",PROJECTION[\"lambert_conformal_conic\"],") + c.parameters + "]";
        EXPECT_TRUE(ParseWKT(wkt.c_str(), p)) << wkt;
        EXPECT_EQ(c.type, p.m_ProjInt) << wkt;
    }
}

TEST(WKTRead, TextWithoutAKnownProjection)
{
    ProjectionParameters p;
    std::string name = "old";
    std::string projection = "old";
    EXPECT_FALSE(ParseWKT("GEOGCS[\"WGS 84\",DATUM[\"WGS_1984\"]]", p, &name, &projection));
    EXPECT_EQ(Projections::NoProjection, p.m_ProjInt);
    EXPECT_EQ("", name);
    EXPECT_EQ("", projection);
    EXPECT_DOUBLE_EQ(6378137.0, p.m_dA);
    EXPECT_STREQ("", p.m_szDatumName);

    EXPECT_FALSE(ParseWKT("COMPD_CS[\"both\",VERT_CS[\"v\",VERT_DATUM[\"Ellipsoid\",2002]]]", p, &name));
    EXPECT_EQ("both", name);

    EXPECT_FALSE(ParseWKT("PROJCS[\"x\",PROJECTION[\"Equirectangular\"]]", p, &name, &projection));
    EXPECT_EQ(Projections::NoProjection, p.m_ProjInt);
    EXPECT_EQ("Equirectangular", projection);

    // Names longer than the fields are cut, not overrun.
    std::string longName(300, 'n');
    std::string wkt = "PROJCS[\"x\",GEOGCS[\"g\",DATUM[\"" + longName + "\",SPHEROID[\"" + longName +
                      "\",1,0]]],PROJECTION[\"Transverse_Mercator\"]]";
    EXPECT_TRUE(ParseWKT(wkt.c_str(), p));
    EXPECT_EQ(std::string(100, 'n'), p.m_szDatumName);
    EXPECT_EQ(std::string(100, 'n'), p.m_szEllipsoidName);
    EXPECT_EQ(0.0, p.m_dF); // inverse flattening 0: a sphere, not a division by zero
}

TEST(WKTRead, MalformedTextIsRefusedWithoutHarm)
{
    const char* bad[] = {
        nullptr,
        "",
        "PROJCS[",
        "PROJCS[\"unterminated,PROJECTION[\"Transverse_Mercator\"]]",
        "]]]]PROJCS[[[",
        "PROJCS[\"x\",GEOGCS[DATUM[SPHEROID[]]],PROJECTION[]]",
        "PROJCS[\"x\",GEOGCS[\"g\",DATUM[\"d\",SPHEROID[\"s\"],TOWGS84[]]],PARAMETER[],PARAMETER[\"T99\",1],"
        "AXIS[],AUTHORITY[]]",
        "\xff\xfe\x01garbage",
    };
    for (const char* text : bad)
    {
        ProjectionParameters p;
        std::string name;
        EXPECT_FALSE(ParseWKT(text, p, &name)) << (text ? text : "(null)");
        EXPECT_EQ(Projections::NoProjection, p.m_ProjInt);
    }
    std::string deep;
    for (int i = 0; i < 5000; ++i)
        deep += "PROJCS[";
    ProjectionParameters p;
    EXPECT_FALSE(ParseWKT(deep.c_str(), p));

    // Numbers that are not finite stay what they are; nothing crashes.
    EXPECT_TRUE(ParseWKT("PROJCS[\"n\",PROJECTION[\"Transverse_Mercator\"],PARAMETER[\"false_easting\",nan],"
                         "UNIT[\"m\",inf]]",
                         p));
    g_errors->FlushErrors();
}

TEST(WKTWrite, NullParametersLeaveTheTextAlone)
{
    std::string text = "kept";
    OutputWKT(WKT_OGC, "x", nullptr, text, WKT_METERS);
    EXPECT_EQ("kept", text);

    // Types that take their origin from the oblique members write those.
    ProjectionParameters p;
    p.m_ProjInt = Projections::Cassini_Soldner;
    p.m_latOrigin = 10;
    p.m_lonOrigin = 20;
    p.m_dScaleOrRefLatitude = 1;
    p.m_dCentralMeridian = 2;
    OutputWKT(WKT_ESRI, nullptr, &p, text, WKT_METERS);
    EXPECT_NE(std::string::npos, text.find("PROJECTION[\"Cassini\"],PARAMETER[\"latitude_of_origin\",10],"
                                           "PARAMETER[\"central_meridian\",20],PARAMETER[\"false_easting\""))
        << text;
    ProjectionParameters back;
    EXPECT_TRUE(ParseWKT(text.c_str(), back));
    EXPECT_EQ(Projections::Cassini_Soldner, back.m_ProjInt);
}
