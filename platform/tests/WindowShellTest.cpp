// Shell stand-ins, events named across programs and posting to a window of
// another program through the local channel.
#include "WindowTestSupport.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <platform/Shell.h>
#include <platform/Sync.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace
{
class WindowShellTest : public WindowTest
{
};

TEST_F(WindowShellTest, ShellExtrasSucceedWithoutDoingAnything)
{
    HWND frame = Top(0, 0, 100, 100);
    HWND bar = Child(frame, 1, 0, 0, 100, 20);
    EXPECT_TRUE(SHFullScreen(frame, SHFS_HIDESIPBUTTON));
    EXPECT_TRUE(SHSipPreference(frame, SIP_FORCEDOWN));
    EXPECT_FALSE(SHSipPreference(frame, 9));
    EXPECT_TRUE(CommandBar_Show(bar, FALSE));
    EXPECT_FALSE(IsWindowVisible(bar));
    DestroyWindow(bar);
    EXPECT_FALSE(CommandBar_Show(bar, TRUE));
    EXPECT_FALSE(SHFullScreen(bar, SHFS_HIDESIPBUTTON));
}

TEST_F(WindowShellTest, SoundsAcceptExistingFilesOnly)
{
    std::string path = ::testing::TempDir() + "alert.wav";
    std::ofstream(path) << "RIFF";
    std::wstring wide(path.begin(), path.end());
    EXPECT_TRUE(PlaySoundW(wide.c_str(), nullptr, SND_ASYNC | SND_FILENAME));
    EXPECT_EQ(LastSoundPlayed(), wide);
    EXPECT_FALSE(sndPlaySoundW(L"/no/such/sound.wav", SND_ASYNC));
    EXPECT_TRUE(PlaySoundW(nullptr, nullptr, SND_PURGE));
    EXPECT_EQ(LastSoundPlayed(), L"");
    std::remove(path.c_str());
}

TEST_F(WindowShellTest, SyntheticKeyEventsReachTheKeyState)
{
    HWND w = Top(0, 0, 10, 10);
    SetFocus(w);
    keybd_event(VK_CONTROL, 0, 0, 0);
    PumpPending();
    EXPECT_NE(GetKeyState(VK_CONTROL) & 0x8000, 0);
    keybd_event(VK_CONTROL, 0x45, KEYEVENTF_KEYUP | KEYEVENTF_SILENT, 0);
    PumpPending();
    EXPECT_EQ(GetKeyState(VK_CONTROL) & 0x8000, 0);
}

TEST_F(WindowShellTest, WakeUpRegistrationsAreRecordedAndCleared)
{
    DWORD needed = 99;
    ASSERT_TRUE(CeGetUserNotificationHandles(nullptr, 0, &needed));
    DWORD before = needed;
    EXPECT_TRUE(CeRunAppAtEvent(L"/opt/zyvant/WAKEWARD.EXE", NOTIFICATION_EVENT_WAKEUP));
    HANDLE handles[8];
    ASSERT_TRUE(CeGetUserNotificationHandles(handles, 8, &needed));
    ASSERT_EQ(needed, before + 1);
    EXPECT_EQ(UserNotificationApplication(handles[needed - 1]), L"/opt/zyvant/WAKEWARD.EXE");
    EXPECT_TRUE(CeClearUserNotification(handles[needed - 1]));
    EXPECT_FALSE(CeClearUserNotification(handles[needed - 1]));
    CeRunAppAtEvent(L"WAKEWARD.EXE", NOTIFICATION_EVENT_WAKEUP);
    EXPECT_TRUE(CeRunAppAtEvent(L"WAKEWARD.EXE", NOTIFICATION_EVENT_NONE));
    CeGetUserNotificationHandles(nullptr, 0, &needed);
    EXPECT_EQ(needed, before);
}

TEST_F(WindowShellTest, NamedEventsAcrossOpenings)
{
    static int run = 0;
    std::wstring name = L"TEST_EVENT_" + std::to_wstring(getpid()) + L"_" + std::to_wstring(++run) + L"/../x";
    bool existed = true;
    auto manual = SharedNamedEvent::Open(name, true, false, &existed);
    ASSERT_NE(manual, nullptr);
    EXPECT_FALSE(existed);
    auto same = SharedNamedEvent::Open(name, false, true, &existed);
    ASSERT_NE(same, nullptr);
    EXPECT_TRUE(existed);
    EXPECT_EQ(manual->Wait(0), WAIT_TIMEOUT);
    std::thread setter(
        [&same]
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            same->Set();
        });
    EXPECT_EQ(manual->Wait(INFINITE), WAIT_OBJECT_0);
    setter.join();
    EXPECT_EQ(manual->Wait(0), WAIT_OBJECT_0); // manual reset: stays set
    manual->Reset();
    EXPECT_EQ(same->Wait(0), WAIT_TIMEOUT);
    auto autoReset = SharedNamedEvent::Open(name + L"-auto", false, true);
    ASSERT_NE(autoReset, nullptr);
    EXPECT_EQ(autoReset->Wait(0), WAIT_OBJECT_0);
    EXPECT_EQ(autoReset->Wait(0), WAIT_TIMEOUT); // one waiter per Set
}

TEST_F(WindowShellTest, NamedEventsWithLongNames)
{
    const std::wstring base = L"LONG_EVENT_" + std::to_wstring(getpid()) + L"_";
    for (size_t length : {32u, 33u, 300u})
    {
        const std::wstring a = base + std::wstring(length - base.size(), L'a');
        const std::wstring b = a.substr(0, a.size() - 1) + L"b"; // differs in the last character only
        auto first = SharedNamedEvent::Open(a, true, false);
        auto again = SharedNamedEvent::Open(a, true, false);
        auto other = SharedNamedEvent::Open(b, true, false);
        ASSERT_TRUE(first && again && other) << length;
        ASSERT_TRUE(first->Set());
        EXPECT_EQ(again->Wait(0), WAIT_OBJECT_0) << length;
        EXPECT_EQ(other->Wait(0), WAIT_TIMEOUT) << length;
    }
}

// Run in a second process by the test below: finds the first process's
// window by class and posts to it.
TEST(WindowChannelChild, PostsToTheOtherProgramsWindow)
{
    const char* cls = std::getenv("ZYVANT_CHANNEL_CHILD");
    if (!cls)
        GTEST_SKIP() << "runs only as the second program of the channel test";
    std::wstring wide(cls, cls + std::strlen(cls));
    HWND remote = FindWindowW(wide.c_str(), nullptr);
    ASSERT_NE(remote, nullptr);
    EXPECT_TRUE(IsWindow(remote));
    // A pointer-carrying system message does not cross; private ones do.
    EXPECT_FALSE(PostMessageW(remote, WM_SETTEXT, 0, 0));
    EXPECT_TRUE(PostMessageW(remote, 0x401, 0, 0));
    EXPECT_EQ(FindWindowW(L"NoSuchWindowClass", nullptr), nullptr);
}

TEST_F(WindowShellTest, AnotherProgramPostsThroughTheLocalChannel)
{
    ASSERT_FALSE(WindowChannelFolder().empty());
    std::string cls = "WCE_ChannelTest" + std::to_string(getpid());
    std::wstring wide(cls.begin(), cls.end());
    WNDCLASSW wc{};
    wc.lpfnWndProc = &Spy::Proc;
    wc.lpszClassName = wide.c_str();
    ASSERT_NE(RegisterClassW(&wc), 0);
    HWND main = Top(0, 0, 50, 50, WS_POPUP | WS_VISIBLE, nullptr, wide.c_str());
    ASSERT_NE(main, nullptr);
    PumpPending();
    Spy::Get().Clear();

    std::string filter = "--gtest_filter=WindowChannelChild.*";
    char* argv[] = {const_cast<char*>("/proc/self/exe"), filter.data(), nullptr};
    std::vector<std::string> envStrings;
    for (char** e = environ; *e; ++e)
        envStrings.emplace_back(*e);
    envStrings.push_back("ZYVANT_CHANNEL_CHILD=" + cls);
    std::vector<char*> env;
    for (auto& s : envStrings)
        env.push_back(s.data());
    env.push_back(nullptr);
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, argv, env.data()), 0);
    // The child's calls are answered by this program's channel thread while
    // the loop runs here.
    int status = 0;
    bool exited = false;
    for (int i = 0; i < 2000 && !exited; ++i)
    {
        PumpPending();
        exited = waitpid(child, &status, WNOHANG) == child;
        if (!exited)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(exited);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    PumpPending();
    auto wake = Spy::Get().Of(0x401);
    ASSERT_EQ(wake.size(), 1u);
    EXPECT_EQ(wake[0].hwnd, main);
    EXPECT_EQ(wake[0].wParam, 0u);
    EXPECT_EQ(wake[0].lParam, 0);
    EXPECT_TRUE(Spy::Get().Of(WM_SETTEXT).empty());
    DestroyWindow(main);
    UnregisterClassW(wide.c_str(), nullptr);
}

} // namespace
