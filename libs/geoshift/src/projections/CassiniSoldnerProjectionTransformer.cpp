#include "ProjectionChecks.h"

#include <geoshift/ProjectionParameters.h>
#include <geoshift/projections/CassiniSoldnerProjectionTransformer.h>
#include <new>

namespace Geoshift
{
using namespace ProjectionChecks;

namespace
{
// Only the warning that a point lies far from the central meridian: the
// routines have converted it.
bool Converted(int status)
{
    return (status & ~CASS_LON_WARNING) == 0;
}
} // namespace

CassiniSoldnerProjectionTransformer::CassiniSoldnerProjectionTransformer()
    : m_lat_origin(0.0), m_central_meridian(0.0), m_false_easting(0.0),
      m_false_northing(0.0), m_cassini_zone{}
{
}

CassiniSoldnerProjectionTransformer::CassiniSoldnerProjectionTransformer(
    const ProjectionParameters& parameters)
    : m_datum(parameters), m_lat_origin(parameters.m_dScaleOrRefLatitude * kRadiansPerDegree),
      m_central_meridian(parameters.m_dCentralMeridian * kRadiansPerDegree),
      m_false_easting(parameters.m_dFalseEastings),
      m_false_northing(parameters.m_dFalseNorthings), m_cassini_zone{}
{
}

void CassiniSoldnerProjectionTransformer::Init()
{
    m_cassini_zone.falseNorthing = m_false_northing;
    m_cassini_zone.falseEasting = m_false_easting;
    m_cassini_zone.originLat = m_lat_origin;
    m_cassini_zone.centralMeridian = m_central_meridian;
    m_datum.GetELLIPSOID(&m_ellipsoid);
    m_cassini_zone.ell = m_ellipsoid;
}

ErrorID CassiniSoldnerProjectionTransformer::Refused(int status, const char* where) const
{
    if (!(m_cassini_zone.ell.semiMajor > 0.0))
        return ReportNotInitialised(where);
    String text(where);
    text += L": the Cassini-Soldner routines refuse";
    if (status & (CASS_ORIGIN_LAT_ERROR | CASS_CENT_MER_ERROR | CASS_A_ERROR | CASS_INV_F_ERROR))
        text += L" the zone (origin or ellipsoid out of range)";
    else if (status & (CASS_LAT_ERROR | CASS_LON_ERROR))
        text += L" the position (latitude or longitude out of range)";
    else
        text += L" the position (outside the grid's valid extent)";
    text += String::Format(L", status %d.", status);
    return ErrorString(kErrDescribed, text);
}

ErrorID CassiniSoldnerProjectionTransformer::TransformGeodeticToGrid(double latitude, double longitude,
                                                                     double height, bool, double& x,
                                                                     double& y, double& z, double* scale)
{
    const char* where = "CassiniSoldnerProjectionTransformer::TransformGeodeticToGrid";
    if (const ErrorID result = CheckFinite(latitude, longitude, height, where))
        return result;
    geodCoord point{};
    point.latitude = latitude;
    point.longitude = longitude;
    point.pointScale = 1.0;
    const int status = latLong2XY_CassiniSoldner(&m_cassini_zone, &point);
    if (!Converted(status))
        return Refused(status, where);
    return SetGridResult(where, point.easting, point.northing, height, point.pointScale, x, y, z, scale);
}

ErrorID CassiniSoldnerProjectionTransformer::TransformGridToGeodetic(double x, double y, double z, bool,
                                                                     double& latitude, double& longitude,
                                                                     double& height)
{
    const char* where = "CassiniSoldnerProjectionTransformer::TransformGridToGeodetic";
    if (const ErrorID result = CheckFinite(x, y, z, where))
        return result;
    geodCoord point{};
    point.northing = y;
    point.easting = x;
    point.pointScale = 1.0;
    const int status = XY2latLong2_CassiniSoldner(&m_cassini_zone, &point);
    if (!Converted(status))
        return Refused(status, where);
    return SetGeodeticResult(where, point.latitude, point.longitude, z, latitude, longitude, height);
}

ProjectionTransformer* CassiniSoldnerProjectionTransformer::Clone() const
{
    return new (std::nothrow) CassiniSoldnerProjectionTransformer(*this);
}
} // namespace Geoshift
