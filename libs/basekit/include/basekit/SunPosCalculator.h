#pragma once

// SunPosCalculator: the sun's elevation and azimuth at an instant, and the
// times of solar noon, sunrise and sunset of a day, for one place.
//
// The formulas are those of NOAA's solar position and sunrise/sunset
// calculator, after Meeus, Astronomical Algorithms (1991), chapters 24 and 27
// in their low-accuracy form: Julian centuries from J2000.0, the sun's mean
// longitude and anomaly, the equation of centre, apparent longitude, corrected
// obliquity, declination and equation of time; sunrise and sunset for a zenith
// of 90.833 degrees (refraction and the sun's radius), in two passes; the
// elevation corrected with NOAA's refraction approximation. Sunrise and sunset
// are good to about a minute between latitudes 72 north and south for the
// years 1800 to 2100.
//
// Times of day are minutes after 0:00 UTC of the day; JD is a Julian day
// number and T Julian centuries from J2000.0. Angles are in degrees.

class SunPosCalculator
{
public:
    SunPosCalculator() = default;
    SunPosCalculator(const SunPosCalculator& other) = default;
    SunPosCalculator& operator=(const SunPosCalculator& other) = default;

    // Latitude north positive, longitude east positive.
    virtual void SetLatLng(double latitude, double longitude);
    // Stored for callers; no computation here uses it.
    virtual void SetTwilight(double angle);
    // Sunrise and sunset, minutes UTC of the day whose 0:00 UTC is jd; not a
    // number where the sun does not rise or set that day.
    virtual void getSunRiseSunsetUTC(double jd, double& sunrise, double& sunset);
    // Elevation (refraction corrected) and azimuth (0 to 360 clockwise from
    // north) at the instant jd.
    virtual void getSolarElvAzi(double jd, double& elevation, double& azimuth);
    // Local clock time of a time of day in UTC minutes, with the system's
    // time-zone bias. Hours below 0 get 24 added; no wrap at 24.
    virtual void getLocaltimefromUTC(double utcMinutes, double& hours, double& minutes, double& seconds);
    // a - b in minutes as hours, minutes and seconds.
    virtual void getTimeDiff(double a, double b, double& hours, double& minutes, double& seconds);

    double getTwilight() const { return m_twilight; }

    // Julian day of a calendar date and time, with an hour offset added.
    double calcjd(double day, double month, double year, double hour, double minute, double second,
                  int offset);
    double calcTimeJulianCent(double jd);
    double getSunRiseUTC(double jd);
    double getSunSetUTC(double jd);

    // The system's time-zone bias in minutes (local time + bias = UTC), with
    // daylight-saving time when it is in force.
    double getTimeZoneBias();
    // Local clock time of UTC minutes with a given bias.
    static void localTimeFromUTC(double utcMinutes, double bias, double& hours, double& minutes,
                                 double& seconds);

    // Rounds halves toward zero: 2.5 gives 2, -2.7 gives -2... (value + 1 when
    // it exceeds its floor by more than 0.5, truncated toward zero).
    static int round(double value);

protected:
    double calcJDFromJulianCent(double t);
    double sunGeometricMeanLongitude(double t);
    double calcMeanLonofSun(double t);
    double sunGeometricMeanAnomaly(double t);
    double eccentricityEarthOrbit(double t);
    double sunEquationOfCenter(double t);
    double sunTrueLongitude(double t);
    double sunApparentLongitude(double t);
    double meanObliquityOfEcliptic(double t);
    double obliquityCorrected(double t);
    double calcSunDeclination(double t);
    // Minutes.
    double equationOfTime(double t);
    // Radians; flag 0 sunrise, 1 sunset.
    double calcHourAngleSunriseSunset(double latitude, double declination, int flag);
    // Longitude west positive; minutes UTC.
    double calcSolNoonUTC(double t, double longitude);
    // Sunrise (flag 0) or sunset (flag 1) of day jd in UTC minutes, refined once.
    double calcSunRiseSetUTC(double jd, int flag);
    // Zenith angle in radians; degrees.
    double refractionCorrection(double zenith);
    double solarNoonTime(double longitude, double eqTime);
    double calcTrueSolarTime(double jd, double offset);
    double calcTimeSunAltitude();

    double m_longitude = 0.0; // degrees, west positive
    double m_latitude = 0.0;  // degrees, north positive
    double m_twilight = -6.0; // degrees
};
