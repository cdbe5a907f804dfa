#include <atomic>
#include <basekit/Errors.h>
#include <basekit/Thread.h>
#include <chrono>
#include <climits>
#include <devcore/ThreadSafeGPSPositionMessage.h>
#include <devcore/ThreadSafeTPSPositionMessage.h>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace
{
constexpr unsigned long kAnyAge = ULONG_MAX;

// A measurement whose fields all carry the number i, so that a torn copy
// shows as fields that disagree.
GPSPositionMessage NumberedGPS(int i)
{
    GPSRawPoint p;
    p.m_time.SetTime(1700000000 + i, 0);
    p.m_quality = POSITION_QUALITY_HIGH;
    p.m_position = Point(i, i, i);
    p.m_reading.m_latitude = i;
    p.m_reading.m_longitude = i;
    p.m_reading.m_ground_elevation = i;
    p.m_reading.m_sats_used = i;
    p.m_reading.m_tilt[2] = i;
    return GPSPositionMessage(p, L"Rover", false);
}

// The part of a reading that NumberedGPS numbers; -1 when its fields
// disagree.
int NumberOf(const GPSReading& r)
{
    const double n = r.m_latitude;
    if (r.m_longitude != n || r.m_ground_elevation != n || r.m_sats_used != n || r.m_tilt[2] != n)
        return -1;
    return static_cast<int>(n);
}

class ThreadSafePositionMessageTest : public ::testing::Test
{
protected:
    void SetUp() override { g_errors->FlushErrors(); }
    void TearDown() override { g_errors->FlushErrors(); }
};
} // namespace

TEST_F(ThreadSafePositionMessageTest, FreshHolderHoldsTheDefaults)
{
    ThreadSafeGPSPositionMessage holder;
    GPSReading reading;
    reading.m_correction_age = 5.0;
    EXPECT_EQ(holder.GetGPSReading(reading, kAnyAge), 0);
    EXPECT_EQ(reading.m_correction_age, 999.0);
    EXPECT_EQ(reading.m_error_type, GPS_ERROR_NONE);

    GPSRawPoint raw;
    raw.m_quality = POSITION_QUALITY_HIGH;
    EXPECT_EQ(holder.GetGPSRawPoint(raw, kAnyAge), 0); // the quality is not looked at
    EXPECT_EQ(raw.m_quality, POSITION_QUALITY_NONE);
    Point point(1, 2, 3);
    EXPECT_EQ(holder.GetGPSPoint(point, kAnyAge), 0);
    EXPECT_TRUE(point == Point::null);

    // No valid time yet: 43, nothing copied, nothing recorded.
    GPSReading untouched;
    untouched.m_sats_used = 77;
    KorvaneTime time(555, 0);
    EXPECT_EQ(holder.GetGPSReading(untouched, time), 43);
    EXPECT_EQ(untouched.m_sats_used, 77);
    EXPECT_EQ(time.GetTicks(), 555);
    EXPECT_EQ(g_errors->GetLastErrorCode(), 0);

    ThreadSafeTPSPositionMessage tps;
    TotalStationReading ts;
    ts.m_slope_distance = 4.0;
    EXPECT_EQ(tps.GetTSReading(ts, kAnyAge), 0);
    EXPECT_EQ(ts.m_slope_distance, 0.0);
    EXPECT_EQ(ts.m_first_extra_value, 98765432.1);
    EXPECT_EQ(tps.GetTSReading(ts, time), 43);
}

TEST_F(ThreadSafePositionMessageTest, SetterCopiesWithTheSourcesCreationTime)
{
    const GPSPositionMessage source = NumberedGPS(8);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ThreadSafeGPSPositionMessage holder;
    EXPECT_NE(holder.GetGPSPositionMessage().TimeCreated(), source.TimeCreated());
    holder.SetGPSPositionMessage(source);
    EXPECT_EQ(holder.GetGPSPositionMessage().TimeCreated(), source.TimeCreated());
    EXPECT_TRUE(holder.GetGPSPositionMessage().GetSensorName() == L"Rover");

    GPSReading reading;
    KorvaneTime time;
    EXPECT_EQ(holder.GetGPSReading(reading, time), 0);
    EXPECT_EQ(NumberOf(reading), 8);
    EXPECT_EQ(time.GetTicks(), 1700000008);
    GPSRawPoint raw;
    EXPECT_EQ(holder.GetGPSRawPoint(raw, kAnyAge), 0);
    EXPECT_EQ(raw.m_quality, POSITION_QUALITY_HIGH);
    EXPECT_TRUE(raw.m_status.IsEmpty());
    Point point;
    EXPECT_EQ(holder.GetGPSPoint(point, kAnyAge), 0);
    EXPECT_TRUE(point == Point(8, 8, 8));

    TPSRawPoint tp;
    tp.m_time.SetTime(1700000100, 0);
    tp.m_position = Point(1, 2, 3);
    tp.m_reading.m_horizontal_angle = 0.75;
    const TPSPositionMessage tsource(tp, L"Robot");
    ThreadSafeTPSPositionMessage tholder;
    tholder.SetTPSPositionMessage(tsource);
    EXPECT_EQ(tholder.GetTPSPositionMessage().TimeCreated(), tsource.TimeCreated());
    TotalStationReading ts;
    EXPECT_EQ(tholder.GetTSReading(ts, time), 0);
    EXPECT_EQ(ts.m_horizontal_angle, 0.75);
    EXPECT_EQ(time.GetTicks(), 1700000100);
    TPSRawPoint traw;
    EXPECT_EQ(tholder.GetTPSRawPoint(traw, kAnyAge), 0);
    EXPECT_EQ(traw.m_reading.m_horizontal_angle, 0.75);
    EXPECT_EQ(tholder.GetTSPoint(point, kAnyAge), 0);
    EXPECT_TRUE(point == Point(1, 2, 3));
}

TEST_F(ThreadSafePositionMessageTest, OldMessagesGive4)
{
    ThreadSafeGPSPositionMessage holder;
    holder.SetGPSPositionMessage(NumberedGPS(5));
    ThreadSafeTPSPositionMessage tholder;
    std::this_thread::sleep_for(std::chrono::milliseconds(40));

    // Well past a limit of 5 ms: refused, outputs untouched, nothing recorded.
    GPSReading reading;
    reading.m_sats_used = 77;
    EXPECT_EQ(holder.GetGPSReading(reading, 5), 4);
    EXPECT_EQ(reading.m_sats_used, 77);
    GPSRawPoint raw;
    EXPECT_EQ(holder.GetGPSRawPoint(raw, 5), 4);
    EXPECT_EQ(raw.m_quality, POSITION_QUALITY_NONE);
    Point point(1, 1, 1);
    EXPECT_EQ(holder.GetGPSPoint(point, 5), 4);
    EXPECT_TRUE(point == Point(1, 1, 1));
    EXPECT_EQ(g_errors->GetLastErrorCode(), 0);

    // The time-stamped read does no age test.
    KorvaneTime time;
    EXPECT_EQ(holder.GetGPSReading(reading, time), 0);
    EXPECT_EQ(NumberOf(reading), 5);

    // Well within a generous limit.
    EXPECT_EQ(holder.GetGPSPoint(point, 60000), 0);
    EXPECT_TRUE(point == Point(5, 5, 5));

    TotalStationReading ts;
    ts.m_slope_distance = 3.0;
    EXPECT_EQ(tholder.GetTSReading(ts, 5), 4);
    EXPECT_EQ(ts.m_slope_distance, 3.0);
    TPSRawPoint traw;
    EXPECT_EQ(tholder.GetTPSRawPoint(traw, 5), 4);
    EXPECT_EQ(tholder.GetTSPoint(point, 5), 4);
    EXPECT_EQ(tholder.GetTSReading(ts, 60000), 0);
}

// The age limit is inclusive. The held creation time is known exactly (the
// setter keeps the source's), so whenever the tick does not move across a
// pair of reads the age those reads saw is known exactly too.
TEST_F(ThreadSafePositionMessageTest, AgeEqualToTheLimitPasses)
{
    const GPSPositionMessage source = NumberedGPS(1);
    ThreadSafeGPSPositionMessage holder;
    holder.SetGPSPositionMessage(source);
    TPSPositionMessage tsource;
    ThreadSafeTPSPositionMessage tholder;
    tholder.SetTPSPositionMessage(tsource);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));

    int checked = 0;
    for (int attempt = 0; attempt < 5000 && checked < 20; ++attempt)
    {
        const uint32_t before = static_cast<uint32_t>(Uclock());
        const uint32_t age = before - source.TimeCreated();
        const uint32_t tage = before - tsource.TimeCreated();
        Point point;
        const ErrorID atLimit = holder.GetGPSPoint(point, age);
        const ErrorID belowLimit = holder.GetGPSPoint(point, age - 1);
        const ErrorID tAtLimit = tholder.GetTSPoint(point, tage);
        const ErrorID tBelowLimit = tholder.GetTSPoint(point, tage - 1);
        if (static_cast<uint32_t>(Uclock()) != before)
            continue; // the tick moved: the age seen is not known exactly
        ASSERT_GE(age, 1u);
        EXPECT_EQ(atLimit, 0) << "age " << age;
        EXPECT_EQ(belowLimit, 4) << "age " << age;
        EXPECT_EQ(tAtLimit, 0) << "age " << tage;
        EXPECT_EQ(tBelowLimit, 4) << "age " << tage;
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

TEST_F(ThreadSafePositionMessageTest, ReadersNeverSeeAHalfWrittenMessage)
{
    constexpr int kMessages = 3000;
    ThreadSafeGPSPositionMessage holder;
    std::atomic<bool> done{false};
    std::atomic<int> torn{0};
    std::atomic<int> backwards{0};
    std::atomic<int> badTime{0};

    std::thread writer(
        [&]
        {
            for (int i = 1; i <= kMessages; ++i)
                holder.SetGPSPositionMessage(NumberedGPS(i));
            done = true;
        });
    std::vector<std::thread> readers;
    for (int r = 0; r < 3; ++r)
    {
        readers.emplace_back(
            [&]
            {
                int last = 0;
                while (!done)
                {
                    GPSRawPoint raw;
                    if (holder.GetGPSRawPoint(raw, kAnyAge) != 0)
                        continue;
                    const int n = raw.m_time.IsValid() ? NumberOf(raw.m_reading) : 0;
                    if (n < 0 || (n > 0 && raw.m_position.x != n))
                        ++torn;
                    else if (n < last)
                        ++backwards;
                    else
                        last = n;

                    GPSReading reading;
                    KorvaneTime time;
                    if (holder.GetGPSReading(reading, time) == 0 &&
                        time.GetTicks() - 1700000000 != NumberOf(reading))
                        ++badTime;
                }
            });
    }
    writer.join();
    for (std::thread& t : readers)
        t.join();

    EXPECT_EQ(torn, 0);
    EXPECT_EQ(backwards, 0);
    EXPECT_EQ(badTime, 0);
    GPSReading last;
    EXPECT_EQ(holder.GetGPSReading(last, kAnyAge), 0);
    EXPECT_EQ(NumberOf(last), kMessages);
}
