#include <core/instruments/DeviceManager.h>
#include <core/instruments/GPSDriverController.h>
#include <core/instruments/TSDriverController.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

TEST(DeviceManager, OwnsOneControllerOfEachKind)
{
    auto home = std::filesystem::temp_directory_path() / ("zyvant-devmgr-" + std::to_string(getpid()));
    std::filesystem::create_directories(home);
    setenv("ZYVANT_HOME", home.c_str(), 1);

    DeviceManager* manager = DeviceManager::GetInstance();
    EXPECT_FALSE(manager->HasGPSController());
    GPSDriverController* gps = GetGPSDriverController();
    EXPECT_EQ(GetDriverController(true), gps);
    EXPECT_EQ(GetGPSDriverController(), gps);
    EXPECT_EQ(GetTSDriverController(), GetDriverController(false));
    EXPECT_EQ(GetGPSDriver(), nullptr) << "no driver until one is selected";

    // The simulated receiver and robotic total station share the manager's
    // simulated position, which outlives the drivers.
    ControllerSettings s;
    s.instrument_type = MAKE_GNSS_SIMULATION;
    ASSERT_EQ(gps->Select(s), 0);
    ControllerSettings t;
    t.instrument_type = MAKE_RTS_SIMULATION;
    ASSERT_EQ(GetTSDriverController()->Select(t), 0);
    EXPECT_NE(GetGPSDriver(), nullptr);
    EXPECT_NE(GetTSDriver(), nullptr);
    gps->ReleaseDriver();
    ASSERT_EQ(gps->Select(s), 0);

    DeviceManager::Release();
    DeviceManager* again = DeviceManager::GetInstance();
    EXPECT_FALSE(again->HasGPSController());
    DeviceManager::Release();

    unsetenv("ZYVANT_HOME");
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
}
