// Merging a downloaded source table into a caster's mount points, for tables
// of growing size: the merge looks mount points up by name, so the time grows
// with the number of lines, not with its square or cube.
#include <benchmark/benchmark.h>
#include <devcore/rtk/Caster.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace
{
// A folder with a source table of n mount points, removed afterwards.
class TableFolder
{
public:
    explicit TableFolder(int n)
    {
        m_path = std::filesystem::temp_directory_path() / ("zyvant-table-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_path);
        std::ofstream out(m_path / "tmp_sourcetable.txt", std::ios::binary);
        for (int i = 0; i < n; ++i)
            out << "STR;MP" << i << ";Mount " << i << ";RTCM 3.2;1004(1);2;GPS+GLO;NET;DEU;50.1;8.7;0;0;"
                << "G;none;B;N;2400;\r\n";
        out << "ENDSOURCETABLE\r\n";
    }
    ~TableFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    String Folder() const { return String((m_path.string() + "/").c_str()); }

private:
    std::filesystem::path m_path;
};

void BM_SourceTableMerge(benchmark::State& state)
{
    const TableFolder folder(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        CasterList list;
        Caster* caster = new Caster();
        caster->SetHost(String("caster.example"));
        caster->SetHostPort("2101");
        list.Add(caster);
        list.Select(caster);
        // A first merge adds every mount point, a second meets each again.
        list.Load(folder.Folder(), String(L"tmp_sourcetable"), String(L"txt"), true, caster);
        list.Load(folder.Folder(), String(L"tmp_sourcetable"), String(L"txt"), true, caster);
        benchmark::DoNotOptimize(caster->MountPoints().Count());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
}
BENCHMARK(BM_SourceTableMerge)->Arg(500)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
} // namespace
