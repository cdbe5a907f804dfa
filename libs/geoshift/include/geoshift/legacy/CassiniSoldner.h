#pragma once

// Cassini-Soldner projection (the transverse cylindrical projection of
// several national and cadastral grids), in the series form of the US
// Geological Survey's map projection handbook.
//
// A small module with process-wide state: `Set_Cassini_Parameters` stores
// the ellipsoid, origin and false offsets and derives the series constants
// and the valid grid extent; the two conversions use that state. The state
// is unguarded, so conversions on different zones must not run at the same
// time. Problems are reported as the status bits below (0 is success).

#include <geoshift/legacy/LegacyRecords.h>

// Status bits of the Cassini-Soldner functions.
enum : int
{
    CASS_LAT_ERROR = 0x0001,        // latitude outside [-pi/2, pi/2]
    CASS_LON_ERROR = 0x0002,        // longitude outside [-pi, 2pi]
    CASS_EASTING_ERROR = 0x0004,    // easting outside the valid extent
    CASS_NORTHING_ERROR = 0x0008,   // northing outside the valid extent
    CASS_ORIGIN_LAT_ERROR = 0x0010, // origin latitude outside [-pi/2, pi/2]
    CASS_CENT_MER_ERROR = 0x0020,   // central meridian outside [-pi, 2pi]
    CASS_A_ERROR = 0x0040,          // semi-major axis not above 0
    CASS_INV_F_ERROR = 0x0080,      // inverse flattening outside [250, 350]
    CASS_LON_WARNING = 0x0100       // more than 4 degrees from the central meridian
};

// A Cassini-Soldner zone with its ellipsoid (only `semiMajor` and
// `flattening` of it are read).
struct zoneCnstntCassini
{
    double falseNorthing;
    double falseEasting;
    double originLat;       // radians
    double centralMeridian; // radians, positive east
    ellipsoid ell;
};

extern "C"
{
    int Set_Cassini_Parameters(double a, double f, double originLatitude, double centralMeridian,
                               double falseEasting, double falseNorthing);
    int Convert_Geodetic_To_Cassini(double latitude, double longitude, double* easting, double* northing);
    int Convert_Cassini_To_LatLong(double easting, double northing, double* latitude, double* longitude);

    // Set up from the zone, then convert the position's latitude and
    // longitude (positive east) into its easting and northing.
    int latLong2XY_CassiniSoldner(const zoneCnstntCassini* zone, geodCoord* pos);

    // Set up from the zone, then convert the position's easting and
    // northing into its latitude and longitude (positive east).
    int XY2latLong2_CassiniSoldner(const zoneCnstntCassini* zone, geodCoord* pos);
}
