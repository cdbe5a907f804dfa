#pragma once
// A private ZYVANT_HOME for each test, removed afterwards.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <string>

class TempHomeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::random_device rd;
        m_home = std::filesystem::temp_directory_path() /
                 ("zyvant-home-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(m_home);
        const char* old = std::getenv("ZYVANT_HOME");
        m_hadHome = old != nullptr;
        if (m_hadHome)
            m_oldHome = old;
        ::setenv("ZYVANT_HOME", m_home.c_str(), 1);
    }
    void TearDown() override
    {
        if (m_hadHome)
            ::setenv("ZYVANT_HOME", m_oldHome.c_str(), 1);
        else
            ::unsetenv("ZYVANT_HOME");
        std::error_code ec;
        std::filesystem::remove_all(m_home, ec);
    }
    std::string Home(const std::string& name = std::string()) const
    {
        return name.empty() ? m_home.string() : (m_home / name).string();
    }
    static void WriteFile(const std::string& path, const std::string& content)
    {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }
    static std::string ReadFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::filesystem::path m_home;
    bool m_hadHome = false;
    std::string m_oldHome;
};
