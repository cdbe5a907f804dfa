// Transverse Mercator forward and inverse series of the legacy coordinate
// library, after the NGS State Plane Coordinate System of 1983 manual
// (NOAA Manual NOS NGS 5).

#include "LegacySeries.h"

#include <cmath>
#include <geoshift/legacy/TransverseMercator.h>

using legacy_detail::TMSeriesConstants;
using legacy_detail::tmSeriesConstants;
using legacy_detail::trigSeries;

namespace
{
// The zone constants in the form both record kinds reduce to.
struct TMZone
{
    double centralMeridian; // positive west
    double scaleFactor;
    double falseNorthing;
    double falseEasting;
    double originLat;
};

TMZone fromZoneCnstnt(const zoneCnstnt& z)
{
    return {z.cmOrAzimuth, z.scaleFactor, z.falseNorthing, z.falseEasting, z.originLat};
}

TMZone fromZoneCnstntTM(const zoneCnstntTM& z)
{
    return {z.centralMeridian, z.scaleFactor, z.falseNorthing, z.falseEasting, z.originLat};
}

// Forward on a longitude positive west.
int forwardTM(const ellipsoid& ell, const TMZone& zone, double lat, double lonWest, geodCoord* pos)
{
    if (ell.semiMinor == 0.0 || ell.semiMajor == 0.0)
        return 1;
    const TMSeriesConstants c = tmSeriesConstants(ell);
    const double k0 = zone.scaleFactor;
    const double S0 = trigSeries(zone.originLat, c.U) * k0 * c.R;
    const double S = trigSeries(lat, c.U) * k0 * c.R;

    const double sinLat = std::sin(lat);
    const double cosLat = std::cos(lat);
    const double t = std::tan(lat);
    const double T = t * t;
    const double eta2 = c.ePrime2 * cosLat * cosLat;
    const double RN = k0 * c.a / std::sqrt(1.0 - c.e2 * sinLat * sinLat);
    const double L = (lonWest - zone.centralMeridian) * cosLat;
    const double LS = L * L;

    const double A2 = RN * t / 2.0;
    const double A4 = (5.0 - T + eta2 * (9.0 + 4.0 * eta2)) / 12.0;
    const double A6 = (61.0 - 58.0 * T + T * T + eta2 * (270.0 - 330.0 * T)) / 360.0;
    const double northing = A2 * LS * (1.0 + LS * (A4 + A6 * LS)) + (S - S0) + zone.falseNorthing;

    const double A3 = (1.0 - T + eta2) / 6.0;
    const double A5 = (5.0 - 18.0 * T + T * T + eta2 * (14.0 - 58.0 * T)) / 120.0;
    const double A7 = (61.0 - 479.0 * T + 179.0 * T * T - T * T * T) / 5040.0;
    const double easting = zone.falseEasting - RN * L * (1.0 + LS * (A3 + LS * (A5 + A7 * LS)));

    pos->northing = northing;
    pos->easting = easting;
    pos->pointScale = k0 * (1.0 + ((1.0 + eta2) / 2.0) * LS *
                                      (1.0 + LS * (5.0 - 4.0 * T + eta2 * (9.0 - 24.0 * T)) / 12.0));
    pos->convergence =
        -t * L * (1.0 + LS * ((1.0 + 3.0 * eta2 + 2.0 * eta2 * eta2) / 3.0 + LS * (2.0 - T) / 15.0));
    return 0;
}

// The inverse's quantities of one ellipsoid, latitude of origin and scale
// factor.
void fillSeries(const ellipsoid& ell, double originLat, double scaleFactor, tmSeries& series)
{
    const TMSeriesConstants c = tmSeriesConstants(ell);
    series.semiMajor = ell.semiMajor;
    series.semiMinor = ell.semiMinor;
    series.eccentricity = ell.eccentricity;
    series.originLat = originLat;
    series.scaleFactor = scaleFactor;
    series.e2 = c.e2;
    series.ePrime2 = c.ePrime2;
    series.R = c.R;
    for (int i = 0; i < 4; ++i)
    {
        series.U[i] = c.U[i];
        series.V[i] = c.V[i];
    }
    series.S0 = trigSeries(originLat, c.U) * scaleFactor * c.R;
    series.k0R = scaleFactor * c.R;
}

// Inverse; the longitude comes out positive west, or positive east when
// `eastPositive` is set.
int inverseTM(const tmSeries& c, const TMZone& zone, geodCoord* pos, bool eastPositive)
{
    const double k0 = c.scaleFactor;
    const double omega = ((pos->northing - zone.falseNorthing) + c.S0) / c.k0R;
    const double phiF = trigSeries(omega, c.V);

    const double sinF = std::sin(phiF);
    const double cosF = std::cos(phiF);
    // t enters only the small correction terms, where the quotient and the
    // tangent agree far below the last bit of the results.
    const double t = sinF / cosF;
    const double T = t * t;
    const double eta2 = c.ePrime2 * cosF * cosF;
    const double RN = k0 * c.semiMajor / std::sqrt(1.0 - c.e2 * sinF * sinF);
    // A zero scale factor or axis leaves no radius of curvature; the footpoint
    // is then not a number, so the product is tested rather than RN alone.
    if (k0 * c.semiMajor == 0.0 || RN == 0.0)
        return 1;
    const double Q = (pos->easting - zone.falseEasting) / RN;
    const double QS = Q * Q;

    // The constant divisors of the series are applied as products with their
    // reciprocals.
    constexpr double k3rd = 1.0 / 3.0;
    constexpr double k6th = 1.0 / 6.0;
    constexpr double k12th = 1.0 / 12.0;
    constexpr double k15th = 1.0 / 15.0;
    constexpr double k120th = 1.0 / 120.0;
    constexpr double k360th = 1.0 / 360.0;
    constexpr double k5040th = 1.0 / 5040.0;

    const double B2 = -t * (1.0 + eta2) * 0.5;
    const double B4 = -(5.0 + 3.0 * T + eta2 * (1.0 - 9.0 * T) - 4.0 * eta2 * eta2) * k12th;
    const double B6 = (61.0 + 90.0 * T + 45.0 * T * T + eta2 * (46.0 - 252.0 * T - 90.0 * T * T)) * k360th;
    const double lat = phiF + B2 * QS * (1.0 + QS * (B4 + B6 * QS));

    const double B3 = -(1.0 + 2.0 * T + eta2) * k6th;
    const double B5 = (5.0 + 28.0 * T + 24.0 * T * T + eta2 * (6.0 + 8.0 * T)) * k120th;
    const double B7 = -(61.0 + 662.0 * T + 1320.0 * T * T + 720.0 * T * T * T) * k5040th;
    const double lonWest = zone.centralMeridian - Q * (1.0 + QS * (B3 + QS * (B5 + B7 * QS))) / cosF;

    pos->latitude = lat;
    pos->longitude = eastPositive ? -lonWest : lonWest;
    pos->convergence = t * Q *
                       (1.0 + QS * (-(1.0 + T - eta2 - 2.0 * eta2 * eta2) * k3rd +
                                    QS * (2.0 + 5.0 * T + 3.0 * T * T) * k15th));
    pos->pointScale = k0 * (1.0 + ((1.0 + eta2) * 0.5) * QS * (1.0 + QS * (1.0 + 5.0 * eta2) * k12th));
    return 0;
}

int inverseTM(const ellipsoid& ell, const TMZone& zone, geodCoord* pos, bool eastPositive)
{
    tmSeries series;
    fillSeries(ell, zone.originLat, zone.scaleFactor, series);
    return inverseTM(series, zone, pos, eastPositive);
}
} // namespace

int geod2TM(const ellipsoid* ell, const zoneCnstnt* zone, geodCoord* pos)
{
    return forwardTM(*ell, fromZoneCnstnt(*zone), pos->latitude, pos->longitude, pos);
}

int tmGrid2Geod(const ellipsoid* ell, const zoneCnstnt* zone, geodCoord* pos)
{
    return inverseTM(*ell, fromZoneCnstnt(*zone), pos, false);
}

int latLong2XY_TransverseMercator(zoneCnstntTM zone, geodCoord* pos)
{
    return forwardTM(zone.ell, fromZoneCnstntTM(zone), pos->latitude, -pos->longitude, pos);
}

int initTMSeries(const ellipsoid* ell, double originLat, double scaleFactor, tmSeries* series)
{
    fillSeries(*ell, originLat, scaleFactor, *series);
    return 0;
}

int tmSeriesGrid2Geod(const tmSeries* series, const zoneCnstnt* zone, geodCoord* pos)
{
    return inverseTM(*series, fromZoneCnstnt(*zone), pos, false);
}

int XY_TransverseMercator2latLong(zoneCnstntTM zone, geodCoord* pos)
{
    return inverseTM(zone.ell, fromZoneCnstntTM(zone), pos, true);
}

int initUTMZone(int zoneNumber, int south, ellipsoid ell, zoneCnstntTM* zone)
{
    if (static_cast<unsigned>(zoneNumber) > 60u)
        return 1;
    zone->scaleFactor = 0.9996;
    zone->falseNorthing = south != 0 ? 10000000.0 : 0.0;
    zone->falseEasting = 500000.0;
    zone->originLat = 0.0;
    zone->south = south;
    zone->zone = zoneNumber;
    zone->ell = ell;
    zone->centralMeridian =
        static_cast<double>(183 - 6 * zoneNumber) * (4.0 * std::atan(1.0)) * 0.005555555555555556;
    return 0;
}
