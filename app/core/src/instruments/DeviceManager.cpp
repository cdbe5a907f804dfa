#include <basekit/DebugLog.h>
#include <core/instruments/DeviceManager.h>
#include <core/instruments/GPSDriverController.h>
#include <core/instruments/TSDriverController.h>
#include <devcore/drivers/SimulationConfiguration.h>
#include <mutex>

namespace
{
std::mutex g_instance_lock;
DeviceManager* g_instance = nullptr;
} // namespace

DeviceManager::DeviceManager() : m_default_behavior(SimulationConfiguration::s_default_behavior) {}

DeviceManager::~DeviceManager()
{
    // Controllers first: their drivers keep a reference to the simulation slot.
    m_current_gps = nullptr;
    m_current_ts = nullptr;
    m_gps_controllers.clear();
    m_ts_controllers.clear();
    delete m_position_simulation;
    m_position_simulation = nullptr;
}

DeviceManager* DeviceManager::GetInstance()
{
    std::lock_guard<std::mutex> lock(g_instance_lock);
    if (!g_instance)
        g_instance = new DeviceManager();
    return g_instance;
}

void DeviceManager::Release()
{
    DeviceManager* manager = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_instance_lock);
        manager = g_instance;
        g_instance = nullptr;
    }
    delete manager;
}

GPSDriverController* DeviceManager::GetGPSController()
{
    if (!m_current_gps)
    {
        if (g_debug->IsDebugLoggingOn(DRIVER))
            g_debug->WriteDebugComment(DRIVER,
                                       "DeviceManager::GetGPSController() calling new GPSDriverController()");
        m_gps_controllers.push_back(std::make_unique<GPSDriverController>());
        m_current_gps = m_gps_controllers.back().get();
    }
    return m_current_gps;
}

TSDriverController* DeviceManager::GetTSController()
{
    if (!m_current_ts)
    {
        if (g_debug->IsDebugLoggingOn(DRIVER))
            g_debug->WriteDebugComment(DRIVER,
                                       "DeviceManager::GetTSController() calling new TSDriverController()");
        m_ts_controllers.push_back(std::make_unique<TSDriverController>());
        m_current_ts = m_ts_controllers.back().get();
    }
    return m_current_ts;
}

bool DeviceManager::IsHybridMode() const
{
    return m_current_gps && m_current_ts && m_current_gps->GetDriver() && m_current_ts->GetDriver();
}

bool DeviceManager::SetTSRodHeight(double height)
{
    TSDriverController* ts = GetTSController();
    const double before = ts->GetTSRodHeight();
    ts->SetTSRodHeight(height);
    return ts->GetTSRodHeight() != before;
}

PositionDriverController* DeviceManager::GetController(bool gps)
{
    return gps ? static_cast<PositionDriverController*>(GetGPSController())
               : static_cast<PositionDriverController*>(GetTSController());
}

GPSDriverController* GetGPSDriverController()
{
    return DeviceManager::GetInstance()->GetGPSController();
}
TSDriverController* GetTSDriverController()
{
    return DeviceManager::GetInstance()->GetTSController();
}
PositionDriverController* GetDriverController(bool gps)
{
    return DeviceManager::GetInstance()->GetController(gps);
}
IPositionDriver* GetGPSDriver()
{
    return GetGPSDriverController()->GetDriver();
}
IPositionDriver* GetTSDriver()
{
    return GetTSDriverController()->GetDriver();
}
IPositionDriver* GetDriver(bool gps)
{
    return GetDriverController(gps)->GetDriver();
}
