#include <cmath>
#include <geoshift/projections/HotineObliqueMercator.h>

namespace Geoshift
{
namespace
{
constexpr double kTolerance = 1e-08;

double SignOf(double v)
{
    return v >= 0.0 ? 1.0 : -1.0;
}

// The constants of one projection (EPSG notation).
struct HotineConstants
{
    double pi, twoPi, halfPi, quarterPi;
    double e, e2, e4, e6, e8, ePrime2;
    double B, A, t0, D, F, H, G;
    double gamma0, lambda0, uc;
    double cosGamma0, sinGamma0, cosGammaC, sinGammaC;
    double signLat;
};

// asin of a value that rounding may carry a hair beyond +-1 (an azimuth of
// 90 degrees makes G tan(gamma0) exactly 1 in theory).
double SafeAsin(double v)
{
    return std::asin(v > 1.0 ? 1.0 : (v < -1.0 ? -1.0 : v));
}

double TFunction(double phi, double e, double quarterPi)
{
    const double es = e * std::sin(phi);
    return std::tan(quarterPi - phi / 2.0) / std::pow((1.0 - es) / (1.0 + es), e / 2.0);
}

HotineConstants SetUp(const HotineObliqueMercatorParameters& p)
{
    HotineConstants c{};
    c.pi = 4.0 * std::atan(1.0);
    c.twoPi = 2.0 * c.pi;
    c.halfPi = c.pi / 2.0;
    c.quarterPi = c.pi / 4.0;
    c.e = p.eccentricity;
    c.e2 = c.e * c.e;
    c.e4 = c.e2 * c.e2;
    c.e6 = c.e4 * c.e2;
    c.e8 = c.e4 * c.e4;
    c.ePrime2 = c.e2 / (1.0 - c.e2);
    c.signLat = SignOf(p.centreLat);

    const double sinC = std::sin(p.centreLat);
    const double cosC = std::cos(p.centreLat);
    c.B = std::sqrt(1.0 + c.e2 * cosC * cosC * cosC * cosC / (1.0 - c.e2));
    c.A = p.semiMajor * c.B * p.scaleFactor * std::sqrt(1.0 - c.e2) / (1.0 - c.e2 * sinC * sinC);
    c.t0 = TFunction(p.centreLat, c.e, c.quarterPi);
    c.D = c.B * std::sqrt(1.0 - c.e2) / (cosC * std::sqrt(1.0 - c.e2 * sinC * sinC));
    // At a centre on the equator D is 1 in theory and may come out a hair
    // below it; the square roots below then take 0.
    const double D2 = c.D * c.D < 1.0 ? 1.0 : c.D * c.D;
    c.F = c.D + std::sqrt(D2 - 1.0) * c.signLat;
    c.H = c.F * std::pow(c.t0, c.B);
    c.G = (c.F - 1.0 / c.F) / 2.0;
    c.gamma0 = SafeAsin(std::sin(p.azimuth) / c.D);
    c.lambda0 = p.centreLon - SafeAsin(c.G * std::tan(c.gamma0)) / c.B;
    if (std::fabs(p.azimuth - c.halfPi) <= kTolerance)
        c.uc = c.A * (p.centreLon - c.lambda0);
    else
        c.uc = (c.A / c.B) * std::atan(std::sqrt(D2 - 1.0) / std::cos(p.azimuth)) * c.signLat;
    c.cosGamma0 = std::cos(c.gamma0);
    c.sinGamma0 = std::sin(c.gamma0);
    c.cosGammaC = std::cos(p.rectifiedAngle);
    c.sinGammaC = std::sin(p.rectifiedAngle);
    return c;
}
} // namespace

bool HotineObliqueMercatorForward(const HotineObliqueMercatorParameters& p, geodCoord& point)
{
    const HotineConstants c = SetUp(p);
    const double phi = point.latitude;
    const double lambda = point.longitude;

    const double t = TFunction(phi, c.e, c.quarterPi);
    const double Q = c.H / std::pow(t, c.B);
    const double S = (Q - 1.0 / Q) / 2.0;
    const double T = (Q + 1.0 / Q) / 2.0;
    const double V = std::sin(c.B * (lambda - c.lambda0));
    const double U = (-V * c.cosGamma0 + S * c.sinGamma0) / T;
    const double v = c.A * std::log((1.0 - U) / (1.0 + U)) / (2.0 * c.B);
    double u =
        (c.A / c.B) * std::atan((S * c.cosGamma0 + V * c.sinGamma0) / std::cos(c.B * (lambda - c.lambda0)));

    if (p.variantB)
    {
        if (std::fabs(p.azimuth - c.halfPi) <= kTolerance)
        {
            if (std::fabs(p.centreLon - lambda) <= kTolerance)
                u = 0.0;
            else
                u = u - std::fabs(c.uc) * c.signLat * SignOf(p.centreLon - lambda);
        }
        else
            u = u - std::fabs(c.uc) * c.signLat;
    }

    point.easting = v * c.cosGammaC + u * c.sinGammaC + p.falseEasting;
    point.northing = u * c.cosGammaC - v * c.sinGammaC + p.falseNorthing;
    return true;
}

bool HotineObliqueMercatorInverse(const HotineObliqueMercatorParameters& p, geodCoord& point)
{
    const HotineConstants c = SetUp(p);
    const double dE = point.easting - p.falseEasting;
    const double dN = point.northing - p.falseNorthing;

    const double v = dE * c.cosGammaC - dN * c.sinGammaC;
    double u = dN * c.cosGammaC + dE * c.sinGammaC;
    if (p.variantB)
        u = u + std::fabs(c.uc) * c.signLat;

    const double Q = std::exp(-c.B * v / c.A);
    const double S = (Q - 1.0 / Q) / 2.0;
    const double T = (Q + 1.0 / Q) / 2.0;
    const double V = std::sin(c.B * u / c.A);
    const double U = (V * c.cosGamma0 + S * c.sinGamma0) / T;
    const double t = std::pow(c.H / std::sqrt((1.0 + U) / (1.0 - U)), 1.0 / c.B);
    const double chi = c.halfPi - 2.0 * std::atan(t);

    const double c1 = c.e2 / 2.0 + 5.0 * c.e4 / 24.0 + c.e6 / 12.0 + 13.0 * c.e8 / 360.0;
    const double c2 = 7.0 * c.e4 / 48.0 + 29.0 * c.e6 / 240.0 + 811.0 * c.e8 / 11520.0;
    const double c3 = 7.0 * c.e6 / 120.0 + 81.0 * c.e8 / 1120.0;
    const double c4 = 4279.0 * c.e8 / 161280.0;
    point.latitude = chi + c1 * std::sin(2.0 * chi) + c2 * std::sin(4.0 * chi) + c3 * std::sin(6.0 * chi) +
                     c4 * std::sin(8.0 * chi);
    // The quadrant-aware arctangent: with an azimuth of 90 degrees the
    // natural origin lies a quarter turn of the aposphere away, and points
    // east of the centre have cos(B u / A) below 0.
    point.longitude =
        c.lambda0 - std::atan2(S * c.cosGamma0 - V * c.sinGamma0, std::cos(c.B * u / c.A)) / c.B;
    return true;
}
} // namespace Geoshift
