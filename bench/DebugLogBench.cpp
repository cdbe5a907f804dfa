// The cost of asking whether to log, which nearly every function pays.
#include <basekit/DebugLog.h>
#include <basekit/String.h>
#include <benchmark/benchmark.h>
#include <string>
#include <unistd.h>

static void BM_IsDebugLoggingOnWithoutLog(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(g_debug->IsDebugLoggingOn(0xFFFFF));
}
BENCHMARK(BM_IsDebugLoggingOnWithoutLog)->Threads(1)->Threads(4);

static void BM_IsDebugLoggingOnWithLog(benchmark::State& state)
{
    static DebugLogFile* log = nullptr;
    if (state.thread_index() == 0)
    {
        std::string path = "/tmp/zyvant_bench_debug_" + std::to_string(getpid()) + ".log";
        log = new DebugLogFile;
        log->TurnDebugLoggingOn(String(path.c_str()), true, false, true, true, false, 0xFFFFF);
        g_debug->AssignDebugLog(log, false);
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(g_debug->IsDebugLoggingOn(RECORD_UI));
    if (state.thread_index() == 0)
    {
        g_debug->AssignDebugLog(nullptr, true);
        std::string path = "/tmp/zyvant_bench_debug_" + std::to_string(getpid()) + ".log";
        unlink(path.c_str());
    }
}
BENCHMARK(BM_IsDebugLoggingOnWithLog)->Threads(1)->Threads(4);
