#include <cstring>
#include <devcore/ports/Checksums.h>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace
{
const unsigned char* Bytes(const std::string& s)
{
    return reinterpret_cast<const unsigned char*>(s.data());
}
unsigned int Count(const std::string& s)
{
    return static_cast<unsigned int>(s.size());
}

std::vector<unsigned char> Written(const std::string& data, ChecksumType type)
{
    std::vector<unsigned char> out(8, 0xEE);
    WriteChecksum(Bytes(data), Count(data), out.data(), type);
    out.resize(ChecksumWidth(type));
    return out;
}
} // namespace

TEST(Checksums, WidthsOfEveryType)
{
    const unsigned int widths[] = {0, 1, 4, 1, 2, 2, 2, 2, 2, 3, 0, 0};
    for (int type = 0; type < 12; ++type)
        EXPECT_EQ(ChecksumWidth(static_cast<ChecksumType>(type)), widths[type]) << type;
    EXPECT_EQ(ChecksumWidth(static_cast<ChecksumType>(-1)), 0u);
}

TEST(Checksums, KnownValues)
{
    using V = std::vector<unsigned char>;
    struct Case
    {
        const char* name;
        std::string data;
        ChecksumType type;
        V expected;
    };
    // RFC 1071, section 3: the words 0001 f203 f4f5 f6f7 sum to ddf2, whose
    // complement 220d goes on the wire as 22 0d.
    const std::string rfc1071("\x00\x01\xf2\x03\xf4\xf5\xf6\xf7", 8);
    // UBX frames as the receiver documentation prints them: the checksum
    // covers class, id, length and payload (MON-VER poll, CFG-RST hot start).
    const std::string monVer("\x0a\x04\x00\x00", 4);
    const std::string cfgRst("\x06\x04\x04\x00\x00\x00\x02\x00", 8);
    const Case cases[] = {
        {"xor abc", "abc", CHECKSUM_XOR, {0x60}},
        {"sum8 abc", "abc", CHECKSUM_SUM8, {0x26}},
        {"neg sum16 abc", "abc", CHECKSUM_NEG_SUM16, {0xDA, 0xFE}},
        {"fletcher abc", "abc", CHECKSUM_FLETCHER8, {0x26, 0x4A}},
        {"fletcher UBX MON-VER", monVer, CHECKSUM_FLETCHER8, {0x0E, 0x34}},
        {"fletcher UBX CFG-RST", cfgRst, CHECKSUM_FLETCHER8, {0x10, 0x68}},
        {"ones complement abc", "abc", CHECKSUM_ONES_COMPLEMENT16, {0x9E, 0x3A}},
        {"ones complement RFC 1071", rfc1071, CHECKSUM_ONES_COMPLEMENT16, {0x22, 0x0D}},
        {"xor hex upper abc", "abc", CHECKSUM_XOR_HEX_UPPER, {'6', '0'}},
        // NMEA: the checksum of "GPGLL,5057.970,N,00146.110,E,142451,A" is 27;
        // one with letters shows the case.
        {"xor hex upper NMEA", "GPGLL,5057.970,N,00146.110,E,142451,A", CHECKSUM_XOR_HEX_UPPER, {'2', '7'}},
        {"xor hex lower", "\xAB", CHECKSUM_XOR_HEX_LOWER, {'a', 'b'}},
        {"xor hex upper", "\xAB", CHECKSUM_XOR_HEX_UPPER, {'A', 'B'}},
        // CRC-24Q check value 0xCDE703, most significant byte first.
        {"crc24q", "123456789", CHECKSUM_CRC24Q, {0xCD, 0xE7, 0x03}},
        // The bare CRC-32 update from 0 without inversion: the complement of
        // the zlib CRC-32 started from all ones.
        {"crc32", "123456789", CHECKSUM_CRC32, {0x88, 0x2D, 0xFD, 0x2D}},
        {"empty xor", "", CHECKSUM_XOR, {0x00}},
        {"empty sum8", "", CHECKSUM_SUM8, {0x00}},
        {"empty neg sum16", "", CHECKSUM_NEG_SUM16, {0x00, 0x00}},
        {"empty fletcher", "", CHECKSUM_FLETCHER8, {0x00, 0x00}},
        {"empty ones complement", "", CHECKSUM_ONES_COMPLEMENT16, {0xFF, 0xFF}},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Written(c.data, c.type), c.expected) << c.name;
        EXPECT_TRUE(VerifyChecksum(Bytes(c.data), Count(c.data), c.expected.data(), c.type)) << c.name;
        V wrong = c.expected;
        wrong.back() ^= 0x01;
        EXPECT_FALSE(VerifyChecksum(Bytes(c.data), Count(c.data), wrong.data(), c.type)) << c.name;
    }
}

TEST(Checksums, NoneAndUnknownTypes)
{
    unsigned char out[4] = {1, 2, 3, 4};
    WriteChecksum(Bytes("abc"), 3, out, CHECKSUM_NONE);
    WriteChecksum(Bytes("abc"), 3, out, static_cast<ChecksumType>(10));
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(out[3], 4);
    EXPECT_TRUE(VerifyChecksum(Bytes("abc"), 3, out, CHECKSUM_NONE));
    EXPECT_FALSE(VerifyChecksum(Bytes("abc"), 3, out, static_cast<ChecksumType>(10)));
    EXPECT_FALSE(VerifyChecksum(Bytes("abc"), 3, nullptr, CHECKSUM_XOR));
}

TEST(Checksums, NegatedSumAcceptsAnyStoredValueThatCompletesTheSum)
{
    // sum("abc") = 0x0126; the stored value 0xFEDA completes it to 0x10000.
    const unsigned char stored[2] = {0xDA, 0xFE};
    EXPECT_TRUE(VerifyChecksum(Bytes("abc"), 3, stored, CHECKSUM_NEG_SUM16));
    EXPECT_TRUE(VerifyChecksum(Bytes("cba"), 3, stored, CHECKSUM_NEG_SUM16));
}

TEST(Checksums, RoundTripOnRandomData)
{
    std::mt19937 random(4204);
    for (int run = 0; run < 200; ++run)
    {
        std::string data(random() % 300, '\0');
        for (char& c : data)
            c = static_cast<char>(random() & 0xFF);
        for (int type = 1; type <= 9; ++type)
        {
            const auto t = static_cast<ChecksumType>(type);
            unsigned char out[4] = {};
            WriteChecksum(Bytes(data), Count(data), out, t);
            EXPECT_TRUE(VerifyChecksum(Bytes(data), Count(data), out, t)) << type;
            if (!data.empty())
            {
                std::string changed = data;
                changed[random() % changed.size()] ^= 0x10;
                EXPECT_FALSE(VerifyChecksum(Bytes(changed), Count(changed), out, t)) << type;
            }
        }
    }
}

TEST(Checksums, SixteenBitCRCs)
{
    EXPECT_EQ(ComputeCRC(Bytes("123456789"), 9), 0x31C3);
    EXPECT_EQ(ComputeReverseCRC(Bytes("123456789"), 9), 0xB955);
    EXPECT_EQ(ComputeReverseCRC(Bytes("abc"), 3), 0xC390);
    EXPECT_EQ(ComputeCRC(Bytes(""), 0), 0);
    EXPECT_EQ(ComputeReverseCRC(Bytes(""), 0), 0);
}

TEST(Checksums, BlockCRC)
{
    // Sync "$@", CRC, identifier 0x1234, length 8: the CRC covers identifier
    // and length.
    unsigned char block[16] = {'$', '@', 0, 0, 0x34, 0x12, 8, 0, 0xAA, 0xBB};
    const uint16_t crc = ComputeCRC(block + 4, 4);
    EXPECT_EQ(crc, 0x42B2);
    block[2] = static_cast<unsigned char>(crc & 0xFF);
    block[3] = static_cast<unsigned char>(crc >> 8);
    EXPECT_EQ(CRCIsValid(block), 1);
    EXPECT_EQ(CRCIsValid(block, 8), 1);
    block[5] ^= 1;
    EXPECT_EQ(CRCIsValid(block), 0);
    block[5] ^= 1;

    // A block of 12 bytes includes its payload in the CRC.
    block[6] = 12;
    const uint16_t longer = ComputeCRC(block + 4, 8);
    block[2] = static_cast<unsigned char>(longer & 0xFF);
    block[3] = static_cast<unsigned char>(longer >> 8);
    EXPECT_EQ(CRCIsValid(block, 12), 1);
    EXPECT_EQ(CRCIsValid(block, 11), 0); // longer than the bytes at hand

    // A length shorter than the header itself is never valid.
    for (unsigned char length : {0, 3, 4, 7})
    {
        block[6] = length;
        block[7] = 0;
        const uint16_t c = ComputeCRC(block + 4, length > 4 ? length - 4 : 0);
        block[2] = static_cast<unsigned char>(c & 0xFF);
        block[3] = static_cast<unsigned char>(c >> 8);
        EXPECT_EQ(CRCIsValid(block, sizeof block), 0) << int(length);
    }
    EXPECT_EQ(CRCIsValid(nullptr), 0);
}
