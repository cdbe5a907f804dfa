#include "PositionMessageHolder.h"

#include <devcore/ThreadSafeTPSPositionMessage.h>

ThreadSafeTPSPositionMessage::ThreadSafeTPSPositionMessage() = default;

ThreadSafeTPSPositionMessage::~ThreadSafeTPSPositionMessage()
{
    // Wait for a copy still in progress on another thread.
    m_lock.Lock();
    m_lock.Unlock();
}

void ThreadSafeTPSPositionMessage::SetTPSPositionMessage(const TPSPositionMessage& message)
{
    CriticalSectionLocker lock(m_lock);
    m_message = message;
}

TPSPositionMessage& ThreadSafeTPSPositionMessage::GetTPSPositionMessage()
{
    return m_message;
}

ErrorID ThreadSafeTPSPositionMessage::IsRecent(unsigned long maxAgeMs) const
{
    return PositionMessageHolder::IsRecent(m_message.TimeCreated(), maxAgeMs);
}

ErrorID ThreadSafeTPSPositionMessage::GetTSReading(TotalStationReading& reading, KorvaneTime& time) const
{
    return PositionMessageHolder::GetTimedReading(m_lock, m_message.m_tpsRawPoint, reading, time);
}

ErrorID ThreadSafeTPSPositionMessage::GetTSReading(TotalStationReading& reading, unsigned long maxAgeMs) const
{
    return PositionMessageHolder::CopyIfRecent(m_lock, m_message, m_message.m_tpsRawPoint.m_reading, reading,
                                               maxAgeMs);
}

ErrorID ThreadSafeTPSPositionMessage::GetTPSRawPoint(TPSRawPoint& rawPoint, unsigned long maxAgeMs) const
{
    return PositionMessageHolder::CopyIfRecent(m_lock, m_message, m_message.m_tpsRawPoint, rawPoint,
                                               maxAgeMs);
}

ErrorID ThreadSafeTPSPositionMessage::GetTSPoint(Point& position, unsigned long maxAgeMs) const
{
    return PositionMessageHolder::CopyIfRecent(m_lock, m_message, m_message.m_tpsRawPoint.m_position,
                                               position, maxAgeMs);
}
