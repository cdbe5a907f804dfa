#include <array>
#include <basekit/Checksum.h>
#include <cstdint>
#include <cstdio>

namespace
{
constexpr std::array<uint32_t, 256> MakeCrc24qTable()
{
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i)
    {
        uint32_t crc = i << 16;
        for (int bit = 0; bit < 8; ++bit)
        {
            crc <<= 1;
            if (crc & 0x1000000)
                crc ^= 0x1864CFB;
        }
        table[i] = crc;
    }
    return table;
}

constexpr std::array<uint32_t, 256> MakeCrc32Table()
{
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i)
    {
        uint32_t crc = i;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
        table[i] = crc;
    }
    return table;
}

constexpr std::array<uint32_t, 256> kCrc24q = MakeCrc24qTable();
constexpr std::array<uint32_t, 256> kCrc32 = MakeCrc32Table();
} // namespace

unsigned long CRC24QCharBuffer(const unsigned char* data, unsigned n, unsigned long crc)
{
    if (data)
    {
        for (unsigned i = 0; i < n; ++i)
            crc = kCrc24q[(data[i] ^ (crc >> 16)) & 0xFF] ^ (crc << 8);
    }
    return crc & 0xFFFFFF;
}

unsigned CRC32CharBuffer(const unsigned char* data, unsigned n, unsigned crc)
{
    if (!data)
        return crc;
    uint32_t c = crc;
    for (unsigned i = 0; i < n; ++i)
        c = kCrc32[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    return c;
}

unsigned CRC32File(const char* path)
{
    if (!path)
        return 0;
    FILE* f = fopen(path, "rb");
    if (!f)
        return 0;
    unsigned crc = 0xFFFFFFFFu;
    unsigned char chunk[1024];
    for (;;)
    {
        const size_t n = fread(chunk, 1, sizeof chunk, f);
        if (n > 0)
            crc = CRC32CharBuffer(chunk, static_cast<unsigned>(n), crc);
        if (n < sizeof chunk)
            break;
    }
    fclose(f);
    return ~crc;
}
