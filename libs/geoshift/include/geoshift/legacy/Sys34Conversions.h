#pragma once

// Conversions between WGS84 geodetic coordinates and the Danish cadastral
// grids: System 34 Jylland and Sjaelland, System 45 Bornholm and System 34
// UTM 32 ED50.
//
// Every conversion runs one fixed chain: WGS84 geodetic, earth-centred WGS84,
// a seven-parameter shift to earth-centred ED50, ED50 geodetic on the
// International 1924 ellipsoid, UTM zone 32, and the zone polynomials of the
// grid (see Sys34PolyTransform.h). Grid coordinates are (easting, northing)
// in metres; geodetic coordinates are radians with the longitude positive
// east; heights are ellipsoidal (ED50 on the grid side, WGS84 on the
// geodetic side). The exports return 0, or the status of the polynomial
// transformation (-1 outside the zone polygon, -2 failed back-transformation
// check, -3 outside the zone box) with the outputs untouched.

#include <geoshift/legacy/LegacyRecords.h>

extern "C"
{
    int XYSys34Jylland2latlongWGS84(double easting, double northing, double height, double* latitude,
                                    double* longitude, double* heightOut);
    int XYSys34Sjlland2latlongWGS84(double easting, double northing, double height, double* latitude,
                                    double* longitude, double* heightOut);
    int XYSys34Bornholm2latlongWGS84(double easting, double northing, double height, double* latitude,
                                     double* longitude, double* heightOut);
    int XYSys34UTM32ED502latlongWGS84(double easting, double northing, double height, double* latitude,
                                      double* longitude, double* heightOut);
    int latlongWGS84ToXYSys34Jylland(double latitude, double longitude, double height, double* easting,
                                     double* northing, double* heightOut);
    int latlongWGS84ToXYSys34Sjlland(double latitude, double longitude, double height, double* easting,
                                     double* northing, double* heightOut);
    int latlongWGS84ToXYSys45Bornholm(double latitude, double longitude, double height, double* easting,
                                      double* northing, double* heightOut);
    int latlongWGS84ToXYSys34UTM32ED50(double latitude, double longitude, double height, double* easting,
                                       double* northing, double* heightOut);
}

// UTM zone 32 ED50 (easting, northing, ED50 height) to WGS84 latitude,
// longitude and height in `result`. Returns 0, or the first nonzero status of
// the chain.
int utm32Ed50ToWgs84(double easting, double northing, double height, geodCoord* result);
// WGS84 latitude, longitude, height to UTM zone 32 ED50: `result` receives
// northing, easting and the ED50 height (in `elevation`).
void wgs84ToUtm32Ed50(double latitude, double longitude, double height, geodCoord* result);
// Earth-centred shifts; X, Y, Z travel in `easting`, `northing`, `elevation`.
int ed50ToWgs84Xyz(const geodCoord* input, geodCoord* result);
int wgs84ToEd50Xyz(const geodCoord* input, geodCoord* result);
