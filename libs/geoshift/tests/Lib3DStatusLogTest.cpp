#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <geoshift/lib3d/utilities/FileStatus.h>
#include <geoshift/lib3d/utilities/StatusLog.h>
#include <geoshift/lib3d/utilities/ThreadLock.h>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <thread>
#include <unistd.h>

using namespace Korvane::Lib3D::Utilities;
using Korvane::Lib3D::GrowArray;

TEST(Lib3DThreadLockTest, RecursiveOwnershipAndReleaseByOwnerOnly)
{
    ThreadLock lock;
    auto tryFromOtherThread = [&lock]
    {
        bool got = false;
        std::thread t(
            [&]
            {
                got = lock.TryAcquire();
                if (got)
                    lock.Release();
            });
        t.join();
        return got;
    };
    // A release by a thread that does not own the lock changes nothing.
    lock.Release();
    EXPECT_EQ(lock.Owner(), 0u);
    EXPECT_TRUE(lock.TryAcquire());
    EXPECT_TRUE(lock.Acquire());
    EXPECT_TRUE(lock.TryAcquire());
    lock.Release();
    lock.Release();
    EXPECT_EQ(lock.Owner(), CurrentThreadId());
    EXPECT_FALSE(tryFromOtherThread());
    std::thread intruder([&lock] { lock.Release(); });
    intruder.join();
    EXPECT_EQ(lock.Depth(), 1);
    lock.Release();
    EXPECT_EQ(lock.Owner(), 0u);
    EXPECT_TRUE(tryFromOtherThread());
}

TEST(Lib3DThreadLockTest, WaitingThreadGetsTheLockAfterTheOwnerLetsGo)
{
    ThreadLock lock;
    std::atomic<bool> acquired{false};
    lock.Acquire();
    std::thread waiter(
        [&]
        {
            ThreadLockGuard guard(&lock);
            acquired = true;
        });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(acquired.load());
    lock.Release();
    waiter.join();
    EXPECT_TRUE(acquired.load());
    EXPECT_EQ(lock.Owner(), 0u);
}

TEST(Lib3DStatusLogTest, PostsAreKeptWholeAndStamped)
{
    const int64_t started = CurrentUnixTime();
    StatusLog log(started);
    EXPECT_EQ(log.MessageCount(), 0);
    EXPECT_EQ(log.StartedAt(), started);
    log.Post("Successfully read from grd file: ");
    log.Post(WideText(L"second"));
    log.Post(static_cast<const char*>(nullptr));
    GrowArray<StatusMessage> history = log.GetHistory();
    ASSERT_EQ(history.Count(), 3);
    EXPECT_TRUE(history[0].text == WideText("Successfully read from grd file: "));
    EXPECT_GE(history[0].postedAt, started);
    EXPECT_LE(history[0].postedAt, started + 5);
    EXPECT_EQ(history[1].level, 0);
    EXPECT_EQ(history[1].urgent, 0);
    EXPECT_EQ(history[2].text.Length(), 0u);

    // Two threads at once: every message whole, none lost.
    StatusLog shared(started);
    auto poster = [&shared](const char* tag)
    {
        for (int i = 0; i < 200; ++i)
            shared.Post((std::string(tag) + std::to_string(i)).c_str());
    };
    std::thread a(poster, "a-");
    std::thread b(poster, "b-");
    a.join();
    b.join();
    history = shared.GetHistory();
    ASSERT_EQ(history.Count(), 400);
    std::set<std::wstring> seen;
    for (const StatusMessage& m : history)
        seen.insert(std::wstring(m.text.Data(), m.text.Length()));
    EXPECT_EQ(seen.size(), 400u);
    EXPECT_TRUE(seen.count(L"a-199") && seen.count(L"b-0"));
}

TEST(Lib3DStatusLogTest, TranslatorPassesTextsUnchanged)
{
    MessageTranslator& translator = GetMessageTranslator();
    EXPECT_EQ(&translator, &GetMessageTranslator());
    EXPECT_TRUE(translator.Translate(WideText("Premature EOF. Malformed grd file.")) ==
                WideText("Premature EOF. Malformed grd file."));
    EXPECT_EQ(translator.Translate(WideText()).Length(), 0u);
    WideText out(L"kept");
    EXPECT_TRUE(translator.TranslateText(WideText(), WideText(), out));
    EXPECT_EQ(out.Length(), 0u);
    out = WideText(L"kept");
    EXPECT_FALSE(translator.TranslateLabel(WideText(), WideText(L"x"), out));
    EXPECT_TRUE(out == WideText(L"kept"));
}

TEST(Lib3DSystemTest, TimesAndFileStatus)
{
    // 1970-01-01 00:00 UTC as a file time is 116444736000000000.
    const uint64_t epoch = 116444736000000000ull;
    EXPECT_EQ(FileTimeToUnixTime(uint32_t(epoch), uint32_t(epoch >> 32)), 0);
    // A low half with its top bit set converts without a 429-second jump.
    const uint64_t t = epoch + 0x80000000ull;
    EXPECT_EQ(FileTimeToUnixTime(uint32_t(t), uint32_t(t >> 32)), 214);
    // Past 2038 the seconds keep counting.
    const uint64_t later = epoch + 3000000000ull * 10000000ull;
    EXPECT_EQ(FileTimeToUnixTime(uint32_t(later), uint32_t(later >> 32)), 3000000000ll);
    const int64_t now = CurrentUnixTime();
    EXPECT_LE(std::llabs(now - int64_t(std::time(nullptr))), 2);

    const auto dir = std::filesystem::temp_directory_path() / ("lib3d_status_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "f.bin").string();
    std::ofstream(file) << "12345";
    FileStatus status;
    ASSERT_EQ(GetFileStatus(file.c_str(), status), 0);
    EXPECT_EQ(status.size, 5);
    EXPECT_EQ(status.mode, 0x8000 + 0x180);
    EXPECT_EQ(status.linkCount, 1);
    EXPECT_LE(std::llabs(status.modifyTime - now), 5);
    ASSERT_EQ(GetFileStatus(dir.string().c_str(), status), 0);
    EXPECT_EQ(status.mode & 0x4000, 0x4000);
    FileStatus untouched;
    untouched.size = 77;
    EXPECT_EQ(GetFileStatus((dir / "missing").string().c_str(), untouched), -1);
    EXPECT_EQ(untouched.size, 77);

    FILE* f = std::fopen(file.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    std::fgetc(f);
    EXPECT_EQ(RewindFile(f), 0);
    EXPECT_EQ(std::fgetc(f), '1');
    std::fclose(f);
    std::filesystem::remove_all(dir);

    wchar_t* wide = WidenText("");
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide[0], L'\0');
    std::free(wide);
    wide = WidenText("a\xE9");
    EXPECT_EQ(wide[1], wchar_t(0xE9));
    EXPECT_EQ(wide[2], L'\0');
    std::free(wide);
    EXPECT_EQ(WidenText(nullptr), nullptr);

    uint32_t other = 0;
    std::thread([&other] { other = CurrentThreadId(); }).join();
    EXPECT_NE(other, 0u);
    EXPECT_NE(other, CurrentThreadId());
}
