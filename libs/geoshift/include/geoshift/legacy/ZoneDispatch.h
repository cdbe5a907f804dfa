#pragma once

// Grid-to-geodetic conversion of any `zoneCnstnt` by its projection kind, and
// the arc-to-chord (t-T) correction of directions on the grid.

#include <geoshift/legacy/LegacyRecords.h>

extern "C"
{
    // Converts the position's northing and easting to latitude and
    // longitude (positive west) with the zone's projection. Returns 1 with
    // nothing written for an unknown kind or when the projection refused the
    // zone, else 0.
    int grid2Geod(const ellipsoid* ell, const zoneCnstnt* zone, geodCoord* pos);

    // Arc-to-chord correction of the angle at station p1 from the line to
    // p2 to the line to p3: stores t13 - t12 in radians. Returns 1 with
    // nothing stored for an unknown kind or a zone the formula refuses.
    int getTMT(const ellipsoid* ell, const zoneCnstnt* zone, const geodCoord* p1, const geodCoord* p2,
               const geodCoord* p3, double* tmt);

    // The correction of the line from station p to q, per projection kind.
    // The Transverse Mercator form reads the grid values, the other two the
    // geodetic values (longitude positive west).
    int getTMT_TM(const ellipsoid* ell, const zoneCnstnt* zone, const geodCoord* p, const geodCoord* q,
                  double* t);
    int getTMT_Lambert(const ellipsoid* ell, const zoneCnstnt* zone, const geodCoord* p, const geodCoord* q,
                       double* t);
    int getTMT_OM(const ellipsoid* ell, const zoneCnstnt* zone, const geodCoord* p, const geodCoord* q,
                  double* t);
}
