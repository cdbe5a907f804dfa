// Height queries on a grid surface: the transformation engine asks one for
// every converted point, so a query must stay a handful of cell reads with no
// allocation; and the load of a text grid file, which the engine does once
// per geoid.
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <geoshift/lib3d/surface/GrdFile.h>
#include <geoshift/lib3d/surface/GridSurface.h>
#include <string>
#include <unistd.h>

using namespace Korvane::Lib3D;
using namespace Korvane::Lib3D::Surface;

namespace
{
void FillWave(GridSurface& grid, uint16_t size)
{
    grid.SetGrid(Vec3{0.0, 0.0, -100.0}, Vec3{0.25, 0.25, 200.0 / 65533}, size, size);
    for (uint16_t i = 0; i < size; ++i)
        for (uint16_t j = 0; j < size; ++j)
            grid.SetCell(i, j, 50.0 * std::sin(i * 0.01) * std::cos(j * 0.013));
}
} // namespace

static void BM_Lib3DGridHeightAt(benchmark::State& state)
{
    GridSurface grid;
    FillWave(grid, 1000);
    const int mode = static_cast<int>(state.range(0));
    double x = 0.0;
    for (auto _ : state)
    {
        x += 0.37;
        if (x > 240.0)
            x -= 240.0;
        benchmark::DoNotOptimize(grid.HeightAt(x, 249.0 - x, mode));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Lib3DGridHeightAt)->Arg(0)->Arg(1)->Arg(2);

static void BM_Lib3DGrdFileLoad(benchmark::State& state)
{
    const uint16_t size = static_cast<uint16_t>(state.range(0));
    GridSurface source;
    FillWave(source, size);
    const std::string name = "/tmp/lib3d_bench_" + std::to_string(::getpid()) + ".grd";
    Utilities::FilePath path(Utilities::WideText(name.c_str()));
    Utilities::StatusLog log(0);
    WriteGrdFile(path, source, log);
    for (auto _ : state)
    {
        GridSurface grid;
        Utilities::StatusLog loadLog(0);
        ReadGrdFile(path, grid, loadLog);
        benchmark::DoNotOptimize(grid.cells);
    }
    std::remove(name.c_str());
    state.SetItemsProcessed(state.iterations() * size * size);
}
BENCHMARK(BM_Lib3DGrdFileLoad)->Arg(200)->Unit(benchmark::kMillisecond);
