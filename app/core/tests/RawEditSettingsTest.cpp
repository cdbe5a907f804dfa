#include <core/job/SettingsDatabase.h>
#include <core/raw/RawEditSettings.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

using SettingsManagement::SettingsDB;

namespace
{
class RawEditSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/zyvant-rawedit-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        home_ = pattern;
        setenv("ZYVANT_HOME", home_.c_str(), 1);
        ASSERT_NE(GetSettingsDatabase(), nullptr);
    }
    void TearDown() override
    {
        CloseSettingsDatabase();
        unsetenv("ZYVANT_HOME");
        std::filesystem::remove_all(home_);
    }
    static String Stored(const wchar_t* name)
    {
        return GetSettingsDatabase()->GetSetting(SettingsDB::GLOBAL, String(kRawEditGroup),
                                                 SettingsDB::USER_ID_ALL, String(name), String(L"missing"));
    }
    std::string Folder() const
    {
        return std::filesystem::path(GetSettingsDatabase()->GetPath().c_char_str()).parent_path().string();
    }
    std::string home_;
};

TEST_F(RawEditSettingsTest, FreshDatabaseGivesTheDefaultsAndFlushStoresThemAll)
{
    RawEditSettings s;
    EXPECT_TRUE(s.report_org.Get());
    EXPECT_FALSE(s.report_closure.Get());
    EXPECT_EQ(s.vert_err_adj.Get(), 1);
    EXPECT_EQ(s.gps_multiple_meas_method.Get(), MMM_USE_LAST);
    EXPECT_DOUBLE_EQ(s.dnr_ang_tol_sec.Get(), 30.0);
    EXPECT_DOUBLE_EQ(s.multiple_meas_horz_tol.Get(), 0.5);
    EXPECT_EQ(s.multi_point_method.Get(), 0);
    ASSERT_EQ(s.Flush(), 0);
    for (const wchar_t* name : {L"report_org",
                                L"report_closure",
                                L"report_ss",
                                L"report_adj",
                                L"vert_err_adj",
                                L"do_vert",
                                L"do_angbal",
                                L"apply_curvature_refraction",
                                L"balance_foresight_backsight",
                                L"balance_direct_reverse",
                                L"gps_multiple_meas_method",
                                L"ts_multiple_meas_method",
                                L"average_type_is_coordinate",
                                L"backsight_reciprocal_type",
                                L"multiple_meas_horz_tol",
                                L"multiple_meas_vert_tol",
                                L"dnr_ang_tol_sec",
                                L"dnr_dist_tol",
                                L"reduce_ts_to_grid",
                                L"multi_point_method",
                                L"localization_az_is_geodedic"})
        EXPECT_NE(Stored(name), String(L"missing")) << String(name).c_char_str();
    EXPECT_EQ(Stored(L"gps_multiple_meas_method"), String(L"MMM_USE_LAST"));
}

TEST_F(RawEditSettingsTest, OnlyRealChangesAreWritten)
{
    RawEditSettings s;
    ASSERT_EQ(s.dnr_dist_tol.Write(), 0);
    EXPECT_FALSE(s.dnr_dist_tol.IsChanged());
    s.dnr_dist_tol.Set(1.0); // the value it has
    EXPECT_FALSE(s.dnr_dist_tol.IsChanged());
    s.dnr_dist_tol.Set(0.25);
    EXPECT_TRUE(s.dnr_dist_tol.IsChanged());
    ASSERT_EQ(s.dnr_dist_tol.Write(), 0);
    RawEditSettings again;
    EXPECT_DOUBLE_EQ(again.dnr_dist_tol.Get(), 0.25);

    DBFlag loose(L"loose", nullptr, false);
    loose.Set(true);
    EXPECT_EQ(loose.Write(), 21);
}

TEST_F(RawEditSettingsTest, OlderSettingsFileIsTakenOverOnce)
{
    const std::string old = Folder() + "/rawedit.ini";
    {
        std::ofstream out(old);
        out << "GPSMult=2\nIsGeo=1\nfDNRAngTol=12.5\nunknown=3\n";
    }
    RawEditSettings s;
    EXPECT_EQ(s.gps_multiple_meas_method.Get(), MMM_AVERAGE);
    EXPECT_TRUE(s.localization_az_is_geodedic.Get());
    EXPECT_DOUBLE_EQ(s.dnr_ang_tol_sec.Get(), 12.5);
    EXPECT_FALSE(std::filesystem::exists(old));
    EXPECT_TRUE(std::filesystem::exists(old + ".imported"));
}

TEST_F(RawEditSettingsTest, UnknownStoredTextsTakeTheirFallbacks)
{
    GetSettingsDatabase()->SetSetting(SettingsDB::GLOBAL, String(kRawEditGroup), SettingsDB::USER_ID_ALL,
                                      String(L"ts_multiple_meas_method"), String(L"bogus"));
    GetSettingsDatabase()->SetSetting(SettingsDB::GLOBAL, String(kRawEditGroup), SettingsDB::USER_ID_ALL,
                                      String(L"multi_point_method"), String(L"bogus"));
    RawEditSettings s;
    EXPECT_EQ(s.ts_multiple_meas_method.Get(), MMM_USE_LAST);
    EXPECT_EQ(s.multi_point_method.Get(), -1);
    EXPECT_EQ(s.multi_point_method.ToString(), String(L"MPM_NONE"));
}
} // namespace
