#include "GridTestFiles.h"

#include <basekit/Errors.h>
#include <cmath>
#include <geoshift/grids/GridFile.h>
#include <geoshift/grids/GridFileXYGridAdjustmentTransformer.h>
#include <memory>

using namespace Geoshift;
using namespace GridTestFiles;

namespace
{
std::unique_ptr<GridFile> OpenGrid(const std::string& path, bool geoid = false)
{
    std::unique_ptr<GridFile> grid(GridFile::NewGridFile(path.c_str()));
    if (grid == nullptr)
        return nullptr;
    grid->SetIsGeoid(geoid);
    if (grid->Open(path.c_str()) != 0)
        return nullptr;
    return grid;
}

struct Bounds
{
    double xMin, xMax, yMin, yMax;
};

Bounds BoundsOf(const GridFile& grid)
{
    Bounds b{};
    grid.GetBounds(&b.xMin, &b.xMax, &b.yMin, &b.yMax);
    return b;
}

TEST(GridFilesTest, FactoryChoosesTheKindByTheFileStart)
{
    Folder folder;
    const std::string magic = "VQGR#Korvane binary grid";
    std::ofstream(folder.File("short.grd"), std::ios::binary) << magic << "x"; // 25 bytes
    std::ofstream(folder.File("long.grd"), std::ios::binary) << magic << "xy"; // 26 bytes
    std::unique_ptr<GridFile> shortGrid(GridFile::NewGridFile(folder.File("short.grd").c_str()));
    std::unique_ptr<GridFile> longGrid(GridFile::NewGridFile(folder.File("long.grd").c_str()));
    EXPECT_NE(dynamic_cast<ASCIIGridFile*>(shortGrid.get()), nullptr);
    EXPECT_NE(dynamic_cast<BinaryGridFile*>(longGrid.get()), nullptr);
    EXPECT_EQ(GridFile::NewGridFile(folder.File("missing.grd").c_str()), nullptr);
    EXPECT_EQ(GridFile::CloneGrid(nullptr), nullptr);

    GridFile::ForceZvLibGrids(true);
    std::unique_ptr<GridFile> forced(GridFile::NewGridFile(folder.File("missing.grd").c_str()));
    GridFile::ForceZvLibGrids(false);
    EXPECT_NE(dynamic_cast<BinaryGridFile*>(forced.get()), nullptr);
    // The short binary-looking file cannot be read as text either.
    EXPECT_EQ(shortGrid->Open(folder.File("short.grd").c_str()), 23);
    EXPECT_EQ(longGrid->Open(folder.File("long.grd").c_str()), 25);
    g_errors->FlushErrors();
}

// The same window of a shift grid read in both forms: equal bounds, and
// values equal up to the 16-bit coding of the text grid's surface.
TEST(GridFilesTest, BinaryAndTextFormsAgree)
{
    auto binary = OpenGrid(Fixture("ntf_r93_dlat.grd"));
    auto text = OpenGrid(Fixture("ntf_r93_dlat.txt"));
    ASSERT_NE(binary, nullptr);
    ASSERT_NE(text, nullptr);
    EXPECT_NE(dynamic_cast<BinaryGridFile*>(binary.get()), nullptr);
    EXPECT_NE(dynamic_cast<ASCIIGridFile*>(text.get()), nullptr);
    const Bounds b = BoundsOf(*binary);
    const Bounds t = BoundsOf(*text);
    EXPECT_NEAR(b.xMin, 2.1, 1e-9);
    EXPECT_NEAR(b.xMax, 2.6, 1e-9);
    EXPECT_NEAR(b.yMin, 48.6, 1e-9);
    EXPECT_NEAR(b.yMax, 49.1, 1e-9);
    EXPECT_NEAR(t.xMin, b.xMin, 1e-9);
    EXPECT_NEAR(t.xMax, b.xMax, 1e-9);
    EXPECT_NEAR(t.yMin, b.yMin, 1e-9);
    EXPECT_NEAR(t.yMax, b.yMax, 1e-9);
    for (double x = 2.1; x <= 2.6; x += 0.07)
        for (double y = 48.6; y <= 49.1; y += 0.09)
        {
            double vb = 0, vt = 0;
            ASSERT_EQ(binary->InterpolateBilinear(x, y, vb), 0);
            ASSERT_EQ(text->InterpolateBilinear(x, y, vt), 0);
            EXPECT_NEAR(vt, vb, 1e-4) << x << " " << y; // arc-seconds
            double q = 0, c = 0;
            EXPECT_EQ(text->InterpolateQuadratic(x, y, q), 0);
            EXPECT_EQ(text->InterpolateBicubic(x, y, c), 0);
            EXPECT_EQ(q, c);
        }
}

TEST(GridFilesTest, InterpolationResults)
{
    std::unique_ptr<GridFile> unopened(new BinaryGridFile);
    double value = 5.0;
    EXPECT_EQ(unopened->InterpolateBilinear(1, 1, value), 20);
    EXPECT_EQ(value, 0.0);
    std::unique_ptr<GridFile> unopenedText(new ASCIIGridFile);
    EXPECT_EQ(unopenedText->InterpolateBicubic(1, 1, value), 20);

    for (const char* name : {"ntf_r93_dlon.grd", "ntf_r93_dlon.txt"})
    {
        auto grid = OpenGrid(Fixture(name));
        ASSERT_NE(grid, nullptr) << name;
        EXPECT_TRUE(grid->IsInBounds(2.1, 48.6)); // bounds are inside
        EXPECT_TRUE(grid->IsInBounds(2.6, 49.1));
        EXPECT_FALSE(grid->IsInBounds(2.6000001, 49.0));
        for (const GridInterpMethod method : {GIM_QUADRATIC, GIM_BILINEAR, GIM_BICUBIC, GridInterpMethod(7)})
        {
            value = 5.0;
            EXPECT_EQ(grid->Interpolate(method, 2.7, 48.8, value), 65) << name;
            EXPECT_EQ(value, 0.0);
            EXPECT_EQ(grid->Interpolate(method, NAN, 48.8, value), 65) << name;
        }
        double seven = 0, bilinear = 0;
        EXPECT_EQ(grid->Interpolate(GridInterpMethod(7), 2.33, 48.81, seven), 0);
        EXPECT_EQ(grid->InterpolateBilinear(2.33, 48.81, bilinear), 0);
        EXPECT_EQ(seven, bilinear);
    }
}

// The grid files' no-data marker is a node without a value in text grids
// too; taken as a height it would stretch the surface's 16-bit coding over
// 98765 km.
TEST(GridFilesTest, TextGridNoDataMarkerIsNoValue)
{
    Folder folder;
    const std::string path = folder.File("marked.txt");
    {
        std::ofstream out(path);
        out << "0\n0\n2\n2\n2\n2\n";
        for (int i = 0; i < 9; ++i)
            out << (i == 8 ? "-98765432.1" : std::to_string(45.0 + 0.001 * i)) << "\n";
    }
    auto grid = OpenGrid(path);
    ASSERT_NE(grid, nullptr);
    double v = 0;
    ASSERT_EQ(grid->InterpolateBilinear(0.0, 1.0, v), 0);
    EXPECT_NEAR(v, 45.003, 1e-4);
    EXPECT_EQ(grid->InterpolateBilinear(1.5, 1.5, v), 65);
}

// A text grid answers up to its last node, on the bounds it reports, and
// gives 65 past it. The bounds are chosen so that the last node, converted
// to node units, lands a rounding past the node count.
TEST(GridFilesTest, TextGridAnswersUpToItsLastNodeOnly)
{
    Folder folder;
    const std::string path = folder.File("edge.txt");
    {
        std::ofstream out(path);
        out << "0.1\n0.1\n0.3\n0.8\n7\n2\n";
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 8; ++column)
                out << 10 + column + 0.5 * row << "\n";
    }
    auto grid = OpenGrid(path);
    ASSERT_NE(grid, nullptr);
    const Bounds b = BoundsOf(*grid);
    ASSERT_TRUE(grid->IsInBounds(b.xMax, b.yMax));
    for (const GridInterpMethod method : {GIM_QUADRATIC, GIM_BILINEAR, GIM_BICUBIC})
    {
        SCOPED_TRACE(method);
        double v = 0;
        ASSERT_EQ(grid->Interpolate(method, b.xMax, b.yMax, v), 0);
        EXPECT_NEAR(v, 18.0, 1e-3);
        ASSERT_EQ(grid->Interpolate(method, b.xMax, (b.yMin + b.yMax) / 2, v), 0);
        EXPECT_NEAR(v, 17.5, 1e-3);
        // Half a spacing past the last column or row: inside the grid
        // surface's box, outside the grid.
        EXPECT_EQ(grid->Interpolate(method, b.xMax + 0.05, b.yMin, v), 65);
        EXPECT_EQ(v, 0.0);
        EXPECT_EQ(grid->Interpolate(method, b.xMin, b.yMax + 0.05, v), 65);
    }
}

// Narrow paths are the file system's bytes: a name with accents opens the
// same file as text grid as it does as binary grid.
TEST(GridFilesTest, TextGridPathWithAccents)
{
    Folder folder;
    const std::string path = folder.File("g\xc3\xa9o\xc3\xaf"
                                         "de.txt");
    WriteText(path, 10, 50, 0.5, 0.5, 3, 3, [](double x, double y) { return x + y; });
    auto grid = OpenGrid(path);
    ASSERT_NE(grid, nullptr);
    EXPECT_NE(dynamic_cast<ASCIIGridFile*>(grid.get()), nullptr);
    double v = 0;
    ASSERT_EQ(grid->InterpolateBilinear(10.5, 50.5, v), 0);
    EXPECT_NEAR(v, 61.0, 1e-3);
}

TEST(GridFilesTest, GeoidLongitudesAreTakenIntoZeroTo360)
{
    Folder folder;
    struct Case
    {
        double x0, x1, expectMin, expectMax;
    };
    for (const Case& c : {Case{-10, 10, 350, 370}, Case{-130, -60, -130, -60}, Case{230, 300, 230, 300}})
    {
        const std::string path = folder.File("geoid.grd");
        WriteBinary(path, c.x0, 40.0, (c.x1 - c.x0) / 4, 1.0, 5, 3, [](double x, double y) { return x + y; });
        auto grid = OpenGrid(path, true);
        ASSERT_NE(grid, nullptr);
        const Bounds b = BoundsOf(*grid);
        EXPECT_NEAR(b.xMin, c.expectMin, 1e-9) << c.x0;
        EXPECT_NEAR(b.xMax, c.expectMax, 1e-9) << c.x0;
        // Moving the origin keeps the width, in both forms.
        grid->SetOrigin(b.xMin + 360.0, b.yMin);
        const Bounds moved = BoundsOf(*grid);
        EXPECT_NEAR(moved.xMax - moved.xMin, b.xMax - b.xMin, 1e-9);
        EXPECT_NEAR(moved.xMin, b.xMin + 360.0, 1e-9);
    }
    // A text geoid stored from 350 to 10 degrees is read from -10.
    const std::string text = folder.File("geoid.txt");
    std::ofstream(text) << "40\n350\n42\n10\n4\n2\n";
    {
        std::ofstream out(text, std::ios::app);
        for (int i = 0; i < 15; ++i)
            out << 10 + i << "\n";
    }
    auto grid = OpenGrid(text, true);
    ASSERT_NE(grid, nullptr);
    const Bounds b = BoundsOf(*grid);
    EXPECT_NEAR(b.xMin, -10, 1e-9);
    EXPECT_NEAR(b.xMax, 10, 1e-9);
    grid->SetOrigin(b.xMin + 360.0, b.yMin);
    const Bounds moved = BoundsOf(*grid);
    EXPECT_NEAR(moved.xMin, 350, 1e-9);
    EXPECT_NEAR(moved.xMax, 370, 1e-9);
    double v = 0;
    ASSERT_EQ(grid->InterpolateBilinear(355.0, 41.0, v), 0);
    EXPECT_NEAR(v, 16.0, 0.001); // node (1, 1)
}

TEST(GridFilesTest, CopiesKeepTheMovedOriginAndTextCopiesShareNodes)
{
    for (const char* name : {"egm96_utah.grd", "ntf_r93_dlat.txt"})
    {
        auto source = OpenGrid(Fixture(name), true);
        ASSERT_NE(source, nullptr);
        const Bounds b = BoundsOf(*source);
        source->SetOrigin(b.xMin + 360.0, b.yMin);
        std::unique_ptr<GridFile> copy(GridFile::CloneGrid(source.get()));
        ASSERT_NE(copy, nullptr);
        const Bounds s = BoundsOf(*source);
        const Bounds c = BoundsOf(*copy);
        EXPECT_EQ(c.xMin, s.xMin);
        EXPECT_EQ(c.xMax, s.xMax);
        EXPECT_EQ(copy->GetPath(), source->GetPath());
        const double x = (s.xMin + s.xMax) / 2 + 0.01, y = (s.yMin + s.yMax) / 2 + 0.02;
        for (const GridInterpMethod method : {GIM_QUADRATIC, GIM_BILINEAR, GIM_BICUBIC})
        {
            double vs = 0, vc = 0;
            ASSERT_EQ(source->Interpolate(method, x, y, vs), 0);
            ASSERT_EQ(copy->Interpolate(method, x, y, vc), 0);
            EXPECT_EQ(vs, vc) << name;
        }
        // A copy of a closed grid is closed.
        copy->Close();
        std::unique_ptr<GridFile> closed(copy->Clone());
        double v = 0;
        EXPECT_EQ(closed->InterpolateBilinear(x, y, v), 20);
    }
    // The nodes of a text grid are shared: moving the copy's moves the
    // source's, and the nodes outlive their first owner.
    auto source = OpenGrid(Fixture("ntf_r93_dlat.txt"));
    std::unique_ptr<GridFile> copy(source->Clone());
    double v = 0;
    ASSERT_EQ(source->InterpolateBilinear(2.35, 48.85, v), 0);
    copy->SetOrigin(12.1, 48.6);
    EXPECT_EQ(source->InterpolateBilinear(2.35, 48.85, v), 65);
    source.reset();
    EXPECT_EQ(copy->InterpolateBilinear(12.35, 48.85, v), 0);
}

// Bicubic values next to the grid's edge are formed from the edge nodes: a
// constant grid stays constant up to every border, and a plane stays close
// to the plane there.
TEST(GridFilesTest, BicubicNextToTheEdgeUsesEdgeValues)
{
    Folder folder;
    const std::string flat = folder.File("flat.grd");
    WriteBinary(flat, 0, 0, 1, 1, 6, 5, [](double, double) { return 45.0; });
    const std::string plane = folder.File("plane.grd");
    auto f = [](double x, double y) { return 45.0 + 0.5 * x - 0.25 * y; };
    WriteBinary(plane, 0, 0, 1, 1, 6, 5, f);
    auto flatGrid = OpenGrid(flat);
    auto planeGrid = OpenGrid(plane);
    const double points[][2] = {{0.3, 0.4}, {4.7, 0.2}, {0.1, 3.6}, {4.9, 3.9},
                                {2.5, 2.5}, {5.0, 4.0}, {0.0, 0.0}};
    for (const auto& p : points)
    {
        double v = 0;
        ASSERT_EQ(flatGrid->InterpolateBicubic(p[0], p[1], v), 0);
        EXPECT_NEAR(v, 45.0, 1e-12) << p[0] << " " << p[1];
        ASSERT_EQ(planeGrid->InterpolateBicubic(p[0], p[1], v), 0);
        EXPECT_NEAR(v, f(p[0], p[1]), 0.1) << p[0] << " " << p[1];
    }
    // Inside, away from the edge, the plane is reproduced.
    double v = 0;
    ASSERT_EQ(planeGrid->InterpolateBicubic(2.3, 2.6, v), 0);
    EXPECT_NEAR(v, f(2.3, 2.6), 1e-12);

    // A cell corner without data gives no value; a missing node around the
    // cell is replaced.
    const std::string holes = folder.File("holes.grd");
    WriteBinary(holes, 0, 0, 1, 1, 6, 5,
                [](double x, double y) { return x == 2 && y == 2 ? kNoData : 45.0; });
    auto holesGrid = OpenGrid(holes);
    EXPECT_EQ(holesGrid->InterpolateBicubic(2.5, 2.5, v), 65);
    ASSERT_EQ(holesGrid->InterpolateBicubic(3.5, 2.5, v), 0);
    EXPECT_NEAR(v, 45.0, 1e-12);
}

TEST(GridFilesTest, ReverseDeltasOfAnXYGridPair)
{
    Folder folder;
    // Corrections that grow with x: dA = 0.01 x, dB = 2 everywhere.
    WriteBinary(folder.File("a.grd"), 0, 0, 10, 10, 11, 11, [](double x, double) { return 0.01 * x; });
    WriteBinary(folder.File("b.grd"), 0, 0, 10, 10, 11, 11, [](double, double) { return 2.0; });
    auto a = OpenGrid(folder.File("a.grd"));
    auto b = OpenGrid(folder.File("b.grd"));
    double dA = -1, dB = -1;
    int eA = -1, eB = -1;
    GridFileXYGridAdjustmentTransformer::compute_reverse_deltas_from_grid(a.get(), b.get(), 50.0, 40.0, 0.0,
                                                                          &dA, &dB, &eA, &eB);
    // First guess at (40, 50): dA 0.4, dB 2; then the values at (39.6, 48).
    EXPECT_NEAR(dA, 0.396, 1e-12);
    EXPECT_NEAR(dB, 2.0, 1e-12);
    EXPECT_EQ(eA, 0);
    EXPECT_EQ(eB, 0);
    GridFileXYGridAdjustmentTransformer::compute_reverse_deltas_from_grid(a.get(), b.get(), 50.0, 140.0, 0.0,
                                                                          &dA, &dB, &eA, &eB);
    EXPECT_EQ(eA, 1);
    EXPECT_EQ(eB, 1);
    EXPECT_EQ(dA, 0.0);
    GridFileXYGridAdjustmentTransformer::compute_reverse_deltas_from_grid(nullptr, b.get(), 50.0, 40.0, 0.0,
                                                                          &dA, &dB, nullptr, nullptr);
    EXPECT_EQ(dA, 0.0);
    EXPECT_EQ(dB, 0.0);
}
} // namespace
