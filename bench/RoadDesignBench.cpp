// Road design engine: station and offset on a 20 km road of about 20,000 computed points, and
// loading and computing a centerline of 5,000 elements.

#include "roads/design/RoadDesign.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

namespace
{
// A winding 20 km polyline: 1 m chords along a slow sine, 20,000 vertices.
AlignmentPoint* WindingRoad(int count)
{
    AlignmentPoint* head = nullptr;
    AlignmentPoint* tail = nullptr;
    for (int i = 0; i < count; ++i)
    {
        const double x = static_cast<double>(i);
        AppendAlignmentPoint(nullptr, &head, &tail, x, 300.0 * std::sin(x / 1500.0), 0.0, 0.0, 1, 0);
    }
    return head;
}

void BM_StationOffsetOn20kmRoad(benchmark::State& state)
{
    RoadDesign design;
    design.m_centerline_points = WindingRoad(20000);
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> along(0.0, 19999.0);
    std::uniform_real_distribution<double> across(-30.0, 30.0);
    for (auto _ : state)
    {
        const double x = along(rng);
        const double p[2] = {x, 300.0 * std::sin(x / 1500.0) + across(rng)};
        benchmark::DoNotOptimize(design.StationOffsetOfPoint(design.m_centerline_points, p, kRoadUnset));
    }
}
BENCHMARK(BM_StationOffsetOn20kmRoad)->Unit(benchmark::kMicrosecond);

void BM_LoadCenterline5000Elements(benchmark::State& state)
{
    const std::string path = (std::filesystem::temp_directory_path() / "zyvant-bench-road.cl").string();
    {
        std::FILE* f = std::fopen(path.c_str(), "w");
        double e = 0.0, n = 0.0, station = 0.0;
        for (int i = 0; i < 5000; ++i)
        {
            if (i % 2 == 1)
            {
                // A gentle curve start with its centre line.
                std::fprintf(f, "P%d,%.8f,PC,%.10f,%.10f\n", i, station, n, e);
                std::fprintf(f, "C%d,0.3000,R,%.10f,%.10f\n", i, n + 1000.0, e);
            }
            else
            {
                std::fprintf(f, "P%d,%.8f,L,%.10f,%.10f\n", i, station, n, e);
            }
            e += 10.0;
            station += 10.0;
        }
        std::fprintf(f, "0,0,L,0,0\n");
        std::fclose(f);
    }
    String name;
    name.AssignUTF8(path.c_str());
    for (auto _ : state)
    {
        RoadDesign design;
        int status = 0;
        design.m_centerline = design.LoadCenterline(&status, name, 0);
        design.BuildCenterlinePoints(1);
        design.RestationPointLists();
        benchmark::DoNotOptimize(design.m_centerline_points);
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_LoadCenterline5000Elements)->Unit(benchmark::kMillisecond);
} // namespace
