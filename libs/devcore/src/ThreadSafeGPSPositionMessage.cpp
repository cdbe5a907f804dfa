#include <basekit/Thread.h>
#include <devcore/ThreadSafeGPSPositionMessage.h>

namespace
{
constexpr ErrorID ERR_TOO_OLD = 4;
constexpr ErrorID ERR_NO_VALID_TIME = 43;
} // namespace

ThreadSafeGPSPositionMessage::ThreadSafeGPSPositionMessage() = default;

ThreadSafeGPSPositionMessage::~ThreadSafeGPSPositionMessage()
{
    // Wait for a copy still in progress on another thread.
    m_lock.Lock();
    m_lock.Unlock();
}

void ThreadSafeGPSPositionMessage::SetGPSPositionMessage(const GPSPositionMessage& message)
{
    CriticalSectionLocker lock(m_lock);
    m_message = message;
}

GPSPositionMessage& ThreadSafeGPSPositionMessage::GetGPSPositionMessage()
{
    return m_message;
}

ErrorID ThreadSafeGPSPositionMessage::IsRecent(unsigned long maxAgeMs) const
{
    const uint32_t age = static_cast<uint32_t>(Uclock()) - m_message.m_timeCreated;
    return maxAgeMs < age ? ERR_TOO_OLD : ERR_OK;
}

ErrorID ThreadSafeGPSPositionMessage::GetGPSReading(GPSReading& reading, KorvaneTime& time) const
{
    CriticalSectionLocker lock(m_lock);
    if (!m_message.m_gpsRawPoint.m_time.IsValid())
        return ERR_NO_VALID_TIME;
    reading = m_message.m_gpsRawPoint.m_reading;
    time = m_message.m_gpsRawPoint.m_time;
    return ERR_OK;
}

ErrorID ThreadSafeGPSPositionMessage::GetGPSReading(GPSReading& reading, unsigned long maxAgeMs) const
{
    CriticalSectionLocker lock(m_lock);
    const ErrorID result = IsRecent(maxAgeMs);
    if (result == ERR_OK)
        reading = m_message.m_gpsRawPoint.m_reading;
    return result;
}

ErrorID ThreadSafeGPSPositionMessage::GetGPSRawPoint(GPSRawPoint& rawPoint, unsigned long maxAgeMs) const
{
    CriticalSectionLocker lock(m_lock);
    const ErrorID result = IsRecent(maxAgeMs);
    if (result == ERR_OK)
        rawPoint = m_message.m_gpsRawPoint;
    return result;
}

ErrorID ThreadSafeGPSPositionMessage::GetGPSPoint(Point& position, unsigned long maxAgeMs) const
{
    CriticalSectionLocker lock(m_lock);
    const ErrorID result = IsRecent(maxAgeMs);
    if (result == ERR_OK)
        position = m_message.m_gpsRawPoint.m_position;
    return result;
}
