#include "Lib3DSurfaceTestSupport.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <geoshift/lib3d/surface/BgrdFile.h>
#include <geoshift/lib3d/surface/SurfaceException.h>
#include <geoshift/lib3d/utilities/ApplicationException.h>
#include <gtest/gtest.h>
#include <string>

using namespace Korvane::Lib3D;
using namespace Korvane::Lib3D::Surface;
using Korvane::Lib3D::Utilities::FilePath;
using Korvane::Lib3D::Utilities::StatusLog;
using Korvane::Lib3D::Utilities::Exception::InvalidFileException;
using Lib3DTest::Narrow;
using Lib3DTest::ReadFile;
using Lib3DTest::ScratchFolder;
using Lib3DTest::Wide;
using Lib3DTest::WriteFile;

namespace
{

uint32_t U32(const std::string& bytes, size_t at)
{
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | uint8_t(bytes[at + i]);
    return v;
}

uint64_t U64(const std::string& bytes, size_t at)
{
    return U32(bytes, at) | uint64_t(U32(bytes, at + 4)) << 32;
}

void SetU32(std::string& bytes, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char(v >> (8 * i));
}

// Stores a fresh checksum for an edited header.
void Reseal(std::string& bytes, size_t headerAt = 0)
{
    BgrdHeader header;
    header.FromBytes(reinterpret_cast<const uint8_t*>(bytes.data() + headerAt));
    SetU32(bytes, headerAt + 4, HeaderChecksum(header));
}

// A 2 x 3 grid with codes 10 * i + j (quantum 1, lowest height 0).
void FillSmall(GridSurface& grid)
{
    grid.SetGrid(Vec3{1000.0, 2000.0, 0.0}, Vec3{5.0, 10.0, 1.0}, 2, 3);
    for (uint16_t i = 0; i < 2; ++i)
        for (uint16_t j = 0; j < 3; ++j)
            grid.SetCell(i, j, 10.0 * i + j);
}

std::string WriteSmall(const ScratchFolder& scratch, const std::string& name)
{
    GridSurface grid;
    FillSmall(grid);
    FilePath path(Wide(scratch / name));
    StatusLog log(0);
    WriteBgrdFile(path, grid, log);
    EXPECT_FALSE(path.IsOpen());
    return ReadFile(scratch / name);
}

// Reads a file from bytes; returns the reason of the InvalidFileException,
// or 0 when reading succeeded.
int ReadReason(const ScratchFolder& scratch, const std::string& bytes, GridSurface& grid, StatusLog& log,
               std::string* message = nullptr)
{
    WriteFile(scratch / "case.bgrd", bytes);
    FilePath path(Wide(scratch / "case.bgrd"));
    try
    {
        ReadBgrdFile(path, grid, log);
    }
    catch (const InvalidFileException& e)
    {
        EXPECT_FALSE(path.IsOpen());
        if (message != nullptr)
            *message = Narrow(e.GetMessage());
        return e.GetReason();
    }
    return 0;
}

} // namespace

TEST(Lib3DBgrdFileTest, LayoutOfANewFile)
{
    ScratchFolder scratch;
    const std::string bytes = WriteSmall(scratch, "small.bgrd");
    EXPECT_EQ(bytes.substr(0, 4), "bgrd");
    EXPECT_EQ(bytes.substr(8, 4), "\xF7\x22\x53\x56");
    EXPECT_EQ(bytes.substr(12, 4), "\xF7\x22\x53\x56");
    EXPECT_EQ(U64(bytes, 16), 128u);
    EXPECT_EQ(U64(bytes, 24), 128u + 138 + 2 * 2 * 3);
    EXPECT_EQ(U64(bytes, 32), bytes.size());
    EXPECT_EQ(bytes.substr(40, 3), std::string("\x01\x00\x02", 3));
    EXPECT_EQ(bytes.substr(43, 85), std::string(85, '\x0A'));
    // Data block: counts, 2, 9, 0, transform, codes with x index outermost.
    EXPECT_EQ(bytes.substr(128, 10), std::string("\x02\x00\x03\x00\x02\x09\x00\x00\x00\x00", 10));
    double transform[16];
    std::memcpy(transform, bytes.data() + 138, 128);
    EXPECT_EQ(transform[0], 5.0);
    EXPECT_EQ(transform[5], 10.0);
    EXPECT_EQ(transform[10], 1.0);
    EXPECT_EQ(transform[12], 1000.0);
    EXPECT_EQ(transform[13], 2000.0);
    EXPECT_EQ(transform[15], 1.0);
    EXPECT_EQ(transform[1], 0.0);
    EXPECT_EQ(bytes.substr(266, 12), std::string("\x00\x00\x01\x00\x02\x00\x0A\x00\x0B\x00\x0C\x00", 12));
    // Properties: only the untitled full name differs from its initial value.
    EXPECT_EQ(U32(bytes, 278), 1u);
    BgrdHeader header;
    header.FromBytes(reinterpret_cast<const uint8_t*>(bytes.data()));
    EXPECT_EQ(HeaderChecksum(header), U32(bytes, 4));
}

TEST(Lib3DBgrdFileTest, RoundTripKeepsCellsGeometryAndProperties)
{
    ScratchFolder scratch;
    GridSurface source;
    FillSmall(source);
    source.SetCell(1, 2, NoData);
    source.code.Set(Wide("G"), true);
    source.fullName.Set(Wide("Geoid"), true);
    source.offset.Set(Vec3{1, 2, 3}, true);
    source.visible.Set(0, true);
    FilePath path(Wide(scratch / "deep/er/grid.bgrd"));
    StatusLog log(0);
    WriteBgrdFile(path, source, log);
    auto written = log.GetHistory();
    ASSERT_EQ(written.Count(), 2);
    EXPECT_EQ(Narrow(written[1].text),
              "Successfully wrote to binary file: " + (scratch / "deep/er/grid.bgrd"));

    StatusLog readLog(0);
    const auto back = NewGridFromBgrdFile(path, readLog);
    EXPECT_EQ(back->cells->cellCounts[0], 2);
    EXPECT_EQ(back->cells->cellCounts[1], 3);
    EXPECT_EQ(back->cells->boxMin.x, 1000.0);
    EXPECT_EQ(back->cells->scale.y, 10.0);
    for (uint16_t i = 0; i < 2; ++i)
        for (uint16_t j = 0; j < 3; ++j)
            EXPECT_EQ(back->CellAt(i, j, 99), source.CellAt(i, j, 99));
    EXPECT_EQ(Narrow(back->code.Get()), "G");
    EXPECT_EQ(Narrow(back->fullName.Get()), "Geoid");
    EXPECT_EQ(back->offset.Get().z, 3.0);
    EXPECT_EQ(back->visible.Get(), 0);
    EXPECT_EQ(back->scale.Get().x, 1.0);
    auto history = readLog.GetHistory();
    ASSERT_EQ(history.Count(), 3);
    EXPECT_EQ(Narrow(history[0].text), "Reading from BGRD: " + (scratch / "deep/er/grid.bgrd"));
    EXPECT_EQ(Narrow(history[1].text), "Reading Header");
    EXPECT_EQ(Narrow(history[2].text),
              "Successfully read from binary file: " + (scratch / "deep/er/grid.bgrd"));
}

TEST(Lib3DBgrdFileTest, DamagedHeadersAreRefused)
{
    ScratchFolder scratch;
    const std::string good = WriteSmall(scratch, "good.bgrd");
    StatusLog log(0);
    // Any changed byte outside the magic and the checksum fails the checksum.
    for (size_t at = 8; at < 128; ++at)
    {
        std::string bytes = good;
        bytes[at] = char(bytes[at] ^ 0x40);
        GridSurface grid;
        std::string message;
        ASSERT_EQ(ReadReason(scratch, bytes, grid, log, &message), 5) << at;
        EXPECT_EQ(message, "Checksum failed. Possible file corruption.");
        EXPECT_EQ(grid.cells, nullptr);
    }
    struct Case
    {
        const char* what;
        std::string bytes;
        int reason;
        const char* message;
    };
    std::string newerReader = good;
    SetU32(newerReader, 12, 1448289016);
    Reseal(newerReader);
    std::string threeDimensions = good;
    threeDimensions[42] = 3;
    Reseal(threeDimensions);
    std::string twoLayers = good;
    twoLayers[40] = 2;
    Reseal(twoLayers);
    std::string foreign = good;
    foreign[0] = 'B';
    const char* const header = "Header in file invalid. Possible file corruption or invalid file type.";
    const Case cases[] = {
        {"short header", good.substr(0, 127), 4, header},
        {"empty file", std::string(), 4, header},
        {"other magic", foreign, 4, header},
        {"newer reader needed", newerReader, 6,
         "This file version is unsupported in this program, consider updating."},
        {"three dimensions", threeDimensions, 6,
         "This file uses a different number of dimensions than expected."},
        {"two layers", twoLayers, 6, "File supports a different number of layers than expected"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        GridSurface grid;
        std::string message;
        EXPECT_EQ(ReadReason(scratch, c.bytes, grid, log, &message), c.reason);
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(grid.cells, nullptr);
    }
}

TEST(Lib3DBgrdFileTest, NewerFileVersionIsOnlyReported)
{
    ScratchFolder scratch;
    std::string bytes = WriteSmall(scratch, "newer.bgrd");
    SetU32(bytes, 8, 1448289016);
    Reseal(bytes);
    GridSurface grid;
    StatusLog log(0);
    EXPECT_EQ(ReadReason(scratch, bytes, grid, log), 0);
    EXPECT_EQ(grid.CellAt(1, 2, 0), 12u);
    auto history = log.GetHistory();
    ASSERT_EQ(history.Count(), 4);
    EXPECT_EQ(Narrow(history[2].text),
              "File is newer than expected, consider updating to support all of the features of file version "
              "1448289016");
}

TEST(Lib3DBgrdFileTest, CutOrLyingDataBlocksAreReported)
{
    ScratchFolder scratch;
    const std::string good = WriteSmall(scratch, "good.bgrd");
    std::string hugeCounts = good;
    hugeCounts[128] = hugeCounts[129] = hugeCounts[130] = hugeCounts[131] = '\xFF';
    Reseal(hugeCounts);
    std::string dataPastEnd = good;
    SetU32(dataPastEnd, 16, 100000);
    Reseal(dataPastEnd);
    std::string negativeData = good;
    SetU32(negativeData, 20, 0x80000000u);
    Reseal(negativeData);
    const std::string cells = "The file ends inside the grid cells. Possible file corruption.";
    struct Case
    {
        const char* what;
        std::string bytes;
        std::string message;
    };
    const Case cases[] = {
        {"file ends inside the cells", good.substr(0, 270), cells},
        {"file ends inside the transform", good.substr(0, 200), cells},
        {"counts promise 65535 x 65535 cells", hugeCounts, cells},
        {"data position past the end", dataPastEnd, cells},
        {"negative data position", negativeData,
         "Header in file invalid. Possible file corruption or invalid file type."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        GridSurface grid;
        grid.SetGrid(Vec3{0, 0, 0}, Vec3{1, 1, 1}, 1, 1);
        StatusLog log(0);
        std::string message;
        EXPECT_EQ(ReadReason(scratch, c.bytes, grid, log, &message), 4);
        EXPECT_EQ(message, c.message);
        // Refused before the grid was replaced.
        EXPECT_EQ(grid.cells->cellCounts[0], 1);
    }

    // A transform without positive cell sizes.
    std::string flat = good;
    std::memset(flat.data() + 138 + 8 * 5, 0, 8);
    GridSurface grid;
    StatusLog log(0);
    WriteFile(scratch / "flat.bgrd", flat);
    FilePath path(Wide(scratch / "flat.bgrd"));
    EXPECT_THROW(ReadBgrdFile(path, grid, log), SurfaceException);
}

TEST(Lib3DBgrdFileTest, GridInsideALargerStream)
{
    ScratchFolder scratch;
    GridSurface source;
    FillSmall(source);
    source.code.Set(Wide("inner"), true);
    StatusLog log(0);
    FilePath out(Wide(scratch / "stream.bin"));
    FILE* file = out.Open("wb");
    std::fwrite(std::string(100, 'x').data(), 1, 100, file);
    WriteBgrdFile(out, source, log);
    EXPECT_TRUE(out.IsOpen());
    std::fputs("tail", file);
    out.Close();

    const std::string bytes = ReadFile(scratch / "stream.bin");
    EXPECT_EQ(bytes.substr(100, 4), "bgrd");
    EXPECT_EQ(U64(bytes, 116), 228u);
    const uint64_t end = U64(bytes, 132);
    EXPECT_EQ(end, bytes.size() - 4);

    FilePath in(Wide(scratch / "stream.bin"));
    FILE* input = in.Open("rb");
    std::fseek(input, 100, SEEK_SET);
    GridSurface back;
    ReadBgrdFile(in, back, log);
    EXPECT_TRUE(in.IsOpen());
    EXPECT_EQ(uint64_t(std::ftell(input)), end);
    EXPECT_EQ(back.CellAt(1, 1, 0), 11u);
    EXPECT_EQ(Narrow(back.code.Get()), "inner");
}

TEST(Lib3DBgrdFileTest, WriteFailuresAreReported)
{
    ScratchFolder scratch;
    GridSurface grid;
    FillSmall(grid);
    StatusLog log(0);
    FilePath full(Wide("/dev/full"));
    full.Open("wb");
    EXPECT_THROW(WriteBgrdFile(full, grid, log), InvalidFileException);
    full.Close();

    // A grid without cells writes nothing and leaves the old file alone.
    WriteFile(scratch / "keep.bgrd", "old");
    FilePath keep(Wide(scratch / "keep.bgrd"));
    GridSurface empty;
    EXPECT_THROW(WriteBgrdFile(keep, empty, log), SurfaceException);
    EXPECT_EQ(ReadFile(scratch / "keep.bgrd"), "old");
    EXPECT_FALSE(std::filesystem::exists(scratch / "keep.bgrd.tmp"));

    // A folder that cannot be made: the failure names the file asked for.
    WriteFile(scratch / "plainfile", "x");
    FilePath blocked(Wide(scratch / "plainfile/sub/grid.bgrd"));
    try
    {
        WriteBgrdFile(blocked, grid, log);
        FAIL() << "no exception";
    }
    catch (const InvalidFileException& e)
    {
        EXPECT_EQ(e.GetReason(), 8);
        EXPECT_EQ(Narrow(e.GetFile().GetPath()), scratch / "plainfile/sub/grid.bgrd");
        EXPECT_EQ(Narrow(e.GetMessage()), scratch / "plainfile/sub/grid.bgrd");
    }

    FilePath missing(Wide(scratch / "missing.bgrd"));
    try
    {
        ReadBgrdFile(missing, grid, log);
        FAIL() << "no exception";
    }
    catch (const InvalidFileException& e)
    {
        EXPECT_EQ(e.GetReason(), 2);
    }
}
