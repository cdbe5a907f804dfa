#include "platform/DebugOutput.h"
#include "surface/ScTIN.h"
#include "surface/SurfaceComparison.h"
#include "surface/VolumeSettings.h"

#include <algorithm>

namespace zyvant::surface
{

int ScTIN::ComputeVolumes(ScTIN* first, ScTIN& second, double elevation, double* aboveVolume,
                          double* belowVolume, int noResult, VolumeSettings* settings)
{
    *aboveVolume = 0.0;
    *belowVolume = 0.0;
    ScXYZ min, max;
    if (!second.Extent(min, max))
    {
        OutputDebugText(L"\nNo points in triangle mesh.");
        return 0;
    }
    if (first)
    {
        ScXYZ min1, max1;
        if (first->Extent(min1, max1))
        {
            min = {std::min(min.x, min1.x), std::min(min.y, min1.y), std::min(min.z, min1.z)};
            max = {std::max(max.x, max1.x), std::max(max.y, max1.y), std::max(max.z, max1.z)};
        }
    }
    if (settings)
        settings->areaBelow = settings->areaAbove = settings->areaLevel = settings->areaTotal = 0.0;
    // The prisms are measured relative to the centre of the combined extent.
    shift[0] = -(min.x + max.x) / 2;
    shift[1] = -(min.y + max.y) / 2;
    shift[2] = -(min.z + max.z) / 2;

    ScTIN* result = noResult ? nullptr : this;
    // The pair kernel puts volumes where the second surface lies below the
    // first, that is where the first lies above, in its first accumulator.
    double firstAbove = 0.0, firstBelow = 0.0;
    if (first)
        SurfaceComparison::Compare(*first, second, &firstAbove, &firstBelow, result, nullptr, settings);
    else
        SurfaceComparison::CompareWithPlane(elevation, second, &firstAbove, &firstBelow, result, nullptr,
                                            settings);

    if (result && TriangleCount() + EdgeCount() > 0)
    {
        // Rebuild the triangles with the overlap edges kept as breaklines,
        // then release the edges that were forced.
        for (int32_t id = 1; id <= (edges ? edges->count : 0); ++id)
            if (ScTinEdge* e = Edge(id))
            {
                e->SetMarked();
                SetEdgeHard(e);
            }
        Triangulate(1, 0, 0, 0, 1);
        for (int32_t id = 1; id <= (edges ? edges->count : 0); ++id)
            if (ScTinEdge* e = Edge(id); e && e->IsMarked())
            {
                e->ClearMarked();
                ClearEdgeHard(e);
            }
    }

    if (settings)
    {
        firstAbove *= settings->factorBelow;
        firstBelow *= settings->factorAbove;
        settings->volumeBelow = firstAbove;
        settings->volumeAbove = firstBelow;
    }
    *aboveVolume = firstAbove;
    *belowVolume = firstBelow;
    return 1;
}

} // namespace zyvant::surface
