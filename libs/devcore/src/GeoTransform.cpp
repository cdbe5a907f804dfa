#include <algorithm>
#include <basekit/DebugLog.h>
#include <basekit/Format.h>
#include <cmath>
#include <devcore/GPSOptionTexts.h>
#include <devcore/GeoTransform.h>

namespace
{
constexpr double kPi = 3.14159265358979323846;

// Rounds of the two iterations before they are given up. Both settle in a
// handful of rounds wherever they converge at all.
constexpr int kMaxEcefRounds = 50;
constexpr int kMaxInverseRounds = 200;

void LogFailure(const char* text)
{
    if (g_debug->IsDebugLoggingOn(NOT_SPECIFIED))
        g_debug->WriteDebugComment(NOT_SPECIFIED, "%s", text);
}

struct Ellipsoid
{
    double a;
    double b;  // semi-minor axis
    double e2; // first eccentricity squared
};

bool SetUpEllipsoid(double a, double f, Ellipsoid& out)
{
    if (f == 0.0)
    {
        LogFailure("flattening == 0.0!!");
        return false;
    }
    out.a = a;
    out.b = a - a * f;
    out.e2 = 2.0 * f - f * f;
    return true;
}

double ClampUnit(double value)
{
    return std::clamp(value, -1.0, 1.0);
}

struct DatumEntry
{
    const wchar_t* name;
    double a;
    double inverseFlattening;
};

const DatumEntry kDatums[] = {
    {L"None", 0.0, 0.0},
    {L"Local XYZ", 0.0, 0.0},
    {L"WGS84", 6378137.0, 298.257223563},
    {L"NAD83", 6378137.0, 298.257223563},
    {L"ETRS89", 6378137.0, 298.25722210088},
    {L"GDA94", 6378137.0, 298.25722210088},
    {L"PZ90.02", 6378136.0, 298.257839303},
    {L"BEIDOU", 6378137.0, 298.257223563},
    {L"ITRF08", 6378137.0, 298.257223563},
};
constexpr int kDatumCount = static_cast<int>(sizeof(kDatums) / sizeof(kDatums[0]));
} // namespace

namespace GeoTransform
{
bool GetDatumTypeParameters(DatumType type, String& name, double& a, double& inverseFlattening)
{
    const int index = static_cast<int>(type);
    if (index < 0 || index >= kDatumCount)
    {
        name = L"Unknown";
        return false;
    }
    name = kDatums[index].name;
    if (kDatums[index].inverseFlattening == 0.0)
        return false;
    a = kDatums[index].a;
    inverseFlattening = kDatums[index].inverseFlattening;
    return true;
}

bool lat2ecef(double lat, double lon, double h, double* X, double* Y, double* Z, double a, double f)
{
    if (f == 0.0)
    {
        LogFailure("GeoTransform::lat2ecef flattening == 0.0!!");
        return false;
    }
    const double w = (1.0 - f) * (1.0 - f);
    const double sinLat = std::sin(lat);
    const double cosLat = std::cos(lat);
    const double N = a / std::sqrt(w * sinLat * sinLat + cosLat * cosLat);
    *X = (N + h) * cosLat * std::cos(lon);
    *Y = (N + h) * cosLat * std::sin(lon);
    *Z = (N * w + h) * sinLat;
    return true;
}

bool ecef2lat(double X, double Y, double Z, double* lat, double* lon, double* h, double a, double f)
{
    Ellipsoid el{};
    if (!SetUpEllipsoid(a, f, el))
        return false;

    const double p = std::sqrt(X * X + Y * Y);
    if (p == 0.0)
    {
        // On the axis the latitude iteration divides by zero; the answer is
        // the pole itself.
        *lat = Z < 0.0 ? -kPi / 2 : kPi / 2;
        *lon = 0.0;
        *h = std::fabs(Z) - el.b;
        return true;
    }

    const double t = Z / p;
    const double a2 = el.a * el.a;
    const double b2 = el.b * el.b;
    auto radius = [&](double latitude)
    {
        const double s = std::sin(latitude);
        const double c = std::cos(latitude);
        return a2 / std::sqrt(b2 * s * s + a2 * c * c);
    };

    double latitude = std::atan(t / (1.0 - el.e2));
    double N = radius(latitude);
    double height = (p - N * std::cos(latitude)) / std::cos(latitude);
    double changeH = 5.0;
    double changeLat = 5.0;
    int rounds = 0;
    while (changeH > 0.0001 || changeLat > 1e-10)
    {
        if (++rounds > kMaxEcefRounds)
        {
            LogFailure("GeoTransform::ecef2lat no convergence!!");
            return false;
        }
        const double next = std::atan(t / (1.0 - N * el.e2 / (N + height)));
        N = radius(next);
        const double nextHeight = (p - N * std::cos(next)) / std::cos(next);
        changeH = std::fabs(nextHeight - height);
        changeLat = std::fabs(next - latitude);
        latitude = next;
        height = nextHeight;
    }

    *lat = latitude;
    // Exactly on the meridian of 180 degrees the half-angle form is 0 / 0.
    *lon = X + p == 0.0 ? kPi : 2.0 * std::atan(Y / (X + p));
    *h = height;
    return true;
}

bool Transform7ParamStrictECEF(const DatumShift7Parameter& ds7, double X, double Y, double Z, double& X2,
                               double& Y2, double& Z2, bool forward)
{
    if (!ds7.IsValid())
    {
        LogFailure("!ds7.IsValid()!!");
        return false;
    }
    const double s = forward ? 1.0 : -1.0;
    const double tx = s * ds7.m_dX;
    const double ty = s * ds7.m_dY;
    const double tz = s * ds7.m_dZ;
    const double x = s * ds7.m_rX;
    const double y = s * ds7.m_rY;
    const double z = s * ds7.m_rZ;
    double m = 1.0 + ds7.m_k * 0.000001;
    if (!forward)
        m = m == 0.0 ? 1.0 : 1.0 / m;

    const double cx = std::cos(x), sx = std::sin(x);
    const double cy = std::cos(y), sy = std::sin(y);
    const double cz = std::cos(z), sz = std::sin(z);
    const double r[3][3] = {
        {cy * cz, cy * sz, -sy},
        {sx * sy * cz - cx * sz, sx * sy * sz + cx * cz, sx * cy},
        {cx * sy * cz + sx * sz, cx * sy * sz - sx * cz, cx * cy},
    };
    X2 = m * (r[0][0] * X + r[0][1] * Y + r[0][2] * Z) + tx;
    Y2 = m * (r[1][0] * X + r[1][1] * Y + r[1][2] * Z) + ty;
    Z2 = m * (r[2][0] * X + r[2][1] * Y + r[2][2] * Z) + tz;
    return true;
}

bool Transform(const DatumShift14Parameter& ds, double year, double lat, double lon, double h, double& lat2,
               double& lon2, double& h2, bool forward)
{
    if (!ds.IsValid())
    {
        LogFailure("!ds.IsValid()!!");
        return false;
    }
    const double sourceF = 1.0 / ds.m_source_inverse_flattening;
    const double destinationF = 1.0 / ds.m_destination_inverse_flattening;
    const double fromA = forward ? ds.m_source_a : ds.m_destination_a;
    const double fromF = forward ? sourceF : destinationF;
    const double toA = forward ? ds.m_destination_a : ds.m_source_a;
    const double toF = forward ? destinationF : sourceF;

    double X = 0.0, Y = 0.0, Z = 0.0;
    if (!lat2ecef(lat, lon, h, &X, &Y, &Z, fromA, fromF))
        return false;
    DatumShift7Parameter atEpoch;
    if (!ds.Calculate7ParametersFrom14(year, atEpoch))
        return false;
    double X2 = 0.0, Y2 = 0.0, Z2 = 0.0;
    if (!Transform7ParamStrictECEF(atEpoch, X, Y, Z, X2, Y2, Z2, forward))
        return false;
    double outLat = 0.0, outLon = 0.0, outH = 0.0;
    if (!ecef2lat(X2, Y2, Z2, &outLat, &outLon, &outH, toA, toF))
        return false;
    lat2 = outLat;
    lon2 = outLon;
    h2 = outH;
    return true;
}

bool Inverse(double lat1, double lon1, double lat2, double lon2, double& azimuth12, double& azimuth21,
             double& distance, double a, double f)
{
    constexpr double eps = 5e-14;
    const double r = 1.0 - f;
    double tu1 = r * std::sin(lat1) / std::cos(lat1);
    double tu2 = r * std::sin(lat2) / std::cos(lat2);
    const double cu1 = 1.0 / std::sqrt(tu1 * tu1 + 1.0);
    const double su1 = cu1 * tu1;
    const double cu2 = 1.0 / std::sqrt(tu2 * tu2 + 1.0);
    const double s = cu1 * cu2;
    const double baz = s * tu2;
    const double faz = baz * tu1;

    double x = lon2 - lon1;
    double sx = 0.0, cx = 0.0, sy = 0.0, cy = 0.0, y = 0.0, c2a = 0.0, cz = 0.0, e = 0.0;
    int rounds = 0;
    for (;;)
    {
        if (++rounds > kMaxInverseRounds)
        {
            LogFailure("GeoTransform::Inverse no convergence!!");
            return false;
        }
        sx = std::sin(x);
        cx = std::cos(x);
        tu1 = cu2 * sx;
        tu2 = baz - su1 * cu2 * cx;
        sy = std::sqrt(tu1 * tu1 + tu2 * tu2);
        cy = s * cx + faz;
        if (sy == 0.0)
        {
            if (cy > 0.0)
            {
                // The same point: no direction, no distance.
                azimuth12 = 0.0;
                azimuth21 = kPi;
                distance = 0.0;
                return true;
            }
            LogFailure("GeoTransform::Inverse antipodal points!!");
            return false;
        }
        y = std::atan2(sy, cy);
        const double sa = s * sx / sy;
        c2a = -sa * sa + 1.0;
        cz = faz + faz;
        if (c2a > 0.0)
            cz = -cz / c2a + cy;
        e = cz * cz * 2.0 - 1.0;
        const double c = ((-3.0 * c2a + 4.0) * f + 4.0) * c2a * f / 16.0;
        const double d = x;
        x = ((e * cy * c + cz) * sy * c + y) * sa;
        x = (1.0 - c) * x * f + lon2 - lon1;
        if (std::fabs(d - x) <= eps)
            break;
    }

    const double forwardAzimuth = std::atan2(tu1, tu2);
    const double backAzimuth = std::atan2(cu1 * sx, baz * cx - su1 * cu2) + kPi;
    double t = std::sqrt((1.0 / r / r - 1.0) * c2a + 1.0) + 1.0;
    t = (t - 2.0) / t;
    const double A = (t * t / 4.0 + 1.0) / (1.0 - t);
    const double B = (0.375 * t * t - 1.0) * t;
    const double ecy = e * cy;
    const double oneMinus2E = 1.0 - e - e;
    const double unit =
        ((((sy * sy * 4.0 - 3.0) * oneMinus2E * cz * B / 6.0 - ecy) * B / 4.0 + cz) * sy * B + y) * A * r;
    azimuth12 = forwardAzimuth;
    azimuth21 = backAzimuth;
    distance = unit * a;
    return true;
}

bool ForwardTraverse(double lat1, double lon1, double azimuth, double distance, double& lat2, double& lon2,
                     double a, double f)
{
    Ellipsoid el{};
    if (!SetUpEllipsoid(a, f, el))
        return false;
    const double az = Format::ReduceAngle(azimuth, 2.0 * kPi, true);
    const double ep2 = el.a * el.a / (el.b * el.b) - 1.0;
    const double sinLat1 = std::sin(lat1);
    const double cosLat1 = std::cos(lat1);
    const double cosAz = std::cos(az);
    const double N1 = el.a / std::sqrt(1.0 - el.e2 * sinLat1 * sinLat1);
    const double r1 = -ep2 * cosLat1 * cosLat1 * cosAz * cosAz;
    const double r2 = 3.0 * ep2 * (1.0 - r1) * cosAz * sinLat1 * cosLat1;
    const double sigma = distance / N1;
    const double theta = sigma - r1 * (1.0 + r1) * std::pow(sigma, 3) / 6.0 -
                         r2 * (1.0 + 3.0 * r1) * std::pow(sigma, 4) / 24.0;
    const double r3 = 1.0 - r1 * theta * theta / 2.0 - r2 * std::pow(theta, 3) / 6.0;
    const double psi = std::asin(ClampUnit(sinLat1 * std::cos(theta) + cosLat1 * std::sin(theta) * cosAz));
    double dlon = std::asin(ClampUnit(std::sin(az) * std::sin(theta) / std::cos(psi)));
    if (std::fabs(dlon) < 1e-11)
        dlon = 0.0;
    // tan(lat2) = (1 + e'^2)(1 - e^2 r3 sin(lat1) / sin(psi)) tan(psi), with
    // sin(psi) multiplied in so that a start on the equator with no distance
    // stays defined.
    const double sinPsi = std::sin(psi);
    lat2 = std::atan((1.0 + ep2) * (sinPsi - el.e2 * r3 * sinLat1) / std::fabs(std::cos(psi)));
    lon2 = lon1 + dlon;
    return true;
}

bool ConvertTypedElevation(const TypedElevation& from, const GPSAntennaHeight& antenna, double separation,
                           TypedElevation& to)
{
    if (from.type == 0 || to.type == 0)
        return false;
    const int32_t fromSystem = from.type & ELEVATION_SYSTEM_MASK;
    const int32_t toSystem = to.type & ELEVATION_SYSTEM_MASK;
    double value = from.value;
    if (fromSystem != toSystem)
        value = fromSystem != ELEVATION_ELLIPSOIDAL ? from.value + separation : from.value - separation;

    const int32_t fromPoint = from.type & ELEVATION_POINT_MASK;
    const int32_t toPoint = to.type & ELEVATION_POINT_MASK;
    if (fromPoint != toPoint)
    {
        auto offset = [&antenna](int32_t point)
        {
            if (point == ELEVATION_ARP)
                return antenna.VerticalARPToGround();
            if (point == ELEVATION_APC)
                return antenna.APCToGround();
            return 0.0;
        };
        value = value + offset(toPoint) - offset(fromPoint);
    }
    to.value = value;
    return true;
}
} // namespace GeoTransform
