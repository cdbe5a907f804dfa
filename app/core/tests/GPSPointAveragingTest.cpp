#include <cmath>
#include <core/data/Data.h>
#include <core/data/GPSPointAverager.h>
#include <core/instruments/DeviceManager.h>
#include <core/instruments/GPSDriverController.h>
#include <core/job/Job.h>
#include <core/raw/RawRecordBuffer.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <platform/Folders.h>
#include <string>
#include <unistd.h>

namespace
{
struct Reading
{
    double north, east, elevation;
    double hrms = 0.01, vrms = 0.02;
    double hdop = 0.8, vdop = 1.2;
    int status = 4;
};

// Puts a converted reading into the hub as the GNSS road leaves it.
void Keep(Data& hub, const Reading& r)
{
    GPSRawPoint raw;
    Initialize(raw.m_reading);
    raw.m_quality = POSITION_QUALITY_MEDIUM;
    raw.m_reading.m_latitude = (40.0 + r.north * 1e-5) * M_PI / 180;
    raw.m_reading.m_longitude = (-105.0 + r.east * 1e-5) * M_PI / 180;
    raw.m_reading.m_phase_center_elevation = r.elevation + 2.0;
    raw.m_reading.m_ground_elevation = r.elevation;
    raw.m_reading.m_horizontal_precision = r.hrms;
    raw.m_reading.m_vertical_precision = r.vrms;
    raw.m_reading.m_hdop = r.hdop;
    raw.m_reading.m_vdop = r.vdop;
    raw.m_reading.m_sats_used = 9;
    raw.m_reading.m_solution_type = static_cast<GPSSolutionType>(r.status);
    raw.m_reading.m_error_type = GPS_ERROR_RMS;
    hub.SetRawGPSMessage(GPSPositionMessage(raw, String(""), false));
    hub.SetForGPSPointStorage_xyz(r.north, r.east, r.elevation);
}

const AveragingTolerances kTolerances{0.03, 0.06, 3.5};
} // namespace

TEST(GPSPointAveraging, ClassifiesEachReadingByTheFirstFailingTest)
{
    auto job = std::make_unique<Job>();
    job->is_metric = 1;
    job->m_min_solution_type = 4;
    Job* current = job.get();
    Data hub(&current);
    GPSPointAverager averager(10, 0);

    struct Case
    {
        Reading reading;
        bool rawOnly, noPrecisionReceiver;
        int expected;
    };
    const Case cases[] = {
        {{100, 200, 10}, false, false, AVERAGING_ACCEPTED},
        {{100, 200, 10, 0.05}, false, false, AVERAGING_PRECISION},
        {{100, 200, 10, 0.01, 0.07}, false, false, AVERAGING_PRECISION},
        {{100, 200, 10, 0.0}, false, false, AVERAGING_PRECISION_MISSING},
        {{100, 200, 10, 0.0}, false, true, AVERAGING_ACCEPTED},
        {{100, 200, 10, 0.01, 0.02, 0.8, 1.2, 3}, false, false, AVERAGING_SOLUTION_NOT_FIXED},
        {{100, 200, 10, 0.01, 0.02, 3.0, 2.0}, false, false, AVERAGING_PDOP},
        {{100, 200, 10, 0.5, 0.5, 0.8, 1.2, 3},
         true,
         false,
         AVERAGING_ACCEPTED}, // raw logging tests PDOP only
    };
    for (const Case& c : cases)
    {
        Keep(hub, c.reading);
        bool spread = true;
        EXPECT_EQ(averager.Classify(hub, kTolerances, c.rawOnly, c.noPrecisionReceiver, spread), c.expected)
            << c.reading.hrms << " " << c.reading.status;
        EXPECT_FALSE(spread);
    }

    // A geodetic average takes every reading.
    GPSPointAverager geodetic(10, 2);
    Keep(hub, {100, 200, 10, 0.5, 0.5, 9.0, 9.0, 1});
    bool spread = false;
    EXPECT_EQ(geodetic.Classify(hub, kTolerances, false, false, spread), AVERAGING_ACCEPTED);
}

TEST(GPSPointAveraging, AverageBecomesTheStoragePointAndASpreadIsReported)
{
    auto job = std::make_unique<Job>();
    job->is_metric = 1;
    Job* current = job.get();
    Data hub(&current);
    GPSPointAverager averager(10, 0);

    const Reading readings[] = {{100.00, 200.00, 10.00}, {100.02, 200.01, 10.03}, {100.01, 199.99, 9.99}};
    for (const Reading& r : readings)
    {
        Keep(hub, r);
        EXPECT_FALSE(averager.RepeatsLast(hub));
        averager.Accept(hub);
        EXPECT_TRUE(averager.RepeatsLast(hub));
    }
    EXPECT_EQ(averager.ValidCount(), 3);
    EXPECT_EQ(averager.fixed, 3);
    EXPECT_NEAR(averager.hrms.Mean(), 0.01, 1e-12);

    // Population deviations of the three: north 0.008165, east 0.008165,
    // elevation 0.016997.
    EXPECT_NEAR(averager.HorizontalSpread(), std::hypot(0.0081650, 0.0081650), 1e-6);
    EXPECT_NEAR(averager.VerticalSpread(), 0.0169967, 1e-6);

    hub.ClearGPSPositionData();
    averager.Finish(hub);
    EXPECT_TRUE(hub.IsGPSPointSet());
    EXPECT_NEAR(hub.GetCurrentPoint().x, 100.01, 1e-9);
    EXPECT_NEAR(hub.GetCurrentPoint().y, 200.0, 1e-9);
    EXPECT_NEAR(hub.GetCurrentPoint().z, 10.006666666666666, 1e-9);
    EXPECT_NEAR(hub.GetLatitudeDegrees(), 40.0 + 100.01e-5, 1e-10);
    // The raw position keeps the antenna two metres above the ground.
    EXPECT_NEAR(hub.PositionBlock().m_phase_center_elevation - hub.PositionBlock().m_ground_elevation, 2.0,
                1e-9);

    // Readings that spread beyond the tolerances: the next one is refused and
    // the spread reported.
    Keep(hub, {100.2, 200.0, 10.0});
    averager.Accept(hub);
    bool spread = false;
    EXPECT_EQ(averager.Classify(hub, kTolerances, false, false, spread), AVERAGING_PRECISION);
    EXPECT_TRUE(spread);
    averager.Reset();
    EXPECT_EQ(averager.ValidCount(), 0);
    EXPECT_EQ(averager.HorizontalSpread(), 0.0);

    // A geodetic average leaves the storage point alone.
    GPSPointAverager geodetic(4, 2);
    Keep(hub, {1, 2, 3});
    geodetic.Accept(hub);
    hub.ClearGPSPositionData();
    geodetic.Finish(hub);
    EXPECT_FALSE(hub.IsGPSPointSet());
    EXPECT_NEAR(hub.GetLatitudeDegrees(), 40.0 + 1e-5, 1e-10);
}

TEST(GPSPointAveraging, SimulatedReceiverReadingsAreAveragedThroughTheHub)
{
    auto home = std::filesystem::temp_directory_path() / ("zyvant-averaging-" + std::to_string(getpid()));
    std::filesystem::create_directories(home);
    setenv("ZYVANT_HOME", home.c_str(), 1);

    auto job = std::make_unique<Job>();
    job->is_metric = 1;
    job->is_sp27 = 2;
    job->CurrentZone = 17;
    job->ApplyProjectionParameters();
    ASSERT_EQ(job->InitGeodetic(), 0);
    Job* current = job.get();
    Data hub(&current);

    // Nothing to read from: the averaging ends at once instead of waiting.
    EXPECT_EQ(hub.TakeAveragedGPSReading(nullptr, 3, false, false, false), -2);

    ControllerSettings settings;
    settings.instrument_type = MAKE_GNSS_SIMULATION;
    ASSERT_EQ(GetGPSDriverController()->Select(settings), 0);
    RawRecordBuffer().clear();
    ASSERT_EQ(hub.TakeAveragedGPSReading(nullptr, 2, false, false, true), 1);
    EXPECT_TRUE(hub.IsGPSPointSet());
    const std::vector<int>& attempts = hub.GetAveragingAttempts();
    ASSERT_EQ(attempts.size(), 2u);
    EXPECT_EQ(attempts[0], AVERAGING_ACCEPTED);

    // The average lies where the job puts the averaged position.
    double north = 0, east = 0, elevation = 0;
    ASSERT_EQ(job->lat_to_sp(hub.GetLatitudeDegrees(), hub.GetLongitudeDegrees(),
                             hub.PositionBlock().m_phase_center_elevation, &north, &east, &elevation),
              1);
    EXPECT_NEAR(hub.GetCurrentPoint().x, north, 0.05);
    EXPECT_NEAR(hub.GetCurrentPoint().y, east, 0.05);

    // The notes name the point as text: an id with a conversion in it stays.
    const std::string notes = hub.AveragingNotesFor("P%d");
    EXPECT_EQ(notes.rfind("\n--GT,PNP%d,SW", 0), 0u) << notes;
    EXPECT_NE(notes.find("\n--Valid Readings: 2 of 2"), std::string::npos) << notes;
    EXPECT_NE(RawRecordBuffer().find("\n--Valid Readings: 2 of 2"), std::string::npos);
    RawRecordBuffer().clear();

    // The summary and the per-reading log in the program's data folder.
    const auto root = std::filesystem::path(Folders::DataRoot());
    std::ifstream summary(root / "gpsavgtmp.txt");
    std::string line;
    ASSERT_TRUE(std::getline(summary, line));
    EXPECT_TRUE(line.empty());
    ASSERT_TRUE(std::getline(summary, line));
    EXPECT_EQ(line.rfind("--Nor Min: ", 0), 0u) << line;
    std::ifstream log(root / "GPSPointsAvg.avr");
    std::vector<std::string> lines;
    while (std::getline(log, line))
        lines.push_back(line);
    ASSERT_GE(lines.size(), 3u + 14u);
    EXPECT_EQ(lines[0], "GNSS,Read#,East,North,Elv,Lat,Lon,Height,HRMS,VRMS,SATS,PDOP,HDOP,VDOP");
    EXPECT_EQ(lines[1].rfind("GNSS,1,", 0), 0u);
    EXPECT_EQ(lines[2].rfind("GNSS,2,", 0), 0u);
    EXPECT_EQ(lines[3], "RES,Value,Avg,Min,Max,SDev");

    // One reading alone writes no files but still notes its reading.
    std::filesystem::remove(root / "gpsavgtmp.txt");
    ASSERT_EQ(hub.AverageGPSPoints(nullptr, 1, 1, 0, false, false, false, true, false, false), 1);
    EXPECT_FALSE(std::filesystem::exists(root / "gpsavgtmp.txt"));
    EXPECT_NE(hub.AveragingNotesFor("1").find("\n--Valid Readings: 1 of 1"), std::string::npos);

    DeviceManager::Release();
    unsetenv("ZYVANT_HOME");
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
}
