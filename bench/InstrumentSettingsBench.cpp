// Creating a driver for the selected instrument and configuring it from its
// stored settings, as the program does each time an instrument is chosen.
#include <basekit/SettingsDB.h>
#include <benchmark/benchmark.h>
#include <core/data/Data.h>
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

void BM_AdjustTriangulation(benchmark::State& state)
{
    const PlanePoint target{5230.0, 8120.0};
    const PlanePoint stations[4][2] = {{{5000, 8000}, {4800, 7900}},
                                       {{5400, 7900}, {5600, 7700}},
                                       {{5350, 8400}, {5300, 8700}},
                                       {{5050, 8300}, {4900, 8500}}};
    TriangulationGroup groups[4];
    for (int i = 0; i < 4; ++i)
    {
        TriangulationGroup& g = groups[i];
        g.stationN = stations[i][0].north, g.stationE = stations[i][0].east;
        g.backsightN = stations[i][1].north, g.backsightE = stations[i][1].east;
        double a =
            Data::PlaneAzimuth(stations[i][0], target) - Data::PlaneAzimuth(stations[i][0], stations[i][1]);
        g.angle = a < 0 ? a + 2 * 3.141592653589793 : a;
        g.distance = Data::PlaneDistance(stations[i][0], target) + 0.003 * (i - 1.5);
        g.angleSE = 5, g.distanceSE = 0.005, g.instrumentCentring = 0.002, g.targetCentring = 0.003;
    }
    for (auto _ : state)
    {
        TriangulationGroup work[4] = {groups[0], groups[1], groups[2], groups[3]};
        double n, e, se, sn;
        benchmark::DoNotOptimize(Data::AdjustTriangulation(4, work, n, e, se, sn));
    }
}
BENCHMARK(BM_AdjustTriangulation);

void BM_AdjustResection(benchmark::State& state)
{
    const PlanePoint station{1000.0, 2000.0};
    const PlanePoint known[4] = {{1250.0, 1900.0}, {1180.0, 2300.0}, {800.0, 2150.0}, {900.0, 1750.0}};
    ResectionGroup groups[4];
    for (int i = 0; i < 4; ++i)
    {
        groups[i].northing = known[i].north, groups[i].easting = known[i].east;
        groups[i].direction = Data::PlaneAzimuth(station, known[i]);
        groups[i].distance = Data::PlaneDistance(station, known[i]) + 0.002 * (i - 1.5);
        groups[i].directionSE = 3, groups[i].distanceSE = 0.004;
    }
    for (auto _ : state)
    {
        ResectionGroup work[4] = {groups[0], groups[1], groups[2], groups[3]};
        ResectionAdjustment r;
        benchmark::DoNotOptimize(Data::AdjustResection(r, false, 4, work));
    }
}
BENCHMARK(BM_AdjustResection);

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
