#pragma once

// Calendar arithmetic of the observation analysis: observation times as
// seconds since 2000-01-01 00:00:00 or seconds into their year, Gregorian
// calendar, no leap seconds. Results are 64-bit so that no date overflows.

#include <cstdint>

// 366 for a Gregorian leap year (divisible by 400, or by 4 and not by 100),
// else 365.
int DaysInYear(int year);

// Seconds from the start of the year: (day - 1 + days before the month) x 86400,
// one day more after February of a leap year, plus the time of day. A month
// outside 1 .. 12 gives -1.
int64_t SecondsIntoYear(int year, int month, int day, int hour, int minute, int second);

// Seconds since 2000-01-01 00:00:00: the lengths of the whole years from 2000
// plus SecondsIntoYear. A year before 2000 gives 0.
int64_t SecondsSince2000(int year, int month, int day, int hour, int minute, int second);

// As SecondsSince2000, with a year of 32 or less read as 2000 + year.
int64_t SecondsSince2000TwoDigitYear(int year, int month, int day, int hour, int minute, int second);

// Seconds in the years first .. last - 1 (0 when last <= first).
int64_t SecondsInYears(int first, int last);
