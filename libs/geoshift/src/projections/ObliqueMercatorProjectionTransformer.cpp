#include "ProjectionChecks.h"

#include <geoshift/ProjectionParameters.h>
#include <geoshift/projections/ObliqueMercatorProjectionTransformer.h>
#include <new>

namespace Geoshift
{
using namespace ProjectionChecks;

ObliqueMercatorProjectionTransformer::ObliqueMercatorProjectionTransformer()
    : m_centre_lon(0.0), m_centre_lat(0.0), m_rectified_angle(0.0), m_azimuth(0.0), m_scale_factor(0.0),
      m_false_easting(0.0), m_false_northing(0.0), m_oblique_zone{}
{
}

ObliqueMercatorProjectionTransformer::ObliqueMercatorProjectionTransformer(
    const ProjectionParameters& parameters)
    : m_datum(parameters), m_centre_lon(parameters.m_lonOrigin * kRadiansPerDegree),
      m_centre_lat(parameters.m_latOrigin * kRadiansPerDegree),
      m_rectified_angle(parameters.m_rectified_grid_angle * kRadiansPerDegree),
      m_azimuth(parameters.m_dSkewOrSouthLatitude * kRadiansPerDegree),
      m_scale_factor(parameters.m_projection_scale), m_false_easting(parameters.m_dFalseEastings),
      m_false_northing(parameters.m_dFalseNorthings), m_oblique_zone{}
{
}

void ObliqueMercatorProjectionTransformer::Init()
{
    m_datum.GetELLIPSOID(&m_ellipsoid);
    m_oblique_zone.falseNorthing = m_false_northing;
    m_oblique_zone.falseEasting = m_false_easting;
    m_oblique_zone.centreLat = m_centre_lat;
    m_oblique_zone.centreLon = m_centre_lon;
    m_oblique_zone.azimuth = m_azimuth;
    m_oblique_zone.rectifiedAngle = m_rectified_angle;
    m_oblique_zone.scaleFactor = m_scale_factor;
    m_oblique_zone.ell = m_ellipsoid;
}

ErrorID ObliqueMercatorProjectionTransformer::TransformGeodeticToGrid(double latitude, double longitude,
                                                                      double height, bool, double& x,
                                                                      double& y, double& z, double* scale)
{
    const char* where = "ObliqueMercatorProjectionTransformer::TransformGeodeticToGrid";
    return ProjectToGrid(
        CheckFinite(latitude, longitude, height, where),
        [&] { return !(m_oblique_zone.ell.semiMajor > 0.0) ? ReportNotInitialised(where) : 0; },
        [&](geodCoord& point) {
            return latLong2XY_ObliqueMercator(&m_oblique_zone, &point) == 0 &&
                   Finite(point.easting, point.northing);
        },
        PointScale::One, where, latitude, longitude, height, x, y, z, scale);
}

ErrorID ObliqueMercatorProjectionTransformer::TransformGridToGeodetic(double x, double y, double z, bool,
                                                                      double& latitude, double& longitude,
                                                                      double& height)
{
    const char* where = "ObliqueMercatorProjectionTransformer::TransformGridToGeodetic";
    return ProjectToGeodetic(
        CheckFinite(x, y, z, where),
        [&] { return !(m_oblique_zone.ell.semiMajor > 0.0) ? ReportNotInitialised(where) : 0; },
        [&](geodCoord& point)
        {
            return XY2latLong_ObliqueMercator(&m_oblique_zone, &point) == 0 &&
                   Finite(point.latitude, point.longitude);
        },
        where, x, y, z, latitude, longitude, height);
}

ProjectionTransformer* ObliqueMercatorProjectionTransformer::Clone() const
{
    return new (std::nothrow) ObliqueMercatorProjectionTransformer(*this);
}
} // namespace Geoshift
