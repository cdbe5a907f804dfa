// Coordinates from the processing list of a raw file: store points as recorded, GNSS positions
// through the working job's coordinate system, occupations the file does not hold; repeated
// measurements of a point reduced as the settings ask; the "Process Results" report.

#include <algorithm>
#include <basekit/DebugLog.h>
#include <cmath>
#include <core/data/LocalCoordinates.h>
#include <core/job/Job.h>
#include <core/job/SettingsLineWriter.h>
#include <core/points/CrdFile.h>
#include <core/raw/RawDataProcessor.h>
#include <core/raw/RawEditSettings.h>
#include <core/util/Conversions.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <platform/CheckedFormat.h>
#include <strings.h>

namespace
{
constexpr unsigned kLocalMask = 0xF6FF;

std::string StripBlanks(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    const std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// The number after a key in a note (",AG" ...); false when the key is absent or nothing follows.
bool NumberAfterKey(const std::string& text, const char* key, std::size_t more, double& value)
{
    const std::size_t at = text.find(key);
    if (at == std::string::npos || text.size() - at <= more)
        return false;
    value = std::atof(text.c_str() + at + std::strlen(key));
    return true;
}

std::string Slashes(std::string text)
{
    RawDataProcessor::ToForwardSlashes(text);
    return text;
}

std::string LatLonText(double degrees)
{
    char text[64];
    FormatAngleAsDMSText(degrees, text);
    return text;
}

// Numeric ids in numeric order, others blind to case.
bool IdBefore(const std::string& a, const std::string& b, bool numeric)
{
    if (numeric)
    {
        const long x = std::atol(a.c_str());
        const long y = std::atol(b.c_str());
        if (x != y)
            return x < y;
    }
    return strcasecmp(a.c_str(), b.c_str()) < 0;
}
} // namespace

RawDataProcessor::RawDataProcessor(Job* job) : m_Job(job)
{
    m_Settings = std::make_unique<RawEditSettings>();
    m_WorkingJob = std::make_unique<Job>();
    m_WorkingJob->project_scale_gps = 1.0;
    m_WorkingJob->SetProjectScaleTS(1.0);
    if (job)
    {
        m_WorkingJob->is_metric = job->is_metric;
        m_RawFile = job->GetRawFilePath();
    }
    m_VertErrAdj = m_Settings->vert_err_adj.Get();
}

void RawDataProcessor::ShowWarning(unsigned textId, const std::string& argument)
{
    // Resource texts may come from a language module: formatted with checked arguments only.
    // Without the program module the processing still says what went wrong.
    String format = String::FromResource(textId);
    if (format.IsEmpty())
        format =
            textId == 9966 ? L"The report file %s cannot be created." : L"The point %s could not be stored.";
    const String text(FormatArguments(format.c_str(), {FormatArgument(argument.c_str())}).c_str());
    LogAndOutputDebugString(text.c_char_str());
    if (m_ShowMessage)
        m_ShowMessage(text);
}

int RawDataProcessor::LookUpPoint(const char* name)
{
    if (!m_Job || !name || !*name || !m_Job->m_crd_file)
        return 0;
    CrdPoint point;
    point.SetNameChars(name);
    if (m_Job->GetCrdFile().GetPoint(point, 1) != 1)
        return 0;
    m_CachedPoint = point;
    return 1;
}

int RawDataProcessor::FindPointInJob(const std::string& id) const
{
    if (!m_Job || id.empty() || !m_Job->m_crd_file)
        return 0;
    CrdPoint point;
    point.SetNameChars(id.c_str());
    return m_Job->GetCrdFile().GetPoint(point, 1) == 1 ? 1 : 0;
}

int RawDataProcessor::StorePoint(const CrdPoint* point)
{
    if (!m_StoreEnabled)
        return 1;
    if (!m_Job || !point)
        return 0;
    return putcrdpoint_(m_Job, point, 0, CRD_STORE_OVERWRITE, nullptr, 0);
}

int RawDataProcessor::StoreCurrentPoint(const char* name, const char* description)
{
    if (!m_StoreEnabled)
        return 1;
    if (!m_Job || !name || !*name || std::strpbrk(name, ",-"))
        return 0;
    const std::string desc = description ? description : "";
    const bool blank = desc.find_first_not_of(" \t") == std::string::npos;
    if (blank && std::fabs(m_CurrentEast) < 1e-6 && std::fabs(m_CurrentNorth) < 1e-6 &&
        std::fabs(m_CurrentElevation) < 1e-6)
        return 0;
    CrdPoint point;
    point.SetNameChars(name);
    if (!m_Job->IsValidPointId(&point, nullptr))
        return 0;
    point.SetDescChars(desc.c_str());
    point.SetCoordinates(m_CurrentEast, m_CurrentNorth, m_CurrentElevation);
    const int32_t result = m_Job->StoreCrdPoint(&point, CRD_STORE_OVERWRITE);
    if (result == 1)
        m_Job->InsertStoredPointNode(point);
    return result;
}

void RawDataProcessor::PrepareScalesAndFiles(bool readFiles)
{
    if (!m_Job)
        return;
    // The working job measures in the job's coordinate system.
    m_WorkingJob->is_metric = m_Job->is_metric;
    m_WorkingJob->is_sp27 = m_Job->is_sp27;
    m_WorkingJob->zone27 = m_Job->zone27;
    m_WorkingJob->zone83 = m_Job->zone83;
    m_WorkingJob->CurrentZone = m_Job->CurrentZone;
    m_WorkingJob->rigid_on = m_Job->rigid_on;
    m_WorkingJob->ApplyProjectionParameters();
    m_WorkingJob->InitGeodetic();
    m_GnssScale = m_Job->project_scale_gps;
    m_TSScale = m_Job->GetProjectScaleTS();
    if (m_FilesFromJob)
        return;
    bool gnssFound = false;
    bool tsFound = false;
    double gnss = 1.0;
    double ts = 1.0;
    ReadScaleNotes(gnssFound, tsFound, gnss, ts);
    m_GnssScale = gnssFound ? gnss : 1.0;
    m_TSScale = tsFound ? ts : 1.0;
    m_WorkingJob->project_scale_gps = m_GnssScale;
    m_WorkingJob->SetProjectScaleTS(m_TSScale);
    if (!readFiles)
        return;
    // A file the notes name replaces the job's only when it exists here.
    std::string name;
    bool found = false;
    if (ReadGeoidNote(name, found) && !name.empty() && std::filesystem::exists(name))
        m_GeoidFile = name;
    if (ReadLocalizationNote(name, found) && !name.empty() && std::filesystem::exists(name))
        m_LocalizationFile = name;
}

int RawDataProcessor::InsertProcessedPoint(const ProcessedGnssPoint& point)
{
    const bool numeric = m_Job && m_Job->GetCrdFormatKind(true) == 0;
    const std::string id = point.m_Point.GetNameChars();
    auto at = std::lower_bound(m_ProcessedGnss.begin(), m_ProcessedGnss.end(), id,
                               [numeric](const ProcessedGnssPoint& p, const std::string& name)
                               { return IdBefore(p.m_Point.GetNameChars(), name, numeric); });
    m_ProcessedGnss.insert(at, point);
    return static_cast<int>(m_ProcessedGnss.size());
}

int RawDataProcessor::ComputeCoordinates(bool gnss, bool points, bool keepList, bool groundHeights)
{
    if (!m_Job || !m_WorkingJob)
        return 0;
    const int gpsMethod = m_Settings ? m_Settings->gps_multiple_meas_method.Get() : MMM_USE_LAST;
    const int tsMethod = m_Settings ? m_Settings->ts_multiple_meas_method.Get() : MMM_USE_LAST;
    const bool averageCoordinates = m_Settings ? m_Settings->average_type_is_coordinate.Get() : true;
    const double horizontalTolerance = m_Settings ? m_Settings->multiple_meas_horz_tol.Get() : 0.5;
    const double verticalTolerance = m_Settings ? m_Settings->multiple_meas_vert_tol.Get() : 0.5;
    m_Computed.Clear();
    m_Computed.m_BacksightReciprocalType =
        m_Settings ? m_Settings->backsight_reciprocal_type.Get() : BRT_NONE;
    m_Computed.m_LookUpPoint = [this](const std::string& id, double& e, double& n, double& z)
    {
        if (!LookUpPoint(id.c_str()))
            return false;
        e = m_CachedPoint.GetEast();
        n = m_CachedPoint.GetNorth();
        z = m_CachedPoint.GetElevation();
        return true;
    };
    m_Computed.m_StorePoint = [this](const std::string& id, double e, double n, double z)
    {
        CrdPoint point;
        point.SetNameChars(id.c_str());
        if (LookUpPoint(id.c_str()))
            point.SetDescChars(m_CachedPoint.GetDescChars());
        point.SetCoordinates(e, n, z);
        return StorePoint(&point) == 1;
    };
    double rodHeight = m_WorkingJob->GetAntennaHeightInJobUnits();

    std::FILE* report = nullptr;
    if (m_ReportEnabled)
    {
        report = m_ReportPath.empty() ? nullptr : std::fopen(m_ReportPath.c_str(), "w");
        if (!report)
        {
            ShowWarning(9966, m_ReportPath);
            return 0;
        }
        std::fputs("Process Results\n", report);
        std::fprintf(report, "Raw file> %s\nCRD file> %s\n", Slashes(m_RawFile).c_str(),
                     Slashes(m_Job->GetCoordinateFilePath() ? m_Job->GetCoordinateFilePath() : "").c_str());
        if (gnss)
        {
            if (m_WorkingJob->rigid_on == 2)
                std::fputs("Localization by Helmert 7 Parameters\n", report);
            else
                std::fprintf(report, "Localization file> %s\n", Slashes(m_LocalizationFile).c_str());
            std::fprintf(report, "Geoid File> %s\n", Slashes(m_GeoidFile).c_str());
            std::fputs("\nPoint     Latitude          Longitude         GPS Elev  Rod Height", report);
            std::fputs("\nNo.       Northing          Easting           Elevation Description", report);
        }
    }

    int rovers = 0;
    int bases = 0;
    bool keepFailed = false;
    int lastStore = 1;
    std::string lastGnssId;
    double lastLatitude = 0.0;
    double lastLongitude = 0.0;
    for (const RawRecord* r = m_ProcessingList; r; r = r->m_Next)
    {
        const RawNote* note = r->m_Note.get();
        if (!gnss || (!r->m_Gps && !note))
        {
            if (r->m_StorePoint)
            {
                const RawPosition& p = *r->m_StorePoint;
                TakeComputedPosition(p.m_PointId, r->m_Row, p.m_EastOrLongitude, p.m_NorthOrLatitude,
                                     p.m_Elevation, tsMethod, true);
                lastStore = StoreCurrentPoint(p.m_PointId.c_str(), p.m_Description.c_str());
                if (lastStore == 0)
                    ShowWarning(9967, p.m_PointId);
            }
            if (r->m_Heights && r->m_Heights->m_RodHeight != kRawMissingValue)
                rodHeight = r->m_Heights->m_RodHeight;
        }
        else if (!r->m_Gps && note)
        {
            const std::string text = StripBlanks(note->m_Text);
            if (text.compare(0, 5, "DZ,PN") != 0)
                continue;
            const std::size_t first = text.find(',');
            const std::size_t second = text.find(',', first + 1);
            const std::string id =
                text.substr(first + 3, second == std::string::npos ? std::string::npos : second - first - 3);
            if (second == std::string::npos || text.size() - second <= 3)
                continue;
            const double depth = std::atof(text.c_str() + second + 3);
            if (depth == 0.0)
                continue;
            if (keepList && !keepFailed && !lastGnssId.empty())
            {
                ProcessedGnssPoint kept;
                kept.m_Point.SetNameChars(lastGnssId.c_str());
                kept.m_Point.SetDescChars(m_CachedPoint.GetDescChars());
                kept.m_Point.SetCoordinates(m_CurrentEast, m_CurrentNorth, m_CurrentElevation - depth);
                kept.m_Latitude = lastLatitude;
                kept.m_Longitude = lastLongitude;
                kept.m_Elevation = m_CurrentElevation - depth;
                kept.m_Record = r;
                if (InsertProcessedPoint(kept) < 0)
                    keepFailed = true;
            }
            if (LookUpPoint(id.c_str()))
            {
                CrdPoint lowered = m_CachedPoint;
                lowered.SetCoordinates(lowered.GetEast(), lowered.GetNorth(), lowered.GetElevation() - depth);
                lastStore = StorePoint(&lowered);
                if (lastStore == 1 && report)
                    std::fprintf(report,
                                 id.size() < 10 ? "%-9.9s %s: %.3f, %s: %.3f\n" : "%s %s: %.3f, %s: %.3f\n",
                                 id.c_str(), "Depth", depth, "Adjusted Elev", lowered.GetElevation());
            }
        }
        else if (r->m_Gps && (!note || m_BaseProcessing != 0))
        {
            const bool base = note != nullptr;
            if (!base && m_BaseProcessing == 1)
                continue;
            const RawPosition& p = *r->m_Gps;
            (base ? bases : rovers)++;
            if (p.m_PointId.empty())
                continue;
            const double latitude = DMSToDecimalDegrees(p.m_NorthOrLatitude);
            const double longitude = DMSToDecimalDegrees(p.m_EastOrLongitude);
            double height = rodHeight;
            if (base)
            {
                // The base's antenna height comes with its record: ground to reference point plus
                // the phase-centre offset.
                double ag = 0.0;
                double pa = 0.0;
                height = 0.0;
                if (NumberAfterKey(note->m_Text, ",AG", 3, ag))
                {
                    height = MetersToFeet(ag, m_Job->is_metric);
                    if (NumberAfterKey(note->m_Text, ",PA", 3, pa))
                        height += MetersToFeet(pa, m_Job->is_metric);
                }
            }
            double north = 0.0;
            double east = 0.0;
            double elevation = 0.0;
            if (!CalcLocalCoordinates(latitude, longitude,
                                      p.m_Elevation - FeetToMeters(height, m_Job->is_metric), *m_WorkingJob,
                                      kLocalMask, &north, &east, &elevation, nullptr))
            {
                // A position the coordinate system refuses is never stored as a point.
                ShowWarning(9967, p.m_PointId);
                continue;
            }
            double tiltEast = 0.0;
            double tiltNorth = 0.0;
            double tiltUp = 0.0;
            const bool tilt = ReadTiltOffsets(r, east, north, elevation, tiltEast, tiltNorth, tiltUp);
            m_CurrentEast = east;
            m_CurrentNorth = north;
            m_CurrentElevation = elevation;
            if (!base)
            {
                TakeComputedPosition(p.m_PointId, r->m_Row, east, north, elevation, gpsMethod, true);
            }
            CrdPoint point;
            point.SetNameChars(p.m_PointId.c_str());
            point.SetDescChars(p.m_Description.c_str());
            point.SetCoordinates(m_CurrentEast, m_CurrentNorth, m_CurrentElevation);
            m_CachedPoint = point;
            lastStore = StorePoint(&point);
            lastGnssId = p.m_PointId;
            lastLatitude = latitude;
            lastLongitude = longitude;
            if (report)
            {
                std::fprintf(report, "\n%-9.9s %-17.17s %-17.17s %-9.3f %.3f", p.m_PointId.c_str(),
                             LatLonText(latitude).c_str(), LatLonText(longitude).c_str(), p.m_Elevation,
                             rodHeight);
                if (tilt)
                    std::fprintf(report, "\n%-9.9s %-17.3f %-17.3f %-9.3f\n", "Tilt", tiltNorth, tiltEast,
                                 tiltUp);
                std::fprintf(report,
                             tilt ? "%-9.9s %-17.4f %-17.4f %-9.4f %s\n"
                                  : "\n%-9.9s %-17.4f %-17.4f %-9.4f %s\n",
                             p.m_PointId.c_str(), m_CurrentNorth, m_CurrentEast, m_CurrentElevation,
                             p.m_Description.c_str());
            }
            if (keepList && !keepFailed)
            {
                ProcessedGnssPoint kept;
                kept.m_Point = point;
                kept.m_Latitude = latitude;
                kept.m_Longitude = longitude;
                kept.m_Elevation = groundHeights ? m_CurrentElevation : m_CurrentElevation + height;
                kept.m_EllipsoidHeight = p.m_Elevation;
                kept.m_Record = r;
                if (InsertProcessedPoint(kept) < 0)
                    keepFailed = true;
            }
        }
        if (lastStore == -55)
            break;
    }

    if (points)
    {
        for (const RawRecord* r = m_ProcessingList; r; r = r->m_Next)
        {
            if (r->m_Observation)
            {
                AddToPointIdList(r->m_Observation->m_FromId.c_str(), nullptr, 1);
                AddToPointIdList(r->m_Observation->m_ToId.c_str(), nullptr, 1);
            }
            else if (r->m_Occupation)
            {
                const RawPosition& p = *r->m_Occupation;
                if (FindPointInJob(p.m_PointId) || FindInPointIdLists(p.m_PointId.c_str(), nullptr) != 0)
                    continue;
                AddToPointIdList(p.m_PointId.c_str(), nullptr, 1);
                TakeComputedPosition(p.m_PointId, r->m_Row, p.m_EastOrLongitude, p.m_NorthOrLatitude,
                                     p.m_Elevation, tsMethod, averageCoordinates);
                if (StoreCurrentPoint(p.m_PointId.c_str(), p.m_Description.c_str()) == 0)
                    ShowWarning(9967, p.m_PointId);
            }
        }
        FreePointIdList(m_SecondPointIds);
    }

    std::string section;
    const bool northFirst = GlobalNorthOrder != 0;
    if (gnss)
        m_Computed.WriteMultipleMeasurements(report ? &section : nullptr, gpsMethod, true,
                                             horizontalTolerance, verticalTolerance, northFirst);
    else
        m_Computed.WriteMultipleMeasurements(report ? &section : nullptr, tsMethod, averageCoordinates,
                                             horizontalTolerance, verticalTolerance, northFirst);
    if (report)
    {
        std::fputs(section.c_str(), report);
        std::fclose(report);
    }

    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::snprintf(m_Job->m_job_info.last_modified_date, sizeof m_Job->m_job_info.last_modified_date,
                  "Last Modified Date: %02d-%02d-%04d", local.tm_mon + 1, local.tm_mday,
                  local.tm_year + 1900);
    std::snprintf(m_Job->m_job_info.last_modified_time, sizeof m_Job->m_job_info.last_modified_time,
                  "Last Modified Time: %02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
    write_inf_file(m_Job);
    m_Computed.Clear();

    if (rovers > 0 || bases > 0)
        m_LastGnssResult = rovers > 0 && bases > 0 ? 2 : (bases > 0 ? 1 : 0);
    return keepFailed ? 2 : 1;
}

void GeodeticToEcef(double latitude, double longitude, double height, double* x, double* y, double* z)
{
    constexpr double a2 = 40680631590769.0;
    constexpr double b2 = 40408299983329.33;
    constexpr double oneMinusE2 = 0.993305619977113;
    const double phi = latitude * M_PI / 180.0;
    const double lambda = longitude * M_PI / 180.0;
    const double c = std::cos(phi);
    const double s = std::sin(phi);
    const double n = a2 / std::sqrt(a2 * c * c + b2 * s * s);
    if (x)
        *x = (n + height) * c * std::cos(lambda);
    if (y)
        *y = (n + height) * c * std::sin(lambda);
    if (z)
        *z = (n * oneMinusE2 + height) * s;
}

void RawDataProcessor::TakeComputedPosition(const std::string& id, int rawLine, double east, double north,
                                            double elevation, int method, bool average)
{
    m_CurrentEast = east;
    m_CurrentNorth = north;
    m_CurrentElevation = elevation;
    ComputedPosition c;
    c.m_ToId = id;
    c.m_RawLine = rawLine;
    c.m_East = east;
    c.m_North = north;
    c.m_Elevation = elevation;
    m_Computed.Push(c);
    m_Computed.ReduceRepeatedMeasurement(m_CurrentEast, m_CurrentNorth, m_CurrentElevation, method, average);
}
