#pragma once
// Analyses that read a surface and build new geometry from it.

#include "surface/ScTIN.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zyvant::surface
{

class TinUtilities
{
public:
    // Most levels one contour run computes; asking for more is refused.
    static constexpr int kMaxContourLevels = 1000;

    // Contour segments of the given triangles as the edges of a new scratch
    // surface (one segment per triangle and level). With start kNoValue the
    // levels run from the lowest to the highest vertex in steps of the
    // interval cut to one significant digit; otherwise one level at start.
    // Null for a non-positive interval, a flat or empty selection, or when
    // the levels would exceed kMaxContourLevels.
    static std::unique_ptr<ScTIN> SimpleContour(ScTIN& tin, const std::vector<int32_t>& triangles,
                                                double interval, double start, int quiet);
};

} // namespace zyvant::surface
