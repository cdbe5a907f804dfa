#include <basekit/Thread.h>
#include <devcore/ThreadSafeTPSPositionMessage.h>

namespace
{
constexpr ErrorID ERR_TOO_OLD = 4;
constexpr ErrorID ERR_NO_VALID_TIME = 43;
} // namespace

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
    const uint32_t age = static_cast<uint32_t>(Uclock()) - m_message.m_timeCreated;
    return maxAgeMs < age ? ERR_TOO_OLD : ERR_OK;
}

ErrorID ThreadSafeTPSPositionMessage::GetTSReading(TotalStationReading& reading, KorvaneTime& time) const
{
    CriticalSectionLocker lock(m_lock);
    if (!m_message.m_tpsRawPoint.m_time.IsValid())
        return ERR_NO_VALID_TIME;
    reading = m_message.m_tpsRawPoint.m_reading;
    time = m_message.m_tpsRawPoint.m_time;
    return ERR_OK;
}

ErrorID ThreadSafeTPSPositionMessage::GetTSReading(TotalStationReading& reading, unsigned long maxAgeMs) const
{
    CriticalSectionLocker lock(m_lock);
    const ErrorID result = IsRecent(maxAgeMs);
    if (result == ERR_OK)
        reading = m_message.m_tpsRawPoint.m_reading;
    return result;
}

ErrorID ThreadSafeTPSPositionMessage::GetTPSRawPoint(TPSRawPoint& rawPoint, unsigned long maxAgeMs) const
{
    CriticalSectionLocker lock(m_lock);
    const ErrorID result = IsRecent(maxAgeMs);
    if (result == ERR_OK)
        rawPoint = m_message.m_tpsRawPoint;
    return result;
}

ErrorID ThreadSafeTPSPositionMessage::GetTSPoint(Point& position, unsigned long maxAgeMs) const
{
    CriticalSectionLocker lock(m_lock);
    const ErrorID result = IsRecent(maxAgeMs);
    if (result == ERR_OK)
        position = m_message.m_tpsRawPoint.m_position;
    return result;
}
