#include <basekit/DebugLog.h>
#include <core/instruments/InstrumentSelection.h>
#include <core/instruments/InstrumentSettingsStore.h>
#include <core/instruments/SettingsWorkingCopies.h>
#include <cstdio>
#include <mutex>
#include <platform/Files.h>
#include <platform/Folders.h>
#include <vector>

namespace
{
std::mutex g_job_path_lock;
std::string g_job_settings_path;

const char* const kGroups[8] = {"dizova", "gisid", "jobattr", "cogo", "rawedit", nullptr, "lsq", "imgid"};

std::string Narrow(const String& s)
{
    return s.c_char_str();
}

std::string DevicePath(std::string s)
{
    for (char& c : s)
        if (c == '\\')
            c = '/';
    return s;
}

// Replaces the file of record by the working copy and removes the working
// copy; a working copy that cannot be read or written back stays in place.
void CopyBack(const std::string& workingCopy, const std::string& record)
{
    FILE* in = std::fopen(workingCopy.c_str(), "rb");
    if (!in)
        return;
    bool readOk = true;
    bool written = Files::ReplaceFile(record,
                                      [&](FILE* out)
                                      {
                                          std::vector<char> buffer(16384);
                                          for (;;)
                                          {
                                              std::size_t n = std::fread(buffer.data(), 1, buffer.size(), in);
                                              if (n == 0)
                                                  break;
                                              if (std::fwrite(buffer.data(), 1, n, out) != n)
                                                  return false;
                                          }
                                          readOk = !std::ferror(in);
                                          return readOk;
                                      });
    std::fclose(in);
    if (written)
        std::remove(workingCopy.c_str());
    else if (g_debug->IsDebugLoggingOn(DEBUG_FILE))
        g_debug->WriteDebugComment(DEBUG_FILE, "RestoreSettingsFromTemp could not copy %s back to %s",
                                   workingCopy.c_str(), record.c_str());
}

// The base name of a job settings path: after its last separator, up to its
// last "."; empty when the path has no separator.
std::string JobBaseName(const std::string& path)
{
    std::size_t slash = path.find_last_of("\\/");
    if (slash == std::string::npos)
        return std::string();
    std::string name = path.substr(slash + 1);
    std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}
} // namespace

void SetCurrentJobSettingsPath(const std::string& path)
{
    std::lock_guard<std::mutex> lock(g_job_path_lock);
    g_job_settings_path = path.substr(0, 1023);
}

std::string GetCurrentJobSettingsPath()
{
    std::lock_guard<std::mutex> lock(g_job_path_lock);
    return g_job_settings_path;
}

int RestoreSettingsFromTemp(int kind, int group)
{
    std::string w = Folders::PrivateStateFolder();
    if (w.empty())
        return 1;
    std::string p = Folders::DataRoot() + "/";

    if (kind == RESTORE_ALL_FILES)
        CopyBack(w + "/$zyvant$.ini", p + "zyvant.ini");
    if (kind == RESTORE_ALL_FILES || kind == RESTORE_CONFIGURATION)
    {
        String name = GetCurrentConfigurationName();
        std::string suffix = Narrow(InstrumentSelection::Current().GetRoleSuffix());
        if (!name.IsEmpty())
        {
            std::string base = DevicePath(Narrow(name));
            CopyBack(w + "/$" + base + suffix + "$.cnf", p + base + suffix + ".cnf");
        }
    }
    if (kind == RESTORE_ALL_FILES || kind == RESTORE_JOB_SETTINGS)
    {
        std::string jobPath = GetCurrentJobSettingsPath();
        std::string base = JobBaseName(jobPath);
        if (!base.empty())
            CopyBack(w + "/$" + base + "$.inf", DevicePath(jobPath));
    }
    if (group != RESTORE_NO_GROUP)
    {
        for (int i = 0; i < 8; ++i)
        {
            if (!kGroups[i] || (group != RESTORE_EVERY_GROUP && group != i))
                continue;
            CopyBack(w + "/$" + kGroups[i] + "$.ini", p + kGroups[i] + ".ini");
        }
    }
    if (kind == RESTORE_ALL_FILES)
    {
        std::remove((w + "/$cnfcnf$.ini").c_str());
        std::remove((w + "/$infinf$.ini").c_str());
    }
    return 1;
}
