#include "GridFixedRecordFiles.h"
#include "GridTestFiles.h"

#include <cstring>
#include <filesystem>
#include <geoshift/grids/COGCTGridFile.h>
#include <gtest/gtest.h>

using namespace GridFixedRecordFiles;

namespace
{
float NodeValue(int row, int column)
{
    return static_cast<float>(row * 1000 + column);
}

float Record(COGCTRD2000GridFile& grid, int row, int column, bool& ok)
{
    unsigned char bytes[4];
    ok = grid.GetRecord(row, column, bytes, sizeof bytes);
    float v = -1.0f;
    std::memcpy(&v, bytes, 4);
    return ok ? v : -1.0f;
}

constexpr double kPi = 3.141592653589793;
} // namespace

TEST(GridFixedRecordTest, RDGridAddressesRecordsAndMovesItsWindowInwardsAtTheEdges)
{
    GridTestFiles::Folder folder;
    const std::string path = folder.File("X2c.grd");
    WriteRDGrid(path, NodeValue);
    COGCTRD2000GridFile grid;
    EXPECT_EQ(grid.GetRecordCount(), 343 * 310);
    EXPECT_EQ(grid.GetCacheSize(), 5);
    ASSERT_TRUE(grid.Open(path.c_str()));

    struct Case
    {
        int row, column;
        int firstRow, firstColumn; // expected window corner
    };
    const Case cases[] = {
        {0, 0, 0, 0}, {1, 2, 0, 0}, {100, 200, 98, 198}, {342, 309, 338, 305}, {341, 0, 338, 0}};
    for (const Case& c : cases)
    {
        bool ok = false;
        EXPECT_EQ(Record(grid, c.row, c.column, ok), NodeValue(c.row, c.column)) << c.row << "," << c.column;
        EXPECT_TRUE(ok);
        EXPECT_TRUE(grid.IsInCache(c.firstRow, c.firstColumn));
        EXPECT_TRUE(grid.IsInCache(c.firstRow + 4, c.firstColumn + 4));
        EXPECT_FALSE(grid.IsInCache(c.firstRow + 5, c.firstColumn));
        EXPECT_FALSE(grid.IsInCache(c.firstRow, c.firstColumn - 1));
    }
}

TEST(GridFixedRecordTest, RequestsOutsideTheGridFailAndLeaveTheWindow)
{
    GridTestFiles::Folder folder;
    const std::string path = folder.File("Y2c.grd");
    WriteRDGrid(path, NodeValue);
    COGCTRD2000GridFile grid;
    ASSERT_TRUE(grid.Open(path.c_str()));
    bool ok = false;
    Record(grid, 100, 100, ok);
    ASSERT_TRUE(ok);
    const int outside[][2] = {{-1, -1}, {-1, 0}, {0, -1}, {343, 0}, {0, 310}};
    for (const auto& p : outside)
    {
        Record(grid, p[0], p[1], ok);
        EXPECT_FALSE(ok) << p[0] << "," << p[1];
        EXPECT_TRUE(grid.IsInCache(98, 98));
    }
    unsigned char small[2];
    EXPECT_FALSE(grid.GetRecord(100, 100, small, sizeof small)) << "a destination shorter than a record";
}

TEST(GridFixedRecordTest, RecordsInsideTheWindowNeedNoFileAccess)
{
    GridTestFiles::Folder folder;
    const std::string path = folder.File("X2c.grd");
    WriteRDGrid(path, NodeValue);
    COGCTRD2000GridFile grid;
    ASSERT_TRUE(grid.Open(path.c_str()));
    bool ok = false;
    Record(grid, 50, 50, ok);
    ASSERT_TRUE(ok);
    std::filesystem::resize_file(path, 56); // every record gone from the file
    EXPECT_EQ(Record(grid, 52, 48, ok), NodeValue(52, 48));
    EXPECT_TRUE(ok);
    Record(grid, 60, 50, ok);
    EXPECT_FALSE(ok) << "a new window cannot be read";
    Record(grid, 50, 50, ok);
    EXPECT_FALSE(ok) << "a failed load leaves the window invalid";
}

TEST(GridFixedRecordTest, OpenRefusesEmptyAndMissingPaths)
{
    COGCTRD2000GridFile rd;
    EXPECT_FALSE(rd.Open(""));
    EXPECT_FALSE(rd.Open(nullptr));
    EXPECT_FALSE(rd.Open("/nonexistent/X2c.grd"));
    bool ok = true;
    Record(rd, 0, 0, ok);
    EXPECT_FALSE(ok);
    COGCTGridFile plain;
    EXPECT_FALSE(plain.Open("", 3, 3, 0));
    EXPECT_EQ(plain.GetCacheSize(), 0);
}

TEST(GridFixedRecordTest, GR3DF97AHeaderIsCheckedAndKept)
{
    GridTestFiles::Folder folder;
    const std::string path = folder.File("gr3df97a.bin");
    GR3DF97AGrid g;
    g.south = 0.7;
    g.north = 0.9;
    g.west = -4.0;
    g.east = 0.2;
    g.rows = 7;
    g.columns = 6;
    g.value = [](int r, int c, int32_t t[3])
    {
        t[0] = -168000 + r;
        t[1] = -60000 + c;
        t[2] = 320000 + 10 * r + c;
    };
    WriteGR3DF97A(path, g);
    COGCTGR3DF97AGridFile grid;
    ASSERT_TRUE(grid.Initialize(path.c_str()));
    EXPECT_EQ(grid.GetRowCount(), 7);
    EXPECT_EQ(grid.GetColumnCount(), 6);
    EXPECT_DOUBLE_EQ(grid.GetHeader()->west, -3.141592653589);
    EXPECT_DOUBLE_EQ(grid.GetHeader()->east, 0.2);
    EXPECT_DOUBLE_EQ(grid.GetHeader()->north, 0.9);
    unsigned char record[12];
    ASSERT_TRUE(grid.GetRecord(6, 5, record, sizeof record));
    int32_t t[3];
    std::memcpy(t, record, 12);
    EXPECT_EQ(t[0], -167994);
    EXPECT_EQ(t[1], -59995);
    EXPECT_EQ(t[2], 320065);

    // Too long or too short by one byte, wrong format bytes, too few nodes,
    // limits out of order: refused.
    const std::function<void(GR3DF97AGrid&)> faults[] = {
        [](GR3DF97AGrid& b) { b.lengthError = 1; },
        [](GR3DF97AGrid& b) { b.lengthError = -1; },
        [](GR3DF97AGrid& b) { b.format1 = 2; },
        [](GR3DF97AGrid& b) { b.format2 = 99; },
        [](GR3DF97AGrid& b) { b.rows = 1; },
        [](GR3DF97AGrid& b) { b.north = b.south; },
        [](GR3DF97AGrid& b)
        {
            b.east = kPi * 2;
            b.west = kPi;
        },
    };
    for (size_t i = 0; i < std::size(faults); ++i)
    {
        GR3DF97AGrid bad = g;
        faults[i](bad);
        WriteGR3DF97A(path, bad);
        COGCTGR3DF97AGridFile refused;
        EXPECT_FALSE(refused.Initialize(path.c_str())) << "fault " << i;
        EXPECT_FALSE(refused.GetRecord(0, 0, record, sizeof record));
    }
    std::filesystem::resize_file(path, 50);
    EXPECT_FALSE(grid.Initialize(path.c_str())) << "shorter than its header";
    EXPECT_FALSE(grid.Initialize(""));
}

TEST(GridFixedRecordTest, GridsSmallerThanTheWindowAreReadWhole)
{
    GridTestFiles::Folder folder;
    const std::string path = folder.File("gr3df97a.bin");
    GR3DF97AGrid g;
    g.south = 0.1;
    g.north = 0.2;
    g.west = 0.1;
    g.east = 0.2;
    g.rows = 2;
    g.columns = 3;
    g.value = [](int r, int c, int32_t t[3]) { t[0] = t[1] = t[2] = 10 * r + c; };
    WriteGR3DF97A(path, g);
    COGCTGR3DF97AGridFile grid;
    ASSERT_TRUE(grid.Initialize(path.c_str()));
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
        {
            unsigned char record[12];
            ASSERT_TRUE(grid.GetRecord(r, c, record, sizeof record));
            int32_t t[3];
            std::memcpy(t, record, 12);
            EXPECT_EQ(t[2], 10 * r + c);
        }
    unsigned char record[12];
    EXPECT_FALSE(grid.GetRecord(2, 0, record, sizeof record));
}
