#pragma once

// The State Plane Coordinate System of 1983 (NAD 83, GRS 80 ellipsoid): the
// 124 zone definitions of the US National Geodetic Survey as `zoneCnstnt`
// records keyed by the four-digit zone code, a selection list of the zone
// names, and grid-to-geodetic conversion by zone code.
//
// The table is empty until `init83ZoneConstants` has run; the builder must
// not run while another thread reads the table.

#include <geoshift/legacy/LegacyRecords.h>

extern "C"
{
    // Fills the zone table (again, when called again).
    void init83ZoneConstants();
    // 0 when the table has a row with this zone code, 1 otherwise.
    int invalidSPC83Zone(int zoneCode);
    // Copies the row of the zone into `zone` and returns 0; 1 with `zone`
    // untouched when there is no such row.
    int initSPC83Zone(int zoneCode, zoneCnstnt* zone);
    // Writes the zone names ("0101 Alabama East" ...), each followed by a
    // line feed, into `buffer` of `length` bytes; 0 when the whole list
    // fitted, 1 when it was cut short (the buffer then holds the whole lines
    // that fitted, terminated).
    int SPC83GetZoneLstS(char* buffer, int length);
    // Grid to geodetic: reads northing and easting (metres); writes latitude,
    // longitude (positive east), pointScale and convergence. 1 for a zone
    // code not in the table, with the position untouched.
    int SPC83Grid2Geod(int zoneCode, geodCoord* pos);
    // Arc-to-chord correction (radians) of the angle at the first grid point
    // from the line to the second point to the line to the third. 1 for a
    // zone code not in the table, with the result untouched.
    int computeSPC83TmT(int zoneCode, double e1, double n1, double e2, double n2, double e3, double n3,
                        double* tmt);
}
