#include <basekit/DebugLog.h>
#include <cmath>
#include <core/data/Data.h>
#include <core/data/LaserOffset.h>
#include <core/instruments/BaseFromRoverList.h>
#include <core/job/Job.h>
#include <core/util/Conversions.h>
#include <cstring>

int32_t Data::s_step = 0;
int32_t ReadingState = 0;

namespace
{
constexpr double kDegreesToRadians = 0.017453292519943295;
constexpr double kRadiansToDegrees = 57.29577951308232;
// Offset part and kind of the heights the hub writes into a reading.
constexpr int32_t kElevationAPC = 0x40001;
constexpr int32_t kElevationGND = 0x10001;

const GPSReading& Block(const PositionReadingRecord& r)
{
    return r.PositionBlock();
}

double QueryPDOP(const PositionReadingRecord& r)
{
    const GPSReading& b = Block(r);
    return std::sqrt(b.m_hdop * b.m_hdop + b.m_vdop * b.m_vdop);
}

double QueryTDOP(const PositionReadingRecord& r)
{
    const double gdop = Block(r).m_gdop;
    const double pdop = QueryPDOP(r);
    if (gdop <= 0.0 || pdop <= 0.0)
        return 0.0;
    return std::sqrt(std::fabs(gdop * gdop - pdop * pdop));
}
} // namespace

PositionReadingRecord::PositionReadingRecord(Job** owner)
    : m_owner(owner), HDOP(this, [](const PositionReadingRecord& r) { return Block(r).m_hdop; }),
      VDOP(this, [](const PositionReadingRecord& r) { return Block(r).m_vdop; }), PDOP(this, QueryPDOP),
      TDOP(this, QueryTDOP), GDOP(this, [](const PositionReadingRecord& r) { return Block(r).m_gdop; }),
      NorthError(this,
                 [](const PositionReadingRecord& r) { return r.ToJobUnits(Block(r).m_north_precision); }),
      EastError(this, [](const PositionReadingRecord& r) { return r.ToJobUnits(Block(r).m_east_precision); }),
      FigureOfMerit(this, [](const PositionReadingRecord& r) { return Block(r).m_horizontal_precision; }),
      HasPosition(this, [](const PositionReadingRecord& r)
                  { return r.m_last_message.GetQuality() != POSITION_QUALITY_NONE ? 1.0 : 0.0; }),
      PositionMode(this, [](const PositionReadingRecord& r) { return double(Block(r).m_first_word); }),
      CorrectionAge(this, [](const PositionReadingRecord& r) { return Block(r).m_correction_age; }),
      Percentage(this, [](const PositionReadingRecord& r) { return Block(r).m_spare_value; }),
      DifferentialStationNumber(this, [](const PositionReadingRecord& r)
                                { return double(Block(r).m_word_after_solution_type); }),
      TiltX(this, [](const PositionReadingRecord& r) { return Block(r).m_tilt[0]; }),
      TiltY(this, [](const PositionReadingRecord& r) { return Block(r).m_tilt[1]; }),
      TiltThird(this, nullptr),
      TiltAzimuth(this, [](const PositionReadingRecord& r) { return Block(r).m_tilt_companion; }),
      TiltStatus(this, [](const PositionReadingRecord& r) { return double(Block(r).m_words[2]); }),
      Latitude(this, [](const PositionReadingRecord& r) { return Block(r).m_latitude; }),
      Longitude(this, [](const PositionReadingRecord& r) { return Block(r).m_longitude; }),
      AntennaElevation(this,
                       [](const PositionReadingRecord& r) { return Block(r).m_phase_center_elevation; }),
      GroundElevation(this, [](const PositionReadingRecord& r) { return Block(r).m_ground_elevation; })
{
    m_reading_time.SetTime(0, 0);
}

double PositionReadingRecord::ToJobUnits(double metres) const
{
    const Job* job = GetJob();
    return job ? MetersToFeet(metres, job->is_metric) : metres;
}

const GPSReading& PositionReadingRecord::PositionBlock() const
{
    return m_raw_point.m_reading;
}

Data::Data(Job** owner) : PositionReadingRecord(owner)
{
    m_working_time.SetTime(0, 0);
    InitData();
    m_word_a = -1;
    m_word_b = 0;
    m_missing_b = kDataMissingValue;
    m_zone_check = 1;
}

Data::~Data() = default;

void Data::InitData()
{
    g_debug->WriteDebugComment(NOT_SPECIFIED, "Data::InitData clearing all variables");
    ClearGPSPositionData();
    ClearTSPositionData();
    std::memset(m_reading_table, 0, sizeof m_reading_table);
    m_reading_count = 0;
    m_averaged_vector.ClearAccumulator();
    m_missing_a = kDataMissingValue;
    for (double& v : m_cleared)
        v = 0.0;
    s_step = 0;
}

void Data::ClearGPSPositionData()
{
    g_debug->WriteDebugComment(NOT_SPECIFIED, "ClearGPSPositionData");
    ApplyMessage(GPSPositionMessage(), true);
    m_vector.Clear();
    m_message_text = String();
    m_reading_time.SetTime(0, 0);
    m_gps_storage = Point();
    m_gps_storage_set = 0;
    m_storage_latitude = m_storage_longitude = m_storage_antenna_height = 0.0;
}

void Data::ClearTSPositionData()
{
    g_debug->WriteDebugComment(NOT_SPECIFIED, "ClearTSPositionData");
    m_ts.slopeDistance = m_ts.horizontalDistance = m_ts.horizontalAngle = 0.0;
    m_ts.zenithAngle = m_ts.verticalAngle = m_ts.heightDifference = 0.0;
    m_ts.readingIndex = -1;
    m_ts.trackingStatus = 0;
    m_ts_storage = Point();
}

void Data::SetRawGPSMessage(const GPSPositionMessage& message)
{
    g_debug->WriteDebugComment(NOT_SPECIFIED, "SetRawGPSMessage");
    ApplyMessage(message, true);
}

void Data::ApplyMessage(const GPSPositionMessage& message, bool applyBaseShift)
{
    m_last_message = message;
    // An empty message holds no raw point: its block is then the default
    // reading, so every derived value resets as for a real one.
    GPSRawPoint raw;
    Initialize(raw.m_reading);
    if (message.GetQuality() != POSITION_QUALITY_NONE)
        message.GetRawPoint(raw);
    m_raw_point = raw;
    const GPSReading& block = m_raw_point.m_reading;

    Job* job = GetJob();
    if (job && job->store_gps_vectors && block.m_vector_x != 0.0)
    {
        m_vector.Clear();
        m_vector.marker = 0; // a new reading's base is judged afresh
        m_vector.time = raw.m_time;
        m_vector.DX = block.m_vector_x;
        m_vector.DY = block.m_vector_y;
        m_vector.DZ = block.m_vector_z;
        m_vector.type = block.m_vector_word;
        m_vector.VX = block.m_vector_covariance[0];
        m_vector.VY = block.m_vector_covariance[1];
        m_vector.VZ = block.m_vector_covariance[2];
        m_vector.XY = block.m_vector_covariance[3];
        m_vector.XZ = block.m_vector_covariance[4];
        m_vector.YZ = block.m_vector_covariance[5];
        std::memset(m_vector.base_id, 0, sizeof m_vector.base_id);
        std::strncpy(m_vector.base_id, block.m_base_station_id, sizeof m_vector.base_id - 1);
        const char* jobBase = job->m_base_info.base_id;
        const std::size_t idLength = std::strlen(m_vector.base_id);
        if (jobBase[0] != '\0' && idLength > 0 && std::strncmp(jobBase, m_vector.base_id, idLength) != 0)
            m_vector.SetMarker();
    }
    else
    {
        m_vector.Clear();
        m_vector.marker = 0;
    }

    m_message_text = raw.m_status;
    m_reading_time = raw.m_time;
    m_kept_latitude = block.m_latitude;
    m_kept_longitude = block.m_longitude;
    m_kept_height = block.m_ground_elevation;
    double antenna = block.m_phase_center_elevation;
    if (applyBaseShift && job && job->m_apply_base_translation && m_base_list)
    {
        const double shiftHeight = m_base_list->GetAverageShiftHeight();
        m_kept_latitude -= m_base_list->GetAverageShiftLatitude();
        m_kept_longitude -= m_base_list->GetAverageShiftLongitude();
        m_kept_height -= shiftHeight;
        antenna -= shiftHeight;
    }
    m_storage_latitude = m_kept_latitude;
    m_storage_longitude = m_kept_longitude;
    m_storage_antenna_height = antenna;
    m_gps_storage = raw.m_position;
    m_second_height = 0.0;
    m_error_type = block.m_error_type;
}

void Data::SetRawLLH(double latitude, double longitude, double antennaElevation, double groundElevation)
{
    g_debug->WriteDebugComment(NOT_SPECIFIED, "SetRawLLH");
    GPSReading& block = m_raw_point.m_reading;
    block.m_latitude = latitude;
    block.m_longitude = longitude;
    block.m_ground_elevation = groundElevation;
    block.m_phase_center_elevation = antennaElevation;
    block.m_raw_elevation = antennaElevation;
    block.m_raw_elevation_type = static_cast<ElevationType>(kElevationAPC);
}

void Data::SetGPSLLH(double latitudeDegrees, double longitudeDegrees, double height, double extraHeight,
                     double secondHeight)
{
    g_debug->WriteDebugComment(NOT_SPECIFIED, "SetGPSLLH");
    m_kept_latitude = latitudeDegrees * kDegreesToRadians;
    m_kept_longitude = longitudeDegrees * kDegreesToRadians;
    m_kept_height = height;
    m_second_height = secondHeight;
    m_storage_latitude = m_kept_latitude;
    m_storage_longitude = m_kept_longitude;
    m_storage_antenna_height = height + extraHeight + secondHeight;
}

void Data::CopyTiltFromGPSReading(const GPSReading& reading)
{
    g_debug->WriteDebugComment(NOT_SPECIFIED, "CopyTiltFromGPSReading");
    GPSReading& block = m_raw_point.m_reading;
    for (int i = 0; i < 3; ++i)
        block.m_tilt[i] = reading.m_tilt[i];
    block.m_tilt_companion = reading.m_tilt_companion;
    block.m_words[2] = reading.m_words[2];
}

void Data::SetForGPSPointStorage_xyz(double x, double y, double z)
{
    g_debug->WriteDebugComment(NOT_SPECIFIED, "SetForGPSPointStorage_xyz x = %lf y = %lf z = %lf", x, y, z);
    m_gps_storage.x = x;
    m_gps_storage.y = y;
    m_gps_storage.z = z;
    m_gps_storage_set = 1;
}

void Data::SetForTSPointStorage_xyz(double x, double y, double z)
{
    g_debug->WriteDebugComment(NOT_SPECIFIED, "SetForTSPointStorage_xyz x = %lf y = %lf z = %lf", x, y, z);
    m_ts_storage.x = x;
    m_ts_storage.y = y;
    m_ts_storage.z = z;
}

void Data::SetForGPSPointStorage_z(double z)
{
    if (z == m_gps_storage.z)
        return;
    g_debug->WriteDebugComment(NOT_SPECIFIED, "SetForGPSPointStorage_z old = %lf new = %lf", m_gps_storage.z,
                               z);
    m_gps_storage.z = z;
    m_gps_storage_set = 1;
}

void Data::SetForTSPointStorage_z(double z)
{
    if (z == m_ts_storage.z)
        return;
    g_debug->WriteDebugComment(NOT_SPECIFIED, "SetForTSPointStorage_z old = %lf new = %lf", m_ts_storage.z,
                               z);
    m_ts_storage.z = z;
}

void Data::SetForPointStorage_xyz(bool gnss, double x, double y, double z)
{
    if (gnss)
        SetForGPSPointStorage_xyz(x, y, z);
    else
        SetForTSPointStorage_xyz(x, y, z);
}

Point Data::GetForPointStorage_xyz(bool gnss) const
{
    if (gnss)
        return m_gps_storage;
    g_debug->WriteDebugComment(NOT_SPECIFIED, "GetForPointStorage_xyz returning x:%lf, y:%lf, z:%lf",
                               m_ts_storage.x, m_ts_storage.y, m_ts_storage.z);
    return m_ts_storage;
}

Point Data::GetForTSPointStorage_xyz() const
{
    g_debug->WriteDebugComment(NOT_SPECIFIED, "GetForTSPointStorage_xyz returning x:%lf, y:%lf, z:%lf",
                               m_ts_storage.x, m_ts_storage.y, m_ts_storage.z);
    return m_ts_storage;
}

void Data::ClearPrecisionValues()
{
    GPSReading& block = m_raw_point.m_reading;
    block.m_horizontal_precision = block.m_north_precision = 0.0;
    block.m_east_precision = block.m_vertical_precision = 0.0;
}

double Data::GetLatitudeDegrees() const
{
    return m_kept_latitude * kRadiansToDegrees;
}
double Data::GetLongitudeDegrees() const
{
    return m_kept_longitude * kRadiansToDegrees;
}

void Data::GetStoragePosition(double& latitude, double& longitude, double& antennaHeight) const
{
    latitude = m_storage_latitude;
    longitude = m_storage_longitude;
    antennaHeight = m_storage_antenna_height;
}

int32_t Data::GetSolutionStatus() const
{
    return static_cast<int32_t>(PositionBlock().m_solution_type);
}
int32_t Data::GetSatellitesTracked() const
{
    return PositionBlock().m_sats_tracked;
}
int32_t Data::GetSatellitesUsed() const
{
    return PositionBlock().m_sats_used;
}

void Data::CopyGPSPart(const Data& from)
{
    m_vector = from.m_vector;
    m_message_text = from.m_message_text;
    m_reading_time = from.m_reading_time;
    m_last_message = from.m_last_message;
    m_raw_point = from.m_raw_point;
    m_kept_latitude = from.m_kept_latitude;
    m_kept_longitude = from.m_kept_longitude;
    m_kept_height = from.m_kept_height;
    m_second_height = from.m_second_height;
    m_gps_storage = from.m_gps_storage;
    m_gps_storage_set = from.m_gps_storage_set;
    m_error_type = from.m_error_type;
    m_storage_latitude = from.m_storage_latitude;
    m_storage_longitude = from.m_storage_longitude;
    m_storage_antenna_height = from.m_storage_antenna_height;
}

void Data::CopyTSPart(const Data& from)
{
    m_ts = from.m_ts;
    m_ts_storage = from.m_ts_storage;
}

void Data::SaveGPSReading(GPSReading* reading, KorvaneTime* time, int32_t* hasPosition) const
{
    if (!reading)
        return;
    const GPSReading& block = PositionBlock();
    *reading = block;
    if (time)
        *time = m_reading_time;
    if (hasPosition)
        *hasPosition = static_cast<int32_t>(HasPosition());
    reading->m_latitude = m_kept_latitude;
    reading->m_longitude = m_kept_longitude;
    reading->m_ground_elevation = m_kept_height;
    reading->m_raw_elevation = m_kept_height;
    reading->m_phase_center_elevation =
        m_kept_height + (block.m_phase_center_elevation - block.m_ground_elevation);
    reading->m_raw_elevation_type = static_cast<ElevationType>(kElevationGND);
    g_debug->WriteDebugComment(NOT_SPECIFIED, "New saved data in GPS Reading");
    g_debug->WriteDebugComment(NOT_SPECIFIED, "Lat: %.14f Lon:%.14f Elv_GND:%.14f HRMS:%.14f VRMS:%.14f",
                               reading->m_latitude, reading->m_longitude, reading->m_ground_elevation,
                               reading->m_horizontal_precision, reading->m_vertical_precision);
}

void Data::StoreReadingInJob() const
{
    Job* job = GetJob();
    if (!job)
        return;
    job->m_last_observation[0] = m_ts.slopeDistance;
    job->m_last_observation[1] = m_ts.horizontalAngle;
    job->m_last_observation[2] = m_ts.zenithAngle;
}
