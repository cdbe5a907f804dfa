// The costs the Lib3D support keeps low: blocks of the page allocator taken
// and returned in large numbers (constant time each, pages found from the
// block address), and one-at-a-time growth of texts and arrays.
#include <benchmark/benchmark.h>
#include <geoshift/lib3d/utilities/GrowArray.h>
#include <geoshift/lib3d/utilities/VirtualBlockAllocator.h>
#include <geoshift/lib3d/utilities/WideText.h>
#include <vector>

using namespace Korvane::Lib3D;

static void BM_Lib3DBlockAllocatorRows(benchmark::State& state)
{
    VirtualBlockAllocator allocator;
    const int count = static_cast<int>(state.range(0));
    const uint32_t size = static_cast<uint32_t>(state.range(1));
    std::vector<void*> blocks(static_cast<size_t>(count));
    for (auto _ : state)
    {
        for (int i = 0; i < count; ++i)
            blocks[size_t(i)] = allocator.Allocate(size);
        for (int i = 0; i < count; ++i)
            allocator.Free(blocks[size_t(i)]);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_Lib3DBlockAllocatorRows)->Args({10000, 16})->Args({10000, 1008})->Args({500, 8160});

static void BM_Lib3DGrowArrayPushBack(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state)
    {
        GrowArray<uint16_t> cells;
        for (int i = 0; i < count; ++i)
            cells.PushBack(uint16_t(i));
        benchmark::DoNotOptimize(cells.Data());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_Lib3DGrowArrayPushBack)->Arg(4096);

static void BM_Lib3DTextAppendOneCharacterAtATime(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const wchar_t c = L'x';
    for (auto _ : state)
    {
        Utilities::WideText text;
        for (int i = 0; i < count; ++i)
            text.WriteAt(&c, text.Length(), 1);
        benchmark::DoNotOptimize(text.Data());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_Lib3DTextAppendOneCharacterAtATime)->Arg(4096);
