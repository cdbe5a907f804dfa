#include <basekit/Errors.h>
#include <basekit/KorvaneTime.h>
#include <basekit/SatelliteVisibility.h>
#include <cmath>
#include <cstdlib>
#include <string>

namespace
{
constexpr int64_t kGPSEpoch = 315964800; // 1980-01-06 00:00:00 UTC
constexpr int64_t kSecondsPerWeek = 604800;
constexpr int64_t kGPSMinusUTC = 18;
constexpr long kRollover = 1024;

// Recorded with the rejected text as its one argument.
constexpr ErrorID kBadTimeText = 97;
// Longer texts are not time texts; they are refused before any scan.
constexpr unsigned kMaxTimeText = 64;

constexpr int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

bool leap(int64_t year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Days from 1970-01-01 to the first of January of year (any year).
int64_t daysBeforeYear(int64_t year)
{
    auto leapsBefore = [](int64_t y)
    {
        // Leap years in [1, y) for the proleptic Gregorian calendar.
        const int64_t p = y - 1;
        auto fdiv = [](int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
        return fdiv(p, 4) - fdiv(p, 100) + fdiv(p, 400);
    };
    return (year - 1970) * 365 + leapsBefore(year) - leapsBefore(1970);
}

int64_t calendarSeconds(const tm* t, int64_t bias)
{
    if (t == nullptr || t->tm_mon < 0 || t->tm_mon > 11 || t->tm_year < 70)
        return -1;
    const int64_t year = int64_t(t->tm_year) + 1900;
    int64_t days = daysBeforeYear(year);
    for (int m = 0; m < t->tm_mon; ++m)
        days += kMonthDays[m];
    if (t->tm_mon > 1 && leap(year))
        days += 1;
    return int64_t(t->tm_sec) + int64_t(t->tm_min) * 60 + int64_t(t->tm_hour) * 3600 +
           (int64_t(t->tm_mday) - 1) * 86400 + days * 86400 + bias;
}

// UTC - local standard time in seconds.
int64_t standardBiasSeconds()
{
    TimeZoneBias zone;
    GetTimeZoneBias(zone);
    int64_t b = int64_t(zone.bias) * 60;
    if (zone.hasDaylightTime)
        b += int64_t(zone.standardBias) * 60;
    return b;
}

void utcBrokenDown(int64_t seconds, tm& t)
{
    SecondsToCalendar(seconds, t);
    int64_t days = seconds / 86400 - (seconds % 86400 < 0 ? 1 : 0);
    t.tm_wday = int(((days + 4) % 7 + 7) % 7); // 1970-01-01 was a Thursday
    t.tm_yday = DayOfYear(t.tm_mon + 1, t.tm_mday, t.tm_year + 1900) - 1;
    t.tm_isdst = 0;
}

void localBrokenDown(int64_t seconds, tm& t)
{
    SYSTEMTIME st{};
    int isDst = -1;
    if (!UtcSecondsToLocalSystemTime(seconds, 0, st, &isDst))
    {
        // Outside what the system record holds: keep the UTC fields.
        utcBrokenDown(seconds, t);
        t.tm_isdst = -1;
        return;
    }
    t = tm{};
    t.tm_sec = st.wSecond;
    t.tm_min = st.wMinute;
    t.tm_hour = st.wHour;
    t.tm_mday = st.wDay;
    t.tm_mon = st.wMonth - 1;
    t.tm_year = st.wYear - 1900;
    t.tm_wday = st.wDayOfWeek;
    t.tm_yday = DayOfYear(st.wMonth, st.wDay, st.wYear) - 1;
    t.tm_isdst = isDst;
}

String formatDate(const tm& t)
{
    return String::Format(L"%02d/%02d/%d", t.tm_mon + 1, t.tm_mday, t.tm_year + 1900);
}

String formatTime(const tm& t, bool withMs, long ms)
{
    String text = String::Format(L"%02d:%02d:%02d", t.tm_hour, t.tm_min, t.tm_sec);
    if (withMs)
        text += String::Format(L".%03d", int(ms));
    return text;
}

bool reject(const wchar_t* reader, const String& text)
{
    // Quote at most the first characters of what was refused.
    String shown(text.c_str(), text.Length() > kMaxTimeText ? kMaxTimeText : 0);
    String message = String::Format(L"%ls \"%ls\"", reader, shown.c_str());
    ErrorString(kBadTimeText, message);
    return false;
}

// A small cursor over a wide text that reads fixed fields.
struct Scanner
{
    const wchar_t* p;
    const wchar_t* end;

    bool atEnd() const { return p == end; }
    bool digit() const { return p != end && *p >= L'0' && *p <= L'9'; }
    // Between minDigits and maxDigits decimal digits.
    bool number(int minDigits, int maxDigits, int64_t& value)
    {
        value = 0;
        int n = 0;
        while (digit() && n < maxDigits)
        {
            value = value * 10 + (*p++ - L'0');
            ++n;
        }
        return n >= minDigits && !digit();
    }
    bool fixed(int digits, int64_t& value)
    {
        value = 0;
        for (int k = 0; k < digits; ++k)
        {
            if (!digit())
                return false;
            value = value * 10 + (*p++ - L'0');
        }
        return true;
    }
    bool literal(wchar_t c)
    {
        if (p != end && *p == c)
        {
            ++p;
            return true;
        }
        return false;
    }
    // Whole seconds (2 digits, or 1-2 when loose) and an optional fraction of
    // at most 15 digits.
    bool seconds(bool loose, double& value)
    {
        std::string narrow;
        int64_t whole = 0;
        const wchar_t* start = p;
        if (loose ? !number(1, 2, whole) : !fixed(2, whole))
            return false;
        for (const wchar_t* q = start; q != p; ++q)
            narrow += char(*q);
        if (literal(L'.'))
        {
            narrow += '.';
            int n = 0;
            while (digit() && n < 15)
            {
                narrow += char(*p++);
                ++n;
            }
            if (n == 0 || digit())
                return false;
        }
        value = std::strtod(narrow.c_str(), nullptr);
        return whole <= 60;
    }
};

int daysInMonth(int64_t month, int64_t year)
{
    return kMonthDays[month - 1] + (month == 2 && leap(year) ? 1 : 0);
}

// The seconds' treatment shared by both readers: rounded to the millisecond.
void splitSeconds(double seconds, tm& t, long& ms)
{
    const double s = seconds + 0.0005;
    t.tm_sec = int(s);
    ms = long((s - t.tm_sec) * 1000.0);
}
} // namespace

KorvaneTime::KorvaneTime(long seconds, long ms) : m_seconds(seconds), m_ms(int32_t(ms)) {}

KorvaneTime::KorvaneTime(long week, long seconds_of_week, long ms, bool full_week)
{
    SetGPSTime(week, seconds_of_week, ms, full_week);
}

KorvaneTime::KorvaneTime(const tm& t)
{
    SetTime(t, 0);
}

KorvaneTime::KorvaneTime(const SYSTEMTIME& st)
{
    SetTime(st);
}

KorvaneTime& KorvaneTime::operator=(const KorvaneTime& other)
{
    if (this != &other)
    {
        m_seconds = other.m_seconds;
        m_ms = other.m_ms;
    }
    return *this;
}

KorvaneTime KorvaneTime::Today()
{
    SYSTEMTIME st{};
    GetSystemTime(st);
    st.wHour = st.wMinute = st.wSecond = st.wMilliseconds = 0;
    return KorvaneTime(st);
}

KorvaneTime KorvaneTime::Now()
{
    SYSTEMTIME st{};
    GetSystemTime(st);
    return KorvaneTime(st);
}

void KorvaneTime::SetTime(long seconds, long ms)
{
    m_seconds = seconds;
    m_ms = int32_t(ms);
}

void KorvaneTime::SetTime(const tm& t, long ms)
{
    tm copy = t;
    m_seconds = qx_mktime(&copy);
    m_ms = int32_t(ms);
}

void KorvaneTime::SetUtcTime(const tm& t, long ms)
{
    tm copy = t;
    m_seconds = utctime(&copy);
    m_ms = int32_t(ms);
}

void KorvaneTime::SetTime(const SYSTEMTIME& st)
{
    tm t{};
    t.tm_year = int(st.wYear) - 1900;
    t.tm_mon = int(st.wMonth) - 1;
    t.tm_mday = st.wDay;
    t.tm_hour = st.wHour;
    t.tm_min = st.wMinute;
    t.tm_sec = st.wSecond;
    t.tm_wday = st.wDayOfWeek;
    t.tm_yday = 0;
    t.tm_isdst = 0;
    SetUtcTime(t, st.wMilliseconds);
}

void KorvaneTime::SetGPSTime(long week, long seconds_of_week, long ms, bool full_week)
{
    // Week numbers come from receivers: wrap rather than overflow on nonsense.
    const uint64_t w = uint64_t(int64_t(week)) + (full_week ? 0u : uint64_t(kRollover));
    m_seconds = int64_t(w * uint64_t(kSecondsPerWeek) + uint64_t(int64_t(seconds_of_week)) +
                        uint64_t(kGPSEpoch - kGPSMinusUTC));
    m_ms = int32_t(ms);
}

void KorvaneTime::GetTime(tm& t) const
{
    localBrokenDown(m_seconds, t);
}

void KorvaneTime::GetUtcTime(tm& t) const
{
    utcBrokenDown(m_seconds, t);
}

void KorvaneTime::GetTime(SYSTEMTIME& st) const
{
    tm t{};
    localBrokenDown(m_seconds, t);
    st.wYear = uint16_t(t.tm_year + 1900);
    st.wMonth = uint16_t(t.tm_mon + 1);
    st.wDayOfWeek = uint16_t(t.tm_wday);
    st.wDay = uint16_t(t.tm_mday);
    st.wHour = uint16_t(t.tm_hour);
    st.wMinute = uint16_t(t.tm_min);
    st.wSecond = uint16_t(t.tm_sec);
    st.wMilliseconds = uint16_t(m_ms);
}

void KorvaneTime::GetGPSTime(long& week, long& seconds_of_week, long& ms) const
{
    const int64_t d = m_seconds - kGPSEpoch;
    week = d / kSecondsPerWeek;
    seconds_of_week = d - week * kSecondsPerWeek + kGPSMinusUTC;
    ms = m_ms;
}

uint32_t KorvaneTime::GetAsMilliSeconds() const
{
    return uint32_t(uint64_t(m_seconds) * 1000u + uint64_t(int64_t(m_ms)));
}

double KorvaneTime::GetAsDecimalYear() const
{
    tm t{};
    GetTime(t);
    return double(t.tm_year + 1900) + t.tm_mday / 365.0 + t.tm_mon / 12.0;
}

String KorvaneTime::FormatISODate() const
{
    tm t{};
    GetUtcTime(t);
    return String::Format(L"%d-%02d-%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
}

String KorvaneTime::FormatUTCDate() const
{
    tm t{};
    GetUtcTime(t);
    return String::Format(L"%d/%02d/%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
}

String KorvaneTime::FormatUTCDate2() const
{
    tm t{};
    GetUtcTime(t);
    return String::Format(L"%d%02d%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
}

String KorvaneTime::FormatUTCDate3() const
{
    tm t{};
    GetUtcTime(t);
    return String::Format(L"%02d%02d%d", t.tm_mon + 1, t.tm_mday, t.tm_year + 1900);
}

String KorvaneTime::FormatDate() const
{
    tm t{};
    GetTime(t);
    return formatDate(t);
}

String KorvaneTime::FormatDate(tm* t) const
{
    return t == nullptr ? String() : formatDate(*t);
}

String KorvaneTime::FormatTime(bool with_ms) const
{
    tm t{};
    GetTime(t);
    return formatTime(t, with_ms, m_ms);
}

String KorvaneTime::FormatUTCTime(bool with_ms) const
{
    tm t{};
    GetUtcTime(t);
    return formatTime(t, with_ms, m_ms);
}

String KorvaneTime::FormatTime(tm* t, bool with_ms) const
{
    return t == nullptr ? String() : formatTime(*t, with_ms, m_ms);
}

String KorvaneTime::FormatISOTime(bool with_ms) const
{
    return FormatUTCTime(with_ms);
}

String KorvaneTime::FormatISO8601(bool with_ms) const
{
    return FormatISODate() + L"T" + FormatISOTime(with_ms) + L"Z";
}

bool KorvaneTime::ParseUtcTime(const String& date, const String& time)
{
    if (date.Length() != 6 || time.Length() < 6 || time.Length() > 6 + 1 + 15)
        return reject(L"KorvaneTime::ParseUtcTime", date + L"," + time);
    Scanner d{date.c_str(), date.c_str() + date.Length()};
    Scanner h{time.c_str(), time.c_str() + time.Length()};
    int64_t day = 0, month = 0, year = 0, hour = 0, minute = 0;
    double seconds = 0.0;
    const bool ok = d.fixed(2, day) && d.fixed(2, month) && d.fixed(2, year) && d.atEnd() &&
                    h.fixed(2, hour) && h.fixed(2, minute) && h.seconds(false, seconds) && h.atEnd();
    year += 2000;
    if (!ok || month < 1 || month > 12 || day < 1 || day > daysInMonth(month, year) || hour > 23 ||
        minute > 59)
        return reject(L"KorvaneTime::ParseUtcTime", date + L"," + time);
    tm t{};
    t.tm_year = int(year - 1900);
    t.tm_mon = int(month - 1);
    t.tm_mday = int(day);
    t.tm_hour = int(hour);
    t.tm_min = int(minute);
    long ms = 0;
    splitSeconds(seconds, t, ms);
    SetUtcTime(t, ms);
    return true;
}

bool KorvaneTime::ParseISO8601(const String& text)
{
    SetTime(0, 0);
    const wchar_t* reader = L"KorvaneTime::ParseISO8601";
    if (text.IsEmpty() || text.Length() > kMaxTimeText)
        return reject(reader, text);
    Scanner s{text.c_str(), text.c_str() + text.Length()};
    int64_t year = 0, month = 0, day = 0, hour = 0, minute = 0;
    double seconds = 0.0;
    bool ok = s.number(4, 6, year) && s.literal(L'-') && s.number(1, 2, month) && s.literal(L'-') &&
              s.number(1, 2, day) && s.literal(L'T') && s.number(1, 2, hour) && s.literal(L':') &&
              s.number(1, 2, minute) && s.literal(L':') && s.seconds(true, seconds);
    // What may follow: nothing, Z, or an offset from UTC.
    int64_t offset = 0;
    if (ok && !s.atEnd())
    {
        if (s.literal(L'Z') || s.literal(L'z'))
            ok = s.atEnd();
        else
        {
            const bool plus = s.literal(L'+');
            const bool minus = !plus && s.literal(L'-');
            int64_t oh = 0, om = 0;
            ok = (plus || minus) && s.fixed(2, oh) && oh <= 23;
            if (ok && !s.atEnd())
            {
                s.literal(L':');
                ok = s.fixed(2, om) && om <= 59 && s.atEnd();
            }
            offset = (oh * 3600 + om * 60) * (minus ? -1 : 1);
        }
    }
    if (!ok || year < 1970 || month < 1 || month > 12 || day < 1 || day > daysInMonth(month, year) ||
        hour > 23 || minute > 59)
        return reject(reader, text);
    tm t{};
    t.tm_year = int(year - 1900);
    t.tm_mon = int(month - 1);
    t.tm_mday = int(day);
    t.tm_hour = int(hour);
    t.tm_min = int(minute);
    long ms = 0;
    splitSeconds(seconds, t, ms);
    SetUtcTime(t, ms);
    m_seconds -= offset;
    return true;
}

long utctime(tm* t)
{
    return long(calendarSeconds(t, 0));
}

long qx_mktime(tm* t)
{
    const int64_t s = calendarSeconds(t, 0);
    if (s == -1)
        return -1;
    return long(s + standardBiasSeconds());
}

long qx_time(long* out)
{
    // The local clock read back to UTC, daylight-saving time included; the
    // same instant as the system clock in UTC.
    const long now = long(UtcNowMilliseconds() / 1000);
    if (out != nullptr)
        *out = now;
    return now;
}

template <> String ToString<KorvaneTime>(const KorvaneTime& t)
{
    return t.FormatISO8601(true);
}

template <> KorvaneTime FromString<KorvaneTime>(const wchar_t* text)
{
    KorvaneTime t;
    if (text != nullptr)
        t.ParseISO8601(String(text));
    return t;
}
