#pragma once

// The latest total-station message of an instrument, shared between the driver
// thread that writes it and the screens that read it. Every operation but
// GetTPSPositionMessage holds the holder's lock for its whole copy.
//
// Readers name the greatest age, in milliseconds of the Uclock tick, that they
// accept: an older message gives 4 and no output. The age is taken in 32-bit
// unsigned arithmetic, so the wrap of the tick is harmless. Neither 4 nor 43
// (no valid time) is recorded on the error stack.

#include <basekit/CriticalSection.h>
#include <basekit/Errors.h>
#include <basekit/KorvaneTime.h>
#include <basekit/Point.h>
#include <devcore/PositionMessage.h>

class ThreadSafeTPSPositionMessage
{
public:
    // Holds a default message, stamped now, with nothing measured.
    ThreadSafeTPSPositionMessage();
    ~ThreadSafeTPSPositionMessage();
    ThreadSafeTPSPositionMessage(const ThreadSafeTPSPositionMessage&) = delete;
    ThreadSafeTPSPositionMessage& operator=(const ThreadSafeTPSPositionMessage&) = delete;

    // Takes a copy of message, creation time included.
    void SetTPSPositionMessage(const TPSPositionMessage& message);
    // The held message itself, without the lock.
    TPSPositionMessage& GetTPSPositionMessage();

    // The reading and its time; 43 when the held time is not valid. No age
    // test.
    ErrorID GetTSReading(TotalStationReading& reading, KorvaneTime& time) const;
    // The reading, the whole raw point or its position; 4 when the message is
    // older than maxAgeMs. The quality is not looked at.
    ErrorID GetTSReading(TotalStationReading& reading, unsigned long maxAgeMs) const;
    ErrorID GetTPSRawPoint(TPSRawPoint& rawPoint, unsigned long maxAgeMs) const;
    ErrorID GetTSPoint(Point& position, unsigned long maxAgeMs) const;

private:
    // 4 when the held message is older than maxAgeMs, else 0. Called with the
    // lock held.
    ErrorID IsRecent(unsigned long maxAgeMs) const;

    mutable CriticalSection m_lock;
    TPSPositionMessage m_message;
};
