#pragma once

// Conversion between geodetic latitude, longitude and ellipsoidal height and
// earth-centred, earth-fixed Cartesian coordinates on one ellipsoid.
//
// On the Cartesian side the position record holds X in `easting`, Y in
// `northing` and Z in `elevation`. The longitude is used with the sign the
// caller gives it; with east-positive longitudes the axes are right-handed.
// The inverse is the classic fixed-point refinement of latitude and height
// from their Bowring-type starting values.

#include <geoshift/legacy/LegacyRecords.h>

extern "C"
{
    // Reads latitude, longitude and elevation (height); writes X, Y, Z.
    // Returns 0.
    int latLongElev2XYZ_EC(ellipsoid ell, geodCoord* pos);

    // Reads X, Y, Z; writes latitude, longitude and elevation (height).
    // Returns 0. A point on the polar axis gets latitude +-90 degrees,
    // longitude 0 and its height above the pole; the refinement is bounded.
    int XYZ_EC2latLongElev(ellipsoid ell, geodCoord* pos);
}
