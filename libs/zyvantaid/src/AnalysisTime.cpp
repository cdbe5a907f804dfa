#include <zyvantaid/AnalysisTime.h>

namespace
{
constexpr int64_t kSecondsPerDay = 86400;

int64_t FloorDiv(int64_t a, int64_t b)
{
    const int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Signed count of leap years between 0 and year: those in [0, year) for a
// positive year, minus those in [year, 0) for a negative one.
int64_t LeapYearsFromZero(int64_t year)
{
    return FloorDiv(year + 3, 4) - FloorDiv(year + 99, 100) + FloorDiv(year + 399, 400);
}
} // namespace

int DaysInYear(int year)
{
    return (year % 400 == 0 || (year % 4 == 0 && year % 100 != 0)) ? 366 : 365;
}

int64_t SecondsIntoYear(int year, int month, int day, int hour, int minute, int second)
{
    static constexpr int kDaysBeforeMonth[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    if (month < 1 || month > 12)
        return -1;
    int64_t days = static_cast<int64_t>(day) - 1 + kDaysBeforeMonth[month - 1];
    if (month > 2 && DaysInYear(year) == 366)
        ++days;
    return days * kSecondsPerDay + static_cast<int64_t>(hour) * 3600 + static_cast<int64_t>(minute) * 60 +
           second;
}

int64_t SecondsInYears(int first, int last)
{
    if (last <= first)
        return 0;
    // Counted in closed form, so that an absurd year read from a file cannot
    // make this loop for a long time.
    const int64_t from = first;
    const int64_t to = last;
    const int64_t days = (to - from) * 365 + LeapYearsFromZero(to) - LeapYearsFromZero(from);
    return days * kSecondsPerDay;
}

int64_t SecondsSince2000(int year, int month, int day, int hour, int minute, int second)
{
    if (year < 2000)
        return 0;
    return SecondsInYears(2000, year) + SecondsIntoYear(year, month, day, hour, minute, second);
}

int64_t SecondsSince2000TwoDigitYear(int year, int month, int day, int hour, int minute, int second)
{
    if (year <= 32)
        year += 2000;
    return SecondsSince2000(year, month, day, hour, minute, second);
}
