#include "RasterGridTestSupport.h"

#include <cstring>
#include <fstream>
#include <vector>

namespace
{
std::vector<unsigned char> Bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

int32_t Int32At(const std::vector<unsigned char>& b, size_t at)
{
    return int32_t(b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t(b[at + 3]) << 24));
}

double DoubleAt(const std::vector<unsigned char>& b, size_t at)
{
    uint64_t bits = 0;
    for (int i = 7; i >= 0; --i)
        bits = (bits << 8) | b[at + i];
    double v;
    std::memcpy(&v, &bits, 8);
    return v;
}

// 4 x 3 nodes with values base + i * step; node 5 has no data.
RasterGrid* SampleGrid(double base, double step)
{
    RasterGrid* g = RasterGrid::Create(100.0, -20.0, 0.5, 0.25, 3, 2, 1, 1);
    for (int i = 0; i < RasterGrid::NodeCount(g); ++i)
        RasterGrid::SetCell(g, i, base + i * step, i == 5 ? '0' : '1', '0', 0);
    return g;
}

void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

TEST(GridFileTest, BinaryGridRoundTripsInBothForms)
{
    TempFolder folder;
    struct Case
    {
        int form;
        double step;
        int32_t header_length;
        double tolerance;
    };
    const Case cases[] = {
        {1, 1.234567, 168, 0.0},    // precision on request
        {0, 1000.5, 168, 0.0},      // a span over 6.5534 stays precise
        {0, 0.5, 184, 5.5 / 65534}, // a small span is indexed
        {2, 1000.5, 184, 11005.5 / 65534},
    };
    for (const Case& c : cases)
    {
        GridHolder source(SampleGrid(-3.0, c.step));
        RasterGrid::AddComment(source.grid, "made by the test");
        const std::string path = folder.File("grid" + std::to_string(c.form) + ".grd");
        ASSERT_EQ(WriteBinaryGrid(source.grid, path.c_str(), nullptr, c.form, 0), 1);
        const auto bytes = Bytes(path);
        EXPECT_EQ(std::memcmp(bytes.data(), "VQGR#Korvane binary grid", 24), 0);
        EXPECT_EQ(Int32At(bytes, 124), c.header_length);
        EXPECT_EQ(bytes.size(), size_t(c.header_length + 12 * (c.header_length == 168 ? 12 : 2) + 528));

        int nodata = -1;
        GridHolder read(ReadGridFile(path.c_str(), nullptr, 0, &nodata, 0));
        ASSERT_NE(read.grid, nullptr) << c.form;
        EXPECT_EQ(nodata, 1);
        EXPECT_EQ(read.grid->file_name[0], 0); // only ASCII grids keep their name
        EXPECT_EQ(read.grid->x0, 100.0);
        EXPECT_EQ(read.grid->dy, 0.25);
        EXPECT_EQ(read.grid->max_col, 3);
        EXPECT_EQ(read.grid->max_row, 2);
        for (int i = 0; i < 12; ++i)
        {
            const GridCell cell = RasterGrid::GetCell(read.grid, i);
            if (i == 5)
            {
                EXPECT_EQ(cell.valid, '0');
                EXPECT_EQ(cell.z, 0.0);
                continue;
            }
            EXPECT_EQ(cell.valid, '1');
            const double written = -3.0 + i * c.step;
            // Indexed values come back at or below the written value, by
            // less than one step.
            EXPECT_LE(cell.z, written + 1e-9) << c.form << " node " << i;
            EXPECT_GE(cell.z, written - c.tolerance - 1e-9) << c.form << " node " << i;
        }
        ASSERT_NE(read.grid->comments, nullptr); // binary files bring their comments
        EXPECT_STREQ(read.grid->comments->Text(), "made by the test");
    }
}

TEST(GridFileTest, GridWithoutDataIsWrittenIndexedWithAZeroOffset)
{
    TempFolder folder;
    GridHolder empty(RasterGrid::Create(0, 0, 1, 1, 2, 2, 1, 1));
    const std::string path = folder.File("empty.grd");
    ASSERT_EQ(WriteBinaryGrid(empty.grid, path.c_str(), nullptr, 0, 0), 1);
    const auto bytes = Bytes(path);
    EXPECT_EQ(Int32At(bytes, 124), 184);
    EXPECT_EQ(DoubleAt(bytes, 168), 0.0);
    EXPECT_EQ(DoubleAt(bytes, 176), 0.000001);
    for (size_t at = 184; at < 184 + 18; ++at)
        EXPECT_EQ(bytes[at], 0) << at;
}

TEST(GridFileTest, DirectGridReadsCellsFromTheFile)
{
    TempFolder folder;
    for (int form : {1, 2})
    {
        GridHolder source(SampleGrid(10.0, 0.125));
        const std::string path = folder.File("direct.grd");
        ASSERT_EQ(WriteBinaryGrid(source.grid, path.c_str(), nullptr, form, 0), 1);
        GridHolder direct(ReadGridFile(path.c_str(), nullptr, -2, nullptr, 1));
        ASSERT_NE(direct.grid, nullptr);
        EXPECT_EQ(direct.grid->direct, 1);
        EXPECT_NEAR(RasterGrid::GetCell(direct.grid, 7).z, 10.875, 1e-3);
        EXPECT_EQ(RasterGrid::GetCell(direct.grid, 5).valid, '0');
        RasterGrid::SetCell(direct.grid, 7, 99.0, '1', '0', 0);
        EXPECT_NEAR(RasterGrid::GetCell(direct.grid, 7).z, 10.875, 1e-3);
        EXPECT_EQ(RasterGrid::GetCell(direct.grid, 12).valid, '0'); // past the nodes
    }
}

TEST(GridFileTest, AsciiGridIsReadWithNoDataMarksAndComments)
{
    TempFolder folder;
    const std::string path = folder.File("ascii.grd");
    // y 40..41, x -5..-3: 3 x 2 nodes.
    WriteText(path, "40\n-5\n41\n-3\n2\n1\n"
                    "1.5\nNaN here\n2.5\n-98765432.1\n3.5\n4.5\n"
                    "  first comment  \n\n second\n");
    int nodata = 0;
    GridHolder g(ReadGridFile(path.c_str(), nullptr, -2, &nodata, 1));
    ASSERT_NE(g.grid, nullptr);
    EXPECT_EQ(g.grid->direct, 0);
    EXPECT_STREQ(g.grid->file_name, path.c_str());
    EXPECT_EQ(nodata, 2);
    EXPECT_EQ(g.grid->x0, -5);
    EXPECT_EQ(g.grid->y0, 40);
    EXPECT_EQ(g.grid->dx, 1);
    EXPECT_EQ(g.grid->dy, 1);
    EXPECT_EQ(RasterGrid::GetCell(g.grid, 0).z, 1.5);
    EXPECT_EQ(RasterGrid::GetCell(g.grid, 1).valid, '0'); // "N..."
    EXPECT_EQ(RasterGrid::GetCell(g.grid, 3).valid, '0');
    EXPECT_EQ(RasterGrid::GetCell(g.grid, 3).z, RASTER_GRID_NO_DATA);
    EXPECT_EQ(RasterGrid::GetCell(g.grid, 5).z, 4.5);
    ASSERT_NE(g.grid->comments, nullptr);
    EXPECT_STREQ(g.grid->comments->Text(), "first comment");
    EXPECT_STREQ(g.grid->comments->next->Text(), "second");
    EXPECT_EQ(g.grid->comments->next->next, nullptr);
}

TEST(GridFileTest, MalformedFilesAreRefused)
{
    TempFolder folder;
    struct Case
    {
        const char* name;
        std::string content;
    };
    std::string lying(168, '\0');
    std::memcpy(&lying[0], "VQGR", 4);
    lying[116] = lying[120] = char(0xFF); // counts far beyond what the file holds
    lying[124] = char(168);
    lying[132] = 12;
    lying[142] = char(528 & 0xFF);
    lying[143] = char(528 >> 8);
    std::string mixed = lying; // header length 184 with 12-byte records
    mixed[116] = mixed[120] = 1;
    mixed[117] = mixed[118] = mixed[119] = mixed[121] = mixed[122] = mixed[123] = 0;
    mixed[124] = char(184);
    mixed += std::string(16 + 4 * 12, '\0');
    const Case cases[] = {
        {"zero columns", "0\n0\n1\n1\n0\n1\n1\n2\n"},     {"short header", "0\n0\n1\n1\n"},
        {"missing nodes", "0\n0\n1\n1\n1\n1\n1\n2\n3\n"}, {"huge counts", "0\n0\n1\n1\n100000\n100000\n1\n"},
        {"negative counts", "0\n0\n1\n1\n-3\n2\n1\n"},    {"lying binary header", lying},
        {"indexed header with 12-byte records", mixed},   {"empty", ""},
    };
    for (const Case& c : cases)
    {
        const std::string path = folder.File("bad.grd");
        WriteText(path, c.content);
        EXPECT_EQ(ReadGridFile(path.c_str(), nullptr, 1, nullptr, 1), nullptr) << c.name;
    }
    EXPECT_EQ(ReadGridFile(folder.File("missing.grd").c_str(), nullptr, 0, nullptr, 1), nullptr);
    EXPECT_EQ(ReadGridFile("", nullptr, 0, nullptr, 1), nullptr);

    // A binary file cut inside its nodes.
    GridHolder source(SampleGrid(1.0, 1.0));
    const std::string path = folder.File("cut.grd");
    ASSERT_EQ(WriteBinaryGrid(source.grid, path.c_str(), nullptr, 1, 0), 1);
    std::filesystem::resize_file(path, 168 + 12 * 6);
    EXPECT_EQ(ReadBinaryGrid(path.c_str(), nullptr, 0, nullptr, 1), nullptr);
    EXPECT_EQ(ReadGridFile(path.c_str(), nullptr, -2, nullptr, 1), nullptr);
}

TEST(GridFileTest, HeaderIsReadWithoutNodes)
{
    TempFolder folder;
    GridHolder source(SampleGrid(1.0, 1.0));
    const std::string binary = folder.File("b.grd");
    ASSERT_EQ(WriteBinaryGrid(source.grid, binary.c_str(), nullptr, 2, 0), 1);
    const std::string ascii = folder.File("a.grd");
    WriteText(ascii, "10\n20\n12\n26\n3\n0\n");

    int mc, mr;
    double x0, y0, dx, dy;
    ASSERT_EQ(ReadGridFileHeader(binary.c_str(), &mc, &mr, &x0, &y0, &dx, &dy), 1);
    EXPECT_EQ(mc, 3);
    EXPECT_EQ(mr, 2);
    EXPECT_EQ(x0, 100.0);
    EXPECT_EQ(y0, -20.0);
    EXPECT_EQ(dx, 0.5);
    EXPECT_EQ(dy, 0.25);
    ASSERT_EQ(ReadGridFileHeader(ascii.c_str(), &mc, &mr, &x0, &y0, &dx, &dy), 1);
    EXPECT_EQ(mc, 3);
    EXPECT_EQ(mr, 0);
    EXPECT_EQ(x0, 20.0);
    EXPECT_EQ(y0, 10.0);
    EXPECT_EQ(dx, 2.0);
    EXPECT_EQ(dy, 0.0); // no row intervals: no spacing
    EXPECT_EQ(ReadGridFileHeader(folder.File("none.grd").c_str(), &mc, &mr, &x0, &y0, &dx, &dy), 0);
    EXPECT_EQ(mc, 0);
    EXPECT_EQ(x0, 0.0);
    EXPECT_EQ(dx, 0.0);

    // Header numbers no grid can have are refused before they become counts
    // or spacings, by the header reader and by the grid reader alike.
    const char* headers[] = {
        "10\n20\n12\n26\n6e9\n2\n", "10\n20\n12\n26\n3\n-6e9\n", "10\n20\n12\n26\nnan\n2\n",
        "10\n20\n12\n26\n3\ninf\n", "10\n1e999\n12\n26\n3\n2\n", "10\n20\n12\n26\n-1\n2\n",
    };
    for (const char* header : headers)
    {
        const std::string bad = folder.File("bad.grd");
        WriteText(bad, std::string(header) + std::string(200, '\n'));
        EXPECT_EQ(ReadGridFileHeader(bad.c_str(), &mc, &mr, &x0, &y0, &dx, &dy), 0) << header;
        EXPECT_EQ(mc, 0);
        EXPECT_EQ(ReadGridFile(bad.c_str(), nullptr, 0, nullptr, 1), nullptr) << header;
    }
}

TEST(GridFileTest, FailedWriteKeepsTheEarlierFile)
{
    TempFolder folder;
    GridHolder source(SampleGrid(1.0, 1.0));
    EXPECT_EQ(WriteBinaryGrid(nullptr, folder.File("x.grd").c_str(), nullptr, 1, 0), 0);
    EXPECT_EQ(WriteBinaryGrid(source.grid, folder.File("no/such/folder/x.grd").c_str(), nullptr, 1, 0), 0);
    // A target that cannot be replaced (a folder of that name) keeps it and
    // leaves no partial file.
    std::filesystem::create_directory(folder.path / "taken.grd");
    std::ofstream(folder.File("taken.grd/inside")) << "x";
    EXPECT_EQ(WriteBinaryGrid(source.grid, folder.File("taken.grd").c_str(), nullptr, 1, 0), 0);
    EXPECT_TRUE(std::filesystem::is_directory(folder.path / "taken.grd"));
    EXPECT_EQ(folder.Count(), 1u);
}
} // namespace
