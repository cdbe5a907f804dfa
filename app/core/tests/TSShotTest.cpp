#include <cmath>
#include <core/data/Data.h>
#include <core/instruments/DeviceManager.h>
#include <core/instruments/SimulatedEntry.h>
#include <core/instruments/TSDriverController.h>
#include <core/job/Job.h>
#include <core/util/Conversions.h>
#include <gtest/gtest.h>
#include <memory>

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

    // A cancelled reading cancels the shot.
    SetSimulatedEntryPrompts(&Cancelled, nullptr);
    EXPECT_EQ(hub.TakeTSReading(2, 1, 1, 0), 234);
    EXPECT_EQ(ts->GetLastResult(), -2);

    SetSimulatedEntryPrompts(nullptr, nullptr);
    DeviceManager::Release();
}

TEST(TSShot, CircleIsSetOnlyByACommandTheInstrumentTakes)
{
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
