#include <basekit/DebugLog.h>
#include <core/instruments/DeviceManager.h>
#include <core/instruments/DriverFactory.h>
#include <core/instruments/InstrumentModelTable.h>
#include <core/instruments/InstrumentSelection.h>
#include <core/instruments/SimulatedEntry.h>
#include <cstring>
#include <devcore/drivers/SimpleGPSSimulation.h>
#include <devcore/drivers/SimpleRTSSimulation.h>
#include <devcore/drivers/SimpleTSSimulationDriver.h>
#include <devcore/drivers/SimulationConfiguration.h>
#include <devcore/protocols/AshtechProtocol.h>
#include <devcore/protocols/NMEAProtocol.h>
#include <devcore/protocols/Protocol.h>
#include <devcore/protocols/SimpleProtocol.h>
#include <gps/GPSDriverRegistry.h>
#include <map>
#include <mutex>
#include <new>
#include <platform/Folders.h>
#include <platform/Registry.h>
#include <string>

namespace
{
struct DriverRegistry
{
    std::mutex lock;
    std::map<std::string, ProtocolCreator> protocols;
    std::map<std::string, DriverCreator> drivers;
};

IProtocol* CreatePlainProtocol(const String& argument)
{
    return new (std::nothrow) Protocol(argument);
}
IProtocol* CreateNMEAProtocol(const String&)
{
    return new (std::nothrow) NMEAProtocol();
}
IProtocol* CreateAshtechProtocol(const String& argument)
{
    int retries = FromString<int>(argument.c_str());
    return new (std::nothrow) AshtechProtocol(retries > 0 ? static_cast<unsigned>(retries) : 1u);
}
// No prefix, no suffix and no acknowledgement text.
IProtocol* CreateSimpleProtocol(const String&)
{
    return new (std::nothrow) SimpleProtocol();
}

IPositionDriver* CreateGPSSimulation(const DoDynObjectInfo& info, IProtocol* protocol)
{
    DeviceManager& manager = DeviceManager::Instance();
    IPositionDriver* driver =
        new (std::nothrow) SimpleGPSSimulation(info, protocol, manager.GetPositionSimulationSlot());
    if (driver)
        SimulationConfiguration::SetBehavior(driver, manager.GetDefaultSimulationBehavior());
    return driver;
}

IPositionDriver* CreateRTSSimulation(const DoDynObjectInfo& info, IProtocol* protocol)
{
    DeviceManager& manager = DeviceManager::Instance();
    IPositionDriver* driver =
        new (std::nothrow) SimpleRTSSimulation(info, protocol, manager.GetPositionSimulationSlot());
    if (driver)
        SimulationConfiguration::SetBehavior(driver, manager.GetDefaultSimulationBehavior());
    return driver;
}

IPositionDriver* CreateTSSimulation(const DoDynObjectInfo& info, IProtocol* protocol)
{
    return new (std::nothrow)
        SimpleTSSimulationDriver(info, protocol, &AskSimulatedMeasurement, &AskSimulatedAngles);
}

DriverRegistry& GetRegistry()
{
    // The simulations live in Devcore, which the core always links; the other
    // driver libraries add their classes when they are linked in.
    static DriverRegistry* registry = []
    {
        auto* r = new DriverRegistry;
        r->protocols["Protocol"] = &CreatePlainProtocol;
        r->protocols["SimpleProtocol"] = &CreateSimpleProtocol;
        r->protocols["NMEAProtocol"] = &CreateNMEAProtocol;
        r->protocols["AshtechProtocol"] = &CreateAshtechProtocol;
        r->drivers["SimpleGPSSimulation"] = &CreateGPSSimulation;
        r->drivers["SimpleRTSSimulation"] = &CreateRTSSimulation;
        r->drivers["SimpleTSSimulationDriver"] = &CreateTSSimulation;
        return r;
    }();
    return *registry;
}

ProtocolCreator FindProtocolCreator(const char* name)
{
    DriverRegistry& registry = GetRegistry();
    std::lock_guard<std::mutex> lock(registry.lock);
    auto it = registry.protocols.find(name);
    return it == registry.protocols.end() ? nullptr : it->second;
}

// The receiver models of the GPS library, found by their class name (without
// the namespace the model table writes in front of some).
const GPSDriverRegistration* FindLibraryDriver(const std::string& driverClass)
{
    std::size_t colons = driverClass.rfind("::");
    std::string model = colons == std::string::npos ? driverClass : driverClass.substr(colons + 2);
    for (const GPSDriverRegistration& entry : RegisteredGPSDrivers())
        if (entry.model == model && entry.create)
            return &entry;
    return nullptr;
}

DriverCreator FindDriverCreator(const char* name)
{
    DriverRegistry& registry = GetRegistry();
    std::lock_guard<std::mutex> lock(registry.lock);
    auto it = registry.drivers.find(name);
    return it == registry.drivers.end() ? nullptr : it->second;
}

void LogNoDriver(int32_t make, uint32_t model, const char* driverClass)
{
    if (g_debug->IsDebugLoggingOn(DRIVER))
        g_debug->WriteDebugComment(DRIVER,
                                   "CreatePositionDriver: no driver %s in this build for make %d model %u",
                                   driverClass, static_cast<int>(make), model);
}
} // namespace

bool RegisterProtocolClass(const char* name, ProtocolCreator creator)
{
    if (!name || !*name || !creator)
        return false;
    DriverRegistry& registry = GetRegistry();
    std::lock_guard<std::mutex> lock(registry.lock);
    registry.protocols[name] = creator;
    return true;
}

bool RegisterDriverClass(const char* name, DriverCreator creator)
{
    if (!name || !*name || !creator)
        return false;
    DriverRegistry& registry = GetRegistry();
    std::lock_guard<std::mutex> lock(registry.lock);
    registry.drivers[name] = creator;
    return true;
}

bool IsDriverClassRegistered(const char* name)
{
    return name && (FindDriverCreator(name) != nullptr || FindLibraryDriver(name) != nullptr);
}

String GetJuniperBuiltInGPS()
{
    String result;
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, L"Drivers\\BuiltIn\\GPS", 0, KEY_READ, &key) != ERROR_SUCCESS)
        return result;
    wchar_t buffer[128] = {};
    DWORD type = 0;
    // One place is kept for the terminator whatever the stored value holds.
    DWORD size = sizeof(buffer) - sizeof(wchar_t);
    if (RegQueryValueEx(key, L"GNSSname", nullptr, &type, reinterpret_cast<LPBYTE>(buffer), &size) ==
            ERROR_SUCCESS &&
        type == REG_SZ)
    {
        buffer[std::size(buffer) - 1] = 0;
        result = buffer;
        if (g_debug->IsDebugLoggingOn(NOT_SPECIFIED))
            g_debug->WriteDebugComment(NOT_SPECIFIED, "GetJuniperBuiltInGPS got %s", result.c_char_str());
    }
    RegCloseKey(key);
    return result;
}

bool IsBuiltInGNSSUBlox()
{
    String name = GetJuniperBuiltInGPS();
    std::string narrow = name.c_char_str();
    return narrow.find("NEO") != std::string::npos || narrow.find("ERROR") != std::string::npos;
}

IPositionDriver* CreatePositionDriver(int32_t make, uint32_t model)
{
    const InstrumentModelRow* row = FindInstrumentModel(make, model);
    if (!row || !*row->driver)
        return nullptr;

    std::string driverClass = row->driver;
    std::string protocolClass = row->protocol;
    // Receivers built into hand-helds: the module decides between two
    // families, u-blox ones without a protocol object.
    std::size_t bar = driverClass.find('|');
    if (bar != std::string::npos)
    {
        if (IsBuiltInGNSSUBlox())
        {
            driverClass = driverClass.substr(bar + 1);
            protocolClass.clear();
        }
        else
            driverClass = driverClass.substr(0, bar);
    }

    DriverCreator driverCreator = FindDriverCreator(driverClass.c_str());
    const GPSDriverRegistration* library = driverCreator ? nullptr : FindLibraryDriver(driverClass);
    if (!driverCreator && !library)
    {
        LogNoDriver(make, model, driverClass.c_str());
        return nullptr;
    }
    // Dispatch drivers of the GPS library make their own protocol.
    if (library && !library->takes_protocol)
        protocolClass.clear();
    IProtocol* protocol = nullptr;
    if (!protocolClass.empty())
    {
        ProtocolCreator protocolCreator = FindProtocolCreator(protocolClass.c_str());
        if (!protocolCreator)
        {
            LogNoDriver(make, model, protocolClass.c_str());
            return nullptr;
        }
        protocol = protocolCreator(String(row->argument));
        if (!protocol)
            return nullptr;
    }

    DoDynObjectInfo info;
    info.folder = String(Folders::DataRoot().c_str()) + L"/";
    info.name = String::FromResource(row->name_id);

    IPositionDriver* driver = driverCreator ? driverCreator(info, protocol) : library->create(info, protocol);
    if (!driver && protocol)
        protocol->Release();
    return driver;
}
