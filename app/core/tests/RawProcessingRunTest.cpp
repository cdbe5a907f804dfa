#include <cmath>
#include <core/job/Job.h>
#include <core/job/SettingsDatabase.h>
#include <core/points/CrdFile.h>
#include <core/raw/RawDataProcessor.h>
#include <core/raw/RawEditSettings.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// A square loop A-B-C-D-A of 100 m sides turned by angles right from a north backsight; the leg
// B-C is measured 3 cm long, so the loop misses A by 3 cm to the south.
const char* kLoop = "SP,PNA,N 1000.0000,E 1000.0000,EL100.0000,--start\n"
                    "LS,HI1.5000,HR1.5000\n"
                    "BK,OPA,BP,BS0.0000,BC0.0000\n"
                    "TR,OPA,FPB,AR90.0000,ZE90.0000,SD100.0000,--\n"
                    "SS,OPB,FPS1,AR45.0000,ZE90.0000,SD10.0000,--side\n"
                    "TR,OPB,FPC,AR270.0000,ZE90.0000,SD100.0300,--\n"
                    "TR,OPC,FPD,AR270.0000,ZE90.0000,SD100.0000,--\n"
                    "TR,OPD,FPA,AR270.0000,ZE90.0000,SD100.0000,--\n";

class RawProcessingRunTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/zyvant-rawrun-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        home_ = pattern;
        setenv("ZYVANT_HOME", home_.c_str(), 1);
        job_ = std::make_unique<Job>();
        job_->is_metric = 1;
        job_->SetCoordinateFilePath((home_ + "/J.crd").c_str());
        job_->SetJobName("J");
    }
    void TearDown() override
    {
        processor_.reset();
        job_.reset();
        CloseSettingsDatabase();
        unsetenv("ZYVANT_HOME");
        std::filesystem::remove_all(home_);
    }
    RawDataProcessor& Processor(const std::string& raw)
    {
        std::ofstream(job_->GetRawFilePath(), std::ios::binary) << raw;
        processor_ = std::make_unique<RawDataProcessor>(job_.get());
        processor_->m_ReportPath = home_ + "/scadrprt.tmp";
        processor_->m_ShowMessage = [this](const String& text) { messages_.push_back(text.c_char_str()); };
        processor_->m_SettingsScreen = [this](unsigned, bool)
        {
            ++settingsShown_;
            return true;
        };
        return *processor_;
    }
    std::string Report() const
    {
        std::ifstream in(home_ + "/scadrprt.tmp", std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    bool Point(const char* id, double& e, double& n, double& z)
    {
        CrdPoint point;
        point.SetNameChars(id);
        if (job_->GetCrdFile().GetPoint(point, 1) != 1)
            return false;
        e = point.GetEast();
        n = point.GetNorth();
        z = point.GetElevation();
        return true;
    }
    std::string home_;
    std::unique_ptr<Job> job_;
    std::unique_ptr<RawDataProcessor> processor_;
    std::vector<std::string> messages_;
    int settingsShown_ = 0;
};

TEST_F(RawProcessingRunTest, CompassRunClosesTheLoopAndReportsIt)
{
    RawDataProcessor& p = Processor(kLoop);
    RawDataProcessor::ProcessOptions seen;
    p.m_OptionsScreen = [&seen](int mode, RawDataProcessor::ProcessOptions& options)
    {
        EXPECT_EQ(mode, 3);
        options.m_ReportOriginal = true;
        options.m_ReportAdjusted = true;
        options.m_ReportClosure = true;
        seen = options;
        return true;
    };
    ASSERT_EQ(p.Process(3, 0, 0, 0), 1);
    EXPECT_EQ(settingsShown_, 1);
    EXPECT_EQ(p.ProcessingList(), nullptr);
    EXPECT_TRUE(p.m_Settings->report_adj.Get());

    double e = 0, n = 0, z = 0;
    ASSERT_TRUE(Point("A", e, n, z));
    EXPECT_NEAR(e, 1000.0, 1e-6);
    EXPECT_NEAR(n, 1000.0, 1e-6);
    // C takes half of the 3 cm northing correction (200 of 400 m along the loop).
    ASSERT_TRUE(Point("C", e, n, z));
    EXPECT_NEAR(n, 899.97 + 0.03 * 200.03 / 400.03, 1e-6);
    // The side shot from B moves with B (a quarter of the correction).
    ASSERT_TRUE(Point("S1", e, n, z));
    EXPECT_NEAR(n, 1007.0711 + 0.03 * 100.0 / 400.03, 1.5e-3);

    const std::string report = Report();
    EXPECT_NE(report.find("Compass rule adjustment"), std::string::npos) << report;
    EXPECT_NE(report.find("Northing misclosure: -0.0300"), std::string::npos) << report;
    EXPECT_NE(report.find("Traverse legs: 4"), std::string::npos) << report;
    EXPECT_NE(report.find("Max adjustment"), std::string::npos) << report;
    EXPECT_TRUE(messages_.empty()) << (messages_.empty() ? "" : messages_[0]);
}

TEST_F(RawProcessingRunTest, CancelledScreensEndTheRunWithItsOwnResult)
{
    {
        RawDataProcessor& p = Processor(kLoop);
        p.m_SettingsScreen = [](unsigned, bool) { return false; };
        EXPECT_EQ(p.Process(2, 0, 0, 0), 0);
        EXPECT_EQ(p.ProcessingList(), nullptr);
    }
    {
        RawDataProcessor& p = Processor(kLoop);
        p.m_OptionsScreen = [](int, RawDataProcessor::ProcessOptions&) { return false; };
        EXPECT_EQ(p.Process(2, 0, 0, 0), -1);
        EXPECT_EQ(p.ProcessingList(), nullptr);
        double e, n, z;
        EXPECT_FALSE(Point("B", e, n, z) && std::fabs(n - 1000.0) > 1.0);
    }
}

TEST_F(RawProcessingRunTest, ReportFileThatCannotBeCreatedStoresNothing)
{
    RawDataProcessor& p = Processor(kLoop);
    p.m_ReportPath = home_ + "/missing/scadrprt.tmp";
    EXPECT_EQ(p.Process(0, 1, 0, 0), -1);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].find("missing/scadrprt.tmp"), std::string::npos);
    double e, n, z;
    EXPECT_FALSE(Point("A", e, n, z));
    EXPECT_FALSE(Point("B", e, n, z));
}

TEST_F(RawProcessingRunTest, WithoutReportThePointsAreStillStored)
{
    RawDataProcessor& p = Processor(kLoop);
    p.m_ReportEnabled = false;
    EXPECT_EQ(p.Process(0, 1, 0, 0), 1);
    EXPECT_FALSE(std::filesystem::exists(home_ + "/scadrprt.tmp"));
    double e = 0, n = 0, z = 0;
    ASSERT_TRUE(Point("B", e, n, z));
    EXPECT_NEAR(e, 1100.0, 1e-6);
    EXPECT_EQ(settingsShown_, 0); // ask 1 uses the stored settings
}

TEST_F(RawProcessingRunTest, ComputationStopsAtABacksightOnItsOwnStation)
{
    RawDataProcessor& p = Processor(std::string(kLoop) + "BK,OPB,BPB,BS,BC0\n"
                                                         "SS,OPB,FPS2,AR10.0000,ZE90.0000,SD5.0000,--\n");
    p.m_Settings->report_org.Set(true);
    EXPECT_EQ(p.Process(0, 1, 0, 0), 1);
    double e, n, z;
    EXPECT_TRUE(Point("D", e, n, z));
    EXPECT_FALSE(Point("S2", e, n, z));
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].find("B"), std::string::npos) << messages_[0];
    EXPECT_NE(Report().find("D "), std::string::npos) << Report();
}

TEST_F(RawProcessingRunTest, SetReductionModesNeverAskAndStoreNothing)
{
    for (int mode : {5, 6})
    {
        RawDataProcessor& p = Processor(kLoop);
        EXPECT_EQ(p.Process(mode, 0, 0, 0), 1);
        EXPECT_EQ(settingsShown_, 0);
        EXPECT_EQ(p.ProcessingList(), nullptr);
        double e, n, z;
        EXPECT_FALSE(Point("B", e, n, z));
        EXPECT_EQ(Report().rfind("Set Reduction", 0) == 0, mode == 6) << Report();
    }
}

TEST_F(RawProcessingRunTest, MapLinesTellLegsFromSideShots)
{
    RawDataProcessor& p = Processor(kLoop);
    p.Process(0, 1, 0, 0); // the points first
    std::vector<int> kinds;
    p.m_DrawMapLine = [&kinds](double, double, double, double, int kind) { kinds.push_back(kind); };
    EXPECT_EQ(p.Process(10, 1, 0, 0), 1);
    EXPECT_EQ(kinds, (std::vector<int>{2, 1, 2, 2, 2}));

    p.m_DrawMapLine = nullptr;
    EXPECT_EQ(p.Process(10, 1, 0, 0), -1);
    ASSERT_FALSE(messages_.empty());
    EXPECT_NE(messages_.back().find("not in this build"), std::string::npos);

    RawDataProcessor& q = Processor(std::string(kLoop) + "SS,OPA,FPQ9,AR1.0000,ZE90.0000,SD1.0000,--\n");
    q.m_DrawMapLine = [](double, double, double, double, int) { FAIL(); };
    EXPECT_EQ(q.Process(10, 1, 0, 0), -1);
    ASSERT_FALSE(messages_.empty());
    EXPECT_NE(messages_.back().find("Q9"), std::string::npos);
}

TEST_F(RawProcessingRunTest, CoordinateReportKeepsTheRecordsForTheCaller)
{
    RawDataProcessor& p = Processor(kLoop);
    EXPECT_EQ(p.Process(13, 0, 4936, 1), 1);
    EXPECT_EQ(settingsShown_, 1);
    EXPECT_EQ(p.ProcessingList(), nullptr);
    EXPECT_NE(Report().find("Process Results"), std::string::npos) << Report();

    p.m_ReportEnabled = false;
    p.m_StoreEnabled = false;
    EXPECT_EQ(p.Process(13, -1, 4936, 1), 1);
    EXPECT_NE(p.ProcessingList(), nullptr); // kept for the export
}

TEST_F(RawProcessingRunTest, EditorModeWithoutEditorSaysSo)
{
    RawDataProcessor& p = Processor(kLoop);
    EXPECT_EQ(p.Process(12, 0, 0, 0), -1);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].find("not in this build"), std::string::npos);
    int opened = 0;
    p.m_EditorScreen = [&opened](RawDataProcessor&) { ++opened; };
    EXPECT_EQ(p.Process(12, 0, 0, 0), 1);
    EXPECT_EQ(opened, 1);
}
} // namespace

namespace
{
// The loop with 40" too much turned at C, closed by the angle-balance observation D-A.
const char* kTurnedLoop = "SP,PNA,N 1000.0000,E 1000.0000,EL100.0000,--start\n"
                          "BK,OPA,BP,BS0.0000,BC0.0000\n"
                          "TR,OPA,FPB,AR90.0000,ZE90.0000,SD100.0000,--\n"
                          "TR,OPB,FPC,AR270.0000,ZE90.0000,SD100.0000,--\n"
                          "TR,OPC,FPD,AR270.0040,ZE90.0000,SD100.0000,--\n"
                          "AB,OPD,FPA,AR270.0000,ZE90.0000,SD100.0000,--\n";

TEST_F(RawProcessingRunTest, AngleBalanceTurnsTheCheckOntoItsKnownDirection)
{
    const auto directionDA = [this]()
    {
        double ed, nd, ea, na, z;
        EXPECT_TRUE(Point("D", ed, nd, z));
        EXPECT_TRUE(Point("A", ea, na, z));
        return std::atan2(na - nd, ea - ed);
    };
    const double seconds = M_PI / 180.0 / 3600.0;
    {
        RawDataProcessor& p = Processor(kTurnedLoop);
        ASSERT_EQ(p.Process(0, 1, 0, 0), 1);
        EXPECT_NEAR(directionDA(), M_PI / 2.0 - 40.0 * seconds, 1e-9);
    }
    RawDataProcessor& p = Processor(kTurnedLoop);
    double shown = 0.0;
    p.m_DirectionScreen =
        [&shown](const std::string& from, const std::string& to, double computed, double& known)
    {
        EXPECT_EQ(from + to, "DA");
        shown = computed;
        known = M_PI / 2.0;
        return true;
    };
    ASSERT_EQ(p.Process(1, 1, 0, 0), 1);
    EXPECT_NEAR(shown, M_PI / 2.0 - 40.0 * seconds, 1e-9);
    EXPECT_NEAR(directionDA(), M_PI / 2.0, 1e-9);
    const std::string report = Report();
    EXPECT_NE(report.find("over 4 angles"), std::string::npos) << report;
    EXPECT_NE(report.find("Correction per angle: 0.002778"), std::string::npos) << report;

    // Cancelling the known direction ends the run.
    RawDataProcessor& q = Processor(kTurnedLoop);
    q.m_DirectionScreen = [](const std::string&, const std::string&, double, double&) { return false; };
    EXPECT_EQ(q.Process(1, 1, 0, 0), -1);
    EXPECT_EQ(q.ProcessingList(), nullptr);
}
} // namespace
