#include <basekit/Navigation.h>
#include <cmath>
#include <gtest/gtest.h>

TEST(Navigation, SpeedBetweenTimedPositions)
{
    Navigation nav;
    EXPECT_DOUBLE_EQ(nav.vel(0, 0, 0, 3, 4, 12, 10, 20), 1.3);
    EXPECT_DOUBLE_EQ(nav.vel(1, 1, 1, 1, 1, 1, 0, 5), 0.0);
    // Equal times give 0 even when the points differ.
    EXPECT_EQ(nav.vel(0, 0, 0, 100, 0, 0, 7, 7), 0.0);
}

TEST(Navigation, VelocityMadeGood)
{
    Navigation nav;
    EXPECT_DOUBLE_EQ(nav.vmg(45, 45, 3.5), 3.5);
    EXPECT_NEAR(nav.vmg(90, 0, 3.5), 0.0, 1e-12);
    EXPECT_NEAR(nav.vmg(10, 190, 3.5), -3.5, 1e-12);
    EXPECT_NEAR(nav.vmg(350, 10, 2.0), 2.0 * std::cos(20.0 * M_PI / 180.0), 1e-12);
}

TEST(Navigation, TimeToGo)
{
    Navigation nav;
    EXPECT_EQ(nav.etta(0.0, 100.0), 0.0);
    EXPECT_DOUBLE_EQ(nav.etta(2.0, 100.0), 50000.0);
}

TEST(Navigation, ArrivalClockTime)
{
    const auto at = [](int hour, int minute, int second, int ms)
    {
        SYSTEMTIME t{};
        t.wYear = 2024;
        t.wMonth = 5;
        t.wDay = 6;
        t.wHour = static_cast<uint16_t>(hour);
        t.wMinute = static_cast<uint16_t>(minute);
        t.wSecond = static_cast<uint16_t>(second);
        t.wMilliseconds = static_cast<uint16_t>(ms);
        return t;
    };
    const struct
    {
        int32_t toGo;
        SYSTEMTIME now;
        int32_t hours, minutes;
        double seconds;
    } cases[] = {
        {0, at(10, 59, 59, 600), 10, 59, 59.6},
        {500, at(10, 59, 59, 600), 11, 0, 0.1},
        {3600000, at(23, 30, 0, 0), 24, 30, 0.0},
        {3723456, at(1, 2, 3, 4), 2, 4, 6.46},
    };
    for (const auto& c : cases)
    {
        int32_t hours = -1;
        int32_t minutes = -1;
        double seconds = -1;
        Navigation::etaTime(c.toGo, c.now, hours, minutes, seconds);
        EXPECT_EQ(hours, c.hours) << c.toGo;
        EXPECT_EQ(minutes, c.minutes) << c.toGo;
        EXPECT_NEAR(seconds, c.seconds, 1e-9) << c.toGo;
    }

    // From the system clock: the time of arrival lies within the day's range.
    Navigation nav;
    int32_t hours = -1;
    int32_t minutes = -1;
    double seconds = -1;
    nav.etaTime(60000, hours, minutes, seconds);
    EXPECT_GE(hours, 0);
    EXPECT_LE(hours, 24);
    EXPECT_GE(minutes, 0);
    EXPECT_LT(minutes, 60);
    EXPECT_GE(seconds, 0.0);
    EXPECT_LT(seconds, 60.0);
}
