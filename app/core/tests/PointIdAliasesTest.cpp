#include <core/raw/PointIdAliases.h>
#include <core/raw/RawDataProcessor.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;

struct TempDir
{
    fs::path path =
        fs::temp_directory_path() / ("zyvant-alias-" + std::to_string(::getpid()) + "-" +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    TempDir() { fs::create_directories(path); }
    ~TempDir() { fs::remove_all(path); }
};

TEST(PointIdAliasesTest, LoadRulesAndOptions)
{
    TempDir dir;
    const fs::path file = dir.path / "pidaliases.ini";
    std::ofstream(file, std::ios::binary)
        << "a|b\na|B\nb|a\nx|X\nnobar\nk|\n|v\nis_store_pt|1\nf2f_filer|abc\nc|d";
    PointIdAliasList list;
    int store = 0;
    std::string filer;
    list.Load(file.string(), &store, &filer, 0);
    ASSERT_EQ(list.Pairs().size(), 3u); // A|B once, B|A, C|D; X|X and malformed lines skipped
    EXPECT_EQ(list.Pairs()[0].m_Alias, "A");
    EXPECT_EQ(list.Pairs()[0].m_Replacement, "B");
    EXPECT_EQ(store, 1);
    EXPECT_EQ(filer, "abc");
    list.Load(file.string(), nullptr, nullptr, 1);
    EXPECT_EQ(list.Pairs().size(), 2u); // the reverse of A|B is skipped
    EXPECT_EQ(list.Find("c"), 1);
    EXPECT_EQ(list.Find(""), -1);

    const int option = 0;
    const std::string text = "f|g";
    ASSERT_TRUE(list.Add("new|line", "z"));
    ASSERT_EQ(list.Save(file.string(), &option, &text), ERR_OK);
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
              "A|B\nC|D\nis_store_pt|0\n"); // texts that would break the lines are not written
    EXPECT_NE(list.Save((dir.path / "none" / "x.ini").string(), nullptr, nullptr), ERR_OK);
}

TEST(PointIdAliasesTest, ProcessingReplacesAliasedIds)
{
    TempDir dir;
    const fs::path raw = dir.path / "j.rw5";
    std::ofstream(raw, std::ios::binary) << "SS,OP1,FPcp7,AR0,ZE90,SD5.0,--\n";
    PointIdAliasList aliases;
    aliases.Add("Cp7", "107");
    RawDataProcessor p;
    p.SetRawFile(raw.string());
    p.SetPointIdAliases(aliases);
    ASSERT_EQ(p.ProcessRawFile(0, true, false, nullptr), 1);
    EXPECT_EQ(p.ProcessingList()->m_Observation->m_ToId, "107");
    ASSERT_EQ(p.ProcessRawFile(0, false, false, nullptr), 1);
    EXPECT_EQ(p.ProcessingList()->m_Observation->m_ToId, "cp7");
}
} // namespace
