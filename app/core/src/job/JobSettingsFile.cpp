#include <basekit/DebugLog.h>
#include <core/job/IniValueReaders.h>
#include <core/job/Job.h>
#include <core/job/SettingsLineWriter.h>
#include <core/util/Conversions.h>
#include <core/util/TextHelpers.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <platform/Folders.h>
#include <string>
#include <strings.h>

TemplateStakeData tplstkdata;
int32_t WarnUserIfOutsideRodInstHeightReminder = 0;

namespace
{
// The job settings file whose working copy is current in the system folder; empty at start.
std::string g_InfWorkingCopyPath;

std::string ToSystemPath(const char* path)
{
    std::string text = path != nullptr ? path : "";
    for (char& c : text)
        if (c == '\\')
            c = '/';
    return text;
}

// The job settings file beside the coordinate file: its extension becomes "inf". Empty when the
// name has no extension.
std::string JobSettingsPath(const char* crdPath)
{
    const std::string path = ToSystemPath(crdPath);
    const std::size_t dot = path.rfind('.');
    const std::size_t slash = path.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    return path.substr(0, dot + 1) + "inf";
}

std::string BaseNameOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string WorkingCopyOf(const std::string& baseName, const char* extension)
{
    return Folders::SystemFolder() + "/$" + baseName + "$." + extension;
}

std::string MarkerPath()
{
    return WorkingCopyOf("infinf", "ini");
}

std::string ReadFirstLine(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::string line;
    if (file.is_open())
        std::getline(file, line);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

bool SamePathNoCase(const std::string& a, const std::string& b)
{
    return strcasecmp(a.c_str(), b.c_str()) == 0;
}

// Puts the working copy of the held job settings file back in place and deletes it. The copy goes
// through a temporary file, so a failed copy leaves both files as they were.
void RestoreHeldJobSettings()
{
    if (g_InfWorkingCopyPath.empty())
        return;
    const std::string copy = WorkingCopyOf(BaseNameOf(g_InfWorkingCopyPath), "inf");
    std::ifstream in(copy, std::ios::binary);
    if (!in.is_open())
        return;
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    if (WriteSettingsFileAtomically(g_InfWorkingCopyPath, content))
        std::remove(copy.c_str());
    else
        LogAndOutputDebugString("write_inf_file: the job settings could not be put back in place");
}

void WritePointIfNamed(SettingsLineWriter& w, const char* key, const PointId& id)
{
    const char* name = id.GetNameChars();
    if (name != nullptr && *name != '\0')
        w.Text(key, name, false);
}

void SetPointId(PointId& id, const char* value)
{
    id.ClearName();
    const std::string name(value, strnlen(value, 255));
    if (!name.empty())
        id.SetNameChars(name.c_str());
}
} // namespace

std::string FormatJobSettings(const Job& job)
{
    SettingsLineWriter w;
    const JobInfo& info = job.m_job_info;
    w.Line("", info.start_date);
    w.Line("", info.start_time);
    w.Line("", info.last_modified_date);
    w.Line("", info.last_modified_time);
    w.Line("Occupied Pt:", info.occupied_pt.GetNameChars());
    w.Line("Backsight Pt:", info.backsight_pt.GetNameChars());
    char number[64];
    std::snprintf(number, sizeof number, "%.4f", AngleToPackedDMS(info.backsight_azi));
    w.Line("Backsight Azi:", number);
    switch (job.is_metric)
    {
    case 1:
        w.Line("Metric", nullptr);
        break;
    case 0:
        w.Line("US Feet", nullptr);
        break;
    case 2:
        w.Line("International Feet", nullptr);
        break;
    default:
        break;
    }
    w.Line("cl_file_offsetstakeout=", info.cl_file_offsetstakeout);
    w.Line("pro_file_offsetstakeout=", info.pro_file_offsetstakeout);
    std::snprintf(number, sizeof number, "%.4f", AngleToPackedDMS(info.backsight_circle));
    w.Line("Backsight Circle:", number);
    std::snprintf(number, sizeof number, "%.4f", AngleToPackedDMS(info.f1_zenith_angle));
    w.Line("F1 Zenith Angle:", number);
    if (info.has_f1_slope_distance)
    {
        std::snprintf(number, sizeof number, "%.4f", info.f1_slope_distance);
        w.Line("F1 Slope Distance:", number);
    }
    if (info.has_f2_horizontal_angle)
    {
        std::snprintf(number, sizeof number, "%.4f", AngleToPackedDMS(info.f2_horizontal_angle));
        w.Line("F2 Horizontal Angle:", number);
    }
    if (info.has_f2_zenith_angle)
    {
        std::snprintf(number, sizeof number, "%.4f", AngleToPackedDMS(info.f2_zenith_angle));
        w.Line("F2 Zenith Angle:", number);
    }
    if (info.has_f2_slope_distance)
    {
        std::snprintf(number, sizeof number, "%.4f", info.f2_slope_distance);
        w.Line("F2 Slope Distance:", number);
    }
    w.Line("", nullptr);

    // 1
    {
        char line[1024];
        if (job.m_base_info.Format(line, sizeof line) != 0)
        {
            line[std::strcspn(line, "\n")] = '\0';
            w.Line("job_info_baseinfo=", line);
        }
    }
    // 2
    w.Text("f_name", job.f_name, false);
    w.Text("loc_name_rtk", job.loc_name_rtk, false);
    w.Text("m_base_translation_filename", job.m_base_translation_filename, false);
    w.Int("m_apply_base_translation", job.m_apply_base_translation);
    w.Int("DistanceUnit", job.DistanceUnit);
    // 3
    job.WriteRoadSettings(w.out, 0);
    // 4
    w.Text("geotifffil", job.geotifffil, true);
    w.Int("WarnUserIfOutsideRodInstHeightReminder", WarnUserIfOutsideRodInstHeightReminder);
    w.Int("istsfseries", job.istsfseries);
    // 5
    job.WriteCoordinateSystemSettings(w.out);
    // 6
    w.Text("controlfile", job.controlfile, true);
    WritePointIfNamed(w, "pntno2_start", job.pntno2_start);
    WritePointIfNamed(w, "orient_stake_ptstr", job.orient_stake_ptstr);
    w.Text("last_used_surface", job.last_used_surface, true);
    w.Text("last_used_surface_mult_landxml", job.last_used_surface_mult_landxml, true);
    w.Text("last_gis_stk_code", job.last_gis_stk_code, true);
    w.Text("last_used_category", job.last_used_category, true);
    w.Text("last_used_group", job.last_used_group, true);
    WritePointIfNamed(w, "orient_stake_ptstr_ts", job.orient_stake_ptstr_ts);
    WritePointIfNamed(w, "orient_navigate_ptstr", job.orient_navigate_ptstr);
    WritePointIfNamed(w, "orient_navigate_ptstr_ts", job.orient_navigate_ptstr_ts);
    w.Text("IsoPtsUse", job.IsoPtsUse, true);
    // 7
    w.Int("showPointNotes", job.showPointNotes);
    w.Int("uUseHighestPtIDStore", job.uUseHighestPtIDStore);
    w.Int("bVertinStakeCL", job.bVertinStakeCL);
    w.Int("bForceSCTDescs", job.bForceSCTDescs);
    w.Int("currentSiteUniqID", job.currentSiteUniqID);
    // 8
    w.Text("trigLevLastFile", job.trigLevLastFile, true);
    w.Text("codefile", job.codefile, true);
    WritePointIfNamed(w, "last_optstr", job.last_optstr);
    WritePointIfNamed(w, "last_bptstr", job.last_bptstr);
    w.Int("e-dif_Auto-recalibrated", job.e_dif_Auto_recalibrated);
    // 9
    w.Text("flctpt", job.flctpt, true);
    w.Text("flctcl", job.flctcl, true);
    w.Text("repfil", job.repfil, true);
    w.Text("flctgrd", job.flctgrd, true);
    w.Text("flctsts", job.flctsts, true);
    // 10
    w.Int("cutsheet_type", job.cutsheet_kind > 0 ? -job.cutsheet_kind : job.cutsheet_kind);
    // 11
    w.Int("isEnv3D", job.isEnv3D);
    // 12
    w.Double("tplstkdata.station", "%.6f", tplstkdata.station);
    w.Double("tplstkdata.elvdsgoffset", "%.6f", tplstkdata.elvdsgoffset);
    w.Double("tplstkdata.increment", "%.6f", tplstkdata.increment);
    w.Double("tplstkdata.setback", "%.6f", tplstkdata.setback);
    w.Double("tplstkdata.dsgoffset", "%.6f", tplstkdata.dsgoffset);
    w.Int("tplstkdata.leftrightdsgoff0", tplstkdata.leftrightdsgoff0);
    w.Double("tplstkdata.voffset", "%.6f", tplstkdata.voffset);
    w.Double("tplstkdata.voffsetref", "%.6f", tplstkdata.voffsetref);
    w.Text("tplstkdata.desc", tplstkdata.desc, true);
    w.Text("tplstkdata.descref", tplstkdata.descref, true);
    w.Text("tplstkdata.srfref", tplstkdata.srfref, true);
    w.Double("tplstkdata.offref", "%.6f", tplstkdata.offref);
    w.Double("tplstkdata.sel_grade_off1", "%.6f", tplstkdata.sel_grade_off1);
    w.Double("tplstkdata.sel_grade_off2", "%.6f", tplstkdata.sel_grade_off2);
    w.Double("tplstkdata.elv_grade_off1", "%.6f", tplstkdata.elv_grade_off1);
    w.Double("tplstkdata.elv_grade_off2", "%.6f", tplstkdata.elv_grade_off2);
    w.Text("tplstkdata.desc_grade_off1", tplstkdata.desc_grade_off1, true);
    w.Text("tplstkdata.desc_grade_off2", tplstkdata.desc_grade_off2, true);
    // 13
    w.Wide("m_parcelo_recipient", job.m_parcelo_recipient);
    // 14: every name is followed by a comma, so a name that holds a comma would split into two;
    // such names are left out of the list rather than written damaged.
    if (!job.m_ang_points_list.empty())
    {
        std::string names;
        for (const PointId& id : job.m_ang_points_list)
        {
            const char* name = id.GetNameChars();
            if (name == nullptr || std::strpbrk(name, ",\r\n") != nullptr)
                continue;
            names += name;
            names += ',';
        }
        w.Line("m_ang_points_list=", names.c_str());
    }
    return w.out;
}

void write_inf_file(Job* job)
{
    LogFunctionEntryExit log(static_cast<DebugFilter>(2), "write_inf_file");
    if (job == nullptr)
        return;
    const std::string settingsPath = JobSettingsPath(job->crdfile);
    if (settingsPath.empty())
        return;
    const std::string baseName = BaseNameOf(settingsPath);
    Folders::EnsureFolders();

    const std::string recorded = ReadFirstLine(MarkerPath());
    const std::string recordedBase = BaseNameOf(recorded);
    bool changed = false;
    if (!recordedBase.empty() && g_InfWorkingCopyPath.empty())
        std::remove(WorkingCopyOf(recordedBase, "inf").c_str());
    else
        changed = !SamePathNoCase(g_InfWorkingCopyPath, recorded);
    if (!SamePathNoCase(settingsPath, g_InfWorkingCopyPath) || changed)
    {
        RestoreHeldJobSettings();
        g_InfWorkingCopyPath = settingsPath;
        WriteSettingsFileAtomically(MarkerPath(), settingsPath + "\n");
    }

    const std::string content = FormatJobSettings(*job);
    const std::string target = baseName.empty() ? settingsPath : WorkingCopyOf(baseName, "inf");
    if (!WriteSettingsFileAtomically(target, content) &&
        (target == settingsPath || !WriteSettingsFileAtomically(settingsPath, content)))
        LogAndOutputDebugString("write_inf_file: the job settings could not be written");
}

void RestoreSettingsFromTemp(int kind)
{
    if (kind == 1 || kind == 0)
    {
        const std::string copy = Folders::SystemFolder() + "/$zyvant$.ini";
        std::ifstream in(copy, std::ios::binary);
        if (in.is_open())
        {
            std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            in.close();
            if (WriteSettingsFileAtomically(Folders::DataRoot() + "/zyvant.ini", content))
                std::remove(copy.c_str());
        }
    }
    if (kind == 2 || kind == 0)
        RestoreHeldJobSettings();
}

void ForgetJobSettingsWorkingCopy()
{
    g_InfWorkingCopyPath.clear();
}

bool Job::HasJobSettingsFile() const
{
    const std::string path = JobSettingsPath(crdfile);
    if (path.empty())
        return false;
    std::ifstream file(path);
    return file.is_open();
}

void Job::MakeCodeFilePath(const char* value, char** holder) const
{
    if (value == nullptr || *value == '\0')
    {
        FreeHeapString(holder);
        return;
    }
    if (std::strpbrk(value, "\\/") != nullptr)
    {
        // A path with a folder must name it in full: a relative or ".." path would depend on the
        // working folder or climb out of the one it names.
        const std::string path = ToSystemPath(value);
        if (path[0] == '/' && (path + "/").find("/../") == std::string::npos)
            SetHeapString(holder, path.c_str(), true);
        return;
    }
    // A bare name lives in the data folder; it must stay a plain name inside it.
    std::string path;
    if (Folders::ComposeInside(Folders::DataRoot(), value, path))
        SetHeapString(holder, path.c_str(), true);
}

namespace
{
void ResetJobInfo(Job& job)
{
    JobInfo& info = job.m_job_info;
    job.apply_gnd2grd_read = 0;
    CopyCut(info.start_date, sizeof info.start_date, "Start Date: unknown");
    CopyCut(info.start_time, sizeof info.start_time, "Start Time: unknown");
    CopyCut(info.last_modified_date, sizeof info.last_modified_date, "Last Modified Date: unknown");
    CopyCut(info.last_modified_time, sizeof info.last_modified_time, "Last Modified Time: unknown");
    FreeHeapString(&info.cl_file_offsetstakeout);
    FreeHeapString(&info.pro_file_offsetstakeout);
    info.occupied_pt.ClearName();
    info.occupied_pt.SetNameChars("1");
    info.backsight_pt.ClearName();
    info.backsight_circle = 0.0;
    info.f1_zenith_angle = 0.0;
    info.has_f1_slope_distance = info.has_f2_horizontal_angle = false;
    info.has_f2_zenith_angle = info.has_f2_slope_distance = false;
    info.backsight_azi = 0.0;
}

const char* AfterFirst(const std::string& line, char c)
{
    const std::size_t at = line.find(c);
    return at == std::string::npos ? "" : line.c_str() + at + 1;
}

void ReadJobSettingsKey(Job& job, const std::string& key, char* value, std::string& fName)
{
    const char* v = value;
    auto is = [&key](const char* name) { return key == name; };
    if (is("job_info_baseinfo"))
    {
        BaseInfo read = job.m_base_info;
        if (read.Parse(v) != 0)
            job.m_base_info = read;
        return;
    }
    if (is("f_name") || is("loc_name_rtk"))
    {
        char path[1024];
        CopyCut(path, sizeof path, v);
        if (IsValidIniPath(path, 260, 0, 0) != 0)
        {
            if (is("f_name"))
                fName = path;
            else
                CopyCut(job.loc_name_rtk, sizeof job.loc_name_rtk, path);
        }
        return;
    }
    if (is("m_base_translation_filename"))
    {
        CopyCut(job.m_base_translation_filename, sizeof job.m_base_translation_filename, v);
        return;
    }
    if (is("m_apply_base_translation"))
    {
        job.m_apply_base_translation = std::atoi(v);
        return;
    }
    if (job.ReadCoordinateSystemSetting(value, 260, key.c_str()) != 0)
        return;
    if (is("zoneUTM"))
    {
        job.zoneUTM_read = 1;
        return;
    }
    if (is("controlfile"))
    {
        job.SetControlFileFromSetting(v);
        return;
    }
    if (job.ReadRoadSetting(value, 260, key.c_str()) != 0)
        return;
    if (is("geotifffil"))
    {
        char path[1024];
        CopyCut(path, sizeof path, v);
        if (IsValidIniPath(path, 260, 0, 0) != 0)
            SetHeapString(&job.geotifffil, path, true);
        return;
    }
    if (is("WarnUserIfOutsideRodInstHeightReminder"))
    {
        WarnUserIfOutsideRodInstHeightReminder = std::atoi(v);
        SetGlobalRodHeightReminder(WarnUserIfOutsideRodInstHeightReminder);
        return;
    }
    if (is("istsfseries"))
    {
        job.istsfseries = std::atoi(v);
        return;
    }
    struct TextKey
    {
        const char* key;
        char* Job::*member;
    };
    static const TextKey texts[] = {{"last_used_surface", &Job::last_used_surface},
                                    {"last_used_surface_mult_landxml", &Job::last_used_surface_mult_landxml},
                                    {"last_gis_stk_code", &Job::last_gis_stk_code},
                                    {"last_used_category", &Job::last_used_category},
                                    {"last_used_group", &Job::last_used_group},
                                    {"trigLevLastFile", &Job::trigLevLastFile}};
    for (const TextKey& entry : texts)
        if (is(entry.key))
        {
            SetHeapStringOrFree(&(job.*entry.member), v);
            return;
        }
    struct PointKey
    {
        const char* key;
        PointId Job::*member;
    };
    static const PointKey points[] = {{"orient_stake_ptstr", &Job::orient_stake_ptstr},
                                      {"pntno2_start", &Job::pntno2_start},
                                      {"orient_stake_ptstr_ts", &Job::orient_stake_ptstr_ts},
                                      {"orient_navigate_ptstr", &Job::orient_navigate_ptstr},
                                      {"orient_navigate_ptstr_ts", &Job::orient_navigate_ptstr_ts},
                                      {"last_optstr", &Job::last_optstr},
                                      {"last_bptstr", &Job::last_bptstr}};
    for (const PointKey& entry : points)
        if (is(entry.key))
        {
            SetPointId(job.*entry.member, v);
            return;
        }
    if (is("showPointNotes"))
        job.showPointNotes = std::atoi(v);
    else if (is("bVertinStakeCL"))
        job.bVertinStakeCL = std::atoi(v);
    else if (is("bForceSCTDescs"))
        job.bForceSCTDescs = std::atoi(v);
    else if (is("currentSiteUniqID"))
        job.currentSiteUniqID = std::atoi(v);
    else if (is("uUseHighestPtIDStore"))
        job.uUseHighestPtIDStore = std::atoi(v);
    else if (is("e-dif_Auto-recalibrated"))
        job.e_dif_Auto_recalibrated = std::atoi(v);
    else if (is("isEnv3D"))
        job.isEnv3D = std::atoi(v);
    else if (is("DistanceUnit"))
        job.DistanceUnit = static_cast<int32_t>(ReadIniIntInList(v, 1, "0,1,2"));
    else if (is("codefile"))
    {
        char path[1024];
        CopyCut(path, sizeof path, v);
        if (IsValidIniPath(path, 260, 1, 0) != 0)
            job.MakeCodeFilePath(path, &job.codefile);
    }
    else if (is("IsoPtsUse"))
        SetHeapString(&job.IsoPtsUse, v, true);
    else if (is("m_parcelo_recipient"))
        job.m_parcelo_recipient = String(v);
    else if (is("m_ang_points_list"))
    {
        job.m_ang_points_list.clear();
        std::string list(v);
        std::size_t start = 0;
        for (std::size_t comma; (comma = list.find(',', start)) != std::string::npos; start = comma + 1)
        {
            if (comma == start)
                continue;
            PointId id;
            SetPointId(id, list.substr(start, comma - start).c_str());
            job.m_ang_points_list.push_back(id);
        }
    }
    else if (key.rfind("tplstkdata.", 0) == 0)
    {
        const std::string field = key.substr(11);
        struct DoubleField
        {
            const char* name;
            double* target;
        };
        const DoubleField doubles[] = {{"station", &tplstkdata.station},
                                       {"elvdsgoffset", &tplstkdata.elvdsgoffset},
                                       {"increment", &tplstkdata.increment},
                                       {"setback", &tplstkdata.setback},
                                       {"dsgoffset", &tplstkdata.dsgoffset},
                                       {"voffset", &tplstkdata.voffset},
                                       {"voffsetref", &tplstkdata.voffsetref},
                                       {"offref", &tplstkdata.offref},
                                       {"sel_grade_off1", &tplstkdata.sel_grade_off1},
                                       {"sel_grade_off2", &tplstkdata.sel_grade_off2},
                                       {"elv_grade_off1", &tplstkdata.elv_grade_off1},
                                       {"elv_grade_off2", &tplstkdata.elv_grade_off2}};
        for (const DoubleField& entry : doubles)
            if (field == entry.name)
            {
                *entry.target = std::atof(v);
                return;
            }
        struct TextField
        {
            const char* name;
            char** target;
        };
        const TextField textFields[] = {{"desc", &tplstkdata.desc},
                                        {"descref", &tplstkdata.descref},
                                        {"srfref", &tplstkdata.srfref},
                                        {"desc_grade_off1", &tplstkdata.desc_grade_off1},
                                        {"desc_grade_off2", &tplstkdata.desc_grade_off2}};
        for (const TextField& entry : textFields)
            if (field == entry.name)
            {
                SetHeapStringOrFree(entry.target, v);
                return;
            }
        if (field == "leftrightdsgoff0")
            tplstkdata.leftrightdsgoff0 = std::atoi(v) == 0 ? 0 : 1;
    }
}

bool ReadLine(std::istream& in, std::string& line)
{
    if (!std::getline(in, line))
        return false;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}
} // namespace

void read_inf_file(Job* job, int /*isCurrentJob*/)
{
    LogFunctionEntryExit log(static_cast<DebugFilter>(2), "read_inf_file");
    if (job == nullptr)
        return;
    ResetJobInfo(*job);
    const std::string settingsPath = JobSettingsPath(job->crdfile);
    const std::string baseName = BaseNameOf(settingsPath);
    std::string fName;

    if (!settingsPath.empty())
    {
        const std::string recorded = ReadFirstLine(MarkerPath());
        const std::string recordedBase = BaseNameOf(recorded);
        bool otherJob = false;
        bool ownCopy = false;
        if (recordedBase.empty() || !g_InfWorkingCopyPath.empty())
        {
            otherJob = !SamePathNoCase(g_InfWorkingCopyPath, recorded);
        }
        else if (!SamePathNoCase(recorded, settingsPath))
        {
            std::remove(WorkingCopyOf(recordedBase, "inf").c_str());
        }
        else
        {
            ownCopy = true;
            g_InfWorkingCopyPath = settingsPath;
        }
        if (!ownCopy && (!SamePathNoCase(settingsPath, g_InfWorkingCopyPath) || otherJob))
        {
            RestoreHeldJobSettings();
            g_InfWorkingCopyPath = settingsPath;
            WriteSettingsFileAtomically(MarkerPath(), settingsPath + "\n");
        }
    }

    std::ifstream file;
    if (!baseName.empty())
        file.open(WorkingCopyOf(baseName, "inf"), std::ios::binary);
    if (!file.is_open() && !settingsPath.empty())
        file.open(settingsPath, std::ios::binary);
    if (file.is_open())
    {
        JobInfo& info = job->m_job_info;
        std::string line;
        char* const dates[] = {info.start_date, info.start_time, info.last_modified_date,
                               info.last_modified_time};
        bool complete = true;
        for (char* date : dates)
        {
            if (!ReadLine(file, line))
            {
                complete = false;
                break;
            }
            CopyCut(date, 100, line.c_str());
        }
        if (complete && ReadLine(file, line))
            SetPointId(info.occupied_pt, std::string(AfterFirst(line, ':')).substr(0, 99).c_str());
        else
            complete = false;
        if (complete && ReadLine(file, line))
            SetPointId(info.backsight_pt, std::string(AfterFirst(line, ':')).substr(0, 99).c_str());
        else
            complete = false;
        if (complete && ReadLine(file, line))
            info.backsight_azi = std::atof(AfterFirst(line, ':'));
        else
            complete = false;
        if (complete && ReadLine(file, line))
        {
            if (line.find("International Feet") != std::string::npos)
                job->is_metric = 2;
            else if (line.find("US Feet") != std::string::npos)
                job->is_metric = 0;
            else if (line.find("Metric") != std::string::npos)
                job->is_metric = 1;
            else
                complete = ReadLine(file, line) || true, file.seekg(0, std::ios::cur);
        }
        else
        {
            complete = false;
        }
        if (complete)
        {
            // The labelled lines follow in a fixed order; each may be missing.
            bool have = static_cast<bool>(ReadLine(file, line));
            auto take = [&](const char* label, auto apply)
            {
                if (have && line.find(label) != std::string::npos)
                {
                    apply();
                    have = static_cast<bool>(ReadLine(file, line));
                }
            };
            take("cl_file_offsetstakeout=",
                 [&] { SetHeapStringOrFree(&info.cl_file_offsetstakeout, AfterFirst(line, '=')); });
            take("pro_file_offsetstakeout=",
                 [&] { SetHeapStringOrFree(&info.pro_file_offsetstakeout, AfterFirst(line, '=')); });
            take("Backsight Circle:", [&] { info.backsight_circle = std::atof(AfterFirst(line, ':')); });
            take("F1 Zenith Angle:", [&] { info.f1_zenith_angle = std::atof(AfterFirst(line, ':')); });
            take("F1 Slope Distance:",
                 [&]
                 {
                     info.f1_slope_distance = std::atof(AfterFirst(line, ':'));
                     info.has_f1_slope_distance = true;
                 });
            take("F2 Horizontal Angle:",
                 [&]
                 {
                     info.f2_horizontal_angle = std::atof(AfterFirst(line, ':'));
                     info.has_f2_horizontal_angle = true;
                 });
            take("F2 Zenith Angle:",
                 [&]
                 {
                     info.f2_zenith_angle = std::atof(AfterFirst(line, ':'));
                     info.has_f2_zenith_angle = true;
                 });
            take("F2 Slope Distance:",
                 [&]
                 {
                     info.f2_slope_distance = std::atof(AfterFirst(line, ':'));
                     info.has_f2_slope_distance = true;
                 });
            // The current line closes the header and is not a key line.
            while (ReadLine(file, line))
            {
                if (line.size() + 1 < 3)
                    continue;
                const std::size_t equals = line.find('=');
                if (equals == std::string::npos)
                    continue;
                std::string value = line.substr(equals + 1, 259);
                std::vector<char> buffer(value.begin(), value.end());
                buffer.push_back('\0');
                ReadJobSettingsKey(*job, line.substr(0, equals), buffer.data(), fName);
            }
        }
    }

    if (job->apply_gnd2grd_read == 0)
    {
        if (job->project_scale_ts != 1.0)
        {
            job->apply_gnd2grd = 1;
            job->m_ts_combined_scale_factor.SetCombinedFactor(job->project_scale_ts);
        }
        if (job->project_scale_gps != 1.0)
        {
            job->apply_grd2gnd = 1;
            job->m_gps_combined_scale_factor.SetCombinedFactor(job->project_scale_gps);
        }
    }
    if (job->m_ts_combined_scale_factor.GetCombinedFactor() == 1.0 && job->project_scale_ts == 1.0)
        job->apply_gnd2grd = 0;
    if (job->m_gps_combined_scale_factor.GetCombinedFactor() == 1.0 && job->project_scale_gps == 1.0)
        job->apply_grd2gnd = 0;
    if (job->apply_ts_auto_scale != 0)
        job->apply_gnd2grd = 0;
    if (job->loc_name_rtk[0] == '\0')
        CopyCut(job->loc_name_rtk, sizeof job->loc_name_rtk, fName.c_str());
}

void FinishProgramSettings(Job& job, ReadIniState& state)
{
    if (job.loc_name_rtk[0] == '\0')
        CopyCut(job.loc_name_rtk, sizeof job.loc_name_rtk, state.fName);
    if (job.use_last_control == 0)
        job.use_controlfile = 0;
    job.UpdateJobName();
    if (state.distanceUnitRead)
        job.NormalizeDistanceUnit(1);
    read_inf_file(&job, 0);
    job.m_job_info.occupied_pt.GetNameChars();
    job.setup_points[0].CopyName(&job.m_job_info.occupied_pt);
    job.setup_points[2].CopyName(&job.m_job_info.backsight_pt);
    job.setup_backsight_azi = job.m_job_info.backsight_azi;
    if (job.stake_decimals < 0 || job.stake_decimals > 5)
        job.stake_decimals = 3;
    const int32_t legacy = state.legacyZone;
    if (job.zone83 == -1)
        job.zone83 = legacy != -1 ? legacy : 49;
    for (int32_t* zone : {&job.zone27, &job.zone3TM, &job.zoneNZCS, &job.zoneNTF, &job.zoneDANE34})
        if (*zone == -1)
            *zone = legacy;
    if (job.is_sp27 != 999)
        job.ApplyProjectionParameters();
}
