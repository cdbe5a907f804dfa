#include "ProjectionChecks.h"

#include <basekit/Format.h>
#include <cmath>
#include <geoshift/ProjectionParameters.h>
#include <geoshift/projections/TransverseMercator27ProjectionTransformer.h>
#include <new>

namespace Geoshift
{
using namespace ProjectionChecks;

namespace
{
// Clarke 1866.
constexpr double kE2 = 0.006768658;
constexpr double kEp2 = 0.0068147849;
constexpr double kSecondsPerRadian = 206264.80624709636;
constexpr double kRadiansPerSecond = 4.84813681109536e-06;
constexpr double kFeetPerMetre = 3.280833333333;
constexpr double kMetresPerFoot = 0.30480060960125016;
constexpr double kDegreesPerSecond = 1.0 / 3600.0;

double Cube(double v)
{
    return v * v * v;
}

// Seconds of arc to radians the way the tables' formulas do it.
double SecondsToRadians(double seconds)
{
    return seconds * kDegreesPerSecond * kRadiansPerDegree;
}

// Radians to seconds of arc through the degree, minute and second split of
// the tables (a value within 1e-7 degree of a whole degree counts as whole).
double SplitSeconds(double radians)
{
    int degrees = 0, minutes = 0;
    double seconds = 0.0;
    Format::d2dms(radians * kDegreesPerRadian, degrees, minutes, seconds);
    return degrees * 3600.0 + minutes * 60.0 + seconds;
}
} // namespace

double LongitudeToWestPositive(double longitude)
{
    return longitude >= 0.0 ? kTwoPi - longitude : -longitude;
}

double LongitudeToEastPositive(double westLongitude)
{
    return westLongitude < kPi ? -westLongitude : kTwoPi - westLongitude;
}

// ---------------------------------------------------------------------------
// Ordinary zones

TransverseMercator27ProjectionTransformer::TransverseMercator27ProjectionTransformer()
    : m_T1(0.0), m_T2(0.0), m_T3(0.0), m_T4(0.0), m_T5(0.0), m_T6(0.0)
{
}

TransverseMercator27ProjectionTransformer::TransverseMercator27ProjectionTransformer(
    const ProjectionParameters& parameters)
    : m_T1(parameters.m_T1), m_T2(parameters.m_T2), m_T3(parameters.m_T3), m_T4(parameters.m_T4),
      m_T5(parameters.m_T5), m_T6(parameters.m_T6)
{
}

void TransverseMercator27ProjectionTransformer::GetParams(double* constants) const
{
    constants[0] = m_T1;
    constants[1] = m_T2;
    constants[2] = m_T3;
    constants[3] = m_T4;
    constants[4] = m_T5;
    constants[5] = m_T6;
}

ErrorID TransverseMercator27ProjectionTransformer::TransformGeodeticToGrid(double latitude, double longitude,
                                                                           double height, bool, double& x,
                                                                           double& y, double& z,
                                                                           double* scale)
{
    const char* where = "TransverseMercator27ProjectionTransformer::TransformGeodeticToGrid";
    if (const ErrorID result = CheckFinite(latitude, longitude, height, where))
        return result;
    double T[6];
    GetParams(T);
    if (T[4] == 0.0)
        return ReportNotInitialised(where);

    const double latSeconds = SplitSeconds(latitude);
    const double lonSeconds = SplitSeconds(LongitudeToWestPositive(longitude));

    const double phi = SecondsToRadians(latSeconds);
    const double sinPhi = std::sin(phi);
    const double W = 1.0 - kE2 * sinPhi * sinPhi;
    const double c = std::cos(phi);

    const double dLambda = T[1] - lonSeconds;
    const double U = dLambda - 3.9174 * Cube(dLambda / 1e4);
    const double Y = U * 30.92241724 * c / std::sqrt(W);
    const double g = Y + 4.0831 * Cube(Y / 1e5);

    const double xPrime = T[4] * g * kFeetPerMetre;
    const double E = T[0] + xPrime + T[5] * Cube(xPrime / 1e5);

    const double phi1Seconds = latSeconds + (25.52381 / 1e10) * W * W * g * g * std::tan(phi);
    const double phi1 = SecondsToRadians(phi1Seconds);
    const double sinPhi1 = std::sin(phi1);
    const double W1 = 1.0 - kE2 * sinPhi1 * sinPhi1;
    const double phi2Seconds = latSeconds + (25.52381 / 1e10) * W1 * W1 * g * g * std::tan(phi1);
    const double phi2 = SecondsToRadians(phi2Seconds);

    double wholeMinutes = 0.0;
    std::modf(phi2Seconds * (1.0 / 60.0), &wholeMinutes);
    const double dPhi = (phi2Seconds - 60.0 * wholeMinutes) + (wholeMinutes - T[2]) * 60.0 - T[3];
    const double c2 = std::cos(phi2) * std::cos(phi2);
    const double N =
        T[4] * 101.2794065 *
        (dPhi - std::cos(phi2) * std::sin(phi2) * (1052.893882 - (4.483344 - 0.02352 * c2) * c2));

    const double q = 1.0 + kEp2 * c * c;
    const double k =
        T[4] * (1.0 + q * q * ((E - T[0]) / 1e6) * ((E - T[0]) / 1e6) / (T[4] * T[4] * 881.749162));

    const double easting = E * kMetresPerFoot;
    const double northing = N * kMetresPerFoot;
    return SetGridResult(where, easting, northing, height, k, x, y, z, scale);
}

ErrorID TransverseMercator27ProjectionTransformer::TransformGridToGeodetic(double x, double y, double z, bool,
                                                                           double& latitude,
                                                                           double& longitude, double& height)
{
    const char* where = "TransverseMercator27ProjectionTransformer::TransformGridToGeodetic";
    if (const ErrorID result = CheckFinite(x, y, z, where))
        return result;
    double T[6];
    GetParams(T);
    if (T[4] == 0.0)
        return ReportNotInitialised(where);

    const double E = x * kFeetPerMetre;
    const double N = y * kFeetPerMetre;
    const double xPrime = E - T[0];
    const double x1 = xPrime - T[5] * Cube(xPrime / 1e5);
    const double x2 = xPrime - T[5] * Cube(x1 / 1e5);
    const double s = x2 * (1.0 / T[4]) * 0.3048006099;

    const double phiPrime = N * (1.0 / T[4]) * 0.009873675553 + T[3];
    const double phiA = (phiPrime / 3600.0 + T[2] / 60.0) * kRadiansPerDegree;
    const double cA2 = std::cos(phiA) * std::cos(phiA);
    const double phiF =
        phiPrime + (1047.54671 + (6.19276 + 0.050912 * cA2) * cA2) * std::cos(phiA) * std::sin(phiA);

    const double phiB = (phiF / 3600.0 + T[2] / 60.0) * kRadiansPerDegree;
    const double sinB = std::sin(phiB);
    const double Wb = 1.0 - kE2 * sinB * sinB;
    const double phiSeconds = phiF - 25.52381 * Wb * Wb * (s / 1e5) * (s / 1e5) * std::tan(phiB);
    const double phi = (phiSeconds / 3600.0 + T[2] / 60.0) * kRadiansPerDegree;

    const double s1 = s - 4.0831 * Cube(s / 1e5);
    const double s2 = s - 4.0831 * Cube(s1 / 1e5);
    const double sinPhi = std::sin(phi);
    const double dLambda1 = s2 * std::sqrt(1.0 - kE2 * sinPhi * sinPhi) / (30.92241724 * std::cos(phi));
    const double dLambda2 = dLambda1 + 3.9174 * Cube(dLambda1 / 1e4);
    const double westSeconds = T[1] - dLambda1 - 3.9174 * Cube(dLambda2 / 1e4);
    const double west = SecondsToRadians(westSeconds);

    return SetGeodeticResult(where, phi, LongitudeToEastPositive(west), z, latitude, longitude, height);
}

ProjectionTransformer* TransverseMercator27ProjectionTransformer::Clone() const
{
    return new (std::nothrow) TransverseMercator27ProjectionTransformer(*this);
}

// ---------------------------------------------------------------------------
// Alaska zones 2 to 9

TransverseMercatorAlaska27PojectionTransformer::TransverseMercatorAlaska27PojectionTransformer()
    : m_central_meridian(0.0), m_false_easting(0.0)
{
}

TransverseMercatorAlaska27PojectionTransformer::TransverseMercatorAlaska27PojectionTransformer(
    const ProjectionParameters& parameters)
    : m_central_meridian(parameters.m_T2), m_false_easting(parameters.m_T3)
{
}

ErrorID TransverseMercatorAlaska27PojectionTransformer::TransformGeodeticToGrid(
    double latitude, double longitude, double height, bool, double& x, double& y, double& z, double* scale)
{
    const char* where = "TransverseMercatorAlaska27PojectionTransformer::TransformGeodeticToGrid";
    if (const ErrorID result = CheckFinite(latitude, longitude, height, where))
        return result;

    const double phiSeconds = latitude * kSecondsPerRadian;
    const double c = std::cos(latitude);
    const double c2 = c * c;
    const double c4 = c2 * c2;
    const double s = std::sqrt(1.0 - c2);
    const double lambdaSeconds = LongitudeToWestPositive(longitude) * kSecondsPerRadian;
    const double w = (m_central_meridian - lambdaSeconds) * 0.0001;
    const double w2 = w * w;
    const double q = 1.0 + 0.0068147849 * c2;
    const double rootQ = std::sqrt(q);

    const double E =
        m_false_easting + 1017862.15 * c * w *
                              (1.0 - 0.000391740509 * w2 * (1.0 - 2.0 * c2 - 0.00681478 * c4) +
                               4.60382e-08 * w2 * w2 * (1.0 - 20.0 * c2 + (23.6047 + 0.4907 * c2) * c4)) /
                              rootQ;
    const double N =
        24673.6748 * c * s * w2 *
            (1.0 + w2 * (0.0001958703 * (6.0 * c2 + (0.06133306 + 0.00018577 * c2) * c4 - 1.0) +
                         1.5346e-08 * w2 * (1.0 - 60.0 * c2 + (117.75 + 4.089 * c2) * c4))) /
            rootQ +
        101.269278503 * ((phiSeconds - 193900.05442) - s * c * (1052.893943 - 4.483386 * c2 + 0.023559 * c4));
    const double u = (E - m_false_easting) * 1e-06;
    const double k = 0.9999 * (1.0 + q * q * u * u * 0.0011343362410670325);

    const double easting = E * kMetresPerFoot;
    const double northing = N * kMetresPerFoot;
    return SetGridResult(where, easting, northing, height, k, x, y, z, scale);
}

ErrorID TransverseMercatorAlaska27PojectionTransformer::TransformGridToGeodetic(double x, double y, double z,
                                                                                bool, double& latitude,
                                                                                double& longitude,
                                                                                double& height)
{
    const char* where = "TransverseMercatorAlaska27PojectionTransformer::TransformGridToGeodetic";
    if (const ErrorID result = CheckFinite(x, y, z, where))
        return result;

    const double E = x * kFeetPerMetre;
    const double N = y * kFeetPerMetre;
    const double phiPrime = N * 0.00987466302498 + 193900.05442;
    const double cp = std::cos(phiPrime * kRadiansPerSecond);
    const double cp2 = cp * cp;
    const double phiF =
        phiPrime + std::sqrt(1.0 - cp2) * cp * (1047.546691 + (6.193011 + 0.050699 * cp2) * cp2);

    const double cf = std::cos(phiF * kRadiansPerSecond);
    const double cf2 = cf * cf;
    const double u = (E - m_false_easting) * 1e-06;
    const double u2 = u * u;
    const double q = 1.0 + 0.0068147849 * cf2;
    const double S2 = 1.0 / cf2;
    const double t = std::sqrt(S2 - 1.0);
    const double S4 = S2 * S2;

    const double phiSeconds =
        phiF - 233.973645 * q * q * u2 * t *
                   (1.0 - 0.00018905604 * u2 * (1.9591113 + 3.0 * S2 + (0.081359 + 0.000279 * cf2) * cf2) +
                    1.42969e-08 * u2 * u2 * q * (15.5 + 45.0 * S4 - 0.307 * S2 + 1.53 * cf2));
    const double phi = phiSeconds * kRadiansPerSecond;
    const double dLambda = 9824.513072 * u * std::sqrt(q) / cf *
                           (1.0 - 0.00037811208 * u2 * q * (2.0 * S2 + q - 2.0) +
                            4.2890624e-08 * u2 * u2 * q * q * (1.054 + 24.0 * S4 - 20.0 * S2 - 0.0136 * cf2));
    const double west = (m_central_meridian - dLambda) * kRadiansPerSecond;

    return SetGeodeticResult(where, phi, LongitudeToEastPositive(west), z, latitude, longitude, height);
}

ProjectionTransformer* TransverseMercatorAlaska27PojectionTransformer::Clone() const
{
    return new (std::nothrow) TransverseMercatorAlaska27PojectionTransformer(*this);
}
} // namespace Geoshift
