#include "ProjectionChecks.h"

#include <cmath>
#include <geoshift/ProjectionParameters.h>
#include <geoshift/projections/ObliqueMercator27ProjectionTransformer.h>
#include <geoshift/projections/TransverseMercator27ProjectionTransformer.h>
#include <new>

namespace Geoshift
{
using namespace ProjectionChecks;

namespace
{
constexpr double kEuler = 2.718281828459045;
constexpr double kZoneLambda0 = 1.7717540856301297; // 101.5 degrees west, radians
constexpr double kFeetPerMetreExact = 3.2808333333333337;
constexpr double kFeetPerMetre = 3.280833333333;
constexpr double kMetresPerFoot = 0.30480060960125016;
} // namespace

ObliqueMercator27ProjectionTransformer::ObliqueMercator27ProjectionTransformer()
{
    Get_OM27_ParamsPredefined();
}

ObliqueMercator27ProjectionTransformer::ObliqueMercator27ProjectionTransformer(
    const ProjectionParameters& parameters)
    : m_A(parameters.m_T1), m_B(parameters.m_T2), m_C(parameters.m_T3), m_D(parameters.m_T4),
      m_F(parameters.m_T5), m_G(parameters.m_T6), m_H(parameters.m_T7), m_I(parameters.m_T8),
      m_e(parameters.m_T9), m_epsilon(parameters.m_T10),
      m_lambda0(parameters.m_T11 * -0.0002777777777777778 * kRadiansPerDegree)
{
}

void ObliqueMercator27ProjectionTransformer::Get_OM27_ParamsPredefined()
{
    m_A = 6388906.01513;
    m_B = 1.00029977273;
    m_C = 0.00447599131;
    m_D = 6386352.67013;
    m_F = 0.327015517176;
    m_G = 0.945018968871;
    m_H = 0.3460412203;
    m_I = 1.0015773595;
    m_e = 0.082271854223003;
    m_epsilon = kEuler;
    m_lambda0 = kZoneLambda0;
}

void ObliqueMercator27ProjectionTransformer::Get_OM27_Params(double* values) const
{
    values[0] = m_A;
    values[1] = m_B;
    values[2] = m_C;
    values[3] = m_D;
    values[4] = m_F;
    values[5] = m_G;
    values[6] = m_H;
    values[7] = m_I;
    values[8] = m_e;
    values[9] = kEuler;
    values[10] = kZoneLambda0;
}

void ObliqueMercator27ProjectionTransformer::geod2OM27(double latitude, double westLongitude, double& x,
                                                       double& y, double& scale) const
{
    double p[11];
    Get_OM27_Params(p);
    const double B = p[1], C = p[2], D = p[3], F = p[4], G = p[5], I = p[7], e = p[8], lambda0 = p[10];

    const double sinPhi = std::sin(latitude);
    const double psi = std::log(std::tan(kQuarterPi + latitude / 2.0)) -
                       (e / 2.0) * std::log((1.0 + e * sinPhi) / (1.0 - e * sinPhi));
    const double Q = B * psi + C;
    const double S = (std::exp(Q) - std::exp(-Q)) / 2.0;
    const double T = (std::exp(-Q) + std::exp(Q)) / 2.0;
    const double L = B * (westLongitude - lambda0);
    const double u = D * std::atan((F * std::sin(L) + G * S) / std::cos(L));
    const double v = (D / 2.0) * std::log((T + F * S - G * std::sin(L)) / (T - F * S + G * std::sin(L)));
    scale =
        I * std::cos(u / D) * std::sqrt(1.0 - e * e * sinPhi * sinPhi) / (std::cos(latitude) * std::cos(L));
    x = (0.8 * v - 0.6 * u + 5000000.0) * kFeetPerMetreExact;
    y = (0.6 * v + 0.8 * u - 5000000.0) * kFeetPerMetreExact;
}

void ObliqueMercator27ProjectionTransformer::OM272Geod(double y, double x, double& latitude,
                                                       double& westLongitude, double& scale) const
{
    double p[11];
    Get_OM27_Params(p);
    const double B = p[1], C = p[2], D = p[3], F = p[4], G = p[5], lambda0 = p[10];

    const double u = 0.243840487681 * y - 0.182880365761 * x + 7000000.0;
    const double v = 0.243840487681 * x + 0.182880365761 * y - 1000000.0;
    const double S = (std::exp(v / D) - std::exp(-v / D)) / 2.0;
    const double T = (std::exp(-v / D) + std::exp(v / D)) / 2.0;
    const double sigma = std::sin(u / D);
    const double chi =
        2.0 * std::atan(
                  std::exp(0.5 * std::log((T + F * S + G * sigma) / (T - F * S - G * sigma)) / B - C / B)) -
        kHalfPi;
    const double c2 = std::cos(chi) * std::cos(chi);
    latitude = chi + std::sin(chi) * std::cos(chi) *
                         (0.006761032571 + c2 * (5.3172205e-05 + c2 * (5.73027e-07 + 7.128e-09 * c2)));
    westLongitude = lambda0 + std::atan((F * sigma - G * S) / std::cos(u / D)) / B;
    // The grid scale of the inverse is not needed by the transform.
    scale = 1.0;
}

ErrorID ObliqueMercator27ProjectionTransformer::CheckConstants(const char* where) const
{
    if (m_B == 0.0 || m_D == 0.0)
        return ReportNotInitialised(where);
    return 0;
}

ErrorID ObliqueMercator27ProjectionTransformer::TransformGeodeticToGrid(double latitude, double longitude,
                                                                        double height, bool, double& x,
                                                                        double& y, double& z, double* scale)
{
    const char* where = "ObliqueMercator27ProjectionTransformer::TransformGeodeticToGrid";
    if (const ErrorID result = CheckFinite(latitude, longitude, height, where))
        return result;
    if (const ErrorID result = CheckConstants(where))
        return result;
    double xFeet = 0.0, yFeet = 0.0, k = 0.0;
    geod2OM27(latitude, LongitudeToWestPositive(longitude), xFeet, yFeet, k);
    const double easting = xFeet * kMetresPerFoot;
    const double northing = yFeet * kMetresPerFoot;
    return SetGridResult(where, easting, northing, height, k, x, y, z, scale);
}

ErrorID ObliqueMercator27ProjectionTransformer::TransformGridToGeodetic(double x, double y, double z, bool,
                                                                        double& latitude, double& longitude,
                                                                        double& height)
{
    const char* where = "ObliqueMercator27ProjectionTransformer::TransformGridToGeodetic";
    if (const ErrorID result = CheckFinite(x, y, z, where))
        return result;
    if (const ErrorID result = CheckConstants(where))
        return result;
    double phi = 0.0, west = 0.0, k = 0.0;
    OM272Geod(y * kFeetPerMetre, x * kFeetPerMetre, phi, west, k);
    return SetGeodeticResult(where, phi, LongitudeToEastPositive(west), z, latitude, longitude, height);
}

ProjectionTransformer* ObliqueMercator27ProjectionTransformer::Clone() const
{
    return new (std::nothrow) ObliqueMercator27ProjectionTransformer(*this);
}
} // namespace Geoshift
