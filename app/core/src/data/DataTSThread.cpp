// The total station between shots: the position display reads the running
// stream through the hub, the status line names the tracking state, and a
// robotic instrument is set tracking.

#include <basekit/DebugLog.h>
#include <cmath>
#include <core/data/Data.h>
#include <core/instruments/DeviceManager.h>
#include <core/instruments/DriverCommunicator.h>
#include <core/instruments/InstrumentSelection.h>
#include <core/instruments/TSDriverController.h>
#include <core/job/Job.h>
#include <core/util/Conversions.h>
#include <devcore/drivers/SimulationConfiguration.h>

namespace
{
String Resource(unsigned id)
{
    String text;
    text.LoadStringW(id);
    return text;
}
} // namespace

unsigned GetTrackStatusText(int32_t status, String& text, bool reflectorless, bool alternateStandby)
{
    struct Row
    {
        unsigned text, line;
    };
    Row row{4008, 4008};
    switch (status)
    {
    case 0:
        row = alternateStandby ? Row{15305, 15304} : Row{2153, 5211};
        break;
    case 1:
        row = reflectorless ? Row{12415, 12416} : Row{2152, 1719};
        break;
    case 2:
        row = {2154, 1720};
        break;
    case 3:
        row = {2155, 1721};
        break;
    case 4:
        row = {2156, 1722};
        break;
    case 5:
        row = {2151, 1718};
        break;
    case 6:
        text = Resource(730);
        return 0; // the status line keeps its state
    case 7:
        row = {7085, 7085};
        break;
    case 8:
        row = {2158, 5206};
        break;
    case TRKSTAT_CONNLOST:
        text = String(L"Focus30 Conn Lost");
        return 12852;
    default:
        break;
    }
    text = Resource(row.text);
    return row.line;
}

ErrorID Data::StartTSTracking(StatusReport* report)
{
    TSDriverController* ts = DeviceManager::Instance().GetTSController();
    if (m_ts.trackingStatus == TRKSTAT_CONNLOST)
    {
        ErrorString(506);
        return ErrorString(273);
    }
    if (GuaranteeControllerCommunication(ts, report) != 0)
        return ErrorString(ts->HasDriver() ? 506 : 270);
    if (ts->AcceptsCommand(CMD_START_TRACKING))
    {
        if (ts->ProcessCommand(CMD_START_TRACKING, 0, report) != 0)
            return ErrorString(273);
    }
    return 0;
}

ErrorID Data::ReadTSForThread()
{
    g_debug->WriteDebugComment(NOT_SPECIFIED, "Data::ReadTSForThread");
    TSDriverController* ts = DeviceManager::Instance().GetTSController();
    if (!ts->HasDriver() || !ts->GetCommunicator().IsThreadRunning())
        return 41;
    const Job* job = GetJob();
    const int unit = job ? job->is_metric : 1;
    DriverCommunicator& communicator = ts->GetCommunicator();
    ErrorID result = 0;
    if (communicator.IsStreaming(MSG_TYPE_POSITION))
    {
        result = ReadTSMeasurementFromStream(ts, unit, m_ts.horizontalAngle, m_ts.zenithAngle,
                                             m_ts.slopeDistance, m_ts.trackingStatus, 1);
        if (result == 0 && m_ts.slopeDistance != 0.0)
        {
            double x = 0, y = 0, z = 0;
            ReadingToCoordinates(GetJob(), m_ts.horizontalAngle, m_ts.zenithAngle, m_ts.slopeDistance, x, y,
                                 z);
            AdjustCoordinateForPeripheralsAndSensors(x, y, z);
            SetForTSPointStorage_xyz(x, y, z);
        }
    }
    else if (communicator.IsStreaming(MSG_TYPE_ANGLES))
        result = ReadTSFromStream(ts, MSG_TYPE_ANGLES, unit, m_ts.horizontalAngle, m_ts.zenithAngle,
                                  m_ts.slopeDistance, m_ts.trackingStatus, 1);
    if (result == 0)
        ts->SetLastResult(m_ts.trackingStatus == TS_TRACKING_OUT_OF_LEVEL ? -10 : 1);
    else
        ts->SetLastResult(result == 386 ? -10 : -5);
    g_debug->WriteDebugComment(NOT_SPECIFIED, "Data::ReadTSForThread returns %d", static_cast<int>(result));
    return result;
}

void Data::SetSimulationProximity(bool on)
{
    const InstrumentSelection& selection = InstrumentSelection::Current();
    PositionDriverController* controller = DeviceManager::Instance().GetController(selection.IsGNSSMode());
    if (!controller->HasDriver() || !controller->AcceptsCommand(CMD_SIMULATION_TURN_LEFT))
        return;
    DeviceManager& manager = DeviceManager::Instance();
    if (on)
        SimulationConfiguration::SetProximityMode(controller->GetDriver(),
                                                  manager.GetDefaultSimulationBehavior(), false);
    else
        SimulationConfiguration::StopProximityMode(controller->GetDriver(),
                                                   manager.GetDefaultSimulationBehavior());
}

int Data::ActionSimulation(SimulationCommand command, const double* targetDistance)
{
    const InstrumentSelection& selection = InstrumentSelection::Current();
    PositionDriverController* controller = DeviceManager::Instance().GetController(selection.IsGNSSMode());
    if (!controller->HasDriver() || !controller->AcceptsCommand(CMD_SIMULATION_TURN_LEFT))
    {
        g_debug->WriteDebugComment(static_cast<DebugFilter>(8),
                                   "Data::ActionSimulation called with non-simulation driver");
        return 0;
    }
    const Job* job = GetJob();
    if (targetDistance && job)
        SimulationConfiguration::Command(controller->GetDriver(), command,
                                         std::fabs(FeetToMeters(*targetDistance, job->is_metric)),
                                         FeetToMeters(job->stake_diff_proximity, job->is_metric));
    else
        SimulationConfiguration::Command(controller->GetDriver(), command, 1.0, 3.0);
    return 1;
}
