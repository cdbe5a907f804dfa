#include "RasterGridTestSupport.h"

#include <cmath>
#include <functional>
#include <random>

namespace
{
using Interpolator = double (*)(const double*, RasterGrid*);

struct Method
{
    const char* name;
    Interpolator run;
};
const Method kMethods[] = {
    {"bilinear", RasterGrid::InterpolateBilinear},
    {"cubic Lagrange", RasterGrid::InterpolateCubicLagrange},
    {"bicubic", RasterGrid::InterpolateBicubic},
};

// 8 x 6 nodes from (10, 20), spacing 2 x 1, holding f at every node.
RasterGrid* GridOf(const std::function<double(double, double)>& f)
{
    RasterGrid* g = RasterGrid::Create(10.0, 20.0, 2.0, 1.0, 7, 5, 1, 1);
    for (int i = 0; i < RasterGrid::NodeCount(g); ++i)
        RasterGrid::SetCell(g, i, f(RasterGrid::NodeX(g, i), RasterGrid::NodeY(g, i)), '1', '0', 0);
    return g;
}

double Value(Interpolator run, RasterGrid* g, double x, double y)
{
    const double p[2] = {x, y};
    return run(p, g);
}

TEST(GridInterpolationTest, NodesAndPlanesAreReproduced)
{
    auto plane = [](double x, double y) { return 3.0 + 0.5 * x - 2.0 * y; };
    GridHolder g(GridOf(plane));
    const double points[][2] = {{12.0, 21.0}, {13.3, 22.7}, {16.9, 23.2},
                                {10.0, 20.0}, {24.0, 25.0}, {11.1, 24.6}};
    for (const Method& m : kMethods)
        for (const auto& p : points)
            EXPECT_NEAR(Value(m.run, g.grid, p[0], p[1]), plane(p[0], p[1]), 1e-9)
                << m.name << " at " << p[0] << ", " << p[1];

    // The cubic routines also follow a cubic surface inside the grid.
    auto cubic = [](double x, double y) { return 0.01 * x * x * x - 0.2 * x * y + y * y; };
    GridHolder c(GridOf(cubic));
    EXPECT_NEAR(Value(RasterGrid::InterpolateCubicLagrange, c.grid, 15.1, 22.4), cubic(15.1, 22.4), 1e-9);
    // Bicubic with central-difference slopes: close, not exact.
    EXPECT_NEAR(Value(RasterGrid::InterpolateBicubic, c.grid, 15.1, 22.4), cubic(15.1, 22.4), 0.02);
    // At a node all three give the node's value.
    for (const Method& m : kMethods)
        EXPECT_NEAR(Value(m.run, c.grid, 16.0, 22.0), cubic(16.0, 22.0), 1e-9) << m.name;
}

TEST(GridInterpolationTest, BorderToleranceAndPointsOutside)
{
    GridHolder g(GridOf([](double x, double y) { return x + y; }));
    const double westOfGrid = 10.0 - 0.0005 * (2.0 + 1.0);
    EXPECT_NEAR(Value(RasterGrid::InterpolateBilinear, g.grid, westOfGrid, 21.5), 10.0 + 21.5, 1e-9);
    EXPECT_EQ(Value(RasterGrid::InterpolateCubicLagrange, g.grid, westOfGrid, 21.5), RASTER_GRID_NO_DATA);
    EXPECT_EQ(Value(RasterGrid::InterpolateBicubic, g.grid, westOfGrid, 21.5), RASTER_GRID_NO_DATA);
    const double outside[][2] = {{9.9, 21.0},  {24.1, 21.0}, {12.0, 19.9},
                                 {12.0, 25.1}, {NAN, 21.0},  {12.0, INFINITY}};
    for (const Method& m : kMethods)
    {
        for (const auto& p : outside)
            EXPECT_EQ(Value(m.run, g.grid, p[0], p[1]), RASTER_GRID_NO_DATA) << m.name << " " << p[0];
        EXPECT_EQ(Value(m.run, nullptr, 12.0, 21.0), RASTER_GRID_NO_DATA);
    }
}

TEST(GridInterpolationTest, BilinearCopesWithMissingNodes)
{
    GridHolder g(GridOf([](double x, double y) { return x * 10 + y; }));
    // Cell (1, 1) spans x 12..14, y 21..22; its upper right node goes.
    const int v = RasterGrid::NodeIndex(g.grid, 2, 2);
    RasterGrid::SetCell(g.grid, v, 0.0, '0', '0', 0);
    EXPECT_EQ(Value(RasterGrid::InterpolateBilinear, g.grid, 13.0, 21.5), RASTER_GRID_NO_DATA);
    // On the bottom side, joining two valid nodes: that side's linear value.
    EXPECT_NEAR(Value(RasterGrid::InterpolateBilinear, g.grid, 13.0, 21.0), 130.0 + 21.0, 1e-9);
    // On the left side likewise.
    EXPECT_NEAR(Value(RasterGrid::InterpolateBilinear, g.grid, 12.0, 21.25), 120.0 + 21.25, 1e-9);
    // The cubic routines fall back on the bilinear one near the gap.
    EXPECT_EQ(Value(RasterGrid::InterpolateCubicLagrange, g.grid, 13.0, 21.5), RASTER_GRID_NO_DATA);
}

TEST(GridInterpolationTest, LastColumnUsesInverseDistanceWeights)
{
    GridHolder g(GridOf([](double x, double y) { return x * 10 + y; }));
    // On the last column (x = 24) between rows 21 and 22: weights 1/0.25
    // and 1/0.75 on the node below and the node above.
    const double below = 261.0, above = 262.0;
    const double expected = (below / 0.25 + above / 0.75) / (1 / 0.25 + 1 / 0.75);
    EXPECT_NEAR(Value(RasterGrid::InterpolateBilinear, g.grid, 24.0, 21.25), expected, 1e-9);
    RasterGrid::SetCell(g.grid, RasterGrid::NodeIndex(g.grid, 7, 2), 0.0, '0', '0', 0);
    EXPECT_NEAR(Value(RasterGrid::InterpolateBilinear, g.grid, 24.0, 21.25), below, 1e-9);
}

TEST(GridInterpolationTest, CubicLagrangeFallsBackNearTheEdge)
{
    // A surface that bilinear interpolation does not reproduce.
    GridHolder g(GridOf([](double x, double y) { return x * x + y * y * y; }));
    struct Case
    {
        double x, y;
    };
    // col 0, col max_col - 1, row 0 and row max_row - 1.
    for (const Case& p : {Case{11.0, 22.5}, Case{22.5, 22.5}, Case{15.0, 20.5}, Case{15.0, 24.5}})
    {
        EXPECT_EQ(Value(RasterGrid::InterpolateCubicLagrange, g.grid, p.x, p.y),
                  Value(RasterGrid::InterpolateBilinear, g.grid, p.x, p.y));
        EXPECT_EQ(Value(RasterGrid::InterpolateBicubic, g.grid, p.x, p.y),
                  Value(RasterGrid::InterpolateBilinear, g.grid, p.x, p.y));
    }
    const double inside = Value(RasterGrid::InterpolateCubicLagrange, g.grid, 15.0, 22.5);
    EXPECT_NE(inside, Value(RasterGrid::InterpolateBilinear, g.grid, 15.0, 22.5));
    EXPECT_NEAR(inside, 15.0 * 15.0 + 22.5 * 22.5 * 22.5, 1e-9);
    // A missing node of the 4 x 4 block.
    RasterGrid::SetCell(g.grid, RasterGrid::NodeIndex(g.grid, 1, 1), 1.0, '0', '0', 0);
    EXPECT_EQ(Value(RasterGrid::InterpolateCubicLagrange, g.grid, 15.0, 22.5),
              Value(RasterGrid::InterpolateBilinear, g.grid, 15.0, 22.5));
}

// The patch must meet the values and the three derivatives given at its
// corners, whatever they are.
TEST(GridInterpolationTest, BicubicPatchHonoursCornerValuesAndDerivatives)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> any(-5.0, 5.0);
    double z[4], zx[4], zy[4], zxy[4];
    for (int k = 0; k < 4; ++k)
    {
        z[k] = any(random);
        zx[k] = any(random);
        zy[k] = any(random);
        zxy[k] = any(random);
    }
    const double xl = 1.0, xh = 3.0, yl = -1.0, yh = 0.5;
    const double corners[4][2] = {{xl, yl}, {xh, yl}, {xh, yh}, {xl, yh}};
    const double h = 1e-5;
    for (int k = 0; k < 4; ++k)
    {
        const double x = corners[k][0], y = corners[k][1];
        double v, vx, vy;
        bcuint(z, zx, zy, zxy, xl, xh, yl, yh, x, y, &v, &vx, &vy);
        EXPECT_NEAR(v, z[k], 1e-12) << k;
        EXPECT_NEAR(vx, zx[k], 1e-12) << k;
        EXPECT_NEAR(vy, zy[k], 1e-12) << k;
        double a, ax, ay, b, bx, by;
        bcuint(z, zx, zy, zxy, xl, xh, yl, yh, x, y + h, &a, &ax, &ay);
        bcuint(z, zx, zy, zxy, xl, xh, yl, yh, x, y - h, &b, &bx, &by);
        EXPECT_NEAR((ax - bx) / (2 * h), zxy[k], 1e-6) << k;
    }
}

TEST(GridInterpolationTest, DirectGridGivesTheSameValuesAsOneInMemory)
{
    TempFolder folder;
    auto f = [](double x, double y) { return std::sin(x) * 3 + std::cos(y * 0.7); };
    GridHolder memory(GridOf(f));
    const std::string path = folder.File("g.grd");
    ASSERT_EQ(WriteBinaryGrid(memory.grid, path.c_str(), nullptr, 1, 0), 1);
    GridHolder direct(ReadGridFile(path.c_str(), nullptr, -2, nullptr, 0));
    ASSERT_NE(direct.grid, nullptr);
    for (const Method& m : kMethods)
        for (double x = 10.0; x <= 24.0; x += 1.3)
            for (double y = 20.0; y <= 25.0; y += 0.7)
            {
                const double expected = Value(m.run, memory.grid, x, y);
                EXPECT_EQ(Value(m.run, direct.grid, x, y), expected) << m.name;
            }
}
} // namespace
