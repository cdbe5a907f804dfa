#include <core/raw/RawDataProcessor.h>
#include <core/raw/RawRecordSearch.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
TEST(RawRecordSearch, FindInFieldIsBlindToCaseAndKeepsWholeWords)
{
    const struct
    {
        const char* field;
        const char* text;
        int offset;
        bool whole;
        int at;
    } cases[] = {
        {"Fence A10 near a1", "A1", -1, false, 6},
        {"Fence A10 near a1", "A1", -1, true, 15},
        {"Fence A10 near a1", "A1", 6, false, 15},
        {"Fence", "fence", -1, true, 0},
        {"Fence", "", -1, false, -1},
        {"A1", "A10", -1, false, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindInField(c.field, c.text, c.offset, c.whole), c.at) << c.field << " / " << c.text;
}

class RawRecordSearchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/zyvant-rawfind-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        home_ = pattern;
        std::ofstream(home_ + "/F.rw5", std::ios::binary)
            << "JB,NMF,DT01-02-2026,TM10:00:00\n"
               "SP,PN A1,N 1.0000,E 2.0000,EL3.0000,--a1 post\n"
               "--note about a1 and A1\n"
               "SS,OP A10,FP A1,AR1.0000,ZE90.0000,SD5.000000,--kerb\n";
        processor_.SetRawFile(home_ + "/F.rw5");
        processor_.BuildDisplayList();
        // Every record has a header row before it, as the editor shows them.
        for (const RawRecord* r = processor_.DisplayList(); r; r = r->m_Next)
        {
            rows_.push_back(r);
            rows_.push_back(r);
        }
    }
    void TearDown() override { std::filesystem::remove_all(home_); }
    std::string home_;
    RawDataProcessor processor_;
    std::vector<const RawRecord*> rows_;
};

TEST_F(RawRecordSearchTest, FindNextWalksFieldsRowsAndStartsOver)
{
    RawSearchState state;
    std::vector<std::pair<int, int>> found; // row, step
    while (FindNextInRows(rows_, state, "a1", 3, 1, true))
        found.emplace_back(state.m_Row, state.m_MatchStep);
    // The SP's id and description, the note twice, then the shot's foresight: never A10.
    const std::vector<std::pair<int, int>> expected = {{3, 1}, {3, 3}, {5, 0}, {5, 0}, {7, 2}};
    EXPECT_EQ(found, expected);
    EXPECT_EQ(state.m_Row, 0); // the next search starts again at the first row
    EXPECT_TRUE(FindNextInRows(rows_, state, "a1", 3, 1, true));
    EXPECT_EQ(state.m_Row, 3);

    // Point ids only, searching backwards from the end.
    RawSearchState back;
    back.m_Row = static_cast<int>(rows_.size()) - 1;
    ASSERT_TRUE(FindNextInRows(rows_, back, "A10", 2, 0, false));
    EXPECT_EQ(back.m_Row, 7);
    EXPECT_EQ(back.m_MatchStep, 1);
}
} // namespace
