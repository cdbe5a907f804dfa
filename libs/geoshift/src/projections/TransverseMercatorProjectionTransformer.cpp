#include "ProjectionChecks.h"

#include <algorithm>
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
constexpr double kTwoPi = 6.283185307179586;
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kPi = 3.141592653589793;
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

// tan of the conformal latitude from tan of the geodetic latitude (tau) and
// the secant of the geodetic latitude, sqrt(1 + tau^2).
inline double ConformalTangent(double tau, double secant, double e)
{
    const double sigma = std::sinh(e * std::atanh(e * tau / secant));
    return tau * std::sqrt(1.0 + sigma * sigma) - sigma * secant;
}

// tan of the geodetic latitude from tan of the conformal latitude, by
// Newton's method; two or three steps reach full double precision.
double GeodeticTangent(double taup, double e, double e2m)
{
    constexpr double kTolerance = 1.4901161193847656e-09; // sqrt(epsilon) / 10
    const double stol = kTolerance * std::max(1.0, std::fabs(taup));
    double tau = taup / e2m;
    for (int i = 0; i < 5; ++i)
    {
        const double secant = std::sqrt(1.0 + tau * tau);
        const double taupa = ConformalTangent(tau, secant, e);
        const double dtau =
            (taup - taupa) * (1.0 + e2m * tau * tau) / (e2m * secant * std::sqrt(1.0 + taupa * taupa));
        tau += dtau;
        if (!(std::fabs(dtau) >= stol))
            break;
    }
    return tau;
}

// Clenshaw's sum of c[j - 1] sin(2 j zeta), j = 1..6, for complex zeta =
// xi + i eta, given sin and cos of 2 xi and sinh and cosh of 2 eta. With
// derivative set, also 1 + sum 2 j c[j - 1] cos(2 j zeta) (the derivative of
// zeta + the sum), which gives the point scale and convergence.
struct ComplexSum
{
    double re, im;
    double dre, dim;
};

inline ComplexSum ClenshawSin(const double (&c)[6], double s2, double c2, double sh2, double ch2,
                              bool derivative)
{
    // a = 2 cos(2 zeta) = 2 (cos 2xi cosh 2eta - i sin 2xi sinh 2eta)
    const double ar = 2.0 * c2 * ch2;
    const double ai = -2.0 * s2 * sh2;
    double y0r = 0.0, y0i = 0.0, y1r = 0.0, y1i = 0.0;
    double z0r = 0.0, z0i = 0.0, z1r = 0.0, z1i = 0.0;
    for (int j = 6; j >= 1; --j)
    {
        const double yr = ar * y0r - ai * y0i - y1r + c[j - 1];
        const double yi = ar * y0i + ai * y0r - y1i;
        y1r = y0r;
        y1i = y0i;
        y0r = yr;
        y0i = yi;
        if (derivative)
        {
            const double zr = ar * z0r - ai * z0i - z1r + 2.0 * j * c[j - 1];
            const double zi = ar * z0i + ai * z0r - z1i;
            z1r = z0r;
            z1i = z0i;
            z0r = zr;
            z0i = zi;
        }
    }
    ComplexSum sum{};
    // sin(2 zeta) = sin 2xi cosh 2eta + i cos 2xi sinh 2eta
    const double sr = s2 * ch2;
    const double si = c2 * sh2;
    sum.re = sr * y0r - si * y0i;
    sum.im = sr * y0i + si * y0r;
    if (derivative)
    {
        // 1 - z1 + cos(2 zeta) z0
        const double hr = 0.5 * ar;
        const double hi = 0.5 * ai;
        sum.dre = 1.0 - z1r + hr * z0r - hi * z0i;
        sum.dim = -z1i + hr * z0i + hi * z0r;
    }
    return sum;
}

// sinh and cosh of x from one exponential.
inline void SinhCosh(double x, double& sh, double& ch)
{
    const double ex = std::exp(x);
    const double inv = 1.0 / ex;
    sh = 0.5 * (ex - inv);
    ch = 0.5 * (ex + inv);
}
} // namespace

void TransverseMercatorSeries::Prepare(const ellipsoid& ell, double latitudeOfOrigin)
{
    semiMajor = ell.semiMajor;
    eccentricity = ell.eccentricity;
    originLat = latitudeOfOrigin;
    const double e2 = ell.eccentricity * ell.eccentricity;
    e2m = 1.0 - e2;
    // Third flattening from e^2: n = f / (2 - f), f = 1 - sqrt(1 - e^2).
    const double f = 1.0 - std::sqrt(e2m);
    const double n = f / (2.0 - f);
    const double n2 = n * n;
    const double n3 = n2 * n;
    const double n4 = n3 * n;
    const double n5 = n4 * n;
    const double n6 = n5 * n;
    rectifyingRadius = ell.semiMajor / (1.0 + n) * (1.0 + n2 / 4.0 + n4 / 64.0 + n6 / 256.0);

    alpha[0] = n / 2.0 - 2.0 * n2 / 3.0 + 5.0 * n3 / 16.0 + 41.0 * n4 / 180.0 - 127.0 * n5 / 288.0 +
               7891.0 * n6 / 37800.0;
    alpha[1] = 13.0 * n2 / 48.0 - 3.0 * n3 / 5.0 + 557.0 * n4 / 1440.0 + 281.0 * n5 / 630.0 -
               1983433.0 * n6 / 1935360.0;
    alpha[2] = 61.0 * n3 / 240.0 - 103.0 * n4 / 140.0 + 15061.0 * n5 / 26880.0 + 167603.0 * n6 / 181440.0;
    alpha[3] = 49561.0 * n4 / 161280.0 - 179.0 * n5 / 168.0 + 6601661.0 * n6 / 7257600.0;
    alpha[4] = 34729.0 * n5 / 80640.0 - 3418889.0 * n6 / 1995840.0;
    alpha[5] = 212378941.0 * n6 / 319334400.0;

    beta[0] = n / 2.0 - 2.0 * n2 / 3.0 + 37.0 * n3 / 96.0 - n4 / 360.0 - 81.0 * n5 / 512.0 +
              96199.0 * n6 / 604800.0;
    beta[1] = n2 / 48.0 + n3 / 15.0 - 437.0 * n4 / 1440.0 + 46.0 * n5 / 105.0 - 1118711.0 * n6 / 3870720.0;
    beta[2] = 17.0 * n3 / 480.0 - 37.0 * n4 / 840.0 - 209.0 * n5 / 4480.0 + 5569.0 * n6 / 90720.0;
    beta[3] = 4397.0 * n4 / 161280.0 - 11.0 * n5 / 504.0 - 830251.0 * n6 / 7257600.0;
    beta[4] = 4583.0 * n5 / 161280.0 - 108847.0 * n6 / 3991680.0;
    beta[5] = 20648693.0 * n6 / 638668800.0;

    // On the central meridian the conformal latitude is xi'; the series adds
    // sum alpha_j sin(2 j xi').
    originDistance = 0.0;
    const double e = ell.eccentricity;
    const double tau = std::tan(latitudeOfOrigin);
    const double xip = std::atan(ConformalTangent(tau, std::sqrt(1.0 + tau * tau), e));
    double xi = xip;
    for (int j = 1; j <= 6; ++j)
        xi += alpha[j - 1] * std::sin(2.0 * j * xip);
    originDistance = rectifyingRadius * xi;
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
    const double e = series.eccentricity;
    const double k0 = zone.scaleFactor;
    // The longitude difference the short way round.
    double dLon = longitude - zone.cmOrAzimuth;
    if (dLon > kPi || dLon < -kPi)
        dLon = std::remainder(dLon, kTwoPi);

    const double sinPhi = std::sin(latitude);
    const double cosPhi = std::cos(latitude);
    const double sinLam = std::sin(dLon);
    const double cosLam = std::cos(dLon);
    // tan and sec of the latitude from its sine and cosine; cos is positive
    // (or a rounding residue at the poles) for every valid latitude.
    const double secant = 1.0 / cosPhi;
    const double tau = sinPhi * secant;
    const double taup = ConformalTangent(tau, secant, e);
    const double r = std::hypot(taup, cosLam);
    // Spherical Transverse Mercator of the conformal sphere.
    const double xip = std::atan2(taup, cosLam);
    const double etap = std::asinh(sinLam / r);

    const double s2 = std::sin(2.0 * xip);
    const double c2 = std::cos(2.0 * xip);
    double sh2 = 0.0, ch2 = 0.0;
    SinhCosh(2.0 * etap, sh2, ch2);
    const ComplexSum sum = ClenshawSin(series.alpha, s2, c2, sh2, ch2, scale != nullptr);
    const double xi = xip + sum.re;
    const double eta = etap + sum.im;

    const double A = series.rectifyingRadius;
    easting = zone.falseEasting + k0 * A * eta;
    northing = zone.falseNorthing + k0 * (A * xi - series.originDistance);
    if (scale != nullptr)
    {
        // Scale of the conformal sphere's mapping times that of the series.
        const double sphere = std::sqrt(series.e2m + (1.0 - series.e2m) * cosPhi * cosPhi) * secant / r;
        *scale = k0 * (A / series.semiMajor) * sphere * std::hypot(sum.dre, sum.dim);
    }
}

void TransverseMercatorInverse(double easting, double northing, const TransverseMercatorSeries& series,
                               const zoneCnstnt& zone, double& latitude, double& longitude)
{
    const double kA = zone.scaleFactor * series.rectifyingRadius;
    double xi = (northing - zone.falseNorthing + zone.scaleFactor * series.originDistance) / kA;
    double eta = (easting - zone.falseEasting) / kA;
    // Work in the first quadrant and fold a position beyond the pole back to
    // the meridian on the far side of it.
    const bool xiNegative = xi < 0.0;
    const bool etaNegative = eta < 0.0;
    xi = std::fabs(xi);
    eta = std::fabs(eta);
    if (xi > kPi)
        xi = std::remainder(xi, kTwoPi), xi = std::fabs(xi);
    const bool backside = xi > kHalfPi;
    if (backside)
        xi = kPi - xi;

    const double s2 = std::sin(2.0 * xi);
    const double c2 = std::cos(2.0 * xi);
    double sh2 = 0.0, ch2 = 0.0;
    SinhCosh(2.0 * eta, sh2, ch2);
    const ComplexSum sum = ClenshawSin(series.beta, s2, c2, sh2, ch2, false);
    const double xip = xi - sum.re;
    const double etap = eta - sum.im;

    const double s = std::sinh(etap);
    const double c = std::max(0.0, std::cos(xip));
    const double r = std::hypot(s, c);
    double phi = kHalfPi;
    double lam = 0.0;
    if (r != 0.0)
    {
        lam = std::atan2(s, c);
        const double taup = std::sin(xip) / r;
        phi = std::atan(GeodeticTangent(taup, series.eccentricity, series.e2m));
    }
    if (backside)
        lam = kPi - lam;
    if (xiNegative)
        phi = -phi;
    if (etaNegative)
        lam = -lam;
    latitude = phi;
    longitude = Format::ReduceAngle(lam + zone.cmOrAzimuth, kTwoPi, false);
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
    m_series.Prepare(m_ellipsoid, m_zone.originLat);
}

ErrorID TransverseMercatorProjectionTransformer::Forward(double latitude, double longitude, double& easting,
                                                         double& northing, double* scale,
                                                         const char* where) const
{
    if (const ErrorID result = CheckFinite(latitude, longitude, 0.0, where))
        return result;
    if (const ErrorID result = ProjectionChecks::CheckLatitude(latitude, where))
        return result;
    if (!(m_ellipsoid.semiMajor > 0.0) || !(m_ellipsoid.eccentricity > 0.0))
        return ReportNoEllipsoid(where);
    if (m_series.IsFor(m_ellipsoid, m_zone.originLat))
        TransverseMercatorForward(latitude, longitude, m_series, m_zone, easting, northing, scale);
    else
        TransverseMercatorForward(latitude, longitude, m_ellipsoid, m_zone, easting, northing, scale);
    if (!std::isfinite(easting) || !std::isfinite(northing))
        return ProjectionChecks::ReportNoResult(where);
    return 0;
}

ErrorID TransverseMercatorProjectionTransformer::Inverse(double easting, double northing, double& latitude,
                                                         double& longitude, const char* where) const
{
    if (const ErrorID result = CheckFinite(easting, northing, 0.0, where))
        return result;
    if (!(m_ellipsoid.semiMajor > 0.0) || !(m_ellipsoid.eccentricity > 0.0))
        return ReportNoEllipsoid(where);
    if (!(m_zone.scaleFactor != 0.0) || !std::isfinite(m_zone.scaleFactor))
    {
        String text(where);
        text += L": the grid position cannot be converted with this zone (scale factor 0?).";
        return ErrorString(kErrDescribed, text);
    }
    TransverseMercatorSeries prepared;
    const TransverseMercatorSeries* series = &m_series;
    if (!m_series.IsFor(m_ellipsoid, m_zone.originLat))
    {
        prepared.Prepare(m_ellipsoid, m_zone.originLat);
        series = &prepared;
    }
    double phi = 0.0, lambda = 0.0;
    TransverseMercatorInverse(easting, northing, *series, m_zone, phi, lambda);
    if (!std::isfinite(phi) || !std::isfinite(lambda))
        return ProjectionChecks::ReportNoResult(where);
    latitude = phi;
    longitude = lambda;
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
