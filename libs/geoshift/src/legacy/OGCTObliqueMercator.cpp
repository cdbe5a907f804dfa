// Hotine oblique Mercator, variant B (azimuth at the projection centre,
// coordinates from the centre), after the EPSG guidance note 7-2.

#include <cmath>
#include <geoshift/legacy/OGCTObliqueMercator.h>

bool OGCTObliqueMercator::Init(zoneCnstntObliqueMerc zone)
{
    m_pi = 4.0 * std::atan(1.0);
    m_twoPi = 2.0 * m_pi;
    m_quarterPi = m_pi / 4.0;
    m_halfPi = m_pi / 2.0;
    m_lonTolerance = 1e-10;
    m_eastingTolerance = 1e-10;

    m_centreLat = zone.centreLat;
    m_centreLon = zone.centreLon;
    m_scaleFactor = zone.scaleFactor;
    m_falseEasting = zone.falseEasting;
    m_falseNorthing = zone.falseNorthing;
    m_azimuth = zone.azimuth;
    m_rectifiedAngle = zone.rectifiedAngle;
    m_e = zone.ell.eccentricity;
    m_a = zone.ell.semiMajor;

    m_sinCentreLat = std::sin(m_centreLat);
    m_cosCentreLat = std::cos(m_centreLat);
    m_sin2CentreLat = m_sinCentreLat * m_sinCentreLat;
    m_cos2CentreLat = m_cosCentreLat * m_cosCentreLat;
    m_cos4CentreLat = m_cos2CentreLat * m_cos2CentreLat;
    m_sign = m_centreLat >= 0.0 ? 1 : -1;

    m_e2 = m_e * m_e;
    m_e4 = m_e2 * m_e2;
    m_e6 = m_e4 * m_e2;
    m_e8 = m_e6 * m_e2;
    m_ePrime2 = m_e2 / (1.0 - m_e2);
    m_w = std::sqrt(1.0 - m_e2 * m_sin2CentreLat);

    m_B = std::sqrt(1.0 + m_ePrime2 * m_cos4CentreLat);
    m_A = m_a * m_B * m_scaleFactor * std::sqrt(1.0 - m_e2) / (1.0 - m_e2 * m_sin2CentreLat);
    m_D = m_B * std::sqrt(1.0 - m_e2) / (m_w * m_cosCentreLat);
    const double esin = m_e * m_sinCentreLat;
    m_t0 = std::tan(m_quarterPi - m_centreLat / 2.0) / std::pow((1.0 - esin) / (1.0 + esin), m_e / 2.0);
    // A centre on the equator makes D one up to rounding; a value just below
    // one must not give the square root of a negative number.
    const double D2 = m_D * m_D < 1.0 ? 1.0 : m_D * m_D;
    m_F = m_D + m_sign * std::sqrt(D2 - 1.0);
    m_H = m_F * std::pow(m_t0, m_B);
    m_G = (m_F - 1.0 / m_F) / 2.0;
    m_gamma0 = std::asin(std::sin(m_azimuth) / m_D);
    m_cosGamma0 = std::cos(m_gamma0);
    m_sinGamma0 = std::sin(m_gamma0);

    double g = m_G * std::tan(m_gamma0);
    if (std::fabs(g - 1.0) <= 1e-10 || g > 1.0)
        g = 1.0;
    m_lambda0 = m_centreLon - std::asin(g) / m_B;

    if (std::fabs(m_azimuth - m_halfPi) <= 1e-10)
        m_uc = m_A * (m_centreLon - m_lambda0);
    else
        m_uc = (m_A / m_B) * m_sign * std::atan(std::sqrt(D2 - 1.0) / std::cos(m_azimuth));

    if (std::fabs(m_rectifiedAngle - m_halfPi) <= 1e-10)
    {
        m_cosGammaC = 0.0;
        m_sinGammaC = 1.0;
    }
    else
    {
        m_cosGammaC = std::cos(m_rectifiedAngle);
        m_sinGammaC = std::sin(m_rectifiedAngle);
    }
    return true;
}

double OGCTObliqueMercator::dGetIsometricLat(double latitude) const
{
    const double esin = m_e * std::sin(latitude);
    return std::log(std::tan(m_quarterPi + latitude / 2.0) *
                    std::pow((1.0 - esin) / (1.0 + esin), m_e / 2.0));
}

double OGCTObliqueMercator::dTrigSeries2468(double c2, double c4, double c6, double c8, double x) const
{
    return c8 * std::sin(8.0 * x) + c6 * std::sin(6.0 * x) + c4 * std::sin(4.0 * x) + c2 * std::sin(2.0 * x);
}

void OGCTObliqueMercator::TransGeoToMap(geodCoord* pos) const
{
    const double phi = pos->latitude;
    double lambda = pos->longitude;
    if (lambda - m_centreLon > m_pi)
        lambda -= m_twoPi;
    else if (lambda - m_centreLon < -m_pi)
        lambda += m_twoPi;

    // t = exp(-isometric latitude).
    const double t = std::exp(-dGetIsometricLat(phi));
    const double Q = m_H / std::pow(t, m_B);
    const double S = (Q - 1.0 / Q) / 2.0;
    const double T = (Q + 1.0 / Q) / 2.0;
    const double V = std::sin(m_B * (lambda - m_lambda0));
    const double U = (S * m_sinGamma0 - V * m_cosGamma0) / T;
    const double v = m_A * std::log((1.0 - U) / (1.0 + U)) / (2.0 * m_B);
    const double u =
        (m_A / m_B) * std::atan((S * m_cosGamma0 + V * m_sinGamma0) / std::cos(m_B * (lambda - m_lambda0)));

    double uPrime = 0.0;
    if (std::fabs(m_azimuth - m_halfPi) <= 1e-10)
    {
        // With the central line running east-west the natural origin lies a
        // quarter turn of the aposphere west of the centre, and the
        // arctangent above changes branch on the centre's meridian. Which
        // side a point is on follows from the sign of that cosine; near the
        // centre meridian a test on the longitude alone would pick the wrong
        // branch and put the point half the aposphere away.
        const double cosBL = std::cos(m_B * (lambda - m_lambda0));
        const bool east = cosBL < 0.0 || (cosBL == 0.0 && lambda - m_centreLon >= -m_lonTolerance);
        uPrime = east ? u + m_uc : u - m_uc;
    }
    else
        uPrime = u - std::fabs(m_uc) * m_sign;

    pos->easting = uPrime * m_sinGammaC + v * m_cosGammaC + m_falseEasting;
    pos->northing = uPrime * m_cosGammaC - v * m_sinGammaC + m_falseNorthing;
}

void OGCTObliqueMercator::TransMapToGeo(geodCoord* pos) const
{
    const double dE = pos->easting - m_falseEasting;
    const double dN = pos->northing - m_falseNorthing;
    const double vPrime = dE * m_cosGammaC - dN * m_sinGammaC;
    const double uPrime = dE * m_sinGammaC + dN * m_cosGammaC + std::fabs(m_uc) * m_sign;

    const double Q = std::exp(-m_B * vPrime / m_A);
    const double S = (Q - 1.0 / Q) / 2.0;
    const double T = (Q + 1.0 / Q) / 2.0;
    const double V = std::sin(m_B * uPrime / m_A);
    const double U = (V * m_cosGamma0 + S * m_sinGamma0) / T;
    const double t = std::pow(m_H / std::sqrt((1.0 + U) / (1.0 - U)), 1.0 / m_B);
    const double chi = m_halfPi - 2.0 * std::atan(t);

    const double c2 = m_e2 / 2.0 + 5.0 * m_e4 / 24.0 + m_e6 / 12.0 + 13.0 * m_e8 / 360.0;
    const double c4 = 7.0 * m_e4 / 48.0 + 29.0 * m_e6 / 240.0 + 811.0 * m_e8 / 11520.0;
    const double c6 = 7.0 * m_e6 / 120.0 + 81.0 * m_e8 / 1120.0;
    const double c8 = 4279.0 * m_e8 / 161280.0;
    const double phi = chi + dTrigSeries2468(c2, c4, c6, c8, chi);

    double lambda =
        m_lambda0 - std::atan((S * m_cosGamma0 - V * m_sinGamma0) / std::cos(m_B * uPrime / m_A)) / m_B;
    if (lambda - m_centreLon < -m_lonTolerance && dE > -m_eastingTolerance)
        lambda += m_pi / m_B;
    else if (lambda - m_centreLon > m_lonTolerance && dE < m_eastingTolerance)
        lambda -= m_pi / m_B;

    pos->latitude = phi;
    pos->longitude = lambda;
}

int latLong2XY_ObliqueMercator(const zoneCnstntObliqueMerc* zone, geodCoord* pos)
{
    OGCTObliqueMercator projection;
    projection.Init(*zone);
    projection.TransGeoToMap(pos);
    return 0;
}

int XY2latLong_ObliqueMercator(const zoneCnstntObliqueMerc* zone, geodCoord* pos)
{
    OGCTObliqueMercator projection;
    projection.Init(*zone);
    projection.TransMapToGeo(pos);
    return 0;
}
