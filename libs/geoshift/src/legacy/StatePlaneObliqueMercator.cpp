// Hotine oblique Mercator of the state plane zone defined by a centre point
// and the azimuth of the central line, after the NGS State Plane Coordinate
// System of 1983 manual. The u axis is counted from the natural origin.

#include "LegacySeries.h"

#include <cmath>
#include <geoshift/legacy/StatePlaneObliqueMercator.h>

using legacy_detail::isometricLatitude;
using legacy_detail::trigSeries;

namespace
{
struct OMConstants
{
    double a;
    double e;
    double e2;
    double B;
    double lnE;
    double Ak;
    double H;
    double sinGamma0;
    double cosGamma0;
    double lambda0; // natural origin, positive west
    double alpha;
};

// `eFromField` takes e from the ellipsoid's eccentricity field instead of
// deriving it from the axes (e^2 is derived from the axes either way).
OMConstants omConstants(const ellipsoid& ell, const zoneCnstnt& z, bool eFromField)
{
    OMConstants c;
    const double a = ell.semiMajor;
    const double b = ell.semiMinor;
    const double f = (a - b) * (1.0 / a);
    c.a = a;
    c.e2 = 2.0 * f - f * f;
    c.e = eFromField ? ell.eccentricity : std::sqrt(c.e2);
    c.alpha = z.cmOrAzimuth;
    const double phiC = z.originLat;
    const double sinC = std::sin(phiC);
    const double cosC = std::cos(phiC);
    const double ePrime2 = (a * a - b * b) / (b * b);
    c.B = std::sqrt(ePrime2 * std::pow(cosC, 4) + 1.0);
    const double WC = std::sqrt(1.0 - c.e2 * sinC * sinC);
    const double A = (a / (WC * WC)) * std::sqrt(1.0 - c.e2) * c.B;
    const double qC = isometricLatitude(sinC, c.e);
    const double D = std::sqrt(1.0 - c.e2) * c.B / (cosC * WC);
    c.lnE = arcCosh(D) - c.B * qC;
    c.Ak = z.scaleFactor * A;
    c.H = c.Ak / c.B;
    c.sinGamma0 = a * cosC * std::sin(c.alpha) / (A * WC);
    c.cosGamma0 = std::cos(std::asin(c.sinGamma0));
    const double G = std::sinh(c.B * qC + c.lnE);
    c.lambda0 = std::asin(G / c.cosGamma0 * c.sinGamma0) / c.B + z.originLon;
    return c;
}
} // namespace

double arcCosh(double x)
{
    return std::log(std::sqrt(std::pow(x, 2) - 1.0) + x);
}

int geod2OM(const ellipsoid* ell, const zoneCnstnt* zone, geodCoord* pos)
{
    if (ell->semiMinor == 0.0 || ell->semiMajor == 0.0)
        return 1;
    const OMConstants c = omConstants(*ell, *zone, false);
    const double lat = pos->latitude;
    const double beta = (pos->longitude - c.lambda0) * c.B;
    const double V = std::sin(beta);
    const double Qphi = isometricLatitude(std::sin(lat), c.e) * c.B + c.lnE;
    const double S = std::sinh(Qphi);
    const double T = std::cosh(Qphi);
    const double u = std::atan((S * c.cosGamma0 - V * c.sinGamma0) / std::cos(beta)) * c.H;
    const double v =
        0.5 * c.H *
        std::log((T - S * c.sinGamma0 - V * c.cosGamma0) / (V * c.cosGamma0 + S * c.sinGamma0 + T));
    const double cosA = std::cos(c.alpha);
    const double sinA = std::sin(c.alpha);
    pos->northing = (u * cosA - v * sinA) + zone->falseNorthing;
    pos->easting = (v * cosA + u * sinA) + zone->falseEasting;
    pos->convergence =
        std::atan((c.sinGamma0 - S * V * c.cosGamma0) / (T * std::cos(beta) * c.cosGamma0)) - c.alpha;
    const double sinLat = std::sin(lat);
    pos->pointScale = std::cos(u / c.H) * std::sqrt(1.0 - c.e2 * sinLat * sinLat) * (c.Ak / c.a) /
                      (std::cos(lat) * std::cos(beta));
    return 0;
}

int omGrid2Geod(const ellipsoid* ell, const zoneCnstnt* zone, geodCoord* pos)
{
    const OMConstants c = omConstants(*ell, *zone, true);
    const double e2 = c.e2;
    const double e4 = std::pow(c.e, 4);
    const double e6 = std::pow(c.e, 6);
    const double e8 = std::pow(c.e, 8);
    // Conformal to geodetic latitude, as a series in e^2 folded into the
    // form of the meridian-arc series.
    const double c2 = e6 / 12.0 + e4 * 0.20833333333333331 + e8 * 0.036111111111111115 + e2 * 0.5;
    const double c4 = e8 * 0.07039930555555556 + e6 * 0.12083333333333333 + e4 * 0.14583333333333331;
    const double c6 = e8 * 0.07232142857142856 + e6 * 0.058333333333333334;
    const double c8 = e8 * 0.026531498015873015;
    const double P[4] = {2.0 * (c2 - 2.0 * c4 + 3.0 * c6 - 4.0 * c8), 8.0 * (c4 - 4.0 * c6 + 10.0 * c8),
                         32.0 * (c6 - 6.0 * c8), 128.0 * c8};

    const double cosA = std::cos(c.alpha);
    const double sinA = std::sin(c.alpha);
    const double dN = pos->northing - zone->falseNorthing;
    const double dE = pos->easting - zone->falseEasting;
    const double u = dN * cosA + dE * sinA;
    const double v = dE * cosA - dN * sinA;
    const double Sp = std::sinh(v / c.H);
    const double Tp = std::cosh(v / c.H);
    const double Vp = std::sin(u / c.H);
    const double h = 0.5 * std::log((Tp - Sp * c.sinGamma0 + Vp * c.cosGamma0) /
                                    (Sp * c.sinGamma0 + Tp - Vp * c.cosGamma0));
    const double qp = (h - c.lnE) / c.B;
    const double eq = std::exp(qp);
    const double chi = 2.0 * std::atan((eq - 1.0) / (eq + 1.0));
    const double lat = trigSeries(chi, P);
    const double lon = c.lambda0 - std::atan((Sp * c.cosGamma0 + Vp * c.sinGamma0) / std::cos(u / c.H)) / c.B;

    const double beta = (lon - c.lambda0) * c.B;
    const double S = std::sinh(qp * c.B + c.lnE);
    const double T = std::cosh(qp * c.B + c.lnE);
    pos->latitude = lat;
    pos->longitude = lon;
    pos->convergence =
        std::atan((c.sinGamma0 - std::sin(beta) * S * c.cosGamma0) / (std::cos(beta) * T * c.cosGamma0)) -
        c.alpha;
    const double sinLat = std::sin(lat);
    pos->pointScale = std::cos(u / c.H) * std::sqrt(1.0 - e2 * sinLat * sinLat) * (c.Ak / c.a) /
                      (std::cos(lat) * std::cos(beta));
    return 0;
}
