#pragma once

// GPS week and second of week of an occupation, and the raw file note that records the start
// and the end of it ("--GT").

#include <basekit/Errors.h>
#include <cstdint>
#include <string>

class Job;

struct GpsWeekTime
{
    int32_t m_Week = 0;
    int32_t m_Seconds = 0; // seconds of the week, 0 to 604799
};

// GPS seconds minus UTC seconds at the UTC time (seconds since 1970-01-01 UTC); the leap
// seconds inserted since the GPS epoch.
int GpsLeapSeconds(int64_t utc);
// GPS week and second of week of a UTC time at or after the GPS epoch (1980-01-06 00:00:00
// UTC); false, and zeros, before it.
bool UtcToGpsWeekTime(int64_t utc, GpsWeekTime& time);

std::string FormatGpsTimeNote(const std::string& id, const GpsWeekTime& start, const GpsWeekTime& end);
// Appends the note of an occupation from startUtc to endUtc to the job's raw file.
ErrorID WriteGpsTimeNote(Job& job, const std::string& id, int64_t startUtc, int64_t endUtc);
