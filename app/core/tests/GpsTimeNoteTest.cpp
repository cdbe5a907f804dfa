#include <core/raw/GpsTimeNote.h>
#include <gtest/gtest.h>

// Expected weeks and seconds computed independently with Python's datetime from the GPS epoch
// 1980-01-06 and the published UTC leap-second dates.
TEST(GpsTimeNoteTest, WeekAndSecondsFromUtc)
{
    struct Case
    {
        int64_t utc;
        int leap;
        int32_t week;
        int32_t seconds;
    } cases[] = {
        {315964800, 0, 0, 0},           // the epoch
        {935279987, 13, 1024, 0},       // the first week rollover
        {1483228799, 17, 1930, 16},     // the last second before the 2017 leap second
        {1483228800, 18, 1930, 18},     // 2017-01-01 00:00:00 UTC
        {1797561506, 18, 2449, 441524}, // 2026-12-18 02:38:26 UTC
    };
    for (const Case& c : cases)
    {
        GpsWeekTime t;
        ASSERT_TRUE(UtcToGpsWeekTime(c.utc, t)) << c.utc;
        EXPECT_EQ(GpsLeapSeconds(c.utc), c.leap) << c.utc;
        EXPECT_EQ(t.m_Week, c.week) << c.utc;
        EXPECT_EQ(t.m_Seconds, c.seconds) << c.utc;
    }
    GpsWeekTime before;
    EXPECT_FALSE(UtcToGpsWeekTime(315964799, before));
    EXPECT_EQ(before.m_Week, 0);
}

TEST(GpsTimeNoteTest, NoteText)
{
    EXPECT_EQ(FormatGpsTimeNote("BASE,1", {2449, 441524}, {2449, 445124}),
              "\n--GT,PNBASE 1,SW2449,ST441524,EW2449,ET445124");
}
