#pragma once

// Entry points of the separately built coordinate library: dispatchers over
// the NAD 27 and the newer state plane zone kinds, NAD 83 state plane
// geodetic-to-grid by zone code, and earth-centred coordinates on WGS84.
// The library is opened by name; these functions have C linkage so that they
// can be resolved with the dynamic loader.

#include <geoshift/legacy/LegacyRecords.h>
#include <geoshift/legacy/SPC27Zones.h>

extern "C"
{
    // Grid (feet) to geodetic by the row's kind; 1 for a kind outside 0 to 3
    // (nothing computed), else 0.
    int SPC272Geod(const zoneconstant27* zone, geodCoord* pos);
    // Geodetic to grid (feet) by the row's kind; 1 for a kind outside 0 to 3.
    int geod2SPC27(const zoneconstant27* zone, geodCoord* pos);
    // Geodetic (longitude positive west) to grid by the zone's kind; the
    // projection's status, or 1 for an unknown kind.
    int geod2Grid(const ellipsoid* ell, const zoneCnstnt* zone, geodCoord* pos);
    // NAD 83 state plane geodetic to grid. The longitude is given positive
    // east and is left negated (positive west) in the record. 1, with the
    // record untouched, for a zone code not in the (built) NAD 83 table.
    int SPC83Geod2Grid(int zoneCode, geodCoord* pos);
    // Earth-centred X, Y, Z (metres) to WGS84 latitude, longitude (radians,
    // east positive) and ellipsoidal height. Points on the polar axis get
    // latitude +-pi/2, longitude 0 and their height above the pole.
    void ecef2lat(double X, double Y, double Z, double* latitude, double* longitude, double* height);
    // WGS84 latitude, longitude (radians, east positive) and height to
    // earth-centred X, Y, Z.
    void lat2ecef(double* X, double* Y, double* Z, double latitude, double longitude, double height);
}
