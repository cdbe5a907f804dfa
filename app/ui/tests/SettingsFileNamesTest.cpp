// Settings-file names, work copies, file probes, the copy routine and
// reserved device names.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <platform/Folders.h>
#include <ui/settings/SettingsFileNames.h>
#include <unistd.h>

namespace
{
class SettingsFileNamesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        home_ = std::filesystem::temp_directory_path() /
                ("app-ui-settings-" + std::to_string(getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        setenv("ZYVANT_HOME", home_.c_str(), 1);
        ASSERT_TRUE(Folders::EnsureFolders());
    }
    void TearDown() override
    {
        unsetenv("ZYVANT_HOME");
        std::filesystem::remove_all(home_);
    }
    static void Write(const std::string& path, const std::string& text)
    {
        std::ofstream(path, std::ios::binary) << text;
    }
    std::filesystem::path home_;
};

TEST_F(SettingsFileNamesTest, NamesOfFilesAndWorkCopies)
{
    char buffer[64] = "unchanged";
    EXPECT_EQ(GetWindowsFolder(buffer, 8), 0);
    EXPECT_STREQ(buffer, "unchanged");
    EXPECT_EQ(GetWindowsFolder(buffer, 9), 8);
    EXPECT_STREQ(buffer, "\\Windows");
    ASSERT_TRUE(BuildIniName(buffer, sizeof(buffer), "\\Windows", "map", true));
    EXPECT_STREQ(buffer, "\\Windows\\$map$.ini");
    ASSERT_TRUE(BuildCnfName(buffer, sizeof(buffer), "\\Windows", "tps", "1", true));
    EXPECT_STREQ(buffer, "\\Windows\\$tps1$.cnf");
    EXPECT_FALSE(BuildWorkCopyName(buffer, 10, "\\Windows", "long", "ini"));
    EXPECT_STREQ(buffer, "");
    EXPECT_TRUE(BuildFolderPath(buffer, 64, "Data"));
    EXPECT_STREQ(buffer, "\\Data\\");
    EXPECT_FALSE(BuildFolderPath(buffer, 64, ""));
}

TEST_F(SettingsFileNamesTest, IniFilesOpenThroughTheirWorkCopies)
{
    Write(Folders::DataRoot() + "/map.ini", "Zoom=2\n");
    char buffer[64];
    FILE* file = nullptr;
    ASSERT_TRUE(OpenIniFile(buffer, sizeof(buffer), "map", &file, true));
    EXPECT_STREQ(buffer, "\\map.ini"); // no work copy yet: the program folder's file
    char line[32] = {};
    ASSERT_NE(std::fgets(line, sizeof(line), file), nullptr);
    EXPECT_STREQ(line, "Zoom=2\n");
    std::fclose(file);

    ASSERT_TRUE(OpenIniFile(buffer, sizeof(buffer), "map", &file, false)); // writers write the work copy
    EXPECT_STREQ(buffer, "\\Windows\\$map$.ini");
    std::fputs("Zoom=3\n", file);
    std::fclose(file);
    EXPECT_TRUE(std::filesystem::exists(Folders::SystemFolder() + "/$map$.ini"));
    ASSERT_TRUE(OpenIniFile(buffer, sizeof(buffer), "map", &file, true));
    EXPECT_STREQ(buffer, "\\Windows\\$map$.ini");
    std::fclose(file);

    // Just too small for the work copy's name: nothing at all is opened.
    const int needed = static_cast<int>(std::strlen("map") + 8 + 7) + 1;
    EXPECT_FALSE(OpenIniFile(buffer, needed - 1, "map", &file, true));
    EXPECT_EQ(file, nullptr);
    EXPECT_FALSE(OpenIniFile(buffer, 64, "", &file, true));
}

TEST_F(SettingsFileNamesTest, CopyTakesNamesAsTheyAreAndProbesReadHeaders)
{
    const std::string root = Folders::DataRoot();
    Write(root + "/100%s%n.ini", "A=1\n");
    EXPECT_TRUE(CopyFormattedFile(L"\\100%s%n.ini", L"\\copy%d.ini"));
    std::ifstream in(root + "/copy%d.ini");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text, "A=1\n");
    EXPECT_FALSE(CopyFormattedFile(L"\\missing.ini", L"\\copy.ini"));
    EXPECT_FALSE(CopyFormattedFile(L"\\..\\..\\etc\\passwd", L"\\copy.ini"));

    Write(root + "/four.ini", "1234");
    Write(root + "/five.ini", "12345");
    EXPECT_FALSE(FileHasMoreThanFourBytes("\\four.ini"));
    EXPECT_TRUE(FileHasMoreThanFourBytes("\\five.ini"));
    EXPECT_FALSE(FileHasMoreThanFourBytes("\\none.ini"));
    Write(root + "/old.dwg", "AC1015xx");
    Write(root + "/new.dwg", "AC1027xx");
    Write(root + "/short.dwg", "AC10");
    EXPECT_FALSE(IsNewDrawingFile("\\old.dwg"));
    EXPECT_TRUE(IsNewDrawingFile("\\new.dwg"));
    EXPECT_FALSE(IsNewDrawingFile("\\short.dwg"));
    EXPECT_FALSE(IsNewDrawingFile(""));
}

TEST(ReservedDeviceNameTest, ReservedNamesGetAnUnderscore)
{
    struct Case
    {
        const char* name;
        int capacity;
        const char* result;
    };
    const Case cases[] = {
        {"con", 16, "con_"},       {"Com3", 16, "Com3_"}, {"COMA", 16, "COMA"},   {"CLOCK", 16, "CLOCK"},
        {"CLOCK$", 16, "CLOCK$_"}, {"CON1", 16, "CON1"},  {"COM10", 16, "COM10"}, {"LPT0", 16, "LPT0"},
        {"lpt9", 16, "lpt9_"},     {"NUL", 4, "NUL"},     {"NUL", 5, "NUL_"},     {"COM1", 5, "COM1"},
        {"Job1", 16, "Job1"},
    };
    for (const auto& c : cases)
    {
        char name[16] = {};
        std::strcpy(name, c.name);
        AvoidReservedDeviceName(name, c.capacity);
        EXPECT_STREQ(name, c.result) << c.name << " " << c.capacity;
    }
}
} // namespace
