// Files: the file-system calls of the program, on POSIX and std::filesystem.
//
// The program writes its paths with the backslash as separator and reads either
// separator; texts from settings, files and the user may hold both. Every call here
// takes such a text and turns it into a system path (ToSystemPath: each backslash
// becomes "/", wide text becomes UTF-8) before it reaches the file system, so callers
// never convert by hand.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

// A file time stamp: seconds and nanoseconds since 1970-01-01 00:00:00 UTC.
struct FileTime
{
    int64_t seconds = 0;
    int32_t nanoseconds = 0;
};

// The three time stamps of a file or directory. Where the file system keeps no birth
// time, creation holds the last modification time.
struct FileTimes
{
    FileTime access;
    FileTime modification;
    FileTime creation;
};

class Files
{
public:
    // The system form of a program path: backslashes become "/"; wide text is encoded
    // as UTF-8 (characters that are not Unicode scalar values become U+FFFD).
    static std::string ToSystemPath(std::string_view path);
    static std::string ToSystemPath(std::wstring_view path);

    // The path exists and is not a directory (symbolic links are followed).
    static bool FileExists(std::string_view path);
    // The path exists and is a directory (symbolic links are followed).
    static bool DirExists(std::string_view path);

    // Creates one directory (its parent must exist). False when it cannot be made,
    // also when something of that name exists already.
    static bool CreateDir(std::string_view path);
    // Removes one empty directory.
    static bool RemoveDir(std::string_view path);

    // Size in bytes of a regular file that can be opened for reading.
    static bool GetSize(std::string_view path, int64_t& size);

    // Time stamps of a path. With directory true the path must be a directory, else it
    // must be a file that can be opened for reading. Nothing is written on failure.
    static bool GetTimes(std::string_view path, bool directory, FileTimes& times);

    // True when both paths name one existing file (the same device and inode), so
    // two different spellings of one file are caught and two files whose names differ
    // only in case are not.
    static bool IsSameFile(std::string_view a, std::string_view b);

    // Opens with the standard library's modes; the file is not inherited by programs
    // started later.
    static FILE* Open(std::string_view path, char const* mode);

    // The path exists and is neither a regular file nor a directory (a device, a pipe,
    // a socket).
    static bool IsSpecialFile(std::string_view path);

    // Removes a file (not a directory).
    static bool RemoveFile(std::string_view path);

    // Moves from onto to in one step, replacing to when it exists.
    static bool Rename(std::string_view from, std::string_view to);

    // For writes that replace a file: creates a new, empty, uniquely named file in the
    // folder of target (the real file when target is a symbolic link) and returns its
    // system path in tempPath, or false. The new file gets the mode of target when
    // target exists, else the mode of a newly created file. False when target exists
    // and is not a regular file (a device, a pipe or a folder cannot be replaced).
    static bool CreateTempBeside(std::string_view target, std::string& tempPath);

    // The path that CreateTempBeside writes beside: target itself, or the file a
    // symbolic link at target finally names. The result is a system path.
    static std::string ReplaceTarget(std::string_view target);

    // Flushes a file that was written to and forces its data to the disk.
    static bool Flush(FILE* file);

    // Forces the entries of the folder that holds path (a rename into it) to the disk.
    static bool SyncFolderOf(std::string_view path);

    // The one way to replace a file: write gets an exclusive temporary file beside
    // target (CreateTempBeside) opened for binary writing; when it answers true the
    // data is forced to the disk, the temporary is renamed onto target (the real
    // file when target is a symbolic link) and the folder is synced, so a crash at
    // any moment leaves either the old file or the new one, whole. On any failure
    // the temporary is removed, target is untouched and the answer is false.
    static bool ReplaceFile(std::string_view target, const std::function<bool(FILE*)>& write);
    // ReplaceFile with the given bytes as the new content.
    static bool ReplaceFileContents(std::string_view target, std::string_view bytes);
    // The last step of ReplaceFile for writers that filled (and flushed) a
    // CreateTempBeside file themselves: renames it onto target and syncs the
    // folder; the temporary is removed when that fails.
    static bool CommitReplace(std::string_view tempPath, std::string_view target);
};
