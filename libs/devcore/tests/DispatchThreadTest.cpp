// The dispatch thread: mixed NMEA 0183, RTCM 3 and binary traffic with
// garbage and truncated frames cut into frames and handed to the right
// registrations, the fast path and the scan, stale and overflowing data,
// receive-once waits, clearing, switching the connection off and on,
// registrations from inside a callback, and clean stops.

#include "DispatchTestSupport.h"

#include <future>
#include <random>
#include <thread>

using namespace dispatch_test;

namespace
{
enum Tags
{
    TAG_NMEA = 1,
    TAG_RTCM = 2,
    TAG_BINARY = 3,
};
} // namespace

TEST(DispatchThread, MixedTrafficIsCutIntoFramesAndGarbageIsDropped)
{
    const std::vector<std::string> rtcm = RealRTCM3Frames();
    const std::vector<std::string> nmea = RealNMEASentences();
    ASSERT_GE(rtcm.size(), 4u);
    ASSERT_GE(nmea.size(), 4u);
    // Short real frames, so that the whole stream fits the buffer.
    std::vector<std::string> small_rtcm;
    for (const std::string& frame : rtcm)
        if (frame.size() < 200 && small_rtcm.size() < 3)
            small_rtcm.push_back(frame);
    ASSERT_EQ(3u, small_rtcm.size());
    const std::string binary1 = BinaryFrame("\x01\x07", std::string("\x10\x00\xFF\x24\xD3 bin", 9));
    const std::string binary2 = BinaryFrame("\x02\x07", "second");

    struct Piece
    {
        std::string bytes;
        int tag; // 0: not a frame
    };
    const std::vector<Piece> pieces = {
        {nmea[0], TAG_NMEA},
        {std::string("\x00\x01\xFF garbage\x7F", 12), 0},
        {small_rtcm[0], TAG_RTCM},
        {binary1, TAG_BINARY},
        {nmea[1].substr(0, nmea[1].size() / 2), 0}, // cut before its checksum
        {nmea[2], TAG_NMEA},
        {small_rtcm[1].substr(0, 9), 0}, // an RTCM 3 header and a few bytes
        {std::string("\xFE\xFE\x11", 3), 0},
        {small_rtcm[1], TAG_RTCM},
        {binary2.substr(0, 7), 0}, // sync, identifier, length, one byte
        {std::string("zz"), 0},
        {binary2, TAG_BINARY},
        {std::string("\r\n\r\n"), 0},
        {small_rtcm[2], TAG_RTCM},
        {nmea[3], TAG_NMEA},
    };

    DispatchRig rig;
    ASSERT_NE(0u, rig.Listen(NMEA(), TAG_NMEA));
    ASSERT_NE(0u, rig.Listen(RTCM3(), TAG_RTCM));
    ASSERT_NE(0u, rig.Listen(Binary(), TAG_BINARY));
    std::vector<Collector::Frame> expected;
    std::string stream;
    for (const Piece& piece : pieces)
    {
        stream += piece.bytes;
        if (piece.tag != 0)
            expected.push_back({piece.tag, piece.bytes, 0});
    }
    ASSERT_LT(stream.size(), 2048u);

    // Once in one read (the scan), and once a byte or a few at a time (the
    // fast path on frames completed by later reads).
    for (unsigned int max_read : {0xFFFFFFFFu, 1u, 7u})
    {
        rig.port->SetMaxRead(max_read);
        const size_t before = rig.collector.Count();
        rig.port->Feed(stream);
        rig.Start();
        ASSERT_TRUE(rig.collector.WaitFor(before + expected.size())) << max_read;
        ASSERT_TRUE(rig.Drained());
        const std::vector<Collector::Frame> got = rig.collector.Frames();
        ASSERT_EQ(before + expected.size(), got.size()) << max_read;
        for (size_t i = 0; i < expected.size(); ++i)
        {
            EXPECT_EQ(expected[i].tag, got[before + i].tag) << max_read << " frame " << i;
            EXPECT_EQ(expected[i].bytes, got[before + i].bytes) << max_read << " frame " << i;
        }
    }
}

TEST(DispatchThread, ABacklogWaitingWhenReadingStartsIsNotFlushed)
{
    // More than a buffer and a half of frames already waits at the port.
    DispatchRig rig;
    rig.Listen(RTCM3(), TAG_RTCM);
    std::vector<std::string> sent;
    std::string backlog;
    for (const std::string& frame : RealRTCM3Frames())
    {
        if (backlog.size() > 3500)
            break;
        backlog += frame;
        sent.push_back(frame);
    }
    ASSERT_GT(backlog.size(), 3500u);
    rig.port->Feed(backlog);
    rig.Start();
    ASSERT_TRUE(rig.collector.WaitFor(sent.size()));
    EXPECT_EQ(sent, rig.collector.Bytes());
}

TEST(DispatchThread, AFrameSplitOverTwoReadsCarriesTheTimeOfTheSecond)
{
    DispatchRig rig;
    rig.Listen(NMEA(), TAG_NMEA);
    rig.Start();
    const std::string sentence = Sentence("GPZDA", "201530.00,04,07,2002,00,00");
    rig.port->Feed(sentence.substr(0, 10));
    ASSERT_TRUE(rig.Drained());
    EXPECT_EQ(0u, rig.collector.Count());
    const unsigned long second = Uclock();
    rig.port->Feed(sentence.substr(10));
    ASSERT_TRUE(rig.collector.WaitFor(1));
    const Collector::Frame frame = rig.collector.Frames()[0];
    EXPECT_EQ(sentence, frame.bytes);
    EXPECT_LE(static_cast<uint32_t>(second), static_cast<uint32_t>(frame.received));
}

TEST(DispatchThread, NewestRegistrationWinsAtThePositionOldestWinsATiedScan)
{
    DispatchRig rig;
    rig.Listen(NMEA(), 1);
    rig.Listen(NMEA(), 2);
    rig.Start();
    const std::string sentence = Sentence("GPZDA", "201530.00,04,07,2002,00,00");
    rig.port->Feed(sentence);
    ASSERT_TRUE(rig.collector.WaitFor(1));
    ASSERT_TRUE(rig.Drained());
    // Five junk bytes first: both find the sentence at offset 5.
    rig.port->Feed("junk!" + sentence);
    ASSERT_TRUE(rig.collector.WaitFor(2));
    ASSERT_TRUE(rig.Drained());
    const std::vector<Collector::Frame> got = rig.collector.Frames();
    ASSERT_EQ(2u, got.size());
    EXPECT_EQ(2, got[0].tag);
    EXPECT_EQ(1, got[1].tag);
    EXPECT_EQ(sentence, got[1].bytes);
}

TEST(DispatchThread, BytesNobodyClaimsAreDroppedOnceStale)
{
    DispatchRig rig;
    rig.Start();
    const std::string first = Sentence("GPZDA", "201530.00,04,07,2002,00,00");
    rig.port->Feed(first);
    ASSERT_TRUE(rig.Drained());
    // Nothing received or dispatched for over a second: the bytes go.
    std::this_thread::sleep_for(std::chrono::milliseconds(1300));
    rig.Listen(NMEA(), TAG_NMEA);
    const std::string second = Sentence("GPZDA", "201531.00,04,07,2002,00,00");
    rig.port->Feed(second);
    ASSERT_TRUE(rig.collector.WaitFor(1));
    ASSERT_TRUE(rig.Drained());
    EXPECT_EQ(std::vector<std::string>{second}, rig.collector.Bytes());
}

TEST(DispatchThread, ClearingDropsBufferedBytesAndThePortQueueButStoppingKeepsThem)
{
    DispatchRig rig;
    rig.Listen(NMEA(), TAG_NMEA);
    rig.Start();
    const std::string sentence = Sentence("GPZDA", "201530.00,04,07,2002,00,00");

    // Taken off the connection and put back: the half already read stays.
    rig.port->Feed(sentence.substr(0, 12));
    ASSERT_TRUE(rig.Drained());
    rig.thread->StopUsingConnection();
    rig.port->Feed(sentence.substr(12));
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_NE(0u, rig.port->Pending());
    EXPECT_EQ(0u, rig.collector.Count());
    rig.thread->ResumeUsingConnection();
    ASSERT_TRUE(rig.collector.WaitFor(1));

    // Cleared: the half read is gone and the port was told to clear too.
    rig.port->Feed(sentence.substr(0, 12));
    ASSERT_TRUE(rig.Drained());
    rig.thread->ClearReceiveBuffer();
    EXPECT_EQ(1, rig.port->clears.load());
    const std::string other = Sentence("GPZDA", "201532.00,04,07,2002,00,00");
    rig.port->Feed(sentence.substr(12) + other);
    ASSERT_TRUE(rig.collector.WaitFor(2));
    ASSERT_TRUE(rig.Drained());
    EXPECT_EQ((std::vector<std::string>{sentence, other}), rig.collector.Bytes());
}

TEST(DispatchThread, ReceiveOnceRegistrationsAreWaitedForAndEnd)
{
    DispatchRig rig;
    rig.Start();
    const std::string answer = Sentence("PANS", "1,2,3");

    ParsedMessage out(0ul);
    const unsigned long id = rig.thread->RegisterReceiveOnceMessage(NMEA(), &out, 5000);
    ASSERT_NE(0u, id);
    rig.port->Feed(answer);
    EXPECT_EQ(0, rig.thread->WaitForCompletion(id, 5000));
    EXPECT_EQ(answer, Text(*out.MessagePtr()));
    EXPECT_EQ(0, rig.thread->UnRegisterMessage(id));
    EXPECT_EQ(48, rig.thread->WaitForCompletion(id, 100));

    // Unknown identifiers and callback registrations have nothing to wait for.
    EXPECT_EQ(48, rig.thread->WaitForCompletion(987654, 100));
    EXPECT_EQ(0, rig.thread->UnRegisterMessage(987654));
    const unsigned long callback = rig.Listen(NMEA(), TAG_NMEA);
    EXPECT_EQ(29, rig.thread->WaitForCompletion(callback, 100));

    // A registration past its own deadline answers 4 at once, however long
    // the caller would wait.
    const unsigned long short_lived = rig.thread->RegisterReceiveOnceMessage(RTCM3(), nullptr, 100);
    ASSERT_NE(0u, short_lived);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    auto waited =
        std::async(std::launch::async, [&] { return rig.thread->WaitForCompletion(short_lived, 600000); });
    ASSERT_EQ(std::future_status::ready, waited.wait_for(std::chrono::seconds(10)));
    const ErrorID expired = waited.get();
    EXPECT_TRUE(expired == 4 || expired == 48) << expired;
    rig.thread->UnRegisterMessage(short_lived);
}

TEST(DispatchThread, TheBufferGrowsOnlyForDescriptionsThatAskForIt)
{
    std::string payload(3000, '\0');
    for (size_t i = 0; i < payload.size(); ++i)
        payload[i] = static_cast<char>('a' + i % 26);
    const std::string big = BinaryFrame("\x05\x05", payload);
    const std::string small = BinaryFrame("\x05\x06", "small");
    auto description = [](bool dynamic)
    {
        MessageDescription binary = Binary();
        binary.SetNeedsDynamicSizing(dynamic);
        return binary;
    };

    {
        // Without dynamic sizing a frame larger than the buffer never fits:
        // the full buffer is dropped and later traffic is still handled.
        DispatchRig rig;
        rig.Listen(description(false), TAG_BINARY);
        rig.Start();
        rig.port->Feed(big);
        ASSERT_TRUE(rig.Drained());
        rig.port->Feed(small);
        ASSERT_TRUE(rig.collector.WaitFor(1));
        ASSERT_TRUE(rig.Drained());
        EXPECT_EQ(std::vector<std::string>{small}, rig.collector.Bytes());
    }
    {
        DispatchRig rig;
        rig.Listen(description(true), TAG_BINARY);
        rig.Start();
        rig.port->Feed(big + small);
        ASSERT_TRUE(rig.collector.WaitFor(2));
        EXPECT_EQ((std::vector<std::string>{big, small}), rig.collector.Bytes());
    }
}

namespace
{
// A callback that, on its first frame, registers a second callback and
// ends its own registration, from inside the dispatch thread.
struct Handover
{
    DispatchThread* thread = nullptr;
    Collector* collector = nullptr;
    std::atomic<unsigned long> own_id{0};
    std::atomic<unsigned long> new_id{0};
    std::atomic<ErrorID> unregistered{-1};
    std::atomic<int> calls{0};
    std::atomic<unsigned long> elapsed{0};
    std::atomic<bool> done{false};

    static bool Callback(void* context, const ParsedMessage&)
    {
        Handover* self = static_cast<Handover*>(context);
        if (self->calls++ == 0)
        {
            const unsigned long start = Uclock();
            self->new_id = self->thread->RegisterCallbackMessage(NMEA(), self->collector->Context(TAG_NMEA),
                                                                 &Collector::Callback);
            self->unregistered = self->thread->UnRegisterMessage(self->own_id);
            self->elapsed = Uclock() - start;
            self->done = true;
        }
        return true;
    }
};
} // namespace

TEST(DispatchThread, ACallbackMayRegisterAndUnregisterWithoutStallingTheThread)
{
    DispatchRig rig;
    Handover handover;
    handover.thread = rig.thread.get();
    handover.collector = &rig.collector;
    handover.own_id = rig.thread->RegisterCallbackMessage(NMEA(), &handover, &Handover::Callback);
    ASSERT_NE(0u, handover.own_id.load());
    rig.Start();
    const std::string first = Sentence("GPZDA", "201530.00,04,07,2002,00,00");
    const std::string second = Sentence("GPZDA", "201531.00,04,07,2002,00,00");
    rig.port->Feed(first);
    // Everything the callback records is read only once it has finished.
    ASSERT_TRUE(WaitUntil([&] { return handover.done.load(); }));
    EXPECT_NE(0u, handover.new_id.load());
    EXPECT_EQ(0, handover.unregistered.load());
    // No handshake was waited for: the thread cannot answer its own.
    EXPECT_LT(handover.elapsed.load(), 1000ul);
    rig.port->Feed(second);
    ASSERT_TRUE(rig.collector.WaitFor(1));
    ASSERT_TRUE(rig.Drained());
    EXPECT_EQ(1, handover.calls.load());
    EXPECT_EQ(std::vector<std::string>{second}, rig.collector.Bytes());
}

namespace
{
// A callback that holds the thread until it is let go, and counts its calls.
struct HeldCallback
{
    std::atomic<int> calls{0};
    std::atomic<bool> inside{false};
    std::atomic<bool> release{false};

    static bool Callback(void* context, const ParsedMessage&)
    {
        HeldCallback* self = static_cast<HeldCallback*>(context);
        ++self->calls;
        self->inside = true;
        while (!self->release)
            std::this_thread::yield();
        self->inside = false;
        return true;
    }
};
} // namespace

TEST(DispatchThread, UnregisteringWaitsForACallbackUnderWayAndNoCallFollows)
{
    DispatchRig rig;
    HeldCallback held;
    const unsigned long id = rig.thread->RegisterCallbackMessage(NMEA(), &held, &HeldCallback::Callback);
    ASSERT_NE(0u, id);
    rig.Start();
    rig.port->Feed(Sentence("GPZDA", "201530.00,04,07,2002,00,00"));
    ASSERT_TRUE(WaitUntil([&] { return held.inside.load(); }));
    std::atomic<bool> returned{false};
    auto unregistered = std::async(std::launch::async,
                                   [&]
                                   {
                                       const ErrorID rc = rig.thread->UnRegisterMessage(id);
                                       returned = true;
                                       return rc;
                                   });
    // It cannot return while the callback still runs.
    EXPECT_EQ(std::future_status::timeout, unregistered.wait_for(std::chrono::milliseconds(50)));
    EXPECT_TRUE(held.inside.load());
    held.release = true;
    EXPECT_EQ(0, unregistered.get());
    EXPECT_FALSE(held.inside.load());

    // Registrations after it still get frames; the ended one never again.
    ASSERT_NE(0u, rig.Listen(NMEA(), TAG_NMEA));
    const std::string later = Sentence("GPZDA", "201531.00,04,07,2002,00,00");
    rig.port->Feed(later);
    ASSERT_TRUE(rig.collector.WaitFor(1));
    EXPECT_EQ(std::vector<std::string>{later}, rig.collector.Bytes());
    EXPECT_EQ(1, held.calls.load());
}

namespace
{
struct Counter
{
    std::atomic<int> calls{0};
    static bool Callback(void* context, const ParsedMessage&)
    {
        ++static_cast<Counter*>(context)->calls;
        return true;
    }
};
} // namespace

TEST(DispatchThread, RegistrationsDuringAStreamAreSeenAtOnceAndEndForGood)
{
    DispatchRig rig;
    rig.Start();
    const std::string sentence = Sentence("GPZDA", "201530.00,04,07,2002,00,00");
    std::atomic<bool> stop{false};
    // A stream that never pauses for the registrations.
    std::thread feeder(
        [&]
        {
            while (!stop)
            {
                if (rig.port->Pending() < 256)
                    rig.port->Feed(sentence);
                std::this_thread::yield();
            }
        });
    for (int round = 0; round < 20; ++round)
    {
        Counter counter;
        const unsigned long id = rig.thread->RegisterCallbackMessage(NMEA(), &counter, &Counter::Callback);
        ASSERT_NE(0u, id);
        ASSERT_TRUE(WaitUntil([&] { return counter.calls.load() >= 2; })) << round;
        ASSERT_EQ(0, rig.thread->UnRegisterMessage(id)) << round;
        const int after = counter.calls.load();
        // Another registration's frames show the stream went on.
        Counter next;
        const unsigned long next_id = rig.thread->RegisterCallbackMessage(NMEA(), &next, &Counter::Callback);
        ASSERT_TRUE(WaitUntil([&] { return next.calls.load() >= 2; })) << round;
        ASSERT_EQ(0, rig.thread->UnRegisterMessage(next_id)) << round;
        EXPECT_EQ(after, counter.calls.load()) << round;
    }
    stop = true;
    feeder.join();
}

TEST(DispatchThread, StopsCleanlyWithAWaiterPendingAndInAReadEventWait)
{
    for (bool read_events : {false, true})
    {
        auto rig = std::make_unique<DispatchRig>();
        if (read_events)
            rig->thread->EnableReadEvent();
        rig->Start();
        ParsedMessage out(0ul);
        const unsigned long id = rig->thread->RegisterReceiveOnceMessage(NMEA(), &out, 600000);
        ASSERT_NE(0u, id);
        DispatchThread* thread = rig->thread.get();
        auto waiter =
            std::async(std::launch::async, [thread, id] { return thread->WaitForCompletion(id, 600000); });
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        auto stopped = std::async(std::launch::async, [&] { rig->thread.reset(); });
        ASSERT_EQ(std::future_status::ready, stopped.wait_for(std::chrono::seconds(10))) << read_events;
        ASSERT_EQ(std::future_status::ready, waiter.wait_for(std::chrono::seconds(10))) << read_events;
        EXPECT_EQ(4, waiter.get());
    }
}

TEST(DispatchThread, AClosedOrMissingConnectionIsNotRead)
{
    DispatchRig rig;
    rig.Listen(NMEA(), TAG_NMEA);
    rig.Start();
    const std::string sentence = Sentence("GPZDA", "201530.00,04,07,2002,00,00");

    rig.port->open = false;
    rig.port->Feed(sentence);
    std::this_thread::sleep_for(std::chrono::milliseconds(80));
    EXPECT_EQ(0u, rig.collector.Count());
    rig.port->open = true;
    ASSERT_TRUE(rig.collector.WaitFor(1));

    // The port goes from the connection while the thread reads; the thread
    // goes on without it and stops cleanly later.
    rig.thread->StopUsingConnection();
    rig.connection->Assign(static_cast<IPort*>(nullptr), true);
    rig.thread->ResumeUsingConnection();
    std::this_thread::sleep_for(std::chrono::milliseconds(80));
    EXPECT_EQ(1u, rig.collector.Count());
}

TEST(DispatchThread, RandomisedMixedTrafficStopsByItself)
{
    const std::vector<std::string> rtcm = RealRTCM3Frames();
    const std::vector<std::string> nmea = RealNMEASentences();
    ASSERT_FALSE(rtcm.empty());
    ASSERT_FALSE(nmea.empty());
    std::mt19937 random(20261217u);
    // Garbage holds none of the three start bytes, so that every complete
    // frame outside the reach of a truncated one must arrive.
    auto garbage = [&](size_t length)
    {
        std::string bytes;
        while (bytes.size() < length)
        {
            const char c = static_cast<char>(random());
            if (c != '$' && c != '\xD3' && c != '\xB5')
                bytes += c;
        }
        return bytes;
    };

    struct Sent
    {
        std::string bytes;
        size_t offset;
        bool must_arrive;
    };
    std::vector<Sent> frames;
    std::string stream;
    size_t reach = 0; // bytes up to here may be swallowed by a truncated frame
    for (int i = 0; i < 400; ++i)
    {
        std::string frame;
        switch (random() % 3)
        {
        case 0:
            frame = nmea[random() % nmea.size()];
            break;
        case 1:
            frame = rtcm[random() % rtcm.size()];
            break;
        default:
            frame = BinaryFrame("\x01\x02", garbage(random() % 200));
            break;
        }
        const int damage = static_cast<int>(random() % 10);
        if (damage == 0)
        {
            // A truncated frame: what follows within its stated length may go
            // with it.
            stream += frame.substr(0, 1 + random() % (frame.size() - 1));
            reach = stream.size() + 1100;
            continue;
        }
        if (damage <= 3)
            stream += garbage(1 + random() % 40);
        frames.push_back({frame, stream.size(), stream.size() >= reach});
        stream += frame;
    }

    DispatchRig rig;
    rig.Listen(NMEA(), TAG_NMEA);
    rig.Listen(RTCM3(), TAG_RTCM);
    rig.Listen(Binary(), TAG_BINARY);
    rig.Start();
    size_t fed = 0;
    while (fed < stream.size())
    {
        const size_t chunk = 1 + random() % 300;
        rig.port->Feed(stream.substr(fed, chunk));
        fed += chunk;
        std::this_thread::sleep_for(std::chrono::milliseconds(random() % 3));
    }
    ASSERT_TRUE(rig.Drained());
    const std::vector<std::string> got = rig.collector.Bytes();

    // Everything delivered is a sent frame, in order, never twice; every
    // frame clear of damage arrived.
    size_t next = 0;
    for (const std::string& frame : got)
    {
        while (next < frames.size() && frames[next].bytes != frame)
        {
            EXPECT_FALSE(frames[next].must_arrive) << "frame " << next << " at " << frames[next].offset;
            ++next;
        }
        ASSERT_LT(next, frames.size()) << "delivered a frame that was not sent in this order";
        ++next;
    }
    for (; next < frames.size(); ++next)
        EXPECT_FALSE(frames[next].must_arrive) << "frame " << next << " at " << frames[next].offset;
    EXPECT_GT(got.size(), frames.size() / 2);
}
