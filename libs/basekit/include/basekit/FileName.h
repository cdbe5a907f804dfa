// FileName: a path held apart as a volume, a list of directories, a base name and an
// extension, with a flag for relative paths and one that tells 'file.' (a name ending
// in a dot) from 'file' (no extension).
//
// It reads and writes five path text forms (PathFormat). The native form is the
// program's own: the backslash is written as separator and both the backslash and "/"
// are read, so paths typed on the hand-held, stored in settings and built here look
// alike everywhere; at the file system each backslash is taken as "/". There are no
// drive letters, current directory, home directory or environment for paths here:
// the operations that would use them give empty texts or false.
//
// A FileName is a plain value, used by one thread at a time; the static operations
// keep no state.
#pragma once

#include <basekit/KorvaneTime.h>
#include <basekit/String.h>
#include <basekit/StringList.h>
#include <cstdint>

enum PathFormat
{
    PATH_FORMAT_NATIVE = 0,
    PATH_FORMAT_UNIX = 1,
    PATH_FORMAT_MAC = 2,
    PATH_FORMAT_DOS = 3,
    PATH_FORMAT_VMS = 4
};

// GetPath flags.
enum
{
    PATH_WITH_VOLUME = 1,
    PATH_WITH_SEPARATOR = 2
};

// Normalize flags.
enum
{
    NORMALIZE_DOTS = 2,
    NORMALIZE_CASE = 8,
    NORMALIZE_ABSOLUTE = 16,
    NORMALIZE_LONG = 32
};

// Mkdir flags.
enum
{
    MKDIR_WHOLE_PATH = 1
};

// The size reported for a file whose size cannot be had (2^32 - 1, not -1).
inline constexpr int64_t InvalidSize = 4294967295LL;

class FileName
{
public:
    FileName();
    FileName(FileName const& other);
    FileName(String const& fullpath, PathFormat format = PATH_FORMAT_NATIVE);
    FileName(String const& path, String const& fullname, PathFormat format = PATH_FORMAT_NATIVE);
    FileName(String const& path, String const& name, String const& ext,
             PathFormat format = PATH_FORMAT_NATIVE);
    FileName(String const& volume, String const& path, String const& name, String const& ext,
             PathFormat format = PATH_FORMAT_NATIVE);

    FileName& operator=(FileName const& other);
    FileName& operator=(String const& fullpath);

    void Assign(FileName const& other);
    void Assign(String const& fullpath, PathFormat format = PATH_FORMAT_NATIVE);
    void Assign(String const& path, String const& fullname, PathFormat format = PATH_FORMAT_NATIVE);
    void Assign(String const& path, String const& name, String const& ext,
                PathFormat format = PATH_FORMAT_NATIVE);
    void Assign(String const& volume, String const& path, String const& name, String const& ext,
                PathFormat format = PATH_FORMAT_NATIVE);
    // The form all others end in.
    void Assign(String const& volume, String const& path, String const& name, String const& ext, bool hasExt,
                PathFormat format = PATH_FORMAT_NATIVE);
    void AssignDir(String const& dir, PathFormat format = PATH_FORMAT_NATIVE);
    void AssignCwd(String const& volume = String());
    void AssignHomeDir();
    void Clear();

    static FileName GetFileName(String const& fullpath, PathFormat format = PATH_FORMAT_NATIVE);
    static FileName GetDirName(String const& dir, PathFormat format = PATH_FORMAT_NATIVE);

    // Replaces the directories and the relative flag from a directory text.
    void SetPath(String const& path, PathFormat format = PATH_FORMAT_NATIVE);
    // Replaces name and extension from a file name in the native form.
    void SetFullName(String const& fullname);

    void SetName(String const& name) { m_name = name; }
    String GetName() const { return m_name; }
    bool HasName() const { return m_name.Length() != 0; }
    void SetVolume(String const& volume) { m_volume = volume; }
    String GetVolume() const { return m_volume; }
    bool HasVolume() const { return m_volume.Length() != 0; }
    void SetExt(String const& ext);
    void ClearExt();
    void SetEmptyExt();
    String GetExt() const { return m_ext; }
    bool HasExt() const { return m_hasExt; }

    StringList const& GetDirs() const { return m_dirs; }
    unsigned int GetDirCount() const { return static_cast<unsigned int>(m_dirs.size()); }
    // The directory editors ignore texts that are empty or hold a separator, and
    // positions past the end.
    void AppendDir(String const& dir);
    void InsertDir(unsigned int before, String const& dir);
    void PrependDir(String const& dir);
    void RemoveDir(unsigned int pos);
    void RemoveLastDir();

    bool IsOk() const;
    bool IsDir() const;
    bool IsAbsolute(PathFormat format = PATH_FORMAT_NATIVE) const;
    bool IsRelative(PathFormat format = PATH_FORMAT_NATIVE) const;

    String GetFullName() const;
    String GetPath(int flags = PATH_WITH_VOLUME, PathFormat format = PATH_FORMAT_NATIVE) const;
    String GetFullPath(PathFormat format = PATH_FORMAT_NATIVE) const;
    String GetShortPath() const;
    String GetLongPath() const;

    // Drops "." and folds ".." (NORMALIZE_DOTS), lower-cases (NORMALIZE_CASE), puts cwd
    // in front of a relative path (NORMALIZE_ABSOLUTE), re-reads the whole path
    // (NORMALIZE_LONG). False when ".." climbs above the first directory.
    bool Normalize(int flags, String const& cwd = String(), PathFormat format = PATH_FORMAT_NATIVE);

    static PathFormat GetFormat(PathFormat format = PATH_FORMAT_NATIVE);
    static bool IsCaseSensitive(PathFormat format = PATH_FORMAT_NATIVE);
    static String GetForbiddenChars(PathFormat format = PATH_FORMAT_NATIVE);
    static String GetVolumeSeparator(PathFormat format = PATH_FORMAT_NATIVE);
    static String GetPathSeparators(PathFormat format = PATH_FORMAT_NATIVE);
    static String GetPathTerminators(PathFormat format = PATH_FORMAT_NATIVE);
    static wchar_t GetPathSeparator(PathFormat format = PATH_FORMAT_NATIVE);
    static bool IsPathSeparator(wchar_t ch, PathFormat format = PATH_FORMAT_NATIVE);

    static void SplitVolume(String const& fullpath, String* volume, String* path,
                            PathFormat format = PATH_FORMAT_NATIVE);
    static void SplitPath(String const& fullpath, String* volume, String* path, String* name, String* ext,
                          bool* hasExt, PathFormat format = PATH_FORMAT_NATIVE);
    static void SplitPath(String const& fullpath, String* volume, String* path, String* name, String* ext,
                          PathFormat format = PATH_FORMAT_NATIVE);
    // Here the path output carries the volume text in front.
    static void SplitPath(String const& fullpath, String* path, String* name, String* ext,
                          PathFormat format = PATH_FORMAT_NATIVE);

    static bool FileExists(String const& path);
    bool FileExists() const;
    static bool DirExists(String const& dir);
    bool DirExists() const;
    static bool Mkdir(String const& dir, int perm = 0777, int flags = 0);
    bool Mkdir(int perm = 0777, int flags = 0) const;
    static bool Rmdir(String const& dir);
    bool Rmdir() const;
    static bool SetCwd(String const& cwd);
    bool SetCwd() const;
    static String GetCwd(String const& volume = String());
    static String GetHomeDir();
    static String GetTempDir();
    static String CreateTempFileName(String const& prefix);

    static int64_t GetSize(String const& path);
    int64_t GetSize() const;
    static String GetHumanReadableSize(int64_t const& size, String const& nullsize, int precision);
    String GetHumanReadableSize(String const& nullsize, int precision) const;

    // The three times of the file (or of the directory when IsDir()), as the local
    // clock reading of each time stamp stored as if it were UTC. Null outputs are
    // skipped; on failure nothing is written and the result is false.
    bool GetTimes(KorvaneTime* access, KorvaneTime* modification, KorvaneTime* creation) const;
    KorvaneTime GetModificationTime() const;

private:
    static bool IsValidDirComponent(String const& dir);

    String m_volume;
    StringList m_dirs;
    String m_name;
    String m_ext;
    bool m_relative;
    bool m_hasExt;
};

// Joins a folder, a name and an extension into one native path ('\Jobs', 'list',
// 'txt' gives '\Jobs\list.txt'; an empty extension gives no dot).
String CombinePath(String const& path, String const& name, String const& ext);
