#include "FileBytes.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <geoshift/lib3d/surface/GrdFile.h>
#include <geoshift/lib3d/surface/SurfaceException.h>
#include <geoshift/lib3d/utilities/ApplicationException.h>
#include <geoshift/lib3d/utilities/NumberParse.h>
#include <iomanip>

namespace Korvane::Lib3D::Surface
{

using namespace FileBytes;
using Utilities::Exception::InvalidFileException;

namespace
{

constexpr std::streamoff BinaryHeaderSize = 168;
constexpr const char* HeaderInvalidText =
    "Header in file invalid. Possible file corruption or invalid file type.";
constexpr const char* GridSizeInvalidText = "Grid size in file invalid. Possible file corruption.";

// The value with which grid files of this format mark a node without a value
// (in the text form and in the plain binary form). Taken as a height it would
// widen the coded range of the whole grid to some 98765 km and leave every
// real height off by up to a step of 1.5 km.
constexpr double NoValueMarker = -98765432.1;

double UnlessMarked(double value)
{
    return std::fabs(value - NoValueMarker) < 0.000001 ? NoData : value;
}

// An interval count as the header gives it: 0..65534 intervals fit the 16-bit
// node counts; anything else cannot describe a grid of this library.
uint16_t NodeCount(long intervals, const FilePath& path)
{
    if (intervals < 0 || intervals > 65534)
        ThrowInvalidFile(path, GridSizeInvalidText);
    return uint16_t(intervals + 1);
}

} // namespace

GrdFile::GrdFile(const FilePath& pathIn, bool read, int precision)
    : minX(NoData), minY(NoData), maxY(NoData), maxX(NoData), path(pathIn)
{
    const Utilities::NarrowText name = Utilities::FileSystemName(path.GetPath());
    if (read)
    {
        input.open(name.Data(), std::ios::in | std::ios::binary);
        char magic[4] = {};
        int got = 0;
        while (got < 4 && input.get(magic[got]))
            ++got;
        if (got == 4 && magic[0] == 'V' && magic[1] == 'Q' && magic[2] == 'G' && magic[3] == 'R')
            isBinary = 1;
        else
        {
            input.close();
            input.clear();
            input.open(name.Data(), std::ios::in);
        }
        if (!input.good())
            throw InvalidFileException(path, Utilities::Exception::FileUnreadable);
        if (isBinary)
            ReadBinaryHeader();
        else
            ReadTextHeader();
        return;
    }

    // Written beside the target and put in its place by Close.
    temporaryName = name + ".tmp";
    output.open(temporaryName.Data(), std::ios::out | std::ios::trunc);
    if (!output.good())
        throw InvalidFileException(path, Utilities::Exception::FileUnreadable);
    writing = true;
    output << std::fixed << std::setprecision(precision);
}

GrdFile::~GrdFile()
{
    CloseStreams();
}

void GrdFile::ReadBinaryHeader()
{
    input.seekg(0, std::ios::end);
    fileSize = input.tellg();
    input.seekg(4, std::ios::beg);

    uint8_t head[BinaryHeaderSize + 16];
    if (!input.read(reinterpret_cast<char*>(head) + 4, BinaryHeaderSize - 4))
        ThrowInvalidFile(path, HeaderInvalidText);
    minX = GetDouble(head + 84);
    minY = GetDouble(head + 92);
    const double spacingX = GetDouble(head + 100);
    const double spacingY = GetDouble(head + 108);
    const auto intervalsX = int32_t(GetU32(head + 116));
    const auto intervalsY = int32_t(GetU32(head + 120));
    columnCount = NodeCount(intervalsX, path);
    rowCount = NodeCount(intervalsY, path);
    maxX = minX + intervalsX * spacingX;
    maxY = minY + intervalsY * spacingY;
    const uint64_t cellPosition = GetU64(head + 124);
    if (cellPosition != uint64_t(BinaryHeaderSize))
    {
        isCompact = 1;
        if (!input.read(reinterpret_cast<char*>(head) + BinaryHeaderSize, 16))
            ThrowInvalidFile(path, HeaderInvalidText);
        codeOffset = GetDouble(head + BinaryHeaderSize);
        codeStep = GetDouble(head + BinaryHeaderSize + 8);
    }
}

bool GrdFile::ReadLine()
{
    lineBuffer[0] = 0;
    input.getline(lineBuffer, sizeof lineBuffer);
    return !input.fail();
}

void GrdFile::ReadTextHeader()
{
    double* bounds[4] = {&minY, &minX, &maxY, &maxX};
    for (double* bound : bounds)
    {
        if (!ReadLine())
            lineBuffer[0] = 0;
        Utilities::ParseDouble(lineBuffer, *bound, false);
    }
    uint16_t* counts[2] = {&columnCount, &rowCount};
    for (uint16_t* count : counts)
    {
        if (!ReadLine())
            lineBuffer[0] = 0;
        errno = 0;
        const long intervals = std::strtol(lineBuffer, nullptr, 10);
        *count = NodeCount(errno == ERANGE ? -1 : intervals, path);
    }
}

double GrdFile::ReadValue()
{
    if (isBinary)
    {
        if (isCompact)
        {
            uint8_t bytes[2];
            if (!input.read(reinterpret_cast<char*>(bytes), 2))
                return NoData;
            const uint16_t code = GetU16(bytes);
            if (code == 0)
                return NoData;
            return (code - 1) * codeStep + codeOffset;
        }
        uint8_t bytes[12];
        if (!input.read(reinterpret_cast<char*>(bytes), 12))
            return NoData;
        return UnlessMarked(GetDouble(bytes));
    }
    if (input.eof())
        return NoData;
    if (!ReadLine() || lineBuffer[0] == 0 || lineBuffer[0] == 'N')
        return NoData;
    double value = NoData;
    Utilities::ParseDouble(lineBuffer, value, false);
    return UnlessMarked(value);
}

bool GrdFile::AtEnd()
{
    if (!input.is_open())
        return true;
    if (isBinary)
    {
        // A cell cut short by the end of the file is not a value.
        const std::streamoff at = input.tellg();
        return at < 0 || fileSize - at < (isCompact ? 2 : 12);
    }
    // A line too long for the line buffer leaves the stream failed: what
    // follows cannot be read as values any more.
    if (input.eof() || input.fail())
        return true;
    return input.peek() == std::char_traits<char>::eof();
}

void GrdFile::WriteValue(double value)
{
    if (value != value)
        output << "N\n";
    else
        output << value << '\n';
}

void GrdFile::WriteHeader()
{
    output << std::fixed;
    output << minY << '\n' << minX << '\n' << maxY << '\n' << maxX << '\n';
    output << int32_t(columnCount) - 1 << '\n' << int32_t(rowCount) - 1 << '\n';
}

double GrdFile::GetSpacingX()
{
    if (columnCount < 2)
        return NoData;
    return (maxX - minX) / (int32_t(columnCount) - 1);
}

double GrdFile::SetSpacingX(double spacing)
{
    maxX = minX + (int32_t(columnCount) - 1) * spacing;
    return maxX;
}

double GrdFile::GetSpacingY()
{
    if (rowCount < 2)
        return NoData;
    return (maxY - minY) / (int32_t(rowCount) - 1);
}

double GrdFile::SetSpacingY(double spacing)
{
    maxY = minY + (int32_t(rowCount) - 1) * spacing;
    return maxY;
}

void GrdFile::Close()
{
    if (input.is_open())
        input.close();
    if (!writing)
        return;
    writing = false;
    output.flush();
    bool ok = output.good();
    output.close();
    ok = ok && !output.fail();
    const Utilities::NarrowText target = Utilities::FileSystemName(path.GetPath());
    if (ok)
        ok = std::rename(temporaryName.Data(), target.Data()) == 0;
    if (!ok)
    {
        std::remove(temporaryName.Data());
        ThrowInvalidFile(path, WriteFailedText);
    }
}

void GrdFile::CloseStreams() noexcept
{
    if (input.is_open())
        input.close();
    if (output.is_open())
        output.close();
    // Unfinished writing leaves the target as it was.
    if (writing)
    {
        writing = false;
        std::remove(temporaryName.Data());
    }
}

// ---------------------------------------------------------------- loading

void LoadGridFromGrd(GridFileStream& stream, GridSurface& grid, double margin, StatusLog& log)
{
    const uint16_t columns = stream.GetColumnCount();
    const uint16_t rowCount = stream.GetRowCount();
    const uint64_t n = uint64_t(columns) * rowCount;
    // Room grows with the values actually read, so a header that promises
    // more nodes than the file holds costs no memory.
    GrowArray<double> values(uint32_t(n < 65536 ? n : 65536));
    double maximum = MinusInfinity;
    double minimum = PlusInfinity;
    for (uint64_t k = 0; k < n; ++k)
    {
        if (stream.AtEnd())
        {
            const WideText text = Translated("Premature EOF. Malformed grd file.");
            log.Post(text);
            throw SurfaceException(text, 2);
        }
        double value = stream.ReadValue();
        if (std::fabs(value - 999999.0) < 0.00001)
            value = NoData;
        values.PushBack(value);
        if (value == value)
        {
            maximum = MaxOf(maximum, value);
            minimum = MinOf(minimum, value);
        }
    }
    const double top = maximum + margin;
    const double bottom = minimum - margin;
    const double quantum = (top - bottom) * (1.0 / HeightSteps);

    const uint16_t c = stream.GetColumnCount();
    const uint16_t r = stream.GetRowCount();
    const double spacingY = stream.GetSpacingY();
    const double spacingX = stream.GetSpacingX();
    const double south = stream.GetMinY();
    const double west = stream.GetMinX();
    grid.SetGrid(Vec3{west, south, bottom}, Vec3{spacingX, spacingY, quantum}, c, r);
    stream.Close();
    for (uint32_t i = 0; i < r; ++i)
        for (uint32_t j = 0; j < c; ++j)
            grid.SetCell(uint16_t(j), uint16_t(i), values[int32_t(j + uint32_t(c) * i)]);
}

void SaveGridToGrd(GridSurface& grid, GridFileStream& stream)
{
    const ScaledGridCells* cells = grid.cells;
    if (cells == nullptr)
        throw SurfaceException(Translated("Null grid attempted to write to file"), 1);
    stream.SetMinX(cells->boxMin.x);
    stream.SetMinY(cells->boxMin.y);
    stream.SetColumnCount(cells->cellCounts[0]);
    stream.SetRowCount(cells->cellCounts[1]);
    stream.SetSpacingX(cells->scale.x);
    stream.SetSpacingY(cells->scale.y);
    stream.WriteHeader();
    for (uint32_t i = 0; i < cells->cellCounts[1]; ++i)
        for (uint32_t j = 0; j < cells->cellCounts[0]; ++j)
        {
            const uint32_t code = grid.CellAt(uint16_t(j), uint16_t(i), NoDataCode);
            stream.WriteValue(cells->DecodeHeight(uint16_t(code)));
        }
    stream.Close();
}

void ReadGrdFile(FilePath& path, GridSurface& grid, StatusLog& log)
{
    GrdFile file(path, true, 3);
    LoadGridFromGrd(file, grid, 1.0, log);
    const WideText name = path.GetComponents(FilePath::BaseName);
    grid.fullName.Set(name, true);
    grid.code.Set(name, true);
    PostWithPath(log, "Successfully read from grd file: ", path);
}

std::unique_ptr<GridSurface> NewGridFromGrdFile(FilePath& path, StatusLog& log)
{
    auto grid = std::make_unique<GridSurface>();
    ReadGrdFile(path, *grid, log);
    return grid;
}

bool WriteGrdFile(FilePath& path, GridSurface& grid, StatusLog& log)
{
    PostWithPath(log, "Writing to GRD: ", path);
    if (!path.ParentExists())
    {
        log.Post(Translated("Parent Directory Does not exist, Creating."));
        path.GetParent().Create();
    }
    GrdFile file(path, false, 3);
    SaveGridToGrd(grid, file);
    file.Close();
    PostWithPath(log, "Successfully wrote to grd file: ", path);
    return true;
}

} // namespace Korvane::Lib3D::Surface
