#pragma once
// The navigation, grid and own-position data that the main program hands to
// a driver's NMEA output (CMD_UPDATE_NMEA_WRITER). One record refreshes one
// kind of data, named by m_kind:
//
//     NMEA_MSG_GGA (1)        the geoid separation for GGA, and with
//                             m_own_point_flag a position of the program's
//                             own (a total station's) to send as GGA
//     NMEA_MSG_VTG (128)      navigation toward a waypoint: RMC, VTG, APA,
//                             APB, BWC, RMA, RMB, RTE, WCV, WNC, WPL, XTE, ZTG
//     NMEA_MSG_LLQ (4096),    local grid position for LLQ and LLK
//     NMEA_MSG_LLK (0x4000000)
//
// Angles in radians, lengths in metres, speeds in km/h. A plain record with a
// fixed 8-bit waypoint name; it is copied whole.

#include <basekit/KorvaneTime.h>
#include <cstdint>
#include <devcore/GPSOptionTexts.h>
#include <devcore/RawPoint.h>

// Room for the waypoint name, its terminator included.
constexpr int NMEA_WAYPOINT_NAME_SIZE = 32;

struct NMEAData
{
    // GGA is to be built from m_own_point.
    bool m_own_point_flag = false;
    // The sentence bit whose data this record refreshes.
    uint32_t m_kind = 0;
    // Time of the data.
    KorvaneTime m_time;
    // Grid position, satellites, solution and two horizontal precision
    // values, for LLQ and LLK.
    double m_easting = 0.0;
    double m_northing = 0.0;
    double m_height = 0.0;
    int32_t m_satellites = 0;
    GPSSolutionType m_solution_type = GPS_SOLUTION_NONE;
    double m_sigma1 = 0.0;
    double m_sigma2 = 0.0;
    // Navigation: the waypoint's position and the values toward it.
    double m_latitude = 0.0;
    double m_longitude = 0.0;
    // Course (RMC, VTG), bearing (APA) or bearing from origin (APB).
    double m_value_a = 0.0;
    // Bearing to the waypoint (BWC, RMA, RMB) or from the present position
    // (APB).
    double m_value_b = 0.0;
    // Seconds to go to the waypoint (ZTG).
    uint32_t m_time_to_go = 0;
    double m_distance = 0.0;
    double m_cross_track_error = 0.0;
    double m_variation = 0.0;
    double m_speed = 0.0;
    char m_waypoint_name[NMEA_WAYPOINT_NAME_SIZE] = {};
    // Geoid separation at the current position, for GGA (kind 1).
    double m_geoid_separation = 0.0;
    // The position for GGA when m_own_point_flag is set.
    GPSRawPoint m_own_point;
};
