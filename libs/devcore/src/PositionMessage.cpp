#include <cmath>
#include <devcore/PositionMessage.h>
#include <new>

namespace
{
// A value within 0.000001 of the missing-value marker has no value.
bool IsUnset(double value)
{
    return std::fabs(value - 98765432.1) < 0.000001;
}

// Nothing measured.
constexpr ErrorID ERR_NO_MEASUREMENT = 34;
} // namespace

PositionMessage::PositionMessage(PositionType positionType)
    : SensorMessage(MSG_TYPE_POSITION, String()), m_positionType(positionType), m_rawPoint(nullptr)
{
}

PositionMessage::PositionMessage(PositionType positionType, const String& sensorName)
    : SensorMessage(MSG_TYPE_POSITION, sensorName), m_positionType(positionType), m_rawPoint(nullptr)
{
}

PositionMessage::PositionMessage(const PositionMessage& other)
    : SensorMessage(other), m_positionType(other.m_positionType), m_rawPoint(nullptr)
{
}

void PositionMessage::AssignPosition(const PositionMessage& other)
{
    AssignMessage(other);
    m_positionType = other.m_positionType;
}

PositionType PositionMessage::GetPositionType() const
{
    return m_positionType;
}

PositionQuality PositionMessage::GetQuality() const
{
    CriticalSectionLocker lock(m_lock);
    return m_rawPoint != nullptr ? m_rawPoint->m_quality : POSITION_QUALITY_NONE;
}

String PositionMessage::GetStatus() const
{
    CriticalSectionLocker lock(m_lock);
    return m_rawPoint != nullptr ? m_rawPoint->m_status : String();
}

// Each accessor copies under the message's lock and records a failure only
// after leaving it, so that the lock is never held while the error stack takes
// its own.

ErrorID PositionMessage::GetUTC(KorvaneTime& time) const
{
    {
        CriticalSectionLocker lock(m_lock);
        if (m_rawPoint != nullptr && m_rawPoint->m_quality != POSITION_QUALITY_NONE)
        {
            time = m_rawPoint->m_time;
            return ERR_OK;
        }
    }
    return ErrorString(ERR_NO_MEASUREMENT);
}

ErrorID PositionMessage::GetPosition(Point& position) const
{
    {
        CriticalSectionLocker lock(m_lock);
        if (m_rawPoint != nullptr && m_rawPoint->m_quality != POSITION_QUALITY_NONE)
        {
            position = m_rawPoint->m_position;
            return ERR_OK;
        }
    }
    return ErrorString(ERR_NO_MEASUREMENT);
}

ErrorID PositionMessage::GetLatency(double& latency) const
{
    {
        CriticalSectionLocker lock(m_lock);
        if (m_rawPoint != nullptr && m_rawPoint->m_quality != POSITION_QUALITY_NONE)
        {
            latency = m_rawPoint->m_latency;
            return ERR_OK;
        }
    }
    return ErrorString(ERR_NO_MEASUREMENT);
}

ErrorID PositionMessage::GetRawPoint(RawPoint& rawPoint) const
{
    {
        CriticalSectionLocker lock(m_lock);
        if (m_rawPoint != nullptr)
        {
            rawPoint.Copy(*m_rawPoint);
            if (m_rawPoint->m_quality != POSITION_QUALITY_NONE)
                return ERR_OK;
        }
    }
    return ErrorString(ERR_NO_MEASUREMENT);
}

// ---------------------------------------------------------------------------

GPSPositionMessage::GPSPositionMessage() : PositionMessage(POSITION_TYPE_GPS)
{
    m_rawPoint = &m_gpsRawPoint;
}

GPSPositionMessage::GPSPositionMessage(const GPSRawPoint& rawPoint, const String& sensorName, bool alternate)
    : PositionMessage(POSITION_TYPE_GPS, sensorName), m_gpsRawPoint(rawPoint)
{
    m_rawPoint = &m_gpsRawPoint;
    if (alternate)
        m_messageType = MSG_TYPE_POSITION_ALTERNATE;
}

GPSPositionMessage::GPSPositionMessage(const GPSPositionMessage& other) : PositionMessage(other)
{
    {
        CriticalSectionLocker lock(other.m_lock);
        m_gpsRawPoint = other.m_gpsRawPoint;
    }
    m_rawPoint = &m_gpsRawPoint;
}

GPSPositionMessage& GPSPositionMessage::operator=(const GPSPositionMessage& other)
{
    if (this != &other)
    {
        AssignPosition(other);
        m_gpsRawPoint = other.m_gpsRawPoint;
    }
    return *this;
}

String GPSPositionMessage::GetSensorType() const
{
    return String(L"GPS");
}

SensorMessage* GPSPositionMessage::Clone() const
{
    CriticalSectionLocker lock(m_lock);
    return new (std::nothrow) GPSPositionMessage(*this);
}

ErrorID GPSPositionMessage::GetRawPoint(GPSRawPoint& rawPoint) const
{
    {
        CriticalSectionLocker lock(m_lock);
        if (m_gpsRawPoint.m_quality != POSITION_QUALITY_NONE)
        {
            rawPoint = m_gpsRawPoint;
            return ERR_OK;
        }
    }
    return ErrorString(ERR_NO_MEASUREMENT);
}

ErrorID GPSPositionMessage::GetLatLonElv(double& latitude, double& longitude, double& elevation) const
{
    {
        CriticalSectionLocker lock(m_lock);
        const GPSReading& r = m_gpsRawPoint.m_reading;
        if (!IsUnset(r.m_latitude) && !IsUnset(r.m_longitude) && !IsUnset(r.m_ground_elevation))
        {
            latitude = r.m_latitude;
            longitude = r.m_longitude;
            elevation = r.m_ground_elevation;
            return ERR_OK;
        }
    }
    return ErrorString(ERR_NO_MEASUREMENT);
}

ErrorID GPSPositionMessage::GetSats(int& tracked, int& used) const
{
    CriticalSectionLocker lock(m_lock);
    tracked = m_gpsRawPoint.m_reading.m_sats_tracked;
    used = m_gpsRawPoint.m_reading.m_sats_used;
    return ERR_OK;
}

ErrorID GPSPositionMessage::GetDOP(double& hdop, double& vdop, double& gdop) const
{
    {
        CriticalSectionLocker lock(m_lock);
        const GPSReading& r = m_gpsRawPoint.m_reading;
        if (!IsUnset(r.m_hdop) && !IsUnset(r.m_vdop) && !IsUnset(r.m_gdop))
        {
            hdop = r.m_hdop;
            vdop = r.m_vdop;
            gdop = r.m_gdop;
            return ERR_OK;
        }
    }
    return ErrorString(ERR_NO_MEASUREMENT);
}

ErrorID GPSPositionMessage::GetRMS(double& north, double& east, double& horizontal, double& vertical) const
{
    {
        CriticalSectionLocker lock(m_lock);
        const GPSReading& r = m_gpsRawPoint.m_reading;
        if (!IsUnset(r.m_horizontal_precision) && !IsUnset(r.m_vertical_precision))
        {
            north = r.m_north_precision;
            east = r.m_east_precision;
            horizontal = r.m_horizontal_precision;
            vertical = r.m_vertical_precision;
            return ERR_OK;
        }
    }
    return ErrorString(ERR_NO_MEASUREMENT);
}

// ---------------------------------------------------------------------------

TPSPositionMessage::TPSPositionMessage() : PositionMessage(POSITION_TYPE_TPS)
{
    m_rawPoint = &m_tpsRawPoint;
}

TPSPositionMessage::TPSPositionMessage(const TPSRawPoint& rawPoint, const String& sensorName)
    : PositionMessage(POSITION_TYPE_TPS, sensorName), m_tpsRawPoint(rawPoint)
{
    m_rawPoint = &m_tpsRawPoint;
}

TPSPositionMessage::TPSPositionMessage(const TPSPositionMessage& other) : PositionMessage(other)
{
    {
        CriticalSectionLocker lock(other.m_lock);
        m_tpsRawPoint = other.m_tpsRawPoint;
    }
    m_rawPoint = &m_tpsRawPoint;
}

TPSPositionMessage& TPSPositionMessage::operator=(const TPSPositionMessage& other)
{
    if (this != &other)
    {
        AssignPosition(other);
        m_tpsRawPoint = other.m_tpsRawPoint;
    }
    return *this;
}

String TPSPositionMessage::GetSensorType() const
{
    return String(L"TPS");
}

SensorMessage* TPSPositionMessage::Clone() const
{
    CriticalSectionLocker lock(m_lock);
    return new (std::nothrow) TPSPositionMessage(*this);
}

ErrorID TPSPositionMessage::GetRawPoint(TPSRawPoint& rawPoint) const
{
    {
        CriticalSectionLocker lock(m_lock);
        rawPoint = m_tpsRawPoint;
        if (m_tpsRawPoint.m_quality != POSITION_QUALITY_NONE)
            return ERR_OK;
    }
    return ErrorString(ERR_NO_MEASUREMENT);
}

ErrorID TPSPositionMessage::GetHaVaSd(double& horizontalAngle, double& verticalAngle,
                                      double& slopeDistance) const
{
    {
        CriticalSectionLocker lock(m_lock);
        const TotalStationReading& r = m_tpsRawPoint.m_reading;
        // -1 in all three is the drivers' sign of no observation; a single -1
        // is a value.
        if (!(r.m_horizontal_angle == -1.0 && r.m_vertical_angle == -1.0 && r.m_slope_distance == -1.0))
        {
            horizontalAngle = r.m_horizontal_angle;
            verticalAngle = r.m_vertical_angle;
            slopeDistance = r.m_slope_distance;
            return ERR_OK;
        }
    }
    return ErrorString(ERR_NO_MEASUREMENT);
}

// ---------------------------------------------------------------------------

bool IsGPSPositionMessage(const SensorMessage* message)
{
    if (message == nullptr || message->GetMessageType() != MSG_TYPE_POSITION)
        return false;
    const auto* position = dynamic_cast<const PositionMessage*>(message);
    return position != nullptr && position->GetPositionType() == POSITION_TYPE_GPS;
}

bool IsTPSPositionMessage(const SensorMessage* message)
{
    if (message == nullptr || message->GetMessageType() != MSG_TYPE_POSITION)
        return false;
    const auto* position = dynamic_cast<const PositionMessage*>(message);
    return position != nullptr && position->GetPositionType() == POSITION_TYPE_TPS;
}
