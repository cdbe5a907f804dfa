#pragma once

// Oblique Mercator of the state plane zone defined by a centre point and the
// azimuth of the central line there, with the grid u axis counted from the
// natural origin of the projection (the Hotine form of the State Plane
// Coordinate System of 1983). Longitudes positive west.

#include <geoshift/legacy/LegacyRecords.h>

extern "C"
{
    // Geodetic to grid. Refuses (1) a zero semi-minor or semi-major axis.
    int geod2OM(const ellipsoid* ell, const zoneCnstnt* zone, geodCoord* pos);

    // Grid to geodetic. Returns 0.
    int omGrid2Geod(const ellipsoid* ell, const zoneCnstnt* zone, geodCoord* pos);

    // Inverse hyperbolic cosine, ln(sqrt(x^2 - 1) + x); NaN below 1.
    double arcCosh(double x);
}
