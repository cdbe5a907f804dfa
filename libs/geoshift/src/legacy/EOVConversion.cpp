// WGS84 to the Hungarian national grid EOV and back: a seven-parameter
// similarity shift between the datums, Bowring's geodetic formulas on each
// ellipsoid, the Gauss sphere of the IUGG 1967 ellipsoid and its oblique
// Mercator projection with the fixed constants of the EOV definition.

#include <cmath>
#include <geoshift/legacy/EOVConversion.h>
#include <geoshift/legacy/EarthCentred.h>

namespace
{
// IUGG 1967 ellipsoid of the Hungarian datum.
constexpr double kIuggA = 6378160.0;
constexpr double kIuggE2 = 0.00669460535691779;
constexpr double kIuggOneMinusE2 = 0.9933053946430822;
constexpr double kIuggE2A = 42699.2641032788;
constexpr double kIuggOneMinusF = 0.996647076272781;

// WGS84 terms of the inverse.
constexpr double kWgsA = 6378137.0;
constexpr double kWgsFlattening = 0.00335281066475;
constexpr double kWgsB2 = 40408299981544.36;
constexpr double kWgsE2A = 42697.67319589441;
constexpr double kWgsE2 = 0.0066943800667647;

// The Gauss sphere and the oblique aspect.
constexpr double kPhi0 = 0.823213630523992;    // 47 deg 10 min, ellipsoidal reference latitude
constexpr double kPsi0 = 0.822438208856524;    // its latitude on the sphere
constexpr double kLambda0 = 0.332460295324692; // central meridian
constexpr double kSphereLonFactor = 1.0007197049;
constexpr double kSphereLonFactorInverse = 0.9992808127026219;
constexpr double kPhiP = 0.822050077689329; // latitude of the oblique axis point
constexpr double kRadiusScale = 6379296.41898993;
constexpr double kRadiusScaleInverse = 1.567570989526672e-07;
constexpr double kArcSecondsPerRadian = 206264.806247;
constexpr double kRadiansPerArcSecond = 4.848136811097625e-06;
constexpr double kFalseY = 650000.0;
constexpr double kFalseX = 200000.0;

double pi()
{
    return 4.0 * std::atan(1.0);
}

double arcSecondsToRadians(double seconds)
{
    return seconds * (1.0 / 3600.0) * (1.0 / 180.0) * pi();
}

// K * M(rx, ry, rz) * v + t, every row applied to the unshifted vector.
void similarity(double k, double rx, double ry, double rz, double tx, double ty, double tz, double& x,
                double& y, double& z)
{
    const double sx = std::sin(rx), cx = std::cos(rx);
    const double sy = std::sin(ry), cy = std::cos(ry);
    const double sz = std::sin(rz), cz = std::cos(rz);
    const double m11 = cy * cz, m12 = cy * sz, m13 = -sy;
    const double m21 = sx * sy * cz - cx * sz, m22 = sx * sy * sz + cx * cz, m23 = sx * cy;
    const double m31 = cx * sy * cz + sx * sz, m32 = cx * sy * sz - sx * cz, m33 = cx * cy;
    const double nx = k * (m11 * x + m12 * y + m13 * z) + tx;
    const double ny = k * (m21 * x + m22 * y + m23 * z) + ty;
    const double nz = k * (m31 * x + m32 * y + m33 * z) + tz;
    x = nx;
    y = ny;
    z = nz;
}
} // namespace

int latLongWGS84ToXY_EOV(double latitude, double longitude, double height, double dX, double dY, double dZ,
                         double rx, double ry, double rz, double s, double* y, double* x, double* outHeight)
{
    ellipsoid wgs84{};
    initEllipsoid(&wgs84, kWgsA, kWgsFlattening);
    geodCoord pos{};
    pos.latitude = latitude;
    pos.longitude = longitude;
    pos.elevation = height;
    latLongElev2XYZ_EC(wgs84, &pos);
    double X = pos.easting;
    double Y = pos.northing;
    double Z = pos.elevation;
    similarity(1.0 + s * 1e-6, arcSecondsToRadians(rx), arcSecondsToRadians(ry), arcSecondsToRadians(rz), dX,
               dY, dZ, X, Y, Z);

    // Geodetic on IUGG 1967 by Bowring's formulas.
    const double p = std::sqrt(X * X + Y * Y);
    const double r = std::sqrt(p * p + Z * Z);
    const double u = std::atan((Z / p) * (kIuggOneMinusF + kIuggE2A / r));
    const double su = std::sin(u), cu = std::cos(u);
    const double phi = std::atan((Z * kIuggOneMinusF + kIuggE2A * su * su * su) /
                                 (kIuggOneMinusF * (p - kIuggE2A * cu * cu * cu)));
    const double lambda = std::atan(Y / X);
    const double sinPhi = std::sin(phi);
    *outHeight = p * std::cos(phi) + Z * sinPhi - kIuggA * std::sqrt(1.0 - kIuggE2 * sinPhi * sinPhi);

    // Gauss sphere.
    const double d = (phi - kPhi0) * kArcSecondsPerRadian;
    const double psi =
        kPsi0 + kRadiansPerArcSecond * ((0.99844601 + 2.4323e-08 * d) * d - 5.3e-15 * d * d * d);
    const double Lambda = (lambda - kLambda0) * kSphereLonFactor;

    // Oblique aspect and the Mercator projection of the sphere.
    const double sinPhi2 =
        std::cos(kPhiP) * std::sin(psi) - std::cos(Lambda) * std::sin(kPhiP) * std::cos(psi);
    const double phi2 = std::atan(sinPhi2 / std::sqrt(1.0 - sinPhi2 * sinPhi2));
    const double sinLambda2 = std::sin(Lambda) * std::cos(psi) / std::cos(phi2);
    const double lambda2 = std::atan(sinLambda2 / std::sqrt(1.0 - sinLambda2 * sinLambda2));
    *x = kRadiusScale * std::log(std::tan(pi() / 4.0 + phi2 / 2.0)) + kFalseX;
    *y = kRadiusScale * lambda2 + kFalseY;
    return 0;
}

int EOV_XYToLatLongWGS84(double y, double x, double height, double dX, double dY, double dZ, double rx,
                         double ry, double rz, double s, double* latitude, double* longitude,
                         double* outHeight)
{
    const double kPrime = 1.0 - s * 1e-6;
    const double phi2 = 2.0 * (std::atan(std::exp((x - kFalseX) * kRadiusScaleInverse)) - pi() / 4.0);
    const double lambda2 = (y - kFalseY) * kRadiusScaleInverse;

    const double sinPsi =
        std::cos(lambda2) * std::cos(phi2) * std::sin(kPhiP) + std::sin(phi2) * std::cos(kPhiP);
    const double psi = std::atan(sinPsi / std::sqrt(1.0 - sinPsi * sinPsi));
    const double sinLambda = std::sin(lambda2) * std::cos(phi2) / std::cos(psi);
    const double Lambda = std::atan(sinLambda / std::sqrt(1.0 - sinLambda * sinLambda));

    const double d = (psi - kPsi0) * kArcSecondsPerRadian;
    const double phi =
        kPhi0 + kRadiansPerArcSecond * (1.00155641 * d - 2.4436e-08 * d * d + 6.5e-15 * d * d * d);
    const double lambda = kLambda0 + kSphereLonFactorInverse * Lambda;

    const double sinPhi = std::sin(phi);
    const double N = kIuggA / std::sqrt(1.0 - kIuggE2 * sinPhi * sinPhi);
    double X = (N + height) * std::cos(phi) * std::cos(lambda);
    double Y = (N + height) * std::cos(phi) * std::sin(lambda);
    double Z = (kIuggOneMinusE2 * N + height) * sinPhi;
    similarity(kPrime, -arcSecondsToRadians(rx), -arcSecondsToRadians(ry), -arcSecondsToRadians(rz), -dX, -dY,
               -dZ, X, Y, Z);

    // Geodetic on WGS84 by Bowring's formulas.
    const double f = 1.0 - std::sqrt(kWgsB2) * (1.0 / kWgsA);
    const double p = std::sqrt(X * X + Y * Y);
    const double r = std::sqrt(p * p + Z * Z);
    const double u = std::atan((Z / p) * ((1.0 - f) + kWgsE2A / r));
    const double su = std::sin(u), cu = std::cos(u);
    const double lon = std::atan(Y / X);
    const double lat =
        std::atan((Z * (1.0 - f) + kWgsE2A * su * su * su) / ((1.0 - f) * (p - kWgsE2A * cu * cu * cu)));
    const double sinLat = std::sin(lat);
    *latitude = lat;
    *longitude = lon;
    *outHeight = Z * sinLat + p * std::cos(lat) - kWgsA * std::sqrt(1.0 - kWgsE2 * sinLat * sinLat);
    return 0;
}
