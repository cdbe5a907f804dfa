#pragma once

// NAD 27 state plane projections on the Clarke 1866 ellipsoid, one pair of
// functions per kind of `zoneconstant27` row. Grid coordinates are US survey
// feet; latitude and longitude are radians, the longitude positive west.
//
// Lambert zones follow the classical tabular method of their rows (see
// SPC27Zones.h). Transverse Mercator zones, the Alaska zones 2 to 9 and the
// oblique Alaska zone 1 use the ellipsoidal Transverse Mercator and Hotine
// oblique Mercator formulas of the legacy library with the zone's constants
// (origin latitude recovered from its rectifying latitude). Each function
// also writes the point scale and the meridian convergence, and returns 0,
// or 1 when the row or the position cannot be converted.

#include <geoshift/legacy/LegacyRecords.h>
#include <geoshift/legacy/SPC27Zones.h>

extern "C"
{
    int TM272Geod(const zoneconstant27* zone, geodCoord* pos);
    int geod2TM27(const zoneconstant27* zone, geodCoord* pos);
    int Lambert272Geod(const zoneconstant27* zone, geodCoord* pos);
    int geod2Lambert27(const zoneconstant27* zone, geodCoord* pos);
    // Alaska zone 1: its constants are built in; the row is not read.
    int OM272Geod(const zoneconstant27* zone, geodCoord* pos);
    int geod2OM27(const zoneconstant27* zone, geodCoord* pos);
    int TMAlaska272Geod(const zoneconstant27* zone, geodCoord* pos);
    int geod2TMAlaska27(const zoneconstant27* zone, geodCoord* pos);
}
