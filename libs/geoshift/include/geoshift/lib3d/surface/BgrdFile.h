#pragma once

// The binary grid file (".bgrd"): one GridSurface as it lives in memory - the
// 16-bit cell codes, the transform from cell indices to coordinates and the
// grid's named properties - behind a 128-byte header with a magic, a
// checksum, two version words and the positions of the data block, the
// property section and the end. Positions count from the start of the file,
// so a grid may be stored inside a larger stream. All numbers little-endian.
//
// Header: "bgrd", checksum (djb2 over the 32 little-endian words of the
// header with the checksum field 0), file version, lowest reader version,
// data, property and end positions (64-bit), layer count 1 (16-bit),
// dimension count 2 (8-bit), 85 filler bytes 0x0A.
// Data block: column and row counts (16-bit), the bytes 2 and 9, a 32-bit 0,
// the 16 doubles of the cell-to-coordinate transform (column after column),
// then for each x index its codes along y.

#include <cstdint>
#include <geoshift/lib3d/surface/GridSurface.h>
#include <geoshift/lib3d/utilities/FilePath.h>
#include <geoshift/lib3d/utilities/StatusLog.h>
#include <memory>

namespace Korvane::Lib3D::Surface
{

using Utilities::StatusLog;

inline constexpr uint32_t BgrdFormatVersion = 1448289015;
inline constexpr uint32_t BgrdHeaderSize = 128;

struct BgrdHeader
{
    char magic[4];
    uint32_t checksum;
    uint32_t fileVersion;
    uint32_t minReaderVersion;
    int64_t dataOffset;
    int64_t propertiesOffset;
    int64_t endOffset;
    uint16_t layerCount;
    uint8_t dimensionCount;
    uint8_t filler[85];

    // The defaults that writer and reader start from.
    void Init();
    // The 128 bytes of the file.
    void ToBytes(uint8_t* bytes) const;
    void FromBytes(const uint8_t* bytes);
};

// djb2 over the 32 header words with the checksum field taken as 0.
uint32_t HeaderChecksum(const BgrdHeader& header);

// Writes the grid at the current position of the path's open stream, or into
// the file (through a temporary file put in its place). Throws
// InvalidFileException when the file cannot be opened or written whole, and
// SurfaceException "Null grid attempted to write to file" for a grid without
// cells.
void WriteBgrdFile(FilePath& path, GridSurface& grid, StatusLog& log);
// Replaces the grid's geometry, cells and stored properties. Throws
// InvalidFileException: 4 unreadable or foreign header, cells cut short by the
// end of the file, stream error; 5 checksum mismatch; 6 version, dimension or
// layer count not supported; and SurfaceException for a transform without
// positive cell sizes.
void ReadBgrdFile(FilePath& path, GridSurface& grid, StatusLog& log);
std::unique_ptr<GridSurface> NewGridFromBgrdFile(FilePath& path, StatusLog& log);

} // namespace Korvane::Lib3D::Surface
