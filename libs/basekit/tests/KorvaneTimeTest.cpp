#include <basekit/Errors.h>
#include <basekit/KorvaneTime.h>
#include <cstdlib>
#include <ctime>
#include <chrono>
#include <gtest/gtest.h>
#include <string>

namespace
{
const long kSample = 1606918757; // 2020-12-02 14:19:17 UTC

tm Utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return t;
}

std::string Narrow(const String& s)
{
    std::string out;
    for (unsigned k = 0; k < s.Length(); ++k)
        out += char(s.c_str()[k]);
    return out;
}

// Runs a test body in a given time zone and restores the previous one.
class ZoneGuard
{
public:
    explicit ZoneGuard(const char* zone)
    {
        const char* old = std::getenv("TZ");
        m_had = old != nullptr;
        if (m_had)
            m_old = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ZoneGuard()
    {
        if (m_had)
            setenv("TZ", m_old.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    bool m_had = false;
    std::string m_old;
};

const char* kCentralEurope = "CET-1CEST,M3.5.0,M10.5.0/3";
const char* kUsEastern = "EST5EDT,M3.2.0,M11.1.0";
} // namespace

TEST(KorvaneTimeTest, ValidityAndOrder)
{
    EXPECT_FALSE(KorvaneTime().IsValid());
    EXPECT_TRUE(KorvaneTime(1, 0).IsValid());
    EXPECT_FALSE(KorvaneTime(0, 500).IsValid());
    EXPECT_TRUE(KorvaneTime(10, 999) < KorvaneTime(11, 0));
    EXPECT_TRUE(KorvaneTime(10, 5) < KorvaneTime(10, 6));
    EXPECT_TRUE(KorvaneTime(10, 5) == KorvaneTime(10, 5));
    EXPECT_TRUE(KorvaneTime(10, 5) != KorvaneTime(10, 6));
    EXPECT_TRUE(KorvaneTime(10, 5) <= KorvaneTime(10, 5));
    EXPECT_TRUE(KorvaneTime(11, 0) >= KorvaneTime(10, 999));
    EXPECT_FALSE(KorvaneTime(11, 0) > KorvaneTime(11, 0));
    KorvaneTime t(5, 6);
    t = t;
    EXPECT_EQ(t.GetTicks(), 5);
    EXPECT_EQ(t.GetMS(), 6);
    EXPECT_EQ(KorvaneTime(4294968, 0).GetAsMilliSeconds(), 704u);
}

TEST(KorvaneTimeTest, GPSTimeKeepsTheLeapSecondOffset)
{
    long week = 0, sow = 0, ms = 0;
    KorvaneTime t;
    t.SetGPSTime(2134, 0, 0, true);
    t.GetGPSTime(week, sow, ms);
    EXPECT_EQ(week, 2133);
    EXPECT_EQ(sow, 604800);
    t.SetGPSTime(2134, 18, 0, true);
    t.GetGPSTime(week, sow, ms);
    EXPECT_EQ(week, 2134);
    EXPECT_EQ(sow, 18);
    EXPECT_TRUE(KorvaneTime(86, 0, 0, false) == KorvaneTime(1110, 0, 0, true));

    // 2020-12-02 14:19:17 UTC is GPS week 2134, second 310775 (18 s ahead).
    const KorvaneTime sample(2134, 310775, 250, true);
    EXPECT_EQ(sample.GetTicks(), kSample);
    EXPECT_EQ(Narrow(sample.FormatISO8601(true)), "2020-12-02T14:19:17.250Z");
    sample.GetGPSTime(week, sow, ms);
    EXPECT_EQ(week, 2134);
    EXPECT_EQ(sow, 310775);
    EXPECT_EQ(ms, 250);
}

TEST(KorvaneTimeTest, TimesAfter2038)
{
    // Week 3130 begins on 2040-01-01, beyond the signed 32-bit seconds.
    const KorvaneTime t(3130, 18, 0, true);
    EXPECT_EQ(t.GetTicks(), 2208988800L);
    EXPECT_EQ(Narrow(t.FormatISO8601(false)), "2040-01-01T00:00:00Z");
    long week = 0, sow = 0, ms = 0;
    t.GetGPSTime(week, sow, ms);
    EXPECT_EQ(week, 3130);
    EXPECT_EQ(sow, 18);

    KorvaneTime parsed;
    ASSERT_TRUE(parsed.ParseISO8601(L"2100-03-01T00:00:00Z"));
    EXPECT_EQ(parsed.GetTicks(), 4107542400L);
    tm back;
    parsed.GetUtcTime(back);
    EXPECT_EQ(back.tm_year, 200);
    EXPECT_EQ(back.tm_mon, 2);
    EXPECT_EQ(back.tm_mday, 1);
    EXPECT_EQ(back.tm_wday, 1); // a Monday
    EXPECT_TRUE(KorvaneTime(2208988800L, 0) > KorvaneTime(2147483647L, 0));
}

TEST(KorvaneTimeTest, CalendarArithmetic)
{
    struct Case
    {
        tm t;
        long seconds;
    };
    tm month12 = Utc(2020, 1, 1);
    month12.tm_mon = 12;
    tm unnormalised = Utc(2000, 3, 1);
    unnormalised.tm_sec = 3600; // adds up, not normalised
    const Case cases[] = {
        {Utc(1980, 1, 6), 315964800},
        {Utc(2000, 3, 1), 951868800},
        {Utc(2020, 12, 2, 14, 19, 17), kSample},
        {Utc(1969, 12, 31), -1},
        {month12, -1},
        {unnormalised, 951868800 + 3600},
    };
    for (auto c : cases)
        EXPECT_EQ(utctime(&c.t), c.seconds);
    EXPECT_EQ(utctime(nullptr), -1);

    // Local standard time: the zone's standard bias applies all year.
    ZoneGuard zone(kUsEastern);
    tm winter = Utc(1980, 1, 6);
    tm summer = Utc(2020, 7, 1, 12);
    EXPECT_EQ(qx_mktime(&winter), 315964800 + 5 * 3600);
    EXPECT_EQ(qx_mktime(&summer), 1593604800 + 5 * 3600);
    EXPECT_EQ(KorvaneTime(Utc(1980, 1, 6)).GetTicks(), 315964800 + 5 * 3600);
}

// Seconds of the precise real-time clock: time() may read a coarse clock that
// lags it by a tick, which would put a correct reading "after" the end.
static long RealSeconds()
{
    return long(std::chrono::duration_cast<std::chrono::seconds>(
                    std::chrono::system_clock::now().time_since_epoch())
                    .count());
}

TEST(KorvaneTimeTest, CurrentTime)
{
    // The current time is UTC whatever the zone and whether or not
    // daylight-saving time is in effect (one of these two zones keeps it for
    // most of the year).
    for (const char* name : {kCentralEurope, "AEST-10AEDT,M10.1.0,M4.1.0/3"})
    {
        ZoneGuard zone(name);
        const long before = RealSeconds();
        long stored = 0;
        const long now = qx_time(&stored);
        const long after = RealSeconds();
        EXPECT_EQ(now, stored) << name;
        EXPECT_GE(now, before) << name;
        EXPECT_LE(now, after) << name;

        const KorvaneTime today = KorvaneTime::Today();
        EXPECT_EQ(today.GetMS(), 0);
        EXPECT_EQ(today.GetTicks() % 86400, 0);
        const KorvaneTime n = KorvaneTime::Now();
        EXPECT_GE(n.GetTicks(), before);
        EXPECT_LE(n.GetTicks(), RealSeconds());
        EXPECT_LT(n.GetTicks() - today.GetTicks(), 86400);
    }
}

TEST(KorvaneTimeTest, LocalAndUtcForms)
{
    ZoneGuard zone(kCentralEurope);
    const KorvaneTime sample(kSample, 250);
    EXPECT_EQ(Narrow(sample.FormatISODate()), "2020-12-02");
    EXPECT_EQ(Narrow(sample.FormatUTCDate()), "2020/12/02");
    EXPECT_EQ(Narrow(sample.FormatUTCDate2()), "20201202");
    EXPECT_EQ(Narrow(sample.FormatUTCDate3()), "12022020");
    EXPECT_EQ(Narrow(sample.FormatDate()), "12/02/2020");
    EXPECT_EQ(Narrow(sample.FormatUTCTime(true)), "14:19:17.250");
    EXPECT_EQ(Narrow(sample.FormatTime(true)), "15:19:17.250");
    EXPECT_EQ(Narrow(sample.FormatTime(false)), "15:19:17");
    EXPECT_EQ(Narrow(sample.FormatISO8601(false)), "2020-12-02T14:19:17Z");
    EXPECT_TRUE(sample.FormatDate(nullptr).IsEmpty());
    EXPECT_TRUE(sample.FormatTime(nullptr, true).IsEmpty());
    tm fields = Utc(2021, 3, 4, 5, 6, 7);
    EXPECT_EQ(Narrow(sample.FormatDate(&fields)), "03/04/2021");
    EXPECT_EQ(Narrow(sample.FormatTime(&fields, true)), "05:06:07.250");

    tm local;
    sample.GetTime(local);
    EXPECT_EQ(local.tm_hour, 15);
    EXPECT_EQ(local.tm_isdst, 0);
    tm utc;
    sample.GetUtcTime(utc);
    EXPECT_EQ(utc.tm_hour, 14);
    EXPECT_EQ(utc.tm_wday, 3);
    EXPECT_EQ(utc.tm_isdst, 0);

    const KorvaneTime summer(1593604800L, 0); // 2020-07-01 12:00 UTC
    summer.GetTime(local);
    EXPECT_EQ(local.tm_hour, 14);
    EXPECT_EQ(local.tm_isdst, 1);

    // SYSTEMTIME: read as UTC, written as local time.
    SYSTEMTIME st{2020, 12, 3, 2, 14, 19, 17, 250};
    const KorvaneTime fromSystem(st);
    EXPECT_TRUE(fromSystem == sample);
    SYSTEMTIME out{};
    fromSystem.GetTime(out);
    EXPECT_EQ(out.wYear, 2020);
    EXPECT_EQ(out.wMonth, 12);
    EXPECT_EQ(out.wDay, 2);
    EXPECT_EQ(out.wDayOfWeek, 3);
    EXPECT_EQ(out.wHour, 15);
    EXPECT_EQ(out.wMilliseconds, 250);
    EXPECT_NEAR(sample.GetAsDecimalYear(), 2020 + 2 / 365.0 + 11 / 12.0, 1e-12);
}

TEST(KorvaneTimeTest, ParsesGoodTexts)
{
    struct Case
    {
        const wchar_t* text;
        long seconds;
        long ms;
    };
    const Case iso[] = {
        {L"2020-12-02T14:19:17.25Z", kSample, 250}, {L"2020-12-02T14:19:17.9996", kSample + 1, 0},
        {L"2020-12-02T14:19:17Z", kSample, 0},      {L"2020-12-2T14:19:17z", kSample, 0},
        {L"2020-12-02T16:19:17+02:00", kSample, 0}, {L"2020-12-02T09:19:17.5-0500", kSample, 500},
        {L"2020-12-02T15:19:17+01", kSample, 0},
    };
    for (const auto& c : iso)
    {
        KorvaneTime t;
        EXPECT_TRUE(t.ParseISO8601(c.text)) << Narrow(c.text);
        EXPECT_EQ(t.GetTicks(), c.seconds) << Narrow(c.text);
        EXPECT_EQ(t.GetMS(), c.ms) << Narrow(c.text);
    }

    KorvaneTime t;
    ASSERT_TRUE(t.ParseUtcTime(L"021220", L"141917.25"));
    EXPECT_EQ(t.GetTicks(), kSample);
    EXPECT_EQ(t.GetMS(), 250);
    ASSERT_TRUE(t.ParseUtcTime(L"290224", L"235959"));
    EXPECT_EQ(Narrow(t.FormatISO8601(true)), "2024-02-29T23:59:59.000Z");

    const KorvaneTime sample(kSample, 250);
    EXPECT_EQ(Narrow(ToString<KorvaneTime>(sample)), "2020-12-02T14:19:17.250Z");
    EXPECT_TRUE(FromString<KorvaneTime>(ToString<KorvaneTime>(sample).c_str()) == sample);
    EXPECT_FALSE(FromString<KorvaneTime>(nullptr).IsValid());
}

TEST(KorvaneTimeTest, RefusesMalformedISOTexts)
{
    const std::wstring longText(5000, L'9');
    const std::wstring longFraction = L"2020-12-02T14:19:17." + std::wstring(40, L'1') + L"Z";
    const wchar_t* cases[] = {
        L"",
        L"2020-12-02",
        L"2020-12-02T14:19",
        L"2020-12-02T14:19:",
        L"20-12-02T14:19:17Z",
        L"2020-13-02T00:00:00Z",
        L"2020-00-02T00:00:00Z",
        L"2021-02-29T00:00:00Z",
        L"2020-12-00T00:00:00Z",
        L"2020-12-02T24:00:00Z",
        L"2020-12-02T14:60:00Z",
        L"2020-12-02T14:19:61Z",
        L"2020-12-02T14:19:123Z",
        L"1969-12-31T23:59:59Z",
        L"2020-12-02T14:19:17.Z",
        L"2020-12-02T14:19:17ZZ",
        L"2020-12-02T14:19:17+2",
        L"2020-12-02T14:19:17+02:0",
        L"2020-12-02T14:19:17+24:00",
        L"2020-12-02T14:19:17 junk",
        L"2020-12-02 14:19:17Z",
        L"99999999999-12-02T14:19:17Z",
        L"-2020-12-02T14:19:17Z",
        L"2020-12-02T14:19:17.1234567890123456Z",
        longText.c_str(),
        longFraction.c_str(),
    };
    for (const wchar_t* text : cases)
    {
        g_errors->FlushErrors();
        KorvaneTime t(kSample, 1);
        EXPECT_FALSE(t.ParseISO8601(text)) << Narrow(text);
        EXPECT_FALSE(t.IsValid()) << Narrow(text);
        EXPECT_EQ(t.GetMS(), 0);
        EXPECT_NE(g_errors->GetLastErrorCode(), ERR_OK) << Narrow(text);
        EXPECT_FALSE(FromString<KorvaneTime>(text).IsValid());
    }
}

TEST(KorvaneTimeTest, RefusesMalformedNMEAFields)
{
    struct Case
    {
        const wchar_t* date;
        const wchar_t* time;
    };
    const Case cases[] = {
        {L"", L""},
        {L"02122", L"141917"},
        {L"0212200", L"141917"},
        {L"021220", L"14191"},
        {L"021220", L"141917."},
        {L"021220", L"141917.25x"},
        {L"021220", L"1419a7"},
        {L"02a220", L"141917"},
        {L"321220", L"141917"},
        {L"001220", L"141917"},
        {L"021320", L"141917"},
        {L"000000", L"000000"},
        {L"290221", L"141917"},
        {L"021220", L"241917"},
        {L"021220", L"146017"},
        {L"021220", L"141961"},
        {L"021220", L"141917.1234567890123456"},
        {L"021220", L"+41917"},
    };
    for (const auto& c : cases)
    {
        g_errors->FlushErrors();
        KorvaneTime t(12345, 6);
        EXPECT_FALSE(t.ParseUtcTime(c.date, c.time)) << Narrow(c.date) << " " << Narrow(c.time);
        EXPECT_TRUE(t == KorvaneTime(12345, 6)); // unchanged
        EXPECT_NE(g_errors->GetLastErrorCode(), ERR_OK);
    }
}
