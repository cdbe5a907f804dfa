#include <cmath>
#include <cstring>
#include <geoshift/grids/COGCTRD2000.h>

namespace
{
constexpr double kRadiansPerDegree = 0.017453292519943295;
constexpr double kDegreesPerRadian = 57.29577951308232;

// Bessel 1841 and the RD projection.
constexpr double kBesselA = 6377397.155;
constexpr double kBesselE2 = 0.006674372231802006;
constexpr double kPhi0 = 52.15616055555555;
constexpr double kLambda0 = 5.3876388888888895;
constexpr double kX0 = 155000.0;
constexpr double kY0 = 463000.0;
constexpr double kTwoK = 1.9998158;

// Where pseudo-RD coordinates are accepted (bounds excluded).
constexpr double kMinX = -7000.0;
constexpr double kMaxX = 300000.0;
constexpr double kMinY = 289000.0;
constexpr double kMaxY = 629000.0;

constexpr float kNoData = 1e38f;
constexpr int kMaxPasses = 100;

struct Sphere
{
    double radius;   // R
    double latitude; // Phi0, degrees
    double ratio;    // n
};

// The Gauss sphere of the RD projection.
Sphere GaussSphere()
{
    const double s = COGCTRD2000::dsind(kPhi0);
    const double w = 1.0 - kBesselE2 * s * s;
    const double n0 = kBesselA / std::sqrt(w);
    const double m0 = n0 * (1.0 - kBesselE2) / w;
    Sphere sphere;
    sphere.radius = std::sqrt(m0 * n0);
    sphere.latitude = COGCTRD2000::datand(std::sqrt(m0 / n0) * COGCTRD2000::dtand(kPhi0));
    sphere.ratio = s / COGCTRD2000::dsind(sphere.latitude);
    return sphere;
}

bool InPseudoWindow(double x, double y)
{
    return x > kMinX && x < kMaxX && y > kMinY && y < kMaxY;
}

bool Finite(double a, double b)
{
    return std::isfinite(a) && std::isfinite(b);
}

bool Finite(double a, double b, double c)
{
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c);
}

// Cubic convolution weights for the four nodes around a fraction t.
void Weights(double t, double w[4])
{
    const double t2 = t * t;
    const double t3 = t2 * t;
    w[0] = (-t3 + 2.0 * t2 - t) / 2.0;
    w[1] = (3.0 * t3 - 5.0 * t2 + 2.0) / 2.0;
    w[2] = (-3.0 * t3 + 4.0 * t2 + t) / 2.0;
    w[3] = (t3 - t2) / 2.0;
}

float FloatAt(const unsigned char* p)
{
    const uint32_t bits = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                          (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

bool ReadNode(COGCTRD2000GridFile& grid, int32_t row, int32_t column, double& value)
{
    unsigned char bytes[COGCTRD2000GridFile::kRecordLength];
    if (!grid.GetRecord(row, column, bytes, sizeof bytes))
        return false;
    const float v = FloatAt(bytes);
    // Above 1e38 (or not a number at all) the node has no data.
    if (!(v <= kNoData))
        return false;
    value = v;
    return true;
}

struct Similarity
{
    double tx, ty, tz;
    double alpha, beta, gamma;
    double delta;
    double x0, y0, z0;
};

// The rigorous similarity about a rotation point.
void Rigorous(const Similarity& s, double X, double Y, double Z, double* Xo, double* Yo, double* Zo)
{
    const double dX = X - s.x0;
    const double dY = Y - s.y0;
    const double dZ = Z - s.z0;
    const double ca = std::cos(s.alpha), sa = std::sin(s.alpha);
    const double cb = std::cos(s.beta), sb = std::sin(s.beta);
    const double cg = std::cos(s.gamma), sg = std::sin(s.gamma);
    const double k = 1.0 + s.delta;
    *Xo = k * (cb * cg * dX + (sa * sb * cg + ca * sg) * dY + (sa * sg - ca * sb * cg) * dZ) + s.tx + s.x0;
    *Yo = k * (-cb * sg * dX + (ca * cg - sa * sb * sg) * dY + (ca * sb * sg + sa * cg) * dZ) + s.ty + s.y0;
    *Zo = k * (sb * dX - sa * cb * dY + ca * cb * dZ) + s.tz + s.z0;
}

constexpr Similarity kSets[2] = {
    {-593.0297, -26.0038, -478.7534, -1.9725e-06, 1.7004e-06, -9.0677e-06, -4.0812e-06, 3904046.1779176863,
     368161.3172488123, 5013449.058492561},
    {-593.0248, -25.9984, -478.7459, -1.9342e-06, 1.6677e-06, -9.1019e-06, -4.0725e-06, 3904046.173,
     368161.3118, 5013449.051},
};
constexpr double kBesselRotationPoint[3] = {3903453.1482176865, 368135.3134488123, 5012970.305092561};
} // namespace

COGCTRD2000::COGCTRD2000() = default;

COGCTRD2000::COGCTRD2000(const COGCTRD2000& other) : m_radius(other.m_radius)
{
    if (other.m_opened)
        Initialize(other.m_xPath.c_str(), other.m_yPath.c_str());
    m_radius = other.m_radius;
}

COGCTRD2000& COGCTRD2000::operator=(const COGCTRD2000& other)
{
    if (this == &other)
        return *this;
    m_xGrid.Close();
    m_yGrid.Close();
    m_xPath.clear();
    m_yPath.clear();
    m_opened = false;
    if (other.m_opened)
        Initialize(other.m_xPath.c_str(), other.m_yPath.c_str());
    m_radius = other.m_radius;
    return *this;
}

COGCTRD2000::~COGCTRD2000() = default;

bool COGCTRD2000::Initialize(const char* xGridPath, const char* yGridPath)
{
    m_radius = 0.0;
    m_xPath = xGridPath != nullptr ? xGridPath : "";
    m_yPath = yGridPath != nullptr ? yGridPath : "";
    m_opened = m_xGrid.Open(xGridPath) && m_yGrid.Open(yGridPath);
    return m_opened;
}

double COGCTRD2000::dsind(double degrees)
{
    return std::sin(degrees * kRadiansPerDegree);
}

double COGCTRD2000::dcosd(double degrees)
{
    return std::cos(degrees * kRadiansPerDegree);
}

double COGCTRD2000::dtand(double degrees)
{
    return std::tan(degrees * kRadiansPerDegree);
}

double COGCTRD2000::datand(double x)
{
    return std::atan(x) * kDegreesPerRadian;
}

double COGCTRD2000::datan2d(double y, double x)
{
    return std::atan2(y, x) * kDegreesPerRadian;
}

bool COGCTRD2000::XYZETRS89toXYZBESSEL(double X, double Y, double Z, double* Xb, double* Yb, double* Zb)
{
    if (!Finite(X, Y, Z) || Xb == nullptr || Yb == nullptr || Zb == nullptr)
        return false;
    const double dX = X - 3904046.18;
    const double dY = Y - 368161.313;
    const double dZ = Z - 5013449.047;
    *Xb = X - 593.032 - 4.0772e-06 * dX - 9.0587e-06 * dY - 1.7439e-06 * dZ;
    *Yb = Y - 26.0 + 9.0587e-06 * dX - 4.0772e-06 * dY - 1.9848e-06 * dZ;
    *Zb = Z - 478.741 + 1.7439e-06 * dX + 1.9848e-06 * dY - 4.0772e-06 * dZ;
    return true;
}

bool COGCTRD2000::XYZBESSELtoXYZETRS89(double X, double Y, double Z, double* Xe, double* Ye, double* Ze)
{
    if (!Finite(X, Y, Z) || Xe == nullptr || Ye == nullptr || Ze == nullptr)
        return false;
    const double dX = X - 3903453.148;
    const double dY = Y - 368135.313;
    const double dZ = Z - 5012970.306;
    *Xe = X + 593.032 + 4.0772e-06 * dX + 9.0587e-06 * dY + 1.7439e-06 * dZ;
    *Ye = Y + 26.0 - 9.0587e-06 * dX + 4.0772e-06 * dY + 1.9848e-06 * dZ;
    *Ze = Z + 478.741 - 1.7439e-06 * dX - 1.9848e-06 * dY + 4.0772e-06 * dZ;
    return true;
}

bool COGCTRD2000::GeocentricToGeographic(double X, double Y, double Z, double* latitude, double* longitude,
                                         double* height, double a, double f)
{
    if (!Finite(X, Y, Z) || !Finite(a, f) || a <= 0.0)
        return false;
    const double b = a - a * f;
    const double e2 = 1.0 - (b / a) * (b / a);
    const double p = std::sqrt(X * X + Y * Y);
    if (p == 0.0 && Z == 0.0)
        return false;

    const double phi0 = datan2d(Z, p);
    double phi = datan2d(Z + e2 * m_radius * dsind(phi0), p);
    double n = m_radius;
    bool converged = false;
    for (int pass = 0; pass < kMaxPasses; ++pass)
    {
        const double s = dsind(phi);
        n = a / std::sqrt(1.0 - e2 * s * s);
        const double next = datan2d(Z + e2 * n * s, p);
        const bool done = std::fabs(next - phi) <= 1e-10;
        phi = next;
        if (done)
        {
            converged = true;
            break;
        }
    }
    if (!converged)
        return false;
    const double lambda = datan2d(Y, X);
    // X / (cos lambda cos phi) is p / cos phi; taken so it stays defined on
    // the meridians of +-90 degrees, and from Z near the poles.
    const double c = dcosd(phi);
    const double h = std::fabs(c) > 1e-3 ? p / c - n : Z / dsind(phi) - (1.0 - e2) * n;
    *latitude = phi;
    *longitude = lambda;
    *height = h;
    return true;
}

bool COGCTRD2000::XYZBESSELtoLGHBESSEL(double X, double Y, double Z, double* latitude, double* longitude,
                                       double* height, double a, double f)
{
    if (latitude == nullptr || longitude == nullptr || height == nullptr)
        return false;
    return GeocentricToGeographic(X, Y, Z, latitude, longitude, height, a, f);
}

bool COGCTRD2000::XYZtoLGH(double X, double Y, double Z, double* longitude, double* latitude, double* height,
                           double a, double f)
{
    if (latitude == nullptr || longitude == nullptr || height == nullptr)
        return false;
    return GeocentricToGeographic(X, Y, Z, latitude, longitude, height, a, f);
}

bool COGCTRD2000::LGHtoXYZ(double latitude, double longitude, double height, double* X, double* Y, double* Z,
                           double a, double f)
{
    if (!Finite(latitude, longitude, height) || !Finite(a, f) || X == nullptr || Y == nullptr || Z == nullptr)
        return false;
    const double b = a - a * f;
    const double e2 = 1.0 - (b / a) * (b / a);
    const double s = dsind(latitude);
    const double n = a / std::sqrt(1.0 - e2 * s * s);
    m_radius = n;
    *X = (n + height) * dcosd(longitude) * dcosd(latitude);
    *Y = (n + height) * dsind(longitude) * dcosd(latitude);
    *Z = ((1.0 - e2) * n + height) * s;
    return true;
}

bool COGCTRD2000::LGBESSELtoENPRD(double latitude, double longitude, double* x, double* y)
{
    if (!Finite(latitude, longitude) || std::fabs(latitude) >= 90.0 || x == nullptr || y == nullptr)
        return false;
    const Sphere sphere = GaussSphere();
    const double n = sphere.ratio;

    // The Gauss sphere's latitude by integrating dPhi/dphi from the origin.
    const double dPhi = latitude - kPhi0;
    const double steps = std::trunc(std::fabs(dPhi) * 1000.0 + 1.0);
    const double step = dPhi / steps;
    const auto slope = [n](double phi, double Phi)
    {
        const double s = dsind(phi);
        return n * (1.0 - kBesselE2) * dcosd(Phi) / ((1.0 - kBesselE2 * s * s) * dcosd(phi));
    };
    double phi = kPhi0;
    double Phi = sphere.latitude;
    for (long i = 0; i < static_cast<long>(steps); ++i)
    {
        const double k1 = step * slope(phi, Phi);
        const double predicted = Phi + k1;
        phi += step;
        const double k2 = step * slope(phi, predicted);
        Phi += (k1 + k2) / 2.0;
    }

    const double Lambda = kLambda0 + n * (longitude - kLambda0);
    const double dLambda = Lambda - kLambda0;
    const double Phi0 = sphere.latitude;
    const double c = dcosd(Phi0) * dtand(Phi) - dsind(Phi0) * dcosd(dLambda);
    const double alpha = (dLambda == 0.0 && c == 0.0) ? 0.0 : datan2d(dsind(dLambda), c);
    double psi;
    if (dLambda == 0.0)
        psi = std::fabs(Phi - Phi0);
    else
        psi = datand(dcosd(Phi0) / (dsind(Phi0) * dcosd(alpha) + dsind(alpha) / dtand(dLambda)));
    const double r = kTwoK * sphere.radius * dtand(psi / 2.0);
    const double outX = kX0 + r * dsind(alpha);
    const double outY = kY0 + r * dcosd(alpha);
    if (!InPseudoWindow(outX, outY))
        return false;
    *x = outX;
    *y = outY;
    return true;
}

bool COGCTRD2000::ENPRDtoLGBESSEL(double x, double y, double* sphereLatitude, double* sphereLongitude)
{
    if (!Finite(x, y) || sphereLatitude == nullptr || sphereLongitude == nullptr)
        return false;
    const Sphere sphere = GaussSphere();
    const double Phi0 = sphere.latitude;
    const double dx = x - kX0;
    const double dy = y - kY0;
    double alpha = (dx == 0.0 && dy == 0.0) ? 0.0 : datan2d(dx, dy);
    const double psi = 2.0 * datand(std::sqrt(dx * dx + dy * dy) / (kTwoK * sphere.radius));

    double dLambda = 0.0;
    if (psi != 0.0)
        dLambda = datan2d(dsind(alpha), dcosd(Phi0) / dtand(psi) - dsind(Phi0) * dcosd(alpha));
    const double Lambda = kLambda0 + dLambda;

    double Phi;
    if (alpha == 0.0 || alpha == 180.0 || alpha == -180.0)
        Phi = Phi0 + dcosd(alpha) * psi;
    else
    {
        if (alpha == 90.0 || alpha == -90.0)
            alpha += 1e-15;
        Phi = datan2d(dsind(Phi0) * dcosd(dLambda) + dsind(dLambda) / dtand(alpha), dcosd(Phi0));
    }
    *sphereLatitude = Phi;
    *sphereLongitude = Lambda;
    return true;
}

bool COGCTRD2000::LGHBESSELtoXYZBESSEL(double sphereLatitude, double sphereLongitude, double height,
                                       double* X, double* Y, double* Z)
{
    if (!Finite(sphereLatitude, sphereLongitude, height) || std::fabs(sphereLatitude) >= 90.0 ||
        X == nullptr || Y == nullptr || Z == nullptr)
        return false;
    const Sphere sphere = GaussSphere();
    const double n = sphere.ratio;

    // The ellipsoid's latitude by integrating dphi/dPhi from the origin.
    const double dPhi = sphereLatitude - sphere.latitude;
    const double steps = std::trunc(std::fabs(dPhi) * 1000.0 + 1.0);
    const double step = dPhi / steps;
    const auto slope = [n](double phi, double Phi)
    {
        const double s = dsind(phi);
        return (1.0 - kBesselE2 * s * s) * dcosd(phi) / (n * (1.0 - kBesselE2) * dcosd(Phi));
    };
    double phi = kPhi0;
    double Phi = sphere.latitude;
    for (long i = 0; i < static_cast<long>(steps); ++i)
    {
        const double k1 = step * slope(phi, Phi);
        const double predicted = phi + k1;
        Phi += step;
        const double k2 = step * slope(predicted, Phi);
        phi += (k1 + k2) / 2.0;
    }

    const double lambda = kLambda0 + (sphereLongitude - kLambda0) / n;
    const double s = dsind(phi);
    const double radius = kBesselA / std::sqrt(1.0 - kBesselE2 * s * s);
    m_radius = radius;
    *X = (radius + height) * dcosd(lambda) * dcosd(phi);
    *Y = (radius + height) * dsind(lambda) * dcosd(phi);
    *Z = (radius * (1.0 - kBesselE2) + height) * s;
    return true;
}

bool COGCTRD2000::Correction(double x, double y, double* dx, double* dy)
{
    // Far outside the grids the node numbers below would not fit an integer.
    if (!Finite(x, y) || std::fabs(x) > 1e8 || std::fabs(y) > 1e8)
        return false;
    const double u = x + 8000.0;
    const double tx = u * 0.001 - std::trunc(u * 0.001);
    const int32_t c0 = static_cast<int32_t>(std::trunc(u)) / 1000 - 1;
    const double ty = y * 0.001 - std::trunc(y * 0.001);
    const int32_t r0 = -1 - static_cast<int32_t>(std::trunc(-(y - 288000.0) * 0.001));

    double wx[4], wy[4];
    Weights(tx, wx);
    Weights(ty, wy);
    double sumX = 0.0, sumY = 0.0;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
        {
            double vx, vy;
            if (!ReadNode(m_xGrid, r0 + i, c0 + j, vx) || !ReadNode(m_yGrid, r0 + i, c0 + j, vy))
                return false;
            const double w = wy[i] * wx[j];
            sumX += w * vx;
            sumY += w * vy;
        }
    *dx = sumX;
    *dy = sumY;
    return true;
}

bool COGCTRD2000::ENPRDtoENRD(double x, double y, double* xOut, double* yOut)
{
    if (xOut == nullptr || yOut == nullptr)
        return false;
    double dx, dy;
    if (!Correction(x, y, &dx, &dy))
        return false;
    *xOut = x - dx;
    *yOut = y - dy;
    return true;
}

bool COGCTRD2000::ENRDtoENPRD(double x, double y, double* xOut, double* yOut)
{
    if (xOut == nullptr || yOut == nullptr || !Finite(x, y) || !InPseudoWindow(x, y))
        return false;
    double dx, dy;
    if (!Correction(x, y, &dx, &dy))
        return false;
    *xOut = x + dx;
    *yOut = y + dy;
    return true;
}

bool COGCTRD2004::XYZETRS89toXYZBESSEL(double X, double Y, double Z, double* Xb, double* Yb, double* Zb)
{
    if (!Finite(X, Y, Z) || Xb == nullptr || Yb == nullptr || Zb == nullptr)
        return false;
    Rigorous(kSets[m_parameterSet == 1 ? 1 : 0], X, Y, Z, Xb, Yb, Zb);
    return true;
}

bool COGCTRD2004::XYZBESSELtoXYZETRS89(double X, double Y, double Z, double* Xe, double* Ye, double* Ze)
{
    if (!Finite(X, Y, Z) || Xe == nullptr || Ye == nullptr || Ze == nullptr)
        return false;
    const Similarity& set = kSets[m_parameterSet == 1 ? 1 : 0];
    Similarity inverse = {-set.tx,
                          -set.ty,
                          -set.tz,
                          -set.alpha,
                          -set.beta,
                          -set.gamma,
                          -set.delta,
                          kBesselRotationPoint[0],
                          kBesselRotationPoint[1],
                          kBesselRotationPoint[2]};
    Rigorous(inverse, X, Y, Z, Xe, Ye, Ze);
    return true;
}
