#include "ProjectionChecks.h"

#include <algorithm>
#include <cmath>
#include <geoshift/ProjectionParameters.h>
#include <geoshift/projections/StereographicProjectionTransformer.h>
#include <new>

namespace Geoshift
{
using namespace ProjectionChecks;

namespace
{
// The fixed-point iterations of the ellipsoidal stereographic shrink the
// error only by about e^2 per step, so a step of 1e-7 rad would still leave
// up to a millimetre; they run until the step is negligible.
constexpr double kLatitudeTolerance = 1e-12;
constexpr int kMaxIterations = 30;

// ((1 - e sin psi) / (1 + e sin psi))^(e/2)
double EccentricityFactor(double psi, double e)
{
    const double es = e * std::sin(psi);
    return std::pow((1.0 - es) / (1.0 + es), e / 2.0);
}

double MeridianFactor(double psi, double e2)
{
    const double s = std::sin(psi);
    return std::cos(psi) / std::sqrt(1.0 - e2 * s * s);
}

double ConformalLatitude(double psi, double e)
{
    return 2.0 * std::atan(std::tan(kQuarterPi + psi / 2.0) * EccentricityFactor(psi, e)) - kHalfPi;
}

// The aspects of the ellipsoidal stereographic, by the origin latitude.
enum class Aspect
{
    Oblique,
    Equatorial,
    NorthPolar,
    SouthPolar
};

Aspect AspectOf(double originLat)
{
    if (originLat == 0.0)
        return Aspect::Equatorial;
    if (originLat == kHalfPi)
        return Aspect::NorthPolar;
    if (originLat == -kHalfPi)
        return Aspect::SouthPolar;
    return Aspect::Oblique;
}

// True when the projection has an ellipsoid and a scale factor.
bool IsSetUp(const ellipsoid& ell, const zoneCnstnt& zone)
{
    return ell.semiMajor > 0.0 && ell.eccentricity > 0.0 && zone.scaleFactor != 0.0;
}
} // namespace

void DoubleStereographicConstants::Prepare(const ellipsoid& ell, const zoneCnstnt& zone)
{
    semiMajor = ell.semiMajor;
    eccentricity = ell.eccentricity;
    originLat = zone.originLat;
    scaleFactor = zone.scaleFactor;
    const double a = ell.semiMajor;
    e = ell.eccentricity;
    e2 = e * e;
    const double phi0 = zone.originLat;
    const double s0 = std::sin(phi0);
    const double c0 = std::cos(phi0);
    const double w0 = 1.0 - e2 * s0 * s0;
    const double rho0 = a * (1.0 - e2) / std::pow(w0, 1.5);
    const double nu0 = a / std::sqrt(w0);
    const double R = std::sqrt(rho0 * nu0);
    n = std::sqrt(1.0 + e2 * c0 * c0 * c0 * c0 / (1.0 - e2));
    inverseN = 1.0 / n;
    const double chi0 = std::asin(s0 / n);
    sinChi0 = std::sin(chi0);
    cosChi0 = std::cos(chi0);
    // K = tan(pi/4 + chi0/2) / w(phi0)^n, with log w(psi) = atanh(sin psi) -
    // e atanh(e sin psi) (the isometric latitude).
    logK = std::log(std::tan(kQuarterPi + chi0 / 2.0)) - n * (std::atanh(s0) - e * std::atanh(e * s0));
    twoK0R = 2.0 * zone.scaleFactor * R;
}

bool TransformDoubleStereographic(const ellipsoid& ell, const zoneCnstnt& zone, geodCoord& point,
                                  bool forward)
{
    DoubleStereographicConstants constants;
    constants.Prepare(ell, zone);
    return TransformDoubleStereographic(constants, zone, point, forward);
}

bool TransformDoubleStereographic(const DoubleStereographicConstants& c, const zoneCnstnt& zone,
                                  geodCoord& point, bool forward)
{
    const double e = c.e;
    const double lambda0 = zone.cmOrAzimuth;

    if (forward)
    {
        // The Gauss sphere's conformal latitude chi from q = tan(pi/4 + chi/2)
        // = K w(phi)^n, without an angle: sin chi = (q^2 - 1)/(q^2 + 1) and
        // cos chi = 2 q/(q^2 + 1).
        const double s = std::sin(point.latitude);
        const double q = std::exp(c.logK + c.n * (std::atanh(s) - e * std::atanh(e * s)));
        double sinChi = 1.0, cosChi = 0.0;
        if (std::isfinite(q))
        {
            const double q2 = q * q;
            sinChi = (q2 - 1.0) / (q2 + 1.0);
            cosChi = 2.0 * q / (q2 + 1.0);
        }
        const double L = c.n * ReduceLongitude(point.longitude - lambda0);
        const double sinL = std::sin(L);
        const double cosL = std::cos(L);
        const double B = 1.0 + sinChi * c.sinChi0 + cosChi * c.cosChi0 * cosL;
        const double northing =
            zone.falseNorthing + c.twoK0R * (c.cosChi0 * sinChi - c.sinChi0 * cosChi * cosL) / B;
        const double easting = zone.falseEasting + c.twoK0R * cosChi * sinL / B;
        if (!Finite(easting, northing))
            return false;
        point.northing = northing;
        point.easting = easting;
        return true;
    }

    const double x = point.easting - zone.falseEasting;
    const double y = point.northing - zone.falseNorthing;
    const double rho = std::sqrt(x * x + y * y);
    // At the origin the direction from it is undefined, and so is every
    // quotient below; the origin is its own answer.
    if (rho == 0.0)
    {
        point.latitude = zone.originLat;
        point.longitude = ReduceLongitude(lambda0);
        return true;
    }
    // c = 2 atan(t) with t = rho / (2 k0 R): cos c and sin c without an angle.
    const double t = rho / c.twoK0R;
    const double t2 = t * t;
    const double cosC = (1.0 - t2) / (1.0 + t2);
    const double sinC = 2.0 * t / (1.0 + t2);
    const double sinChi = cosC * c.sinChi0 + y * sinC * c.cosChi0 / rho;
    const double cosChi = std::sqrt(std::max(0.0, 1.0 - sinChi * sinChi));
    const double L = std::asin(x * sinC / (rho * cosChi));
    const double longitude = ReduceLongitude(lambda0 + L * c.inverseN);

    // The isometric latitude of the point, atanh(sin phi) - e atanh(e sin phi)
    // = (atanh(sin chi) - log K) / n, solved for sin phi by Newton's method.
    const double psi = (std::atanh(sinChi) - c.logK) * c.inverseN;
    double s = std::tanh(psi);
    for (int i = 0; i < kMaxIterations; ++i)
    {
        const double es = e * s;
        const double f = std::atanh(s) - e * std::atanh(es) - psi;
        const double fPrime = 1.0 / (1.0 - s * s) - c.e2 / (1.0 - es * es);
        const double step = f / fPrime;
        s -= step;
        if (!(std::fabs(step) > 1e-15) || !std::isfinite(s))
            break;
    }
    const double phi = std::asin(std::max(-1.0, std::min(1.0, s)));
    if (!Finite(phi, longitude))
        return false;
    point.latitude = phi;
    point.longitude = longitude;
    return true;
}

bool TransformEllipsoidalStereographic(const ellipsoid& ell, const zoneCnstnt& zone, geodCoord& point,
                                       bool forward)
{
    const double a = ell.semiMajor;
    const double e = ell.eccentricity;
    const double e2 = e * e;
    const double k0 = zone.scaleFactor;
    const double lambda0 = zone.originLon;
    const Aspect aspect = AspectOf(zone.originLat);
    // The polar radius constant sqrt((1 + e)^(1 + e) (1 - e)^(1 - e)).
    const double polar = std::sqrt(std::pow(1.0 + e, 1.0 + e) * std::pow(1.0 - e, 1.0 - e));

    if (forward)
    {
        const double phi = point.latitude;
        const double dLambda = point.longitude - lambda0;
        const double m = MeridianFactor(phi, e2);
        double easting = 0.0, northing = 0.0, k = 1.0;
        if (aspect == Aspect::NorthPolar || aspect == Aspect::SouthPolar)
        {
            const double p = aspect == Aspect::NorthPolar ? phi : -phi;
            const double t = std::tan(kQuarterPi - p / 2.0) / EccentricityFactor(p, e);
            const double rho = 2.0 * a * k0 * t / polar;
            easting = zone.falseEasting + rho * std::sin(dLambda);
            northing = aspect == Aspect::NorthPolar ? zone.falseNorthing - rho * std::cos(dLambda)
                                                    : zone.falseNorthing + rho * std::cos(dLambda);
            // The scale rho / (a m) tends to k0 at the pole itself.
            k = rho == 0.0 ? k0 : rho / (a * m);
        }
        else
        {
            const double chi = ConformalLatitude(phi, e);
            if (aspect == Aspect::Equatorial)
            {
                const double A = 2.0 * a * k0 / (1.0 + std::cos(chi) * std::cos(dLambda));
                easting = zone.falseEasting + A * std::cos(chi) * std::sin(dLambda);
                northing = zone.falseNorthing + A * std::sin(chi);
                k = A * std::cos(chi) / (a * m);
            }
            else
            {
                const double chi1 = ConformalLatitude(zone.originLat, e);
                const double m1 = MeridianFactor(zone.originLat, e2);
                const double A = 2.0 * a * k0 * m1 /
                                 (std::cos(chi1) * (1.0 + std::sin(chi1) * std::sin(chi) +
                                                    std::cos(chi1) * std::cos(chi) * std::cos(dLambda)));
                easting = zone.falseEasting + A * std::cos(chi) * std::sin(dLambda);
                northing = zone.falseNorthing + A * (std::cos(chi1) * std::sin(chi) -
                                                     std::sin(chi1) * std::cos(chi) * std::cos(dLambda));
                k = A * std::cos(chi) / (a * m);
            }
        }
        if (!Finite(easting, northing))
            return false;
        point.easting = easting;
        point.northing = northing;
        point.pointScale = k;
        return true;
    }

    const double x = point.easting - zone.falseEasting;
    const double y = point.northing - zone.falseNorthing;
    const double rho = std::sqrt(x * x + y * y);
    double phi = 0.0, lambda = lambda0;

    if (aspect == Aspect::NorthPolar || aspect == Aspect::SouthPolar)
    {
        const double t = rho * polar / (2.0 * a * k0);
        phi = kHalfPi - 2.0 * std::atan(t);
        for (int i = 0; i < kMaxIterations; ++i)
        {
            const double next = kHalfPi - 2.0 * std::atan(t * EccentricityFactor(phi, e));
            const bool done = std::fabs(next - phi) < kLatitudeTolerance;
            phi = next;
            if (done)
                break;
        }
        if (aspect == Aspect::SouthPolar)
        {
            if (phi > 0.0)
                phi = -phi;
            lambda = lambda0 + std::atan2(x, y);
        }
        else
            lambda = lambda0 + std::atan2(x, -y);
    }
    else
    {
        const double chi1 = ConformalLatitude(zone.originLat, e);
        const double m1 = MeridianFactor(zone.originLat, e2);
        const double ce = 2.0 * std::atan(rho * std::cos(chi1) / (2.0 * a * k0 * m1));
        const double chi =
            rho == 0.0 ? chi1
                       : std::asin(std::cos(ce) * std::sin(chi1) + y * std::sin(ce) * std::cos(chi1) / rho);
        const double tq = std::tan(kQuarterPi + chi / 2.0);
        phi = chi;
        for (int i = 0; i < kMaxIterations; ++i)
        {
            const double next = 2.0 * std::atan(tq / EccentricityFactor(phi, e)) - kHalfPi;
            const bool done = std::fabs(next - phi) < kLatitudeTolerance;
            phi = next;
            if (done)
                break;
        }
        if (rho != 0.0)
        {
            const double d = rho * std::cos(chi1) * std::cos(ce) - y * std::sin(chi1) * std::sin(ce);
            lambda = lambda0 + std::atan(x * std::sin(ce) / d);
            if (d < 0.0)
            {
                lambda += kPi;
                if (lambda > kPi)
                    lambda -= kTwoPi;
            }
        }
    }
    if (!Finite(phi, lambda))
        return false;
    point.latitude = phi;
    point.longitude = ReduceLongitude(lambda);
    return true;
}

// ---------------------------------------------------------------------------
// Double stereographic

StereographicProjectionTransformer::StereographicProjectionTransformer()
    : m_scale_factor(0.0), m_lat_origin(0.0), m_central_meridian(0.0), m_false_easting(0.0),
      m_false_northing(0.0)
{
}

StereographicProjectionTransformer::StereographicProjectionTransformer(const ProjectionParameters& parameters)
    : m_datum(parameters), m_scale_factor(parameters.m_projection_scale),
      m_lat_origin(parameters.m_dScaleOrRefLatitude * kRadiansPerDegree),
      m_central_meridian(parameters.m_dCentralMeridian * kRadiansPerDegree),
      m_false_easting(parameters.m_dFalseEastings), m_false_northing(parameters.m_dFalseNorthings)
{
}

void StereographicProjectionTransformer::Init()
{
    m_datum.GetELLIPSOID(&m_ellipsoid);
    m_zone.cmOrAzimuth = m_central_meridian;
    m_zone.scaleFactor = m_scale_factor;
    m_zone.falseNorthing = m_false_northing;
    m_zone.falseEasting = m_false_easting;
    m_zone.originLat = m_lat_origin;
    m_constants.Prepare(m_ellipsoid, m_zone);
}

ErrorID StereographicProjectionTransformer::Check(const char* where) const
{
    if (!IsSetUp(m_ellipsoid, m_zone))
        return ReportNotInitialised(where);
    // The conformal sphere touches the ellipsoid along the origin's parallel;
    // at a pole that parallel is a point and the sphere's constant K is
    // infinite.
    if (std::fabs(m_zone.originLat) >= kHalfPi)
        return Report(
            kErrDescribed, where,
            L"the double stereographic cannot have its origin at a pole (use the polar stereographic).");
    return 0;
}

ErrorID StereographicProjectionTransformer::TransformGeodeticToGrid(double latitude, double longitude,
                                                                    double height, bool, double& x, double& y,
                                                                    double& z, double* scale)
{
    const char* where = "StereographicProjectionTransformer::TransformGeodeticToGrid";
    return ProjectToGrid(
        CheckFinite(latitude, longitude, height, where), [&] { return Check(where); },
        [&](geodCoord& point) { return TransformDoubleStereographic(m_constants, m_zone, point, true); },
        PointScale::OfResult, where, latitude, longitude, height, x, y, z, scale);
}

ErrorID StereographicProjectionTransformer::TransformGridToGeodetic(double x, double y, double z, bool,
                                                                    double& latitude, double& longitude,
                                                                    double& height)
{
    const char* where = "StereographicProjectionTransformer::TransformGridToGeodetic";
    return ProjectToGeodetic(
        CheckFinite(x, y, z, where), [&] { return Check(where); },
        [&](geodCoord& point) { return TransformDoubleStereographic(m_constants, m_zone, point, false); },
        where, x, y, z, latitude, longitude, height);
}

ProjectionTransformer* StereographicProjectionTransformer::Clone() const
{
    return new (std::nothrow) StereographicProjectionTransformer(*this);
}

// ---------------------------------------------------------------------------
// Ellipsoidal stereographic

ObliqueStereographicProjectionTransformer::ObliqueStereographicProjectionTransformer()
    : m_lat_origin(0.0), m_central_meridian(0.0), m_scale_factor(1.0), m_false_northing(0.0),
      m_false_easting(0.0)
{
}

ObliqueStereographicProjectionTransformer::ObliqueStereographicProjectionTransformer(
    const ProjectionParameters& parameters)
    : m_datum(parameters), m_lat_origin(parameters.m_dScaleOrRefLatitude * kRadiansPerDegree),
      m_central_meridian(parameters.m_dCentralMeridian * kRadiansPerDegree),
      m_scale_factor(parameters.m_projection_scale), m_false_northing(parameters.m_dFalseNorthings),
      m_false_easting(parameters.m_dFalseEastings)
{
}

void ObliqueStereographicProjectionTransformer::Init()
{
    m_datum.GetELLIPSOID(&m_ellipsoid);
    m_zone.originLon = m_central_meridian;
    m_zone.originLat = m_lat_origin;
    m_zone.scaleFactor = m_scale_factor;
    m_zone.falseNorthing = m_false_northing;
    m_zone.falseEasting = m_false_easting;
}

ErrorID ObliqueStereographicProjectionTransformer::Check(const char* where) const
{
    if (!IsSetUp(m_ellipsoid, m_zone))
        return ReportNotInitialised(where);
    return 0;
}

ErrorID ObliqueStereographicProjectionTransformer::TransformGeodeticToGrid(double latitude, double longitude,
                                                                           double height, bool, double& x,
                                                                           double& y, double& z,
                                                                           double* scale)
{
    const char* where = "ObliqueStereographicProjectionTransformer::TransformGeodeticToGrid";
    return ProjectToGrid(
        CheckPosition(CheckFinite(latitude, longitude, height, where), latitude, where),
        [&] { return Check(where); },
        [&](geodCoord& point) { return TransformEllipsoidalStereographic(m_ellipsoid, m_zone, point, true); },
        PointScale::OfResult, where, latitude, longitude, height, x, y, z, scale);
}

ErrorID ObliqueStereographicProjectionTransformer::TransformGridToGeodetic(double x, double y, double z, bool,
                                                                           double& latitude,
                                                                           double& longitude, double& height)
{
    const char* where = "ObliqueStereographicProjectionTransformer::TransformGridToGeodetic";
    return ProjectToGeodetic(
        CheckFinite(x, y, z, where), [&] { return Check(where); },
        [&](geodCoord& point)
        { return TransformEllipsoidalStereographic(m_ellipsoid, m_zone, point, false); },
        where, x, y, z, latitude, longitude, height);
}

ProjectionTransformer* ObliqueStereographicProjectionTransformer::Clone() const
{
    return new (std::nothrow) ObliqueStereographicProjectionTransformer(*this);
}
} // namespace Geoshift
