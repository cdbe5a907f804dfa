#include "tiltwise/InclineSensor_Position.h"

#include "tiltwise/ConfigFile.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double kPi = 3.14159265358979323846;
constexpr double kEps = 1e-6;
constexpr double kRad = kPi / 180.0;
constexpr double kDeg = 180.0 / kPi;

double clampedAcos(double v)
{
    return std::acos(std::clamp(v, -1.0, 1.0));
}

// Corrects one raw magnetometer vector in place: (x - x0, -(a x + b y - y0),
// -(c x + d y + e z - z0)).
void correct(const Incline_MagneticCorrectParameter& p, double& x, double& y, double& z)
{
    const double rx = x, ry = y, rz = z;
    const double y1 = p.a * rx + p.b * ry;
    const double z1 = p.c * rx + p.d * ry + p.e * rz;
    x = rx - p.x0;
    y = -(y1 - p.y0);
    z = -(z1 - p.z0);
}

// Tilt-compensated heading in degrees, in [0, 360].
double heading(double x, double y, double z, double t1, double t2, double bias)
{
    const double Yh = std::cos(t2) * y - std::sin(t2) * z;
    const double Xh = std::cos(t1) * x + std::sin(t1) * std::sin(t2) * y + std::sin(t1) * std::cos(t2) * z;
    double psi = 0.0;
    if (std::fabs(Xh) >= kEps)
    {
        if (Xh > kEps && Yh < -kEps)
            psi = -std::atan(Yh / Xh);
        else if (Xh > kEps && Yh > kEps)
            psi = 2 * kPi - std::atan(Yh / Xh);
        else if (Xh < -kEps)
            psi = kPi - std::atan(Yh / Xh);
    }
    else
    {
        psi = Yh > kEps ? 3 * kPi / 2 : (Yh < -kEps ? kPi / 2 : 0.0);
    }
    double deg = psi * kDeg - bias;
    if (deg < 0.0)
        deg += 360.0;
    else if (deg > 360.0)
        deg -= 360.0;
    return deg;
}

double foldOnce(double az)
{
    if (az > 360.0)
        return az - 360.0;
    if (az < 0.0)
        return az + 360.0;
    return az;
}

// The tilt direction of a pole azimuth: its opposite, in (0, 360].
double tiltDirection(double azimuth)
{
    double a = azimuth - 180.0;
    if (a < kEps)
        a += 360.0;
    return a;
}
} // namespace

int32_t TimeDifferenceSeconds(int32_t h1, int32_t m1, int32_t s1, int32_t h2, int32_t m2, int32_t s2)
{
    // Times of day only: a difference of more than half a day is taken as
    // crossing midnight, so samples just after midnight follow those just
    // before it.
    int64_t d = (int64_t(h1) * 3600 + int64_t(m1) * 60 + s1) - (int64_t(h2) * 3600 + int64_t(m2) * 60 + s2);
    if (d < -43200)
        d += 86400;
    else if (d > 43200)
        d -= 86400;
    return static_cast<int32_t>(std::clamp<int64_t>(d, INT32_MIN, INT32_MAX));
}

void CInclineSensor_Position::SetMagneticCorrectPar_A(Incline_MagneticCorrectParameter p)
{
    m_correctA = p;
    m_biasA = 0.0;
}

void CInclineSensor_Position::SetMagneticCorrectPar_B(Incline_MagneticCorrectParameter p)
{
    m_correctB = p;
    m_biasB = 0.0;
}

int CInclineSensor_Position::CalculateYaw_A(PoseSensorData& data)
{
    correct(m_correctA, data.magAX, data.magAY, data.magAZ);
    const double s = std::fabs(data.magAX - m_prevMagX) + std::fabs(data.magAY - m_prevMagY) +
                     std::fabs(data.magAZ - m_prevMagZ);
    if (s <= 1000.0 && std::fabs(data.pitch - m_prevPitch) <= 0.5 && std::fabs(data.roll - m_prevRoll) <= 0.5)
    {
        m_stationary = 1;
    }
    else
    {
        m_prevMagX = data.magAX;
        m_prevMagY = data.magAY;
        m_prevMagZ = data.magAZ;
        m_prevPitch = data.pitch;
        m_prevRoll = data.roll;
        m_stationary = 0;
    }
    const double t1 = data.pitch * kRad, t2 = data.roll * kRad;
    data.yawA = heading(data.magAX, data.magAY, data.magAZ, t1, t2, m_biasA);
    const double s1 = std::sin(t1), c1 = std::cos(t1), s2 = std::sin(t2), c2 = std::cos(t2);
    const double N = c1 * c1 * s2 * s2 + c2 * c2 * s1 * s1 - s2 * s2 - s1 * s1;
    const double D = 2 * c1 * c2 * s1 * s2;
    // With either angle zero the axes' projections are perpendicular.
    const double phi = D != 0.0 ? clampedAcos(N / D) * kDeg : 90.0;
    data.yawAAdjusted = data.yawA - phi;
    return 1;
}

int CInclineSensor_Position::CalculateYaw_B(PoseSensorData& data)
{
    correct(m_correctB, data.magBX, data.magBY, data.magBZ);
    const double ex = -(data.magAX + m_translation.dX);
    const double ey = -(data.magAY + m_translation.dY);
    const double ez = data.magAZ + m_translation.dZ;
    const double s = std::fabs(ex - data.magBX) + std::fabs(ey - data.magBY) + std::fabs(ez - data.magBZ);
    m_interference = s > 300.0 ? 1 : 0;
    data.yawB = heading(data.magBX, data.magBY, data.magBZ, -data.pitch * kRad, -data.roll * kRad, m_biasB);
    return 1;
}

double CInclineSensor_Position::GetAngleofPoletoHorizontal(double pitch, double roll) const
{
    const double p = pitch * kRad, r = roll * kRad;
    const double s = std::sqrt(std::sin(r) * std::sin(r) + std::sin(p) * std::sin(p));
    return 90.0 - kDeg * std::asin(std::min(s, 1.0));
}

double CInclineSensor_Position::poleAzimuth(double pitch, double roll, double psi, bool) const
{
    const double p = pitch * kRad, r = roll * kRad;
    const double e = GetAngleofPoletoHorizontal(pitch, roll) * kRad;
    double az;
    auto cot = [](double t) { return 1.0 / std::tan(t); };
    auto csc = [](double t) { return 1.0 / std::sin(t); };
    if (std::fabs(p) < kEps)
    {
        az = r > 0 ? psi - 90.0 : psi + 90.0;
    }
    else if (std::fabs(r) >= kEps)
    {
        // Rounding can carry the cosines a hair outside [-1, 1]: every arc
        // cosine is clamped, so a valid tilt always has an azimuth.
        if (p > 0 && r > 0)
        {
            const double s1 = cot(p), s2 = cot(r), s3 = std::sqrt(csc(p) * csc(p) + csc(r) * csc(r));
            const double g = clampedAcos((s1 * s1 + s2 * s2 - s3 * s3) / (2 * s1 * s2));
            const double dl = clampedAcos(s2 * std::sin(g) / s3);
            az = psi - dl * kDeg;
        }
        else if (p < 0)
        {
            const double s1 = std::fabs(cot(p)), q = cot(e),
                         s3 = std::sqrt(csc(p) * csc(p) + csc(e) * csc(e));
            const double g = clampedAcos((s1 * s1 + q * q - s3 * s3) / (2 * s1 * q));
            az = r > 0 ? psi - g * kDeg : psi + g * kDeg;
        }
        else
        {
            const double s1 = std::fabs(cot(r)), q = cot(e),
                         s3 = std::sqrt(csc(r) * csc(r) + csc(e) * csc(e));
            const double g = clampedAcos((s1 * s1 + q * q - s3 * s3) / (2 * s1 * q));
            const double dl = clampedAcos(s1 * std::sin(g) / s3);
            az = psi + dl * kDeg;
        }
    }
    else
    {
        az = p > 0 ? psi : psi + 180.0;
    }
    return foldOnce(az);
}

double CInclineSensor_Position::GetAngleofPoleProject(double pitch, double roll, double yaw) const
{
    return poleAzimuth(pitch, roll, yaw, false);
}

int CInclineSensor_Position::Position_Geometry_A(xyhCoordinate origin, PoseSensorData data, double length,
                                                 xyhCoordinate& tip)
{
    const double e = GetAngleofPoletoHorizontal(data.pitch, data.roll) * kRad;
    const double az = poleAzimuth(data.pitch, data.roll, data.yawA, true) * kRad;
    tip.x = origin.x + length * std::cos(e) * std::cos(az);
    tip.y = origin.y + length * std::cos(e) * std::sin(az);
    tip.h = origin.h - length * std::sin(e);
    return 1;
}

int CInclineSensor_Position::Position_Geometry_B(xyhCoordinate origin, PoseSensorData data, double length,
                                                 xyhCoordinate& tip)
{
    const double e = GetAngleofPoletoHorizontal(data.pitch, data.roll) * kRad;
    const double az = foldOnce(GetAngleofPoleProject(-data.pitch, -data.roll, data.yawB)) * kRad;
    tip.x = origin.x + length * std::cos(e) * std::cos(az);
    tip.y = origin.y + length * std::cos(e) * std::sin(az);
    tip.h = origin.h - length * std::sin(e);
    return 1;
}

int CInclineSensor_Position::Position(PoseSensorData& data, double length, xyhCoordinate& offset)
{
    if (!CalculateYaw_A(data) || !CalculateYaw_B(data))
        return 0;
    if (std::fabs(data.pitch * kRad) < kEps && std::fabs(data.roll * kRad) < kEps)
    {
        offset = {0.0, 0.0, -length};
        return 1;
    }
    if (!Position_Geometry_A({0.0, 0.0, 0.0}, data, length, offset))
        return 0;
    const double a1 = tiltDirection(GetAngleofPoleProject(data.pitch, data.roll, data.yawA));
    const double a2 = tiltDirection(GetAngleofPoleProject(-data.pitch, -data.roll, data.yawB));
    // The two directions are compared around the circle: 359.9 and 0.1 are
    // 0.2 degrees apart.
    double diff = std::fabs(a2 - a1);
    if (diff > 180.0)
        diff = 360.0 - diff;
    if (diff > 5.0)
        m_interference = 1;
    return 1;
}

double CInclineSensor_Position::ConverseYaw_True(double x, double y) const
{
    if (std::fabs(x) >= kEps)
    {
        if (x > 0 && y > 0)
            return std::atan(y / x) * kDeg;
        if (x < 0)
            return 180.0 + std::atan(y / x) * kDeg;
        if (x > 0 && y < 0)
            return 360.0 + std::atan(y / x) * kDeg;
        return 0.0;
    }
    return y > 0 ? 90.0 : (y < 0 ? 270.0 : 0.0);
}

xyhCoordinate CInclineSensor_Position::GetInclinePoint(xyhCoordinate base, double distance, double elevation,
                                                       double azimuth) const
{
    const double el = elevation * kRad, az = azimuth * kRad;
    return {base.x - distance * std::cos(el) * std::cos(az), base.y - distance * std::cos(el) * std::sin(az),
            base.h - distance * std::sin(el)};
}

double CInclineSensor_Position::GetDistance(xyhCoordinate p, xyhCoordinate q) const
{
    const double d2 = (p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y) + (p.h - q.h) * (p.h - q.h);
    return d2 > 1e-6 ? std::sqrt(d2) : 0.0;
}

int CInclineSensor_Position::GetSolvePoint(xyhCoordinate c1, xyhCoordinate c2, xyhCoordinate c3, double r1,
                                           double r2, double r3, xyhCoordinate& result) const
{
    const double a = c2.x - c1.x, b = c2.y - c1.y, c = c2.h - c1.h;
    const double d = c3.x - c2.x, e = c3.y - c2.y, f = c3.h - c2.h;
    auto K = [](xyhCoordinate p, double r) { return r * r - p.x * p.x - p.y * p.y - p.h * p.h; };
    const double m12 = (K(c1, r1) - K(c2, r2)) / 2, m23 = (K(c2, r2) - K(c3, r3)) / 2;
    const double den = c * e - b * f;
    // The line of the two planes cannot be written over X: no solution.
    if (std::fabs(den) < 1e-12)
        return 0;
    const double H0 = (e * m12 - b * m23) / den, kH = (a * e - d * b) / den;
    const double Y0 = (f * m12 - c * m23) / -den, kY = (a * f - d * c) / -den;
    const double u = Y0 - c1.y, w = H0 - c1.h;
    const double A = 1 + kY * kY + kH * kH;
    const double B = -2 * (c1.x + u * kY + w * kH);
    const double C = c1.x * c1.x + u * u + w * w - r1 * r1;
    const double disc = B * B - 4 * A * C;
    if (!(disc >= 1e-9))
        return 0;
    auto root = [&](double X) { return xyhCoordinate{X, Y0 - kY * X, H0 - kH * X}; };
    const xyhCoordinate p1 = root((-B + std::sqrt(disc)) / (2 * A));
    const xyhCoordinate p2 = root((-B - std::sqrt(disc)) / (2 * A));
    result = (p2.h - p1.h < 1e-6) ? p2 : p1;
    return 1;
}

int CInclineSensor_Position::Position_Math(xyhCoordinate origin, PoseSensorData data, double length,
                                           xyhCoordinate& tip)
{
    const xyhCoordinate p1 = GetInclinePoint(origin, 2.0, data.pitch, data.yawA);
    const xyhCoordinate p2 = GetInclinePoint(origin, 2.0, data.roll, data.yawAAdjusted);
    const double d = std::sqrt(length * length + 4.0);
    return GetSolvePoint(origin, p1, p2, length, d, d, tip);
}

namespace
{
struct ParameterKey
{
    const wchar_t* key;
    double Incline_MagneticCorrectParameter::*member;
};
const ParameterKey kCorrectKeys[] = {
    {L"a", &Incline_MagneticCorrectParameter::a},   {L"b", &Incline_MagneticCorrectParameter::b},
    {L"c", &Incline_MagneticCorrectParameter::c},   {L"d", &Incline_MagneticCorrectParameter::d},
    {L"e", &Incline_MagneticCorrectParameter::e},   {L"x0", &Incline_MagneticCorrectParameter::x0},
    {L"y0", &Incline_MagneticCorrectParameter::y0}, {L"z0", &Incline_MagneticCorrectParameter::z0},
};
} // namespace

int CInclineSensor_Position::ConfigSave(const std::wstring& path) const
{
    CConfigFile file;
    if (!file.OpenForWrite(path))
        return 0;
    for (const auto& k : kCorrectKeys)
        file.WriteDouble(std::wstring(L"MagneticA.") + k.key, m_correctA.*k.member);
    for (const auto& k : kCorrectKeys)
        file.WriteDouble(std::wstring(L"MagneticB.") + k.key, m_correctB.*k.member);
    file.WriteDouble(L"CoorTrans.dX", m_translation.dX);
    file.WriteDouble(L"CoorTrans.dY", m_translation.dY);
    file.WriteDouble(L"CoorTrans.dZ", m_translation.dZ);
    file.WriteDouble(L"MagneticBiasAngle_A", m_biasA);
    file.WriteDouble(L"MagneticBiasAngle_B", m_biasB);
    return file.Close() ? 1 : 0;
}

int CInclineSensor_Position::ConfigRead(const std::wstring& path)
{
    CConfigFile file;
    if (!file.Load(path))
        return 0;
    for (const auto& k : kCorrectKeys)
        file.ReadDouble(std::wstring(L"MagneticA.") + k.key, m_correctA.*k.member);
    for (const auto& k : kCorrectKeys)
        file.ReadDouble(std::wstring(L"MagneticB.") + k.key, m_correctB.*k.member);
    file.ReadDouble(L"CoorTrans.dX", m_translation.dX);
    file.ReadDouble(L"CoorTrans.dY", m_translation.dY);
    file.ReadDouble(L"CoorTrans.dZ", m_translation.dZ);
    file.ReadDouble(L"MagneticBiasAngle_A", m_biasA);
    file.ReadDouble(L"MagneticBiasAngle_B", m_biasB);
    return 1;
}
