#include "SimulatedPort.h"
#include "SimulatedTiming.h"

#include <basekit/DebugLog.h>
#include <basekit/Errors.h>
#include <cmath>
#include <cstring>
#include <devcore/GNSSConversions.h>
#include <devcore/PositionMessage.h>
#include <devcore/SensorMessage.h>
#include <devcore/drivers/GPSCorrections.h>
#include <devcore/drivers/GPSSentenceParsing.h>
#include <devcore/drivers/SimpleGPSSimulation.h>
#include <new>

namespace
{
bool Logging()
{
    return g_debug->IsDebugLoggingOn(DRIVER);
}
} // namespace

SimpleGPSSimulation::SimpleGPSSimulation(const DoDynObjectInfo& info, IProtocol* protocol,
                                         PositionSimulation*& simulation)
    : GPSDriver(info, protocol), m_reading_simulation(simulation)
{
    SetNullPortOptions(*this);

    m_log_extension = L".log";
    // What the simulated receiver offers, as base and as rover: the log
    // intervals, the position rates it paces its stream by, the satellite
    // systems of its sky and its built-in antenna.
    for (GPSOptions* options : {&m_base_options, &m_rover_options})
    {
        options->m_log_rates = 250984;
        options->m_pos_rates = 1 | 2 | 4 | 8;
        options->m_supports_gps = true;
        options->m_supports_glonass = true;
        options->m_supports_sbas = true;
        options->m_has_internal_antenna = true;
    }
    m_internal_antenna_manufacturer = L"None";
    m_internal_antenna_model = L"NONE                ";

    LoadSatList();

    GPSReading& reading = m_cached_raw.m_reading;
    reading.m_sats_tracked = m_visible_sats.NumVisible();
    reading.m_sats_used = m_visible_sats.NumUsed();
    reading.m_hdop = m_visible_sats.hdop;
    reading.m_vdop = m_visible_sats.vdop;
    reading.m_gdop = m_visible_sats.gdop;
    reading.m_correction_age = 999.0;
    reading.m_north_precision = 0.013;
    reading.m_east_precision = 0.015;
    reading.m_vertical_precision = 0.02;
    reading.m_horizontal_precision = std::sqrt(0.000394);
    reading.m_error_type = GPS_ERROR_RMS;
    reading.m_solution_type = static_cast<GPSSolutionType>(m_solution_type);
    m_cached_raw.m_quality = POSITION_QUALITY_HIGH;
    m_cached_raw.m_status = L"RTK Fixed (Sim)";
    std::strncpy(reading.m_base_station_id, "Simulation", GPS_BASE_STATION_ID_LENGTH - 1);

    if (CreatePositionSimulation(m_reading_simulation) == 0 && m_reading_simulation != nullptr)
        m_reading_simulation->Restart();
}

SimpleGPSSimulation::~SimpleGPSSimulation() = default;

String SimpleGPSSimulation::GetType()
{
    return L"SIM-GPS";
}

ErrorID SimpleGPSSimulation::EstablishLink(StatusReport*)
{
    return 0;
}

ErrorID SimpleGPSSimulation::GetHeartbeat(StatusReport*)
{
    return 0;
}

ErrorID SimpleGPSSimulation::PowerOn()
{
    return 0;
}

ErrorID SimpleGPSSimulation::PowerOff()
{
    return 0;
}

ErrorID SimpleGPSSimulation::SetBaud(unsigned long)
{
    return 0;
}

ErrorID SimpleGPSSimulation::StartLogTag(StatusReport*)
{
    return 0;
}

ErrorID SimpleGPSSimulation::EndLogTag(StatusReport*)
{
    return 0;
}

ErrorID SimpleGPSSimulation::Ping(StatusReport*)
{
    Usleep(250);
    return 0;
}

ErrorID SimpleGPSSimulation::Reset(StatusReport*)
{
    CriticalSectionLocker lock(m_lock);
    if (m_reading_simulation != nullptr)
        m_reading_simulation->Restart();
    return 0;
}

ErrorID SimpleGPSSimulation::SetAsRover(StatusReport* report)
{
    if (report != nullptr && report->PulseUserCancelled())
        return ErrorString(234);
    return 0;
}

ErrorID SimpleGPSSimulation::GetModelInfo(StatusReport*)
{
    std::strncpy(m_serial_number, "13000015", sizeof m_serial_number - 1);
    m_have_model_info = true;
    return 0;
}

void SimpleGPSSimulation::ClearCachedBaseInfo() {}

IPort* SimpleGPSSimulation::GetPort()
{
    return GetSimulatedPort(*this);
}

ErrorID SimpleGPSSimulation::GetLogStatus(long& free_space, long& total_space, bool& logging, bool& card,
                                          StatusReport* report)
{
    return GetDCLogStatus(free_space, total_space, logging, card, report);
}

ErrorID SimpleGPSSimulation::GetLogFiles(FileEntryList& list, StatusReport* report)
{
    return GetDCLogFiles(list, report);
}

ErrorID SimpleGPSSimulation::DeleteLogFile(const char* name, StatusReport* report)
{
    return DeleteDCLogFile(name, report);
}

ErrorID SimpleGPSSimulation::OpenLogFile(const char* name, GPSAntennaHeight* antenna, bool,
                                         StatusReport* report)
{
    if (Logging())
        g_debug->WriteDebugComment(DRIVER, "SimpleGPSSimulation::OpenLogFile %s",
                                   name != nullptr ? name : "");
    g_errors->FlushErrors();
    if (name == nullptr || antenna == nullptr)
        return ErrorString(20);
    String file(name);
    if (file.Find(L'.') == String::npos)
        file = file + m_log_extension;
    if (m_dc_log.IsStarted())
        m_dc_log.End();
    if (ErrorID e = m_dc_log.Start(m_log_path + file))
        return e;
    static const char header[] = "Simulation Log File\r\n";
    if (ErrorID e = m_dc_log.Write(reinterpret_cast<const unsigned char*>(header), sizeof header - 1))
        return e;
    StartStream(static_cast<MessageType>(20), report);
    return 0;
}

ErrorID SimpleGPSSimulation::CloseLogFile(StatusReport*)
{
    if (Logging())
        g_debug->WriteDebugComment(DRIVER, "SimpleGPSSimulation::CloseLogFile");
    // A log whose last bytes cannot be written is reported, not closed as a
    // success.
    if (m_dc_log.IsStarted())
        return m_dc_log.End();
    return 0;
}

ErrorID SimpleGPSSimulation::GetAntennaList(std::list<GPSAntennaInfo>& list)
{
    GPSAntennaInfo internal;
    if (GetInternalAntenna(internal) == 0)
        list.push_back(internal);
    GPSAntennaInfo other;
    if (FindAntenna(L"Korvane", L"ZQX_410-HP      NONE", other) == 0)
        list.push_back(other);
    return 0;
}

void SimpleGPSSimulation::BaseFromStart(ElevationType type)
{
    double lat = 0.0, lon = 0.0, hgt = 0.0;
    PositionSimulationSource source = SIMULATION_SOURCE_START_FROM_POSITION;
    if (m_reading_simulation == nullptr ||
        m_reading_simulation->GetSettings(&lat, &lon, &hgt, &source, nullptr, 0) != 0)
        return;
    m_base_latitude = lat;
    m_base_longitude = lon;
    m_base_elevation.value = hgt;
    m_base_elevation.type = type;
    m_base_known = true;
}

void SimpleGPSSimulation::CopyBaseToReading()
{
    GPSReading& reading = m_cached_raw.m_reading;
    reading.m_base_latitude = m_base_latitude;
    reading.m_base_longitude = m_base_longitude;
    reading.m_base_height = m_base_elevation.value;
    reading.m_base_height_type = m_base_elevation.type;
}

ErrorID SimpleGPSSimulation::SendRTKToRover(const unsigned char* data, unsigned int length)
{
    CriticalSectionLocker lock(m_lock);
    m_last_corrections_tick = SimulationNow();
    if (!IsRTCM_3(m_gps_settings.m_rtk_type) && m_reading_simulation != nullptr && !m_base_known)
        BaseFromStart(ELEVATION_APC_ELLIPSOIDAL);
    if (ErrorID e = GPSDriver::SendRTKToRover(data, length))
        return e;
    CopyBaseToReading();
    return 0;
}

ErrorID SimpleGPSSimulation::GetBasePositionFromRover(double* latitude, double* longitude,
                                                      TypedElevation* elevation, char* id, StatusReport*)
{
    if (latitude == nullptr || longitude == nullptr || elevation == nullptr)
        return ErrorString(20);
    CriticalSectionLocker lock(m_lock);
    if (m_base_latitude == 0.0)
    {
        BaseFromStart(static_cast<ElevationType>(0x20001));
        CopyBaseToReading();
    }
    *latitude = m_base_latitude;
    *longitude = m_base_longitude;
    *elevation = m_base_elevation;
    if (id != nullptr)
    {
        std::memcpy(id, m_cached_raw.m_reading.m_base_station_id, GPS_BASE_STATION_ID_LENGTH);
        id[GPS_BASE_STATION_ID_LENGTH - 1] = '\0';
    }
    return 0;
}

ErrorID SimpleGPSSimulation::SetSimulationSettings(double lat, double lon, double hgt,
                                                   PositionSimulationSource source, wchar_t* file)
{
    CriticalSectionLocker lock(m_lock);
    const ErrorID saved = SetPositionSimulationSettings(m_reading_simulation, lat, lon, hgt, source, file);
    if (m_reading_simulation == nullptr)
        return saved;
    const ErrorID restarted = m_reading_simulation->Restart();
    // Settings that could not be saved are reported even when the simulation
    // runs on with them.
    return saved != 0 ? saved : restarted;
}

ErrorID SimpleGPSSimulation::GetSimulationSettings(double* lat, double* lon, double* hgt,
                                                   PositionSimulationSource* source, wchar_t* file,
                                                   unsigned int file_chars)
{
    CriticalSectionLocker lock(m_lock);
    if (m_reading_simulation == nullptr)
        return ErrorString(20);
    return m_reading_simulation->GetSettings(lat, lon, hgt, source, file, file_chars);
}

void SimpleGPSSimulation::LoadSatList()
{
    m_visible_sats.clear();
    m_visible_sats.gdop = 3.1;
    m_visible_sats.pdop = 2.37;
    m_visible_sats.hdop = 1.1;
    m_visible_sats.vdop = 2.1;

    struct Group
    {
        bool on;
        int count;
        int first_prn;
        double azimuth_step;
        double elevation;
        int32_t channel[3];
        int32_t use;
        SatType system;
    };
    const Group groups[] = {
        {true, 10, 2, 0.523, 0.523, {1, 1, 1}, 1, SatGPS},
        {m_gps_settings.m_glonass, 6, 33, 0.785, 0.785, {1, 1, -1}, 1, SatGLONASS},
        {m_gps_settings.m_use_sbas, 2, 131, 1.047, 1.047, {1, 1, -1}, 1, SatSBAS},
        {true, 1, 65, 0.0, 1.57, {0, 0, -1}, 0, SatGalileo},
    };
    for (const Group& group : groups)
    {
        if (!group.on)
            continue;
        for (int i = 0; i < group.count; ++i)
        {
            VisibleSat sat;
            sat.prn = group.count == 1 ? group.first_prn : 2 * i + group.first_prn;
            sat.azimuth = i * group.azimuth_step;
            sat.status = 1;
            sat.elevation = group.elevation;
            for (int k = 0; k < 3; ++k)
                sat.channelStatus[k] = group.channel[k];
            sat.signalToNoise[0] = 40 + i;
            sat.signalToNoise[1] = 31;
            sat.signalToNoise[2] = 20 + i;
            sat.use = group.use;
            sat.system = group.system;
            m_visible_sats.push_back(sat);
        }
    }
    static const int32_t breakdown[12] = {10, 10, 6, 6, 0, 0, 0, 1, 2, 2, 16, 19};
    std::memcpy(m_sat_breakdown, breakdown, sizeof m_sat_breakdown);
}

ErrorID SimpleGPSSimulation::GetPosition()
{
    CriticalSectionLocker lock(m_lock);
    GPSReading& reading = m_cached_raw.m_reading;
    m_cached_raw.m_time = KorvaneTime::Now();
    m_cached_raw.m_latency = 0.03;
    reading.m_solution_type = static_cast<GPSSolutionType>(m_solution_type);
    switch (m_solution_type)
    {
    case 0:
        m_cached_raw.m_quality = POSITION_QUALITY_NONE;
        m_cached_raw.m_status = L"No solution (Sim)";
        break;
    case 1:
        m_cached_raw.m_quality = POSITION_QUALITY_LOW;
        m_cached_raw.m_status = L"Autonomous (Sim)";
        break;
    case 2:
        m_cached_raw.m_quality = POSITION_QUALITY_MEDIUM;
        m_cached_raw.m_status = L"DGPS (Sim)";
        break;
    case 3:
        m_cached_raw.m_quality = POSITION_QUALITY_MEDIUM;
        m_cached_raw.m_status = L"RTK Float (Sim)";
        break;
    default:
        m_cached_raw.m_quality = POSITION_QUALITY_HIGH;
        m_cached_raw.m_status = L"RTK Fixed (Sim)";
        break;
    }
    if (m_reading_simulation == nullptr)
        return ErrorString(21, L"m_reading_simulation");
    const ErrorID result = m_reading_simulation->GetReading(&reading);
    if (result == 0)
    {
        SetElevationsFromRaw(reading, reading.m_phase_center_elevation, ELEVATION_APC_ELLIPSOIDAL, m_antenna);
        m_cached_tilt_status = m_reading_simulation->GetTiltStatus();
    }
    return result;
}

ErrorID SimpleGPSSimulation::StartStream(MessageType type, StatusReport*)
{
    if (type == MSG_TYPE_POSITION || type == MSG_TYPE_ALL)
    {
        m_position_stream = true;
        m_last_position_tick = 0;
    }
    if (type == MSG_TYPE_SAT_INFO || type == MSG_TYPE_ALL)
    {
        m_satellite_stream = true;
        m_last_satellite_tick = 0;
    }
    return 0;
}

ErrorID SimpleGPSSimulation::StopStream(MessageType type, StatusReport*)
{
    if (type == MSG_TYPE_POSITION || type == MSG_TYPE_ALL)
        m_position_stream = false;
    if (type == MSG_TYPE_SAT_INFO || type == MSG_TYPE_ALL)
        m_satellite_stream = false;
    return 0;
}

ErrorID SimpleGPSSimulation::GetStreamMessage(SensorMessage*& message, unsigned long, bool, MessageType type,
                                              StatusReport* report)
{
    message = nullptr;
    const int hertz = PosRateToHertz(m_gps_settings.m_pos_rate);
    const uint32_t period = 1000u / static_cast<uint32_t>(hertz > 0 ? hertz : 1);

    if (type == MSG_TYPE_ALL)
    {
        if (m_satellite_stream &&
            (m_last_satellite_tick == 0 || SimulationElapsed(m_last_satellite_tick, SimulationNow()) > 2000))
            type = MSG_TYPE_SAT_INFO;
        else if (m_position_stream)
            type = MSG_TYPE_POSITION;
    }

    if (m_position_stream && type == MSG_TYPE_POSITION)
    {
        if (!SimulationSleepSince(m_last_position_tick, period, report))
            return 234;
        GetPosition();
        CriticalSectionLocker lock(m_lock);
        const uint32_t now = SimulationNow();
        if (m_last_corrections_tick != 0)
            m_cached_raw.m_reading.m_correction_age = SimulationElapsed(m_last_corrections_tick, now) * 0.001;
        message = new (std::nothrow) GPSPositionMessage(m_cached_raw, m_name, false);
        m_last_position_tick = now;
        return message != nullptr ? 0 : ErrorString(20);
    }
    if (m_satellite_stream && type == MSG_TYPE_SAT_INFO)
    {
        if (!SimulationSleepSince(m_last_satellite_tick, 2000, report))
            return 234;
        CriticalSectionLocker lock(m_lock);
        message = new (std::nothrow) SatInfoMessage(m_visible_sats, m_name);
        m_last_satellite_tick = SimulationNow();
        return message != nullptr ? 0 : ErrorString(20);
    }
    Usleep(50);
    return 5;
}

ErrorID SimpleGPSSimulation::GetMessageW(MessageType type, SensorMessage*& message, unsigned long timeout,
                                         StatusReport* report)
{
    CriticalSectionLocker lock(m_lock);
    message = nullptr;
    const bool position_stream = m_position_stream;
    const bool satellite_stream = m_satellite_stream;
    StartStream(type, report);
    const ErrorID result = GetStreamMessage(message, timeout, false, type, report);
    m_position_stream = position_stream;
    m_satellite_stream = satellite_stream;
    return result;
}

bool SimpleGPSSimulation::AcceptsCommand(CommandType type)
{
    switch (static_cast<int>(type))
    {
    case 0:
    case 1:
    case 19:
    case 180:
        return false;
    case 5:
    case 6:
    case 53:
    case 54:
    case 60:
    case 71:
    case 72:
    case 82:
    case 83:
    case 99:
    case 101:
    case 102:
    case 106:
    case 108:
    case 109:
    case 111:
    case 112:
    case 113:
    case 120:
    case 122:
    case 123:
    case 124:
    case 133:
    case 134:
    case 137:
    case 141:
    case 145:
    case 166:
    case 169:
    case 175:
    case 176:
    case 416:
        return true;
    default:
        break;
    }
    {
        CriticalSectionLocker lock(m_lock);
        if (m_reading_simulation != nullptr && m_reading_simulation->AcceptsCommand(type))
            return true;
    }
    return GPSDriver::AcceptsCommand(type);
}

ErrorID SimpleGPSSimulation::DoProcessCommand(CommandType type, const CommandArgument* list)
{
    CommandArgumentReader args(list);
    switch (type)
    {
    case CMD_SET_SIMULATION_BEHAVIOR:
    {
        CriticalSectionLocker lock(m_lock);
        if (m_reading_simulation != nullptr)
            m_reading_simulation->ProcessCommand(type, list);
        return 0;
    }
    case CMD_SET_AS_BASE:
    case CMD_SET_BASE_POSITION:
        return 0;
    case CMD_CYCLE_GPS_SIMULATION_SOLUTION_TYPE:
    {
        CriticalSectionLocker lock(m_lock);
        m_solution_type = m_solution_type >= 4 ? 0 : m_solution_type + 1;
        return 0;
    }
    case CMD_SET_SIMULATION_SETTINGS:
    {
        const double lat = args.Next<double>();
        const double lon = args.Next<double>();
        const double hgt = args.Next<double>();
        const auto source = args.Next<PositionSimulationSource>();
        auto* file = args.Next<wchar_t*>();
        return SetSimulationSettings(lat, lon, hgt, source, file);
    }
    case CMD_GET_SIMULATION_SETTINGS:
    {
        auto* lat = args.Next<double*>();
        auto* lon = args.Next<double*>();
        auto* hgt = args.Next<double*>();
        auto* source = args.Next<PositionSimulationSource*>();
        auto* file = args.Next<wchar_t*>();
        const auto chars = args.Next<unsigned int>();
        return GetSimulationSettings(lat, lon, hgt, source, file, chars);
    }
    default:
        break;
    }
    {
        CriticalSectionLocker lock(m_lock);
        if (m_reading_simulation != nullptr)
        {
            const ErrorID result = m_reading_simulation->ProcessCommand(type, list);
            if (result != 29)
                return result;
        }
    }
    return GPSDriver::DoProcessCommand(type, list);
}
