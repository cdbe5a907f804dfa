#include <basekit/BatteryStatus.h>
#include <basekit/Errors.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <string>

namespace
{
namespace fs = std::filesystem;

// A fake power_supply folder: one subfolder per supply with its attribute files.
class PowerSupplyFolder
{
public:
    PowerSupplyFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "zyvant-power-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr)
            m_path = pattern;
    }
    ~PowerSupplyFolder()
    {
        std::error_code ignored;
        fs::remove_all(m_path, ignored);
    }
    void add(const std::string& name, const std::map<std::string, std::string>& attributes)
    {
        fs::create_directories(m_path / name);
        for (const auto& [key, value] : attributes)
            std::ofstream(m_path / name / key) << value << "\n";
    }
    String path() const { return String(m_path.string().c_str()); }

private:
    fs::path m_path;
};
} // namespace

TEST(BatteryStatus, NewBatteriesAreInvalidAndUnknown)
{
    BatteryStatus status;
    Battery out;
    out.m_voltage = 12.5;
    EXPECT_EQ(status.GetBatteryStatus_A(out), 430);
    EXPECT_EQ(status.GetBatteryStatus_B(out), 430);
    EXPECT_EQ(status.GetBatteryStatus_Ext(out), 430);
    EXPECT_EQ(out.m_voltage, 12.5); // untouched
    const Battery fresh;
    EXPECT_FALSE(fresh.m_valid);
    EXPECT_EQ(fresh.m_voltage, -1.0);
    EXPECT_EQ(fresh.m_percent, -1.0);
    EXPECT_EQ(fresh.m_hours_left, -1.0);
    EXPECT_EQ(fresh.m_state, -1);
    EXPECT_EQ(fresh.m_kind, -1);
    EXPECT_TRUE(fresh.m_id.IsEmpty());
    EXPECT_FALSE(status.m_time.IsValid());
}

TEST(BatteryStatus, SettingValuesDecidesValidity)
{
    BatteryStatus status;
    Battery out;
    EXPECT_EQ(status.SetBatteryStatus_A(-1.0, -1.0, -1.0), 0);
    EXPECT_EQ(status.GetBatteryStatus_A(out), 430);
    EXPECT_EQ(status.SetBatteryStatus_Ext(-1.0, -1.0, -1.0), 0);
    EXPECT_EQ(status.GetBatteryStatus_Ext(out), 0);
    EXPECT_TRUE(out.m_valid);

    EXPECT_EQ(status.SetBatteryStatus_B(-1.0, 55.0, -1.0), 0);
    ASSERT_EQ(status.GetBatteryStatus_B(out), 0);
    EXPECT_EQ(out.m_percent, 55.0);
    EXPECT_EQ(out.m_voltage, -1.0);
    status.SetBatteryStatus_A(7.4, 80.0, 3.5);
    ASSERT_EQ(status.GetBatteryStatus_A(out), 0);
    EXPECT_EQ(out.m_voltage, 7.4);
    EXPECT_EQ(out.m_hours_left, 3.5);

    // A whole battery is copied with its validity and identifier.
    Battery pack;
    pack.m_valid = true;
    pack.m_state = 2;
    pack.m_kind = 0;
    pack.m_id = L"PACK-7";
    status.SetBatteryStatus_B(pack);
    ASSERT_EQ(status.GetBatteryStatus_B(out), 0);
    EXPECT_EQ(out.m_state, 2);
    EXPECT_EQ(out.m_kind, 0);
    EXPECT_EQ(out.m_id, String(L"PACK-7"));
    pack.m_valid = false;
    status.SetBatteryStatus_A(pack);
    EXPECT_EQ(status.GetBatteryStatus_A(out), 430);

    const BatteryStatus copy = status;
    EXPECT_EQ(copy.m_batteryB.m_id, String(L"PACK-7"));
    EXPECT_EQ(copy.m_time, status.m_time);
}

TEST(BatteryStatus, IdentifierPrefersExternalThenB)
{
    BatteryStatus status;
    EXPECT_TRUE(status.GetBatteryID().IsEmpty());
    String a(L"A1");
    String b(L"B1");
    String ext(L"X1");
    status.SetBatteryID_A(a);
    EXPECT_EQ(status.GetBatteryID(), a);
    status.SetBatteryID_B(b);
    EXPECT_EQ(status.GetBatteryID(), b);
    status.SetBatteryID_Ext(ext);
    EXPECT_EQ(status.GetBatteryID(), ext);
}

TEST(BatteryStatus, Refreshed)
{
    BatteryStatus status;
    EXPECT_FALSE(status.BatteryStatusIsRefreshed(300));
    status.SetBatteryStatus_A(7.0, -1.0, -1.0);
    EXPECT_TRUE(status.BatteryStatusIsRefreshed(0));
    EXPECT_TRUE(status.BatteryStatusIsRefreshed(300));

    const KorvaneTime now = KorvaneTime::Now();
    status.m_time = KorvaneTime(now.GetTicks() - 301, now.GetMS());
    EXPECT_FALSE(status.BatteryStatusIsRefreshed(300));
    EXPECT_TRUE(status.BatteryStatusIsRefreshed(302));
    // A stored time ahead of the clock is not a fresh status.
    status.m_time = KorvaneTime(now.GetTicks() + 3600, 0);
    EXPECT_FALSE(status.BatteryStatusIsRefreshed(300));
}

TEST(BatteryStatus, ReadsTheMachinesPowerSupplies)
{
    PowerSupplyFolder folder;
    folder.add("AC", {{"type", "Mains"}, {"online", "1"}});
    folder.add("BAT0", {{"type", "Battery"},
                        {"present", "1"},
                        {"status", "Discharging"},
                        {"capacity", "87"},
                        {"voltage_now", "12345000"},
                        {"energy_now", "30000000"},
                        {"power_now", "12000000"}});
    folder.add("BAT1", {{"type", "Battery"},
                        {"status", "Discharging"},
                        {"capacity", "40"},
                        {"charge_now", "2000000"},
                        {"current_now", "1000000"}});
    folder.add("BAT2", {{"type", "Battery"}, {"present", "0"}, {"capacity", "99"}});
    folder.add("hidpp_battery_0", {{"type", "Battery"}, {"capacity", "12"}});

    BatteryStatus status;
    ASSERT_EQ(ReadSystemBatteryStatus(status, folder.path()), 0);
    Battery a;
    ASSERT_EQ(status.GetBatteryStatus_A(a), 0);
    EXPECT_EQ(a.m_id, String(L"BAT0"));
    EXPECT_EQ(a.m_kind, 1);
    EXPECT_DOUBLE_EQ(a.m_percent, 87.0);
    EXPECT_DOUBLE_EQ(a.m_voltage, 12.345);
    EXPECT_DOUBLE_EQ(a.m_hours_left, 2.5);
    Battery b;
    ASSERT_EQ(status.GetBatteryStatus_B(b), 0);
    EXPECT_EQ(b.m_id, String(L"BAT1"));
    EXPECT_EQ(b.m_kind, 0);
    EXPECT_DOUBLE_EQ(b.m_percent, 40.0);
    EXPECT_EQ(b.m_voltage, -1.0);
    EXPECT_DOUBLE_EQ(b.m_hours_left, 2.0);
    Battery ext;
    EXPECT_EQ(status.GetBatteryStatus_Ext(ext), 0);
    EXPECT_TRUE(status.BatteryStatusIsRefreshed(5));
}

TEST(BatteryStatus, UnreadableValuesStayUnknown)
{
    PowerSupplyFolder folder;
    folder.add("AC", {{"type", "Mains"}, {"online", "0"}});
    folder.add("BAT0", {{"type", "Battery"},
                        {"status", "Charging"},
                        {"capacity", "87%"},
                        {"voltage_now", "99999999999999999999999"},
                        {"time_to_empty_now", "7200"}});
    BatteryStatus status;
    ASSERT_EQ(ReadSystemBatteryStatus(status, folder.path()), 0);
    Battery a;
    ASSERT_EQ(status.GetBatteryStatus_A(a), 0);
    EXPECT_EQ(a.m_percent, -1.0);
    EXPECT_EQ(a.m_voltage, -1.0);
    EXPECT_DOUBLE_EQ(a.m_hours_left, 2.0);
    Battery ext;
    EXPECT_EQ(status.GetBatteryStatus_Ext(ext), 430); // mains offline
}

TEST(BatteryStatus, NoBatteryMeansNoBatteryInformation)
{
    g_errors->FlushErrors();
    BatteryStatus status;
    status.SetBatteryStatus_A(7.0, 50.0, 1.0);
    const BatteryStatus before = status;

    PowerSupplyFolder mainsOnly;
    mainsOnly.add("AC", {{"type", "Mains"}, {"online", "1"}});
    EXPECT_EQ(ReadSystemBatteryStatus(status, mainsOnly.path()), 430);
    EXPECT_EQ(g_errors->GetLastErrorCode(), 430);
    EXPECT_EQ(status.m_time, before.m_time);
    EXPECT_EQ(status.m_batteryA.m_percent, 50.0);

    EXPECT_EQ(ReadSystemBatteryStatus(status, String(L"/nonexistent/power_supply")), 430);

    // This machine: either its batteries or no battery information.
    BatteryStatus machine;
    const ErrorID result = ReadSystemBatteryStatus(machine);
    EXPECT_TRUE(result == 0 || result == 430);
    Battery a;
    EXPECT_EQ(machine.GetBatteryStatus_A(a) == 0, result == 0 && machine.m_batteryA.m_valid);
    g_errors->FlushErrors();
}
