#include <basekit/Errors.h>
#include <cmath>
#include <cstring>
#include <geoshift/ProjectionParameters.h>
#include <geoshift/grids/DatumShift7Parameters.h>
#include <geoshift/grids/ToFromWGS84DatumTransformer.h>
#include <geoshift/legacy/Xform3D7Param.h>
#include <geoshift/localization/MolodenskyBadekasDatumTransformer.h>
#include <gtest/gtest.h>
#include <limits>
#include <memory>

using namespace Geoshift;

namespace
{
constexpr double kDeg = 0.017453292519943295;
constexpr double kArcSecond = 4.84813681109536e-06;
// 1 mm on the ground as an angle at the earth's centre.
constexpr double kMillimetre = 0.001 / 6378137.0;

struct Geodetic
{
    double lat, lon, h; // degrees, m
};

void ExpectNear(double lat, double lon, double h, const Geodetic& expected, double metres)
{
    EXPECT_NEAR(lat, expected.lat * kDeg, metres * kMillimetre * 1000);
    EXPECT_NEAR(lon * std::cos(lat), expected.lon * kDeg * std::cos(lat), metres * kMillimetre * 1000);
    EXPECT_NEAR(h, expected.h, metres);
}

// OSGB 1936 (Airy 1830) with the shift to WGS84 of TOWGS84[446.448,
// -125.157, 542.06, 0.15, 0.247, 0.842, -20.489]; stored, like every
// coordinate system, with coordinate-frame rotations.
ProjectionParameters Osgb36()
{
    ProjectionParameters p;
    std::strcpy(p.m_szDatumName, "OSGB 1936");
    p.m_dA = 6377563.396;
    p.m_dF = 1.0 / 299.3249646;
    p.m_dDX = 446.448;
    p.m_dDY = -125.157;
    p.m_dDZ = 542.06;
    p.m_dRX = -0.15;
    p.m_dRY = -0.247;
    p.m_dRZ = -0.842;
    p.m_dK = -20.489;
    return p;
}

const Geodetic kOsgbPoints[] = {{52.0, -1.5, 100.0}, {57.5, -5.25, 0.0}, {50.1, 1.7, 1000.0}};

// PROJ 9 references, from
//   cct -d 12 +proj=pipeline +step +proj=unitconvert +xy_in=deg +xy_out=rad
//       +step +proj=cart +ellps=airy +step +proj=helmert [+exact] +x=446.448
//       +y=-125.157 +z=542.06 +rx=0.15 +ry=0.247 +rz=0.842 +s=-20.489
//       +convention=position_vector +step +inv +proj=cart +ellps=WGS84
//       +step +proj=unitconvert +xy_in=rad +xy_out=deg
// forward (OSGB 1936 to WGS84) and with -I (WGS84 to OSGB 1936), the points
// read as OSGB 1936 and as WGS84 positions respectively.
const Geodetic kToWgs84Linear[] = {{52.000432086133, -1.501468366727, 148.401077831164},
                                   {57.499730589114, -5.251218425073, 53.775013654493},
                                   {50.100702548139, 1.698248614296, 1041.615794035606}};
const Geodetic kFromWgs84Linear[] = {{51.999567837742, -1.498531467820, 51.600175132975},
                                     {57.500269430373, -5.248781388650, -53.775026975200},
                                     {50.099297335679, 1.701751559846, 958.387151258998}};
const Geodetic kToWgs84Strict[] = {{52.000432086420, -1.501468366678, 148.401060793549},
                                   {57.499730589368, -5.251218425026, 53.774999650195},
                                   {50.100702548440, 1.698248614347, 1041.615776430815}};
const Geodetic kFromWgs84Strict[] = {{51.999567837867, -1.498531467459, 51.600158034824},
                                     {57.500269430483, -5.248781388194, -53.775041026063},
                                     {50.099297335802, 1.701751560173, 958.387133589014}};
} // namespace

TEST(DatumShiftTest, SevenParametersAgreeWithReference)
{
    struct Case
    {
        const char* what;
        int method;
        const Geodetic* toWgs84;
        const Geodetic* fromWgs84;
    };
    const Case cases[] = {{"linear", 0, kToWgs84Linear, kFromWgs84Linear},
                          {"strict", 1, kToWgs84Strict, kFromWgs84Strict},
                          {"not set", -1, kToWgs84Linear, kFromWgs84Linear}};
    for (const Case& c : cases)
    {
        ProjectionParameters p = Osgb36();
        p.m_trans_method = c.method;
        ToFromWGS84DatumTransformer shift(p);
        for (int i = 0; i < 3; ++i)
        {
            SCOPED_TRACE(testing::Message() << c.what << " point " << i);
            const Geodetic& in = kOsgbPoints[i];
            bool flag = false;
            double lat = 0, lon = 0, h = 0;
            // From the local datum to WGS84.
            ASSERT_EQ(shift.InverseTransform(in.lat * kDeg, in.lon * kDeg, in.h, flag, lat, lon, h, nullptr),
                      0);
            ExpectNear(lat, lon, h, c.toWgs84[i], 0.001);
            // From WGS84 to the local datum.
            ASSERT_EQ(shift.Transform(in.lat * kDeg, in.lon * kDeg, in.h, flag, lat, lon, h, nullptr), 0);
            ExpectNear(lat, lon, h, c.fromWgs84[i], 0.001);
            EXPECT_FALSE(flag);
        }
    }
}

TEST(DatumShiftTest, ZeroParametersChangeNothing)
{
    // Different ellipsoids, but nothing to shift: not even the ellipsoid
    // changes.
    const Datum airy(6377563.396, 299.3249646, "OSGB 1936", "Airy 1830");
    const Datum bessel(6377397.155, 299.1528128, "DHDN", "Bessel 1841");
    ToFromWGS84DatumTransformer shift(airy, DatumShift7Parameters(), bessel, DatumShift7Parameters(),
                                      TRANSFORM_METHOD_7_PARAMETER_STRICT,
                                      TRANSFORM_METHOD_7_PARAMETER_APPROX);
    bool flag = false;
    double lat = 0, lon = 0, h = 0;
    ASSERT_EQ(shift.Transform(0.9, -0.03, 123.456, flag, lat, lon, h, nullptr), 0);
    EXPECT_EQ(lat, 0.9);
    EXPECT_EQ(lon, -0.03);
    EXPECT_EQ(h, 123.456);
    ASSERT_EQ(shift.InverseTransform(0.9, -0.03, 123.456, flag, lat, lon, h, nullptr), 0);
    EXPECT_EQ(lat, 0.9);
    EXPECT_EQ(h, 123.456);

    ToFromWGS84DatumTransformer empty;
    ASSERT_EQ(empty.Transform(0.5, 0.5, 5.0, flag, lat, lon, h, nullptr), 0);
    EXPECT_EQ(lat, 0.5);
}

TEST(DatumShiftTest, ScaleOfMinusOneMillionPpm)
{
    // A scale factor of 0 is taken as 1 by the linear and strict forms; the
    // ppm form applies the scale as it stands.
    const Datum wgs84;
    const DatumShift7Parameters onlyScale(0, 0, 0, 0, 0, 0, -1000000.0);
    for (TransformationMethod method :
         {TRANSFORM_METHOD_7_PARAMETER_APPROX, TRANSFORM_METHOD_7_PARAMETER_STRICT})
    {
        ToFromWGS84DatumTransformer shift(wgs84, DatumShift7Parameters(), wgs84, onlyScale,
                                          TRANSFORM_METHOD_7_PARAMETER_APPROX, method);
        bool flag = false;
        double lat = 0, lon = 0, h = 0;
        ASSERT_EQ(shift.Transform(0.9, 0.2, 10.0, flag, lat, lon, h, nullptr), 0);
        EXPECT_NEAR(lat, 0.9, 1e-12) << method;
        EXPECT_NEAR(lon, 0.2, 1e-12) << method;
        EXPECT_NEAR(h, 10.0, 1e-4) << method;
    }
    ToFromWGS84DatumTransformer ppm(wgs84, DatumShift7Parameters(), wgs84, onlyScale,
                                    TRANSFORM_METHOD_7_PARAMETER_APPROX,
                                    TRANSFORM_METHOD_7_PARAMETER_LINEAR_PPM);
    bool flag = false;
    double lat = 0, lon = 0, h = 0;
    // WGS84 to the datum negates the scale: k = 2, the point moves out to
    // twice its distance from the centre.
    ASSERT_EQ(ppm.Transform(0.0, 0.2, 0.0, flag, lat, lon, h, nullptr), 0);
    EXPECT_NEAR(h, 6378137.0, 1e-3);
    EXPECT_NEAR(lon, 0.2, 1e-12);
}

TEST(DatumShiftTest, HelmertInverses)
{
    // Rotations of 20 arc-seconds make the second-order terms visible.
    const double k = 1.0 + 15e-6, r1 = 20 * kArcSecond, r2 = -12 * kArcSecond, r3 = 7 * kArcSecond;
    const double X = 3980000.0, Y = -110000.0, Z = 4960000.0;
    double x = 0, y = 0, z = 0, bx = 0, by = 0, bz = 0;

    Helmert_Linear_xform3D_Pt(k, r1, r2, r3, 100, -50, 300, X, Y, Z, &x, &y, &z);
    EXPECT_NEAR(x, 100 + k * (X + r3 * Y - r2 * Z), 1e-6);
    Helmert_Linear_xform3D_Pt_inverse(k, r1, r2, r3, 100, -50, 300, x, y, z, &bx, &by, &bz);
    const double linearError = std::hypot(bx - X, by - Y, bz - Z);
    EXPECT_GT(linearError, 1e-4); // second order in the rotations
    EXPECT_LT(linearError, 0.1);

    xform3D_Pt(k, r1, r2, r3, 100, -50, 300, X, Y, Z, &x, &y, &z);
    xform3D_Pt_inverse(k, r1, r2, r3, 100, -50, 300, x, y, z, &bx, &by, &bz);
    EXPECT_NEAR(bx, X, 1e-8);
    EXPECT_NEAR(by, Y, 1e-8);
    EXPECT_NEAR(bz, Z, 1e-8);
}

TEST(DatumShiftTest, GeodeticAndGeocentric)
{
    const double a = 6378137.0, f = WGS84_FLATTENING;
    const Geodetic points[] = {{0.0, 0.0, 0.0},     {45.0, 90.0, 1000.0},   {-33.9, 151.2, -30.0},
                               {89.999, 10.0, 5.0}, {-90.0, 0.0, 100.0},    {12.0, 180.0, 0.0},
                               {12.0, -179.9, 0.0}, {60.0, -120.0, 8848.0}, {-45.0, -0.000001, 0.0}};
    for (const Geodetic& p : points)
    {
        double X = 0, Y = 0, Z = 0;
        ASSERT_EQ(GeodeticToGeocentric(p.lat * kDeg, p.lon * kDeg, p.h, X, Y, Z, a, f), 1);
        double lat = 0, lon = 0, h = 0;
        ASSERT_EQ(GeocentricToGeodetic(X, Y, Z, lat, lon, h, a, f), 1);
        EXPECT_NEAR(lat, p.lat * kDeg, 1e-11) << p.lat << " " << p.lon;
        if (std::fabs(p.lat) < 90.0)
            EXPECT_NEAR(std::remainder(lon - p.lon * kDeg, 2 * M_PI), 0.0, 1e-11) << p.lat << " " << p.lon;
        EXPECT_LE(std::fabs(lon), M_PI);
        EXPECT_NEAR(h, p.h, 1e-4) << p.lat << " " << p.lon;
    }

    // On the axes themselves.
    double lat = 0, lon = 0, h = 0;
    ASSERT_EQ(GeocentricToGeodetic(0.0, 0.0, -6356852.314, lat, lon, h, a, f), 1);
    EXPECT_DOUBLE_EQ(lat, -M_PI / 2);
    EXPECT_EQ(lon, 0.0);
    EXPECT_NEAR(h, 100.0, 1e-3);
    ASSERT_EQ(GeocentricToGeodetic(-6378237.0, 0.0, 0.0, lat, lon, h, a, f), 1);
    EXPECT_DOUBLE_EQ(std::fabs(lon), M_PI);
    EXPECT_NEAR(h, 100.0, 1e-6);

    // A sphere is refused and nothing is written.
    double X = 1, Y = 2, Z = 3;
    EXPECT_EQ(GeodeticToGeocentric(0.5, 0.5, 0.0, X, Y, Z, a, 0.0), 0);
    EXPECT_EQ(X, 1);
    lat = 4;
    EXPECT_EQ(GeocentricToGeodetic(6378137.0, 0.0, 0.0, lat, lon, h, a, 0.0), 0);
    EXPECT_EQ(lat, 4);
}

TEST(DatumShiftTest, HeightsThatAreElevations)
{
    struct Case
    {
        bool flag, gridParams, geoidRelative;
        bool forwardKeeps, inverseKeeps;
    };
    const Case cases[] = {
        {false, false, true, false, false}, {false, false, false, false, false},
        {true, false, false, false, true},  {true, false, true, true, true},
        {false, true, false, false, true},  {false, true, true, true, true},
    };
    ProjectionParameters p = Osgb36();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.flag << c.gridParams << c.geoidRelative);
        ToFromWGS84DatumTransformer seven(p);
        MolodenskyBadekasDatumTransformer ten(p);
        for (DatumTransformer* shift :
             {static_cast<DatumTransformer*>(&seven), static_cast<DatumTransformer*>(&ten)})
        {
            shift->SetUsingGridParams(c.gridParams);
            shift->SetGeoidIsRelativeToWGS84(c.geoidRelative);
            bool flag = c.flag;
            double lat = 0, lon = 0, h = 0;
            ASSERT_EQ(shift->Transform(0.9, -0.03, 50.0, flag, lat, lon, h, nullptr), 0);
            EXPECT_EQ(h == 50.0, c.forwardKeeps);
            EXPECT_NE(lat, 0.9);
            ASSERT_EQ(shift->InverseTransform(0.9, -0.03, 50.0, flag, lat, lon, h, nullptr), 0);
            EXPECT_EQ(h == 50.0, c.inverseKeeps);
            EXPECT_EQ(flag, c.flag); // only read

            // The clone carries the switches.
            std::unique_ptr<GeodeticToGeodeticTransformer> clone(shift->Clone());
            ASSERT_EQ(clone->Transform(0.9, -0.03, 50.0, flag, lat, lon, h, nullptr), 0);
            EXPECT_EQ(h == 50.0, c.forwardKeeps);
            EXPECT_EQ(clone->GetTransformationStep(), ETS_DATUM_SHIFT);
        }
    }
}

TEST(DatumShiftTest, ParameterSets)
{
    ProjectionParameters p = Osgb36();
    const DatumShift7Parameters seven(p);
    EXPECT_EQ(seven.tx, 446.448);
    EXPECT_DOUBLE_EQ(seven.rz, -0.842 * kArcSecond);
    EXPECT_EQ(seven.scale, -20.489);
    EXPECT_FALSE(seven.HasAllZeroParams());
    EXPECT_TRUE(DatumShift7Parameters().HasAllZeroParams());
    EXPECT_FALSE(DatumShift7Parameters(0, 0, 0, 0, 0, 0, 1e-9).HasAllZeroParams());

    p.m_dRotPtX = 1.0;
    p.m_dRotPtY = 2.0;
    p.m_dRotPtZ = 3.0;
    const DatumShift10Parameters ten(p);
    EXPECT_EQ(ten.X0, 1.0);
    EXPECT_EQ(ten.Z0, 3.0);
    EXPECT_DOUBLE_EQ(ten.rx, -0.15 * kArcSecond);

    const DatumShift10Parameters byValue(1, 2, 3, 4, 5, 6, 7, 8, 9, 10);
    EXPECT_EQ(byValue.rz, 6.0);
    EXPECT_EQ(byValue.X0, 7.0);
    EXPECT_EQ(byValue.Z0, 9.0);
    EXPECT_EQ(byValue.scale, 10.0);

    EXPECT_TRUE(DatumShift10Parameters().HasAllZeroParams());
    EXPECT_FALSE(DatumShift10Parameters(0, 0, 0, 0, 0, 0, 0, 0, 1, 0).HasAllZeroParams());
    const DatumShift7Parameters& asSeven = DatumShift10Parameters(0, 0, 0, 0, 0, 0, 1, 0, 0, 0);
    EXPECT_FALSE(asSeven.HasAllZeroParams());
}

TEST(DatumShiftTest, RefusesBadInput)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    ProjectionParameters p = Osgb36();
    ToFromWGS84DatumTransformer seven(p);
    MolodenskyBadekasDatumTransformer ten(p);
    for (GeodeticToGeodeticTransformer* shift : {static_cast<GeodeticToGeodeticTransformer*>(&seven),
                                                 static_cast<GeodeticToGeodeticTransformer*>(&ten)})
    {
        bool flag = false;
        double lat = 0, lon = 0, h = 0;
        EXPECT_EQ(shift->Transform(nan, 0.1, 0.0, flag, lat, lon, h, nullptr), 30);
        EXPECT_EQ(shift->InverseTransform(0.1, inf, 0.0, flag, lat, lon, h, nullptr), 30);
        EXPECT_EQ(shift->InverseTransform(0.1, 0.1, -inf, flag, lat, lon, h, nullptr), 30);
    }

    // A local datum without flattening cannot be shifted.
    p.m_dF = 0.0;
    ToFromWGS84DatumTransformer sphere7(p);
    MolodenskyBadekasDatumTransformer sphere10(p);
    for (GeodeticToGeodeticTransformer* shift : {static_cast<GeodeticToGeodeticTransformer*>(&sphere7),
                                                 static_cast<GeodeticToGeodeticTransformer*>(&sphere10)})
    {
        bool flag = false;
        double lat = 0, lon = 0, h = 0;
        EXPECT_EQ(shift->Transform(0.9, 0.1, 0.0, flag, lat, lon, h, nullptr), 30);
        EXPECT_EQ(lat, 0.9); // left as given
        EXPECT_EQ(shift->InverseTransform(0.9, 0.1, 0.0, flag, lat, lon, h, nullptr), 30);
        EXPECT_EQ(lat, 0.9);
    }
    g_errors->FlushErrors();
}

namespace
{
// A Molodensky-Badekas shift of La Canoa (International 1924) to WGS84 with
// coordinate-frame rotations, and its PROJ 9 references:
//   cct -d 12 +proj=pipeline +step +proj=unitconvert +xy_in=deg +xy_out=rad
//       +step +proj=cart +ellps=intl +step +proj=molobadekas +x=-270.933
//       +y=115.599 +z=-360.226 +rx=-5.266 +ry=-1.238 +rz=2.381 +s=-5.109
//       +px=2464351.59 +py=-5783466.61 +pz=974809.81 +convention=coordinate_frame
//       +step +inv +proj=cart +ellps=WGS84 +step +proj=unitconvert +xy_in=rad +xy_out=deg
// forward, and with -I for the reverse.
ProjectionParameters LaCanoa()
{
    ProjectionParameters p;
    p.m_dA = 6378388.0;
    p.m_dF = 1.0 / 297.0;
    p.m_dDX = -270.933;
    p.m_dDY = 115.599;
    p.m_dDZ = -360.226;
    p.m_dRX = -5.266;
    p.m_dRY = -1.238;
    p.m_dRZ = 2.381;
    p.m_dK = -5.109;
    p.m_dRotPtX = 2464351.59;
    p.m_dRotPtY = -5783466.61;
    p.m_dRotPtZ = 974809.81;
    p.m_trans_method = 3;
    return p;
}
} // namespace

TEST(MolodenskyBadekasTest, AgreesWithReference)
{
    const struct
    {
        Geodetic in, toWgs84, fromWgs84;
    } cases[] = {
        {{8.9, -67.1, 50.0},
         {8.896822548224, -67.101861090878, 33.496005727910},
         {8.903177402917, -67.098138941017, 66.518591638654}},
        {{10.5, -66.0, 0.0},
         {10.496847932359, -66.001842844180, -24.089563339017},
         {10.503152011795, -65.998157184385, 24.103808947839}},
    };
    MolodenskyBadekasDatumTransformer shift(LaCanoa());
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.in.lat << " " << c.in.lon);
        bool flag = false;
        double lat = 0, lon = 0, h = 0;
        ASSERT_EQ(
            shift.InverseTransform(c.in.lat * kDeg, c.in.lon * kDeg, c.in.h, flag, lat, lon, h, nullptr), 0);
        ExpectNear(lat, lon, h, c.toWgs84, 0.001);

        // WGS84 to the local datum negates the parameters instead of
        // inverting the shift exactly, so the rotations and the scale also
        // act on the translations of some 300 m: against the exact reverse
        // that measures up to 8.3 mm in latitude, 5.3 mm in longitude and
        // 9.5 mm in height for these points.
        ASSERT_EQ(shift.Transform(c.in.lat * kDeg, c.in.lon * kDeg, c.in.h, flag, lat, lon, h, nullptr), 0);
        ExpectNear(lat, lon, h, c.fromWgs84, 0.010);
    }
}

TEST(MolodenskyBadekasTest, TranslationAndDegenerateScale)
{
    // On the WGS84 ellipsoid only the shift itself moves the point.
    const Datum wgs84;
    MolodenskyBadekasDatumTransformer shift(wgs84, DatumShift10Parameters(100, 0, 0, 0, 0, 0, 0, 0, 0, 0));
    const double lat0 = 0.7, lon0 = 0.3, h0 = 20.0;
    double X0 = 0, Y0 = 0, Z0 = 0;
    GeodeticToGeocentric(lat0, lon0, h0, X0, Y0, Z0, WGS84_SEMI_MAJOR_AXIS, WGS84_FLATTENING);

    bool flag = false;
    double lat = 0, lon = 0, h = 0, X = 0, Y = 0, Z = 0;
    ASSERT_EQ(shift.Transform(lat0, lon0, h0, flag, lat, lon, h, nullptr), 0);
    GeodeticToGeocentric(lat, lon, h, X, Y, Z, WGS84_SEMI_MAJOR_AXIS, WGS84_FLATTENING);
    EXPECT_NEAR(X - X0, -100.0, 1e-4);
    EXPECT_NEAR(Y - Y0, 0.0, 1e-4);
    ASSERT_EQ(shift.InverseTransform(lat0, lon0, h0, flag, lat, lon, h, nullptr), 0);
    GeodeticToGeocentric(lat, lon, h, X, Y, Z, WGS84_SEMI_MAJOR_AXIS, WGS84_FLATTENING);
    EXPECT_NEAR(X - X0, 100.0, 1e-4);
    EXPECT_NEAR(Z - Z0, 0.0, 1e-4);

    // s = -1000000 ppm makes m = 0, which is taken as 1: no scale at all.
    MolodenskyBadekasDatumTransformer noScale(
        wgs84, DatumShift10Parameters(0, 0, 0, 0, 0, 0, 4e6, 1e6, 4e6, -1000000.0));
    ASSERT_EQ(noScale.Transform(lat0, lon0, h0, flag, lat, lon, h, nullptr), 0);
    EXPECT_NEAR(lat, lat0, 1e-12);
    EXPECT_NEAR(h, h0, 1e-4);
    ASSERT_EQ(noScale.InverseTransform(lat0, lon0, h0, flag, lat, lon, h, nullptr), 0);
    EXPECT_NEAR(lon, lon0, 1e-12);

    // A zero set is transparent, exactly.
    MolodenskyBadekasDatumTransformer none;
    ASSERT_EQ(none.Transform(lat0, lon0, h0, flag, lat, lon, h, nullptr), 0);
    EXPECT_EQ(lat, lat0);
    EXPECT_EQ(h, h0);
}
