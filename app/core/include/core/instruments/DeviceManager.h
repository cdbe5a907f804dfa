#pragma once
// The device manager: the one owner of the program's instrument drivers and
// of what their simulations share.

#include <devcore/drivers/PositionSimulation.h>

class DeviceManager
{
public:
    static DeviceManager& Instance();

    // The one simulated-position source that the simulated GNSS receiver and
    // the simulated robotic total station share; empty until a simulation
    // creates it. Their constructors keep a reference to this slot.
    PositionSimulation*& GetPositionSimulationSlot() { return m_position_simulation; }

    // The behaviour given to a simulated instrument when it is created.
    const SimulationBehavior& GetDefaultSimulationBehavior() const { return m_default_behavior; }
    void SetDefaultSimulationBehavior(const SimulationBehavior& behavior) { m_default_behavior = behavior; }

private:
    DeviceManager();
    PositionSimulation* m_position_simulation = nullptr;
    SimulationBehavior m_default_behavior;
};
