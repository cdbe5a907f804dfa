// The job's raw data file: opening it for the editor and writing it back, reading it for
// processing, and appending one record to a large file.
// Goals: the editor's list of 65,535 rows within 1 s; a 20,000-record file read for processing
// well within the 2 s of a traverse run; one appended record within 1 ms whatever the file's size;
// the repeated-measurement walk over 50,000 measurements within 0.5 s.

#include <array>
#include <benchmark/benchmark.h>
#include <core/job/Job.h>
#include <core/raw/RawDataProcessor.h>
#include <core/raw/RawRecordBuffer.h>
#include <core/raw/RepeatedMeasurements.h>
#include <core/raw/TraverseComputation.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <unordered_map>

namespace
{
std::filesystem::path MakeRawFile(int lines)
{
    char tmpl[] = "/tmp/rawbench-XXXXXX";
    const std::filesystem::path dir = mkdtemp(tmpl);
    const std::filesystem::path path = dir / "job.rw5";
    std::ofstream out(path, std::ios::binary);
    out << "JB,NMjob,DT01-01-2026,TM10:00:00\nMO,AD0,UN1,SF1.00000000,EC0,EO0.0,AU0\n";
    for (int i = 0; i < lines; ++i)
    {
        switch (i % 4)
        {
        case 0:
            out << "LS,HI1.5000,HR2.0000\n";
            break;
        case 1:
            out << "BK,OP1,BP2,BS0.0000,BC0.0000\n";
            break;
        case 2:
            out << "SS,OP1,FP" << i << ",AR" << (i % 360) << ".3015,ZE90.1020,SD" << (10 + i % 90)
                << ".1234,--side " << i << "\n";
            break;
        default:
            out << "SP,PN" << i << ",N 1000.0000,E 2000.0000,EL100.0000,--stored\n";
            break;
        }
    }
    return path;
}

void EditorOpenAndSave(benchmark::State& state)
{
    const std::filesystem::path path = MakeRawFile(65535);
    RawDataProcessor processor;
    processor.SetRawFile(path.string());
    for (auto _ : state)
    {
        processor.BuildDisplayList();
        benchmark::DoNotOptimize(processor.DisplayList());
        processor.SaveRecords(nullptr, false);
        RawRecord::FreeList(processor.TakeDisplayList());
    }
    std::filesystem::remove_all(path.parent_path());
}
BENCHMARK(EditorOpenAndSave)->Unit(benchmark::kMillisecond);

void ProcessingRead(benchmark::State& state)
{
    const std::filesystem::path path = MakeRawFile(20000);
    RawDataProcessor processor;
    processor.SetRawFile(path.string());
    for (auto _ : state)
    {
        int count = 0;
        processor.ProcessRawFile(0, false, false, &count);
        benchmark::DoNotOptimize(count);
    }
    std::filesystem::remove_all(path.parent_path());
}
BENCHMARK(ProcessingRead)->Unit(benchmark::kMillisecond);

void AppendOneRecord(benchmark::State& state)
{
    const std::filesystem::path path = MakeRawFile(static_cast<int>(state.range(0)));
    const std::filesystem::path crd = path.parent_path() / "job.crd";
    Job job;
    job.SetCoordinateFilePath(crd.c_str());
    RawRecordBuffer() = "\n--first";
    job.WriteRawRecord(0); // the once-per-opening notes
    for (auto _ : state)
    {
        RawRecordBuffer() = "\nSP,PN1,N 1.0000,E 2.0000,EL3.0000,--bench";
        job.WriteRawRecord(0);
    }
    std::filesystem::remove_all(path.parent_path());
}
BENCHMARK(AppendOneRecord)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void RepeatedMeasurementWalk(benchmark::State& state)
{
    for (auto _ : state)
    {
        RepeatedMeasurements list;
        list.m_LookUpPoint = [](const std::string&, double& e, double& n, double& z)
        {
            e = n = z = 0.0;
            return true;
        };
        list.m_StorePoint = [](const std::string&, double, double, double) { return true; };
        for (int i = 0; i < 50000; ++i)
        {
            ComputedPosition p;
            p.m_ToId = std::to_string(i % 10000);
            p.m_FromId = "1";
            p.m_East = i * 0.001;
            p.m_RawLine = i;
            list.Push(p);
            double e = p.m_East, n = 0.0, z = 0.0;
            list.ReduceRepeatedMeasurement(e, n, z, MMM_AVERAGE, true);
        }
        std::string report;
        list.WriteMultipleMeasurements(&report, MMM_AVERAGE, true, 0.05, 0.05, true);
        benchmark::DoNotOptimize(report);
    }
}
BENCHMARK(RepeatedMeasurementWalk)->Unit(benchmark::kMillisecond);

// Reading a 20,000-record traverse and computing it forward, with its closure and adjustment.
void TraverseProcessing(benchmark::State& state)
{
    char tmpl[] = "/tmp/travbench-XXXXXX";
    const std::filesystem::path dir = mkdtemp(tmpl);
    const std::filesystem::path path = dir / "trav.rw5";
    {
        std::ofstream out(path, std::ios::binary);
        out << "SP,PN0,N 1000.0000,E 1000.0000,EL100.0000,--\nLS,HI1.5,HR1.5\nBK,OP0,BP,BS0.0000,BC0.0000\n";
        for (int i = 0; i < 20000; ++i)
            out << "TR,OP" << i << ",FP" << i + 1 << ",AR" << (i % 2 ? "181.0000" : "179.0000")
                << ",ZE90.0000,SD50.0000,--\n";
    }
    for (auto _ : state)
    {
        RawDataProcessor processor;
        processor.SetRawFile(path.string());
        processor.ProcessRawFile(0, false, false, nullptr);
        std::unordered_map<std::string, std::array<double, 3>> points;
        TraverseComputation t;
        t.m_LookUpPoint = [&](const std::string& id, double& e, double& n, double& z)
        {
            auto it = points.find(id);
            if (it == points.end())
                return false;
            e = it->second[0];
            n = it->second[1];
            z = it->second[2];
            return true;
        };
        t.m_StorePoint = [&](const std::string& id, double e, double n, double z)
        {
            points[id] = {e, n, z};
            return true;
        };
        t.ComputeForward(processor.ProcessingList());
        TraverseClosure closure;
        t.ComputeClosure("0", "20000", 1000.0, 1001000.0, 100.0, closure);
        std::vector<AdjustedTraversePoint> adjusted;
        t.Adjust(TraverseRule::Compass, closure, true, adjusted);
        benchmark::DoNotOptimize(adjusted);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(TraverseProcessing)->Unit(benchmark::kMillisecond);
} // namespace
