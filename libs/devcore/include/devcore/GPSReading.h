#pragma once

// The measured content of one GNSS position: where, how precise, from how many
// satellites, with which corrections, the baseline from the base station and
// the pole's tilt.
//
// A plain record that the GNSS drivers, Devcore and the main program copy
// whole between each other: the order, widths and defaults of its fields are
// shared by all of them and must not change. Angles are in radians, lengths in
// metres. Initialize gives every field its default; a record made any other
// way holds whatever was in memory.

#include <basekit/String.h>
#include <cstdint>

enum ElevationType : int32_t;
enum GPSSolutionType : int32_t;

// The kind of statistic that a reading's four precision values hold.
enum GPSErrorType : int32_t
{
    GPS_ERROR_RMS = 0, // root mean square
    GPS_ERROR_SDV = 1, // standard deviation
    GPS_ERROR_SIG = 2, // sigma
    GPS_ERROR_EP = 3,  // circular and spherical error probable
    GPS_ERROR_NONE = 4,
    GPS_ERROR_EHE = 5, // estimated horizontal and position error
};

// Room for the base station identifier, its terminator included.
constexpr int GPS_BASE_STATION_ID_LENGTH = 32;

struct GPSReading
{
    int32_t m_first_word; // written by the drivers, read by the main program
    double m_latitude;    // geodetic, radians
    double m_longitude;   // geodetic, radians, east positive
    // Height of the ground mark under the antenna.
    double m_ground_elevation;
    // Height of the antenna phase centre (the NMEA GGA altitude).
    double m_phase_center_elevation;
    // The height as the receiver reported it, and its height system and
    // antenna point.
    double m_raw_elevation;
    ElevationType m_raw_elevation_type;
    double m_hdop;
    double m_vdop;
    double m_gdop;
    double m_correction_age; // seconds; 999 when there are no corrections
    double m_spare_value;
    // Precision statistics of the kind m_error_type; -1 when not reported.
    double m_horizontal_precision;
    double m_north_precision;
    double m_east_precision;
    double m_vertical_precision;
    int32_t m_sats_tracked;
    int32_t m_sats_used;
    int32_t m_word_after_counts;
    GPSSolutionType m_solution_type;
    int32_t m_word_after_solution_type;
    // Vector from the base station to the rover, earth-centred X, Y, Z.
    double m_vector_x;
    double m_vector_y;
    double m_vector_z;
    int32_t m_vector_word;
    // Variances of X, Y, Z and the covariances XY, XZ, YZ of the vector, m².
    double m_vector_covariance[6];
    // Identifier of the correction base, zero-terminated.
    char m_base_station_id[GPS_BASE_STATION_ID_LENGTH];
    // Base station latitude and longitude (radians), height and its kind.
    double m_base_latitude;
    double m_base_longitude;
    double m_base_height;
    ElevationType m_base_height_type;
    int32_t m_words[3];
    // The pole's two tilt angles and a third tilt value, radians; -3.15 (below
    // -π) when missing.
    double m_tilt[3];
    double m_tilt_companion;
    GPSErrorType m_error_type; // the kind of the four precision values
};

// A tilt value at or below this has not been measured.
constexpr double GPS_TILT_MISSING = -3.15;

// Every field to its default: zero except a correction age of 999, precision
// values of -1, the word after the satellite counts 1, tilt values missing and
// an error kind of GPS_ERROR_NONE.
void Initialize(GPSReading& reading);
// Zeroes the baseline vector, its covariance and the base position, and
// empties the base station identifier.
void ClearVectorData(GPSReading& reading);
// Marks the tilt values missing and zeroes their companion value.
void ClearTiltData(GPSReading& reading);

// The short names of the north, east, horizontal and vertical statistic of a
// kind ("NRMS", "ERMS", "HRMS", "VRMS" ...); a kind outside the table is named
// as GPS_ERROR_RMS.
String GetNErrorType(GPSErrorType type);
String GetEErrorType(GPSErrorType type);
String GetHErrorType(GPSErrorType type);
String GetZErrorType(GPSErrorType type);
