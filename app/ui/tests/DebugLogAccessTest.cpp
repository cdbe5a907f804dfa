// The debug-log manager is made once however many threads ask first; bound
// delegates and value handlers call their members and do nothing unbound.
#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <ui/core/DialogCallbacks.h>
#include <ui/framework/DebugLogAccess.h>
#include <ui/framework/Delegate.h>
#include <vector>

namespace
{
TEST(DebugLogAccessTest, ManagerIsCreatedOnceAcrossThreads)
{
    for (int round = 0; round < 20; ++round)
    {
        autocreate_ptr<DebugLogManager> holder;
        std::atomic<bool> go{false};
        std::vector<DebugLogManager*> seen(8, nullptr);
        std::vector<std::thread> threads;
        for (std::size_t i = 0; i < seen.size(); ++i)
            threads.emplace_back(
                [&, i]
                {
                    while (!go.load())
                        std::this_thread::yield();
                    seen[i] = GetDebugLogManager(holder);
                });
        go = true;
        for (auto& t : threads)
            t.join();
        for (auto* manager : seen)
        {
            ASSERT_NE(manager, nullptr);
            EXPECT_EQ(manager, seen[0]);
        }
    }
    EXPECT_EQ(GetDebugLogManager(), g_debug.get());
}

struct Counter : TextHandler
{
    int calls = 0;
    int last = 0;
    std::wstring text;
    void Bump() { ++calls; }
    void Add(int v) { last = v; }
    int HandleText(const wchar_t* t, int length, int first, int second) override
    {
        text.assign(t, static_cast<std::size_t>(length));
        return first + second;
    }
};

TEST(DebugLogAccessTest, DelegatesValueHandlersAndTextForwarder)
{
    Counter c;
    Delegate bound(&c, &Counter::Bump), unbound;
    bound.Invoke();
    unbound.Invoke();
    EXPECT_EQ(c.calls, 1);
    EXPECT_FALSE(unbound.IsBound());
    ValueCallback value(&c, &Counter::Add, 42);
    value.Invoke();
    EXPECT_EQ(c.last, 42);
    EXPECT_EQ(CallTextHandler(&c, CString(L"Stn 1+00"), 2, 3), 5);
    EXPECT_EQ(c.text, L"Stn 1+00");
    EXPECT_EQ(CallTextHandler(nullptr, CString(L"x"), 2, 3), 0);
}
} // namespace
