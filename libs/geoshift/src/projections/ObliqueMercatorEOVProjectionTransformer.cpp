#include "ProjectionChecks.h"

#include <geoshift/ProjectionParameters.h>
#include <geoshift/legacy/EOVConversion.h>
#include <geoshift/projections/ObliqueMercatorEOVProjectionTransformer.h>
#include <new>

namespace Geoshift
{
using namespace ProjectionChecks;

ObliqueMercatorEOVProjectionTransformer::ObliqueMercatorEOVProjectionTransformer()
    : m_dx(0.0), m_dy(0.0), m_dz(0.0), m_rx(0.0), m_ry(0.0), m_rz(0.0), m_scale(0.0)
{
}

ObliqueMercatorEOVProjectionTransformer::ObliqueMercatorEOVProjectionTransformer(
    const ProjectionParameters& parameters)
    : m_dx(parameters.m_dDX), m_dy(parameters.m_dDY), m_dz(parameters.m_dDZ), m_rx(parameters.m_dRX),
      m_ry(parameters.m_dRY), m_rz(parameters.m_dRZ), m_scale(parameters.m_dK)
{
}

ErrorID ObliqueMercatorEOVProjectionTransformer::TransformGeodeticToGrid(double latitude, double longitude,
                                                                         double height, bool, double& x,
                                                                         double& y, double& z, double*)
{
    const char* where = "ObliqueMercatorEOVProjectionTransformer::TransformGeodeticToGrid";
    if (const ErrorID result = CheckFinite(latitude, longitude, height, where))
        return result;
    double easting = 0.0, northing = 0.0, outHeight = 0.0;
    if (latLongWGS84ToXY_EOV(latitude, longitude, height, m_dx, m_dy, m_dz, m_rx, m_ry, m_rz, m_scale,
                             &easting, &northing, &outHeight) != 0 ||
        !Finite(easting, northing) || !std::isfinite(outHeight))
        return ReportNoResult(where);
    x = easting;
    y = northing;
    z = outHeight;
    return 0;
}

ErrorID ObliqueMercatorEOVProjectionTransformer::TransformGridToGeodetic(double x, double y, double z, bool,
                                                                         double& latitude, double& longitude,
                                                                         double& height)
{
    const char* where = "ObliqueMercatorEOVProjectionTransformer::TransformGridToGeodetic";
    if (const ErrorID result = CheckFinite(x, y, z, where))
        return result;
    double lat = 0.0, lon = 0.0, outHeight = 0.0;
    if (EOV_XYToLatLongWGS84(x, y, z, m_dx, m_dy, m_dz, m_rx, m_ry, m_rz, m_scale, &lat, &lon, &outHeight) !=
            0 ||
        !Finite(lat, lon) || !std::isfinite(outHeight))
        return ReportNoResult(where);
    latitude = lat;
    longitude = lon;
    height = outHeight;
    return 0;
}

ProjectionTransformer* ObliqueMercatorEOVProjectionTransformer::Clone() const
{
    return new (std::nothrow) ObliqueMercatorEOVProjectionTransformer(*this);
}
} // namespace Geoshift
