#include <algorithm>
#include <cmath>
#include <core/data/Data.h>
#include <core/data/GPSPointAverager.h>
#include <core/data/PointAveraging.h>
#include <core/job/Job.h>
#include <core/util/Conversions.h>

namespace
{
double Mean(const std::vector<double>& values, int n)
{
    double sum = 0.0;
    for (int i = 0; i < n; ++i)
        sum += values[i];
    return n > 0 ? sum / n : 0.0;
}

int UnitKind(const Data& hub)
{
    const Job* job = hub.GetJob();
    return job ? job->is_metric : 1;
}
} // namespace

GPSPointAverager::GPSPointAverager(int readingCapacity, int averagingKind) : m_kind(averagingKind)
{
    const std::size_t capacity = readingCapacity > 0 ? static_cast<std::size_t>(readingCapacity) : 1;
    for (auto* values : {&m_latitude, &m_longitude, &m_storage_height})
        values->resize(capacity);
    if (m_kind != 2)
        for (auto* values : {&m_east, &m_north, &m_elevation})
            values->resize(capacity);
}

void GPSPointAverager::Reset()
{
    const int capacity = static_cast<int>(m_latitude.size());
    *this = GPSPointAverager(capacity, m_kind);
}

bool GPSPointAverager::RepeatsLast(const Data& hub) const
{
    if (m_valid == 0)
        return false;
    double latitude = 0, longitude = 0, storageHeight = 0;
    hub.GetStoragePosition(latitude, longitude, storageHeight);
    const int last = m_valid - 1;
    return hub.GetLatitudeDegrees() == m_latitude[last] && hub.GetLongitudeDegrees() == m_longitude[last] &&
           storageHeight == m_storage_height[last];
}

int GPSPointAverager::Classify(const Data& hub, const AveragingTolerances& tolerances, bool rawOnly,
                               bool noPrecisionReceiver, bool& spreadExceeded) const
{
    spreadExceeded = false;
    if (m_kind == 2)
        return AVERAGING_ACCEPTED;
    const GPSReading& block = hub.PositionBlock();
    int t = AVERAGING_ACCEPTED;
    if (!rawOnly)
    {
        if (block.m_horizontal_precision > tolerances.cep || block.m_vertical_precision > tolerances.sep)
            t = AVERAGING_PRECISION;
        if ((block.m_horizontal_precision == 0.0 || block.m_vertical_precision == 0.0) &&
            !noPrecisionReceiver)
            t = AVERAGING_PRECISION_MISSING;
        const int unit = UnitKind(hub);
        if (m_horizontal_spread > MetersToFeet(tolerances.cep, unit) ||
            m_vertical_spread > MetersToFeet(tolerances.sep, unit))
        {
            spreadExceeded = true;
            t = AVERAGING_PRECISION;
        }
        if (!hub.IsSolutionAcceptable())
            t = hub.GetSolutionStatus() == 4 ? AVERAGING_FIXED_NOT_ACCEPTABLE : AVERAGING_SOLUTION_NOT_FIXED;
    }
    // PDOP is always derived from the reading's HDOP and VDOP.
    const int u = hub.PDOP() > tolerances.pdop ? AVERAGING_PDOP : t;
    const Job* job = hub.GetJob();
    String text;
    if (job && job->IsTiltCorrectionActive() && hub.GetInclineToleranceErrorStatus(text, true))
        return AVERAGING_TILT;
    return u;
}

void GPSPointAverager::Accept(const Data& hub)
{
    if (m_valid >= static_cast<int>(m_latitude.size()))
        return;
    const int v = m_valid;
    const GPSReading& block = hub.PositionBlock();
    const int unit = UnitKind(hub);
    if (m_kind != 2)
    {
        const Point point = hub.GetCurrentPoint();
        m_north[v] = point.x;
        m_east[v] = point.y;
        m_elevation[v] = point.z;
        north.Add(point.x);
        east.Add(point.y);
        elevation.Add(point.z);
    }
    northError.Add(MetersToFeet(block.m_north_precision, unit));
    eastError.Add(MetersToFeet(block.m_east_precision, unit));
    hrms.Add(MetersToFeet(block.m_horizontal_precision, unit));
    vrms.Add(MetersToFeet(block.m_vertical_precision, unit));

    double storageLatitude = 0, storageLongitude = 0, storageHeightValue = 0;
    hub.GetStoragePosition(storageLatitude, storageLongitude, storageHeightValue);
    m_latitude[v] = hub.GetLatitudeDegrees();
    m_longitude[v] = hub.GetLongitudeDegrees();
    m_storage_height[v] = storageHeightValue;
    latitude.Add(m_latitude[v]);
    longitude.Add(m_longitude[v]);
    storageHeight.Add(storageHeightValue);
    hdop.Add(block.m_hdop);
    vdop.Add(block.m_vdop);
    pdop.Add(hub.PDOP());
    age.Add(block.m_correction_age);
    satellitesMin = std::min(satellitesMin, static_cast<int>(block.m_sats_used));
    satellitesMax = std::max(satellitesMax, static_cast<int>(block.m_sats_used));
    m_sum_hdop += block.m_hdop;
    m_sum_vdop += block.m_vdop;
    m_sum_pdop += hub.PDOP();
    m_sum_age += block.m_correction_age;
    m_sum_satellites += block.m_sats_used;
    m_sum_block_latitude += block.m_latitude;
    m_sum_block_longitude += block.m_longitude;
    m_sum_antenna += block.m_phase_center_elevation;
    m_sum_ground += block.m_ground_elevation;

    m_valid = v + 1;
    if (m_kind != 2)
    {
        const int n = m_valid;
        const double sdNorth = PopulationStdDev(m_north.data(), Mean(m_north, n), n);
        const double sdEast = PopulationStdDev(m_east.data(), Mean(m_east, n), n);
        const double sdElevation = PopulationStdDev(m_elevation.data(), Mean(m_elevation, n), n);
        m_horizontal_spread = std::sqrt(sdNorth * sdNorth + sdEast * sdEast);
        m_vertical_spread = sdElevation;
    }

    switch (hub.GetSolutionStatus())
    {
    case 1:
        ++autonomous;
        break;
    case 2:
        if (hub.PositionMode() == 34.0)
            ++rtx;
        else
            ++dgps;
        break;
    case 3:
        ++floating;
        break;
    case 4:
        ++fixed;
        break;
    default:
        break;
    }
}

void GPSPointAverager::Finish(Data& hub) const
{
    const int n = m_valid;
    if (n <= 0)
        return;
    const double meanLatitude = Mean(m_latitude, n);
    const double meanLongitude = Mean(m_longitude, n);
    const double meanHeight = Mean(m_storage_height, n);
    const double meanAntenna = m_sum_antenna / n;
    const double meanGround = m_sum_ground / n;
    const double antennaPart = meanGround - meanAntenna;
    hub.SetRawLLH(m_sum_block_latitude / n, m_sum_block_longitude / n, meanAntenna, meanGround);
    hub.SetGPSLLH(meanLatitude, meanLongitude, meanHeight - antennaPart, antennaPart, 0.0);
    // A geodetic average has no grid position: leaving the storage point as
    // it was keeps a point of zeros from being stored.
    if (m_kind != 2)
        hub.SetForGPSPointStorage_xyz(Mean(m_north, n), Mean(m_east, n), Mean(m_elevation, n));
}

void GPSPointAverager::Statistics(double mean[3], double deviation[3]) const
{
    const int n = m_valid;
    const std::vector<double>* series[3] = {&m_east, &m_north, &m_elevation};
    if (m_kind == 2)
    {
        series[0] = &m_latitude;
        series[1] = &m_longitude;
        series[2] = &m_storage_height;
    }
    for (int i = 0; i < 3; ++i)
    {
        mean[i] = Mean(*series[i], n);
        deviation[i] = n > 0 ? PopulationStdDev(series[i]->data(), mean[i], n) : 0.0;
    }
}
