#include <basekit/Ephemeris.h>
#include <basekit/SatelliteVisibility.h>

Ephemeris::~Ephemeris() = default;

EphemerisList::~EphemerisList() = default;

ObservationData::~ObservationData() = default;

SatType AlmanacSatType(int number)
{
    if (number > 160)
        return SatBeiDou;
    if (number >= 120)
        return SatSBAS;
    if (number > 70)
        return SatGalileo;
    if (number > 37)
        return SatGLONASS;
    return SatGPS;
}

void ConvertToGPSTime(int64_t seconds, int64_t& week, int64_t& secondOfWeek)
{
    int64_t day = 0, secondOfDay = 0;
    SecondsToGPSWeek(seconds, week, day, secondOfDay);
    secondOfWeek = day * 86400 + secondOfDay;
}

void ConvertFromGPSTime(int64_t week, int64_t secondOfWeek, int64_t& seconds)
{
    GPSWeekToSeconds(week, secondOfWeek / 86400, secondOfWeek % 86400, seconds);
}
