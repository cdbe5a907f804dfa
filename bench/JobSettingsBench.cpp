// Rewriting the two settings files, which the program does after every changed setting: each
// call formats the whole file and replaces it through a temporary file.
#include <benchmark/benchmark.h>
#include <core/job/Job.h>
#include <core/job/SettingsLineWriter.h>
#include <cstdlib>
#include <filesystem>
#include <platform/Folders.h>
#include <string>
#include <unistd.h>

namespace
{
struct BenchHome
{
    BenchHome()
    {
        char pattern[] = "/tmp/zyvant-bench-job-XXXXXX";
        home = mkdtemp(pattern) != nullptr ? pattern : "/tmp";
        setenv("ZYVANT_HOME", home.c_str(), 1);
        Folders::EnsureFolders();
    }
    ~BenchHome()
    {
        unsetenv("ZYVANT_HOME");
        std::filesystem::remove_all(home);
    }
    std::string home;
};

void BM_WriteProgramSettings(benchmark::State& state)
{
    BenchHome home;
    Job job;
    for (auto _ : state)
        write_ini(&job, 1, 0);
}
BENCHMARK(BM_WriteProgramSettings)->Unit(benchmark::kMillisecond);

void BM_WriteJobSettings(benchmark::State& state)
{
    BenchHome home;
    Job job;
    job.SetCoordinateFilePath((Folders::DataRoot() + "/Bench.crd").c_str());
    for (auto _ : state)
        write_inf_file(&job);
}
BENCHMARK(BM_WriteJobSettings)->Unit(benchmark::kMillisecond);

void BM_OpenJob(benchmark::State& state)
{
    BenchHome home;
    {
        Job job;
        job.SetCoordinateFilePath((Folders::DataRoot() + "/Bench.crd").c_str());
        job.is_sp27 = 2;
        job.CurrentZone = 13;
        write_ini(&job, 0, 0);
    }
    for (auto _ : state)
    {
        Job job(CurrentJobKind);
        benchmark::DoNotOptimize(job.GetJobName());
    }
}
BENCHMARK(BM_OpenJob)->Unit(benchmark::kMillisecond);
} // namespace
