#include <core/job/Job.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <platform/Folders.h>
#include <sstream>
#include <string>
#include <unistd.h>

namespace
{
class JobRawFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/zyvant-jobraw-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        home_ = pattern;
        setenv("ZYVANT_HOME", home_.c_str(), 1);
        job_ = std::make_unique<Job>();
        job_->is_metric = 1;
        job_->SetCoordinateFilePath((home_ + "/J.crd").c_str());
    }
    void TearDown() override
    {
        job_.reset();
        unsetenv("ZYVANT_HOME");
        std::filesystem::remove_all(home_);
    }
    void WriteRaw(const std::string& text) { std::ofstream(home_ + "/J.rw5", std::ios::binary) << text; }
    std::string ReadRaw()
    {
        std::ifstream in(home_ + "/J.rw5", std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string home_;
    std::unique_ptr<Job> job_;
};
} // namespace

TEST_F(JobRawFileTest, FindsTheLastGnssRecordOfThePoint)
{
    WriteRaw("GPS,PN10,LA40.000000,LN-105.000000,EL1600.000,--\n"
             "LS,HR2.000\n"
             "GPS,PN1,LA40.300000,LN-105.150000,EL1602.000,--\n"
             "LS,HR1.500\n"
             "GPS,PN1,LA40.450000,LN-105.300000,EL1603.000,--\n");
    PointId point;
    point.SetNameChars("1");
    double latitude = 0, longitude = 0, height = 0;
    ASSERT_TRUE(job_->FindGPSPointInRawFile(point, &latitude, &longitude, &height));
    EXPECT_NEAR(latitude, 40.75, 1e-9);
    EXPECT_NEAR(longitude, -105.5, 1e-9);
    EXPECT_NEAR(height, 1601.5, 1e-9);
    point.SetNameChars("2");
    EXPECT_FALSE(job_->FindGPSPointInRawFile(point, &latitude, &longitude, &height));
}

TEST_F(JobRawFileTest, DescriptionsAreRewrittenInPlace)
{
    const std::string longNote(5000, 'n');
    WriteRaw("SP,PN1,N 100,E 200,EL 10,--old\n"
             "SP,PN11,N 100,E 200,EL 10,--other\n"
             "SS,OP2,FP1,AR90,ZE90,SD10,--" +
             longNote +
             "\n"
             "SP,PN1,N 100,E 200,EL 10\n");
    PointIdDesc point;
    point.SetNameChars("1");
    point.SetDescChars("new\nSP,PN99,N 0,E 0,--forged");
    ASSERT_EQ(job_->SetPointDescriptionInRawFile(point), 1);
    EXPECT_EQ(ReadRaw(), "SP,PN1,N 100,E 200,EL 10,--new\n"
                         "SP,PN11,N 100,E 200,EL 10,--other\n"
                         "SS,OP2,FP1,AR90,ZE90,SD10,--new\n"
                         "SP,PN1,N 100,E 200,EL 10\n");
    point.SetNameChars("7");
    EXPECT_EQ(job_->SetPointDescriptionInRawFile(point), 0);
    std::filesystem::remove(home_ + "/J.rw5");
    EXPECT_EQ(job_->SetPointDescriptionInRawFile(point), -1);
}

TEST_F(JobRawFileTest, TextFollowsEachRecordOfThePoint)
{
    WriteRaw("SP,PN1,N 100,E 200,EL 10,--a\nSS,OP2,FP1,AR90,ZE90,SD10,--b\nGPS,PN1,LA40,LN-105,EL1,--\nXX\n");
    PointId point;
    point.SetNameChars("1");
    ASSERT_EQ(job_->InsertTextAfterPointRecords(point, String("\n--Note")), 1);
    EXPECT_EQ(ReadRaw(), "SP,PN1,N 100,E 200,EL 10,--a\n--Note\nSS,OP2,FP1,AR90,ZE90,SD10,--b\n--Note\n"
                         "GPS,PN1,LA40,LN-105,EL1,--\nXX\n");
}

TEST_F(JobRawFileTest, SeveralDescriptionsInOnePass)
{
    WriteRaw("SP,PN1,N 1,E 1,EL 1,--a\r\nSP,PN2,N 2,E 2,EL 2,--b\r\nSP,PN3,N 3,E 3,EL 3,--c\r\n");
    ASSERT_EQ(job_->UpdateRawDescriptions({{"1", "one"}, {"3", "three\r\nSP,PN9,N 9,E 9,--x"}}), 1);
    EXPECT_EQ(ReadRaw(),
              "SP,PN1,N 1,E 1,EL 1,--one\r\nSP,PN2,N 2,E 2,EL 2,--b\r\nSP,PN3,N 3,E 3,EL 3,--three\r\n");
    EXPECT_EQ(job_->UpdateRawDescriptions({{"7", "x"}}), 0);
}
