// The costs that String keeps low: appending one character at a time, the
// narrow conversion that reuses its buffer, and formatting.
#include <basekit/String.h>
#include <benchmark/benchmark.h>

static void BM_StringAppendOneCharacterAtATime(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state)
    {
        String s;
        for (int i = 0; i < count; ++i)
            s.Append(L'x');
        benchmark::DoNotOptimize(s.c_str());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_StringAppendOneCharacterAtATime)->Arg(64)->Arg(4096);

static void BM_StringNarrowConversion(benchmark::State& state)
{
    String s(L"Station 12+34.56, elevation 102.345 m, 45\x00BA 12' 30\"");
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(s.c_char_str());
        benchmark::DoNotOptimize(s.c_utf8_str());
    }
}
BENCHMARK(BM_StringNarrowConversion);

static void BM_StringPrintf(benchmark::State& state)
{
    String name(L"Point 1001");
    String s;
    for (auto _ : state)
    {
        s.Printf(L"%s: N %.3f E %.3f Z %.3f (%d)", name.c_str(), 5012345.678, 412345.678, 102.345, 7);
        benchmark::DoNotOptimize(s.c_str());
    }
}
BENCHMARK(BM_StringPrintf);
