#pragma once
// The front through which the main program steers a simulated instrument:
// the behaviour profiles (default, stationary, proximity), the proximity mode
// used while staking out (small steps toward the target instead of walking),
// and the four movement keys.
//
// The statics are used from the user-interface thread only. An object of this
// class used as a scope gives its driver a temporary behaviour and restores
// the last permanent one when it ends.

#include <basekit/Errors.h>
#include <devcore/drivers/IPositionDriver.h>
#include <devcore/drivers/PositionSimulation.h>

// The movement keys.
enum SimulationCommand : int32_t
{
    SIMULATION_COMMAND_LEFT = 0,
    SIMULATION_COMMAND_RIGHT = 1,
    SIMULATION_COMMAND_FORWARD = 2,
    SIMULATION_COMMAND_BACK = 3,
};

class SimulationConfiguration
{
public:
    SimulationConfiguration();
    SimulationConfiguration(const SimulationConfiguration& other) = default;
    // Gives the driver that got a temporary behaviour the last permanent one
    // back.
    ~SimulationConfiguration();
    SimulationConfiguration& operator=(const SimulationConfiguration& other);

    // Gives the driver a behaviour until this object ends; 29 (not recorded)
    // when the driver is null or does not take behaviours.
    ErrorID SetTemporaryBehavior(IPositionDriver* driver, const SimulationBehavior& behavior);

    // Keeps the behaviour as the permanent one and gives it to the driver; 29
    // (not recorded) when the driver is null or does not take behaviours.
    static ErrorID SetBehavior(IPositionDriver* driver, const SimulationBehavior& behavior);
    // Turns the proximity mode on once (later calls do nothing until it is
    // stopped) and gives the driver the behaviour.
    static ErrorID SetProximityMode(IPositionDriver* driver, const SimulationBehavior& behavior,
                                    bool cardinal);
    static bool GetProximityMode();
    static ErrorID StopProximityMode(IPositionDriver* driver, const SimulationBehavior& behavior);
    // One movement key: turns and speed outside the proximity mode, a step
    // toward the target (a quarter of the distance beyond the threshold, a
    // third within it) inside. The driver's results are not looked at.
    static void Command(IPositionDriver* driver, SimulationCommand command, double distance,
                        double threshold);

    static SimulationBehavior s_default_behavior;
    static SimulationBehavior s_stationary_behavior;
    static SimulationBehavior s_proximity_behavior;

private:
    static double SetSpeedForSimulationOptimal(double distance, double threshold);

    static SimulationBehavior s_saved_behavior;
    static bool m_proximity;
    static bool m_cardinal_directions;

    IPositionDriver* m_driver = nullptr;
};
