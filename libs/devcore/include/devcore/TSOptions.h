#pragma once
// What a total-station driver reports that its instrument supports: for each
// choice of the total-station settings the bit set of values offered, then
// the instrument's capability flags. A plain record exchanged in memory
// between the driver libraries and the main program; the drivers fill it.

#include <cstdint>

struct TSOptions
{
    int32_t m_bauds;
    int32_t m_stop_bits;
    int32_t m_parities;
    int32_t m_edm_modes;
    int32_t m_edm_cutoffs;
    int32_t m_num_dist_readings;
    int32_t m_meas_min_dists;
    int32_t m_ang_min_dists;
    int32_t m_vert_obs_modes;
    int32_t m_joystick_speeds;
    int32_t m_track_speeds;
    int32_t m_track_sensitivities;
    int32_t m_tracklights;
    int32_t m_egl_intensities;
    int32_t m_reticle_illums;
    int32_t m_search_patterns;
    int32_t m_search_ranges;
    int32_t m_fs_search_methods;
    int32_t m_bs_search_methods;
    int32_t m_automation_modes;
    int32_t m_remote_communications;
    int32_t m_rc_types;
    int32_t m_rc2_connections;
    // TargetType bits and PrismOffset bits of the targets the instrument
    // measures to.
    int32_t m_target_types;
    int32_t m_prism_ids;
    int32_t m_atr_fields_of_view;
    int32_t m_atr_options;
    int32_t m_laser_pointers;
    int32_t m_auto_power_offs;
    int32_t m_illum_power_offs;
    int32_t m_pressure_units;
    int32_t m_temperature_units;
    int32_t m_atmosphere_corrections;
    int32_t m_ts_radios;
    int32_t m_dist_units;
    int32_t m_angle_units;
    int32_t m_curv_refracs;
    int32_t m_reserved_words[3];
    // Compensator modes offered.
    int32_t m_compensators;
    bool m_prism_ids_valid;
    bool m_motorized;
    bool m_reflectorless;
    bool m_lock_on_reflectorless;
    bool m_tracking;
    bool m_search;
    bool m_search_limits;
    bool m_power_search;
    bool m_gps_search;
    bool m_laser_plummet;
    bool m_temperature_sensor;
    bool m_pressure_sensor;
    bool m_remote_control;
    bool m_internal_radio;
    bool m_fine_aim;
    bool m_atr;
    bool m_level_status;
    bool m_reserved_flags[3];
};

// Every byte zero.
void Initialize(TSOptions& options);
