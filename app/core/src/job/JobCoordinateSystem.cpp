#include <basekit/DebugLog.h>
#include <cmath>
#include <core/job/Job.h>
#include <core/job/SettingsLineWriter.h>
#include <core/util/Conversions.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <geoshift/engine/IntermediateValues.h>
#include <geoshift/engine/TransformationStep.h>
#include <geoshift/legacy/LegacyRecords.h>
#include <geoshift/legacy/SPC83Zones.h>
#include <string>
#include <vector>

using Geoshift::GeodeticOutput;
using Geoshift::LocalOutput;

namespace
{
// The transformation steps of the coordinate system itself: datum shift, geodetic grids and plane
// grids; localization and scale are applied by their own callers.
constexpr unsigned kCoordinateSystemSteps = 0x54;

struct Ellipsoid
{
    int code;
    const char* name;
    double a;
    double inverseFlattening;
};

// The ellipsoids the built-in systems use, by the code the settings files store.
const Ellipsoid kEllipsoids[] = {
    {4, "Clarke 1866", 6378206.4, 294.9786982},
    {9, "GRS 1980", 6378137.0, 298.257222101},
    {12, "International 1924", 6378388.0, 297.0},
    {15, "WGS 84", 6378137.0, 298.257223563},
};

const Ellipsoid* EllipsoidByCode(int code)
{
    for (const Ellipsoid& ellipsoid : kEllipsoids)
        if (ellipsoid.code == code)
            return &ellipsoid;
    return nullptr;
}

void SetName(char* field, const char* text)
{
    CopyCut(field, ProjectionParameters::NAME_LENGTH + 1, text);
}

void SetEllipsoid(ProjectionParameters& p, int code)
{
    const Ellipsoid* ellipsoid = EllipsoidByCode(code);
    if (ellipsoid == nullptr)
        return;
    p.m_EllipsInt = code;
    SetName(p.m_szEllipsoidName, ellipsoid->name);
    p.m_dA = ellipsoid->a;
    p.m_dF = 1.0 / ellipsoid->inverseFlattening;
}

void ClearShift(ProjectionParameters& p)
{
    p.m_dK = p.m_dDX = p.m_dDY = p.m_dDZ = p.m_dRX = p.m_dRY = p.m_dRZ = 0.0;
    p.m_dRotPtX = p.m_dRotPtY = p.m_dRotPtZ = 0.0;
}

bool StartsWith(const char* text, const char* prefix)
{
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

constexpr const char* kUtmName = "UTM/WGS84";
constexpr const char* kNad83Prefix = "USA/NAD83/";
constexpr const char* kNad83Ngvd29Prefix = "USA/NAD83/NGVD29/";

// The NAD 83 state plane zones in the order the job's zone index counts them, named as the zone
// table lists them ("0101 Alabama East").
const std::vector<std::string>& StatePlane83ZoneNames()
{
    static const std::vector<std::string> names = []
    {
        init83ZoneConstants();
        std::vector<char> buffer(16384);
        SPC83GetZoneLstS(buffer.data(), static_cast<int>(buffer.size()));
        std::vector<std::string> list;
        std::string text(buffer.data());
        std::size_t start = 0;
        for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            list.push_back(text.substr(start, end - start));
        return list;
    }();
    return names;
}

int StatePlane83ZoneCode(int zone)
{
    const std::vector<std::string>& names = StatePlane83ZoneNames();
    if (zone < 0 || zone >= static_cast<int>(names.size()))
        return 0;
    return std::atoi(names[zone].c_str());
}
} // namespace

const char* StatePlane83ZoneName(int zone)
{
    const std::vector<std::string>& names = StatePlane83ZoneNames();
    return zone >= 0 && zone < static_cast<int>(names.size()) ? names[zone].c_str() : nullptr;
}

void Job::ParseCoordinateSystemName()
{
    const char* name = crdsys_name;
    if (StartsWith(name, kNad83Prefix))
    {
        const char* zoneName =
            name + std::strlen(StartsWith(name, kNad83Ngvd29Prefix) ? kNad83Ngvd29Prefix : kNad83Prefix);
        is_sp27 = 999;
        const std::vector<std::string>& names = StatePlane83ZoneNames();
        for (std::size_t z = 0; z < names.size(); ++z)
        {
            if (names[z] == zoneName)
            {
                is_sp27 = 0;
                zone83 = static_cast<int32_t>(z);
                break;
            }
        }
    }
    else if (std::strcmp(name, "UTM") == 0 || std::strcmp(name, kUtmName) == 0)
        is_sp27 = 2;
    else if (std::strcmp(name, "3TM") == 0)
        is_sp27 = 3;
    else if (std::strcmp(name, "New Zealand") == 0)
        is_sp27 = 4;
    else if (!StartsWith(name, "USA/NAD83/") && !StartsWith(name, "USA/NAD27/"))
        is_sp27 = 999;
    datum_type = is_sp27;
}

void Job::BuildCoordinateSystemName()
{
    switch (is_sp27)
    {
    case 0:
    {
        const char* zoneName = StatePlane83ZoneName(zone83);
        if (zoneName == nullptr)
            break;
        const std::string prefix =
            StartsWith(crdsys_name, kNad83Ngvd29Prefix) ? kNad83Ngvd29Prefix : kNad83Prefix;
        CopyCut(crdsys_name, sizeof crdsys_name, (prefix + std::string(zoneName).substr(0, 100)).c_str());
        break;
    }
    case 2:
        CopyCut(crdsys_name, sizeof crdsys_name, kUtmName);
        break;
    case 3:
        CopyCut(crdsys_name, sizeof crdsys_name, "3TM");
        break;
    case 4:
        CopyCut(crdsys_name, sizeof crdsys_name, "New Zealand");
        break;
    default:
        break;
    }
}

ProjectionParameters* Job::GetOrCreateProjectionParameters()
{
    if (!m_projection_parameters)
        m_projection_parameters = std::make_unique<ProjectionParameters>();
    return m_projection_parameters.get();
}

void Job::ApplyProjectionParameters(const char* /*path*/)
{
    ProjectionParameters* parameters = GetOrCreateProjectionParameters();
    if (parameters == nullptr)
        return;
    ProjectionParameters& p = *parameters;
    if (is_sp27 != 999)
        BuildCoordinateSystemName();
    if (is_sp27 >= 0 && is_sp27 <= 3)
        ClearShift(p);
    const int zone = CurrentZone;
    switch (is_sp27)
    {
    case 0:
    {
        SetName(p.m_szDatumName, "NAD83");
        SetEllipsoid(p, 9);
        p.m_projection_scale = 1.0;
        zoneCnstnt z{};
        init83ZoneConstants();
        if (initSPC83Zone(StatePlane83ZoneCode(zone83), &z) != 0)
            break;
        p.m_dFalseEastings = z.falseEasting;
        p.m_dFalseNorthings = z.falseNorthing;
        p.m_dScaleOrRefLatitude = z.originLat * core::kRadToDeg;
        if (z.projType == kLegacyTransverseMercator)
        {
            p.m_ProjInt = Projections::Transverse_Mercator;
            p.m_dCentralMeridian = -z.cmOrAzimuth * core::kRadToDeg;
            p.m_projection_scale = z.scaleFactor;
        }
        else if (z.projType == kLegacyLambertConformalConic)
        {
            p.m_ProjInt = Projections::Lambert_Conformal_Conic_2SP;
            p.m_dCentralMeridian = -z.originLon * core::kRadToDeg;
            p.m_dCentralOrNorthLatitude = z.northParallel * core::kRadToDeg;
            p.m_dSkewOrSouthLatitude = z.southParallel * core::kRadToDeg;
        }
        else
        {
            p.m_ProjInt = Projections::Oblique_Mercator_83;
            p.m_lonOrigin = -z.originLon * core::kRadToDeg;
            p.m_latOrigin = z.originLat * core::kRadToDeg;
            p.m_dSkewOrSouthLatitude = -36.869897647222;
            p.m_projection_scale = 0.9999;
        }
        break;
    }
    case 2:
    {
        SetName(p.m_szDatumName, "WGS84");
        SetEllipsoid(p, 15);
        p.m_projection_scale = 0.9996;
        p.m_ProjInt = Projections::Transverse_Mercator;
        const int v = zone < 31 ? 183 - 6 * zone : 543 - 6 * zone;
        p.m_dCentralMeridian = v < 180 ? -v : 360 - v;
        p.m_dFalseEastings = 500000.0;
        p.m_dFalseNorthings = bSouthernHemisphere != 0 ? 10000000.0 : 0.0;
        p.m_dScaleOrRefLatitude = 0.0;
        p.m_zone_width = 6.0;
        break;
    }
    case 3:
    {
        SetName(p.m_szDatumName, zone3TM == 0 ? "NAD27" : "WGS84");
        SetEllipsoid(p, zone3TM == 0 ? 4 : 15);
        p.m_projection_scale = 0.9999;
        p.m_zone_width = 3.0;
        p.m_ProjInt = Projections::Transverse_Mercator;
        const double v = zone < 3 ? 3.0 * zone + 50.0 : (zone < 12 ? 3.0 * zone + 49.5 : 3.0 * zone + 45.0);
        p.m_dCentralMeridian = -v;
        p.m_dFalseEastings = 304800.0;
        p.m_dFalseNorthings = 0.0;
        p.m_dScaleOrRefLatitude = 0.0;
        break;
    }
    default:
        break;
    }
    m_eccentricity = std::sqrt(p.m_dF * (2.0 - p.m_dF));
}

ErrorID Job::InitGeodetic()
{
    ProjectionParameters* parameters = GetOrCreateProjectionParameters();
    return m_geodetic.InitFromParams(*parameters, crdsys_name);
}

int Job::sp_to_lat(double northing, double easting, double elevation, double* latitude, double* longitude,
                   double* height, int flag)
{
    LogFunctionEntryExit log(static_cast<DebugFilter>(0x200000), "Job::sp_to_lat");
    GeodeticOutput out;
    const ErrorID error = m_geodetic.TransformLocalToGeodetic(
        FeetToMeters(easting, is_metric), FeetToMeters(northing, is_metric),
        FeetToMeters(elevation, is_metric), flag == 1, out, kCoordinateSystemSteps);
    // A failed transformation is reported, never handed on as a position.
    if (error != 0)
        return 0;
    *latitude = out.latitude * core::kRadToDeg;
    *longitude = out.longitude * core::kRadToDeg;
    *height = out.height;
    return 1;
}

int Job::lat_to_sp(double latitude, double longitude, double height, double* northing, double* easting,
                   double* elevation)
{
    LocalOutput out;
    const ErrorID error =
        m_geodetic.TransformGeodeticToLocal(latitude * core::kDegToRad, longitude * core::kDegToRad,
                                            FeetToMeters(height, is_metric), out, kCoordinateSystemSteps);
    if (error != 0)
        return 0;
    *northing = MetersToFeet(out.y, is_metric);
    *easting = MetersToFeet(out.x, is_metric);
    *elevation = MetersToFeet(out.z, is_metric);
    return 1;
}

void Job::IsometricLatitude(double latitude, double* isometric, double* w) const
{
    const double s = std::sin(latitude);
    const double e = m_eccentricity;
    *isometric = 0.5 * (std::log((1.0 + s) / (1.0 - s)) - e * std::log((1.0 + e * s) / (1.0 - e * s)));
    *w = std::sqrt(1.0 - e * e * s * s);
}

bool Job::IsEtrs89UtmSystem() const
{
    static const char* const names[] = {
        "UTM/ETRS89/UTM zone 31N",          "UTM/ETRS89/UTM zone 32N",
        "UTM/ETRS89/UTM zone 33N",          "GERMANY/ETRS89/UTM zone 31N_kurz",
        "GERMANY/ETRS89/UTM zone 32N_kurz", "GERMANY/ETRS89/UTM zone 33N_kurz"};
    for (const char* name : names)
        if (std::strcmp(crdsys_name, name) == 0)
            return true;
    return false;
}

void Helmert2D(double offset1, double offset2, double ppm, double rotationSeconds, double first,
               double second, double* result1, double* result2)
{
    const double k = 1.0 + ppm * 1e-6;
    const double theta = rotationSeconds * core::kPi / 648000.0;
    *result1 = k * (std::cos(theta) * first - std::sin(theta) * second) + offset1;
    *result2 = k * (std::sin(theta) * first + std::cos(theta) * second) + offset2;
}

void LocalPolynomial654(double first, double second, double* result1, double* result2)
{
    const double a = first - 654000.0;
    const double b = second - 1089000.0;
    const double terms[] = {1.0,
                            a,
                            b,
                            a * b,
                            b * b - a * a,
                            (3 * b * b - a * a) * a,
                            (b * b - 3 * a * a) * b,
                            b * b * b * b + a * a * a * a - 6 * a * a * b * b,
                            (b * b - a * a) * a * b};
    static const double c1[] = {0.02515965696,    1.193845912e-07,  -4.668270147e-07,
                                1.8467960724e-11, 1.523735715e-12,  1.696780024e-18,
                                4.408314235e-18,  -8.331083518e-24, 1.4757885292e-23};
    static const double c2[] = {0.02946529277,   4.668270147e-07,  1.193845912e-07,
                                -3.04747143e-12, 9.233980362e-12,  -4.408314235e-18,
                                1.696780024e-18, -3.689471323e-24, -3.3324334072e-23};
    double sum1 = 0.0;
    double sum2 = 0.0;
    for (int i = 0; i < 9; ++i)
    {
        sum1 += c1[i] * terms[i];
        sum2 += c2[i] * terms[i];
    }
    *result1 = sum1;
    *result2 = sum2;
}

double MathAngleToAzimuthRad(double angle)
{
    double azimuth = core::kPi / 2.0 - angle;
    if (azimuth < 0.0)
        azimuth += core::kTwoPi;
    if (azimuth >= core::kTwoPi)
        azimuth -= core::kTwoPi;
    return azimuth;
}

void InverseRad(const double from[2], const double to[2], double* azimuth, double* distance)
{
    if (from[0] == to[0] && from[1] == to[1])
    {
        *azimuth = 0.0;
        *distance = 0.0;
        return;
    }
    *azimuth = MathAngleToAzimuthRad(DirectionAngleXY(from[0], from[1], to[0], to[1]));
    *distance = std::hypot(to[0] - from[0], to[1] - from[1]);
}

double LineFitSpread(const double* x, const double* y, int count)
{
    constexpr double kNoSpread = 98765432.1;
    if (x == nullptr || y == nullptr || count < 2)
        return kNoSpread;
    double sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
    for (int i = 0; i < count; ++i)
    {
        const double dx = x[i] - x[0];
        const double dy = y[i] - y[0];
        sx += dx;
        sy += dy;
        sxx += dx * dx;
        syy += dy * dy;
        sxy += dx * dy;
    }
    const double n = count;
    double spreadX = n * sxx - sx * sx;
    double spreadY = n * syy - sy * sy;
    if (std::fabs(spreadX) < 1e-6 && std::fabs(spreadY) < 1e-6)
        return kNoSpread;
    const bool swap = spreadX < spreadY;
    if (swap)
    {
        std::swap(sx, sy);
        std::swap(sxx, syy);
        std::swap(spreadX, spreadY);
    }
    const double m = (n * sxy - sx * sy) / spreadX;
    const double c = (sy - m * sx) / n;
    double minU = 0, maxU = 0, sumSquares = 0;
    for (int i = 0; i < count; ++i)
    {
        double u = x[i] - x[0];
        double v = y[i] - y[0];
        if (swap)
            std::swap(u, v);
        minU = std::min(minU, u);
        maxU = std::max(maxU, u);
        const double d = (v - (m * u + c)) / std::sqrt(1.0 + m * m);
        sumSquares += d * d;
    }
    const double length = (maxU - minU) * std::sqrt(1.0 + m * m);
    return length > 0.0 ? std::sqrt(sumSquares / n) / length : kNoSpread;
}

int Job::local_to_lat(double east, double north, double elevation, double* latitude, double* longitude,
                      double* height, int flag)
{
    LogFunctionEntryExit log(static_cast<DebugFilter>(0x200000), "Job::local_to_lat");
    unsigned mask = 596;
    if (rigid_on == 2)
        mask = 86;
    else if (project_scale_gps != 1.0)
        mask = 1620;
    GeodeticOutput out;
    const ErrorID error =
        m_geodetic.TransformLocalToGeodetic(FeetToMeters(east, is_metric), FeetToMeters(north, is_metric),
                                            FeetToMeters(elevation, is_metric), flag == 1, out, mask);
    // The caller learns of a failed transformation instead of taking a position that was never
    // computed.
    if (error != 0)
        return 0;
    *latitude = out.latitude * core::kRadToDeg;
    *longitude = out.longitude * core::kRadToDeg;
    *height = out.height;
    char text[160];
    std::snprintf(text, sizeof text, "local_to_lat: lat: %.8f, lon: %.8f, elv: %.3f", *latitude, *longitude,
                  *height);
    LogAndOutputDebugString(text);
    return 1;
}

int Job::TransformGeodeticToLocalAPC(double latitude, double longitude, double height, double* east,
                                     double* north, double* elevation)
{
    LocalOutput out;
    const ErrorID error = m_geodetic.TransformGeodeticToLocal(latitude, longitude, height, out, 63231);
    if (error != 0)
        return 0;
    *east = MetersToFeet(out.x, is_metric);
    *north = MetersToFeet(out.y, is_metric);
    *elevation = MetersToFeet(out.z, is_metric);
    char text[160];
    std::snprintf(text, sizeof text, "TransformGeodeticToLocalAPC- x: %.6f, y: %.6f, z: %.6f", out.x, out.y,
                  out.z);
    LogAndOutputDebugString(text);
    return 1;
}

double Job::GetMeanEarthRadius() const
{
    double a = 6378137.0;
    double f = 1.0 / 298.257223563;
    if (const ProjectionParameters* p = m_projection_parameters.get())
    {
        if (p->m_EllipsInt == 999)
        {
            a = p->m_dA;
            f = p->m_dF;
        }
        else if (const Ellipsoid* ellipsoid = EllipsoidByCode(p->m_EllipsInt))
        {
            a = ellipsoid->a;
            f = 1.0 / ellipsoid->inverseFlattening;
        }
    }
    const double b = a - a * f;
    return (b + 2.0 * a) / 3.0;
}

double Job::GetHeightFactor(double height) const
{
    const double radius = GetMeanEarthRadius();
    return radius / (radius + FeetToMeters(height, is_metric));
}

double CombineAngles(double angle, double addPacked, double subtractPacked, bool inRadians)
{
    double degrees =
        angle * core::kRadToDeg + DMSToDecimalDegrees(addPacked) - DMSToDecimalDegrees(subtractPacked);
    degrees = std::fmod(degrees, 360.0);
    if (degrees < 0.0)
        degrees += 360.0;
    return inRadians ? degrees * core::kDegToRad : degrees;
}

void FormatAngleNumber(char* text, std::size_t size, double angle, bool tenthsOfSecond)
{
    if (text == nullptr || size == 0)
        return;
    double packed = angle;
    ToPackedDMSInPlace(packed);
    std::snprintf(text, size, "%.*f", tenthsOfSecond ? 5 : 4, packed);
}
