#include <basekit/Format.h>
#include <cmath>
#include <geoshift/ProjectionParameters.h>
#include <geoshift/projections/TransverseMercatorProjectionTransformer.h>
#include <new>

namespace Geoshift
{
namespace
{
constexpr double kRadiansPerDegree = 0.017453292519943295;
constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
// The step has no usable ellipsoid.
constexpr ErrorID kErrNotInitialised = 20;
// A failure described by its text.
constexpr ErrorID kErrDescribed = 30;

ErrorID ReportNoEllipsoid(const char* where)
{
    String text(where);
    text += L": the projection has no ellipsoid (not initialised, or a sphere).";
    return ErrorString(kErrNotInitialised, text);
}

// Meridian distance from the equator to latitude phi (Snyder 3-21), with the
// coefficients of the series derived by TransverseMercatorSeries::Prepare.
double MeridianDistance(double phi, double a, const TransverseMercatorSeries& s)
{
    return a * (s.m0 * phi - s.m2 * std::sin(2.0 * phi) + s.m4 * std::sin(4.0 * phi) -
                s.m6 * std::sin(6.0 * phi));
}

// The inverse series may be used when it was derived from this ellipsoid and
// the zone's latitude of origin and scale factor.
bool InverseSeriesFits(const tmSeries& series, const ellipsoid& ell, const zoneCnstnt& zone)
{
    return series.semiMajor == ell.semiMajor && series.semiMinor == ell.semiMinor &&
           series.eccentricity == ell.eccentricity && series.originLat == zone.originLat &&
           series.scaleFactor == zone.scaleFactor;
}
} // namespace

void TransverseMercatorSeries::Prepare(const ellipsoid& ell, double latitudeOfOrigin)
{
    semiMajor = ell.semiMajor;
    eccentricity = ell.eccentricity;
    originLat = latitudeOfOrigin;
    const double e = ell.eccentricity;
    e2 = e * e;
    const double e4 = e2 * e2;
    const double e6 = e4 * e2;
    ep2 = e2 / (1.0 - e2);
    m0 = 1.0 - e2 / 4.0 - 3.0 * e4 / 64.0 - 5.0 * e6 / 256.0;
    m2 = 3.0 * e2 / 8.0 + 3.0 * e4 / 32.0 + 45.0 * e6 / 1024.0;
    m4 = 15.0 * e4 / 256.0 + 45.0 * e6 / 1024.0;
    m6 = 35.0 * e6 / 3072.0;
    M0 = MeridianDistance(latitudeOfOrigin, ell.semiMajor, *this);
}

void TransverseMercatorForward(double latitude, double longitude, ellipsoid ell, const zoneCnstnt& zone,
                               double& easting, double& northing, double* scale)
{
    TransverseMercatorSeries series;
    series.Prepare(ell, zone.originLat);
    TransverseMercatorForward(latitude, longitude, series, zone, easting, northing, scale);
}

void TransverseMercatorForward(double latitude, double longitude, const TransverseMercatorSeries& series,
                               const zoneCnstnt& zone, double& easting, double& northing, double* scale)
{
    const double a = series.semiMajor;
    const double e2 = series.e2;
    const double ep2 = series.ep2;
    const double k0 = zone.scaleFactor;

    const double sinPhi = std::sin(latitude);
    const double cosPhi = std::cos(latitude);
    const double tanPhi = std::tan(latitude);
    const double N = a / std::sqrt(1.0 - e2 * sinPhi * sinPhi);
    const double T = tanPhi * tanPhi;
    const double C = ep2 * cosPhi * cosPhi;
    // The longitude difference is taken the short way round: a point just
    // across the 180th meridian from the central meridian is a few degrees
    // away, not nearly a full turn.
    double dLon = longitude - zone.cmOrAzimuth;
    if (dLon > kPi)
        dLon -= kTwoPi;
    else if (dLon < -kPi)
        dLon += kTwoPi;
    const double A = dLon * cosPhi;
    const double A2 = A * A;
    const double A3 = A2 * A;
    const double A4 = A2 * A2;
    const double A5 = A4 * A;
    const double A6 = A4 * A2;

    const double M = MeridianDistance(latitude, a, series);
    const double M0 = series.M0;

    constexpr double kSixth = 1.0 / 6.0;
    constexpr double k120th = 1.0 / 120.0;
    constexpr double k24th = 1.0 / 24.0;
    constexpr double k720th = 1.0 / 720.0;

    easting = zone.falseEasting + k0 * N *
                                      (A + (1.0 - T + C) * A3 * kSixth +
                                       (5.0 - 18.0 * T + T * T + 72.0 * C - 58.0 * ep2) * A5 * k120th);
    northing =
        zone.falseNorthing + k0 * (M - M0 +
                                   N * tanPhi *
                                       (A2 * 0.5 + (5.0 - T + 9.0 * C + 4.0 * C * C) * A4 * k24th +
                                        (61.0 - 58.0 * T + T * T + 600.0 * C - 330.0 * ep2) * A6 * k720th));
    if (scale != nullptr)
        *scale = k0 * (1.0 + (1.0 + C) * A2 * 0.5 +
                       (5.0 - 4.0 * T + 42.0 * C + 13.0 * C * C - 28.0 * ep2) * A4 * k24th +
                       (61.0 - 148.0 * T + 16.0 * T * T) * A6 * k720th);
}

TransverseMercatorProjectionTransformer::TransverseMercatorProjectionTransformer()
    : m_lat_origin(0.0), m_central_meridian(0.0), m_scale_factor(1.0), m_false_easting(0.0),
      m_false_northing(0.0)
{
}

TransverseMercatorProjectionTransformer::TransverseMercatorProjectionTransformer(
    const ProjectionParameters& parameters)
    : m_datum(parameters), m_lat_origin(parameters.m_dScaleOrRefLatitude * kRadiansPerDegree),
      m_central_meridian(parameters.m_dCentralMeridian * kRadiansPerDegree),
      m_scale_factor(parameters.m_projection_scale), m_false_easting(parameters.m_dFalseEastings),
      m_false_northing(parameters.m_dFalseNorthings)
{
}

void TransverseMercatorProjectionTransformer::Init()
{
    m_zone.cmOrAzimuth = m_central_meridian;
    m_zone.scaleFactor = m_scale_factor;
    m_zone.falseNorthing = m_false_northing;
    m_zone.falseEasting = m_false_easting;
    m_zone.originLat = m_lat_origin;
    m_datum.GetELLIPSOID(&m_ellipsoid);
    m_forward_series.Prepare(m_ellipsoid, m_zone.originLat);
    initTMSeries(&m_ellipsoid, m_zone.originLat, m_zone.scaleFactor, &m_inverse_series);
}

ErrorID TransverseMercatorProjectionTransformer::Forward(double latitude, double longitude, double& easting,
                                                         double& northing, double* scale,
                                                         const char* where) const
{
    if (const ErrorID result = CheckFinite(latitude, longitude, 0.0, where))
        return result;
    if (!(m_ellipsoid.semiMajor > 0.0))
        return ReportNoEllipsoid(where);
    if (m_forward_series.IsFor(m_ellipsoid, m_zone.originLat))
        TransverseMercatorForward(latitude, longitude, m_forward_series, m_zone, easting, northing, scale);
    else
        TransverseMercatorForward(latitude, longitude, m_ellipsoid, m_zone, easting, northing, scale);
    return 0;
}

ErrorID TransverseMercatorProjectionTransformer::Inverse(double easting, double northing, double& latitude,
                                                         double& longitude, const char* where) const
{
    if (const ErrorID result = CheckFinite(easting, northing, 0.0, where))
        return result;
    if (!(m_ellipsoid.semiMajor > 0.0))
        return ReportNoEllipsoid(where);

    geodCoord point{};
    point.northing = northing;
    point.easting = easting;
    point.pointScale = 1.0;

    // The legacy routine counts longitudes positive west within 0..2 pi.
    zoneCnstnt zone = m_zone;
    zone.cmOrAzimuth = zone.cmOrAzimuth <= 0.0 ? -zone.cmOrAzimuth : kTwoPi - zone.cmOrAzimuth;

    const int refused = InverseSeriesFits(m_inverse_series, m_ellipsoid, m_zone)
                            ? tmSeriesGrid2Geod(&m_inverse_series, &zone, &point)
                            : grid2GeodTM(&m_ellipsoid, &zone, &point);
    if (refused != 0 || !std::isfinite(point.latitude) || !std::isfinite(point.longitude))
    {
        String text(where);
        text += L": the grid position cannot be converted with this zone (scale factor 0?).";
        return ErrorString(kErrDescribed, text);
    }

    const double west = point.longitude;
    const double east = west > kPi ? kTwoPi - west : -west;
    longitude = Format::ReduceAngle(east, kTwoPi, false);
    latitude = Format::ReduceAngle(point.latitude, kTwoPi, false);
    return 0;
}

ErrorID TransverseMercatorProjectionTransformer::TransformGeodeticToGrid(double latitude, double longitude,
                                                                         double height, bool, double& x,
                                                                         double& y, double& z, double* scale)
{
    const char* where = "TransverseMercatorProjectionTransformer::TransformGeodeticToGrid";
    if (const ErrorID result = CheckFinite(0.0, 0.0, height, where))
        return result;
    if (const ErrorID result = Forward(latitude, longitude, x, y, scale, where))
        return result;
    z = height;
    return 0;
}

ErrorID TransverseMercatorProjectionTransformer::TransformGridToGeodetic(double x, double y, double z, bool,
                                                                         double& latitude, double& longitude,
                                                                         double& height)
{
    const char* where = "TransverseMercatorProjectionTransformer::TransformGridToGeodetic";
    if (const ErrorID result = CheckFinite(0.0, 0.0, z, where))
        return result;
    if (const ErrorID result = Inverse(x, y, latitude, longitude, where))
        return result;
    height = z;
    return 0;
}

ProjectionTransformer* TransverseMercatorProjectionTransformer::Clone() const
{
    return new (std::nothrow) TransverseMercatorProjectionTransformer(*this);
}

ErrorID TransverseMercatorSouthProjectionTransformer::TransformGeodeticToGrid(double latitude,
                                                                              double longitude, double height,
                                                                              bool, double& x, double& y,
                                                                              double& z, double* scale)
{
    const char* where = "TransverseMercatorSouthProjectionTransformer::TransformGeodeticToGrid";
    if (const ErrorID result = CheckFinite(0.0, 0.0, height, where))
        return result;
    double easting = 0.0, northing = 0.0;
    if (const ErrorID result = Forward(latitude, longitude, easting, northing, scale, where))
        return result;
    x = -easting;
    y = -northing;
    z = height;
    return 0;
}

ErrorID TransverseMercatorSouthProjectionTransformer::TransformGridToGeodetic(double x, double y, double z,
                                                                              bool, double& latitude,
                                                                              double& longitude,
                                                                              double& height)
{
    const char* where = "TransverseMercatorSouthProjectionTransformer::TransformGridToGeodetic";
    if (const ErrorID result = CheckFinite(0.0, 0.0, z, where))
        return result;
    if (const ErrorID result = Inverse(-x, -y, latitude, longitude, where))
        return result;
    height = z;
    return 0;
}

ProjectionTransformer* TransverseMercatorSouthProjectionTransformer::Clone() const
{
    return new (std::nothrow) TransverseMercatorSouthProjectionTransformer(*this);
}
} // namespace Geoshift
