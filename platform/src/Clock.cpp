#include <ctime>
#include <mutex>
#include <platform/Clock.h>

namespace
{
// tzset and the globals it sets are shared by the whole process.
std::mutex& ZoneLock()
{
    static std::mutex* lock = new std::mutex;
    return *lock;
}

int64_t FloorDiv(int64_t value, int64_t divisor)
{
    int64_t q = value / divisor;
    if ((value % divisor != 0) && ((value < 0) != (divisor < 0)))
        --q;
    return q;
}

bool FromBrokenDown(const std::tm& t, int milliseconds, SYSTEMTIME& out)
{
    long long year = static_cast<long long>(t.tm_year) + 1900;
    if (year < 1601 || year > 30827)
        return false;
    out.wYear = static_cast<uint16_t>(year);
    out.wMonth = static_cast<uint16_t>(t.tm_mon + 1);
    out.wDayOfWeek = static_cast<uint16_t>(t.tm_wday);
    out.wDay = static_cast<uint16_t>(t.tm_mday);
    out.wHour = static_cast<uint16_t>(t.tm_hour);
    out.wMinute = static_cast<uint16_t>(t.tm_min);
    out.wSecond = static_cast<uint16_t>(t.tm_sec);
    out.wMilliseconds = static_cast<uint16_t>(milliseconds);
    return true;
}

// Offset of local time from UTC (seconds east) at the given instant, and
// whether that instant is in daylight-saving time.
bool ZoneAt(time_t when, long& offset, int& is_dst)
{
    std::tm local = {};
    if (localtime_r(&when, &local) == nullptr)
        return false;
    offset = local.tm_gmtoff;
    is_dst = local.tm_isdst;
    return true;
}
} // namespace

uint32_t TickCount()
{
    timespec now = {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    uint64_t ms = static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
    return static_cast<uint32_t>(ms);
}

int64_t UtcNowMilliseconds()
{
    timespec now = {};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

bool UtcSecondsToSystemTime(int64_t seconds, int milliseconds, SYSTEMTIME& out)
{
    time_t when = static_cast<time_t>(seconds);
    std::tm t = {};
    if (gmtime_r(&when, &t) == nullptr)
        return false;
    return FromBrokenDown(t, milliseconds, out);
}

bool UtcSecondsToLocalSystemTime(int64_t seconds, int milliseconds, SYSTEMTIME& out, int* is_dst)
{
    time_t when = static_cast<time_t>(seconds);
    std::tm t = {};
    {
        std::lock_guard<std::mutex> hold(ZoneLock());
        tzset();
        if (localtime_r(&when, &t) == nullptr)
            return false;
    }
    if (!FromBrokenDown(t, milliseconds, out))
        return false;
    if (is_dst != nullptr)
        *is_dst = t.tm_isdst > 0 ? 1 : (t.tm_isdst == 0 ? 0 : -1);
    return true;
}

void GetSystemTime(SYSTEMTIME& out)
{
    int64_t now = UtcNowMilliseconds();
    UtcSecondsToSystemTime(FloorDiv(now, 1000), static_cast<int>(now - FloorDiv(now, 1000) * 1000), out);
}

void GetLocalTime(SYSTEMTIME& out)
{
    int64_t now = UtcNowMilliseconds();
    UtcSecondsToLocalSystemTime(FloorDiv(now, 1000), static_cast<int>(now - FloorDiv(now, 1000) * 1000), out);
}

TimeZoneState GetTimeZoneBias(TimeZoneBias& out)
{
    std::lock_guard<std::mutex> hold(ZoneLock());
    tzset();
    time_t now = time(nullptr);
    long nowOffset = 0;
    int nowDst = 0;
    if (!ZoneAt(now, nowOffset, nowDst))
    {
        out = TimeZoneBias();
        return TimeZoneState::Unknown;
    }

    // Probe the middle of every month of the current year for the standard and
    // the daylight-saving offsets.
    std::tm year = {};
    localtime_r(&now, &year);
    bool haveStandard = false, haveDaylight = false;
    long standardOffset = 0, daylightOffset = 0;
    for (int month = 0; month < 12; ++month)
    {
        std::tm probe = {};
        probe.tm_year = year.tm_year;
        probe.tm_mon = month;
        probe.tm_mday = 15;
        probe.tm_hour = 12;
        probe.tm_isdst = -1;
        time_t when = timegm(&probe);
        long offset = 0;
        int dst = 0;
        if (!ZoneAt(when, offset, dst))
            continue;
        if (dst > 0 && !haveDaylight)
        {
            daylightOffset = offset;
            haveDaylight = true;
        }
        else if (dst == 0 && !haveStandard)
        {
            standardOffset = offset;
            haveStandard = true;
        }
    }
    if (!haveStandard)
        standardOffset = nowDst > 0 ? -timezone : nowOffset;

    out.bias = static_cast<int32_t>(-standardOffset / 60);
    out.standardBias = 0;
    out.hasDaylightTime = haveDaylight;
    out.daylightBias = haveDaylight ? static_cast<int32_t>(-(daylightOffset - standardOffset) / 60) : 0;
    if (!haveDaylight)
        return TimeZoneState::Unknown;
    return nowDst > 0 ? TimeZoneState::Daylight : TimeZoneState::Standard;
}

int32_t CurrentTimeZoneBiasMinutes()
{
    std::lock_guard<std::mutex> hold(ZoneLock());
    tzset();
    long offset = 0;
    int dst = 0;
    if (!ZoneAt(time(nullptr), offset, dst))
        return 0;
    return static_cast<int32_t>(-offset / 60);
}
