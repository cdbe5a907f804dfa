#include <chrono>
#include <condition_variable>
#include <core/instruments/DeviceManager.h>
#include <core/instruments/DriverCommunicator.h>
#include <core/instruments/GPSDriverController.h>
#include <devcore/PositionMessage.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <unistd.h>

namespace
{
std::mutex g_mutex;
std::condition_variable g_arrived;
int g_positions = 0;

void CountPositions(void*, const SensorMessage* message, unsigned long)
{
    if (!IsGPSPositionMessage(message))
        return;
    std::lock_guard<std::mutex> lock(g_mutex);
    ++g_positions;
    g_arrived.notify_all();
}
} // namespace

TEST(DriverCommunicator, SimulatedReceiverStreamsPositionsThroughTheThread)
{
    auto home = std::filesystem::temp_directory_path() / ("zyvant-drvcomm-" + std::to_string(getpid()));
    std::filesystem::create_directories(home);
    setenv("ZYVANT_HOME", home.c_str(), 1);

    // No driver, no port: nothing starts.
    DriverCommunicator* communicator = GetGPSDriverCommunicator();
    EXPECT_EQ(communicator, GetDriverCommunicator(true));
    EXPECT_EQ(communicator->StartThread(1000), 20);
    EXPECT_FALSE(communicator->IsThreadRunning());

    GPSDriverController* gps = GetGPSDriverController();
    ControllerSettings settings;
    settings.instrument_type = MAKE_GNSS_SIMULATION;
    ASSERT_EQ(gps->Select(settings), 0);
    ASSERT_EQ(gps->GuaranteePortOpened(nullptr), 0);
    ASSERT_EQ(communicator->StartThread(1000), 0);
    EXPECT_TRUE(communicator->IsThreadRunning());
    EXPECT_EQ(communicator->StartThread(1000), 0) << "a running thread is left alone";

    {
        CommunicationsPauseGuard outer(communicator, true);
        EXPECT_TRUE(outer.IsPausing());
        CommunicationsPauseGuard inner(communicator, true);
        EXPECT_FALSE(inner.IsPausing()) << "nested guards pause once";
    }
    EXPECT_FALSE(communicator->IsCommunicationsPaused());

    ASSERT_EQ(communicator->StartStream(MSG_TYPE_POSITION, 100, CountPositions, 0, 0), 0);
    {
        std::unique_lock<std::mutex> lock(g_mutex);
        EXPECT_TRUE(g_arrived.wait_for(lock, std::chrono::seconds(10), [] { return g_positions >= 2; }));
    }
    EXPECT_EQ(communicator->StopPositionStream(), 0);
    EXPECT_FALSE(communicator->IsStreaming(MSG_TYPE_POSITION));
    EXPECT_EQ(communicator->StopThread(), 0);
    EXPECT_FALSE(communicator->IsThreadRunning());

    DeviceManager::Release();
    unsetenv("ZYVANT_HOME");
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
}
