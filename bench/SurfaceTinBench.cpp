// Triangulation of a whole surface (points and breaklines as the map's
// surface command builds it), beside Qhull's time for the same points as
// recorded by surface_qhull_times.py in SurfaceQhullTimes.txt.
#include "surface/ScTIN.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace
{

// SplitMix64, so that the Qhull script draws the very same points.
struct SplitMix
{
    uint64_t state;
    double Next()
    {
        uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        z ^= z >> 31;
        return double(z >> 11) * 0x1.0p-53;
    }
};

struct Site
{
    std::vector<zyvant::surface::ScXYZ> points;
    // Polylines of 50 straight pieces each, crossing the site in parallel.
    std::vector<std::vector<zyvant::surface::ScXYZ>> lines;
};

Site MakeSite(int n, int segments)
{
    Site s;
    SplitMix rng{20261218};
    const double side = std::sqrt(double(n)) * 3.0;
    for (int i = 0; i < n; ++i)
    {
        const double x = 500000 + rng.Next() * side;
        const double y = 6800000 + rng.Next() * side;
        s.points.push_back({x, y, 100 + 20 * rng.Next()});
    }
    const int lines = segments / 50;
    for (int l = 0; l < lines; ++l)
    {
        std::vector<zyvant::surface::ScXYZ> line;
        const double y = 6800000 + side * (l + 0.5) / lines;
        for (int k = 0; k <= 50; ++k)
            line.push_back({500000 + side * k / 50.0, y + 0.3 * side / lines * ((k % 2) - 0.5), 110});
        s.lines.push_back(line);
    }
    return s;
}

// Qhull seconds by point count, as recorded beside this file.
double QhullSeconds(size_t points)
{
    static const std::map<size_t, double> times = []
    {
        std::map<size_t, double> t;
        std::ifstream in(std::filesystem::path(__FILE__).parent_path() / "SurfaceQhullTimes.txt");
        std::string line;
        while (std::getline(in, line))
        {
            size_t count = 0;
            double seconds = 0;
            if (!line.empty() && line[0] != '#' &&
                std::sscanf(line.c_str(), "%zu %lf", &count, &seconds) == 2)
                t[count] = seconds;
        }
        return t;
    }();
    const auto it = times.find(points);
    return it == times.end() ? 0.0 : it->second;
}

void TinTriangulate(benchmark::State& state)
{
    const Site site = MakeSite(int(state.range(0)), int(state.range(1)));
    size_t total = site.points.size();
    for (const auto& line : site.lines)
        total += line.size();
    for (auto _ : state)
    {
        state.PauseTiming();
        auto tin = std::make_unique<zyvant::surface::ScTIN>();
        tin->quiet = 1;
        for (const auto& p : site.points)
            tin->AddPoint(p);
        for (const auto& line : site.lines)
        {
            int32_t previous = 0;
            for (const auto& p : line)
            {
                const int32_t id = tin->AddPoint(p);
                if (previous)
                    tin->SetEdgeHard(tin->Edge(tin->AddEdge(previous, id)));
                previous = id;
            }
        }
        state.ResumeTiming();
        benchmark::DoNotOptimize(tin->Triangulate(1, 0, 0, 0, 0));
        state.PauseTiming();
        tin.reset();
        state.ResumeTiming();
    }
    state.counters["qhull_s"] = QhullSeconds(total);
    state.SetItemsProcessed(state.iterations() * int64_t(total));
}

} // namespace

BENCHMARK(TinTriangulate)
    ->Args({100000, 5000})
    ->Args({1000000, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
