#include "ProjectionChecks.h"

#include <cmath>
#include <geoshift/ProjectionParameters.h>
#include <geoshift/projections/AlbersEqualAreaConicProjectionTransformer.h>
#include <new>

namespace Geoshift
{
using namespace ProjectionChecks;

namespace
{
double AlbersM(double psi, double e2)
{
    const double s = std::sin(psi);
    return std::cos(psi) / std::sqrt(1.0 - e2 * s * s);
}

// The authalic function q(psi) (Snyder 3-12).
double AlbersQ(double psi, double e, double e2)
{
    const double s = std::sin(psi);
    return (1.0 - e2) *
           (s / (1.0 - e2 * s * s) - (1.0 / (2.0 * e)) * std::log((1.0 - e * s) / (1.0 + e * s)));
}

// The cone constant; 0 when the parallels give no cone.
double AlbersN(const ellipsoid& ell, const zoneCnstnt& zone)
{
    const double e = ell.eccentricity;
    const double e2 = e * e;
    const double m1 = AlbersM(zone.northParallel, e2);
    const double m2 = AlbersM(zone.southParallel, e2);
    const double q1 = AlbersQ(zone.northParallel, e, e2);
    const double q2 = AlbersQ(zone.southParallel, e, e2);
    if (q2 == q1)
        return 0.0;
    const double n = (m1 * m1 - m2 * m2) / (q2 - q1);
    return std::isfinite(n) && std::fabs(n) > 1e-12 ? n : 0.0;
}
} // namespace

bool AlbersEqualAreaConic(const ellipsoid& ell, const zoneCnstnt& zone, geodCoord& point, int forward)
{
    const double a = ell.semiMajor;
    const double e = ell.eccentricity;
    const double e2 = e * e;
    const double n = AlbersN(ell, zone);
    if (n == 0.0)
        return false;
    const double m1 = AlbersM(zone.northParallel, e2);
    const double q1 = AlbersQ(zone.northParallel, e, e2);
    const double q0 = AlbersQ(zone.originLat, e, e2);
    const double C = m1 * m1 + n * q1;
    const double rho0 = (a / n) * std::sqrt(C - n * q0);

    if (forward == 1)
    {
        const double phi = point.latitude;
        const double rho = (a / n) * std::sqrt(C - n * AlbersQ(phi, e, e2));
        const double theta = n * ReduceLongitude(point.longitude - zone.cmOrAzimuth);
        const double easting = zone.falseEasting + rho * std::sin(theta);
        const double northing = zone.falseNorthing + rho0 - rho * std::cos(theta);
        const double k = rho * n / (a * AlbersM(phi, e2));
        if (!Finite(easting, northing))
            return false;
        point.easting = easting;
        point.northing = northing;
        point.pointScale = k;
        return true;
    }

    const double x = point.easting - zone.falseEasting;
    const double y = point.northing - zone.falseNorthing;
    const double rho = std::sqrt(x * x + (rho0 - y) * (rho0 - y));
    const double theta = std::atan(x / (rho0 - y));
    const double q = (C - rho * rho * n * n / (a * a)) / n;

    double phi = std::asin(q / 2.0);
    for (int i = 0; i < 4; ++i)
    {
        const double s = std::sin(phi);
        const double w = 1.0 - e2 * s * s;
        phi += (w * w / (2.0 * std::cos(phi))) *
               (q / (1.0 - e2) - s / w + (1.0 / (2.0 * e)) * std::log((1.0 - e * s) / (1.0 + e * s)));
    }
    const double lambda = ReduceLongitude(zone.cmOrAzimuth + theta / n);
    if (!Finite(phi, lambda))
        return false;
    point.latitude = phi;
    point.longitude = lambda;
    point.pointScale = 1.0;
    return true;
}

AlbersEqualAreaConicProjectionTransformer::AlbersEqualAreaConicProjectionTransformer()
    : m_first_parallel(0.0), m_second_parallel(0.0), m_lat_origin(0.0), m_central_meridian(0.0),
      m_false_easting(0.0), m_false_northing(0.0)
{
}

AlbersEqualAreaConicProjectionTransformer::AlbersEqualAreaConicProjectionTransformer(
    const ProjectionParameters& parameters)
    : m_datum(parameters), m_first_parallel(parameters.m_dCentralOrNorthLatitude * kRadiansPerDegree),
      m_second_parallel(parameters.m_dSkewOrSouthLatitude * kRadiansPerDegree),
      m_lat_origin(parameters.m_dScaleOrRefLatitude * kRadiansPerDegree),
      m_central_meridian(parameters.m_dCentralMeridian * kRadiansPerDegree),
      m_false_easting(parameters.m_dFalseEastings), m_false_northing(parameters.m_dFalseNorthings)
{
}

void AlbersEqualAreaConicProjectionTransformer::Init()
{
    m_datum.GetELLIPSOID(&m_ellipsoid);
    m_zone.northParallel = m_first_parallel;
    m_zone.southParallel = m_second_parallel;
    m_zone.originLat = m_lat_origin;
    m_zone.cmOrAzimuth = m_central_meridian;
    m_zone.falseNorthing = m_false_northing;
    m_zone.falseEasting = m_false_easting;
}

ErrorID AlbersEqualAreaConicProjectionTransformer::Check(const char* where) const
{
    if (!(m_ellipsoid.semiMajor > 0.0) || !(m_ellipsoid.eccentricity > 0.0))
        return ReportNotInitialised(where);
    if (AlbersN(m_ellipsoid, m_zone) == 0.0)
        return Report(kErrDescribed, where,
                      L"the standard parallels are equal or symmetric about the equator and give no cone.");
    return 0;
}

ErrorID AlbersEqualAreaConicProjectionTransformer::TransformGeodeticToGrid(double latitude, double longitude,
                                                                           double height, bool, double& x,
                                                                           double& y, double& z,
                                                                           double* scale)
{
    const char* where = "AlbersEqualAreaConicProjectionTransformer::TransformGeodeticToGrid";
    return ProjectToGrid(
        CheckPosition(CheckFinite(latitude, longitude, height, where), latitude, where),
        [&] { return Check(where); },
        [&](geodCoord& point) { return AlbersEqualAreaConic(m_ellipsoid, m_zone, point, 1); },
        PointScale::OfResult, where, latitude, longitude, height, x, y, z, scale);
}

ErrorID AlbersEqualAreaConicProjectionTransformer::TransformGridToGeodetic(double x, double y, double z, bool,
                                                                           double& latitude,
                                                                           double& longitude, double& height)
{
    const char* where = "AlbersEqualAreaConicProjectionTransformer::TransformGridToGeodetic";
    return ProjectToGeodetic(
        CheckFinite(x, y, z, where), [&] { return Check(where); },
        [&](geodCoord& point) { return AlbersEqualAreaConic(m_ellipsoid, m_zone, point, 0); }, where, x, y, z,
        latitude, longitude, height);
}

ProjectionTransformer* AlbersEqualAreaConicProjectionTransformer::Clone() const
{
    return new (std::nothrow) AlbersEqualAreaConicProjectionTransformer(*this);
}
} // namespace Geoshift
