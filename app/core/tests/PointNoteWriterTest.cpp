#include <core/job/Job.h>
#include <core/raw/PointNoteWriter.h>
#include <core/raw/RawRecordBuffer.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace
{
class PointNoteWriterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/zyvant-pointnotes-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        home_ = pattern;
        setenv("ZYVANT_HOME", home_.c_str(), 1);
        job_ = std::make_unique<Job>();
        job_->is_metric = 1;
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
    std::string Read(const std::string& name)
    {
        std::ifstream in(home_ + "/" + name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string home_;
    std::unique_ptr<Job> job_;
};
} // namespace

TEST_F(PointNoteWriterTest, NothingToWriteGivesNoBlockAndNoRawNotes)
{
    PointNoteInput in;
    in.m_PointId = "1";
    EXPECT_FALSE(NeedsPointNotes(in));
    ASSERT_EQ(WritePointNotes(*job_, home_ + "/J.not", in), ERR_OK);
    EXPECT_FALSE(std::filesystem::exists(home_ + "/J.not"));
    EXPECT_FALSE(std::filesystem::exists(home_ + "/J.rw5"));
}

TEST_F(PointNoteWriterTest, GnssBlockAndRawNotes)
{
    PointNoteQuality q;
    q.m_HorizontalLabel = "HSDV";
    q.m_Horizontal = 0.012;
    q.m_VerticalLabel = "VSDV";
    q.m_Vertical = 0.02;
    q.m_Status = "FIXED";
    q.m_Satellites = 11;
    q.m_Gps = 8;
    q.m_Galileo = 3;
    q.m_Age = 1.0;
    q.m_Hdop = 0.9;
    PointNoteInput in;
    in.m_PointId = "7";
    in.m_NoteOn = true;
    in.m_Note = "first, line\r\nsecond";
    in.m_Gnss = true;
    in.m_RmsOn = true;
    in.m_Quality = &q;
    in.m_HeightsOn = true;
    in.m_AntennaHeight = 2.0;
    std::string extra = "EXTRA,1";
    in.m_ExtraText = &extra;
    const PointNoteOutput out = BuildPointNotes(in);
    EXPECT_EQ(out.m_Block, "PT_ID:7\nNOTE1,first, line\nNOTE2,second\nHSDV,0.012\nVSDV,0.020\nSTATUS,FIXED\n"
                           "SATS,11\nAGE,1.0\nHDOP,0.900\nRODHGT2,2.000\nEXTRA,1\n");
    EXPECT_EQ(out.m_Raw, "\n--first, line\n--second\n--HSDV:0.012, VSDV:0.020, STATUS:FIXED, SATS:11[G8;E3], "
                         "AGE:1.0, HDOP:0.900");
    EXPECT_TRUE(extra.empty());

    // Without a breakdown answer there is no bracketed part; store mode 4 writes no quality note.
    q.m_Gps = -1;
    in.m_ViewStoreMode = 4;
    in.m_Note.reset();
    EXPECT_EQ(BuildPointNotes(in).m_Raw, "");
    in.m_ViewStoreMode = 0;
    EXPECT_EQ(BuildPointNotes(in).m_Raw.find('['), std::string::npos);
}

TEST_F(PointNoteWriterTest, StoringAgainLeavesOneNewerBlockAtTheEnd)
{
    const std::string notes = home_ + "/J.not";
    std::ofstream(notes, std::ios::binary) << "PT_ID:7\nNOTE1,old\nPT_ID:8\nNOTE1,keep\n";
    PointNoteInput in;
    in.m_PointId = "7";
    in.m_HeightsOn = true;
    in.m_Env3D = false;
    in.m_InstrumentHeight = 1.5;
    in.m_RodHeight = 2.0;
    in.m_PointClass = "CP";
    ASSERT_EQ(WritePointNotes(*job_, notes, in), ERR_OK);
    EXPECT_EQ(Read("J.not"), "PT_ID:8\nNOTE1,keep\nPT_ID:7\nINSTHGT,0.000\nRODHGT,0.000\nPTCLS,CP\n"
                             "PRSMBS,0.000\nPRSMFS,0.000\n");
}

TEST_F(PointNoteWriterTest, UnwritableNotesFileWritesNothing)
{
    PointNoteInput in;
    in.m_PointId = "7";
    in.m_NoteOn = true;
    in.m_Note = "n";
    EXPECT_NE(WritePointNotes(*job_, home_ + "/missing/J.not", in), ERR_OK);
    EXPECT_FALSE(std::filesystem::exists(home_ + "/J.rw5"));
}
