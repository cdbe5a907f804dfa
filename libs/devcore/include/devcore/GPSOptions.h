#pragma once
// What a GNSS driver reports that its receiver supports, as base or as rover:
// ports and baud rates, internal radios, correction formats, rates,
// constellations and sensor capabilities. A plain record exchanged in memory
// between the driver libraries and the main program; the drivers fill it.
//
// The three lists end at the first entry equal to their end mark; a driver
// that fills a list keeps the end mark after the last entry.

#include <cstdint>
#include <devcore/GPSOptionTexts.h>

// The radio lists end at INTERNAL_RADIO_END, the format list at RTK_TYPE_END.
constexpr int GPS_OPTIONS_RADIO_COUNT = 40;
constexpr int GPS_OPTIONS_RTK_TYPE_COUNT = 32;

struct GPSOptions
{
    // BaudRate bits offered for the correction port.
    int32_t m_baud_rates;
    // PortNames bits of the receiver's ports, and those offered for the
    // correction port.
    int32_t m_ports;
    int32_t m_rtk_ports;
    InternalRadio m_internal_radios[GPS_OPTIONS_RADIO_COUNT];
    InternalRadio m_internal_radios2[GPS_OPTIONS_RADIO_COUNT];
    bool m_has_internal_antenna;
    bool m_antenna_always_internal;
    bool m_supports_gps;
    bool m_supports_glonass;
    bool m_supports_sbas;
    bool m_supports_galileo;
    bool m_supports_qzss;
    bool m_supports_beidou;
    // Accepted correction formats.
    RtkType m_rtk_types[GPS_OPTIONS_RTK_TYPE_COUNT];
    // PosRate bits.
    int32_t m_pos_rates;
    // NetworkType bits offered as correction links.
    int32_t m_network_types;
    // DGPSOptions bits.
    int32_t m_dgps_options;
    // Heading capability.
    int32_t m_heading;
    bool m_elv_mask_settable;
    bool m_supports_xrtk;
    bool m_supports_surefix;
    bool m_supports_fix_verification;
    bool m_supports_full_rtcm3;
    bool m_supports_rtk_quality_level;
    bool m_supports_gps_switch;
    bool m_supports_vectors;
    int32_t m_audio_types;
    // LogRate bits of the log intervals offered.
    int32_t m_log_rates;
    // NMEAMsgs bits of the NMEA messages the receiver sends itself, and the
    // NMEAOutputRate bits offered for them.
    int32_t m_nmea_msgs;
    int32_t m_nmea_output_rates;
    // Correction output rates offered (bits of 1, 2, ... per second).
    int32_t m_rtk_output_rates;
    bool m_supports_auto_base;
    bool m_supports_tilt;
    bool m_imu_tilt;
    bool m_supports_tilt_orientation;
    // Kind of tilt calibration, L-band service index.
    int32_t m_calibration_type;
    int32_t m_lband_type;
    bool m_supports_user_defined_commands;
    bool m_reserved_flags[3];
};

// Empty lists; the defaults of a receiver that reports nothing more.
void Initialize(GPSOptions& options);
