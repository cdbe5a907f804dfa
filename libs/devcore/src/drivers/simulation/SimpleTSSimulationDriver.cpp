#include "SimulatedPort.h"

#include <basekit/Format.h>
#include <devcore/PositionMessage.h>
#include <devcore/drivers/SimpleTSSimulationDriver.h>
#include <new>

SimpleTSSimulationDriver::SimpleTSSimulationDriver(const DoDynObjectInfo& info, IProtocol* protocol,
                                                   SimulatedMeasurementFunction measurement,
                                                   SimulatedAnglesFunction angles)
    : TPSDriver(info, protocol), m_angles_function(angles), m_measurement_function(measurement)
{
    SetNullPortOptions(*this);
}

bool SimpleTSSimulationDriver::AcceptsCommand(CommandType type)
{
    switch (type)
    {
    case CMD_GET_COM_DEFAULTS:
    case CMD_GET_COM_OPTIONS:
        return true;
    case CMD_ESTABLISH_LINK:
    case CMD_SET_BAUD:
    case CMD_SET_HA:
    case CMD_SEND_TS_SETTINGS:
        return false;
    default:
        return TPSDriver::AcceptsCommand(type);
    }
}

ErrorID SimpleTSSimulationDriver::EstablishLink(StatusReport*)
{
    return 0;
}

ErrorID SimpleTSSimulationDriver::Ping(StatusReport*)
{
    return 0;
}

ErrorID SimpleTSSimulationDriver::SetAngle(double)
{
    return 0;
}

ErrorID SimpleTSSimulationDriver::PowerOn()
{
    return 0;
}

ErrorID SimpleTSSimulationDriver::PowerOff()
{
    return 0;
}

ErrorID SimpleTSSimulationDriver::Reset(StatusReport*)
{
    return 0;
}

ErrorID SimpleTSSimulationDriver::SetBaud(unsigned long)
{
    return 0;
}

IPort* SimpleTSSimulationDriver::GetPort()
{
    return GetSimulatedPort(*this);
}

ErrorID SimpleTSSimulationDriver::MeasurePosition(SensorMessage*& message, StatusReport*)
{
    message = nullptr;
    CriticalSectionLocker lock(m_lock);
    m_last_raw_point.Initialize();
    if (m_measurement_function == nullptr)
        return 1;
    double horizontal = 0.0, vertical = 0.0, distance = 0.0;
    if (ErrorID e = m_measurement_function(horizontal, vertical, distance))
        return e;
    TotalStationReading& reading = m_last_raw_point.m_reading;
    reading.m_horizontal_angle = horizontal;
    reading.m_vertical_angle = Format::ConvertVerticalToZenith(vertical);
    reading.m_slope_distance = distance;
    m_last_raw_point.m_quality = POSITION_QUALITY_HIGH;
    auto* made = new (std::nothrow) TPSPositionMessage(m_last_raw_point, m_name);
    if (made == nullptr)
        return ErrorString(20);
    made->SetMessageType(MSG_TYPE_POSITION);
    message = made;
    return 0;
}

ErrorID SimpleTSSimulationDriver::MeasureAngle(SensorMessage*& message, StatusReport*)
{
    message = nullptr;
    CriticalSectionLocker lock(m_lock);
    m_last_raw_point.Initialize();
    if (m_angles_function == nullptr)
        return 1;
    double horizontal = 0.0, vertical = 0.0;
    if (ErrorID e = m_angles_function(horizontal, vertical))
        return e;
    TotalStationReading& reading = m_last_raw_point.m_reading;
    reading.m_horizontal_angle = horizontal;
    reading.m_vertical_angle = Format::ConvertVerticalToZenith(vertical);
    m_last_raw_point.m_quality = POSITION_QUALITY_HIGH;
    auto* made = new (std::nothrow) TPSPositionMessage(m_last_raw_point, m_name);
    if (made == nullptr)
        return ErrorString(20);
    made->SetMessageType(MSG_TYPE_ANGLES);
    message = made;
    return 0;
}
