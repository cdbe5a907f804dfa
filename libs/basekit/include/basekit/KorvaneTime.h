#pragma once

// KorvaneTime: a point in time as seconds since 1970-01-01 00:00:00 UTC plus
// milliseconds. The seconds are kept in 64 bits, so times after 2038 work.
//
// It converts to and from GPS week and second of week (GPS time runs a fixed
// 18 s ahead of UTC here; week 0 begins 1980-01-06 00:00:00), C broken-down
// time and SYSTEMTIME, in local time or UTC, and writes and reads ISO 8601
// texts, NMEA date and time fields and a few date layouts. A time whose
// seconds are 0 is unset. Calendar arithmetic is proleptic Gregorian without
// leap seconds.

#include <basekit/String.h>
#include <cstdint>
#include <ctime>
#include <platform/Clock.h>

class KorvaneTime
{
public:
    KorvaneTime() = default;
    KorvaneTime(const KorvaneTime& other) = default;
    KorvaneTime(long seconds, long ms);
    // full_week false: the week has lost its 1024-week roll-overs and one is added.
    KorvaneTime(long week, long seconds_of_week, long ms, bool full_week);
    // t is local (standard) time.
    explicit KorvaneTime(const tm& t);
    // st is UTC.
    explicit KorvaneTime(const SYSTEMTIME& st);
    virtual ~KorvaneTime() = default;

    KorvaneTime& operator=(const KorvaneTime& other);

    // The current UTC date at 00:00:00.000, and the current UTC time.
    static KorvaneTime Today();
    static KorvaneTime Now();

    void SetTime(long seconds, long ms);
    // t read as local standard time (see qx_mktime).
    void SetTime(const tm& t, long ms);
    // t read as UTC.
    void SetUtcTime(const tm& t, long ms);
    // st read as UTC.
    void SetTime(const SYSTEMTIME& st);
    void SetGPSTime(long week, long seconds_of_week, long ms, bool full_week);

    bool IsValid() const { return m_seconds != 0; }
    void GetTime(long& seconds) const { seconds = m_seconds; }
    long GetTicks() const { return m_seconds; }
    void GetTime(long& seconds, long& ms) const
    {
        seconds = m_seconds;
        ms = m_ms;
    }
    long GetMS() const { return m_ms; }
    // Local broken-down time.
    void GetTime(tm& t) const;
    void GetUtcTime(tm& t) const;
    // Local time.
    void GetTime(SYSTEMTIME& st) const;
    // Seconds of week run from 18 to 604817: in the first 18 s of a GPS week
    // the week is still the previous one.
    void GetGPSTime(long& week, long& seconds_of_week, long& ms) const;
    // (seconds * 1000 + ms) modulo 2^32: for differences of less than 49 days.
    uint32_t GetAsMilliSeconds() const;
    double GetAsDecimalYear() const;

    String FormatISODate() const;             // UTC 2020-12-02
    String FormatUTCDate() const;             // UTC 2020/12/02
    String FormatUTCDate2() const;            // UTC 20201202
    String FormatUTCDate3() const;            // UTC 12022020
    String FormatDate() const;                // local 12/02/2020
    String FormatDate(tm* t) const;           // the same layout from t; empty for null
    String FormatTime(bool with_ms) const;    // local 14:19:17[.250]
    String FormatUTCTime(bool with_ms) const; // UTC
    String FormatTime(tm* t, bool with_ms) const;
    String FormatISOTime(bool with_ms) const;
    String FormatISO8601(bool with_ms) const; // 2020-12-02T14:19:17.250Z

    // NMEA fields: date ddmmyy (years 2000-2099), time hhmmss[.fraction], UTC.
    // False, with the time unchanged and an error on the error stack, for a
    // field that is not of that form or out of range.
    bool ParseUtcTime(const String& date, const String& time);
    // yyyy-mm-ddThh:mm:ss[.fraction] followed by nothing, "Z" or a UTC offset
    // (+hh, +hhmm, +hh:mm), which is applied. False, with the time unset and
    // an error on the error stack, for anything else.
    bool ParseISO8601(const String& text);

    bool operator==(const KorvaneTime& o) const { return m_seconds == o.m_seconds && m_ms == o.m_ms; }
    bool operator!=(const KorvaneTime& o) const { return !(*this == o); }
    bool operator<(const KorvaneTime& o) const
    {
        return m_seconds < o.m_seconds || (m_seconds == o.m_seconds && m_ms < o.m_ms);
    }
    bool operator>(const KorvaneTime& o) const { return o < *this; }
    bool operator<=(const KorvaneTime& o) const { return *this < o || *this == o; }
    bool operator>=(const KorvaneTime& o) const { return *this > o || *this == o; }

private:
    int64_t m_seconds = 0;
    int32_t m_ms = 0;
};

// Seconds since 1970 of t read as UTC; -1 when tm_mon is outside 0..11 or
// tm_year < 70 (or t is null). The fields are not normalised: out-of-range
// values simply add up.
long utctime(tm* t);
// The same for t read as local standard time (the zone's daylight-saving bias
// is not applied).
long qx_mktime(tm* t);
// The current time as seconds since 1970 UTC; also stored in *out when out is
// not null.
long qx_time(long* out);

template <> String ToString<KorvaneTime>(const KorvaneTime& t);
template <> KorvaneTime FromString<KorvaneTime>(const wchar_t* text);
