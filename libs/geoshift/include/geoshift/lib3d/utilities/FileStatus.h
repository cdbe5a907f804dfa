#pragma once

// Small system functions of Lib3D: file status in the shape of a stat record,
// file times and the current time as seconds since 1970-01-01 00:00 UTC
// (64-bit, so nothing breaks in 2038), a wide copy of a single-byte text, a
// stream rewind, a sleep and the calling thread's identifier.

#include <cstdint>
#include <cstdio>

namespace Korvane::Lib3D::Utilities
{

struct FileStatus
{
    uint32_t device = 0;
    uint16_t inode = 0;
    uint16_t mode = 0; // 0x4000 folder, 0x8000 plain file, 0x100 read / 0x80 write
    int16_t linkCount = 0;
    int16_t owner = 0;
    int16_t group = 0;
    uint32_t specialDevice = 0;
    int64_t size = 0;
    int64_t accessTime = 0; // seconds since 1970
    int64_t modifyTime = 0;
    int64_t changeTime = 0;
};

// A file time (100 ns intervals since 1601-01-01 UTC, given as its unsigned
// low and high halves) in seconds since 1970, truncated toward zero.
int64_t FileTimeToUnixTime(uint32_t low, uint32_t high);
// The current time, seconds since 1970 (UTC).
int64_t CurrentUnixTime();
// Fills status for an existing file or folder and returns 0; -1 (status
// unchanged) when it cannot be read.
int GetFileStatus(const char* path, FileStatus& status);
// New block (free with std::free) holding the wide copy of a zero-terminated
// single-byte text, each byte one character; null for a null text.
wchar_t* WidenText(const char* text);
// Seeks to the start; the result of the seek (0 on success).
int RewindFile(FILE* file);
void SleepMilliseconds(uint32_t milliseconds);
// Identifier of the calling thread, never 0.
uint32_t CurrentThreadId();

} // namespace Korvane::Lib3D::Utilities
