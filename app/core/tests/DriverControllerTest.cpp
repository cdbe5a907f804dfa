#include <core/instruments/GPSDriverController.h>
#include <core/instruments/TSDriverController.h>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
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
                ("zyvant-controller-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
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

std::string WithChecksum(const std::string& body)
{
    unsigned x = 0;
    for (char c : body)
        x ^= static_cast<unsigned char>(c);
    char digits[8];
    std::snprintf(digits, sizeof(digits), "%03u", x);
    return body + digits;
}
} // namespace

TEST(DriverController, SimulationsAreSelectedAndHoldTheirSettings)
{
    ScopedHome home;
    GPSDriverController gnss;
    EXPECT_FALSE(gnss.HasDriver());
    ControllerSettings settings;
    settings.instrument_type = MAKE_GNSS_SIMULATION;
    settings.mode = 2;
    ASSERT_EQ(gnss.Select(settings), 0);
    ASSERT_TRUE(gnss.HasDriver());
    EXPECT_TRUE(gnss.IsBase());
    GPSSettings& own = gnss.GetGPSSettings();
    own.dgps_max_age = 17;
    EXPECT_EQ(gnss.GetGPSSettings().dgps_max_age, 17) << "the driver's own record";
    EXPECT_EQ(gnss.GetInstrumentSelection().GetRoleSuffix(), String(L"_base"));

    // A make whose driver is not in this build falls back to the simulation.
    settings.instrument_type = 40;
    settings.mode = 1;
    ASSERT_EQ(gnss.Select(settings), 0);
    EXPECT_TRUE(gnss.IsGPSSimulation());

    gnss.ReleaseDriver();
    EXPECT_FALSE(gnss.HasDriver());
    GPSSettings& spare = gnss.GetGPSSettings();
    spare.dgps_max_age = 99;
    EXPECT_NE(gnss.GetGPSSettings().dgps_max_age, 99) << "the spare record is reset";
    EXPECT_EQ(gnss.SendGPSSettings(spare), 20);
    EXPECT_EQ(gnss.ProcessCommand(CMD_SET_PRODUCT_ENUM, 1), 20);

    TSDriverController ts;
    ControllerSettings tsSettings;
    tsSettings.instrument_type = MAKE_TS_SIMULATION;
    ASSERT_EQ(ts.Select(tsSettings), 0);
    EXPECT_TRUE(ts.IsTSSimulation());
    EXPECT_FALSE(ts.IsRoboticType());
    EXPECT_EQ(ts.GetInstrumentSelection().GetRoleSuffix(), String());
}

TEST(DriverController, ReplyChecksums)
{
    std::string good = WithChecksum("0,123,456");
    EXPECT_EQ(PositionDriverController::CheckReplyChecksum(good.c_str()), 1);
    std::string bad = good;
    bad[bad.size() - 1] = bad[bad.size() - 1] == '0' ? '1' : '0';
    EXPECT_EQ(PositionDriverController::CheckReplyChecksum(bad.c_str()), -1001);
    EXPECT_EQ(PositionDriverController::CheckReplyChecksum("A1"), 1); // too short to carry one
    // The sum restarts after an end-of-text character.
    std::string restarted = "XYZ\x03" + WithChecksum("12");
    EXPECT_EQ(PositionDriverController::CheckReplyChecksum(restarted.c_str()), 1);

    GPSDriverController closed;
    char buffer[16];
    EXPECT_EQ(closed.ReadLine(buffer, 10, sizeof(buffer)), -3);
    EXPECT_EQ(closed.SendLine("X", 10), -3);
}

TEST(DriverController, EqualPortSettingsKeepThePort)
{
    ScopedHome home;
    TSDriverController ts;
    ControllerSettings s;
    s.instrument_type = MAKE_TS_SIMULATION;
    s.port.m_category = PORT_CATEGORY_SERIAL;
    std::strcpy(s.port.m_port_class, "RS-232");
    std::strcpy(s.port.m_bt_pin, "1234");
    ASSERT_EQ(ts.Select(s), 0);
    IPort* port = ts.GetPort();
    ASSERT_NE(port, nullptr);
    PortSettings same = ts.GetPortSettings();
    EXPECT_EQ(ts.SetPortSettings(same), 0);
    EXPECT_EQ(ts.GetPort(), port) << "a PIN in the settings must not make equal settings differ";
}

TEST(DriverController, RodHeightsFollowTheSideAndTheSharedHeight)
{
    ScopedHome home;
    TSDriverController ts;
    EXPECT_EQ(ts.GetCurrentTarget().m_type,
              []
              {
                  TSTarget target;
                  Initialize(target);
                  return target.m_type;
              }())
        << "the default target without a driver";
    ControllerSettings s;
    s.instrument_type = MAKE_TS_SIMULATION;
    ASSERT_EQ(ts.Select(s), 0);
    TSControllerSettings settings = ts.GetTSControllerSettings();
    settings.use_bs_rh_at_fs = true;
    ts.ApplyTSControllerSettings(settings);
    ts.SetTSRodHeight(1.5);
    EXPECT_DOUBLE_EQ(ts.GetFsRodHeight(), 1.5);
    EXPECT_DOUBLE_EQ(ts.GetBkRodHeight(), 1.5) << "one height for both sides";
    settings = ts.GetTSControllerSettings();
    settings.use_bs_rh_at_fs = false;
    ts.ApplyTSControllerSettings(settings);
    ts.SetBacksightShot(true);
    ts.SetTSRodHeight(2.0);
    EXPECT_DOUBLE_EQ(ts.GetTSRodHeight(), 2.0);
    EXPECT_DOUBLE_EQ(ts.GetFsRodHeight(), 1.5);
}
