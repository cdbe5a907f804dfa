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

// sin and cos of x + d from those of x, for the small corrections d that the
// series make (a few thousandths of a radian): a sine and cosine fewer.
inline void SinCosShifted(double sinX, double cosX, double d, double& sinOut, double& cosOut)
{
    double sd = 0.0, cd = 1.0;
    if (std::fabs(d) < 0.02)
    {
        const double d2 = d * d;
        constexpr double k6 = 1.0 / 6.0, k20 = 1.0 / 20.0, k42 = 1.0 / 42.0;
        constexpr double k12 = 1.0 / 12.0, k30 = 1.0 / 30.0;
        sd = d * (1.0 - d2 * k6 * (1.0 - d2 * k20 * (1.0 - d2 * k42)));
        cd = 1.0 - d2 * 0.5 * (1.0 - d2 * k12 * (1.0 - d2 * k30));
    }
    else
    {
        sd = std::sin(d);
        cd = std::cos(d);
    }
    sinOut = sinX * cd + cosX * sd;
    cosOut = cosX * cd - sinX * sd;
}

// A sum c1 sin 2x + ... + c6 sin 12x is sin 2x times a polynomial of
// degree 5 in cos 2x (sin 2jx = sin 2x U(j-1)(cos 2x), U the Chebyshev
// polynomials of the second kind). The polynomial is evaluated by Estrin's
// scheme, whose short chains of dependent operations run faster than
// Clenshaw's recurrence; with coefficients of at most a few thousandths the
// two agree to rounding.
inline double SineSeries(const double (&p)[6], double s2, double c2)
{
    const double x2 = c2 * c2;
    const double low = p[0] + p[1] * c2;
    const double mid = p[2] + p[3] * c2;
    const double high = p[4] + p[5] * c2;
    return s2 * (low + x2 * (mid + x2 * high));
}

// Complex numbers as two doubles, for the series on zeta = xi + i eta.
struct Complex
{
    double re, im;
};

inline Complex Mul(Complex a, Complex b)
{
    return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}

inline Complex Linear(double a, double b, Complex x)
{
    return {a + b * x.re, b * x.im};
}

inline Complex Add(Complex a, Complex b)
{
    return {a.re + b.re, a.im + b.im};
}

// The sum of c_j sin(2 j zeta) for complex zeta, given sin 2xi, cos 2xi,
// sinh 2eta and cosh 2eta, with p the polynomial of SineSeries; with q (the
// polynomial of degree 6 of its derivative, see PrepareDerivative) also
// 1 + d/dzeta of the sum, which gives the point scale.
struct ComplexSum
{
    Complex sum;
    Complex derivative;
};

template <bool derivative>
inline ComplexSum ComplexSineSeries(const double (&p)[6], const double (&q)[7], double s2, double c2,
                                    double sh2, double ch2)
{
    // cos 2zeta = cos 2xi cosh 2eta - i sin 2xi sinh 2eta
    // sin 2zeta = sin 2xi cosh 2eta + i cos 2xi sinh 2eta
    const Complex x{c2 * ch2, -s2 * sh2};
    const Complex s{s2 * ch2, c2 * sh2};
    const Complex x2 = Mul(x, x);
    const Complex x4 = Mul(x2, x2);
    const Complex poly =
        Add(Add(Linear(p[0], p[1], x), Mul(x2, Linear(p[2], p[3], x))), Mul(x4, Linear(p[4], p[5], x)));
    ComplexSum result{Mul(s, poly), {1.0, 0.0}};
    if constexpr (derivative)
    {
        const Complex top = Add(Linear(q[4], q[5], x), Complex{q[6] * x2.re, q[6] * x2.im});
        const Complex d = Add(Add(Linear(q[0], q[1], x), Mul(x2, Linear(q[2], q[3], x))), Mul(x4, top));
        result.derivative = {1.0 + d.re, d.im};
    }
    return result;
}

// The polynomial p of SineSeries for the coefficients c.
void SinePolynomial(const double (&c)[6], double (&p)[6])
{
    p[0] = c[0] - c[2] + c[4];
    p[1] = 2.0 * c[1] - 4.0 * c[3] + 6.0 * c[5];
    p[2] = 4.0 * c[2] - 12.0 * c[4];
    p[3] = 8.0 * c[3] - 32.0 * c[5];
    p[4] = 16.0 * c[4];
    p[5] = 32.0 * c[5];
}

// The polynomial q with d/dzeta (sin 2zeta p(cos 2zeta)) = q(cos 2zeta):
// 2x p(x) - 2 (1 - x^2) p'(x).
void PrepareDerivative(const double (&p)[6], double (&q)[7])
{
    q[0] = -2.0 * p[1];
    q[1] = 2.0 * p[0] - 4.0 * p[2];
    q[2] = 4.0 * p[1] - 6.0 * p[3];
    q[3] = 6.0 * p[2] - 8.0 * p[4];
    q[4] = 8.0 * p[3] - 10.0 * p[5];
    q[5] = 10.0 * p[4];
    q[6] = 12.0 * p[5];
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

    // The conformal latitude from the geodetic one and back, as series in
    // sin(2 j latitude) (Engsager and Poder); both are good to 1e-14 rad.
    toConformal[0] =
        n * (-2.0 + n * (2.0 / 3.0 +
                         n * (4.0 / 3.0 + n * (-82.0 / 45.0 + n * (32.0 / 45.0 + n * (4642.0 / 4725.0))))));
    toConformal[1] =
        n2 *
        (5.0 / 3.0 + n * (-16.0 / 15.0 + n * (-13.0 / 9.0 + n * (904.0 / 315.0 + n * (-1522.0 / 945.0)))));
    toConformal[2] = n3 * (-26.0 / 15.0 + n * (34.0 / 21.0 + n * (8.0 / 5.0 + n * (-12686.0 / 2835.0))));
    toConformal[3] = n4 * (1237.0 / 630.0 + n * (-12.0 / 5.0 + n * (-24832.0 / 14175.0)));
    toConformal[4] = n5 * (-734.0 / 315.0 + n * (109598.0 / 31185.0));
    toConformal[5] = n6 * (444337.0 / 155925.0);
    fromConformal[0] =
        n * (2.0 +
             n * (-2.0 / 3.0 + n * (-2.0 + n * (116.0 / 45.0 + n * (26.0 / 45.0 + n * (-2854.0 / 675.0))))));
    fromConformal[1] =
        n2 *
        (7.0 / 3.0 + n * (-8.0 / 5.0 + n * (-227.0 / 45.0 + n * (2704.0 / 315.0 + n * (2323.0 / 945.0)))));
    fromConformal[2] =
        n3 * (56.0 / 15.0 + n * (-136.0 / 35.0 + n * (-1262.0 / 105.0 + n * (73814.0 / 2835.0))));
    fromConformal[3] = n4 * (4279.0 / 630.0 + n * (-332.0 / 35.0 + n * (-399572.0 / 14175.0)));
    fromConformal[4] = n5 * (4174.0 / 315.0 + n * (-144838.0 / 6237.0));
    fromConformal[5] = n6 * (601676.0 / 22275.0);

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

    SinePolynomial(alpha, alphaPolynomial);
    PrepareDerivative(alphaPolynomial, alphaDerivative);
    SinePolynomial(beta, betaPolynomial);
    SinePolynomial(toConformal, toConformalPolynomial);
    SinePolynomial(fromConformal, fromConformalPolynomial);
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
    const double k0 = zone.scaleFactor;
    // The longitude difference the short way round.
    double dLon = longitude - zone.cmOrAzimuth;
    if (dLon > kPi || dLon < -kPi)
        dLon = std::remainder(dLon, kTwoPi);

    const double sinPhi = std::sin(latitude);
    const double cosPhi = std::cos(latitude);
    const double sinLam = std::sin(dLon);
    const double cosLam = std::cos(dLon);
    // The conformal latitude chi, by its series in the geodetic latitude
    // (sin and cos of 2 phi from those of phi). At a pole the series adds
    // nothing: chi is the pole.
    double sinChi = sinPhi, cosChi = cosPhi;
    if (std::fabs(latitude) < kHalfPi)
        SinCosShifted(sinPhi, cosPhi,
                      SineSeries(series.toConformalPolynomial, 2.0 * sinPhi * cosPhi,
                                 cosPhi * cosPhi - sinPhi * sinPhi),
                      sinChi, cosChi);

    // The spherical Transverse Mercator of the conformal sphere:
    // xi' = atan2(tan chi, cos lambda), eta' = atanh(cos chi sin lambda), and
    // sin and cos of 2 xi', sinh and cosh of 2 eta' without further angles.
    // With u = tanh eta' = cos chi sin lambda, p^2 + q^2 = 1 - u^2.
    const double p = sinChi;
    const double q = cosChi * cosLam;
    const double u = cosChi * sinLam;
    const double oneMinusU2 = (1.0 - u) * (1.0 + u);
    const double inverse = 1.0 / oneMinusU2;
    // Within 90 degrees of the central meridian q is positive and the
    // one-argument arctangent, the cheaper one, does.
    const double xip = q > 0.0 ? std::atan(p / q) : std::atan2(p, q);
    const double etap = 0.5 * std::log((1.0 + u) * (1.0 + u) * inverse);
    const double s2 = 2.0 * p * q * inverse;
    const double c2 = (q - p) * (q + p) * inverse;
    const double sh2 = 2.0 * u * inverse;
    const double ch2 = (1.0 + u * u) * inverse;

    const ComplexSum sum =
        scale != nullptr
            ? ComplexSineSeries<true>(series.alphaPolynomial, series.alphaDerivative, s2, c2, sh2, ch2)
            : ComplexSineSeries<false>(series.alphaPolynomial, series.alphaDerivative, s2, c2, sh2, ch2);
    const double xi = xip + sum.sum.re;
    const double eta = etap + sum.sum.im;

    const double A = series.rectifyingRadius;
    easting = zone.falseEasting + k0 * A * eta;
    northing = zone.falseNorthing + k0 * (A * xi - series.originDistance);
    if (scale != nullptr)
    {
        // The scale of the geodetic to conformal sphere mapping, of the
        // sphere's Transverse Mercator, and of the series.
        // One root for all three: sqrt(1 - e^2 sin^2 phi) cos chi / (cos phi
        // sqrt(1 - u^2)) times the modulus of the series' derivative.
        const double w2 = series.e2m + (1.0 - series.e2m) * cosPhi * cosPhi;
        const double d2 = sum.derivative.re * sum.derivative.re + sum.derivative.im * sum.derivative.im;
        *scale = k0 * (A / series.semiMajor) * std::sqrt(w2 * d2 * inverse) * cosChi / cosPhi;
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
        xi = std::fabs(std::remainder(xi, kTwoPi));
    const bool backside = xi > kHalfPi;
    if (backside)
        xi = kPi - xi;

    const double sinXi = std::sin(xi);
    const double cosXi = std::cos(xi);
    const double s2 = 2.0 * sinXi * cosXi;
    const double c2 = (cosXi - sinXi) * (cosXi + sinXi);
    const double e2eta = std::exp(2.0 * eta);
    const double sh2 = 0.5 * (e2eta - 1.0 / e2eta);
    const double ch2 = 0.5 * (e2eta + 1.0 / e2eta);
    const ComplexSum sum =
        ComplexSineSeries<false>(series.betaPolynomial, series.alphaDerivative, s2, c2, sh2, ch2);
    const double etap = eta - sum.sum.im;

    const double eEtap = std::exp(etap);
    const double s = 0.5 * (eEtap - 1.0 / eEtap); // sinh eta'
    double sinXip = 0.0, cosXip = 0.0;
    SinCosShifted(sinXi, cosXi, -sum.sum.re, sinXip, cosXip);
    const double c = std::max(0.0, cosXip);
    const double r = std::sqrt(s * s + c * c);
    double phi = kHalfPi;
    double lam = 0.0;
    if (r != 0.0)
    {
        lam = std::atan2(s, c);
        // The conformal latitude chi, tan chi = sin xi' / r, and the geodetic
        // latitude by its series in chi (sin and cos of 2 chi from tan chi).
        const double taup = sinXip / r;
        const double chi = std::atan(taup);
        const double t2 = taup * taup;
        phi = chi +
              SineSeries(series.fromConformalPolynomial, 2.0 * taup / (1.0 + t2), (1.0 - t2) / (1.0 + t2));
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
    // Automatic UTM zones come back here for every point; the series
    // depends only on the ellipsoid and the latitude of origin.
    if (!m_series.IsFor(m_ellipsoid, m_zone.originLat))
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
    double phi = 0.0, lambda = 0.0;
    if (m_series.IsFor(m_ellipsoid, m_zone.originLat))
        TransverseMercatorInverse(easting, northing, m_series, m_zone, phi, lambda);
    else
    {
        TransverseMercatorSeries prepared;
        prepared.Prepare(m_ellipsoid, m_zone.originLat);
        TransverseMercatorInverse(easting, northing, prepared, m_zone, phi, lambda);
    }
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
