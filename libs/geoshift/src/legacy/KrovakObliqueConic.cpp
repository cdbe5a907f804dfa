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

constexpr double kQuarterPi = 0.7853981633974483;
constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;

// A longitude (difference) the short way round.
double Reduce(double longitude)
{
    return longitude >= -kPi && longitude <= kPi ? longitude : std::remainder(longitude, kTwoPi);
}
} // namespace

void KrovakObliqueConicConstants::Prepare(const zoneCnstntKrovakObliqueConic& z)
{
    KrovakObliqueConicConstants& c = *this;
    const double a = z.ell.semiMajor;
    const double e = z.ell.eccentricity;
    const double e2 = e * e;
    c.e = e;
    c.halfE = e / 2.0;
    const double sinC = std::sin(z.centreLat);
    const double cosC = std::cos(z.centreLat);
    c.B = std::sqrt(1.0 + e2 * std::pow(cosC, 4) / (1.0 - e2));
    c.inverseB = 1.0 / c.B;
    c.halfEB = e * c.B / 2.0;
    const double U0 = std::asin(sinC / c.B);
    const double t0 = std::tan(U0 / 2.0 + kQuarterPi);
    c.k = t0 * std::pow((1.0 + e * sinC) / (1.0 - e * sinC), e * c.B / 2.0) /
          std::pow(std::tan(z.centreLat / 2.0 + kQuarterPi), c.B);
    c.kInverseRoot = std::pow(c.k, -1.0 / c.B);
    c.n = std::sin(z.pseudoParallelLat);
    c.inverseN = 1.0 / c.n;
    const double A = a * std::sqrt(1.0 - e2) / (1.0 - e2 * sinC * sinC);
    c.rho0 = z.pseudoParallelScale * A / std::tan(z.pseudoParallelLat);
    c.tanParallel = std::tan(z.pseudoParallelLat / 2.0 + kQuarterPi);
    c.rhoScale = c.rho0 * std::pow(c.tanParallel, c.n);
    c.cosAxis = std::cos(z.coneAxisCoLat);
    c.sinAxis = std::sin(z.coneAxisCoLat);
}

int KrovakObliqueConicForward(const zoneCnstntKrovakObliqueConic& zone, const KrovakObliqueConicConstants& c,
                              geodCoord& pos)
{
    const double phi = pos.latitude;
    const double esin = c.e * std::sin(phi);
    const double U = 2.0 * (std::atan(c.k * std::pow(std::tan(phi / 2.0 + kQuarterPi), c.B) /
                                      std::pow((1.0 + esin) / (1.0 - esin), c.halfEB)) -
                            kQuarterPi);
    const double V = c.B * Reduce(zone.originLon - pos.longitude);
    const double cosU = std::cos(U);
    const double T = std::asin(c.cosAxis * std::sin(U) + c.sinAxis * cosU * std::cos(V));
    const double D = std::asin(cosU * std::sin(V) / std::cos(T));
    const double theta = c.n * D;
    const double rho = c.rhoScale / std::pow(std::tan(T / 2.0 + kQuarterPi), c.n);
    pos.easting = rho * std::cos(theta) + zone.falseEasting;
    pos.northing = rho * std::sin(theta) + zone.falseNorthing;
    return 0;
}

int KrovakObliqueConicInverse(const zoneCnstntKrovakObliqueConic& zone, const KrovakObliqueConicConstants& c,
                              geodCoord& pos)
{
    const double Xp = pos.easting - zone.falseEasting;
    const double Yp = pos.northing - zone.falseNorthing;
    const double rho = std::sqrt(Xp * Xp + Yp * Yp);
    const double theta = std::atan(Yp / Xp);
    const double D = theta * c.inverseN;
    const double T = 2.0 * (std::atan(std::pow(c.rho0 / rho, c.inverseN) * c.tanParallel) - kQuarterPi);
    const double cosT = std::cos(T);
    const double U = std::asin(c.cosAxis * std::sin(T) - c.sinAxis * cosT * std::cos(D));
    const double V = std::asin(cosT * std::sin(D) / std::cos(U));

    // Fixed-point iteration from the centre latitude, run until it settles:
    // a fixed number of steps leaves millimetres of error far from the
    // centre.
    const double base = c.kInverseRoot * std::pow(std::tan(U / 2.0 + kQuarterPi), c.inverseB);
    double phi = zone.centreLat;
    for (int step = 0; step < kMaxLatitudeSteps; ++step)
    {
        const double esin = c.e * std::sin(phi);
        const double next =
            2.0 * (std::atan(base * std::pow((1.0 + esin) / (1.0 - esin), c.halfE)) - kQuarterPi);
        const bool settled = std::fabs(next - phi) < kLatitudeTolerance;
        phi = next;
        if (settled)
            break;
    }
    pos.latitude = phi;
    pos.longitude = Reduce(zone.originLon - V * c.inverseB);
    return 0;
}

int latLong2XY_KrovakObliqueConic(const zoneCnstntKrovakObliqueConic* zone, geodCoord* pos)
{
    KrovakObliqueConicConstants c;
    c.Prepare(*zone);
    return KrovakObliqueConicForward(*zone, c, *pos);
}

int XY2latLong_KrovakObliqueConic(const zoneCnstntKrovakObliqueConic* zone, geodCoord* pos)
{
    KrovakObliqueConicConstants c;
    c.Prepare(*zone);
    return KrovakObliqueConicInverse(*zone, c, *pos);
}
