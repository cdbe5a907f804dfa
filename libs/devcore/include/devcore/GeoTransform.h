#pragma once
// The geodesy that the drivers need without the full coordinate engine:
// geodetic and Earth-centred (ECEF) coordinates on an ellipsoid, the strict
// seven-parameter Helmert transformation of ECEF coordinates, the
// epoch-dependent fourteen-parameter transformation of geodetic coordinates,
// the inverse and direct geodetic problems, and the conversion of a typed
// height between height systems and antenna reference points.
//
// Angles are radians, lengths metres. Every function that takes an ellipsoid
// takes its semi-major axis a and its flattening f (not the inverse); a
// flattening of exactly 0 is refused.
//
// Methods:
// - lat2ecef: the closed formulas of geodetic to ECEF coordinates.
// - ecef2lat: fixed-point iteration on latitude and height until the height
//   changes by at most 0.1 mm and the latitude by at most 1e-10 rad (a few
//   rounds; bounded, failing when it does not settle).
// - Transform7ParamStrictECEF: X2 = (1 + k 1e-6) R X + T with the exact
//   rotation matrix R = R1(rX) R2(rY) R3(rZ) of the coordinate-frame
//   convention. The reverse direction applies the negated parameters and the
//   reciprocal scale, which agrees with the exact inverse to second order in
//   the rotations and scale.
// - Inverse: Vincenty's method with Helmert's series as in the U.S. National
//   Geodetic Survey's INVERSE program (sub-millimetre over any distance where
//   it converges; nearly antipodal points may not converge and fail).
// - ForwardTraverse: Clarke's best formula for the direct problem (accurate to
//   a few millimetres for lines up to a few hundred kilometres).

#include <devcore/DatumShift7Parameter.h>
#include <devcore/GPSAntennaHeight.h>
#include <devcore/TypedElevation.h>

namespace GeoTransform
{
// The name of a datum type (always written) and, for the types with an
// ellipsoid (WGS84 to ITRF08), its semi-major axis and inverse flattening.
bool GetDatumTypeParameters(DatumType type, String& name, double& a, double& inverseFlattening);

bool lat2ecef(double lat, double lon, double h, double* X, double* Y, double* Z, double a, double f);
bool ecef2lat(double X, double Y, double Z, double* lat, double* lon, double* h, double a, double f);

// Fails when the set is not valid.
bool Transform7ParamStrictECEF(const DatumShift7Parameter& ds7, double X, double Y, double Z, double& X2,
                               double& Y2, double& Z2, bool forward);

// Geodetic coordinates on the source ellipsoid to the destination ellipsoid
// (forward) or back, with the seven parameters valid at the decimal year.
bool Transform(const DatumShift14Parameter& ds, double year, double lat, double lon, double h, double& lat2,
               double& lon2, double& h2, bool forward);

// Azimuths from 1 to 2 (-pi to pi) and from 2 to 1 (0 to 2 pi), and the
// distance on the ellipsoid. Two identical points give distance 0, azimuth12
// 0 and azimuth21 pi.
bool Inverse(double lat1, double lon1, double lat2, double lon2, double& azimuth12, double& azimuth21,
             double& distance, double a, double f);

// The point at distance along azimuth from point 1.
bool ForwardTraverse(double lat1, double lon1, double azimuth, double distance, double& lat2, double& lon2,
                     double a, double f);

// A height of one kind as a height of to.type: across height systems by the
// geoid separation, across antenna points by the antenna's heights.
bool ConvertTypedElevation(const TypedElevation& from, const GPSAntennaHeight& antenna, double separation,
                           TypedElevation& to);
} // namespace GeoTransform
