// Grid and geoid files: the raster-grid reader (binary and ASCII grids) and
// the geoid grid behind the height transformation.
#include "FuzzSupport.h"

#include <geoshift/grids/GeoidTransformer.h>
#include <rastergrid/RasterGrid.h>

using Geoshift::GeoidTransformer;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = FuzzInputFile(data, size, "input.grd");
    int max_col = 0, max_row = 0;
    double x0 = 0, y0 = 0, dx = 0, dy = 0;
    ReadGridFileHeader(path.c_str(), &max_col, &max_row, &x0, &y0, &dx, &dy);
    for (int storage : {0, -2})
    {
        int nodata = 0;
        RasterGrid* grid = ReadGridFile(path.c_str(), nullptr, storage, &nodata, 1);
        if (grid != nullptr)
        {
            const double point[2] = {grid->x0 + grid->dx * 0.5, grid->y0 + grid->dy * 0.5};
            RasterGrid::InterpolateBilinear(point, grid);
            RasterGrid::InterpolateBicubic(point, grid);
            RasterGrid::Release(&grid);
        }
    }
    GeoidTransformer geoid;
    if (geoid.Init(path.c_str(), GIM_BILINEAR) == 0)
    {
        double west = 0, east = 0, south = 0, north = 0;
        geoid.GetBounds(west, east, south, north);
        bool orthometric = false;
        double lat = 0, lon = 0, h = 0;
        geoid.Transform((south + north) / 2, (west + east) / 2, 100.0, orthometric, lat, lon, h, nullptr);
        geoid.Transform(south, west, 0.0, orthometric, lat, lon, h, nullptr);
    }
    return 0;
}
