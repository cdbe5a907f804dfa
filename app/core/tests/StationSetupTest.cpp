#include <core/job/Job.h>
#include <core/raw/RawRecordBuffer.h>
#include <core/raw/StationSetup.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace
{
class StationSetupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/zyvant-stationsetup-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        home_ = pattern;
        setenv("ZYVANT_HOME", home_.c_str(), 1);
        job_ = std::make_unique<Job>();
        job_->is_metric = 1;
        job_->is_north_azi = 1;
        job_->project_scale_ts = 1.0;
        job_->SetCoordinateFilePath((home_ + "/J.crd").c_str());
        job_->SetJobName("J");
        ClearPendingRawNote();
    }
    void TearDown() override
    {
        job_.reset();
        ClearPendingRawNote();
        unsetenv("ZYVANT_HOME");
        std::filesystem::remove_all(home_);
    }
    std::string ReadRaw()
    {
        std::ifstream in(home_ + "/J.rw5", std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    StationSetupServices Services(int storeResult, const char* backsightDescription)
    {
        StationSetupServices s;
        s.m_NextPointId = "10";
        s.m_Prompt = [backsightDescription](int text, std::string& id, std::string& description)
        {
            id = text == 12510 ? "STA" : "BSP";
            description = text == 12510 ? "" : backsightDescription;
            return true;
        };
        s.m_Store = [this, storeResult](const CrdPoint& p)
        {
            storedIds_.push_back(p.GetNameChars());
            return storeResult;
        };
        return s;
    }
    std::string home_;
    std::unique_ptr<Job> job_;
    std::vector<std::string> storedIds_;
};
} // namespace

TEST_F(StationSetupTest, StoredStationRecordsTheOrientation)
{
    const double coordinates[3] = {1000.0, 2000.0, 50.0};
    int occupied = 0;
    int backsight = 0;
    const int count = SetUpStationByPointEntry(*job_, true, true, Services(1, "FENCE"), coordinates, 1.5,
                                               {90.5, 90.0}, 2.0, &occupied, &backsight);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(occupied, 1);
    EXPECT_EQ(backsight, 1);
    EXPECT_EQ(storedIds_, (std::vector<std::string>{"STA"}));
    EXPECT_DOUBLE_EQ(job_->insthgt, 1.5);
    const std::string raw = ReadRaw();
    const std::size_t bk = raw.find("\nBK,OPSTA,BPBSP,");
    const std::size_t bd = raw.find("\nBD,OPSTA,FPBSP,AR90.3000,ZE90.0000,SD,--FENCE");
    EXPECT_NE(bk, std::string::npos) << raw;
    EXPECT_NE(bd, std::string::npos) << raw;
    EXPECT_LT(bk, bd);
}

TEST_F(StationSetupTest, FailedStoreOfTheStationRecordsNothing)
{
    const double coordinates[3] = {1000.0, 2000.0, 50.0};
    int occupied = 0;
    int backsight = 0;
    EXPECT_EQ(SetUpStationByPointEntry(*job_, true, true, Services(0, "FENCE"), coordinates, 1.5,
                                       {90.5, 90.0}, 2.0, &occupied, &backsight),
              1);
    EXPECT_EQ(occupied, 0);
    EXPECT_EQ(backsight, 1);
    EXPECT_EQ(ReadRaw().find("BD,"), std::string::npos);
}

TEST_F(StationSetupTest, ExistingPointsWithoutCoordinatesOrDescriptions)
{
    const double none[3] = {0.0, 0.0, 0.0};
    int occupied = 0;
    int backsight = 0;
    EXPECT_EQ(SetUpStationByPointEntry(*job_, true, true, Services(1, " "), none, 1.5, {0.0, 90.0}, 2.0,
                                       &occupied, &backsight),
              0);
    EXPECT_TRUE(storedIds_.empty());
    EXPECT_EQ(occupied + backsight, 0);
    EXPECT_FALSE(std::filesystem::exists(home_ + "/J.rw5"));
}
