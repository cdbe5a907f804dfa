#include <basekit/DebugLog.h>
#include <core/instruments/DeviceManager.h>
#include <core/instruments/InstrumentSelection.h>
#include <core/instruments/PositionDriverController.h>
#include <core/job/Job.h>
#include <devcore/drivers/PositionSimulation.h>
#include <shell/ControllerConnection.h>

PositionDriverController* GetPrimaryController()
{
    return DeviceManager::Instance().GetController(InstrumentSelection::Current().IsGNSSMode());
}

PositionDriverController* GetSecondaryController()
{
    return DeviceManager::Instance().GetController(!InstrumentSelection::Current().IsGNSSMode());
}

void SetSimulationLatLonElvFromJob(PositionDriverController& controller, const Job& job)
{
    if (!controller.AcceptsCommand(CMD_GET_SIMULATION_SETTINGS))
        return;
    double latitude = 0.0;
    double longitude = 0.0;
    double elevation = 0.0;
    PositionSimulationSource source{};
    wchar_t file[2048 / sizeof(wchar_t)] = L"";
    if (controller.ProcessCommand(CMD_GET_SIMULATION_SETTINGS, &latitude, &longitude, &elevation, &source,
                                  file, static_cast<unsigned>(sizeof file / sizeof file[0])) != 0)
        return;
    constexpr double kRadians = 3.14159265358979323846 / 180.0;
    const double jobLatitude = job.sim_lat * kRadians;
    const double jobLongitude = job.sim_lon * kRadians;
    if (jobLatitude == latitude && jobLongitude == longitude)
    {
        if (g_debug->IsDebugLoggingOn(static_cast<DebugFilter>(0xFFFFF)))
            g_debug->WriteDebugComment(static_cast<DebugFilter>(8), "SetSimulationLatLonElvFromJob is same");
        return;
    }
    controller.ProcessCommand(CMD_SET_SIMULATION_SETTINGS, jobLatitude, jobLongitude, job.sim_elv, source,
                              static_cast<wchar_t*>(file));
}
