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
#include <core/shell/ShellServices.h>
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
} // namespace

void Data::GetRejectText(int code, int readingResult, String& text) const
{
    GetReadingStateText(code, readingResult, text);
}

int Data::AverageGPSPoints(HWND parent, int readingCount, int conversionKind, int averagingKind,
                           bool countValidOnly, bool beepOnReject, bool showTimeRemaining,
                           bool writeAverageLog, bool offerResults, bool appendNotes)
{
    (void)showTimeRemaining; // the progress window is not part of this build
    (void)writeAverageLog;
    (void)offerResults;
    (void)appendNotes;
    const bool single = readingCount < 2;
    if (single)
        readingCount = 1;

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
    if (cancelled)
        return -2;
    if (valid == 0)
    {
        ShellAlertSound(0);
        return 0;
    }
    ShellAlertSound(1);
    averager.Finish(*this);
    return 1;
}

int Data::TakeAveragedGPSReading(HWND frame, int count, bool countValidOnly, bool beepOnReject,
                                 bool writeAverageLog)
{
    return AverageGPSPoints(frame, count, 1, 0, countValidOnly, beepOnReject, true, writeAverageLog, true,
                            true);
}
