#include "ProjectionChecks.h"

#include <basekit/Format.h>
#include <cmath>
#include <geoshift/ProjectionParameters.h>
#include <geoshift/projections/Lambert27ProjectionTransformer.h>
#include <geoshift/projections/TransverseMercator27ProjectionTransformer.h>
#include <new>

namespace Geoshift
{
using namespace ProjectionChecks;

namespace
{
constexpr double kDegreesPerSecond = 0.0002777777777777778;
constexpr double kDegreesPerMinute = 0.016666666666666666;
constexpr double kSecondsPerRadian = 206264.80624709636;
constexpr double kFeetPerMetre = 3.280833333333;
constexpr double kMetresPerFoot = 0.30480060960125016;
} // namespace

void geod2Lambert27(const double T[11], int latDegrees, int latMinutes, double latSeconds, int lonDegrees,
                    int lonMinutes, double lonSeconds, double& x, double& y, double& scale)
{
    const double phi =
        (latSeconds * kDegreesPerSecond + latMinutes * kDegreesPerMinute + latDegrees) * kRadiansPerDegree;
    const double sinPhi = std::sin(phi);
    const double cosPhi = std::cos(phi);
    const double cos2 = cosPhi * cosPhi;
    // Geodetic minus rectifying latitude, seconds of arc.
    const double F = (1052.893882 - (4.483344 - 0.02352 * cos2) * cos2) * sinPhi * cosPhi;
    // Meridian arc from the central parallel, positive southward.
    const double s = ((T[6] - (latDegrees * 60.0 + latMinutes)) * 60.0 + T[7] - latSeconds) + F;
    const double u = s * 101.2794065;
    const double w = u / 1e8;
    const double R = T[2] + T[4] * u * (1.0 + w * w * (T[8] - T[9] * w + T[10] * w * w));

    const double lambdaSeconds = lonDegrees * 3600.0 + lonMinutes * 60.0 + lonSeconds;
    const double theta = (T[1] - lambdaSeconds) * T[5] * kDegreesPerSecond * kRadiansPerDegree;
    const double half = std::sin(theta / 2.0);
    x = R * std::sin(theta) + T[0];
    y = 2.0 * R * half * half + (T[3] - R);
    scale = T[5] * std::sqrt(1.0 - 0.006768658 * sinPhi * sinPhi) * R / (cosPhi * 20925832.16);
}

void Lambert272Geod(const double T[11], double y, double x, double& latitude, double& westLongitude)
{
    const double theta = std::atan((x - T[0]) / (T[3] - y));
    westLongitude = (T[1] - theta * kSecondsPerRadian / T[5]) * kDegreesPerSecond * kRadiansPerDegree;
    const double R = (T[3] - y) / std::cos(theta);
    const double half = std::sin(theta / 2.0);
    const double u0 = (2.0 * R * half * half + (T[3] - T[2]) - y) / T[4];
    // The radius series is inverted by three fixed refinements.
    double u = u0;
    for (int i = 0; i < 3; ++i)
    {
        const double w = u / 1e8;
        u = u0 / (1.0 + T[8] * w * w - T[9] * w * w * w + T[10] * w * w * w * w);
    }
    const double s = u * 0.009873675553;
    const double sigma = (T[7] + 36000.0) - s;
    const double phi1 = ((T[6] - 600.0) / 60.0 + sigma / 3600.0) * kRadiansPerDegree;
    const double c1 = std::cos(phi1);
    const double c2 = c1 * c1;
    const double back = (1047.54671 + (6.19276 + 0.050912 * c2) * c2) * c1 * std::sin(phi1);
    latitude = ((sigma + back) / 3600.0 + (T[6] - 600.0) / 60.0) * kRadiansPerDegree;
}

Lambert27ProjectionTransformer::Lambert27ProjectionTransformer()
    : m_T1(0.0), m_T2(0.0), m_T3(0.0), m_T4(0.0), m_T5(0.0), m_T6(0.0), m_T7(0.0), m_T8(0.0), m_T9(0.0),
      m_T10(0.0), m_T11(0.0)
{
}

Lambert27ProjectionTransformer::Lambert27ProjectionTransformer(const ProjectionParameters& parameters)
    : m_T1(parameters.m_T1), m_T2(parameters.m_T2), m_T3(parameters.m_T3), m_T4(parameters.m_T4),
      m_T5(parameters.m_T5), m_T6(parameters.m_T6), m_T7(parameters.m_T7), m_T8(parameters.m_T8),
      m_T9(parameters.m_T9), m_T10(parameters.m_T10), m_T11(parameters.m_T11)
{
}

void Lambert27ProjectionTransformer::GetParams(double* constants) const
{
    const double values[11] = {m_T1, m_T2, m_T3, m_T4, m_T5, m_T6, m_T7, m_T8, m_T9, m_T10, m_T11};
    for (int i = 0; i < 11; ++i)
        constants[i] = values[i];
}

ErrorID Lambert27ProjectionTransformer::TransformGeodeticToGrid(double latitude, double longitude,
                                                                double height, bool, double& x, double& y,
                                                                double& z, double* scale)
{
    const char* where = "Lambert27ProjectionTransformer::TransformGeodeticToGrid";
    if (const ErrorID result = CheckFinite(latitude, longitude, height, where))
        return result;
    double T[11];
    GetParams(T);
    if (T[4] == 0.0 || T[5] == 0.0)
        return ReportNotInitialised(where);

    int latDegrees = 0, latMinutes = 0, lonDegrees = 0, lonMinutes = 0;
    double latSeconds = 0.0, lonSeconds = 0.0;
    Format::d2dms(latitude * kDegreesPerRadian, latDegrees, latMinutes, latSeconds);
    Format::d2dms(LongitudeToWestPositive(longitude) * kDegreesPerRadian, lonDegrees, lonMinutes, lonSeconds);

    double xFeet = 0.0, yFeet = 0.0, k = 0.0;
    geod2Lambert27(T, latDegrees, latMinutes, latSeconds, lonDegrees, lonMinutes, lonSeconds, xFeet, yFeet,
                   k);
    const double easting = xFeet * kMetresPerFoot;
    const double northing = yFeet * kMetresPerFoot;
    return SetGridResult(where, easting, northing, height, k, x, y, z, scale);
}

ErrorID Lambert27ProjectionTransformer::TransformGridToGeodetic(double x, double y, double z, bool,
                                                                double& latitude, double& longitude,
                                                                double& height)
{
    const char* where = "Lambert27ProjectionTransformer::TransformGridToGeodetic";
    if (const ErrorID result = CheckFinite(x, y, z, where))
        return result;
    double T[11];
    GetParams(T);
    if (T[4] == 0.0 || T[5] == 0.0)
        return ReportNotInitialised(where);

    double phi = 0.0, west = 0.0;
    Lambert272Geod(T, y * kFeetPerMetre, x * kFeetPerMetre, phi, west);
    return SetGeodeticResult(where, phi, LongitudeToEastPositive(west), z, latitude, longitude, height);
}

ProjectionTransformer* Lambert27ProjectionTransformer::Clone() const
{
    return new (std::nothrow) Lambert27ProjectionTransformer(*this);
}
} // namespace Geoshift
