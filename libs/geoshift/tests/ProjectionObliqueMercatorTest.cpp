#include <basekit/Errors.h>
#include <cmath>
#include <geoshift/ProjectionParameters.h>
#include <geoshift/projections/HotineObliqueMercatorProjectionTransformer.h>
#include <geoshift/projections/ObliqueMercator83ProjectionTransformer.h>
#include <geoshift/projections/ObliqueMercatorEOVProjectionTransformer.h>
#include <geoshift/projections/ObliqueMercatorProjectionTransformer.h>
#include <gtest/gtest.h>
#include <limits>
#include <memory>

using namespace Geoshift;

namespace
{
constexpr double kDeg = 0.017453292519943295;
constexpr double kMillimetre = 0.001 / 6378137.0;
constexpr double kTenthMillimetre = 0.0001 / 6378137.0;

enum class Kind
{
    HotineA, // "Hotine_Oblique_Mercator"
    HotineB, // "Hotine_Oblique_Mercator_Azimuth_Center"
    Legacy,  // "Oblique_Mercator" (centre origin, legacy library)
    SPC83    // "Oblique_Mercator_83"
};

struct OMSystem
{
    const char* name;
    double a, inverse_flattening;
    double latCentre, lonCentre, azimuth, rectified, k, fe, fn; // degrees, m
};

ProjectionParameters Parameters(const OMSystem& s, Kind kind)
{
    ProjectionParameters p;
    p.m_dA = s.a;
    p.m_dF = 1.0 / s.inverse_flattening;
    switch (kind)
    {
    case Kind::HotineA:
        p.m_ProjInt = Projections::Hotine_Oblique_Mercator;
        break;
    case Kind::HotineB:
        p.m_ProjInt = Projections::Hotine_Oblique_Mercator_Azimuth_Center;
        break;
    case Kind::Legacy:
        p.m_ProjInt = Projections::Oblique_Mercator;
        break;
    case Kind::SPC83:
        p.m_ProjInt = Projections::Oblique_Mercator_83;
        break;
    }
    p.m_latOrigin = s.latCentre;
    p.m_lonOrigin = s.lonCentre;
    p.m_dSkewOrSouthLatitude = s.azimuth;
    p.m_rectified_grid_angle = s.rectified;
    p.m_projection_scale = s.k;
    p.m_dFalseEastings = s.fe;
    p.m_dFalseNorthings = s.fn;
    return p;
}

std::unique_ptr<ProjectionTransformer> Make(const OMSystem& s, Kind kind)
{
    const ProjectionParameters p = Parameters(s, kind);
    if (kind == Kind::Legacy)
    {
        auto om = std::make_unique<ObliqueMercatorProjectionTransformer>(p);
        om->Init();
        return om;
    }
    if (kind == Kind::SPC83)
    {
        auto om = std::make_unique<ObliqueMercator83ProjectionTransformer>(p);
        om->Init();
        return om;
    }
    auto om = std::make_unique<HotineObliqueMercatorProjectionTransformer>(p);
    om->Init();
    return om;
}

// Borneo RSO (the EPSG guidance note's example zone, Everest 1830 1967).
const OMSystem kBorneoA = {"Borneo RSO, natural origin",
                           6377298.556,
                           300.8017,
                           4.0,
                           115.0,
                           53.31582047222222,
                           53.13010236111111,
                           0.99984,
                           590476.87,
                           442857.65};
const OMSystem kBorneoB = {"Borneo RSO, centre origin", 6377298.556,       300.8017, 4.0,        115.0,
                           53.31582047222222,           53.13010236111111, 0.99984,  590521.147, 442890.861};
// A central line along the meridian (azimuth 90 degrees) on Bessel.
const OMSystem kMeridian = {"azimuth 90", 6377397.155, 299.1528128, 46.9524055555556, 7.43958333333333,
                            90.0,         90.0,        1.0,         600000.0,         200000.0};
// A centre south of the equator.
const OMSystem kSouth = {"south centre", 6378388.0, 297.0,  -20.0,    47.0,
                         -30.0,          -30.0,     0.9995, 500000.0, 800000.0};
// State Plane 1983 Alaska zone 1 (GRS80); the grid angle equals the azimuth.
const OMSystem kAlaska83 = {"SPC83 Alaska 1",  6378137.0,          298.257222101,      57.0,
                            -133.666666666667, -36.86989763888889, -36.86989763888889, 0.9999,
                            5000000.0,         -5000000.0};

struct Sample
{
    const OMSystem* system;
    Kind kind;
    double lat, lon; // degrees
    double e, n;     // m
};

// Reference values from PROJ 9 (Debian proj-bin), +proj=omerc with +no_uoff
// for the natural-origin variant, for example
//   echo "110.3 1.5" | proj -f %.6f +proj=omerc +no_uoff +lat_0=4 +lonc=115
//        +alpha=53.31582047222222 +gamma=53.13010236111111 +k=0.99984
//        +a=6377298.556 +rf=300.8017 +x_0=590476.87 +y_0=442857.65
// the same without +no_uoff and +x_0=590521.147 +y_0=442890.861 for the
// centre origin; +lat_0=46.9524055555556 +lonc=7.43958333333333 +alpha=90
// +gamma=90 +k=1 +x_0=600000 +y_0=200000 +ellps=bessel; +lat_0=-20 +lonc=47
// +alpha=-30 +gamma=-30 +k=0.9995 +x_0=500000 +y_0=800000 +ellps=intl (with
// and without +no_uoff); and EPSG 26931 (+no_uoff +lat_0=57
// +lonc=-133.666666666667 +alpha=323.130102361111 +gamma=323.130102361111
// +k=0.9999 +x_0=5000000 +y_0=-5000000 +ellps=GRS80).
const Sample kSamples[] = {
    {&kBorneoA, Kind::HotineA, 5.387253583333334, 115.80550544444444, 1269722.603526, 1039420.433871},
    {&kBorneoA, Kind::HotineA, 1.5, 110.3, 658857.037979, 608704.518820},
    {&kBorneoA, Kind::HotineA, 6.9, 117.1, 1412104.341315, 1207429.955393},
    {&kBorneoB, Kind::HotineB, 5.387253583333334, 115.80550544444444, 679290.005179, 596595.988472},
    {&kBorneoB, Kind::HotineB, 1.5, 110.3, 68424.439632, 165880.073422},
    {&kBorneoB, Kind::HotineB, 6.9, 117.1, 821671.742968, 764605.509995},
    {&kBorneoB, Kind::Legacy, 5.387253583333334, 115.80550544444444, 679290.005179, 596595.988472},
    {&kBorneoB, Kind::Legacy, 1.5, 110.3, 68424.439632, 165880.073422},
    {&kBorneoB, Kind::Legacy, 6.9, 117.1, 821671.742968, 764605.509995},
    {&kMeridian, Kind::HotineB, 46.5, 6.6, 535558.460706, 150058.263251},
    {&kMeridian, Kind::HotineB, 47.4, 8.55, 683811.076391, 250349.443522},
    {&kMeridian, Kind::HotineB, 46.0, 9.0, 720868.912571, 95339.942749},
    {&kMeridian, Kind::HotineB, 46.8, 7.43958333333333, 600000.000000, 183059.190194},
    {&kSouth, Kind::HotineA, -18.9, 47.5, 1814227.553673, -1263469.909429},
    {&kSouth, Kind::HotineA, -23.3, 44.0, 1454537.394987, -1753622.341861},
    {&kSouth, Kind::HotineB, -18.9, 47.5, 552654.568575, 921638.598217},
    {&kSouth, Kind::HotineB, -13.0, 49.3, 749337.248357, 1574252.469456},
    {&kAlaska83, Kind::SPC83, 57.5, -134.5, 768720.082156, 631079.664849},
    {&kAlaska83, Kind::SPC83, 55.3, -131.6, 949930.436638, 387804.510586},
    {&kAlaska83, Kind::SPC83, 59.4, -136.5, 657726.918278, 845748.147115},
    {&kAlaska83, Kind::HotineA, 57.5, -134.5, 768720.082156, 631079.664849},
};
} // namespace

TEST(ProjectionObliqueMercatorTest, AgreesWithReferenceBothWays)
{
    for (const Sample& s : kSamples)
    {
        SCOPED_TRACE(testing::Message() << s.system->name << " kind " << static_cast<int>(s.kind) << " "
                                        << s.lat << " " << s.lon);
        auto om = Make(*s.system, s.kind);
        double x = 0, y = 0, z = 0, scale = 0;
        ASSERT_EQ(om->TransformGeodeticToGrid(s.lat * kDeg, s.lon * kDeg, 12.5, false, x, y, z, &scale), 0);
        EXPECT_NEAR(x, s.e, 0.001);
        EXPECT_NEAR(y, s.n, 0.001);
        EXPECT_EQ(z, 12.5);
        EXPECT_EQ(scale, 1.0);

        double lat = 0, lon = 0, h = 0;
        ASSERT_EQ(om->TransformGridToGeodetic(s.e, s.n, 7.0, false, lat, lon, h), 0);
        EXPECT_NEAR(lat, s.lat * kDeg, kMillimetre);
        EXPECT_NEAR(lon * std::cos(lat), s.lon * kDeg * std::cos(lat), kMillimetre);
        EXPECT_EQ(h, 7.0);

        ASSERT_EQ(om->TransformGridToGeodetic(x, y, 0.0, false, lat, lon, h), 0);
        EXPECT_NEAR(lat, s.lat * kDeg, kTenthMillimetre);
        EXPECT_NEAR(lon * std::cos(lat), s.lon * kDeg * std::cos(lat), kTenthMillimetre);
    }
}

TEST(ProjectionObliqueMercatorTest, VariantsDifferByTheCentreOffset)
{
    // The same parameters under the two Hotine types: variant B measures u
    // from the projection centre, so the two grids differ by a constant
    // shift along the initial line, and the centre maps to the false origin.
    OMSystem same = kBorneoB;
    auto a = Make(same, Kind::HotineA);
    auto b = Make(same, Kind::HotineB);
    double xa = 0, ya = 0, xb = 0, yb = 0, z = 0;
    ASSERT_EQ(b->TransformGeodeticToGrid(4.0 * kDeg, 115.0 * kDeg, 0, false, xb, yb, z, nullptr), 0);
    EXPECT_NEAR(xb, same.fe, 1e-6);
    EXPECT_NEAR(yb, same.fn, 1e-6);
    double shift[2] = {0, 0};
    for (int i = 0; i < 2; ++i)
    {
        const double lat = i == 0 ? 1.5 : 6.9, lon = i == 0 ? 110.3 : 117.1;
        ASSERT_EQ(a->TransformGeodeticToGrid(lat * kDeg, lon * kDeg, 0, false, xa, ya, z, nullptr), 0);
        ASSERT_EQ(b->TransformGeodeticToGrid(lat * kDeg, lon * kDeg, 0, false, xb, yb, z, nullptr), 0);
        EXPECT_GT(std::hypot(xa - xb, ya - yb), 1000.0);
        if (i == 0)
            shift[0] = xa - xb, shift[1] = ya - yb;
        else
        {
            EXPECT_NEAR(xa - xb, shift[0], 1e-6);
            EXPECT_NEAR(ya - yb, shift[1], 1e-6);
        }
    }

    // With the central line along the meridian (azimuth 90 degrees) a point
    // on the centre's meridian has u = 0: it lies on the grid's false
    // easting line, on either side of the centre.
    auto meridian = Make(kMeridian, Kind::HotineB);
    double scale = 0;
    ASSERT_EQ(meridian->TransformGeodeticToGrid(46.8 * kDeg, kMeridian.lonCentre * kDeg, 0, false, xb, yb, z,
                                                &scale),
              0);
    EXPECT_NEAR(xb, 600000.0, 1e-6);
    EXPECT_EQ(scale, 1.0);
    ASSERT_EQ(meridian->TransformGeodeticToGrid(47.8 * kDeg, kMeridian.lonCentre * kDeg, 0, false, xb, yb, z,
                                                nullptr),
              0);
    EXPECT_NEAR(xb, 600000.0, 1e-6);
}

TEST(ProjectionObliqueMercatorTest, StatePlane83Azimuths)
{
    // Azimuths of exactly +-90 degrees are nudged off the parallel by 3e-8
    // rad and give coordinates on both sides of the centre that invert. The
    // natural origin then lies a quarter turn away, some 1e7 m, where the
    // nudge turns the grid by 0.3 m against PROJ's exact azimuth:
    //   echo "-134.5 57.5" | proj -f %.6f +proj=omerc +no_uoff +lat_0=57
    //        +lonc=-133.666666666667 +alpha=90 +gamma=90 +k=0.9999
    //        +x_0=5000000 +y_0=-5000000 +ellps=GRS80 (and +alpha=-90 +gamma=-90)
    const struct
    {
        double azimuth, lat, lon, e, n;
    } cases[] = {
        {90.0, 57.5, -134.5, 14981440.629033, -4944017.984642},
        {90.0, 58.0, -131.0, 15189054.893258, -4885559.059433},
        {-90.0, 57.5, -134.5, -5081356.694341, -4944017.984642},
        {-90.0, 58.0, -131.0, -4873742.430116, -4885559.059433},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.azimuth << " " << c.lat << " " << c.lon);
        OMSystem s = kAlaska83;
        s.azimuth = c.azimuth;
        auto om = Make(s, Kind::SPC83);
        double x = 0, y = 0, z = 0, lat = 0, lon = 0, h = 0;
        ASSERT_EQ(om->TransformGeodeticToGrid(c.lat * kDeg, c.lon * kDeg, 0, false, x, y, z, nullptr), 0);
        EXPECT_NEAR(x, c.e, 0.5);
        EXPECT_NEAR(y, c.n, 0.5);
        ASSERT_EQ(om->TransformGridToGeodetic(x, y, 0, false, lat, lon, h), 0);
        EXPECT_NEAR(lat, c.lat * kDeg, kTenthMillimetre);
        EXPECT_NEAR(lon, c.lon * kDeg, kTenthMillimetre);
    }
    // A centre on the equator, where rounding leaves D a hair below 1 on
    // the International ellipsoid (0.9999999999999999), still projects and
    // inverts, in the State Plane form and in both Hotine variants.
    OMSystem equator = kSouth;
    equator.latCentre = 0.0;
    equator.lonCentre = 100.0;
    for (Kind kind : {Kind::SPC83, Kind::HotineA, Kind::HotineB})
    {
        SCOPED_TRACE(static_cast<int>(kind));
        auto om = Make(equator, kind);
        double x = 0, y = 0, z = 0, lat = 0, lon = 0, h = 0;
        ASSERT_EQ(om->TransformGeodeticToGrid(1.0 * kDeg, 101.0 * kDeg, 0, false, x, y, z, nullptr), 0);
        ASSERT_EQ(om->TransformGridToGeodetic(x, y, 0, false, lat, lon, h), 0);
        EXPECT_NEAR(lat, 1.0 * kDeg, kTenthMillimetre);
        EXPECT_NEAR(lon, 101.0 * kDeg, kTenthMillimetre);
    }
}

// Through the legacy EOV conversion, with the shift of the coordinate
// system. Reference from PROJ 9 (the Helmert shift and +proj=somerc of the
// EOV definition, see the legacy EOV tests):
//   cct -d 6 +proj=pipeline ... +step +proj=helmert +exact
//       +convention=coordinate_frame +x=-52.17 +y=71.82 +z=14.9 ...
//       +step +proj=somerc +lat_0=47.1443937222222 +lon_0=19.0485717777778
//       +k_0=0.99993 +x_0=650000 +y_0=200000 +ellps=GRS67
// The EOV definition reaches its Gauss sphere through short published
// polynomials rather than PROJ's closed form: the two differ by up to 2.6 mm,
// and the polynomials of the two directions undo each other to 1.1 mm.
TEST(ProjectionObliqueMercatorTest, HungarianEOV)
{
    ProjectionParameters p;
    p.m_ProjInt = Projections::Oblique_Mercator_EOV;
    p.m_dDX = -52.17;
    p.m_dDY = 71.82;
    p.m_dDZ = 14.9;
    ObliqueMercatorEOVProjectionTransformer eov(p);
    double x = 0, y = 0, z = 0, scale = -7.0;
    ASSERT_EQ(eov.TransformGeodeticToGrid(47.5 * kDeg, 19.05 * kDeg, 150.0, false, x, y, z, &scale), 0);
    EXPECT_NEAR(x, 650192.510464, 0.003);
    EXPECT_NEAR(y, 239562.845933, 0.003);
    // The height is the one on the Hungarian datum; the scale output is
    // left as it was.
    EXPECT_NEAR(z, 120.940891, 0.001);
    EXPECT_EQ(scale, -7.0);

    double lat = 0, lon = 0, h = 0;
    ASSERT_EQ(eov.TransformGridToGeodetic(x, y, z, false, lat, lon, h), 0);
    EXPECT_NEAR(lat, 47.5 * kDeg, 1.2 * kMillimetre);
    EXPECT_NEAR(lon * std::cos(lat), 19.05 * kDeg * std::cos(lat), 1.2 * kMillimetre);
    EXPECT_NEAR(h, 150.0, 0.001);

    std::unique_ptr<ProjectionTransformer> clone(eov.Clone());
    ASSERT_NE(clone, nullptr);
    double cx = 0, cy = 0;
    ASSERT_EQ(clone->TransformGeodeticToGrid(47.5 * kDeg, 19.05 * kDeg, 150.0, false, cx, cy, z, nullptr), 0);
    EXPECT_EQ(cx, x);
    EXPECT_EQ(cy, y);
}

TEST(ProjectionObliqueMercatorTest, RefusesWhatItCannotCompute)
{
    double x = 1, y = 2, z = 3, lat = 4, lon = 5, h = 6;
    const ProjectionParameters p = Parameters(kBorneoB, Kind::HotineB);
    HotineObliqueMercatorProjectionTransformer hotine(p);
    ObliqueMercatorProjectionTransformer legacy(p);
    ObliqueMercator83ProjectionTransformer spc(Parameters(kAlaska83, Kind::SPC83));
    for (ProjectionTransformer* om : std::initializer_list<ProjectionTransformer*>{&hotine, &legacy, &spc})
    {
        // Before Init there is no ellipsoid.
        EXPECT_EQ(om->TransformGeodeticToGrid(5 * kDeg, 115 * kDeg, 0, false, x, y, z, nullptr), 20);
        EXPECT_EQ(om->TransformGridToGeodetic(600000, 500000, 0, false, lat, lon, h), 20);
    }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (Kind kind : {Kind::HotineA, Kind::HotineB, Kind::Legacy, Kind::SPC83})
    {
        auto om = Make(kind == Kind::SPC83 ? kAlaska83 : kBorneoB, kind);
        EXPECT_EQ(om->TransformGeodeticToGrid(nan, 115 * kDeg, 0, false, x, y, z, nullptr), 30);
        EXPECT_EQ(om->TransformGridToGeodetic(600000, nan, 0, false, lat, lon, h), 30);
    }
    // The poles have no image on the aposphere's cylinder.
    EXPECT_EQ(
        Make(kBorneoA, Kind::HotineA)->TransformGeodeticToGrid(90 * kDeg, 0, 0, false, x, y, z, nullptr), 30);
    ObliqueMercatorEOVProjectionTransformer eov;
    EXPECT_EQ(eov.TransformGeodeticToGrid(47 * kDeg, nan, 0, false, x, y, z, nullptr), 30);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(lat, 4);
}
