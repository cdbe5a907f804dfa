#include <core/job/Job.h>
#include <core/points/CrdFile.h>
#include <core/raw/RawRecordBuffer.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
class JobRawWriterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/zyvant-rawwriter-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        home_ = pattern;
        setenv("ZYVANT_HOME", home_.c_str(), 1);
        job_ = NewJob();
        ClearPendingRawNote();
    }
    void TearDown() override
    {
        job_.reset();
        ClearPendingRawNote();
        unsetenv("ZYVANT_HOME");
        std::filesystem::remove_all(home_);
    }
    std::unique_ptr<Job> NewJob()
    {
        auto job = std::make_unique<Job>();
        job->is_metric = 1;
        job->is_north_azi = 1;
        job->project_scale_ts = 1.0;
        job->SetCoordinateFilePath((home_ + "/J.crd").c_str());
        job->SetJobName("J");
        return job;
    }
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

TEST_F(JobRawWriterTest, NewFileHeaderThenOnlyRecords)
{
    RawRecordBuffer() = "\nSP,PN1,N 1.0000,E 2.0000,EL3.0000,--100% sure";
    ASSERT_EQ(job_->WriteRawRecord(0), ERR_OK);
    EXPECT_TRUE(RawRecordBuffer().empty());
    const std::string first = ReadRaw();
    const std::regex header("JB,NMJ,DT\\d\\d-\\d\\d-\\d{4},TM\\d\\d:\\d\\d:\\d\\d\n"
                            "MO,AD0,UN1,SF1\\.00000000,EC0,EO0\\.0,AU0\n"
                            "--.* Version 6\\.08\\.11\n"
                            "--CRD: Numeric\n"
                            "--TS Scale: 1\\.00000000\n"
                            "--Scale Point not used\n"
                            "--Elevation: 3D\n"
                            "SP,PN1,N 1\\.0000,E 2\\.0000,EL3\\.0000,--100% sure");
    EXPECT_TRUE(std::regex_match(first, header)) << first;

    RawRecordBuffer() = "\nLS,HR2.0000";
    ASSERT_EQ(job_->WriteRawRecord(0), ERR_OK);
    EXPECT_EQ(ReadRaw(), first + "\nLS,HR2.0000");

    job_->isEnv3D = 0;
    RawRecordBuffer() = "\nLS,HR2.0000";
    ASSERT_EQ(job_->WriteRawRecord(0), ERR_OK);
    EXPECT_EQ(ReadRaw(), first + "\nLS,HR2.0000\n--Elevation: 2D\nLS,HR2.0000");
}

TEST_F(JobRawWriterTest, ReopenedJobNotesDateAndTimeButNotTheVersionAgain)
{
    RawRecordBuffer() = "\n--first";
    ASSERT_EQ(job_->WriteRawRecord(0), ERR_OK);
    const std::string before = ReadRaw();
    job_ = NewJob();
    RawRecordBuffer() = "\n--second";
    ASSERT_EQ(job_->WriteRawRecord(0), ERR_OK);
    const std::string added = ReadRaw().substr(before.size());
    EXPECT_TRUE(std::regex_match(added, std::regex("\n--DT[-0-9]+\n--TM[:0-9]+\n--TS Scale: 1\\.00000000\n"
                                                   "--Scale Point not used\n--Elevation: 3D\n--second")))
        << added;

    job_ = NewJob();
    RawRecordBuffer() = "\n--third";
    ASSERT_EQ(job_->WriteRawRecord(1), ERR_OK); // records only
    EXPECT_EQ(ReadRaw().substr(before.size() + added.size()), "\n--third");
}

TEST_F(JobRawWriterTest, UnwritableFileIsReportedAndRecordKept)
{
    job_->SetCoordinateFilePath((home_ + "/missing-folder/J.crd").c_str());
    RawRecordBuffer() = "\nSP,PN1,N 1.0000,E 2.0000,EL3.0000,--";
    EXPECT_NE(job_->WriteRawRecord(0), ERR_OK);
    EXPECT_EQ(RawRecordBuffer(), "\nSP,PN1,N 1.0000,E 2.0000,EL3.0000,--");

    job_->SetCoordinateFilePath((home_ + "/nodot").c_str());
    EXPECT_NE(job_->WriteRawRecord(0), ERR_OK);
}

TEST_F(JobRawWriterTest, LongAndHostileNamesStayInTheirField)
{
    const std::string name = std::string(250, 'p') + ",FP9\nSP";
    const std::string description = std::string(255, 'd') + ",x\r\nBK";
    RawRecordBuffer() =
        "\nSP,PN" + RawFieldText(name) + ",N 1.0000,E 2.0000,EL3.0000,--" + RawNoteText(description);
    ASSERT_EQ(job_->WriteRawRecord(1), ERR_OK);
    const std::string raw = ReadRaw();
    const std::string last = raw.substr(raw.rfind('\n') + 1);
    EXPECT_EQ(last, "SP,PN" + std::string(250, 'p') + " FP9 SP,N 1.0000,E 2.0000,EL3.0000,--" +
                        std::string(255, 'd') + ",x  BK");
}
} // namespace

namespace
{
// The scale notes carry the label that processing reads for the instrument that wrote them.
TEST_F(JobRawWriterTest, ScaleNotesCarryTheirInstrumentsLabel)
{
    job_->project_scale_ts = 0.9996;
    job_->project_scale_gps = 1.0002;
    job_->m_raw_writer.m_InstrumentMode = 0; // GNSS
    RawRecordBuffer() = "\n--a";
    ASSERT_EQ(job_->WriteRawRecord(0), ERR_OK);
    EXPECT_NE(ReadRaw().find("\n--GPS Scale: 1.00020000\n"), std::string::npos);
    job_->m_raw_writer.m_Hybrid = true;
    job_->m_raw_writer.m_InstrumentMode = 2;
    RawRecordBuffer() = "\n--b";
    ASSERT_EQ(job_->WriteRawRecord(0), ERR_OK);
    EXPECT_NE(
        ReadRaw().find("\n--TS Scale: 0.99960000\n--GPS Scale: 1.00020000\n--Scale Point not used\n--b"),
        std::string::npos);
}

// The base translation is noted when it is switched on, with its file and average shift, and when off.
TEST_F(JobRawWriterTest, BaseTranslationNotes)
{
    job_->m_raw_writer.m_InstrumentMode = 0;
    RawRecordBuffer() = "\n--a";
    ASSERT_EQ(job_->WriteRawRecord(0), ERR_OK);
    EXPECT_EQ(ReadRaw().find("Base Translation"), std::string::npos); // off from the start: nothing
    const std::size_t before = ReadRaw().size();
    job_->m_apply_base_translation = 1;
    std::snprintf(job_->m_base_translation_filename, sizeof job_->m_base_translation_filename, "%s",
                  (home_ + "/none.bfr").c_str());
    RawRecordBuffer() = "\n--b";
    ASSERT_EQ(job_->WriteRawRecord(0), ERR_OK);
    EXPECT_EQ(ReadRaw().substr(before), "\n--Base Translation File: " + home_ +
                                            "/none.bfr\n--Base Translation: dLA0.000000 sec,dLN0.000000 "
                                            "sec,dEL0.000000 m\n--b");
    job_->m_apply_base_translation = 0;
    const std::size_t on = ReadRaw().size();
    RawRecordBuffer() = "\n--c";
    ASSERT_EQ(job_->WriteRawRecord(0), ERR_OK);
    EXPECT_EQ(ReadRaw().substr(on), "\n--Base Translation: OFF\n--c");
}

// GNSS work notes the coordinate system, the geoid and the grid files once, and again when they change.
TEST_F(JobRawWriterTest, GnssStateNotesFollowTheCoordinateSystem)
{
    job_->m_raw_writer.m_InstrumentMode = 0;
    std::snprintf(job_->crdsys_name, sizeof job_->crdsys_name, "%s", "UTM 13");
    job_->is_sp27 = 2;
    RawRecordBuffer() = "\n--a";
    ASSERT_EQ(job_->WriteRawRecord(0), ERR_OK);
    const std::string first = ReadRaw();
    EXPECT_NE(first.find("\n--Localization File: UTM 13\n--Datum: 2 "), std::string::npos) << first;
    EXPECT_NE(first.find("\n--Geoid Separation File: None\n--Grid Adjustment File: None"), std::string::npos)
        << first;
    RawRecordBuffer() = "\n--b";
    ASSERT_EQ(job_->WriteRawRecord(0), ERR_OK);
    EXPECT_EQ(ReadRaw(), first + "\n--b");
    std::snprintf(job_->gsf_file, sizeof job_->gsf_file, "%s", (home_ + "/absent.bin").c_str());
    RawRecordBuffer() = "\n--c";
    ASSERT_EQ(job_->WriteRawRecord(0), ERR_OK);
    EXPECT_EQ(ReadRaw().substr(first.size() + 4),
              "\n--Geoid Separation File: " + home_ +
                  "/absent.bin not found\n--Grid Adjustment File: None\n--c");
}
} // namespace

namespace
{
TEST_F(JobRawWriterTest, FormattersWriteTheirRecordsOnce)
{
    ASSERT_EQ(job_->WriteHeightRecord(1.5, 2.0, false), ERR_OK);
    const std::size_t afterFirst = ReadRaw().size();
    ASSERT_EQ(job_->WriteHeightRecord(1.5, 2.0, false), ERR_OK); // unchanged: nothing
    EXPECT_EQ(ReadRaw().size(), afterFirst);
    ASSERT_EQ(job_->WriteWeatherNote(20.0, 1013.25, 0, 0), ERR_OK);
    ASSERT_EQ(job_->WriteWeatherNote(20.0, 1013.25, 0, 0), ERR_OK);
    ASSERT_EQ(
        job_->WriteGNSSQualityNoteFromValues("HSDV", 0.012, "VSDV", 0.02, "FIXED", 12, 999.0, 3.0, 4.0, 0.0),
        ERR_OK);
    CrdPoint point;
    point.SetNameChars("7");
    point.SetDescChars("fence, post\nSP,PN8");
    point.SetCoordinates(2.0, 1.0, 3.0);
    ASSERT_EQ(job_->WriteStorePointRecord(&point), ERR_OK);
    EXPECT_EQ(job_->WriteStorePointRecord(nullptr), ERR_OK);
    ASSERT_EQ(job_->WriteDeletedPointNote("7"), ERR_OK);
    // A coordinate file made anew starts a new job header, so the set-up is given once the
    // file exists.
    CrdPoint probe;
    probe.SetNameChars("1");
    job_->m_crd_file->GetPoint(probe, 1);
    job_->m_job_info.occupied_pt.SetNameChars("1");
    job_->m_job_info.backsight_azi = 45.3;
    ASSERT_EQ(job_->WriteBacksightRawRecord(0.0, 1.5, 2.0, true), ERR_OK);

    const std::string raw = ReadRaw().substr(afterFirst - std::string("\nLS,HI1.5000,HR2.0000").size());
    const std::regex expected(
        "\nLS,HI1\\.5000,HR2\\.0000"
        "\n--Temperature = 20\\.00C  Pressure = 1013\\.25HPA"
        "\n--HSDV:0\\.012, VSDV:0\\.020, STATUS:FIXED, SATS:12, PDOP:5\\.000, HDOP:3\\.000, "
        "VDOP:4\\.000"
        "\nSP,PN7,N 1\\.0000,E 2\\.0000,EL3\\.0000,--fence, post SP,PN8"
        "\n--Deleted Point ID\\(s\\): 7 from the coordinate file on DT[-0-9]+ at TM[:0-9]+"
        "\nLS,HI1\\.5000,HR2\\.0000"
        "\nBK,OP1,BP,BS45\\.3000,BC0\\.0000");
    EXPECT_TRUE(std::regex_match(raw, expected)) << raw;
}
} // namespace

#include <core/raw/RawDataProcessor.h>

namespace
{
// What the writer notes, processing reads back under the same instrument.
TEST_F(JobRawWriterTest, ProcessingReadsTheWrittenScaleNotes)
{
    job_->project_scale_ts = 0.9996;
    job_->project_scale_gps = 1.0002;
    job_->m_raw_writer.m_Hybrid = true;
    RawRecordBuffer() = "\n--a";
    ASSERT_EQ(job_->WriteRawRecord(0), ERR_OK);
    RawDataProcessor p;
    p.SetRawFile(job_->GetRawFilePath());
    ASSERT_EQ(p.ProcessRawFile(0, false, false, nullptr), 1);
    bool gnssFound = false, tsFound = false;
    double gnss = 0.0, ts = 0.0;
    EXPECT_EQ(p.ReadScaleNotes(gnssFound, tsFound, gnss, ts), 1);
    EXPECT_DOUBLE_EQ(gnss, 1.0002);
    EXPECT_DOUBLE_EQ(ts, 0.9996);
}
} // namespace

#include <platform/ResourcesCompiler.h>
#include <platform/ResourcesModule.h>

namespace
{
// The raw file's label texts compile into a module, and the writer and processing take their
// labels from it.
TEST_F(JobRawWriterTest, LabelTextsFromTheResourceModule)
{
    const std::string source = std::string(ZYVANT_TEST_DATA) + "/../../resources/raw.zres";
    const std::string module = home_ + "/raw.zrm";
    std::string error;
    ASSERT_TRUE(CompileResourceFile(source, module, error)) << error;
    HINSTANCE handle = LoadResourceModule(module, &error);
    ASSERT_NE(handle, nullptr) << error;
    const HINSTANCE previous = String::GetDefaultResource();
    String::SetDefaultResource(handle);
    EXPECT_TRUE(String::FromResource(2390) == "GPS Scale:");
    EXPECT_TRUE(String::FromResource(2478) == "Project Scale:");
    EXPECT_TRUE(String::FromResource(2383) == "Localization File:");
    EXPECT_TRUE(String::FromResource(2384) == "Geoid Separation File:");

    job_->project_scale_gps = 1.0002;
    job_->project_scale_ts = 0.9996;
    job_->m_raw_writer.m_InstrumentMode = 0;
    RawRecordBuffer() = "\n--a";
    EXPECT_EQ(job_->WriteRawRecord(0), ERR_OK);
    RawDataProcessor p;
    p.SetRawFile(job_->GetRawFilePath());
    p.ProcessRawFile(0, false, false, nullptr);
    bool gnssFound = false, tsFound = false;
    double gnss = 0.0, ts = 0.0;
    p.ReadScaleNotes(gnssFound, tsFound, gnss, ts);
    EXPECT_TRUE(gnssFound);
    EXPECT_DOUBLE_EQ(gnss, 1.0002);

    String::SetDefaultResource(previous);
    UnregisterResourceModule(handle);
}
} // namespace
