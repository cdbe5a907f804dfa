// The record of due message types: readiness within the interval, taking a
// message, the elapsed time of one type and of any, reset, and a tick count
// that wraps.

#include "GPSTestSupport.h"

#include <gps/dispatch/MessageTypeTracker.h>

using namespace gps_test;

namespace
{
constexpr unsigned long kNever = 0xFFFFFFFFul;

class TrackerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_now = 100000;
        tracker.SetClock(&FakeClock);
        tracker.Add(MSG_TYPE_POSITION, 2000);
        tracker.Add(MSG_TYPE_SAT_INFO, 5000);
    }
    MessageTypeTracker tracker;
};
} // namespace

TEST(MessageTypeTracker, EmptyTrackerHasNothingReadyAndNeverParsed)
{
    MessageTypeTracker empty;
    for (MessageType type : {MSG_TYPE_ALL, MSG_TYPE_POSITION, MSG_TYPE_PROJECTION})
    {
        EXPECT_EQ(0, empty.MessageIsReady(type));
        EXPECT_EQ(kNever, empty.ElapsedSince(type));
    }
    empty.SetAsParsed(MSG_TYPE_POSITION);
    EXPECT_EQ(0, empty.MessageIsReady(MSG_TYPE_ALL)) << "an untracked type stays untracked";
}

TEST_F(TrackerTest, ReadyWithinTheIntervalOnly)
{
    struct Case
    {
        unsigned long after;
        bool ready;
    };
    for (Case c : {Case{0, true}, Case{1999, true}, Case{2000, true}, Case{2001, false}})
    {
        g_now = 100000;
        tracker.SetAsParsed(MSG_TYPE_POSITION);
        g_now = 100000 + c.after;
        EXPECT_EQ(c.ready ? MSG_TYPE_POSITION : 0, tracker.MessageIsReady(MSG_TYPE_POSITION)) << c.after;
        EXPECT_EQ(c.after, tracker.ElapsedSince(MSG_TYPE_POSITION));
    }
}

TEST_F(TrackerTest, TakingAMessageClearsReadinessUntilTheNextParse)
{
    tracker.SetAsParsed(MSG_TYPE_POSITION);
    tracker.SetMessageCreated(MSG_TYPE_POSITION);
    EXPECT_EQ(0, tracker.MessageIsReady(MSG_TYPE_POSITION));
    EXPECT_EQ(0u, tracker.ElapsedSince(MSG_TYPE_POSITION)) << "the parse time stays";
    tracker.SetAsParsed(MSG_TYPE_POSITION);
    EXPECT_EQ(MSG_TYPE_POSITION, tracker.MessageIsReady(MSG_TYPE_POSITION));
}

TEST_F(TrackerTest, AnyTypeGivesTheLowestReadyAndTheNewestParse)
{
    tracker.SetAsParsed(MSG_TYPE_SAT_INFO);
    g_now += 2900;
    tracker.SetAsParsed(MSG_TYPE_POSITION);
    g_now += 100;
    EXPECT_EQ(MSG_TYPE_POSITION, tracker.MessageIsReady(MSG_TYPE_ALL));
    EXPECT_EQ(100u, tracker.ElapsedSince(MSG_TYPE_ALL));
    tracker.SetMessageCreated(MSG_TYPE_POSITION);
    EXPECT_EQ(MSG_TYPE_SAT_INFO, tracker.MessageIsReady(MSG_TYPE_ALL));

    tracker.Reset();
    EXPECT_EQ(0, tracker.MessageIsReady(MSG_TYPE_ALL));
    EXPECT_EQ(kNever, tracker.ElapsedSince(MSG_TYPE_ALL));
}

TEST_F(TrackerTest, TheTickCountMayWrap)
{
    g_now = 0xFFFFFF00ul;
    tracker.SetAsParsed(MSG_TYPE_POSITION);
    g_now = 0x00000100ul;
    EXPECT_EQ(0x200u, tracker.ElapsedSince(MSG_TYPE_POSITION));
    EXPECT_EQ(MSG_TYPE_POSITION, tracker.MessageIsReady(MSG_TYPE_POSITION));
    // A parse at tick 0 still counts as a parse.
    g_now = 0;
    tracker.SetAsParsed(MSG_TYPE_SAT_INFO);
    g_now = 10;
    EXPECT_GE(10u, tracker.ElapsedSince(MSG_TYPE_SAT_INFO));
    EXPECT_EQ(MSG_TYPE_SAT_INFO, tracker.MessageIsReady(MSG_TYPE_SAT_INFO));
}
