#include <core/job/Job.h>
#include <core/points/CrdFile.h>
#include <core/raw/PointAveragingStore.h>
#include <core/raw/RawRecordBuffer.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace
{
TEST(PointAveragingStore, PointsTextPieces)
{
    const std::string eighty(80, '1');
    EXPECT_EQ(SplitAveragedPointsText(eighty), std::vector<std::string>{eighty});
    // 81 characters whose last comma is the 70th: the first piece ends before it.
    std::string text = std::string(69, '2') + "," + std::string(11, '3');
    ASSERT_EQ(text.size(), 81u);
    EXPECT_EQ(SplitAveragedPointsText(text),
              (std::vector<std::string>{std::string(69, '2'), std::string(11, '3')}));
    // No comma: 80 characters, then the rest.
    text = std::string(85, '4');
    EXPECT_EQ(SplitAveragedPointsText(text),
              (std::vector<std::string>{std::string(80, '4'), std::string(5, '4')}));
    EXPECT_TRUE(SplitAveragedPointsText("").empty());
}

class PointAveragingStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/zyvant-avgstore-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        home_ = pattern;
        setenv("ZYVANT_HOME", home_.c_str(), 1);
        job_ = std::make_unique<Job>();
        job_->is_metric = 1;
        job_->SetCoordinateFilePath((home_ + "/J.crd").c_str());
        job_->SetJobName("J");
        ClearPendingRawNote();
    }
    void TearDown() override
    {
        job_.reset();
        unsetenv("ZYVANT_HOME");
        std::filesystem::remove_all(home_);
    }
    std::string Raw() const
    {
        std::ifstream in(home_ + "/J.rw5", std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string home_;
    std::unique_ptr<Job> job_;
};

TEST_F(PointAveragingStoreTest, ReadingsOfOnePointKeepTheirUseNotes)
{
    AveragedPosition a{200.0, 100.0, 10.0, 0.002, 0.001, 0.003};
    job_->AddPtAvgEntry(job_->m_pt_avg_block.m_Entries, 1, "12-18-2026 10:00:01");
    ASSERT_EQ(StoreAveragedPoint(*job_, a, true, 3, "5", "5", "AVERAGED PT"), 1);
    std::string raw = Raw();
    std::size_t at = raw.find("\nSP,PN5,N 100.0000,E 200.0000,EL10.0000,--AVERAGED PT");
    ASSERT_NE(at, std::string::npos) << raw;
    for (const char* part :
         {"\n--Averaged position from 3 measurements", "\n--Averaged Point: 5", "\n--StdDev N: 0.001000",
          "\n--StdDev E: 0.002000", "\n--StdDev Z: 0.003000", "\n--PTAVG 12-18-2026 10:00:01,1"})
    {
        at = raw.find(part, at);
        ASSERT_NE(at, std::string::npos) << part << "\n" << raw;
    }
    EXPECT_TRUE(job_->m_pt_avg_block.m_Entries.empty());

    // Stored under another id: the position notes only.
    job_->AddPtAvgEntry(job_->m_pt_avg_block.m_Entries, 1, "x");
    const std::size_t before = Raw().size();
    ASSERT_EQ(StoreAveragedPoint(*job_, a, true, 3, "5", "6", "AVERAGED PT"), 1);
    EXPECT_EQ(Raw().find("PTAVG", before), std::string::npos);
}

TEST_F(PointAveragingStoreTest, PointsListNotesAreCutAtCommas)
{
    std::string points;
    for (int i = 100; i < 125; ++i)
        points += (points.empty() ? "" : ",") + std::to_string(i);
    AveragedPosition a{1.0, 2.0, 3.0, 0.0, 0.0, 0.0};
    ASSERT_EQ(StoreAveragedPoint(*job_, a, false, 25, points, "900", "AVERAGED PT"), 1);
    const std::string raw = Raw();
    EXPECT_NE(raw.find("\n--Averaged position from 25 points"), std::string::npos);
    std::string joined;
    for (std::size_t at = raw.find("\n--Averaged Points: "); at != std::string::npos;
         at = raw.find("\n--Averaged Points: ", at + 1))
    {
        const std::size_t start = at + 20;
        const std::string piece = raw.substr(start, raw.find('\n', start) - start);
        EXPECT_LE(piece.size(), 80u);
        joined += (joined.empty() ? "" : ",") + piece;
    }
    EXPECT_EQ(joined, points);
}
} // namespace
