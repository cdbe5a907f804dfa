// Cassini-Soldner projection in the series form of J. P. Snyder, "Map
// Projections - A Working Manual" (USGS Professional Paper 1395), with the
// valid grid extent and status bits of a projection module.

#include <cmath>
#include <geoshift/legacy/CassiniSoldner.h>

namespace
{
constexpr double kPi = 3.14159265358979323846;
constexpr double kHalfPi = kPi / 2.0;
constexpr double kTwoPi = 2.0 * kPi;
constexpr double kFourDegrees = 0.06981317007977318;
constexpr double kThirtyOneDegrees = 0.5410520681182421;

struct CassiniState
{
    double a;
    double f;
    double originLat;
    double centralMeridian;
    double falseEasting;
    double falseNorthing;
    double es2;
    double es4;
    double es6;
    double c0, c1, c2, c3;
    double M0;
    double oneMinusEs2;
    double a0, a1, a2, a3;
    double minEasting;
    double maxEasting;
    double minNorthing;
    double maxNorthing;
};

// The meridian-arc and footpoint series of an ellipsoid, for the origin
// latitude already stored in `s`.
void deriveSeries(CassiniState& s)
{
    s.es2 = 2.0 * s.f - s.f * s.f;
    s.es4 = s.es2 * s.es2;
    s.es6 = s.es4 * s.es2;
    const double j = s.es6 * 0.0439453125;
    s.c0 = 1.0 - s.es2 / 4.0 - 3.0 * s.es4 / 64.0 - 5.0 * s.es6 / 256.0;
    s.c1 = 3.0 * s.es2 / 8.0 + 3.0 * s.es4 / 32.0 + j;
    s.c2 = 15.0 * s.es4 / 256.0 + j;
    s.c3 = 35.0 * s.es6 / 3072.0;
    const double lat = s.originLat;
    s.M0 = s.a * (s.c0 * lat - s.c1 * std::sin(2.0 * lat) + s.c2 * std::sin(4.0 * lat) -
                  s.c3 * std::sin(6.0 * lat));
    s.oneMinusEs2 = 1.0 - s.es2;
    const double x = std::sqrt(s.oneMinusEs2);
    const double e1 = (1.0 - x) / (1.0 + x);
    const double e1_2 = e1 * e1;
    const double e1_3 = e1_2 * e1;
    const double e1_4 = e1_3 * e1;
    s.a0 = 3.0 * e1 / 2.0 - 27.0 * e1_3 / 32.0;
    s.a1 = 21.0 * e1_2 / 16.0 - 55.0 * e1_4 / 32.0;
    s.a2 = 151.0 * e1_3 / 96.0;
    s.a3 = 1097.0 * e1_4 / 512.0;
}

CassiniState makeInitialState()
{
    CassiniState s{};
    s.a = 6378137.0;
    s.f = 1.0 / 298.257223563;
    deriveSeries(s);
    s.minEasting = -20037508.4;
    s.maxEasting = 20037508.4;
    s.minNorthing = -56575846.0;
    s.maxNorthing = 56575846.0;
    return s;
}

// The process-wide projection state; starts as WGS84 with a zero origin.
CassiniState g_cassini = makeInitialState();
} // namespace

int Set_Cassini_Parameters(double a, double f, double originLatitude, double centralMeridian,
                           double falseEasting, double falseNorthing)
{
    int status = 0;
    const double invF = 1.0 / f;
    if (a <= 0.0)
        status |= CASS_A_ERROR;
    if (invF < 250.0 || invF > 350.0)
        status |= CASS_INV_F_ERROR;
    if (originLatitude < -kHalfPi || originLatitude > kHalfPi)
        status |= CASS_ORIGIN_LAT_ERROR;
    if (centralMeridian < -kPi || centralMeridian > kTwoPi)
        status |= CASS_CENT_MER_ERROR;
    if (status != 0)
        return status;

    g_cassini.a = a;
    g_cassini.f = f;
    g_cassini.originLat = originLatitude;
    if (centralMeridian > kPi)
        centralMeridian -= kTwoPi;
    g_cassini.centralMeridian = centralMeridian;
    g_cassini.falseEasting = falseEasting;
    g_cassini.falseNorthing = falseNorthing;
    deriveSeries(g_cassini);

    g_cassini.minEasting = -20037508.4;
    g_cassini.maxEasting = 20037508.4;
    double farSide = kPi;
    if (centralMeridian > 0.0)
    {
        farSide = centralMeridian - kPi;
        g_cassini.maxEasting = 19926188.9;
    }
    else if (centralMeridian < 0.0)
    {
        farSide = centralMeridian + kPi;
        g_cassini.minEasting = -19926188.9;
    }
    double easting = 0.0;
    double northing = 0.0;
    Convert_Geodetic_To_Cassini(kThirtyOneDegrees, farSide, &easting, &northing);
    g_cassini.maxNorthing = northing - falseNorthing;
    Convert_Geodetic_To_Cassini(-kThirtyOneDegrees, farSide, &easting, &northing);
    g_cassini.minNorthing = northing - falseNorthing;
    return 0;
}

int Convert_Geodetic_To_Cassini(double latitude, double longitude, double* easting, double* northing)
{
    int status = 0;
    if (latitude < -kHalfPi || latitude > kHalfPi)
        status |= CASS_LAT_ERROR;
    if (longitude < -kPi || longitude > kTwoPi)
        status |= CASS_LON_ERROR;
    if (status != 0)
        return status;

    const CassiniState& s = g_cassini;
    double dLon = longitude - s.centralMeridian;
    if (std::fabs(dLon) > kFourDegrees)
        status |= CASS_LON_WARNING;
    if (dLon > kPi)
        dLon -= kTwoPi;
    if (dLon < -kPi)
        dLon += kTwoPi;

    const double sinLat = std::sin(latitude);
    const double cosLat = std::cos(latitude);
    const double tanLat = std::tan(latitude);
    const double N = s.a / std::sqrt(1.0 - s.es2 * sinLat * sinLat);
    const double T = tanLat * tanLat;
    const double A = dLon * cosLat;
    const double A2 = A * A;
    const double A3 = A2 * A;
    const double A4 = A3 * A;
    const double A5 = A4 * A;
    const double C = s.es2 * cosLat * cosLat / (1.0 - s.es2);
    const double M = s.a * (s.c0 * latitude - s.c1 * std::sin(2.0 * latitude) +
                            s.c2 * std::sin(4.0 * latitude) - s.c3 * std::sin(6.0 * latitude));
    *easting = N * (A - T * A3 / 6.0 - (8.0 - T + 8.0 * C) * T * A5 / 120.0) + s.falseEasting;
    *northing = (M - s.M0) + N * tanLat * (A2 / 2.0 + (5.0 - T + 6.0 * C) * A4 / 24.0) + s.falseNorthing;
    return status;
}

int Convert_Cassini_To_LatLong(double easting, double northing, double* latitude, double* longitude)
{
    const CassiniState& s = g_cassini;
    int status = 0;
    if (easting < s.falseEasting + s.minEasting || easting > s.falseEasting + s.maxEasting)
        status |= CASS_EASTING_ERROR;
    if (northing < s.falseNorthing + s.minNorthing - 0.1 || northing > s.falseNorthing + s.maxNorthing + 0.1)
        status |= CASS_NORTHING_ERROR;
    if (status != 0)
        return status;

    const double dx = easting - s.falseEasting;
    const double M1 = s.M0 + (northing - s.falseNorthing);
    const double mu = M1 / (s.a * s.c0);
    const double phi1 = s.a3 * std::sin(8.0 * mu) + s.a2 * std::sin(6.0 * mu) + s.a1 * std::sin(4.0 * mu) +
                        s.a0 * std::sin(2.0 * mu) + mu;

    double lat = 0.0;
    double lon = 0.0;
    if (phi1 > kHalfPi - 1e-5 && phi1 < kHalfPi + 1e-5)
    {
        lat = kHalfPi;
        lon = s.centralMeridian;
    }
    else if (phi1 > -kHalfPi - 1e-5 && phi1 < -kHalfPi + 1e-5)
    {
        lat = -kHalfPi;
        lon = s.centralMeridian;
    }
    else
    {
        const double sinPhi1 = std::sin(phi1);
        const double tanPhi1 = std::tan(phi1);
        const double T1 = tanPhi1 * tanPhi1;
        const double W = 1.0 - s.es2 * sinPhi1 * sinPhi1;
        const double N1 = s.a / std::sqrt(W);
        const double R1 = s.oneMinusEs2 * N1 / W;
        const double D = dx / N1;
        const double D2 = D * D;
        const double D3 = D2 * D;
        const double D4 = D3 * D;
        const double D5 = D4 * D;
        lat = phi1 - (N1 * tanPhi1 / R1) * (D2 / 2.0 - (1.0 + 3.0 * T1) * D4 / 24.0);
        lon = s.centralMeridian + (D - T1 * D3 / 3.0 + (1.0 + 3.0 * T1) * T1 * D5 / 15.0) / std::cos(phi1);
        if (lat > kHalfPi)
            lat = kHalfPi;
        else if (lat < -kHalfPi)
            lat = -kHalfPi;
        if (lon > kPi)
            lon -= kTwoPi;
        else if (lon < -kPi)
            lon += kTwoPi;
        if (lon > kPi)
            lon = kPi;
        else if (lon < -kPi)
            lon = -kPi;
    }
    *latitude = lat;
    *longitude = lon;
    return std::fabs(lon - s.centralMeridian) > kFourDegrees ? CASS_LON_WARNING : 0;
}

int latLong2XY_CassiniSoldner(const zoneCnstntCassini* zone, geodCoord* pos)
{
    const int status = Set_Cassini_Parameters(zone->ell.semiMajor, zone->ell.flattening, zone->originLat,
                                              zone->centralMeridian, zone->falseEasting, zone->falseNorthing);
    if (status != 0)
        return status;
    return Convert_Geodetic_To_Cassini(pos->latitude, pos->longitude, &pos->easting, &pos->northing);
}

int XY2latLong2_CassiniSoldner(const zoneCnstntCassini* zone, geodCoord* pos)
{
    const int status = Set_Cassini_Parameters(zone->ell.semiMajor, zone->ell.flattening, zone->originLat,
                                              zone->centralMeridian, zone->falseEasting, zone->falseNorthing);
    if (status != 0)
        return status;
    return Convert_Cassini_To_LatLong(pos->easting, pos->northing, &pos->latitude, &pos->longitude);
}
