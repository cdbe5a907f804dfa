// The base station as a rover sees it: its position, id, antenna and rod
// height asked from the rover receiver, and the base's height as the job's
// base antenna at the rover.

#include <basekit/DebugLog.h>
#include <cmath>
#include <core/data/Data.h>
#include <core/instruments/DeviceManager.h>
#include <core/instruments/DriverCommunicator.h>
#include <core/instruments/GPSDriverController.h>
#include <core/instruments/TSDriverController.h>
#include <core/job/Job.h>
#include <core/points/CrdFile.h>
#include <core/util/Conversions.h>
#include <core/util/TextHelpers.h>
#include <cstring>
#include <devcore/GeoTransform.h>
#include <devcore/drivers/GPSCorrections.h>
#include <devcore/drivers/QueuedCommand.h>

namespace
{
constexpr int32_t kElevationARP = 0x20001;
constexpr int32_t kElevationAPC = 0x40001;
constexpr unsigned long kBaseTimeoutMs = 10000;
} // namespace

int Data::get_base_position(double& latitude, double& longitude, TypedElevation& height, double* rodHeight,
                            double* arpToApc, char* baseId, GPSAntennaInfo* antenna, StatusReport* report)
{
    g_debug->WriteDebugComment(NOT_SPECIFIED, "Data::get_base_position");
    g_debug->WriteDebugComment(NOT_SPECIFIED, "Library Driver");
    GPSDriverController* gps = DeviceManager::Instance().GetGPSController();
    if (GuaranteeControllerCommunication(gps, report) != 0)
    {
        g_debug->WriteDebugComment(NOT_SPECIFIED, "GuaranteeIntDriverPtr Failed");
        return 0;
    }
    if (!gps->AcceptsCommand(CMD_GET_BASE_POSITION_FROM_ROVER))
    {
        g_debug->WriteDebugComment(NOT_SPECIFIED, "Does Not Accept Command CMD_GET_BASE_POSITION_FROM_ROVER");
        return 0;
    }
    DriverCommunicator& communicator = gps->GetCommunicator();
    const bool threadRuns = communicator.IsThreadRunning();
    auto* command = new GetBasePositionFromRoverCommand();
    const ErrorID error = communicator.WaitForCommand(command, kBaseTimeoutMs, report);
    char id[32] = {};
    if (error == 0)
        command->GetResults(latitude, longitude, height, id, sizeof id - 1);
    if (error == 0 || !threadRuns)
        delete command;
    if (error != 0)
    {
        g_debug->WriteDebugComment(NOT_SPECIFIED, "GetBasePositonFromRover Failed");
        return 0;
    }
    latitude *= 180.0 / M_PI;
    longitude *= 180.0 / M_PI;
    if (static_cast<int32_t>(height.type) == 0 && IsRTCM_3(gps->GetGPSSettings().m_rtk_type))
        height.type = static_cast<ElevationType>(kElevationARP);
    g_debug->WriteDebugComment(NOT_SPECIFIED, "b_lat: %.12lf", latitude);
    std::memset(m_base_id, 0, sizeof m_base_id);
    std::strncpy(m_base_id, id, sizeof m_base_id - 1);
    if (baseId)
        std::strncpy(baseId, id, 32);

    GPSAntennaInfo received;
    bool haveAntenna = false;
    if (gps->AcceptsCommand(CMD_GET_BASE_ANT_FROM_ROVER) &&
        gps->ProcessCommand(CMD_GET_BASE_ANT_FROM_ROVER, &received, report) == 0)
    {
        haveAntenna = true;
        if (antenna)
            *antenna = received;
    }

    Job* job = GetJob();
    double rod = 0.0;
    if (!gps->AcceptsCommand(CMD_GET_BASE_ROD_HEIGHT_FROM_ROVER) || !rodHeight ||
        gps->ProcessCommand(CMD_GET_BASE_ROD_HEIGHT_FROM_ROVER, &rod, report) != 0 || !job || !antenna ||
        !haveAntenna || antenna->m_model.IsEmpty() ||
        !gps->GetGPSControllerSettings().m_use_base_ant_from_rover)
        return 1;
    *rodHeight = rod;
    g_debug->WriteDebugComment(NOT_SPECIFIED, "base_rodhgt = %.4lfm", rod);
    g_debug->WriteDebugComment(NOT_SPECIFIED, "base_ant_from_rover->m_model = %s",
                               antenna->m_model.c_char_str());
    SetHeapString(&job->base_ant_at_rover, antenna->m_model.c_char_str(), true);
    GPSAntennaHeight offsetAntenna;
    offsetAntenna.SetAntenna(*antenna, static_cast<AntennaOffsetType>(job->base_ant_at_rover_offset_type));
    const double offset = offsetAntenna.L1Offset();
    if (arpToApc)
        *arpToApc = offset;
    g_debug->WriteDebugComment(NOT_SPECIFIED, "arp_to_apc_meters = %.4lfm", offset);
    job->base_hgt_at_rover_meters = rod >= offset ? rod - offset : 0.0;
    job->base_slant_at_rover = 0;
    g_debug->WriteDebugComment(NOT_SPECIFIED, "job->base_ant_at_rover.GetHeight_meters = %.4lfm",
                               job->base_hgt_at_rover_meters);
    return 1;
}

double Data::ConvertTypedElevation(const TypedElevation& elevation, double separation,
                                   int32_t targetType) const
{
    TypedElevation from = elevation;
    if (static_cast<int32_t>(from.type) == 0)
        from.type = static_cast<ElevationType>(kElevationAPC);
    const GPSControllerSettings& settings =
        DeviceManager::Instance().GetGPSController()->GetGPSControllerSettings();
    TypedElevation to{0.0, static_cast<ElevationType>(targetType)};
    GeoTransform::ConvertTypedElevation(from, settings.m_antenna, separation, to);
    return to.value;
}

int Data::GetBasePositionFromRover()
{
    GPSDriverController* gps = DeviceManager::Instance().GetGPSController();
    if (m_base_latitude != 0.0 || m_base_longitude != 0.0 || m_base_height != 0.0)
    {
        gps->SetLastResult(1);
        return 1;
    }
    double latitude = 0, longitude = 0;
    TypedElevation height{0.0, static_cast<ElevationType>(0)};
    char id[33] = {};
    GPSAntennaInfo antenna;
    const int answer =
        get_base_position(latitude, longitude, height, nullptr, nullptr, id, &antenna, nullptr);
    if (answer == 1)
    {
        m_base_latitude = latitude * M_PI * 0.005555555555555556;
        m_base_longitude = longitude * M_PI * 0.005555555555555556;
        m_base_height = ConvertTypedElevation(height, 0.0, kElevationAPC);
        std::strncpy(m_base_id, id, sizeof m_base_id - 1);
        Job* job = GetJob();
        if (job && gps->AcceptsCommand(CMD_GET_BASE_ANT_FROM_ROVER) && !antenna.m_model.IsEmpty() &&
            gps->GetGPSControllerSettings().m_use_base_ant_from_rover)
            SetHeapString(&job->base_ant_at_rover, antenna.m_model.c_char_str(), true);
    }
    const int result = answer == 1 || answer == -1 ? 1 : 251;
    gps->SetLastResult(result);
    return result;
}

int Data::ComputeTSPointFromAngles(double horizontalAngle, double verticalAngle, double slopeDistance,
                                   double& x, double& y, double& z)
{
    Job* job = GetJob();
    if (!job)
        return 0;
    double ox = 0, oy = 0, oz = 0;
    const int32_t found = job->GetCrdFile().GetPointXYZ(job->m_job_info.occupied_pt, ox, oy, oz);
    if (found != 1)
        return found;
    const double vertical = DMSToDecimalDegrees(verticalAngle) * M_PI / 180.0;
    const double horizontal = std::cos(vertical) * slopeDistance;
    const double heightDifference = std::sin(vertical) * slopeDistance;
    double backsight = job->ToNorthAzimuth(DMSToDecimalDegrees(job->m_job_info.backsight_azi), false);
    backsight = std::fmod(360.0 - (backsight - 90.0) + 720.0, 360.0);
    double direction =
        backsight - (DMSToDecimalDegrees(horizontalAngle) - DMSToDecimalDegrees(m_ts.backsightReference));
    direction = std::fmod(std::fmod(direction, 360.0) + 360.0, 360.0) * M_PI / 180.0;
    const TSDriverController* ts = DeviceManager::Instance().GetTSController();
    const TSControllerSettings& settings = ts->GetTSControllerSettings();
    const double rod =
        MetersToFeet(ts->IsBacksightShot() ? settings.bk_ir_rod_hgt : settings.ir_rod_hgt, job->is_metric);
    x = ox + std::cos(direction) * horizontal;
    y = oy + std::sin(direction) * horizontal;
    z = oz + heightDifference - rod + job->insthgt;
    return 1;
}
