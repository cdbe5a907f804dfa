#include <core/instruments/InstrumentSelection.h>
#include <core/instruments/InstrumentSettingsStore.h>
#include <core/instruments/SettingsWorkingCopies.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <platform/Folders.h>
#include <sstream>
#include <string>
#include <unistd.h>

namespace
{
class SettingsWorkingCopiesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        static int counter = 0;
        home_ = std::filesystem::temp_directory_path() /
                ("zyvant-workcopy-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
        std::filesystem::create_directories(home_);
        setenv("ZYVANT_HOME", home_.c_str(), 1);
        ASSERT_TRUE(Folders::EnsureFolders());
        w_ = Folders::PrivateStateFolder();
        p_ = Folders::DataRoot() + "/";
        ResetCurrentConfigurationName();
        SetCurrentJobSettingsPath(std::string());
        InstrumentSelection::Current() = InstrumentSelection();
    }
    void TearDown() override
    {
        ResetCurrentConfigurationName();
        SetCurrentJobSettingsPath(std::string());
        unsetenv("ZYVANT_HOME");
        std::error_code ignored;
        std::filesystem::remove_all(home_, ignored);
    }
    static void Put(const std::string& path, const std::string& text)
    {
        std::ofstream out(path, std::ios::binary);
        out << text;
    }
    static std::string Get(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static bool Exists(const std::string& path) { return std::filesystem::exists(path); }

    std::filesystem::path home_;
    std::string w_, p_;
};
} // namespace

TEST_F(SettingsWorkingCopiesTest, ExitCommitsEverything)
{
    Put(p_ + "zyvant.ini", "old");
    Put(w_ + "/$zyvant$.ini", "new program settings");
    Put(w_ + "/$gisid$.ini", "17");
    Put(w_ + "/$lsq$.ini", "lsq");
    std::string jobFolder = p_ + "Data";
    std::filesystem::create_directories(jobFolder);
    SetCurrentJobSettingsPath(jobFolder + "/Job1.inf");
    Put(w_ + "/$Job1$.inf", "job settings");
    std::string path;
    FILE* f = OpenCNFForReading(String(L"simulationgpslib"), String(L"_rover"), path);
    if (f)
        std::fclose(f);
    Put(w_ + "/$simulationgpslib_rover$.cnf", "dgps_max_age=3\n");
    Put(w_ + "/$infinf$.ini", "x\n");

    EXPECT_EQ(RestoreSettingsFromTemp(RESTORE_ALL_FILES, RESTORE_EVERY_GROUP), 1);
    EXPECT_EQ(Get(p_ + "zyvant.ini"), "new program settings");
    EXPECT_EQ(Get(p_ + "gisid.ini"), "17");
    EXPECT_EQ(Get(p_ + "lsq.ini"), "lsq");
    EXPECT_EQ(Get(jobFolder + "/Job1.inf"), "job settings");
    EXPECT_EQ(Get(p_ + "simulationgpslib_rover.cnf"), "dgps_max_age=3\n");
    for (const char* gone : {"/$zyvant$.ini", "/$gisid$.ini", "/$Job1$.inf", "/$simulationgpslib_rover$.cnf",
                             "/$cnfcnf$.ini", "/$infinf$.ini"})
        EXPECT_FALSE(Exists(w_ + gone)) << gone;
}

TEST_F(SettingsWorkingCopiesTest, OnlyTheChosenGroupAndKind)
{
    Put(w_ + "/$zyvant$.ini", "program");
    Put(w_ + "/$gisid$.ini", "g");
    Put(w_ + "/$imgid$.ini", "i");
    RestoreSettingsFromTemp(RESTORE_NO_FILES, 1);
    EXPECT_EQ(Get(p_ + "gisid.ini"), "g");
    EXPECT_TRUE(Exists(w_ + "/$imgid$.ini"));
    EXPECT_TRUE(Exists(w_ + "/$zyvant$.ini"));
    RestoreSettingsFromTemp(RESTORE_NO_FILES, 42);
    EXPECT_TRUE(Exists(w_ + "/$imgid$.ini"));
}

TEST_F(SettingsWorkingCopiesTest, AFailedCopyKeepsTheWorkingCopy)
{
    // The file of record cannot be replaced (a folder stands in its place):
    // the working copy is the only copy of the settings and must stay.
    std::filesystem::create_directories(p_ + "cogo.ini");
    Put(w_ + "/$cogo$.ini", "settings");
    RestoreSettingsFromTemp(RESTORE_NO_FILES, 3);
    EXPECT_TRUE(Exists(w_ + "/$cogo$.ini"));
    EXPECT_EQ(Get(w_ + "/$cogo$.ini"), "settings");
}
