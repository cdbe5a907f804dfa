#include <core/job/SettingsDatabase.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <platform/Folders.h>
#include <string>
#include <unistd.h>

using SettingsManagement::SettingsDB;

namespace
{
class SettingsDatabaseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/zyvant-settingsdb-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        home_ = pattern;
        setenv("ZYVANT_HOME", home_.c_str(), 1);
    }
    void TearDown() override
    {
        CloseSettingsDatabase();
        unsetenv("ZYVANT_HOME");
        std::filesystem::remove_all(home_);
    }
    String Get(const wchar_t* name)
    {
        return GetSettingsDatabase()->GetSetting(SettingsDB::GLOBAL, String(kRawEditGroup),
                                                 SettingsDB::USER_ID_ALL, String(name), String(L"missing"));
    }
    std::string home_;
};

// Runs Debian's sqlite3 on the file; empty when the tool is not installed.
std::string Sqlite3(const std::string& file, const std::string& sql)
{
    if (access("/usr/bin/sqlite3", X_OK) != 0)
        return {};
    const std::string command = "/usr/bin/sqlite3 '" + file + "' \"" + sql + "\"";
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r"))
    {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe) != nullptr)
            output += buffer;
        pclose(pipe);
    }
    return output;
}
} // namespace

TEST(SettingsTexts, EnumeratedSettingsRoundTrip)
{
    EXPECT_EQ(MultipleMeasMethodFromText(String(L"MMM_AVERAGE")), 2);
    EXPECT_EQ(MultipleMeasMethodFromText(String(L"mmm_average")), 1);
    EXPECT_EQ(MultiPointMethodToText(-1), String(L"MPM_NONE"));
    EXPECT_EQ(MultiPointMethodFromText(String(L"MPM_NONE")), -1);
    EXPECT_EQ(MultiPointMethodFromText(String(L"MPM_HELMERT")), 2);
    EXPECT_EQ(VertErrAdjToText(7), String(L"VEA_NONE"));
    EXPECT_EQ(VertErrAdjFromText(String(L"VEA_SS_ONLY")), 2);
    EXPECT_EQ(BacksightReciprocalTypeToText(2), String(L"BRT_AVG_ELEV_DIST"));
    EXPECT_EQ(BacksightReciprocalTypeFromText(String(L"x")), 0);
    EXPECT_EQ(MultipleMeasMethodToText(9), String(L"MMM_USE_LAST"));
}

TEST_F(SettingsDatabaseTest, OldProcessingSettingsAreImportedOnce)
{
    ASSERT_NE(GetSettingsDatabase(), nullptr);
    const std::string path = Folders::DataRoot() + "/rawedit.ini";
    std::ofstream(path)
        << "report_adj=0\nreport_ss=2\nGPSMult=2\nIsRigid=7\nfMultHzTol=0.025\nx\nunknown=1\n";
    ASSERT_EQ(ImportRawEditSettings(GetSettingsDatabase(), path.c_str()), 0);
    EXPECT_EQ(Get(L"report_adj"), String(L"0"));
    EXPECT_EQ(Get(L"report_ss"), String(L"1"));
    EXPECT_EQ(Get(L"gps_multiple_meas_method"), String(L"MMM_AVERAGE"));
    EXPECT_EQ(Get(L"multi_point_method"), String(L"MPM_PLANE"));
    EXPECT_EQ(Get(L"multiple_meas_horz_tol"), String(L"0.025"));
    EXPECT_EQ(Get(L"unknown"), String(L"missing"));
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(std::filesystem::exists(path + ".imported"));
    EXPECT_EQ(ImportRawEditSettings(GetSettingsDatabase(), path.c_str()), 23);

    // The file is an ordinary SQLite database that the sqlite3 tool checks and reads.
    CloseSettingsDatabase();
    const std::string file = Folders::DataRoot() + "/ZyvantSettings.sqlite3";
    const std::string check = Sqlite3(file, "PRAGMA integrity_check;");
    if (!check.empty())
    {
        EXPECT_EQ(check, "ok\n");
        EXPECT_EQ(Sqlite3(file, "SELECT setting_value FROM GroupedSettings JOIN Settings USING (setting_id, "
                                "group_type_id, group_id) WHERE setting_name = 'report_ss';"),
                  "1\n");
    }
}
