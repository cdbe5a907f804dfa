// Listing a folder of 10,000 files in the file selection dialog: reading,
// classifying, dating and sorting every entry.
#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <ui/filedialog/FileSelectListing.h>
#include <unistd.h>

namespace
{
void BM_FileSelectListing10000(benchmark::State& state)
{
    const auto folder =
        std::filesystem::temp_directory_path() / ("zyvant-bench-files-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const char* extensions[] = {"crd", "txt", "dxf", "csv", "xml"};
    for (int i = 0; i < 10000; ++i)
        std::ofstream(folder / ("Job" + std::to_string((i * 7919) % 10000) + "." + extensions[i % 5])) << i;
    const std::string narrow = folder.string();
    const std::wstring path(narrow.begin(), narrow.end());
    FileSelectListing listing;
    for (auto _ : state)
    {
        listing.Refresh(path, L"*.*");
        benchmark::DoNotOptimize(listing.Files().data());
    }
    state.counters["entries"] = static_cast<double>(listing.TotalCount());
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_FileSelectListing10000)->Unit(benchmark::kMillisecond);
} // namespace
