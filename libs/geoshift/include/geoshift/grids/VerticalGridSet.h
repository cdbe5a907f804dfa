#pragma once

// The vertical datum shift of the conterminous United States (NGVD 29 to
// NAVD 88), in millimetres, from twelve regional grid files
// "VERTASC<E|C|W>-<NE|SE|SW|NW>.grd" in one folder, x longitude and y
// latitude in degrees (west negative). One regional grid is open at a time;
// the region changes only when a point leaves the current one.

#include <basekit/Errors.h>
#include <geoshift/grids/GridFile.h>
#include <string>

namespace Geoshift
{
class VerticalGridSet
{
public:
    VerticalGridSet() = default;
    ~VerticalGridSet();
    VerticalGridSet(const VerticalGridSet&) = delete;
    VerticalGridSet& operator=(const VerticalGridSet&) = delete;

    // The folder, ending with its separator; file names follow it directly.
    void SetFolder(const char* folder) { m_folder = folder != nullptr ? folder : ""; }
    const std::string& GetFolder() const { return m_folder; }
    // The region in use, -1 when none.
    int GetRegion() const { return m_region; }

    // The shift in metres at a position in radians: 0; 65 when no region
    // holds the point or the grid has no value there; 20 when the region's
    // grid cannot be opened. The shift is 0 whenever the result is not 0.
    ErrorID GetShift(double latitude, double longitude, double& shift);

private:
    GridFile* m_grid = nullptr;
    std::string m_folder;
    int m_region = -1;
};
} // namespace Geoshift
