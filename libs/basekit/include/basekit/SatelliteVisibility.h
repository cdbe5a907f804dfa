#pragma once

// Satellite visibility, dilution of precision and the GPS calendar.
//
// The calendar functions count days from the GPS epoch 1980-01-06 00:00:00
// with the Gregorian leap rule and no leap seconds; seconds are seconds since
// 1970-01-01 00:00:00 (64-bit). The geometry uses WGS 84 (a = 6378137 m,
// f = 1/298.257223563) and a local north-east-up frame. The dilution of
// precision is formed from the diagonal of the cofactor matrix of the
// least-squares position fix, which is reduced row by row with Givens
// rotations (no normal matrix is formed).
//
// ComputeVisibleSatellites works on the process-wide prediction state that
// ProcessEphemeris fills under its lock; call it only through that.

#include <basekit/Coord.h>
#include <cstdint>
#include <ctime>
#include <string>

// Calendar.
bool IsLeapYear(int year);
int DaysInYear(int year);
// month0 from 0 for January.
int DaysInMonth(int month0, int year);
// month from 1 for January; the day of the year counted from 1.
int DayOfYear(int month, int day, int year);
// Days from 1980-01-06; a year below 100 is 2000 + year up to 80, else 1900 + year.
int64_t DaysSinceGPSEpoch(int month, int day, int year);
// Seconds since 1970 as a broken-down UTC time; week day and year day 0,
// daylight-saving flag -1.
void SecondsToCalendar(int64_t seconds, tm& t);
// Returns the GPS day number of the seconds' date.
int64_t SecondsToGPSWeek(int64_t seconds, int64_t& week, int64_t& dayOfWeek, int64_t& secondOfDay);
void GPSWeekToSeconds(int64_t week, int64_t day, int64_t secondOfDay, int64_t& seconds);

// One satellite seen from the observer.
struct SatelliteRecord
{
    double north = 0.0; // components of the unit line of sight
    double east = 0.0;
    double up = 0.0;
    double range = 0.0;     // metres
    double rangeRate = 0.0; // metres per second
    int number = 0;
};

// position: latitude, longitude (radians), height (metres).
void GeodeticToECEF(const double position[3], double out[3]);
// Rows north, east and up in earth-centred components.
void LocalLevelRotation(const double position[3], double out[3][3]);
// satellite is overwritten with the unit vector from observer to satellite.
void LineOfSight(const double observer[3], double satellite[3], const double velocity[3],
                 const double rotation[3][3], int number, SatelliteRecord& record);
// The mask elevation at an azimuth: clamped to the first and last point,
// linear in between. count must be at least 1.
double InterpolateHorizonMask(double azimuth, const Coord* table, int count);

// Runs the prediction on the process-wide state.
void ComputeVisibleSatellites();

// Parameter models: 1 north, east, up, clock; 2 the same with one more
// observation counted; 3 north, east, clock; 4 north, east, up; 5 north, east.
// Selectors: 0 GDOP, 1 PDOP, 2 horizontal and clock, 3 HDOP, 4 vertical and
// clock, 5 VDOP, 6 TDOP, 7 north, 8 east.
//
// Builds the geometry of the satellites listed in visible (count numbers,
// looked up in records through numberMap, 351 entries by satellite number),
// writes the cofactor diagonal to q (4 values), the numbers used to
// numbersOut (count entries) and returns the DOP of the selector, 0 when too
// few parameters are in use for it.
double ComputeDOP(const SatelliteRecord* records, const int* numberMap, int selector, int model,
                  const int* visible, int count, int* numbersOut, double q[4]);
double DOPValue(const double q[4], int selector, int model);

// Almanac text lines: "key : value" pairs, cut at a separator, and a stop
// character that marks a comment line.
struct AlmanacField
{
    enum Type
    {
        Integer = 0,
        Float = 1,
        Double = 2,
        Character = 3,
        Integer2 = 5,
    };
    AlmanacField(const char* key_, int type_, void* target_) : key(key_), type(type_), target(target_) {}
    const char* key;
    int type;
    void* target;
    bool found = false;
};

std::string TrimSpace(const std::string& text);
// False when the line ends or the stop character comes before the separator;
// otherwise key and value are the trimmed texts around the first separator.
bool SplitKeyValue(const std::string& line, std::string& key, std::string& value, char separator = ':',
                   char stop = '*');
