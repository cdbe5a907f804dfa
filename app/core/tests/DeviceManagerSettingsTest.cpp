#include <basekit/SettingsDB.h>
#include <core/instruments/CNFPortSettings.h>
#include <core/instruments/DeviceManagerSettings.h>
#include <devcore/PortBitMaps.h>
#include <devcore/ports/PortSettingsClass.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

using SettingsManagement::SettingsDB;

namespace
{
class TempDatabase
{
public:
    TempDatabase()
    {
        static int counter = 0;
        path_ = std::filesystem::temp_directory_path() /
                ("zyvant-dmsettings-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
        std::filesystem::create_directories(path_);
        db_ = std::make_unique<SettingsDB>(String((path_ / "settings.sqlite3").c_str()));
        EXPECT_TRUE(db_->InitializeDatabase());
    }
    ~TempDatabase()
    {
        db_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    SettingsDB& db() { return *db_; }

private:
    std::filesystem::path path_;
    std::unique_ptr<SettingsDB> db_;
};
} // namespace

TEST(DeviceManagerSettings, MissingGroupKeepsDefaultsAndValuesRoundTrip)
{
    TempDatabase t;
    DeviceManagerSettings s;
    EXPECT_EQ(ReadDeviceManagerSettings(t.db(), s), 0);
    EXPECT_EQ(s.m_hybrid_mode, HYBRID_MANUAL);
    EXPECT_TRUE(s.m_follow_me);
    EXPECT_TRUE(s.m_smart_lock);
    EXPECT_DOUBLE_EQ(s.m_hybrid_elv_tol, 0.075);
    EXPECT_DOUBLE_EQ(s.m_hybrid_sdist_tol, 0.04);
    EXPECT_EQ(s.m_simulation_rotation, LMH_MEDIUM);
    EXPECT_TRUE(s.m_simulation_use_jitter);
    EXPECT_TRUE(s.m_show_hybrid_wizard);

    DeviceManagerSettings w;
    w.m_hybrid_mode = HYBRID_NONE;
    w.m_cross_check_mode = CROSS_CHECK_SILENT;
    w.m_ts_to_gps_rod_offset = 0.123456789012345;
    w.m_follow_me = false;
    w.m_gnss_tracking_enabled = true;
    w.m_hybrid_elv_tol = 0.5;
    w.m_hybrid_sdist_tol = 0.25;
    w.m_simulation_rotation = LMH_HIGH;
    w.m_simulation_acceleration = LMH_USER_DEFINED;
    w.m_simulation_use_jitter = false;
    ASSERT_EQ(WriteDeviceManagerSettings(t.db(), w), 0);
    DeviceManagerSettings r;
    ReadDeviceManagerSettings(t.db(), r);
    EXPECT_EQ(r.m_hybrid_mode, HYBRID_NONE);
    EXPECT_EQ(r.m_cross_check_mode, CROSS_CHECK_SILENT);
    EXPECT_DOUBLE_EQ(r.m_ts_to_gps_rod_offset, 0.123456789012345);
    EXPECT_FALSE(r.m_follow_me);
    EXPECT_TRUE(r.m_gnss_tracking_enabled);
    EXPECT_DOUBLE_EQ(r.m_hybrid_elv_tol, 0.5);
    EXPECT_DOUBLE_EQ(r.m_hybrid_sdist_tol, 0.25);
    EXPECT_EQ(r.m_simulation_rotation, LMH_HIGH);
    EXPECT_EQ(r.m_simulation_acceleration, LMH_USER_DEFINED);
    EXPECT_FALSE(r.m_simulation_use_jitter);
}

TEST(DeviceManagerSettings, UnrecognisedTexts)
{
    TempDatabase t;
    const String group(L"DeviceManager");
    auto set = [&](const wchar_t* key, const wchar_t* value)
    {
        ASSERT_EQ(
            t.db().SetSetting(SettingsDB::GLOBAL, group, SettingsDB::USER_ID_ALL, String(key), String(value)),
            0);
    };
    set(L"m_hybrid_mode", L"automatic"); // case-sensitive: not Automatic
    set(L"m_cross_check_mode", L"whatever");
    set(L"m_simulation_rotation", L"hIgH");
    set(L"m_simulation_acceleration", L"fast");
    set(L"m_follow_me", L"yes");
    DeviceManagerSettings s;
    s.m_hybrid_mode = HYBRID_AUTOMATIC;
    s.m_cross_check_mode = CROSS_CHECK_REQUIRED;
    s.m_follow_me = false;
    ReadDeviceManagerSettings(t.db(), s);
    EXPECT_EQ(s.m_hybrid_mode, HYBRID_MANUAL);
    EXPECT_EQ(s.m_cross_check_mode, CROSS_CHECK_AUTOMATIC);
    EXPECT_EQ(s.m_simulation_rotation, LMH_HIGH);
    EXPECT_EQ(s.m_simulation_acceleration, LMH_AUTO);
    EXPECT_TRUE(s.m_follow_me);
}

TEST(CNFPortSettings, BaudIndexesAndRoundTrip)
{
    PortSettingsClass defaults;
    struct
    {
        unsigned long rate;
        int32_t index;
        unsigned long back;
    } cases[] = {
        {115200, 7, 115200}, {9600, 3, 9600}, {1200, 0, 1200}, {230400, 8, 230400}, {460800, 3, 9600}};
    for (auto& c : cases)
    {
        PortSettings p = defaults.Get();
        p.m_baud = static_cast<BaudRate>(MapBaudNumToBaudBitEncodedInt(c.rate));
        if (p.m_baud == 0)
            continue; // a rate the port layer has no code for
        CNFPortSettings cnf = PortSettingsToCNFPort(p);
        EXPECT_EQ(cnf.baud_index, c.index) << c.rate;
        EXPECT_EQ(MapBaudBitEncodedIntToBaudNum(static_cast<unsigned>(CNFPortToPortSettings(cnf).m_baud)),
                  c.back)
            << c.rate;
    }

    PortSettings p = defaults.Get();
    p.m_port = static_cast<PortNames>(MapComNumToComBitEncodedInt(3));
    p.m_category = PORT_CATEGORY_BLUETOOTH;
    std::strcpy(p.m_port_class, "MS Bluetooth");
    p.m_bt_address = 0x0012A1B2C3D4ull;
    CNFPortSettings cnf = PortSettingsToCNFPort(p);
    EXPECT_EQ(cnf.comport, 3);
    EXPECT_EQ(cnf.connection_type, 1);
    EXPECT_EQ(cnf.serialport_type, 9);
    EXPECT_NE(cnf.bluetooth_address[0], 0);
    EXPECT_TRUE(cnf.IsSet());

    // Through the file lines and back.
    std::unique_ptr<VariableList> out(BuildCNFPortList(cnf));
    char* data = nullptr;
    size_t size = 0;
    FILE* f = open_memstream(&data, &size);
    out->SaveToFile(f);
    std::fclose(f);
    std::string text(data, size);
    std::free(data);
    EXPECT_EQ(text.rfind("comport=3\nserialport_type=9\nbaud_index=", 0), 0u) << text;

    CNFPortSettings read;
    EXPECT_FALSE(read.IsSet());
    std::unique_ptr<VariableList> in(BuildCNFPortList(read));
    std::size_t start = 0;
    while (start < text.size())
    {
        std::size_t end = text.find('\n', start);
        std::string line = text.substr(start, end - start);
        std::size_t eq = line.find('=');
        EXPECT_TRUE(in->ParseLine(line.substr(0, eq).c_str(), line.substr(eq + 1).c_str())) << line;
        start = end + 1;
    }
    PortSettings back = CNFPortToPortSettings(read);
    EXPECT_EQ(back.m_port, p.m_port);
    EXPECT_EQ(back.m_category, PORT_CATEGORY_BLUETOOTH);
    EXPECT_STREQ(back.m_port_class, "MS Bluetooth");
    EXPECT_EQ(back.m_bt_address, p.m_bt_address);
    EXPECT_EQ(back.m_baud, p.m_baud);
    EXPECT_EQ(back.m_parity, p.m_parity);
    EXPECT_EQ(back.m_stop_bits, p.m_stop_bits);
    EXPECT_EQ(back.m_data_bits, p.m_data_bits);

    // Out-of-range indexes from a file fall back to the defaults.
    CNFPortSettings bad;
    bad.baud_index = 99;
    bad.parity_index = 400;
    bad.connection_type = 77;
    bad.serialport_type = -5;
    PortSettings fallback = CNFPortToPortSettings(bad);
    EXPECT_EQ(MapBaudBitEncodedIntToBaudNum(static_cast<unsigned>(fallback.m_baud)), 9600u);
    EXPECT_EQ(fallback.m_parity, defaults.Get().m_parity);
    EXPECT_EQ(fallback.m_category, PORT_CATEGORY_SERIAL);
    EXPECT_STREQ(fallback.m_port_class, "RS-232");
}
