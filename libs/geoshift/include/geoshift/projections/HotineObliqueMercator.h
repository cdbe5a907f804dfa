#pragma once

// The Hotine oblique Mercator projection of an ellipsoid, in the formulas of
// the EPSG Guidance Note 7-2 for its two variants: variant A (EPSG method
// 9812), whose grid origin is the natural origin of the projection, and
// variant B (EPSG method 9815), whose grid origin is the projection centre.
// The forward is closed; the inverse takes the latitude from the conformal
// latitude by a series in e^8, good to about 1e-10 rad (below a
// millimetre). The constants of a projection are derived once
// (HotineObliqueMercatorConstants) and used for every point; the routines
// taking only the parameter record derive them for that one call.
//
// Angles are radians, longitudes east-positive; grid values in the units of
// the semi-major axis.

#include <geoshift/legacy/LegacyRecords.h>

namespace Geoshift
{
// The parameters of one Hotine oblique Mercator. The ellipsoid's
// semi-minor axis, flattening, e^2 and inverse flattening travel with it but
// the computation reads only a and e.
struct HotineObliqueMercatorParameters
{
    bool variantB;         // true: grid origin at the projection centre
    double centreLat;      // phi c
    double centreLon;      // lambda c, east-positive
    double azimuth;        // alpha c, of the initial line at the centre
    double rectifiedAngle; // gamma c, from the rectified to the skew grid
    double scaleFactor;    // k c, on the initial line
    double semiMajor;      // a
    double semiMinor;
    double flattening;
    double eccentricity; // e
    double eccSquared;
    double invFlattening;
    double falseEasting; // at the grid origin of the variant
    double falseNorthing;
};

// The constants of one projection that do not depend on the point (EPSG
// notation).
struct HotineObliqueMercatorConstants
{
    double e, e2;
    double B, A, H, G;
    double gamma0, lambda0, uc;
    double cosGamma0, sinGamma0, cosGammaC, sinGammaC;
    double signLat;
    double halfE, aOverB, bOverA, inverseB;
    // The series from the conformal to the geodetic latitude.
    double c1, c2, c3, c4;

    void Prepare(const HotineObliqueMercatorParameters& parameters);
};

// The same as the routines below with the constants already derived from
// the parameter record.
bool HotineObliqueMercatorForward(const HotineObliqueMercatorConstants& constants,
                                  const HotineObliqueMercatorParameters& parameters, geodCoord& point);
bool HotineObliqueMercatorInverse(const HotineObliqueMercatorConstants& constants,
                                  const HotineObliqueMercatorParameters& parameters, geodCoord& point);

// Latitude and longitude of the point to its easting and northing. The
// longitude is taken the short way round from the projection's centre. Both
// routines return true: a point without an image (a pole, a parameter set
// without an ellipsoid) comes out as values that are not finite, which the
// caller checks.
bool HotineObliqueMercatorForward(const HotineObliqueMercatorParameters& parameters, geodCoord& point);
// Easting and northing of the point to its latitude and longitude.
bool HotineObliqueMercatorInverse(const HotineObliqueMercatorParameters& parameters, geodCoord& point);
} // namespace Geoshift
