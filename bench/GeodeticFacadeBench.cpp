// The per-point cost of whole transformations through the geodetic facade -
// geodetic to grid and grid to geodetic for Transverse Mercator (British
// National Grid, and SWEREF 99 TM nine degrees from its central meridian),
// UTM (automatic zone selection), Lambert conformal conic (Lambert-93), the
// oblique stereographic (RD New), Krovak (S-JTSK East North) and the Swiss
// oblique Mercator (LV95) - next to the same projections through PROJ's C
// API (proj_trans) in the same run, and the heap allocations each point
// costs.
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
    // When set, the system is set up from this WKT instead of the values above.
    const char* wkt = nullptr;
};

const char kRD[] =
    R"(PROJCS["Amersfoort / RD New",GEOGCS["Amersfoort",DATUM["Amersfoort",SPHEROID["Bessel 1841",6377397.155,299.1528128]],)"
    R"(PRIMEM["Greenwich",0],UNIT["degree",0.0174532925199433]],PROJECTION["Oblique_Stereographic"],)"
    R"(PARAMETER["latitude_of_origin",52.1561605555556],PARAMETER["central_meridian",5.38763888888889],)"
    R"(PARAMETER["scale_factor",0.9999079],PARAMETER["false_easting",155000],PARAMETER["false_northing",463000],)"
    R"(UNIT["metre",1]])";
const char kKrovak[] =
    R"(PROJCS["S-JTSK / Krovak East North",GEOGCS["S-JTSK",DATUM["S_JTSK",SPHEROID["Bessel 1841",6377397.155,299.1528128]],)"
    R"(PRIMEM["Greenwich",0],UNIT["degree",0.0174532925199433]],PROJECTION["Krovak"],)"
    R"(PARAMETER["latitude_of_center",49.5],PARAMETER["longitude_of_center",24.8333333333333],)"
    R"(PARAMETER["azimuth",30.2881397527778],PARAMETER["pseudo_standard_parallel_1",78.5],)"
    R"(PARAMETER["scale_factor",0.9999],PARAMETER["false_easting",0],PARAMETER["false_northing",0],UNIT["metre",1]])";
const char kSwiss[] =
    R"(PROJCS["CH1903+ / LV95",GEOGCS["CH1903+",DATUM["CH1903+",SPHEROID["Bessel 1841",6377397.155,299.1528128]],)"
    R"(PRIMEM["Greenwich",0],UNIT["degree",0.0174532925199433]],PROJECTION["Hotine_Oblique_Mercator_Azimuth_Center"],)"
    R"(PARAMETER["latitude_of_center",46.9524055555556],PARAMETER["longitude_of_center",7.43958333333333],)"
    R"(PARAMETER["azimuth",90],PARAMETER["rectified_grid_angle",90],PARAMETER["scale_factor",1],)"
    R"(PARAMETER["false_easting",2600000],PARAMETER["false_northing",1200000],UNIT["metre",1]])";

const Case kCases[] = {
    {"TM", 1, 6377563.396, 299.3249646, 49, -2, 0.9996012717, 0, 0, 400000, -100000, "British National Grid",
     "+proj=tmerc +lat_0=49 +lon_0=-2 +k=0.9996012717 +x_0=400000 +y_0=-100000 +ellps=airy", 52.0, -1.5},
    {"UTM", 1, 6378137, 298.257223563, 0, 15, 0.9996, 0, 0, 500000, 0, "UTM/WGS84/Automatic Zone Selection",
     "+proj=utm +zone=33 +ellps=WGS84", 48.2, 16.37},
    {"LCC", 0, 6378137, 298.257222101, 46.5, 3, 1, 49, 44, 700000, 6600000, "Lambert-93",
     "+proj=lcc +lat_0=46.5 +lon_0=3 +lat_1=49 +lat_2=44 +x_0=700000 +y_0=6600000 +ellps=GRS80", 48.85, 2.35},
    {"TM far", 1, 6378137, 298.257222101, 0, 15, 0.9996, 0, 0, 500000, 0, "SWEREF 99 TM",
     "+proj=tmerc +lat_0=0 +lon_0=15 +k=0.9996 +x_0=500000 +y_0=0 +ellps=GRS80", 65.8256, 24.1440},
    {"Stereographic", 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, "",
     "+proj=sterea +lat_0=52.1561605555556 +lon_0=5.38763888888889 +k=0.9999079 +x_0=155000 +y_0=463000 "
     "+ellps=bessel",
     52.37, 4.89, kRD},
    {"Krovak", 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, "",
     "+proj=krovak +lat_0=49.5 +lon_0=24.8333333333333 +alpha=30.2881397527778 +k=0.9999 +x_0=0 +y_0=0 "
     "+ellps=bessel",
     50.08, 14.42, kKrovak},
    {"Swiss", 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, "",
     "+proj=somerc +lat_0=46.9524055555556 +lon_0=7.43958333333333 +k_0=1 +x_0=2600000 +y_0=1200000 "
     "+ellps=bessel",
     46.95, 7.44, kSwiss},
};
constexpr int kLastCase = static_cast<int>(sizeof(kCases) / sizeof(kCases[0])) - 1;

void SetUp(Geoshift::KorvaneGeodetic& facade, const Case& c)
{
    if (c.wkt != nullptr)
    {
        facade.InitFromWKT(c.wkt);
        return;
    }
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
BENCHMARK(BM_FacadeGeodeticToGrid)->DenseRange(0, kLastCase);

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
BENCHMARK(BM_FacadeGridToGeodetic)->DenseRange(0, kLastCase);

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
BENCHMARK(BM_PROJGeodeticToGrid)->DenseRange(0, kLastCase);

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
BENCHMARK(BM_PROJGridToGeodetic)->DenseRange(0, kLastCase);
} // namespace
