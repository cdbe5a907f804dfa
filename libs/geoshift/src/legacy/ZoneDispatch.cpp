// Grid-to-geodetic dispatch over the projection kinds of a zone record, and
// the arc-to-chord (t-T) corrections of the three projections, after the
// NGS State Plane Coordinate System of 1983 manual.

#include "LegacySeries.h"

#include <cmath>
#include <geoshift/legacy/LambertConformalConic.h>
#include <geoshift/legacy/StatePlaneObliqueMercator.h>
#include <geoshift/legacy/TransverseMercator.h>
#include <geoshift/legacy/ZoneDispatch.h>

using legacy_detail::isometricLatitude;
using legacy_detail::TMSeriesConstants;
using legacy_detail::tmSeriesConstants;
using legacy_detail::trigSeries;

int grid2Geod(const ellipsoid* ell, const zoneCnstnt* zone, geodCoord* pos)
{
    // A refused conversion is passed on, so that a caller never takes the
    // unchanged input for a converted position.
    switch (zone->projType)
    {
    case kLegacyTransverseMercator:
        return tmGrid2Geod(ell, zone, pos);
    case kLegacyLambertConformalConic:
        return lambertGrid2Geod(ell, zone, pos);
    case kLegacyObliqueMercator:
        return omGrid2Geod(ell, zone, pos);
    default:
        return 1;
    }
}

int getTMT(const ellipsoid* ell, const zoneCnstnt* zone, const geodCoord* p1, const geodCoord* p2,
           const geodCoord* p3, double* tmt)
{
    int (*correction)(const ellipsoid*, const zoneCnstnt*, const geodCoord*, const geodCoord*, double*) =
        nullptr;
    switch (zone->projType)
    {
    case kLegacyTransverseMercator:
        correction = getTMT_TM;
        break;
    case kLegacyLambertConformalConic:
        correction = getTMT_Lambert;
        break;
    case kLegacyObliqueMercator:
        correction = getTMT_OM;
        break;
    default:
        return 1;
    }
    double t12 = 0.0;
    double t13 = 0.0;
    if (correction(ell, zone, p1, p2, &t12) != 0 || correction(ell, zone, p1, p3, &t13) != 0)
        return 1;
    *tmt = t13 - t12;
    return 0;
}

int getTMT_TM(const ellipsoid* ell, const zoneCnstnt* zone, const geodCoord* p, const geodCoord* q, double* t)
{
    const TMSeriesConstants c = tmSeriesConstants(*ell);
    const double k0 = zone->scaleFactor;
    const double S0 = trigSeries(zone->originLat, c.U) * k0 * c.R;
    const double meanNorthing = (q->northing + p->northing) * 0.5;
    const double omega = (S0 + (meanNorthing - zone->falseNorthing)) / (k0 * c.R);
    const double phiM = trigSeries(omega, c.V);
    const double sinM = std::sin(phiM);
    const double cosM = std::cos(phiM);
    const double r =
        (1.0 - c.e2 * sinM * sinM) * ((1.0 + c.ePrime2 * cosM * cosM) / ((k0 * c.a) * (k0 * c.a)));
    const double w = 2.0 * (p->easting - zone->falseEasting) + (q->easting - zone->falseEasting);
    *t = (1.0 - w * w * r * 0.037037037037037035) * (q->northing - p->northing) * w * r *
         (-0.16666666666666666);
    return 0;
}

int getTMT_Lambert(const ellipsoid* ell, const zoneCnstnt* zone, const geodCoord* p, const geodCoord* q,
                   double* t)
{
    const double e = ell->eccentricity;
    const double e2 = std::pow(e, 2);
    const double sinS = std::sin(zone->southParallel);
    const double sinN = std::sin(zone->northParallel);
    const double q1 = isometricLatitude(sinS, e);
    const double q2 = isometricLatitude(sinN, e);
    if (q1 == q2)
        return 1;
    const double W1 = std::sqrt(1.0 - e2 * sinS * sinS);
    const double W2 = std::sqrt(1.0 - e2 * sinN * sinN);
    const double n =
        std::log((std::cos(zone->southParallel) * W2) / (std::cos(zone->northParallel) * W1)) / (q2 - q1);
    *t = 0.5 * (p->longitude - q->longitude) *
         (std::sin((2.0 * p->latitude + q->latitude) * 0.3333333333333333) - n);
    return 0;
}

int getTMT_OM(const ellipsoid* ell, const zoneCnstnt* zone, const geodCoord* p, const geodCoord* q, double* t)
{
    // The projection constants of the state plane oblique Mercator, with e
    // derived from the axes.
    const double a = ell->semiMajor;
    const double b = ell->semiMinor;
    const double f = (a - b) * (1.0 / a);
    const double e2 = 2.0 * f - f * f;
    const double e = std::sqrt(e2);
    const double phiC = zone->originLat;
    const double sinC = std::sin(phiC);
    const double cosC = std::cos(phiC);
    const double ePrime2 = (a * a - b * b) / (b * b);
    const double B = std::sqrt(ePrime2 * std::pow(cosC, 4) + 1.0);
    const double WC = std::sqrt(1.0 - e2 * sinC * sinC);
    const double A = (a / (WC * WC)) * std::sqrt(1.0 - e2) * B;
    const double qC = isometricLatitude(sinC, e);
    const double D = std::sqrt(1.0 - e2) * B / (cosC * WC);
    const double lnE = arcCosh(D) - B * qC;
    const double H = zone->scaleFactor * A / B;
    const double sinG = a * cosC * std::sin(zone->cmOrAzimuth) / (A * WC);
    const double cosG = std::cos(std::asin(sinG));
    const double lambda0 = std::asin(std::sinh(B * qC + lnE) / cosG * sinG) / B + zone->originLon;

    // Each end of the line is placed with its own latitude: u and v are the
    // point's coordinates on the rectified grid.
    const auto uv = [&](const geodCoord* x, double& u, double& v)
    {
        const double Qx = isometricLatitude(std::sin(x->latitude), e) * B + lnE;
        const double S = std::sinh(Qx);
        const double T = std::cosh(Qx);
        const double beta = (x->longitude - lambda0) * B;
        const double V = std::sin(beta);
        u = std::atan((S * cosG - V * sinG) / std::cos(beta)) * H;
        v = 0.5 * H * std::log((T - S * sinG - V * cosG) / (V * cosG + S * sinG + T));
    };
    double uP, vP, uQ, vQ;
    uv(p, uP, vP);
    uv(q, uQ, vQ);
    *t = (2.0 * vP + vQ) * (uP - uQ) / (6.0 * H * H);
    return 0;
}
