#pragma once

// The kinds of step of a position transformation. Each kind is a single bit so
// that a set of steps can be given as a mask.

#include <cstdint>

namespace Geoshift
{
enum TransformationStep : int32_t
{
    // Steps that change geodetic coordinates, in chain order.
    ETS_GEOID = 1,
    ETS_HELMERT_LOCALIZATION = 2,
    ETS_DATUM_SHIFT = 4,
    ETS_GRID_PARAMETERS_GEODETIC = 8,
    ETS_GEODETIC_GRID = 16,
    // The one projection between the two lists.
    ETS_PROJECTION = 32,
    // Steps that change grid coordinates, in chain order.
    ETS_XY_GRID = 64,
    ETS_GRID_PARAMETERS_GRID = 128,
    ETS_TILT = 256,
    ETS_POINT_LOCALIZATION = 512,
    ETS_SCALE_FACTOR = 1024,
    ETS_HEIGHT_ADJUSTMENT = 2048,
    // No step; also what a transformation reports when no step failed.
    ETS_INVALID = 4096,
};

// The name of a step as the debug log shows it ("ETS_GEOID", ...); "Unknown"
// for any value that is not one of the kinds.
const char* GetTransformationStepName(TransformationStep step);
} // namespace Geoshift
