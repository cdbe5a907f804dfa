#pragma once
// What the program remembers about a configured total station beyond the
// instrument's own settings: the laser rod-height flag, the remote-control
// link, observation order, the last target and the rod heights. The list
// builders below bind the members of this record and of the instrument's
// TSSettings to the keys of the ".cnf" file and of the settings database
// group of the instrument.

#include <core/instruments/VariableList.h>
#include <cstdint>
#include <devcore/GPSOptionTexts.h>
#include <devcore/TSSettings.h>
#include <devcore/TSTarget.h>
#include <devcore/TSTargetInfo.h>

// The program-wide switch of continuous angle updates, saved with every total
// station's settings.
extern int32_t g_continuous_angle_updates;

struct TSControllerSettings
{
    int32_t bIsLaserRodHgt = 0;
    int32_t rc2_serialport_type = 0;
    RadioType ts_device = static_cast<RadioType>(1);
    int32_t internal_ts_device = 0;
    int32_t forder = 3;
    int32_t obsorder = 2;
    int32_t angle_only_f2 = 0;
    int32_t auto_turn = 1;
    int32_t auto_read = 1;
    int32_t unsaved = 0;
    int32_t rc2_connection = 1;
    int32_t rc2_baud_index = 64;
    int32_t rc2_comport = 1;
    char rc_bluetooth_address[64] = {};
    TSTargetInfo m_last_ir_target{
        String(), static_cast<TargetType>(0), static_cast<PrismOffset>(0), 0.0, -1.0, -1, -1, -1};
    double rl_rod_hgt = 0.0;
    double ir_rod_hgt = 0.0;
    double bk_rl_rod_hgt = 0.0;
    double bk_ir_rod_hgt = 0.0;
    bool use_bs_rh_at_fs = false;

    // The defaults; forder is -1 for a robotic total station.
    static void InitializeTSControllerSettings(TSControllerSettings& settings, bool robotic);
};

// Eight keys of a target: the prefix followed by "_name", "_type", "_id",
// "_offset", "_aperture", "_channel", "_min_channel" and "_max_channel".
void AddTargetVariables(VariableList& list, TSTarget& target, const char* prefix);

void AddTSControllerVariables(VariableList& list, TSControllerSettings& settings);
void AddTSControllerCNFVariables(VariableList& list, TSControllerSettings& settings);
// The controller keys, then the rod heights, which only the database keeps.
void AddTSControllerDBVariables(VariableList& list, TSControllerSettings& settings);

void AddTSSettingsVariables(VariableList& list, TSSettings& settings);
void AddTSSettingsCNFVariables(VariableList& list, TSSettings& settings);
void AddTSSettingsDBVariables(VariableList& list, TSSettings& settings);
