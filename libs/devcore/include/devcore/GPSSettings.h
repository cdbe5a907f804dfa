#pragma once
// The complete configuration that the main program applies to a GNSS
// receiver: correction ports and links, constellations, rates, masks, NMEA
// output and the receiver-specific switches. A plain record exchanged in
// memory between the driver libraries and the main program; the main program
// stores each field under "m_gps_settings." and the field name (rtk_network,
// network_solution_type and dgps_max_age under their own names).

#include <cstdint>
#include <devcore/GPSOptionTexts.h>
#include <devcore/PortSettings.h>

struct GPSSettings
{
    bool m_reserved_flag;
    bool m_output_nmea;
    bool m_output_nmea_backup_rtk;
    bool m_use_any_base;
    char m_station_id[50];
    PortSettings m_rtk_port;
    PortSettings m_dc_to_rtk_device_port;
    PortSettings m_dc_to_receiver_rtk_port;
    PortSettings m_aux_port;
    NetworkType rtk_network;
    // Network solution type.
    int32_t network_solution_type;
    NetworkType m_network_type_backup_rtk;
    NetworkType m_network_type_duplicate_rtk;
    NetworkType m_network_type_bridge_rtk;
    double m_reserved_values[4];
    int32_t m_nmea_talkerIDNum;
    PosRate m_pos_rate;
    RtkType m_rtk_type;
    // Elevation mask, radians.
    double m_elv_mask;
    DGPSOptions m_dgps;
    AmbiguityFixing m_ambiguity;
    int32_t m_select_base_type;
    RTKCalculation m_rtk_calculation;
    int32_t m_option_word1;
    MultipathReduction m_multipath;
    Dynamics m_dynamics;
    int32_t m_option_word2;
    int32_t m_option_word3;
    int32_t m_option_word4;
    uint8_t m_reserved_bytes[8];
    bool m_internal_antenna;
    bool m_log_gps;
    bool m_send_user_defined_commands;
    bool m_coop_tracking;
    bool m_vectors;
    int32_t dgps_max_age;
    OmniFreq m_omnistar_kHz;
    bool m_glonass;
    bool m_use_sbas;
    bool m_use_lband;
    bool m_use_galileo;
    bool m_use_qzss;
    bool m_use_beidou;
    bool m_use_gps_sats;
    bool m_virtualantenna;
    bool m_enableportsbf;
    PortSettings m_rcvr_nmea_port;
    // One output rate per NMEA message: entry i for the message with bit
    // 1 << i of the NMEA message list; NMEA_RATE_OFF when not output.
    NMEAOutputRate m_rcvr_nmea_output[NMEA_MSG_COUNT];
    PortSettings m_dc_nmea_port;
    int32_t m_dc_nmea_virtual_port_num;
    char m_dc_nmea_file[256];
    NMEAOutputRate m_dc_nmea_output[NMEA_MSG_COUNT];
    bool m_rcvr_datum_shift;
    bool m_rcvr_local_coords;
    bool m_use_manual_elv_hold;
    double m_manual_elv_val;
    int32_t m_gps_environment;
    bool m_log_projection;
    int32_t m_rtk_output_rate;
    SourceDatumType m_rcvr_source_datum;
    bool m_xRTK;
    bool m_use_SureFix;
    bool m_use_safe_mode;
    int32_t m_sfopt;
    int32_t m_ruviv_bases;
    bool m_starfire_rapid_recovery;
    double m_starfire_rapid_recovery_fom_val;
    double m_base_glonass_bias;
    bool m_use_starfire_automatic;
    bool m_use_rtk_extend;
    bool m_use_IMU_sensors;
    int32_t m_audio_mode;
    int32_t m_rtk_multibase_id;
    bool m_transmit_delay;
    bool m_autobase;
    bool m_allow_wifi;
    bool m_mute_receiver;
    bool m_save_configuration;
    bool m_use_rtk_bridge;
    bool m_use_backup_rtk;
    bool m_output_duplicate_rtk;
    int32_t m_option_word5;
    bool m_nmea_use_extended_precision;
};

// The defaults of a receiver that nothing has configured yet: RTCM RTK on
// port B at 115200 baud, 1 Hz, 10 degree elevation mask, GPS, GLONASS,
// Galileo and BeiDou on, no NMEA output.
void Initialize(GPSSettings& settings);
