#pragma once
// A surface opened from a file for elevation look-ups: a triangulated surface
// (TIN file) or a raster grid (a name holding ".grd" in any letter case),
// optionally turned into a triangulated surface on opening.

#include "surface/ScTIN.h"

#include <cstdint>
#include <memory>
#include <rastergrid/RasterGrid.h>
#include <string>

namespace zyvant::surface
{

struct SurfaceSource
{
    SurfaceSource() = default;
    ~SurfaceSource() { Close(*this); }
    SurfaceSource(const SurfaceSource&) = delete;
    SurfaceSource& operator=(const SurfaceSource&) = delete;

    // Opens the file; the result is in ok. convertGrid turns a grid into
    // triangles.
    static void Open(SurfaceSource& source, const std::string& fileName, GridProgressFunction progress,
                     int convertGrid);
    static void Close(SurfaceSource& source);
    // The surface's elevation at (x, y); kNoElevation outside it or when
    // nothing is loaded.
    static double ElevationAt(SurfaceSource& source, double x, double y);

    int32_t ok = 0;
    int32_t triangulated = 0;
    int32_t pointCount = 0;
    int32_t edgeCount = 0;
    int32_t triangleCount = 0;
    std::unique_ptr<ScTIN> surface;
    RasterGrid* grid = nullptr;
    int32_t callerValue1 = 0;
    int32_t callerValue2 = 0;
    std::string fileName;
    GridProgressFunction progress = nullptr;
};

} // namespace zyvant::surface
