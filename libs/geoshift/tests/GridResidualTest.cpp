#include <cmath>
#include <geoshift/GridParameters.h>
#include <geoshift/localization/GridParametersTransformers.h>
#include <gtest/gtest.h>
#include <memory>

using namespace Geoshift;

namespace
{
constexpr double kDeg = 0.017453292519943295;
constexpr double kArcSecond = 4.84813681109536e-06;

// A 4 x 4 grid centred on (centreX, centreY) whose nodes hold the three
// shifts that f gives for their place (u, v) in node spacings from the
// centre.
GridParameters MakeGrid(double centreX, double centreY, double spacing, GridInterpMethod method,
                        void (*f)(double u, double v, double out[3]))
{
    GridParameters p;
    p.m_gridKind = 0;
    p.SetExtentsFromCorner(centreX - 1.5 * spacing, centreY - 1.5 * spacing, spacing, spacing, 3, 3);
    p.m_horizontalMethod = method;
    p.m_verticalMethod = method;
    for (int i = 0; i < 16; ++i)
        f(i % 4 - 1.5, i / 4 - 1.5, p.m_gridPoints[i]);
    return p;
}

void HeightOnly(double, double, double out[3])
{
    out[0] = out[1] = 0.0;
    out[2] = 2.5;
}

void Varying(double u, double v, double out[3])
{
    out[0] = 0.3 + 0.05 * u - 0.02 * v; // arc-seconds, or grid units
    out[1] = -0.4 + 0.03 * v;
    out[2] = 1.0 + 0.1 * u;
}

TEST(GridResidualTest, HeightShiftsLowerHeightsInsideTheGrid)
{
    const GridParameters p = MakeGrid(10.0, 50.0, 0.1, GIM_BILINEAR, HeightOnly);
    GridParametersGeodeticTransformer geodetic;
    ASSERT_EQ(geodetic.Init(&p, true, true), 0);
    EXPECT_TRUE(geodetic.VertActive());
    bool orthometric = false;
    double lat, lon, h;
    ASSERT_EQ(geodetic.Transform(50.03 * kDeg, 10.07 * kDeg, 100.0, orthometric, lat, lon, h, nullptr), 0);
    EXPECT_NEAR(h, 97.5, 1e-12);
    EXPECT_EQ(lat, 50.03 * kDeg);
    EXPECT_EQ(lon, 10.07 * kDeg);
    // Outside the grid nothing moves.
    ASSERT_EQ(geodetic.Transform(51 * kDeg, 10.07 * kDeg, 100.0, orthometric, lat, lon, h, nullptr), 0);
    EXPECT_EQ(h, 100.0);
}

TEST(GridResidualTest, VerticalOnlyChangesOnlyHeights)
{
    const GridParameters p = MakeGrid(500.0, 1000.0, 10.0, GIM_BILINEAR, Varying);
    GridParametersGridTransformer grid;
    ASSERT_EQ(grid.Init(&p, false, true), 0);
    double x, y, z;
    ASSERT_EQ(grid.Transform(503.0, 1004.0, 10.0, false, x, y, z, nullptr), 0);
    EXPECT_EQ(x, 503.0);
    EXPECT_EQ(y, 1004.0);
    EXPECT_NEAR(z, 10.0 - (1.0 + 0.1 * 0.3), 1e-9); // u 0.3, v 0.4

    GridParametersGridTransformer horizontal;
    ASSERT_EQ(horizontal.Init(&p, true, false), 0);
    EXPECT_FALSE(horizontal.VertActive());
    ASSERT_EQ(horizontal.Transform(503.0, 1004.0, 10.0, false, x, y, z, nullptr), 0);
    EXPECT_NEAR(x, 503.0 + (-0.4 + 0.03 * 0.4), 1e-9);
    EXPECT_NEAR(y, 1004.0 + (0.3 + 0.05 * 0.3 - 0.02 * 0.4), 1e-9);
    EXPECT_EQ(z, 10.0);
}

// The inverse removes what the forward transform added, for every
// interpolation method.
TEST(GridResidualTest, InverseUndoesTheForwardShifts)
{
    for (const GridInterpMethod method : {GIM_QUADRATIC, GIM_BILINEAR, GIM_BICUBIC})
    {
        const GridParameters plane = MakeGrid(500.0, 1000.0, 10.0, method, Varying);
        GridParametersGridTransformer grid;
        ASSERT_EQ(grid.Init(&plane, true, true), 0);
        std::unique_ptr<GridToGridTransformer> copy(grid.Clone());
        for (const auto& p : {std::pair{503.0, 1004.0}, std::pair{487.5, 991.25}, std::pair{514.0, 1013.0}})
        {
            double x, y, z, bx, by, bz;
            ASSERT_EQ(copy->Transform(p.first, p.second, 10.0, false, x, y, z, nullptr), 0);
            EXPECT_GT(std::fabs(y - p.second), 0.1);
            ASSERT_EQ(copy->InverseTransform(x, y, z, false, bx, by, bz, nullptr), 0);
            EXPECT_NEAR(bx, p.first, 1e-8) << method;
            EXPECT_NEAR(by, p.second, 1e-8) << method;
            EXPECT_NEAR(bz, 10.0, 1e-8) << method;
        }

        const GridParameters geographic = MakeGrid(10.0, 50.0, 0.1, method, Varying);
        GridParametersGeodeticTransformer geodetic;
        ASSERT_EQ(geodetic.Init(&geographic, true, true), 0);
        bool orthometric = false;
        const double lat0 = 50.03 * kDeg, lon0 = 9.94 * kDeg;
        double lat, lon, h, blat, blon, bh;
        ASSERT_EQ(geodetic.Transform(lat0, lon0, 20.0, orthometric, lat, lon, h, nullptr), 0);
        if (method == GIM_BILINEAR) // u -0.6, v 0.3
            EXPECT_NEAR(lat - lat0, (0.3 + 0.05 * -0.6 - 0.02 * 0.3) * kArcSecond, 1e-9 * kArcSecond);
        ASSERT_EQ(geodetic.InverseTransform(lat, lon, h, orthometric, blat, blon, bh, nullptr), 0);
        EXPECT_NEAR(blat, lat0, 1e-14);
        EXPECT_NEAR(blon, lon0, 1e-14);
        EXPECT_NEAR(bh, 20.0, 1e-9);
    }
}

TEST(GridResidualTest, DamagedRecordsGiveNoGrid)
{
    GridParameters p = MakeGrid(500.0, 1000.0, 10.0, GIM_BILINEAR, Varying);
    p.m_countX = 40000; // far more nodes than the record holds
    p.m_countY = 40000;
    GridParametersGridTransformer grid;
    ASSERT_EQ(grid.Init(&p, true, true), 0);
    EXPECT_FALSE(grid.VertActive());
    double x, y, z;
    ASSERT_EQ(grid.Transform(503.0, 1004.0, 10.0, false, x, y, z, nullptr), 0);
    EXPECT_EQ(x, 503.0);
    EXPECT_EQ(z, 10.0);
    EXPECT_EQ(grid.Init(nullptr, true, true), 0);
}
} // namespace
