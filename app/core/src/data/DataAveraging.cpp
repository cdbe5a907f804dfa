// Averaging a series of GNSS readings, one a second, into the point the hub
// keeps for storing.

#include <algorithm>
#include <basekit/DebugLog.h>
#include <chrono>
#include <core/data/Data.h>
#include <core/data/GPSPointAverager.h>
#include <core/instruments/DeviceManager.h>
#include <core/instruments/GPSDriverController.h>
#include <core/job/Job.h>
#include <core/raw/RawRecordBuffer.h>
#include <core/shell/ShellServices.h>
#include <core/util/Conversions.h>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <platform/CheckedFormat.h>
#include <platform/Files.h>
#include <platform/Folders.h>
#include <platform/MessageBox.h>
#include <platform/WindowMessages.h>
#include <thread>

namespace
{
// Readings are taken at most once a second.
constexpr auto kReadingPeriod = std::chrono::milliseconds(1000);
constexpr auto kPacingStep = std::chrono::milliseconds(100);
// Without a window to cancel from, a receiver that stops answering ends
// the averaging after this many failed attempts in a row.
constexpr int kMaxFailedAttemptsInRow = 30;
// After this many identical readings the attempt counts as failed.
constexpr int kMaxIdenticalRepeats = 10;
// Reading mode of the averaging: the newest reading.
constexpr int kAveragingReadingMode = 2;

void LogGPSTime(const char* format, const KorvaneTime& time)
{
    long week = 0, seconds = 0, ms = 0;
    time.GetGPSTime(week, seconds, ms);
    g_debug->WriteDebugComment(NOT_SPECIFIED, format, week, seconds * 1000 + ms);
}

String Resource(unsigned id)
{
    String text;
    text.LoadStringW(id);
    return text;
}

// Appends formatted text; the formats are the program's own literals.
void AppendFormat(std::string& text, const char* format, ...) __attribute__((format(printf, 2, 3)));
void AppendFormat(std::string& text, const char* format, ...)
{
    char buffer[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    text += buffer;
}

std::string ProgramFolderFile(const char* name)
{
    return (std::filesystem::path(Folders::DataRoot()) / name).string();
}

void GPSWeekAndMs(const KorvaneTime& time, long& week, long& ms)
{
    long seconds = 0, milliseconds = 0;
    time.GetGPSTime(week, seconds, milliseconds);
    ms = seconds * 1000 + milliseconds;
}

// One accepted reading in the per-reading log: the grid part (not for a
// geodetic average), the geodetic part and the quality part.
void AppendLogLine(std::string& log, const Data& hub, const GPSPointAverager& averager)
{
    const GPSReading& block = hub.PositionBlock();
    if (averager.Kind() != 2)
    {
        const Point point = hub.GetCurrentPoint();
        AppendFormat(log, "GNSS,%d,%.4lf,%.4lf,%.4lf", averager.ValidCount(), point.y, point.x, point.z);
    }
    double latitude = 0, longitude = 0, height = 0;
    hub.GetStoragePosition(latitude, longitude, height);
    const Job* job = hub.GetJob();
    AppendFormat(log, ",%.8lf,%.8lf,%.4lf,%.4lf,%.4lf", hub.GetLatitudeDegrees(), hub.GetLongitudeDegrees(),
                 MetersToFeet(height, job ? job->is_metric : 1), block.m_horizontal_precision,
                 block.m_vertical_precision);
    AppendFormat(log, ",%d,%.4lf,%.4lf,%.4lf\n", static_cast<int>(block.m_sats_used),
                 static_cast<double>(hub.PDOP()), block.m_hdop, block.m_vdop);
}

void AppendResultLines(std::string& log, const Data& hub, const GPSPointAverager& a, int unit)
{
    double mean[3], sd[3];
    a.Statistics(mean, sd);
    const AveragingExtremes* grid[3] = {&a.east, &a.north, &a.elevation};
    if (a.Kind() == 2)
    {
        grid[0] = &a.latitude;
        grid[1] = &a.longitude;
        grid[2] = &a.storageHeight;
    }
    double latitude = 0, longitude = 0, height = 0;
    hub.GetStoragePosition(latitude, longitude, height);
    log += "RES,Value,Avg,Min,Max,SDev\n";
    AppendFormat(log, "RES,Eas,%.4lf,%.4lf,%.4lf,%.4lf\n", mean[0], grid[0]->min, grid[0]->max, sd[0]);
    AppendFormat(log, "RES,Nor,%.4lf,%.4lf,%.4lf,%.4lf\n", mean[1], grid[1]->min, grid[1]->max, sd[1]);
    AppendFormat(log, "RES,Elv,%.4lf,%.4lf,%.4lf,%.4lf\n", mean[2], grid[2]->min, grid[2]->max, sd[2]);
    AppendFormat(log, "RES,Lat,%.8lf,%.8lf,%.8lf\n", hub.GetLatitudeDegrees(), a.latitude.min,
                 a.latitude.max);
    AppendFormat(log, "RES,Lon,%.8lf,%.8lf,%.8lf\n", hub.GetLongitudeDegrees(), a.longitude.min,
                 a.longitude.max);
    AppendFormat(log, "RES,Hgt,%.4lf,%.4lf,%.4lf\n", MetersToFeet(height, unit),
                 MetersToFeet(a.storageHeight.min, unit), MetersToFeet(a.storageHeight.max, unit));
    AppendFormat(log, "RES,HRMS,%.4lf,%.4lf,%.4lf,%.4lf\n", a.hrms.Mean(), a.hrms.Min(), a.hrms.Max(),
                 a.hrms.StdDev(0));
    AppendFormat(log, "RES,VRMS,%.4lf,%.4lf,%.4lf,%.4lf\n", a.vrms.Mean(), a.vrms.Min(), a.vrms.Max(),
                 a.vrms.StdDev(0));
    AppendFormat(log, "RES,SAT,%d,%d,%d\n", a.MeanSatellites(), a.satellitesMin, a.satellitesMax);
    AppendFormat(log, "RES,PDOP,%.4lf,%.4lf,%.4lf\n", a.MeanPDOP(), a.pdop.min, a.pdop.max);
    AppendFormat(log, "RES,HDOP,%.4lf,%.4lf,%.4lf\n", a.MeanHDOP(), a.hdop.min, a.hdop.max);
    AppendFormat(log, "RES,VDOP,%.4lf,%.4lf,%.4lf\n", a.MeanVDOP(), a.vdop.min, a.vdop.max);
    AppendFormat(log, "RES,AGE,%.4lf,%.4lf,%.4lf\n", a.MeanAge(), a.age.min, a.age.max);
}

// The precision line of the summary: the label (its colon removed, upper
// case) with the mean, then the deviation and the extremes.
void AppendPrecisionLine(std::string& summary, const String& label, const RunningStatistics& s)
{
    std::string name = label.c_char_str();
    if (!name.empty() && name.back() == ':')
        name.pop_back();
    for (char& c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const std::wstring composed = FormatArguments(Resource(11339).c_str(), {name.c_str(), s.Mean()});
    std::string title = String(composed.c_str()).c_char_str();
    if (title.size() > 127)
        title.resize(127);
    AppendFormat(summary, "\n--%s SD: %.4lf Min: %.4lf Max: %.4lf", title.c_str(), s.StdDev(0), s.Min(),
                 s.Max());
}

std::string SummaryText(const GPSPointAverager& a)
{
    double mean[3], sd[3];
    a.Statistics(mean, sd);
    std::string text;
    AppendFormat(text,
                 "\n--Nor Min: %.4lf  Max: %.4lf\n--Eas Min: %.4lf  Max: %.4lf\n--Elv Min: %.4lf  Max: %.4lf"
                 "\n--Nor Avg: %.4lf  SD: %.4lf\n--Eas Avg: %.4lf  SD: %.4lf\n--Elv Avg: %.4lf  SD: %.4lf",
                 a.north.min, a.north.max, a.east.min, a.east.max, a.elevation.min, a.elevation.max, mean[1],
                 sd[1], mean[0], sd[0], mean[2], sd[2]);
    if (a.northError.Mean() > 0.0 && a.eastError.Mean() > 0.0)
        AppendFormat(
            text,
            "\n--NRMS Avg: %.4lf SD: %.4lf Min: %.4lf Max: %.4lf\n--ERMS Avg: %.4lf SD: %.4lf Min: %.4lf "
            "Max: %.4lf",
            a.northError.Mean(), a.northError.StdDev(0), a.northError.Min(), a.northError.Max(),
            a.eastError.Mean(), a.eastError.StdDev(0), a.eastError.Min(), a.eastError.Max());
    AppendPrecisionLine(text, LoadCoordLabelA(), a.hrms);
    AppendPrecisionLine(text, LoadCoordLabelB(), a.vrms);
    AppendFormat(
        text,
        "\n--HDOP Avg: %.4lf  Min: %.4lf Max: %.4lf\n--VDOP Avg: %.4lf Min: %.4lf Max: %.4lf\n--PDOP Avg: "
        "%.4lf Min: %.4lf Max: %.4lf",
        a.MeanHDOP(), a.hdop.min, a.hdop.max, a.MeanVDOP(), a.vdop.min, a.vdop.max, a.MeanPDOP(), a.pdop.min,
        a.pdop.max);
    AppendFormat(text, "\n--AGE Avg: %.4lf Min: %.4lf Max: %.4lf", a.MeanAge(), a.age.min, a.age.max);
    AppendFormat(text, "\n--Number of Satellites Avg: %d Min: %d Max: %d", a.MeanSatellites(),
                 a.satellitesMin, a.satellitesMax);
    return text;
}

// Appends a piece while the notes stay below 499 characters.
void AppendNote(std::string& notes, const std::string& piece)
{
    if (notes.size() + piece.size() < 499)
        notes += piece;
}
} // namespace

std::string Data::AveragingNotesFor(const char* pointId) const
{
    // The notes carry a place for the point id; it is filled as text, never
    // through a format, so an id with "%" in it stays as it is.
    std::string notes = m_averaging_notes;
    const std::size_t at = notes.find("%s");
    if (at != std::string::npos)
        notes.replace(at, 2, pointId ? pointId : "");
    return notes;
}

void Data::GetRejectText(int code, int readingResult, String& text) const
{
    GetReadingStateText(code, readingResult, text);
}

int Data::AverageGPSPoints(HWND parent, int readingCount, int conversionKind, int averagingKind,
                           bool countValidOnly, bool beepOnReject, bool showTimeRemaining,
                           bool writeAverageLog, bool offerResults, bool appendNotes)
{
    (void)showTimeRemaining; // the progress and results windows are not part of this build
    (void)offerResults;
    const bool single = readingCount < 2;
    if (single)
        readingCount = 1;
    const std::string summaryPath = ProgramFolderFile("gpsavgtmp.txt");
    const std::string logPath = ProgramFolderFile("GPSPointsAvg.avr");
    const bool writeLog = writeAverageLog && !single;
    std::error_code ignored;
    if (!single)
        std::filesystem::remove(summaryPath, ignored);
    std::string log;
    if (writeLog)
        log = "GNSS,Read#,East,North,Elv,Lat,Lon,Height,HRMS,VRMS,SATS,PDOP,HDOP,VDOP\n";
    m_averaging_notes.clear();
    KorvaneTime startTime, endTime;

    GPSDriverController* gps = DeviceManager::Instance().GetGPSController();
    const GPSControllerSettings& settings = gps->GetGPSControllerSettings();
    const AveragingTolerances tolerances{settings.tol_cep, settings.tol_sep, settings.tol_pdop};
    const bool rawOnly = gps->IsRawOnly();
    const bool noPrecision = IsGPSType60Or85();

    m_averaged_vector.ClearAccumulator();
    GPSPointAverager averager(readingCount, averagingKind);
    m_averaging_attempts.assign(static_cast<std::size_t>(readingCount), 0);

    Job* job = GetJob();
    bool cancelled = false;
    bool started = false;
    int failedInRow = 0;
    int i = 0;
    while (i < readingCount && !cancelled)
    {
        const auto t0 = std::chrono::steady_clock::now();
        int r = TakeGPSReading(conversionKind, kAveragingReadingMode);
        if (r == -1)
        {
            // The controller cannot communicate: there is nothing to wait for.
            cancelled = true;
            break;
        }
        if (!started && r == 1)
        {
            started = true;
            startTime = m_reading_time;
            LogGPSTime("Start GPS Time: SW%ld,ST%ld", m_reading_time);
        }

        int repeats = 0;
        while (r == 1 && averager.RepeatsLast(*this))
        {
            if (repeats == kMaxIdenticalRepeats)
            {
                TakeGPSReading(conversionKind, kAveragingReadingMode);
                r = -1;
                break;
            }
            r = TakeGPSReading(conversionKind, kAveragingReadingMode);
            ++repeats;
        }

        if (r == 1)
        {
            failedInRow = 0;
            bool spreadExceeded = false;
            const int u = averager.Classify(*this, tolerances, rawOnly, noPrecision, spreadExceeded);
            if (spreadExceeded)
            {
                ShellAlertSound(0);
                const String caption = Resource(1370);
                if (ShellMessageBox(parent, Resource(6753), &caption, MB_RETRYCANCEL | MB_ICONEXCLAMATION) ==
                    IDRETRY)
                {
                    averager.Reset();
                    std::fill(m_averaging_attempts.begin(), m_averaging_attempts.end(), 0);
                    m_averaged_vector.ClearAccumulator();
                    i = 0;
                }
                else
                    cancelled = true;
            }
            if (u != AVERAGING_ACCEPTED)
            {
                m_averaging_attempts[static_cast<std::size_t>(i)] = u;
                if (beepOnReject)
                    ShellAlertSound(1);
                if (!countValidOnly)
                    ++i;
            }
            else
            {
                averager.Accept(*this);
                if (writeLog)
                    AppendLogLine(log, *this, averager);
                endTime = m_reading_time;
                if (job && job->store_gps_vectors && m_vector.HasData())
                {
                    m_averaged_vector.Accumulate(m_vector);
                    if (m_vector.marker)
                        m_averaged_vector.SetMarker();
                }
                LogGPSTime("Last GPS Time: EW%ld,ET%ld", m_reading_time);
                ++i;
            }
        }
        else
        {
            m_averaging_attempts[static_cast<std::size_t>(i)] = AVERAGING_NO_READING;
            if (++failedInRow >= kMaxFailedAttemptsInRow)
                cancelled = true;
        }

        if (i < readingCount && !cancelled)
        {
            while (std::chrono::steady_clock::now() - t0 < kReadingPeriod)
                std::this_thread::sleep_for(kPacingStep);
        }
    }

    const int valid = averager.ValidCount();
    if (cancelled || valid == 0)
    {
        // The per-reading log keeps what was written; nothing else is.
        if (writeLog && !Files::ReplaceFileContents(logPath, log))
            g_debug->WriteDebugComment(NOT_SPECIFIED, "Data::AverageGPSPoints %s not written",
                                       logPath.c_str());
        if (cancelled)
            return -2;
        ShellAlertSound(0);
        return 0;
    }
    ShellAlertSound(1);
    averager.Finish(*this);
    const int unit = job ? job->is_metric : 1;
    if (writeLog)
    {
        AppendResultLines(log, *this, averager, unit);
        if (!Files::ReplaceFileContents(logPath, log))
            g_debug->WriteDebugComment(NOT_SPECIFIED, "Data::AverageGPSPoints %s not written",
                                       logPath.c_str());
    }
    if (!single && !Files::ReplaceFileContents(summaryPath, SummaryText(averager)))
        g_debug->WriteDebugComment(NOT_SPECIFIED, "Data::AverageGPSPoints %s not written",
                                   summaryPath.c_str());

    long startWeek = 0, startMs = 0, endWeek = 0, endMs = 0;
    GPSWeekAndMs(startTime, startWeek, startMs);
    GPSWeekAndMs(endTime, endWeek, endMs);
    std::string piece;
    AppendFormat(piece, "\n--GT,PN%%s,SW%ld,ST%ld", startWeek, startMs);
    AppendNote(m_averaging_notes, piece);
    piece.clear();
    AppendFormat(piece, ",EW%ld,ET%ld", endWeek, endMs);
    AppendNote(m_averaging_notes, piece);
    const struct
    {
        const char* format;
        int count;
    } counts[] = {{"\n--Valid Readings: %d of %d", valid},
                  {"\n--Fixed Readings: %d of %d", averager.fixed},
                  {"\n--Float Readings: %d of %d", averager.floating},
                  {"\n--DGPS Readings: %d of %d", averager.dgps},
                  {"\n--RTX Readings: %d of %d", averager.rtx},
                  {"\n--AUTO Readings: %d of %d", averager.autonomous}};
    for (std::size_t c = 0; c < sizeof counts / sizeof counts[0]; ++c)
    {
        if (c > 0 && counts[c].count <= 0)
            continue;
        piece.clear();
        AppendFormat(piece, counts[c].format, counts[c].count, readingCount);
        AppendNote(m_averaging_notes, piece);
    }
    if (appendNotes && RawRecordBuffer().size() + m_averaging_notes.size() < 499)
        RawRecordBuffer() += m_averaging_notes;
    return 1;
}

int Data::TakeAveragedGPSReading(HWND frame, int count, bool countValidOnly, bool beepOnReject,
                                 bool writeAverageLog)
{
    return AverageGPSPoints(frame, count, 1, 0, countValidOnly, beepOnReject, true, writeAverageLog, true,
                            true);
}
