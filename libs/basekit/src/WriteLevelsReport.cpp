#include "TempFileCommit.h"

#include <basekit/Errors.h>
#include <basekit/Format.h>
#include <basekit/LevelList.h>
#include <basekit/WriteLevelsReport.h>
#include <cmath>
#include <cstdarg>
#include <cstring>
#include <ctime>
#include <platform/Files.h>
#include <string_view>
#include <vector>

namespace
{
constexpr ErrorID kErrWrite = 24; // a file cannot be written (with the path)
constexpr ErrorID kErrOpen = 92;  // a file cannot be opened (with the path)
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
} // namespace

WriteLevelsReport::WriteLevelsReport(LevelList* list, Units::DisplayUnits angleUnit,
                                     Units::DisplayUnits distanceUnit)
    : m_list(list), m_angleUnit(angleUnit), m_distanceUnit(distanceUnit)
{
}

WriteLevelsReport::~WriteLevelsReport()
{
    if (m_file != nullptr)
        CloseFile();
}

void WriteLevelsReport::Write(const char* format, ...)
{
    if (m_file == nullptr)
        return;
    va_list args;
    va_start(args, format);
    vsnprintf(m_line, sizeof m_line, format, args);
    va_end(args);
    // The line is data, not a format.
    const size_t length = strlen(m_line);
    if (fwrite(m_line, 1, length, m_file) != length)
        m_writeFailed = true;
}

std::string WriteLevelsReport::AngleText(double radians) const
{
    const String text = Format::rad2s(radians, 1, m_angleUnit, true);
    return text.c_char_str();
}

bool WriteLevelsReport::WriteReportFile(const String& path)
{
    if (m_file != nullptr)
        CloseFile();
    const std::string system = Files::ToSystemPath(std::wstring_view(path.c_str(), path.Length()));
    if (!Files::CreateTempBeside(system, m_tempPath) || (m_file = Files::Open(m_tempPath, "w")) == nullptr)
    {
        if (!m_tempPath.empty())
            Files::RemoveFile(m_tempPath);
        m_tempPath.clear();
        ErrorString(kErrOpen, path);
        return false;
    }
    m_targetPath = Files::ReplaceTarget(system);
    m_writeFailed = false;

    WriteIntro();
    if (m_list == nullptr || m_list->IsEmpty())
    {
        WriteIsEmpty();
    }
    else
    {
        m_list->Compute();
        WriteSummary();
        WriteHeaderReport1();
        WriteHeaderReport2();
        WriteUnits();
        WriteNewline();
        m_cumulativeDistance = 0.0;
        if (m_list->setTop() == nullptr)
            WriteIsEmpty();
        while (m_list->m_current != nullptr)
        {
            // The blocks move the cursor to the end of the run they report.
            const LEVELS_RAWREC rec = m_list->m_current->rec;
            WriteProcess(rec);
            m_list->setNext();
        }
        if (std::fabs(m_cumulativeDistance - (m_list->m_bsDistSum + m_list->m_fsDistSum)) > 0.001)
            Write("ERROR: Loop not closed and will not be adjusted.");
    }
    if (!CloseFile())
    {
        ErrorString(kErrWrite, path);
        return false;
    }
    return true;
}

bool WriteLevelsReport::CloseFile()
{
    return CommitTempFile(m_file, m_tempPath, m_targetPath, !m_writeFailed);
}

void WriteLevelsReport::WriteIntro()
{
    Write("Level Loop Report\n");
    char name[kLevelLineSize] = {};
    if (m_list != nullptr)
        m_list->GetOutputFile(name, sizeof name);
    Write("File: %s\n", name);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    Write("\nProcessed %02u/%02u/%04u %02u:%02u:%02u\n\n", static_cast<unsigned>(local.tm_mon + 1),
          static_cast<unsigned>(local.tm_mday), static_cast<unsigned>(local.tm_year + 1900),
          static_cast<unsigned>(local.tm_hour), static_cast<unsigned>(local.tm_min),
          static_cast<unsigned>(local.tm_sec));
}

void WriteLevelsReport::WriteIsEmpty()
{
    Write("No Level Data to process.\n");
}

void WriteLevelsReport::WriteSummary()
{
    const double foresights = m_list->GetFShdist();
    const double backsights = m_list->GetBShdist();
    m_loopLength = foresights + backsights;
    const double closure = m_list->GetClosure();
    char number[kLevelLineSize];

    snprintf(number, sizeof number, "%9.3lf", foresights);
    Write("Length(-):  %s\n", number);
    snprintf(number, sizeof number, "%9.3lf", backsights);
    Write("Length(+):  %s\n", number);
    snprintf(number, sizeof number, "%9.3lf", m_loopLength);
    Write("Loop Length:%s\n", number);

    char closureText[kLevelLineSize];
    if (closure > kLevelUnknown)
        snprintf(closureText, sizeof closureText, "%9.3lf", std::fabs(closure));
    else
        snprintf(closureText, sizeof closureText, "No Ending Benchmark");
    Write("Closure:    %s\n", closureText);

    if (m_list->GetEndBMElev() > kLevelUnknown)
    {
        char error[kLevelLineSize];
        if (closure == 0.0)
            snprintf(error, sizeof error, "%9s", "Perfect");
        else
            snprintf(error, sizeof error, "1:%.0lf", std::fabs(m_loopLength / closure));
        Write("Error:%15s\n", error);
    }
    else
        Write("Error:%15s\n", closureText);
    Write("\n");
}

void WriteLevelsReport::WriteHeaderReport1()
{
    const LEVELS_RAWREC* h = m_list->GetHeader1();
    if (h == nullptr)
        return;
    Write("Loop:    %s\n", h->hdr1.loop);
    Write("Operator:%s\n", h->hdr1.op);
    Write("Project: %s\n", h->hdr1.project);
}

void WriteLevelsReport::WriteHeaderReport2()
{
    const LEVELS_RAWREC* h = m_list->GetHeader2();
    if (h == nullptr)
        return;
    Write("Created: %s %s\n", h->hdr2.date, h->hdr2.time);
    Write("Press:   %s\n", h->hdr2.pressure);
    Write("Temp:    %s\n", h->hdr2.temperature);
}

void WriteLevelsReport::WriteUnits()
{
    const String name = Units::units2s(m_distanceUnit);
    Write("Units:   %s\n", name.c_char_str());
}

void WriteLevelsReport::WriteNewline()
{
    Write("\n");
}

void WriteLevelsReport::WriteProcess(const LEVELS_RAWREC& rec)
{
    if (rec.active == 0)
        return;
    switch (rec.type)
    {
    case LEV_BM:
        if (rec.bm.compElev != kLevelUnknown)
            return; // the closing benchmark is reported with the foresight on it
        WriteBMPlusReport(rec.bm);
        return;
    case LEV_BS:
        WriteTPPlusReport(rec.shot);
        return;
    case LEV_FS:
        WriteMinusReport(rec.shot);
        return;
    default:
        return;
    }
}

void WriteLevelsReport::WriteBMPlusReport(const LevelsBM& bm)
{
    const LEVELS_RAWREC* bs = m_list->ScanForRec(LEV_BS);
    if (bs == nullptr)
    {
        Write("\nError: Missing TP BS record after BM+\n");
        return;
    }
    const double height = bs->shot.IsDigitalLevelShotType() ? kLevelUnknown : bm.rodHt;
    WriteHtZPtDesc("BM+", height, bm.elev, bm.pt, bm.desc);
    const std::string point = bs->shot.pt;
    WriteDataAndSummary("HI", "AdjHI", point.c_str(), LEV_BS);
}

void WriteLevelsReport::WriteTPPlusReport(const LevelsShot& shot)
{
    const double height = shot.IsDigitalLevelShotType() ? kLevelUnknown : shot.rodHt;
    WriteHtZPtDesc("TP+", height, kLevelUnknown, shot.pt, shot.desc);
    WriteDataAndSummary("HI", "AdjHI", shot.pt, LEV_BS);
}

void WriteLevelsReport::WriteMinusReport(const LevelsShot& shot)
{
    if (strcmp(shot.pt, m_list->m_endBMName) == 0)
        WriteBMMinusReport(shot);
    else if (m_list->m_points.IsTP(shot.pt))
        WriteTPMinusReport(shot);
    else
        WriteSSMinusReport(shot);
}

void WriteLevelsReport::WriteBMMinusReport(const LevelsShot& shot)
{
    const double height = shot.IsDigitalLevelShotType() ? kLevelUnknown : shot.rodHt;
    WriteHtZPtDesc("BM-", height, kLevelUnknown, shot.pt, shot.desc);
    WriteDataAndSummary("Meas", "BM", shot.pt, LEV_FS);
}

void WriteLevelsReport::WriteTPMinusReport(const LevelsShot& shot)
{
    const double height = shot.IsDigitalLevelShotType() ? kLevelUnknown : shot.rodHt;
    WriteHtZPtDesc("TP-", height, kLevelUnknown, shot.pt, shot.desc);
    WriteDataAndSummary("TP", "AdjTP", shot.pt, LEV_FS);
}

void WriteLevelsReport::WriteSSMinusReport(const LevelsShot& shot)
{
    const double height = shot.IsDigitalLevelShotType() ? kLevelUnknown : shot.rodHt;
    WriteHtZPtDesc("SS-", height, kLevelUnknown, shot.pt, shot.desc);
    WriteDataAndSummary("SS", "AdjSS", shot.pt, LEV_FS);
}

void WriteLevelsReport::WriteHtZPtDesc(const char* label, double height, double elevation, const char* point,
                                       const char* description)
{
    char heightText[kLevelLineSize] = {};
    if (height > kLevelUnknown)
        snprintf(heightText, sizeof heightText, " HT:%.3lf", height);
    if (elevation > kLevelUnknown)
        Write("%s%s Z:%.3lf\nPt:%-10sDesc:%s\n", label, heightText, elevation, point, description);
    else
        Write("%s%s\nPt:%-10sDesc:%s\n", label, heightText, point, description);
}

void WriteLevelsReport::WriteMeasurement(double distance, double zenith)
{
    const std::string angle = AngleText(zenith);
    if (distance > 0.0)
        Write(" SD:%8.3lf  ZA:%s", distance, angle.c_str());
    else
        Write("              ZA:%s", angle.c_str());
}

void WriteLevelsReport::WriteMeasurementPair(double distance1, double zenith1, double distance2,
                                             double zenith2)
{
    if (!(distance1 > 0.0 && zenith1 > 0.0))
        return;
    WriteMeasurement(distance1, zenith1);
    Write("\n");
    if (zenith2 > 0.0)
    {
        WriteMeasurement(distance2, zenith2);
        const double s = distance2 > 0.0 ? distance2 : distance1;
        Write(" dZ:%.3lf\n", std::fabs(distance1 * std::cos(zenith1) - s * std::cos(zenith2)));
    }
}

void WriteLevelsReport::WriteDigitalLevelMeasurement(double vertical, double horizontal)
{
    if (horizontal > 0.0)
        Write(" VD:%8.3lf  HD:%8.3lf", vertical, horizontal);
    else if (vertical != kLevelUnknown)
        Write(" VD:%8.3lf ", vertical);
}

void WriteLevelsReport::WriteDataAndSummary(const char* label1, const char* label2, const char* point,
                                            LEV_TYPE type)
{
    std::vector<LEVELS_RAWREC*> run;
    m_list->WalkRun(point, type, run);

    double z1 = kLevelUnknown, s1 = kLevelUnknown, z2 = kLevelUnknown, s2 = kLevelUnknown;
    double minSd = -kLevelUnknown, maxSd = 0.0, minZa = -kLevelUnknown, maxZa = 0.0;
    for (const LEVELS_RAWREC* rec : run)
    {
        const LevelsShot& shot = rec->shot;
        if (shot.IsTrigShotType())
        {
            const double z = shot.zenith;
            const double s = shot.slopeDist;
            if (s > 0.0)
            {
                minSd = std::fmin(minSd, s);
                maxSd = std::fmax(maxSd, s);
            }
            if (z > 0.0)
            {
                const double faceOne = z > kPi ? kTwoPi - z : z;
                minZa = std::fmin(minZa, faceOne);
                maxZa = std::fmax(maxZa, faceOne);
            }
            if (z > kPi)
            {
                if (z2 > 0.0)
                {
                    WriteMeasurementPair(s1, z1, s2, z2);
                    z1 = kLevelUnknown;
                }
                z2 = z;
                s2 = s;
            }
            else
            {
                if (z1 > 0.0)
                {
                    WriteMeasurementPair(s1, z1, s2, z2);
                    z2 = kLevelUnknown;
                }
                z1 = z;
                s1 = s;
            }
        }
        else if (shot.IsDigitalLevelShotType())
            WriteDigitalLevelMeasurement(shot.levelVd, shot.levelHd);
    }
    WriteMeasurementPair(s1, z1, s2, z2);

    if (run.empty() || m_loopLength == 0.0)
        return;
    const LevelsShot& last = run.back()->shot;
    if (last.inLoop != 0 && last.horizDist > 0.0)
        m_cumulativeDistance += last.horizDist;

    if (maxSd > 0.0)
        Write("dSD:%8.3lf ", maxSd - minSd);
    if (maxZa > 0.0)
        Write("dZA:%s ", AngleText(maxZa - minZa).c_str());
    Write("\n");
    Write("dZ: %8.3lf %s:%*.3lf\n", last.vertDiff, label1, static_cast<int>(13 - strlen(label1)), last.elev);
    if (m_list->GetClosure() != kLevelUnknown)
        Write("Adj:%8.3lf %s:%*.3lf\n", last.adjElev - last.elev, label2,
              static_cast<int>(13 - strlen(label2)), last.adjElev);
    Write("\n");
}
