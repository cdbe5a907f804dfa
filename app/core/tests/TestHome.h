#pragma once
// A private ZYVANT_HOME for the life of a test, so that nothing a test
// writes reaches the user's folders or another test's.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

class TestHome
{
public:
    explicit TestHome(const char* name)
    {
        static int counter = 0;
        m_path = std::filesystem::temp_directory_path() /
                 (std::string("zyvant-") + name + "-" + std::to_string(getpid()) + "-" +
                  std::to_string(++counter));
        std::filesystem::create_directories(m_path);
        setenv("ZYVANT_HOME", m_path.c_str(), 1);
    }
    ~TestHome()
    {
        unsetenv("ZYVANT_HOME");
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TestHome(const TestHome&) = delete;
    TestHome& operator=(const TestHome&) = delete;
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};
