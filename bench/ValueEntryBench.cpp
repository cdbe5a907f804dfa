// Parsing typed values of mixed kinds through the entry operations of the unit-aware fields.
// Goal: at least 2,000,000 mixed values per second on one core, and no allocation for plain numbers.
#include <benchmark/benchmark.h>
#include <core/entry/ValueEntry.h>
#include <vector>

namespace
{
struct Typed
{
    String text;
    int kind; // 0 angle, 1 bearing, 2 distance, 3 station, 4 plain number
};

const std::vector<Typed>& Mix()
{
    static const std::vector<Typed> mix = {
        {String(L"45.3020"), 0},      {String(L"N45.3020E"), 1}, {String(L"123.456"), 2},
        {String(L"5'6 1/2\""), 2},    {String(L"12+34.56"), 3},  {String(L"10.5+3FT-2CH"), 2},
        {String(L"90+12.3015*2"), 0}, {String(L"S12W"), 1},      {String(L"1234.5678"), 4},
        {String(L"2CH50LI"), 2},
    };
    return mix;
}

using AngleEntry = decltype(&ParseAngleEntry);
using DistanceEntry = decltype(&ParseDistanceEntry);

template <AngleEntry ParseAngleEntry, DistanceEntry ParseDistanceEntry> double ParseWith(const Typed& t)
{
    int flag = 0;
    switch (t.kind)
    {
    case 0:
        return ParseAngleEntry(nullptr, nullptr, t.text, &flag, false, nullptr, nullptr, 0, 1, 0, 1, true, 0,
                               nullptr, 0, nullptr, 0, nullptr);
    case 1:
        return ParseAngleEntry(nullptr, nullptr, t.text, &flag, true, nullptr, nullptr, 0, 1, 0, 1, true, 0,
                               nullptr, 0, nullptr, 0, nullptr);
    case 3:
        return ParseDistanceEntry(nullptr, nullptr, t.text, &flag, 30, true, 0, 0, true, nullptr, nullptr, 0,
                                  0, nullptr, 50);
    case 4:
        return ParseDistanceEntry(nullptr, nullptr, t.text, &flag, 61, true, 0, 0, false, nullptr, nullptr, 0,
                                  0, nullptr, -1);
    default:
        return ParseDistanceEntry(nullptr, nullptr, t.text, &flag, 30, true, 0, 0, false, nullptr, nullptr, 0,
                                  0, nullptr, -1);
    }
}

double Parse(const Typed& t)
{
    return ParseWith<&ParseAngleEntry, &ParseDistanceEntry>(t);
}

// The same values read stage by stage, rewriting the whole text at each stage.
double ParseStaged(const Typed& t)
{
    return ParseWith<&ParseAngleEntryStaged, &ParseDistanceEntryStaged>(t);
}
} // namespace

static void BM_ParseMixedTypedValues(benchmark::State& state)
{
    const std::vector<Typed>& mix = Mix();
    std::size_t i = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(Parse(mix[i]));
        i = (i + 1) % mix.size();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_ParseMixedTypedValues)->Iterations(1000000);

static void BM_ParseMixedTypedValuesStaged(benchmark::State& state)
{
    const std::vector<Typed>& mix = Mix();
    std::size_t i = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(ParseStaged(mix[i]));
        i = (i + 1) % mix.size();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_ParseMixedTypedValuesStaged)->Iterations(1000000);

static void BM_ParsePlainNumber(benchmark::State& state)
{
    const Typed plain{String(L"1234.5678"), 4};
    for (auto _ : state)
        benchmark::DoNotOptimize(Parse(plain));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_ParsePlainNumber);

// Each typed value of the mix on its own, to see which kinds cost the most.
static void BM_ParseEachTypedValue(benchmark::State& state)
{
    const Typed& typed = Mix()[static_cast<std::size_t>(state.range(0))];
    for (auto _ : state)
        benchmark::DoNotOptimize(Parse(typed));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_ParseEachTypedValue)->DenseRange(0, 9);
