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

// asin of a value that rounding may carry a hair beyond +-1 (an azimuth of
// 90 degrees makes G tan(gamma0) exactly 1 in theory).
double SafeAsin(double v)
{
    return std::asin(v > 1.0 ? 1.0 : (v < -1.0 ? -1.0 : v));
}

constexpr double kPi = 3.141592653589793;
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kQuarterPi = 0.7853981633974483;
constexpr double kTwoPi = 6.283185307179586;

double TFunction(double phi, double e)
{
    const double es = e * std::sin(phi);
    return std::tan(kQuarterPi - phi / 2.0) / std::pow((1.0 - es) / (1.0 + es), e / 2.0);
}

// A longitude difference the short way round.
double Reduce(double longitude)
{
    return longitude >= -kPi && longitude <= kPi ? longitude : std::remainder(longitude, kTwoPi);
}
} // namespace

void HotineObliqueMercatorConstants::Prepare(const HotineObliqueMercatorParameters& p)
{
    HotineObliqueMercatorConstants& c = *this;
    c = HotineObliqueMercatorConstants{};
    c.e = p.eccentricity;
    c.e2 = c.e * c.e;
    const double e4 = c.e2 * c.e2;
    const double e6 = e4 * c.e2;
    const double e8 = e4 * e4;
    c.signLat = SignOf(p.centreLat);

    const double sinC = std::sin(p.centreLat);
    const double cosC = std::cos(p.centreLat);
    c.B = std::sqrt(1.0 + c.e2 * cosC * cosC * cosC * cosC / (1.0 - c.e2));
    c.A = p.semiMajor * c.B * p.scaleFactor * std::sqrt(1.0 - c.e2) / (1.0 - c.e2 * sinC * sinC);
    const double t0 = TFunction(p.centreLat, c.e);
    const double D = c.B * std::sqrt(1.0 - c.e2) / (cosC * std::sqrt(1.0 - c.e2 * sinC * sinC));
    // At a centre on the equator D is 1 in theory and may come out a hair
    // below it; the square roots below then take 0.
    const double D2 = D * D < 1.0 ? 1.0 : D * D;
    const double F = D + std::sqrt(D2 - 1.0) * c.signLat;
    c.H = F * std::pow(t0, c.B);
    c.G = (F - 1.0 / F) / 2.0;
    c.gamma0 = SafeAsin(std::sin(p.azimuth) / D);
    c.lambda0 = p.centreLon - SafeAsin(c.G * std::tan(c.gamma0)) / c.B;
    if (std::fabs(p.azimuth - kHalfPi) <= kTolerance)
        c.uc = c.A * (p.centreLon - c.lambda0);
    else
        c.uc = (c.A / c.B) * std::atan(std::sqrt(D2 - 1.0) / std::cos(p.azimuth)) * c.signLat;
    c.cosGamma0 = std::cos(c.gamma0);
    c.sinGamma0 = std::sin(c.gamma0);
    c.cosGammaC = std::cos(p.rectifiedAngle);
    c.sinGammaC = std::sin(p.rectifiedAngle);
    c.halfE = c.e / 2.0;
    c.aOverB = c.A / c.B;
    c.bOverA = c.B / c.A;
    c.inverseB = 1.0 / c.B;
    c.c1 = c.e2 / 2.0 + 5.0 * e4 / 24.0 + e6 / 12.0 + 13.0 * e8 / 360.0;
    c.c2 = 7.0 * e4 / 48.0 + 29.0 * e6 / 240.0 + 811.0 * e8 / 11520.0;
    c.c3 = 7.0 * e6 / 120.0 + 81.0 * e8 / 1120.0;
    c.c4 = 4279.0 * e8 / 161280.0;
}

bool HotineObliqueMercatorForward(const HotineObliqueMercatorParameters& p, geodCoord& point)
{
    HotineObliqueMercatorConstants c;
    c.Prepare(p);
    return HotineObliqueMercatorForward(c, p, point);
}

bool HotineObliqueMercatorInverse(const HotineObliqueMercatorParameters& p, geodCoord& point)
{
    HotineObliqueMercatorConstants c;
    c.Prepare(p);
    return HotineObliqueMercatorInverse(c, p, point);
}

bool HotineObliqueMercatorForward(const HotineObliqueMercatorConstants& c,
                                  const HotineObliqueMercatorParameters& p, geodCoord& point)
{
    const double phi = point.latitude;
    // The longitude from the centre and from the natural origin, the short
    // way round.
    const double fromCentre = Reduce(point.longitude - p.centreLon);
    const double dLambda = Reduce(point.longitude - c.lambda0);

    const double es = c.e * std::sin(phi);
    const double t = std::tan(kQuarterPi - phi / 2.0) / std::pow((1.0 - es) / (1.0 + es), c.halfE);
    const double Q = c.H / std::pow(t, c.B);
    const double S = (Q - 1.0 / Q) / 2.0;
    const double T = (Q + 1.0 / Q) / 2.0;
    const double V = std::sin(c.B * dLambda);
    const double U = (-V * c.cosGamma0 + S * c.sinGamma0) / T;
    const double v = c.aOverB * 0.5 * std::log((1.0 - U) / (1.0 + U));
    double u = c.aOverB * std::atan((S * c.cosGamma0 + V * c.sinGamma0) / std::cos(c.B * dLambda));

    if (p.variantB)
    {
        if (std::fabs(p.azimuth - kHalfPi) <= kTolerance)
        {
            if (std::fabs(fromCentre) <= kTolerance)
                u = 0.0;
            else
                u = u - std::fabs(c.uc) * c.signLat * SignOf(-fromCentre);
        }
        else
            u = u - std::fabs(c.uc) * c.signLat;
    }

    point.easting = v * c.cosGammaC + u * c.sinGammaC + p.falseEasting;
    point.northing = u * c.cosGammaC - v * c.sinGammaC + p.falseNorthing;
    return true;
}

bool HotineObliqueMercatorInverse(const HotineObliqueMercatorConstants& c,
                                  const HotineObliqueMercatorParameters& p, geodCoord& point)
{
    const double dE = point.easting - p.falseEasting;
    const double dN = point.northing - p.falseNorthing;

    const double v = dE * c.cosGammaC - dN * c.sinGammaC;
    double u = dN * c.cosGammaC + dE * c.sinGammaC;
    if (p.variantB)
        u = u + std::fabs(c.uc) * c.signLat;

    const double Q = std::exp(-c.bOverA * v);
    const double S = (Q - 1.0 / Q) / 2.0;
    const double T = (Q + 1.0 / Q) / 2.0;
    const double V = std::sin(c.bOverA * u);
    const double U = (V * c.cosGamma0 + S * c.sinGamma0) / T;
    const double t = std::pow(c.H / std::sqrt((1.0 + U) / (1.0 - U)), c.inverseB);
    const double chi = kHalfPi - 2.0 * std::atan(t);

    // sin(2k chi) by the recurrence of multiple angles from sin and cos of 2 chi.
    const double s2 = std::sin(2.0 * chi);
    const double c2x = std::cos(2.0 * chi);
    const double s4 = 2.0 * s2 * c2x;
    const double c4x = 2.0 * c2x * c2x - 1.0;
    const double s6 = s4 * c2x + c4x * s2;
    const double s8 = 2.0 * s4 * c4x;
    point.latitude = chi + c.c1 * s2 + c.c2 * s4 + c.c3 * s6 + c.c4 * s8;
    // The quadrant-aware arctangent: with an azimuth of 90 degrees the
    // natural origin lies a quarter turn of the aposphere away, and points
    // east of the centre have cos(B u / A) below 0.
    point.longitude = Reduce(
        c.lambda0 - std::atan2(S * c.cosGamma0 - V * c.sinGamma0, std::cos(c.bOverA * u)) * c.inverseB);
    return true;
}
} // namespace Geoshift
