#include <cmath>
#include <geoshift/ProjectionParameters.h>
#include <geoshift/grids/DatumShift7Parameters.h>
#include <geoshift/legacy/LegacyRecords.h>

namespace Geoshift
{
namespace
{
constexpr double kRadiansPerArcSecond = 4.84813681109536e-06;
constexpr double kPi = 3.141592653589793;
// More than enough for convergence anywhere near the earth; only a guard.
constexpr int kMaxIterations = 100;
} // namespace

DatumShift7Parameters::DatumShift7Parameters()
    : tx(0.0), ty(0.0), tz(0.0), rx(0.0), ry(0.0), rz(0.0), scale(0.0)
{
}

DatumShift7Parameters::DatumShift7Parameters(double tx_, double ty_, double tz_, double rx_, double ry_,
                                             double rz_, double scale_)
    : tx(tx_), ty(ty_), tz(tz_), rx(rx_), ry(ry_), rz(rz_), scale(scale_)
{
}

DatumShift7Parameters::DatumShift7Parameters(const ProjectionParameters& p)
    : tx(p.m_dDX), ty(p.m_dDY), tz(p.m_dDZ), rx(p.m_dRX * kRadiansPerArcSecond),
      ry(p.m_dRY * kRadiansPerArcSecond), rz(p.m_dRZ * kRadiansPerArcSecond), scale(p.m_dK)
{
}

bool DatumShift7Parameters::HasAllZeroParams() const
{
    return tx == 0.0 && ty == 0.0 && tz == 0.0 && rx == 0.0 && ry == 0.0 && rz == 0.0 && scale == 0.0;
}

int Helmert_Linear_xform3D_Pt(double k, double rx, double ry, double rz, double tx, double ty, double tz,
                              double X, double Y, double Z, double* Xout, double* Yout, double* Zout)
{
    *Xout = tx + k * (X + rz * Y - ry * Z);
    *Yout = ty + k * (-rz * X + Y + rx * Z);
    *Zout = tz + k * (ry * X - rx * Y + Z);
    return 0;
}

int Helmert_Linear_xform3D_Pt_inverse(double k, double rx, double ry, double rz, double tx, double ty,
                                      double tz, double X, double Y, double Z, double* Xout, double* Yout,
                                      double* Zout)
{
    const double inverse = 1.0 / k;
    const double x = (X - tx) * inverse;
    const double y = (Y - ty) * inverse;
    const double z = (Z - tz) * inverse;
    *Xout = x - rz * y + ry * z;
    *Yout = rz * x + y - rx * z;
    *Zout = -ry * x + rx * y + z;
    return 0;
}

int xform3D_Pt_inverse(double k, double rx, double ry, double rz, double tx, double ty, double tz, double X,
                       double Y, double Z, double* Xout, double* Yout, double* Zout)
{
    const double inverse = 1.0 / k;
    double x = (X - tx) * inverse;
    double y = (Y - ty) * inverse;
    double z = (Z - tz) * inverse;

    // R1(-rx): rows (1, 0, 0), (0, cos, -sin), (0, sin, cos).
    double c = std::cos(rx);
    double s = std::sin(rx);
    double t = c * y - s * z;
    z = s * y + c * z;
    y = t;
    // R2(-ry): rows (cos, 0, sin), (0, 1, 0), (-sin, 0, cos).
    c = std::cos(ry);
    s = std::sin(ry);
    t = c * x + s * z;
    z = -s * x + c * z;
    x = t;
    // R3(-rz): rows (cos, -sin, 0), (sin, cos, 0), (0, 0, 1).
    c = std::cos(rz);
    s = std::sin(rz);
    t = c * x - s * y;
    y = s * x + c * y;
    x = t;

    *Xout = x;
    *Yout = y;
    *Zout = z;
    return 0;
}

int GeodeticToGeocentric(double latitude, double longitude, double height, double& X, double& Y, double& Z,
                         double a, double f)
{
    if (f == 0.0)
        return 0;
    const double sinLat = std::sin(latitude);
    const double cosLat = std::cos(latitude);
    const double oneMinusF2 = (1.0 - f) * (1.0 - f);
    const double N = a / std::sqrt(oneMinusF2 * sinLat * sinLat + cosLat * cosLat);
    X = (N + height) * cosLat * std::cos(longitude);
    Y = (N + height) * cosLat * std::sin(longitude);
    Z = (N * oneMinusF2 + height) * sinLat;
    return 1;
}

int GeocentricToGeodetic(double X, double Y, double Z, double& latitude, double& longitude, double& height,
                         double a, double f)
{
    ellipsoid ell{};
    if (!initEllipsoid(&ell, a, f))
        return 0;
    const double aa = ell.semiMajor;
    const double b = ell.semiMinor;
    const double e2 = ell.eccentricity * ell.eccentricity;
    const double p = std::sqrt(X * X + Y * Y);

    // On the polar axis the latitude is a pole and the longitude undefined;
    // the iteration below would divide by p.
    if (p == 0.0)
    {
        latitude = Z < 0.0 ? -kPi / 2.0 : kPi / 2.0;
        longitude = 0.0;
        height = std::fabs(Z) - b;
        return 1;
    }

    auto radius = [&](double phi)
    {
        const double c = std::cos(phi);
        const double s = std::sin(phi);
        return aa * aa / std::sqrt(aa * aa * c * c + b * b * s * s);
    };

    double phi = std::atan((Z / p) / (1.0 - e2));
    double N = radius(phi);
    double h = (p - N * std::cos(phi)) / std::cos(phi);
    double heightChange = 5.0;
    double latitudeChange = 5.0;
    for (int i = 0; i < kMaxIterations && (heightChange > 1e-4 || latitudeChange > 1e-10); ++i)
    {
        const double nextPhi = std::atan((Z / p) / (1.0 - e2 * N / (N + h)));
        N = radius(nextPhi);
        const double nextH = (p - N * std::cos(nextPhi)) / std::cos(nextPhi);
        heightChange = std::fabs(nextH - h);
        latitudeChange = std::fabs(nextPhi - phi);
        phi = nextPhi;
        h = nextH;
    }

    // On the negative X axis X + p is 0 and the half-angle form divides 0 by 0.
    double lambda = X + p == 0.0 ? (std::signbit(Y) ? -kPi : kPi) : 2.0 * std::atan(Y / (X + p));
    if (lambda > kPi)
        lambda -= 2.0 * kPi;

    latitude = phi;
    longitude = lambda;
    height = h;
    return 1;
}
} // namespace Geoshift
