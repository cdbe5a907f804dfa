#pragma once
// The complete configuration that the main program applies to a total
// station: serial link, distance measurement, tracking and search, remote
// control, targets, compensator, atmosphere and NMEA output. A plain record
// exchanged in memory between the driver libraries and the main program; the
// main program stores each field under "m_ts_settings." and the field name.

#include <cstdint>
#include <devcore/GPSOptionTexts.h>
#include <devcore/PortSettings.h>
#include <devcore/TSOptionTexts.h>
#include <devcore/TSTarget.h>

struct TSSettings
{
    int32_t m_baud;
    int32_t m_stop_bit;
    int32_t m_parity;
    EdmModes m_edm_mode;
    int32_t m_edm_cutoff;
    bool m_allow_weak_signal;
    double m_rl_min_distance;
    double m_rl_max_distance;
    int32_t m_num_dist_readings_entry;
    int32_t m_meas_min_dist;
    int32_t m_ang_min_dist;
    int32_t m_vert_obs_mode;
    bool m_quick_shot_ckbx;
    bool m_require_level_status;
    bool m_display_stakeout_angle_ckbx;
    bool m_zero_hz_to_target_ckbx;
    bool m_diode_backsight;
    double m_wait_time;
    double m_standard_deviation;
    bool m_auto_trigger;
    int32_t m_joystick_speed;
    int32_t m_track_speed;
    int32_t m_track_sensitivity;
    int32_t m_tracklights;
    int32_t m_egl_intensity;
    int32_t m_reticle_illum;
    bool m_turn_to_point_ckbx;
    bool m_turn_to_vert_point_ckbx;
    bool m_motorized;
    int32_t m_search_pattern;
    int32_t m_search_range;
    int32_t m_fs_search_method;
    int32_t m_bs_search_method;
    int32_t m_automation_mode;
    int32_t m_reserved_word1;
    bool m_rainy_conditions;
    bool m_auto_tracking_mode;
    uint8_t m_reserved_byte;
    bool m_power_search_mode_ckbx;
    bool m_gps_search_ckbx;
    bool m_search_for_lost_prism_ckbx;
    bool m_search_on_read;
    bool m_lock_on_read_ckbx;
    bool m_lock_on_the_fly;
    bool m_work_area_ckbx;
    bool m_ignore_backsight;
    double m_search_horizontal_range;
    double m_search_vertical_range;
    double m_search_min_range;
    double m_search_max_range;
    uint8_t m_reserved_bytes[16];
    double m_search_left_limit;
    double m_search_right_limit;
    double m_search_top_limit;
    double m_search_bottom_limit;
    int32_t m_remote_communication;
    int32_t m_rc_type;
    int32_t m_remote_communication_old;
    int32_t m_rc_type_old;
    int32_t m_rc2_connection;
    bool m_rc_auto_power;
    bool m_connect_to_rc;
    bool m_use_rc_unit_ckbx;
    bool m_use_CRLF_ckbx;
    double m_frequency;
    // Foresight and backsight targets.
    TSTarget m_fs_target;
    TSTarget m_bs_target;
    int32_t m_atr_field_of_view;
    int32_t m_atr_option;
    int32_t m_compensator;
    int32_t m_laser_pointer;
    int32_t m_reserved_word2;
    bool m_init_compensator;
    bool m_fine_aim_ckbx;
    bool m_use_atr_ckbx;
    int32_t m_auto_power_off;
    int32_t m_illum_power_off;
    int32_t m_pressure_units;
    int32_t m_temperature_units;
    int32_t m_atmosphere_correct;
    double m_pressure;
    double m_temperature;
    double m_humidity;
    int32_t m_ts_radios;
    bool m_internal_radio;
    PortSettings m_dc_nmea_port;
    int32_t m_dc_nmea_virtual_port_num;
    char m_dc_nmea_file[256];
    NMEAOutputRate m_dc_nmea_output[NMEA_MSG_COUNT];
    int32_t m_dist_units;
    int32_t m_angle_units;
    int32_t m_curv_refrac;
    bool m_decimal_seconds_in_rw5;
};

// Every field zero, false or empty, except the two targets (their own
// defaults), the NMEA port (port defaults with no port) and the virtual NMEA
// port number (-1). The enumeration fields stay 0, which no option list
// holds: the caller or the driver sets them.
void Initialize(TSSettings& settings);
