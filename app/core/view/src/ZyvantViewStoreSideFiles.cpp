// The smaller outputs of a store: the cloud-transfer record of the point, the
// job's cross-section point file and its point-averaging log.
#include <basekit/KorvaneTime.h>
#include <core/data/Data.h>
#include <core/entry/PointRecords.h>
#include <core/job/Job.h>
#include <core/points/CrdFile.h>
#include <core/raw/RawRecordBuffer.h>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <platform/Folders.h>
#include <shell/ProgramFolders.h>
#include <view/CloudPointRecord.h>
#include <view/ZyvantView.h>

namespace
{
std::u16string Wide16(const char* text)
{
    std::u16string out;
    if (text == nullptr)
        return out;
    // Texts of the coordinate file are 8-bit in the system code page.
    const String wide(text);
    for (const wchar_t* c = wide.c_str(); *c != L'\0'; ++c)
    {
        const uint32_t code = static_cast<uint32_t>(*c);
        if (code > 0xFFFF)
            return std::u16string(); // a failed conversion leaves the field empty
        out += static_cast<char16_t>(code);
    }
    return out;
}
// A file named by a job setting: a relative name lies beside the job's files,
// an absolute one must lie inside the data folders; anything else (a ".."
// that climbs out, another folder of the machine) is refused.
bool ResolveJobSettingPath(Job& job, const char* setting, std::string& path)
{
    if (setting == nullptr || *setting == '\0')
        return false;
    std::string name = setting;
    for (char& c : name)
        if (c == '\\')
            c = '/';
    const std::filesystem::path given(name);
    if (given.is_absolute())
    {
        const std::filesystem::path normal = given.lexically_normal();
        const std::filesystem::path root = std::filesystem::path(Folders::DataRoot()).lexically_normal();
        const std::filesystem::path relative = normal.lexically_relative(root);
        if (relative.empty() || *relative.begin() == "..")
            return false;
        path = normal.string();
        return true;
    }
    const char* crd = job.GetCoordinateFilePath();
    const std::string folder = crd != nullptr && *crd != '\0'
                                   ? std::filesystem::path(crd).parent_path().string()
                                   : Folders::DataRoot();
    return Folders::ComposeInside(folder, name, path);
}
} // namespace

void CZyvantView::BuildCloudPointRecord(CloudPointRecord& record, const char* jobName,
                                        const PointIdDesc& point, double east, double north, double elevation,
                                        const Data& reading)
{
    record = CloudPointRecord();
    record.jobName = Wide16(jobName);
    record.installation = CloudPointRecord::InstallationId();
    record.pointId = Wide16(point.GetNameChars());
    record.east = east;
    record.north = north;
    record.elevation = elevation;
    record.description = Wide16(point.GetDescChars());
    const GPSReading& block = reading.PositionBlock();
    record.seconds = static_cast<uint32_t>(reading.m_reading_time.GetTicks());
    record.milliseconds = static_cast<uint32_t>(reading.m_reading_time.GetMS());
    record.position[0] = reading.GetLatitude();
    record.position[1] = reading.GetLongitude();
    record.position[2] = block.m_phase_center_elevation;
    record.position[3] = block.m_horizontal_precision;
    record.position[4] = block.m_vertical_precision;
    record.position[5] = reading.PDOP;
    record.position[6] = block.m_correction_age;
    record.solutionStatus = reading.GetSolutionStatus();
    record.satellites = block.m_sats_used;
}

void CZyvantView::AppendCrossSectionPointFile()
{
    Job* job = m_job;
    std::string path;
    if (job == nullptr || m_section_point_text.empty() ||
        !ResolveJobSettingPath(*job, job->xs_cutsheet_file, path))
        return;
    std::error_code ec;
    const bool exists = std::filesystem::exists(path, ec);
    FILE* file = std::fopen(path.c_str(), "ab");
    if (file == nullptr)
        return;
    if (!exists)
        std::fputs("#Point ID,Station,Offset,Elevation,Description", file);
    const CrdPoint& current = job->GetCrdFile().GetLastStored();
    // The id and description are fields of a comma line: neither may add
    // fields or lines.
    const std::string id = RawFieldText(current.GetNameChars() != nullptr ? current.GetNameChars() : "");
    const std::string desc = RawNoteText(current.GetDescChars() != nullptr ? current.GetDescChars() : "");
    if (job->store_sct_crd != 0)
        std::fprintf(file, "\n%s,%s,%s", id.c_str(), m_section_point_text.c_str(), desc.c_str());
    else
        std::fprintf(file, "\n ,%s,%s", m_section_point_text.c_str(), desc.c_str());
    std::fclose(file);
}

void CZyvantView::AppendPointAveragingLog()
{
    Job* job = m_job;
    if (job == nullptr)
        return;
    const KorvaneTime now = KorvaneTime::Now();
    std::string date = String(now.FormatDate()).c_char_str();
    std::string time = String(now.FormatTime(false)).c_char_str();
    date.resize(std::min<std::size_t>(date.size(), 49));
    time.resize(std::min<std::size_t>(time.size(), 49));

    const std::string listingPath = Folders::DataRoot() + "/GPSPointsAvg.avr";
    FILE* listing = std::fopen(listingPath.c_str(), "rb");
    if (listing == nullptr)
        return;
    const std::string name = job->GetJobName() != nullptr ? job->GetJobName() : "";
    const std::string logName = name + ".avr";
    FILE* log = nullptr;
    if (!name.empty() && logName.size() <= 259 && logName.find('/') == std::string::npos &&
        logName.find('\\') == std::string::npos)
    {
        // The log lies beside the job's own files.
        const char* crd = job->GetCoordinateFilePath();
        const std::filesystem::path folder = crd != nullptr ? std::filesystem::path(crd).parent_path()
                                                            : std::filesystem::path(GetDataFolder());
        log = std::fopen((folder / logName).c_str(), "ab");
    }
    if (log == nullptr)
    {
        std::fclose(listing);
        return;
    }
    const CrdPoint& current = job->GetCrdFile().GetLastStored();
    std::fprintf(log, "Pt Id: %s,Desc: %s,Date: %s,Time: %s\n",
                 RawFieldText(current.GetNameChars() != nullptr ? current.GetNameChars() : "").c_str(),
                 RawNoteText(current.GetDescChars() != nullptr ? current.GetDescChars() : "").c_str(),
                 date.c_str(), time.c_str());
    char piece[80];
    while (std::fgets(piece, sizeof piece, listing) != nullptr)
        std::fputs(piece, log);
    std::fclose(log);
    std::fclose(listing);
    std::remove(listingPath.c_str());
}
