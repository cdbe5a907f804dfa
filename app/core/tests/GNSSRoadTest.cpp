#include "TestHome.h"

#include <cmath>
#include <core/data/Data.h>
#include <core/data/LocalCoordinates.h>
#include <core/instruments/DeviceManager.h>
#include <core/instruments/GPSDriverController.h>
#include <core/instruments/InstrumentSelection.h>
#include <core/job/Job.h>
#include <core/points/CrdFile.h>
#include <core/raw/RawRecordBuffer.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

namespace
{
std::unique_ptr<Job> UtmJob(int zone)
{
    auto job = std::make_unique<Job>();
    job->is_metric = 1;
    job->is_sp27 = 2;
    job->CurrentZone = zone;
    job->ApplyProjectionParameters();
    EXPECT_EQ(job->InitGeodetic(), 0);
    return job;
}

GPSPositionMessage Message(double latitude, double longitude, double antenna)
{
    GPSRawPoint raw;
    Initialize(raw.m_reading);
    raw.m_quality = POSITION_QUALITY_MEDIUM;
    raw.m_reading.m_latitude = latitude;
    raw.m_reading.m_longitude = longitude;
    raw.m_reading.m_phase_center_elevation = antenna;
    raw.m_reading.m_ground_elevation = antenna - 2.0;
    return GPSPositionMessage(raw, String("rover"), false);
}
} // namespace

TEST(GNSSRoad, GeodeticFormConvertsAndRefusesReadingOnlySteps)
{
    auto job = UtmJob(13);
    double n = 0, e = 0, z = 0;
    ASSERT_TRUE(CalcLocalCoordinates(40.0, -105.0, 100.0, *job, kAllTransformationSteps & ~0x900u, &n, &e, &z,
                                     nullptr));
    EXPECT_NEAR(e, 500000.0, 1e-3);
    EXPECT_NEAR(n, 4427757.2187, 1e-3);
    EXPECT_FALSE(
        CalcLocalCoordinates(40.0, -105.0, 100.0, *job, kAllTransformationSteps, &n, &e, &z, nullptr));
}

TEST(GNSSRoad, ConvertedReadingBecomesTheStoragePointAndAFailedOneDoesNot)
{
    auto job = UtmJob(13);
    Job* current = job.get();
    Data hub(&current);
    hub.SetGNSSHeights(2.0, 0.0);
    hub.SetRawGPSMessage(Message(40.0 * M_PI / 180, -105.0 * M_PI / 180, 102.0));
    ASSERT_EQ(hub.lat_to_local(1, false), 1);
    EXPECT_TRUE(hub.IsGPSPointSet());
    EXPECT_NEAR(hub.GetCurrentPoint().x, 4427757.2187, 1e-3); // northing
    EXPECT_NEAR(hub.GetCurrentPoint().y, 500000.0, 1e-3);     // easting
    EXPECT_NEAR(hub.GetCurrentPoint().z, 100.0, 1e-6);        // the rod height removed

    // A position the coordinate system cannot take must not leave a point
    // behind that looks converted.
    hub.ClearGPSPositionData();
    hub.SetRawGPSMessage(Message(2.0, -105.0 * M_PI / 180, 102.0));
    EXPECT_EQ(hub.lat_to_local(1, false), 0);
    EXPECT_FALSE(hub.IsGPSPointSet());

    Job* none = nullptr;
    Data noJob(&none);
    EXPECT_EQ(noJob.lat_to_local(1, true), 0);
}

TEST(GNSSRoad, SimulatedReceiverReadingReachesTheHubInGridCoordinates)
{
    auto home = std::filesystem::temp_directory_path() / ("zyvant-gnssroad-" + std::to_string(getpid()));
    std::filesystem::create_directories(home);
    setenv("ZYVANT_HOME", home.c_str(), 1);

    // Without a driver the controller cannot communicate.
    ClearPendingRawNote();
    auto job = UtmJob(17);
    job->SetCoordinateFilePath((home / "J.crd").c_str());
    job->SetJobName("J");
    ASSERT_EQ(job->GetCrdFile().Open(1, 1, 1), 0);
    Job* current = job.get();
    Data hub(&current);
    EXPECT_EQ(hub.TakeGPSReading(1, 0), -1);

    ControllerSettings settings;
    settings.instrument_type = MAKE_GNSS_SIMULATION;
    GPSDriverController* gps = GetGPSDriverController();
    ASSERT_EQ(gps->Select(settings), 0);
    ASSERT_EQ(hub.TakeGPSReading(1, 0), 1);
    EXPECT_EQ(gps->GetLastResult(), 1);
    EXPECT_EQ(hub.HasPosition(), 1.0);
    EXPECT_TRUE(hub.IsGPSPointSet());
    EXPECT_FALSE(hub.IsGPSBusy());

    // The storage point is the job's own grid position of the kept reading.
    double north = 0, east = 0, elevation = 0;
    ASSERT_EQ(job->lat_to_sp(hub.GetLatitudeDegrees(), hub.GetLongitudeDegrees(),
                             hub.PositionBlock().m_phase_center_elevation, &north, &east, &elevation),
              1);
    EXPECT_NEAR(hub.GetCurrentPoint().x, north, 1e-3);
    EXPECT_NEAR(hub.GetCurrentPoint().y, east, 1e-3);

    // Stored with its raw record; the next point id moves on.
    ASSERT_EQ(hub.StoreGPSPoint("10", "gnss"), 1);
    DrawListNode* stored = CrdFile::FindListedPoint(job->GetCrdFile().GetPointList(), "10", nullptr, false);
    ASSERT_NE(stored, nullptr);
    EXPECT_NEAR(stored->east, east, 1e-3);
    std::ifstream raw(home / "J.rw5", std::ios::binary);
    std::stringstream text;
    text << raw.rdbuf();
    EXPECT_NE(text.str().find("\nGPS,PN10,LA38.6"), std::string::npos) << text.str();
    EXPECT_STREQ(job->GetCrdFile().GetNextName().GetNameChars(), "11");

    // A raw file that cannot be written fails the store: no point, and the
    // next id stays.
    raw.close();
    std::filesystem::remove(home / "J.rw5");
    std::filesystem::create_directory(home / "J.rw5");
    EXPECT_EQ(hub.StoreGPSPoint("11", "gnss"), -11);
    EXPECT_EQ(CrdFile::FindListedPoint(job->GetCrdFile().GetPointList(), "11", nullptr, false), nullptr);
    EXPECT_STREQ(job->GetCrdFile().GetNextName().GetNameChars(), "11");
    RawRecordBuffer().clear();
    ClearPendingRawNote();

    DeviceManager::Release();
    unsetenv("ZYVANT_HOME");
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
}

TEST(GNSSRoad, StoreResultsAreNeverTurnedIntoSuccess)
{
    const int cases[][2] = {{1, 1}, {-55, -55}, {0, -11}, {2, -11}, {-2, -11}, {-11, -11}};
    for (const auto& c : cases)
        EXPECT_EQ(NormalizeStoreResult(c[0]), c[1]) << c[0];

    Job* none = nullptr;
    Data hub(&none);
    EXPECT_EQ(hub.StoreGPSPoint("1", "x"), -11) << "no job";
}

TEST(GNSSRoad, SatellitesOfTheSimulatedReceiverFillTheTable)
{
    TestHome home("data");
    Job* none = nullptr;
    Data hub(&none);
    EXPECT_FALSE(hub.ReadSatellites(2)) << "no receiver";

    ControllerSettings settings;
    settings.instrument_type = MAKE_GNSS_SIMULATION;
    ASSERT_EQ(GetGPSDriverController()->Select(settings), 0);
    ASSERT_TRUE(hub.ReadSatellites(2));
    ASSERT_GT(hub.GetSatelliteRowCount(), 0);
    ASSERT_LE(hub.GetSatelliteRowCount(), SATELLITE_ROWS);
    for (int i = 0; i < hub.GetSatelliteRowCount(); ++i)
    {
        const int32_t* row = hub.GetSatelliteRow(i);
        EXPECT_GT(row[SATELLITE_PRN], 0);
        EXPECT_GE(row[SATELLITE_ELEVATION], 0);
        EXPECT_LE(row[SATELLITE_ELEVATION], 90);
        EXPECT_GE(row[SATELLITE_AZIMUTH], 0);
        EXPECT_LT(row[SATELLITE_AZIMUTH], 360);
    }
    EXPECT_EQ(hub.GetSatelliteRow(hub.GetSatelliteRowCount()), nullptr);
    DeviceManager::Release();
}

TEST(GNSSRoad, BasePositionIsAskedOnlyWhileUnknown)
{
    TestHome home("data");
    auto job = UtmJob(13);
    Job* current = job.get();
    Data hub(&current);
    // No receiver to ask: not known, and said so.
    EXPECT_EQ(hub.GetBasePositionFromRover(), 251);
    EXPECT_EQ(GetGPSDriverController()->GetLastResult(), 251);

    // The simulated receiver reports the simulated base, in degrees.
    ControllerSettings settings;
    settings.instrument_type = MAKE_GNSS_SIMULATION;
    ASSERT_EQ(GetGPSDriverController()->Select(settings), 0);
    double latitude = 0, longitude = 0;
    TypedElevation height{0.0, static_cast<ElevationType>(0)};
    char id[33] = {};
    ASSERT_EQ(hub.get_base_position(latitude, longitude, height, nullptr, nullptr, id, nullptr, nullptr), 1);
    EXPECT_GT(std::fabs(latitude), 1.0) << "degrees, not radians";
    EXPECT_LE(std::fabs(latitude), 90.0);
    EXPECT_LE(std::fabs(longitude), 180.0);
    EXPECT_EQ(hub.GetBasePositionFromRover(), 1);

    // A height at the antenna phase centre stays one.
    const TypedElevation apc{123.456, static_cast<ElevationType>(0x40001)};
    EXPECT_NEAR(hub.ConvertTypedElevation(apc, 0.0, 0x40001), 123.456, 1e-9);
    DeviceManager::Release();
}

TEST(GNSSRoad, SingleConversionsReportARefusedPosition)
{
    auto job = UtmJob(13);
    Job* current = job.get();
    Data hub(&current);
    double n = 0, e = 0, z = 0;
    ASSERT_EQ(hub.GeodeticToLocal(40.0, -105.0, 100.0, 1, n, e, z), 1);
    EXPECT_NEAR(e, 500000.0, 1e-3);
    EXPECT_NEAR(n, 4427757.2187, 1e-3);
    // In international feet.
    double nf = 0, ef = 0, zf = 0;
    ASSERT_EQ(hub.GeodeticToLocal(40.0, -105.0, 100.0, 2, nf, ef, zf), 1);
    EXPECT_NEAR(ef, 500000.0 / 0.3048, 1e-2);
    // A latitude no projection takes is refused, not stored as a point.
    n = e = z = -1.0;
    EXPECT_EQ(hub.GeodeticToLocal(120.0, -105.0, 100.0, 1, n, e, z), 0);
    EXPECT_EQ(n, -1.0);

    Job* none = nullptr;
    Data noJob(&none);
    EXPECT_EQ(noJob.GeodeticToLocal(40.0, -105.0, 100.0, 1, n, e, z), 0);
}

TEST(GNSSRoad, PositionsOutsideTheJobsStatePlaneZoneAreRefused)
{
    auto job = std::make_unique<Job>();
    Job* current = job.get();
    Data hub(&current);
    const int selection = InstrumentSelection::Current().mode;
    InstrumentSelection::Current().mode = InstrumentSelection::MODE_ROVER;

    job->is_sp27 = 0;
    job->zone83 = 0; // Alabama East
    ASSERT_NE(StatePlane83ZoneName(0), nullptr);
    EXPECT_EQ(std::atoi(StatePlane83ZoneName(0)), 101);
    // The EPSG area of use takes the part south of 31.25 N that a hand-made
    // box would leave out.
    EXPECT_EQ(hub.CheckPositionInZone(31.1, -86.0), 1);
    EXPECT_FALSE(hub.IsZoneCheckDue());
    EXPECT_EQ(hub.CheckPositionInZone(40.0, -105.0), 0);

    // NAD 27 indexes count no Alaska zones: index 2 is Arizona East.
    job->is_sp27 = 1;
    job->zone27 = 2;
    EXPECT_EQ(hub.CheckPositionInZone(34.0, -110.5), 1);
    EXPECT_EQ(hub.CheckPositionInZone(34.0, -115.0), 0);
    job->zone27 = 120; // beyond the table: nothing to check
    EXPECT_EQ(hub.CheckPositionInZone(0.0, 0.0), 1);
    job->is_sp27 = 2; // UTM: no state plane zone
    EXPECT_EQ(hub.CheckPositionInZone(0.0, 0.0), 1);

    // The simulation is never refused.
    job->is_sp27 = 0;
    InstrumentSelection::Current().mode = InstrumentSelection::MODE_GNSS_SIMULATION;
    EXPECT_EQ(hub.CheckPositionInZone(0.0, 0.0), 1);
    InstrumentSelection::Current().mode = selection;
}

TEST(GNSSRoad, SimulationKeysReachOnlyASimulatedInstrument)
{
    TestHome home("data");
    Job* none = nullptr;
    Data hub(&none);
    const int selection = InstrumentSelection::Current().mode;
    InstrumentSelection::Current().mode = InstrumentSelection::MODE_ROVER;
    EXPECT_EQ(hub.ActionSimulation(SIMULATION_COMMAND_LEFT, nullptr), 0);
    ControllerSettings settings;
    settings.instrument_type = MAKE_GNSS_SIMULATION;
    ASSERT_EQ(GetGPSDriverController()->Select(settings), 0);
    if (GetGPSDriverController()->AcceptsCommand(CMD_SIMULATION_TURN_LEFT))
        EXPECT_EQ(hub.ActionSimulation(SIMULATION_COMMAND_LEFT, nullptr), 1);
    InstrumentSelection::Current().mode = selection;
    DeviceManager::Release();
}
