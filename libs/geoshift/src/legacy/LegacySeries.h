#pragma once

// Series shared by the projections of the legacy coordinate library: the
// rectifying-latitude series of the meridian arc in the third flattening n,
// its footpoint inverse, and the isometric latitude.

#include <cmath>
#include <geoshift/legacy/LegacyRecords.h>

namespace legacy_detail
{
// The constants of the Transverse Mercator series of one ellipsoid.
struct TMSeriesConstants
{
    double a;       // semi-major axis
    double b;       // semi-minor axis
    double e2;      // first eccentricity squared
    double ePrime2; // second eccentricity squared
    double n;       // third flattening
    double R;       // rectifying radius
    double U[4];    // forward (meridian arc) coefficient set
    double V[4];    // inverse (footpoint) coefficient set
};

// Derives the series constants from an ellipsoid: a and b from the axes,
// e^2 as the square of the stored eccentricity.
inline TMSeriesConstants tmSeriesConstants(const ellipsoid& ell)
{
    TMSeriesConstants c;
    c.a = ell.semiMajor;
    c.b = ell.semiMinor;
    c.e2 = ell.eccentricity * ell.eccentricity;
    c.ePrime2 = (c.a * c.a - c.b * c.b) / (c.b * c.b);
    const double n = (c.a - c.b) / (c.a + c.b);
    c.n = n;
    const double n2 = n * n;
    const double n3 = n2 * n;
    const double n4 = n3 * n;
    c.R = c.a * (1.0 - n) * (1.0 - n2) * (1.0 + 2.25 * n2 + 3.984375 * n4);

    const double c2 = 0.5625 * n3 - 1.5 * n;
    const double c4 = 0.9375 * n2 - 0.46875 * n4;
    const double c6 = -0.7291666666666666 * n3;
    const double c8 = 0.615234375 * n4;
    c.U[0] = 2.0 * (c2 - 2.0 * c4 + 3.0 * c6 - 4.0 * c8);
    c.U[1] = 8.0 * (c4 - 4.0 * c6 + 10.0 * c8);
    c.U[2] = 32.0 * (c6 - 6.0 * c8);
    c.U[3] = 128.0 * c8;

    const double d2 = 1.5 * n - 0.84375 * n3;
    const double d4 = 1.3125 * n2 - 1.71875 * n4;
    const double d6 = 1.5729166666666665 * n3;
    const double d8 = 2.142578125 * n4;
    c.V[0] = 2.0 * (d2 - 2.0 * d4 + 3.0 * d6 - 4.0 * d8);
    c.V[1] = 8.0 * (d4 - 4.0 * d6 + 10.0 * d8);
    c.V[2] = 32.0 * (d6 - 6.0 * d8);
    c.V[3] = 128.0 * d8;
    return c;
}

// x + sin x cos x (P0 + P2 cos^2 x + P4 cos^4 x + P6 cos^6 x): the
// rectifying latitude of a latitude with the forward set, the footpoint
// latitude of a rectifying latitude with the inverse set.
inline double trigSeries(double x, const double P[4])
{
    const double c = std::cos(x);
    const double c2 = c * c;
    return x + std::sin(x) * c * (P[0] + P[1] * c2 + P[2] * c2 * c2 + P[3] * c2 * c2 * c2);
}

// Isometric latitude of a sine s on an ellipsoid of eccentricity e.
inline double isometricLatitude(double s, double e)
{
    return 0.5 * (std::log((1.0 + s) / (1.0 - s)) - e * std::log((1.0 + e * s) / (1.0 - e * s)));
}
} // namespace legacy_detail
