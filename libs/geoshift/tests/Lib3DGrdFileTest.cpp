#include "Lib3DSurfaceTestSupport.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <geoshift/lib3d/surface/GrdFile.h>
#include <geoshift/lib3d/surface/SurfaceException.h>
#include <geoshift/lib3d/utilities/ApplicationException.h>
#include <gtest/gtest.h>
#include <string>

using namespace Korvane::Lib3D;
using namespace Korvane::Lib3D::Surface;
using Korvane::Lib3D::Utilities::FilePath;
using Korvane::Lib3D::Utilities::StatusLog;
using Korvane::Lib3D::Utilities::Exception::ApplicationException;
using Korvane::Lib3D::Utilities::Exception::InvalidFileException;
using Lib3DTest::Narrow;
using Lib3DTest::ReadFile;
using Lib3DTest::ScratchFolder;
using Lib3DTest::Wide;
using Lib3DTest::WriteFile;

namespace
{

// Loads a text grid file written from text; the exception, if any, is
// rethrown to the caller.
void Load(const std::string& name, const std::string& text, GridSurface& grid, StatusLog& log)
{
    WriteFile(name, text);
    FilePath path(Wide(name));
    ReadGrdFile(path, grid, log);
}

std::string LastMessage(StatusLog& log)
{
    auto history = log.GetHistory();
    return history.Count() == 0 ? std::string() : Narrow(history[history.Count() - 1].text);
}

// The height of node (column, row) as the grid holds it.
double Node(const GridSurface& grid, int column, int row)
{
    return grid.cells->DecodeHeight(uint16_t(grid.CellAt(uint16_t(column), uint16_t(row), NoDataCode)));
}

const char* const SmallGrid = "10\n20\n11\n22\n2\n1\n1\n2\n3\n4\nN\n6\n";

void PutU32(std::string& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(char(v >> (8 * i)));
}

void PutDouble(std::string& out, double v)
{
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    for (int i = 0; i < 8; ++i)
        out.push_back(char(bits >> (8 * i)));
}

// The binary form: west, south, spacings, intervals, then the cells.
std::string BinaryGrid(uint32_t intervalsX, uint32_t intervalsY, uint64_t cellPosition)
{
    std::string out = "VQGR" + std::string(80, ' ');
    PutDouble(out, 5.0);  // west
    PutDouble(out, 45.0); // south
    PutDouble(out, 0.5);
    PutDouble(out, 0.25);
    PutU32(out, intervalsX);
    PutU32(out, intervalsY);
    PutDouble(out, 0.0);
    std::memcpy(out.data() + 124, &cellPosition, 8);
    out += std::string(2 + 8 + 2 + 24, '\0');
    return out;
}

} // namespace

TEST(Lib3DGrdFileTest, ReadsTheSmallGridWithItsGeometryAndNoValueNode)
{
    ScratchFolder scratch;
    GridSurface grid;
    StatusLog log(0);
    Load(scratch / "small.grd", SmallGrid, grid, log);
    ASSERT_NE(grid.cells, nullptr);
    EXPECT_EQ(grid.cells->cellCounts[0], 3);
    EXPECT_EQ(grid.cells->cellCounts[1], 2);
    EXPECT_EQ(grid.cells->scale.x, 1.0);
    EXPECT_EQ(grid.cells->scale.y, 1.0);
    EXPECT_EQ(grid.cells->scale.z, 7.0 * (1.0 / 65533));
    EXPECT_EQ(grid.cells->boxMin.x, 20.0);
    EXPECT_EQ(grid.cells->boxMin.y, 10.0);
    EXPECT_EQ(grid.cells->boxMin.z, 0.0);
    EXPECT_TRUE(std::isnan(Node(grid, 1, 1)));
    EXPECT_NEAR(Node(grid, 2, 0), 3.0, 2e-4);
    EXPECT_NEAR(Node(grid, 0, 1), 4.0, 2e-4);
    EXPECT_NEAR(grid.HeightAt(21.0, 10.0, 0), 2.0, 2e-4);
    EXPECT_EQ(Narrow(grid.fullName.Get()), "small");
    EXPECT_EQ(Narrow(grid.code.Get()), "small");
    ASSERT_EQ(log.MessageCount(), 1);
    EXPECT_EQ(LastMessage(log), "Successfully read from grd file: " + (scratch / "small.grd"));
}

TEST(Lib3DGrdFileTest, ValuesNearTheNoValueMarker)
{
    ScratchFolder scratch;
    struct Case
    {
        const char* value;
        bool hasValue;
    };
    const Case cases[] = {
        {"999999", false},
        {"999999.000004", false},
        {"999998.9", true},
        {"N", false},
        {"", false},
        {"x", false},
        {"12.5\r", true},
        {"Nothing", false},
        {"-98765432.1", false},
        {"-98765432.1\r", false},
        {"-98765432", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.value);
        GridSurface grid;
        StatusLog log(0);
        Load(scratch / "marker.grd", std::string("0\n0\n1\n1\n1\n1\n5\n") + c.value + "\n5\n5\n", grid, log);
        EXPECT_EQ(!std::isnan(Node(grid, 1, 0)), c.hasValue);
        EXPECT_FALSE(std::isnan(Node(grid, 0, 0)));
    }
    // The files' no-value marker does not widen the coded range: the other
    // nodes keep their precision.
    GridSurface grid;
    StatusLog log(0);
    Load(scratch / "marked.grd", "0\n0\n1\n1\n1\n1\n5\n-98765432.1\n6\n7\n", grid, log);
    EXPECT_EQ(grid.cells->boxMin.z, 4.0);
    EXPECT_EQ(grid.cells->scale.z, 4.0 * (1.0 / 65533));
    EXPECT_NEAR(Node(grid, 1, 1), 7.0, 1e-4);
}

TEST(Lib3DGrdFileTest, MissingValuesAreReportedAndLeaveTheGridAsItWas)
{
    ScratchFolder scratch;
    const std::string header = "10\n20\n11\n22\n2\n1\n";
    const char* const shortFiles[] = {
        "1\n2\n3\n4\n5\n",  // the last value missing, file ends with a line feed
        "1\n2\n3\n4\n",     // two values missing
        "",                 // no values at all
        "1\n2\n3\n4\n5\n\n" // the last line is there but empty: a node without value
    };
    for (int k = 0; k < 3; ++k)
    {
        SCOPED_TRACE(k);
        GridSurface grid;
        grid.SetGrid(Vec3{0, 0, 0}, Vec3{1, 1, 1}, 1, 1);
        StatusLog log(0);
        try
        {
            Load(scratch / "short.grd", header + shortFiles[k], grid, log);
            FAIL() << "no exception";
        }
        catch (const SurfaceException& e)
        {
            EXPECT_EQ(e.GetSurfaceCode(), 2);
            EXPECT_EQ(Narrow(e.GetMessage()), "Premature EOF. Malformed grd file.");
            EXPECT_EQ(LastMessage(log), "Premature EOF. Malformed grd file.");
        }
        EXPECT_EQ(grid.cells->cellCounts[0], 1);
    }
    GridSurface grid;
    StatusLog log(0);
    Load(scratch / "empty-last.grd", header + shortFiles[3], grid, log);
    EXPECT_TRUE(std::isnan(Node(grid, 2, 1)));
    Load(scratch / "no-final-feed.grd", header + "1\n2\n3\n4\n5\n6", grid, log);
    EXPECT_NEAR(Node(grid, 2, 1), 6.0, 2e-4);
}

TEST(Lib3DGrdFileTest, GridsWithoutAPositiveSpacingOrRangeFail)
{
    ScratchFolder scratch;
    const char* const files[] = {
        "10\n20\n11\n22\n2\n1\nN\nN\nN\nN\nN\nN\n", // all values missing: no range
        "10\n20\n11\n20\n0\n1\n1\n2\n",             // one column, equal bounds
        "10\n20\n11\n25\n0\n1\n1\n2\n",             // one column, east of west: spacing unknown
        "10\n20\n10\n22\n2\n0\n1\n2\n3\n",          // one row
        "10\n25\n11\n20\n2\n1\n1\n2\n3\n4\n5\n6\n", // east bound west of the west bound
        "10\nwest\n11\n22\n2\n1\n1\n2\n3\n4\n5\n6\n",
    };
    for (const char* text : files)
    {
        SCOPED_TRACE(text);
        GridSurface grid;
        StatusLog log(0);
        try
        {
            Load(scratch / "bad.grd", text, grid, log);
            FAIL() << "no exception";
        }
        catch (const SurfaceException& e)
        {
            EXPECT_EQ(Narrow(e.GetMessage()), "grid must have non-zero scale");
        }
        EXPECT_EQ(grid.cells, nullptr);
    }
}

TEST(Lib3DGrdFileTest, HeaderSizesAreCheckedBeforeUse)
{
    ScratchFolder scratch;
    struct Case
    {
        std::string text;
        bool sizeRejected; // else: reading stops for want of values
    };
    const Case cases[] = {
        {"0\n0\n1\n1\n70000\n1\n1\n", true},
        {"0\n0\n1\n1\n-2\n1\n1\n", true},
        {"0\n0\n1\n1\n99999999999999999999\n1\n", true},
        {"0\n0\n1\n1\n65534\n65534\n1\n2\n3\n", false}, // promises 4.3e9 values
        // A line longer than a value can be ends the reading.
        {"0\n0\n1\n1\n65534\n65534\n1\n" + std::string(200, '7') + "\n3\n", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        GridSurface grid;
        StatusLog log(0);
        try
        {
            Load(scratch / "size.grd", c.text, grid, log);
            FAIL() << "no exception";
        }
        catch (const InvalidFileException& e)
        {
            EXPECT_TRUE(c.sizeRejected);
            EXPECT_EQ(e.GetReason(), 4);
        }
        catch (const SurfaceException& e)
        {
            EXPECT_FALSE(c.sizeRejected);
            EXPECT_EQ(e.GetSurfaceCode(), 2);
        }
    }
}

TEST(Lib3DGrdFileTest, MissingFileThrowsWithThePath)
{
    ScratchFolder scratch;
    FilePath path(Wide(scratch / "none.grd"));
    GridSurface grid;
    StatusLog log(0);
    try
    {
        ReadGrdFile(path, grid, log);
        FAIL() << "no exception";
    }
    catch (const InvalidFileException& e)
    {
        EXPECT_EQ(e.GetReason(), 4);
        EXPECT_EQ(Narrow(e.GetMessage()), scratch / "none.grd");
    }
    EXPECT_EQ(log.MessageCount(), 0);
}

TEST(Lib3DGrdFileTest, WriteAndReadBack)
{
    ScratchFolder scratch;
    GridSurface source;
    source.SetGrid(Vec3{100.0, 200.0, -3.0}, Vec3{0.5, 0.25, 0.001}, 3, 2);
    const double values[2][3] = {{-1.25, 0.0, 4.5}, {NoData, 2.125, 7.0}};
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 3; ++column)
            source.SetCell(uint16_t(column), uint16_t(row), values[row][column]);

    FilePath path(Wide(scratch / "sub/dir/out.grd"));
    StatusLog log(0);
    EXPECT_TRUE(WriteGrdFile(path, source, log));
    auto history = log.GetHistory();
    ASSERT_EQ(history.Count(), 3);
    EXPECT_EQ(Narrow(history[0].text), "Writing to GRD: " + (scratch / "sub/dir/out.grd"));
    EXPECT_EQ(Narrow(history[1].text), "Parent Directory Does not exist, Creating.");
    EXPECT_EQ(Narrow(history[2].text), "Successfully wrote to grd file: " + (scratch / "sub/dir/out.grd"));

    const std::string text = ReadFile(scratch / "sub/dir/out.grd");
    // The east and north bounds are those of the last node.
    EXPECT_EQ(text.substr(0, 43), "200.000\n100.000\n200.250\n101.000\n2\n1\n-1.250\n");
    EXPECT_NE(text.find("\nN\n"), std::string::npos);

    GridSurface back;
    ReadGrdFile(path, back, log);
    EXPECT_EQ(back.cells->cellCounts[0], 3);
    EXPECT_EQ(back.cells->cellCounts[1], 2);
    EXPECT_EQ(back.cells->boxMin.x, 100.0);
    EXPECT_EQ(back.cells->scale.x, 0.5);
    EXPECT_EQ(back.cells->scale.y, 0.25);
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 3; ++column)
        {
            const double expected = values[row][column];
            if (std::isnan(expected))
                EXPECT_TRUE(std::isnan(Node(back, column, row)));
            else
                EXPECT_NEAR(Node(back, column, row), expected, 0.002);
        }
}

TEST(Lib3DGrdFileTest, FailedWriteLeavesTheOldFile)
{
    ScratchFolder scratch;
    WriteFile(scratch / "keep.grd", SmallGrid);
    FilePath path(Wide(scratch / "keep.grd"));
    GridSurface empty;
    StatusLog log(0);
    try
    {
        WriteGrdFile(path, empty, log);
        FAIL() << "no exception";
    }
    catch (const SurfaceException& e)
    {
        EXPECT_EQ(Narrow(e.GetMessage()), "Null grid attempted to write to file");
        EXPECT_EQ(e.GetSurfaceCode(), 1);
    }
    EXPECT_EQ(ReadFile(scratch / "keep.grd"), SmallGrid);
    EXPECT_FALSE(std::filesystem::exists(scratch / "keep.grd.tmp"));
}

TEST(Lib3DGrdFileTest, StreamGeometryAndSingleNodeSpacing)
{
    ScratchFolder scratch;
    FilePath path(Wide(scratch / "geom.grd"));
    GrdFile file(path, false, 3);
    file.SetMinX(10.0);
    file.SetMinY(20.0);
    file.SetColumnCount(5);
    file.SetRowCount(1);
    EXPECT_EQ(file.SetSpacingX(2.5), 20.0);
    EXPECT_EQ(file.SetSpacingY(1.0), 20.0);
    EXPECT_EQ(file.GetSpacingX(), 2.5);
    EXPECT_TRUE(std::isnan(file.GetSpacingY()));
    file.SetColumnCount(0);
    EXPECT_TRUE(std::isnan(file.GetSpacingX()));
}

TEST(Lib3DGrdFileTest, BinaryVariantPlainAndCompact)
{
    ScratchFolder scratch;
    // Plain: 2 x 2 nodes of 12 bytes each (a double and 4 skipped bytes).
    std::string plain = BinaryGrid(1, 1, 168);
    for (double v : {1.0, 2.0, 999999.0, 4.0})
    {
        PutDouble(plain, v);
        plain += "pad!";
    }
    WriteFile(scratch / "plain.grd", plain);
    FilePath plainPath(Wide(scratch / "plain.grd"));
    GridSurface grid;
    StatusLog log(0);
    ReadGrdFile(plainPath, grid, log);
    EXPECT_EQ(grid.cells->boxMin.x, 5.0);
    EXPECT_EQ(grid.cells->boxMin.y, 45.0);
    EXPECT_EQ(grid.cells->scale.x, 0.5);
    EXPECT_EQ(grid.cells->scale.y, 0.25);
    EXPECT_NEAR(Node(grid, 1, 0), 2.0, 1e-3);
    EXPECT_TRUE(std::isnan(Node(grid, 0, 1)));

    // The plain form marks a node without a value with -98765432.1.
    std::string marked = BinaryGrid(1, 1, 168);
    for (double v : {1.0, -98765432.1, 3.0, 4.0})
    {
        PutDouble(marked, v);
        marked += "pad!";
    }
    WriteFile(scratch / "marked.grd", marked);
    FilePath markedPath(Wide(scratch / "marked.grd"));
    ReadGrdFile(markedPath, grid, log);
    EXPECT_TRUE(std::isnan(Node(grid, 1, 0)));
    EXPECT_EQ(grid.cells->scale.z, 5.0 * (1.0 / 65533));
    EXPECT_NEAR(Node(grid, 1, 1), 4.0, 1e-4);

    // Compact: 16-bit codes, code 1 is the offset, code 0 no value.
    std::string compact = BinaryGrid(1, 1, 184);
    PutDouble(compact, -10.0); // value of code 1
    PutDouble(compact, 0.5);   // step per code
    for (uint16_t code : {1, 0, 3, 21})
    {
        compact.push_back(char(code));
        compact.push_back(char(code >> 8));
    }
    WriteFile(scratch / "compact.grd", compact);
    FilePath compactPath(Wide(scratch / "compact.grd"));
    {
        GrdFile file(compactPath, true, 3);
        EXPECT_TRUE(file.IsBinary());
        EXPECT_TRUE(file.IsCompact());
        EXPECT_EQ(file.GetMaxX(), 5.5);
        EXPECT_EQ(file.GetMaxY(), 45.25);
        EXPECT_EQ(file.ReadValue(), -10.0);
        EXPECT_TRUE(std::isnan(file.ReadValue()));
        EXPECT_EQ(file.ReadValue(), -9.0);
        EXPECT_FALSE(file.AtEnd());
        EXPECT_EQ(file.ReadValue(), 0.0);
        EXPECT_TRUE(file.AtEnd());
    }

    // A cell cut short by the end of the file is missing, not a value.
    WriteFile(scratch / "cut.grd", plain.substr(0, plain.size() - 5));
    FilePath cutPath(Wide(scratch / "cut.grd"));
    EXPECT_THROW(ReadGrdFile(cutPath, grid, log), SurfaceException);
    // A header cut short is refused.
    WriteFile(scratch / "head.grd", plain.substr(0, 100));
    FilePath headPath(Wide(scratch / "head.grd"));
    EXPECT_THROW(ReadGrdFile(headPath, grid, log), InvalidFileException);
}

// egm96_cutout.grd is EGM96 (15' grid of Debian's proj-data) between 45 and
// 47 degrees north and 5 and 8 degrees east, made by make_egm96_cutout.py
// next to it. The reference heights are PROJ's bilinear vertical grid shift
// of the same model:
//   echo "5.1 45.1 0" | cct -d 4 +proj=vgridshift +grids=egm96_15.gtx +multiplier=1
TEST(Lib3DGrdFileTest, GeoidHeightsAgreeWithTheReferenceTool)
{
    FilePath path(Wide(std::string(ZYVANT_TEST_DATA) + "/lib3d/egm96_cutout.grd"));
    StatusLog log(0);
    const auto grid = NewGridFromGrdFile(path, log);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(Narrow(grid->fullName.Get()), "egm96_cutout");
    struct Reference
    {
        double longitude, latitude, height;
    };
    const Reference references[] = {
        {5.1, 45.1, 50.5287}, {6.37, 46.21, 49.8162}, {7.88, 46.93, 48.6944},
        {5.6, 45.6, 49.1918}, {6.0, 46.0, 49.3299},   {7.123, 45.456, 52.9490},
    };
    for (const Reference& r : references)
    {
        SCOPED_TRACE(testing::Message() << r.longitude << " " << r.latitude);
        // Three decimals in the file plus the 16-bit coding: a few tenths of
        // a millimetre.
        EXPECT_NEAR(grid->HeightAt(r.longitude, r.latitude, 1), r.height, 0.001);
    }
    EXPECT_TRUE(std::isnan(grid->HeightAt(4.99, 46.0, 1)));
    // The grid ends at its last node (8 E, 47 N), not a spacing further.
    EXPECT_NEAR(grid->HeightAt(8.0, 47.0, 1), 48.389, 2e-4);
    EXPECT_NEAR(grid->HeightAt(8.0, 47.0, 2), 48.389, 2e-4);
    for (int mode : {0, 1, 2})
    {
        EXPECT_TRUE(std::isnan(grid->HeightAt(8.1, 46.0, mode))) << mode;
        EXPECT_TRUE(std::isnan(grid->HeightAt(6.0, 47.2, mode))) << mode;
    }
}
