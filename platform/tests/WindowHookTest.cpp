// Creation hooks: the chain of a thread, newest first, its answer refusing
// a window before the window's first message, and hooks kept per thread.
#include "WindowTestSupport.h"

#include <atomic>
#include <future>
#include <platform/Sync.h>
#include <thread>

namespace
{
class WindowHookTest : public WindowTest
{
};

// What the two hooks of the chain test do and saw.
struct ChainState
{
    bool refuseA = false;
    bool refuseB = false;
    std::vector<std::string> calls;
    bool messageBeforeHook = false;
    HWND created = nullptr;
};
ChainState g_chain;
int g_paramMarker = 0;

// True when the spy already recorded a message for the window.
bool SpySaw(HWND hwnd)
{
    for (const SpyRecord& r : Spy::Get().Log())
        if (r.hwnd == hwnd)
            return true;
    return false;
}

LRESULT HookA(int code, WPARAM wParam, LPARAM lParam)
{
    HWND hwnd = reinterpret_cast<HWND>(wParam);
    g_chain.calls.push_back("A");
    g_chain.created = hwnd;
    g_chain.messageBeforeHook |= SpySaw(hwnd) || !IsWindow(hwnd);
    if (code == HCBT_CREATEWND && g_chain.refuseA)
        return 1;
    // The record the hook gets is the one the window's creation messages carry.
    reinterpret_cast<CBT_CREATEWNDW*>(lParam)->lpcs->lpCreateParams = &g_paramMarker;
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT HookB(int code, WPARAM wParam, LPARAM lParam)
{
    HWND hwnd = reinterpret_cast<HWND>(wParam);
    g_chain.calls.push_back("B");
    g_chain.created = hwnd;
    g_chain.messageBeforeHook |= SpySaw(hwnd) || !IsWindow(hwnd);
    auto* cbt = reinterpret_cast<CBT_CREATEWNDW*>(lParam);
    EXPECT_STREQ(L"hooked", cbt->lpcs->lpszName);
    if (code == HCBT_CREATEWND && g_chain.refuseB)
        return 1;
    LRESULT next = CallNextHookEx(nullptr, code, wParam, lParam);
    g_chain.calls.push_back("B got " + std::to_string(next));
    return next;
}

TEST_F(WindowHookTest, ChainRunsNewestFirstAndAnyHookMayRefuse)
{
    struct Case
    {
        const char* name;
        bool refuseA;
        bool refuseB;
        bool unhookB;
        bool created;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"both pass", false, false, false, true, {"B", "A", "B got 0"}},
        {"older refuses", true, false, false, false, {"B", "A", "B got 1"}},
        {"newer refuses, older not asked", false, true, false, false, {"B"}},
        {"newer unhooked", true, false, true, false, {"A"}},
    };
    // The creation messages carry the record the hooks were given.
    void* createParam = nullptr;
    Spy::Get().SetHook(
        [&](HWND, UINT m, WPARAM, LPARAM l, LRESULT&)
        {
            if (m == WM_CREATE)
                createParam = reinterpret_cast<CREATESTRUCTW*>(l)->lpCreateParams;
            return false;
        });
    for (const Case& c : cases)
    {
        g_chain = ChainState{};
        g_chain.refuseA = c.refuseA;
        g_chain.refuseB = c.refuseB;
        createParam = nullptr;
        Spy::Get().Clear();
        HHOOK a = SetWindowsHookExW(WH_CBT, &HookA, nullptr, CurrentThreadId());
        HHOOK b = SetWindowsHookExW(WH_CBT, &HookB, nullptr, CurrentThreadId());
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        if (c.unhookB)
            EXPECT_TRUE(UnhookWindowsHookEx(b)) << c.name;
        HWND hwnd = CreateWindowExW(0, Spy::kClass, L"hooked", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr,
                                    nullptr, nullptr, nullptr);
        made_.push_back(hwnd);
        EXPECT_TRUE(UnhookWindowsHookEx(a)) << c.name;
        EXPECT_EQ(!c.unhookB, UnhookWindowsHookEx(b) != FALSE) << c.name;
        EXPECT_FALSE(UnhookWindowsHookEx(a)) << c.name << ": a handle goes once";

        EXPECT_EQ(c.calls, g_chain.calls) << c.name;
        EXPECT_FALSE(g_chain.messageBeforeHook) << c.name << ": hooks run before the first message";
        if (c.created)
        {
            EXPECT_EQ(g_chain.created, hwnd) << c.name;
            EXPECT_EQ(&g_paramMarker, createParam) << c.name;
        }
        else
        {
            EXPECT_EQ(hwnd, nullptr) << c.name;
            EXPECT_FALSE(IsWindow(g_chain.created)) << c.name;
            EXPECT_FALSE(SpySaw(g_chain.created)) << c.name << ": a refused window gets no message at all";
        }
    }
    EXPECT_EQ(0, CallNextHookEx(nullptr, HCBT_CREATEWND, 0, 0)) << "no chain is running";
}

TEST_F(WindowHookTest, RefusedWindowTakesTheWindowsAHookMadeInIt)
{
    // A hook that builds inside the window it is asked about and then
    // refuses it: the child, fully made, is destroyed with its messages.
    static HWND s_child = nullptr;
    HHOOK hook = SetWindowsHookExW(
        WH_CBT,
        [](int code, WPARAM wParam, LPARAM lParam) -> LRESULT
        {
            if (s_child)
                return CallNextHookEx(nullptr, code, wParam, lParam);
            s_child = reinterpret_cast<HWND>(1); // the child's own creation passes
            s_child = CreateWindowExW(0, Spy::kClass, L"inner", WS_CHILD, 0, 0, 5, 5,
                                      reinterpret_cast<HWND>(wParam), nullptr, nullptr, nullptr);
            return 1;
        },
        nullptr, CurrentThreadId());
    ASSERT_NE(hook, nullptr);
    HWND outer =
        CreateWindowExW(0, Spy::kClass, L"outer", WS_POPUP, 0, 0, 20, 20, nullptr, nullptr, nullptr, nullptr);
    UnhookWindowsHookEx(hook);
    EXPECT_EQ(outer, nullptr);
    ASSERT_NE(s_child, nullptr);
    EXPECT_FALSE(IsWindow(s_child));
    EXPECT_EQ(1u, Spy::Get().Of(WM_NCDESTROY).size()) << "the child's only; the refused window gets none";
    EXPECT_EQ(s_child, Spy::Get().Of(WM_NCDESTROY).front().hwnd);
    s_child = nullptr;
}

// A hook that records the thread it ran on.
std::atomic<DWORD> g_hookThread{0};
std::atomic<int> g_hookCalls{0};
LRESULT ThreadHook(int code, WPARAM wParam, LPARAM lParam)
{
    g_hookThread = CurrentThreadId();
    ++g_hookCalls;
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST_F(WindowHookTest, HooksBelongToOneThread)
{
    g_hookCalls = 0;
    HHOOK mine = SetWindowsHookExW(WH_CBT, &ThreadHook, nullptr, CurrentThreadId());
    ASSERT_NE(mine, nullptr);

    // Another thread's windows do not reach this thread's hook; a hook set
    // for that thread (from here) runs there.
    std::promise<DWORD> queueReady;
    std::promise<void> hookSet;
    std::atomic<int> callsSeenByWorker{-1};
    std::thread worker(
        [&]
        {
            MSG msg;
            PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE); // the thread gets its queue
            HWND first = CreateWindowExW(0, Spy::kClass, L"w1", WS_POPUP, 0, 0, 5, 5, nullptr, nullptr,
                                         nullptr, nullptr);
            callsSeenByWorker = g_hookCalls.load();
            DestroyWindow(first);
            queueReady.set_value(CurrentThreadId());
            hookSet.get_future().wait();
            HWND second = CreateWindowExW(0, Spy::kClass, L"w2", WS_POPUP, 0, 0, 5, 5, nullptr, nullptr,
                                          nullptr, nullptr);
            DestroyWindow(second);
        });
    DWORD workerId = queueReady.get_future().get();
    EXPECT_EQ(0, callsSeenByWorker.load()) << "this thread's hook stays out of the worker's creations";
    HHOOK theirs = SetWindowsHookExW(WH_CBT, &ThreadHook, nullptr, workerId);
    ASSERT_NE(theirs, nullptr);
    hookSet.set_value();
    worker.join();
    EXPECT_EQ(1, g_hookCalls.load());
    EXPECT_EQ(workerId, g_hookThread.load()) << "a hook runs on the thread that creates the window";
    EXPECT_FALSE(UnhookWindowsHookEx(theirs)) << "the worker's hooks ended with it";

    HWND here =
        CreateWindowExW(0, Spy::kClass, L"here", WS_POPUP, 0, 0, 5, 5, nullptr, nullptr, nullptr, nullptr);
    made_.push_back(here);
    EXPECT_EQ(2, g_hookCalls.load());
    EXPECT_EQ(CurrentThreadId(), g_hookThread.load());
    EXPECT_TRUE(UnhookWindowsHookEx(mine));

    // What is not provided fails plainly.
    EXPECT_EQ(nullptr, SetWindowsHookExW(WH_CBT, &ThreadHook, nullptr, 0)) << "every thread";
    EXPECT_EQ(nullptr, SetWindowsHookExW(WH_CBT, &ThreadHook, nullptr, workerId)) << "a thread that ended";
    EXPECT_EQ(nullptr, SetWindowsHookExW(2 /* keyboard */, &ThreadHook, nullptr, CurrentThreadId()));
    EXPECT_EQ(nullptr, SetWindowsHookExW(WH_CBT, nullptr, nullptr, CurrentThreadId()));
}

} // namespace
