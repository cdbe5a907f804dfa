#pragma once
// The device manager's own options, global rather than per instrument: hybrid
// measuring (a GNSS receiver and a robotic total station on one pole) and the
// instrument simulation. They live in the settings database as the group
// "DeviceManager" of the GLOBAL type, one text value per key.

#include <basekit/SettingsDB.h>
#include <cstdint>
#include <devcore/TSOptionTexts.h>

enum HybridMode : int32_t
{
    HYBRID_NONE = -1,
    HYBRID_AUTOMATIC = 0,
    HYBRID_CUSTOM = 1,
    HYBRID_MANUAL = 2,
};

enum CrossCheckMode : int32_t
{
    CROSS_CHECK_AUTOMATIC = 0,
    CROSS_CHECK_REQUIRED = 1,
    CROSS_CHECK_SILENT = 2,
};

struct DeviceManagerSettings
{
    HybridMode m_hybrid_mode = HYBRID_MANUAL;
    CrossCheckMode m_cross_check_mode = CROSS_CHECK_AUTOMATIC;
    // GNSS antenna height above ground minus the total-station rod height on
    // one pole, metres; 0 until both instruments have set a rod height.
    double m_ts_to_gps_rod_offset = 0.0;
    bool m_follow_me = true;
    bool m_smart_lock = true;
    bool m_gnss_tracking_enabled = false;
    double m_hybrid_elv_tol = 0.075;
    double m_hybrid_sdist_tol = 0.04;
    bool m_show_hybrid_wizard = true;
    LowMedHigh m_simulation_rotation = LMH_MEDIUM;
    LowMedHigh m_simulation_acceleration = LMH_MEDIUM;
    bool m_simulation_use_jitter = true;
};

// Reads every key of the group into the record; a key that is missing keeps
// its field. 0.
int ReadDeviceManagerSettings(SettingsManagement::SettingsDB& db, DeviceManagerSettings& settings);
// Writes the whole group in one transaction; the database's result (0 when
// stored).
int WriteDeviceManagerSettings(SettingsManagement::SettingsDB& db, const DeviceManagerSettings& settings);
