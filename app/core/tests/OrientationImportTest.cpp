#include <core/job/Job.h>
#include <core/points/CrdFile.h>
#include <core/raw/OrientationImport.h>
#include <core/raw/RawDataProcessor.h>
#include <core/raw/RawRecordBuffer.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace
{
class OrientationImportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/zyvant-orientation-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        home_ = pattern;
        setenv("ZYVANT_HOME", home_.c_str(), 1);
        ClearPendingRawNote();
        job_ = MakeJob("J");
    }
    void TearDown() override
    {
        job_.reset();
        ClearPendingRawNote();
        unsetenv("ZYVANT_HOME");
        std::filesystem::remove_all(home_);
    }
    std::unique_ptr<Job> MakeJob(const std::string& name)
    {
        auto job = std::make_unique<Job>();
        job->is_metric = 1;
        job->is_north_azi = 1;
        job->SetCoordinateFilePath((home_ + "/" + name + ".crd").c_str());
        job->SetJobName(name.c_str());
        return job;
    }
    static void Store(Job& job, const char* id, double east, double north, double elevation)
    {
        CrdPoint point;
        point.SetNameChars(id);
        point.SetDescChars("cp");
        point.SetCoordinates(east, north, elevation);
        ASSERT_EQ(putcrdpoint_(&job, &point, 0, 0, nullptr, 0), 1);
    }
    std::string Raw(const std::string& name) const
    {
        std::ifstream in(home_ + "/" + name + ".rw5", std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The other job: its raw file with a set-up and its coordinate file.
    void MakeSource(bool withBacksightPoint)
    {
        auto source = MakeJob("S");
        Store(*source, "1", 200.0, 100.0, 10.0);
        if (withBacksightPoint)
            Store(*source, "2", 250.0, 100.0, 11.0);
        std::ofstream out(home_ + "/S.rw5", std::ios::binary);
        out << "JB,NMS,DT01-02-2026,TM10:00:00\n"
               "SP,PN1,N 100.0000,E 200.0000,EL10.0000,--stn\n"
               "OC,OP1,N 100.00000,E 200.00000,EL10.000,--stn\n"
               "LS,HI1.5000,HR2.0000\n"
               "BK,OP1,BP2,BS90.0000,BC0.0000\n"
               "BD,OP1,FP2,AR0.0000,ZE89.3000,SD50.000000,--bs\n"
               "BR,OP1,FP2,AR180.0000,ZE270.3000,SD,--bs again\n"
               "--kept note\n"
               "SS,OP1,FP3,AR10.0000,ZE90.0000,SD5.000000,--shot\n";
    }
    std::string home_;
    std::unique_ptr<Job> job_;
};

const RawRecord* FindTag(const RawRecord* r, const std::string& tag)
{
    for (; r; r = r->m_Next)
        if (r->m_Line.compare(0, tag.size(), tag) == 0)
            return r;
    return nullptr;
}

TEST_F(OrientationImportTest, CopiesPointsSetUpObservationsAndNotes)
{
    MakeSource(true);
    RawDataProcessor source;
    source.SetRawFile(home_ + "/S.rw5");
    ASSERT_EQ(source.BuildDisplayList(), 1);
    OrientationImport import(source, *job_);
    EXPECT_EQ(import.Import(), -2); // nothing chosen
    import.m_Occupation = FindTag(source.DisplayList(), "OC,");
    import.m_Backsight = FindTag(source.DisplayList(), "BK,");
    import.m_Start = import.m_Backsight;
    ASSERT_EQ(import.Import(), 1);

    const std::string raw = Raw("J");
    const char* expected[] = {"\nSP,PN1,N 100.0000,E 200.0000,EL10.0000,--stn",
                              "\nSP,PN2,N 100.0000,E 250.0000,EL11.0000,--cp",
                              "\nBK,OP1,BP2,BS90.0000,BC0.0000",
                              "\nBD,OP1,FP2,AR0.0000,ZE89.3000,SD50.000000,--bs",
                              "\nBR,OP1,FP2,AR180.0000,ZE270.3000,SD,--bs again",
                              "\n--End imported data"};
    std::size_t at = raw.find("\n--Orientation imported from " + home_ + "/S.rw5 ");
    ASSERT_NE(at, std::string::npos) << raw;
    for (const char* part : expected)
    {
        at = raw.find(part, at);
        ASSERT_NE(at, std::string::npos) << part << "\n" << raw;
    }
    EXPECT_EQ(raw.find("SS,OP1,FP3"), std::string::npos);
    EXPECT_STREQ(job_->m_job_info.occupied_pt.GetNameChars(), "1");
    EXPECT_STREQ(job_->m_job_info.backsight_pt.GetNameChars(), "2");
    EXPECT_EQ(job_->m_setup_mode, 0);
    EXPECT_EQ(import.IsPointWritten("2"), 1);

    EXPECT_EQ(raw.find("--kept note"), std::string::npos); // notes follow the start record only

    // Imported again with the same coordinates: the occupied point is rewritten, not added anew;
    // the notes after the last backsight observation come along.
    const std::size_t before = Raw("J").size();
    OrientationImport again(source, *job_);
    again.m_Occupation = import.m_Occupation;
    again.m_Backsight = import.m_Backsight;
    again.m_Start = FindTag(source.DisplayList(), "BR,");
    ASSERT_EQ(again.Import(), 1);
    EXPECT_NE(Raw("J").find("\n--kept note \n--End imported data", before), std::string::npos);
    CrdPoint probe;
    probe.SetNameChars("1");
    ASSERT_EQ(job_->GetCrdFile().GetPoint(probe, 1), 1);
    EXPECT_DOUBLE_EQ(probe.GetEast(), 200.0);
}

TEST_F(OrientationImportTest, BacksightMissingFromTheOtherJobIsKeptByName)
{
    MakeSource(false);
    RawDataProcessor source;
    source.SetRawFile(home_ + "/S.rw5");
    ASSERT_EQ(source.BuildDisplayList(), 1);
    OrientationImport import(source, *job_);
    import.m_Occupation = FindTag(source.DisplayList(), "OC,");
    import.m_Backsight = FindTag(source.DisplayList(), "BK,");
    ASSERT_EQ(import.Import(), 1);
    EXPECT_STREQ(job_->m_job_info.backsight_pt.GetNameChars(), "2");
    EXPECT_EQ(job_->m_setup_mode, 1);
    EXPECT_EQ(Raw("J").find("SP,PN2"), std::string::npos);
}
} // namespace
