#include <cmath>
#include <core/job/Job.h>
#include <core/job/SettingsLineWriter.h>
#include <core/job/TransformationTestReport.h>
#include <core/util/TextHelpers.h>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <platform/Folders.h>
#include <string>
#include <unistd.h>

namespace
{
class JobCoordinateSystemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/zyvant-jobcrs-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        home_ = pattern;
        setenv("ZYVANT_HOME", home_.c_str(), 1);
    }
    void TearDown() override
    {
        unsetenv("ZYVANT_HOME");
        std::filesystem::remove_all(home_);
    }
    std::string home_;
};
} // namespace

// Reference grid positions from PROJ:
//   cs2cs +proj=latlong +datum=WGS84 +to +proj=utm +zone=Z [+south] +datum=WGS84
//   cs2cs +proj=latlong +datum=WGS84 +to +proj=tmerc +lon_0=CM +k=0.9999 +x_0=304800 +ellps=WGS84
TEST_F(JobCoordinateSystemTest, UtmAnd3TMZonesAgreeWithPROJ)
{
    struct Row
    {
        int kind;
        int zone;
        int south;
        double latitude, longitude, east, north;
    } rows[] = {
        {2, 13, 0, 40.0, -105.0, 500000.0000, 4427757.2187},
        {2, 34, 1, -33.9, 18.4, 259583.2217, 6245888.0454},
        {2, 27, 0, 64.1, -21.9, 456137.5541, 7108467.4170},
        {3, 1, 0, 47.0, -53.5, 266775.8366, 5206847.6259},
        {3, 5, 0, 46.0, -64.0, 343527.7600, 5095697.8747},
        {3, 14, 0, 45.0, -87.3, 281148.3147, 4984489.6678},
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(std::to_string(r.kind) + "/" + std::to_string(r.zone));
        Job job;
        job.is_metric = 1;
        job.is_sp27 = r.kind;
        job.CurrentZone = r.zone;
        job.bSouthernHemisphere = r.south;
        job.zone3TM = 1;
        job.ApplyProjectionParameters();
        ASSERT_EQ(job.InitGeodetic(), 0);
        double north = 0, east = 0, elevation = 0;
        ASSERT_EQ(job.lat_to_sp(r.latitude, r.longitude, 100.0, &north, &east, &elevation), 1);
        EXPECT_NEAR(east, r.east, 0.001);
        EXPECT_NEAR(north, r.north, 0.001);
        double latitude = 0, longitude = 0, height = 0;
        ASSERT_EQ(job.sp_to_lat(north, east, elevation, &latitude, &longitude, &height, 0), 1);
        EXPECT_NEAR(latitude, r.latitude, 1e-8);
        EXPECT_NEAR(longitude, r.longitude, 1e-8);
        EXPECT_NEAR(height, 100.0, 1e-6);
    }
}

TEST_F(JobCoordinateSystemTest, FeetJobsConvertWithTheirFoot)
{
    Job job;
    job.is_sp27 = 2;
    job.CurrentZone = 13;
    job.ApplyProjectionParameters();
    ASSERT_EQ(job.InitGeodetic(), 0);
    job.is_metric = 0;
    double north = 0, east = 0, elevation = 0;
    ASSERT_EQ(job.lat_to_sp(40.0, -105.0, 100.0, &north, &east, &elevation), 1);
    EXPECT_NEAR(east, 500000.0 * 3937.0 / 1200.0, 0.003);
    double latitude = 0, longitude = 0, height = 0;
    ASSERT_EQ(job.sp_to_lat(north, east, elevation, &latitude, &longitude, &height, 0), 1);
    EXPECT_NEAR(latitude, 40.0, 1e-8);
    // The height comes back in metres whatever the job's unit.
    EXPECT_NEAR(height, 100.0 * 1200.0 / 3937.0, 1e-6);
}

TEST(JobComputations, SmallComputations)
{
    double azimuth = -1, distance = -1;
    const double origin[2] = {0.0, 0.0};
    InverseRad(origin, origin, &azimuth, &distance);
    EXPECT_EQ(azimuth, 0.0);
    EXPECT_EQ(distance, 0.0);
    const double north[2] = {0.0, 1.0};
    InverseRad(origin, north, &azimuth, &distance);
    EXPECT_NEAR(azimuth, 0.0, 1e-12);
    EXPECT_DOUBLE_EQ(distance, 1.0);
    const double west[2] = {-2.0, 0.0};
    InverseRad(origin, west, &azimuth, &distance);
    EXPECT_NEAR(azimuth, 3 * M_PI / 2, 1e-12);
    EXPECT_NEAR(MathAngleToAzimuthRad(M_PI), 3 * M_PI / 2, 1e-12);

    double a = 0, b = 0;
    Helmert2D(10.0, 20.0, 0.0, 324000.0, 1.0, 0.0, &a, &b); // 90 degrees
    EXPECT_NEAR(a, 10.0, 1e-12);
    EXPECT_NEAR(b, 21.0, 1e-12);

    const double same[3] = {5.0, 5.0, 5.0};
    EXPECT_DOUBLE_EQ(LineFitSpread(same, same, 3), 98765432.1);
    const double xs[4] = {0.0, 1.0, 2.0, 3.0};
    const double ys[4] = {0.0, 1.0, 2.0, 3.0};
    EXPECT_NEAR(LineFitSpread(xs, ys, 4), 0.0, 1e-12);
    // A vertical line is fitted with the axes swapped.
    const double vx[3] = {1.0, 1.0, 1.0};
    const double vy[3] = {0.0, 5.0, 10.0};
    EXPECT_NEAR(LineFitSpread(vx, vy, 3), 0.0, 1e-12);

    EXPECT_EQ(GridFileName::Lat("/g/geoid"), "/g/geoid_lat.grd");
    EXPECT_EQ(GridFileName::Z("/g/geoid"), "/g/geoid_z.grd");
}

TEST_F(JobCoordinateSystemTest, LocalToLatReportsTheTransformation)
{
    Job job;
    job.is_metric = 1;
    job.is_sp27 = 2;
    job.CurrentZone = 13;
    job.ApplyProjectionParameters();
    ASSERT_EQ(job.InitGeodetic(), 0);
    double latitude = 0, longitude = 0, height = 0;
    ASSERT_EQ(job.local_to_lat(500000.0, 4427757.2187, 100.0, &latitude, &longitude, &height, 0), 1);
    EXPECT_NEAR(latitude, 40.0, 1e-8);
    EXPECT_NEAR(longitude, -105.0, 1e-8);
    double east = 0, north = 0, elevation = 0;
    ASSERT_EQ(job.TransformGeodeticToLocalAPC(40.0 * M_PI / 180, -105.0 * M_PI / 180, 100.0, &east, &north,
                                              &elevation),
              1);
    EXPECT_NEAR(east, 500000.0, 0.001);

    // Without a coordinate system the conversion fails and says so, outputs untouched.
    Job bare;
    latitude = 7.0;
    EXPECT_EQ(bare.local_to_lat(1000.0, 2000.0, 0.0, &latitude, &longitude, &height, 0), 0);
    EXPECT_EQ(latitude, 7.0);

    EXPECT_NEAR(job.GetMeanEarthRadius(), 6371008.771, 0.001);
    EXPECT_NEAR(job.GetHeightFactor(1000.0), 6371008.771 / 6372008.771, 1e-12);
}

TEST_F(JobCoordinateSystemTest, CombinedScaleFactors)
{
    Job job;
    job.is_metric = 1;
    job.is_sp27 = 2;
    job.CurrentZone = 13;
    job.ApplyProjectionParameters();
    ASSERT_EQ(job.InitGeodetic(), 0);
    // On the central meridian a UTM zone scales by its central factor.
    EXPECT_NEAR(job.ComputeGridScaleFactor(500000.0, 4427757.2187, 100.0, 1), 0.9996, 1e-7);

    ProjectScale& scale = job.m_gps_combined_scale_factor;
    scale.SetPointAndGridFactor(4427757.2187, 500000.0, 1600.0);
    scale.UpdateFromLocalPoint(4427757.2187, 500000.0, 1600.0);
    EXPECT_NEAR(scale.GetCombinedFactor(), 0.9996 * job.GetHeightFactor(1600.0), 1e-7);
    scale.SetCombinedFactor(0.9999);
    EXPECT_DOUBLE_EQ(scale.GetCombinedFactor(), 0.9999);
    EXPECT_EQ(scale.GetNorth(), ProjectScale::kUnset);

    char line[512];
    EXPECT_EQ(scale.WriteSettingsText("m_gps_combined_scale_factor", line, 103), 0);
    ASSERT_EQ(scale.WriteSettingsText("m_gps_combined_scale_factor", line, sizeof line), 1);
    ProjectScale read;
    ASSERT_EQ(read.ReadSettingsText(std::strchr(line, '=') + 1), 1);
    EXPECT_DOUBLE_EQ(read.GetCombinedFactor(), 0.9999);
    EXPECT_EQ(
        read.ReadSettingsText(" edit_combined=1 north=1 east=2  elev=3 grid=0.5 sea_level=0.5 combined=0.25"),
        1);
    EXPECT_DOUBLE_EQ(read.GetCombinedFactor(), 0.25);
    EXPECT_EQ(read.ReadSettingsText(" edit_combined=1 north=1"), 0);
}

// Reference grid positions from PROJ: cs2cs EPSG:4269 EPSG:26929 (Alabama East, transverse
// Mercator), EPSG:26954 (Colorado Central, Lambert), EPSG:26931 (Alaska zone 1, oblique Mercator).
TEST_F(JobCoordinateSystemTest, StatePlaneZonesAgreeWithPROJ)
{
    struct Row
    {
        int zone;
        const char* name;
        double latitude, longitude, east, north;
    } rows[] = {
        {0, "USA/NAD83/0101 Alabama East", 32.5, -85.9, 193735.1327, 221749.3878},
        {24, "USA/NAD83/0502 Colorado Central", 39.7, -104.9, 965860.7940, 512190.4891},
        {2, "USA/NAD83/5001 Alaska Zone 1", 57.5, -133.0, 858642.8864, 630970.8639},
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.name);
        Job job;
        job.is_metric = 1;
        CopyCut(job.crdsys_name, sizeof job.crdsys_name, r.name);
        job.ParseCoordinateSystemName();
        ASSERT_EQ(job.is_sp27, 0);
        ASSERT_EQ(job.zone83, r.zone);
        job.ApplyProjectionParameters();
        EXPECT_STREQ(job.crdsys_name, r.name);
        ASSERT_EQ(job.InitGeodetic(), 0);
        double north = 0, east = 0, elevation = 0;
        ASSERT_EQ(job.lat_to_sp(r.latitude, r.longitude, 0.0, &north, &east, &elevation), 1);
        EXPECT_NEAR(east, r.east, 0.001);
        EXPECT_NEAR(north, r.north, 0.001);
    }

    Job unknown;
    CopyCut(unknown.crdsys_name, sizeof unknown.crdsys_name, "USA/NAD83/Nowhere");
    unknown.ParseCoordinateSystemName();
    EXPECT_EQ(unknown.is_sp27, 999);
}

TEST_F(JobCoordinateSystemTest, LocalizationPointsAndResiduals)
{
    Job job;
    job.is_metric = 1;
    job.is_sp27 = 2;
    job.CurrentZone = 13;
    job.ApplyProjectionParameters();
    ASSERT_EQ(job.InitGeodetic(), 0);
    job.rigid_on = 0;
    job.AllocLocalizationPoints(3);
    const double grid[3][3] = {{500000, 4427000, 1600}, {500100, 4427000, 1601}, {500000, 4427100, 1602}};
    for (int i = 0; i < 3; ++i)
    {
        LocalizationPoint* p = job.GetLocalizationPoint(i);
        p->grid_x = grid[i][0];
        p->grid_y = grid[i][1];
        p->grid_z = grid[i][2];
        // A site grid 2 times the projection, shifted, and 10 m lower.
        p->local_x = 5000 + 2 * (grid[i][0] - 500000);
        p->local_y = 8000 + 2 * (grid[i][1] - 4427000);
        p->local_z = grid[i][2] - 10;
        p->use_horizontal = p->use_vertical = 'Y';
    }
    job.UpdateLocalizationSummary();
    double horizontal = -1, vertical = -1;
    job.GetLocalizationResiduals(&horizontal, &vertical);
    EXPECT_NEAR(horizontal, 0.0, 1e-6);
    EXPECT_NEAR(vertical, 0.0, 1e-4);
    EXPECT_NEAR(job.GetLocalizationScale(), 2.0, 1e-9);
    EXPECT_EQ(job.GetLocalizationHorizontalCount(), 3);
    EXPECT_TRUE(job.HasLocalization());
    EXPECT_EQ(job.ApplyLocalization(), 0);

    SetHeapString(&job.f_name, "/x/site.loc", true);
    job.RemoveLocalizationPoint(5);
    EXPECT_EQ(job.GetLocalizationPointCount(), 3);
    for (int i = 0; i < 3; ++i)
        job.RemoveLocalizationPoint(0);
    EXPECT_EQ(job.f_name, nullptr);
    EXPECT_EQ(job.ApplyLocalization(), 0);
}

TEST_F(JobCoordinateSystemTest, TransformationTestReport)
{
    EXPECT_EQ(TransformationReportPath("/d/pts.txt"), "/d/pts_out.txt");
    EXPECT_EQ(TransformationReportPath("/d/a.b.txt"), "/d/a.b_out.txt");
    EXPECT_EQ(TransformationReportPath("/d.x/pts"), "/d.x/pts_out.txt");

    Job job;
    job.is_metric = 1;
    job.is_sp27 = 2;
    job.CurrentZone = 13;
    job.ApplyProjectionParameters();
    ASSERT_EQ(job.InitGeodetic(), 0);
    const std::string input = home_ + "/pts.txt";
    std::ofstream(input, std::ios::binary) << "40.0000 -105.0000 100.0 4427757.2187 500000.0000 100.0\n"
                                              "not a point\n"
                                              "40.0000 -105.0000 100.0 4427757.2227 500000.0040 100.003\n";
    std::string report;
    ASSERT_EQ(RunTransformationTestReport(job, input, &report), 0);
    EXPECT_EQ(report, home_ + "/pts_out.txt");
    std::ifstream in(report, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.rfind("*Output from " + input + "\r\n*", 0), 0u);
    EXPECT_NE(text.find("skipped line 2: not a point\r\n"), std::string::npos);
    const std::size_t output = text.find("Output 001 LLH:  39.99999999");
    ASSERT_NE(output, std::string::npos) << text;
    EXPECT_EQ(text.substr(output + 62, 35), "NEZ: 4427757.2187  500000.0000   10");
    EXPECT_NE(text.find("Failures: 003 \r\n"), std::string::npos);

    std::ofstream(input, std::ios::binary | std::ios::trunc);
    ASSERT_EQ(RunTransformationTestReport(job, input, &report), 0);
    std::ifstream empty(report, std::ios::binary);
    const std::string emptyText((std::istreambuf_iterator<char>(empty)), std::istreambuf_iterator<char>());
    EXPECT_NE(emptyText.find("\r\nParse Failed!\r\n"), std::string::npos);
    EXPECT_EQ(RunTransformationTestReport(job, home_ + "/missing.txt", &report), 1);
}

TEST(JobComputations, AnglesCombinedAndFormatted)
{
    EXPECT_NEAR(CombineAngles(M_PI / 2, 10.3, 0.3, false), 100.0, 1e-9);
    EXPECT_NEAR(CombineAngles(0.0, 0.0, 10.0, false), 350.0, 1e-9);
    EXPECT_NEAR(CombineAngles(M_PI, 0.0, 0.0, true), M_PI, 1e-12);
    char text[32];
    FormatAngleNumber(text, sizeof text, 12.5);
    EXPECT_STREQ(text, "12.3000");
    FormatAngleNumber(text, sizeof text, 12.5, true);
    EXPECT_STREQ(text, "12.30000");
}
