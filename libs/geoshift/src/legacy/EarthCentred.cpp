// Geodetic to earth-centred coordinates and back.

#include <cmath>
#include <geoshift/legacy/EarthCentred.h>

namespace
{
// Far more steps than any point near the earth's surface needs (a handful);
// the bound only keeps points deep inside the earth from looping for long.
constexpr int kMaxRefinementSteps = 100;
} // namespace

int latLongElev2XYZ_EC(ellipsoid ell, geodCoord* pos)
{
    const double a = ell.semiMajor;
    const double b = ell.semiMinor;
    const double e2 = (a * a - b * b) / (a * a);
    const double lat = pos->latitude;
    const double lon = pos->longitude;
    const double h = pos->elevation;
    const double sinLat = std::sin(lat);
    const double N = a / std::sqrt(1.0 - e2 * sinLat * sinLat);
    pos->easting = ((h + N) * std::cos(lon)) * std::cos(lat);
    pos->northing = ((h + N) * std::sin(lon)) * std::cos(lat);
    pos->elevation = ((1.0 - e2) * N + h) * sinLat;
    return 0;
}

int XYZ_EC2latLongElev(ellipsoid ell, geodCoord* pos)
{
    const double a = ell.semiMajor;
    const double b = ell.semiMinor;
    const double e2 = ell.eccentricity * ell.eccentricity;
    const double X = pos->easting;
    const double Y = pos->northing;
    const double Z = pos->elevation;
    const double P = std::sqrt(Y * Y + X * X);

    if (P == 0.0)
    {
        // On the polar axis the latitude is that of the nearer pole and the
        // longitude undefined; the height is measured from that pole.
        pos->latitude = Z < 0.0 ? -2.0 * std::atan(1.0) : 2.0 * std::atan(1.0);
        pos->longitude = 0.0;
        pos->elevation = std::fabs(Z) - b;
        return 0;
    }

    const auto radiusN = [a, b](double phi)
    {
        const double s = std::sin(phi);
        const double c = std::cos(phi);
        return a * a / std::sqrt(b * b * s * s + a * a * c * c);
    };

    double phi = std::atan((Z / P) / (1.0 - e2));
    double N = radiusN(phi);
    double h = (P - N * std::cos(phi)) / std::cos(phi);
    double dh = 5.0;
    double dphi = 5.0;
    for (int step = 0; (dh > 0.0001 || dphi > 1e-10) && step < kMaxRefinementSteps; ++step)
    {
        const double phiNew = std::atan((Z / P) / (1.0 - (N * e2) / (h + N)));
        N = radiusN(phiNew);
        const double hNew = (P - N * std::cos(phiNew)) / std::cos(phiNew);
        dh = std::fabs(hNew - h);
        dphi = std::fabs(phiNew - phi);
        h = hNew;
        phi = phiNew;
    }

    pos->latitude = phi;
    // The half-angle form divides zero by zero on the 180th meridian.
    if (Y == 0.0 && X < 0.0)
        pos->longitude = 4.0 * std::atan(1.0);
    else
        pos->longitude = 2.0 * std::atan(Y / (X + P));
    pos->elevation = h;
    return 0;
}
