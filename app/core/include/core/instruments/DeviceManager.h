#pragma once
// The device manager: the one owner of the program's instrument controllers
// (the GNSS receiver's and the total station's), of the hybrid and
// simulation settings, and of the state the simulated instruments share.

#include <core/instruments/DeviceManagerSettings.h>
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

    ~DeviceManager();
    DeviceManager(const DeviceManager&) = delete;
    DeviceManager& operator=(const DeviceManager&) = delete;

    // The controller in use, created on first use.
    GPSDriverController* GetGPSController();
    TSDriverController* GetTSController();
    PositionDriverController* GetController(bool gps);
    bool HasGPSController() const { return m_current_gps != nullptr; }
    bool HasTSController() const { return m_current_ts != nullptr; }
    // Both instruments on one pole: a GNSS and a total-station controller exist and each has a
    // driver to measure with.
    bool IsHybridMode() const;
    // The total station's rod height in force, metres; true when it changed.
    bool SetTSRodHeight(double height);

    // The one simulated-position source that the simulated GNSS receiver and
    // the simulated robotic total station share; empty until a simulation
    // creates it. Their constructors keep a reference to this slot.
    PositionSimulation*& GetPositionSimulationSlot() { return m_position_simulation; }

    // The behaviour given to a simulated instrument when it is created.
    const SimulationBehavior& GetDefaultSimulationBehavior() const { return m_default_behavior; }
    void SetDefaultSimulationBehavior(const SimulationBehavior& behavior) { m_default_behavior = behavior; }

    const DeviceManagerSettings& GetSettings() const { return m_settings; }
    void SetSettings(const DeviceManagerSettings& settings) { m_settings = settings; }

private:
    DeviceManager();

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
