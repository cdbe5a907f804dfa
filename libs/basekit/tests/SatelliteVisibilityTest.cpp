#include <algorithm>
#include <basekit/Ephemeris.h>
#include <basekit/SatelliteVisibility.h>
#include <basekit/VisibleSat.h>
#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace
{
constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180.0;

// ---- Independent reference: the GPS almanac orbit of IS-GPS-200 with Kepler's
// equation solved to machine precision, and the usual WGS 84 east-north-up
// direction of a satellite. ----
void ReferencePosition(const Ephemeris& eph, double tk, double out[3])
{
    const double mu = 3.986005e14, omegaE = 7.2921151467e-5;
    const double a = eph.sqrtA * eph.sqrtA;
    const double n = std::sqrt(mu / (a * a * a));
    const double m = eph.meanAnomaly + n * tk;
    double e = m;
    for (int k = 0; k < 50; ++k)
        e -= (e - eph.eccentricity * std::sin(e) - m) / (1.0 - eph.eccentricity * std::cos(e));
    const double ecc = eph.eccentricity;
    const double v = std::atan2(std::sqrt(1.0 - ecc * ecc) * std::sin(e), std::cos(e) - ecc);
    const double u = v + eph.argumentOfPerigee;
    const double r = a * (1.0 - ecc * std::cos(e));
    const double node = eph.rightAscensionAtWeek + (eph.rateOfRightAscension - omegaE) * tk -
                        omegaE * eph.timeOfApplicability;
    const double xp = r * std::cos(u), yp = r * std::sin(u);
    const double ci = std::cos(eph.orbitalInclination), si = std::sin(eph.orbitalInclination);
    out[0] = xp * std::cos(node) - yp * ci * std::sin(node);
    out[1] = xp * std::sin(node) + yp * ci * std::cos(node);
    out[2] = yp * si;
}

void ReferenceAzEl(const ObservationData& obs, const double sat[3], double& az, double& el)
{
    const double a = 6378137.0, f = 1.0 / 298.257223563, e2 = f * (2 - f);
    const double sp = std::sin(obs.latitude), cp = std::cos(obs.latitude);
    const double sl = std::sin(obs.longitude), cl = std::cos(obs.longitude);
    const double nn = a / std::sqrt(1 - e2 * sp * sp);
    const double o[3] = {(nn + obs.height) * cp * cl, (nn + obs.height) * cp * sl,
                         (nn * (1 - e2) + obs.height) * sp};
    const double d[3] = {sat[0] - o[0], sat[1] - o[1], sat[2] - o[2]};
    const double east = -sl * d[0] + cl * d[1];
    const double north = -sp * cl * d[0] - sp * sl * d[1] + cp * d[2];
    const double up = cp * cl * d[0] + cp * sl * d[1] + sp * d[2];
    const double range = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    az = std::atan2(east, north);
    el = std::asin(up / range);
}

// A GPS-like constellation: six planes, four satellites each.
EphemerisList MakeAlmanac(int week, double toa)
{
    EphemerisList list;
    int prn = 1;
    for (int plane = 0; plane < 6; ++plane)
        for (int slot = 0; slot < 4; ++slot, ++prn)
        {
            Ephemeris e;
            e.prn = prn;
            e.system = SatGPS;
            e.health = 0;
            e.eccentricity = 0.002 + 0.001 * ((prn * 7) % 13);
            e.timeOfApplicability = toa;
            e.orbitalInclination = 0.9599 + 0.01 * ((prn % 5) - 2) * 0.1;
            e.rateOfRightAscension = -8.0e-9;
            e.sqrtA = 5153.6 + 0.1 * prn;
            e.rightAscensionAtWeek = -kPi + plane * kPi / 3.0 + 0.1;
            e.argumentOfPerigee = 0.3 * prn - 2.0;
            e.meanAnomaly = -kPi + slot * kPi / 2.0 + plane * 0.4;
            e.week = week % 1024;
            list.push_back(e);
        }
    return list;
}

struct Expected
{
    int prn;
    double az, el;
};

std::vector<Expected> ReferenceSky(const ObservationData& obs, const EphemerisList& almanac, int64_t fullWeek,
                                   int64_t almanacFullWeek)
{
    int64_t week = 0, sow = 0;
    ConvertToGPSTime(obs.time, week, sow);
    EXPECT_EQ(week, fullWeek);
    std::vector<Expected> sky;
    for (const Ephemeris& e : almanac)
    {
        const double tk =
            double(fullWeek - almanacFullWeek) * 604800.0 + (double(sow) - e.timeOfApplicability);
        double pos[3];
        ReferencePosition(e, tk, pos);
        Expected x{e.prn, 0, 0};
        ReferenceAzEl(obs, pos, x.az, x.el);
        sky.push_back(x);
    }
    return sky;
}

// DOPs from the normal matrix of the east-north-up-clock geometry, inverted
// here by Gauss-Jordan elimination with partial pivoting.
void ReferenceDOP(const std::vector<Expected>& sats, double& gdop, double& pdop, double& hdop, double& vdop)
{
    double a[4][8] = {};
    for (const Expected& s : sats)
    {
        const double row[4] = {std::cos(s.el) * std::cos(s.az), std::cos(s.el) * std::sin(s.az),
                               std::sin(s.el), 1.0};
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                a[r][c] += row[r] * row[c];
    }
    for (int r = 0; r < 4; ++r)
        a[r][4 + r] = 1.0;
    for (int c = 0; c < 4; ++c)
    {
        int pivot = c;
        for (int r = c + 1; r < 4; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[pivot][c]))
                pivot = r;
        for (int k = 0; k < 8; ++k)
            std::swap(a[c][k], a[pivot][k]);
        const double p = a[c][c];
        for (int k = 0; k < 8; ++k)
            a[c][k] /= p;
        for (int r = 0; r < 4; ++r)
            if (r != c)
            {
                const double f = a[r][c];
                for (int k = 0; k < 8; ++k)
                    a[r][k] -= f * a[c][k];
            }
    }
    const double qn = a[0][4], qe = a[1][5], qu = a[2][6], qt = a[3][7];
    hdop = std::sqrt(qn + qe);
    vdop = std::sqrt(qu);
    pdop = std::sqrt(qn + qe + qu);
    gdop = std::sqrt(qn + qe + qu + qt);
}

ObservationData Observer(int64_t week, int64_t sow)
{
    ObservationData obs;
    ConvertFromGPSTime(week, sow, obs.time);
    obs.latitude = 47.3 * kDeg;
    obs.longitude = 8.5 * kDeg;
    obs.height = 450.0;
    return obs;
}

SatelliteRecord RecordFromAzEl(int number, double azDeg, double elDeg)
{
    SatelliteRecord r;
    r.number = number;
    r.north = std::cos(elDeg * kDeg) * std::cos(azDeg * kDeg);
    r.east = std::cos(elDeg * kDeg) * std::sin(azDeg * kDeg);
    r.up = std::sin(elDeg * kDeg);
    return r;
}

struct DopFixture
{
    std::vector<SatelliteRecord> records;
    int numberMap[351];
    std::vector<int> visible;

    explicit DopFixture(const std::vector<SatelliteRecord>& recs) : records(recs)
    {
        std::fill(std::begin(numberMap), std::end(numberMap), -1);
        for (size_t k = 0; k < records.size(); ++k)
        {
            numberMap[records[k].number] = int(k);
            visible.push_back(records[k].number);
        }
        visible.push_back(0);
    }
    double Dop(int selector, int model, double q[4])
    {
        std::vector<int> numbers(visible.size());
        return ComputeDOP(records.data(), numberMap, selector, model, visible.data(), int(records.size()),
                          numbers.data(), q);
    }
};
} // namespace

TEST(SatelliteVisibilityCalendarTest, LeapYearsAndDayCounts)
{
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_FALSE(IsLeapYear(1900));
    EXPECT_TRUE(IsLeapYear(2024));
    EXPECT_FALSE(IsLeapYear(2023));
    EXPECT_EQ(DaysInYear(2024), 366);
    EXPECT_EQ(DaysInMonth(1, 2024), 29);
    EXPECT_EQ(DaysInMonth(1, 2100), 28);
    EXPECT_EQ(DayOfYear(3, 1, 2024), 61);
    EXPECT_EQ(DayOfYear(12, 31, 2023), 365);

    struct Case
    {
        int month, day, year;
        int64_t days;
    };
    const Case cases[] = {
        {1, 6, 1980, 0},        {1, 5, 1980, -1},  {1, 1, 1981, 361},
        {1, 1, 81, 361},        {1, 1, 80, 36520}, // two-digit 80 is 2080
        {4, 7, 2019, 2048 * 7},                    // second week-number roll-over
    };
    for (const auto& c : cases)
        EXPECT_EQ(DaysSinceGPSEpoch(c.month, c.day, c.year), c.days)
            << c.year << "-" << c.month << "-" << c.day;
}

TEST(SatelliteVisibilityCalendarTest, SecondsToCalendarAndGPSWeek)
{
    struct Case
    {
        int64_t seconds;
        int year, month0, day, hour, minute, second;
    };
    const Case cases[] = {
        {0, 1970, 0, 1, 0, 0, 0},
        {86399, 1970, 0, 1, 23, 59, 59},
        {86400, 1970, 0, 2, 0, 0, 0},
        {951868800, 2000, 2, 1, 0, 0, 0},
        {2208988800 + 3723, 2040, 0, 1, 1, 2, 3}, // after 2038
        {-1, 1969, 11, 31, 23, 59, 59},
    };
    for (const auto& c : cases)
    {
        tm t;
        SecondsToCalendar(c.seconds, t);
        EXPECT_EQ(t.tm_year + 1900, c.year) << c.seconds;
        EXPECT_EQ(t.tm_mon, c.month0) << c.seconds;
        EXPECT_EQ(t.tm_mday, c.day) << c.seconds;
        EXPECT_EQ(t.tm_hour * 3600 + t.tm_min * 60 + t.tm_sec, c.hour * 3600 + c.minute * 60 + c.second);
        EXPECT_EQ(t.tm_isdst, -1);
    }

    int64_t week = -1, day = -1, sod = -1, seconds = 0;
    EXPECT_EQ(SecondsToGPSWeek(315964800, week, day, sod), 0);
    EXPECT_EQ(week, 0);
    EXPECT_EQ(day, 0);
    EXPECT_EQ(sod, 0);
    GPSWeekToSeconds(0, 0, 0, seconds);
    EXPECT_EQ(seconds, 315964800);

    // Published week numbers: 2020-12-02 14:19:17 lies in week 2134 (from
    // 2020-11-29), 2040-01-01 begins week 3130.
    SecondsToGPSWeek(1606918757, week, day, sod);
    EXPECT_EQ(week, 2134);
    EXPECT_EQ(day, 3);
    EXPECT_EQ(sod, 14 * 3600 + 19 * 60 + 17);
    SecondsToGPSWeek(2208988800, week, day, sod);
    EXPECT_EQ(week, 3130);
    EXPECT_EQ(day, 0);

    struct GpsCase
    {
        int64_t seconds, week, sow;
    };
    const GpsCase gps[] = {
        {315964800, 0, 0},
        {315964800 + 86400, 0, 86400},
        {315964800 + 7 * 86400, 1, 0},
        {1606918757, 2134, 3 * 86400 + 51557},
        {2208988800 + 604799, 3130, 604799},
    };
    for (const auto& c : gps)
    {
        int64_t w = 0, s = 0, back = 0;
        ConvertToGPSTime(c.seconds, w, s);
        EXPECT_EQ(w, c.week) << c.seconds;
        EXPECT_EQ(s, c.sow) << c.seconds;
        ConvertFromGPSTime(w, s, back);
        EXPECT_EQ(back, c.seconds);
    }
    ConvertFromGPSTime(1, 86400, seconds);
    EXPECT_EQ(seconds, 315964800 + 8 * 86400);
}

TEST(SatelliteVisibilityGeometryTest, EarthCentredFrameAndHorizonMask)
{
    double out[3];
    const double equator[3] = {0, 0, 0};
    GeodeticToECEF(equator, out);
    EXPECT_NEAR(out[0], 6378137.0, 1e-6);
    EXPECT_NEAR(out[1], 0.0, 1e-6);
    const double pole[3] = {kPi / 2, 0, 100};
    GeodeticToECEF(pole, out);
    EXPECT_NEAR(out[2], 6356752.314245 + 100, 1e-5);

    double rot[3][3];
    const double here[3] = {0.8, -1.9, 0};
    LocalLevelRotation(here, rot);
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b)
        {
            const double dot = rot[a][0] * rot[b][0] + rot[a][1] * rot[b][1] + rot[a][2] * rot[b][2];
            EXPECT_NEAR(dot, a == b ? 1.0 : 0.0, 1e-15);
        }

    // Straight up from an observer on the equator at longitude 0.
    LocalLevelRotation(equator, rot);
    double obs[3] = {6378137.0, 0, 0};
    double sat[3] = {6378137.0 + 2e7, 0, 0};
    const double vel[3] = {0, 3000, 0};
    SatelliteRecord rec;
    LineOfSight(obs, sat, vel, rot, 12, rec);
    EXPECT_NEAR(rec.up, 1.0, 1e-15);
    EXPECT_NEAR(rec.range, 2e7, 1e-6);
    EXPECT_NEAR(sat[0], 1.0, 1e-15);
    EXPECT_NEAR(rec.rangeRate, 0.0, 1e-9);
    EXPECT_EQ(rec.number, 12);

    const Coord one[] = {Coord(1.0, 0.2)};
    EXPECT_DOUBLE_EQ(InterpolateHorizonMask(0.0, one, 1), 0.2);
    EXPECT_DOUBLE_EQ(InterpolateHorizonMask(6.0, one, 1), 0.2);
    const Coord table[] = {Coord(1.0, 0.1), Coord(2.0, 0.3), Coord(4.0, 0.0)};
    struct Case
    {
        double az, mask;
    } cases[] = {{0.5, 0.1}, {1.0, 0.1}, {1.5, 0.2}, {2.0, 0.3}, {3.0, 0.15}, {4.0, 0.0}, {6.0, 0.0}};
    for (const auto& c : cases)
        EXPECT_NEAR(InterpolateHorizonMask(c.az, table, 3), c.mask, 1e-15) << c.az;
}

TEST(SatelliteVisibilityDOPTest, KnownGeometry)
{
    // One satellite at the zenith and three on the horizon 120 degrees apart:
    // the textbook geometry with HDOP = VDOP = 2/sqrt(3) and GDOP = sqrt(3).
    DopFixture f({RecordFromAzEl(3, 0, 90), RecordFromAzEl(7, 0, 0), RecordFromAzEl(9, 120, 0),
                  RecordFromAzEl(11, 240, 0)});
    double q[4];
    EXPECT_NEAR(f.Dop(0, 1, q), std::sqrt(3.0), 1e-12);
    EXPECT_NEAR(q[0], 2.0 / 3, 1e-12);
    EXPECT_NEAR(q[1], 2.0 / 3, 1e-12);
    EXPECT_NEAR(q[2], 4.0 / 3, 1e-12);
    EXPECT_NEAR(q[3], 1.0 / 3, 1e-12);
    EXPECT_NEAR(DOPValue(q, 3, 1), 2 / std::sqrt(3.0), 1e-12);
    EXPECT_NEAR(DOPValue(q, 5, 1), 2 / std::sqrt(3.0), 1e-12);
    EXPECT_NEAR(DOPValue(q, 1, 1), std::sqrt(8.0 / 3), 1e-12);
    EXPECT_NEAR(DOPValue(q, 6, 1), std::sqrt(1.0 / 3), 1e-12);
    EXPECT_EQ(DOPValue(q, 9, 1), 0.0);
    EXPECT_EQ(DOPValue(q, 0, 3), 0.0);

    // A general geometry: the identities between the DOPs hold.
    DopFixture g({RecordFromAzEl(1, 10, 70), RecordFromAzEl(2, 100, 30), RecordFromAzEl(3, 200, 45),
                  RecordFromAzEl(4, 290, 15), RecordFromAzEl(5, 45, 10)});
    const double gdop = g.Dop(0, 1, q);
    const double pdop = DOPValue(q, 1, 1), hdop = DOPValue(q, 3, 1), vdop = DOPValue(q, 5, 1),
                 tdop = DOPValue(q, 6, 1);
    EXPECT_NEAR(gdop * gdop, pdop * pdop + tdop * tdop, 1e-12);
    EXPECT_NEAR(pdop * pdop, hdop * hdop + vdop * vdop, 1e-12);

    // Model 4 (no clock) against the known horizontal-only case.
    DopFixture h({RecordFromAzEl(1, 0, 0), RecordFromAzEl(2, 90, 0), RecordFromAzEl(3, 0, 90)});
    EXPECT_NEAR(h.Dop(1, 4, q), std::sqrt(3.0), 1e-12);
    EXPECT_NEAR(h.Dop(3, 5, q), std::sqrt(2.0), 1e-12);
}

TEST(SatelliteVisibilityDOPTest, TooFewSatellites)
{
    double q[4] = {9, 9, 9, 9};
    DopFixture none({});
    EXPECT_EQ(none.Dop(0, 1, q), 0.0);
    for (double v : q)
        EXPECT_EQ(v, 0.0);
    // Three satellites leave the clock undetermined: no GDOP, but a PDOP.
    DopFixture three({RecordFromAzEl(1, 0, 0), RecordFromAzEl(2, 90, 0), RecordFromAzEl(3, 0, 90)});
    EXPECT_EQ(three.Dop(0, 1, q), 0.0);
    EXPECT_GT(three.Dop(1, 1, q), 0.0);
    // Model 2 counts one more observation, so four parameters are in use; the
    // undetermined clock term comes out as 0 rather than infinite.
    EXPECT_GT(three.Dop(0, 2, q), 0.0);
    EXPECT_EQ(q[3], 0.0);
    EXPECT_TRUE(std::isfinite(q[0]) && std::isfinite(q[2]));
}

TEST(SatelliteVisibilityPredictionTest, MatchesReferenceOrbitsAndDOP)
{
    const int64_t week = 2134;
    const ObservationData obs = Observer(week, 310000);
    const EphemerisList almanac = MakeAlmanac(week, 319488);
    const std::vector<Expected> sky = ReferenceSky(obs, almanac, week, week);

    VisibleSatList result;
    result.elevationMask = 10 * kDeg;
    ProcessEphemeris(obs, almanac, result);

    std::vector<Expected> clear;
    for (const Expected& x : sky)
        if (x.el >= result.elevationMask)
            clear.push_back(x);
    ASSERT_GE(clear.size(), 4u);
    ASSERT_EQ(result.size(), clear.size());
    double previous = kPi;
    for (const VisibleSat& s : result)
    {
        auto it = std::find_if(clear.begin(), clear.end(), [&](const Expected& x) { return x.prn == s.prn; });
        ASSERT_NE(it, clear.end()) << s.prn;
        EXPECT_NEAR(s.azimuth, it->az, 1e-8) << s.prn;
        EXPECT_NEAR(s.elevation, it->el, 1e-8) << s.prn;
        EXPECT_LE(s.elevation, previous); // highest first
        previous = s.elevation;
        EXPECT_EQ(s.use, 0);
        EXPECT_EQ(s.system, SatGPS);
    }
    double gdop, pdop, hdop, vdop;
    ReferenceDOP(clear, gdop, pdop, hdop, vdop);
    EXPECT_NEAR(result.gdop, gdop, 1e-7);
    EXPECT_NEAR(result.pdop, pdop, 1e-7);
    EXPECT_NEAR(result.hdop, hdop, 1e-7);
    EXPECT_NEAR(result.vdop, vdop, 1e-7);

    // The same with no horizon points and the flag off.
    VisibleSatList plain;
    plain.elevationMask = 10 * kDeg;
    ProcessEphemeris(obs, almanac, plain, nullptr, 0, false);
    ASSERT_EQ(plain.size(), result.size());
    EXPECT_DOUBLE_EQ(plain.gdop, result.gdop);
}

TEST(SatelliteVisibilityPredictionTest, MaskBoundaryAndHorizonProfile)
{
    const int64_t week = 2134;
    const ObservationData obs = Observer(week, 100000);
    const EphemerisList almanac = MakeAlmanac(week, 61440);

    VisibleSatList all;
    all.elevationMask = 0.0;
    ProcessEphemeris(obs, almanac, all);
    ASSERT_GE(all.size(), 6u);
    const VisibleSat lowest = all.back();

    // The mask is inclusive: a satellite just at it stays, just above it goes.
    VisibleSatList list;
    list.elevationMask = lowest.elevation - 1e-9;
    ProcessEphemeris(obs, almanac, list);
    EXPECT_NE(list.FindSatPtr(lowest.prn, SatNone), nullptr);
    list.elevationMask = lowest.elevation + 1e-9;
    ProcessEphemeris(obs, almanac, list);
    EXPECT_EQ(list.FindSatPtr(lowest.prn, SatNone), nullptr);

    // A wall over the highest satellite's azimuth hides it; with the keep-all
    // flag it is listed with use 4 and the DOPs come from the clear ones only.
    const VisibleSat top = all.front();
    double az = top.azimuth < 0 ? top.azimuth + 2 * kPi : top.azimuth;
    const Coord wall[] = {Coord(az - 0.01, 0.0), Coord(az - 0.005, top.elevation + 0.1),
                          Coord(az + 0.005, top.elevation + 0.1), Coord(az + 0.01, 0.0)};
    VisibleSatList masked;
    masked.elevationMask = 5 * kDeg;
    ProcessEphemeris(obs, almanac, masked, wall, 4, false);
    EXPECT_EQ(masked.FindSatPtr(top.prn, SatNone), nullptr);

    VisibleSatList kept;
    kept.elevationMask = 5 * kDeg;
    ProcessEphemeris(obs, almanac, kept, wall, 4, true);
    EXPECT_EQ(kept.size(), all.size());
    for (const VisibleSat& s : kept)
    {
        const int expected = s.prn == top.prn || s.elevation < 5 * kDeg ? 4 : 1;
        EXPECT_EQ(s.use, expected) << s.prn;
    }
    EXPECT_EQ(int(kept.NumUsed()), int(masked.size()));
    EXPECT_DOUBLE_EQ(kept.gdop, masked.gdop);
    EXPECT_DOUBLE_EQ(kept.hdop, masked.hdop);
}

TEST(SatelliteVisibilityPredictionTest, AlmanacEdgeCases)
{
    const int64_t week = 2134;
    const ObservationData obs = Observer(week, 310000);
    EphemerisList almanac = MakeAlmanac(week, 319488);

    // An empty almanac empties the list and keeps the DOPs.
    VisibleSatList result;
    result.push_back(VisibleSat());
    result.gdop = 7.5;
    ProcessEphemeris(obs, EphemerisList(), result);
    EXPECT_TRUE(result.empty());
    EXPECT_EQ(result.gdop, 7.5);

    // Unhealthy satellites are never listed; number -1 ends the almanac;
    // numbers outside the table are skipped.
    result.elevationMask = 0.0;
    ProcessEphemeris(obs, almanac, result);
    std::vector<int> expected;
    for (const VisibleSat& s : result)
        expected.push_back(s.prn);
    ASSERT_GE(expected.size(), 4u);
    const int unhealthy = expected[0];
    const int ending = expected[1] > expected[2] ? expected[1] : expected[2];
    for (Ephemeris& e : almanac)
    {
        if (e.prn == unhealthy)
            e.health = 1;
        else if (e.prn == ending)
            e.prn = -1;
    }
    Ephemeris outside = almanac.back();
    outside.prn = 400;
    almanac.push_front(outside);
    ProcessEphemeris(obs, almanac, result);
    std::vector<int> listed;
    for (const VisibleSat& s : result)
        listed.push_back(s.prn);
    std::vector<int> wanted;
    for (int prn : expected)
        if (prn != unhealthy && prn < ending)
            wanted.push_back(prn);
    std::sort(listed.begin(), listed.end());
    std::sort(wanted.begin(), wanted.end());
    EXPECT_EQ(listed, wanted);
}

TEST(SatelliteVisibilityPredictionTest, AlmanacFromBeforeWeekRollover)
{
    // The almanac of full week 2047 is stored as week 1023; the observation
    // falls in week 2048, stored as 0. The orbit must be propagated one week,
    // not minus 1023 weeks.
    const ObservationData obs = Observer(2048, 20000);
    const EphemerisList almanac = MakeAlmanac(2047, 589824);
    const std::vector<Expected> sky = ReferenceSky(obs, almanac, 2048, 2047);
    VisibleSatList result;
    result.elevationMask = 0.0;
    ProcessEphemeris(obs, almanac, result);
    int checked = 0;
    for (const Expected& x : sky)
    {
        if (x.el < 0.0)
            continue;
        const VisibleSat* s = result.FindSatPtr(x.prn, SatGPS);
        ASSERT_NE(s, nullptr) << x.prn;
        EXPECT_NEAR(s->elevation, x.el, 1e-8);
        ++checked;
    }
    EXPECT_EQ(size_t(checked), result.size());
}

// The almanac of the fixture read by a parser of this test: every "key: value"
// line, the record closed by its "week" line.
EphemerisList ParseYumaHere(const std::string& path)
{
    EphemerisList list;
    std::ifstream in(path);
    std::string line;
    Ephemeris e;
    while (std::getline(in, line))
    {
        const size_t colon = line.find(':');
        if (line.empty() || line[0] == '*' || colon == std::string::npos)
            continue;
        std::string key = line.substr(0, colon);
        key.erase(key.find_last_not_of(' ') + 1);
        const double v = std::stod(line.substr(colon + 1));
        const std::map<std::string, double*> fields = {{"Eccentricity", &e.eccentricity},
                                                       {"Time of Applicability(s)", &e.timeOfApplicability},
                                                       {"Orbital Inclination(rad)", &e.orbitalInclination},
                                                       {"Rate of Right Ascen(r/s)", &e.rateOfRightAscension},
                                                       {"SQRT(A)  (m 1/2)", &e.sqrtA},
                                                       {"Right Ascen at Week(rad)", &e.rightAscensionAtWeek},
                                                       {"Argument of Perigee(rad)", &e.argumentOfPerigee},
                                                       {"Mean Anom(rad)", &e.meanAnomaly},
                                                       {"Af0(s)", &e.af0},
                                                       {"Af1(s/s)", &e.af1}};
        if (key == "ID")
            e.prn = int(v);
        else if (key == "Health")
            e.health = int(v);
        else if (key == "week")
        {
            e.week = int(v);
            list.push_back(e);
            e = Ephemeris();
        }
        else
            *fields.at(key) = v;
    }
    return list;
}

TEST(SatelliteVisibilityPredictionTest, PublishedYumaAlmanacMatchesIndependentOrbits)
{
    const std::string path = std::string(ZYVANT_TEST_DATA) + "/almanac/yuma_week232.alm";
    EphemerisList almanac;
    ASSERT_EQ(LoadYumaFile(String(path.c_str()), almanac), 0);
    const EphemerisList here = ParseYumaHere(path);
    ASSERT_EQ(almanac.size(), 24u);
    ASSERT_EQ(here.size(), almanac.size());
    auto mine = here.begin();
    for (const Ephemeris& e : almanac)
    {
        EXPECT_EQ(e.prn, mine->prn);
        EXPECT_EQ(e.system, SatGPS);
        EXPECT_EQ(e.health, mine->health);
        EXPECT_EQ(e.week, 232);
        EXPECT_EQ(e.eccentricity, mine->eccentricity);
        EXPECT_EQ(e.timeOfApplicability, mine->timeOfApplicability);
        EXPECT_EQ(e.orbitalInclination, mine->orbitalInclination);
        EXPECT_EQ(e.rateOfRightAscension, mine->rateOfRightAscension);
        EXPECT_EQ(e.sqrtA, mine->sqrtA);
        EXPECT_EQ(e.rightAscensionAtWeek, mine->rightAscensionAtWeek);
        EXPECT_EQ(e.argumentOfPerigee, mine->argumentOfPerigee);
        EXPECT_EQ(e.meanAnomaly, mine->meanAnomaly);
        EXPECT_EQ(e.af0, mine->af0);
        EXPECT_EQ(e.af1, mine->af1);
        ++mine;
    }

    // Week 232 of the almanac is full GPS week 2280 (September 2023).
    struct Case
    {
        double lat, lon, height, maskDeg;
        int64_t secondOfWeek;
    } cases[] = {
        {47.3, 8.5, 450.0, 10.0, 405504},    {-33.9, 151.2, 50.0, 5.0, 420000},
        {-0.2, -78.5, 2850.0, 15.0, 380000}, {61.2, -149.9, 30.0, 0.0, 460000},
        {78.2, 15.6, 10.0, 10.0, 500000},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.lat);
        ObservationData obs;
        obs.time = 315964800 + 2280 * int64_t(604800) + c.secondOfWeek;
        obs.latitude = c.lat * kDeg;
        obs.longitude = c.lon * kDeg;
        obs.height = c.height;

        VisibleSatList result;
        result.elevationMask = c.maskDeg * kDeg;
        ProcessEphemeris(obs, almanac, result);

        std::vector<Expected> clear;
        for (const Ephemeris& e : here)
        {
            const double tk = double(c.secondOfWeek) - e.timeOfApplicability;
            double pos[3];
            ReferencePosition(e, tk, pos);
            Expected x{e.prn, 0, 0};
            ReferenceAzEl(obs, pos, x.az, x.el);
            if (e.health == 0 && x.el >= result.elevationMask)
                clear.push_back(x);
        }
        ASSERT_GE(clear.size(), 4u);
        ASSERT_EQ(result.size(), clear.size());
        double previous = kPi;
        for (const VisibleSat& s : result)
        {
            auto it =
                std::find_if(clear.begin(), clear.end(), [&](const Expected& x) { return x.prn == s.prn; });
            ASSERT_NE(it, clear.end()) << s.prn;
            EXPECT_NEAR(s.azimuth, it->az, 1e-8) << s.prn;
            EXPECT_NEAR(s.elevation, it->el, 1e-8) << s.prn;
            EXPECT_LE(s.elevation, previous);
            previous = s.elevation;
        }
        double gdop, pdop, hdop, vdop;
        ReferenceDOP(clear, gdop, pdop, hdop, vdop);
        EXPECT_NEAR(result.gdop, gdop, 1e-7 * gdop);
        EXPECT_NEAR(result.pdop, pdop, 1e-7 * pdop);
        EXPECT_NEAR(result.hdop, hdop, 1e-7 * hdop);
        EXPECT_NEAR(result.vdop, vdop, 1e-7 * vdop);
    }
}

TEST(SatelliteVisibilityTextTest, SplitKeyValue)
{
    struct Case
    {
        const char* line;
        bool ok;
        const char* key;
        const char* value;
    };
    const Case cases[] = {
        {"ID:   01", true, "ID", "01"},
        {"  SQRT(A)  (m 1/2):   5153.6 \r\n", true, "SQRT(A)  (m 1/2)", "5153.6"},
        {"week: ", true, "week", ""},
        {"Time: 12:30", true, "Time", "12:30"},
        {"******** Week 86 almanac for PRN-01 ********", false, "", ""},
        {"no separator here", false, "", ""},
        {"key * comment: x", false, "", ""},
        {"", false, "", ""},
    };
    for (const auto& c : cases)
    {
        std::string key = "k", value = "v";
        EXPECT_EQ(SplitKeyValue(c.line, key, value), c.ok) << c.line;
        if (c.ok)
        {
            EXPECT_EQ(key, c.key);
            EXPECT_EQ(value, c.value);
        }
        else
        {
            EXPECT_EQ(key, "k");
            EXPECT_EQ(value, "v");
        }
    }
    EXPECT_EQ(TrimSpace(" \t a b \n"), "a b");
    EXPECT_EQ(TrimSpace("   "), "");
    int id = 0;
    AlmanacField field("ID", AlmanacField::Integer, &id);
    EXPECT_FALSE(field.found);
    EXPECT_EQ(field.target, &id);
}

TEST(SatelliteVisibilityListTest, FindGetCountAndPrune)
{
    VisibleSatList list;
    VisibleSat* sat = list.GetSatPtr(5, SatGPS);
    ASSERT_NE(sat, nullptr);
    EXPECT_EQ(sat->elevation, 98765432.1);
    EXPECT_EQ(sat->use, 0);
    EXPECT_EQ(list.NumVisible(), 0);
    EXPECT_EQ(list.NumUsed(), 0);
    sat->elevation = 0.0;
    EXPECT_EQ(list.NumVisible(), 1);

    VisibleSat* glonass = list.GetSatPtr(5, SatGLONASS);
    EXPECT_NE(glonass, sat);
    EXPECT_EQ(list.FindSatPtr(5, SatNone), sat);
    EXPECT_EQ(list.FindSatPtr(5, SatGLONASS), glonass);
    glonass->elevation = 0.3;
    glonass->use = 1;
    list.elevationMask = 0.3;
    EXPECT_EQ(list.NumUsed(), 1);
    EXPECT_EQ(list.NumOther(), 1);
    glonass->use = 4;
    EXPECT_EQ(list.NumUsed(), 0);

    // Pruning by age in unsigned tick arithmetic; a zero tick is kept.
    VisibleSatList ages;
    const uint32_t now = ages.GetSatPtr(1, SatGPS)->updated;
    ages.clear();
    for (int prn = 1; prn <= 3; ++prn)
        ages.GetSatPtr(prn, SatGPS);
    ages.FindSatPtr(1, SatGPS)->updated = now - 2000;
    ages.FindSatPtr(2, SatGPS)->updated = now - 20000;
    ages.FindSatPtr(3, SatGPS)->updated = 0;
    EXPECT_EQ(ages.RemoveOldSats(10000), 1);
    EXPECT_NE(ages.FindSatPtr(1, SatGPS), nullptr);
    EXPECT_EQ(ages.FindSatPtr(2, SatGPS), nullptr);
    EXPECT_NE(ages.FindSatPtr(3, SatGPS), nullptr);

    ages.RemoveInvalidSat(3, SatNone);
    EXPECT_EQ(ages.size(), 2u);
    ages.RemoveInvalidSat(3, SatGPS);
    EXPECT_EQ(ages.size(), 1u);

    std::list<VisibleSat> sorted;
    for (double el : {0.1, 0.9, 0.5})
    {
        VisibleSat s;
        s.elevation = el;
        sorted.push_back(s);
    }
    sorted.sort();
    EXPECT_EQ(sorted.front().elevation, 0.9);
    EXPECT_EQ(sorted.back().elevation, 0.1);

    const int numbers[] = {37, 38, 70, 71, 119, 120, 160, 161, 0, -3};
    const SatType systems[] = {SatGPS,  SatGLONASS, SatGLONASS, SatGalileo, SatGalileo,
                               SatSBAS, SatSBAS,    SatBeiDou,  SatGPS,     SatGPS};
    for (size_t k = 0; k < std::size(numbers); ++k)
        EXPECT_EQ(AlmanacSatType(numbers[k]), systems[k]) << numbers[k];
}
