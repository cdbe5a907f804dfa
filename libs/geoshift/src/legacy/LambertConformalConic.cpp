// Two-parallel Lambert conformal conic projection, in the closed form of the
// NGS State Plane Coordinate System of 1983 manual.

#include "LegacySeries.h"

#include <cmath>
#include <geoshift/legacy/LambertConformalConic.h>

using legacy_detail::isometricLatitude;

namespace
{
struct LambertZone
{
    double southParallel;
    double northParallel;
    double originLat;
    double centralMeridian; // positive west
    double falseNorthing;
    double falseEasting;
};

struct LambertConstants
{
    double a;
    double e;
    double e2;
    double n;  // cone constant
    double K;  // mapping radius constant
    double RB; // mapping radius at the origin latitude
};

// Derives the zone constants; false for a zone whose standard parallels
// have equal isometric latitude (a one-parallel zone).
bool lambertConstants(const ellipsoid& ell, const LambertZone& z, LambertConstants& c)
{
    c.a = ell.semiMajor;
    c.e = ell.eccentricity;
    c.e2 = std::pow(c.e, 2);
    const double sinS = std::sin(z.southParallel);
    const double sinN = std::sin(z.northParallel);
    const double q1 = isometricLatitude(sinS, c.e);
    const double q2 = isometricLatitude(sinN, c.e);
    if (q1 == q2)
        return false;
    const double W1 = std::sqrt(1.0 - c.e2 * sinS * sinS);
    const double W2 = std::sqrt(1.0 - c.e2 * sinN * sinN);
    c.n = std::log((std::cos(z.southParallel) * W2) / (std::cos(z.northParallel) * W1)) / (q2 - q1);
    c.K = ((c.a * std::exp(c.n * q1)) * std::cos(z.southParallel)) / (c.n * W1);
    const double sinB = std::sin(z.originLat);
    const double qB = std::fabs(sinB - 1.0) < 1e-15 ? 1e99 : isometricLatitude(sinB, c.e);
    c.RB = c.K / std::exp(c.n * qB);
    return true;
}

LambertZone fromZoneCnstnt(const zoneCnstnt& z)
{
    return {z.southParallel, z.northParallel, z.originLat, z.originLon, z.falseNorthing, z.falseEasting};
}

int forwardLambert(const ellipsoid& ell, const LambertZone& zone, double lat, double lonWest, geodCoord* pos)
{
    if (ell.semiMinor == 0.0 || ell.semiMajor == 0.0)
        return 1;
    LambertConstants c;
    if (!lambertConstants(ell, zone, c))
        return 1;
    const double sinLat = std::sin(lat);
    const double R = c.K / std::exp(isometricLatitude(sinLat, c.e) * c.n);
    const double gamma = (zone.centralMeridian - lonWest) * c.n;
    pos->convergence = gamma;
    pos->pointScale = c.n * R * std::sqrt(1.0 - c.e2 * sinLat * sinLat) / (c.a * std::cos(lat));
    pos->northing = (c.RB + zone.falseNorthing) - R * std::cos(gamma);
    pos->easting = R * std::sin(gamma) + zone.falseEasting;
    return 0;
}
} // namespace

int geod2Lambert(const ellipsoid* ell, const zoneCnstnt* zone, geodCoord* pos)
{
    return forwardLambert(*ell, fromZoneCnstnt(*zone), pos->latitude, pos->longitude, pos);
}

int latLong2XY_Lambert(const zoneCnstntLambert* zone, geodCoord* pos)
{
    const LambertZone z{zone->southParallel,   zone->northParallel, zone->originLat,
                        zone->centralMeridian, zone->falseNorthing, zone->falseEasting};
    return forwardLambert(zone->ell, z, pos->latitude, -pos->longitude, pos);
}

int lambertGrid2Geod(const ellipsoid* ell, const zoneCnstnt* zone, geodCoord* pos)
{
    const LambertZone z = fromZoneCnstnt(*zone);
    LambertConstants c;
    if (!lambertConstants(*ell, z, c))
        return 1;
    const double Np = (c.RB - pos->northing) + z.falseNorthing;
    const double Ep = pos->easting - z.falseEasting;
    const double gamma = std::atan(Ep / Np);
    const double lonWest = z.centralMeridian - gamma / c.n;
    const double rho = std::sqrt(Ep * Ep + Np * Np);
    const double Q = std::log(c.K / rho) / c.n;

    // Newton steps on the sine of the latitude, with the derivative of the
    // isometric latitude, dq/ds = 1/(1 - s^2) - e^2/(1 - e^2 s^2). Six steps
    // from this start reach the root to the last bits.
    const double T = std::exp(2.0 * Q);
    double s = (T - 1.0) / (T + 1.0);
    for (int i = 0; i < 6; ++i)
    {
        const double F1 = isometricLatitude(s, c.e) - Q;
        const double F2 = 1.0 / (1.0 - s * s) - c.e2 / (1.0 - c.e2 * s * s);
        s = s - F1 / F2;
    }
    const double lat = std::asin(s);

    pos->convergence = gamma;
    pos->longitude = lonWest;
    pos->latitude = lat;
    const double sinLat = std::sin(lat);
    pos->pointScale = c.n * rho * std::sqrt(1.0 - c.e2 * sinLat * sinLat) / (c.a * std::cos(lat));
    return 0;
}
