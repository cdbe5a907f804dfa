#include "ProjectionChecks.h"

#include <cmath>
#include <geoshift/ProjectionParameters.h>
#include <geoshift/projections/ObliqueMercator83ProjectionTransformer.h>
#include <new>

namespace Geoshift
{
using namespace ProjectionChecks;

namespace
{
// Isometric latitude.
double Isometric(double phi, double e)
{
    const double s = std::sin(phi);
    return 0.5 * (std::log((1.0 + s) / (1.0 - s)) - e * std::log((1.0 + e * s) / (1.0 - e * s)));
}

// A zone is set up once it has an ellipsoid and a scale factor.
ErrorID CheckSetUp(const ellipsoid& ell, const zoneCnstnt& zone, const char* where)
{
    if (!(ell.semiMajor > 0.0) || zone.scaleFactor == 0.0)
        return ReportNotInitialised(where);
    return 0;
}
} // namespace

void ComputeSeriesConstants(ObliqueMercator83Constants& constants, const ellipsoid& ell)
{
    const double e2 = ell.eccentricity * ell.eccentricity;
    const double e4 = e2 * e2;
    const double e6 = e4 * e2;
    const double e8 = e4 * e4;
    const double e10 = e8 * e2;
    const double A2 = e2 / 2.0 + 5.0 * e4 / 24.0 + e6 / 12.0 + 13.0 * e8 / 360.0 + 3.0 * e10 / 160.0;
    const double A4 = 7.0 * e4 / 48.0 + 29.0 * e6 / 240.0 + 811.0 * e8 / 11520.0 + 81.0 * e10 / 2240.0;
    const double A6 = 7.0 * e6 / 120.0 + 81.0 * e8 / 1120.0 + 3029.0 * e10 / 53760.0;
    const double A8 = 4279.0 * e8 / 161280.0 + 883.0 * e10 / 20160.0;
    const double A10 = 2087.0 * e10 / 161280.0;
    constants.C0 = 2.0 * (A2 - 2.0 * A4 + 3.0 * A6 - 4.0 * A8 + 5.0 * A10);
    constants.C2 = 8.0 * (A4 - 4.0 * A6 + 10.0 * A8 - 20.0 * A10);
    constants.C4 = 32.0 * (A6 - 6.0 * A8 + 21.0 * A10);
    constants.C6 = 128.0 * (A8 - 8.0 * A10);
    constants.C8 = 512.0 * A10;
}

bool TransformObliqueMercator83(const ellipsoid& ell, double azimuth, zoneCnstnt zone, geodCoord& point,
                                bool forward)
{
    ObliqueMercator83Constants series{};
    ComputeSeriesConstants(series, ell);
    const double a = ell.semiMajor;
    const double e = ell.eccentricity;
    const double e2 = e * e;
    const double ePrime2 = e2 / (1.0 - e2);
    const double k = zone.scaleFactor;
    const double phiC = zone.originLat;
    // Longitudes count positive west inside.
    zone.originLon = -zone.originLon;
    const double lambdaC = zone.originLon;

    // A central line along a parallel would make cos(gamma0) 0 below.
    double alpha = azimuth;
    if (alpha == kHalfPi)
        alpha -= 3e-8;
    else if (alpha == -kHalfPi)
        alpha += 3e-8;

    const double sinC = std::sin(phiC);
    const double cosC = std::cos(phiC);
    const double B = std::sqrt(1.0 + ePrime2 * cosC * cosC * cosC * cosC);
    const double W = std::sqrt(1.0 - e2 * sinC * sinC);
    const double A = a * B * std::sqrt(1.0 - e2) / (W * W);
    const double psiC = Isometric(phiC, e);
    const double D = B * std::sqrt(1.0 - e2) / (W * cosC);
    // For a centre on the equator D is 1 in theory and may come out a hair
    // below it through rounding; the root is then 0, not a failure.
    const double D2m1 = D * D - 1.0 > 0.0 ? D * D - 1.0 : 0.0;
    const double C = std::log(D + std::sqrt(D2m1)) - B * psiC;
    const double sinG0 = a * std::sin(alpha) * cosC / (A * W);
    const double cosG0 = std::cos(std::asin(sinG0));
    const double lambda0 = lambdaC + std::asin(std::sinh(B * psiC + C) * sinG0 / cosG0) / B;

    if (forward)
    {
        const double lambda = -point.longitude;
        const double L = B * (lambda - lambda0);
        const double Q = B * Isometric(point.latitude, e) + C;
        const double S = std::sinh(Q);
        const double T = std::cosh(Q);
        const double sinL = std::sin(L);
        // The quadrant-aware arctangent keeps u continuous where cos L turns
        // negative, which a central line close to east-west (an azimuth
        // near +-90 degrees) brings into the zone; elsewhere it equals the
        // plain arctangent of the quotient.
        const double u = (A * k / B) * std::atan2(S * cosG0 - sinG0 * sinL, std::cos(L));
        const double v =
            (A * k / (2.0 * B)) * std::log((T - S * sinG0 - cosG0 * sinL) / (T + S * sinG0 + cosG0 * sinL));
        const double northing = zone.falseNorthing + u * std::cos(alpha) - v * std::sin(alpha);
        const double easting = zone.falseEasting + u * std::sin(alpha) + v * std::cos(alpha);
        if (!Finite(easting, northing))
            return false;
        point.northing = northing;
        point.easting = easting;
        return true;
    }

    const double dN = point.northing - zone.falseNorthing;
    const double dE = point.easting - zone.falseEasting;
    const double u = dE * std::sin(alpha) + dN * std::cos(alpha);
    const double v = dE * std::cos(alpha) - dN * std::sin(alpha);
    const double m = B / (A * k);
    const double S = std::sinh(v * m);
    const double T = std::cosh(v * m);
    const double V = std::sin(u * m);
    const double Q = 0.5 * std::log((T - S * sinG0 + V * cosG0) / (T + S * sinG0 - V * cosG0));
    const double t = std::exp((Q - C) / B);
    const double chi = 2.0 * std::atan((t - 1.0) / (t + 1.0));
    const double c2 = std::cos(chi) * std::cos(chi);
    const double latitude =
        chi + std::sin(chi) * std::cos(chi) *
                  (series.C0 + c2 * (series.C2 + c2 * (series.C4 + c2 * (series.C6 + series.C8 * c2))));
    const double longitude = -(lambda0 - std::atan2(V * sinG0 + S * cosG0, std::cos(u * m)) / B);
    if (!Finite(latitude, longitude))
        return false;
    point.latitude = latitude;
    point.longitude = longitude;
    return true;
}

ObliqueMercator83ProjectionTransformer::ObliqueMercator83ProjectionTransformer()
    : m_scale_factor(1.0), m_centre_lat(0.0), m_centre_lon(0.0), m_azimuth(0.0), m_false_easting(0.0),
      m_false_northing(0.0)
{
}

ObliqueMercator83ProjectionTransformer::ObliqueMercator83ProjectionTransformer(
    const ProjectionParameters& parameters)
    : m_datum(parameters), m_scale_factor(parameters.m_projection_scale),
      m_centre_lat(parameters.m_latOrigin * kRadiansPerDegree),
      m_centre_lon(parameters.m_lonOrigin * kRadiansPerDegree),
      m_azimuth(parameters.m_dSkewOrSouthLatitude * kRadiansPerDegree),
      m_false_easting(parameters.m_dFalseEastings), m_false_northing(parameters.m_dFalseNorthings)
{
}

void ObliqueMercator83ProjectionTransformer::Init()
{
    m_datum.GetELLIPSOID(&m_ellipsoid);
    m_zone.scaleFactor = m_scale_factor;
    m_zone.originLat = m_centre_lat;
    m_zone.originLon = m_centre_lon;
    m_zone.falseNorthing = m_false_northing;
    m_zone.falseEasting = m_false_easting;
}

ErrorID ObliqueMercator83ProjectionTransformer::TransformGeodeticToGrid(double latitude, double longitude,
                                                                        double height, bool, double& x,
                                                                        double& y, double& z, double* scale)
{
    const char* where = "ObliqueMercator83ProjectionTransformer::TransformGeodeticToGrid";
    return ProjectToGrid(
        CheckFinite(latitude, longitude, height, where),
        [&] { return CheckSetUp(m_ellipsoid, m_zone, where); },
        [&](geodCoord& point)
        { return TransformObliqueMercator83(m_ellipsoid, m_azimuth, m_zone, point, true); },
        PointScale::One, where, latitude, longitude, height, x, y, z, scale);
}

ErrorID ObliqueMercator83ProjectionTransformer::TransformGridToGeodetic(double x, double y, double z, bool,
                                                                        double& latitude, double& longitude,
                                                                        double& height)
{
    const char* where = "ObliqueMercator83ProjectionTransformer::TransformGridToGeodetic";
    return ProjectToGeodetic(
        CheckFinite(x, y, z, where), [&] { return CheckSetUp(m_ellipsoid, m_zone, where); },
        [&](geodCoord& point)
        { return TransformObliqueMercator83(m_ellipsoid, m_azimuth, m_zone, point, false); },
        where, x, y, z, latitude, longitude, height);
}

ProjectionTransformer* ObliqueMercator83ProjectionTransformer::Clone() const
{
    return new (std::nothrow) ObliqueMercator83ProjectionTransformer(*this);
}
} // namespace Geoshift
