// The per-point cost of the Transverse Mercator and UTM projection steps in
// both directions, and of a UTM step that picks the zone of every point.
#include <benchmark/benchmark.h>
#include <geoshift/ProjectionParameters.h>
#include <geoshift/projections/TransverseMercatorProjectionTransformer.h>
#include <geoshift/projections/UTMProjectionTransformer.h>

namespace
{
constexpr double kDeg = 0.017453292519943295;

Geoshift::TransverseMercatorProjectionTransformer BritishGrid()
{
    ProjectionParameters p;
    p.m_dA = 6377563.396;
    p.m_dF = 1.0 / 299.3249646;
    p.SetProjection_TransverseMercator(49.0, -2.0, 0.9996012717, 6.0, -100000.0, 400000.0);
    Geoshift::TransverseMercatorProjectionTransformer tm(p);
    tm.Init();
    return tm;
}
} // namespace

static void BM_TransverseMercatorGeodeticToGrid(benchmark::State& state)
{
    auto tm = BritishGrid();
    double lat = 52.0 * kDeg, x = 0, y = 0, z = 0, scale = 0;
    for (auto _ : state)
    {
        tm.TransformGeodeticToGrid(lat, -1.5 * kDeg, 100.0, false, x, y, z, &scale);
        benchmark::DoNotOptimize(x);
        benchmark::DoNotOptimize(y);
        lat += 1e-9;
    }
}
BENCHMARK(BM_TransverseMercatorGeodeticToGrid);

static void BM_TransverseMercatorGridToGeodetic(benchmark::State& state)
{
    auto tm = BritishGrid();
    double north = 233671.743, lat = 0, lon = 0, h = 0;
    for (auto _ : state)
    {
        tm.TransformGridToGeodetic(434321.869, north, 100.0, false, lat, lon, h);
        benchmark::DoNotOptimize(lat);
        benchmark::DoNotOptimize(lon);
        north += 1e-3;
    }
}
BENCHMARK(BM_TransverseMercatorGridToGeodetic);

static void BM_UTMFixedZoneGeodeticToGrid(benchmark::State& state)
{
    Geoshift::UTMProjectionTransformer utm(33, true);
    utm.Init();
    double lat = 48.2 * kDeg, x = 0, y = 0, z = 0;
    for (auto _ : state)
    {
        utm.TransformGeodeticToGrid(lat, 16.37 * kDeg, 0.0, false, x, y, z, nullptr);
        benchmark::DoNotOptimize(x);
        lat += 1e-9;
    }
}
BENCHMARK(BM_UTMFixedZoneGeodeticToGrid);

static void BM_UTMAutomaticZoneGeodeticToGrid(benchmark::State& state)
{
    Geoshift::UTMProjectionTransformer utm;
    double lat = 48.2 * kDeg, x = 0, y = 0, z = 0;
    for (auto _ : state)
    {
        utm.TransformGeodeticToGrid(lat, 16.37 * kDeg, 0.0, false, x, y, z, nullptr);
        benchmark::DoNotOptimize(x);
        lat += 1e-9;
    }
}
BENCHMARK(BM_UTMAutomaticZoneGeodeticToGrid);
