#pragma once

// Universal Transverse Mercator zones numbered for both hemispheres in one
// range: 1 to 60 are the northern zones, 61 to 120 the southern ones (n and
// n + 60 are the same six-degree band). Positions take and give longitudes
// positive east; the projection is the Transverse Mercator of
// TransverseMercator.h on the caller's ellipsoid.

#include <geoshift/legacy/LegacyRecords.h>

extern "C"
{
    // Writes the 120 zone labels, each followed by a line feed, into
    // `buffer` of `length` bytes. Returns 0 when all fitted, 1 when the list
    // was cut short after the labels that fitted (nothing is written when
    // the length is below 1).
    int UTMGetZoneLstS(char* buffer, int length);

    // 1 when the zone number is outside 1 to 120, else 0.
    int invalidUTMZone(int zoneNumber);

    // Grid to geodetic in zone 1 to 120. Returns 0, or 1 with nothing
    // written for a zone number outside 1 to 120 or an ellipsoid the
    // projection refuses.
    int UTMGrid2Geod(int zoneNumber, const ellipsoid* ell, geodCoord* pos);

    // Geodetic to grid in zone 1 to 120, or 0 to choose the zone from the
    // position; the zone used is written into `zone`. Returns 0, or 1 with
    // nothing written for a zone number outside 1 to 120 or an ellipsoid the
    // projection refuses.
    int UTMGeod2Grid(int zoneNumber, const ellipsoid* ell, geodCoord* pos);
}

// Fills the Transverse Mercator zone record of a UTM zone number.
void initUTMZoneCnstnt(int zoneNumber, zoneCnstnt* zone);

// The UTM zone number (1 to 120) holding a position (radians, longitude
// positive east).
int UTMZoneFromGeod(double latitude, double longitude);

// The int nearest to a value from 0 on, halves going up.
int nearestInt(double value);
