#pragma once

// The grid files of a national easting/northing correction: one full path and
// one owned grid per file, in grid order. A copy has its own clones of the
// grids; freeing the grids keeps the paths.

#include <basekit/Errors.h>
#include <basekit/StringList.h>
#include <geoshift/grids/GridFile.h>
#include <string>

namespace Geoshift
{
class CountryGridFiles
{
public:
    static constexpr int kMaxGrids = 3;

    // How the grid objects are made.
    enum class Reader
    {
        Binary, // always the binary grid reader
        ByFile, // the reader that fits the file
    };

    explicit CountryGridFiles(int count) : m_count(count) {}
    CountryGridFiles(const CountryGridFiles& other);
    CountryGridFiles& operator=(const CountryGridFiles& other);
    ~CountryGridFiles();

    // Deletes the grids; the paths stay.
    void Free();
    // Frees the grids, then for each file: the path is folder followed
    // directly by the name, the grid is made and opened. The first failing
    // Open result (25 recorded with the path when no grid can be made) ends
    // it, leaving later grids null; else 0. With pathsFirst every path is
    // formed before the first grid is opened.
    ErrorID Open(const char* folder, const char* const* names, Reader reader, bool pathsFirst = false);
    // Appends every non-empty path, in grid order.
    void AppendPaths(StringList& paths) const;

    GridFile* Grid(int index) const { return m_grids[index]; }
    // Whether every grid is there.
    bool Loaded() const;

private:
    int m_count;
    std::string m_paths[kMaxGrids];
    GridFile* m_grids[kMaxGrids] = {nullptr, nullptr, nullptr};
};
} // namespace Geoshift
