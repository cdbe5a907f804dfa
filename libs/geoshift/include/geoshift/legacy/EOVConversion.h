#pragma once

// Conversions between WGS84 geodetic coordinates and the Hungarian national
// grid EOV: a seven-parameter shift to the Hungarian datum on the IUGG 1967
// ellipsoid, the Gauss sphere of that ellipsoid and its oblique Mercator
// projection. Angles in radians (longitude positive east), heights
// ellipsoidal in metres.
//
// Shift parameters, WGS84 to the Hungarian datum: translations dX, dY, dZ
// (metres), rotations rx, ry, rz (arc-seconds), scale difference s (ppm).
// The inverse applies them negated.

#include <geoshift/legacy/LegacyRecords.h>

extern "C"
{
    // Writes the grid Y (easting), X (northing) and the height on the
    // Hungarian datum. Returns 0.
    int latLongWGS84ToXY_EOV(double latitude, double longitude, double height, double dX, double dY,
                             double dZ, double rx, double ry, double rz, double s, double* y, double* x,
                             double* outHeight);

    // Writes WGS84 latitude, longitude and height. Returns 0.
    int EOV_XYToLatLongWGS84(double y, double x, double height, double dX, double dY, double dZ, double rx,
                             double ry, double rz, double s, double* latitude, double* longitude,
                             double* outHeight);
}
