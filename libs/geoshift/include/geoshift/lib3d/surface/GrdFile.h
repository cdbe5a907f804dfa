#pragma once

// The text grid file (".grd") of geoid and grid-shift models, and the loader
// and saver between such files and GridSurface.
//
// Format, one item per line: south, west, north and east bound (fixed-point
// decimals), the number of intervals along x and along y (nodes minus 1),
// then one value per node, row after row from the south row up, each row
// from west to east; "N", an empty line and the value -98765432.1 are a node
// without a value, and the loader also takes 999999.0 as no value. GrdFile
// also reads the binary form of the same grid (magic "VQGR": a header with
// west and south bound, spacings and interval counts, then 12-byte double
// cells, -98765432.1 again for no value, or, in the compact form, 16-bit
// codes scaled by a stored offset and step, 0 for no value).
//
// Loading quantizes the values to 16-bit codes over their range widened by
// a margin (65533 steps), so a height comes back within half a step of
// (range + 2 margin) / 65533.

#include <cstdint>
#include <fstream>
#include <geoshift/lib3d/surface/GridSurface.h>
#include <geoshift/lib3d/utilities/FilePath.h>
#include <geoshift/lib3d/utilities/StatusLog.h>
#include <memory>

namespace Korvane::Lib3D::Surface
{

using Utilities::StatusLog;

// What the grid loader and saver read from and write to.
class GridFileStream
{
public:
    virtual ~GridFileStream() = default;
    virtual double ReadValue() = 0;
    virtual void WriteValue(double value) = 0;
    virtual void Close() = 0;
    virtual void WriteHeader() = 0;
    virtual uint16_t GetColumnCount() = 0;
    virtual void SetColumnCount(uint16_t count) = 0;
    virtual uint16_t GetRowCount() = 0;
    virtual void SetRowCount(uint16_t count) = 0;
    virtual double GetSpacingX() = 0;
    virtual double SetSpacingX(double spacing) = 0;
    virtual double GetSpacingY() = 0;
    virtual double SetSpacingY(double spacing) = 0;
    virtual double GetMinX() = 0;
    virtual void SetMinX(double value) = 0;
    virtual double GetMinY() = 0;
    virtual void SetMinY(double value) = 0;
    // True when no further value can be read.
    virtual bool AtEnd() = 0;
};

class GrdFile : public GridFileStream
{
public:
    // Opens the file and, for reading, reads its header. Throws
    // InvalidFileException (reason 4) when the file cannot be opened, when a
    // binary header is cut short or when an interval count lies outside
    // 0..65534. Writing goes to a temporary file beside the target that
    // Close puts in its place, so a failed or unfinished write (destroyed
    // without Close) leaves the old file alone.
    GrdFile(const FilePath& path, bool read, int precision);
    ~GrdFile() override;
    GrdFile(const GrdFile&) = delete;
    GrdFile& operator=(const GrdFile&) = delete;

    // NoData for a node without a value ("N", an empty line or a line without
    // a number, the value -98765432.1, a compact code 0).
    double ReadValue() override;
    void WriteValue(double value) override;
    // Closes the streams; after writing, replaces the target by what was
    // written, or throws InvalidFileException (reason 4) when the writing
    // failed. Closing again does nothing.
    void Close() override;
    void WriteHeader() override;
    uint16_t GetColumnCount() override { return columnCount; }
    void SetColumnCount(uint16_t count) override { columnCount = count; }
    uint16_t GetRowCount() override { return rowCount; }
    void SetRowCount(uint16_t count) override { rowCount = count; }
    // NoData for fewer than two columns (rows): the spacing is then unknown.
    double GetSpacingX() override;
    double SetSpacingX(double spacing) override;
    double GetSpacingY() override;
    double SetSpacingY(double spacing) override;
    double GetMinX() override { return minX; }
    void SetMinX(double value) override { minX = value; }
    double GetMinY() override { return minY; }
    void SetMinY(double value) override { minY = value; }
    // True when no further value can be read: at the end of the file, before
    // a binary cell cut short, or after a line too long for a value.
    bool AtEnd() override;

    double GetMaxX() const noexcept { return maxX; }
    double GetMaxY() const noexcept { return maxY; }
    bool IsBinary() const noexcept { return isBinary != 0; }
    bool IsCompact() const noexcept { return isCompact != 0; }

private:
    void ReadBinaryHeader();
    void ReadTextHeader();
    bool ReadLine();
    void CloseStreams() noexcept;

    double minX;
    double minY;
    double maxY;
    double maxX;
    uint16_t columnCount = 0xFFFF;
    uint16_t rowCount = 0xFFFF;
    char lineBuffer[128] = {};
    std::ifstream input;
    std::ofstream output;
    uint8_t isBinary = 0;
    uint8_t isCompact = 0;
    double codeOffset = 0.0;
    double codeStep = 0.0;

    FilePath path;
    Utilities::NarrowText temporaryName;
    bool writing = false;
    std::streamoff fileSize = 0;
};

// Reads every value of an open stream (header read) into grid, quantized
// over the value range widened by margin. Throws SurfaceException: code 2
// "Premature EOF. Malformed grd file." when values are missing (posted to log
// as well; the grid keeps what it held), code 1 "grid must have non-zero
// scale" for a grid without a positive spacing or value range.
void LoadGridFromGrd(GridFileStream& stream, GridSurface& grid, double margin, StatusLog& log);
// Writes header and values; throws SurfaceException (code 1) "Null grid
// attempted to write to file" for a grid without cells.
void SaveGridToGrd(GridSurface& grid, GridFileStream& stream);
// Fills grid from a ".grd" file and names it after the file's base name.
void ReadGrdFile(FilePath& path, GridSurface& grid, StatusLog& log);
std::unique_ptr<GridSurface> NewGridFromGrdFile(FilePath& path, StatusLog& log);
// Writes the grid as a ".grd" file, creating a missing parent folder;
// returns true, or throws.
bool WriteGrdFile(FilePath& path, GridSurface& grid, StatusLog& log);

} // namespace Korvane::Lib3D::Surface
