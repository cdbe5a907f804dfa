#include "Lib3DSurfaceTestSupport.h"

#include <cmath>
#include <geoshift/lib3d/surface/GridSurface.h>
#include <geoshift/lib3d/surface/SurfaceException.h>
#include <gtest/gtest.h>
#include <memory>

using namespace Korvane::Lib3D;
using namespace Korvane::Lib3D::Surface;
using Lib3DTest::Narrow;

namespace
{

// A grid whose codes equal its heights (quantum 1, lowest height 0), filled
// with f(i, j).
template <typename F> void Fill(GridSurface& grid, uint16_t columns, uint16_t rows, F f)
{
    grid.SetGrid(Vec3{0, 0, 0}, Vec3{1, 1, 1}, columns, rows);
    for (uint16_t i = 0; i < columns; ++i)
        for (uint16_t j = 0; j < rows; ++j)
            grid.SetCell(i, j, f(i, j));
}

double Plane(int i, int j)
{
    return 100.0 + 10.0 * i + 3.0 * j;
}

bool IsEmptyBox(const Box3& box)
{
    return std::isnan(box.boxMin.x) && std::isnan(box.boxMax.z);
}

} // namespace

TEST(Lib3DGridSurfaceTest, HeightCodes)
{
    ScaledGridCells cells(Vec3{0, 0, -10.0}, Vec3{1, 1, 0.5}, 2, 2);
    EXPECT_EQ(cells.EncodeHeight(NoData), 65535);
    EXPECT_TRUE(std::isnan(cells.DecodeHeight(65535)));
    EXPECT_TRUE(std::isnan(cells.DecodeRaw(NoData)));
    EXPECT_EQ(cells.EncodeHeight(-10.0), 0);
    EXPECT_EQ(cells.EncodeHeight(-9.2), 1); // truncated
    EXPECT_EQ(cells.DecodeHeight(3), -8.5);
    EXPECT_EQ(cells.DecodeRaw(2.5), -8.75);
    // Heights outside the coded range stay at its ends instead of wrapping.
    EXPECT_EQ(cells.EncodeHeight(-20.0), 0);
    EXPECT_EQ(cells.EncodeHeight(1e9), 65533);
    EXPECT_EQ(cells.boxMax.x, 2.0);
    EXPECT_EQ(cells.boxMax.z, -10.0 + 65533 * 0.5);
    EXPECT_EQ(cells.rows[1][1], 65535);
}

TEST(Lib3DGridSurfaceTest, CellAtReadsEdgesAndDefaults)
{
    GridSurface grid;
    Fill(grid, 3, 2, [](int i, int j) { return Plane(i, j); });
    grid.SetCell(1, 0, NoData);
    EXPECT_EQ(grid.CellAt(0, 0, 7), 100u);
    EXPECT_EQ(grid.CellAt(3, 1, 7), uint32_t(Plane(2, 1))); // i == count reads the last column
    EXPECT_EQ(grid.CellAt(2, 2, 7), uint32_t(Plane(2, 1)));
    EXPECT_EQ(grid.CellAt(4, 0, 7), 7u);
    EXPECT_EQ(grid.CellAt(0, 3, 7), 7u);
    EXPECT_EQ(grid.CellAt(65535, 0, 7), 7u);
    EXPECT_EQ(grid.CellAt(1, 0, 7), 7u);
    EXPECT_EQ(grid.SetCell(3, 0, 5.0), 65535); // outside: left alone
}

TEST(Lib3DGridSurfaceTest, InterpolationCases)
{
    GridSurface grid;
    Fill(grid, 5, 5, [](int i, int j) { return Plane(i, j); });
    struct Case
    {
        double u, v;
        int mode;
        double expected; // NaN for no value
    };
    const double none = NoData;
    const Case cases[] = {
        {0.0, 0.0, 1, Plane(0, 0)},
        {2.9, 3.1, 0, Plane(2, 3)},         // nearest truncates
        {NoData, 1.0, 1, none},             // undefined position
        {1.25, 2.5, 1, 100.0 + 12.5 + 7.5}, // bilinear reproduces a plane
        {1.25, 2.5, 2, 100.0 + 12.5 + 7.5}, // so does Catmull-Rom
        // Row and column e - 1 lie beyond the edge and take the replacements
        // (rows -1 .. 2 become 100 100 110 110 / 100 100 110 120 /
        // 103 103 113 123 / 103 106 116 126); worked by hand.
        {0.5, 0.5, 2, 105.63671875},
        // Column and row e + 2 = 5 read the last ones (edge rule): through
        // (a - b, a, a + b, a + b) at 0.5 gives a + 0.5625 b.
        {3.5, 3.5, 2, 100.0 + 30.0 + 9.0 + 0.5625 * 10 + 0.5625 * 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.u << "," << c.v << " mode " << c.mode);
        const double got = grid.Interpolate(Vec2{c.u, c.v}, c.mode);
        if (std::isnan(c.expected))
            EXPECT_TRUE(std::isnan(got)) << got;
        else
            EXPECT_NEAR(got, c.expected, 1e-9);
    }
}

// The values stand at the nodes 0..4 (columns) and 0..3 (rows): every mode
// answers up to the last node and nothing past it, although the store's box
// reaches one spacing further.
TEST(Lib3DGridSurfaceTest, InterpolationEndsAtTheLastNode)
{
    GridSurface grid;
    Fill(grid, 5, 4, [](int i, int j) { return Plane(i, j); });
    const double none = NoData;
    const double plane = 100.0 + 10.0 * 2.5 + 3.0 * 1.5;
    struct Case
    {
        double u, v;
        double nearest, bilinear, bicubic; // NaN for no value
    };
    const Case cases[] = {
        {0.0, 0.0, Plane(0, 0), Plane(0, 0), Plane(0, 0)},
        {4.0, 3.0, Plane(4, 3), Plane(4, 3), Plane(4, 3)}, // the last node
        // On the last column: row 4 of the bicubic neighbourhood reads the
        // last row (rows a - b, a, a + b, a + b give a + 0.5625 b at 0.5).
        {4.0, 2.5, Plane(4, 2), Plane(4, 2) + 1.5, Plane(4, 2) + 0.5625 * 3},
        {2.5, 3.0, Plane(2, 3), Plane(2, 3) + 5.0, Plane(2, 3) + 5.0}, // on the last row
        {2.5, 1.5, Plane(2, 1), plane, plane},
        {4.0 + 1e-12, 3.0, Plane(4, 3), Plane(4, 3), Plane(4, 3)}, // on it within rounding
        {4.001, 2.0, none, none, none},
        {4.5, 2.0, none, none, none},
        {5.0, 2.0, none, none, none}, // the store's box edge
        {2.0, 3.5, none, none, none},
        {2.0, 4.0, none, none, none},
        {-0.0001, 1.0, none, none, none},
        {1.0, -1e-12, none, none, none},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.u << "," << c.v);
        const double expected[3] = {c.nearest, c.bilinear, c.bicubic};
        for (int mode = 0; mode < 3; ++mode)
        {
            const double got = grid.Interpolate(Vec2{c.u, c.v}, mode);
            if (std::isnan(expected[mode]))
                EXPECT_TRUE(std::isnan(got)) << "mode " << mode << ": " << got;
            else
                EXPECT_NEAR(got, expected[mode], 1e-9) << "mode " << mode;
        }
    }
    // A single node answers at its own position only.
    GridSurface single;
    Fill(single, 1, 1, [](int, int) { return 42.0; });
    for (int mode = 0; mode < 3; ++mode)
    {
        EXPECT_EQ(single.Interpolate(Vec2{0, 0}, mode), 42.0);
        EXPECT_TRUE(std::isnan(single.Interpolate(Vec2{0.5, 0}, mode)));
    }
}

TEST(Lib3DGridSurfaceTest, MissingCellsInsideAndOutsideTheNeighbourhood)
{
    const auto curved = [](int i, int j) { return 1000.0 + (i * i) * 7.0 + j * 5.0 + i * j; };
    GridSurface grid;
    Fill(grid, 6, 6, curved);

    // One no-data cell among the four neighbours: no value.
    GridSurface holed;
    Fill(holed, 6, 6, curved);
    holed.SetCell(3, 3, NoData);
    EXPECT_TRUE(std::isnan(holed.Interpolate(Vec2{2.5, 2.5}, 1)));
    EXPECT_TRUE(std::isnan(holed.Interpolate(Vec2{2.5, 2.5}, 2)));
    EXPECT_TRUE(std::isnan(holed.Interpolate(Vec2{3.0, 3.0}, 0)));

    // A no-data cell of the outer ring takes its replacement: the result is
    // that of a grid holding the replacement there.
    GridSurface ring;
    Fill(ring, 6, 6, curved);
    ring.SetCell(1, 2, NoData); // q(e-1, f) for e = 2, f = 2; replaced by p00
    GridSurface replaced;
    Fill(replaced, 6, 6, curved);
    replaced.SetCell(1, 2, curved(2, 2));
    const double withHole = ring.Interpolate(Vec2{2.3, 2.6}, 2);
    EXPECT_FALSE(std::isnan(withHole));
    EXPECT_DOUBLE_EQ(withHole, replaced.Interpolate(Vec2{2.3, 2.6}, 2));
    EXPECT_NE(withHole, grid.Interpolate(Vec2{2.3, 2.6}, 2));
}

TEST(Lib3DGridSurfaceTest, BicubicMatchesTheCatmullRomFormula)
{
    // Codes along x: 0, 10, 40, 90 (quadratic), the same in every row.
    GridSurface grid;
    Fill(grid, 4, 4, [](int i, int) { return 10.0 * i * i; });
    const double s = 0.25;
    const double p0 = 0, p1 = 10, p2 = 40, p3 = 90;
    const double expected =
        p1 + 0.5 * s * ((p2 - p0) + s * ((2 * p0 - 5 * p1 + 4 * p2 - p3) + s * (3 * (p1 - p2) + p3 - p0)));
    EXPECT_NEAR(grid.Interpolate(Vec2{1.25, 1.5}, 2), expected, 1e-9);
    EXPECT_NEAR(grid.Interpolate(Vec2{1.25, 1.5}, 1), 10 + 0.25 * 30, 1e-9);
}

TEST(Lib3DGridSurfaceTest, HeightAtWorksInPlanCoordinates)
{
    GridSurface grid;
    grid.SetGrid(Vec3{500.0, 1000.0, -5.0}, Vec3{10.0, 20.0, 0.01}, 2, 2);
    grid.SetCell(0, 0, 0.0);
    grid.SetCell(1, 0, 1.0);
    grid.SetCell(0, 1, 2.0);
    grid.SetCell(1, 1, 3.0);
    EXPECT_NEAR(grid.HeightAt(505.0, 1010.0, 1), 1.5, 0.011);
    EXPECT_NEAR(grid.HeightAt(500.0, 1000.0, 0), 0.0, 0.011);
    EXPECT_TRUE(std::isnan(grid.HeightAt(499.0, 1000.0, 1)));
    Box3 box;
    grid.GetBounds(box);
    EXPECT_EQ(box.boxMin.x, 500.0);
    EXPECT_EQ(box.boxMax.y, 1040.0);

    GridSurface empty;
    EXPECT_TRUE(std::isnan(empty.HeightAt(0, 0, 1)));
    EXPECT_TRUE(IsEmptyBox(empty.GetBounds(box)));
}

TEST(Lib3DGridSurfaceTest, NonPositiveScaleThrowsAndLeavesNoGrid)
{
    for (const Vec3 scale : {Vec3{1, 0, 1}, Vec3{-1, 1, 1}, Vec3{1, 1, NoData}, Vec3{1, 1, 0}})
    {
        GridSurface grid;
        grid.SetGrid(Vec3{0, 0, 0}, Vec3{1, 1, 1}, 2, 2);
        try
        {
            grid.SetGrid(Vec3{0, 0, 0}, scale, 2, 2);
            FAIL() << "no exception";
        }
        catch (const SurfaceException& e)
        {
            EXPECT_EQ(Narrow(e.GetMessage()), "grid must have non-zero scale");
            EXPECT_EQ(e.GetSurfaceCode(), 1);
            EXPECT_EQ(e.GetCode(), 1);
        }
        EXPECT_EQ(grid.cells, nullptr);
        EXPECT_EQ(grid.Held(), nullptr);
        Box3 box;
        EXPECT_TRUE(IsEmptyBox(grid.GetBounds(box)));
    }
}

TEST(Lib3DGridSurfaceTest, SetGridResetsCachedBounds)
{
    SceneObject parent;
    GridSurface grid;
    grid.parent = &parent;
    parent.children.PushBack(&grid);
    parent.bounds = Box3{};
    grid.SetGrid(Vec3{0, 0, 0}, Vec3{1, 1, 1}, 2, 2);
    EXPECT_TRUE(IsEmptyBox(parent.bounds));
    parent.bounds = Box3{};
    grid.Release();
    EXPECT_TRUE(IsEmptyBox(parent.bounds));
}

TEST(Lib3DGridSurfaceTest, CopiesShareOneStore)
{
    auto original = std::make_unique<GridSurface>();
    Fill(*original, 3, 3, [](int i, int j) { return Plane(i, j); });
    original->scale.Set(Vec3{2, 2, 2}, true);
    GridCells* store = original->Held();
    auto copy = std::make_unique<GridSurface>(*original);
    EXPECT_EQ(copy->Held(), store);
    EXPECT_EQ(copy->cells, original->cells);
    EXPECT_EQ(store->refCount, 2);
    EXPECT_EQ(copy->scale.Get().x, 2.0);

    original.reset();
    EXPECT_EQ(store->refCount, 1);
    EXPECT_EQ(copy->Interpolate(Vec2{1, 1}, 0), Plane(1, 1));

    GridSurface third;
    third.AssignFrom(*copy);
    third.cells = copy->cells;
    EXPECT_EQ(store->refCount, 2);
    third.AssignFrom(third); // assigning its own store keeps it
    EXPECT_EQ(store->refCount, 2);
    third.Reset(store);
    EXPECT_EQ(store->refCount, 2);
    copy.reset();
    EXPECT_EQ(third.Interpolate(Vec2{2, 2}, 0), Plane(2, 2));
    // The last holder frees the store once (checked by the address sanitizer).
}

TEST(Lib3DGridSurfaceTest, EmptyStoreAnswersNoData)
{
    for (const auto& [columns, rows] : {std::pair<uint16_t, uint16_t>{0, 3}, {3, 0}, {0, 0}})
    {
        GridSurface grid;
        grid.SetGrid(Vec3{0, 0, 0}, Vec3{1, 1, 1}, columns, rows);
        for (int mode : {0, 1, 2})
        {
            EXPECT_TRUE(std::isnan(grid.Interpolate(Vec2{0, 0}, mode)));
            EXPECT_TRUE(std::isnan(grid.HeightAt(0, 0, mode)));
        }
        EXPECT_EQ(grid.CellAt(0, 0, 9), 9u);
    }
}
