#pragma once

// Seven-parameter (Helmert) datum shifts on earth-centred coordinates and the
// conversions between geodetic and earth-centred coordinates.
//
// Rotations follow the coordinate-frame convention (EPSG method 1032): with
// small angles, X' = tx + k (X + rz Y - ry Z), Y' = ty + k (-rz X + Y + rx Z),
// Z' = tz + k (ry X - rx Y + Z). The strict form uses the full trigonometric
// rotation matrix R1(rx) R2(ry) R3(rz) of the legacy library's xform3D_Pt.

#include <cstdint>

class ProjectionParameters;

namespace Geoshift
{
// How a datum shift is computed. The values 0 to 3 are those that coordinate
// systems store; 4 is the linear seven-parameter form that takes its scale in
// parts per million.
enum TransformationMethod : int32_t
{
    TRANSFORM_METHOD_NOT_SET = -1,
    TRANSFORM_METHOD_7_PARAMETER_APPROX = 0,
    TRANSFORM_METHOD_7_PARAMETER_STRICT = 1,
    TRANSFORM_METHOD_MOLODENSKI_ABRIDGED = 2,
    TRANSFORM_METHOD_MOLODENSKI_BADEKAS = 3,
    TRANSFORM_METHOD_7_PARAMETER_LINEAR_PPM = 4,
};

// WGS84, the datum every shift goes through.
constexpr double WGS84_SEMI_MAJOR_AXIS = 6378137.0;
constexpr double WGS84_INVERSE_FLATTENING = 298.257223563;
constexpr double WGS84_FLATTENING = 0.0033528106647474805;

class DatumShift7Parameters
{
public:
    DatumShift7Parameters();
    // Rotations in radians, scale difference in ppm.
    DatumShift7Parameters(double tx, double ty, double tz, double rx, double ry, double rz, double scale);
    // From a coordinate system's shift to WGS84: rotations converted from
    // arc-seconds to radians, translations and scale as they stand.
    explicit DatumShift7Parameters(const ProjectionParameters& parameters);
    DatumShift7Parameters(const DatumShift7Parameters&) = default;
    DatumShift7Parameters& operator=(const DatumShift7Parameters&) = default;
    virtual ~DatumShift7Parameters() = default;

    // True when every parameter is exactly 0: the shift changes nothing.
    virtual bool HasAllZeroParams() const;

    double tx; // m
    double ty;
    double tz;
    double rx; // radians
    double ry;
    double rz;
    double scale; // ppm
};

// The small-angle Helmert transformation with scale factor k. Returns 0.
int Helmert_Linear_xform3D_Pt(double k, double rx, double ry, double rz, double tx, double ty, double tz,
                              double X, double Y, double Z, double* Xout, double* Yout, double* Zout);
// Undoes the translation and scale, then applies the transposed small-angle
// matrix: the inverse of the linear form to second order in the rotations.
int Helmert_Linear_xform3D_Pt_inverse(double k, double rx, double ry, double rz, double tx, double ty,
                                      double tz, double X, double Y, double Z, double* Xout, double* Yout,
                                      double* Zout);
// The exact inverse of the strict form xform3D_Pt:
// (1/k) R3(-rz) R2(-ry) R1(-rx) (X' - T).
int xform3D_Pt_inverse(double k, double rx, double ry, double rz, double tx, double ty, double tz, double X,
                       double Y, double Z, double* Xout, double* Yout, double* Zout);

// Geodetic latitude, longitude (radians) and ellipsoidal height to
// earth-centred X, Y, Z on the ellipsoid (a, f). Returns 1, or 0 with nothing
// written when f is 0.
int GeodeticToGeocentric(double latitude, double longitude, double height, double& X, double& Y, double& Z,
                         double a, double f);
// Earth-centred X, Y, Z to geodetic coordinates on the ellipsoid (a, f) by
// fixed-point iteration of latitude and height (to 1e-10 rad and 0.1 mm);
// longitude within -pi..pi. Returns 1, or 0 with nothing written when the
// ellipsoid is refused (f = 0).
int GeocentricToGeodetic(double X, double Y, double Z, double& latitude, double& longitude, double& height,
                         double a, double f);
} // namespace Geoshift
