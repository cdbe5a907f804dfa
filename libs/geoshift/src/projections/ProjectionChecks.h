#pragma once

// Checks and failure reports shared by the projections of this folder. A
// projection refuses, with an ErrorID and a text naming "Class::Method",
// what it cannot compute: positions that are not finite numbers, a step
// whose parameters were never set up, parameters on which the formulas
// divide by zero, and results that come out as no number at all.

#include <basekit/Errors.h>
#include <basekit/String.h>
#include <cmath>
#include <geoshift/legacy/LegacyRecords.h>

namespace Geoshift
{
namespace ProjectionChecks
{
constexpr double kRadiansPerDegree = 0.017453292519943295;
constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kQuarterPi = 0.7853981633974483;

// The step has not been set up (no ellipsoid, or zone constants of zero).
constexpr ErrorID kErrNotInitialised = 20;
// A failure described by its text.
constexpr ErrorID kErrDescribed = 30;

inline ErrorID Report(ErrorID id, const char* where, const wchar_t* what)
{
    String text(where);
    text += L": ";
    text += what;
    return ErrorString(id, text);
}

inline ErrorID ReportNotInitialised(const char* where)
{
    return Report(kErrNotInitialised, where, L"the projection has not been set up (no ellipsoid or zone).");
}

inline ErrorID ReportNoResult(const char* where)
{
    return Report(kErrDescribed, where, L"the position cannot be converted with this projection.");
}

inline bool Finite(double a, double b)
{
    return std::isfinite(a) && std::isfinite(b);
}

// A latitude beyond the poles is no position on the ellipsoid: the formulas
// would still give finite numbers, so it is refused before them. Finite input
// is assumed (checked first).
inline ErrorID CheckLatitude(double latitude, const char* where)
{
    if (std::fabs(latitude) <= kHalfPi)
        return 0;
    return Report(kErrDescribed, where, L"the latitude lies beyond the poles (more than 90 degrees).");
}

// The finiteness result of a geodetic position, then its latitude check.
inline ErrorID CheckPosition(ErrorID finite, double latitude, const char* where)
{
    return finite != 0 ? finite : CheckLatitude(latitude, where);
}

// A longitude (or longitude difference) taken into -pi..pi, so that a
// receiver's 0..360 degree longitudes and any whole turns give the same point.
inline double ReduceLongitude(double longitude)
{
    if (longitude >= -kPi && longitude <= kPi)
        return longitude;
    return std::remainder(longitude, kTwoPi);
}

// Writes a forward result, refusing one that is no finite number.
inline ErrorID SetGridResult(const char* where, double easting, double northing, double height,
                             double pointScale, double& x, double& y, double& z, double* scale)
{
    if (!Finite(easting, northing))
        return ReportNoResult(where);
    x = easting;
    y = northing;
    z = height;
    if (scale != nullptr)
        *scale = pointScale;
    return 0;
}

// Writes an inverse result, refusing one that is no finite number.
inline ErrorID SetGeodeticResult(const char* where, double phi, double lambda, double z, double& latitude,
                                 double& longitude, double& height)
{
    if (!Finite(phi, lambda))
        return ReportNoResult(where);
    latitude = phi;
    longitude = lambda;
    height = z;
    return 0;
}

// How a forward step reports the point scale factor.
enum class PointScale
{
    OfResult, // the one the conversion left in the point
    One,      // always 1 (the conversion gives none)
};

// The frame of a projection's forward step around one conversion of a
// geodCoord: the finiteness result of the input comes first, then setUp()
// (called only for finite input), then project(point) with the latitude and
// longitude filled in; a conversion that fails is reported as no result. The
// height passes.
template <class SetUp, class Project>
ErrorID ProjectToGrid(ErrorID finite, SetUp setUp, Project project, PointScale pointScale, const char* where,
                      double latitude, double longitude, double height, double& x, double& y, double& z,
                      double* scale)
{
    if (finite != 0)
        return finite;
    if (const ErrorID result = setUp())
        return result;
    geodCoord point{};
    point.latitude = latitude;
    point.longitude = longitude;
    point.pointScale = 1.0;
    if (!project(point))
        return ReportNoResult(where);
    x = point.easting;
    y = point.northing;
    z = height;
    if (scale != nullptr)
        *scale = pointScale == PointScale::OfResult ? point.pointScale : 1.0;
    return 0;
}

// The inverse frame: the same checks, then project(point) with the easting
// and northing filled in.
template <class SetUp, class Project>
ErrorID ProjectToGeodetic(ErrorID finite, SetUp setUp, Project project, const char* where, double x, double y,
                          double z, double& latitude, double& longitude, double& height)
{
    if (finite != 0)
        return finite;
    if (const ErrorID result = setUp())
        return result;
    geodCoord point{};
    point.northing = y;
    point.easting = x;
    point.pointScale = 1.0;
    if (!project(point))
        return ReportNoResult(where);
    latitude = point.latitude;
    longitude = point.longitude;
    height = z;
    return 0;
}
} // namespace ProjectionChecks
} // namespace Geoshift
