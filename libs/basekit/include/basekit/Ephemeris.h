#pragma once

// Almanacs and satellite visibility prediction.
//
// Ephemeris holds the almanac of one satellite in the units of the YUMA
// almanac format; EphemerisList is an almanac. ProcessEphemeris predicts from
// an almanac which satellites an observer sees at a given time, with their
// azimuth and elevation, whether they clear the elevation mask and a horizon
// profile, and the dilution of precision of the clear ones. Orbits follow the
// GPS almanac model of IS-GPS-200 (Kepler's equation with a fixed three
// steps); the observer is on the WGS 84 ellipsoid.
//
// Almanac satellite numbers use one range for all systems: 1-37 GPS, 38-70
// GLONASS (slot + 37), 71-119 Galileo, 120-160 SBAS, 161 and above BeiDou.
//
// Almanacs are read from and written to YUMA almanac files (the text format
// published by the US Coast Guard Navigation Center) and read from planning
// almanac files (blocks of 13 rows of fixed 10-character columns, one column
// per satellite). A GLONASS almanac is turned into the same Keplerian record
// through its draconian period and the second zonal harmonic of the earth's
// field (GLONASS ICD, almanac section).

#include <basekit/Coord.h>
#include <basekit/Errors.h>
#include <basekit/SatType.h>
#include <basekit/VisibleSat.h>
#include <cstdint>
#include <list>

class KorvaneTime;

class Ephemeris
{
public:
    int32_t prn = -1; // almanac satellite number
    SatType system = SatNone;
    int32_t health = 0; // 0 healthy
    double eccentricity = 0.0;
    double timeOfApplicability = 0.0;  // seconds of the GPS week
    double orbitalInclination = 0.0;   // radians
    double rateOfRightAscension = 0.0; // radians per second
    double sqrtA = 0.0;                // square root of metres
    double rightAscensionAtWeek = 0.0; // radians
    double argumentOfPerigee = 0.0;    // radians
    double meanAnomaly = 0.0;          // radians
    double af0 = 0.0;                  // seconds
    double af1 = 0.0;                  // seconds per second
    int32_t week = 0;                  // GPS week modulo 1024

    Ephemeris() = default;
    Ephemeris(const Ephemeris& other) = default;
    Ephemeris& operator=(const Ephemeris& other) = default;
    virtual ~Ephemeris();

    bool operator==(const Ephemeris& other) const { return prn == other.prn; }
    bool operator<(const Ephemeris& other) const { return prn < other.prn; }

    // Overwrites every field from a GLONASS almanac: time (the current time
    // when null) chooses the four-year interval that begins on 1 January of a
    // leap year; day is the day within it (1 = that 1 January); the node
    // longitude, the inclination correction (to 63 degrees) and the argument
    // of perigee are in semicircles; the node time is seconds of the day in
    // Moscow time; the period correction (to 43200 s) is in seconds and its
    // rate in seconds per orbit squared. The frequency channel and the clock
    // correction are not used.
    void ConvertFromGLONASSAlmanac(const KorvaneTime* time, int slot, int frequency, int healthFlag, int day,
                                   double nodeLongitude, double nodeTime, double inclinationCorrection,
                                   double periodCorrection, double periodRate, double eccentricityValue,
                                   double perigee, double clockCorrection);
};

class EphemerisList : public std::list<Ephemeris>
{
public:
    EphemerisList() = default;
    EphemerisList(const EphemerisList& other) = default;
    EphemerisList& operator=(const EphemerisList& other) = default;
    virtual ~EphemerisList();
};

// Almanac files. The readers replace the list's contents. Each fails with 92
// and the file name when the file cannot be opened, leaving the list as it
// was. Content that cannot be read fails with 30 and a text naming the file,
// the line and the reason: then the list holds the records that were read
// whole (none when the file holds no almanac of that format at all).
ErrorID LoadYumaFile(const String& fileName, EphemerisList& list);
// Writes every record in list order; the file is replaced only once it has
// been written whole.
ErrorID SaveYumaFile(const String& fileName, const EphemerisList& list);
ErrorID LoadTrimblePlanningFile(const String& fileName, EphemerisList& list);
// Either format: YUMA first, then the planning format.
ErrorID LoadAlmanacFile(const String& fileName, EphemerisList& list);

// The observer of a prediction.
class ObservationData
{
public:
    int64_t time = 0;       // seconds since 1970-01-01 00:00:00, as the system clock keeps them
    double latitude = 0.0;  // radians
    double longitude = 0.0; // radians, east positive
    double height = 0.0;    // metres above the WGS 84 ellipsoid

    ObservationData() = default;
    ObservationData(const ObservationData& other) = default;
    ObservationData& operator=(const ObservationData& other) = default;
    virtual ~ObservationData();
};

// The system of an almanac satellite number.
SatType AlmanacSatType(int number);

// Seconds since 1970 to GPS week and second of week, and back. The seconds
// are taken as they are: no leap seconds are applied.
void ConvertToGPSTime(int64_t seconds, int64_t& week, int64_t& secondOfWeek);
void ConvertFromGPSTime(int64_t week, int64_t secondOfWeek, int64_t& seconds);

// Predicts the satellites in view. The result's satellites are replaced by the
// satellites above the horizon that clear the result's elevation mask and the
// horizon profile (horizon points: x an azimuth, ascending, y the obstruction's
// elevation, radians). With keepAll, every satellite above the horizon is
// listed, use 1 when it clears the masks and 4 when it does not, and the DOP
// values still come from the clear satellites only. An empty almanac leaves
// the result's DOP values as they were. Calls are serialised process-wide.
void ProcessEphemeris(const ObservationData& observation, const EphemerisList& almanac,
                      VisibleSatList& result, const Coord* horizon, int horizonCount, bool keepAll);
// The same with the result's elevation mask as the only mask.
void ProcessEphemeris(const ObservationData& observation, const EphemerisList& almanac,
                      VisibleSatList& result);
