#include <core/instruments/DeviceManager.h>
#include <devcore/drivers/SimulationConfiguration.h>

DeviceManager::DeviceManager() : m_default_behavior(SimulationConfiguration::s_default_behavior) {}

DeviceManager& DeviceManager::Instance()
{
    static DeviceManager manager;
    return manager;
}
