// Krovak oblique conformal conic projection, after the EPSG guidance note
// 7-2 (method 9819): the ellipsoid is mapped conformally to a sphere, the
// sphere is turned to the oblique aspect about the cone axis and projected
// onto a cone touching the pseudo standard parallel.

#include <cmath>
#include <geoshift/legacy/KrovakObliqueConic.h>

namespace
{
// Latitudes settle in three or four steps of the fixed-point iteration
// inside the area of use; the bound only guards against input far outside
// it.
constexpr int kMaxLatitudeSteps = 20;
constexpr double kLatitudeTolerance = 1e-14;

struct KrovakConstants
{
    double e;
    double B;
    double k;
    double n;
    double rho0;
    double quarterPi;
};

KrovakConstants krovakConstants(const zoneCnstntKrovakObliqueConic& z)
{
    KrovakConstants c;
    c.quarterPi = 4.0 * std::atan(1.0) * 0.25;
    const double a = z.ell.semiMajor;
    const double e = z.ell.eccentricity;
    const double e2 = e * e;
    c.e = e;
    const double sinC = std::sin(z.centreLat);
    const double cosC = std::cos(z.centreLat);
    c.B = std::sqrt(1.0 + e2 * std::pow(cosC, 4) / (1.0 - e2));
    const double U0 = std::asin(sinC / c.B);
    const double t0 = std::tan(U0 / 2.0 + c.quarterPi);
    c.k = t0 * std::pow((1.0 + e * sinC) / (1.0 - e * sinC), e * c.B / 2.0) /
          std::pow(std::tan(z.centreLat / 2.0 + c.quarterPi), c.B);
    c.n = std::sin(z.pseudoParallelLat);
    const double A = a * std::sqrt(1.0 - e2) / (1.0 - e2 * sinC * sinC);
    c.rho0 = z.pseudoParallelScale * A / std::tan(z.pseudoParallelLat);
    return c;
}
} // namespace

int latLong2XY_KrovakObliqueConic(const zoneCnstntKrovakObliqueConic* zone, geodCoord* pos)
{
    const KrovakConstants c = krovakConstants(*zone);
    const double phi = pos->latitude;
    const double esin = c.e * std::sin(phi);
    const double U = 2.0 * (std::atan(c.k * std::pow(std::tan(phi / 2.0 + c.quarterPi), c.B) /
                                      std::pow((1.0 + esin) / (1.0 - esin), c.e * c.B / 2.0)) -
                            c.quarterPi);
    const double V = c.B * (zone->originLon - pos->longitude);
    const double ca = std::cos(zone->coneAxisCoLat);
    const double sa = std::sin(zone->coneAxisCoLat);
    const double T = std::asin(ca * std::sin(U) + sa * std::cos(U) * std::cos(V));
    const double D = std::asin(std::cos(U) * std::sin(V) / std::cos(T));
    const double theta = c.n * D;
    const double rho = c.rho0 * std::pow(std::tan(zone->pseudoParallelLat / 2.0 + c.quarterPi), c.n) /
                       std::pow(std::tan(T / 2.0 + c.quarterPi), c.n);
    pos->easting = rho * std::cos(theta) + zone->falseEasting;
    pos->northing = rho * std::sin(theta) + zone->falseNorthing;
    return 0;
}

int XY2latLong_KrovakObliqueConic(const zoneCnstntKrovakObliqueConic* zone, geodCoord* pos)
{
    const KrovakConstants c = krovakConstants(*zone);
    const double Xp = pos->easting - zone->falseEasting;
    const double Yp = pos->northing - zone->falseNorthing;
    const double rho = std::sqrt(Xp * Xp + Yp * Yp);
    const double theta = std::atan(Yp / Xp);
    const double D = theta / c.n;
    const double T = 2.0 * (std::atan(std::pow(c.rho0 / rho, 1.0 / c.n) *
                                      std::tan(zone->pseudoParallelLat / 2.0 + c.quarterPi)) -
                            c.quarterPi);
    const double ca = std::cos(zone->coneAxisCoLat);
    const double sa = std::sin(zone->coneAxisCoLat);
    const double U = std::asin(ca * std::sin(T) - sa * std::cos(T) * std::cos(D));
    const double V = std::asin(std::cos(T) * std::sin(D) / std::cos(U));

    // Fixed-point iteration from the centre latitude, run until it settles:
    // a fixed number of steps leaves millimetres of error far from the
    // centre.
    const double base = std::pow(c.k, -1.0 / c.B) * std::pow(std::tan(U / 2.0 + c.quarterPi), 1.0 / c.B);
    double phi = zone->centreLat;
    for (int step = 0; step < kMaxLatitudeSteps; ++step)
    {
        const double esin = c.e * std::sin(phi);
        const double next =
            2.0 * (std::atan(base * std::pow((1.0 + esin) / (1.0 - esin), c.e / 2.0)) - c.quarterPi);
        const bool settled = std::fabs(next - phi) < kLatitudeTolerance;
        phi = next;
        if (settled)
            break;
    }
    pos->latitude = phi;
    pos->longitude = zone->originLon - V / c.B;
    return 0;
}
