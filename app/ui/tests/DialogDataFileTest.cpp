// The per-screen saved-values files: layout, sections of several screens,
// plausibility checks, and damaged files that must cost only the damaged
// section.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <ui/core/DialogDataFile.h>
#include <unistd.h>

namespace
{
class DialogDataFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder_ = std::filesystem::temp_directory_path() /
                  ("app-ui-dlgdat-" + std::to_string(getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_);
        dir_ = folder_.string() + "/";
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::vector<uint8_t> Bytes() const
    {
        std::ifstream in(dir_ + "dlgdat20.dat", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    void SetBytes(const std::vector<uint8_t>& bytes) const
    {
        std::ofstream out(dir_ + "dlgdat20.dat", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    void WriteScreen(int key, int version, int32_t number, double value, const char* text) const
    {
        DialogDataFile file(dir_.c_str(), 20, key, version, false);
        char buffer[32] = {};
        std::strncpy(buffer, text, sizeof(buffer) - 1);
        EXPECT_EQ(file.Write(&number, 4, 1), 1);
        EXPECT_EQ(file.Write(&value, 8, 1), 1);
        EXPECT_EQ(file.Write(buffer, 1, 32), 32);
        EXPECT_TRUE(file.Close());
    }
    // True when the screen's three values read back as given.
    bool ReadsBack(int key, int version, int32_t number, double value, const char* text) const
    {
        DialogDataFile file(dir_.c_str(), 20, key, version, true);
        int32_t n = -1;
        double v = -1;
        char buffer[32] = {};
        return file.Read(&n, 4, 1, 2) == 1 && file.Read(&v, 8, 1, 4) == 1 &&
               file.Read(buffer, 1, 32, 1) == 32 && n == number && v == value &&
               std::strcmp(buffer, text) == 0;
    }

    std::filesystem::path folder_;
    std::string dir_;
};

TEST_F(DialogDataFileTest, NewFileLayoutAndSectionsOfSeveralScreens)
{
    WriteScreen(12003, 1, 7, 1.5, "PT1");
    const auto bytes = Bytes();
    ASSERT_EQ(bytes.size(), 84u + 44u);
    const uint8_t header[] = {1, 0, 0, 0, 0xE3, 0x2E, 0, 0, 84, 0, 0, 0};
    EXPECT_EQ(std::memcmp(bytes.data(), header, sizeof(header)), 0);
    for (std::size_t i = 12; i < 84; ++i)
        ASSERT_EQ(bytes[i], 0) << i;

    WriteScreen(12004, 1, 8, 9999999999.0, "");
    WriteScreen(12003, 1, 9, -2.25, "BASE"); // rewritten in place
    EXPECT_TRUE(ReadsBack(12003, 1, 9, -2.25, "BASE"));
    EXPECT_TRUE(ReadsBack(12004, 1, 8, 9999999999.0, ""));
    const auto after = Bytes();
    EXPECT_EQ(after[12], 0xE4); // second entry: 12004, after the first screen's 44 bytes
    EXPECT_EQ(after[16], 84 + 44);
    EXPECT_FALSE(ReadsBack(12005, 1, 0, 0, "")); // no section: no values
}

TEST_F(DialogDataFileTest, GrownSectionAndNewVersionKeepOtherScreens)
{
    WriteScreen(12003, 1, 7, 1.5, "PT1");
    WriteScreen(12004, 1, 8, 2.5, "PT2");
    {
        // The first screen now writes more than before.
        DialogDataFile file(dir_.c_str(), 20, 12003, 1, false);
        std::vector<int32_t> many(100, 5);
        EXPECT_EQ(file.Write(many.data(), 4, 100), 100);
    }
    EXPECT_TRUE(ReadsBack(12004, 1, 8, 2.5, "PT2"));
    // A screen of a newer layout: its own section is new, the others stay on disk.
    WriteScreen(12005, 2, 1, 1.0, "NEW");
    EXPECT_TRUE(ReadsBack(12005, 2, 1, 1.0, "NEW"));
    EXPECT_FALSE(ReadsBack(12004, 1, 8, 2.5, "PT2")); // other version: no values, file kept
    EXPECT_TRUE(std::filesystem::exists(dir_ + "dlgdat20.dat"));
    WriteScreen(12004, 1, 8, 2.5, "PT2");
    EXPECT_TRUE(ReadsBack(12004, 1, 8, 2.5, "PT2"));
    EXPECT_FALSE(std::filesystem::exists(dir_ + "dlgdat20.dat.tmp"));
}

TEST_F(DialogDataFileTest, ImplausibleValuesFailTheRestOfThePass)
{
    {
        DialogDataFile file(dir_.c_str(), 20, 1, 1, false);
        const double big = 1e9;
        const int32_t ok = 3;
        char text[32] = {};
        text[0] = static_cast<char>(0xE9);
        file.Write(&big, 8, 1);
        file.Write(&ok, 4, 1);
        file.Write(text, 1, 32);
        const int32_t tooLarge = 98765433;
        file.Write(&tooLarge, 4, 1);
    }
    DialogDataFile file(dir_.c_str(), 20, 1, 1, true);
    double v = 5;
    int32_t n = 5;
    EXPECT_EQ(file.Read(&v, 8, 1, 4), 0);
    EXPECT_EQ(v, 0.0);
    EXPECT_EQ(file.Read(&n, 4, 1, 2), 0); // the pass has failed

    DialogDataFile again(dir_.c_str(), 20, 1, 1, true);
    char text[32];
    EXPECT_EQ(again.Read(&v, 8, 1, 99), 1); // raw bytes: no check
    EXPECT_EQ(again.Read(&n, 4, 1, 2), 1);
    EXPECT_EQ(again.Read(text, 1, 32, 1), 0);
    EXPECT_EQ(text[0], 0);
}

TEST_F(DialogDataFileTest, EleventhSectionIsRefusedAndFileUnchanged)
{
    for (int key = 1; key <= 10; ++key)
        WriteScreen(key, 1, key, 0.5, "X");
    const auto before = Bytes();
    DialogDataFile file(dir_.c_str(), 20, 11, 1, false);
    const int32_t n = 1;
    file.Write(&n, 4, 1);
    EXPECT_FALSE(file.Close());
    EXPECT_EQ(Bytes(), before);
}

TEST_F(DialogDataFileTest, DamagedFileAtEveryLengthCostsOnlyTheDamagedSection)
{
    WriteScreen(12003, 1, 7, 1.5, "PT1");
    WriteScreen(12004, 1, 8, 2.5, "PT2");
    const auto good = Bytes();
    // Truncated at every length: never a crash, never a value from beyond
    // the file; the first screen's values survive as long as its bytes do.
    for (std::size_t length = 0; length < good.size(); ++length)
    {
        SetBytes(std::vector<uint8_t>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length)));
        const bool firstWhole = length >= 84 + 44;
        EXPECT_EQ(ReadsBack(12003, 1, 7, 1.5, "PT1"), firstWhole) << length;
        EXPECT_FALSE(ReadsBack(12004, 1, 8, 2.5, "PT2")) << length;
    }
    // A huge offset in the second entry and a foreign key: the first screen
    // still reads, and writing the second screen mends the file.
    auto damaged = good;
    damaged[16] = 0xFF;
    damaged[17] = 0xFF;
    damaged[18] = 0xFF;
    damaged[19] = 0x7F;
    damaged[20] = 0x39; // a foreign third entry pointing below the header
    damaged[24] = 0x10;
    SetBytes(damaged);
    EXPECT_TRUE(ReadsBack(12003, 1, 7, 1.5, "PT1"));
    EXPECT_FALSE(ReadsBack(12004, 1, 8, 2.5, "PT2"));
    WriteScreen(12004, 1, 8, 2.5, "PT2");
    EXPECT_TRUE(ReadsBack(12003, 1, 7, 1.5, "PT1"));
    EXPECT_TRUE(ReadsBack(12004, 1, 8, 2.5, "PT2"));
}

TEST_F(DialogDataFileTest, HugeCountsAndUnterminatedTextsReadNothing)
{
    {
        DialogDataFile file(dir_.c_str(), 20, 5, 1, false);
        char text[32];
        std::memset(text, 'A', sizeof(text));
        file.Write(text, 1, 32);
    }
    DialogDataFile file(dir_.c_str(), 20, 5, 1, true);
    std::vector<char> big(1024);
    EXPECT_EQ(file.Read(big.data(), 1, 1024, 1), 0); // past the section
    DialogDataFile again(dir_.c_str(), 20, 5, 1, true);
    char text[32];
    EXPECT_EQ(again.Read(text, 1, 32, 1), 0); // no end inside the buffer
    EXPECT_EQ(text[0], 0);
}
} // namespace
