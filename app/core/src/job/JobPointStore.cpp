#include <basekit/CStringHelpers.h>
#include <basekit/Errors.h>
#include <basekit/StringList.h>
#include <core/job/IniValueReaders.h>
#include <core/job/Job.h>
#include <core/job/JobCrdFileListener.h>
#include <core/job/SettingsLineWriter.h>
#include <core/points/CrdFile.h>
#include <core/shell/ShellServices.h>
#include <core/util/TextHelpers.h>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <platform/Folders.h>
#include <string>
#include <vector>

namespace
{
constexpr int32_t kCancelled = 234;
constexpr std::size_t kMaxAlphaPointId = 255;

std::string NextNameText(const CrdFile& crd)
{
    const char* name = crd.GetNextName().GetNameChars();
    return name != nullptr ? name : "";
}

bool ContainsNoCase(const char* text, const char* part)
{
    return text != nullptr && StrStrNoCase(text, part) != nullptr;
}
} // namespace

// ---- names ----

void Job::FreeJobNames()
{
    FreeHeapString(&job_name);
    FreeHeapString(&previous_job_name);
}

void Job::SetDefaultNewJob()
{
    const std::string path = Folders::DataRoot() + "/NewJob.crd";
    SetCoordinateFilePath(path.c_str());
    SetJobName("NewJob");
}

String Job::GetJobNameFromCrdPath() const
{
    return GetFileBaseName(m_crd_file->GetPath());
}

void Job::SetControlFile(const char* text, int size)
{
    if (!ContainsNoCase(text, ".crd"))
        return;
    // The check cuts or cleans the copy only; the name is kept as given, as the settings file
    // holds it.
    std::vector<char> copy(text, text + std::strlen(text) + 1);
    if (size > 0)
        IsValidIniPath(copy.data(), size, 0, 0);
    SetControlFile(text);
}

void Job::AdvanceNextPointName(bool stepOne)
{
    CrdFile& crd = *m_crd_file;
    PointId next;
    next.SetNameChars(NextNameText(crd).c_str());
    crd.IncrementPointName(next, stepOne ? 1 : crd.GetIncrement());
    SetNextPointId(next.GetNameChars());
}

void Job::GetNextPointName(char* text, int size, bool stepOne)
{
    if (text == nullptr || size < 1)
        return;
    CrdFile& crd = *m_crd_file;
    PointId next;
    next.SetNameChars(NextNameText(crd).c_str());
    crd.IncrementPointName(next, stepOne ? 1 : crd.GetIncrement());
    PointId::CopyNameTo(&next, text, static_cast<size_t>(size));
}

void Job::FindNextFreePointName()
{
    m_crd_file->FindNextFreeName(true);
    const std::string name = NextNameText(*m_crd_file);
    pntno2.ClearName();
    if (!name.empty())
        pntno2.SetNameChars(name.c_str());
}

bool Job::IsBeyondLastPoint(const PointId* id)
{
    if (id == nullptr || id->GetNameChars() == nullptr)
        return true;
    const std::string current = NextNameText(*m_crd_file);
    if (GetCrdFormatKind(true) == 0)
        return std::atol(id->GetNameChars()) > std::atol(current.c_str());
    return compare_names(id->GetNameChars(), current.c_str()) == 0;
}

bool Job::IsValidPointId(const PointId* id, int* reason) const
{
    int why = 0;
    const char* name = id != nullptr ? id->GetNameChars() : nullptr;
    if (name == nullptr || *name == '\0')
    {
        why = 1;
    }
    else if (GetCrdFormatKind(true) == 0)
    {
        char* end = nullptr;
        const long long number = std::strtoll(name, &end, 10);
        if (number <= 0 || number >= 999999999)
            why = 2;
    }
    else if (std::strlen(name) > kMaxAlphaPointId || std::strchr(name, ',') != nullptr ||
             std::strchr(name, '-') != nullptr)
    {
        why = 3;
    }
    if (reason != nullptr)
        *reason = why;
    return why == 0;
}

void Job::GetSetupPointName(String& out, bool backsight)
{
    PointId& point = setup_points[backsight ? 2 : 0];
    if (IsValidPointId(&point, nullptr))
    {
        point.GetName(out);
        return;
    }
    point.ClearName();
    out = String();
}

int Job::GetCrdFormatKind(bool kindOnly) const
{
    int kind = m_crd_file->GetKind();
    if (kind < 0)
        kind = GetCrdFormatKind(crdfile) == 0 ? 0 : (ContainsNoCase(crdfile, ".crdb") ? 2 : 1);
    if (kind == 0)
        return 0;
    return kindOnly ? 1 : kind;
}

// ---- operations with reporting ----

int32_t Job::RunCrdPointOperation(const std::function<int32_t(CrdFile&)>& operation)
{
    const int32_t result = operation ? operation(*m_crd_file) : 0;
    if (result != 0 && result != kCancelled)
    {
        ErrorString(static_cast<ErrorID>(result));
        if (g_bUseSound != 0)
            ShellAlertSound(0);
    }
    return result;
}

int32_t Job::RunCrdListOperation(const std::function<int32_t(CrdFile&, const CrdStatusTextFn&)>& operation,
                                 int mode)
{
    if (!operation)
        return 0;
    CrdFileListener& listener = *m_crd_listener;
    // Mode 0 reports the progress texts, mode 1 shows the busy state, other modes neither.
    CrdStatusTextFn status;
    if (mode == 0)
        status = [](const String&) {};
    if (mode == 1)
        listener.SetBusy(static_cast<int32_t>(1));
    const int32_t result = operation(*m_crd_file, status);
    if (mode == 1)
        listener.SetBusy(static_cast<int32_t>(0));
    return result;
}

// ---- set-up checks ----

void Job::CheckSetupBacksightInCrd(bool clearWhenMissing)
{
    CrdPoint point;
    const char* name = setup_points[2].GetNameChars();
    if (name != nullptr && *name != '\0')
        point.SetNameChars(name);
    if (name != nullptr && *name != '\0' && m_crd_file->GetPoint(point, 1) == CRD_READ_OK)
    {
        m_setup_mode = 0;
        return;
    }
    m_setup_mode = 1;
    if (clearWhenMissing)
        setup_points[2].ClearName();
}

void Job::CheckSetupBacksightAvailable(Job* controlJob)
{
    if (m_backsight_missing)
        return;
    const char* name = setup_points[2].GetNameChars();
    CrdPoint point;
    if (name != nullptr && *name != '\0')
    {
        point.SetNameChars(name);
        if (m_crd_file->GetPoint(point, 1) == CRD_READ_OK)
            return;
        point.SetNameChars(name);
        if (controlJob != nullptr && use_controlfile != 0 && controlfile != nullptr && *controlfile != '\0' &&
            controlJob->m_crd_file->GetPoint(point, 1) == CRD_READ_OK)
            return;
    }
    m_backsight_missing = true;
}

void Job::StartNewJobHeader(const char* date, const char* time)
{
    const char* d = date != nullptr ? date : "";
    const char* t = time != nullptr ? time : "";
    std::snprintf(m_job_info.start_date, sizeof m_job_info.start_date, "Start Date: %s", d);
    std::snprintf(m_job_info.last_modified_date, sizeof m_job_info.last_modified_date,
                  "Last Modified Date: %s", d);
    std::snprintf(m_job_info.start_time, sizeof m_job_info.start_time, "Start Time: %s", t);
    std::snprintf(m_job_info.last_modified_time, sizeof m_job_info.last_modified_time,
                  "Last Modified Time: %s", t);
    m_job_info.occupied_pt.SetNameChars("1");
    m_job_info.backsight_pt.ClearName();
    m_job_info.backsight_azi = 0.0;
    m_base_info.Clear();
}

// ---- storing ----

int32_t Job::StoreCrdPoint(const CrdPoint* point, int32_t storeMode)
{
    if (point == nullptr || point->IsNameEmpty())
        return -2;
    CrdFile& crd = *m_crd_file;
    crd.SetCurrentPointId(point->GetNameChars());
    return crd.WritePoint(point->GetEast(), point->GetNorth(), point->GetElevation(), point->GetDescChars(),
                          storeMode, 1);
}

int32_t putcrdpoint_(Job* job, const CrdPoint* point, int sound, int32_t storeMode, int32_t* kept,
                     int followUp)
{
    if (kept != nullptr)
        *kept = 0;
    if (job == nullptr || point == nullptr || point->IsNameEmpty())
        return -2;
    job->GetCrdFile().SetNextName(point->GetNameChars());
    return job->StorePointValues(point->GetEast(), point->GetNorth(), point->GetElevation(),
                                 point->GetDescChars(), sound, storeMode, kept, followUp);
}

int32_t Job::StoreCoordinates(double east, double north, double elevation, const PointIdDesc* record,
                              int sound, int32_t storeMode, int32_t* kept, int followUp)
{
    if (record == nullptr)
    {
        if (kept != nullptr)
            *kept = 0;
        return -2;
    }
    return StorePointValues(east, north, elevation, record->GetDescChars(), sound, storeMode, kept, followUp);
}

int32_t Job::StorePointValues(double east, double north, double elevation, const char* description, int sound,
                              int32_t storeMode, int32_t* kept, int followUp)
{
    if (kept != nullptr)
        *kept = 0;
    CrdFile& crd = *m_crd_file;
    char remembered[32] = {};
    PointIdDesc::CopyDescriptionIfNamed(&crd.GetLastStored(), remembered);

    const int32_t result = crd.WritePoint(east, north, elevation, description, storeMode, 1);

    // The point list follows the file: name checks and .crdb lookups rely on it.
    auto enterStoredPoint = [&]()
    {
        const CrdPoint& stored = crd.GetLastStored();
        if (stored.HasName() && !stored.IsNameEmpty())
            crd.InsertListedPoint(stored.GetNameChars(), stored.GetEast(), stored.GetNorth(),
                                  stored.GetElevation(), stored.GetDescChars());
    };
    auto keepDescription = [&]()
    {
        if (m_keep_description == 1)
            const_cast<CrdPoint&>(crd.GetLastStored()).SetDescChars(remembered);
    };

    if (followUp == 0)
    {
        if (result == 1)
        {
            enterStoredPoint();
            keepDescription();
        }
        return result;
    }
    if (result == 1 || result == 2)
    {
        if (sound != 0 && g_bUseSound != 0)
            ShellAlertSound(InstrumentSelection::Current().IsGNSSMode() ? 6 : 9);
        if (result == 1)
            enterStoredPoint();
        String date, time;
        CrdFile::GetTodayText(date);
        CrdFile::GetNowText(time);
        char d[64], t[64];
        CStringToChars(date, d, sizeof d);
        CStringToChars(time, t, sizeof t);
        std::snprintf(m_job_info.last_modified_date, sizeof m_job_info.last_modified_date,
                      "Last Modified Date: %s", d);
        std::snprintf(m_job_info.last_modified_time, sizeof m_job_info.last_modified_time,
                      "Last Modified Time: %s", t);
        write_inf_file(this);
        if (result == 1)
        {
            keepDescription();
            return 1;
        }
        if (kept != nullptr)
            *kept = 1;
        return 1;
    }
    if (sound != 0 && g_bUseSound != 0 && result != -2)
        ShellAlertSound(0);
    return result;
}

// ---- the point-link file ----

void Job::RemovePointLinks(const char* text, int size, int single)
{
    if (text == nullptr || *text == '\0')
        return;
    String base = m_crd_file->GetPath();
    RemCrdExtFileHelper(base);
    char narrow[1024];
    CStringToChars(base, narrow, sizeof narrow);
    std::string stem = narrow;
    if (stem.empty())
        return;
    // The link file sits beside the coordinate file; its name is looked up without regard to
    // case, and the folder is never re-cased.
    const std::filesystem::path stemPath(stem);
    const std::filesystem::path folder = stemPath.has_parent_path() ? stemPath.parent_path() : ".";
    const std::string wanted = stemPath.filename().string() + ".VTT";
    std::filesystem::path linkPath;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (strcasecmp(entry.path().filename().string().c_str(), wanted.c_str()) == 0)
            linkPath = entry.path();
    if (linkPath.empty())
        return;
    std::string copyName = linkPath.filename().string();
    copyName.insert(copyName.size() - 4, "$");
    const std::filesystem::path copyPath = linkPath.parent_path() / copyName;

    std::ifstream in(linkPath, std::ios::binary);
    if (!in.is_open())
        return;
    std::ofstream out(copyPath, std::ios::binary | std::ios::trunc);
    if (!out.is_open())
        return;

    const std::string given(text,
                            size > 0 ? strnlen(text, static_cast<std::size_t>(size)) : std::strlen(text));
    bool skipping = false;
    bool examine = true;
    bool skippedAny = false;
    bool removed = false;
    std::string line;
    // Lines are read whole: a long drawing record must not be split into pieces.
    while (std::getline(in, line))
    {
        std::string bare = line;
        while (!bare.empty() && (bare.back() == '\r' || bare.back() == '\n'))
            bare.pop_back();
        if (bare.empty())
        {
            out << line << '\n';
            continue;
        }
        if (examine && bare.rfind("PT_ID:", 0) == 0 && bare.rfind("PT_ID:RANGEPTS", 0) != 0)
        {
            const std::size_t blank = bare.find(' ', 6);
            if (blank != std::string::npos)
            {
                const std::string name = bare.substr(6, blank - 6);
                if ((name.size() >= 2 && name[0] == '-') || name.size() >= 10)
                {
                    skipping = false;
                }
                else if (single != 0)
                {
                    if (strcasecmp(name.c_str(), given.c_str()) == 0)
                    {
                        skipping = true;
                        skippedAny = true;
                    }
                    else if (skippedAny)
                    {
                        // Only the first matching record goes.
                        skipping = false;
                        examine = false;
                    }
                    else
                    {
                        skipping = false;
                    }
                }
                else
                {
                    skipping = m_crd_file->IsIdInRangeList(name.c_str(), given.c_str());
                }
            }
        }
        if (skipping)
        {
            removed = true;
            continue;
        }
        out << line << '\n';
    }
    in.close();
    out.close();
    const bool written = !out.fail();
    // The copy replaces the file in one step, so the old links stay until the new ones are whole.
    if (removed && written)
        std::filesystem::rename(copyPath, linkPath, ec);
    if (!removed || !written || ec)
        std::filesystem::remove(copyPath, ec);
}
