#include <basekit/DebugLog.h>
#include <basekit/Errors.h>
#include <core/instruments/DeviceManager.h>
#include <core/instruments/InstrumentSelection.h>
#include <core/instruments/InstrumentSettingsStore.h>
#include <core/instruments/PositionDriverController.h>
#include <core/job/Job.h>
#include <core/job/SettingsDatabase.h>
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

namespace
{
ControllerSettings SettingsFromSelection(const PositionDriverController& controller,
                                         const InstrumentSelection& selection)
{
    ControllerInstrument instrument = selection.GetControllerInstrument(
        controller.IsGPS() ? ControllerKind::GNSS : ControllerKind::TotalStation);
    ControllerSettings settings;
    settings.instrument_type = instrument.make;
    settings.model = instrument.model;
    settings.mode =
        controller.IsGPS() ? (instrument.role > 0 ? instrument.role : ROLE_ROVER) : ROLE_TOTAL_STATION;
    // The port is chosen later, from the instrument's stored settings.
    settings.port.m_port = static_cast<PortNames>(0x40000000);
    return settings;
}
} // namespace

bool NewInstrumentDriver(PositionDriverController& controller, InstrumentSelection& selection, const Job* job)
{
    LogFunctionEntryExit scope(static_cast<DebugFilter>(8), "NewInstrumentDriver");
    if (job == nullptr)
    {
        if (g_debug->IsDebugLoggingOn(static_cast<DebugFilter>(0xFFFFF)))
            g_debug->WriteDebugComment(static_cast<DebugFilter>(8),
                                       "Job should not be NULL in NewInstrumentDriver!!");
        return false;
    }
    const ControllerSettings wanted = SettingsFromSelection(controller, selection);
    controller.Select(wanted);
    if (!controller.HasDriver())
    {
        if (g_debug->IsDebugLoggingOn(static_cast<DebugFilter>(0xFFFFF)))
            g_debug->WriteDebugComment(static_cast<DebugFilter>(8), "NewInstrumentDriver failed!!");
        return false;
    }
    const ControllerSettings& made = controller.GetControllerSettings();
    if (made.instrument_type != wanted.instrument_type || made.model != wanted.model)
        InstrumentSelection::SetRole(selection, made.instrument_type, made.mode, made.model, false);
    if (SettingsManagement::SettingsDB* db = GetSettingsDatabase())
        ReadControllerSettingsFromDB(*db, nullptr, controller);
    if (!controller.IsGPS() && controller.AcceptsCommand(CMD_SET_OPTICAL_COMMUNICATION))
        controller.ProcessCommand(CMD_SET_OPTICAL_COMMUNICATION, job->is_optical_communication == 1);
    SetSimulationLatLonElvFromJob(controller, *job);
    return true;
}

bool EnsureInstrumentDriver(PositionDriverController& controller, InstrumentSelection& selection,
                            const Job* job)
{
    if (controller.HasDriver())
    {
        const ControllerSettings wanted = SettingsFromSelection(controller, selection);
        if (controller.IsInstrument(wanted.instrument_type, wanted.model))
            return true;
        controller.ReleaseDriver();
    }
    return NewInstrumentDriver(controller, selection, job);
}

StatusReportHolder::~StatusReportHolder()
{
    delete m_report;
}

void StatusReportHolder::Reset(StatusReport* report)
{
    if (report == m_report)
        return;
    delete m_report;
    m_report = report;
}
