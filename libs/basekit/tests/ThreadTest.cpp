#include <atomic>
#include <basekit/DebugLog.h>
#include <basekit/Errors.h>
#include <basekit/Thread.h>
#include <chrono>
#include <gtest/gtest.h>
#include <mutex>
#include <platform/Sync.h>
#include <string>
#include <thread>
#include <vector>

namespace
{
template <class F> bool Eventually(F done, int seconds = 10)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// A worker that counts until asked to stop.
class Worker : public Thread
{
public:
    std::atomic<bool> entered{false};
    std::atomic<long> rounds{0};

protected:
    void Entry() override
    {
        entered = true;
        while (!TestStop())
        {
            ++rounds;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
};

// Answers the cancel questions and counts them.
class FakeReport : public StatusReport
{
public:
    bool UserCancelled() override
    {
        ++asked;
        return cancel;
    }
    bool PulseUserCancelled() override
    {
        ++pulses;
        return cancel;
    }
    bool ShowProgress(int) override { return false; }
    bool cancel = false;
    int asked = 0;
    int pulses = 0;
};

// A debug log that keeps the comments written to it.
class CaptureLog : public DebugLog
{
public:
    bool IsDebugLoggingOn(unsigned) const override { return true; }
    ErrorID WriteDebugComment(const char* text, DebugFilter filter) override
    {
        std::lock_guard<std::mutex> hold(lock);
        comments.emplace_back(filter, text != nullptr ? text : "");
        return 0;
    }
    std::vector<std::pair<unsigned, std::string>> Comments()
    {
        std::lock_guard<std::mutex> hold(lock);
        return comments;
    }

protected:
    void CloseFile() override {}
    ErrorID OpenFile() override { return 0; }
    void Write(const void*, unsigned) override {}

private:
    std::mutex lock;
    std::vector<std::pair<unsigned, std::string>> comments;
};

struct Handshake
{
    std::atomic<int> calls{0};
    SyncEvent release{true, false};
};

unsigned long WaitForRelease(void* argument)
{
    auto* handshake = static_cast<Handshake*>(argument);
    ++handshake->calls;
    handshake->release.Wait(INFINITE);
    ++handshake->calls;
    return 7;
}
} // namespace

TEST(ThreadWorker, CreateLeavesItSuspendedUntilResume)
{
    Worker worker;
    EXPECT_EQ(worker.Join(0), WAIT_FAILED); // no thread yet
    EXPECT_FALSE(worker.Resume());
    ASSERT_TRUE(worker.Create(nullptr, 0, &worker, "worker"));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(worker.entered);
    EXPECT_EQ(worker.Join(0), WAIT_TIMEOUT);

    EXPECT_TRUE(worker.Resume());
    ASSERT_TRUE(Eventually([&] { return worker.entered.load(); }));
    EXPECT_EQ(worker.Join(0), WAIT_TIMEOUT); // running: the time-out code at once
    EXPECT_FALSE(worker.TestStop());
    worker.Stop();
    EXPECT_TRUE(worker.TestStop());
    EXPECT_EQ(worker.Join(INFINITE), WAIT_OBJECT_0);
    EXPECT_TRUE(worker.TestStop()); // never cleared
}

TEST(ThreadWorker, CreateWithAFunctionAndCloseTheHandleWithoutWaiting)
{
    Handshake handshake;
    {
        Worker holder; // only its handle is used
        ASSERT_TRUE(holder.Create(&WaitForRelease, 0, &handshake, nullptr));
        EXPECT_TRUE(holder.Resume());
        ASSERT_TRUE(Eventually([&] { return handshake.calls.load() == 1; }));
        EXPECT_EQ(holder.Join(0), WAIT_TIMEOUT);
    } // the destructor neither stops nor waits for the thread
    EXPECT_EQ(handshake.calls.load(), 1);
    handshake.release.Set();
    EXPECT_TRUE(Eventually([&] { return handshake.calls.load() == 2; }));
}

TEST(ThreadWorker, SuspendKillAndPriority)
{
    Worker worker;
    ASSERT_TRUE(worker.Create(nullptr, 0, &worker, "worker"));
    EXPECT_EQ(worker.GetPriority(), 3);
    worker.SetPriority(4);
    EXPECT_EQ(worker.GetPriority(), 4);
    EXPECT_TRUE(worker.Resume());
    ASSERT_TRUE(Eventually([&] { return worker.rounds.load() > 5; }));

    EXPECT_TRUE(worker.Suspend());
    long frozen = worker.rounds.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(worker.rounds.load(), frozen);
    EXPECT_TRUE(worker.Resume());
    EXPECT_TRUE(Eventually([&] { return worker.rounds.load() > frozen; }));

    EXPECT_FALSE(worker.Kill()); // running: it is asked to stop instead
    worker.Stop();
    EXPECT_EQ(worker.Join(10000), WAIT_OBJECT_0);

    Worker never;
    ASSERT_TRUE(never.Create(nullptr, 0, &never, "never"));
    EXPECT_TRUE(never.Kill());
    EXPECT_EQ(never.Join(10000), WAIT_OBJECT_0);
    EXPECT_FALSE(never.entered);
}

TEST(ThreadWorker, OperationsAreTracedInTheDebugLog)
{
    CaptureLog* log = new CaptureLog;
    g_debug->AssignDebugLog(log, false);
    {
        Worker worker;
        worker.Create(nullptr, 0, &worker, "traced");
        worker.Resume();
        worker.Stop();
        worker.Join(10000);
    }
    auto comments = log->Comments();
    g_debug->AssignDebugLog(nullptr, true);
    std::vector<std::string> texts;
    for (auto& [filter, text] : comments)
    {
        EXPECT_EQ(filter, static_cast<unsigned>(DRIVER_THREAD)) << text;
        texts.push_back(text);
    }
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0], "Thread::Create");
    EXPECT_EQ(texts[1], "Thread::Resume");
    EXPECT_EQ(texts[2], "Thread::Join");
    EXPECT_EQ(texts[3].rfind("Thread::Join elapsed:", 0), 0u);
}

TEST(ThreadTiming, UclockAndUsleep)
{
    unsigned long start = Uclock();
    Usleep(30);
    EXPECT_GE(static_cast<uint32_t>(Uclock() - start), 29u);
    EXPECT_LE(Uclock(), 0xFFFFFFFFul);
    UclockExit();
}

TEST(ThreadStopWatch, MeasuresFromItsStartTick)
{
    unsigned long now = Uclock();
    PCStopWatch started150(static_cast<uint32_t>(now - 150));
    EXPECT_GE(started150.Time(), 150u);
    EXPECT_EQ(started150.TimeUntil(100), 0u);
    EXPECT_FALSE(started150.TimeLessThan(150));
    EXPECT_TRUE(started150.TimeGreaterThan(149));

    PCStopWatch fresh;
    EXPECT_LT(fresh.Time(), 60000u);
    EXPECT_GT(fresh.TimeUntil(100000), 40000u);
    EXPECT_TRUE(fresh.TimeLessThan(60000));

    // A start tick ahead of the clock counts the distance to it.
    PCStopWatch ahead(static_cast<uint32_t>(now + 5000));
    EXPECT_LE(ahead.Time(), 5000u);
    EXPECT_GT(ahead.Time(), 4000u);

    // Comparisons and copies go by the start tick.
    PCStopWatch earlier(1000), later(2000);
    EXPECT_TRUE(earlier < later);
    EXPECT_TRUE(later > earlier);
    EXPECT_TRUE(earlier <= earlier);
    EXPECT_TRUE(later >= earlier);
    EXPECT_TRUE(earlier != later);
    PCStopWatch copy(earlier);
    EXPECT_TRUE(copy == earlier);
    copy = later;
    EXPECT_TRUE(copy == later);
    copy.Start();
    EXPECT_LT(copy.Time(), 60000u);
}

TEST(ThreadStopWatch, SleepUntil)
{
    FakeReport report;
    PCStopWatch watch;
    EXPECT_FALSE(watch.SleepUntil(0, &report));
    EXPECT_EQ(report.pulses, 0);

    // Time already passed: no sleep, no pulse.
    PCStopWatch old(static_cast<uint32_t>(Uclock() - 5000));
    EXPECT_FALSE(old.SleepUntil(1000, &report));
    EXPECT_EQ(report.pulses, 0);

    // A long wait pulses about twice a second and runs to its end.
    PCStopWatch now;
    EXPECT_FALSE(now.SleepUntil(1200, &report));
    EXPECT_GE(now.Time(), 1200u);
    EXPECT_GE(report.pulses, 1);
    EXPECT_LE(report.pulses, 3);
    EXPECT_EQ(report.asked, 0);

    // A cancel at the first pulse ends the wait at once.
    FakeReport cancelling;
    cancelling.cancel = true;
    PCStopWatch again;
    EXPECT_TRUE(again.SleepUntil(100000, &cancelling));
    EXPECT_EQ(cancelling.pulses, 1);

    // Without a report the wait still runs to its end.
    PCStopWatch plain;
    EXPECT_FALSE(plain.SleepUntil(30, nullptr));
    EXPECT_GE(plain.Time(), 30u);
}
