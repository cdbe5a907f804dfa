#pragma once

// What the national easting/northing correction grids share: forming the
// paths, creating and opening the grids, copying and freeing them, the
// lookup of a pair of grids and the report into IntermediateValues.

#include <basekit/Errors.h>
#include <basekit/StringList.h>
#include <geoshift/engine/IntermediateValues.h>
#include <geoshift/grids/GridFile.h>
#include <new>
#include <string>

namespace Geoshift::CountryXYGrids
{
constexpr ErrorID kErrNoGrid = 20;
constexpr ErrorID kErrCannotOpen = 25;

enum class Kind
{
    Binary, // always the binary grid reader
    ByFile, // the reader that fits the file
};

inline void Free(GridFile** grids, int count)
{
    for (int i = 0; i < count; ++i)
    {
        delete grids[i];
        grids[i] = nullptr;
    }
}

// Frees the own grids and gives this object copies of the other's.
inline void Copy(GridFile** grids, GridFile* const* other, int count)
{
    Free(grids, count);
    for (int i = 0; i < count; ++i)
        grids[i] = GridFile::CloneGrid(other[i]);
}

inline std::string PathOf(const char* folder, const char* name)
{
    std::string path = folder != nullptr ? folder : "";
    return path + name;
}

// Creates the grid for path and opens it: the Open result, or 25 recorded
// with the path when no grid object can be made.
inline ErrorID OpenGrid(Kind kind, const std::string& path, GridFile*& grid)
{
    grid = kind == Kind::Binary ? new (std::nothrow) BinaryGridFile : GridFile::NewGridFile(path.c_str());
    if (grid == nullptr)
        return ErrorString(kErrCannotOpen, String(path.c_str()));
    return grid->Open(path.c_str());
}

inline void AppendPaths(const std::string* paths, int count, StringList& list)
{
    for (int i = 0; i < count; ++i)
        if (!paths[i].empty())
            list.push_back(String(paths[i].c_str()));
}

// The corrections of a pair of grids at (x, y): a failed lookup raises its
// coordinate's flag and gives 0; the first grid's failure is the result,
// else the second's. Without either grid both flags and 20.
inline ErrorID PairOffsets(GridFile* first, GridFile* second, GridInterpMethod method, double x, double y,
                           double& d1, double& d2, bool& error1, bool& error2)
{
    d1 = d2 = 0.0;
    if (first == nullptr || second == nullptr)
    {
        error1 = error2 = true;
        return kErrNoGrid;
    }
    const ErrorID r1 = first->Interpolate(method, x, y, d1);
    if (r1 != 0)
    {
        d1 = 0.0;
        error1 = true;
    }
    const ErrorID r2 = second->Interpolate(method, x, y, d2);
    if (r2 != 0)
    {
        d2 = 0.0;
        error2 = true;
    }
    return r1 != 0 ? r1 : r2;
}

inline void Report(IntermediateValues* values, const String& name, bool xError, bool yError)
{
    if (values == nullptr)
        return;
    values->xy_grid_name = name;
    values->x_grid_error = xError;
    values->y_grid_error = yError;
}
} // namespace Geoshift::CountryXYGrids
