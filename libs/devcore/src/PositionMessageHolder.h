#pragma once

// What the holders of an instrument's latest GNSS and total-station messages
// share: the age test on the held message and the copies of one of its parts
// taken under the holder's lock. The two holders differ only in the message
// type and the raw point inside it.

#include <basekit/CriticalSection.h>
#include <basekit/Errors.h>
#include <basekit/KorvaneTime.h>
#include <basekit/Thread.h>
#include <cstdint>

struct PositionMessageHolder
{
    static constexpr ErrorID ERR_TOO_OLD = 4;
    static constexpr ErrorID ERR_NO_VALID_TIME = 43;

    // 4 when a message created at timeCreated (Uclock tick) is older than
    // maxAgeMs, else 0. The age is taken in 32-bit unsigned arithmetic, so the
    // wrap of the tick is harmless.
    static ErrorID IsRecent(uint32_t timeCreated, unsigned long maxAgeMs)
    {
        const uint32_t age = static_cast<uint32_t>(Uclock()) - timeCreated;
        return maxAgeMs < age ? ERR_TOO_OLD : ERR_OK;
    }

    // The raw point's reading and time; 43 when its time is not valid.
    template <class RawPoint, class Reading>
    static ErrorID GetTimedReading(const CriticalSection& lock, const RawPoint& rawPoint, Reading& reading,
                                   KorvaneTime& time)
    {
        CriticalSectionLocker locker(lock);
        if (!rawPoint.m_time.IsValid())
            return ERR_NO_VALID_TIME;
        reading = rawPoint.m_reading;
        time = rawPoint.m_time;
        return ERR_OK;
    }

    // Copies part, a member of message, to out when message is no older than
    // maxAgeMs; the age is read under the same lock as the copy.
    template <class Message, class Part>
    static ErrorID CopyIfRecent(const CriticalSection& lock, const Message& message, const Part& part,
                                Part& out, unsigned long maxAgeMs)
    {
        CriticalSectionLocker locker(lock);
        const ErrorID result = IsRecent(message.TimeCreated(), maxAgeMs);
        if (result == ERR_OK)
            out = part;
        return result;
    }
};
