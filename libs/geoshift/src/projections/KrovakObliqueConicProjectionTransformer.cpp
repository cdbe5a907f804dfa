#include "ProjectionChecks.h"

#include <basekit/CStringHelpers.h>
#include <geoshift/ProjectionParameters.h>
#include <geoshift/projections/KrovakObliqueConicProjectionTransformer.h>
#include <new>

namespace Geoshift
{
using namespace ProjectionChecks;

KrovakObliqueConicProjectionTransformer::KrovakObliqueConicProjectionTransformer()
    : m_centre_lat(0.0), m_centre_lon(0.0), m_cone_azimuth(0.0), m_pseudo_parallel(0.0), m_scale_factor(1.0),
      m_false_easting(0.0), m_false_northing(0.0), m_east_north(false), m_krovak_zone{}
{
}

KrovakObliqueConicProjectionTransformer::KrovakObliqueConicProjectionTransformer(
    const ProjectionParameters& parameters, const char* crsName)
    : m_datum(parameters), m_centre_lat(parameters.m_latOrigin * kRadiansPerDegree),
      m_centre_lon(parameters.m_lonOrigin * kRadiansPerDegree),
      m_cone_azimuth(parameters.m_dSkewOrSouthLatitude * kRadiansPerDegree),
      m_pseudo_parallel(parameters.m_dCentralOrNorthLatitude * kRadiansPerDegree),
      m_scale_factor(parameters.m_projection_scale), m_false_easting(parameters.m_dFalseEastings),
      m_false_northing(parameters.m_dFalseNorthings),
      m_east_north(crsName != nullptr && stristr_const(crsName, "North") != nullptr &&
                   stristr_const(crsName, "East") != nullptr),
      m_krovak_zone{}
{
}

bool KrovakObliqueConicProjectionTransformer::Init()
{
    m_krovak_zone.centreLat = m_centre_lat;
    m_krovak_zone.originLon = m_centre_lon;
    m_krovak_zone.coneAxisCoLat = m_cone_azimuth;
    m_krovak_zone.pseudoParallelLat = m_pseudo_parallel;
    m_krovak_zone.pseudoParallelScale = m_scale_factor;
    m_krovak_zone.falseNorthing = m_false_northing;
    m_krovak_zone.falseEasting = m_false_easting;
    const bool filled = m_datum.GetELLIPSOID(&m_krovak_zone.ell);
    m_constants.Prepare(m_krovak_zone);
    return filled;
}

ErrorID KrovakObliqueConicProjectionTransformer::TransformGeodeticToGrid(double latitude, double longitude,
                                                                         double height, bool, double& x,
                                                                         double& y, double& z, double* scale)
{
    const char* where = "KrovakObliqueConicProjectionTransformer::TransformGeodeticToGrid";
    if (const ErrorID result = CheckFinite(latitude, longitude, height, where))
        return result;
    if (!(m_krovak_zone.ell.semiMajor > 0.0))
        return ReportNotInitialised(where);
    geodCoord point{};
    point.latitude = latitude;
    point.longitude = longitude;
    point.pointScale = 1.0;
    if (KrovakObliqueConicForward(m_krovak_zone, m_constants, point) != 0 ||
        !Finite(point.easting, point.northing))
        return ReportNoResult(where);
    // The record holds Krovak X in its easting and Y in its northing.
    const double sign = m_east_north ? -1.0 : 1.0;
    x = sign * point.northing;
    y = sign * point.easting;
    z = height;
    if (scale != nullptr)
        *scale = point.pointScale;
    return 0;
}

ErrorID KrovakObliqueConicProjectionTransformer::TransformGridToGeodetic(double x, double y, double z, bool,
                                                                         double& latitude, double& longitude,
                                                                         double& height)
{
    const char* where = "KrovakObliqueConicProjectionTransformer::TransformGridToGeodetic";
    if (const ErrorID result = CheckFinite(x, y, z, where))
        return result;
    if (!(m_krovak_zone.ell.semiMajor > 0.0))
        return ReportNotInitialised(where);
    const double sign = m_east_north ? -1.0 : 1.0;
    geodCoord point{};
    point.northing = sign * x;
    point.easting = sign * y;
    point.pointScale = 1.0;
    if (KrovakObliqueConicInverse(m_krovak_zone, m_constants, point) != 0 ||
        !Finite(point.latitude, point.longitude))
        return ReportNoResult(where);
    latitude = point.latitude;
    longitude = point.longitude;
    height = z;
    return 0;
}

ProjectionTransformer* KrovakObliqueConicProjectionTransformer::Clone() const
{
    return new (std::nothrow) KrovakObliqueConicProjectionTransformer(*this);
}
} // namespace Geoshift
