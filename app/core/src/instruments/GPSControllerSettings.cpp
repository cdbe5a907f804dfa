#include <core/instruments/GPSControllerSettings.h>
#include <cstring>

void GPSControllerSettings::InitializeGPSControllerSettings(GPSControllerSettings& s)
{
    s.m_ds14.Clear();
    s.rport_duplicate_rtk = s.rport_rtk_bridge = s.rport_BackupRTK = 0;
    s.internal_rtk_device = s.internal_rtk_device_duplicate = 0;
    s.internal_rtk_device_bridge = s.internal_rtk_device_BackupRTK = 0;
    s.m_radio_baud_value_BackupRTK = 115200;
    s.radio_parity_BackupRTK = s.radio_stopbits_BackupRTK = 0;
    s.use_any_base_BackupRTK = 1;
    s.m_use_base_ant_from_rover = 0;
    s.m_use_rtcm3_1021_1027 = false;
    s.tol_cep = 0.03;
    s.tol_sep = 0.06;
    s.tol_pdop = 3.5;
    s.tol_fom = 15.0;
    s.tol_tilt = 0.015;
    s.m_check_for_unit_motion = false;
    s.m_use_dc_compass = 0;
    s.tol_incline = 0.2617993877991494; // 15 degrees
    s.m_wait_for_level_when_storing = false;
    s.tol_daysSinceLastCalibration = 30.0;
    s.tol_temperatureShiftSinceLastCalibration = 30.0;

    GPSAntennaHeight antenna;
    antenna.m_manufacturer = String(L"None");
    antenna.m_model = String(L"None");
    antenna.m_description = String(L"None");
    antenna.m_alias = String();
    antenna.m_radius = 0.0;
    antenna.m_shmp_offset = 0.0;
    antenna.m_has_absolute = true;
    antenna.m_absolute_source = String(L"NGS");
    antenna.m_absolute_l1 = antenna.m_absolute_l2 = 0.0;
    antenna.m_has_relative = true;
    antenna.m_relative_source = String(L"NGS");
    antenna.m_relative_l1 = antenna.m_relative_l2 = 0.0;
    antenna.m_offset_type = ANTENNA_OFFSET_ABSOLUTE;
    antenna.m_height = 0.0;
    antenna.m_slant = false;
    s.m_antenna = antenna;

    s.rtk_device = static_cast<RadioType>(1);
    s.rtk_device_duplicate = s.rtk_device_bridge = s.rtk_device_BackupRTK = static_cast<RadioType>(0);
    s.m_rtk_type_BackupRTK = 68;
    std::memset(s.m_rtk_NTRIP_caster, 0, sizeof(s.m_rtk_NTRIP_caster));
    std::memset(s.m_rtk_network_baseid, 0, sizeof(s.m_rtk_network_baseid));
    std::memset(s.base_id, 0, sizeof(s.base_id));
    s.m_base_name = String();
    std::memset(s.m_rtk_network_baseid_BackupRTK, 0, sizeof(s.m_rtk_network_baseid_BackupRTK));
    std::memset(s.base_id_BackupRTK, 0, sizeof(s.base_id_BackupRTK));
    s.m_command_file_name = String();
    s.m_bluetooth_rtk_settings = String();
    s.m_tcp_server_port = 2101;
    s.m_gpsrawonly_mode = 1;
    s.m_log_path = String();
    s.m_gps_log_interval = 1.0;
    s.m_log_file_autostart = false;
    std::memset(s.m_observer_id, 0, sizeof(s.m_observer_id));
    std::memset(s.m_gps_log_last_sitename, 0, sizeof(s.m_gps_log_last_sitename));
    std::memset(s.m_gps_log_last_sitedesc, 0, sizeof(s.m_gps_log_last_sitedesc));
    s.m_gps_tag_log_file_duration_s = 1;
    s.m_gps_stationary_site_duration_m = 15;
    s.m_gps_stationary_end_site_manually = false;
}

void AddGPSControllerVariables(VariableList& l, GPSControllerSettings& s)
{
    l.Add(new DatumShift14ParameterVariable("m_ds14", &s.m_ds14));
    l.Add(new unsignedVariable("rport_duplicate_rtk", &s.rport_duplicate_rtk));
    l.Add(new unsignedVariable("rport_rtk_bridge", &s.rport_rtk_bridge));
    l.Add(new unsignedVariable("rport_BackupRTK", &s.rport_BackupRTK));
    l.Add(new enumVariable("internal_rtk_device", &s.internal_rtk_device));
    l.Add(new enumVariable("internal_rtk_device_duplicate", &s.internal_rtk_device_duplicate));
    l.Add(new enumVariable("internal_rtk_device_bridge", &s.internal_rtk_device_bridge));
    l.Add(new enumVariable("internal_rtk_device_BackupRTK", &s.internal_rtk_device_BackupRTK));
    l.Add(new intVariable("m_radio_baud_value_BackupRTK", &s.m_radio_baud_value_BackupRTK));
    l.Add(new intVariable("radio_parity_BackupRTK", &s.radio_parity_BackupRTK));
    l.Add(new intVariable("radio_stopbits_BackupRTK", &s.radio_stopbits_BackupRTK));
    l.Add(new intVariable("use_any_base_BackupRTK", &s.use_any_base_BackupRTK));
    l.Add(new intVariable("m_use_base_ant_from_rover", &s.m_use_base_ant_from_rover));
    l.Add(new boolVariable("m_use_rtcm3_1021_1027", &s.m_use_rtcm3_1021_1027));
    l.Add(new doubleVariable("tol_cep", &s.tol_cep));
    l.Add(new doubleVariable("tol_sep", &s.tol_sep));
    l.Add(new doubleVariable("tol_pdop", &s.tol_pdop));
    l.Add(new doubleVariable("tol_fom", &s.tol_fom));
    l.Add(new doubleVariable("tol_tilt", &s.tol_tilt));
    l.Add(new boolVariable("m_check_for_unit_motion", &s.m_check_for_unit_motion));
    l.Add(new intVariable("m_use_dc_compass", &s.m_use_dc_compass));
    l.Add(new doubleVariable("tol_incline", &s.tol_incline));
    l.Add(new boolVariable("m_wait_for_level_when_storing", &s.m_wait_for_level_when_storing));
    l.Add(new doubleVariable("tol_daysSinceLastCalibration", &s.tol_daysSinceLastCalibration));
    l.Add(new doubleVariable("tol_temperatureShiftSinceLastCalibration",
                             &s.tol_temperatureShiftSinceLastCalibration));
    l.Add(new RadioTypeVariable("rtk_device", &s.rtk_device));
    l.Add(new RadioTypeVariable("rtk_device_duplicate", &s.rtk_device_duplicate));
    l.Add(new RadioTypeVariable("rtk_device_bridge", &s.rtk_device_bridge));
    l.Add(new RadioTypeVariable("rtk_device_BackupRTK", &s.rtk_device_BackupRTK));
    l.Add(new enumVariable("m_rtk_type_BackupRTK", &s.m_rtk_type_BackupRTK));
    l.Add(new charArrayVariable("m_rtk_NTRIP_caster", s.m_rtk_NTRIP_caster, sizeof(s.m_rtk_NTRIP_caster)));
    l.Add(new charArrayVariable("m_rtk_network_baseid", s.m_rtk_network_baseid,
                                sizeof(s.m_rtk_network_baseid)));
    l.Add(new charArrayVariable("base_id", s.base_id, sizeof(s.base_id)));
    l.Add(new StringVariable("m_base_name", &s.m_base_name));
    l.Add(new charArrayVariable("m_rtk_network_baseid_BackupRTK", s.m_rtk_network_baseid_BackupRTK,
                                sizeof(s.m_rtk_network_baseid_BackupRTK)));
    l.Add(new charArrayVariable("base_id_BackupRTK", s.base_id_BackupRTK, sizeof(s.base_id_BackupRTK)));
    l.Add(new StringVariable("m_command_file_name", &s.m_command_file_name));
    l.Add(new StringVariable("m_bluetooth_rtk_settings", &s.m_bluetooth_rtk_settings));
    l.Add(new intVariable("m_tcp_server_port", &s.m_tcp_server_port));
    l.Add(new enumVariable("m_gpsrawonly_mode", &s.m_gpsrawonly_mode));
    l.Add(new StringVariable("m_log_path", &s.m_log_path));
    l.Add(new doubleVariable("m_gps_log_interval", &s.m_gps_log_interval));
    l.Add(new boolVariable("m_log_file_autostart", &s.m_log_file_autostart));
    l.Add(new charArrayVariable("m_observer_id", s.m_observer_id, sizeof(s.m_observer_id)));
    l.Add(new charArrayVariable("m_gps_log_last_sitename", s.m_gps_log_last_sitename,
                                sizeof(s.m_gps_log_last_sitename)));
    l.Add(new charArrayVariable("m_gps_log_last_sitedesc", s.m_gps_log_last_sitedesc,
                                sizeof(s.m_gps_log_last_sitedesc)));
    l.Add(new intVariable("m_gps_tag_log_file_duration_s", &s.m_gps_tag_log_file_duration_s));
    l.Add(new intVariable("m_gps_stationary_site_duration_m", &s.m_gps_stationary_site_duration_m));
    l.Add(new boolVariable("m_gps_stationary_end_site_manually", &s.m_gps_stationary_end_site_manually));
}

void AddGPSControllerCNFVariables(VariableList& l, GPSControllerSettings& s)
{
    AddGPSControllerVariables(l, s);
    GPSAntennaHeight& a = s.m_antenna;
    l.Add(new StringVariable("ant_name", &a.m_description));
    l.Add(new StringVariable("ant_man", &a.m_manufacturer));
    l.Add(new StringVariable("ant_part", &a.m_model));
    l.Add(new doubleVariable("ant_radius_m", &a.m_radius));
    l.Add(new doubleVariable("ant_shmp_m", &a.m_shmp_offset));
    l.Add(new boolVariable("ant_has_absolute", &a.m_has_absolute));
    l.Add(new StringVariable("ant_abs_source", &a.m_absolute_source));
    l.Add(new doubleVariable("ant_abs_l1", &a.m_absolute_l1));
    l.Add(new doubleVariable("ant_abs_l2", &a.m_absolute_l2));
    l.Add(new boolVariable("ant_has_relative", &a.m_has_relative));
    l.Add(new StringVariable("ant_rel_source", &a.m_relative_source));
    l.Add(new doubleVariable("ant_rel_l1", &a.m_relative_l1));
    l.Add(new doubleVariable("ant_rel_l2", &a.m_relative_l2));
    l.Add(new enumVariable("m_antenna->m_offset_type", &a.m_offset_type));
}

void AddGPSControllerDBVariables(VariableList& l, GPSControllerSettings& s)
{
    AddGPSControllerVariables(l, s);
    l.Add(new GPSAntennaHeightVariable("gps_controller_settings.m_antenna", &s.m_antenna));
}

void AddGPSSettingsVariables(VariableList& l, GPSSettings& g)
{
    l.Add(new intVariable("dgps_max_age", &g.dgps_max_age));
    l.Add(new enumVariable("m_gps_settings.m_pos_rate", &g.m_pos_rate));
    l.Add(new enumVariable("m_gps_settings.m_dgps", &g.m_dgps));
    l.Add(new enumVariable("m_gps_settings.m_ambiguity", &g.m_ambiguity));
    l.Add(new enumVariable("m_gps_settings.m_select_base_type", &g.m_select_base_type));
    l.Add(new enumVariable("m_gps_settings.m_rtk_calculation", &g.m_rtk_calculation));
    l.Add(new enumVariable("m_gps_settings.m_multipath", &g.m_multipath));
    l.Add(new enumVariable("m_gps_settings.m_dynamics", &g.m_dynamics));
    l.Add(new enumVariable("m_gps_settings.m_omnistar_kHz", &g.m_omnistar_kHz));
    l.Add(new enumVariable("m_gps_settings.m_rtk_output_rate", &g.m_rtk_output_rate));
    l.Add(new enumVariable("m_gps_settings.m_rtk_type", &g.m_rtk_type));
    l.Add(new PortSettingsVariable("m_gps_settings.m_rcvr_nmea_port", &g.m_rcvr_nmea_port));
    l.Add(new NMEAOutputRateArrayVariable("m_gps_settings.m_rcvr_nmea_output", g.m_rcvr_nmea_output,
                                          NMEA_MSG_COUNT));
    l.Add(new PortSettingsVariable("m_gps_settings.m_dc_nmea_port", &g.m_dc_nmea_port));
    // The file name is kept in 256 bytes of 16-bit text: 128 characters.
    static_assert(sizeof(g.m_dc_nmea_file) == 256, "the stored capacity of the NMEA file name");
    l.Add(new charArrayVariable("m_gps_settings.m_dc_nmea_file", g.m_dc_nmea_file, 128));
    l.Add(new NMEAOutputRateArrayVariable("m_gps_settings.m_dc_nmea_output", g.m_dc_nmea_output,
                                          NMEA_MSG_COUNT));
    l.Add(new enumVariable("m_gps_settings.m_nmea_talkerIDNum", &g.m_nmea_talkerIDNum));
    l.Add(new boolVariable("m_gps_settings.m_send_user_defined_commands", &g.m_send_user_defined_commands));
    l.Add(new boolVariable("m_gps_settings.m_coop_tracking", &g.m_coop_tracking));
    l.Add(new boolVariable("m_gps_settings.m_vectors", &g.m_vectors));
    l.Add(new boolVariable("m_gps_settings.m_glonass", &g.m_glonass));
    l.Add(new boolVariable("m_gps_settings.m_use_sbas", &g.m_use_sbas));
    l.Add(new boolVariable("m_gps_settings.m_use_lband", &g.m_use_lband));
    l.Add(new boolVariable("m_gps_settings.m_use_galileo", &g.m_use_galileo));
    l.Add(new boolVariable("m_gps_settings.m_use_qzss", &g.m_use_qzss));
    l.Add(new boolVariable("m_gps_settings.m_use_rtk_extend", &g.m_use_rtk_extend));
    l.Add(new boolVariable("m_gps_settings.m_use_IMU_sensors", &g.m_use_IMU_sensors));
    l.Add(new boolVariable("m_gps_settings.m_use_gps_sats", &g.m_use_gps_sats));
    l.Add(new boolVariable("m_gps_settings.m_use_beidou", &g.m_use_beidou));
    l.Add(new boolVariable("m_gps_settings.m_allow_wifi", &g.m_allow_wifi));
    l.Add(new boolVariable("m_gps_settings.m_save_configuration", &g.m_save_configuration));
    l.Add(new boolVariable("m_gps_settings.m_enableportsbf", &g.m_enableportsbf));
    l.Add(new boolVariable("m_gps_settings.m_internal_antenna", &g.m_internal_antenna));
    l.Add(new boolVariable("m_gps_settings.m_rcvr_datum_shift", &g.m_rcvr_datum_shift));
    l.Add(new boolVariable("m_gps_settings.m_virtualantenna", &g.m_virtualantenna));
    l.Add(new boolVariable("m_gps_settings.m_use_manual_elv_hold", &g.m_use_manual_elv_hold));
    l.Add(new PortSettingsVariable("m_gps_settings.m_dc_to_receiver_rtk_port", &g.m_dc_to_receiver_rtk_port));
    l.Add(new enumVariable("m_gps_settings.m_gps_environment", &g.m_gps_environment));
    l.Add(new enumVariable("m_gps_settings.m_audio_mode", &g.m_audio_mode));
    l.Add(new boolVariable("m_gps_settings.m_log_projection", &g.m_log_projection));
    l.Add(new enumVariable("m_gps_settings.m_rcvr_source_datum", &g.m_rcvr_source_datum));
    l.Add(new boolVariable("m_gps_settings.m_xRTK", &g.m_xRTK));
    l.Add(new boolVariable("m_gps_settings.m_use_SureFix", &g.m_use_SureFix));
    l.Add(new boolVariable("m_gps_settings.m_mute_receiver", &g.m_mute_receiver));
    l.Add(new enumVariable("m_gps_settings.m_sfopt", &g.m_sfopt));
    l.Add(new enumVariable("m_gps_settings.m_ruviv_bases", &g.m_ruviv_bases));
    l.Add(new boolVariable("m_gps_settings.m_starfire_rapid_recovery", &g.m_starfire_rapid_recovery));
    l.Add(new doubleVariable("m_gps_settings.m_starfire_rapid_recovery_fom_val",
                             &g.m_starfire_rapid_recovery_fom_val));
    l.Add(new doubleVariable("m_gps_settings.m_base_glonass_bias", &g.m_base_glonass_bias));
    l.Add(new boolVariable("m_gps_settings.m_use_starfire_automatic", &g.m_use_starfire_automatic));
    l.Add(new boolVariable("m_gps_settings.m_autobase", &g.m_autobase));
    l.Add(new doubleVariable("m_gps_settings.m_elv_mask", &g.m_elv_mask));
    l.Add(new doubleVariable("m_gps_settings.m_manual_elv_val", &g.m_manual_elv_val));
    l.Add(new enumVariable("m_gps_settings.m_rtk_multibase_id", &g.m_rtk_multibase_id));
    l.Add(new boolVariable("m_gps_settings.m_transmit_delay", &g.m_transmit_delay));
    l.Add(new NetworkTypeVariable("rtk_network", &g.rtk_network));
    l.Add(new NetworkSolutionTypeVariable("network_solution_type", &g.network_solution_type));
}

void AddGPSSettingsCNFVariables(VariableList& l, GPSSettings& g)
{
    AddGPSSettingsVariables(l, g);
    l.Add(new enumVariable("m_radio_baud_value", &g.m_rtk_port.m_baud));
    l.Add(new enumVariable("radio_parity", &g.m_rtk_port.m_parity));
    l.Add(new enumVariable("radio_stopbits", &g.m_rtk_port.m_stop_bits));
    static_assert(sizeof(g.m_rtk_port.m_port) == sizeof(uint32_t), "a port code of 32 bits");
    l.Add(new unsignedVariable("rport", reinterpret_cast<uint32_t*>(&g.m_rtk_port.m_port)));
    l.Add(new boolVariable("bGPSRover_SendGGA", &g.m_output_nmea));
    l.Add(new boolVariable("bGPSRover_SendGGA_BackupRTK", &g.m_output_nmea_backup_rtk));
    l.Add(new boolVariable("use_any_base", &g.m_use_any_base));
    l.Add(new NetworkTypeVariable("rtk_network_BackupRTK", &g.m_network_type_backup_rtk));
    l.Add(new NetworkTypeVariable("rtk_network_duplicate", &g.m_network_type_duplicate_rtk));
    l.Add(new NetworkTypeVariable("rtk_network_bridge", &g.m_network_type_bridge_rtk));
    l.Add(new charArrayVariable("m_gps_settings.m_station_id", g.m_station_id, sizeof(g.m_station_id)));
}

void AddGPSSettingsDBVariables(VariableList& l, GPSSettings& g)
{
    AddGPSSettingsVariables(l, g);
    l.Add(new PortSettingsVariable("m_gps_settings.m_rtk_port", &g.m_rtk_port));
    l.Add(new boolVariable("m_gps_settings.m_output_nmea", &g.m_output_nmea));
    l.Add(new boolVariable("m_gps_settings.m_output_nmea_backup_rtk", &g.m_output_nmea_backup_rtk));
    l.Add(new boolVariable("m_gps_settings.m_use_any_base", &g.m_use_any_base));
    l.Add(new PortSettingsVariable("m_gps_settings.m_dc_to_rtk_device_port", &g.m_dc_to_rtk_device_port));
    l.Add(new NetworkTypeVariable("m_gps_settings.m_network_type_backup_rtk", &g.m_network_type_backup_rtk));
    l.Add(new NetworkTypeVariable("m_gps_settings.m_network_type_duplicate_rtk",
                                  &g.m_network_type_duplicate_rtk));
    l.Add(new NetworkTypeVariable("m_gps_settings.m_network_type_bridge_rtk", &g.m_network_type_bridge_rtk));
    l.Add(new boolVariable("m_gps_settings.m_log_gps", &g.m_log_gps));
    l.Add(new boolVariable("m_gps_settings.m_rcvr_local_coords", &g.m_rcvr_local_coords));
    l.Add(new boolVariable("m_gps_settings.m_use_safe_mode", &g.m_use_safe_mode));
    l.Add(new boolVariable("m_gps_settings.m_use_rtk_bridge", &g.m_use_rtk_bridge));
    l.Add(new boolVariable("m_gps_settings.m_use_backup_rtk", &g.m_use_backup_rtk));
    l.Add(new boolVariable("m_gps_settings.m_output_duplicate_rtk", &g.m_output_duplicate_rtk));
    l.Add(new charArrayVariable("m_gps_settings.m_station_id", g.m_station_id, sizeof(g.m_station_id)));
    l.Add(new intVariable("m_gps_settings.m_dc_nmea_virtual_port_num", &g.m_dc_nmea_virtual_port_num));
    l.Add(new boolVariable("m_gps_settings.m_nmea_use_extended_precision", &g.m_nmea_use_extended_precision));
}
