// Station set-up adjustment: 20 targets, 4 sets, both faces, through the
// loaded entry points (goal: well under 10 ms for relative plus absolute).

#include "platform/DynamicLoader.h"
#include "stationfit/Stationfit.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <string>

namespace
{
template <class F> F bind(void* library, const char* name)
{
    return reinterpret_cast<F>(FindSharedLibrarySymbol(library, name));
}

void BM_StationfitTwentyTargetsFourSets(benchmark::State& state)
{
    void* library = LoadSharedLibrary("Stationfit.dll");
    if (!library)
    {
        state.SkipWithError("Stationfit not found");
        return;
    }
    auto init = bind<decltype(&SFIT_Init)>(library, "SFIT_Init");
    auto destroy = bind<decltype(&SFIT_Destroy)>(library, "SFIT_Destroy");
    auto occupy = bind<decltype(&SFIT_SetOccupyData)>(library, "SFIT_SetOccupyData");
    auto addTarget = bind<decltype(&SFIT_addTarget)>(library, "SFIT_addTarget");
    auto addObservation = bind<decltype(&SFIT_addObservation)>(library, "SFIT_addObservation");
    auto relative =
        bind<decltype(&SFIT_adjustRelativeNoException)>(library, "SFIT_adjustRelativeNoException");
    auto absolute =
        bind<decltype(&SFIT_adjustAbsoluteNoException)>(library, "SFIT_adjustAbsoluteNoException");
    const double pi = 3.14159265358979323846;
    const double vd = 1e-10, vz = 1e-10, vs = 4e-6;
    for (auto _ : state)
    {
        init(1, &vd, &vz, &vs);
        const double z0 = 100.0;
        occupy(L"S", nullptr, nullptr, &z0, 1.5);
        for (int t = 0; t < 20; ++t)
        {
            const std::wstring name = L"T" + std::to_wstring(t);
            const double az = 0.3 + t * 0.29, d = 50.0 + 7.0 * t, dz = 0.1 * t - 1.0;
            const double e = 1000.0 + d * std::sin(az), n = 2000.0 + d * std::cos(az), z = 101.5 + dz - 1.8;
            addTarget(name.c_str(), 1.8, &e, &n, &z);
            const double zen = std::atan2(d, dz), s = std::hypot(d, dz);
            for (unsigned set = 0; set < 4; ++set)
            {
                const double r1 = std::fmod(az - 0.2 + set * 0.01, 2 * pi), r2 = std::fmod(r1 + pi, 2 * pi);
                const double z2 = 2 * pi - zen;
                addObservation(name.c_str(), set, 1.8, &r1, &zen, &s, 1);
                addObservation(name.c_str(), set, 1.8, &r2, &z2, &s, 0);
            }
        }
        benchmark::DoNotOptimize(relative(1, 1));
        benchmark::DoNotOptimize(absolute(1, 1, 1, 1));
        destroy();
    }
    state.SetLabel("goal <= 10 ms");
}
BENCHMARK(BM_StationfitTwentyTargetsFourSets)->Unit(benchmark::kMillisecond);
} // namespace
