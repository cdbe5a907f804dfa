// Behaviour profiles, proximity mode and movement keys of the simulated
// instruments.

#include <devcore/drivers/SimulationConfiguration.h>

SimulationBehavior SimulationConfiguration::s_default_behavior(0.005, 50.0, 4.0, 0.15, 0.02, 0.013, 0.02);
SimulationBehavior SimulationConfiguration::s_stationary_behavior(0, 0, 0, 0, 0, 0.01, 0.02);
SimulationBehavior SimulationConfiguration::s_proximity_behavior(0, 0.05, 1.01, 0.01, 0, 0, 0);
SimulationBehavior SimulationConfiguration::s_saved_behavior(0.001, 10.0, 1.5, 0.2, 0.02, 0.02, 0.04);
bool SimulationConfiguration::m_proximity = false;
bool SimulationConfiguration::m_cardinal_directions = false;

SimulationConfiguration::SimulationConfiguration() = default;

SimulationConfiguration::~SimulationConfiguration()
{
    if (m_driver != nullptr)
        m_driver->ProcessCommand(CMD_SET_SIMULATION_BEHAVIOR, &s_saved_behavior);
}

SimulationConfiguration& SimulationConfiguration::operator=(const SimulationConfiguration& other)
{
    m_driver = other.m_driver;
    return *this;
}

ErrorID SimulationConfiguration::SetTemporaryBehavior(IPositionDriver* driver,
                                                      const SimulationBehavior& behavior)
{
    if (driver == nullptr || !driver->AcceptsCommand(CMD_SET_SIMULATION_BEHAVIOR))
        return 29;
    m_driver = driver;
    return driver->ProcessCommand(CMD_SET_SIMULATION_BEHAVIOR, &behavior);
}

ErrorID SimulationConfiguration::SetBehavior(IPositionDriver* driver, const SimulationBehavior& behavior)
{
    s_saved_behavior = behavior;
    if (driver == nullptr || !driver->AcceptsCommand(CMD_SET_SIMULATION_BEHAVIOR))
        return 29;
    return driver->ProcessCommand(CMD_SET_SIMULATION_BEHAVIOR, &behavior);
}

ErrorID SimulationConfiguration::SetProximityMode(IPositionDriver* driver, const SimulationBehavior& behavior,
                                                  bool cardinal)
{
    if (m_proximity)
        return 0;
    m_proximity = true;
    m_cardinal_directions = cardinal;
    return SetBehavior(driver, behavior);
}

bool SimulationConfiguration::GetProximityMode()
{
    return m_proximity;
}

ErrorID SimulationConfiguration::StopProximityMode(IPositionDriver* driver,
                                                   const SimulationBehavior& behavior)
{
    if (!m_proximity)
        return 0;
    m_proximity = false;
    return SetBehavior(driver, behavior);
}

double SimulationConfiguration::SetSpeedForSimulationOptimal(double distance, double threshold)
{
    return distance > threshold ? distance * 0.25 : distance * (1.0 / 3.0);
}

void SimulationConfiguration::Command(IPositionDriver* driver, SimulationCommand command, double distance,
                                      double threshold)
{
    if (driver == nullptr)
        return;
    if (!m_proximity)
    {
        switch (command)
        {
        case SIMULATION_COMMAND_LEFT:
            driver->ProcessCommand(CMD_SIMULATION_TURN_LEFT, 0.0);
            break;
        case SIMULATION_COMMAND_RIGHT:
            driver->ProcessCommand(CMD_SIMULATION_TURN_RIGHT, 0.0);
            break;
        case SIMULATION_COMMAND_FORWARD:
            driver->ProcessCommand(CMD_MOVE_FASTER);
            break;
        case SIMULATION_COMMAND_BACK:
            driver->ProcessCommand(CMD_MOVE_SLOWER);
            break;
        }
        return;
    }
    const double step = SetSpeedForSimulationOptimal(distance, threshold);
    switch (command)
    {
    case SIMULATION_COMMAND_LEFT:
        if (m_cardinal_directions)
            driver->ProcessCommand(CMD_CHANGE_POSITION_EAST, -step);
        else
            driver->ProcessCommand(CMD_STEP_LEFT, step);
        break;
    case SIMULATION_COMMAND_RIGHT:
        if (m_cardinal_directions)
            driver->ProcessCommand(CMD_CHANGE_POSITION_EAST, step);
        else
            driver->ProcessCommand(CMD_STEP_RIGHT, step);
        break;
    case SIMULATION_COMMAND_FORWARD:
        if (m_cardinal_directions)
            driver->ProcessCommand(CMD_CHANGE_POSITION_NORTH, step);
        else
            driver->ProcessCommand(CMD_STEP_FORWARD, step);
        break;
    case SIMULATION_COMMAND_BACK:
        if (m_cardinal_directions)
            driver->ProcessCommand(CMD_CHANGE_POSITION_NORTH, -step);
        else
            driver->ProcessCommand(CMD_STEP_BACK, step);
        break;
    }
}
