// Creating a driver for the selected instrument and configuring it from its
// stored settings, as the program does each time an instrument is chosen.
#include <basekit/SettingsDB.h>
#include <benchmark/benchmark.h>
#include <core/data/PlaneGeometry.h>
#include <core/data/RunningStatistics.h>
#include <core/instruments/InstrumentSettingsStore.h>
#include <cstdlib>
#include <filesystem>
#include <platform/Folders.h>
#include <string>
#include <unistd.h>

namespace
{
void BM_CreateDriverFromStoredSettings(benchmark::State& state)
{
    std::filesystem::path home =
        std::filesystem::temp_directory_path() / ("zyvant-bench-settings-" + std::to_string(getpid()));
    std::filesystem::create_directories(home);
    setenv("ZYVANT_HOME", home.c_str(), 1);
    Folders::EnsureFolders();
    SettingsManagement::SettingsDB db(String((Folders::DataRoot() + "/ZyvantSettings.sqlite3").c_str()));
    db.InitializeDatabase();
    {
        GPSDriverController c;
        ControllerSettings s;
        s.instrument_type = MAKE_GNSS_SIMULATION;
        c.Select(s);
        WriteControllerSettingstoDB(db, nullptr, c);
    }
    for (auto _ : state)
    {
        GPSDriverController c;
        ControllerSettings s;
        s.instrument_type = MAKE_GNSS_SIMULATION;
        c.Select(s);
        ReadControllerSettingsFromDB(db, nullptr, c);
        benchmark::DoNotOptimize(c.GetGPSSettings().dgps_max_age);
    }
    unsetenv("ZYVANT_HOME");
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
}
BENCHMARK(BM_CreateDriverFromStoredSettings)->Unit(benchmark::kMillisecond);

void BM_ThreeDistanceResection(benchmark::State& state)
{
    const PlanePoint a{1900.0, 1250.0}, b{2300.0, 1180.0}, c{2150.0, 800.0};
    for (auto _ : state)
    {
        PlanePoint p;
        benchmark::DoNotOptimize(Data::ResectThreeDistances(a, 269.25, b, 338.38, c, 250.0, p));
        benchmark::DoNotOptimize(p);
    }
}
BENCHMARK(BM_ThreeDistanceResection);

void BM_Average3600Readings(benchmark::State& state)
{
    for (auto _ : state)
    {
        RunningStatistics s;
        for (int i = 0; i < 3600; ++i)
            s.Add(1e6 + (i % 97) * 0.001);
        benchmark::DoNotOptimize(s.Variance(1));
    }
}
BENCHMARK(BM_Average3600Readings);
} // namespace
