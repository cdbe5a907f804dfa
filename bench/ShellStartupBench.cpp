// The program's start-up to its first painted main screen, and its exit
// (without the fixed one-second pause a started run takes at exit), on a
// warm data folder.
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <platform/MessageBox.h>
#include <platform/Sync.h>
#include <platform/Window.h>
#include <shell/ZyvantApp.h>

namespace
{
struct BenchHome
{
    BenchHome()
    {
        char pattern[] = "/tmp/zyvant-bench-XXXXXX";
        folder = mkdtemp(pattern);
        setenv("ZYVANT_HOME", folder.c_str(), 1);
        std::filesystem::create_directory(folder + "/runtime");
        std::filesystem::permissions(folder + "/runtime", std::filesystem::perms::owner_all);
        setenv("XDG_RUNTIME_DIR", (folder + "/runtime").c_str(), 1);
    }
    ~BenchHome()
    {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    std::string folder;
};

void RunToExit(CZyvantApp& app)
{
    PostMessageW(app.m_pMainWnd->m_hWnd, WM_CLOSE, 0, 0);
    MSG msg{};
    while (GetMessageW(&msg, nullptr, 0, 0) > 0)
        if (!app.PreTranslateMessage(&msg))
            DispatchMessageW(&msg);
}
} // namespace

static void BM_ShellStartToFirstPaint(benchmark::State& state)
{
    BenchHome home;
    SetUserInterfaceThread(CurrentThreadId());
    for (auto _ : state)
    {
        CZyvantApp app;
        if (!app.InitInstance())
        {
            state.SkipWithError("start-up failed");
            break;
        }
        state.PauseTiming();
        RunToExit(app);
        app.m_started = 0;
        app.ExitInstance();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ShellStartToFirstPaint)->Unit(benchmark::kMillisecond);

static void BM_ShellExit(benchmark::State& state)
{
    BenchHome home;
    SetUserInterfaceThread(CurrentThreadId());
    for (auto _ : state)
    {
        state.PauseTiming();
        CZyvantApp app;
        if (!app.InitInstance())
        {
            state.SkipWithError("start-up failed");
            break;
        }
        state.ResumeTiming();
        RunToExit(app);
        app.m_started = 0;
        app.ExitInstance();
    }
}
BENCHMARK(BM_ShellExit)->Unit(benchmark::kMillisecond);
