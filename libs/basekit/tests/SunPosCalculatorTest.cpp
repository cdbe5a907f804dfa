#include <basekit/SunPosCalculator.h>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace
{
class SunProbe : public SunPosCalculator
{
public:
    using SunPosCalculator::calcMeanLonofSun;
    using SunPosCalculator::calcSolNoonUTC;
    using SunPosCalculator::calcSunDeclination;
    using SunPosCalculator::equationOfTime;
    using SunPosCalculator::refractionCorrection;
    using SunPosCalculator::sunGeometricMeanLongitude;
};

// Julian day of a UTC calendar instant.
double jd(int year, int month, int day, int hour = 0, int minute = 0)
{
    SunPosCalculator sun;
    return sun.calcjd(day, month, year, hour, minute, 0, 0);
}

// The sun's apparent position from the low-precision formulas of the
// Astronomical Almanac (about 0.01 degree from 1950 to 2050), written here
// independently of the calculator: elevation without refraction and azimuth
// from north, both in degrees, for a place (east longitude).
void almanacSun(double julianDay, double latitude, double longitude, double& elevation, double& azimuth)
{
    const double r = M_PI / 180.0;
    const double n = julianDay - 2451545.0;
    const double g = (357.529 + 0.98560028 * n) * r;
    const double q = 280.459 + 0.98564736 * n;
    const double l = (q + 1.915 * std::sin(g) + 0.020 * std::sin(2 * g)) * r;
    const double e = (23.439 - 0.00000036 * n) * r;
    const double ra = std::atan2(std::cos(e) * std::sin(l), std::cos(l));
    const double dec = std::asin(std::sin(e) * std::sin(l));
    const double gmst = std::fmod(280.46061837 + 360.98564736629 * n, 360.0) * r;
    const double hourAngle = gmst + longitude * r - ra;
    const double phi = latitude * r;
    const double sinAlt = std::sin(phi) * std::sin(dec) + std::cos(phi) * std::cos(dec) * std::cos(hourAngle);
    elevation = std::asin(sinAlt) / r;
    azimuth =
        std::atan2(-std::cos(dec) * std::sin(hourAngle),
                   std::sin(dec) * std::cos(phi) - std::cos(dec) * std::sin(phi) * std::cos(hourAngle)) /
        r;
    if (azimuth < 0)
        azimuth += 360.0;
}

// Sets TZ for the life of the object.
class ZoneScope
{
public:
    explicit ZoneScope(const char* zone)
    {
        if (const char* old = std::getenv("TZ"))
            m_old = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ZoneScope()
    {
        if (m_old)
            setenv("TZ", m_old->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> m_old;
};
} // namespace

TEST(SunPosCalculator, JulianDaysAndCenturies)
{
    SunPosCalculator sun;
    EXPECT_DOUBLE_EQ(sun.calcjd(1, 1, 2000, 12, 0, 0, 0), 2451545.0);
    EXPECT_DOUBLE_EQ(sun.calcjd(1, 1, 2000, 0, 0, 0, 0), 2451544.5);
    EXPECT_DOUBLE_EQ(sun.calcTimeJulianCent(2451545.0), 0.0);
    EXPECT_DOUBLE_EQ(sun.calcTimeJulianCent(2451545.0 + 36525.0), 1.0);
    // Hour 23 with an offset of 2 moves to 1:00 of the next day.
    EXPECT_DOUBLE_EQ(sun.calcjd(31, 12, 1999, 23, 0, 0, 2), sun.calcjd(32, 12, 1999, 1, 0, 0, 0));
    EXPECT_DOUBLE_EQ(sun.calcjd(32, 12, 1999, 1, 0, 0, 0), sun.calcjd(1, 1, 2000, 1, 0, 0, 0));
    EXPECT_DOUBLE_EQ(sun.calcjd(15, 10, 1582, 0, 0, 0, 0), 2299160.5); // first Gregorian day
    EXPECT_DOUBLE_EQ(sun.calcjd(29, 2, 2024, 6, 30, 36, 0), 2460369.5 + 0.271250);
}

TEST(SunPosCalculator, DeclinationAtSolsticesAndEquinoxes)
{
    SunProbe sun;
    const struct
    {
        int month, day, hour, minute;
        double declination;
    } instants[] = {
        {3, 20, 3, 50, 0.0},       // March equinox 2020
        {6, 20, 21, 44, 23.4365},  // June solstice 2020
        {9, 22, 13, 31, 0.0},      // September equinox 2020
        {12, 21, 10, 2, -23.4365}, // December solstice 2020
    };
    for (const auto& i : instants)
    {
        const double t = sun.calcTimeJulianCent(jd(2020, i.month, i.day, i.hour, i.minute));
        EXPECT_NEAR(sun.calcSunDeclination(t), i.declination, 0.01) << i.month;
    }
}

TEST(SunPosCalculator, SolarNoonFollowsTheEquationOfTime)
{
    SunProbe sun;
    // Greenwich: solar noon about 11:43:35 UTC early in November and about
    // 12:14:15 UTC in mid February, the extremes of the equation of time.
    const double november = sun.calcSolNoonUTC(sun.calcTimeJulianCent(jd(2020, 11, 3)), 0.0);
    const double february = sun.calcSolNoonUTC(sun.calcTimeJulianCent(jd(2021, 2, 11)), 0.0);
    EXPECT_NEAR(november, 11 * 60 + 43.6, 0.5);
    EXPECT_NEAR(february, 12 * 60 + 14.2, 0.5);
    // 75 degrees west moves noon five hours later.
    const double west = sun.calcSolNoonUTC(sun.calcTimeJulianCent(jd(2020, 11, 3)), 75.0);
    EXPECT_NEAR(west - november, 300.0, 0.1);
}

TEST(SunPosCalculator, SunriseAndSunsetAtKnownPlaces)
{
    const struct
    {
        const char* place;
        double latitude, longitude;
        int year, month, day;
        double sunrise, sunset; // minutes UTC of the day
        double tolerance;
    } cases[] = {
        // London on the longest day: 04:43 and 21:21 summer time.
        {"London", 51.5074, -0.1278, 2020, 6, 21, 3 * 60 + 43, 20 * 60 + 21, 1.5},
        // London at midwinter: 08:04 and 15:54 GMT.
        {"London", 51.5074, -0.1278, 2020, 12, 21, 8 * 60 + 4, 15 * 60 + 54, 1.5},
        // New York on the longest day: 05:25 and 20:31 daylight time; the
        // sunset falls after 0:00 UTC of the next day.
        {"New York", 40.7128, -74.0060, 2020, 6, 21, 9 * 60 + 25, 24 * 60 + 31, 1.5},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.place);
        SunPosCalculator sun;
        sun.SetLatLng(c.latitude, c.longitude);
        double sunrise = 0;
        double sunset = 0;
        sun.getSunRiseSunsetUTC(jd(c.year, c.month, c.day), sunrise, sunset);
        EXPECT_NEAR(sunrise, c.sunrise, c.tolerance);
        EXPECT_NEAR(sunset, c.sunset, c.tolerance);
        EXPECT_DOUBLE_EQ(sun.getSunRiseUTC(jd(c.year, c.month, c.day)), sunrise);
        EXPECT_DOUBLE_EQ(sun.getSunSetUTC(jd(c.year, c.month, c.day)), sunset);
    }
}

TEST(SunPosCalculator, EquatorAtTheEquinoxAndPolarNight)
{
    SunProbe sun;
    sun.SetLatLng(0.0, 0.0);
    double sunrise = 0;
    double sunset = 0;
    const double day = jd(2020, 3, 20);
    sun.getSunRiseSunsetUTC(day, sunrise, sunset);
    // About 12 hours apart (6.7 minutes more for refraction and the sun's
    // radius), symmetric about solar noon.
    EXPECT_NEAR(sunset - sunrise, 726.7, 1.0);
    const double noon = sun.calcSolNoonUTC(sun.calcTimeJulianCent(day), 0.0);
    EXPECT_NEAR((sunrise + sunset) / 2.0, noon, 0.2);

    sun.SetLatLng(80.0, 15.0);
    sun.getSunRiseSunsetUTC(jd(2020, 12, 22), sunrise, sunset);
    EXPECT_TRUE(std::isnan(sunrise));
    EXPECT_TRUE(std::isnan(sunset));
}

TEST(SunPosCalculator, ElevationAndAzimuthAgreeWithTheAlmanac)
{
    const struct
    {
        double latitude, longitude;
        int year, month, day, hour, minute;
    } cases[] = {
        {51.4769, -0.0005, 2020, 6, 21, 6, 0},   {51.4769, -0.0005, 2020, 6, 21, 16, 30},
        {-33.8688, 151.2093, 2021, 1, 15, 2, 0}, {40.7128, -74.0060, 2022, 3, 1, 20, 15},
        {64.1466, -21.9426, 2023, 9, 10, 9, 45}, {-1.2921, 36.8219, 2024, 7, 4, 13, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.latitude << " " << c.month << "/" << c.day << " " << c.hour);
        SunProbe sun;
        sun.SetLatLng(c.latitude, c.longitude);
        const double when = jd(c.year, c.month, c.day, c.hour, c.minute);
        double elevation = 0;
        double azimuth = 0;
        sun.getSolarElvAzi(when, elevation, azimuth);
        double expectedElevation = 0;
        double expectedAzimuth = 0;
        almanacSun(when, c.latitude, c.longitude, expectedElevation, expectedAzimuth);
        const double zenith = (90.0 - expectedElevation) * M_PI / 180.0;
        EXPECT_NEAR(elevation, expectedElevation + sun.refractionCorrection(zenith), 0.03);
        EXPECT_NEAR(azimuth, expectedAzimuth, 0.05);
    }
}

TEST(SunPosCalculator, NoonElevationAndAzimuth)
{
    SunProbe sun;
    // Greenwich at solar noon on the June solstice: 90 - 51.4769 + 23.4365,
    // plus about 0.01 degree of refraction, due south.
    sun.SetLatLng(51.4769, 0.0);
    const double day = jd(2020, 6, 20);
    const double noon = sun.calcSolNoonUTC(sun.calcTimeJulianCent(day), 0.0);
    double elevation = 0;
    double azimuth = 0;
    sun.getSolarElvAzi(day + noon / 1440.0, elevation, azimuth);
    EXPECT_NEAR(elevation, 61.969, 0.01);
    EXPECT_NEAR(azimuth, 180.0, 0.1);
    // South of the sun the noon sun stands due north.
    sun.SetLatLng(-45.0, 0.0);
    sun.getSolarElvAzi(day + noon / 1440.0, elevation, azimuth);
    EXPECT_NEAR(std::fmod(azimuth + 180.0, 360.0), 180.0, 0.1);
}

TEST(SunPosCalculator, RefractionCorrection)
{
    SunProbe sun;
    const double r = M_PI / 180.0;
    EXPECT_EQ(sun.refractionCorrection(4.0 * r), 0.0); // elevation 86
    EXPECT_GT(sun.refractionCorrection(6.0 * r), 0.0); // elevation 84
    // At the horizon about 0.48 degree, at 10 degrees about 0.09.
    EXPECT_NEAR(sun.refractionCorrection(90.0 * r), 1735.0 / 3600.0, 1e-9);
    EXPECT_NEAR(sun.refractionCorrection(80.0 * r), 0.0888, 0.001);
    // An elevation of exactly 5 degrees takes the polynomial of low elevations.
    const double zenith = 85.0 / 57.29577951308232;
    const double h = 90.0 - zenith * 57.29577951308232;
    ASSERT_EQ(h, 5.0);
    const double polynomial = 1735.0 + h * (-518.2 + h * (103.4 + h * (-12.79 + h * 0.711)));
    EXPECT_NEAR(sun.refractionCorrection(zenith), polynomial / 3600.0, 1e-12);
    // Below -0.575 degrees the correction is -20.774 / tan(h).
    EXPECT_NEAR(sun.refractionCorrection(92.0 * r), -20.774 / std::tan(-2.0 * r) / 3600.0, 1e-9);
}

TEST(SunPosCalculator, MeanLongitudeIsReducedToOneTurn)
{
    SunProbe sun;
    for (double t : {-3.0, -0.5, 0.0, 0.21, 1.7, 1e6})
    {
        const double a = sun.calcMeanLonofSun(t);
        EXPECT_GE(a, 0.0);
        EXPECT_LE(a, 360.0);
        EXPECT_NEAR(std::fmod(a - sun.sunGeometricMeanLongitude(t) + 720.0, 360.0), 0.0, 1e-6) << t;
    }
    EXPECT_TRUE(std::isnan(sun.calcMeanLonofSun(INFINITY)));
}

TEST(SunPosCalculator, ClockTimes)
{
    double hours = 0;
    double minutes = 0;
    double seconds = 0;
    SunPosCalculator::localTimeFromUTC(30.0, 60.0, hours, minutes, seconds);
    EXPECT_EQ(hours, 23.0);
    EXPECT_EQ(minutes, 30.0);
    EXPECT_NEAR(seconds, 0.0, 1e-9);
    // Not wrapped at 24 hours.
    SunPosCalculator::localTimeFromUTC(1425.0, -60.0, hours, minutes, seconds);
    EXPECT_EQ(hours, 24.0);
    EXPECT_EQ(minutes, 45.0);

    SunPosCalculator sun;
    sun.getTimeDiff(1000.5, 200.0, hours, minutes, seconds);
    EXPECT_EQ(hours, 13.0);
    EXPECT_EQ(minutes, 20.0);
    EXPECT_NEAR(seconds, 30.0, 1e-9);

    EXPECT_DOUBLE_EQ(sun.getTwilight(), -6.0);
    sun.SetTwilight(-12.0);
    EXPECT_DOUBLE_EQ(sun.getTwilight(), -12.0);
}

TEST(SunPosCalculator, TimeZoneBiasFromTheSystem)
{
    SunPosCalculator sun;
    double hours = 0;
    double minutes = 0;
    double seconds = 0;
    {
        // A zone without daylight-saving time keeps its standard bias.
        ZoneScope zone("JST-9");
        EXPECT_EQ(sun.getTimeZoneBias(), -540.0);
        sun.getLocaltimefromUTC(30.0, hours, minutes, seconds);
        EXPECT_EQ(hours, 9.0);
        EXPECT_EQ(minutes, 30.0);
    }
    {
        ZoneScope zone("UTC0");
        EXPECT_EQ(sun.getTimeZoneBias(), 0.0);
    }
    {
        // Daylight-saving time all year: base bias plus daylight bias.
        ZoneScope zone("XST-1XDT,J1/0,J365/25");
        EXPECT_EQ(sun.getTimeZoneBias(), -120.0);
    }
    // Zones with a daylight rule, in whichever season now is.
    const struct
    {
        const char* zone;
        double standard;
    } seasonal[] = {{"CET-1CEST,M3.5.0,M10.5.0/3", -60.0}, {"AEST-10AEDT,M10.1.0,M4.1.0/3", -600.0}};
    for (const auto& s : seasonal)
    {
        ZoneScope zone(s.zone);
        const time_t now = time(nullptr);
        tm local{};
        localtime_r(&now, &local);
        EXPECT_EQ(sun.getTimeZoneBias(), local.tm_isdst > 0 ? s.standard - 60.0 : s.standard) << s.zone;
    }
}

TEST(SunPosCalculator, RoundTakesHalvesTowardZero)
{
    const struct
    {
        double value;
        int expected;
    } cases[] = {{2.5, 2}, {2.6, 3}, {2.4, 2}, {-2.3, -1}, {-2.7, -2}, {-2.5, -2}, {0.0, 0}, {7.0, 7}};
    for (const auto& c : cases)
        EXPECT_EQ(SunPosCalculator::round(c.value), c.expected) << c.value;
}
