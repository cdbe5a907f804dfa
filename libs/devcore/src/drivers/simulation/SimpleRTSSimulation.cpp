#include "SimulatedPort.h"
#include "SimulatedTiming.h"

#include <basekit/DebugLog.h>
#include <basekit/Format.h>
#include <devcore/PositionMessage.h>
#include <devcore/TSOptionTexts.h>
#include <devcore/drivers/SimpleRTSSimulation.h>
#include <new>

namespace
{
constexpr uint32_t kMessagePeriod = 200;
} // namespace

SimpleRTSSimulation::SimpleRTSSimulation(const DoDynObjectInfo& info, IProtocol* protocol,
                                         PositionSimulation*& simulation)
    : TPSDriver(info, protocol), m_reading_simulation(simulation)
{
    SetNullPortOptions(*this);
    CreatePositionSimulation(m_reading_simulation);
}

SimpleRTSSimulation::~SimpleRTSSimulation() = default;

String SimpleRTSSimulation::GetType()
{
    return L"SIM-RTS";
}

ErrorID SimpleRTSSimulation::EstablishLink(StatusReport*)
{
    return 0;
}

ErrorID SimpleRTSSimulation::PowerOn()
{
    return 0;
}

ErrorID SimpleRTSSimulation::PowerOff()
{
    return 0;
}

ErrorID SimpleRTSSimulation::SetBaud(unsigned long)
{
    return 0;
}

ErrorID SimpleRTSSimulation::Ping(StatusReport*)
{
    Usleep(500);
    return 0;
}

ErrorID SimpleRTSSimulation::Reset(StatusReport*)
{
    CriticalSectionLocker lock(m_lock);
    if (m_reading_simulation != nullptr)
        m_reading_simulation->Restart();
    return 0;
}

ErrorID SimpleRTSSimulation::StartSearch(SearchMethod, StatusReport*)
{
    return 0;
}

ErrorID SimpleRTSSimulation::StopSearch(StatusReport*)
{
    return 0;
}

ErrorID SimpleRTSSimulation::TurnToAngleAbsolute(double, double, StatusReport*)
{
    return 0;
}

ErrorID SimpleRTSSimulation::TurnAngleRelative(double, double, StatusReport*)
{
    return 0;
}

ErrorID SimpleRTSSimulation::StartTracking(bool, StatusReport*)
{
    m_tracking_status = TS_TRACKING_TRACKING;
    return 0;
}

ErrorID SimpleRTSSimulation::StopTracking(StatusReport*)
{
    if (m_tracking_status == TS_TRACKING_TRACKING)
        m_tracking_status = TS_TRACKING_LOCKED;
    return 0;
}

ErrorID SimpleRTSSimulation::GotoStandby(StatusReport*)
{
    m_tracking_status = TS_TRACKING_STANDBY;
    return 0;
}

IPort* SimpleRTSSimulation::GetPort()
{
    return GetSimulatedPort(*this);
}

ErrorID SimpleRTSSimulation::SetSimulationSettings(double lat, double lon, double hgt,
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

ErrorID SimpleRTSSimulation::GetSimulationSettings(double* lat, double* lon, double* hgt,
                                                   PositionSimulationSource* source, wchar_t* file,
                                                   unsigned int file_chars)
{
    CriticalSectionLocker lock(m_lock);
    if (m_reading_simulation == nullptr)
        return ErrorString(20);
    return m_reading_simulation->GetSettings(lat, lon, hgt, source, file, file_chars);
}

ErrorID SimpleRTSSimulation::GetPosition()
{
    CriticalSectionLocker lock(m_lock);
    m_last_raw_point.m_time = KorvaneTime::Now();
    m_last_raw_point.m_latency = 0.03;
    m_last_raw_point.m_quality = POSITION_QUALITY_HIGH;
    m_last_raw_point.m_status = L"Success (Sim)";
    if (m_reading_simulation == nullptr)
        return ErrorString(21, L"m_reading_simulation");
    TotalStationReading& reading = m_last_raw_point.m_reading;
    double measurement[3] = {reading.m_horizontal_angle, reading.m_vertical_angle, reading.m_slope_distance};
    const ErrorID result = m_reading_simulation->UpdateMeasurement(measurement);
    reading.m_horizontal_angle = measurement[0];
    reading.m_vertical_angle = measurement[1];
    reading.m_slope_distance = measurement[2];
    return result;
}

ErrorID SimpleRTSSimulation::StartStream(MessageType type, StatusReport* report)
{
    m_stream_state = type;
    if (type == MSG_TYPE_POSITION || type == MSG_TYPE_ALL)
    {
        m_position_stream = true;
        m_last_position_tick = 0;
    }
    if (type == MSG_TYPE_ANGLES || type == MSG_TYPE_ALL)
    {
        m_angle_stream = true;
        m_last_angle_tick = 0;
    }
    if (type == MSG_TYPE_POSITION && m_tracking_status != TS_TRACKING_TRACKING)
        StartTracking(true, report);
    return 0;
}

ErrorID SimpleRTSSimulation::StopStream(MessageType type, StatusReport* report)
{
    if (type == MSG_TYPE_POSITION || type == MSG_TYPE_ALL)
        m_position_stream = false;
    if (type == MSG_TYPE_ANGLES || type == MSG_TYPE_ALL)
        m_angle_stream = false;
    if (type == MSG_TYPE_POSITION)
    {
        if (m_tracking_status == TS_TRACKING_TRACKING)
            StopTracking(report);
    }
    else if (type == MSG_TYPE_ANGLES)
    {
        if (m_tracking_status == TS_TRACKING_TRACKING || m_tracking_status == TS_TRACKING_LOCKED)
            GotoStandby(report);
    }
    else if (type == MSG_TYPE_ALL)
        GotoStandby(report);
    return 0;
}

ErrorID SimpleRTSSimulation::GetStreamMessage(SensorMessage*& message, unsigned long, bool, MessageType type,
                                              StatusReport* report)
{
    message = nullptr;
    {
        CriticalSectionLocker lock(m_lock);
        m_last_raw_point.Initialize();
        m_last_raw_point.m_reading.m_measurement_words[TRACKING_STATUS_WORD] = m_tracking_status.load();
    }
    if (m_position_stream && (type == MSG_TYPE_POSITION || type == MSG_TYPE_ALL))
    {
        if (!SimulationSleepSince(m_last_position_tick, kMessagePeriod, report))
            return 234;
        GetPosition();
        CriticalSectionLocker lock(m_lock);
        if (m_tracking_status == TS_TRACKING_TRACKING)
            m_stream_state = MSG_TYPE_POSITION;
        else
        {
            m_stream_state = MSG_TYPE_ANGLES;
            m_last_raw_point.m_reading.m_slope_distance = 0.0;
        }
        message = new (std::nothrow) TPSPositionMessage(m_last_raw_point, m_name);
        m_last_position_tick = SimulationNow();
    }
    else if (type == MSG_TYPE_ALL || (type == MSG_TYPE_ANGLES && m_angle_stream))
    {
        m_stream_state = MSG_TYPE_ANGLES;
        if (!SimulationSleepSince(m_last_angle_tick, kMessagePeriod, report))
            return 234;
        GetPosition();
        CriticalSectionLocker lock(m_lock);
        m_last_raw_point.m_reading.m_slope_distance = 0.0;
        message = new (std::nothrow) TPSPositionMessage(m_last_raw_point, m_name);
        if (message != nullptr)
            message->SetMessageType(MSG_TYPE_ANGLES);
        m_last_angle_tick = SimulationNow();
    }
    else
    {
        Usleep(50);
        return 5;
    }
    if (message == nullptr)
        return ErrorString(20);
    if (g_debug->IsDebugLoggingOn(DRIVER))
    {
        const TotalStationReading& reading = m_last_raw_point.m_reading;
        g_debug->WriteDebugComment(
            DRIVER, "Creating TPSPositionMessage with ha=%lf za=%lf sd=%lfm track_stat=%s",
            Format::r2d(reading.m_horizontal_angle), Format::r2d(reading.m_vertical_angle),
            reading.m_slope_distance, GetTrackStatusAsString(m_tracking_status.load()).c_char_str());
    }
    return 0;
}

ErrorID SimpleRTSSimulation::GetMessageW(MessageType type, SensorMessage*& message, unsigned long timeout,
                                         StatusReport* report)
{
    CriticalSectionLocker lock(m_lock);
    message = nullptr;
    const bool position_stream = m_position_stream;
    const bool angle_stream = m_angle_stream;
    StartStream(type, report);
    const ErrorID result = GetStreamMessage(message, timeout, false, type, report);
    m_position_stream = position_stream;
    m_angle_stream = angle_stream;
    return result;
}

bool SimpleRTSSimulation::AcceptsCommand(CommandType type)
{
    switch (type)
    {
    case CMD_POWER_ON:
    case CMD_POWER_OFF:
    case CMD_ESTABLISH_LINK:
    case CMD_SET_BAUD:
        return false;
    case CMD_GET_COM_DEFAULTS:
    case CMD_GET_COM_OPTIONS:
    case CMD_START_POSITION_STREAM:
    case CMD_START_ANGLE_STREAM:
    case CMD_SET_SIMULATION_BEHAVIOR:
    case CMD_CYCLE_TRACKING_STATUS:
    case CMD_SET_SIMULATION_SETTINGS:
    case CMD_GET_SIMULATION_SETTINGS:
    case CMD_TURN_TO_ANGLE_ABS:
    case CMD_TURN_ANGLE_REL:
    case CMD_START_SEARCH:
    case CMD_STOP_SEARCH:
    case CMD_GOTO_STANDBY:
    case CMD_START_TRACKING:
    case CMD_STOP_TRACKING:
    case CMD_TS_SET_TARGET_TYPE:
    case CMD_TS_SET_PRISM_OFFSET:
    case CMD_TS_SET_TARGET:
        return true;
    default:
        break;
    }
    {
        CriticalSectionLocker lock(m_lock);
        if (m_reading_simulation != nullptr && m_reading_simulation->AcceptsCommand(type))
            return true;
    }
    return TPSDriver::AcceptsCommand(type);
}

ErrorID SimpleRTSSimulation::DoProcessCommand(CommandType type, const CommandArgument* list)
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
    case CMD_CYCLE_TRACKING_STATUS:
    {
        CriticalSectionLocker lock(m_lock);
        TSTrackingStatus next = TS_TRACKING_STANDBY;
        if (m_tracking_status == TS_TRACKING_STANDBY)
            next = TS_TRACKING_LOCKED;
        else if (m_tracking_status == TS_TRACKING_LOCKED)
            next = TS_TRACKING_TRACKING;
        m_tracking_status = next;
        m_last_raw_point.m_reading.m_measurement_words[TRACKING_STATUS_WORD] = next;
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
    case CMD_GET_TS_MEASUREMENT:
    {
        const auto message_type = args.Next<MessageType>();
        auto** out = args.Next<SensorMessage**>();
        args.Skip();
        auto* report = args.Next<StatusReport*>();
        if (out == nullptr)
            return ErrorString(20);
        return GetMessageW(message_type, *out, 1000, report);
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
    const ErrorID result = TPSDriver::DoProcessCommand(type, list);
    if (result != 29)
        return result;
    if (g_debug->IsDebugLoggingOn(DRIVER))
        g_debug->WriteDebugComment(DRIVER, "SimpleRTSSimulation %s not supported!!",
                                   GetCommandTypeName(type));
    return 29;
}
