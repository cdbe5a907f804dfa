#include <algorithm>
#include <basekit/SunPosCalculator.h>
#include <climits>
#include <cmath>
#include <platform/Clock.h>

namespace
{
constexpr double kPi = 3.14159265358979323846;
constexpr double kRadToDeg = 57.29577951308232;

double rad(double degrees)
{
    return degrees * kPi / 180.0;
}

double deg(double radians)
{
    return radians * 180.0 / kPi;
}

// Splits minutes into whole hours, whole minutes and the seconds left.
void splitMinutes(double total, double& hours, double& minutes, double& seconds)
{
    const double h = total / 60.0;
    hours = std::floor(h);
    const double m = (h - hours) * 60.0;
    minutes = std::floor(m);
    seconds = (m - minutes) * 60.0;
}
} // namespace

void SunPosCalculator::SetLatLng(double latitude, double longitude)
{
    m_latitude = latitude;
    m_longitude = -longitude;
}

void SunPosCalculator::SetTwilight(double angle)
{
    m_twilight = angle;
}

double SunPosCalculator::calcjd(double day, double month, double year, double hour, double minute,
                                double second, int offset)
{
    double hours = hour + offset;
    if (hours > 24.0)
    {
        day += 1.0;
        hours -= 24.0;
    }
    if (month <= 2.0)
    {
        year -= 1.0;
        month += 12.0;
    }
    const double a = std::floor(year * 0.01);
    const double b = 2.0 - a + std::floor(a * 0.25);
    return std::floor((year + 4716.0) * 365.25) + std::floor((month + 1.0) * 30.6001) + day +
           (second / 3600.0 + minute / 60.0 + hours) / 24.0 + b - 1524.5;
}

double SunPosCalculator::calcTimeJulianCent(double jd)
{
    return (jd - 2451545.0) * (1.0 / 36525.0);
}

double SunPosCalculator::calcJDFromJulianCent(double t)
{
    return t * 36525.0 + 2451545.0;
}

double SunPosCalculator::sunGeometricMeanLongitude(double t)
{
    const double l0 = 280.46646 + t * (36000.76983 + 0.0003032 * t);
    return l0 - 360.0 * std::floor(l0 / 360.0);
}

double SunPosCalculator::calcMeanLonofSun(double t)
{
    // Subtracting 360 while above 360 and adding 360 while below 0, in one
    // step, so that a wild argument cannot keep the loop turning.
    double l0 = 280.46646 + t * (36000.76983 + 0.0003032 * t);
    if (l0 > 360.0)
        l0 -= 360.0 * std::ceil(l0 / 360.0 - 1.0);
    else if (l0 < 0.0)
        l0 += 360.0 * std::ceil(-l0 / 360.0);
    return l0;
}

double SunPosCalculator::sunGeometricMeanAnomaly(double t)
{
    return 357.52911 + t * (35999.05029 - 0.0001537 * t);
}

double SunPosCalculator::eccentricityEarthOrbit(double t)
{
    return 0.016708634 - t * (0.000042037 + 0.0000001267 * t);
}

double SunPosCalculator::sunEquationOfCenter(double t)
{
    const double m = rad(sunGeometricMeanAnomaly(t));
    return std::sin(m) * (1.914602 - t * (0.004817 + 0.000014 * t)) +
           std::sin(2.0 * m) * (0.019993 - 0.000101 * t) + std::sin(3.0 * m) * 0.000289;
}

double SunPosCalculator::sunTrueLongitude(double t)
{
    return sunGeometricMeanLongitude(t) + sunEquationOfCenter(t);
}

double SunPosCalculator::sunApparentLongitude(double t)
{
    const double omega = 125.04 - 1934.136 * t;
    return sunTrueLongitude(t) - 0.00569 - 0.00478 * std::sin(rad(omega));
}

double SunPosCalculator::meanObliquityOfEcliptic(double t)
{
    const double seconds = 21.448 - t * (46.815 + t * (0.00059 - t * 0.001813));
    return 23.0 + (26.0 + seconds / 60.0) / 60.0;
}

double SunPosCalculator::obliquityCorrected(double t)
{
    const double omega = 125.04 - 1934.136 * t;
    return meanObliquityOfEcliptic(t) + 0.00256 * std::cos(rad(omega));
}

double SunPosCalculator::calcSunDeclination(double t)
{
    const double e = rad(obliquityCorrected(t));
    const double lambda = rad(sunApparentLongitude(t));
    return deg(std::asin(std::sin(e) * std::sin(lambda)));
}

double SunPosCalculator::equationOfTime(double t)
{
    const double epsilon = obliquityCorrected(t);
    const double l0 = rad(sunGeometricMeanLongitude(t));
    const double e = eccentricityEarthOrbit(t);
    const double m = rad(sunGeometricMeanAnomaly(t));

    double y = std::tan(rad(epsilon) / 2.0);
    y *= y;
    const double sin2l0 = std::sin(2.0 * l0);
    const double sinm = std::sin(m);
    const double cos2l0 = std::cos(2.0 * l0);
    const double sin4l0 = std::sin(4.0 * l0);
    const double sin2m = std::sin(2.0 * m);
    const double eqTime = y * sin2l0 - 2.0 * e * sinm + 4.0 * e * y * sinm * cos2l0 - 0.5 * y * y * sin4l0 -
                          1.25 * e * e * sin2m;
    return eqTime * kRadToDeg * 4.0;
}

double SunPosCalculator::calcHourAngleSunriseSunset(double latitude, double declination, int flag)
{
    const double lat = rad(latitude);
    const double dec = rad(declination);
    const double h = std::acos(std::cos(1.5853349194640094) / (std::cos(lat) * std::cos(dec)) -
                               std::tan(lat) * std::tan(dec));
    return flag == 0 ? h : -h;
}

double SunPosCalculator::calcSolNoonUTC(double t, double longitude)
{
    const double tnoon = calcTimeJulianCent(calcJDFromJulianCent(t) + longitude / 360.0);
    double eqTime = equationOfTime(tnoon);
    const double noon = 720.0 + longitude * 4.0 - eqTime;
    const double newt = calcTimeJulianCent(calcJDFromJulianCent(t) - 0.5 + noon / 1440.0);
    eqTime = equationOfTime(newt);
    return 720.0 + longitude * 4.0 - eqTime;
}

double SunPosCalculator::calcSunRiseSetUTC(double jd, int flag)
{
    const double t = calcTimeJulianCent(jd);
    const double noon = calcSolNoonUTC(t, m_longitude);

    // First pass at solar noon, second at the first estimate of the event.
    const double tnoon = calcTimeJulianCent(jd + noon / 1440.0);
    double eqTime = equationOfTime(tnoon);
    double declination = calcSunDeclination(tnoon);
    double hourAngle = calcHourAngleSunriseSunset(m_latitude, declination, flag);
    const double first = 720.0 + 4.0 * (m_longitude - deg(hourAngle)) - eqTime;

    const double newt = calcTimeJulianCent(calcJDFromJulianCent(t) + first / 1440.0);
    eqTime = equationOfTime(newt);
    declination = calcSunDeclination(newt);
    hourAngle = calcHourAngleSunriseSunset(m_latitude, declination, flag);
    return 720.0 + 4.0 * (m_longitude - deg(hourAngle)) - eqTime;
}

double SunPosCalculator::getSunRiseUTC(double jd)
{
    return calcSunRiseSetUTC(jd, 0);
}

double SunPosCalculator::getSunSetUTC(double jd)
{
    return calcSunRiseSetUTC(jd, 1);
}

void SunPosCalculator::getSunRiseSunsetUTC(double jd, double& sunrise, double& sunset)
{
    sunrise = getSunRiseUTC(jd);
    sunset = getSunSetUTC(jd);
}

double SunPosCalculator::refractionCorrection(double zenith)
{
    const double elevation = 90.0 - zenith * kRadToDeg;
    if (elevation > 85.0)
        return 0.0;
    const double te = std::tan(rad(elevation));
    double correction;
    if (elevation > 5.0)
        correction = 58.1 / te - 0.07 / (te * te * te) + 0.000086 / (te * te * te * te * te);
    else if (elevation > -0.575)
        correction =
            1735.0 + elevation * (-518.2 + elevation * (103.4 + elevation * (-12.79 + elevation * 0.711)));
    else
        correction = -20.774 / te;
    return correction * 0.0002777777777777778;
}

void SunPosCalculator::getSolarElvAzi(double jd, double& elevation, double& azimuth)
{
    const double t = calcTimeJulianCent(jd);
    const double declination = calcSunDeclination(t);
    const double eqTime = equationOfTime(t);

    const double minutes = (jd + 0.5 - std::floor(jd + 0.5)) * 1440.0;
    double trueSolarTime = minutes + eqTime - 4.0 * m_longitude;
    trueSolarTime -= 1440.0 * std::floor(trueSolarTime / 1440.0);

    const double hourAngle = trueSolarTime / 4.0 - 180.0;
    const double lat = rad(m_latitude);
    const double dec = rad(declination);
    double cosZenith =
        std::sin(lat) * std::sin(dec) + std::cos(lat) * std::cos(dec) * std::cos(rad(hourAngle));
    cosZenith = std::clamp(cosZenith, -1.0, 1.0);
    const double zenith = std::acos(cosZenith);

    const double d = std::cos(lat) * std::sin(zenith);
    if (std::fabs(d) > 0.001)
    {
        const double a = std::clamp((std::sin(lat) * std::cos(zenith) - std::sin(dec)) / d, -1.0, 1.0);
        azimuth = 180.0 - deg(std::acos(a));
        if (trueSolarTime > 720.0)
            azimuth = -azimuth;
    }
    else
        azimuth = m_latitude > 0.0 ? 180.0 : 0.0;
    azimuth -= 360.0 * std::floor(azimuth / 360.0);

    elevation = 90.0 - (deg(zenith) - refractionCorrection(zenith));
}

double SunPosCalculator::solarNoonTime(double longitude, double eqTime)
{
    return 720.0 + 4.0 * longitude - eqTime;
}

double SunPosCalculator::calcTrueSolarTime(double jd, double offset)
{
    const double dayHours = (jd + 0.5 - std::floor(jd + 0.5)) * 24.0 - 5.0;
    const double hours = std::floor(dayHours);
    const double minutesFull = (dayHours - hours) * 60.0;
    const double minutes = std::floor(minutesFull);
    const double seconds = (minutesFull - minutes) * 60.0;
    return hours * 60.0 + minutes + seconds / 60.0 + offset;
}

double SunPosCalculator::calcTimeSunAltitude()
{
    return 0.0;
}

double SunPosCalculator::getTimeZoneBias()
{
    TimeZoneBias zone;
    switch (GetTimeZoneBias(zone))
    {
    case TimeZoneState::Standard:
        return zone.bias;
    case TimeZoneState::Daylight:
        return zone.bias + zone.daylightBias;
    case TimeZoneState::Unknown:
        // A zone without daylight-saving time is always on its standard time.
        return zone.bias;
    }
    return -1.0;
}

void SunPosCalculator::localTimeFromUTC(double utcMinutes, double bias, double& hours, double& minutes,
                                        double& seconds)
{
    splitMinutes(utcMinutes - bias, hours, minutes, seconds);
    if (hours < 0.0)
        hours += 24.0;
}

void SunPosCalculator::getLocaltimefromUTC(double utcMinutes, double& hours, double& minutes, double& seconds)
{
    localTimeFromUTC(utcMinutes, getTimeZoneBias(), hours, minutes, seconds);
}

void SunPosCalculator::getTimeDiff(double a, double b, double& hours, double& minutes, double& seconds)
{
    splitMinutes(a - b, hours, minutes, seconds);
}

int SunPosCalculator::round(double value)
{
    if (value - std::floor(value) > 0.5)
        value += 1.0;
    // Values an int cannot hold (and not-a-number) are kept inside its range.
    if (!(value > -2147483648.0))
        return value < 0.0 ? INT_MIN : 0;
    if (value >= 2147483648.0)
        return INT_MAX;
    return static_cast<int>(value);
}
