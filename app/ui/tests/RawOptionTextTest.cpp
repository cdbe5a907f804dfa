#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <ui/core/DialogDataFile.h>
#include <ui/raw/RawOptionText.h>
#include <unistd.h>

namespace
{
TEST(RawOptionTextTest, SavedTextComesBackWholeUpToItsLimit)
{
    const std::filesystem::path home =
        std::filesystem::temp_directory_path() / ("app-ui-rawopt-" + std::to_string(getpid()));
    setenv("ZYVANT_HOME", home.c_str(), 1);
    std::filesystem::create_directories(GetDialogDataFolder());

    std::string text = "kept";
    EXPECT_FALSE(LoadOptionText(text)); // nothing saved yet
    EXPECT_EQ(text, "kept");

    ASSERT_TRUE(SaveOptionText("PN,DESC"));
    ASSERT_TRUE(LoadOptionText(text));
    EXPECT_EQ(text, "PN,DESC");

    ASSERT_TRUE(SaveOptionText(std::string(2000, 'x')));
    ASSERT_TRUE(LoadOptionText(text));
    EXPECT_EQ(text, std::string(1023, 'x'));

    ASSERT_TRUE(SaveOptionText(""));
    EXPECT_FALSE(LoadOptionText(text)); // an empty text leaves the caller's
    EXPECT_EQ(text, std::string(1023, 'x'));

    unsetenv("ZYVANT_HOME");
    std::filesystem::remove_all(home);
}
} // namespace
