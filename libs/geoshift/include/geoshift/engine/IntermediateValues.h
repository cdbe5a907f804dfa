#pragma once

// What the steps of one transformation report besides the coordinates, and the
// two result records that callers of the engine read: grid coordinates
// (LocalOutput) or geodetic coordinates (GeodeticOutput), each with the step
// that failed first.

#include <basekit/String.h>
#include <geoshift/engine/TransformationStep.h>

namespace Geoshift
{
struct IntermediateValues
{
    // Written by the geoid step.
    double geoid_separation = 0.0; // separation N used, m
    double geoid_lookup_lat = 0.0; // where the geoid grid was read, degrees
    double geoid_lookup_lon = 0.0; // after any 360 degree shift into the grid's range
    double geoid_south = 0.0;      // the geoid grid's bounds, degrees
    double geoid_north = 0.0;
    double geoid_west = 0.0;
    double geoid_east = 0.0;

    // The geodetic correction grid in use and whether the point lay outside it.
    String geodetic_grid_name;
    bool lat_grid_error = false;
    bool lon_grid_error = false;

    // The point scale factor of the projection.
    double scale_factor = 1.0;

    // The grid-coordinate correction grid in use and whether the point lay
    // outside it.
    String xy_grid_name;
    bool x_grid_error = false;
    bool y_grid_error = false;

    // Corrections added by the tilt step, m.
    double tilt_dx = 0.0;
    double tilt_dy = 0.0;
    double tilt_dz = 0.0;
};

struct OutputBase
{
    IntermediateValues values;
    TransformationStep failed_step = ETS_INVALID;
};

// Grid coordinates: x easting, y northing, z elevation (m).
struct LocalOutput : OutputBase
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

// Geodetic coordinates: latitude and longitude in radians, height in m.
struct GeodeticOutput : OutputBase
{
    double latitude = 0.0;
    double longitude = 0.0;
    double height = 0.0;
};
} // namespace Geoshift
