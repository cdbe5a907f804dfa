#include <basekit/COMSingleton.h>
#include <basekit/Checksum.h>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
const unsigned char* Bytes(const char* s)
{
    return reinterpret_cast<const unsigned char*>(s);
}

std::string TempPath(const char* name)
{
    return std::string(testing::TempDir()) + name + std::to_string(getpid());
}
} // namespace

// Published check values of the two algorithms over "123456789".
TEST(Checksum, PublishedCheckValues)
{
    EXPECT_EQ(CRC24QCharBuffer(Bytes("123456789"), 9, 0), 0xCDE703ul);
    EXPECT_EQ(~CRC32CharBuffer(Bytes("123456789"), 9, 0xFFFFFFFFu), 0xCBF43926u);
}

TEST(Checksum, Crc24qOfAnRtcmFrame)
{
    // An RTCM 3 message 1005 frame; its last three bytes are the CRC-24Q of
    // everything before them.
    const unsigned char frame[] = {0xD3, 0x00, 0x13, 0x3E, 0xD7, 0xD3, 0x02, 0x02, 0x98,
                                   0x0E, 0xDE, 0xEF, 0x34, 0xB4, 0xBD, 0x62, 0xAC, 0x09,
                                   0x41, 0x98, 0x6F, 0x33, 0x36, 0x0B, 0x98};
    const unsigned long crc = CRC24QCharBuffer(frame, sizeof frame - 3, 0);
    const unsigned long stored = (frame[22] << 16) | (frame[23] << 8) | frame[24];
    EXPECT_EQ(crc, stored);
    // Run over the whole frame including its CRC, the remainder is zero.
    EXPECT_EQ(CRC24QCharBuffer(frame, sizeof frame, 0), 0ul);
}

TEST(Checksum, PiecewiseEqualsWhole)
{
    const unsigned char* data = Bytes("The quick brown fox jumps over the lazy dog");
    const unsigned n = 43;
    for (unsigned split : {0u, 1u, 20u, 43u})
    {
        EXPECT_EQ(CRC24QCharBuffer(data + split, n - split, CRC24QCharBuffer(data, split, 0)),
                  CRC24QCharBuffer(data, n, 0));
        EXPECT_EQ(CRC32CharBuffer(data + split, n - split, CRC32CharBuffer(data, split, 0xFFFFFFFFu)),
                  CRC32CharBuffer(data, n, 0xFFFFFFFFu));
    }
    EXPECT_EQ(~CRC32CharBuffer(data, n, 0xFFFFFFFFu), 0x414FA339u);
    // Zero bytes leave the running value (to 24 bits).
    EXPECT_EQ(CRC24QCharBuffer(data, 0, 0x12345678), 0x345678ul);
}

TEST(Checksum, Crc32File)
{
    const std::string path = TempPath("crc32file");
    std::vector<unsigned char> content(5000);
    for (size_t i = 0; i < content.size(); ++i)
        content[i] = static_cast<unsigned char>(i * 7 + 3);
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fwrite(content.data(), 1, content.size(), f);
    fclose(f);
    EXPECT_EQ(CRC32File(path.c_str()),
              ~CRC32CharBuffer(content.data(), static_cast<unsigned>(content.size()), 0xFFFFFFFFu));

    f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fwrite("123456789", 1, 9, f);
    fclose(f);
    EXPECT_EQ(CRC32File(path.c_str()), 0xCBF43926u);

    f = fopen(path.c_str(), "wb");
    fclose(f);
    EXPECT_EQ(CRC32File(path.c_str()), 0u);
    remove(path.c_str());
    EXPECT_EQ(CRC32File(path.c_str()), 0u);
    EXPECT_EQ(CRC32File(nullptr), 0u);
}

TEST(COMSingleton, OneObjectWithTheFirstFlags)
{
    std::vector<COMSingleton*> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = &COMSingleton::Instance(0x2); });
    for (auto& t : threads)
        t.join();
    COMSingleton& again = COMSingleton::Instance(0x4);
    for (COMSingleton* s : seen)
        EXPECT_EQ(s, &again);
    EXPECT_EQ(again.GetCoInit(), 0x2ul);

    EXPECT_TRUE(COMSingleton::m_couninitialize_needed);
    COMSingleton::CoUninitializeNotNeeded();
    EXPECT_FALSE(COMSingleton::m_couninitialize_needed);
}
