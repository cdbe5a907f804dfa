#include "ProjectionChecks.h"

#include <cmath>
#include <geoshift/ProjectionParameters.h>
#include <geoshift/projections/LambertConformalConicProjectionTransformer.h>
#include <new>

namespace Geoshift
{
using namespace ProjectionChecks;

namespace
{
// m(psi) and t(psi) of the EPSG formulas.
double LccM(double psi, double e2)
{
    const double s = std::sin(psi);
    return std::cos(psi) / std::sqrt(1.0 - e2 * s * s);
}

double LccT(double psi, double e)
{
    const double es = e * std::sin(psi);
    return std::tan(kQuarterPi - psi / 2.0) / std::pow((1.0 - es) / (1.0 + es), e / 2.0);
}

// The forward and inverse shared by both EPSG forms, with their checks.
ErrorID LambertForward(const ellipsoid& ell, const zoneCnstnt& zone, double latitude, double longitude,
                       double& x, double& y, double* scale, const char* where)
{
    if (!(ell.semiMajor > 0.0))
        return ReportNotInitialised(where);
    geodCoord point{};
    point.latitude = latitude;
    point.longitude = longitude;
    point.pointScale = 1.0;
    if (!TransformLambertConformalConic(ell, zone, point, true))
        return ReportNoResult(where);
    x = point.easting;
    y = point.northing;
    if (scale != nullptr)
        *scale = point.pointScale;
    return 0;
}

ErrorID LambertInverse(const ellipsoid& ell, const zoneCnstnt& zone, double x, double y, double& latitude,
                       double& longitude, const char* where)
{
    if (!(ell.semiMajor > 0.0))
        return ReportNotInitialised(where);
    geodCoord point{};
    point.northing = y;
    point.easting = x;
    point.pointScale = 1.0;
    if (!TransformLambertConformalConic(ell, zone, point, false))
        return ReportNoResult(where);
    latitude = point.latitude;
    longitude = point.longitude;
    return 0;
}
} // namespace

bool TransformLambertConformalConic(const ellipsoid& ell, const zoneCnstnt& zone, geodCoord& point,
                                    bool forward)
{
    const double a = ell.semiMajor;
    const double e = ell.eccentricity;
    const double e2 = e * e;
    const double lonF = zone.cmOrAzimuth;
    const double k0 = zone.scaleFactor;
    const double phi1 = zone.northParallel;
    const double phi2 = zone.southParallel;
    const double latF = zone.originLat;

    const double m1 = LccM(phi1, e2);
    const double m2 = LccM(phi2, e2);
    const double t1 = LccT(phi1, e);
    const double t2 = LccT(phi2, e);
    const double tF = LccT(latF, e);

    // With one parallel (or two equal ones) the cone touches along it.
    const double n = t1 != t2 ? std::log(m1 / m2) / std::log(t1 / t2) : std::sin(phi1);
    // Parallels symmetric about the equator, or a single one on it, make a
    // cylinder: there is no cone to project on.
    if (!(std::fabs(n) > 1e-12) || !std::isfinite(n))
        return false;
    const double F = m1 / (n * std::pow(t1, n));
    const double rF = a * F * std::pow(tF, n) * k0;

    if (forward)
    {
        const double phi = point.latitude;
        const double r = a * F * std::pow(LccT(phi, e), n) * k0;
        const double theta = n * (point.longitude - lonF);
        const double easting = zone.falseEasting + r * std::sin(theta);
        const double northing = zone.falseNorthing + rF - r * std::cos(theta);
        const double k = r * n / (a * LccM(phi, e2));
        if (!Finite(easting, northing))
            return false;
        point.easting = easting;
        point.northing = northing;
        point.pointScale = k;
        return true;
    }

    const double dN = point.northing - zone.falseNorthing;
    const double dE = point.easting - zone.falseEasting;
    const double r = (n / std::fabs(n)) * std::sqrt(dE * dE + (rF - dN) * (rF - dN));
    const double theta = std::atan(dE / (rF - dN));
    const double t = std::pow(r / (a * F * k0), 1.0 / n);

    double phi = kHalfPi - 2.0 * std::atan(t);
    double latitude = phi;
    for (int i = 0; i < 30; ++i)
    {
        const double es = e * std::sin(phi);
        latitude = kHalfPi - 2.0 * std::atan(t * std::pow((1.0 - es) / (1.0 + es), e / 2.0));
        const bool done = std::fabs(latitude - phi) < 1e-9;
        phi = latitude;
        if (done)
            break;
    }
    const double longitude = (1.0 / n) * theta + lonF;
    if (!Finite(latitude, longitude))
        return false;
    point.latitude = latitude;
    point.longitude = longitude;
    return true;
}

// ---------------------------------------------------------------------------
// One standard parallel

LambertConformalConic1SPProjectionTransformer::LambertConformalConic1SPProjectionTransformer()
    : m_lat_origin(0.0), m_central_meridian(0.0), m_scale_factor(0.0), m_false_easting(0.0),
      m_false_northing(0.0)
{
}

LambertConformalConic1SPProjectionTransformer::LambertConformalConic1SPProjectionTransformer(
    const ProjectionParameters& parameters)
    : m_datum(parameters), m_lat_origin(parameters.m_dScaleOrRefLatitude * kRadiansPerDegree),
      m_central_meridian(parameters.m_dCentralMeridian * kRadiansPerDegree),
      m_scale_factor(parameters.m_projection_scale), m_false_easting(parameters.m_dFalseEastings),
      m_false_northing(parameters.m_dFalseNorthings)
{
}

void LambertConformalConic1SPProjectionTransformer::Init()
{
    m_datum.GetELLIPSOID(&m_ellipsoid);
    m_zone.cmOrAzimuth = m_central_meridian;
    m_zone.scaleFactor = m_scale_factor;
    m_zone.northParallel = m_lat_origin;
    m_zone.southParallel = m_lat_origin;
    m_zone.originLat = m_lat_origin;
    m_zone.falseNorthing = m_false_northing;
    m_zone.falseEasting = m_false_easting;
}

ErrorID LambertConformalConic1SPProjectionTransformer::TransformGeodeticToGrid(
    double latitude, double longitude, double height, bool, double& x, double& y, double& z, double* scale)
{
    const char* where = "LambertConformalConic1SPProjectionTransformer::TransformGeodeticToGrid";
    if (const ErrorID result = CheckFinite(latitude, longitude, height, where))
        return result;
    if (const ErrorID result = LambertForward(m_ellipsoid, m_zone, latitude, longitude, x, y, scale, where))
        return result;
    z = height;
    return 0;
}

ErrorID LambertConformalConic1SPProjectionTransformer::TransformGridToGeodetic(double x, double y, double z,
                                                                               bool, double& latitude,
                                                                               double& longitude,
                                                                               double& height)
{
    const char* where = "LambertConformalConic1SPProjectionTransformer::TransformGridToGeodetic";
    if (const ErrorID result = CheckFinite(x, y, z, where))
        return result;
    if (const ErrorID result = LambertInverse(m_ellipsoid, m_zone, x, y, latitude, longitude, where))
        return result;
    height = z;
    return 0;
}

ProjectionTransformer* LambertConformalConic1SPProjectionTransformer::Clone() const
{
    return new (std::nothrow) LambertConformalConic1SPProjectionTransformer(*this);
}

// ---------------------------------------------------------------------------
// Two standard parallels

LambertConformalConic2SPProjectionTransformer::LambertConformalConic2SPProjectionTransformer()
    : m_lat_false_origin(0.0), m_lon_false_origin(0.0), m_first_parallel(0.0), m_second_parallel(0.0),
      m_false_easting(0.0), m_false_northing(0.0)
{
}

LambertConformalConic2SPProjectionTransformer::LambertConformalConic2SPProjectionTransformer(
    const ProjectionParameters& parameters)
    : m_datum(parameters), m_lat_false_origin(parameters.m_dScaleOrRefLatitude * kRadiansPerDegree),
      m_lon_false_origin(parameters.m_dCentralMeridian * kRadiansPerDegree),
      m_first_parallel(parameters.m_dCentralOrNorthLatitude * kRadiansPerDegree),
      m_second_parallel(parameters.m_dSkewOrSouthLatitude * kRadiansPerDegree),
      m_false_easting(parameters.m_dFalseEastings), m_false_northing(parameters.m_dFalseNorthings)
{
}

void LambertConformalConic2SPProjectionTransformer::Init()
{
    m_datum.GetELLIPSOID(&m_ellipsoid);
    m_zone.cmOrAzimuth = m_lon_false_origin;
    m_zone.scaleFactor = 1.0;
    m_zone.northParallel = m_first_parallel;
    m_zone.southParallel = m_second_parallel;
    m_zone.originLat = m_lat_false_origin;
    m_zone.falseNorthing = m_false_northing;
    m_zone.falseEasting = m_false_easting;
}

ErrorID LambertConformalConic2SPProjectionTransformer::TransformGeodeticToGrid(
    double latitude, double longitude, double height, bool, double& x, double& y, double& z, double* scale)
{
    const char* where = "LambertConformalConic2SPProjectionTransformer::TransformGeodeticToGrid";
    if (const ErrorID result = CheckFinite(latitude, longitude, height, where))
        return result;
    if (const ErrorID result = LambertForward(m_ellipsoid, m_zone, latitude, longitude, x, y, scale, where))
        return result;
    z = height;
    return 0;
}

ErrorID LambertConformalConic2SPProjectionTransformer::TransformGridToGeodetic(double x, double y, double z,
                                                                               bool, double& latitude,
                                                                               double& longitude,
                                                                               double& height)
{
    const char* where = "LambertConformalConic2SPProjectionTransformer::TransformGridToGeodetic";
    if (const ErrorID result = CheckFinite(x, y, z, where))
        return result;
    if (const ErrorID result = LambertInverse(m_ellipsoid, m_zone, x, y, latitude, longitude, where))
        return result;
    height = z;
    return 0;
}

ProjectionTransformer* LambertConformalConic2SPProjectionTransformer::Clone() const
{
    return new (std::nothrow) LambertConformalConic2SPProjectionTransformer(*this);
}
} // namespace Geoshift
