#include <basekit/Checksum.h>
#include <cstdio>
#include <cstring>
#include <devcore/ports/Checksums.h>

namespace
{
// Table of the CCITT polynomial 0x1021, most significant bit first.
struct CRC16Table
{
    uint16_t entry[256];
    constexpr CRC16Table() : entry()
    {
        for (unsigned i = 0; i < 256; ++i)
        {
            uint16_t crc = static_cast<uint16_t>(i << 8);
            for (int bit = 0; bit < 8; ++bit)
                crc = static_cast<uint16_t>((crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1);
            entry[i] = crc;
        }
    }
};
constexpr CRC16Table kCRC16;
static_assert(kCRC16.entry[1] == 0x1021 && kCRC16.entry[128] == 0x9188);

uint8_t XorChecksum(const unsigned char* data, unsigned int count)
{
    uint8_t x = 0;
    for (unsigned int i = 0; i < count; ++i)
        x ^= data[i];
    return x;
}

uint8_t Sum8Checksum(const unsigned char* data, unsigned int count)
{
    uint8_t s = 0;
    for (unsigned int i = 0; i < count; ++i)
        s = static_cast<uint8_t>(s + data[i]);
    return s;
}

uint16_t Sum16Checksum(const unsigned char* data, unsigned int count)
{
    uint16_t s = 0;
    for (unsigned int i = 0; i < count; ++i)
        s = static_cast<uint16_t>(s + data[i]);
    return s;
}

// A in the high byte, B in the low byte.
uint16_t FletcherChecksum8(const unsigned char* data, unsigned int count)
{
    uint8_t a = 0;
    uint8_t b = 0;
    for (unsigned int i = 0; i < count; ++i)
    {
        a = static_cast<uint8_t>(a + data[i]);
        b = static_cast<uint8_t>(b + a);
    }
    return static_cast<uint16_t>(a << 8 | b);
}

uint16_t OnesComplementChecksum16(const unsigned char* data, unsigned int count)
{
    uint64_t sum = 0;
    unsigned int i = 0;
    for (; i + 1 < count; i += 2)
        sum += data[i] + 256u * data[i + 1];
    if (i < count)
        sum += 256u * data[i];
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<uint16_t>(~sum);
}

uint32_t CRC32(const unsigned char* data, unsigned int count)
{
    return CRC32CharBuffer(data, count, 0);
}

uint32_t CRC24Q(const unsigned char* data, unsigned int count)
{
    return static_cast<uint32_t>(CRC24QCharBuffer(data, count, 0) & 0xFFFFFF);
}

void PutLittle16(unsigned char* out, uint16_t value)
{
    out[0] = static_cast<unsigned char>(value & 0xFF);
    out[1] = static_cast<unsigned char>(value >> 8);
}

uint16_t GetLittle16(const unsigned char* in)
{
    return static_cast<uint16_t>(in[0] | in[1] << 8);
}
} // namespace

unsigned int ChecksumWidth(ChecksumType type)
{
    switch (type)
    {
    case CHECKSUM_XOR:
    case CHECKSUM_SUM8:
        return 1;
    case CHECKSUM_CRC32:
        return 4;
    case CHECKSUM_NEG_SUM16:
    case CHECKSUM_FLETCHER8:
    case CHECKSUM_ONES_COMPLEMENT16:
    case CHECKSUM_XOR_HEX_UPPER:
    case CHECKSUM_XOR_HEX_LOWER:
        return 2;
    case CHECKSUM_CRC24Q:
        return 3;
    default:
        return 0;
    }
}

void WriteChecksum(const unsigned char* data, unsigned int count, void* out, ChecksumType type)
{
    if (out == nullptr || (data == nullptr && count != 0))
        return;
    unsigned char* o = static_cast<unsigned char*>(out);
    switch (type)
    {
    case CHECKSUM_XOR:
        o[0] = XorChecksum(data, count);
        break;
    case CHECKSUM_CRC32:
    {
        const uint32_t crc = CRC32(data, count);
        for (int i = 0; i < 4; ++i)
            o[i] = static_cast<unsigned char>(crc >> (8 * i));
        break;
    }
    case CHECKSUM_SUM8:
        o[0] = Sum8Checksum(data, count);
        break;
    case CHECKSUM_NEG_SUM16:
        PutLittle16(o, static_cast<uint16_t>(-Sum16Checksum(data, count)));
        break;
    case CHECKSUM_FLETCHER8:
    {
        const uint16_t ab = FletcherChecksum8(data, count);
        o[0] = static_cast<unsigned char>(ab >> 8);
        o[1] = static_cast<unsigned char>(ab & 0xFF);
        break;
    }
    case CHECKSUM_ONES_COMPLEMENT16:
        PutLittle16(o, OnesComplementChecksum16(data, count));
        break;
    case CHECKSUM_XOR_HEX_UPPER:
    case CHECKSUM_XOR_HEX_LOWER:
    {
        static const char upper[] = "0123456789ABCDEF";
        static const char lower[] = "0123456789abcdef";
        const char* digits = type == CHECKSUM_XOR_HEX_UPPER ? upper : lower;
        const uint8_t x = XorChecksum(data, count);
        o[0] = static_cast<unsigned char>(digits[x >> 4]);
        o[1] = static_cast<unsigned char>(digits[x & 0x0F]);
        break;
    }
    case CHECKSUM_CRC24Q:
    {
        const uint32_t crc = CRC24Q(data, count);
        o[0] = static_cast<unsigned char>(crc >> 16);
        o[1] = static_cast<unsigned char>(crc >> 8);
        o[2] = static_cast<unsigned char>(crc);
        break;
    }
    default:
        break;
    }
}

bool VerifyChecksum(const unsigned char* data, unsigned int count, const void* checksum, ChecksumType type)
{
    if (type == CHECKSUM_NONE)
        return true;
    const unsigned int width = ChecksumWidth(type);
    if (width == 0 || checksum == nullptr || (data == nullptr && count != 0))
        return false;
    const unsigned char* stored = static_cast<const unsigned char*>(checksum);
    if (type == CHECKSUM_NEG_SUM16)
        return static_cast<uint16_t>(GetLittle16(stored) + Sum16Checksum(data, count)) == 0;
    unsigned char computed[4] = {0, 0, 0, 0};
    WriteChecksum(data, count, computed, type);
    return std::memcmp(computed, stored, width) == 0;
}

uint16_t ComputeCRC(const unsigned char* data, unsigned int count)
{
    uint16_t crc = 0;
    for (unsigned int i = 0; data != nullptr && i < count; ++i)
        crc = static_cast<uint16_t>(kCRC16.entry[(data[i] ^ (crc >> 8)) & 0xFF] ^ (crc << 8));
    return crc;
}

uint16_t ComputeReverseCRC(const unsigned char* data, unsigned int count)
{
    uint16_t crc = 0;
    for (unsigned int i = 0; data != nullptr && i < count; ++i)
        crc = static_cast<uint16_t>(kCRC16.entry[(crc ^ data[i]) & 0xFF] ^ (crc >> 8));
    return crc;
}

int CRCIsValid(const unsigned char* block)
{
    return CRCIsValid(block, 0xFFFFu);
}

int CRCIsValid(const unsigned char* block, unsigned int available)
{
    constexpr unsigned int kHeader = 8;
    if (block == nullptr || available < kHeader)
        return 0;
    const unsigned int length = GetLittle16(block + 6);
    if (length < kHeader || length > available)
        return 0;
    return ComputeCRC(block + 4, length - 4) == GetLittle16(block + 2) ? 1 : 0;
}
