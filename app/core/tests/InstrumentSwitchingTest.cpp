#include <basekit/SettingsDB.h>
#include <core/data/Data.h>
#include <core/instruments/DeviceManager.h>
#include <core/instruments/GPSDriverController.h>
#include <core/instruments/InstrumentSelection.h>
#include <core/instruments/InstrumentSwitching.h>
#include <core/instruments/TSDriverController.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <platform/Folders.h>
#include <unistd.h>

namespace
{
class SwitchingHome : public ::testing::Test
{
protected:
    void SetUp() override
    {
        home_ = std::filesystem::temp_directory_path() / ("zyvant-switching-" + std::to_string(getpid()));
        std::filesystem::create_directories(home_);
        setenv("ZYVANT_HOME", home_.c_str(), 1);
        Folders::EnsureFolders();
        saved_ = InstrumentSelection::Current();
        InstrumentSelection::Current() = InstrumentSelection();
    }
    void TearDown() override
    {
        DeviceManager::Release();
        InstrumentSelection::Current() = saved_;
        unsetenv("ZYVANT_HOME");
        std::error_code ignored;
        std::filesystem::remove_all(home_, ignored);
    }
    std::filesystem::path home_;
    InstrumentSelection saved_;
    Job* job_ = nullptr;
};
} // namespace

TEST_F(SwitchingHome, SwitchingBetweenTheSimulatedInstruments)
{
    Data hub(&job_);
    InstrumentSelection& selection = InstrumentSelection::Current();
    selection.SetNoGNSS();
    ASSERT_EQ(hub.RestartInstrument(true, true), 1);
    GPSDriverController* gnss = DeviceManager::Instance().GetGPSController();
    EXPECT_TRUE(gnss->HasDriver());
    EXPECT_TRUE(gnss->IsGPSSimulation());

    // Already there: nothing is stopped.
    EXPECT_EQ(SwitchToMode4(&hub, true), 1);
    EXPECT_TRUE(gnss->HasDriver());
    EXPECT_EQ(hub.SwitchToTotalStation(false, false), 1) << "a GNSS mode stays";

    selection.mode = InstrumentSelection::MODE_TS_SIMULATION;
    EXPECT_EQ(hub.ToggleInstrument(true), 1);
    EXPECT_EQ(selection.mode, InstrumentSelection::MODE_ROVER);

    EXPECT_EQ(SwitchToMode3(&hub, false), 1);
    EXPECT_EQ(selection.mode, InstrumentSelection::MODE_TS_SIMULATION);
    EXPECT_FALSE(gnss->HasDriver()) << "the receiver was stopped";
    EXPECT_TRUE(DeviceManager::Instance().GetTSController()->HasDriver());

    // Selecting what is selected gives 1 and changes nothing.
    InstrumentSelection same = selection;
    EXPECT_EQ(hub.SelectInstrument(same), 1);
}

TEST(InstrumentTexts, SolutionTypesAndSatellites)
{
    struct Case
    {
        int type, kind;
        const wchar_t* text;
    } cases[] = {
        {4, 22, L"FIXED*+INS"},     {4, 38, L"Atlas(Converged)"},  {4, 6, L"FIXED OmniS XP"},
        {4, 20, L"FIXED+INS"},      {3, 37, L"FLOAT(aRTK-Atlas)"}, {3, 38, L"Atlas(Converging)"},
        {1, 20, L"AUTONOMOUS+INS"}, {0, 0, L"AUTONOMOUS"},
    };
    for (const Case& c : cases)
    {
        String text;
        GetSolutionTypeText(c.type, c.kind, text);
        EXPECT_EQ(text, String(c.text)) << c.type << "/" << c.kind;
    }

    Job* job = nullptr;
    Data hub(&job);
    String text;
    char buffer[4];
    GetSatellitesText(hub, text, buffer, sizeof(buffer));
    EXPECT_EQ(text, String(L"No satellites"));
    EXPECT_STREQ(buffer, "No ") << "cut to the caller's buffer";
}

TEST(InstrumentTexts, CollectorModelsFilterTheCatalogue)
{
    EXPECT_TRUE(Data::ModelAllowedOnCollector(32, '4', 0, 44));
    EXPECT_FALSE(Data::ModelAllowedOnCollector(38, '4', 0, 44));
    EXPECT_FALSE(Data::ModelAllowedOnCollector(1, '6', 0, 29));
    EXPECT_TRUE(Data::ModelAllowedOnCollector(34, 'G', 0, 1));
    EXPECT_FALSE(Data::ModelAllowedOnCollector(34, 'G', 0, 0));
    EXPECT_FALSE(Data::ModelAllowedOnCollector(1, 'G', 0, 3));
    EXPECT_TRUE(Data::ModelAllowedOnCollector(1, 'O', 0, 3));
    EXPECT_FALSE(Data::ModelAllowedOnCollector(1, 'O', 0, 7));
    EXPECT_TRUE(Data::ModelAllowedOnCollector(50, 'U', 0, 3));
    EXPECT_FALSE(Data::ModelAllowedOnCollector(22, 'U', 0, 1));
    EXPECT_TRUE(Data::ModelAllowedOnCollector(0, 'F', 0, 0));
}

TEST_F(SwitchingHome, SavedConfigurationsOfOneKind)
{
    const std::filesystem::path folder = home_ / "InstConfig";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "Rover1_a.cnf") << "gps_type=70 3\nother=1\n";
    std::ofstream(folder / "Station_ts.cnf") << "gps_type=91 0\n";
    std::ofstream(folder / "Notes_x.cnf") << "comment=70 0\n";
    std::vector<InstrumentConfigEntry> list;
    ASSERT_EQ(ListInstrumentConfigurations(list, folder.string(), 1), 0);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(String(list[0].GetName()), String(L"Rover1"));
    ASSERT_EQ(ListInstrumentConfigurations(list, folder.string(), 0), 0);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(String(list[0].GetName()), String(L"Station"));

    SettingsManagement::SettingsDB db(String((Folders::DataRoot() + "/ZyvantSettings.sqlite3").c_str()));
    db.InitializeDatabase();
    db.SetSetting(SettingsManagement::SettingsDB::INSTRUMENT, L"InstConfig\\Office_rover",
                  SettingsManagement::SettingsDB::USER_ID_ALL, L"gps_type", L"70 0");
    Job* job = nullptr;
    Data hub(&job);
    std::vector<String> names;
    EXPECT_EQ(hub.ListInstrumentConfigurationsFromDatabase(db, names, 1), 0);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0], String(L"Office"));
    EXPECT_EQ(hub.ListInstrumentConfigurationsFromDatabase(db, names, 2), 0);
    EXPECT_TRUE(names.empty());
}
