// The per-point cost of whole transformations through the geodetic facade -
// geodetic to grid and grid to geodetic for Transverse Mercator (British
// National Grid), UTM (automatic zone selection) and Lambert conformal conic
// (Lambert-93) - next to the same projections through PROJ's C API
// (proj_trans) in the same run, and the heap allocations each point costs.
//
// Goal: the facade's cost per point at or below PROJ's, and no allocation per
// point (the "allocs_per_point" counter; it is only counted in builds without
// AddressSanitizer, which owns malloc there).

#include <atomic>
#include <benchmark/benchmark.h>
#include <cstddef>
#include <cstring>
#include <geoshift/ProjectionParameters.h>
#include <geoshift/engine/KorvaneGeodetic.h>
#include <proj.h>

namespace
{
constexpr double kDeg = 0.017453292519943295;
constexpr unsigned kWholeChain = 0xFFFF;

std::atomic<unsigned long long> s_mallocs{0};
} // namespace

#if !defined(__SANITIZE_ADDRESS__)
// Every allocation of the program - ours through operator new and PROJ's -
// ends in malloc; counting it here counts both.
extern "C" void* __libc_malloc(size_t size);
extern "C" void* malloc(size_t size)
{
    s_mallocs.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
#define ZYVANT_COUNTS_MALLOC 1
#endif

namespace
{
struct Case
{
    const char* name;
    int type;
    double a, inverseFlattening, latOrigin, centralMeridian, scale, parallel1, parallel2, falseEasting,
        falseNorthing;
    const char* crsName;
    const char* proj;
    double latitude, longitude;
};

const Case kCases[] = {
    {"TM", 1, 6377563.396, 299.3249646, 49, -2, 0.9996012717, 0, 0, 400000, -100000, "British National Grid",
     "+proj=tmerc +lat_0=49 +lon_0=-2 +k=0.9996012717 +x_0=400000 +y_0=-100000 +ellps=airy", 52.0, -1.5},
    {"UTM", 1, 6378137, 298.257223563, 0, 15, 0.9996, 0, 0, 500000, 0, "UTM/WGS84/Automatic Zone Selection",
     "+proj=utm +zone=33 +ellps=WGS84", 48.2, 16.37},
    {"LCC", 0, 6378137, 298.257222101, 46.5, 3, 1, 49, 44, 700000, 6600000, "Lambert-93",
     "+proj=lcc +lat_0=46.5 +lon_0=3 +lat_1=49 +lat_2=44 +x_0=700000 +y_0=6600000 +ellps=GRS80", 48.85, 2.35},
};

void SetUp(Geoshift::KorvaneGeodetic& facade, const Case& c)
{
    ProjectionParameters p;
    std::strcpy(p.m_szDatumName, "ETRS89");
    p.m_ProjInt = static_cast<Projections::ProjectionType>(c.type);
    p.m_dA = c.a;
    p.m_dF = 1.0 / c.inverseFlattening;
    p.m_dScaleOrRefLatitude = c.latOrigin;
    p.m_dCentralMeridian = c.centralMeridian;
    p.m_projection_scale = c.scale;
    p.m_dCentralOrNorthLatitude = c.parallel1;
    p.m_dSkewOrSouthLatitude = c.parallel2;
    p.m_dFalseEastings = c.falseEasting;
    p.m_dFalseNorthings = c.falseNorthing;
    facade.InitFromParams(p, c.crsName);
}

void CountAllocations(benchmark::State& state, unsigned long long before)
{
#ifdef ZYVANT_COUNTS_MALLOC
    const double points = static_cast<double>(state.iterations());
    state.counters["allocs_per_point"] =
        points > 0 ? static_cast<double>(s_mallocs.load() - before) / points : 0.0;
#else
    (void)state;
    (void)before;
#endif
}

void BM_FacadeGeodeticToGrid(benchmark::State& state)
{
    const Case& c = kCases[state.range(0)];
    state.SetLabel(c.name);
    Geoshift::KorvaneGeodetic facade;
    SetUp(facade, c);
    Geoshift::LocalOutput out;
    double lat = c.latitude * kDeg;
    facade.TransformGeodeticToLocal(lat, c.longitude * kDeg, 100.0, out, kWholeChain);
    const unsigned long long before = s_mallocs.load();
    for (auto _ : state)
    {
        facade.TransformGeodeticToLocal(lat, c.longitude * kDeg, 100.0, out, kWholeChain);
        benchmark::DoNotOptimize(out.x);
        benchmark::DoNotOptimize(out.y);
        lat += 1e-10;
    }
    CountAllocations(state, before);
}
BENCHMARK(BM_FacadeGeodeticToGrid)->DenseRange(0, 2);

void BM_FacadeGridToGeodetic(benchmark::State& state)
{
    const Case& c = kCases[state.range(0)];
    state.SetLabel(c.name);
    Geoshift::KorvaneGeodetic facade;
    SetUp(facade, c);
    Geoshift::LocalOutput grid;
    facade.TransformGeodeticToLocal(c.latitude * kDeg, c.longitude * kDeg, 100.0, grid, kWholeChain);
    Geoshift::GeodeticOutput out;
    double north = grid.y;
    facade.TransformLocalToGeodetic(grid.x, north, 100.0, false, out, kWholeChain);
    const unsigned long long before = s_mallocs.load();
    for (auto _ : state)
    {
        facade.TransformLocalToGeodetic(grid.x, north, 100.0, false, out, kWholeChain);
        benchmark::DoNotOptimize(out.latitude);
        benchmark::DoNotOptimize(out.longitude);
        north += 1e-3;
    }
    CountAllocations(state, before);
}
BENCHMARK(BM_FacadeGridToGeodetic)->DenseRange(0, 2);

void BM_PROJGeodeticToGrid(benchmark::State& state)
{
    const Case& c = kCases[state.range(0)];
    state.SetLabel(c.name);
    PJ_CONTEXT* context = proj_context_create();
    PJ* projection = proj_create(context, c.proj);
    if (!projection)
    {
        state.SkipWithError("PROJ could not create the projection");
        proj_context_destroy(context);
        return;
    }
    double lat = c.latitude * kDeg;
    PJ_COORD in = proj_coord(c.longitude * kDeg, lat, 100.0, 0.0);
    const unsigned long long before = s_mallocs.load();
    for (auto _ : state)
    {
        in.lpzt.phi = lat;
        PJ_COORD out = proj_trans(projection, PJ_FWD, in);
        benchmark::DoNotOptimize(out.xy.x);
        benchmark::DoNotOptimize(out.xy.y);
        lat += 1e-10;
    }
    CountAllocations(state, before);
    proj_destroy(projection);
    proj_context_destroy(context);
}
BENCHMARK(BM_PROJGeodeticToGrid)->DenseRange(0, 2);

void BM_PROJGridToGeodetic(benchmark::State& state)
{
    const Case& c = kCases[state.range(0)];
    state.SetLabel(c.name);
    PJ_CONTEXT* context = proj_context_create();
    PJ* projection = proj_create(context, c.proj);
    if (!projection)
    {
        state.SkipWithError("PROJ could not create the projection");
        proj_context_destroy(context);
        return;
    }
    PJ_COORD grid =
        proj_trans(projection, PJ_FWD, proj_coord(c.longitude * kDeg, c.latitude * kDeg, 100.0, 0.0));
    double north = grid.xy.y;
    const unsigned long long before = s_mallocs.load();
    for (auto _ : state)
    {
        grid.xy.y = north;
        PJ_COORD out = proj_trans(projection, PJ_INV, grid);
        benchmark::DoNotOptimize(out.lp.phi);
        benchmark::DoNotOptimize(out.lp.lam);
        north += 1e-3;
    }
    CountAllocations(state, before);
    proj_destroy(projection);
    proj_context_destroy(context);
}
BENCHMARK(BM_PROJGridToGeodetic)->DenseRange(0, 2);
} // namespace
