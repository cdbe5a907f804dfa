#pragma once

// Writers of tiny fixed-record grids with known values: RD correction grids
// (343 x 310 single-precision values behind a 56-byte header) and gr3df97a
// translation grids (119-byte header, records of three int32 millimetres,
// one pad byte).

#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>

namespace GridFixedRecordFiles
{
inline void PutLE(std::string& out, const void* data, size_t size)
{
    out.append(static_cast<const char*>(data), size); // the test machines are little-endian
}

// value(row, column) for every node; row 0 at RD y 288000, column 0 at RD x -8000.
inline void WriteRDGrid(const std::string& path, const std::function<float(int row, int column)>& value)
{
    std::string bytes(56, 'h');
    for (int r = 0; r < 343; ++r)
        for (int c = 0; c < 310; ++c)
        {
            const float v = value(r, c);
            PutLE(bytes, &v, 4);
        }
    std::ofstream(path, std::ios::binary) << bytes;
}

struct GR3DF97AGrid
{
    double south = 0.0, north = 0.0, west = 0.0, east = 0.0; // radians
    int rows = 0, columns = 0;
    unsigned char format1 = 1, format2 = 100;
    // Bytes added to (positive) or taken from (negative) the exact length.
    int lengthError = 0;
    // tX, tY, tZ in mm at (row, column), row 0 the northern row.
    std::function<void(int row, int column, int32_t t[3])> value;
};

inline void WriteGR3DF97A(const std::string& path, const GR3DF97AGrid& g)
{
    std::string bytes(119, '\0');
    bytes[0] = static_cast<char>(g.format1);
    bytes[1] = static_cast<char>(g.format2);
    const uint16_t rows = static_cast<uint16_t>(g.rows), columns = static_cast<uint16_t>(g.columns);
    std::memcpy(&bytes[79], &g.south, 8);
    std::memcpy(&bytes[87], &g.north, 8);
    std::memcpy(&bytes[95], &rows, 2);
    std::memcpy(&bytes[97], &g.west, 8);
    std::memcpy(&bytes[105], &g.east, 8);
    std::memcpy(&bytes[113], &columns, 2);
    for (int r = 0; r < g.rows; ++r)
        for (int c = 0; c < g.columns; ++c)
        {
            int32_t t[3] = {0, 0, 0};
            if (g.value)
                g.value(r, c, t);
            PutLE(bytes, t, sizeof t);
        }
    bytes.push_back('\0');
    if (g.lengthError > 0)
        bytes.append(static_cast<size_t>(g.lengthError), '\0');
    else if (g.lengthError < 0)
        bytes.resize(bytes.size() - static_cast<size_t>(-g.lengthError));
    std::ofstream(path, std::ios::binary) << bytes;
}
} // namespace GridFixedRecordFiles
