#include "ProjectionChecks.h"

#include <geoshift/ProjectionParameters.h>
#include <geoshift/projections/HotineObliqueMercatorProjectionTransformer.h>
#include <new>

namespace Geoshift
{
using namespace ProjectionChecks;

HotineObliqueMercatorProjectionTransformer::HotineObliqueMercatorProjectionTransformer()
    : m_variant_b(false), m_centre_lon(0.0), m_centre_lat(0.0), m_rectified_angle(0.0), m_azimuth(0.0),
      m_scale_factor(1.0), m_false_easting(0.0), m_false_northing(0.0), m_hotine{}, m_constants{}
{
}

HotineObliqueMercatorProjectionTransformer::HotineObliqueMercatorProjectionTransformer(
    const ProjectionParameters& parameters)
    : m_datum(parameters),
      m_variant_b(parameters.m_ProjInt == Projections::Hotine_Oblique_Mercator_Azimuth_Center),
      m_centre_lon(parameters.m_lonOrigin * kRadiansPerDegree),
      m_centre_lat(parameters.m_latOrigin * kRadiansPerDegree),
      m_rectified_angle(parameters.m_rectified_grid_angle * kRadiansPerDegree),
      m_azimuth(parameters.m_dSkewOrSouthLatitude * kRadiansPerDegree),
      m_scale_factor(parameters.m_projection_scale), m_false_easting(parameters.m_dFalseEastings),
      m_false_northing(parameters.m_dFalseNorthings), m_hotine{}, m_constants{}
{
}

void HotineObliqueMercatorProjectionTransformer::Init()
{
    m_datum.GetELLIPSOID(&m_ellipsoid);
    m_hotine.variantB = m_variant_b;
    m_hotine.falseNorthing = m_false_northing;
    m_hotine.falseEasting = m_false_easting;
    m_hotine.centreLat = m_centre_lat;
    m_hotine.centreLon = m_centre_lon;
    m_hotine.azimuth = m_azimuth;
    m_hotine.rectifiedAngle = m_rectified_angle;
    m_hotine.scaleFactor = m_scale_factor;
    m_hotine.semiMajor = m_ellipsoid.semiMajor;
    m_hotine.semiMinor = m_ellipsoid.semiMinor;
    m_hotine.flattening = m_ellipsoid.flattening;
    m_hotine.eccentricity = m_ellipsoid.eccentricity;
    m_hotine.eccSquared = m_ellipsoid.eccentricity * m_ellipsoid.eccentricity;
    m_hotine.invFlattening = m_ellipsoid.flattening != 0.0 ? 1.0 / m_ellipsoid.flattening : 0.0;
    m_constants.Prepare(m_hotine);
}

ErrorID HotineObliqueMercatorProjectionTransformer::TransformGeodeticToGrid(double latitude, double longitude,
                                                                            double height, bool, double& x,
                                                                            double& y, double& z,
                                                                            double* scale)
{
    const char* where = "HotineObliqueMercatorProjectionTransformer::TransformGeodeticToGrid";
    return ProjectToGrid(
        CheckFinite(latitude, longitude, height, where),
        [&] { return !(m_hotine.semiMajor > 0.0) ? ReportNotInitialised(where) : 0; },
        [&](geodCoord& point)
        {
            return HotineObliqueMercatorForward(m_constants, m_hotine, point) &&
                   Finite(point.easting, point.northing);
        },
        PointScale::One, where, latitude, longitude, height, x, y, z, scale);
}

ErrorID HotineObliqueMercatorProjectionTransformer::TransformGridToGeodetic(double x, double y, double z,
                                                                            bool, double& latitude,
                                                                            double& longitude, double& height)
{
    const char* where = "HotineObliqueMercatorProjectionTransformer::TransformGridToGeodetic";
    return ProjectToGeodetic(
        CheckFinite(x, y, z, where),
        [&] { return !(m_hotine.semiMajor > 0.0) ? ReportNotInitialised(where) : 0; },
        [&](geodCoord& point)
        {
            return HotineObliqueMercatorInverse(m_constants, m_hotine, point) &&
                   Finite(point.latitude, point.longitude);
        },
        where, x, y, z, latitude, longitude, height);
}

ProjectionTransformer* HotineObliqueMercatorProjectionTransformer::Clone() const
{
    return new (std::nothrow) HotineObliqueMercatorProjectionTransformer(*this);
}
} // namespace Geoshift
