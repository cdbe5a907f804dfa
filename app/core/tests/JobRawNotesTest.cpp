#include <cmath>
#include <core/job/Job.h>
#include <core/points/CrdFile.h>
#include <core/raw/PointNoteWriter.h>
#include <core/raw/RawRecordBuffer.h>
#include <devcore/TSTargetInfo.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>
#include <string>

namespace
{
class JobRawNotesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/zyvant-rawnotes-XXXXXX";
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
        // The header and the state notes come with the first record; the tests read what follows.
        RawRecordBuffer() = "\n--start";
        ASSERT_EQ(job_->WriteRawRecord(0), ERR_OK);
        start_ = Raw().size();
    }
    void TearDown() override
    {
        job_.reset();
        ClearPendingRawNote();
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
    // What was appended since the last call.
    std::string Added()
    {
        const std::string raw = Raw();
        const std::string added = raw.substr(start_);
        start_ = raw.size();
        return added;
    }
    static TSTargetInfo Target(const char* name, double constant)
    {
        TSTarget target;
        Initialize(target);
        std::snprintf(target.m_name, sizeof target.m_name, "%s", name);
        target.m_offset = constant;
        return TSTargetInfo(target);
    }
    std::string home_;
    std::unique_ptr<Job> job_;
    std::size_t start_ = 0;
};

TEST_F(JobRawNotesTest, TargetNotesOnlyWhenTheTargetChangesAndNotesAreWanted)
{
    ASSERT_EQ(job_->WriteTargetNote(Target("Mini", -17.5)), ERR_OK);
    EXPECT_EQ(Added(), ""); // target mode 0: no notes
    job_->m_raw_writer.m_TargetMode = 1;
    ASSERT_EQ(job_->WriteTargetNote(Target("Mini", -17.5)), ERR_OK);
    EXPECT_EQ(Added(), "\n--P.C. mm Applied: -17.5000 (Mini:foresight)");
    ASSERT_EQ(job_->WriteTargetNote(Target("MINI", -17.5)), ERR_OK); // same name, other case
    EXPECT_EQ(Added(), "");
    job_->m_raw_writer.m_TargetMode = 0x8000000;
    job_->m_raw_writer.m_BacksightShot = true;
    ASSERT_EQ(job_->WriteTargetNote(Target("Sheet", 0.0)), ERR_OK);
    EXPECT_EQ(Added(), "\n--Target Type Set: Sheet (backsight)");
    job_->m_raw_writer.m_TargetNoteOption = '1';
    ASSERT_EQ(job_->WriteTargetNote(Target("Round", 0.0)), ERR_OK);
    EXPECT_EQ(Added(), "");
}

TEST_F(JobRawNotesTest, SideShotPacksAnglesAndKeepsTheDescriptionInItsField)
{
    job_->m_job_info.occupied_pt.SetNameChars("100");
    CrdPoint point;
    point.SetNameChars("12");
    point.SetDescChars("edge, kerb\nSS,OP1");
    const double hz = (90.0 + 30.0 / 60.0 + 15.0 / 3600.0) * M_PI / 180.0;
    const double ze = 91.0 * M_PI / 180.0;
    ASSERT_EQ(job_->WriteSideShotRecord(&point, hz, ze, 25.4321), ERR_OK);
    EXPECT_EQ(Added(), "\nSS,OP100,FP12,AR90.3015,ZE91.0000,SD25.432100,--edge, kerb SS,OP1");
    job_->m_raw_writer.m_TenthsOfSecond = true;
    ASSERT_EQ(job_->WriteSideShotRecord(&point, hz, ze, 1.0), ERR_OK);
    EXPECT_NE(Added().find("AR90.30150,ZE91.00000"), std::string::npos);
    EXPECT_EQ(job_->WriteSideShotRecord(nullptr, 0, 0, 0), ERR_OK);
    EXPECT_EQ(Added(), "");
}

TEST_F(JobRawNotesTest, QualityNoteWithSatelliteBreakdown)
{
    PointNoteQuality q;
    q.m_HorizontalLabel = "HRMS";
    q.m_Horizontal = 0.0125;
    q.m_VerticalLabel = "VRMS";
    q.m_Vertical = 0.02;
    q.m_Status = "FIXED";
    q.m_Satellites = 11;
    q.m_Gps = 8;
    q.m_Galileo = 3;
    q.m_Age = 1.0;
    q.m_Pdop = 1.8;
    q.m_Tdop = 0.9;
    q.m_NorthLabel = "NRMS";
    q.m_North = 0.01;
    ASSERT_EQ(job_->WriteGNSSQualityNote(&q), ERR_OK);
    EXPECT_EQ(Added(), "\n--HRMS:0.013, VRMS:0.020, STATUS:FIXED, SATS:11[G8;E3], AGE:1.0, PDOP:1.800, "
                       "TDOP:0.900, NRMS:0.010");
    q.m_Gps = -1; // no breakdown from the receiver
    q.m_Age = 999.0;
    ASSERT_EQ(job_->WriteGNSSQualityNote(&q), ERR_OK);
    EXPECT_EQ(Added().find('['), std::string::npos);
}

TEST_F(JobRawNotesTest, AveragingAndRvqNotes)
{
    job_->m_pt_avg_block.m_Count = 3;
    job_->m_pt_avg_block.m_StdDevNorth = 0.001;
    job_->m_pt_avg_block.m_StdDevEast = 0.002;
    job_->m_pt_avg_block.m_StdDevElevation = 0.003;
    job_->AddPtAvgEntry(job_->m_pt_avg_block.m_Entries, 1, "5");
    job_->AddPtAvgEntry(job_->m_pt_avg_block.m_Entries, 0, "6");
    CrdPoint point;
    point.SetNameChars("AV1");
    ASSERT_EQ(job_->WritePtAvgNotes(true, true, &point), ERR_OK);
    EXPECT_EQ(Added(),
              "\n--Averaged position from 3 measurements\n--Averaged Point: AV1\n--StdDev N: 0.001000"
              "\n--StdDev E: 0.002000\n--StdDev Z: 0.003000\n--PTAVG 5,1\n--PTAVG 6,0");
    EXPECT_TRUE(job_->m_pt_avg_block.m_Entries.empty());

    ASSERT_EQ(job_->WriteRvqAnalysisNotes(), ERR_OK); // no result
    EXPECT_EQ(Added(), "");
    job_->m_rvq_result = std::make_unique<RvqAnalysisResult>();
    RvqAnalysisResult& r = *job_->m_rvq_result;
    r.m_HorizontalCount = 4;
    r.m_VerticalCount = 3;
    r.m_Number = 5;
    r.m_Area = "A";
    r.m_Delay = "10s";
    r.m_Significance = 95;
    r.m_Entries.push_back({"R1", 1, 0});
    ASSERT_EQ(job_->WriteRvqAnalysisNotes(), ERR_OK);
    const std::string notes = Added();
    EXPECT_EQ(std::count(notes.begin(), notes.end(), '\n'), 4) << notes;
    EXPECT_NE(notes.find("\n--RVQ # 5,Area A,Delay 10s,Significance 95"), std::string::npos);
    ASSERT_EQ(job_->WriteRvqPointNotes(), ERR_OK);
    EXPECT_EQ(Added(), "\n--Antenna Freehand,0\n--RVQ R1,1,0");
    r.m_Failed = true;
    ASSERT_EQ(job_->WriteRvqAnalysisNotes(), ERR_OK);
    EXPECT_EQ(Added(), "");
}

TEST_F(JobRawNotesTest, TiltNotes)
{
    RawRecordBuffer() = "\nGPS,PN1";
    ASSERT_EQ(job_->WriteTiltNotes(4.0, 0.0, 0.0, true, true), ERR_OK);
    EXPECT_EQ(Added(), "\nGPS,PN1\n--Tilt values invalid");

    job_->m_raw_writer.m_GnssRodHeight = 2.0;
    job_->m_raw_writer.m_TiltLimit = 0.5;
    const double tilt = 30.0 * M_PI / 180.0;
    ASSERT_EQ(job_->WriteTiltNotes(tilt, 0.0, 98765432.1, false, true), ERR_OK);
    // Without tilt correction the offsets are along the receiver's own axes.
    EXPECT_EQ(Added(), "\n--GSRD,TXD30.000,TYD0.000,THD,TDT_\n--GSRL,TXL1.000,TYL0.000,T2D1.000,TTL0.500");
}

TEST_F(JobRawNotesTest, DepthRecordsOnlyInThreeDimensionalDepthWork)
{
    ASSERT_EQ(job_->WriteDepthRecord("9", 1.5, 2.0, 3.25, 7), ERR_OK);
    EXPECT_EQ(Added(), ""); // depth measuring off
    job_->use_depth = 1;
    job_->m_raw_writer.m_InstrumentMode = 0; // GNSS
    job_->EnsureDepthSounderSettings()->depth_use_water_elevation = 1;
    job_->EnsureDepthSounderSettings()->depth_water_elevation = 100.0;
    ASSERT_EQ(job_->WriteDepthRecord("9", 1.5, 2.0, 3.25, 7), ERR_OK);
    const std::string added = Added();
    EXPECT_NE(added.find("\nDZ,PN9,DZ3.2500,WE100.0000\n--Depth Measurement Quality: 7"), std::string::npos)
        << added;
    ASSERT_EQ(job_->WriteDepthRecord("9", 1.5, 2.0, 3.25, -1), ERR_OK);
    EXPECT_EQ(Added().find("Quality"), std::string::npos);
}

TEST_F(JobRawNotesTest, ForgottenHeightsAreWrittenAgain)
{
    ASSERT_EQ(job_->WriteHeightRecord(1.5, 2.0, false), ERR_OK);
    Added();
    ASSERT_EQ(job_->WriteHeightRecord(1.5, 2.0, false), ERR_OK);
    EXPECT_EQ(Added(), "");
    job_->ResetHeights(false, true); // the rod height was edited in the raw file
    ASSERT_EQ(job_->WriteHeightRecord(1.5, 2.0, false), ERR_OK);
    EXPECT_EQ(Added(), "\nLS,HI1.5000,HR2.0000");
}

TEST_F(JobRawNotesTest, DeletingAPointLeavesItsNote)
{
    ASSERT_EQ(job_->StorePointValues(1.0, 2.0, 3.0, "a", 0, 1, nullptr, 0) >= 0, true);
    CrdPoint stored;
    stored.SetNameChars("1");
    ASSERT_EQ(job_->m_crd_file->GetPoint(stored, 1), 1);
    Added();
    EXPECT_EQ(job_->DeletePoint("1", 0, false, false, false, nullptr, nullptr), 1);
    EXPECT_TRUE(
        std::regex_match(Added(), std::regex("\n--Deleted Point ID\\(s\\): 1 from the coordinate file on "
                                             "DT[-0-9]+ at TM[:0-9]+")));
    EXPECT_NE(job_->m_crd_file->GetPoint(stored, 1), 1);
    // Quiet deletions leave no note.
    EXPECT_EQ(job_->DeletePoint("1", 0, true, false, false, nullptr, nullptr), 0);
    EXPECT_EQ(Added(), "");
}

TEST_F(JobRawNotesTest, RemovingANoteBlockKeepsTheOthers)
{
    const std::string path = job_->GetPointNotesPath();
    {
        std::ofstream out(path, std::ios::binary);
        out << "PT_ID:1\nNOTE1,a\nPT_ID:2\nNOTE1,b\nPT_ID:3\nNOTE1,c\n";
    }
    PointId two;
    two.SetNameChars("2");
    job_->RemovePointNoteBlock(two);
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    EXPECT_EQ(s.str(), "PT_ID:1\nNOTE1,a\nPT_ID:3\nNOTE1,c\n");
}
} // namespace

#include <core/raw/RawDataProcessor.h>

namespace
{
// What the job writes, the editor reads back and saves: only the edited record changes.
TEST_F(JobRawNotesTest, WrittenFileSurvivesAnEditByteForByte)
{
    job_->m_job_info.occupied_pt.SetNameChars("100");
    CrdPoint point;
    point.SetNameChars("12");
    point.SetDescChars("edge, kerb");
    ASSERT_EQ(job_->WriteSideShotRecord(&point, 1.0, 1.5, 25.4321), ERR_OK);
    ASSERT_EQ(job_->WriteHeightRecord(1.5, 2.0, false), ERR_OK);
    ASSERT_EQ(job_->WriteWeatherNote(20.0, 1013.25, 0, 0), ERR_OK);
    ASSERT_EQ(job_->WriteStorePointRecord(&point), ERR_OK);
    const std::string original = Raw();

    RawDataProcessor p;
    p.SetRawFile(job_->GetRawFilePath());
    ASSERT_EQ(p.BuildDisplayList(), 1);
    RawRecord* store = p.DisplayList();
    while (store && !store->m_StorePoint)
        store = store->m_Next;
    ASSERT_NE(store, nullptr);
    store->m_StorePoint->m_Description = "kerb";
    store->m_Modified = true;
    ASSERT_EQ(p.SaveRecords(nullptr, false), 1);

    std::string expected = original;
    const std::string before = "\nSP,PN12,N 0.0000,E 0.0000,EL0.0000,--edge, kerb";
    ASSERT_NE(expected.find(before), std::string::npos) << expected;
    expected.replace(expected.find(before), before.size(), "\nSP,PN12,N 0.0000,E 0.0000,EL0.0000,--kerb");
    EXPECT_EQ(Raw(), expected);
}
} // namespace
