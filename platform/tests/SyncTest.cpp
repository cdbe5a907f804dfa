#include <atomic>
#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <platform/Clock.h>
#include <platform/DynamicLoader.h>
#include <platform/Sync.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace
{
// Waits (polling) until done() holds, at most a generous time; the answer is
// whether it held.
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
} // namespace

TEST(SyncThreadId, StablePerThreadAndDistinctAcrossThreads)
{
    uint32_t mine = CurrentThreadId();
    EXPECT_NE(mine, 0u);
    EXPECT_EQ(mine, CurrentThreadId());
    uint32_t other = 0;
    std::thread t([&] { other = CurrentThreadId(); });
    t.join();
    EXPECT_NE(other, 0u);
    EXPECT_NE(other, mine);
}

TEST(SyncEvent, AutoResetLetsOneWaitThroughPerSet)
{
    SyncEvent event(false, false);
    EXPECT_EQ(event.Wait(0), WAIT_TIMEOUT);
    EXPECT_TRUE(event.Set());
    EXPECT_EQ(event.Wait(0), WAIT_OBJECT_0);
    EXPECT_EQ(event.Wait(20), WAIT_TIMEOUT);

    SyncEvent initially(false, true);
    EXPECT_EQ(initially.Wait(0), WAIT_OBJECT_0);
    EXPECT_EQ(initially.Wait(0), WAIT_TIMEOUT);

    // Two waiters, one Set: exactly one of them passes.
    SyncEvent shared(false, false);
    std::atomic<int> passed{0};
    std::vector<std::thread> waiters;
    for (int i = 0; i < 2; ++i)
        waiters.emplace_back(
            [&]
            {
                if (shared.Wait(1500) == WAIT_OBJECT_0)
                    ++passed;
            });
    shared.Set();
    for (auto& t : waiters)
        t.join();
    EXPECT_EQ(passed.load(), 1);
}

TEST(SyncEvent, ManualResetStaysSetUntilReset)
{
    SyncEvent event(true, false);
    event.Set();
    EXPECT_EQ(event.Wait(0), WAIT_OBJECT_0);
    EXPECT_EQ(event.Wait(0), WAIT_OBJECT_0);
    event.Reset();
    EXPECT_EQ(event.Wait(10), WAIT_TIMEOUT);
}

TEST(SyncEvent, InfiniteWaitEndsWhenAnotherThreadSets)
{
    SyncEvent event(false, false);
    unsigned long result = 12345;
    std::thread waiter([&] { result = event.Wait(INFINITE); });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    event.Set();
    waiter.join();
    EXPECT_EQ(result, WAIT_OBJECT_0);
}

TEST(SyncEvent, NamedEventsAreSharedWithinTheProcess)
{
    auto a = SyncEvent::OpenNamed("SyncTestEvent", false, false);
    auto b = SyncEvent::OpenNamed("SyncTestEvent", true, true); // kind and state of the first stay
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a.get(), b.get());
    EXPECT_EQ(b->Wait(0), WAIT_TIMEOUT);
    a->Set();
    EXPECT_EQ(b->Wait(0), WAIT_OBJECT_0);
    EXPECT_NE(SyncEvent::OpenNamed("", false, false).get(), SyncEvent::OpenNamed("", false, false).get());
}

TEST(SyncMutex, ReentrantForOwnerAndExclusiveForOthers)
{
    auto mutex = SyncMutex::Create("", false);
    ASSERT_TRUE(mutex);
    EXPECT_EQ(mutex->Wait(0), WAIT_OBJECT_0);
    EXPECT_EQ(mutex->Wait(0), WAIT_OBJECT_0);

    auto otherWait = [&](unsigned long timeout)
    {
        unsigned long r = 0;
        bool released = true;
        std::thread t(
            [&]
            {
                r = mutex->Wait(timeout);
                released = mutex->Release();
            });
        t.join();
        return std::make_pair(r, released);
    };
    // Held twice: one release still leaves it owned.
    EXPECT_EQ(otherWait(10), std::make_pair(WAIT_TIMEOUT, false));
    EXPECT_TRUE(mutex->Release());
    EXPECT_EQ(otherWait(10), std::make_pair(WAIT_TIMEOUT, false));
    EXPECT_TRUE(mutex->Release());
    EXPECT_FALSE(mutex->Release()); // not owned any more
    EXPECT_EQ(otherWait(1000), std::make_pair(WAIT_OBJECT_0, true));
}

TEST(SyncMutex, InitialOwnerOwnsAtCreation)
{
    auto mutex = SyncMutex::Create("", true);
    ASSERT_TRUE(mutex);
    EXPECT_TRUE(mutex->Release());
    EXPECT_FALSE(mutex->Release());
}

TEST(SyncMutex, SameNameInOneProcessIsOneMutex)
{
    std::string name = "SyncTest-same-" + std::to_string(getpid());
    auto a = SyncMutex::Create(name, false);
    auto b = SyncMutex::Create(name, false);
    ASSERT_TRUE(a && b);
    ASSERT_EQ(a->Wait(0), WAIT_OBJECT_0);
    unsigned long r = 0;
    std::thread t([&] { r = b->Wait(10); });
    t.join();
    EXPECT_EQ(r, WAIT_TIMEOUT);
    EXPECT_TRUE(a->Release());
    std::thread t2(
        [&]
        {
            r = b->Wait(1000);
            b->Release();
        });
    t2.join();
    EXPECT_EQ(r, WAIT_OBJECT_0);
}

TEST(SyncMutex, NamesWithAnyCharactersWork)
{
    for (std::string name : {std::string("Global\\Odd/Name: *?"), std::string(400, 'x'), std::string("..")})
    {
        auto m = SyncMutex::Create(name, false);
        ASSERT_TRUE(m) << name;
        EXPECT_EQ(m->Wait(0), WAIT_OBJECT_0);
        EXPECT_TRUE(m->Release());
    }
}

// Run in a second process by SyncMutex.NamedMutexExcludesOtherProcesses: takes
// the mutex named in the environment and answers through the exit code.
TEST(SyncMutexOtherProcess, TakeNamedMutex)
{
    const char* name = std::getenv("ZYVANT_SYNC_OTHER_MUTEX");
    const char* mode = std::getenv("ZYVANT_SYNC_OTHER_MODE");
    if (name == nullptr || mode == nullptr)
        GTEST_SKIP() << "run by SyncMutex.NamedMutexExcludesOtherProcesses";
    auto m = SyncMutex::Create(name, false);
    if (!m)
        _exit(3);
    unsigned long r = m->Wait(std::string(mode) == "wait" ? 10000 : 0);
    // "keep" leaves the process with the mutex held: the system frees it.
    if (r == WAIT_OBJECT_0 && std::string(mode) != "keep")
        m->Release();
    _exit(r == WAIT_OBJECT_0 ? 0 : r == WAIT_TIMEOUT ? 1 : 2);
}

namespace
{
pid_t StartOtherProcess(const std::string& name, const std::string& mode)
{
    char self[4096];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        return -1;
    self[n] = 0;
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e)
        env.emplace_back(*e);
    env.push_back("ZYVANT_SYNC_OTHER_MUTEX=" + name);
    env.push_back("ZYVANT_SYNC_OTHER_MODE=" + mode);
    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string filter = "--gtest_filter=SyncMutexOtherProcess.TakeNamedMutex";
    char* argv[] = {self, filter.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, self, nullptr, nullptr, argv, envp.data()) != 0)
        return -1;
    return pid;
}

int FinishOtherProcess(pid_t pid)
{
    int status = 0;
    if (pid <= 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

int RunOtherProcess(const std::string& name, const std::string& mode)
{
    return FinishOtherProcess(StartOtherProcess(name, mode));
}
} // namespace

TEST(SyncMutex, NamedMutexExcludesOtherProcesses)
{
    std::string name = "SyncTest-cross-" + std::to_string(getpid());
    auto m = SyncMutex::Create(name, false);
    ASSERT_TRUE(m);
    ASSERT_EQ(m->Wait(0), WAIT_OBJECT_0);
    EXPECT_EQ(RunOtherProcess(name, "try"), 1); // held here: the other process times out
    EXPECT_TRUE(m->Release());
    EXPECT_EQ(RunOtherProcess(name, "try"), 0); // free: the other process gets it

    // A process that ends while holding it does not block the others.
    EXPECT_EQ(RunOtherProcess(name, "keep"), 0);
    EXPECT_EQ(m->Wait(0), WAIT_OBJECT_0);

    // Another process waiting with a time-out gets it once released here.
    pid_t waiter = StartOtherProcess(name, "wait");
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_TRUE(m->Release());
    EXPECT_EQ(FinishOtherProcess(waiter), 0);
}

namespace
{
struct Work
{
    std::atomic<bool> ran{false};
    std::atomic<bool> stop{false};
    std::atomic<long> counter{0};
};

unsigned long CountUntilStopped(void* argument)
{
    auto* work = static_cast<Work*>(argument);
    work->ran = true;
    while (!work->stop)
    {
        ++work->counter;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return 0;
}
} // namespace

TEST(OsThread, RunsOnlyAfterResume)
{
    Work work;
    auto thread = OsThread::CreateSuspended(&CountUntilStopped, &work);
    ASSERT_TRUE(thread);
    EXPECT_NE(thread->Id(), 0u);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(work.ran);
    EXPECT_EQ(thread->Join(0), WAIT_TIMEOUT);

    EXPECT_TRUE(thread->Resume());
    EXPECT_FALSE(thread->Resume()); // running already
    EXPECT_TRUE(Eventually([&] { return work.ran.load(); }));
    EXPECT_EQ(thread->Join(0), WAIT_TIMEOUT);
    work.stop = true;
    EXPECT_EQ(thread->Join(INFINITE), WAIT_OBJECT_0);
    EXPECT_TRUE(thread->HasEnded());
}

TEST(OsThread, SuspendStopsARunningThreadUntilResumed)
{
    Work work;
    auto thread = OsThread::CreateSuspended(&CountUntilStopped, &work);
    ASSERT_TRUE(thread);
    thread->Resume();
    ASSERT_TRUE(Eventually([&] { return work.counter.load() > 10; }));

    EXPECT_TRUE(thread->Suspend());  // was running
    EXPECT_FALSE(thread->Suspend()); // count 2
    long frozen = work.counter.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(work.counter.load(), frozen);
    EXPECT_FALSE(thread->Resume()); // count back to 1: still suspended
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(work.counter.load(), frozen);
    EXPECT_TRUE(thread->Resume());
    EXPECT_TRUE(Eventually([&] { return work.counter.load() > frozen; }));
    work.stop = true;
    EXPECT_EQ(thread->Join(10000), WAIT_OBJECT_0);
}

TEST(OsThread, TerminateEndsOnlyAThreadThatHasNotStarted)
{
    Work work;
    auto thread = OsThread::CreateSuspended(&CountUntilStopped, &work);
    ASSERT_TRUE(thread);
    EXPECT_TRUE(thread->Terminate());
    EXPECT_EQ(thread->Join(10000), WAIT_OBJECT_0);
    EXPECT_FALSE(work.ran);
    EXPECT_FALSE(thread->Resume());

    Work running;
    auto second = OsThread::CreateSuspended(&CountUntilStopped, &running);
    second->Resume();
    ASSERT_TRUE(Eventually([&] { return running.ran.load(); }));
    EXPECT_FALSE(second->Terminate());
    EXPECT_EQ(second->Join(0), WAIT_TIMEOUT);
    running.stop = true;
    EXPECT_EQ(second->Join(10000), WAIT_OBJECT_0);
    EXPECT_TRUE(second->Terminate()); // ended already
}

TEST(OsThread, ClosingTheHandleOfAnUnstartedThreadEndsIt)
{
    Work work;
    {
        auto thread = OsThread::CreateSuspended(&CountUntilStopped, &work);
        ASSERT_TRUE(thread);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(work.ran);
}

TEST(OsThread, PriorityIsKept)
{
    Work work;
    auto thread = OsThread::CreateSuspended(&CountUntilStopped, &work);
    ASSERT_TRUE(thread);
    EXPECT_EQ(thread->GetPriority(), 3);
    thread->SetPriority(5);
    EXPECT_EQ(thread->GetPriority(), 5);
    EXPECT_TRUE(thread->Terminate());
}

TEST(Clock, TickCountAdvancesInMilliseconds)
{
    uint32_t a = TickCount();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    uint32_t passed = TickCount() - a;
    EXPECT_GE(passed, 29u);
    EXPECT_LT(passed, 60000u);
}

TEST(Clock, UtcSecondsToSystemTime)
{
    struct Case
    {
        int64_t seconds;
        int ms;
        SYSTEMTIME expected;
    };
    const Case cases[] = {
        {0, 0, {1970, 1, 4, 1, 0, 0, 0, 0}},
        {951782400 + 86399, 999, {2000, 2, 2, 29, 23, 59, 59, 999}},
        {4102444800LL, 5, {2100, 1, 5, 1, 0, 0, 0, 5}}, // beyond 2038
        {-11644473600LL, 0, {1601, 1, 1, 1, 0, 0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        SYSTEMTIME st = {};
        ASSERT_TRUE(UtcSecondsToSystemTime(c.seconds, c.ms, st)) << c.seconds;
        EXPECT_EQ(st.wYear, c.expected.wYear);
        EXPECT_EQ(st.wMonth, c.expected.wMonth);
        EXPECT_EQ(st.wDayOfWeek, c.expected.wDayOfWeek);
        EXPECT_EQ(st.wDay, c.expected.wDay);
        EXPECT_EQ(st.wHour, c.expected.wHour);
        EXPECT_EQ(st.wMinute, c.expected.wMinute);
        EXPECT_EQ(st.wSecond, c.expected.wSecond);
        EXPECT_EQ(st.wMilliseconds, c.expected.wMilliseconds);
    }
    SYSTEMTIME st = {};
    EXPECT_FALSE(UtcSecondsToSystemTime(-11644473601LL, 0, st)); // before 1601
    EXPECT_EQ(st.wYear, 0);
}

TEST(Clock, SystemTimeMatchesTheCalendarClock)
{
    SYSTEMTIME now = {};
    GetSystemTime(now);
    SYSTEMTIME expected = {};
    ASSERT_TRUE(UtcSecondsToSystemTime(UtcNowMilliseconds() / 1000, 0, expected));
    EXPECT_EQ(now.wYear, expected.wYear);
    EXPECT_EQ(now.wMonth, expected.wMonth);
    EXPECT_LT(now.wMilliseconds, 1000);
}

namespace
{
class TimeZoneFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char* tz = std::getenv("TZ");
        m_hadTz = tz != nullptr;
        if (m_hadTz)
            m_tz = tz;
    }
    void TearDown() override
    {
        if (m_hadTz)
            setenv("TZ", m_tz.c_str(), 1);
        else
            unsetenv("TZ");
    }
    bool m_hadTz = false;
    std::string m_tz;
};
} // namespace

TEST_F(TimeZoneFixture, ZoneWithDaylightSavingTime)
{
    setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1);
    TimeZoneBias bias;
    TimeZoneState state = GetTimeZoneBias(bias);
    EXPECT_NE(state, TimeZoneState::Unknown);
    EXPECT_EQ(bias.bias, 300);
    EXPECT_EQ(bias.standardBias, 0);
    EXPECT_EQ(bias.daylightBias, -60);
    EXPECT_TRUE(bias.hasDaylightTime);

    SYSTEMTIME st = {};
    int dst = -2;
    ASSERT_TRUE(UtcSecondsToLocalSystemTime(1720000000, 0, st, &dst)); // 2024-07-03 09:46:40 UTC
    EXPECT_EQ(st.wHour, 5);
    EXPECT_EQ(dst, 1);
    ASSERT_TRUE(UtcSecondsToLocalSystemTime(1704067200, 0, st, &dst)); // 2024-01-01 00:00 UTC
    EXPECT_EQ(st.wYear, 2023);
    EXPECT_EQ(st.wHour, 19);
    EXPECT_EQ(dst, 0);
    int32_t now = CurrentTimeZoneBiasMinutes();
    EXPECT_TRUE(now == 300 || now == 240);
}

TEST_F(TimeZoneFixture, ZoneWithoutDaylightSavingTime)
{
    setenv("TZ", "JST-9", 1);
    TimeZoneBias bias;
    EXPECT_EQ(GetTimeZoneBias(bias), TimeZoneState::Unknown);
    EXPECT_EQ(bias.bias, -540);
    EXPECT_FALSE(bias.hasDaylightTime);
    EXPECT_EQ(CurrentTimeZoneBiasMinutes(), -540);
    SYSTEMTIME st = {};
    ASSERT_TRUE(UtcSecondsToLocalSystemTime(0, 0, st));
    EXPECT_EQ(st.wHour, 9);
}

TEST(DynamicLoader, MapsLibraryNamesInOnePlace)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Gridcalc.dll", "libgridcalc.so"},
        {"STATIONFIT.DLL", "libstationfit.so"},
        {"libTiltwise.dll", "libtiltwise.so"},
        {"/opt/zyvant/Some.Name.dll", "/opt/zyvant/libsome.name.so"},
        {"libm.so.6", "libm.so.6"},
        {".dll", ".dll"},
        {"plain", "plain"},
    };
    for (auto [in, out] : cases)
        EXPECT_EQ(SharedLibraryFileName(in), out) << in;
}

TEST(DynamicLoader, LoadsByPlainNameAndFromTheProgramFolder)
{
    EXPECT_EQ(LoadSharedLibrary("NoSuchLibraryAnywhere.dll"), nullptr);
    EXPECT_EQ(LoadSharedLibrary(""), nullptr);
    EXPECT_EQ(FindSharedLibrarySymbol(nullptr, "strlen"), nullptr);
    EXPECT_FALSE(FreeSharedLibrary(nullptr));

    void* libm = LoadSharedLibrary("libm.so.6");
    ASSERT_NE(libm, nullptr);
    EXPECT_NE(FindSharedLibrarySymbol(libm, "cos"), nullptr);
    EXPECT_EQ(FindSharedLibrarySymbol(libm, "NoSuchSymbol"), nullptr);
    EXPECT_TRUE(FreeSharedLibrary(libm));

    // The platform library sits next to this program.
    ASSERT_FALSE(LoaderProgramFolder().empty());
    void* platform = LoadSharedLibrary("Platform.dll");
    ASSERT_NE(platform, nullptr);
    EXPECT_NE(FindSharedLibrarySymbol(platform, "_Z9TickCountv"), nullptr);
    EXPECT_TRUE(FreeSharedLibrary(platform));
}
