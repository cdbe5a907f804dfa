#pragma once

// Byte-exact little-endian forms of the records that the raster grid library
// keeps in files: cells of the scratch file and the numbers of the binary
// grid file.

#include <cstdint>
#include <cstring>
#include <rastergrid/RasterGrid.h>

constexpr int kCellRecordSize = 16;

inline void PutU16(unsigned char* p, uint16_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

inline void PutU32(unsigned char* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

inline void PutDouble(unsigned char* p, double v)
{
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    for (int i = 0; i < 8; ++i)
        p[i] = uint8_t(bits >> (8 * i));
}

inline uint16_t GetU16(const unsigned char* p)
{
    return uint16_t(p[0] | (p[1] << 8));
}

inline uint32_t GetU32(const unsigned char* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

inline double GetDouble(const unsigned char* p)
{
    uint64_t bits = 0;
    for (int i = 7; i >= 0; --i)
        bits = (bits << 8) | p[i];
    double v;
    std::memcpy(&v, &bits, 8);
    return v;
}

inline void EncodeCell(const GridCell& cell, unsigned char* p)
{
    PutDouble(p, cell.z);
    p[8] = uint8_t(cell.valid);
    p[9] = uint8_t(cell.init_mark);
    p[10] = 0;
    p[11] = 0;
    PutU32(p + 12, uint32_t(cell.tag));
}

inline GridCell DecodeCell(const unsigned char* p)
{
    GridCell cell;
    cell.z = GetDouble(p);
    cell.valid = char(p[8]);
    cell.init_mark = char(p[9]);
    cell.tag = int32_t(GetU32(p + 12));
    return cell;
}
