#pragma once

// Krovak oblique conformal conic projection (the Czech and Slovak S-JTSK
// grid and grids defined by the same method, EPSG method 9819). The C
// routines derive the constants from the zone record on every call; a
// caller projecting many points derives them once (KrovakObliqueConicConstants)
// and uses the routines that take them.
//
// Grid values follow the Krovak convention: X = rho*cos(theta), the
// southing-type coordinate, is held in the position's `easting`, and
// Y = rho*sin(theta), the westing-type coordinate, in its `northing`.

#include <geoshift/legacy/LegacyRecords.h>

struct zoneCnstntKrovakObliqueConic
{
    double centreLat;           // latitude of the projection centre
    double originLon;           // longitude of the origin, positive east
    double coneAxisCoLat;       // co-latitude of the cone axis
    double pseudoParallelLat;   // latitude of the pseudo standard parallel
    double pseudoParallelScale; // scale factor on the pseudo standard parallel
    double falseNorthing;       // added to the grid Y
    double falseEasting;        // added to the grid X
    ellipsoid ell;              // semiMajor and eccentricity are read
};

extern "C"
{
    // Reads latitude and longitude (positive east); writes easting (X) and
    // northing (Y). Returns 0.
    int latLong2XY_KrovakObliqueConic(const zoneCnstntKrovakObliqueConic* zone, geodCoord* pos);

    // Reads easting (X) and northing (Y); writes latitude and longitude.
    // Returns 0.
    int XY2latLong_KrovakObliqueConic(const zoneCnstntKrovakObliqueConic* zone, geodCoord* pos);
}

// The constants of one zone that do not depend on the point.
struct KrovakObliqueConicConstants
{
    double e, B, halfEB, halfE, inverseB;
    double n, inverseN;
    double rho0;
    // rho0 tan(pseudo parallel / 2 + pi/4)^n and tan(pseudo parallel / 2 + pi/4).
    double rhoScale, tanParallel;
    // k and k^(-1/B).
    double k, kInverseRoot;
    // cos and sin of the cone axis co-latitude.
    double cosAxis, sinAxis;

    void Prepare(const zoneCnstntKrovakObliqueConic& zone);
};

// The routines above with the constants already derived from the zone record;
// the results are the same. The longitude is taken the short way round from
// the origin, and the inverse gives longitudes within -pi..pi.
int KrovakObliqueConicForward(const zoneCnstntKrovakObliqueConic& zone, const KrovakObliqueConicConstants& c,
                              geodCoord& pos);
int KrovakObliqueConicInverse(const zoneCnstntKrovakObliqueConic& zone, const KrovakObliqueConicConstants& c,
                              geodCoord& pos);
