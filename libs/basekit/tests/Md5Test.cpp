#include <basekit/Md5.h>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <string>

namespace
{

std::string Hex(char const* text, bool upper)
{
    char out[33];
    if (upper)
        Md5CharBuffer(text, out);
    else
        Md5CharBuffer_lc(text, out);
    return out;
}

class Md5FileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::random_device rd;
        m_dir = std::filesystem::temp_directory_path() /
                ("md5test-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override
    {
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    std::string Write(char const* name, std::string const& content)
    {
        std::string const path = (m_dir / name).string();
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
    std::filesystem::path m_dir;
};

} // namespace

// The test suite of RFC 1321, appendix A.5.
TEST(Md5Test, Rfc1321TestSuite)
{
    struct Case
    {
        char const* text;
        char const* digest;
    };
    Case const cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (Case const& c : cases)
    {
        EXPECT_EQ(Hex(c.text, false), c.digest) << '"' << c.text << '"';
        std::string upper = c.digest;
        for (char& ch : upper)
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        EXPECT_EQ(Hex(c.text, true), upper) << '"' << c.text << '"';
        char out[33];
        Md5BinaryBuffer(reinterpret_cast<unsigned char const*>(c.text),
                        static_cast<unsigned int>(std::strlen(c.text)), out);
        EXPECT_EQ(std::string(out), upper);
    }
}

// Feeding the data in pieces of every size across the 64-byte block edges gives the
// digest of the whole, and Final clears the context.
TEST(Md5Test, PiecewiseUpdateMatchesOneUpdate)
{
    std::string data;
    for (int i = 0; i < 1000; ++i)
        data += static_cast<char>(i * 7 + 3);
    unsigned char whole[16];
    MD5Context ctx;
    MD5Init(&ctx);
    MD5Update(&ctx, reinterpret_cast<unsigned char const*>(data.data()),
              static_cast<unsigned int>(data.size()));
    MD5Final(whole, &ctx);

    for (unsigned int piece : {1u, 3u, 55u, 56u, 63u, 64u, 65u, 127u})
    {
        MD5Init(&ctx);
        for (size_t pos = 0; pos < data.size(); pos += piece)
        {
            unsigned int const n = static_cast<unsigned int>(std::min<size_t>(piece, data.size() - pos));
            MD5Update(&ctx, reinterpret_cast<unsigned char const*>(data.data() + pos), n);
        }
        unsigned char digest[16];
        MD5Final(digest, &ctx);
        EXPECT_EQ(0, std::memcmp(digest, whole, 16)) << "piece " << piece;
        MD5Context zero;
        std::memset(&zero, 0, sizeof(zero));
        EXPECT_EQ(0, std::memcmp(&ctx, &zero, sizeof(ctx)));
    }
}

TEST_F(Md5FileTest, FileDigestsAndFailures)
{
    // More than one 16384-byte read block.
    std::string content(40000, 'x');
    content[12345] = '\0';
    std::string const path = Write("data.bin", content);
    char expected[33];
    Md5BinaryBuffer(reinterpret_cast<unsigned char const*>(content.data()),
                    static_cast<unsigned int>(content.size()), expected);

    char out[33] = "stale";
    Md5File(path.c_str(), out, "rb");
    EXPECT_STREQ(out, expected);

    std::strcpy(out, "stale");
    Md5File((m_dir / "missing.bin").string().c_str(), out, "rb");
    EXPECT_STREQ(out, "");

    // A writing mode would empty the file: it is refused and the file kept.
    std::strcpy(out, "stale");
    Md5File(path.c_str(), out, "wb");
    EXPECT_STREQ(out, "");
    EXPECT_EQ(std::filesystem::file_size(path), content.size());

    // A directory cannot be read as a file.
    std::strcpy(out, "stale");
    Md5File(m_dir.string().c_str(), out, "rb");
    EXPECT_STREQ(out, "");

    // From the current position of an open file; the file stays open.
    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(0, std::fseek(f, 40000 - 3, SEEK_SET));
    Md5FileP(f, out);
    EXPECT_STREQ(out, "F561AAF6EF0BF14D4208BB46A4CCB3AD"); // "xxx"
    EXPECT_EQ(0, std::fseek(f, 0, SEEK_SET));
    std::fclose(f);

    std::strcpy(out, "stale");
    Md5FileP(nullptr, out);
    EXPECT_STREQ(out, "");
}

TEST_F(Md5FileTest, BackslashPathsReachTheFile)
{
    std::string const path = Write("a.txt", "abc");
    std::string dos = path;
    for (char& c : dos)
        if (c == '/')
            c = '\\';
    char out[33];
    Md5File(dos.c_str(), out, "rb");
    EXPECT_STREQ(out, "900150983CD24FB0D6963F7D28E17F72");
}
