#pragma once

// The State Plane Coordinate System of 1927 (NAD 27, Clarke 1866 ellipsoid):
// the constants of the classical plane-coordinate projection tables, one
// `zoneconstant27` row per zone code, in US survey feet and seconds of arc.
//
// The tabular method works with rectifying latitudes mu (seconds of arc) and
// 101.2794065 feet of meridian arc per second of mu:
//   mu = phi" - (1052.893882 - (4.483344 - 0.02352 cos^2 phi) cos^2 phi) sin phi cos phi.
// Lambert zones: with s the meridian arc in feet from the central parallel
// (positive southward) and u = s 1e-8, the mapping radius is
// R = radiusCentral + scaleFactor s (1 + u^2 (seriesU2 - seriesU3 u + seriesU4 u^2)),
// theta = coneConstant (centralMeridianSec - lambda"), x = R sin theta +
// falseEastingFt, y = radiusOrigin - R cos theta.
//
// The table is empty until `init27ZoneConstants` has run; the builder must
// not run while another thread reads the table.

#include <cstdint>

// Projection kinds of a NAD 27 row.
enum : int32_t
{
    kSPC27TransverseMercator = 0,
    kSPC27Lambert = 1,
    kSPC27AlaskaOblique = 2,   // zone 5001; its constants are built into the conversions
    kSPC27AlaskaTransverse = 3 // zones 5002 to 5009
};

struct zoneconstant27TM
{
    double originMinutes; // rectifying latitude of the origin, whole minutes
    double originSeconds; // and the remaining seconds
    double scaleFactor;   // on the central meridian
    double cubicCoeff;    // coefficient of the third-order easting term
    double unused[5];
};

struct zoneconstant27Lambert
{
    double radiusCentral;  // mapping radius of the central parallel, feet
    double radiusOrigin;   // mapping radius through the y origin, false northing included, feet
    double scaleFactor;    // on the central parallel
    double coneConstant;   // sine of the central parallel
    double centralMinutes; // rectifying latitude of the central parallel, whole minutes
    double centralSeconds; // and the remaining seconds
    double seriesU2;
    double seriesU3; // subtracted
    double seriesU4;
};

// One NAD 27 zone: two 32-bit integers and eleven doubles, copied by value.
// The nine doubles after the central meridian are read by kind.
struct zoneconstant27
{
    int32_t projType;
    int32_t zoneCode;
    double falseEastingFt;     // x of the central meridian, US survey feet
    double centralMeridianSec; // seconds of arc, positive west
    union
    {
        zoneconstant27TM tm;
        zoneconstant27Lambert lambert;
        double slots[9];
    };
};

// Number of rows of the NAD 27 zone table.
constexpr int kSPC27ZoneCount = 130;

extern "C"
{
    // Fills the zone table (again, when called again).
    void init27ZoneConstants();
    // Copies the row of the zone into `zone` and returns 0; 1 with `zone`
    // untouched when there is no such row.
    int initSPC27Zone(int zoneCode, zoneconstant27* zone);
}
