// FindFile: listing a folder's entries that match a name pattern, shaped like
// the hand-held's FindFirstFile / FindNextFile / FindClose.
//
// The path names a folder and, after its last separator ("\" or "/"), a
// pattern: "*" stands for any run of characters, "?" for one character, and
// several patterns may be joined by ";" ("*.crd;*.crdb"). Names match without
// regard to ASCII letter case, and "*.*" matches names without a dot too, as
// on the device. The folder itself is looked up case-blind. "." and ".." are
// never listed. Entries come in name order (case-blind), taken when the
// listing starts.
//
// Attributes: FILE_ATTRIBUTE_DIRECTORY for folders; FILE_ATTRIBUTE_HIDDEN for
// names starting with "."; FILE_ATTRIBUTE_READONLY when nobody may write the
// entry (no write permission bit); FILE_ATTRIBUTE_ARCHIVE for files;
// FILE_ATTRIBUTE_TEMPORARY for a folder that is a mount point (a storage
// card). There is no system attribute. Sizes are 64-bit (high and low words);
// times are 100-nanosecond counts since 1601-01-01 UTC; the creation time is
// the last write time where the file system keeps no other.
//
// Failures set the last error (SystemError.h): ERROR_PATH_NOT_FOUND for a
// missing folder, ERROR_FILE_NOT_FOUND when nothing matches,
// ERROR_NO_MORE_FILES at the end of a listing, ERROR_INVALID_HANDLE for a
// handle that is not an open listing.
#pragma once

#include <cstdint>
#include <cstdio>
#include <platform/SystemError.h>
#include <platform/WindowMessages.h>
#include <string_view>

typedef void* HANDLE;
inline const HANDLE INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1));

constexpr int MAX_PATH = 260;

constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x00000001;
constexpr DWORD FILE_ATTRIBUTE_HIDDEN = 0x00000002;
constexpr DWORD FILE_ATTRIBUTE_SYSTEM = 0x00000004;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x00000010;
constexpr DWORD FILE_ATTRIBUTE_ARCHIVE = 0x00000020;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x00000080;
constexpr DWORD FILE_ATTRIBUTE_TEMPORARY = 0x00000100;

struct FILETIME
{
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};

struct WIN32_FIND_DATAW
{
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwOID;
    WCHAR cFileName[MAX_PATH];
};
typedef WIN32_FIND_DATAW WIN32_FIND_DATA;

// Starts a listing and fills data with its first entry; INVALID_HANDLE_VALUE
// when nothing matches or the folder cannot be read.
HANDLE FindFirstFileW(LPCWSTR path, WIN32_FIND_DATAW* data);
// The next entry; FALSE with ERROR_NO_MORE_FILES at the end.
BOOL FindNextFileW(HANDLE find, WIN32_FIND_DATAW* data);
BOOL FindClose(HANDLE find);
inline HANDLE FindFirstFile(LPCWSTR path, WIN32_FIND_DATAW* data)
{
    return FindFirstFileW(path, data);
}
inline BOOL FindNextFile(HANDLE find, WIN32_FIND_DATAW* data)
{
    return FindNextFileW(find, data);
}

// The attributes above of one path; 0xFFFFFFFF (INVALID_FILE_ATTRIBUTES) with
// the last error set when it does not exist.
constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;
DWORD GetFileAttributesW(LPCWSTR path);

// A name matches one of the ";"-joined patterns (rules above).
bool MatchesFilePattern(std::wstring_view name, std::wstring_view patterns);

// 100-nanosecond counts since 1601 from seconds and nanoseconds since 1970.
FILETIME FileTimeFromUnix(int64_t seconds, int32_t nanoseconds);

// Cuts an open file at its current position (what it holds after that
// position is dropped); the stream's buffered writes are flushed first.
// FALSE with the last error set on failure; the file is then unchanged.
BOOL SetEndOfFile(FILE* file);
