#include <atomic>
#include <basekit/CriticalSection.h>
#include <basekit/DebugLog.h>
#include <basekit/Thread.h>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <thread>
#include <type_traits>
#include <unistd.h>

namespace
{
// Runs f on another thread and returns its result.
template <class F> auto OnOtherThread(F f)
{
    return std::async(std::launch::async, f).get();
}

// Counts the calls that a guard makes.
class CountingLock : public LockObject
{
public:
    void Enter() override { ++enters; }
    void Leave() override { ++leaves; }
    int enters = 0;
    int leaves = 0;
};

// A debug log that keeps the comments written to it.
class CaptureLog : public DebugLog
{
public:
    bool IsDebugLoggingOn(unsigned filter) const override { return (filter & mask) != 0; }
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
    unsigned mask = 0xFFFFFFFF;

protected:
    void CloseFile() override {}
    ErrorID OpenFile() override { return 0; }
    void Write(const void*, unsigned) override {}

private:
    std::mutex lock;
    std::vector<std::pair<unsigned, std::string>> comments;
};

// A waitable object that answers a chosen wait result.
class FixedWait : public WaitableLockObject
{
public:
    explicit FixedWait(unsigned long result) : result(result) {}
    void Enter() override { ++enters; }
    void Leave() override { ++leaves; }
    unsigned long Wait(unsigned long) override { return result; }
    unsigned long result;
    int enters = 0;
    int leaves = 0;
};
} // namespace

TEST(LocksCriticalSection, ReentrantForTheOwnerOnly)
{
    CriticalSection section;
    section.Lock();
    section.Lock();
    EXPECT_TRUE(section.TryLock()); // owner: enters again
    EXPECT_FALSE(OnOtherThread([&] { return section.TryLock(); }));
    section.Unlock();
    section.Unlock();
    EXPECT_FALSE(OnOtherThread([&] { return section.TryLock(); }));
    section.Unlock();
    EXPECT_TRUE(OnOtherThread(
        [&]
        {
            bool entered = section.TryLock();
            if (entered)
                section.Unlock();
            return entered;
        }));
}

TEST(LocksCriticalSection, LockNowAndLockerHoldForTheirScope)
{
    CriticalSection held(true);
    EXPECT_FALSE(OnOtherThread([&] { return held.TryLock(); }));
    held.Unlock();

    CriticalSection section;
    {
        CriticalSectionLocker locker(section);
        EXPECT_FALSE(OnOtherThread([&] { return section.TryLock(); }));
    }
    EXPECT_TRUE(OnOtherThread(
        [&]
        {
            bool entered = section.TryLock();
            if (entered)
                section.Unlock();
            return entered;
        }));
}

TEST(LocksCriticalSection, ExcludesConcurrentWriters)
{
    CriticalSection section;
    long counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back(
            [&]
            {
                for (int i = 0; i < 2000; ++i)
                {
                    CriticalSectionLocker locker(section);
                    ++counter;
                }
            });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(counter, 16000);
}

TEST(LocksCriticalSection, LongWaitsAreReportedToTheDebugLog)
{
    CaptureLog* log = new CaptureLog;
    g_debug->AssignDebugLog(log, false);
    CriticalSection section;
    section.Lock(); // uncontended: nothing to report
    section.Unlock();
    EXPECT_TRUE(log->Comments().empty());

    std::promise<void> taken;
    std::thread holder(
        [&]
        {
            CriticalSectionLocker locker(section);
            taken.set_value();
            Usleep(400);
        });
    taken.get_future().wait();
    section.Lock(); // waits for the holder, far more than 100 ms
    section.Unlock();
    holder.join();
    auto comments = log->Comments();
    g_debug->AssignDebugLog(nullptr, true);
    ASSERT_EQ(comments.size(), 1u);
    EXPECT_EQ(comments[0].first, static_cast<unsigned>(DRIVER_THREAD));
    EXPECT_EQ(comments[0].second.rfind("CriticalSection::Lock Address = ", 0), 0u);
    EXPECT_NE(comments[0].second.find(" locked for "), std::string::npos);
    EXPECT_EQ(comments[0].second.substr(comments[0].second.size() - 3), " ms");
}

// A copied guard would release the same lock a second time.
static_assert(!std::is_copy_constructible_v<CriticalSectionLocker>);
static_assert(!std::is_copy_assignable_v<CriticalSectionLocker>);
static_assert(!std::is_copy_constructible_v<MutexLocker>);
static_assert(!std::is_copy_constructible_v<SingleLock>);
static_assert(!std::is_copy_assignable_v<SingleLock>);
static_assert(!std::is_copy_constructible_v<WaitingSingleLock>);
static_assert(!std::is_copy_constructible_v<Mutex>);
static_assert(!std::is_copy_constructible_v<DynamicLibrary>);

TEST(LocksSingleLock, EntersOnceAndLeavesOnlyWhatItHolds)
{
    CountingLock lock;
    {
        SingleLock guard(lock, false);
    }
    EXPECT_EQ(lock.enters, 0);
    EXPECT_EQ(lock.leaves, 0);

    {
        SingleLock guard(lock, false);
        guard.Enter();
        guard.Enter();
        EXPECT_EQ(lock.enters, 1);
        guard.Leave();
        guard.Leave();
        EXPECT_EQ(lock.leaves, 1);
    }
    EXPECT_EQ(lock.leaves, 1); // not held at the end: nothing more

    {
        SingleLock guard(lock, true);
        EXPECT_TRUE(guard.IsHeld());
    }
    EXPECT_EQ(lock.enters, 2);
    EXPECT_EQ(lock.leaves, 2);
}

TEST(LocksWaitableLockObject, TryToEnterOnlyForWaitResultZero)
{
    const std::pair<unsigned long, bool> cases[] = {
        {WAIT_OBJECT_0, true}, {WAIT_TIMEOUT, false}, {WAIT_ABANDONED, false}, {WAIT_FAILED, false}};
    for (auto [result, entered] : cases)
    {
        FixedWait object(result);
        EXPECT_EQ(object.TryToEnter(0), entered) << result;

        // A guard whose wait failed is not held and releases nothing.
        {
            WaitingSingleLock guard(object, true);
            EXPECT_EQ(guard.IsHeld(), entered);
            EXPECT_EQ(guard.Enter(0), entered);
        }
        EXPECT_EQ(object.leaves, entered ? 1 : 0) << result;

        // The same through a plain SingleLock.
        FixedWait second(result);
        {
            SingleLock guard(second, true);
            EXPECT_EQ(guard.IsHeld(), entered);
        }
        EXPECT_EQ(second.leaves, entered ? 1 : 0) << result;
    }
}

TEST(LocksMutex, WaitingSingleLockOnAMutexOwnedElsewhere)
{
    Mutex mutex;
    ASSERT_TRUE(mutex.IsCreated());
    std::promise<void> taken, done;
    std::thread owner(
        [&]
        {
            mutex.Wait(INFINITE);
            taken.set_value();
            done.get_future().wait();
            mutex.Release();
        });
    taken.get_future().wait();
    {
        WaitingSingleLock guard(mutex, false);
        EXPECT_FALSE(guard.Enter(0));
        EXPECT_FALSE(guard.IsHeld());
        EXPECT_EQ(mutex.Wait(10), WAIT_TIMEOUT);
        EXPECT_FALSE(mutex.TryToEnter(0));
    }
    done.set_value();
    owner.join();
    WaitingSingleLock guard(mutex, false);
    EXPECT_TRUE(guard.Enter(1000));
    EXPECT_TRUE(guard.Enter(0)); // held already
}

TEST(LocksMutex, ReentrantOwnershipAndRelease)
{
    Mutex mutex(true);
    EXPECT_EQ(mutex.Wait(0), WAIT_OBJECT_0); // owner again
    EXPECT_TRUE(mutex.Release());
    EXPECT_EQ(OnOtherThread([&] { return mutex.Wait(0); }), WAIT_TIMEOUT);
    EXPECT_TRUE(mutex.Release());
    EXPECT_FALSE(mutex.Release());
    EXPECT_EQ(OnOtherThread(
                  [&]
                  {
                      unsigned long r = mutex.Wait(0);
                      mutex.Release();
                      return r;
                  }),
              WAIT_OBJECT_0);
}

TEST(LocksMutex, LockerThatFailedHoldsNothing)
{
    Mutex mutex;
    std::promise<void> taken, done;
    std::thread owner(
        [&]
        {
            mutex.Enter();
            taken.set_value();
            done.get_future().wait();
            mutex.Leave();
        });
    taken.get_future().wait();
    {
        MutexLocker locker(mutex, 10);
        EXPECT_FALSE(locker.IsLocked());
    }
    done.set_value();
    owner.join();
    {
        MutexLocker locker(mutex, 1000);
        EXPECT_TRUE(locker.IsLocked());
        EXPECT_EQ(OnOtherThread([&] { return mutex.Wait(0); }), WAIT_TIMEOUT);
    }
    // Released by the locker.
    EXPECT_EQ(OnOtherThread(
                  [&]
                  {
                      unsigned long r = mutex.Wait(0);
                      mutex.Release();
                      return r;
                  }),
              WAIT_OBJECT_0);
}

TEST(LocksMutex, SameNameIsOneMutexInWideAndNarrowForm)
{
    std::string narrow = "LocksTestMutex" + std::to_string(getpid());
    std::wstring wide(narrow.begin(), narrow.end());
    Mutex a(false, wide.c_str());
    Mutex b(false, narrow.c_str());
    Mutex unnamed(false, static_cast<const char*>(nullptr));
    ASSERT_TRUE(a.IsCreated() && b.IsCreated() && unnamed.IsCreated());
    ASSERT_EQ(a.Wait(0), WAIT_OBJECT_0);
    EXPECT_EQ(OnOtherThread([&] { return b.Wait(10); }), WAIT_TIMEOUT);
    EXPECT_EQ(OnOtherThread(
                  [&]
                  {
                      unsigned long r = unnamed.Wait(0);
                      unnamed.Release();
                      return r;
                  }),
              WAIT_OBJECT_0);
    a.Init(false, L"another name"); // a mutex exists: nothing changes
    EXPECT_TRUE(a.Release());
    EXPECT_EQ(OnOtherThread(
                  [&]
                  {
                      unsigned long r = b.Wait(1000);
                      b.Release();
                      return r;
                  }),
              WAIT_OBJECT_0);
}

TEST(LocksEvent, WaitLeavesTheSectionOnceWhileWaiting)
{
    CriticalSection section;
    Event event(section);
    std::atomic<bool> otherEntered{false};
    CriticalSectionLocker locker(section);
    std::thread other(
        [&]
        {
            CriticalSectionLocker inner(section); // possible only while the waiter is in Wait
            otherEntered = true;
            event.Signal();
        });
    EXPECT_EQ(event.Wait(10000), WAIT_OBJECT_0);
    EXPECT_TRUE(otherEntered);
    other.join();
    // Held again on return, and the auto-reset event is clear.
    EXPECT_FALSE(OnOtherThread([&] { return section.TryLock(); }));
    EXPECT_EQ(event.Wait(10), WAIT_TIMEOUT);
    EXPECT_FALSE(OnOtherThread([&] { return section.TryLock(); }));
}

TEST(LocksEvent, HeldTwiceTheSectionStaysHeldDuringTheWait)
{
    CriticalSection section;
    Event event(section);
    section.Lock();
    section.Lock();
    std::atomic<bool> couldEnter{true};
    std::thread other(
        [&]
        {
            couldEnter = section.TryLock();
            if (couldEnter)
                section.Unlock();
            event.Signal();
        });
    EXPECT_EQ(event.Wait(10000), WAIT_OBJECT_0);
    other.join();
    EXPECT_FALSE(couldEnter);
    section.Unlock();
    section.Unlock();

    EXPECT_TRUE(event.Signal());
    EXPECT_TRUE(event.Reset());
    section.Lock();
    EXPECT_EQ(event.Wait(10), WAIT_TIMEOUT);
    section.Unlock();
}

TEST(LocksDynamicLibrary, LoadsFindsAndUnloads)
{
    DynamicLibrary none;
    EXPECT_FALSE(none.IsLoaded());
    EXPECT_EQ(none.GetSymbol(L"cos"), nullptr);
    EXPECT_FALSE(none.Load(L"NoSuchLibrary.dll"));
    EXPECT_FALSE(none.IsLoaded());
    EXPECT_FALSE(none.Load(nullptr));

    DynamicLibrary libm(L"libm.so.6");
    ASSERT_TRUE(libm.IsLoaded());
    EXPECT_NE(libm.GetSymbol(L"cos"), nullptr);
    EXPECT_EQ(libm.GetSymbol(L"NoSuchSymbol"), nullptr);
    libm.Unload();
    EXPECT_FALSE(libm.IsLoaded());
    EXPECT_EQ(libm.GetSymbol(L"cos"), nullptr);

    // A name of the hand-held, found in the program's folder.
    DynamicLibrary basekit;
    EXPECT_TRUE(basekit.Load(L"Basekit.dll"));
    EXPECT_NE(basekit.GetSymbol(L"_Z6Uclockv"), nullptr);
    // Loading another unloads the first.
    EXPECT_FALSE(basekit.Load(L"NoSuchLibrary.dll"));
    EXPECT_FALSE(basekit.IsLoaded());
}
