#pragma once
// Volume between two surfaces: every active triangle of the reference surface
// against the triangles of the compared surface whose plan boxes meet it.

#include "surface/VolumeSettings.h"

namespace zyvant::surface
{

class ScTIN;

struct SurfaceComparison
{
    // Volumes where the compared surface lies below and above the reference
    // (positive). With a difference surface the overlap polygons are added to
    // it; with settings the plan areas and extremes are counted and the
    // volumes are also stored in the settings. 1 when done, 0 when either
    // surface has no triangles.
    static int Compare(ScTIN& reference, ScTIN& compared, double* below, double* above,
                       ScTIN* difference = nullptr, const double* offset = nullptr,
                       VolumeSettings* settings = nullptr);
    // The same against the horizontal plane at the elevation, taken as the
    // reference over each triangle of the compared surface.
    static int CompareWithPlane(double elevation, ScTIN& compared, double* below, double* above,
                                ScTIN* difference = nullptr, const double* offset = nullptr,
                                VolumeSettings* settings = nullptr);
};

} // namespace zyvant::surface
