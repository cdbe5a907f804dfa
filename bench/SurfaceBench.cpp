// Triangulation of the surface library on point clouds of survey size.
#include "surface/Triangulator.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <random>
#include <vector>

using zyvant::surface::Triangulator;
using zyvant::surface::TriangulatorPoint;

namespace
{

struct Cloud
{
    std::vector<double> x, y, z;
};

Cloud RandomCloud(int n)
{
    std::mt19937_64 rng(42);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    Cloud c;
    const double side = std::sqrt(double(n)) * 3.0;
    for (int i = 0; i < n; ++i)
    {
        c.x.push_back(500000 + u(rng) * side);
        c.y.push_back(6800000 + u(rng) * side);
        c.z.push_back(100 + 20 * u(rng));
    }
    return c;
}

// n random points and `breaklines` segments: polylines of 50 straight pieces
// crossing the area in parallel, so that no two breaklines cross.
void TriangulateCloud(benchmark::State& state)
{
    const int n = int(state.range(0));
    const int segments = int(state.range(1));
    const Cloud cloud = RandomCloud(n);
    const double side = std::sqrt(double(n)) * 3.0;
    const int lines = segments / 50;
    for (auto _ : state)
    {
        Triangulator tr;
        for (int i = 0; i < n; ++i)
            tr.LoadPoint(cloud.x[i], cloud.y[i], cloud.z[i]);
        for (int l = 0; l < lines; ++l)
        {
            const double y = 6800000 + side * (l + 0.5) / lines;
            TriangulatorPoint* prev = nullptr;
            for (int k = 0; k <= 50; ++k)
            {
                const double x = 500000 + side * k / 50.0;
                TriangulatorPoint* p = tr.LoadPoint(x, y + 0.3 * side / lines * ((k % 2) - 0.5), 110);
                if (prev)
                    tr.AddBreakline(prev, p);
                prev = p;
            }
        }
        tr.Triangulate();
        benchmark::DoNotOptimize(tr.Triangles());
    }
    state.SetItemsProcessed(state.iterations() * n);
}

} // namespace

BENCHMARK(TriangulateCloud)
    ->Args({100000, 0})
    ->Args({100000, 5000})
    ->Args({1000000, 0})
    ->Unit(benchmark::kMillisecond);

// --- Surfaces -----------------------------------------------------------------

#include "surface/ContourJoiner.h"
#include "surface/ScTIN.h"
#include "surface/TinUtilities.h"
#include "surface/TriangleView.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>

namespace
{

// A surface of about 2n triangles from n random points.
std::unique_ptr<zyvant::surface::ScTIN> RandomSurface(int n)
{
    const Cloud c = RandomCloud(n);
    auto tin = std::make_unique<zyvant::surface::ScTIN>();
    tin->quiet = 1;
    for (int i = 0; i < n; ++i)
        tin->AddPoint({c.x[size_t(i)], c.y[size_t(i)], c.z[size_t(i)]});
    tin->Triangulate(1, 0, 0, 0, 0);
    return tin;
}

// Elevations at random positions, each near the last, as a stakeout or a
// profile asks for them.
void ElevationAtPoint(benchmark::State& state)
{
    const int n = int(state.range(0));
    auto tin = RandomSurface(n);
    const double side = std::sqrt(double(n)) * 3.0;
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> step(-1.0, 1.0);
    const double lo = 0.25 * side, hi = 0.75 * side;
    double x = side / 2, y = side / 2;
    // Warm: the first look-up of a surface has no recent triangle to start from.
    benchmark::DoNotOptimize(tin->ElevationAtPoint({500000 + x, 6800000 + y, 0}));
    for (auto _ : state)
    {
        // Wander within the middle of the surface.
        x = std::clamp(x + step(rng), lo, hi);
        y = std::clamp(y + step(rng), lo, hi);
        benchmark::DoNotOptimize(tin->ElevationAtPoint({500000 + x, 6800000 + y, 0}));
    }
    state.counters["full scans"] = tin->locateCalls;
}
BENCHMARK(ElevationAtPoint)->Arg(100000)->Unit(benchmark::kMicrosecond);

// 0.5 m contours over a surface of about 2n triangles: rolling ground with
// about 20 m of relief, as a site survey gives.
void ContourHalfMetre(benchmark::State& state)
{
    const int n = int(state.range(0));
    Cloud c = RandomCloud(n);
    auto tin = std::make_unique<zyvant::surface::ScTIN>();
    tin->quiet = 1;
    for (int i = 0; i < n; ++i)
    {
        const double x = c.x[size_t(i)] - 500000, y = c.y[size_t(i)] - 6800000;
        tin->AddPoint({c.x[size_t(i)], c.y[size_t(i)], 110 + 6 * std::sin(x / 90) + 4 * std::cos(y / 60)});
    }
    tin->Triangulate(1, 0, 0, 0, 0);
    std::vector<int32_t> all;
    for (int32_t id = 1; id <= tin->faces.count; ++id)
        if (tin->Triangle(id))
            all.push_back(id);
    for (auto _ : state)
        benchmark::DoNotOptimize(zyvant::surface::TinUtilities::SimpleContour(*tin, all, 0.5, 98765432.1, 1));
    state.counters["triangles"] = double(all.size());
}
BENCHMARK(ContourHalfMetre)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same contours joined into polylines and thinned to 0.1 m, as the map
// draws them.
void ContourPolylinesHalfMetre(benchmark::State& state)
{
    const int n = int(state.range(0));
    Cloud c = RandomCloud(n);
    auto tin = std::make_unique<zyvant::surface::ScTIN>();
    tin->quiet = 1;
    for (int i = 0; i < n; ++i)
    {
        const double x = c.x[size_t(i)] - 500000, y = c.y[size_t(i)] - 6800000;
        tin->AddPoint({c.x[size_t(i)], c.y[size_t(i)], 110 + 6 * std::sin(x / 90) + 4 * std::cos(y / 60)});
    }
    tin->Triangulate(1, 0, 0, 0, 0);
    zyvant::surface::TriangleView view(*tin);
    view.SelectFlagged();
    for (auto _ : state)
    {
        zyvant::surface::PolylineRecord* lines =
            zyvant::surface::ContourPolylines(view, 0.5, 98765432.1, 1, 0.1);
        state.counters["polylines"] = double(zyvant::surface::CountPolylineRecords(lines));
        zyvant::surface::FreePolylineRecordList(lines);
    }
    state.counters["triangles"] = double(view.Count());
}
BENCHMARK(ContourPolylinesHalfMetre)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(1);

// Binary save and load of a surface of about 2n triangles.
void SaveBinaryTin(benchmark::State& state)
{
    auto tin = RandomSurface(int(state.range(0)));
    const std::string path = "/tmp/zyvant_bench_" + std::to_string(::getpid()) + ".tin";
    for (auto _ : state)
        benchmark::DoNotOptimize(tin->SaveFiltered(path, 1, 0, 0, 0, 3));
    state.counters["triangles"] = tin->TriangleCount();
    std::remove(path.c_str());
}
BENCHMARK(SaveBinaryTin)->Arg(500000)->Unit(benchmark::kMillisecond)->Iterations(1);

void LoadBinaryTin(benchmark::State& state)
{
    auto tin = RandomSurface(int(state.range(0)));
    const std::string path = "/tmp/zyvant_bench_" + std::to_string(::getpid()) + ".tin";
    tin->SaveFiltered(path, 1, 0, 0, 0, 3);
    for (auto _ : state)
    {
        zyvant::surface::ScTIN back;
        back.quiet = 1;
        benchmark::DoNotOptimize(back.Load(path, 0));
    }
    state.counters["triangles"] = tin->TriangleCount();
    std::remove(path.c_str());
}
BENCHMARK(LoadBinaryTin)->Arg(500000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

// --- Volumes ------------------------------------------------------------------

#include "surface/SurfaceComparison.h"

namespace
{

// Volume between two surfaces of about 2n triangles each over the same
// ground, triangulated from different point sets.
void VolumeBetweenSurfaces(benchmark::State& state)
{
    const int n = int(state.range(0));
    auto reference = RandomSurface(n);
    Cloud c = RandomCloud(n);
    auto compared = std::make_unique<zyvant::surface::ScTIN>();
    compared->quiet = 1;
    std::mt19937_64 rng(99);
    std::uniform_real_distribution<double> jitter(-1.0, 1.0);
    for (int i = 0; i < n; ++i)
        compared->AddPoint(
            {c.x[size_t(i)] + jitter(rng), c.y[size_t(i)] + jitter(rng), c.z[size_t(i)] + 1.0});
    compared->Triangulate(1, 0, 0, 0, 0);
    for (auto _ : state)
    {
        double below = 0, above = 0;
        zyvant::surface::SurfaceComparison::Compare(*reference, *compared, &below, &above);
        benchmark::DoNotOptimize(below + above);
    }
    state.counters["triangles"] = reference->TriangleCount();
}
BENCHMARK(VolumeBetweenSurfaces)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
