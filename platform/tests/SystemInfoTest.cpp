#include "ServiceTestSupport.h"

#include <arpa/inet.h>
#include <cstring>
#include <fcntl.h>
#include <platform/SystemInfo.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

TEST(SystemInfo, MemoryFiguresAreConsistent)
{
    MEMORYSTATUS status;
    std::memset(&status, 0xAB, sizeof(status));
    status.dwLength = 32;
    GlobalMemoryStatus(&status);
    EXPECT_EQ(status.dwLength, 32u);
    EXPECT_GT(status.dwTotalPhys, 0u);
    EXPECT_LE(status.dwAvailPhys, status.dwTotalPhys);
    EXPECT_LE(status.dwMemoryLoad, 100u);
    EXPECT_GT(status.dwAvailVirtual, 2u * 1024 * 1024);
    EXPECT_LE(status.dwAvailVirtual, status.dwTotalVirtual);
    // Free virtual memory never claims more than the system can give.
    EXPECT_LE(status.dwAvailVirtual, status.dwAvailPageFile);
}

TEST(SystemInfo, InterfacesIncludeTheLoopback)
{
    std::vector<NetworkAddress> addresses;
    ASSERT_TRUE(NetworkInterfaces(addresses));
    bool loopback = false;
    for (const NetworkAddress& address : addresses)
    {
        EXPECT_EQ(address.bytes.size(), address.family == AF_INET ? 4u : 16u);
        if (address.family == AF_INET && address.text == "127.0.0.1")
        {
            loopback = address.loopback;
            EXPECT_EQ(address.bytes, (std::vector<uint8_t>{127, 0, 0, 1}));
        }
    }
    EXPECT_TRUE(loopback);
}

class ShellOpenTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        TempHomeTest::SetUp();
        const char* path = std::getenv("PATH");
        m_oldPath = path ? path : "";
        m_fifo = Home("opened");
        ASSERT_EQ(::mkfifo(m_fifo.c_str(), 0600), 0);
    }
    void TearDown() override
    {
        ::setenv("PATH", m_oldPath.c_str(), 1);
        TempHomeTest::TearDown();
    }
    // A stand-in for the desktop's opener that reports its arguments.
    void InstallOpener()
    {
        const std::string script = Home("bin/xdg-open");
        WriteFile(script, "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]' \"$a\"; done > '" + m_fifo + "'\n");
        ::chmod(script.c_str(), 0755);
        ::setenv("PATH", (Home("bin") + ":" + m_oldPath).c_str(), 1);
    }
    std::string ReadOpened()
    {
        // Open for reading and writing so the open never blocks; wait at
        // most ten seconds for the opener's report.
        int fd = ::open(m_fifo.c_str(), O_RDWR | O_CLOEXEC);
        if (fd < 0)
            return "<no fifo>";
        pollfd watch{fd, POLLIN, 0};
        std::string text;
        if (::poll(&watch, 1, 10000) == 1)
        {
            char buffer[512];
            ssize_t n = ::read(fd, buffer, sizeof(buffer));
            if (n > 0)
                text.assign(buffer, static_cast<size_t>(n));
        }
        ::close(fd);
        return text;
    }
    std::string m_oldPath;
    std::string m_fifo;
};

TEST_F(ShellOpenTest, OpensAnExistingFileWithItsPathAsOneArgument)
{
    InstallOpener();
    const std::string name = "Report $(touch pwned); x.html";
    WriteFile(Home("Data/" + name), "<html/>");
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof(info);
    info.lpVerb = L"open";
    const std::string folder = Home("data");
    const std::wstring directory(folder.begin(), folder.end());
    const std::wstring file(name.begin(), name.end());
    info.lpDirectory = directory.c_str();
    info.lpFile = file.c_str();
    ASSERT_TRUE(ShellExecuteExW(&info));
    EXPECT_EQ(ReadOpened(), "[" + Home("Data/" + name) + "]");
    EXPECT_FALSE(std::filesystem::exists(Home("Data/pwned")));
    EXPECT_FALSE(std::filesystem::exists("pwned"));
}

TEST_F(ShellOpenTest, RefusalsSetTheLastError)
{
    WriteFile(Home("a.txt"), "x");
    const std::string narrow = Home("a.txt");
    const std::wstring path(narrow.begin(), narrow.end());
    const std::wstring missing = path + L".none";
    SHELLEXECUTEINFOW info{};
    info.lpFile = path.c_str();

    ::setenv("PATH", Home("empty").c_str(), 1);
    EXPECT_FALSE(ShellExecuteExW(&info));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_ASSOCIATION));

    InstallOpener();
    info.lpFile = missing.c_str();
    EXPECT_FALSE(ShellExecuteExW(&info));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    info.lpFile = path.c_str();
    info.lpVerb = L"print";
    EXPECT_FALSE(ShellExecuteExW(&info));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    info.lpVerb = nullptr;
    info.lpParameters = L"--help";
    EXPECT_FALSE(ShellExecuteExW(&info));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}
