#include <atomic>
#include <core/instruments/DriverCommunicator.h>
#include <core/instruments/GPSDriverController.h>
#include <core/instruments/TSDriverController.h>
#include <core/shell/ShellServices.h>
#include <cstring>
#include <devcore/SensorMessage.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace
{
class ScopedHome
{
public:
    ScopedHome()
    {
        static int counter = 0;
        path_ = std::filesystem::temp_directory_path() /
                ("zyvant-links-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
        std::filesystem::create_directories(path_);
        setenv("ZYVANT_HOME", path_.c_str(), 1);
    }
    ~ScopedHome()
    {
        unsetenv("ZYVANT_HOME");
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }

private:
    std::filesystem::path path_;
};

// Counts the instrument threads' posts; there is no window, so each post is
// dropped after the target was asked for.
std::atomic<int> g_target_asked{0};
HWND CountingTarget()
{
    ++g_target_asked;
    return nullptr;
}

class CountingPosts
{
public:
    CountingPosts()
    {
        g_target_asked = 0;
        ShellServiceHooks hooks;
        hooks.postTargetWindow = &CountingTarget;
        RegisterShellServices(hooks);
    }
    ~CountingPosts() { RegisterShellServices(ShellServiceHooks{}); }
};

} // namespace

TEST(LinkKeeper, StateOfTheLastAttempt)
{
    ScopedHome home;
    GPSDriverController gnss;
    DriverCommunication& keeper = gnss.GetCommunicator().GetDriverCommunication();
    EXPECT_TRUE(keeper.NeedsCheck()) << "a keeper starts with a reset pending";
    EXPECT_FALSE(keeper.HasCommunication()) << "no driver";
    HWND owner = nullptr;
    EXPECT_EQ(keeper.GuaranteeCommunication(owner, nullptr, false), 494);

    keeper.SetEstablished(523);
    EXPECT_FALSE(keeper.NeedsCheck());
    EXPECT_EQ(keeper.GetLastResult(), 523);
    EXPECT_NE(keeper.GetLastChangeTime(), 0u);
    keeper.SetFailed();
    EXPECT_TRUE(keeper.HasFailed());
    EXPECT_FALSE(keeper.NeedsGuarantee()) << "a failure waits for a reset";
    keeper.Reset();
    EXPECT_FALSE(keeper.HasFailed());
    EXPECT_TRUE(keeper.NeedsGuarantee());
}

TEST(LinkKeeper, SimulatedInstrumentsAreLinked)
{
    ScopedHome home;
    GPSDriverController gnss;
    ControllerSettings settings;
    settings.instrument_type = MAKE_GNSS_SIMULATION;
    ASSERT_EQ(gnss.Select(settings), 0);
    DriverCommunication& keeper = gnss.GetCommunicator().GetDriverCommunication();
    HWND owner = nullptr;
    EXPECT_EQ(keeper.GuaranteeCommunication(owner, nullptr, false), 0);
    EXPECT_TRUE(gnss.IsPortOpen());
    EXPECT_TRUE(keeper.HasCommunication());
    EXPECT_FALSE(keeper.NeedsCheck());
    EXPECT_EQ(gnss.GetStatus(), 2) << "linked, no reading yet";

    // An instrument whose driver makes no link of its own counts as linked.
    TSDriverController ts;
    ControllerSettings tsSettings;
    tsSettings.instrument_type = MAKE_TS_SIMULATION;
    ASSERT_EQ(ts.Select(tsSettings), 0);
    ASSERT_FALSE(ts.AcceptsCommand(CMD_ESTABLISH_LINK));
    EXPECT_EQ(ts.GetCommunicator().GetDriverCommunication().GuaranteeCommunication(owner, nullptr, false), 0);
    EXPECT_TRUE(ts.GetCommunicator().GetDriverCommunication().HasCommunication());
}

TEST(StatusTracker, DriverStatusTicksPostOnlyWhileAllowed)
{
    ScopedHome home;
    CountingPosts posts;
    GPSDriverController gnss;
    DriverCommunicator& communicator = gnss.GetCommunicator();
    communicator.m_post_driver_status = 0;
    DriverStatusCallback(static_cast<LibraryDriverThread*>(&communicator));
    EXPECT_EQ(g_target_asked.load(), 0);
    communicator.m_post_driver_status = 1;
    DriverStatusCallback(static_cast<LibraryDriverThread*>(&communicator));
    EXPECT_EQ(g_target_asked.load(), 1);
    DriverStatusCallback(nullptr); // logged, nothing posted
    EXPECT_EQ(g_target_asked.load(), 1);
}

TEST(StatusTracker, WatchdogsRunOncePerSecondAndCorrectionsStampTheirTime)
{
    ScopedHome home;
    GPSDriverController gnss;
    DriverStatusTracker& tracker = gnss.GetCommunicator().GetStatusTracker();
    GPSPositionMessage message;
    g_last_watchdog_run = 5000;
    tracker.RunWatchdogs(7000, &message, 1);
    EXPECT_EQ(g_last_watchdog_run.load(), 7000u);
    tracker.RunWatchdogs(7300, &message, 1);
    EXPECT_EQ(g_last_watchdog_run.load(), 7000u) << "300 ms later: not again";
    tracker.RunWatchdogs(7400, nullptr, 0);
    EXPECT_EQ(g_last_watchdog_run.load(), 7400u) << "a tick without a message runs them at once";

    EXPECT_TRUE(tracker.IsRTKWatchOn());
    tracker.StopRTKWatch();
    EXPECT_FALSE(tracker.IsRTKWatchOn());
    const uint32_t stopped = tracker.GetLastCorrectionTime();
    EXPECT_NE(stopped, 0u) << "the silence counts from the stop";
    tracker.StartRTKWatch();

    tracker.ResetRTCM3();
    EXPECT_EQ(tracker.GetLastCorrectionTime(), 0u);
    const unsigned char bytes[] = {0xD3, 0x00, 0x00};
    tracker.RTKCorrectionReceivedCallback(0, bytes, sizeof(bytes));
    EXPECT_EQ(tracker.GetLastCorrectionTime(), 0u) << "status 0 is a broken flow";
    tracker.RTKCorrectionReceivedCallback(3, bytes, sizeof(bytes));
    EXPECT_NE(tracker.GetLastCorrectionTime(), 0u);
}

TEST(LinkKeeper, SimulatedReceiverStreamsReadings)
{
    ScopedHome home;
    GPSDriverController gnss;
    ControllerSettings settings;
    settings.instrument_type = MAKE_GNSS_SIMULATION;
    ASSERT_EQ(gnss.Select(settings), 0);
    EXPECT_EQ(gnss.GetGPSOptionsReference(0, nullptr).m_pos_rates & ~0x7, 0) << "1, 2 and 5 Hz only";

    // Without a stream the driver is asked directly.
    long age = 0;
    SensorMessage* message = nullptr;
    ASSERT_EQ(gnss.GetGPSReading(0, age, message, nullptr), 0);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->GetMessageType(), MSG_TYPE_POSITION);
    message->Release();

    HWND owner = nullptr;
    ASSERT_EQ(gnss.GetCommunicator().GetDriverCommunication().GuaranteeCommunication(owner, nullptr, false),
              0);
    ASSERT_EQ(gnss.StartPositionStream(), 0);
    ASSERT_EQ(gnss.GetGPSReading(1, age, message, nullptr), 0);
    ASSERT_NE(message, nullptr);
    message->Release();
    EXPECT_EQ(gnss.StartPositionStream(), 0) << "a running stream is kept";
    gnss.GetCommunicator().StopPositionStream();
    gnss.ReleaseDriver();
    EXPECT_EQ(gnss.GetStatus(), 0);
}
