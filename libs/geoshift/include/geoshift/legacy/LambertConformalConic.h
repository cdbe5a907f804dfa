#pragma once

// Lambert conformal conic projection with two standard parallels, in the
// closed form used for the State Plane Coordinate System of 1983. The zone
// constants (cone constant, mapping radius constant, radius at the origin
// latitude) are derived from the ellipsoid and the zone on every call.

#include <geoshift/legacy/LegacyRecords.h>

extern "C"
{
    // Forward on a `zoneCnstnt` (longitude positive west). Refuses (1) a
    // zero semi-minor or semi-major axis and a zone whose standard parallels
    // have equal isometric latitude.
    int geod2Lambert(const ellipsoid* ell, const zoneCnstnt* zone, geodCoord* pos);

    // Forward on a self-contained zone; the position's longitude is
    // positive east.
    int latLong2XY_Lambert(const zoneCnstntLambert* zone, geodCoord* pos);

    // Inverse on a `zoneCnstnt` (longitude positive west). Refuses (1) a
    // zone whose standard parallels have equal isometric latitude.
    int lambertGrid2Geod(const ellipsoid* ell, const zoneCnstnt* zone, geodCoord* pos);
}
