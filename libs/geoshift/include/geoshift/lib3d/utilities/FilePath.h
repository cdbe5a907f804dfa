#pragma once

// FilePath: the name of one file or folder, split into drive, folder, base
// name and extension, together with the C stream opened on it (owned: closed
// when the object dies; never copied). Both '\' and '/' separate folders; the
// text reaches the file system as UTF-8 with '\' turned into '/'. Paths are
// not limited in length.

#include <cstdint>
#include <cstdio>
#include <geoshift/lib3d/utilities/WideText.h>

namespace Korvane::Lib3D::Utilities
{

class FilePath
{
public:
    // Selectors of GetComponents; the first four combine as bit flags.
    enum Component : int32_t
    {
        Drive = 1,
        Folder = 2,
        BaseName = 4,
        Extension = 8,
        WholePath = 15,
        LastFolderName = 16,
    };

    FilePath() = default;
    explicit FilePath(const WideText& path);
    // Copies the text and the split positions; the copy starts closed.
    FilePath(const FilePath& other);
    // Closes the held stream, then copies the text and positions (not the
    // stream).
    FilePath& operator=(const FilePath& other);
    ~FilePath();

    void SetPath(const WideText& path);
    const WideText& GetPath() const noexcept { return path; }
    bool IsOpen() const noexcept { return handle != nullptr; }
    FILE* GetHandle() const noexcept { return handle; }
    void Close();

    WideText GetComponents(int32_t selector) const;
    bool Exists() const;
    FilePath GetParent() const;
    bool ParentExists() const;
    // Creates the folder (base name empty) or a new small file, with missing
    // parent folders. False when the folder cannot be made or the parent chain
    // ends in an empty path.
    bool Create() const;
    // Opens the file with a C stdio mode and keeps the stream. Throws
    // Exception::InvalidFileException: 2 the file to read does not exist, 3 a
    // stream is already held, 8 the open failed. Never returns null.
    FILE* Open(const char* mode);

    uint32_t DriveEnd() const noexcept { return driveEnd; }
    uint32_t FolderEnd() const noexcept { return folderEnd; }
    uint32_t NameEnd() const noexcept { return nameEnd; }

private:
    FILE* handle = nullptr;
    WideText path;
    uint32_t driveEnd = 0;
    uint32_t folderEnd = 0;
    uint32_t nameEnd = 0;
};

// The path as the file system spells it: UTF-8, '\' turned into '/'.
NarrowText FileSystemName(const WideText& path);

// Whether a file or folder of that name exists; a text ending in a separator
// names a folder only.
bool PathExists(const WideText& path);

} // namespace Korvane::Lib3D::Utilities
