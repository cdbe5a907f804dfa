#pragma once
// What the program remembers about a configured GNSS receiver beyond the
// receiver's own settings: correction links, storing tolerances, base
// identifiers, raw logging and the antenna. The list builders below bind the
// members of this record and of the receiver's GPSSettings to the keys of the
// two stores: the instrument configuration file (".cnf") and the settings
// database group of the instrument.

#include <basekit/String.h>
#include <core/instruments/VariableList.h>
#include <cstdint>
#include <devcore/DatumShift7Parameter.h>
#include <devcore/GPSAntennaHeight.h>
#include <devcore/GPSOptionTexts.h>
#include <devcore/GPSSettings.h>

struct GPSControllerSettings
{
    DatumShift14Parameter m_ds14;
    uint32_t rport_duplicate_rtk;
    uint32_t rport_rtk_bridge;
    uint32_t rport_BackupRTK;
    int32_t internal_rtk_device;
    int32_t internal_rtk_device_duplicate;
    int32_t internal_rtk_device_bridge;
    int32_t internal_rtk_device_BackupRTK;
    int32_t m_radio_baud_value_BackupRTK;
    int32_t radio_parity_BackupRTK;
    int32_t radio_stopbits_BackupRTK;
    int32_t use_any_base_BackupRTK;
    int32_t m_use_base_ant_from_rover;
    bool m_use_rtcm3_1021_1027;
    double tol_cep;
    double tol_sep;
    double tol_pdop;
    double tol_fom;
    double tol_tilt;
    bool m_check_for_unit_motion;
    int32_t m_use_dc_compass;
    double tol_incline; // radians
    bool m_wait_for_level_when_storing;
    double tol_daysSinceLastCalibration;
    double tol_temperatureShiftSinceLastCalibration;
    GPSAntennaHeight m_antenna;
    RadioType rtk_device;
    RadioType rtk_device_duplicate;
    RadioType rtk_device_bridge;
    RadioType rtk_device_BackupRTK;
    int32_t m_rtk_type_BackupRTK;
    char m_rtk_NTRIP_caster[32];
    char m_rtk_network_baseid[32];
    char base_id[32];
    String m_base_name;
    char m_rtk_network_baseid_BackupRTK[32];
    char base_id_BackupRTK[32];
    String m_command_file_name;
    String m_bluetooth_rtk_settings;
    int32_t m_tcp_server_port;
    int32_t m_gpsrawonly_mode;
    String m_log_path;
    double m_gps_log_interval;
    bool m_log_file_autostart;
    char m_observer_id[64];
    char m_gps_log_last_sitename[32];
    char m_gps_log_last_sitedesc[32];
    int32_t m_gps_tag_log_file_duration_s;
    int32_t m_gps_stationary_site_duration_m;
    bool m_gps_stationary_end_site_manually;

    GPSControllerSettings() { InitializeGPSControllerSettings(*this); }
    static void InitializeGPSControllerSettings(GPSControllerSettings& settings);
};

// The keys both stores share.
void AddGPSControllerVariables(VariableList& list, GPSControllerSettings& settings);
// The shared keys, then the antenna field by field (".cnf" file).
void AddGPSControllerCNFVariables(VariableList& list, GPSControllerSettings& settings);
// The shared keys, then the antenna as one value (settings database).
void AddGPSControllerDBVariables(VariableList& list, GPSControllerSettings& settings);

void AddGPSSettingsVariables(VariableList& list, GPSSettings& settings);
void AddGPSSettingsCNFVariables(VariableList& list, GPSSettings& settings);
void AddGPSSettingsDBVariables(VariableList& list, GPSSettings& settings);
