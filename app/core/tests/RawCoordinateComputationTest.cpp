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
class RawCoordinateComputationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/zyvant-rawcoords-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        home_ = pattern;
        setenv("ZYVANT_HOME", home_.c_str(), 1);
        job_ = std::make_unique<Job>();
        job_->is_metric = 1;
        job_->is_sp27 = 2; // UTM
        job_->CurrentZone = 13;
        job_->ApplyProjectionParameters();
        ASSERT_EQ(job_->InitGeodetic(), 0);
        job_->SetCoordinateFilePath((home_ + "/J.crd").c_str());
        job_->SetJobName("J");
    }
    void TearDown() override
    {
        job_.reset();
        CloseSettingsDatabase();
        unsetenv("ZYVANT_HOME");
        std::filesystem::remove_all(home_);
    }
    void WriteRaw(const std::string& text)
    {
        std::ofstream out(job_->GetRawFilePath(), std::ios::binary);
        out << text;
    }
    std::string Report() const
    {
        std::ifstream in(home_ + "/report.txt", std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    CrdPoint Point(const char* id)
    {
        CrdPoint point;
        point.SetNameChars(id);
        EXPECT_EQ(job_->GetCrdFile().GetPoint(point, 1), 1) << id;
        return point;
    }
    std::string home_;
    std::unique_ptr<Job> job_;
};

TEST_F(RawCoordinateComputationTest, GnssPositionsWithRodTiltAveragingAndDepth)
{
    WriteRaw("JB,NMJ,DT01-02-2026,TM10:00:00\n"
             "LS,HR2.0000\n"
             "GPS,PN1,LA40.000000000000,LN-105.000000000000,EL102.000000,--corner\n"
             "--GSAL,TEL0.010,TNL-0.020,TZL0.005\n"
             "GPS,PN1,LA40.000000000000,LN-105.000000000000,EL104.000000,--corner\n"
             "SP,PN7,N 100.0000,E 200.0000,EL10.0000,--pile\n"
             "DZ,PN7,DZ2.5000\n");
    RawDataProcessor p(job_.get());
    p.m_Settings->gps_multiple_meas_method.Set(MMM_AVERAGE);
    p.m_ReportPath = home_ + "/report.txt";
    ASSERT_EQ(p.ProcessRawFile(13, false, false, nullptr), 1);
    p.PrepareScalesAndFiles(true);
    ASSERT_EQ(p.ComputeCoordinates(true, false, true, false), 1);

    // Both readings of point 1 averaged: the first moved by its tilt offsets, both less the rod.
    const CrdPoint one = Point("1");
    EXPECT_NEAR(one.GetEast(), 500000.005, 1e-3);
    EXPECT_NEAR(one.GetNorth(), 4427757.2187 - 0.010, 1e-3);
    EXPECT_NEAR(one.GetElevation(), (100.005 + 102.0) / 2, 1e-6);
    EXPECT_NEAR(Point("7").GetElevation(), 7.5, 1e-9);
    EXPECT_EQ(p.m_LastGnssResult, 0); // rover points only
    ASSERT_EQ(p.m_ProcessedGnss.size(), 3u);

    const std::string report = Report();
    EXPECT_EQ(report.rfind("Process Results\nRaw file> ", 0), 0u) << report;
    EXPECT_NE(report.find("\nTilt      -0.020            0.010             0.005    \n"), std::string::npos)
        << report;
    EXPECT_NE(report.find("7         Depth: 2.500, Adjusted Elev: 7.500\n"), std::string::npos) << report;
    EXPECT_NE(report.find("\nMultiple Measurements\n"), std::string::npos) << report;
}

TEST_F(RawCoordinateComputationTest, BaseProcessingAndUnwritableReport)
{
    WriteRaw("GPS,PN1,LA40.000000000000,LN-105.000000000000,EL102.000000,--rover\n"
             "BP,PNB1,LA40.000000000000,LN-105.000000000000,EL101.900000,AG1.8000,PA0.1000,--base\n");
    RawDataProcessor p(job_.get());
    p.m_BaseProcessing = 1;
    p.m_ReportPath = home_ + "/missing/report.txt";
    ASSERT_EQ(p.ProcessRawFile(13, false, false, nullptr), 1);
    p.PrepareScalesAndFiles(false);
    String shown;
    p.m_ShowMessage = [&](const String& text) { shown = text; };
    EXPECT_EQ(p.ComputeCoordinates(true, false, false, false), 0);
    EXPECT_NE(std::string(shown.c_char_str()).find("missing/report.txt"), std::string::npos);

    p.m_ReportEnabled = false;
    ASSERT_EQ(p.ComputeCoordinates(true, false, false, false), 1);
    EXPECT_EQ(p.m_LastGnssResult, 1);                     // base points only
    EXPECT_NEAR(Point("B1").GetElevation(), 100.0, 1e-6); // the antenna height 1.8 + 0.1 taken off
    CrdPoint rover;
    rover.SetNameChars("1");
    EXPECT_NE(job_->GetCrdFile().GetPoint(rover, 1), 1);
}

// A position the coordinate system refuses is reported, never stored at made-up coordinates.
TEST_F(RawCoordinateComputationTest, RefusedPositionIsNotStored)
{
    WriteRaw("GPS,PN5,LA114.000000000000,LN-105.000000000000,EL102.000000,--bad\n");
    RawDataProcessor p(job_.get());
    p.m_ReportEnabled = false;
    ASSERT_EQ(p.ProcessRawFile(13, false, false, nullptr), 1);
    p.PrepareScalesAndFiles(false);
    std::vector<std::string> shown;
    p.m_ShowMessage = [&](const String& text) { shown.push_back(text.c_char_str()); };
    ASSERT_EQ(p.ComputeCoordinates(true, false, false, false), 1);
    CrdPoint point;
    point.SetNameChars("5");
    EXPECT_NE(job_->GetCrdFile().GetPoint(point, 1), 1);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("5"), std::string::npos);
}

TEST(GeodeticToEcef, KnownPositions)
{
    double x = 0, y = 0, z = 0;
    GeodeticToEcef(0.0, 0.0, 0.0, &x, &y, &z);
    EXPECT_NEAR(x, 6378137.0, 1e-6);
    EXPECT_NEAR(y, 0.0, 1e-6);
    EXPECT_NEAR(z, 0.0, 1e-6);
    GeodeticToEcef(90.0, 0.0, 0.0, &x, &y, &z);
    EXPECT_NEAR(z, 6356752.314, 1e-3); // the polar semi-axis
}
} // namespace
