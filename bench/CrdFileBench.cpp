// Importing points into each form of the coordinate file, and building a sorted point list.
// Goals: 10,000 points in random name order into any form within 2 s; 100,000 random inserts
// into the sorted point list within 200 ms.

#include <algorithm>
#include <benchmark/benchmark.h>
#include <core/points/CrdFile.h>
#include <core/points/SortedPointList.h>
#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
std::vector<std::string> ShuffledNames(int count, bool numeric)
{
    std::vector<std::string> names;
    names.reserve(count);
    for (int i = 1; i <= count; ++i)
        names.push_back(numeric ? std::to_string(i) : "P" + std::to_string(i));
    std::shuffle(names.begin(), names.end(), std::mt19937(42));
    return names;
}

void ImportInto(benchmark::State& state, const char* extension, int32_t newKind)
{
    const auto names = ShuffledNames(10000, newKind == 0);
    char tmpl[] = "/tmp/crdbench-XXXXXX";
    const std::filesystem::path dir = mkdtemp(tmpl);
    int round = 0;
    for (auto _ : state)
    {
        const std::filesystem::path path = dir / ("job" + std::to_string(round++) + extension);
        CrdFile file;
        file.SetNewFileKind(newKind);
        file.SetPath(String(path.c_str()));
        file.Open(0, 1, 0);
        file.BeginBatch();
        for (const std::string& name : names)
        {
            file.SetNextName(name.c_str());
            file.WritePoint(1000.0, 2000.0, 100.0, "imported", CRD_STORE_OVERWRITE, 0);
        }
        file.EndBatch();
        file.Close();
        // An import ends by loading the new points into the job's point list.
        file.LoadPointList();
        benchmark::DoNotOptimize(file.CountListedPoints());
    }
    std::filesystem::remove_all(dir);
}
} // namespace

static void BM_CrdImportNumeric(benchmark::State& state)
{
    ImportInto(state, ".crd", 0);
}
BENCHMARK(BM_CrdImportNumeric)->Unit(benchmark::kMillisecond);

static void BM_CrdImportAlphanumeric(benchmark::State& state)
{
    ImportInto(state, ".crd", 1);
}
BENCHMARK(BM_CrdImportAlphanumeric)->Unit(benchmark::kMillisecond);

static void BM_CrdImportSqlite(benchmark::State& state)
{
    ImportInto(state, ".crdb", 2);
}
BENCHMARK(BM_CrdImportSqlite)->Unit(benchmark::kMillisecond);

static void BM_SortedPointListRandomInserts(benchmark::State& state)
{
    const auto names = ShuffledNames(100000, false);
    std::vector<CrdPoint> points(names.size());
    for (size_t i = 0; i < names.size(); ++i)
    {
        points[i].SetNameChars(names[i].c_str());
        points[i].SetCoordinates(1, 2, 3);
    }
    const double values[9] = {};
    for (auto _ : state)
    {
        SortedPointList list;
        for (const CrdPoint& p : points)
            list.Insert(1, &p, values);
        benchmark::DoNotOptimize(list.length());
    }
}
BENCHMARK(BM_SortedPointListRandomInserts)->Unit(benchmark::kMillisecond);

// One interactive store into a job of 50,000 points (goal: 50 ms), for each form; alphanumeric
// names land in the middle of the file, which is the costly case.
static void BM_CrdInteractiveStore(benchmark::State& state)
{
    const int32_t kind = static_cast<int32_t>(state.range(0));
    char tmpl[] = "/tmp/crdbench-XXXXXX";
    const std::filesystem::path dir = mkdtemp(tmpl);
    const std::filesystem::path path = dir / (kind == 2 ? "job.crdb" : "job.crd");
    CrdFile file;
    file.SetNewFileKind(kind);
    file.SetPath(String(path.c_str()));
    file.Open(0, 1, 0);
    file.BeginBatch();
    for (int i = 1; i <= 50000; ++i)
    {
        const std::string name = kind == 0 ? std::to_string(i) : "P" + std::to_string(i * 2);
        file.SetNextName(name.c_str());
        file.WritePoint(1000.0, 2000.0, 100.0, "existing", CRD_STORE_OVERWRITE, 0);
    }
    file.EndBatch();
    file.Close();
    file.LoadPointList();
    int next = 1;
    for (auto _ : state)
    {
        const std::string name =
            kind == 0 ? std::to_string(next) : "P" + std::to_string(50000 + 2 * next + 1);
        ++next;
        file.SetNextName(name.c_str());
        benchmark::DoNotOptimize(file.WritePoint(1.0, 2.0, 3.0, "stored", CRD_STORE_OVERWRITE, 0));
        if (kind == 2)
            file.InsertListedPoint(file.GetLastStored().GetNameChars(), 1.0, 2.0, 3.0, "stored");
    }
    file.Close();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_CrdInteractiveStore)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(20);
