#include <cmath>
#include <geoshift/legacy/LambertConformalConic.h>
#include <geoshift/legacy/SPC83Zones.h>
#include <geoshift/legacy/StatePlaneObliqueMercator.h>
#include <geoshift/legacy/TransverseMercator.h>
#include <gridcalc/Gridcalc.h>
#include <gridcalc/SPC27Projections.h>

int SPC272Geod(const zoneconstant27* zone, geodCoord* pos)
{
    switch (zone->projType)
    {
    case 0:
        TM272Geod(zone, pos);
        return 0;
    case 1:
        Lambert272Geod(zone, pos);
        return 0;
    case 2:
        OM272Geod(zone, pos);
        return 0;
    case 3:
        TMAlaska272Geod(zone, pos);
        return 0;
    default:
        return 1;
    }
}

int geod2SPC27(const zoneconstant27* zone, geodCoord* pos)
{
    switch (zone->projType)
    {
    case 0:
        geod2TM27(zone, pos);
        return 0;
    case 1:
        geod2Lambert27(zone, pos);
        return 0;
    case 2:
        geod2OM27(zone, pos);
        return 0;
    case 3:
        geod2TMAlaska27(zone, pos);
        return 0;
    default:
        return 1;
    }
}

int geod2Grid(const ellipsoid* ell, const zoneCnstnt* zone, geodCoord* pos)
{
    switch (zone->projType)
    {
    case 0:
        return geod2TM(ell, zone, pos);
    case 1:
        return geod2Lambert(ell, zone, pos);
    case 2:
        return geod2OM(ell, zone, pos);
    default:
        return 1;
    }
}

int SPC83Geod2Grid(int zoneCode, geodCoord* pos)
{
    ellipsoid ell;
    initEllipsoid(&ell, 6378137.0, 0.0033528106811836675);
    if (invalidSPC83Zone(zoneCode))
        return 1;
    zoneCnstnt zone;
    initSPC83Zone(zoneCode, &zone);
    pos->longitude *= -1.0;
    // Zones that span the 180th meridian (the Aleutian zone): take the
    // longitude within half a turn of the zone's meridian, so the projection
    // sees the short way round.
    const double meridian = zone.projType == 0 ? zone.cmOrAzimuth : zone.originLon;
    const double pi = 4.0 * std::atan(1.0);
    pos->longitude = meridian + std::remainder(pos->longitude - meridian, 2.0 * pi);
    geod2Grid(&ell, &zone, pos);
    return 0;
}

void lat2ecef(double* X, double* Y, double* Z, double latitude, double longitude, double height)
{
    const double sinLat = std::sin(latitude);
    const double N = 6378137.0 / std::sqrt(1.0 - sinLat * sinLat * 0.006694380022918163);
    *X = (N + height) * std::cos(longitude) * std::cos(latitude);
    *Y = (N + height) * std::sin(longitude) * std::cos(latitude);
    *Z = (N * 0.9933056199770819 + height) * sinLat;
}

void ecef2lat(double X, double Y, double Z, double* latitude, double* longitude, double* height)
{
    constexpr double a2 = 40680631590769.0;
    constexpr double b2 = 40408299983328.06;
    constexpr double e2 = 0.0066943800229034;
    const double pi = 4.0 * std::atan(1.0);
    const double p = std::sqrt(X * X + Y * Y);
    if (p == 0.0)
    {
        // On the polar axis the latitude is a pole and the height is measured
        // from it; the longitude is undefined and reported as 0.
        *latitude = Z < 0.0 ? -pi / 2 : pi / 2;
        *longitude = 0.0;
        *height = std::fabs(Z) - std::sqrt(b2);
        return;
    }
    const double t = Z / p;
    auto radius = [&](double phi)
    {
        const double s = std::sin(phi), c = std::cos(phi);
        return a2 / std::sqrt(b2 * s * s + a2 * c * c);
    };
    // h from the horizontal distance loses all precision near the poles, where
    // the cosine vanishes; there the same height follows from Z.
    auto heightOf = [&](double phi, double N) {
        return std::fabs(Z) > p ? Z / std::sin(phi) - N * (b2 / a2) : (p - std::cos(phi) * N) / std::cos(phi);
    };
    double phi = std::atan(t * 1.0067394967754815);
    double N = radius(phi);
    double h = heightOf(phi, N);
    double dh = 5.0, dphi = 5.0;
    // Converges in a few passes; the bound keeps points near the axis, where
    // the height settles slowly, from looping.
    for (int pass = 0; pass < 100 && (!(dh <= 1e-4) || dphi > 1e-10); ++pass)
    {
        const double nextPhi = std::atan(t / (1.0 - N * e2 / (h + N)));
        const double nextN = radius(nextPhi);
        const double nextH = heightOf(nextPhi, nextN);
        dh = std::fabs(nextH - h);
        dphi = std::fabs(nextPhi - phi);
        phi = nextPhi;
        N = nextN;
        h = nextH;
    }
    *latitude = phi;
    // The half-angle form divides 0 by 0 on the 180th meridian (Y = 0, X < 0).
    *longitude = (p + X) == 0.0 ? pi : 2.0 * std::atan(Y / (p + X));
    *height = h;
}
