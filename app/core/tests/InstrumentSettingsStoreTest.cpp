#include <basekit/SettingsDB.h>
#include <core/instruments/InstrumentSettingsStore.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <platform/Folders.h>
#include <sstream>
#include <string>
#include <unistd.h>

using SettingsManagement::SettingsDB;

namespace
{
class InstrumentSettingsStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        static int counter = 0;
        home_ = std::filesystem::temp_directory_path() /
                ("zyvant-store-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
        std::filesystem::create_directories(home_);
        setenv("ZYVANT_HOME", home_.c_str(), 1);
        ASSERT_TRUE(Folders::EnsureFolders());
        ResetCurrentConfigurationName();
        db_ = std::make_unique<SettingsDB>(String((Folders::DataRoot() + "/ZyvantSettings.sqlite3").c_str()));
        ASSERT_TRUE(db_->InitializeDatabase());
    }
    void TearDown() override
    {
        db_.reset();
        ResetCurrentConfigurationName();
        unsetenv("ZYVANT_HOME");
        std::error_code ignored;
        std::filesystem::remove_all(home_, ignored);
    }

    static void SelectRover(GPSDriverController& c)
    {
        ControllerSettings s;
        s.instrument_type = MAKE_GNSS_SIMULATION;
        s.mode = 1;
        ASSERT_EQ(c.Select(s), 0);
    }
    static void SelectTS(TSDriverController& c)
    {
        ControllerSettings s;
        s.instrument_type = MAKE_TS_SIMULATION;
        ASSERT_EQ(c.Select(s), 0);
    }
    String Get(const wchar_t* group, const wchar_t* key)
    {
        return db_->GetSetting(SettingsDB::INSTRUMENT, String(group), SettingsDB::USER_ID_ALL, String(key),
                               String(L"<none>"));
    }
    static std::string Slurp(const std::string& path)
    {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::filesystem::path home_;
    std::unique_ptr<SettingsDB> db_;
};
} // namespace

TEST_F(InstrumentSettingsStoreTest, GNSSSettingsRoundTripThroughTheGroup)
{
    {
        GPSDriverController c;
        SelectRover(c);
        GPSSettings g = c.GetGPSSettings();
        g.dgps_max_age = 42;
        ASSERT_EQ(c.SendGPSSettings(g), 0);
        GPSControllerSettings cs = c.GetGPSControllerSettings();
        cs.m_tcp_server_port = 2999;
        c.ApplyGPSControllerSettings(cs);
        ASSERT_EQ(WriteControllerSettingstoDB(*db_, nullptr, c), 0);
    }
    EXPECT_STREQ(Get(L"simulationgpslib_rover", L"dgps_max_age").c_str(), L"42");
    EXPECT_STREQ(Get(L"simulationgpslib_rover", L"instrument_type").c_str(), L"70");
    EXPECT_STRNE(Get(L"simulationgpslib_rover", L"port_settings").c_str(), L"<none>");

    GPSDriverController fresh;
    SelectRover(fresh);
    ASSERT_EQ(ReadControllerSettingsFromDB(*db_, nullptr, fresh), 0);
    EXPECT_EQ(fresh.GetGPSSettings().dgps_max_age, 42);
    EXPECT_EQ(fresh.GetGPSControllerSettings().m_tcp_server_port, 2999);

    GPSDriverController none;
    EXPECT_EQ(WriteControllerSettingstoDB(*db_, nullptr, none), 20);
}

TEST_F(InstrumentSettingsStoreTest, ConfigurationFileIsTakenOverOnce)
{
    std::string cnf = Folders::DataRoot() + "/simulationgpslib_rover.cnf";
    {
        std::ofstream out(cnf);
        out << "gps_type=70 0\n"
               "x\n"
               "dgps_max_age=9\n"
               "m_tcp_server_port=3001\n"
               "m_gps_rod_hgt=6.0\n"
               "ant_l1=63.5\n"
               "m_gps_settings.m_station_id=A=B\n"
               "unknown_key=1\n";
    }
    // The group already holds one of the keys: the group wins.
    ASSERT_EQ(db_->SetSetting(SettingsDB::INSTRUMENT, String(L"simulationgpslib_rover"),
                              SettingsDB::USER_ID_ALL, String(L"m_tcp_server_port"), String(L"4000")),
              0);
    InstrumentJob job;
    job.distance_unit = 0; // US survey feet
    GPSDriverController c;
    SelectRover(c);
    ASSERT_EQ(ReadControllerSettingsFromDB(*db_, &job, c), 0);
    EXPECT_EQ(c.GetGPSSettings().dgps_max_age, 9);
    EXPECT_STREQ(c.GetGPSSettings().m_station_id, "A=B");
    EXPECT_EQ(c.GetGPSControllerSettings().m_tcp_server_port, 4000);
    double height = 0;
    bool slant = true;
    c.GetGPSControllerSettings().m_antenna.GetGroundToARPHeight(height, slant);
    EXPECT_NEAR(height, 1.8288036576, 1e-9);
    EXPECT_NEAR(c.GetGPSControllerSettings().m_antenna.m_relative_l1, 0.0635, 1e-12);

    EXPECT_FALSE(std::filesystem::exists(cnf));
    EXPECT_TRUE(std::filesystem::exists(cnf + ".bak"));
    EXPECT_STREQ(Get(L"simulationgpslib_rover", L"dgps_max_age").c_str(), L"9");

    // A second read finds the group only.
    GPSDriverController again;
    SelectRover(again);
    ASSERT_EQ(ReadControllerSettingsFromDB(*db_, &job, again), 0);
    EXPECT_EQ(again.GetGPSSettings().dgps_max_age, 9);
}

TEST_F(InstrumentSettingsStoreTest, NamedConfigurations)
{
    GPSDriverController c;
    SelectRover(c);
    EXPECT_EQ(SaveControllerSettingsToNamedConfiguration(*db_, nullptr, c, String()), 90);
    EXPECT_EQ(SaveControllerSettingsToNamedConfiguration(*db_, nullptr, c, String(L"../../escape")), 90);
    EXPECT_EQ(SaveControllerSettingsToNamedConfiguration(*db_, nullptr, c, String(L"a\\b")), 90);

    GPSSettings g = c.GetGPSSettings();
    g.dgps_max_age = 33;
    c.SendGPSSettings(g);
    ASSERT_EQ(SaveControllerSettingsToNamedConfiguration(*db_, nullptr, c, String(L"Site A")), 0);
    EXPECT_STREQ(Get(L"InstConfig\\Site A_rover", L"dgps_max_age").c_str(), L"33");

    GPSDriverController loaded;
    InstrumentSelection selection;
    InstrumentJob job;
    ASSERT_EQ(ReadControllerSettingsFromUserDB(*db_, &job, loaded, String(L"Site A"), selection, ROLE_ROVER),
              0);
    EXPECT_TRUE(loaded.HasDriver());
    EXPECT_EQ(loaded.GetGPSSettings().dgps_max_age, 33);
    EXPECT_EQ(selection.mode, InstrumentSelection::MODE_GNSS_SIMULATION);
    EXPECT_STREQ(job.inst_config_file.c_str(), L"Site A");

    // A GNSS configuration cannot be loaded into a total-station controller.
    TSDriverController ts;
    InstrumentSelection gnssSelection;
    EXPECT_EQ(ReadControllerSettingsFromUserDB(*db_, &job, ts, String(L"Site A"), gnssSelection, ROLE_ROVER),
              523);
    EXPECT_FALSE(ts.HasDriver());
}

TEST_F(InstrumentSettingsStoreTest, TotalStationWriteTakesTheJobUnitsAndExports)
{
    TSDriverController c;
    SelectTS(c);
    InstrumentJob job;
    job.distance_unit = 2; // international feet
    job.curvature_refraction = true;
    ASSERT_EQ(WriteControllerSettingstoDB(*db_, &job, c), 0);
    EXPECT_STREQ(Get(L"tssimulation", L"m_ts_settings.m_dist_units").c_str(), L"2");
    EXPECT_STREQ(Get(L"tssimulation", L"m_ts_settings.m_curv_refrac").c_str(), L"1");
    EXPECT_EQ(c.GetTSSettings().m_dist_units, 2) << "sent to the instrument first";

    std::string stem = Folders::DataRoot() + "/export";
    ASSERT_EQ(SaveInstrumentSettingsToCNF(c, stem), 0);
    std::string main = Slurp(stem + ".cnf");
    std::string jobFile = Slurp(stem + "_job.cnf");
    EXPECT_EQ(main.rfind("gps_type=91 0\ncomport=", 0), 0u) << main.substr(0, 40);
    EXPECT_NE(main.find("m_min_range="), std::string::npos);
    EXPECT_NE(main.find("nmea_log_path="), std::string::npos);
    EXPECT_EQ(main.find("rl_rod_hgt="), std::string::npos);
    EXPECT_EQ(std::count(jobFile.begin(), jobFile.end(), '\n'), 9);

    EXPECT_EQ(SaveInstrumentSettingsToCNF(c, Folders::DataRoot() + "/no/such/folder/x"), 24);
}

TEST_F(InstrumentSettingsStoreTest, MarkerDecidesWhichWorkingCopyIsCurrent)
{
    std::string state = Folders::PrivateStateFolder();
    ASSERT_FALSE(state.empty());
    {
        std::ofstream marker(state + "/$cnfcnf$.ini");
        marker << "InstConfig\\Survey1\n";
    }
    EXPECT_TRUE(
        FindBackupCNFFileAndDeleteIfNotCurrent(state, String(L"instconfig\\SURVEY1"), String(L"_rover")));

    {
        std::ofstream stale(state + "/$other_rover$.cnf");
        stale << "x=1\n";
        std::ofstream marker(state + "/$cnfcnf$.ini");
        marker << "other\n";
    }
    EXPECT_FALSE(
        FindBackupCNFFileAndDeleteIfNotCurrent(state, String(L"simulationgpslib"), String(L"_rover")));
    EXPECT_FALSE(std::filesystem::exists(state + "/$other_rover$.cnf"));

    std::string path;
    FILE* f = OpenCNFForReading(String(L"simulationgpslib"), String(L"_rover"), path);
    EXPECT_EQ(f, nullptr);
    EXPECT_EQ(path, Folders::DataRoot() + "/simulationgpslib_rover.cnf");
    EXPECT_STREQ(GetCurrentConfigurationName().c_str(), L"simulationgpslib");
    EXPECT_EQ(Slurp(state + "/$cnfcnf$.ini"), "simulationgpslib\n");
}
