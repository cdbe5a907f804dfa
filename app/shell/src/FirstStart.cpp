#include <basekit/DebugLog.h>
#include <core/job/Job.h>
#include <core/job/SettingsLineWriter.h>
#include <core/points/CrdFile.h>
#include <filesystem>
#include <platform/Folders.h>
#include <shell/FirstStart.h>

namespace
{
Job* g_openJob = nullptr;

std::string JobSettingsFileOf(const char* crdPath)
{
    std::filesystem::path path(crdPath ? crdPath : "");
    return path.replace_extension(".inf").string();
}
} // namespace

bool IsFirstStart()
{
    std::error_code ec;
    return !std::filesystem::exists(Folders::DataRoot(), ec);
}

ErrorID CreateFactoryDefaults(Job& job)
{
    LogFunctionEntryExit scope(static_cast<DebugFilter>(2), "CreateFactoryDefaults");
    if (!Folders::EnsureFolders())
        return ErrorString(30, L"The program's data folder could not be created");
    job.SetDefaultSettings();
    job.SetDefaultNewJob();
    // Settings are written to working copies first; on a first start they are
    // put in place at once so that a run ended by force still leaves them.
    write_ini(&job, 0, 0);
    RestoreSettingsFromTemp(0);
    if (ErrorID result = job.GetCrdFile().Open(1, 0, 1))
        return result;
    const std::string crd = job.GetCoordinateFilePath() ? job.GetCoordinateFilePath() : "";
    std::error_code ec;
    if (crd.empty() || !std::filesystem::exists(crd, ec) ||
        !std::filesystem::exists(JobSettingsFileOf(crd.c_str()), ec))
        return ErrorString(30, L"The default job could not be written");
    return 0;
}

Job* GetOpenJob()
{
    return g_openJob;
}

void SetOpenJob(Job* job)
{
    g_openJob = job;
}
