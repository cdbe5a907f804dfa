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

// Both directions with a derived cone; kept within this file so that the
// transformers' calls are direct.
bool Compute(const LambertCone& cone, const zoneCnstnt& zone, geodCoord& point, bool forward)
{
    if (!cone.valid)
        return false;
    const double e = cone.eccentricity;
    const double n = cone.n;
    const double lonF = zone.cmOrAzimuth;
    const double k0 = cone.scaleFactor;

    if (forward)
    {
        const double phi = point.latitude;
        // The terms that do not wait for the powers come first, so that the
        // processor can work on them while the chain of powers runs; t(phi)
        // and m(phi) share the sine of the latitude.
        const double theta = n * ReduceLongitude(point.longitude - lonF);
        const double sinTheta = std::sin(theta);
        const double cosTheta = std::cos(theta);
        const double sinPhi = std::sin(phi);
        const double m = std::cos(phi) / std::sqrt(1.0 - cone.e2 * sinPhi * sinPhi);
        // t^n from the isometric latitude psi = atanh(sin phi) - e atanh(e
        // sin phi), since log t = -psi: one exponential instead of a tangent
        // and two powers.
        const double psi = std::atanh(sinPhi) - e * std::atanh(e * sinPhi);
        const double r = cone.aF * std::exp(-n * psi) * k0;
        const double easting = zone.falseEasting + r * sinTheta;
        const double northing = zone.falseNorthing + cone.rF - r * cosTheta;
        const double k = r * n / (cone.semiMajor * m);
        if (!Finite(easting, northing))
            return false;
        point.easting = easting;
        point.northing = northing;
        point.pointScale = k;
        return true;
    }

    const double rF = cone.rF;
    const double dN = point.northing - zone.falseNorthing;
    const double dE = point.easting - zone.falseEasting;
    const double r = cone.signN * std::sqrt(dE * dE + (rF - dN) * (rF - dN));
    const double theta = std::atan(dE / (rF - dN));
    const double t = std::pow(r / cone.aFk0, cone.inverseN);

    // Latitude by fixed-point iteration of phi = pi/2 - 2 atan(t' q(sin phi)),
    // q(s) = ((1 - e s)/(1 + e s))^(e/2), from phi = pi/2 - 2 atan(t'), until
    // a step is below 1e-9 rad. The iterates are carried as w = t' q, whose
    // latitude has the sine (1 - w^2)/(1 + w^2), and the step between two of
    // them is 2 atan((w_old - w)/(1 + w_old w)), taken as its argument, which
    // it equals far below its rounding at the threshold; only the last
    // iterate is turned into a latitude. Each step shrinks the error some
    // hundredfold, so the iterates may carry rounding: the last is computed
    // again with the exact power.
    double w = t;
    double from = t;
    for (int i = 0; i < 30; ++i)
    {
        // (1 - e s)/(1 + e s) with s = (1 - w^2)/(1 + w^2); an iterate too
        // large to square lies at the far pole, s = -1.
        const double x = w * w;
        const double ratio = std::isfinite(x)
                                 ? (cone.oneMinusE + cone.onePlusE * x) / (cone.onePlusE + cone.oneMinusE * x)
                                 : cone.onePlusE / cone.oneMinusE;
        const double next = t * std::exp(cone.halfE * std::log(ratio));
        const bool done = 2.0 * std::fabs(w - next) < 1e-9 * (1.0 + w * next);
        from = w;
        w = next;
        if (done)
            break;
    }
    const double x = from * from;
    const double es = std::isfinite(x) ? e * ((1.0 - x) / (1.0 + x)) : -e;
    const double latitude = kHalfPi - 2.0 * std::atan(t * std::pow((1.0 - es) / (1.0 + es), cone.halfE));
    const double longitude = ReduceLongitude(cone.inverseN * theta + lonF);
    if (!Finite(latitude, longitude))
        return false;
    point.latitude = latitude;
    point.longitude = longitude;
    return true;
}

// The forward and inverse shared by both EPSG forms, with their checks. The
// cone derived at set-up is used while it still fits the records.
ErrorID LambertForward(const LambertCone& cone, const ellipsoid& ell, const zoneCnstnt& zone, double latitude,
                       double longitude, double& x, double& y, double* scale, const char* where)
{
    if (!(ell.semiMajor > 0.0))
        return ReportNotInitialised(where);
    if (const ErrorID result = CheckLatitude(latitude, where))
        return result;
    // The pole on the far side of the cone's apex lies at infinity.
    if (std::fabs(std::fabs(latitude) - kHalfPi) < 1e-10 &&
        latitude * (zone.northParallel + zone.southParallel) < 0.0)
        return Report(kErrDescribed, where, L"the pole opposite the cone's apex cannot be projected.");
    geodCoord point{};
    point.latitude = latitude;
    point.longitude = longitude;
    point.pointScale = 1.0;
    const bool done = cone.IsFor(ell, zone) ? Compute(cone, zone, point, true)
                                            : TransformLambertConformalConic(ell, zone, point, true);
    if (!done)
        return ReportNoResult(where);
    x = point.easting;
    y = point.northing;
    if (scale != nullptr)
        *scale = point.pointScale;
    return 0;
}

ErrorID LambertInverse(const LambertCone& cone, const ellipsoid& ell, const zoneCnstnt& zone, double x,
                       double y, double& latitude, double& longitude, const char* where)
{
    if (!(ell.semiMajor > 0.0))
        return ReportNotInitialised(where);
    geodCoord point{};
    point.northing = y;
    point.easting = x;
    point.pointScale = 1.0;
    const bool done = cone.IsFor(ell, zone) ? Compute(cone, zone, point, false)
                                            : TransformLambertConformalConic(ell, zone, point, false);
    if (!done)
        return ReportNoResult(where);
    latitude = point.latitude;
    longitude = point.longitude;
    return 0;
}
} // namespace

void LambertCone::Prepare(const ellipsoid& ell, const zoneCnstnt& zone)
{
    semiMajor = ell.semiMajor;
    eccentricity = ell.eccentricity;
    firstParallel = zone.northParallel;
    secondParallel = zone.southParallel;
    latFalseOrigin = zone.originLat;
    scaleFactor = zone.scaleFactor;

    const double a = ell.semiMajor;
    const double e = ell.eccentricity;
    e2 = e * e;
    halfE = e / 2.0;
    onePlusE = 1.0 + e;
    oneMinusE = 1.0 - e;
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
    n = t1 != t2 ? std::log(m1 / m2) / std::log(t1 / t2) : std::sin(phi1);
    // Parallels symmetric about the equator, or a single one on it, make a
    // cylinder: there is no cone to project on.
    valid = std::fabs(n) > 1e-12 && std::isfinite(n);
    if (!valid)
        return;
    inverseN = 1.0 / n;
    signN = n / std::fabs(n);
    const double F = m1 / (n * std::pow(t1, n));
    aF = a * F;
    aFk0 = aF * k0;
    rF = aF * std::pow(tF, n) * k0;
}

bool TransformLambertConformalConic(const ellipsoid& ell, const zoneCnstnt& zone, geodCoord& point,
                                    bool forward)
{
    LambertCone cone;
    cone.Prepare(ell, zone);
    return TransformLambertConformalConic(cone, zone, point, forward);
}

bool TransformLambertConformalConic(const LambertCone& cone, const zoneCnstnt& zone, geodCoord& point,
                                    bool forward)
{
    return Compute(cone, zone, point, forward);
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
    m_cone.Prepare(m_ellipsoid, m_zone);
}

ErrorID LambertConformalConic1SPProjectionTransformer::TransformGeodeticToGrid(
    double latitude, double longitude, double height, bool, double& x, double& y, double& z, double* scale)
{
    const char* where = "LambertConformalConic1SPProjectionTransformer::TransformGeodeticToGrid";
    if (const ErrorID result = CheckFinite(latitude, longitude, height, where))
        return result;
    if (const ErrorID result =
            LambertForward(m_cone, m_ellipsoid, m_zone, latitude, longitude, x, y, scale, where))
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
    if (const ErrorID result = LambertInverse(m_cone, m_ellipsoid, m_zone, x, y, latitude, longitude, where))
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
    m_cone.Prepare(m_ellipsoid, m_zone);
}

ErrorID LambertConformalConic2SPProjectionTransformer::TransformGeodeticToGrid(
    double latitude, double longitude, double height, bool, double& x, double& y, double& z, double* scale)
{
    const char* where = "LambertConformalConic2SPProjectionTransformer::TransformGeodeticToGrid";
    if (const ErrorID result = CheckFinite(latitude, longitude, height, where))
        return result;
    if (const ErrorID result =
            LambertForward(m_cone, m_ellipsoid, m_zone, latitude, longitude, x, y, scale, where))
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
    if (const ErrorID result = LambertInverse(m_cone, m_ellipsoid, m_zone, x, y, latitude, longitude, where))
        return result;
    height = z;
    return 0;
}

ProjectionTransformer* LambertConformalConic2SPProjectionTransformer::Clone() const
{
    return new (std::nothrow) LambertConformalConic2SPProjectionTransformer(*this);
}
} // namespace Geoshift
