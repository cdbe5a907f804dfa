#include "FileBytes.h"

#include <cstdio>
#include <cstring>
#include <geoshift/lib3d/surface/BgrdFile.h>
#include <geoshift/lib3d/surface/PropertySet.h>
#include <geoshift/lib3d/surface/SurfaceException.h>
#include <geoshift/lib3d/utilities/ApplicationException.h>
#include <geoshift/lib3d/utilities/NumberFormat.h>
#include <vector>

namespace Korvane::Lib3D::Surface
{

using namespace FileBytes;
using Utilities::Exception::FileChecksum;
using Utilities::Exception::FileUnsupported;

namespace
{

constexpr uint32_t DataHeadSize = 2 + 2 + 1 + 1 + 4 + 128;
constexpr const char* HeaderInvalidText =
    "Header in file invalid. Possible file corruption or invalid file type.";
constexpr const char* CellsCutText = "The file ends inside the grid cells. Possible file corruption.";

bool SeekTo(FILE* file, int64_t position)
{
    return position >= 0 && fseeko(file, off_t(position), SEEK_SET) == 0;
}

int64_t Position(FILE* file)
{
    return int64_t(ftello(file));
}

// Bytes from the current position to the end of the file, or -1.
int64_t Remaining(FILE* file)
{
    const int64_t at = Position(file);
    if (at < 0 || fseeko(file, 0, SEEK_END) != 0)
        return -1;
    const int64_t end = Position(file);
    if (fseeko(file, off_t(at), SEEK_SET) != 0)
        return -1;
    return end - at;
}

void WriteGrid(FilePath& target, GridSurface& grid)
{
    const ScaledGridCells& cells = *grid.cells;
    PathStream stream(target, "wb");
    FILE* file = stream.Get();

    BgrdHeader header;
    header.Init();
    header.layerCount = 1;
    header.dimensionCount = 2;

    Mat4 identity;
    Mat4 translated;
    Mat4 transform;
    ScaledIdentity(identity, 1.0);
    TimesTranslation(identity, translated, cells.boxMin);
    TimesScale(translated, transform, cells.scale);

    uint8_t bytes[BgrdHeaderSize];
    const int64_t headerAt = Position(file);
    header.ToBytes(bytes);
    bool ok = headerAt >= 0 && WriteBytes(file, bytes, BgrdHeaderSize);

    header.dataOffset = Position(file);
    const uint16_t nx = cells.cellCounts[0];
    const uint16_t ny = cells.cellCounts[1];
    uint8_t head[DataHeadSize];
    PutU16(head, nx);
    PutU16(head + 2, ny);
    head[4] = 2;
    head[5] = 9;
    PutU32(head + 6, 0);
    for (int k = 0; k < 16; ++k)
        PutDouble(head + 10 + 8 * k, transform[k]);
    ok = ok && WriteBytes(file, head, DataHeadSize);
    std::vector<uint8_t> column(size_t(ny) * 2);
    for (int32_t i = 0; ok && i < nx; ++i)
    {
        const GrowArray<uint16_t>& codes = cells.rows[i];
        for (int32_t j = 0; j < ny; ++j)
            PutU16(column.data() + 2 * j, codes[j]);
        ok = WriteBytes(file, column.data(), column.size());
    }
    if (!ok)
        ThrowInvalidFile(target, WriteFailedText);

    header.propertiesOffset = Position(file);
    PropertySet properties;
    grid.ExportProperties(properties, false);
    properties.WriteSection(target);

    header.endOffset = Position(file);
    header.checksum = HeaderChecksum(header);
    header.ToBytes(bytes);
    ok = SeekTo(file, headerAt) && WriteBytes(file, bytes, BgrdHeaderSize) && SeekTo(file, header.endOffset);
    if (ok)
        ok = std::fflush(file) == 0;
    if (!ok || std::ferror(file))
        ThrowInvalidFile(target, WriteFailedText);
}

} // namespace

void BgrdHeader::Init()
{
    std::memcpy(magic, "bgrd", 4);
    checksum = 0;
    fileVersion = BgrdFormatVersion;
    minReaderVersion = BgrdFormatVersion;
    dataOffset = 0;
    propertiesOffset = 0;
    endOffset = 0;
    layerCount = 1;
    dimensionCount = 2;
    std::memset(filler, 0x0A, sizeof filler);
}

void BgrdHeader::ToBytes(uint8_t* bytes) const
{
    std::memcpy(bytes, magic, 4);
    PutU32(bytes + 4, checksum);
    PutU32(bytes + 8, fileVersion);
    PutU32(bytes + 12, minReaderVersion);
    PutU64(bytes + 16, uint64_t(dataOffset));
    PutU64(bytes + 24, uint64_t(propertiesOffset));
    PutU64(bytes + 32, uint64_t(endOffset));
    PutU16(bytes + 40, layerCount);
    bytes[42] = dimensionCount;
    std::memcpy(bytes + 43, filler, sizeof filler);
}

void BgrdHeader::FromBytes(const uint8_t* bytes)
{
    std::memcpy(magic, bytes, 4);
    checksum = GetU32(bytes + 4);
    fileVersion = GetU32(bytes + 8);
    minReaderVersion = GetU32(bytes + 12);
    dataOffset = int64_t(GetU64(bytes + 16));
    propertiesOffset = int64_t(GetU64(bytes + 24));
    endOffset = int64_t(GetU64(bytes + 32));
    layerCount = GetU16(bytes + 40);
    dimensionCount = bytes[42];
    std::memcpy(filler, bytes + 43, sizeof filler);
}

uint32_t HeaderChecksum(const BgrdHeader& header)
{
    BgrdHeader copy = header;
    copy.checksum = 0;
    uint8_t bytes[BgrdHeaderSize];
    copy.ToBytes(bytes);
    uint32_t h = 5381;
    for (uint32_t k = 0; k < BgrdHeaderSize; k += 4)
        h = h * 33 + GetU32(bytes + k);
    return h;
}

void WriteBgrdFile(FilePath& path, GridSurface& grid, StatusLog& log)
{
    PostWithPath(log, "Writing to BGRD: ", path);
    if (grid.cells == nullptr)
        throw SurfaceException(Translated("Null grid attempted to write to file"), 1);
    if (path.IsOpen())
        WriteGrid(path, grid);
    else
    {
        // Written beside the target and put in its place when complete, so a
        // failed write leaves the old file alone.
        FilePath temporary(path.GetPath() + L".tmp");
        const Utilities::NarrowText temporaryName = Utilities::FileSystemName(temporary.GetPath());
        try
        {
            WriteGrid(temporary, grid);
        }
        catch (const Utilities::Exception::InvalidFileException& e)
        {
            temporary.Close();
            std::remove(temporaryName.Data());
            // Reported for the file the caller named.
            Utilities::Exception::InvalidFileException failure(path, e.GetReason());
            if (!(e.GetMessage() == temporary.GetPath()))
                failure.SetMessage(e.GetMessage());
            throw failure;
        }
        catch (...)
        {
            temporary.Close();
            std::remove(temporaryName.Data());
            throw;
        }
        if (std::rename(temporaryName.Data(), Utilities::FileSystemName(path.GetPath()).Data()) != 0)
        {
            std::remove(temporaryName.Data());
            ThrowInvalidFile(path, WriteFailedText);
        }
    }
    PostWithPath(log, "Successfully wrote to binary file: ", path);
}

void ReadBgrdFile(FilePath& path, GridSurface& grid, StatusLog& log)
{
    PostWithPath(log, "Reading from BGRD: ", path);
    PathStream stream(path, "rb");
    FILE* file = stream.Get();
    log.Post(Translated("Reading Header"));

    BgrdHeader header;
    header.Init();
    uint8_t bytes[BgrdHeaderSize];
    if (!ReadBytes(file, bytes, BgrdHeaderSize) || std::memcmp(bytes, "bgrd", 4) != 0)
        ThrowInvalidFile(path, HeaderInvalidText);
    header.FromBytes(bytes);
    if (HeaderChecksum(header) != header.checksum)
        ThrowInvalidFile(path, "Checksum failed. Possible file corruption.", FileChecksum);
    if (header.minReaderVersion > BgrdFormatVersion)
        ThrowInvalidFile(path, "This file version is unsupported in this program, consider updating.",
                         FileUnsupported);
    if (header.dimensionCount != 2)
        ThrowInvalidFile(path, "This file uses a different number of dimensions than expected.",
                         FileUnsupported);
    if (header.layerCount != 1)
        ThrowInvalidFile(path, "File supports a different number of layers than expected", FileUnsupported);
    if (header.fileVersion > BgrdFormatVersion)
        log.Post(
            Translated("File is newer than expected, consider updating to support all of the features of "
                       "file version ") +
            Utilities::FormatUnsigned(header.fileVersion));

    uint8_t head[DataHeadSize];
    if (!SeekTo(file, header.dataOffset))
        ThrowInvalidFile(path, HeaderInvalidText);
    if (!ReadBytes(file, head, DataHeadSize))
        ThrowInvalidFile(path, CellsCutText);
    const uint16_t nx = GetU16(head);
    const uint16_t ny = GetU16(head + 2);
    Mat4 transform;
    for (int k = 0; k < 16; ++k)
        transform[k] = GetDouble(head + 10 + 8 * k);

    // The counts come from the file: the cells they promise must be there
    // before the grid is made for them.
    const int64_t cellBytes = int64_t(nx) * ny * 2;
    if (Remaining(file) < cellBytes)
        ThrowInvalidFile(path, CellsCutText);

    Vec3 origin;
    Vec3 corner;
    Vec3 cellSize;
    TransformPoint(transform, origin, Vec3{0.0, 0.0, 0.0});
    TransformPoint(transform, corner, Vec3{1.0, 1.0, 1.0});
    SubtractInPlace3(corner, cellSize, origin);
    grid.SetGrid(origin, cellSize, nx, ny);

    std::vector<uint8_t> column(size_t(ny) * 2);
    for (int32_t i = 0; i < nx; ++i)
    {
        if (!ReadBytes(file, column.data(), column.size()))
        {
            if (std::ferror(file))
                break;
            ThrowInvalidFile(path, CellsCutText);
        }
        GrowArray<uint16_t>& codes = grid.cells->rows[i];
        for (int32_t j = 0; j < ny; ++j)
            codes[j] = GetU16(column.data() + 2 * j);
    }
    if (std::ferror(file))
        ThrowInvalidFile(path, "While the file was read in, the file stream caught an uknown error");

    if (!SeekTo(file, header.propertiesOffset))
        ThrowInvalidFile(path, HeaderInvalidText);
    if (path.Exists())
    {
        PropertySet properties;
        grid.ExportProperties(properties, true);
        properties.ReadSection(path);
    }
    if (!stream.Opened())
        SeekTo(file, header.endOffset);
    PostWithPath(log, "Successfully read from binary file: ", path);
}

std::unique_ptr<GridSurface> NewGridFromBgrdFile(FilePath& path, StatusLog& log)
{
    auto grid = std::make_unique<GridSurface>();
    ReadBgrdFile(path, *grid, log);
    return grid;
}

} // namespace Korvane::Lib3D::Surface
