#include "PositionMessageHolder.h"

#include <devcore/ThreadSafeGPSPositionMessage.h>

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
    return PositionMessageHolder::IsRecent(m_message.TimeCreated(), maxAgeMs);
}

ErrorID ThreadSafeGPSPositionMessage::GetGPSReading(GPSReading& reading, KorvaneTime& time) const
{
    return PositionMessageHolder::GetTimedReading(m_lock, m_message.m_gpsRawPoint, reading, time);
}

ErrorID ThreadSafeGPSPositionMessage::GetGPSReading(GPSReading& reading, unsigned long maxAgeMs) const
{
    return PositionMessageHolder::CopyIfRecent(m_lock, m_message, m_message.m_gpsRawPoint.m_reading, reading,
                                               maxAgeMs);
}

ErrorID ThreadSafeGPSPositionMessage::GetGPSRawPoint(GPSRawPoint& rawPoint, unsigned long maxAgeMs) const
{
    return PositionMessageHolder::CopyIfRecent(m_lock, m_message, m_message.m_gpsRawPoint, rawPoint,
                                               maxAgeMs);
}

ErrorID ThreadSafeGPSPositionMessage::GetGPSPoint(Point& position, unsigned long maxAgeMs) const
{
    return PositionMessageHolder::CopyIfRecent(m_lock, m_message, m_message.m_gpsRawPoint.m_position,
                                               position, maxAgeMs);
}
