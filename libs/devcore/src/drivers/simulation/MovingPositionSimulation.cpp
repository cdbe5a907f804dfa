// The moving simulated point: commands, advance over time, readings with
// jitter and measurements from a station.

#include <basekit/DebugLog.h>
#include <basekit/Format.h>
#include <basekit/Geometry.h>
#include <basekit/Point.h>
#include <basekit/Thread.h>
#include <cmath>
#include <devcore/GPSAntennaHeight.h>
#include <devcore/GPSOptionTexts.h>
#include <devcore/GeoTransform.h>
#include <devcore/drivers/GPSSentenceParsing.h>
#include <devcore/drivers/PositionSimulation.h>

namespace
{
const double kPi = 3.14159265358979323846;
const double WGS84_A = 6378137.0;
const double WGS84_F = 1.0 / 298.257223563;
// A step of this value means "one step at the current speed".
const double kMissing = 98765432.1;

// The tick now; never 0, which means "not updated".
uint32_t Now()
{
    const uint32_t now = static_cast<uint32_t>(Uclock());
    return now == 0 ? 1 : now;
}

uint32_t Elapsed(uint32_t start, uint32_t now)
{
    return now >= start ? now - start : start - now;
}

bool Logging()
{
    return g_debug->IsDebugLoggingOn(DRIVER);
}
} // namespace

MovingPositionSimulation::MovingPositionSimulation()
{
    m_settings.Read();
    m_lat = m_settings.m_lat;
    m_lon = m_settings.m_lon;
    m_hgt = m_settings.m_hgt;
    m_meters_per_second = m_behavior.m_min_speed;
}

ErrorID MovingPositionSimulation::Restart()
{
    m_lat = m_settings.m_lat;
    m_lon = m_settings.m_lon;
    m_hgt = m_settings.m_hgt;
    m_last_update_tick = 0;
    return 0;
}

void MovingPositionSimulation::SetPosition(double lat, double lon, double hgt)
{
    m_lat = lat;
    m_lon = lon;
    m_hgt = hgt;
    m_last_update_tick = 0;
}

void MovingPositionSimulation::Displace(double north, double east, double up)
{
    const double distance = std::sqrt(north * north + east * east);
    if (distance > 0.0)
    {
        double lat = m_lat;
        double lon = m_lon;
        if (GeoTransform::ForwardTraverse(m_lat, m_lon, std::atan2(east, north), distance, lat, lon, WGS84_A,
                                          WGS84_F))
        {
            m_lat = lat;
            m_lon = lon;
        }
    }
    m_hgt += up;
    m_last_update_tick = 0;
}

void MovingPositionSimulation::Advance()
{
    if (m_paused || m_last_update_tick == 0)
        return;
    const double distance = Elapsed(m_last_update_tick, Now()) * 0.001 * m_meters_per_second;
    if (distance == 0.0)
        return;
    double lat = m_lat;
    double lon = m_lon;
    if (GeoTransform::ForwardTraverse(m_lat, m_lon, m_azimuth, distance, lat, lon, WGS84_A, WGS84_F))
    {
        m_lat = lat;
        m_lon = lon;
    }
}

void MovingPositionSimulation::ApplyJitter(GPSReading& reading, double j, double v)
{
    const double direction = Uniform(0.0, 2.0 * kPi);
    const double d = Uniform(0.0, j);
    double lat = reading.m_latitude;
    double lon = reading.m_longitude;
    if (d > 0.0 && GeoTransform::ForwardTraverse(reading.m_latitude, reading.m_longitude, direction, d, lat,
                                                 lon, WGS84_A, WGS84_F))
    {
        reading.m_latitude = lat;
        reading.m_longitude = lon;
    }
    const double dz = Uniform(-v / 2.0, v / 2.0);
    reading.m_ground_elevation += dz;
    reading.m_phase_center_elevation += dz;
    reading.m_raw_elevation += dz;
    const double horizontal = std::max(2.0 * j - d, 0.003);
    reading.m_horizontal_precision = horizontal;
    reading.m_north_precision = horizontal * 5.0 / 7.0;
    reading.m_east_precision =
        std::sqrt(horizontal * horizontal - reading.m_north_precision * reading.m_north_precision);
    reading.m_vertical_precision = std::max(2.0 * v - std::fabs(dz), 0.004);
}

ErrorID MovingPositionSimulation::GetReading(GPSReading* reading)
{
    if (reading == nullptr)
        return ErrorString(20);
    GPSAntennaHeight no_antenna;
    no_antenna.m_height = 0.0;
    const int16_t source = m_settings.m_source;

    // "Always use this position": the saved start, unchanged.
    if (source != SIMULATION_SOURCE_START_FROM_POSITION && m_behavior.m_max_speed > 0.0)
    {
        m_lat = m_settings.m_lat;
        m_lon = m_settings.m_lon;
        reading->m_latitude = m_lat;
        reading->m_longitude = m_lon;
        SetElevationsFromRaw(*reading, m_settings.m_hgt, ELEVATION_APC_ELLIPSOIDAL, no_antenna);
        return 0;
    }

    reading->m_vector_x += NoiseStep(0.01);
    reading->m_vector_y += NoiseStep(0.01);
    reading->m_vector_z += NoiseStep(0.01);
    for (int i = 0; i < 3; ++i)
        reading->m_vector_covariance[i] += NoiseStep(0.0001);
    for (int i = 3; i < 6; ++i)
        reading->m_vector_covariance[i] += NoiseStep(0.00001);

    reading->m_tilt[0] = Uniform(-kPi, kPi) * m_meters_per_second * 0.09;
    reading->m_tilt[1] = Uniform(-kPi, kPi) * m_meters_per_second * 0.01;
    reading->m_tilt[2] = 0.0;

    if (m_paused)
        reading->m_solution_type = GPS_SOLUTION_FIXED;

    Advance();

    reading->m_latitude = m_lat;
    reading->m_longitude = m_lon;
    SetElevationsFromRaw(*reading, m_hgt, ELEVATION_APC_ELLIPSOIDAL, no_antenna);

    const GPSSolutionType solution = reading->m_solution_type;
    if (m_last_update_tick == 0)
    {
        const bool fixed = solution == GPS_SOLUTION_FIXED;
        reading->m_north_precision = fixed ? 0.005 : 1.2;
        reading->m_east_precision = fixed ? 0.005 : 1.5;
        reading->m_vertical_precision = fixed ? 0.01 : 2.3;
        reading->m_horizontal_precision = std::sqrt(reading->m_north_precision * reading->m_north_precision +
                                                    reading->m_east_precision * reading->m_east_precision);
    }
    else if (m_behavior.m_latlon_jitter > 0.0 || m_behavior.m_height_jitter > 0.0)
    {
        double scale = 1.0;
        if (solution == GPS_SOLUTION_FLOAT)
            scale = 100.0;
        else if (solution != GPS_SOLUTION_FIXED)
            scale = 150.0;
        ApplyJitter(*reading, m_behavior.m_latlon_jitter * scale, m_behavior.m_height_jitter * scale);
        m_tilt_status = 0;
    }
    else
        m_tilt_status = 4;

    reading->m_tilt_companion = m_azimuth;

    if (Logging())
        g_debug->WriteDebugComment(
            DRIVER,
            "GPSSimulation m_meters_per_second=%.3lfm m_latlon_jitter=%.3lfm m_lat=%.3lf rad "
            "m_lon=%.3lf rad m_azimuth=%.2lfdeg",
            m_meters_per_second, m_behavior.m_latlon_jitter, m_lat, m_lon, Format::r2d(m_azimuth));
    m_last_update_tick = Now();
    return 0;
}

ErrorID MovingPositionSimulation::UpdateMeasurement(double measurement[3])
{
    if (measurement == nullptr)
        return ErrorString(20);
    if (static_cast<int16_t>(m_settings.m_source) != SIMULATION_SOURCE_START_FROM_POSITION)
        return 0;
    Advance();
    double station_lat = m_station_lat;
    double station_lon = m_station_lon;
    if (m_station_lat == 0.0)
    {
        station_lat = m_settings.m_lat;
        station_lon = m_settings.m_lon;
    }
    double azimuth = 0.0;
    double back_azimuth = 0.0;
    double distance = 0.0;
    if (GeoTransform::Inverse(station_lat, station_lon, m_lat, m_lon, azimuth, back_azimuth, distance,
                              WGS84_A, WGS84_F))
    {
        measurement[0] = azimuth;
        measurement[1] = kPi / 2.0;
        measurement[2] = distance;
    }
    m_last_update_tick = Now();
    return 0;
}

bool MovingPositionSimulation::AcceptsCommand(CommandType type) const
{
    if (type == CMD_SEND_STATION_SETUP || type == CMD_SEND_STATION_SETUP_LLH)
        return true;
    if (static_cast<int16_t>(m_settings.m_source) != SIMULATION_SOURCE_START_FROM_POSITION)
        return false;
    const int value = static_cast<int>(type);
    return (value >= 153 && value <= 160) || (value >= 162 && value <= 166) ||
           (value >= 170 && value <= 173) || value == 177 || value == 182 || value == 183 || value == 476 ||
           value == 477;
}

void MovingPositionSimulation::Step(double step, double direction, const char* name)
{
    const double north = step * std::cos(direction);
    const double east = step * std::sin(direction);
    Displace(north, east, 0.0);
    if (Logging())
        g_debug->WriteDebugComment(DRIVER, "GPSSimulation %s north_step=%.3lfm east_step=%.3lfm", name, north,
                                   east);
}

ErrorID MovingPositionSimulation::ProcessCommand(CommandType type, const CommandArgument* args)
{
    CommandArgumentReader reader(args);
    switch (type)
    {
    case CMD_SET_ROVER_POSITION:
    {
        const double lat = reader.Next<double>();
        const double lon = reader.Next<double>();
        const double hgt = reader.Next<double>();
        SetPosition(lat, lon, hgt);
        return 0;
    }
    case CMD_MOVE_UP:
        Displace(0.0, 0.0, m_behavior.m_height_step);
        return 0;
    case CMD_MOVE_DOWN:
        Displace(0.0, 0.0, -m_behavior.m_height_step);
        return 0;
    case CMD_MOVE_FASTER:
        if (m_meters_per_second < m_behavior.m_min_speed)
            m_meters_per_second = m_behavior.m_min_speed;
        else
            m_meters_per_second *= m_behavior.m_speed_factor;
        if (m_meters_per_second > m_behavior.m_max_speed)
            m_meters_per_second = m_behavior.m_max_speed;
        return 0;
    case CMD_MOVE_SLOWER:
        if (m_meters_per_second < m_behavior.m_min_speed)
            m_meters_per_second = 0.0;
        else if (m_behavior.m_speed_factor != 0.0)
            m_meters_per_second /= m_behavior.m_speed_factor;
        return 0;
    case CMD_SET_SPEED:
        m_meters_per_second = reader.Next<double>();
        return 0;
    case CMD_MOVE_REVERSE:
        m_azimuth = aepc(m_azimuth - kPi, false);
        return 0;
    case CMD_MOVE_TOGGLE_STOP:
        m_paused = !m_paused;
        return 0;
    case CMD_MOVE_DIRECTION:
        m_azimuth = reader.Next<double>();
        return 0;
    case CMD_STEP_LEFT:
    case CMD_STEP_RIGHT:
    case CMD_STEP_FORWARD:
    case CMD_STEP_BACK:
    {
        double step = reader.Next<double>();
        if (std::fabs(step - kMissing) < 1e-6)
            step = m_meters_per_second;
        static const struct
        {
            CommandType type;
            double turn;
            const char* name;
        } steps[] = {{CMD_STEP_LEFT, -kPi / 2.0, "STEP_LEFT"},
                     {CMD_STEP_RIGHT, kPi / 2.0, "STEP_RIGHT"},
                     {CMD_STEP_FORWARD, 0.0, "STEP_FORWARD"},
                     {CMD_STEP_BACK, kPi, "STEP_BACK"}};
        for (const auto& entry : steps)
            if (entry.type == type)
                Step(step, m_azimuth + entry.turn, entry.name);
        return 0;
    }
    case CMD_SET_SIMULATION_BEHAVIOR:
    {
        const auto* behavior = reader.Next<const SimulationBehavior*>();
        if (behavior != nullptr)
        {
            m_behavior = *behavior;
            m_meters_per_second = m_behavior.m_min_speed;
        }
        return 0;
    }
    case CMD_SET_HEADING_LEFT:
        m_azimuth = -kPi / 2.0;
        return 0;
    case CMD_SET_HEADING_RIGHT:
        m_azimuth = kPi / 2.0;
        return 0;
    case CMD_CHANGE_POSITION_EAST:
    {
        const double east = reader.Next<double>();
        Displace(0.0, east, 0.0);
        if (Logging())
            g_debug->WriteDebugComment(DRIVER, "GPSSimulation CHANGE_POSITION_EAST east_step=%.3lfm", east);
        return 0;
    }
    case CMD_CHANGE_POSITION_NORTH:
    {
        const double north = reader.Next<double>();
        Displace(north, 0.0, 0.0);
        if (Logging())
            g_debug->WriteDebugComment(DRIVER, "GPSSimulation CHANGE_POSITION_NORTH north_step=%.3lfm",
                                       north);
        return 0;
    }
    case CMD_SET_POSITION:
    {
        const auto* point = reader.Next<const Point*>();
        if (point == nullptr || point->y == 0.0)
            return 20;
        SetPosition(point->y, point->x, point->z);
        return 0;
    }
    case CMD_MOVE_PAUSE:
        m_paused = true;
        return 0;
    case CMD_MOVE_RESUME:
        m_paused = false;
        m_last_update_tick = Now();
        return 0;
    case CMD_SIMULATION_TURN_RIGHT:
        if (m_meters_per_second < m_behavior.m_min_speed)
            m_meters_per_second = m_behavior.m_min_speed;
        m_azimuth = aepc(m_azimuth + m_behavior.m_turn_step, false);
        return 0;
    case CMD_SIMULATION_TURN_LEFT:
        if (m_meters_per_second < m_behavior.m_min_speed)
            m_meters_per_second = m_behavior.m_min_speed;
        m_azimuth = aepc(m_azimuth - m_behavior.m_turn_step, false);
        return 0;
    default:
        return PositionSimulation::ProcessCommand(type, args);
    }
}
