// Every test of this executable keeps the program's configuration (and with
// it the key of stored secrets) in a folder of its own, never in the home of
// the user who runs the tests.
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace
{
class PrivateConfigEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        m_folder = std::filesystem::temp_directory_path() / ("devcore_config_" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder);
        ::setenv("XDG_CONFIG_HOME", m_folder.c_str(), 1);
    }
    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

private:
    std::filesystem::path m_folder;
};

[[maybe_unused]] ::testing::Environment* const g_configEnvironment =
    ::testing::AddGlobalTestEnvironment(new PrivateConfigEnvironment);
} // namespace
