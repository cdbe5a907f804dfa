#include "LocalizationTestSupport.h"

#include <basekit/Errors.h>
#include <cmath>
#include <geoshift/localization/BaseTranslationFromRoverTransformer.h>
#include <geoshift/localization/HeightAdjustmentTransformer.h>
#include <geoshift/localization/HelmertLocalizationTransformer.h>
#include <geoshift/localization/PointLocalizationTransformer.h>
#include <geoshift/localization/ScaleFactorTransformer.h>
#include <geoshift/localization/TiltAdjustmentTransformer.h>
#include <gtest/gtest.h>
#include <limits>
#include <memory>

using namespace Geoshift;

namespace
{
constexpr double kDeg = 0.017453292519943295;
constexpr double kArcSecond = 4.84813681109536e-06;
// 0.1 mm on the ground as an angle at the earth's centre.
constexpr double kTenthMillimetre = 0.0001 / 6378137.0;

struct Geodetic
{
    double lat, lon, h; // degrees, m
};
} // namespace

TEST(LocalizationStepsTest, HelmertMatchesReferenceAndInverts)
{
    HelmertLocalizationTransformer helmert;
    EXPECT_EQ(helmert.GetTransformationStep(), ETS_HELMERT_LOCALIZATION);
    bool orthometric = true;
    double lat = 0, lon = 0, h = 0;

    // All parameters 0: the position comes back through the two conversions.
    ASSERT_EQ(helmert.Transform(34.5 * kDeg, -117.25 * kDeg, 812.5, orthometric, lat, lon, h, nullptr), 0);
    EXPECT_NEAR(lat, 34.5 * kDeg, kTenthMillimetre);
    EXPECT_NEAR(lon, -117.25 * kDeg, kTenthMillimetre);
    EXPECT_NEAR(h, 812.5, 0.0001);
    EXPECT_TRUE(orthometric);

    // PROJ 9 references, from
    //   cct -d 12 +proj=pipeline +step +proj=unitconvert +xy_in=deg +xy_out=rad
    //       +step +proj=cart +ellps=WGS84 +step +proj=helmert +exact +x=12.5
    //       +y=-8.25 +z=3.1 +rx=1.2 +ry=-0.8 +rz=2.5 +s=3.5
    //       +convention=coordinate_frame +step +inv +proj=cart +ellps=WGS84
    //       +step +proj=unitconvert +xy_in=rad +xy_out=deg
    helmert.m_params =
        DatumShift7Parameters(12.5, -8.25, 3.1, 1.2 * kArcSecond, -0.8 * kArcSecond, 2.5 * kArcSecond, 3.5);
    struct Case
    {
        Geodetic in, out;
    };
    const Case cases[] = {
        {{34.5, -117.25, 812.5}, {34.500413226067, -117.250501655984, 838.024353455752}},
        {{-33.9, 151.2, 25.0}, {-33.900017004324, 151.199585038807, 33.168825161643}},
    };
    std::unique_ptr<GeodeticToGeodeticTransformer> clone(helmert.Clone());
    for (const Case& c : cases)
    {
        ASSERT_EQ(
            clone->Transform(c.in.lat * kDeg, c.in.lon * kDeg, c.in.h, orthometric, lat, lon, h, nullptr), 0);
        EXPECT_NEAR(lat, c.out.lat * kDeg, 10 * kTenthMillimetre);
        EXPECT_NEAR(lon * std::cos(lat), c.out.lon * kDeg * std::cos(lat), 10 * kTenthMillimetre);
        EXPECT_NEAR(h, c.out.h, 0.001);
        double back[3];
        ASSERT_EQ(clone->InverseTransform(lat, lon, h, orthometric, back[0], back[1], back[2], nullptr), 0);
        EXPECT_NEAR(back[0], c.in.lat * kDeg, kTenthMillimetre);
        EXPECT_NEAR(back[1], c.in.lon * kDeg, kTenthMillimetre);
        EXPECT_NEAR(back[2], c.in.h, 0.0001);
    }

    g_errors->FlushErrors();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(helmert.Transform(nan, 0.1, 0, orthometric, lat, lon, h, nullptr), 30);
    EXPECT_EQ(helmert.InverseTransform(0.1, 0.1, INFINITY, orthometric, lat, lon, h, nullptr), 30);
    EXPECT_EQ(g_errors->GetLastErrorCode(), 30);
}

TEST(LocalizationStepsTest, PointLocalizationStep)
{
    LocalizationTest::Chain chain;
    PointLocalizationTransformer step(LOCALIZATION_METHOD_WITHOUT_SCALE);
    EXPECT_EQ(step.GetTransformationStep(), ETS_POINT_LOCALIZATION);
    EXPECT_EQ(step.m_alignlist.m_method, LOCALIZATION_METHOD_WITHOUT_SCALE);
    EXPECT_TRUE(step.m_bAllowZAdjust);

    double x = 0, y = 0, z = 0;
    // An empty list passes points through.
    ASSERT_EQ(step.Transform(10, 20, 30, false, x, y, z, nullptr), 0);
    EXPECT_EQ(Point(x, y, z), Point(10, 20, 30));

    // One pair: a shift of (100, 200) in plan and 1.5 m in elevation.
    Alignitem pair;
    pair.m_rawPoint = Point(0, 0, 10);
    pair.m_localPoint = Point(100, 200, 11.5);
    step.m_alignlist.Append(pair);
    step.m_alignlist.m_bTwoPointFixedScale = true;
    ASSERT_EQ(step.m_alignlist.ComputeBestFitPlane(&chain.service, nullptr), 0);
    ASSERT_EQ(step.Transform(10, 20, 30, false, x, y, z, nullptr), 0);
    EXPECT_NEAR(x, 110, 1e-9);
    EXPECT_NEAR(y, 220, 1e-9);
    EXPECT_NEAR(z, 31.5, 1e-9);
    ASSERT_EQ(step.InverseTransform(110, 220, 31.5, false, x, y, z, nullptr), 0);
    EXPECT_NEAR(x, 10, 1e-9);
    EXPECT_NEAR(y, 20, 1e-9);
    EXPECT_NEAR(z, 30, 1e-9);

    step.m_bAllowZAdjust = false;
    std::unique_ptr<GridToGridTransformer> clone(step.Clone());
    auto* copy = dynamic_cast<PointLocalizationTransformer*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->m_bAllowZAdjust);
    EXPECT_EQ(copy->m_alignlist.m_points.size(), 1u);
    EXPECT_EQ(copy->m_alignlist.m_method, LOCALIZATION_METHOD_WITHOUT_SCALE);
    EXPECT_TRUE(copy->m_alignlist.m_bTwoPointFixedScale);
    ASSERT_EQ(copy->Transform(10, 20, 30, false, x, y, z, nullptr), 0);
    EXPECT_NEAR(x, 110, 1e-9);
    EXPECT_EQ(z, 30.0);
    ASSERT_EQ(copy->InverseTransform(110, 220, 31.5, false, x, y, z, nullptr), 0);
    EXPECT_EQ(z, 31.5);

    EXPECT_EQ(step.Transform(NAN, 1, 1, false, x, y, z, nullptr), 30);
}

TEST(LocalizationStepsTest, ScaleTiltAndHeightSteps)
{
    double x = 0, y = 0, z = 0;
    ScaleFactorTransformer scale;
    EXPECT_EQ(scale.GetTransformationStep(), ETS_SCALE_FACTOR);
    scale.m_origin = Coord(1000, 2000);
    ASSERT_EQ(scale.Transform(1100.123, 2050.456, 7, false, x, y, z, nullptr), 0);
    EXPECT_EQ(Point(x, y, z), Point(1100.123, 2050.456, 7)); // exactly 1: untouched
    scale.m_dScaleFactor = 0.9996;
    ASSERT_EQ(scale.Transform(1100, 2050, 7, false, x, y, z, nullptr), 0);
    EXPECT_NEAR(x - 1000, 100 / 0.9996, 1e-9);
    EXPECT_NEAR(y - 2000, 50 / 0.9996, 1e-9);
    EXPECT_EQ(z, 7.0);
    ASSERT_EQ(scale.InverseTransform(1100, 2050, 7, false, x, y, z, nullptr), 0);
    EXPECT_NEAR(x - 1000, 99.96, 1e-9);
    EXPECT_NEAR(y - 2000, 49.98, 1e-9);

    TiltAdjustmentTransformer tilt;
    EXPECT_EQ(tilt.GetTransformationStep(), ETS_TILT);
    struct TiltCase
    {
        double t1, t2, azimuth, length;
        bool south, west;
        double dE, dN, dH;
    };
    const double half = std::acos(std::cos(0.06) * std::cos(0.08));
    const TiltCase tilts[] = {
        {0, 0, 1.0, 2.0, false, false, 0, 0, 0},
        {0.1, 0, 0, 2.0, false, false, 0, 2 * std::sin(0.1), 2 * (1 - std::cos(0.1))},
        {0.1, 0, 0, 2.0, true, false, 0, -2 * std::sin(0.1), 2 * (1 - std::cos(0.1))},
        {0.06, 0.08, 90 * kDeg, 1.8, false, true, -1.8 * std::sin(half), 0, 1.8 * (1 - std::cos(half))},
    };
    for (const TiltCase& t : tilts)
    {
        tilt.m_dTilt1 = t.t1;
        tilt.m_dTilt2 = t.t2;
        tilt.m_dTiltAzimuth = t.azimuth;
        tilt.m_dPoleLength = t.length;
        tilt.m_bSouthOriented = t.south;
        tilt.m_bWestOriented = t.west;
        IntermediateValues values;
        ASSERT_EQ(tilt.Transform(100, 200, 300, false, x, y, z, &values), 0);
        EXPECT_NEAR(x, 100 + t.dE, 1e-12);
        EXPECT_NEAR(y, 200 + t.dN, 1e-12);
        EXPECT_NEAR(z, 300 + t.dH, 1e-12);
        EXPECT_NEAR(values.tilt_dx, t.dE, 1e-12);
        EXPECT_NEAR(values.tilt_dy, t.dN, 1e-12);
        EXPECT_NEAR(values.tilt_dz, t.dH, 1e-12);
        std::unique_ptr<GridToGridTransformer> copy(tilt.Clone());
        ASSERT_EQ(copy->InverseTransform(x, y, z, false, x, y, z, nullptr), 0);
        EXPECT_NEAR(x, 100, 1e-12);
        EXPECT_NEAR(y, 200, 1e-12);
        EXPECT_NEAR(z, 300, 1e-12);
    }

    HeightAdjustmentTransformer height;
    EXPECT_EQ(height.GetTransformationStep(), ETS_HEIGHT_ADJUSTMENT);
    height.m_dHeightAdjustment = 1.25;
    ASSERT_EQ(height.Transform(1, 2, 10, false, x, y, z, nullptr), 0);
    EXPECT_EQ(Point(x, y, z), Point(1, 2, 8.75));
    ASSERT_EQ(height.InverseTransform(1, 2, 10, false, x, y, z, nullptr), 0);
    EXPECT_EQ(Point(x, y, z), Point(1, 2, 11.25));

    g_errors->FlushErrors();
    EXPECT_EQ(scale.Transform(INFINITY, 0, 0, false, x, y, z, nullptr), 30);
    EXPECT_EQ(tilt.InverseTransform(0, NAN, 0, false, x, y, z, nullptr), 30);
    EXPECT_EQ(height.Transform(0, 0, NAN, false, x, y, z, nullptr), 30);
    scale.m_dScaleFactor = 0.0;
    EXPECT_EQ(scale.Transform(1100, 2050, 7, false, x, y, z, nullptr), 30);
    EXPECT_EQ(Point(x, y, z), Point(1100, 2050, 7));
    EXPECT_EQ(scale.InverseTransform(1100, 2050, 7, false, x, y, z, nullptr), 30);
}

TEST(LocalizationStepsTest, BaseTranslationPassesThrough)
{
    // The step is abstract; a concrete one supplies the chain operations.
    class Concrete : public BaseTranslationFromRoverTransformer
    {
    public:
        ErrorID Transform(double a, double b, double c, bool&, double& x, double& y, double& z,
                          IntermediateValues*) override
        {
            return TransformGeodeticToGeodetic(a, b, c, x, y, z);
        }
        ErrorID InverseTransform(double a, double b, double c, bool&, double& x, double& y, double& z,
                                 IntermediateValues*) override
        {
            return InverseTransformGeodeticToGeodetic(a, b, c, x, y, z);
        }
        GeodeticToGeodeticTransformer* Clone() const override { return new Concrete(*this); }
    };
    Concrete step;
    EXPECT_EQ(step.GetTransformationStep(), ETS_INVALID);
    double a = 0, b = 0, c = 0;
    EXPECT_EQ(step.TransformGeodeticToGeodetic(0.5, -1.5, 12.0, a, b, c), 0);
    EXPECT_EQ(Point(a, b, c), Point(0.5, -1.5, 12.0));
    EXPECT_EQ(step.InverseTransformGeodeticToGeodetic(0.25, 1.5, -3.0, a, b, c), 0);
    EXPECT_EQ(Point(a, b, c), Point(0.25, 1.5, -3.0));
}
