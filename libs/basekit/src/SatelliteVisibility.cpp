#include <algorithm>
#include <basekit/CriticalSection.h>
#include <basekit/Ephemeris.h>
#include <basekit/SatelliteVisibility.h>
#include <cctype>
#include <cmath>
#include <cstring>
#include <utility>
#include "BasekitGlobals.h"

namespace
{
constexpr double kTwoPi = 6.283185307179586;
constexpr double kTwoOverPi = 0.6366197723675814;
constexpr double kEarthRotation = 7.2921151467e-5; // rad/s
constexpr double kGravitation = 3.986005e14;       // m^3/s^2
constexpr double kSecondsPerWeek = 604800.0;
constexpr double kWgs84A = 6378137.0;
constexpr double kWgs84F = 1.0 / 298.257223563;

constexpr int kMaxSatellites = 350; // usable list and satellite records
constexpr int kNumberMapSize = 351; // by satellite number
constexpr int kAlmanacRows = 350;   // satellite numbers 1 to 349
constexpr int kMaxVisible = 64;

// Days from 1970-01-01 to a proleptic Gregorian date (month 1-12); exact for
// any year, so that no caller-supplied year makes the count loop.
int64_t daysFromCivil(int64_t year, int64_t month, int64_t day)
{
    year -= month <= 2 ? 1 : 0;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yoe = year - era * 400;
    const int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void civilFromDays(int64_t z, int64_t& year, int& month, int& day)
{
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = yoe + era * 400 + (month <= 2 ? 1 : 0);
}

int64_t floorDiv(int64_t a, int64_t b)
{
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// One almanac row with the quantities derived once per pass.
struct AlmanacRow
{
    int number = 0;
    int health = 0;
    int week = 0;
    double toa = 0.0;
    double meanAnomaly = 0.0;
    double e = 0.0;
    double inclination = 0.0;
    double perigee = 0.0;
    double nodeRate = 0.0; // rate of right ascension minus the earth's rotation
    double af0 = 0.0;
    double af1 = 0.0;
    double meanMotion = 0.0;
    double a = 0.0;          // semi-major axis, metres
    double nodeAtWeek = 0.0; // right ascension at week minus the earth's turn since the week began
    double e2 = 0.0;
    double sqrt1e2 = 0.0;
    double sinW = 0.0, cosW = 0.0;
    double sinI = 0.0, cosI = 0.0;
};

// The process-wide prediction state, touched only under g_ephemerisLock.
struct PredictionState
{
    double observer[3] = {0.0, 0.0, 0.0}; // latitude, longitude, height
    int week = 0;                         // GPS week modulo 1024
    double secondOfWeek = 0.0;
    AlmanacRow almanac[kAlmanacRows];
    int usable[kMaxSatellites] = {};
    double sinMask = 0.0;
    const Coord* horizon = nullptr;
    int horizonCount = 0;
    bool keepAll = false;
    int dopModel = 1;
    int dopSelector = 0;
    SatelliteRecord records[kMaxSatellites];
    int recordCount = 0;
    int numberMap[kNumberMapSize] = {};
    int visible[kMaxVisible + 1] = {};
    int visibleCount = 0;
    double azimuthByNumber[kNumberMapSize] = {};
    double elevationByNumber[kNumberMapSize] = {};
    double azimuthBySlot[kMaxVisible] = {};
    double elevationBySlot[kMaxVisible] = {};
    double hdop = 0.0, vdop = 0.0, pdop = 0.0, gdop = 0.0;
};

PredictionState g_state;

// Position (and velocity when wanted) of an almanac satellite, earth-centred
// and earth-fixed, at the state's time.
void AlmanacSatellitePosition(bool wantVelocity, int week, double secondOfWeek, const AlmanacRow& row,
                              double pos[3], double vel[3])
{
    // Almanac weeks are kept modulo 1024: take the week difference the short
    // way round, so that an almanac from just before a roll-over still works.
    int weeks = (week - row.week) % 1024;
    if (weeks >= 512)
        weeks -= 1024;
    else if (weeks < -512)
        weeks += 1024;
    const double tk = weeks * kSecondsPerWeek + (secondOfWeek - row.toa);
    const double e = row.e;
    const double m = row.meanAnomaly + row.meanMotion * tk;

    // Kepler's equation in three fixed steps, advancing sine and cosine of the
    // eccentric anomaly by small rotations.
    double ea = m + (e + row.e2 * std::cos(m)) * std::sin(m);
    double sinE = std::sin(ea);
    double cosE = std::cos(ea);
    for (int k = 0; k < 3; ++k)
    {
        const double d = m + e * sinE - ea;
        const double c = 1.0 - d * d / 2.0;
        const double newSin = sinE * c + cosE * d;
        const double newCos = cosE * c - sinE * d;
        ea = m + e * sinE;
        sinE = newSin;
        cosE = newCos;
    }

    const double k = 1.0 / (1.0 - e * cosE);
    const double sinV = row.sqrt1e2 * sinE * k;
    const double cosV = (cosE - e) * k;
    const double cosU = row.cosW * cosV - row.sinW * sinV;
    const double sinU = row.sinW * cosV + row.cosW * sinV;
    const double r = row.a * (1.0 - e * cosE);
    const double xp = r * cosU;
    const double yp = r * sinU;
    const double node = row.nodeRate * tk + row.nodeAtWeek;
    const double cosO = std::cos(node);
    const double sinO = std::sin(node);
    pos[0] = xp * cosO - yp * row.cosI * sinO;
    pos[1] = xp * sinO + yp * row.cosI * cosO;
    pos[2] = yp * row.sinI;

    if (wantVelocity)
    {
        const double eDot = row.meanMotion * k;
        const double rDot = e * row.a * eDot * sinE;
        const double rvDot = row.a * eDot * row.sqrt1e2;
        const double xpDot = rDot * cosU - rvDot * sinU;
        const double ypDot = rDot * sinU + rvDot * cosU;
        vel[0] = xpDot * cosO - ypDot * row.cosI * sinO - row.nodeRate * pos[1];
        vel[1] = xpDot * sinO + ypDot * row.cosI * cosO + row.nodeRate * pos[0];
        vel[2] = ypDot * row.sinI;
    }
}

void FillAlmanacTables(const EphemerisList& almanac)
{
    std::fill(std::begin(g_state.usable), std::end(g_state.usable), 0);
    int n = 0;
    for (const Ephemeris& eph : almanac)
    {
        if (eph.prn == -1)
            break;
        if (eph.health != 0)
            continue;
        // Numbers outside the table cannot be computed; the list holds 350.
        if (eph.prn < 1 || eph.prn >= kAlmanacRows || n >= kMaxSatellites)
            continue;
        g_state.usable[n++] = eph.prn;
        AlmanacRow& row = g_state.almanac[eph.prn];
        row.number = eph.prn;
        row.health = eph.health;
        row.week = eph.week;
        row.toa = eph.timeOfApplicability;
        row.meanAnomaly = eph.meanAnomaly;
        row.e = eph.eccentricity;
        row.inclination = eph.orbitalInclination;
        row.perigee = eph.argumentOfPerigee;
        row.nodeRate = eph.rateOfRightAscension - kEarthRotation;
        row.af0 = eph.af0;
        row.af1 = eph.af1;
        row.a = eph.sqrtA * eph.sqrtA;
        row.nodeAtWeek = eph.rightAscensionAtWeek - kEarthRotation * eph.timeOfApplicability;
        row.e2 = row.e * row.e;
        row.sqrt1e2 = std::sqrt(1.0 - row.e2);
        row.sinW = std::sin(row.perigee);
        row.cosW = std::cos(row.perigee);
        row.sinI = std::sin(row.inclination);
        row.cosI = std::cos(row.inclination);
        row.meanMotion = row.a > 0.0 ? std::sqrt(kGravitation / (row.a * row.a * row.a)) : 0.0;
    }
}

// Selection sort of records [from, to) by the up component, highest first.
void sortByUp(SatelliteRecord* records, int from, int to)
{
    for (int a = from; a < to; ++a)
    {
        int best = a;
        for (int b = a + 1; b < to; ++b)
            if (records[b].up > records[best].up)
                best = b;
        if (best != a)
            std::swap(records[a], records[best]);
    }
}

double normalisedAzimuth(double north, double east)
{
    double az = std::atan2(east, north);
    if (az < 0.0)
        az += kTwoPi;
    return az;
}

// Sky-plot radius of an elevation: 0 at the zenith, 1 at the horizon.
double skyRadius(double elevation)
{
    return 1.0 - elevation * kTwoOverPi;
}
} // namespace

bool IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInYear(int year)
{
    return IsLeapYear(year) ? 366 : 365;
}

int DaysInMonth(int month0, int year)
{
    static const int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month0 < 0 || month0 > 11)
        return 0;
    return lengths[month0] + (month0 == 1 && IsLeapYear(year) ? 1 : 0);
}

int DayOfYear(int month, int day, int year)
{
    int result = day;
    for (int m = 0; m < month - 1 && m < 12; ++m)
        result += DaysInMonth(m, year);
    return result;
}

int64_t DaysSinceGPSEpoch(int month, int day, int year)
{
    if (year >= 0 && year < 100)
        year += year <= 80 ? 2000 : 1900;
    // The whole years from 1980, then the day of the year, minus the five days
    // before 1980-01-06 and one for counting the day from 1.
    const int64_t years = daysFromCivil(year, 1, 1) - daysFromCivil(1980, 1, 1);
    return years + DayOfYear(month, day, year) - 6;
}

void SecondsToCalendar(int64_t seconds, tm& t)
{
    const int64_t days = floorDiv(seconds, 86400);
    const int64_t rest = seconds - days * 86400;
    int64_t year = 0;
    int month = 0, day = 0;
    civilFromDays(days, year, month, day);
    t = tm{};
    t.tm_sec = static_cast<int>(rest % 60);
    t.tm_min = static_cast<int>(rest / 60 % 60);
    t.tm_hour = static_cast<int>(rest / 3600);
    t.tm_mday = day;
    t.tm_mon = month - 1;
    t.tm_year = static_cast<int>(year - 1900);
    t.tm_wday = 0;
    t.tm_yday = 0;
    t.tm_isdst = -1;
}

int64_t SecondsToGPSWeek(int64_t seconds, int64_t& week, int64_t& dayOfWeek, int64_t& secondOfDay)
{
    tm t;
    SecondsToCalendar(seconds, t);
    const int64_t d = DaysSinceGPSEpoch(t.tm_mon + 1, t.tm_mday, t.tm_year + 1900);
    week = d / 7;
    dayOfWeek = d % 7;
    secondOfDay = t.tm_hour * 3600 + t.tm_min * 60 + t.tm_sec;
    return d;
}

void GPSWeekToSeconds(int64_t week, int64_t day, int64_t secondOfDay, int64_t& seconds)
{
    seconds = (week * 7 + day + 3657) * 86400 + secondOfDay;
}

void GeodeticToECEF(const double position[3], double out[3])
{
    const double e2 = kWgs84F * (2.0 - kWgs84F);
    const double sinLat = std::sin(position[0]);
    const double cosLat = std::cos(position[0]);
    const double n = kWgs84A / std::sqrt(1.0 - e2 * sinLat * sinLat);
    const double h = position[2];
    out[0] = (n + h) * cosLat * std::cos(position[1]);
    out[1] = (n + h) * cosLat * std::sin(position[1]);
    out[2] = (n * (1.0 - e2) + h) * sinLat;
}

void LocalLevelRotation(const double position[3], double out[3][3])
{
    const double sinLat = std::sin(position[0]), cosLat = std::cos(position[0]);
    const double sinLon = std::sin(position[1]), cosLon = std::cos(position[1]);
    out[0][0] = -sinLat * cosLon;
    out[0][1] = -sinLat * sinLon;
    out[0][2] = cosLat;
    out[1][0] = -sinLon;
    out[1][1] = cosLon;
    out[1][2] = 0.0;
    out[2][0] = cosLat * cosLon;
    out[2][1] = cosLat * sinLon;
    out[2][2] = sinLat;
}

void LineOfSight(const double observer[3], double satellite[3], const double velocity[3],
                 const double rotation[3][3], int number, SatelliteRecord& record)
{
    double d[3] = {satellite[0] - observer[0], satellite[1] - observer[1], satellite[2] - observer[2]};
    const double range = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    const double inv = range > 0.0 ? 1.0 / range : 0.0;
    for (int k = 0; k < 3; ++k)
        satellite[k] = d[k] * inv;
    double los[3], vel[3];
    for (int r = 0; r < 3; ++r)
    {
        los[r] =
            rotation[r][0] * satellite[0] + rotation[r][1] * satellite[1] + rotation[r][2] * satellite[2];
        vel[r] = rotation[r][0] * velocity[0] + rotation[r][1] * velocity[1] + rotation[r][2] * velocity[2];
    }
    record.north = los[0];
    record.east = los[1];
    record.up = los[2];
    record.range = range;
    record.rangeRate = los[0] * vel[0] + los[1] * vel[1] + los[2] * vel[2];
    record.number = number;
}

double InterpolateHorizonMask(double azimuth, const Coord* table, int count)
{
    if (table == nullptr || count < 1)
        return 0.0;
    if (azimuth <= table[0].x)
        return table[0].y;
    if (azimuth >= table[count - 1].x)
        return table[count - 1].y;
    int k = 1;
    while (k < count - 1 && table[k].x < azimuth)
        ++k;
    const Coord& a = table[k - 1];
    const Coord& b = table[k];
    if (b.x == a.x)
        return b.y;
    return a.y + (b.y - a.y) * (azimuth - a.x) / (b.x - a.x);
}

double DOPValue(const double q[4], int selector, int model)
{
    auto root = [](double v) { return std::sqrt(v); };
    switch (model)
    {
    case 3: // north, east, clock
        switch (selector)
        {
        case 2:
            return root(q[0] + q[1] + q[2]);
        case 3:
            return root(q[0] + q[1]);
        case 6:
            return root(q[2]);
        case 7:
            return root(q[0]);
        case 8:
            return root(q[1]);
        default:
            return 0.0;
        }
    case 4: // north, east, up
        switch (selector)
        {
        case 1:
            return root(q[0] + q[1] + q[2]);
        case 3:
            return root(q[0] + q[1]);
        case 5:
            return root(q[2]);
        case 7:
            return root(q[0]);
        case 8:
            return root(q[1]);
        default:
            return 0.0;
        }
    case 5: // north, east
        switch (selector)
        {
        case 3:
            return root(q[0] + q[1]);
        case 7:
            return root(q[0]);
        case 8:
            return root(q[1]);
        default:
            return 0.0;
        }
    default: // north, east, up, clock
        switch (selector)
        {
        case 0:
            return root(q[0] + q[1] + q[2] + q[3]);
        case 1:
            return root(q[0] + q[1] + q[2]);
        case 2:
            return root(q[0] + q[1] + q[3]);
        case 3:
            return root(q[0] + q[1]);
        case 4:
            return root(q[2] + q[3]);
        case 5:
            return root(q[2]);
        case 6:
            return root(q[3]);
        case 7:
            return root(q[0]);
        case 8:
            return root(q[1]);
        default:
            return 0.0;
        }
    }
}

double ComputeDOP(const SatelliteRecord* records, const int* numberMap, int selector, int model,
                  const int* visible, int count, int* numbersOut, double q[4])
{
    int parameters = 4;
    int observations = count;
    switch (model)
    {
    case 2:
        observations = count + 1;
        break;
    case 3:
    case 4:
        parameters = 3;
        break;
    case 5:
        parameters = 2;
        break;
    default:
        break;
    }
    const int n = std::min(parameters, std::max(observations, 0));

    // Upper-triangular factor with the right-hand side as a fifth column.
    double r[4][5] = {};
    for (int s = 0; s < count; ++s)
    {
        const int number = visible[s];
        numbersOut[s] = number;
        if (number < 0 || number >= kNumberMapSize || numberMap[number] < 0)
            continue;
        const SatelliteRecord& rec = records[numberMap[number]];
        const bool withUp = model != 3 && model != 5;
        double row[5] = {rec.north, rec.east, withUp ? rec.up : 1.0, 1.0, 1.0};
        // The first n elements are the geometry, the next one the right-hand side.
        for (int i = 0; i < n; ++i)
        {
            if (row[i] == 0.0)
                continue;
            if (r[i][i] == 0.0)
            {
                for (int j = i; j <= n; ++j)
                    std::swap(r[i][j], row[j]);
                continue;
            }
            const double h = std::sqrt(r[i][i] * r[i][i] + row[i] * row[i]);
            const double c = r[i][i] / h;
            const double sn = row[i] / h;
            r[i][i] = h;
            row[i] = 0.0;
            for (int j = i + 1; j <= n; ++j)
            {
                const double t = c * r[i][j] + sn * row[j];
                row[j] = -sn * r[i][j] + c * row[j];
                r[i][j] = t;
            }
        }
    }

    // Invert R in place (a zero diagonal element inverts to 0), then the
    // diagonal of R^-1 R^-T.
    double inv[4][4] = {};
    for (int i = n - 1; i >= 0; --i)
    {
        if (r[i][i] == 0.0)
            continue;
        inv[i][i] = 1.0 / r[i][i];
        for (int j = i + 1; j < n; ++j)
        {
            double sum = 0.0;
            for (int k = i + 1; k <= j; ++k)
                sum += r[i][k] * inv[k][j];
            inv[i][j] = -sum * inv[i][i];
        }
    }
    for (int i = 0; i < 4; ++i)
    {
        q[i] = 0.0;
        if (i < n)
            for (int j = i; j < n; ++j)
                q[i] += inv[i][j] * inv[i][j];
    }

    int needed = 1;
    if (selector == 0)
        needed = 4;
    else if (selector == 1 || selector == 2)
        needed = 3;
    else if (selector == 3 || selector == 4)
        needed = 2;
    if (n < needed)
        return 0.0;
    return DOPValue(q, selector, model);
}

void ComputeVisibleSatellites()
{
    PredictionState& st = g_state;
    double observer[3];
    double rotation[3][3];
    GeodeticToECEF(st.observer, observer);
    LocalLevelRotation(st.observer, rotation);

    st.recordCount = 0;
    for (int k = 0; k < kMaxSatellites && st.recordCount < kMaxSatellites; ++k)
    {
        const int number = st.usable[k];
        if (number <= 0 || number >= kAlmanacRows)
            continue;
        const AlmanacRow& row = st.almanac[number];
        if (row.health != 0)
            continue;
        double pos[3], vel[3];
        AlmanacSatellitePosition(true, st.week, st.secondOfWeek, row, pos, vel);
        LineOfSight(observer, pos, vel, rotation, number, st.records[st.recordCount++]);
    }

    // Selection and ordering.
    const bool withHorizon = st.horizon != nullptr && st.horizonCount > 0;
    int selected = 0;
    if (withHorizon)
    {
        const double maskRadius = skyRadius(std::asin(std::clamp(st.sinMask, -1.0, 1.0)));
        int front = 0;
        for (int k = 0; k < st.recordCount && selected < kMaxVisible; ++k)
        {
            const SatelliteRecord& rec = st.records[k];
            const double el = std::asin(std::clamp(rec.up, -1.0, 1.0));
            if (el < 0.0)
                continue;
            bool pick = st.keepAll;
            if (!pick)
            {
                const double az = normalisedAzimuth(rec.north, rec.east);
                const double horizonRadius =
                    skyRadius(InterpolateHorizonMask(az, st.horizon, st.horizonCount));
                pick = skyRadius(el) <= std::min(maskRadius, horizonRadius);
            }
            if (pick)
            {
                // Move the record to the front, keeping the order found.
                const SatelliteRecord moved = rec;
                for (int j = k; j > front; --j)
                    st.records[j] = st.records[j - 1];
                st.records[front++] = moved;
                ++selected;
            }
        }
        sortByUp(st.records, 0, selected);
        sortByUp(st.records, selected, st.recordCount);
    }
    else
    {
        for (int k = 0; k < st.recordCount && selected < kMaxVisible; ++k)
        {
            const double up = st.records[k].up;
            if (up >= st.sinMask || (st.keepAll && up >= 0.0))
                ++selected;
        }
        sortByUp(st.records, 0, st.recordCount);
    }

    std::fill(std::begin(st.numberMap), std::end(st.numberMap), -1);
    for (int k = st.recordCount - 1; k >= 0; --k)
    {
        const int number = st.records[k].number;
        if (number >= 0 && number < kNumberMapSize)
            st.numberMap[number] = k;
    }

    std::fill(std::begin(st.visible), std::end(st.visible), 0);
    std::fill(std::begin(st.azimuthByNumber), std::end(st.azimuthByNumber), 0.0);
    std::fill(std::begin(st.elevationByNumber), std::end(st.elevationByNumber), 0.0);
    std::fill(std::begin(st.azimuthBySlot), std::end(st.azimuthBySlot), 0.0);
    std::fill(std::begin(st.elevationBySlot), std::end(st.elevationBySlot), 0.0);
    st.visibleCount = selected;
    for (int k = 0; k < selected; ++k)
    {
        const SatelliteRecord& rec = st.records[k];
        st.visible[k] = rec.number;
        const double az = std::atan2(rec.east, rec.north);
        const double el = std::asin(std::clamp(rec.up, -1.0, 1.0));
        st.azimuthBySlot[k] = az;
        st.elevationBySlot[k] = el;
        st.azimuthByNumber[rec.number] = az;
        st.elevationByNumber[rec.number] = el;
    }

    int numbers[kMaxVisible];
    double q[4];
    ComputeDOP(st.records, st.numberMap, st.dopSelector, st.dopModel, st.visible, selected, numbers, q);
    st.hdop = DOPValue(q, 3, st.dopModel);
    st.vdop = DOPValue(q, 5, st.dopModel);
    st.pdop = DOPValue(q, 1, st.dopModel);
    st.gdop = DOPValue(q, 0, st.dopModel);
}

void ProcessEphemeris(const ObservationData& observation, const EphemerisList& almanac,
                      VisibleSatList& result, const Coord* horizon, int horizonCount, bool keepAll)
{
    CriticalSectionLocker lock(g_ephemerisLock);
    result.clear();
    if (almanac.empty())
        return;
    PredictionState& st = g_state;
    st.dopModel = 1;
    st.dopSelector = 0;

    int64_t week = 0, day = 0, secondOfDay = 0;
    SecondsToGPSWeek(observation.time, week, day, secondOfDay);
    st.week = static_cast<int>(week % 1024);
    st.secondOfWeek = static_cast<double>(day * 86400 + secondOfDay);

    st.observer[0] = observation.latitude;
    st.observer[1] = observation.longitude;
    st.observer[2] = observation.height;
    st.sinMask = std::sin(result.elevationMask);
    // A horizon flag without horizon points has only the elevation mask.
    const bool withHorizon = horizon != nullptr && horizonCount > 0;
    st.horizon = withHorizon ? horizon : nullptr;
    st.horizonCount = withHorizon ? horizonCount : 0;
    st.keepAll = keepAll;

    FillAlmanacTables(almanac);
    ComputeVisibleSatellites();

    for (int k = 0; k < kMaxVisible && st.visible[k] != 0; ++k)
    {
        VisibleSat sat;
        sat.prn = st.visible[k];
        sat.azimuth = st.azimuthBySlot[k];
        sat.elevation = st.elevationBySlot[k];
        sat.system = AlmanacSatType(sat.prn);
        if (keepAll)
        {
            double az = sat.azimuth;
            if (az < 0.0)
                az += kTwoPi;
            double limit = result.elevationMask;
            if (withHorizon)
                limit = std::max(limit, InterpolateHorizonMask(az, horizon, horizonCount));
            sat.use = skyRadius(sat.elevation) <= skyRadius(limit) ? 1 : 4;
        }
        result.push_back(sat);
    }

    if (keepAll)
    {
        st.keepAll = false;
        FillAlmanacTables(almanac);
        ComputeVisibleSatellites();
    }

    result.gdop = st.gdop;
    result.pdop = st.pdop;
    result.hdop = st.hdop;
    result.vdop = st.vdop;
    st.horizon = nullptr;
    st.horizonCount = 0;
}

void ProcessEphemeris(const ObservationData& observation, const EphemerisList& almanac,
                      VisibleSatList& result)
{
    const Coord mask(0.0, result.elevationMask);
    ProcessEphemeris(observation, almanac, result, &mask, 1, false);
}

std::string TrimSpace(const std::string& text)
{
    size_t start = 0;
    size_t end = text.size();
    while (start < end && std::isspace(static_cast<unsigned char>(text[start])))
        ++start;
    while (end > start && std::isspace(static_cast<unsigned char>(text[end - 1])))
        --end;
    return text.substr(start, end - start);
}

bool SplitKeyValue(const std::string& line, std::string& key, std::string& value, char separator, char stop)
{
    for (size_t k = 0; k < line.size(); ++k)
    {
        const char c = line[k];
        if (c == '\0' || c == stop)
            return false;
        if (c == separator)
        {
            key = TrimSpace(line.substr(0, k));
            value = TrimSpace(line.substr(k + 1));
            return true;
        }
    }
    return false;
}
