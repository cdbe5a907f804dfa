#include <chrono>
#include <cstdlib>
#include <cstring>
#include <geoshift/lib3d/utilities/FileStatus.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace Korvane::Lib3D::Utilities
{

namespace
{
// Seconds between 1601-01-01 and 1970-01-01.
constexpr int64_t FileTimeEpochOffset = 11644473600;
// 100 ns intervals per second.
constexpr int64_t FileTimeTicksPerSecond = 10000000;
} // namespace

int64_t FileTimeToUnixTime(uint32_t low, uint32_t high)
{
    // Whole intervals, so that a time of exactly n seconds gives n (a
    // floating-point product can fall just below it and truncate to n - 1).
    const uint64_t ticks = (uint64_t(high) << 32) | low;
    const uint64_t epoch = uint64_t(FileTimeEpochOffset * FileTimeTicksPerSecond);
    if (ticks >= epoch)
        return int64_t((ticks - epoch) / FileTimeTicksPerSecond);
    return -int64_t((epoch - ticks) / FileTimeTicksPerSecond);
}

int64_t CurrentUnixTime()
{
    // Through a file time, so that the current time and file times are
    // rounded alike.
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const int64_t ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() / 100 +
                          FileTimeEpochOffset * FileTimeTicksPerSecond;
    const uint64_t fileTime = uint64_t(ticks);
    return FileTimeToUnixTime(uint32_t(fileTime & 0xFFFFFFFFu), uint32_t(fileTime >> 32));
}

int GetFileStatus(const char* path, FileStatus& status)
{
    if (path == nullptr)
        return -1;
    struct stat info;
    if (::stat(path, &info) != 0)
        return -1;
    FileStatus result;
    uint16_t mode = 0;
    if (S_ISDIR(info.st_mode))
        mode = 0x4000;
    const bool readOnly = (info.st_mode & S_IWUSR) == 0;
    mode = uint16_t(mode + (readOnly ? 0x100 : 0x180));
    if (S_ISREG(info.st_mode))
        mode = uint16_t(mode + 0x8000);
    result.mode = mode;
    result.linkCount = 1;
    result.size = int64_t(info.st_size);
    result.accessTime = int64_t(info.st_atim.tv_sec);
    result.modifyTime = int64_t(info.st_mtim.tv_sec);
    result.changeTime = int64_t(info.st_ctim.tv_sec);
    status = result;
    return 0;
}

wchar_t* WidenText(const char* text)
{
    if (text == nullptr)
        return nullptr;
    const size_t n = std::strlen(text);
    auto* block = static_cast<wchar_t*>(std::malloc((n + 1) * sizeof(wchar_t)));
    if (block == nullptr)
        return nullptr;
    for (size_t i = 0; i <= n; ++i)
        block[i] = wchar_t(static_cast<unsigned char>(text[i]));
    return block;
}

int RewindFile(FILE* file)
{
    if (file == nullptr)
        return -1;
    return std::fseek(file, 0, SEEK_SET);
}

void SleepMilliseconds(uint32_t milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

uint32_t CurrentThreadId()
{
    return uint32_t(::syscall(SYS_gettid));
}

} // namespace Korvane::Lib3D::Utilities
