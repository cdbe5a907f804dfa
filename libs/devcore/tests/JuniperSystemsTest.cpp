#include "DevcoreTestSupport.h"

#include <cstring>
#include <devcore/JuniperSystems.h>

namespace
{
// Library entry points played by the test; each answers the code in g_code.
uint32_t g_code = 0;
const char16_t* g_platform = u"";
uint8_t g_record[22] = {};

uint32_t FakeTemperature(int32_t* tenths)
{
    *tenths = 235;
    return g_code;
}
uint32_t FakeSetGPIO(uint32_t, uint32_t)
{
    return g_code;
}
uint32_t FakePlatformName(char16_t* buffer, uint32_t* length)
{
    uint32_t n = 0;
    while (g_platform[n] != 0 && n < *length)
    {
        buffer[n] = g_platform[n];
        ++n;
    }
    *length = n;
    return 0;
}
uint32_t FakeBattery(void* record, uint32_t* size)
{
    std::memcpy(record, g_record, std::min<size_t>(*size, sizeof g_record));
    return g_code;
}

// Installs the fakes and removes them again.
struct FakeLibrary
{
    FakeLibrary()
    {
        g_code = 0;
        std::memset(g_record, 0, sizeof g_record);
        JuniperSystems::s_entry_points[JuniperSystems::JS_GET_AMBIENT_TEMP] =
            reinterpret_cast<void*>(&FakeTemperature);
        JuniperSystems::s_entry_points[JuniperSystems::JS_SET_GPIO] = reinterpret_cast<void*>(&FakeSetGPIO);
        JuniperSystems::s_entry_points[JuniperSystems::JS_GET_PLATFORM_NAME] =
            reinterpret_cast<void*>(&FakePlatformName);
        JuniperSystems::s_entry_points[JuniperSystems::JS_GET_BATTERY_STATUS] =
            reinterpret_cast<void*>(&FakeBattery);
    }
    ~FakeLibrary()
    {
        for (void*& entry : JuniperSystems::s_entry_points)
            entry = nullptr;
    }
};

void Put16(uint8_t* at, int value)
{
    at[0] = static_cast<uint8_t>(value & 0xFF);
    at[1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}
} // namespace

TEST(JuniperSystemsTest, WithoutTheLibraryNothingLoadsAndOperationsSaySo)
{
    ErrorTextCapture errors;
    EXPECT_FALSE(JuniperSystems::IsAvailable());
    g_errors->FlushErrors();
    EXPECT_FALSE(JuniperSystems::IsAvailable());
    EXPECT_TRUE(ErrorTextCapture::Recorded().empty()) << "the load is tried once per process";

    JuniperSystems js;
    EXPECT_EQ(js.SetGPIO(1, 1), 30);
    EXPECT_TRUE(ErrorTextCapture::Contains(L"E30 DLL not loaded."));
    BatteryStatus status;
    EXPECT_EQ(js.GetBatteryStatus(status), 30);
}

TEST(JuniperSystemsTest, ResultCodesBecomeErrors)
{
    ErrorTextCapture errors;
    FakeLibrary library;
    JuniperSystems js;
    double temperature = 0;
    ASSERT_EQ(js.GetAmbientTemperature(temperature), 0);
    EXPECT_DOUBLE_EQ(temperature, 23.5);

    const struct
    {
        uint32_t code;
        ErrorID result;
        const wchar_t* text;
    } cases[] = {
        {50, 29, nullptr},
        {122, 235, nullptr},
        {55, 30, L"E30 No expansion pack attached."},
        {13, 30, L"E30 A NULL or bad parameter was used."},
        {87, 30, nullptr},
    };
    for (const auto& c : cases)
    {
        g_errors->FlushErrors();
        g_code = c.code;
        temperature = -1;
        EXPECT_EQ(js.GetAmbientTemperature(temperature), c.result) << c.code;
        EXPECT_EQ(temperature, -1) << "an out-argument is written only on success";
        EXPECT_TRUE(
            ErrorTextCapture::Contains(L"E30 JS_GetAmbientTemp failed (" + std::to_wstring(c.code) + L")"));
        if (c.text != nullptr)
            EXPECT_TRUE(ErrorTextCapture::Contains(c.text));
    }
    g_code = 0;
    EXPECT_EQ(js.SetGPIO(3, 1), 0);
    bool on = false;
    EXPECT_EQ(js.GetWifiPowerState(on), 30) << "a missing entry point disables only its operation";
}

TEST(JuniperSystemsTest, BatteriesOfTheKnownPlatforms)
{
    ErrorTextCapture errors;
    FakeLibrary library;
    JuniperSystems js;

    g_platform = u"  TK6000 ";
    Put16(g_record + 0, 2000); // A capacity
    Put16(g_record + 4, 7400); // A voltage
    Put16(g_record + 8, -500); // A current
    g_record[18] = 50;         // A charge
    g_record[20] = 0x0C;       // A present and charging, B absent
    BatteryStatus status;
    ASSERT_EQ(js.GetBatteryStatus(status), 0);
    Battery a;
    ASSERT_EQ(status.GetBatteryStatus_A(a), 0);
    EXPECT_TRUE(a.m_valid);
    EXPECT_DOUBLE_EQ(a.m_voltage, 7.4);
    EXPECT_EQ(a.m_state, 1) << "a draining battery is discharging whatever its charging flag says";
    EXPECT_DOUBLE_EQ(a.m_hours_left, 2.0);
    EXPECT_EQ(a.m_kind, 1);
    Battery b;
    EXPECT_EQ(status.GetBatteryStatus_B(b), 430);

    g_platform = u"Allegro MX";
    std::memset(g_record, 0, sizeof g_record);
    Put16(g_record + 0, 3900);
    Put16(g_record + 2, 100);
    Put16(g_record + 8, 3000);
    g_record[10] = 80;
    g_record[11] = 0x04;
    BatteryStatus allegro;
    ASSERT_EQ(js.GetBatteryStatus(allegro), 0);
    ASSERT_EQ(allegro.GetBatteryStatus_A(a), 0);
    EXPECT_EQ(a.m_state, 4);
    EXPECT_DOUBLE_EQ(a.m_percent, 80);
    EXPECT_EQ(a.m_kind, -1);

    g_platform = u"Archer";
    EXPECT_EQ(js.GetBatteryStatus(status), 430);
    g_platform = u"TK6000";
    g_code = 31;
    EXPECT_EQ(js.GetBatteryStatus(status), 430);
}
