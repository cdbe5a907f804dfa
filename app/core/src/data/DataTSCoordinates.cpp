// A total-station observation to job coordinates from the station setup the
// hub keeps: the occupied point, the job's backsight azimuth and the circle
// reading on the backsight. x grows toward azimuth 90 degrees and y toward
// azimuth 0; angles in the hub are packed degrees-minutes-seconds.

#include <cmath>
#include <core/data/Data.h>
#include <core/instruments/DeviceManager.h>
#include <core/instruments/TSDriverController.h>
#include <core/job/Job.h>
#include <core/points/CrdFile.h>
#include <core/util/Conversions.h>

namespace
{
constexpr double kDegrees = 57.29577951308232;

double ToPacked(double degrees)
{
    const double sign = degrees < 0.0 ? -1.0 : 1.0;
    double magnitude = std::fabs(degrees);
    ToPackedDMSInPlace(magnitude);
    return sign * magnitude;
}

double Reduced(double degrees)
{
    ReduceAngleInPlace(degrees);
    return degrees;
}

// The rod height of the current shot in metres: the backsight's while the
// controller measures the backsight, else the foresight's.
double CurrentTSRodHeight()
{
    TSDriverController* ts = DeviceManager::Instance().GetTSController();
    const TSControllerSettings& settings = ts->GetTSControllerSettings();
    return ts->IsBacksightShot() ? settings.bk_ir_rod_hgt : settings.ir_rod_hgt;
}
} // namespace

void Data::LoadOccupiedAndBacksight()
{
    Job* job = GetJob();
    if (!job)
        return;
    const bool streamingRobot =
        DeviceManager::Instance().GetTSController()->IsRoboticType() && ReadingState == 5;
    if (!streamingRobot)
        m_ts.slopeDistance = m_ts.horizontalDistance = 0.0;
    job->GetCrdFile().GetPointXYZ(job->m_job_info.occupied_pt, m_ts.occupiedX, m_ts.occupiedY,
                                  m_ts.occupiedZ);
    if (job->m_setup_mode != 0)
        return;
    double x = 0, y = 0, z = 0;
    if (job->GetCrdFile().GetPointXYZ(job->m_job_info.backsight_pt, x, y, z) == 1 &&
        !job->m_backsight_missing)
        ComputeBacksightAzimuth(x, y);
}

void Data::ComputeBacksightAzimuth(double x, double y)
{
    Job* job = GetJob();
    if (!job || job->m_setup_mode == 1)
        return;
    const bool same = x == m_ts.occupiedX && y == m_ts.occupiedY;
    const double direction = same ? 0.0 : DirectionAngleXY(m_ts.occupiedX, m_ts.occupiedY, x, y) * kDegrees;
    double azimuth = job->ToNorthAzimuth(450.0 - direction, false);
    ReduceAngleInPlace(azimuth);
    ToPackedDMSInPlace(azimuth);
    job->m_job_info.backsight_azi = azimuth;
}

int Data::ReadingToCoordinates(Job* job, double horizontalAngle, double zenithAngle, double slopeDistance,
                               double& x, double& y, double& z)
{
    if (!job)
        return 0;
    const double zenith = DMSToDecimalDegrees(zenithAngle);
    double vertical = 90.0 - zenith;
    if (vertical >= 180.0)
        vertical -= 360.0;
    else if (vertical <= -180.0)
        vertical += 360.0;
    m_ts.verticalAngle = ToPacked(vertical);

    double backsight = DMSToDecimalDegrees(job->m_job_info.backsight_azi);
    if (zenith < 0.0 || zenith > 180.0) // face two
        backsight = Reduced(backsight - 180.0);
    backsight = job->ToNorthAzimuth(backsight, true);
    backsight = Reduced(360.0 - (backsight - 90.0));
    const double theta = Reduced(
        backsight - (DMSToDecimalDegrees(horizontalAngle) - DMSToDecimalDegrees(m_ts.backsightReference)));

    // The total-station scale: recomputed along the shot when the job asks
    // for it, none when the job applies no ground-to-grid factor at all.
    if (job->apply_ts_auto_scale)
        job->project_scale_ts = job->GetTSAutoScaleFactor(m_ts.occupiedX, m_ts.occupiedY, m_ts.occupiedZ,
                                                          theta, slopeDistance, zenith);
    else if (!job->apply_gnd2grd)
        job->project_scale_ts = 1.0;
    const double scale = job->project_scale_ts;
    double horizontal = 0.0, heightDifference = 0.0;
    SlopeToHorizontalVertical(scale, job->c_and_r, job->is_metric, slopeDistance, zenith, horizontal,
                              heightDifference);
    m_ts.heightDifference = heightDifference;
    z = m_ts.occupiedZ + heightDifference + job->insthgt - MetersToFeet(CurrentTSRodHeight(), job->is_metric);
    m_ts.horizontalDistance = horizontal;
    x = m_ts.occupiedX + horizontal * std::cos(theta / kDegrees);
    y = m_ts.occupiedY + horizontal * std::sin(theta / kDegrees);
    return 0;
}

int Data::ComputeTSReading(double zenithAngle, double horizontalAngle, double slopeDistance)
{
    LoadOccupiedAndBacksight();
    m_ts.zenithAngle = zenithAngle;
    m_ts.horizontalAngle = horizontalAngle;
    m_ts.slopeDistance = slopeDistance;
    double x = 0, y = 0, z = 0;
    ReadingToCoordinates(GetJob(), horizontalAngle, zenithAngle, slopeDistance, x, y, z);
    SetForTSPointStorage_xyz(x, y, z);
    return 1;
}

int Data::ReadingFromStoredPoint(double* zenithAngle, double* horizontalAngle, double* slopeDistance) const
{
    if (!zenithAngle || !horizontalAngle || !slopeDistance)
        return 0;
    const Job* job = GetJob();
    const double dx = m_ts_storage.x - m_ts.occupiedX;
    const double dy = m_ts_storage.y - m_ts.occupiedY;
    const double dz = m_ts_storage.z - m_ts.occupiedZ - (job ? job->insthgt : 0.0);
    const double horizontal = std::sqrt(dx * dx + dy * dy);
    double azimuth = 0.0;
    if (std::fabs(dy) > 1e-6)
        azimuth = std::atan(dx / dy) + (dy < 0.0 ? M_PI : 0.0);
    else if (std::fabs(dx) > 1e-6)
        azimuth = RadMathAngleToAzimuth(std::atan(dy / dx)) + (dx < 0.0 ? M_PI : 0.0);
    const double elevation =
        horizontal > 0.0 ? std::atan(dz / horizontal) : (dz < 0.0 ? -M_PI / 2 : M_PI / 2);
    const double backsight = job ? DMSToDecimalDegrees(job->m_job_info.backsight_azi) / kDegrees : 0.0;
    double horizontalRadians = azimuth - backsight + DMSToDecimalDegrees(m_ts.backsightReference) / kDegrees;
    horizontalRadians = std::fmod(horizontalRadians, 2 * M_PI);
    if (horizontalRadians < 0.0)
        horizontalRadians += 2 * M_PI;
    *horizontalAngle = RadiansToPackedDMS(horizontalRadians);
    *zenithAngle = RadiansToPackedDMS(M_PI / 2 - elevation);
    *slopeDistance = std::sqrt(dx * dx + dy * dy + dz * dz);
    return 1;
}

void Data::SwapStationSetup(double* savedOccupied, const double* newOccupied, double* savedBacksight,
                            const double* newBacksightReference)
{
    if (savedOccupied)
    {
        savedOccupied[0] = m_ts.occupiedX;
        savedOccupied[1] = m_ts.occupiedY;
        savedOccupied[2] = m_ts.occupiedZ;
    }
    if (newOccupied)
    {
        m_ts.occupiedX = newOccupied[0];
        m_ts.occupiedY = newOccupied[1];
        m_ts.occupiedZ = newOccupied[2];
    }
    if (savedBacksight)
    {
        savedBacksight[0] = m_ts.backsightReference;
        savedBacksight[1] = m_ts.slopeDistance;
        savedBacksight[2] = m_ts.horizontalDistance;
    }
    if (newBacksightReference)
        m_ts.backsightReference = *newBacksightReference;
}

void Data::RestoreStationSetup(const double* savedOccupied, const double* savedBacksight)
{
    if (savedOccupied)
    {
        m_ts.occupiedX = savedOccupied[0];
        m_ts.occupiedY = savedOccupied[1];
        m_ts.occupiedZ = savedOccupied[2];
    }
    if (savedBacksight)
    {
        m_ts.backsightReference = savedBacksight[0];
        m_ts.slopeDistance = savedBacksight[1];
        m_ts.horizontalDistance = savedBacksight[2];
    }
}
