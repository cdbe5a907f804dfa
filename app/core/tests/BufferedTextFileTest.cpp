#include "core/util/BufferedTextFile.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <unistd.h>

namespace
{
class BufferedTextFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dir_ = std::filesystem::temp_directory_path() /
               ("zyvant-core-btf-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string Write(const std::string& name, const std::string& bytes)
    {
        const std::string path = (dir_ / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    static std::string Slurp(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::filesystem::path dir_;
};
} // namespace

TEST_F(BufferedTextFileTest, ReadsEitherLineEnd)
{
    struct Case
    {
        std::string bytes;
        std::vector<std::pair<int, std::string>> lines;
    } cases[] = {
        {"a\r\nbb\r\n", {{1, "a"}, {1, "bb"}, {-1, ""}}},
        {"a\nbb\n", {{1, "a"}, {1, "bb"}, {-1, ""}}},
        // Mixed line ends: every line comes without its CR.
        {"a\nb\r\nc\r\n", {{1, "a"}, {1, "b"}, {1, "c"}, {-1, ""}}},
        {"a\n\nlast", {{1, "a"}, {0, ""}, {-1, "last"}}},
        // A zero byte inside a line does not end the file.
        {std::string("x\0y\nz\n", 6), {{1, "x"}, {1, "z"}, {-1, ""}}},
        {"", {{-1, ""}}},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        const std::string path = Write("f" + std::to_string(n++), c.bytes);
        BufferedTextFile file;
        ASSERT_EQ(file.Open(path.c_str(), true, -1, false), 1);
        for (const auto& [result, text] : c.lines)
        {
            char buffer[64];
            EXPECT_EQ(file.ReadLine(buffer, sizeof buffer, false, nullptr, nullptr), result);
            EXPECT_EQ(std::string(buffer), text);
        }
    }
}

TEST_F(BufferedTextFileTest, LongLinesComeWholeEveryTime)
{
    const std::string line1(3000, 'a');
    const std::string line2(5000, 'b');
    const std::string path = Write("long.txt", line1 + "\r\n" + line2 + "\r\nshort\r\n");
    BufferedTextFile file;
    ASSERT_EQ(file.Open(path.c_str(), true, -1, false), 1);
    char buffer[2048];
    char* holder = nullptr;
    int holderSize = 0;
    EXPECT_EQ(file.ReadLine(buffer, sizeof buffer, true, &holder, &holderSize), -2);
    EXPECT_EQ(holderSize, 3072);
    EXPECT_EQ(std::string(holder), line1);
    // A second over-long line is reported as such, not as the end of the file.
    EXPECT_EQ(file.ReadLine(buffer, sizeof buffer, true, &holder, &holderSize), -2);
    EXPECT_EQ(std::string(holder), line2);
    EXPECT_EQ(file.ReadLine(buffer, sizeof buffer, true, &holder, &holderSize), 1);
    EXPECT_STREQ(buffer, "short");
    std::free(holder);

    TextLineReader reader(String(path.c_str()));
    const char* line = nullptr;
    ASSERT_EQ(reader.NextLine(&line), 1);
    EXPECT_EQ(std::string(line), line1);
    ASSERT_EQ(reader.NextLine(&line), 1);
    EXPECT_EQ(std::string(line), line2);
    ASSERT_EQ(reader.NextLine(&line), 1);
    EXPECT_STREQ(line, "short");
    EXPECT_EQ(reader.NextLine(&line), 0);
    EXPECT_FALSE(reader.Failed());
}

TEST_F(BufferedTextFileTest, LineReaderSkipsEmptyLinesAndKeepsLastLine)
{
    const std::string path = Write("r.txt", "one\n\n\ntwo");
    TextLineReader reader(String(path.c_str()));
    const char* line = nullptr;
    ASSERT_EQ(reader.NextLine(&line), 1);
    EXPECT_STREQ(line, "one");
    ASSERT_EQ(reader.NextLine(&line), 1);
    EXPECT_STREQ(line, "two");
    EXPECT_EQ(reader.NextLine(&line), 0);
    TextLineReader missing(String((dir_ / "none").string().c_str()));
    EXPECT_EQ(missing.NextLine(&line), 0);
}

TEST_F(BufferedTextFileTest, WritesLineEndsAndLongPieces)
{
    const std::string path = (dir_ / "w.txt").string();
    {
        BufferedTextFile file;
        ASSERT_EQ(file.Open(path.c_str(), false, 0, false), 1);
        EXPECT_EQ(file.WriteText("a\nb", 3, false, false, false, false), 1);
        EXPECT_EQ(file.WriteText("c\nd", 3, false, true, false, false), 1);
        const std::string big(5000, 'x');
        EXPECT_EQ(file.WriteText(big.c_str(), static_cast<int>(big.size()), false, false, false, false), 1);
        EXPECT_EQ(file.Close(), 1);
    }
    EXPECT_EQ(Slurp(path), "a\r\nb\r\ncd" + std::string(5000, 'x') + "\r\n");
    {
        BufferedTextFile file;
        ASSERT_EQ(file.Open(path.c_str(), false, 1, true), 1);
        EXPECT_EQ(file.WriteText("tail", 4, true, false, true, true), 1);
        EXPECT_EQ(file.WriteRecord("a\nb", 3, 10), -1);
        EXPECT_EQ(file.WriteRecord("rec", 3, 10), 1);
        EXPECT_EQ(file.WriteRecord("rec", 0, 10), 0);
    }
    EXPECT_EQ(Slurp(path), "a\r\nb\r\ncd" + std::string(5000, 'x') + "\r\n\ntailrec");
}

TEST_F(BufferedTextFileTest, TellSeekAndLength)
{
    std::string bytes;
    for (int i = 0; i < 400; ++i)
        bytes += "line " + std::to_string(i) + "\n";
    const std::string path = Write("s.txt", bytes);
    BufferedTextFile file;
    ASSERT_EQ(file.Open(path.c_str(), true, -1, false), 1);
    bool failed = false;
    EXPECT_EQ(file.Length(failed), static_cast<int32_t>(bytes.size()));
    EXPECT_FALSE(failed);
    char buffer[64];
    for (int i = 0; i < 250; ++i)
        file.ReadLine(buffer, sizeof buffer, false, nullptr, nullptr);
    int32_t offset = 0, index = 0;
    ASSERT_EQ(file.Tell(offset, index), 1);
    file.ReadLine(buffer, sizeof buffer, false, nullptr, nullptr);
    EXPECT_STREQ(buffer, "line 250");
    for (int i = 0; i < 100; ++i)
        file.ReadLine(buffer, sizeof buffer, false, nullptr, nullptr);
    ASSERT_EQ(file.SeekRead(offset, index), 1);
    file.ReadLine(buffer, sizeof buffer, false, nullptr, nullptr);
    EXPECT_STREQ(buffer, "line 250");
    EXPECT_EQ(file.Length(failed), 0);
    EXPECT_TRUE(failed);
}

TEST_F(BufferedTextFileTest, CopyFileChunked)
{
    const std::string empty = Write("empty", "");
    const std::string big = Write("big", std::string(200000, 'q'));
    const std::string target = (dir_ / "copy").string();
    EXPECT_EQ(CopyFileChunked(empty.c_str(), target.c_str(), 0), 0);
    EXPECT_TRUE(std::filesystem::exists(target));
    EXPECT_EQ(std::filesystem::file_size(target), 0u);
    EXPECT_EQ(CopyFileChunked(big.c_str(), target.c_str(), 1), 0);
    EXPECT_EQ(Slurp(target), std::string(200000, 'q'));
    EXPECT_EQ(CopyFileChunked("", target.c_str(), 0), 1);
    EXPECT_EQ(CopyFileChunked(big.c_str(), nullptr, 0), 2);
    EXPECT_EQ(CopyFileChunked((dir_ / "none").string().c_str(), target.c_str(), 0), 3);
    EXPECT_EQ(CopyFileChunked(big.c_str(), (dir_ / "no" / "dir").string().c_str(), 0), 5);
}
