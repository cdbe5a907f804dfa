#include "ServiceTestSupport.h"

#include <cstdio>
#include <cwchar>
#include <map>
#include <platform/FindFile.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

class FindFileTest : public TempHomeTest
{
protected:
    std::wstring W(const std::string& path) const
    {
        std::string full = Home(path);
        return std::wstring(full.begin(), full.end());
    }
    std::vector<std::wstring> List(const std::string& pattern)
    {
        std::vector<std::wstring> names;
        WIN32_FIND_DATAW data;
        HANDLE find = FindFirstFileW(W(pattern).c_str(), &data);
        if (find == INVALID_HANDLE_VALUE)
            return names;
        do
            names.push_back(data.cFileName);
        while (FindNextFileW(find, &data));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
        EXPECT_TRUE(FindClose(find));
        return names;
    }
};

TEST_F(FindFileTest, PatternsMatchCaseBlindAndInNameOrder)
{
    for (const char* name : {"Job.crd", "job2.CRDB", "Job.rw5", "notes", "a.b.c", "Site.inf", ".hidden"})
        WriteFile(Home("Data/" + std::string(name)), "x");
    using Names = std::vector<std::wstring>;
    EXPECT_EQ(List("data/*.crd"), Names({L"Job.crd"}));
    EXPECT_EQ(List("Data\\*.CRD;*.crdb"), Names({L"Job.crd", L"job2.CRDB"}));
    EXPECT_EQ(List("Data/job?.crd*"), Names({L"job2.CRDB"}));
    EXPECT_EQ(List("Data/*.*"),
              Names({L".hidden", L"a.b.c", L"Job.crd", L"Job.rw5", L"job2.CRDB", L"notes", L"Site.inf"}));
    EXPECT_EQ(List("Data/*.c"), Names({L"a.b.c"}));
    EXPECT_EQ(List("Data/SITE.INF"), Names({L"Site.inf"}));

    WIN32_FIND_DATAW data;
    EXPECT_EQ(FindFirstFileW(W("Data/*.xyz").c_str(), &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(FindFirstFileW(W("Missing/*").c_str(), &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    EXPECT_FALSE(FindNextFileW(reinterpret_cast<HANDLE>(0x1234), &data));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(FindClose(INVALID_HANDLE_VALUE));
}

TEST_F(FindFileTest, SizesTimesAndAttributesAgreeWithFind)
{
    WriteFile(Home("T/small.txt"), "hello");
    WriteFile(Home("T/.dot"), "");
    WriteFile(Home("T/ro.txt"), "12");
    ::chmod(Home("T/ro.txt").c_str(), 0444);
    fs::create_directories(Home("T/Sub"));
    // A sparse file past 4 GiB checks the high size word.
    {
        FILE* big = std::fopen(Home("T/big.bin").c_str(), "wb");
        ASSERT_NE(big, nullptr);
        ASSERT_EQ(::ftruncate(::fileno(big), (5LL << 30) + 7), 0);
        std::fclose(big);
    }

    std::map<std::wstring, WIN32_FIND_DATAW> listed;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(W("T/*").c_str(), &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    do
        listed[data.cFileName] = data;
    while (FindNextFileW(find, &data));
    FindClose(find);

    const std::string command = "find '" + Home("T") + "' -mindepth 1 -maxdepth 1 -printf '%f %s %T@ %y\\n'";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char name[256];
    unsigned long long size = 0;
    double seconds = 0;
    char kind = 0;
    size_t seen = 0;
    while (std::fscanf(pipe, "%255s %llu %lf %c", name, &size, &seconds, &kind) == 4)
    {
        std::string narrow = name;
        auto it = listed.find(std::wstring(narrow.begin(), narrow.end()));
        ASSERT_NE(it, listed.end()) << narrow;
        const WIN32_FIND_DATAW& entry = it->second;
        const bool folder = kind == 'd';
        EXPECT_EQ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0, folder) << narrow;
        if (!folder)
            EXPECT_EQ((static_cast<uint64_t>(entry.nFileSizeHigh) << 32) | entry.nFileSizeLow, size)
                << narrow;
        const uint64_t ticks = (static_cast<uint64_t>(entry.ftLastWriteTime.dwHighDateTime) << 32) |
                               entry.ftLastWriteTime.dwLowDateTime;
        EXPECT_NEAR(static_cast<double>(ticks) / 1e7 - 11644473600.0, seconds, 1e-3) << narrow;
        ++seen;
    }
    ::pclose(pipe);
    EXPECT_EQ(seen, listed.size());

    EXPECT_EQ(listed[L".dot"].dwFileAttributes, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE);
    EXPECT_EQ(listed[L"ro.txt"].dwFileAttributes, FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE);
    EXPECT_EQ(listed[L"Sub"].dwFileAttributes, FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(GetFileAttributesW(W("t/SMALL.txt").c_str()), FILE_ATTRIBUTE_ARCHIVE);
    EXPECT_EQ(GetFileAttributesW(W("T/none").c_str()), INVALID_FILE_ATTRIBUTES);
    // /proc is a file system of its own (a card here).
    EXPECT_EQ(GetFileAttributesW(L"/proc") & ~FILE_ATTRIBUTE_READONLY,
              FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_TEMPORARY);
}

TEST_F(FindFileTest, SetEndOfFileCutsAtThePosition)
{
    WriteFile(Home("cut.txt"), "keep this|drop that");
    FILE* file = std::fopen(Home("cut.txt").c_str(), "r+b");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(std::fseek(file, 9, SEEK_SET), 0);
    EXPECT_TRUE(SetEndOfFile(file));
    std::fclose(file);
    EXPECT_EQ(ReadFile(Home("cut.txt")), "keep this");

    // A read-only stream cannot be cut, and the file stays as it was.
    file = std::fopen(Home("cut.txt").c_str(), "rb");
    ASSERT_NE(file, nullptr);
    std::fseek(file, 2, SEEK_SET);
    EXPECT_FALSE(SetEndOfFile(file));
    std::fclose(file);
    EXPECT_EQ(ReadFile(Home("cut.txt")), "keep this");
}

TEST(SystemError, TextsAndLastErrorPerThread)
{
    wchar_t buffer[128];
    DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                  ERROR_FILE_NOT_FOUND, 0, buffer, 128, nullptr);
    EXPECT_EQ(std::wstring(buffer), L"The system cannot find the file specified.\r\n");
    EXPECT_EQ(length, std::wcslen(buffer));
    EXPECT_EQ(FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, 2, 0, buffer, 5, nullptr), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(SystemErrorText(99999), L"Unknown error 99999\r\n");
    EXPECT_EQ(SetLastErrorFromErrno(EACCES), static_cast<DWORD>(ERROR_ACCESS_DENIED));

    DWORD other = 1;
    std::thread([&] { other = GetLastError(); }).join();
    EXPECT_EQ(other, 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}
