// Clock: the millisecond tick, the system and local time and the time zone.
//
// The tick counts milliseconds on the monotonic clock (it never jumps with the
// wall clock) and wraps after 2^32 ms, as the libraries expect. Calendar times
// come from the real-time clock; local time and the time zone are the C
// library's (tzset / localtime_r, from TZ or /etc/localtime).
#pragma once

#include <cstdint>

// A calendar time broken into fields, with the layout of the hand-held's
// record: month 1-12, day of week 0 (Sunday) to 6.
struct SYSTEMTIME
{
    uint16_t wYear;
    uint16_t wMonth;
    uint16_t wDayOfWeek;
    uint16_t wDay;
    uint16_t wHour;
    uint16_t wMinute;
    uint16_t wSecond;
    uint16_t wMilliseconds;
};

// Milliseconds since an arbitrary start, modulo 2^32.
uint32_t TickCount();

// Milliseconds since 1970-01-01 00:00:00 UTC on the real-time clock.
int64_t UtcNowMilliseconds();

// The current time as UTC, and as local time.
void GetSystemTime(SYSTEMTIME& out);
void GetLocalTime(SYSTEMTIME& out);

// Broken-down UTC, or local time, of seconds since 1970 (64-bit, no 2038
// limit) and a millisecond part. False when the year is outside 1601-30827,
// the range the record can hold; out is then left as it was. When is_dst is
// given, the local form sets it to 1 in daylight-saving time, 0 in standard
// time, -1 when the C library cannot tell.
bool UtcSecondsToSystemTime(int64_t seconds, int milliseconds, SYSTEMTIME& out);
bool UtcSecondsToLocalSystemTime(int64_t seconds, int milliseconds, SYSTEMTIME& out, int* is_dst = nullptr);

// The device's time zone with the signs of the hand-held's record: local time
// plus bias gives UTC, in minutes.
struct TimeZoneBias
{
    int32_t bias = 0;             // standard time: UTC - local standard time
    int32_t standardBias = 0;     // added to bias in standard time (0 here)
    int32_t daylightBias = 0;     // added to bias in daylight-saving time (usually -60)
    bool hasDaylightTime = false; // the zone changes to daylight-saving time this year
};

enum class TimeZoneState
{
    Unknown = 0,  // the zone has no daylight-saving time
    Standard = 1, // now in standard time
    Daylight = 2, // now in daylight-saving time
};

// Reads the zone (after tzset, so a changed TZ is seen) and tells whether now is
// standard or daylight-saving time.
TimeZoneState GetTimeZoneBias(TimeZoneBias& out);

// The current offset of local time, daylight-saving included: UTC - local, in
// minutes.
int32_t CurrentTimeZoneBiasMinutes();
