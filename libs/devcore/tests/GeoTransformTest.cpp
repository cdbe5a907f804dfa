#include <cmath>
#include <devcore/DatumShift7Parameter.h>
#include <devcore/GPSOptionTexts.h>
#include <devcore/GeoTransform.h>
#include <devcore/TypedElevation.h>
#include <gtest/gtest.h>

// Expected values below come from PROJ 9.1 (cct, geod), not from this code:
//   geodetic to ECEF:  cct -d 12 +proj=cart +a=.. +rf=..
//   seven parameters:  cct -d 12 +proj=helmert +x.. +rx.. +s.. +convention=coordinate_frame +exact
//   fourteen:          cct -d 12 +proj=pipeline +step +proj=cart <source> +step +proj=helmert <as above, with
//                      +dx.. +drx.. +ds.. +t_epoch=..> +step +inv +proj=cart <destination>, time as 4th
//                      coordinate
//   inverse, direct:   geod +ellps=WGS84 [-I] -f %.12f
// PROJ's +s and +ds are ppm and ppm per year, its rotations arc-seconds.

namespace
{
constexpr double kPi = 3.14159265358979323846;
constexpr double kWgsA = 6378137.0;
constexpr double kWgsF = 1.0 / 298.257223563;
constexpr double kPzA = 6378136.0;
constexpr double kPzF = 1.0 / 298.257839303;
constexpr double kMm = 0.001;

double Rad(double degrees)
{
    return degrees * kPi / 180.0;
}

// The horizontal distance in metres between two nearby geodetic positions.
double GroundError(double lat1, double lon1, double lat2, double lon2)
{
    const double north = (lat2 - lat1) * kWgsA;
    double dlon = std::remainder(lon2 - lon1, 2 * kPi);
    const double east = dlon * kWgsA * std::cos(lat1);
    return std::hypot(north, east);
}

struct Geodetic
{
    double lat, lon, h; // degrees, metres
};

const Geodetic kPoints[] = {
    {51.5, -0.12, 50.0}, {-33.8688, 151.2093, 30.0}, {61.2181, -149.9003, 100.0},
    {89.99, 10.0, 0.0},  {0.5, 179.9, -20.0},        {-22.9, -43.2, 1000.0},
};

struct Ecef
{
    double X, Y, Z;
};

const Ecef kWgsEcef[] = {
    {3978670.930179, -8332.921094, 4968401.587699},     {-4646073.102353, 2553218.338908, -3534389.106705},
    {-2663722.757247, -1544087.440339, 5567172.137973}, {1099.970965, 193.954559, 6356752.216774},
    {-6377866.052495, 11131.487490, 55286.275749},      {4285860.228282, -4024690.645554, -2466910.707600},
};

const Ecef kPzEcef[] = {
    {3978670.289506, -8332.919752, 4968400.856663},     {-4646072.363944, 2553217.933120, -3534388.594071},
    {-2663722.325431, -1544087.190027, 5567171.312807}, {1099.970785, 193.954527, 6356751.264274},
    {-6377865.052531, 11131.485744, 55286.267849},      {4285859.551946, -4024690.010432, -2466910.352566},
};

// The seven-parameter set of the Helmert table, coordinate-frame rotations.
DatumShift7Parameter Helmert7()
{
    DatumShift7Parameter ds;
    ds.SetSourceDatum(DATUM_TYPE_WGS84);
    ds.SetDestinationDatum(DATUM_TYPE_WGS84);
    ds.m_dX = -446.448;
    ds.m_dY = 125.157;
    ds.m_dZ = -542.060;
    ds.SetdRX_arc_sec(0.1502);
    ds.SetdRY_arc_sec(0.2470);
    ds.SetdRZ_arc_sec(0.8421);
    ds.m_k = 20.4894;
    return ds;
}

// PROJ's forward Helmert of kWgsEcef, and PROJ's forward Helmert with the
// negated parameters and the reciprocal scale (the reverse direction here).
const Ecef kHelmertForward[] = {
    {3978300.018985, -8220.560510, 4967966.097845},     {-4646600.089064, 2553412.204541, -3535011.007219},
    {-2664236.754102, -1543978.991500, 5566742.080551}, {645.934011, 323.740092, 6356340.403982},
    {-6378443.199845, 11282.951739, 54737.702840},      {4285488.117495, -4024667.246325, -2467495.249938},
};
const Ecef kHelmertReverse[] = {
    {3979041.842755, -8445.282151, 4968837.079824},     {-4645546.116924, 2553024.474939, -3533767.207972},
    {-2663208.761962, -1544195.889132, 5567602.197637}, {1554.007644, 64.169277, 6357164.032221},
    {-6377288.907707, 10980.024314, 55834.848368},      {4286232.340217, -4024714.047218, -2466326.165961},
};

struct Helmert14Case
{
    const char* name;
    DatumType destination;
    double dX, dY, dZ, k, rX, rY, rZ;        // m, ppm, arc-seconds
    double rdX, rdY, rdZ, rk, rrX, rrY, rrZ; // per year: m, ppm, arc-seconds
    double epoch, year;
    Geodetic forward[6]; // kPoints carried forward
    Geodetic reverse[6]; // kPoints carried back
};

const Helmert14Case kHelmert14[] = {
    {"ITRF-like",
     DATUM_TYPE_ETRS89,
     0.0537,
     0.0512,
     -0.0551,
     0.00102,
     0.000891,
     0.005390,
     -0.008712,
     0.0001,
     0.0001,
     -0.0019,
     0.00011,
     0.000081,
     0.000490,
     -0.000792,
     2010.0,
     2026.5,
     {{51.500002866853, -0.119992424378, 49.986202},
      {-33.868804350844, 151.209304421003, 30.048366},
      {61.218097294405, -149.900298646485, 99.905606},
      {89.990002984333, 10.009352761541, -0.068312},
      {0.499995453209, 179.900005569047, -20.037952},
      {-22.899997537689, -43.199992319452, 1000.054730}},
     {{51.499997133147, -0.120007575622, 50.013798},
      {-33.868795649156, 151.209295578997, 29.951634},
      {61.218102705595, -149.900301353514, 100.094394},
      {89.989997015401, 9.990652815334, 0.068312},
      {0.500004546791, 179.899994430953, -19.962048},
      {-22.900002462310, -43.200007680548, 999.945270}}},
    {"large",
     DATUM_TYPE_PZ90_02,
     100.0,
     -50.0,
     25.0,
     3.0,
     1.0,
     -2.0,
     0.5,
     0.01,
     -0.02,
     0.005,
     0.5,
     0.01,
     -0.02,
     0.03,
     2000.0,
     2026.25,
     {{51.498731594535, -0.120642411166, 235.503014},
      {-33.868725397643, 151.209329148374, 26.403640},
      {61.219468427723, -149.898821017935, 196.258252},
      {89.988441763992, 8.119237997991, 128.603877},
      {0.500940638003, 179.900091624379, -16.275478},
      {-22.899682674448, -43.200356430734, 1193.285956}},
     {{51.501268449957, -0.119357524258, -135.498875},
      {-33.868874582916, 151.209270849519, 33.597645},
      {61.216731540537, -149.901778884088, 3.746836},
      {89.991543531725, 12.571100735898, -128.598423},
      {0.499059383885, 179.899908363930, -23.722331},
      {-22.900317351628, -43.199643565435, 806.715249}}},
};

DatumShift14Parameter Make14(const Helmert14Case& c)
{
    DatumShift14Parameter ds;
    ds.m_name = L"case";
    ds.SetSourceDatum(DATUM_TYPE_WGS84);
    ds.SetDestinationDatum(c.destination);
    ds.m_dX = c.dX;
    ds.m_dY = c.dY;
    ds.m_dZ = c.dZ;
    ds.m_k = c.k;
    ds.SetdRX_arc_sec(c.rX);
    ds.SetdRY_arc_sec(c.rY);
    ds.SetdRZ_arc_sec(c.rZ);
    ds.m_reference_year = c.epoch;
    ds.m_rate_dX = c.rdX;
    ds.m_rate_dY = c.rdY;
    ds.m_rate_dZ = c.rdZ;
    // The stored rate of k is applied times 0.000001 (ppm per year = rate x 1e-6).
    ds.m_rate_k = c.rk / 0.000001;
    ds.m_rate_rX = c.rrX * 4.84813681109536e-06;
    ds.m_rate_rY = c.rrY * 4.84813681109536e-06;
    ds.m_rate_rZ = c.rrZ * 4.84813681109536e-06;
    return ds;
}
} // namespace

TEST(GeoTransformTest, GeodeticToEcefAgreesWithProj)
{
    for (int i = 0; i < 6; ++i)
    {
        SCOPED_TRACE(i);
        const Geodetic& p = kPoints[i];
        double X = 0, Y = 0, Z = 0;
        ASSERT_TRUE(GeoTransform::lat2ecef(Rad(p.lat), Rad(p.lon), p.h, &X, &Y, &Z, kWgsA, kWgsF));
        EXPECT_NEAR(X, kWgsEcef[i].X, kMm);
        EXPECT_NEAR(Y, kWgsEcef[i].Y, kMm);
        EXPECT_NEAR(Z, kWgsEcef[i].Z, kMm);
        ASSERT_TRUE(GeoTransform::lat2ecef(Rad(p.lat), Rad(p.lon), p.h, &X, &Y, &Z, kPzA, kPzF));
        EXPECT_NEAR(X, kPzEcef[i].X, kMm);
        EXPECT_NEAR(Y, kPzEcef[i].Y, kMm);
        EXPECT_NEAR(Z, kPzEcef[i].Z, kMm);

        double lat = 0, lon = 0, h = 0;
        ASSERT_TRUE(GeoTransform::ecef2lat(kWgsEcef[i].X, kWgsEcef[i].Y, kWgsEcef[i].Z, &lat, &lon, &h, kWgsA,
                                           kWgsF));
        EXPECT_LT(GroundError(Rad(p.lat), Rad(p.lon), lat, lon), kMm);
        EXPECT_NEAR(h, p.h, kMm);
    }
}

TEST(GeoTransformTest, EcefRoundTripAndSpecialPlaces)
{
    const double lats[] = {-1.5, -0.7, 0.0, 0.3, 1.2, 1.5707};
    const double lons[] = {-3.1, -1.0, 0.0, 2.0, 3.5};
    for (double lat : lats)
        for (double lon : lons)
            for (double h : {-100.0, 0.0, 2500.0, 20200000.0})
            {
                double X, Y, Z, lat2, lon2, h2;
                ASSERT_TRUE(GeoTransform::lat2ecef(lat, lon, h, &X, &Y, &Z, kPzA, kPzF));
                ASSERT_TRUE(GeoTransform::ecef2lat(X, Y, Z, &lat2, &lon2, &h2, kPzA, kPzF));
                EXPECT_NEAR(lat2, lat, 1e-10);
                EXPECT_NEAR(lon2, lon > kPi ? lon - 2 * kPi : lon, 1e-10);
                EXPECT_NEAR(h2, h, 0.0001);
            }

    double lat, lon, h;
    // On the axis, where the latitude iteration would divide by zero.
    ASSERT_TRUE(GeoTransform::ecef2lat(0, 0, 6356752.314245 + 12.5, &lat, &lon, &h, kWgsA, kWgsF));
    EXPECT_EQ(lat, kPi / 2);
    EXPECT_EQ(lon, 0.0);
    EXPECT_NEAR(h, 12.5, 1e-6);
    ASSERT_TRUE(GeoTransform::ecef2lat(0, 0, -6356752.314245, &lat, &lon, &h, kWgsA, kWgsF));
    EXPECT_EQ(lat, -kPi / 2);
    EXPECT_NEAR(h, 0.0, 1e-6);
    // On the meridian of 180 degrees.
    ASSERT_TRUE(GeoTransform::ecef2lat(-6378137.0, 0, 0, &lat, &lon, &h, kWgsA, kWgsF));
    EXPECT_EQ(lon, kPi);
    EXPECT_NEAR(lat, 0.0, 1e-15);
    EXPECT_NEAR(h, 0.0, 1e-6);
}

TEST(GeoTransformTest, EcefIterationThatDoesNotSettleFails)
{
    // Deep inside the Earth the latitude iteration swings between two values
    // for ever; it gives up after a bounded number of rounds.
    double lat = 4, lon = 5, h = 6;
    EXPECT_FALSE(
        GeoTransform::ecef2lat(35597.761192098878, 0, 13863.445104180244, &lat, &lon, &h, kWgsA, kWgsF));
    EXPECT_EQ(lat, 4);
    EXPECT_EQ(lon, 5);
    EXPECT_EQ(h, 6);
}

TEST(GeoTransformTest, ZeroFlatteningIsRefused)
{
    double X = 1, Y = 2, Z = 3, lat = 4, lon = 5, h = 6;
    EXPECT_FALSE(GeoTransform::lat2ecef(0.5, 0.5, 0, &X, &Y, &Z, kWgsA, 0.0));
    EXPECT_FALSE(GeoTransform::ecef2lat(4e6, 1e6, 4e6, &lat, &lon, &h, kWgsA, 0.0));
    EXPECT_FALSE(GeoTransform::ForwardTraverse(0.5, 0.5, 1.0, 1000.0, lat, lon, kWgsA, 0.0));
    EXPECT_EQ(X, 1);
    EXPECT_EQ(lat, 4);
    EXPECT_EQ(lon, 5);
}

TEST(GeoTransformTest, SevenParameterHelmertAgreesWithProj)
{
    const DatumShift7Parameter ds = Helmert7();
    for (int i = 0; i < 6; ++i)
    {
        SCOPED_TRACE(i);
        const Ecef& in = kWgsEcef[i];
        double X, Y, Z;
        ASSERT_TRUE(GeoTransform::Transform7ParamStrictECEF(ds, in.X, in.Y, in.Z, X, Y, Z, true));
        EXPECT_NEAR(X, kHelmertForward[i].X, kMm);
        EXPECT_NEAR(Y, kHelmertForward[i].Y, kMm);
        EXPECT_NEAR(Z, kHelmertForward[i].Z, kMm);
        ASSERT_TRUE(GeoTransform::Transform7ParamStrictECEF(ds, in.X, in.Y, in.Z, X, Y, Z, false));
        EXPECT_NEAR(X, kHelmertReverse[i].X, kMm);
        EXPECT_NEAR(Y, kHelmertReverse[i].Y, kMm);
        EXPECT_NEAR(Z, kHelmertReverse[i].Z, kMm);
    }
}

TEST(GeoTransformTest, SevenParameterHelmertScaleAndValidity)
{
    DatumShift7Parameter ds;
    ds.SetSourceDatum(DATUM_TYPE_WGS84);
    ds.SetDestinationDatum(DATUM_TYPE_NAD83);
    double X, Y, Z;
    ASSERT_TRUE(GeoTransform::Transform7ParamStrictECEF(ds, 1e6, -2e6, 6e6, X, Y, Z, true));
    EXPECT_EQ(X, 1e6);
    EXPECT_EQ(Y, -2e6);
    EXPECT_EQ(Z, 6e6);

    ds.m_k = 1.0;
    ASSERT_TRUE(GeoTransform::Transform7ParamStrictECEF(ds, 1e6, -2e6, 6e6, X, Y, Z, true));
    EXPECT_DOUBLE_EQ(X, 1e6 * 1.000001);
    EXPECT_DOUBLE_EQ(Z, 6e6 * 1.000001);
    ASSERT_TRUE(GeoTransform::Transform7ParamStrictECEF(ds, 1e6, -2e6, 6e6, X, Y, Z, false));
    EXPECT_DOUBLE_EQ(X, 1e6 / 1.000001);
    EXPECT_DOUBLE_EQ(Y, -2e6 / 1.000001);

    // A scale difference of -1e6 ppm is a zero scale; reversing it keeps the size.
    ds.m_k = -1e6;
    ASSERT_TRUE(GeoTransform::Transform7ParamStrictECEF(ds, 1e6, -2e6, 6e6, X, Y, Z, false));
    EXPECT_EQ(X, 1e6);

    DatumShift7Parameter invalid;
    X = 7;
    EXPECT_FALSE(GeoTransform::Transform7ParamStrictECEF(invalid, 1, 2, 3, X, Y, Z, true));
    EXPECT_EQ(X, 7);
}

TEST(GeoTransformTest, FourteenParameterTransformAgreesWithProj)
{
    for (const Helmert14Case& c : kHelmert14)
    {
        SCOPED_TRACE(c.name);
        const DatumShift14Parameter ds = Make14(c);
        for (int i = 0; i < 6; ++i)
        {
            SCOPED_TRACE(i);
            const Geodetic& p = kPoints[i];
            double lat, lon, h;
            ASSERT_TRUE(GeoTransform::Transform(ds, c.year, Rad(p.lat), Rad(p.lon), p.h, lat, lon, h, true));
            EXPECT_LT(GroundError(Rad(c.forward[i].lat), Rad(c.forward[i].lon), lat, lon), kMm);
            EXPECT_NEAR(h, c.forward[i].h, kMm);
            ASSERT_TRUE(GeoTransform::Transform(ds, c.year, Rad(p.lat), Rad(p.lon), p.h, lat, lon, h, false));
            EXPECT_LT(GroundError(Rad(c.reverse[i].lat), Rad(c.reverse[i].lon), lat, lon), kMm);
            EXPECT_NEAR(h, c.reverse[i].h, kMm);
        }
    }
}

TEST(GeoTransformTest, FourteenParameterTransformFailures)
{
    const DatumShift14Parameter ds = Make14(kHelmert14[0]);
    double lat = 1, lon = 2, h = 3;
    // Before the reference epoch.
    EXPECT_FALSE(GeoTransform::Transform(ds, 2009.5, 0.5, 0.5, 0, lat, lon, h, true));
    DatumShift14Parameter noEpoch = ds;
    noEpoch.m_reference_year = 0;
    EXPECT_FALSE(GeoTransform::Transform(noEpoch, 2020, 0.5, 0.5, 0, lat, lon, h, true));
    DatumShift14Parameter noEllipsoid = ds;
    noEllipsoid.SetDestinationDatum(DATUM_TYPE_NONE);
    noEllipsoid.m_destination_inverse_flattening = 0;
    EXPECT_FALSE(GeoTransform::Transform(noEllipsoid, 2020, 0.5, 0.5, 0, lat, lon, h, false));
    EXPECT_EQ(lat, 1);
    EXPECT_EQ(lon, 2);
    EXPECT_EQ(h, 3);
}

TEST(GeoTransformTest, InverseAgreesWithProjGeod)
{
    struct Row
    {
        double lat1, lon1, lat2, lon2; // degrees
        double az12, az21, distance;   // geod: degrees, degrees, metres
    };
    const Row rows[] = {
        // Flinders Peak to Buninyong, Vincenty's own example.
        {-37.951033416666664, 144.42486788888888, -37.65282113888889, 143.92649552777777, -53.131840797120,
         127.173630629022, 54972.271},
        {51.5, -0.12, 48.8566, 2.3522, 148.056013775709, -30.044607853893, 342937.936},
        {10, 20, 10, 20.0001, 89.999991317591, -89.999991317591, 10.964},
        {-33.8688, 151.2093, 61.2181, -149.9003, 25.540260327489, -132.065791825293, 11801593.407},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.distance);
        double az12, az21, distance;
        ASSERT_TRUE(GeoTransform::Inverse(Rad(row.lat1), Rad(row.lon1), Rad(row.lat2), Rad(row.lon2), az12,
                                          az21, distance, kWgsA, kWgsF));
        EXPECT_NEAR(distance, row.distance, kMm);
        EXPECT_NEAR(std::remainder(az12 - Rad(row.az12), 2 * kPi), 0.0, 1e-9);
        EXPECT_NEAR(std::remainder(az21 - Rad(row.az21), 2 * kPi), 0.0, 1e-9);
        EXPECT_GE(az12, -kPi);
        EXPECT_LE(az12, kPi);
    }
}

TEST(GeoTransformTest, InverseSamePointAndNearlyAntipodalPoints)
{
    double az12 = 9, az21 = 9, distance = 9;
    ASSERT_TRUE(GeoTransform::Inverse(0.7, 0.2, 0.7, 0.2, az12, az21, distance, kWgsA, kWgsF));
    EXPECT_EQ(distance, 0.0);
    EXPECT_EQ(az12, 0.0);
    EXPECT_EQ(az21, kPi);
    ASSERT_TRUE(GeoTransform::Inverse(0.0, 0.0, 0.0, 0.0, az12, az21, distance, kWgsA, kWgsF));
    EXPECT_EQ(distance, 0.0);

    // Vincenty's iteration does not settle for these (geod: 19944127.421 m);
    // it gives up after a bounded number of rounds instead of hanging.
    az12 = az21 = distance = 9;
    EXPECT_FALSE(GeoTransform::Inverse(0.0, 0.0, Rad(0.5), Rad(179.7), az12, az21, distance, kWgsA, kWgsF));
    EXPECT_FALSE(GeoTransform::Inverse(0.0, 0.0, 0.0, kPi, az12, az21, distance, kWgsA, kWgsF));
    EXPECT_EQ(distance, 9);
    EXPECT_EQ(az12, 9);
}

TEST(GeoTransformTest, ForwardTraverse)
{
    struct Row
    {
        double lat1, lon1, azimuth, distance; // degrees, metres
        double lat2, lon2;                    // geod, degrees
        double tolerance;                     // metres
    };
    const Row rows[] = {
        {45, 10, 30, 25000, 45.194705612479, 10.159074698032, 0.002},
        {0, 0, 90, 100000, 0.0, 0.898315284120, 0.002},
        {-60, -170, 200, 300000, -62.515856478528, -171.991626656608, 0.5},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.distance);
        double lat2, lon2;
        ASSERT_TRUE(GeoTransform::ForwardTraverse(Rad(row.lat1), Rad(row.lon1), Rad(row.azimuth),
                                                  row.distance, lat2, lon2, kWgsA, kWgsF));
        EXPECT_LT(GroundError(Rad(row.lat2), Rad(row.lon2), lat2, lon2), row.tolerance);
    }

    // No distance: the start, also on the equator. The azimuth may be any
    // angle, it is reduced to one turn first.
    for (double lat1 : {0.0, 0.4, -1.2})
        for (double azimuth : {0.0, 1.0, -2.5, 7.0})
        {
            double lat2 = 9, lon2 = 9;
            ASSERT_TRUE(GeoTransform::ForwardTraverse(lat1, 0.3, azimuth, 0.0, lat2, lon2, kWgsA, kWgsF));
            EXPECT_NEAR(lat2, lat1, 1e-15);
            EXPECT_EQ(lon2, 0.3);
        }

    // Forward along the inverse's azimuth comes back to the inverse's end.
    double az12, az21, distance, lat2, lon2;
    ASSERT_TRUE(GeoTransform::Inverse(0.6, 0.1, 0.601, 0.1013, az12, az21, distance, kWgsA, kWgsF));
    ASSERT_TRUE(GeoTransform::ForwardTraverse(0.6, 0.1, az12, distance, lat2, lon2, kWgsA, kWgsF));
    EXPECT_LT(GroundError(0.601, 0.1013, lat2, lon2), kMm);
}

TEST(GeoTransformTest, TypedElevationConversion)
{
    GPSAntennaHeight antenna;
    antenna.SetAntenna(L"Maker", L"Model", L"", 0.08, 0.05, false, L"", 0.0, 0.0, true, L"", 0.062, 0.058,
                       ANTENNA_OFFSET_RELATIVE, L"");
    antenna.SetGroundToARPHeight(1.8, false);
    const double arp = antenna.VerticalARPToGround();
    const double apc = antenna.APCToGround();
    ASSERT_NE(arp, apc);

    struct Row
    {
        double value;
        int32_t fromType;
        int32_t toType;
        double expected;
    };
    const Row rows[] = {
        {10.0, 0x40001, 0x10002, 7.0 - apc},  // ellipsoidal at the phase centre to geoid at the mark
        {10.0, 0x10002, 0x40001, 13.0 + apc}, // and back
        {10.0, 0x20001, 0x20001, 10.0},       // same kind
        {10.0, 0x20002, 0x40002, 10.0 + apc - arp},
        {10.0, 0x00001, 0x00002, 7.0},  // no antenna point on either side
        {10.0, 0x70001, 0x10001, 10.0}, // an unknown point counts 0
        {10.0, 0x00003, 0x00001, 13.0}, // any system but 1 adds the separation
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.toType);
        const TypedElevation from{row.value, static_cast<ElevationType>(row.fromType)};
        TypedElevation to{-1.0, static_cast<ElevationType>(row.toType)};
        ASSERT_TRUE(GeoTransform::ConvertTypedElevation(from, antenna, 3.0, to));
        EXPECT_NEAR(to.value, row.expected, 1e-12);
        EXPECT_EQ(to.type, row.toType);
    }

    TypedElevation from{10.0, static_cast<ElevationType>(0)};
    TypedElevation to{-1.0, ELEVATION_APC_ELLIPSOIDAL};
    EXPECT_FALSE(GeoTransform::ConvertTypedElevation(from, antenna, 3.0, to));
    from.type = ELEVATION_APC_ELLIPSOIDAL;
    to.type = static_cast<ElevationType>(0);
    EXPECT_FALSE(GeoTransform::ConvertTypedElevation(from, antenna, 3.0, to));
    EXPECT_EQ(to.value, -1.0);
}
