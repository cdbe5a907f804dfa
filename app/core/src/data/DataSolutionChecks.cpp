// Whether a GNSS solution is good enough to store, the alerts of a fixed
// solution gained or lost, and the receiver antenna kept in step with the
// program's.

#include <basekit/DebugLog.h>
#include <core/data/Data.h>
#include <core/instruments/DeviceManager.h>
#include <core/instruments/DriverCommunicator.h>
#include <core/instruments/GPSDriverController.h>
#include <core/instruments/InstrumentSelection.h>
#include <core/job/Job.h>
#include <core/shell/ShellServices.h>
#include <core/util/Conversions.h>
#include <devcore/GPSOptions.h>
#include <devcore/drivers/QueuedCommand.h>

namespace
{
// Correction types the checks tell apart.
constexpr int32_t kUnverifiedDGPS = 21;
constexpr int32_t kUnverifiedDGPSWithINS = 22;
constexpr int32_t kRTX = 34;
constexpr int32_t kSureFix = 35;
constexpr int32_t kFixed = 4;
// The network kind for which the receiver offers no SureFix.
constexpr int32_t kNetworkWithoutSureFix = 0x4000;
// How long a receiver may take to accept an antenna.
constexpr unsigned long kAntennaTimeoutMs = 10000;

// Consecutive failures to send the antenna.
int s_antenna_failures = 0;

bool RoverOptions(GPSOptions& options)
{
    GPSDriverController* gps = DeviceManager::Instance().GetGPSController();
    if (!gps->HasDriver() || !gps->AcceptsCommand(CMD_GET_GPS_ROVER_OPTIONS))
        return false;
    return gps->ProcessCommand(CMD_GET_GPS_ROVER_OPTIONS, &options, false,
                               static_cast<StatusReport*>(nullptr)) == 0;
}

bool ReceiverVerifiesFix()
{
    GPSOptions options;
    return InstrumentSelection::Current().IsGNSSMode() && RoverOptions(options) &&
           options.m_supports_fix_verification;
}

bool ReceiverOffersSureFix()
{
    if (!InstrumentSelection::Current().IsGNSSMode())
        return false;
    GPSDriverController* gps = DeviceManager::Instance().GetGPSController();
    if (!gps->HasDriver())
        return false;
    const GPSSettings& settings = gps->GetGPSSettings();
    GPSOptions options;
    return static_cast<int32_t>(settings.rtk_network) != kNetworkWithoutSureFix && settings.m_use_SureFix &&
           RoverOptions(options) && options.m_supports_surefix;
}

bool MeetsMinimumSolution(const Job* job, int32_t status)
{
    switch (job ? job->m_min_solution_type : 0)
    {
    case 4:
        return status == 4;
    case 3:
        return status == 4 || status == 3;
    case 2:
        return status == 4 || status == 3 || status == 2;
    default:
        return true;
    }
}
} // namespace

bool IsGPSType60Or85()
{
    GPSDriverController* gps = DeviceManager::Instance().GetGPSController();
    return gps->HasDriver() && (gps->IsInstrumentType(60) || gps->IsInstrumentType(85));
}

bool Data::IsVerifiedFix() const
{
    const int32_t correction = static_cast<int32_t>(PositionMode());
    return GetSolutionStatus() == kFixed && correction != kUnverifiedDGPS &&
           correction != kUnverifiedDGPSWithINS;
}

bool Data::IsSolutionAcceptable() const
{
    const Job* job = GetJob();
    const int32_t status = GetSolutionStatus();
    const int32_t correction = static_cast<int32_t>(PositionMode());
    if (job && job->verified_fix_only_ && ReceiverVerifiesFix())
        return IsVerifiedFix() && MeetsMinimumSolution(job, status);
    if (job && job->surefix_only && ReceiverOffersSureFix())
        return status == kFixed && correction == kSureFix;
    if (correction == kRTX)
        return true;
    return MeetsMinimumSolution(job, status);
}

bool Data::GetLibraryPosition(int mode, bool gnss)
{
    g_debug->WriteDebugComment(NOT_SPECIFIED, "Data::GetLibraryPosition");
    if (!gnss)
    {
        // Total-station positions come through the total-station road,
        // which this build does not take from here.
        g_debug->WriteDebugComment(NOT_SPECIFIED, "Data::GetLibraryPosition returns false");
        return false;
    }
    const int32_t statusBefore = GetSolutionStatus();
    const int32_t correctionBefore = static_cast<int32_t>(PositionMode());
    const int result = TakeGPSReading(1, mode);
    const int32_t status = GetSolutionStatus();
    const int32_t correction = static_cast<int32_t>(PositionMode());

    if ((correctionBefore == kUnverifiedDGPS || correctionBefore == kUnverifiedDGPSWithINS) &&
        correction != kUnverifiedDGPS && correction != kUnverifiedDGPSWithINS)
        ShellAlertSound(7);
    if (correction == kRTX)
    {
        if (m_rtx_state != m_rtx_state_announced)
        {
            ShellAlertSound(m_rtx_state != 0 ? 7 : 8);
            m_rtx_state_announced = m_rtx_state;
        }
    }
    else if (status == kFixed && statusBefore != kFixed)
        ShellAlertSound(7);
    else if (status != kFixed && statusBefore == kFixed)
        ShellAlertSound(8);

    const bool taken = result > 0;
    g_debug->WriteDebugComment(NOT_SPECIFIED, "Data::GetLibraryPosition returns %s",
                               taken ? "true" : "false");
    return taken;
}

bool Data::GetPosition(int mode)
{
    if (InstrumentSelection::Current().IsGNSSMode())
        return GetLibraryPosition(mode, true);
    return DeviceManager::Instance().GetGPSController()->GetLastResult() > 0;
}

ErrorID Data::SendGPSAntennaIfChanged(const GPSAntennaHeight& antenna, double& lastHeightSent,
                                      StatusReport* report)
{
    const Job* job = GetJob();
    const double height = MetersToFeet(antenna.APCToGround(), job ? job->is_metric : 1);
    if (height == lastHeightSent)
        return 0;

    ErrorID error = 20;
    GPSDriverController* gps = DeviceManager::Instance().GetGPSController();
    if (gps->HasDriver())
    {
        // The command carries its own copy of the antenna, so a send that
        // outlives its wait never reads a record that is gone. It is ours
        // again after success, and always when no thread runs it.
        DriverCommunicator& communicator = gps->GetCommunicator();
        const bool threadRuns = communicator.IsThreadRunning();
        auto* command = new SetGPSAntennaCommand(antenna);
        error = communicator.WaitForCommand(command, kAntennaTimeoutMs, report);
        if (error == 0 || !threadRuns)
            delete command;
    }
    if (error == 0)
    {
        s_antenna_failures = 0;
        lastHeightSent = height;
        return 0;
    }
    // A receiver that keeps refusing is not asked again for the same height:
    // each reading would otherwise wait for it.
    if (s_antenna_failures++ <= 2)
        return error;
    g_debug->WriteDebugComment(NOT_SPECIFIED,
                               "GetGPSCommunicator().SetGPSAntenna failed 3 times, giving up!!");
    s_antenna_failures = 0;
    lastHeightSent = height;
    return error;
}

void Data::SetAntennaWithHeight(GPSAntennaHeight& antenna, const GPSAntennaInfo& info, double height,
                                int slant, AntennaOffsetType offsetType)
{
    antenna.SetAntenna(info, offsetType);
    antenna.SetGroundToARPHeight(height, slant == 1);
}
