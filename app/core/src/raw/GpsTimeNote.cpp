// GPS time of occupations in the raw file.

#include <core/job/Job.h>
#include <core/raw/GpsTimeNote.h>
#include <core/raw/RawRecordBuffer.h>
#include <cstdio>

namespace
{
constexpr int64_t kGpsEpochUnix = 315964800; // 1980-01-06 00:00:00 UTC
constexpr int64_t kSecondsPerWeek = 604800;

// UTC instants (seconds since 1970) from which one more leap second separates GPS time from UTC.
constexpr int64_t kLeapSecondsFrom[] = {
    362793600,  // 1981-07-01
    394329600,  // 1982-07-01
    425865600,  // 1983-07-01
    489024000,  // 1985-07-01
    567993600,  // 1988-01-01
    631152000,  // 1990-01-01
    662688000,  // 1991-01-01
    709948800,  // 1992-07-01
    741484800,  // 1993-07-01
    773020800,  // 1994-07-01
    820454400,  // 1996-01-01
    867715200,  // 1997-07-01
    915148800,  // 1999-01-01
    1136073600, // 2006-01-01
    1230768000, // 2009-01-01
    1341100800, // 2012-07-01
    1435708800, // 2015-07-01
    1483228800, // 2017-01-01
};
} // namespace

int GpsLeapSeconds(int64_t utc)
{
    int leap = 0;
    for (const int64_t from : kLeapSecondsFrom)
        if (utc >= from)
            ++leap;
    return leap;
}

bool UtcToGpsWeekTime(int64_t utc, GpsWeekTime& time)
{
    time = {};
    if (utc < kGpsEpochUnix)
        return false;
    const int64_t gps = utc - kGpsEpochUnix + GpsLeapSeconds(utc);
    time.m_Week = static_cast<int32_t>(gps / kSecondsPerWeek);
    time.m_Seconds = static_cast<int32_t>(gps % kSecondsPerWeek);
    return true;
}

std::string FormatGpsTimeNote(const std::string& id, const GpsWeekTime& start, const GpsWeekTime& end)
{
    char numbers[96];
    std::snprintf(numbers, sizeof numbers, ",SW%ld,ST%ld,EW%ld,ET%ld", static_cast<long>(start.m_Week),
                  static_cast<long>(start.m_Seconds), static_cast<long>(end.m_Week),
                  static_cast<long>(end.m_Seconds));
    return "\n--GT,PN" + RawFieldText(id) + numbers;
}

ErrorID WriteGpsTimeNote(Job& job, const std::string& id, int64_t startUtc, int64_t endUtc)
{
    GpsWeekTime start;
    GpsWeekTime end;
    UtcToGpsWeekTime(startUtc, start);
    UtcToGpsWeekTime(endUtc, end);
    RawRecordBuffer() = FormatGpsTimeNote(id, start, end);
    return job.WriteRawRecord(0);
}
