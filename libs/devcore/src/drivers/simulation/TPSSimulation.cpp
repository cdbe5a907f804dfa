#include <atomic>
#include <basekit/Geometry.h>
#include <basekit/IsNearlyEqual.h>
#include <basekit/Matrix4x4.h>
#include <basekit/Thread.h>
#include <basekit/Units.h>
#include <devcore/PositionMessage.h>
#include <devcore/drivers/TPSSimulation.h>
#include <devcore/ports/IConnection.h>
#include <new>

namespace
{
// The counter shared by every TPSSimulation of the process.
std::atomic<double> s_counter{0.0};
} // namespace

TPSSimulation::TPSSimulation(const DoDynObjectInfo& info, IProtocol* protocol)
    : TPSDriver(info, protocol), m_base_point(Point::null), m_offset_point(Point::null),
      m_antenna_offset(0.0, 0.0, 0.0), m_spare_point(Point::null), m_antenna_point(Point::null)
{
}

String TPSSimulation::GetType()
{
    return L"SIM-TPS";
}

ErrorID TPSSimulation::Assign(IConnection*& connection)
{
    if (connection != nullptr)
    {
        connection->Release();
        connection = nullptr;
    }
    return 0;
}

ErrorID TPSSimulation::EstablishLink(StatusReport*)
{
    return 0;
}

ErrorID TPSSimulation::Ping(StatusReport*)
{
    return 0;
}

ErrorID TPSSimulation::PowerOn()
{
    return 0;
}

ErrorID TPSSimulation::PowerOff()
{
    return 0;
}

ErrorID TPSSimulation::SetBaud(unsigned long)
{
    return ErrorString(29);
}

ErrorID TPSSimulation::Reset(StatusReport*)
{
    m_scale = 1.5;
    m_second_scale = 0.0;
    m_heading_reference = 0.0;
    m_first_flag = m_second_flag = m_third_flag = m_fourth_flag = false;
    m_base_point.x = m_base_point.y = m_base_point.z = 0.0;
    m_base_point.x += m_offset_point.x;
    m_base_point.y += m_offset_point.y;
    m_base_point.z += m_offset_point.z;
    return 0;
}

bool TPSSimulation::AcceptsCommand(CommandType type)
{
    const int value = static_cast<int>(type);
    if (type == CMD_ESTABLISH_LINK || type == CMD_SET_BAUD)
        return false;
    if ((value >= 151 && value <= 156) || (value >= 158 && value <= 160) || (value >= 177 && value <= 179))
        return true;
    return TPSDriver::AcceptsCommand(type);
}

ErrorID TPSSimulation::DoProcessCommand(CommandType, const CommandArgument*)
{
    return 0;
}

ErrorID TPSSimulation::StartStream(MessageType type, StatusReport*)
{
    if (type == MSG_TYPE_ALL || type == MSG_TYPE_POSITION || type == MSG_TYPE_ANGLES)
        m_streaming = true;
    return 0;
}

ErrorID TPSSimulation::StopStream(MessageType type, StatusReport*)
{
    if (type == MSG_TYPE_ALL || type == MSG_TYPE_POSITION || type == MSG_TYPE_ANGLES)
        m_streaming = false;
    return 0;
}

ErrorID TPSSimulation::GetMessageW(MessageType type, SensorMessage*& message, unsigned long timeout,
                                   StatusReport* report)
{
    m_streaming = true;
    return GetStreamMessage(message, timeout, false, type, report);
}

ErrorID TPSSimulation::GetStreamMessage(SensorMessage*& message, unsigned long, bool, MessageType type,
                                        StatusReport*)
{
    message = nullptr;
    Usleep(100);
    if (!m_streaming)
        return 0;
    if (type != MSG_TYPE_ALL && type != MSG_TYPE_POSITION && type != MSG_TYPE_ANGLES)
        return 0;
    CriticalSectionLocker lock(m_lock);
    if (GetPosition() != 0)
        return 0;
    auto* made = new (std::nothrow) TPSPositionMessage(m_last_raw_point, m_name);
    if (made == nullptr)
        return ErrorString(20);
    if (type == MSG_TYPE_ANGLES)
        made->SetMessageType(MSG_TYPE_ANGLES);
    message = made;
    return 0;
}

ErrorID TPSSimulation::GetPosition()
{
    const double c = s_counter.fetch_add(0.001);
    m_last_raw_point.m_time = KorvaneTime::Now();
    m_last_raw_point.m_latency = 0.03;
    m_last_raw_point.m_quality = POSITION_QUALITY_HIGH;
    m_last_raw_point.m_status = L"Success (Sim)";
    m_last_raw_point.m_reading.m_horizontal_angle = c + 2.0;
    m_last_raw_point.m_reading.m_vertical_angle = c + 1.5;
    m_last_raw_point.m_reading.m_slope_distance = c + 100.0;
    return 0;
}

ErrorID TPSSimulation::CalculateAntennaPosition()
{
    m_antenna_point = m_base_point;
    if (IsNearlyEqual(m_base_point.z, 98765432.1))
        return 0;
    Matrix4x4 rotation;
    rotation.orient(m_roll, -m_pitch, aepc(m_heading - m_heading_reference, false));
    const Point turned = rotation * m_antenna_offset;
    m_antenna_point.x += turned.x;
    m_antenna_point.y += turned.y;
    m_antenna_point.z += turned.z;
    return 0;
}

ErrorID TPSSimulation::CalculateManualPosition()
{
    const double factor = Units::units2d(Units::LinearUnitType);
    const Point converted(m_antenna_point.x * factor, m_antenna_point.y * factor, m_antenna_point.z * factor);
    (void)converted;
    return 0;
}
