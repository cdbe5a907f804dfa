#pragma once

// Transverse Mercator projection of the legacy coordinate library, with the
// UTM zone set-up for the self-contained zone record.
//
// One pair of series, in the form used for the State Plane Coordinate
// System of 1983: a forward series from latitude and longitude to northing
// and easting and a closed-form inverse through the footpoint latitude,
// both with the meridian arc from a rectifying-latitude series in the third
// flattening n = (a - b)/(a + b). Every function also gives the point scale
// factor and the meridian convergence. The plain entry points derive the
// ellipsoid quantities on every call; a caller converting many points of one
// zone derives them once into a `tmSeries` record and converts with it.

#include <geoshift/legacy/LegacyRecords.h>

// The quantities of the series that depend only on the ellipsoid, the
// latitude of origin and the central scale factor.
struct tmSeries
{
    double semiMajor;
    double semiMinor;
    double eccentricity;
    double originLat;
    double scaleFactor;
    double e2;      // first eccentricity squared
    double ePrime2; // second eccentricity squared
    double R;       // rectifying radius
    double U[4];    // meridian arc coefficients
    double V[4];    // footpoint coefficients
    double S0;      // scaled meridian arc of the latitude of origin
    double k0R;     // scale factor times rectifying radius
};

extern "C"
{
    // Forward on a `zoneCnstnt` (longitude positive west). Refuses (1) a
    // zero semi-minor or semi-major axis. Writes northing, easting,
    // pointScale and convergence.
    int geod2TM(const ellipsoid* ell, const zoneCnstnt* zone, geodCoord* pos);

    // Inverse on a `zoneCnstnt` (longitude positive west). Refuses (1) a
    // zero radius of curvature (zero scale factor or axis). Writes latitude,
    // longitude, pointScale and convergence.
    int tmGrid2Geod(const ellipsoid* ell, const zoneCnstnt* zone, geodCoord* pos);

    // Forward on a self-contained zone; the position's longitude is
    // positive east.
    int latLong2XY_TransverseMercator(zoneCnstntTM zone, geodCoord* pos);

    // Inverse on a self-contained zone; the position's longitude comes out
    // positive east.
    int XY_TransverseMercator2latLong(zoneCnstntTM zone, geodCoord* pos);

    // Fills `series` for the ellipsoid and a zone's latitude of origin and
    // central scale factor (the values the series keeps, not the meridian or
    // false origin). Always 0.
    int initTMSeries(const ellipsoid* ell, double originLat, double scaleFactor, tmSeries* series);

    // `tmGrid2Geod` with the ellipsoid and zone quantities taken from
    // `series`, which must have been filled for the same ellipsoid and the
    // zone's latitude of origin and scale factor; the zone record gives the
    // central meridian and false origin. Results equal `tmGrid2Geod`'s.
    int tmSeriesGrid2Geod(const tmSeries* series, const zoneCnstnt* zone, geodCoord* pos);

    // Fills `zone` for UTM zone `zoneNumber` (0 to 60) of the hemisphere
    // given by `south` (nonzero for south) on `ell`. Returns 1 and writes
    // nothing for a zone number above 60 or below 0.
    int initUTMZone(int zoneNumber, int south, ellipsoid ell, zoneCnstntTM* zone);
}

// The name under which the transformation engine calls the Transverse
// Mercator inverse on its own zone record.
inline int grid2GeodTM(const ellipsoid* ell, const zoneCnstnt* zone, geodCoord* pos)
{
    return tmGrid2Geod(ell, zone, pos);
}
