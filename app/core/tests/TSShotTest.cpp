#include "TestHome.h"

#include <cmath>
#include <core/data/Data.h>
#include <core/instruments/DeviceManager.h>
#include <core/instruments/SimulatedEntry.h>
#include <core/instruments/TSDriverController.h>
#include <core/job/Job.h>
#include <core/util/Conversions.h>
#include <gtest/gtest.h>
#include <memory>
#include <platform/PseudoTerminalPairs.h>
#include <platform/SerialPort.h>
#include <string>
#include <thread>

namespace
{
int s_asked = 0;

ErrorID Measurement(double& horizontal, double& vertical, double& distance)
{
    // Two readings either side of north: their mean must not point south.
    horizontal = (s_asked++ % 2 == 0 ? 359.999 : 0.001) * M_PI / 180.0;
    vertical = 0.0;
    distance = 50.0;
    return 0;
}

ErrorID Cancelled(double&, double&, double&)
{
    return SIMULATED_ENTRY_CANCELLED;
}
} // namespace

TEST(TSShot, SimulatedShotsAreAveragedIntoTheStoragePoint)
{
    TestHome home("data");
    auto job = std::make_unique<Job>();
    job->is_metric = 1;
    job->insthgt = 1.5;
    job->m_setup_mode = 1;
    job->tol_hobs = 0.01; // degrees
    job->tol_vobs = 0.01;
    job->tol_mm = 10;
    Job* current = job.get();
    Data hub(&current);
    hub.TSBlock().occupiedX = 100.0;
    hub.TSBlock().occupiedY = 200.0;
    hub.TSBlock().occupiedZ = 10.0;

    // No instrument selected: nothing to read.
    EXPECT_EQ(hub.TakeTSReading(2, 1, 1, 0), 270);
    EXPECT_EQ(DeviceManager::Instance().GetTSController()->GetLastResult(), 0);

    ControllerSettings settings;
    settings.instrument_type = MAKE_TS_SIMULATION;
    settings.mode = ROLE_TOTAL_STATION;
    TSDriverController* ts = DeviceManager::Instance().GetTSController();
    ASSERT_EQ(ts->Select(settings), 0);
    SetSimulatedEntryPrompts(&Measurement, nullptr);

    s_asked = 0;
    ASSERT_EQ(hub.TakeTSReading(2, 2, 1, 0), 0);
    EXPECT_EQ(s_asked, 2);
    EXPECT_EQ(ts->GetLastResult(), 1);
    EXPECT_NEAR(DMSToDecimalDegrees(hub.TSBlock().horizontalAngle), 0.0, 1e-6);
    EXPECT_NEAR(hub.TSBlock().zenithAngle, 90.0, 1e-6);
    EXPECT_NEAR(hub.TSBlock().slopeDistance, 50.0, 1e-9);
    const Point stored = hub.GetForTSPointStorage_xyz();
    EXPECT_NEAR(stored.x, 100.0, 1e-4);
    EXPECT_NEAR(stored.y, 250.0, 1e-6);
    EXPECT_NEAR(stored.z, 11.5, 1e-6);

    // The job's number of readings, clamped to the nine a set can hold.
    job->num_rdgs = 12;
    job->tol_hobs = job->tol_vobs = 1.0;
    s_asked = 0;
    SetSimulatedEntryPrompts(&Measurement, nullptr);
    ASSERT_EQ(hub.TakeTSReadingSet(), 0);
    EXPECT_EQ(s_asked, 9);

    // A cancelled reading cancels the shot.
    SetSimulatedEntryPrompts(&Cancelled, nullptr);
    EXPECT_EQ(hub.TakeTSReading(2, 1, 1, 0), 234);
    EXPECT_EQ(ts->GetLastResult(), -2);

    SetSimulatedEntryPrompts(nullptr, nullptr);
    DeviceManager::Release();
}

TEST(TSShot, CircleIsSetOnlyByACommandTheInstrumentTakes)
{
    TestHome home("data");
    auto job = std::make_unique<Job>();
    Job* current = job.get();
    Data hub(&current);
    // No instrument: the circle cannot be set.
    EXPECT_FALSE(hub.zeroHz(nullptr, 0.0, false, false));

    // The manual simulation takes no circle command: nothing was set, and
    // saying so keeps a station from being set up on a circle never zeroed.
    ControllerSettings settings;
    settings.instrument_type = MAKE_TS_SIMULATION;
    settings.mode = ROLE_TOTAL_STATION;
    TSDriverController* ts = DeviceManager::Instance().GetTSController();
    ASSERT_EQ(ts->Select(settings), 0);
    ASSERT_FALSE(ts->AcceptsCommand(CMD_SET_HA));
    ASSERT_FALSE(ts->AcceptsCommand(CMD_ZERO_HA));
    EXPECT_FALSE(hub.zeroHz(nullptr, 45.3, false, false));
    DeviceManager::Release();
}

TEST(TSShot, TrackingTextsAndReadingsBetweenShots)
{
    TestHome home("data");
    const struct
    {
        int status;
        bool reflectorless;
        unsigned line;
    } rows[] = {{0, false, 5211},
                {1, false, 1719},
                {1, true, 12416},
                {5, false, 1718},
                {6, false, 0},
                {9, false, 4008},
                {TRKSTAT_CONNLOST, false, 12852}};
    for (const auto& r : rows)
    {
        String text;
        EXPECT_EQ(GetTrackStatusText(r.status, text, r.reflectorless, false), r.line) << r.status;
    }
    String text;
    GetTrackStatusText(TRKSTAT_CONNLOST, text, false, false);
    EXPECT_STREQ(text.c_str(), L"Focus30 Conn Lost");

    auto job = std::make_unique<Job>();
    Job* current = job.get();
    Data hub(&current);
    // Without a running driver thread there is nothing to read.
    EXPECT_EQ(hub.ReadTSForThread(), 41);
    // A lost link is not tracked.
    hub.TSBlock().trackingStatus = TRKSTAT_CONNLOST;
    EXPECT_EQ(hub.StartTSTracking(nullptr), 273);
    DeviceManager::Release();
}

TEST(TSShot, RemoteUnitIsWokenWithOneFrameWhenItAnswers)
{
    if (!PseudoTerminalPairsAvailable())
        GTEST_SKIP() << "no pseudo-terminals";
    TestHome home("data");
    ASSERT_TRUE(CreatePseudoTerminalPair("COM63", "COM64"));
    SerialPort link, unit;
    ASSERT_TRUE(link.Open("COM63"));
    ASSERT_TRUE(unit.Open("COM64"));
    std::string heard;
    std::thread remote(
        [&]
        {
            SerialTimeouts timeouts;
            timeouts.readTotalTimeoutConstant = 3000;
            unit.SetTimeouts(timeouts);
            char frame[6];
            std::size_t received = 0;
            while (heard.size() < sizeof frame && unit.Read(frame, sizeof frame - heard.size(), &received) &&
                   received > 0)
                heard.append(frame, received);
            unit.Write("\x06", 1);
        });
    auto job = std::make_unique<Job>();
    Job* current = job.get();
    Data hub(&current);
    EXPECT_EQ(hub.SendRemoteUnitCommand(link, true, nullptr), 0);
    remote.join();
    EXPECT_EQ(heard, std::string("\x02Yg63\x03"));

    // Nothing more was sent once the unit answered.
    SerialTimeouts timeouts;
    timeouts.readTotalTimeoutConstant = 200;
    unit.SetTimeouts(timeouts);
    char extra[8];
    std::size_t received = 0;
    unit.Read(extra, sizeof extra, &received);
    EXPECT_EQ(received, 0u);

    link.Close();
    unit.Close();
    DeletePseudoTerminalPair("COM63");
    DeviceManager::Release();
}

TEST(TSShot, StationSetupIsSavedEvenForAnInstrumentThatTakesNone)
{
    TestHome home("data");
    auto job = std::make_unique<Job>();
    job->is_metric = 1;
    ControllerSettings settings;
    settings.instrument_type = MAKE_TS_SIMULATION;
    settings.mode = ROLE_TOTAL_STATION;
    TSDriverController* ts = DeviceManager::Instance().GetTSController();
    ASSERT_EQ(ts->Select(settings), 0);
    ASSERT_FALSE(ts->AcceptsCommand(CMD_SEND_STATION_SETUP_LLH));
    EXPECT_EQ(SendStationSetup(*ts, *job, 1000.0, 2000.0, 50.0, nullptr), 1);
    DeviceManager::Release();
}
