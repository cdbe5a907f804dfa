#pragma once
// Each test runs with its own program folders under a fresh ZYVANT_HOME.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

class ShellHome : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/zyvant-shell-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        home_ = pattern;
        setenv("ZYVANT_HOME", home_.c_str(), 1);
        // Programs of this user find each other's windows through the
        // runtime folder; each test keeps its own so that no other test's
        // (or a running program's) main window counts as a running instance.
        std::string runtime = home_ + "/runtime";
        std::filesystem::create_directory(runtime);
        std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    }
    void TearDown() override
    {
        std::error_code ec;
        std::filesystem::remove_all(home_, ec);
        unsetenv("ZYVANT_HOME");
    }
    static void WriteFile(const std::string& path, const std::string& content)
    {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }
    std::string home_;
};
