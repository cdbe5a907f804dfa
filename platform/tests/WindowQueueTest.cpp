// Message queue semantics: posting and sending across threads, retrieval
// order and filters, quit, timers, key state and accelerators.
#include "WindowTestSupport.h"

#include <atomic>
#include <platform/Sync.h>
#include <thread>

namespace
{
class WindowQueueTest : public WindowTest
{
};

TEST_F(WindowQueueTest, PostedMessagesComeInOrderWithParametersUnchanged)
{
    HWND w = Top(0, 0, 100, 100, WS_POPUP);
    int value = 0;
    // Private numbers (the wake-up message 0x401, instrument messages from
    // 1525 up, WM_APP numbers) and pointer-sized parameters pass unchanged.
    const struct
    {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    } cases[] = {
        {0x401, 0, 0},
        {1543, static_cast<WPARAM>(0xFFFFFFFFull), reinterpret_cast<LPARAM>(&value)},
        {WM_APP + 7, ~WPARAM{0}, -1},
        {WM_USER, 12345, static_cast<LPARAM>(INT64_MIN)},
    };
    for (const auto& c : cases)
        ASSERT_TRUE(PostMessageW(w, c.message, c.wParam, c.lParam));
    MSG msg;
    for (const auto& c : cases)
    {
        ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
        EXPECT_EQ(msg.hwnd, w);
        EXPECT_EQ(msg.message, c.message);
        EXPECT_EQ(msg.wParam, c.wParam);
        EXPECT_EQ(msg.lParam, c.lParam);
    }
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(WindowQueueTest, PeekFiltersByRangeAndWindowAndCanLeaveTheMessage)
{
    HWND a = Top(0, 0, 50, 50, WS_POPUP);
    HWND b = Top(0, 0, 50, 50, WS_POPUP);
    HWND child = Child(a, 3, 0, 0, 10, 10, WS_CHILD);
    PostMessageW(b, WM_USER + 1, 1, 0);
    PostMessageW(child, WM_USER + 2, 2, 0);
    PostMessageW(a, WM_KEYDOWN, VK_RETURN, 0);
    PostMessageW(nullptr, WM_USER + 3, 3, 0);
    MSG msg;
    // Range: only input messages.
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_KEYFIRST, WM_MOUSELAST, PM_NOREMOVE));
    EXPECT_EQ(msg.message, WM_KEYDOWN);
    // PM_NOREMOVE left it there.
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_KEYDOWN);
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE));
    // A window filter takes the window and its children, not other windows
    // or window-less messages.
    ASSERT_TRUE(PeekMessageW(&msg, a, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, child);
    EXPECT_FALSE(PeekMessageW(&msg, a, 0, 0, PM_REMOVE));
    // -1 takes window-less messages only.
    ASSERT_TRUE(PeekMessageW(&msg, reinterpret_cast<HWND>(static_cast<intptr_t>(-1)), 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_USER + 3u);
    EXPECT_EQ(msg.hwnd, nullptr);
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, b);
}

TEST_F(WindowQueueTest, QuitComesAfterQueuedMessagesAndEndsGetMessage)
{
    HWND w = Top(0, 0, 50, 50, WS_POPUP);
    PostQuitMessage(7);
    PostMessageW(w, WM_USER + 1, 0, 0);
    MSG msg;
    EXPECT_EQ(GetMessageW(&msg, nullptr, 0, 0), TRUE);
    EXPECT_EQ(msg.message, WM_USER + 1u);
    EXPECT_EQ(GetMessageW(&msg, nullptr, 0, 0), FALSE);
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 7u);
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(WindowQueueTest, DestroyedHandlesAreNeverReusedAndPostingToThemFails)
{
    HWND first = Top(0, 0, 10, 10, WS_POPUP);
    PostMessageW(first, WM_USER, 0, 0);
    ASSERT_TRUE(DestroyWindow(first));
    EXPECT_FALSE(IsWindow(first));
    EXPECT_FALSE(PostMessageW(first, WM_USER, 0, 0));
    EXPECT_EQ(SendMessageW(first, WM_GETTEXTLENGTH, 0, 0), 0);
    // Its queued message went with it.
    MSG msg;
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    for (int i = 0; i < 50; ++i)
    {
        HWND again = Top(0, 0, 10, 10, WS_POPUP);
        EXPECT_NE(again, first);
        DestroyWindow(again);
    }
    EXPECT_FALSE(IsWindow(first));
    EXPECT_EQ(GetMessageW(&msg, first, 0, 0), -1);
}

TEST_F(WindowQueueTest, OtherThreadsPostAndSendIntoTheWindowsThread)
{
    HWND w = Top(0, 0, 10, 10, WS_POPUP);
    const DWORD uiThread = CurrentThreadId();
    std::atomic<DWORD> procThread{0};
    Spy::Get().SetHook(
        [&procThread](HWND, UINT m, WPARAM wp, LPARAM, LRESULT& r)
        {
            if (m != WM_USER + 50)
                return false;
            procThread = CurrentThreadId();
            r = static_cast<LRESULT>(wp * 2);
            return true;
        });
    std::atomic<LRESULT> sent{0};
    constexpr int kThreads = 3, kEach = 40;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back(
            [w, t]
            {
                for (int i = 0; i < kEach; ++i)
                    PostMessageW(w, WM_USER + 10 + t, static_cast<WPARAM>(i), 0);
            });
    threads.emplace_back(
        [w, &sent]
        {
            sent = SendMessageW(w, WM_USER + 50, 21, 0);
            PostMessageW(w, WM_USER + 99, 0, 0);
        });
    int last[kThreads] = {-1, -1, -1};
    int received = 0;
    bool done = false;
    MSG msg;
    while (!done && GetMessageW(&msg, nullptr, 0, 0) > 0)
    {
        if (msg.message >= WM_USER + 10 && msg.message < WM_USER + 10 + kThreads)
        {
            int t = static_cast<int>(msg.message - WM_USER - 10);
            EXPECT_EQ(static_cast<int>(msg.wParam), last[t] + 1); // each sender's order holds
            last[t] = static_cast<int>(msg.wParam);
            ++received;
        }
        if (msg.message == WM_USER + 99)
            done = received == kThreads * kEach;
        if (msg.message == WM_USER + 99 && !done)
            PostMessageW(w, WM_USER + 99, 0, 0);
    }
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(received, kThreads * kEach);
    EXPECT_EQ(sent.load(), 42);
    EXPECT_EQ(procThread.load(), uiThread); // the procedure ran on the window's own thread
}

TEST_F(WindowQueueTest, TwoThreadsSendingToEachOtherDoNotLockUp)
{
    HWND mine = Top(0, 0, 10, 10, WS_POPUP);
    std::atomic<HWND> theirs{nullptr};
    std::atomic<bool> stop{false};
    // The other thread's window asks this thread's window back while it
    // handles the call; this thread serves that inside its own send.
    std::thread other(
        [&theirs, &stop, mine]
        {
            static HWND back;
            back = mine;
            WNDCLASSW wc{};
            wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT
            {
                if (m == WM_USER + 60)
                    return SendMessageW(back, WM_USER + 61, w + 1, 0) + 100;
                return DefWindowProcW(h, m, w, l);
            };
            wc.lpszClassName = L"TestReplyWindow";
            RegisterClassW(&wc);
            theirs = CreateWindowExW(0, L"TestReplyWindow", L"", WS_POPUP, 0, 0, 5, 5, nullptr, nullptr,
                                     nullptr, nullptr);
            MSG msg;
            while (!stop)
                if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
                    DispatchMessageW(&msg);
                else
                    std::this_thread::yield();
            DestroyWindow(theirs);
        });
    while (!theirs)
        std::this_thread::yield();
    Spy::Get().SetHook(
        [](HWND, UINT m, WPARAM w, LPARAM, LRESULT& r)
        {
            if (m != WM_USER + 61)
                return false;
            r = static_cast<LRESULT>(w * 10);
            return true;
        });
    EXPECT_EQ(SendMessageW(theirs, WM_USER + 60, 4, 0), 150);
    stop = true;
    other.join();
    UnregisterClassW(L"TestReplyWindow", nullptr);
}

TEST_F(WindowQueueTest, SendingToAWindowWhoseThreadEndedFailsInsteadOfWaiting)
{
    HWND other = nullptr;
    std::thread t(
        [&other] {
            other = CreateWindowExW(0, Spy::kClass, L"t", WS_POPUP, 0, 0, 5, 5, nullptr, nullptr, nullptr,
                                    nullptr);
        });
    t.join();
    EXPECT_FALSE(IsWindow(other));
    EXPECT_EQ(SendMessageW(other, WM_USER, 0, 0), 0);
    EXPECT_FALSE(PostMessageW(other, WM_USER, 0, 0));
}

TEST_F(WindowQueueTest, TimersFireOncePerDueTimeAfterPostedMessages)
{
    std::atomic<DWORD> now{1000};
    SetMessageClock([&now] { return now.load(); });
    HWND w = Top(0, 0, 10, 10, WS_POPUP);
    EXPECT_EQ(SetTimer(w, 8, 100, nullptr), 8u);
    EXPECT_EQ(SetTimer(w, 26, 250, nullptr), 26u);
    MSG msg;
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    now = 1099;
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    // Long after the due time: one WM_TIMER, no pile-up, and posted messages
    // come first.
    now = 1600;
    PostMessageW(w, WM_USER + 1, 0, 0);
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_USER + 1u);
    std::vector<UINT_PTR> fired;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
    {
        ASSERT_EQ(msg.message, WM_TIMER);
        EXPECT_EQ(msg.hwnd, w);
        EXPECT_EQ(msg.lParam, 0);
        fired.push_back(msg.wParam);
    }
    EXPECT_EQ(fired, (std::vector<UINT_PTR>{8, 26}));
    // PM_NOREMOVE leaves the timer due.
    now = 1700;
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_TIMER, WM_TIMER, PM_NOREMOVE));
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 8u);
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    // Setting the same id again restarts it; killing stops it.
    SetTimer(w, 8, 100, nullptr);
    EXPECT_TRUE(KillTimer(w, 26));
    EXPECT_FALSE(KillTimer(w, 26));
    now = 1799;
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    now = 1800;
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 8u);
    // The window's timers go with it.
    DestroyWindow(w);
    now = 5000;
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
}

std::vector<std::pair<UINT_PTR, DWORD>> g_timerCalls;
void RecordTimer(HWND, UINT message, UINT_PTR id, DWORD time)
{
    EXPECT_EQ(message, WM_TIMER);
    g_timerCalls.emplace_back(id, time);
}

TEST_F(WindowQueueTest, TimerProceduresAndWindowlessTimers)
{
    std::atomic<DWORD> now{0};
    SetMessageClock([&now] { return now.load(); });
    g_timerCalls.clear();
    HWND w = Top(0, 0, 10, 10, WS_POPUP);
    SetTimer(w, 45, 50, &RecordTimer);
    UINT_PTR free1 = SetTimer(nullptr, 0, 30, &RecordTimer);
    UINT_PTR free2 = SetTimer(nullptr, 0, 30, nullptr);
    EXPECT_NE(free1, 0u);
    EXPECT_NE(free1, free2);
    now = 60;
    Spy::Get().Clear();
    PumpPending();
    // The procedures ran instead of the window procedure; the window-less
    // timer without a procedure came as a message for no window.
    EXPECT_TRUE(Spy::Get().Of(WM_TIMER).empty());
    ASSERT_EQ(g_timerCalls.size(), 2u);
    EXPECT_EQ(g_timerCalls[0].first, 45u);
    EXPECT_EQ(g_timerCalls[1].first, free1);
    EXPECT_EQ(g_timerCalls[1].second, 60u);
    // The same window-less id restarts that timer.
    EXPECT_EQ(SetTimer(nullptr, free1, 500, &RecordTimer), free1);
    EXPECT_TRUE(KillTimer(nullptr, free2));
    EXPECT_TRUE(KillTimer(nullptr, free1));
    KillTimer(w, 45);
}

TEST_F(WindowQueueTest, GetMessageWakesForATimerOnTheRealClock)
{
    HWND w = Top(0, 0, 10, 10, WS_POPUP);
    SetTimer(w, 1, 20, nullptr);
    MSG msg;
    ASSERT_EQ(GetMessageW(&msg, nullptr, 0, 0), TRUE);
    EXPECT_EQ(msg.message, WM_TIMER);
    KillTimer(w, 1);
}

TEST_F(WindowQueueTest, KeyInputUpdatesKeyStateAndTranslatesToCharacters)
{
    HWND w = Top(0, 0, 10, 10);
    SetFocus(w);
    PumpPending();
    struct Case
    {
        std::vector<std::pair<int, bool>> keys;
        std::wstring chars;
    };
    const Case cases[] = {
        {{{'A', true}, {'A', false}}, L"a"},
        {{{VK_SHIFT, true}, {'A', true}, {'A', false}, {VK_SHIFT, false}}, L"A"},
        {{{VK_SHIFT, true}, {'2', true}, {'2', false}, {VK_SHIFT, false}}, L"@"},
        {{{VK_OEM_PERIOD, true}, {VK_SUBTRACT, true}, {VK_RETURN, true}, {VK_BACK, true}}, L".-\r\b"},
        {{{VK_CAPITAL, true}, {VK_CAPITAL, false}, {'Q', true}, {VK_CAPITAL, true}, {VK_CAPITAL, false}},
         L"Q"},
        {{{VK_CONTROL, true}, {'C', true}, {'C', false}, {VK_CONTROL, false}}, L"\x03"},
        {{{VK_LEFT, true}, {VK_F1, true}, {VK_DELETE, true}}, L""},
    };
    for (const Case& c : cases)
    {
        Spy::Get().Clear();
        for (auto [vk, down] : c.keys)
            InjectKey(vk, down);
        PumpPending();
        std::wstring got;
        for (const SpyRecord& r : Spy::Get().Of(WM_CHAR))
            got += static_cast<wchar_t>(r.wParam);
        EXPECT_EQ(got, c.chars);
    }
    // The key state follows the messages read, bit 15 down and bit 0
    // toggled.
    InjectKey(VK_SHIFT, true);
    EXPECT_EQ(GetKeyState(VK_SHIFT) & 0x8000, 0);
    EXPECT_NE(GetAsyncKeyState(VK_SHIFT) & 0x8000, 0);
    PumpPending();
    EXPECT_NE(GetKeyState(VK_SHIFT) & 0x8000, 0);
    InjectKey(VK_SHIFT, false);
    PumpPending();
    EXPECT_EQ(GetKeyState(VK_SHIFT) & 0x8000, 0);
    EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 0); // pressed twice above
    // Key-up messages carry the transition bits.
    Spy::Get().Clear();
    InjectKey('Z', true);
    InjectKey('Z', false);
    PumpPending();
    auto downs = Spy::Get().Of(WM_KEYDOWN);
    auto ups = Spy::Get().Of(WM_KEYUP);
    ASSERT_EQ(downs.size(), 1u);
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_EQ(downs[0].lParam & (LPARAM{1} << 31), 0);
    EXPECT_NE(ups[0].lParam & (LPARAM{1} << 31), 0);
    EXPECT_NE(ups[0].lParam & (LPARAM{1} << 30), 0);
}

TEST_F(WindowQueueTest, InputWaitingIsVisibleToTheQueueStatus)
{
    HWND w = Top(0, 0, 50, 50);
    PumpPending();
    EXPECT_EQ(HIWORD(GetQueueStatus(QS_INPUT)), 0);
    PostMessageW(w, WM_USER + 5, 0, 0);
    EXPECT_EQ(HIWORD(GetQueueStatus(QS_INPUT)), 0);
    EXPECT_NE(HIWORD(GetQueueStatus(QS_POSTMESSAGE)), 0);
    InjectPointer(PointerAction::Down, 10, 10);
    EXPECT_NE(HIWORD(GetQueueStatus(QS_INPUT)) & QS_MOUSEBUTTON, 0);
    InjectPointer(PointerAction::Up, 10, 10);
    PumpPending();
    EXPECT_EQ(HIWORD(GetQueueStatus(QS_ALLINPUT)), 0);
}

TEST_F(WindowQueueTest, MessagePositionAndTimeAreThoseOfTheLastMessageRead)
{
    std::atomic<DWORD> now{777};
    SetMessageClock([&now] { return now.load(); });
    HWND w = Top(10, 20, 100, 100);
    PumpPending();
    InjectPointer(PointerAction::Down, 40, 70);
    now = 900;
    InjectPointer(PointerAction::Up, -3, 5);
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, w, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_REMOVE));
    EXPECT_EQ(GetMessagePos(), MAKELONG(40, 70));
    EXPECT_EQ(GetMessageTime(), 777);
    EXPECT_EQ(msg.lParam, MAKELPARAM(30, 50)); // client coordinates
    PumpPending();
}

TEST_F(WindowQueueTest, AcceleratorsSendCommandsForMatchingKeys)
{
    HWND w = Top(0, 0, 50, 50);
    SetFocus(w);
    PumpPending();
    const ACCEL entries[] = {
        {FVIRTKEY, VK_F1, 100},
        {FVIRTKEY | FCONTROL, 'S', 101},
        {FVIRTKEY | FSHIFT, VK_F1, 102},
        {0, 'x', 103},
    };
    HACCEL table = CreateAcceleratorTableW(entries, 4);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(CopyAcceleratorTableW(table, nullptr, 0), 4);
    struct Case
    {
        std::vector<std::pair<int, bool>> keys;
        int command; // 0: none
    };
    const Case cases[] = {
        {{{VK_F1, true}}, 100},
        {{{VK_SHIFT, true}, {VK_F1, true}, {VK_SHIFT, false}}, 102},
        {{{VK_CONTROL, true}, {'S', true}, {VK_CONTROL, false}}, 101},
        {{{'S', true}}, 0},
        {{{'X', true}}, 103}, // through the character 'x'
        {{{VK_F2, true}}, 0},
    };
    for (const Case& c : cases)
    {
        Spy::Get().Clear();
        for (auto [vk, down] : c.keys)
            InjectKey(vk, down);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            if (!TranslateAcceleratorW(w, table, &msg))
            {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
        auto commands = Spy::Get().Of(WM_COMMAND);
        if (c.command == 0)
            EXPECT_TRUE(commands.empty());
        else
        {
            ASSERT_EQ(commands.size(), 1u);
            EXPECT_EQ(commands[0].wParam, MAKEWPARAM(c.command, 1));
        }
        for (auto [vk, down] : c.keys)
            if (down)
                InjectKey(vk, false);
        PumpPending();
    }
    EXPECT_TRUE(DestroyAcceleratorTable(table));
    EXPECT_FALSE(DestroyAcceleratorTable(table));
}

} // namespace
