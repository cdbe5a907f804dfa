// One GNSS store through the main view's store command (checks, coordinate
// file, raw records, next point id) in a job of 50,000 points, with a reading
// of the simulated receiver already taken.
#include <benchmark/benchmark.h>
#include <core/data/Data.h>
#include <core/job/Job.h>
#include <core/points/CrdFile.h>
#include <cstdlib>
#include <filesystem>
#include <platform/MessageBox.h>
#include <platform/Sync.h>
#include <platform/Window.h>
#include <shell/MainFrame.h>
#include <shell/ZyvantApp.h>
#include <string>
#include <view/ZyvantView.h>

namespace
{
struct StoreBenchHome
{
    StoreBenchHome()
    {
        char pattern[] = "/tmp/zyvant-store-bench-XXXXXX";
        folder = mkdtemp(pattern);
        setenv("ZYVANT_HOME", folder.c_str(), 1);
        std::filesystem::create_directory(folder + "/runtime");
        std::filesystem::permissions(folder + "/runtime", std::filesystem::perms::owner_all);
        setenv("XDG_RUNTIME_DIR", (folder + "/runtime").c_str(), 1);
    }
    ~StoreBenchHome()
    {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    std::string folder;
};
} // namespace

static void BM_ViewGNSSStoreIn50000PointJob(benchmark::State& state)
{
    StoreBenchHome home;
    SetUserInterfaceThread(CurrentThreadId());
    CZyvantApp app;
    if (!app.InitInstance())
    {
        state.SkipWithError("start-up failed");
        return;
    }
    auto* frame = dynamic_cast<CMainFrame*>(app.m_pMainWnd);
    auto* view = frame != nullptr ? dynamic_cast<CZyvantView*>(frame->GetActiveView()) : nullptr;
    if (view == nullptr || view->m_job == nullptr)
    {
        state.SkipWithError("no main view");
        return;
    }
    Job* job = view->m_job;
    CrdFile& crd = job->GetCrdFile();
    crd.BeginBatch();
    for (int i = 1; i <= 50000; ++i)
    {
        crd.SetNextName(std::to_string(i).c_str());
        crd.WritePoint(1000.0 + i, 2000.0 + i, 100.0, "existing", CRD_STORE_OVERWRITE, 0);
    }
    crd.EndBatch();
    job->SetNextPointId("50001");
    if (view->m_data->TakeGPSReading(1, 2) != 1)
    {
        state.SkipWithError("no reading from the simulated receiver");
        return;
    }
    view->SetRoutine(1);
    for (auto _ : state)
    {
        // The reading stays ready, so the store takes no new one.
        view->m_data->MarkGPSPointSet();
        if (view->OnStoreStore(true) != 1)
        {
            state.SkipWithError("store failed");
            break;
        }
    }
    view->SetRoutine(0);
    PostMessageW(frame->m_hWnd, WM_COMMAND, ID_APP_EXIT, 0);
    app.Run();
}
BENCHMARK(BM_ViewGNSSStoreIn50000PointJob)->Unit(benchmark::kMillisecond)->Iterations(200);
