#include <cmath>
#include <geoshift/legacy/StatePlaneObliqueMercator.h>
#include <geoshift/legacy/TransverseMercator.h>
#include <gridcalc/SPC27Projections.h>

namespace
{
constexpr double kFoot = 1200.0 / 3937.0; // US survey foot, metres
constexpr double kClarkeA = 6378206.4, kClarkeB = 6356583.8;
constexpr double kFeetPerMuSecond = 101.2794065;
const double kPi = 4.0 * std::atan(1.0);
const double kSecond = kPi / 648000.0;

ellipsoid clarke1866()
{
    ellipsoid ell;
    initEllipsoid(&ell, kClarkeA, (kClarkeA - kClarkeB) / kClarkeA);
    return ell;
}

// Rectifying latitude in seconds of arc, by the formula of the tables.
double muSeconds(double phi)
{
    const double c = std::cos(phi), s = std::sin(phi), c2 = c * c;
    return phi / kSecond - (1052.893882 - (4.483344 - 0.02352 * c2) * c2) * s * c;
}

// Latitude of a rectifying latitude (seconds); the correction term changes
// slowly, so a few fixed-point steps settle it.
double latitudeOfMu(double mu)
{
    double phi = mu * kSecond;
    for (int i = 0; i < 20; ++i)
    {
        const double next = phi + (mu - muSeconds(phi)) * kSecond;
        const bool settled = std::fabs(next - phi) < 1e-15;
        phi = next;
        if (settled)
            break;
    }
    return phi;
}

// The zone in the legacy library's record, metres.
zoneCnstnt transverseZone(double centralMeridianSec, double scale, double originLat, double falseEastingFt)
{
    zoneCnstnt z{};
    z.projType = 0;
    z.cmOrAzimuth = centralMeridianSec * kSecond;
    z.scaleFactor = scale;
    z.falseNorthing = 0.0;
    z.falseEasting = falseEastingFt * kFoot;
    z.originLat = originLat;
    z.originLon = z.cmOrAzimuth;
    return z;
}

zoneCnstnt alaskaObliqueZone()
{
    zoneCnstnt z{};
    z.projType = 2;
    z.cmOrAzimuth = std::atan(-0.75);
    z.scaleFactor = 0.9999;
    z.falseNorthing = -16404166.67 * kFoot;
    z.falseEasting = 16404166.67 * kFoot;
    z.originLat = 57.0 * kPi / 180.0;
    z.originLon = (133.0 + 40.0 / 60.0) * kPi / 180.0;
    return z;
}

using Projection = int (*)(const ellipsoid*, const zoneCnstnt*, geodCoord*);

// Runs a metric projection on a position whose grid values are in feet.
int forwardInFeet(Projection project, const zoneCnstnt& z, geodCoord* pos)
{
    const ellipsoid ell = clarke1866();
    geodCoord work = *pos;
    const int status = project(&ell, &z, &work);
    if (status != 0)
        return status;
    pos->northing = work.northing / kFoot;
    pos->easting = work.easting / kFoot;
    pos->pointScale = work.pointScale;
    pos->convergence = work.convergence;
    return 0;
}

int inverseInFeet(Projection project, const zoneCnstnt& z, geodCoord* pos)
{
    const ellipsoid ell = clarke1866();
    geodCoord work = *pos;
    work.northing = pos->northing * kFoot;
    work.easting = pos->easting * kFoot;
    const int status = project(&ell, &z, &work);
    if (status != 0)
        return status;
    pos->latitude = work.latitude;
    pos->longitude = work.longitude;
    pos->pointScale = work.pointScale;
    pos->convergence = work.convergence;
    return 0;
}

zoneCnstnt tmZoneOf(const zoneconstant27& z)
{
    const double mu = z.tm.originMinutes * 60.0 + z.tm.originSeconds;
    return transverseZone(z.centralMeridianSec, z.tm.scaleFactor, latitudeOfMu(mu), z.falseEastingFt);
}

zoneCnstnt alaskaTransverseZone(const zoneconstant27& z)
{
    return transverseZone(z.centralMeridianSec, 0.9999, 54.0 * kPi / 180.0, z.falseEastingFt);
}

// Lambert radius series: R - R0 as a function of the arc s (feet), and its
// derivative, the scale along the meridian.
struct LambertSeries
{
    const zoneconstant27Lambert& c;
    double radiusOffset(double s) const
    {
        const double u = s * 1e-8;
        return c.scaleFactor * s * (1.0 + u * u * (c.seriesU2 - c.seriesU3 * u + c.seriesU4 * u * u));
    }
    double scale(double s) const
    {
        const double u = s * 1e-8;
        return c.scaleFactor *
               (1.0 + u * u * (3.0 * c.seriesU2 - 4.0 * c.seriesU3 * u + 5.0 * c.seriesU4 * u * u));
    }
};
} // namespace

int geod2TM27(const zoneconstant27* zone, geodCoord* pos)
{
    return forwardInFeet(geod2TM, tmZoneOf(*zone), pos);
}

int TM272Geod(const zoneconstant27* zone, geodCoord* pos)
{
    return inverseInFeet(tmGrid2Geod, tmZoneOf(*zone), pos);
}

int geod2TMAlaska27(const zoneconstant27* zone, geodCoord* pos)
{
    return forwardInFeet(geod2TM, alaskaTransverseZone(*zone), pos);
}

int TMAlaska272Geod(const zoneconstant27* zone, geodCoord* pos)
{
    return inverseInFeet(tmGrid2Geod, alaskaTransverseZone(*zone), pos);
}

int geod2OM27(const zoneconstant27*, geodCoord* pos)
{
    return forwardInFeet(geod2OM, alaskaObliqueZone(), pos);
}

int OM272Geod(const zoneconstant27*, geodCoord* pos)
{
    return inverseInFeet(omGrid2Geod, alaskaObliqueZone(), pos);
}

int geod2Lambert27(const zoneconstant27* zone, geodCoord* pos)
{
    const zoneconstant27Lambert& c = zone->lambert;
    if (!(c.coneConstant > 0.0) || !(c.scaleFactor > 0.0))
        return 1;
    const LambertSeries series{c};
    const double mu0 = c.centralMinutes * 60.0 + c.centralSeconds;
    const double s = kFeetPerMuSecond * (mu0 - muSeconds(pos->latitude));
    const double radius = c.radiusCentral + series.radiusOffset(s);
    // The Aleutian zone spans the 180th meridian: the longitude difference is
    // taken the short way round.
    const double dLon = std::remainder(zone->centralMeridianSec * kSecond - pos->longitude, 2.0 * kPi);
    const double theta = c.coneConstant * dLon;
    pos->easting = radius * std::sin(theta) + zone->falseEastingFt;
    pos->northing = c.radiusOrigin - radius * std::cos(theta);
    pos->pointScale = series.scale(s);
    pos->convergence = theta;
    return 0;
}

int Lambert272Geod(const zoneconstant27* zone, geodCoord* pos)
{
    const zoneconstant27Lambert& c = zone->lambert;
    if (!(c.coneConstant > 0.0) || !(c.scaleFactor > 0.0))
        return 1;
    const LambertSeries series{c};
    const double dx = pos->easting - zone->falseEastingFt;
    const double dy = c.radiusOrigin - pos->northing;
    const double theta = std::atan2(dx, dy);
    const double radius = std::hypot(dx, dy);
    // Newton steps on the arc from the central parallel; the series is
    // nearly linear, so a handful of steps reach the last digits.
    double s = (radius - c.radiusCentral) / c.scaleFactor;
    for (int i = 0; i < 8; ++i)
    {
        const double step = (c.radiusCentral + series.radiusOffset(s) - radius) / series.scale(s);
        s -= step;
        if (std::fabs(step) < 1e-9)
            break;
    }
    if (!std::isfinite(s))
        return 1;
    const double mu0 = c.centralMinutes * 60.0 + c.centralSeconds;
    pos->latitude = latitudeOfMu(mu0 - s / kFeetPerMuSecond);
    pos->longitude = std::remainder(zone->centralMeridianSec * kSecond - theta / c.coneConstant, 2.0 * kPi);
    pos->pointScale = series.scale(s);
    pos->convergence = theta;
    return 0;
}
