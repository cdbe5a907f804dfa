#include "surface/SurfaceSource.h"

#include <algorithm>
#include <cctype>

namespace zyvant::surface
{

namespace
{
// File names are held as the device held them: at most 259 characters.
constexpr size_t kMaxFileName = 259;

void TakeCounts(SurfaceSource& source)
{
    source.pointCount = source.surface->PointCount();
    source.edgeCount = source.surface->EdgeCount();
    source.triangleCount = source.surface->TriangleCount();
}
} // namespace

void SurfaceSource::Open(SurfaceSource& source, const std::string& fileName, GridProgressFunction progress,
                         int convertGrid)
{
    Close(source);
    std::string upper = fileName;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    const bool isGrid = upper.find(".GRD") != std::string::npos;
    source.ok = 0;
    source.pointCount = source.edgeCount = source.triangleCount = 0;
    source.callerValue1 = source.callerValue2 = 0;
    source.progress = progress;
    source.fileName = fileName.substr(0, kMaxFileName);
    source.triangulated = !isGrid || convertGrid ? 1 : 0;

    if (isGrid && !convertGrid)
    {
        source.grid = OpenGridSurface(fileName.c_str(), progress, 0, nullptr, 1);
        source.ok = source.grid ? 1 : 0;
        return;
    }
    source.surface = std::make_unique<ScTIN>(false);
    if (progress)
        source.surface->progress = progress;
    const int loaded = isGrid ? source.surface->ImportRasterGrid(fileName, nullptr, 1, 0, 1, 2)
                              : source.surface->Load(fileName, 1);
    if (loaded)
    {
        TakeCounts(source);
        source.ok = 1;
    }
}

void SurfaceSource::Close(SurfaceSource& source)
{
    source.surface.reset();
    source.pointCount = source.edgeCount = source.triangleCount = 0;
    if (!source.triangulated)
        source.callerValue1 = source.callerValue2 = 0;
    if (source.grid)
        RasterGrid::Release(&source.grid);
    source.ok = 0;
}

double SurfaceSource::ElevationAt(SurfaceSource& source, double x, double y)
{
    if (!source.ok)
        return kNoElevation;
    if (source.surface)
    {
        const ScXYZ at{x, y, 0.0};
        const int32_t t = source.surface->LocateTriangle(at, 0);
        return t > 0 ? source.surface->ElevationInTriangle(t, at) : kNoElevation;
    }
    if (source.grid)
        return GridElevationAt(x, y, source.grid);
    return kNoElevation;
}

} // namespace zyvant::surface
