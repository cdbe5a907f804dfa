#pragma once
// The device manager: the one owner of the program's instrument controllers
// (the GNSS receiver's and the total station's), of the hybrid and
// simulation settings, and of the state the simulated instruments share.

#include <core/instruments/DeviceManagerSettings.h>
#include <core/instruments/HybridMeasuring.h>
#include <devcore/GPSReading.h>
#include <devcore/drivers/IPositionDriver.h>
#include <devcore/drivers/PositionSimulation.h>
#include <memory>
#include <vector>

class GPSDriverController;
class PositionDriverController;
class TSDriverController;

class DeviceManager
{
public:
    // The manager of the run, created on first use.
    static DeviceManager* GetInstance();
    static DeviceManager& Instance() { return *GetInstance(); }
    // Destroys the manager (the main view does it when it ends); the next
    // GetInstance makes a new one.
    static void Release();
    // Whether a manager exists now (never creates one).
    static bool Exists();

    ~DeviceManager();
    DeviceManager(const DeviceManager&) = delete;
    DeviceManager& operator=(const DeviceManager&) = delete;

    // The controller in use, created on first use.
    GPSDriverController* GetGPSController();
    TSDriverController* GetTSController();
    PositionDriverController* GetController(bool gps);
    bool HasGPSController() const { return m_current_gps != nullptr; }
    bool HasTSController() const { return m_current_ts != nullptr; }

    // The one simulated-position source that the simulated GNSS receiver and
    // the simulated robotic total station share; empty until a simulation
    // creates it. Their constructors keep a reference to this slot.
    PositionSimulation*& GetPositionSimulationSlot() { return m_position_simulation; }

    // The behaviour given to a simulated instrument when it is created.
    const SimulationBehavior& GetDefaultSimulationBehavior() const { return m_default_behavior; }
    void SetDefaultSimulationBehavior(const SimulationBehavior& behavior) { m_default_behavior = behavior; }

    const DeviceManagerSettings& GetSettings() const { return m_settings; }
    void SetSettings(const DeviceManagerSettings& settings) { m_settings = settings; }

    // ---- status and the active instrument ----
    // 0 when the controller was not created (none is created here), else its
    // status.
    int GetGPSStatus() const;
    int GetTSStatus() const;
    // The controller asked for when it has a fresh reading, else the other
    // one when it has one or is the GNSS receiver.
    PositionDriverController* PreferLiveController(bool gps, bool& live);
    PositionDriverController* GetActiveController(bool gps, bool keep_preferred);
    bool IsActiveGPS() const { return m_active_is_gps; }
    bool IsActivePreferred() const { return m_active_is_preferred; }
    bool IsActiveLive() const { return m_active_is_live; }

    // ---- hybrid measuring ----
    bool IsControllerUsable(PositionDriverController* controller) const;
    bool IsHybridMode() const;
    bool IsAutomaticHybrid() const { return IsHybridMode() && m_settings.m_hybrid_mode == HYBRID_AUTOMATIC; }
    void SetHybridMode(int mode);
    int GetHybridOption() const { return m_hybrid_option; }
    void SetHybridPaused(bool paused);
    bool IsHybridPaused() const { return m_hybrid_paused; }
    void SetHybridAllowReflectorless(bool allow)
    {
        m_hybrid_allow_reflectorless = allow;
        m_accept_linkless_controllers = allow;
    }
    void SetEnableMonitoring(bool enable) { m_enable_monitoring = enable; }
    bool IsMonitoringEnabled() const { return m_enable_monitoring; }
    double GetHybridSearchAngle() const { return m_hybrid_search_angle; }
    uint32_t GetTrackingLossGraceTime() const { return m_tracking_loss_grace_ms; }
    void SetTrackingLossGraceTime(uint32_t ms) { m_tracking_loss_grace_ms = ms; }
    bool IsRobotCapable();
    bool IsTSRobotic();
    // The remembered total-station mode (a command id 5049 to 5054).
    int GetTSMode();
    void SetTSMode(int mode) { m_ts_mode = mode; }

    // ---- simulation ----
    void GetSimulationSettings(int& rotation, int& acceleration, bool& jitter) const;
    void SetSimulationSettings(int rotation, int acceleration, bool jitter);
    void GetDefaultBehavior(SimulationBehavior& behavior) const;
    void GetStationaryBehavior(SimulationBehavior& behavior) const;
    void GetProximityBehavior(SimulationBehavior& behavior) const;
    void SetAllowSimulationJitter(bool allow) { m_allow_simulation_jitter = allow; }
    static void AdjustBehavior(SimulationBehavior& behavior, const DeviceManagerSettings& settings,
                               bool allow_jitter);

    // ---- rod heights tied between the instruments ----
    // Each returns whether its height changed; the other instrument's height
    // follows by the measured offset.
    bool SetTSRodHeight(double height);
    void SetTSRodHeight_IgnoreCurrentFSBSMode(double height, bool backsight);
    bool SetGPSRodHeight(double height, bool slant);
    bool ReapplyGPSRodHeight(double height);

    // ---- readings ----
    ErrorID GetRecentGPSReading(GPSReading& reading);
    // A total-station measurement and a GNSS reading taken together for
    // hybrid work; both messages are the caller's.
    ErrorID GetGPSAndTSReading(bool fresh_ts, SensorMessage*& gps, SensorMessage*& ts, StatusReport* report);

private:
    DeviceManager();
    // Ties the GNSS antenna height to the total-station rod height.
    void FollowWithGPSHeight(double ts_height, const char* offset_text);

    HybridFollowMe m_follow_me;
    HybridSmartLock m_smart_lock;
    CrossCheckAlignment m_cross_check;
    bool m_hybrid_allow_reflectorless = false;
    bool m_accept_linkless_controllers = false;
    double m_hybrid_search_angle = 0.25;
    bool m_enable_monitoring = false;
    int m_ts_mode = 5052;
    bool m_hybrid_paused = false;
    int m_hybrid_option = 0;
    uint32_t m_tracking_loss_grace_ms = 0;
    bool m_active_is_preferred = true;
    bool m_active_is_gps = true;
    bool m_active_is_live = false;
    bool m_allow_simulation_jitter = true;
    std::vector<std::unique_ptr<GPSDriverController>> m_gps_controllers;
    std::vector<std::unique_ptr<TSDriverController>> m_ts_controllers;
    GPSDriverController* m_current_gps = nullptr;
    TSDriverController* m_current_ts = nullptr;
    DeviceManagerSettings m_settings;
    PositionSimulation* m_position_simulation = nullptr;
    SimulationBehavior m_default_behavior;
};

// Accessors through the manager; each creates the controller on first use.
GPSDriverController* GetGPSDriverController();
TSDriverController* GetTSDriverController();
PositionDriverController* GetDriverController(bool gps);
// The controller's driver, null when none is created.
IPositionDriver* GetGPSDriver();
IPositionDriver* GetTSDriver();
IPositionDriver* GetDriver(bool gps);
// The controller the last active-instrument choice named.
PositionDriverController* GetActiveDriverController();
