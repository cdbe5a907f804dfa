#include "surface/SurfaceSource.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

using namespace zyvant::surface;
namespace fs = std::filesystem;

namespace
{

class SurfaceSourceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("zyvant_source_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string Path(const std::string& name) const { return (dir / name).string(); }

    // A grid of (cols + 1) x (rows + 1) nodes 10 apart from (1000, 2000) on
    // the plane z = 50 + 0.1 x' + 0.2 y' (x', y' from the origin).
    RasterGrid* Plane(int cols, int rows)
    {
        RasterGrid* g = RasterGrid::Create(1000.0, 2000.0, 10.0, 10.0, cols, rows, 1, 1);
        for (int i = 0; i < RasterGrid::NodeCount(g); ++i)
            RasterGrid::SetCell(g, i,
                                50.0 + 0.1 * (RasterGrid::NodeX(g, i) - 1000.0) +
                                    0.2 * (RasterGrid::NodeY(g, i) - 2000.0),
                                '1', '0', 0);
        return g;
    }
    std::string WriteGrid(const std::string& name, int cols, int rows)
    {
        RasterGrid* g = Plane(cols, rows);
        const std::string path = Path(name);
        EXPECT_EQ(WriteBinaryGrid(g, path.c_str(), nullptr, 1, 0), 1);
        RasterGrid::Release(&g);
        return path;
    }
    fs::path dir;
};

// The four nodes of one cell, C0 .. C3 in the import's quad order: the node
// above the first, the first, the one right of it and the diagonal one.
RasterGrid* Cell(double c0, double c1, double c2, double c3, bool lastValid = true)
{
    RasterGrid* g = RasterGrid::Create(0.0, 0.0, 10.0, 10.0, 1, 1, 1, 1);
    RasterGrid::SetCell(g, 2, c0, '1', '0', 0);
    RasterGrid::SetCell(g, 0, c1, '1', '0', 0);
    RasterGrid::SetCell(g, 1, c2, '1', '0', 0);
    RasterGrid::SetCell(g, 3, c3, lastValid ? '1' : '0', '0', 0);
    return g;
}

} // namespace

TEST(ScTINGridImport, CellsBecomeTrianglesAsAsked)
{
    struct Case
    {
        const char* name;
        double z[4];
        bool lastValid;
        int centerAlways, centerWhenUneven;
        int points, edges, triangles;
    };
    const Case cases[] = {
        {"flat, one diagonal", {5, 5, 5, 5}, true, 0, 1, 4, 5, 2},
        {"centre always", {5, 5, 5, 5}, true, 1, 0, 5, 8, 4},
        {"one node without data", {5, 5, 5, 5}, false, 0, 1, 3, 3, 1},
        {"uneven cell gets a centre", {0, 0, 10, 0}, true, 0, 1, 5, 8, 4},
        {"uneven cell, centres not asked", {0, 0, 10, 0}, true, 0, 0, 4, 5, 2},
    };
    for (const Case& c : cases)
    {
        RasterGrid* g = Cell(c.z[0], c.z[1], c.z[2], c.z[3], c.lastValid);
        ScTIN tin;
        tin.quiet = 1;
        ASSERT_EQ(tin.ImportRasterGrid("", g, 1, c.centerAlways, c.centerWhenUneven, 1), 1) << c.name;
        EXPECT_EQ(tin.PointCount(), c.points) << c.name;
        EXPECT_EQ(tin.EdgeCount(), c.edges) << c.name;
        EXPECT_EQ(tin.TriangleCount(), c.triangles) << c.name;
        RasterGrid::Release(&g);
    }
    // The diagonal joins the corners that differ more: C0-C2 by 10, C1-C3 by 0.
    RasterGrid* g = Cell(0, 0, 10, 0);
    ScTIN tin;
    tin.quiet = 1;
    ASSERT_EQ(tin.ImportRasterGrid("", g, 0, 0, 0, 1), 1);
    EXPECT_EQ(tin.TriangleCount(), 0);
    EXPECT_NE(tin.FindEdge(tin.FindPointAt({0, 10, 0}), tin.FindPointAt({10, 0, 10})), 0);
    EXPECT_EQ(tin.FindEdge(tin.FindPointAt({0, 0, 0}), tin.FindPointAt({10, 10, 0})), 0);
    RasterGrid::Release(&g);

    ScTIN none;
    EXPECT_EQ(none.ImportRasterGrid("", nullptr, 1, 0, 1, 2), 0);
}

TEST_F(SurfaceSourceTest, GridNamesOpenAsGridsInAnyCase)
{
    for (const char* name : {"ground.grd", "ground.GrD", "ground.GRD.copy"})
    {
        const std::string path = WriteGrid(name, 4, 3);
        SurfaceSource source;
        SurfaceSource::Open(source, path, nullptr, 0);
        ASSERT_EQ(source.ok, 1) << name;
        EXPECT_EQ(source.triangulated, 0) << name;
        EXPECT_NE(source.grid, nullptr);
        EXPECT_EQ(source.triangleCount, 0);
        EXPECT_NEAR(SurfaceSource::ElevationAt(source, 1015.0, 2012.0), 50.0 + 1.5 + 2.4, 1e-9) << name;
        EXPECT_EQ(SurfaceSource::ElevationAt(source, 900.0, 2012.0), kNoElevation) << name;
        SurfaceSource::Close(source);
        EXPECT_EQ(source.grid, nullptr);
        EXPECT_EQ(SurfaceSource::ElevationAt(source, 1015.0, 2012.0), kNoElevation);
    }
}

TEST_F(SurfaceSourceTest, ConvertedGridAndTinFileAnswerAlike)
{
    const std::string grid = WriteGrid("plane.grd", 4, 3);
    SurfaceSource converted;
    SurfaceSource::Open(converted, grid, nullptr, 1);
    ASSERT_EQ(converted.ok, 1);
    EXPECT_EQ(converted.triangulated, 1);
    EXPECT_EQ(converted.pointCount, 20);
    EXPECT_EQ(converted.edgeCount, 4 * 4 + 5 * 3 + 12);
    EXPECT_EQ(converted.triangleCount, 24);
    EXPECT_NEAR(SurfaceSource::ElevationAt(converted, 1015.0, 2012.0), 50.0 + 1.5 + 2.4, 1e-9);
    EXPECT_EQ(SurfaceSource::ElevationAt(converted, 1015.0, 1990.0), kNoElevation);

    // Loading a grid file as a surface imports it the same way.
    ScTIN loaded;
    loaded.quiet = 1;
    ASSERT_EQ(loaded.Load(grid, 1), 1);
    EXPECT_EQ(loaded.TriangleCount(), 24);
    fs::copy_file(grid, Path("plane.dat"));
    ScTIN notGrid;
    EXPECT_EQ(notGrid.Load(Path("plane.dat"), 1), 0);

    const std::string tin = Path("plane.tin");
    ASSERT_EQ(converted.surface->SaveFiltered(tin, 1, 1, 1, 1, 3), 1);
    SurfaceSource source;
    SurfaceSource::Open(source, tin, nullptr, 0);
    ASSERT_EQ(source.ok, 1);
    EXPECT_EQ(source.triangulated, 1);
    EXPECT_EQ(source.triangleCount, 24);
    EXPECT_NEAR(SurfaceSource::ElevationAt(source, 1031.0, 2007.0), 50.0 + 3.1 + 1.4, 1e-9);

    SurfaceSource missing;
    SurfaceSource::Open(missing, Path("none.tin"), nullptr, 0);
    EXPECT_EQ(missing.ok, 0);
    EXPECT_EQ(missing.pointCount, 0);
    EXPECT_EQ(SurfaceSource::ElevationAt(missing, 1015.0, 2012.0), kNoElevation);
    SurfaceSource missingGrid;
    SurfaceSource::Open(missingGrid, Path("none.grd"), nullptr, 0);
    EXPECT_EQ(missingGrid.ok, 0);
}

TEST_F(SurfaceSourceTest, TruncatedGridFilesOpenOrFailCleanly)
{
    const std::string whole = WriteGrid("whole.grd", 4, 3);
    std::string bytes;
    {
        std::FILE* f = std::fopen(whole.c_str(), "rb");
        ASSERT_NE(f, nullptr);
        char buffer[4096];
        for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
            bytes.append(buffer, got);
        std::fclose(f);
    }
    ASSERT_GT(bytes.size(), 16u);
    for (size_t length = 0; length < bytes.size(); length += std::max<size_t>(1, bytes.size() / 40))
    {
        const std::string path = Path("cut.grd");
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, length, f);
        std::fclose(f);
        for (const int convert : {0, 1})
        {
            SurfaceSource source;
            SurfaceSource::Open(source, path, nullptr, convert);
            const double z = SurfaceSource::ElevationAt(source, 1015.0, 2012.0);
            if (!source.ok)
                EXPECT_EQ(z, kNoElevation) << length;
        }
    }
}
