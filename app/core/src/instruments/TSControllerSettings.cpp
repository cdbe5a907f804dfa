#include <algorithm>
#include <core/instruments/TSControllerSettings.h>
#include <iterator>
#include <string>

int32_t g_continuous_angle_updates = 0;

void TSControllerSettings::InitializeTSControllerSettings(TSControllerSettings& s, bool robotic)
{
    s.bIsLaserRodHgt = 0;
    s.rc2_serialport_type = 0;
    s.ts_device = static_cast<RadioType>(1);
    s.internal_ts_device = 0;
    s.forder = robotic ? -1 : 3;
    s.obsorder = 2;
    s.angle_only_f2 = 0;
    s.auto_turn = 1;
    s.auto_read = 1;
    s.unsaved = 0;
    s.rc2_connection = 1;
    s.rc2_baud_index = 64;
    s.rc2_comport = 1;
    std::fill(std::begin(s.rc_bluetooth_address), std::end(s.rc_bluetooth_address), 0);
    s.m_last_ir_target.Clear();
    s.rl_rod_hgt = s.ir_rod_hgt = s.bk_rl_rod_hgt = s.bk_ir_rod_hgt = 0.0;
    s.use_bs_rh_at_fs = false;
}

void AddTargetVariables(VariableList& l, TSTarget& t, const char* prefix)
{
    std::string p(prefix ? prefix : "");
    l.Add(new charArrayVariable((p + "_name").c_str(), t.m_name, sizeof(t.m_name)));
    l.Add(new enumVariable((p + "_type").c_str(), &t.m_type));
    l.Add(new PrismOffsetVariable((p + "_id").c_str(), &t.m_id));
    l.Add(new doubleVariable((p + "_offset").c_str(), &t.m_offset));
    l.Add(new doubleVariable((p + "_aperture").c_str(), &t.m_aperture));
    l.Add(new intVariable((p + "_channel").c_str(), &t.m_channel));
    l.Add(new intVariable((p + "_min_channel").c_str(), &t.m_min_channel));
    l.Add(new intVariable((p + "_max_channel").c_str(), &t.m_max_channel));
}

void AddTSControllerVariables(VariableList& l, TSControllerSettings& s)
{
    l.Add(new intVariable("bIsLaserRodHgt", &s.bIsLaserRodHgt));
    l.Add(new enumVariable("rc2_serialport_type", &s.rc2_serialport_type));
    l.Add(new RadioTypeVariable("ts_device", &s.ts_device));
    l.Add(new enumVariable("internal_ts_device", &s.internal_ts_device));
    l.Add(new intVariable("forder", &s.forder));
    l.Add(new intVariable("obsorder", &s.obsorder));
    l.Add(new intVariable("angle_only_f2", &s.angle_only_f2));
    l.Add(new intVariable("auto_turn", &s.auto_turn));
    l.Add(new intVariable("auto_read", &s.auto_read));
    l.Add(new intVariable("g_continuous_angle_updates", &g_continuous_angle_updates));
    l.Add(new intVariable("rc2_connection", &s.rc2_connection));
    l.Add(new intVariable("rc2_comport", &s.rc2_comport));
    l.Add(new intVariable("rc2_baud_index", &s.rc2_baud_index));
    l.Add(new charArrayVariable("rc_bluetooth_address", s.rc_bluetooth_address,
                                sizeof(s.rc_bluetooth_address)));
    AddTargetVariables(l, s.m_last_ir_target.m_target, "m_last_ir_target");
}

void AddTSControllerCNFVariables(VariableList& l, TSControllerSettings& s)
{
    AddTSControllerVariables(l, s);
}

void AddTSControllerDBVariables(VariableList& l, TSControllerSettings& s)
{
    AddTSControllerVariables(l, s);
    l.Add(new doubleVariable("rl_rod_hgt", &s.rl_rod_hgt));
    l.Add(new doubleVariable("ir_rod_hgt", &s.ir_rod_hgt));
    l.Add(new doubleVariable("bk_rl_rod_hgt", &s.bk_rl_rod_hgt));
    l.Add(new doubleVariable("bk_ir_rod_hgt", &s.bk_ir_rod_hgt));
    l.Add(new boolVariable("use_bs_rh_at_fs", &s.use_bs_rh_at_fs));
}

void AddTSSettingsVariables(VariableList& l, TSSettings& s)
{
    l.Add(new enumVariable("m_ts_settings.m_baud", &s.m_baud));
    l.Add(new enumVariable("m_ts_settings.m_stop_bit", &s.m_stop_bit));
    l.Add(new enumVariable("m_ts_settings.m_parity", &s.m_parity));
    l.Add(new enumVariable("m_ts_settings.m_edm_mode", &s.m_edm_mode));
    l.Add(new enumVariable("m_ts_settings.m_edm_cutoff", &s.m_edm_cutoff));
    l.Add(new enumVariable("m_ts_settings.m_track_sensitivity", &s.m_track_sensitivity));
    l.Add(new enumVariable("m_ts_settings.m_reticle_illum", &s.m_reticle_illum));
    l.Add(new enumVariable("m_ts_settings.m_track_speed", &s.m_track_speed));
    l.Add(new enumVariable("m_ts_settings.m_search_pattern", &s.m_search_pattern));
    l.Add(new enumVariable("m_ts_settings.m_search_range", &s.m_search_range));
    l.Add(new enumVariable("m_ts_settings.m_joystick_speed", &s.m_joystick_speed));
    l.Add(new enumVariable("m_ts_settings.m_tracklights", &s.m_tracklights));
    l.Add(new enumVariable("m_ts_settings.m_num_dist_readings_entry", &s.m_num_dist_readings_entry));
    l.Add(new enumVariable("m_ts_settings.m_remote_communication", &s.m_remote_communication));
    l.Add(new enumVariable("m_ts_settings.m_rc_type", &s.m_rc_type));
    l.Add(new enumVariable("m_ts_settings.m_remote_communication_old", &s.m_remote_communication_old));
    l.Add(new enumVariable("m_ts_settings.m_rc_type_old", &s.m_rc_type_old));
    l.Add(new enumVariable("m_ts_settings.m_rc2_connection", &s.m_rc2_connection));
    l.Add(new enumVariable("m_ts_settings.m_atr_field_of_view", &s.m_atr_field_of_view));
    l.Add(new enumVariable("m_ts_settings.m_atr_option", &s.m_atr_option));
    l.Add(new enumVariable("m_ts_settings.m_compensator", &s.m_compensator));
    l.Add(new enumVariable("m_ts_settings.m_auto_power_off", &s.m_auto_power_off));
    l.Add(new enumVariable("m_ts_settings.m_illum_power_off", &s.m_illum_power_off));
    l.Add(new enumVariable("m_ts_settings.m_pressure_units", &s.m_pressure_units));
    l.Add(new enumVariable("m_ts_settings.m_temperature_units", &s.m_temperature_units));
    l.Add(new enumVariable("m_ts_settings.m_laser_pointer", &s.m_laser_pointer));
    l.Add(new enumVariable("m_ts_settings.m_atmosphere_correct", &s.m_atmosphere_correct));
    l.Add(new enumVariable("m_ts_settings.m_meas_min_dist", &s.m_meas_min_dist));
    l.Add(new enumVariable("m_ts_settings.m_ang_min_dist", &s.m_ang_min_dist));
    l.Add(new enumVariable("m_ts_settings.m_dist_units", &s.m_dist_units));
    l.Add(new enumVariable("m_ts_settings.m_angle_units", &s.m_angle_units));
    l.Add(new enumVariable("m_ts_settings.m_curv_refrac", &s.m_curv_refrac));
    l.Add(new enumVariable("m_ts_settings.m_fs_search_method", &s.m_fs_search_method));
    l.Add(new enumVariable("m_ts_settings.m_bs_search_method", &s.m_bs_search_method));
    l.Add(new enumVariable("m_ts_settings.m_ts_radios", &s.m_ts_radios));
    l.Add(new enumVariable("m_ts_settings.m_automation_mode", &s.m_automation_mode));
    l.Add(new boolVariable("m_ts_settings.m_auto_tracking_mode", &s.m_auto_tracking_mode));
    l.Add(new enumVariable("m_ts_settings.m_egl_intensity", &s.m_egl_intensity));
    l.Add(new PortSettingsVariable("m_ts_settings.m_dc_nmea_port", &s.m_dc_nmea_port));
    // The file name is kept in 256 bytes of 16-bit text: 128 characters.
    l.Add(new charArrayVariable("m_ts_settings.m_dc_nmea_file", s.m_dc_nmea_file, 128));
    l.Add(new NMEAOutputRateArrayVariable("m_ts_settings.m_dc_nmea_output", s.m_dc_nmea_output,
                                          NMEA_MSG_COUNT));
    AddTargetVariables(l, s.m_fs_target, "m_fs_target");
    AddTargetVariables(l, s.m_bs_target, "m_bs_target");
    l.Add(new boolVariable("m_ts_settings.m_rc_auto_power", &s.m_rc_auto_power));
    l.Add(new enumVariable("m_ts_settings.m_vert_obs_mode", &s.m_vert_obs_mode));
    l.Add(new boolVariable("m_ts_settings.m_ignore_backsight", &s.m_ignore_backsight));
}

void AddTSSettingsCNFVariables(VariableList& l, TSSettings& s)
{
    AddTSSettingsVariables(l, s);
    // A file carries the search range limits under two names each
    // ("m_min_range", "m_max_range" bind the same members).
    l.Add(new boolVariable("m_turn_to_point_ckbx", &s.m_turn_to_point_ckbx));
    l.Add(new boolVariable("m_turn_to_vert_point_ckbx", &s.m_turn_to_vert_point_ckbx));
    l.Add(new doubleVariable("m_horizontal_range", &s.m_search_horizontal_range));
    l.Add(new doubleVariable("m_vertical_range", &s.m_search_vertical_range));
    l.Add(new boolVariable("m_allow_weak_signal", &s.m_allow_weak_signal));
    l.Add(new doubleVariable("m_rl_min_distance", &s.m_rl_min_distance));
    l.Add(new doubleVariable("m_rl_max_distance", &s.m_rl_max_distance));
    l.Add(new boolVariable("m_quick_shot_ckbx", &s.m_quick_shot_ckbx));
    l.Add(new boolVariable("m_require_level_status", &s.m_require_level_status));
    l.Add(new boolVariable("m_display_stakeout_angle_ckbx", &s.m_display_stakeout_angle_ckbx));
    l.Add(new boolVariable("m_zero_hz_to_target_ckbx", &s.m_zero_hz_to_target_ckbx));
    l.Add(new boolVariable("m_diode_backsight", &s.m_diode_backsight));
    l.Add(new doubleVariable("m_wait_time", &s.m_wait_time));
    l.Add(new doubleVariable("m_standard_deviation", &s.m_standard_deviation));
    l.Add(new boolVariable("m_auto_trigger", &s.m_auto_trigger));
    l.Add(new boolVariable("m_motorized", &s.m_motorized));
    l.Add(new boolVariable("m_power_search_mode_ckbx", &s.m_power_search_mode_ckbx));
    l.Add(new boolVariable("m_gps_search_ckbx", &s.m_gps_search_ckbx));
    l.Add(new boolVariable("m_search_for_lost_prism_ckbx", &s.m_search_for_lost_prism_ckbx));
    l.Add(new boolVariable("m_search_on_read", &s.m_search_on_read));
    l.Add(new boolVariable("m_lock_on_read_ckbx", &s.m_lock_on_read_ckbx));
    l.Add(new boolVariable("m_lock_on_the_fly", &s.m_lock_on_the_fly));
    l.Add(new boolVariable("m_rainy_conditions", &s.m_rainy_conditions));
    l.Add(new boolVariable("m_work_area_ckbx", &s.m_work_area_ckbx));
    l.Add(new doubleVariable("m_search_min_range", &s.m_search_min_range));
    l.Add(new doubleVariable("m_min_range", &s.m_search_min_range));
    l.Add(new doubleVariable("m_search_max_range", &s.m_search_max_range));
    l.Add(new doubleVariable("m_max_range", &s.m_search_max_range));
    l.Add(new doubleVariable("m_search_left_limit", &s.m_search_left_limit));
    l.Add(new doubleVariable("m_search_right_limit", &s.m_search_right_limit));
    l.Add(new doubleVariable("m_search_top_limit", &s.m_search_top_limit));
    l.Add(new doubleVariable("m_search_bottom_limit", &s.m_search_bottom_limit));
    l.Add(new boolVariable("m_connect_to_rc", &s.m_connect_to_rc));
    l.Add(new boolVariable("m_use_rc_unit_ckbx", &s.m_use_rc_unit_ckbx));
    l.Add(new boolVariable("m_use_CRLF_ckbx", &s.m_use_CRLF_ckbx));
    l.Add(new doubleVariable("m_frequency", &s.m_frequency));
    l.Add(new boolVariable("m_init_compensator", &s.m_init_compensator));
    l.Add(new boolVariable("m_fine_aim_ckbx", &s.m_fine_aim_ckbx));
    l.Add(new boolVariable("m_use_atr_ckbx", &s.m_use_atr_ckbx));
    l.Add(new boolVariable("m_internal_radio", &s.m_internal_radio));
    l.Add(new boolVariable("m_decimal_seconds_in_rw5", &s.m_decimal_seconds_in_rw5));
    l.Add(new doubleVariable("m_pressure", &s.m_pressure));
    l.Add(new doubleVariable("m_temperature", &s.m_temperature));
    l.Add(new doubleVariable("m_humidity", &s.m_humidity));
}

void AddTSSettingsDBVariables(VariableList& l, TSSettings& s)
{
    AddTSSettingsVariables(l, s);
    l.Add(new boolVariable("m_ts_settings.m_turn_to_point_ckbx", &s.m_turn_to_point_ckbx));
    l.Add(new boolVariable("m_ts_settings.m_turn_to_vert_point_ckbx", &s.m_turn_to_vert_point_ckbx));
    l.Add(new doubleVariable("m_ts_settings.m_search_horizontal_range", &s.m_search_horizontal_range));
    l.Add(new doubleVariable("m_ts_settings.m_search_vertical_range", &s.m_search_vertical_range));
    l.Add(new boolVariable("m_ts_settings.m_allow_weak_signal", &s.m_allow_weak_signal));
    l.Add(new doubleVariable("m_ts_settings.m_rl_min_distance", &s.m_rl_min_distance));
    l.Add(new doubleVariable("m_ts_settings.m_rl_max_distance", &s.m_rl_max_distance));
    l.Add(new boolVariable("m_ts_settings.m_quick_shot_ckbx", &s.m_quick_shot_ckbx));
    l.Add(new boolVariable("m_ts_settings.m_require_level_status", &s.m_require_level_status));
    l.Add(new boolVariable("m_ts_settings.m_display_stakeout_angle_ckbx", &s.m_display_stakeout_angle_ckbx));
    l.Add(new boolVariable("m_ts_settings.m_zero_hz_to_target_ckbx", &s.m_zero_hz_to_target_ckbx));
    l.Add(new boolVariable("m_ts_settings.m_diode_backsight", &s.m_diode_backsight));
    l.Add(new doubleVariable("m_ts_settings.m_wait_time", &s.m_wait_time));
    l.Add(new doubleVariable("m_ts_settings.m_standard_deviation", &s.m_standard_deviation));
    l.Add(new boolVariable("m_ts_settings.m_auto_trigger", &s.m_auto_trigger));
    l.Add(new boolVariable("m_ts_settings.m_motorized", &s.m_motorized));
    l.Add(new boolVariable("m_ts_settings.m_power_search_mode_ckbx", &s.m_power_search_mode_ckbx));
    l.Add(new boolVariable("m_ts_settings.m_gps_search_ckbx", &s.m_gps_search_ckbx));
    l.Add(new boolVariable("m_ts_settings.m_search_for_lost_prism_ckbx", &s.m_search_for_lost_prism_ckbx));
    l.Add(new boolVariable("m_ts_settings.m_search_on_read", &s.m_search_on_read));
    l.Add(new boolVariable("m_ts_settings.m_lock_on_read_ckbx", &s.m_lock_on_read_ckbx));
    l.Add(new boolVariable("m_ts_settings.m_lock_on_the_fly", &s.m_lock_on_the_fly));
    l.Add(new boolVariable("m_ts_settings.m_rainy_conditions", &s.m_rainy_conditions));
    l.Add(new boolVariable("m_ts_settings.m_work_area_ckbx", &s.m_work_area_ckbx));
    l.Add(new doubleVariable("m_ts_settings.m_search_min_range", &s.m_search_min_range));
    l.Add(new doubleVariable("m_ts_settings.m_search_max_range", &s.m_search_max_range));
    l.Add(new doubleVariable("m_ts_settings.m_search_left_limit", &s.m_search_left_limit));
    l.Add(new doubleVariable("m_ts_settings.m_search_right_limit", &s.m_search_right_limit));
    l.Add(new doubleVariable("m_ts_settings.m_search_top_limit", &s.m_search_top_limit));
    l.Add(new doubleVariable("m_ts_settings.m_search_bottom_limit", &s.m_search_bottom_limit));
    l.Add(new boolVariable("m_ts_settings.m_connect_to_rc", &s.m_connect_to_rc));
    l.Add(new boolVariable("m_ts_settings.m_use_rc_unit_ckbx", &s.m_use_rc_unit_ckbx));
    l.Add(new boolVariable("m_ts_settings.m_use_CRLF_ckbx", &s.m_use_CRLF_ckbx));
    l.Add(new doubleVariable("m_ts_settings.m_frequency", &s.m_frequency));
    l.Add(new boolVariable("m_ts_settings.m_init_compensator", &s.m_init_compensator));
    l.Add(new boolVariable("m_ts_settings.m_fine_aim_ckbx", &s.m_fine_aim_ckbx));
    l.Add(new boolVariable("m_ts_settings.m_use_atr_ckbx", &s.m_use_atr_ckbx));
    l.Add(new boolVariable("m_ts_settings.m_internal_radio", &s.m_internal_radio));
    l.Add(new boolVariable("m_ts_settings.m_decimal_seconds_in_rw5", &s.m_decimal_seconds_in_rw5));
    l.Add(new doubleVariable("m_ts_settings.m_pressure", &s.m_pressure));
    l.Add(new doubleVariable("m_ts_settings.m_temperature", &s.m_temperature));
    l.Add(new doubleVariable("m_ts_settings.m_humidity", &s.m_humidity));
    l.Add(new intVariable("m_ts_settings.m_dc_nmea_virtual_port_num", &s.m_dc_nmea_virtual_port_num));
}
