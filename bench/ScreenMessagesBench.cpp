// Key echo on a screen while a simulated receiver posts position messages
// at 25 Hz from its own thread: the time from a typed key to its character
// in the field, and how many readings wait in the queue at most (readings
// give way to user input, so at most one should ever wait).
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <platform/controls/Edit.h>
#include <platform/harness/ScreenHarness.h>
#include <thread>
#include <ui/framework/AppWindowList.h>
#include <ui/framework/CSimpleDialog.h>

namespace
{
class ReadingScreen : public CSimpleDialog
{
public:
    ReadingScreen() : CSimpleDialog() {}
    BOOL OnInitDialog() override
    {
        InitDialogWithTitleText(CString(L"Readings"));
        FinishInitDialog();
        return TRUE;
    }
    void RefreshInstrumentStatus(UINT) override
    {
        ++readings;
        SetControlTextDirect(1002, CString(std::to_wstring(readings).c_str()));
    }
    int readings = 0;
};

int QueuedReadings(HWND screen)
{
    MSG msg;
    int count = 0;
    while (PeekMessageW(&msg, screen, WM_MESSAGE_GPS_POSITION_CALLBACK, WM_MESSAGE_GPS_POSITION_CALLBACK,
                        PM_REMOVE))
        ++count;
    for (int i = 0; i < count; ++i)
        PostMessageW(screen, WM_MESSAGE_GPS_POSITION_CALLBACK, 0, 0);
    return count;
}

void BM_KeyEchoWhileReadingsArrive(benchmark::State& state)
{
    ScreenHarness harness(ScreenConfiguration{480, 800, 192});
    DialogTemplate layout;
    layout.style = WS_POPUP | WS_VISIBLE | WS_CAPTION;
    layout.cx = 120;
    layout.cy = 80;
    layout.items.push_back(
        {L"Edit", 1001, L"", 0, WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 0, 4, 4, 100, 12});
    layout.items.push_back({L"Static", 1002, L"", 0, WS_CHILD | WS_VISIBLE, 0, 4, 20, 100, 10});
    ReadingScreen screen;
    if (!screen.CreateIndirect(&layout, nullptr))
    {
        state.SkipWithError("screen not made");
        return;
    }
    harness.RunUntilIdle();
    HWND edit = ::GetDlgItem(screen.m_hWnd, 1001);
    ::SetFocus(edit);

    std::atomic<bool> stop{false};
    std::thread receiver(
        [&]
        {
            while (!stop.load())
            {
                PostToAppWindow("BM_KeyEchoWhileReadingsArrive", WM_MESSAGE_GPS_POSITION_CALLBACK);
                std::this_thread::sleep_for(std::chrono::milliseconds(40));
            }
        });

    int maxQueued = 0;
    double worstEchoMs = 0;
    for (auto _ : state)
    {
        maxQueued = std::max(maxQueued, QueuedReadings(screen.m_hWnd));
        const int before = ::GetWindowTextLengthW(edit);
        if (before > 200)
            ::SetWindowTextW(edit, L"");
        const int start = ::GetWindowTextLengthW(edit);
        const auto t0 = std::chrono::steady_clock::now();
        ::PostMessageW(edit, WM_KEYDOWN, 'A', 0);
        ::PostMessageW(edit, WM_CHAR, 'A', 0);
        ::PostMessageW(edit, WM_KEYUP, 'A', 0);
        MSG msg;
        while (::GetWindowTextLengthW(edit) == start && ::GetMessageW(&msg, nullptr, 0, 0) > 0)
        {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        worstEchoMs = std::max(worstEchoMs, ms);
        state.SetIterationTime(ms / 1000.0);
        // Let a reading or two arrive between keys, as a typist would.
        const auto pause = std::chrono::steady_clock::now() + std::chrono::milliseconds(15);
        while (std::chrono::steady_clock::now() < pause)
            harness.RunUntilIdle();
    }
    stop = true;
    receiver.join();
    state.counters["max_queued_readings"] = maxQueued;
    state.counters["worst_echo_ms"] = worstEchoMs;
    state.counters["readings_shown"] = screen.readings;
    screen.DestroyWindow();
    harness.RunUntilIdle();
}
BENCHMARK(BM_KeyEchoWhileReadingsArrive)->UseManualTime()->Iterations(100)->Unit(benchmark::kMillisecond);
} // namespace
