#pragma once

// The fixed records of the legacy coordinate library and the ellipsoid
// set-up they all share.
//
// The library is a set of plain functions over a handful of caller-owned
// records: an ellipsoid, a position with its grid values, and zone records
// of the projections. A projection function reads one half of a position
// (geodetic or grid), works out the other half and writes it back into the
// same record. No function allocates memory or keeps a pointer to a record
// after it returns.
//
// Conventions shared by every function of the library:
// - angles are radians and lengths metres; all arithmetic is in doubles;
// - functions on `zoneCnstnt` records take and give longitudes positive
//   west, like the meridians in those records; functions on the
//   self-contained zone records (`zoneCnstntTM`, `zoneCnstntLambert` and
//   the zone records of the other projections) take longitudes positive
//   east in the position record;
// - projection functions return 0 for success and 1 when a record is
//   refused, and a refused call writes nothing.
//
// The functions have C linkage so that the separately built form of the
// library can be reached by name through the dynamic loader.

#include <cstdint>

// An ellipsoid. All six fields are kept consistent by `initEllipsoid`; a
// record filled by hand must keep them consistent too, since the
// projections read different subsets of them.
struct ellipsoid
{
    double semiMajor;     // a, metres
    double semiMinor;     // b = a - a*f, metres
    double flattening;    // f
    double eccentricity;  // e = sqrt(2f - f^2)
    double eccSquared;    // e*e
    double invFlattening; // 1/f
};

// One position with its grid values. A plain value type: callers copy it
// whole for scratch work.
struct geodCoord
{
    double latitude;    // radians, north positive
    double longitude;   // radians; sign convention depends on the function family
    double northing;    // grid northing, metres (earth-centred Y)
    double easting;     // grid easting, metres (earth-centred X)
    double elevation;   // height above the ellipsoid, metres (earth-centred Z)
    double pointScale;  // grid scale factor at the point
    double convergence; // meridian convergence, radians
    int32_t zone;       // zone number, written by the UTM functions
};

// Projection kinds of a `zoneCnstnt`.
enum : int32_t
{
    kLegacyTransverseMercator = 0,
    kLegacyLambertConformalConic = 1,
    kLegacyObliqueMercator = 2
};

// One zone of a state plane system, or the zone of a Transverse Mercator
// transformer. The meaning of several fields depends on `projType`:
//
// field          | 0 Transverse Mercator      | 1 Lambert               | 2 oblique Mercator
// cmOrAzimuth    | central meridian (west +)  | -                       | azimuth of the central line
// scaleFactor    | scale on central meridian  | -                       | scale on the central line
// north/southParallel | -                     | standard parallels      | -
// originLat      | latitude of grid origin    | latitude of grid origin | latitude of the centre point
// originLon      | copy of central meridian   | central meridian (west +) | longitude of centre (west +)
struct zoneCnstnt
{
    int32_t projType;
    int32_t zoneCode;
    double cmOrAzimuth;
    double scaleFactor;
    double northParallel;
    double southParallel;
    double falseNorthing;
    double falseEasting;
    double originLat;
    double originLon;
};

// A self-contained Transverse Mercator zone carrying its own ellipsoid.
// Passed by value.
struct zoneCnstntTM
{
    int32_t south; // nonzero for a southern-hemisphere zone
    int32_t zone;
    double centralMeridian; // radians, positive west
    double scaleFactor;
    double falseNorthing;
    double falseEasting;
    double originLat;
    ellipsoid ell;
};

// A self-contained two-parallel Lambert zone carrying its own ellipsoid.
struct zoneCnstntLambert
{
    double centralMeridian; // radians, positive west
    double falseNorthing;   // northing of the origin latitude on the central meridian
    double falseEasting;
    double originLat;
    double northParallel;
    double southParallel;
    ellipsoid ell;
};

// Number of rows of the NAD 83 state plane zone table.
constexpr int kSPC83ZoneCount = 124;

extern "C"
{
    // The NAD 83 state plane zone table, in static storage and all zeros
    // until the table builder has run. Written by `set83ZoneEntry` and the
    // builder; read only by the NAD 83 zone look-ups.
    extern zoneCnstnt spc83ZoneTable[kSPC83ZoneCount];

    // Fills `ell` from the semi-major axis a and the flattening f. Returns
    // false and leaves the record untouched when f is 0 (a sphere cannot be
    // set up this way). Callers holding the inverse flattening pass 1/inv.
    bool initEllipsoid(ellipsoid* ell, double a, double f);

    // Module presence probe: returns 42 and has no other effect.
    int fnGeodetic();

    // Module-level variable kept for callers that link against it; nothing
    // in the library reads or writes it.
    extern int nGeodetic;

    // Writes row `index` (0 to 123; any other index is ignored) of the NAD 83
    // zone table.
    // Kinds 0 and 2 take p1 into `cmOrAzimuth` and p2 into `scaleFactor`;
    // kind 1 takes p1 as the southern and p2 as the northern standard
    // parallel. Any other kind stores only the zone code and the kind.
    void set83ZoneEntry(int index, int zoneCode, int projType, double p1, double p2, double falseNorthing,
                        double falseEasting, double originLat, double originLon);

    // The arc sine of x in radians, computed as atan(x / sqrt|1 - x^2|);
    // +-pi/2 with the sign of x where that root is 0.
    double ArcSineByTangent(double x);
}

// An exported class with no data, kept for callers that link against it.
class CGeodetic
{
public:
    CGeodetic() {}
    CGeodetic& operator=(const CGeodetic&) { return *this; }
};
