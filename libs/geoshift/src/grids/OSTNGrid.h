#pragma once

// The cell lookup shared by the OSTN02 and OSTN15 corrections: a 1 km grid
// from (0, 0) with 701 nodes a row.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Geoshift::OSTN
{
constexpr int64_t kNodesPerRow = 701;

struct Cell
{
    int64_t index = -1; // node index of the south-west corner
    double dx = 0.0;    // position in the cell, 0..1 (slightly below 0 after rounding up)
    double dy = 0.0;
};

// The whole kilometres of v as "%.1f" writes them, cut at the point: a
// fraction of 0.95 or more counts as the next kilometre.
inline int64_t Kilometres(double metres)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.1f", metres * 0.001);
    if (char* point = std::strchr(text, '.'))
        *point = '\0';
    return std::strtoll(text, nullptr, 10);
}

// False when the cell would leave the grid: a column beyond the last cell of
// a row (its east corners would be the next row's first nodes), a negative
// row or column, or a position far outside Great Britain.
inline bool Locate(double easting, double northing, Cell& cell)
{
    if (!(std::fabs(easting) < 1e7 && std::fabs(northing) < 1e7))
        return false;
    const int64_t c = Kilometres(easting);
    const int64_t r = Kilometres(northing);
    if (c < 0 || c > kNodesPerRow - 2 || r < 0)
        return false;
    cell.index = c + r * kNodesPerRow;
    cell.dx = (easting - static_cast<double>(c) * 1000.0) * 0.001;
    cell.dy = (northing - static_cast<double>(r) * 1000.0) * 0.001;
    return true;
}

// Bilinear value from the corners in the order south-west, south-east,
// north-east, north-west.
inline double Interpolate(const double corner[4], double dx, double dy)
{
    return (1.0 - dx) * (1.0 - dy) * corner[0] + dx * (1.0 - dy) * corner[1] + dx * dy * corner[2] +
           (1.0 - dx) * dy * corner[3];
}

inline bool ReadAt(FILE* file, int64_t offset, unsigned char* bytes, size_t count)
{
    return fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0 &&
           std::fread(bytes, 1, count, file) == count;
}

inline uint64_t Bits(const unsigned char* p, int size)
{
    uint64_t bits = 0;
    for (int i = size - 1; i >= 0; --i)
        bits = (bits << 8) | p[i];
    return bits;
}

inline double DoubleAt(const unsigned char* p)
{
    const uint64_t bits = Bits(p, 8);
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

inline double FloatAt(const unsigned char* p)
{
    const uint32_t bits = static_cast<uint32_t>(Bits(p, 4));
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}
} // namespace Geoshift::OSTN
