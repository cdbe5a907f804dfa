// The store command of the main view: the reading is taken or re-taken, the
// point and the reading are checked, and StoreActual stores the point with
// its raw records.
#include <basekit/DebugLog.h>
#include <basekit/KorvaneTime.h>
#include <core/data/Data.h>
#include <core/entry/PointRecords.h>
#include <core/instruments/DeviceManager.h>
#include <core/instruments/GPSDriverController.h>
#include <core/job/Job.h>
#include <core/points/CrdFile.h>
#include <core/raw/RawRecordBuffer.h>
#include <cstring>
#include <platform/MessageBox.h>
#include <platform/framework/FrameWnd.h>
#include <shell/ZyvantMessageBox.h>
#include <view/ErrorAndBlunderDetection.h>
#include <view/StoreValues.h>
#include <view/ZyvantView.h>

namespace
{
constexpr double kNoHeight = 98765432.1;

bool IsStakeRoutine(int routine)
{
    switch (routine)
    {
    case 2:
    case 3:
    case 5:
    case 6:
    case 17:
    case 18:
    case 23:
        return true;
    default:
        return false;
    }
}

void DropPendingRawText()
{
    RawRecordBuffer().clear();
}
} // namespace

int CZyvantView::OnStoreStore(bool fromGPS)
{
    LogFunctionEntryExit scope(static_cast<DebugFilter>(0x20000000), "CZyvantView::OnStoreStore");
    m_gis_marker = -1;
    m_pending_index = 0;
    m_store_east = m_store_north = m_store_elevation = 0.0;
    m_saved_keep_description = 0;
    Job* job = m_job;
    if (job == nullptr || m_data == nullptr || m_data_aux == nullptr)
        return 0;
    // A failed coordinate-file write stops store by interval until the
    // routine is started again.
    if (m_routine == 7 && StoreFailureLatch > 0)
        return -55;

    bool rawTextPending = false;
    char note[500] = "";
    int result = PrepareStoreReading(fromGPS, rawTextPending, note, sizeof note);
    if (result != 1)
        return result;

    PointIdDesc point;
    double newHeight = kNoHeight;
    const int checked = CheckPointBeforeStore(fromGPS, point, newHeight);
    if (checked != 1)
        return checked;

    m_saved_keep_description = static_cast<uint8_t>(job->m_keep_description);
    ApplyRodHeightToStorePosition(newHeight, fromGPS);

    long gpsTime[2] = {0, 0};
    const bool timed = GetStoreGPSTime(fromGPS, gpsTime[0], gpsTime[1]);

    StoreRequest request;
    request.parent = GetParentFrame();
    request.gnss = fromGPS;
    request.pendingNote = note;
    request.gpsTime = timed ? gpsTime : nullptr;
    result = StorePoint(request, point);

    FinishStore(fromGPS, newHeight, result == 1);
    ClearPendingObservation();
    return result;
}

bool CZyvantView::GetStoreGPSTime(bool fromGPS, long& week, long& milliseconds) const
{
    // The time tag goes with single readings and store by interval.
    week = 0;
    milliseconds = 0;
    if (!fromGPS || ReadingState == 4 || m_job == nullptr || (m_job->stake_ave != 1 && m_routine != 7))
        return false;
    long seconds = 0, ms = 0;
    m_data_aux->m_reading_time.GetGPSTime(week, seconds, ms);
    milliseconds = seconds * 1000 + ms;
    return true;
}

int CZyvantView::StorePoint(const StoreRequest& request, PointIdDesc& point)
{
    StoreOutcome outcome;
    StoreActual(request, &point, outcome);
    return NormalizeStoreResult(outcome.result);
}

void CZyvantView::FinishStore(bool fromGPS, double newHeight, bool stored)
{
    AfterStoreUpdate(fromGPS, newHeight, stored);
    if (m_job != nullptr)
        m_job->m_keep_description = m_saved_keep_description;
}

int CZyvantView::PrepareStoreReading(bool fromGPS, bool& rawTextPending, char* note, int noteSize)
{
    int readingResult = 1;
    if (fromGPS && !RereadIfNeeded(readingResult))
    {
        DropPendingRawText();
        return readingResult;
    }
    if (!RawRecordBuffer().empty())
        rawTextPending = true;
    if (!IsStakeRoutine(m_routine) && m_routine != 14 && m_routine != 20 && m_routine != 21)
        CopyReadingToSecondHub();
    const Point position = m_data_aux->GetForPointStorage_xyz(fromGPS);
    // Storage points hold the northing in x and the easting in y.
    m_store_north = position.x;
    m_store_east = position.y;
    m_store_elevation = position.z;

    int checked = 0;
    if (!CheckErrorsAndBlunders(fromGPS, note, noteSize, checked))
    {
        DropPendingRawText();
        return checked;
    }
    if (!RawRecordBuffer().empty())
        rawTextPending = true;
    if (ConfirmStakeTolerance())
    {
        if (rawTextPending)
            DropPendingRawText();
        return 0;
    }
    return 1;
}

bool CZyvantView::RereadIfNeeded(int& readingResult)
{
    readingResult = 1;
    GPSDriverController* gps = DeviceManager::Instance().GetGPSController();
    if (gps == nullptr || !gps->HasDriver() || ReadingState == 2)
        return true;
    const bool mayReread = (m_routine == 1 && ReadingState != 4) || IsStakeRoutine(m_routine) ||
                           m_routine == 20 || m_routine == 21;
    if (!mayReread)
        return true;
    Job* job = m_job;
    bool needed = job->stake_ave != 1 || (m_routine == 1 && job->enter_action_gps == 1);
    if (!m_data->IsGPSPointSet())
    {
        if (g_debug->IsDebugLoggingOn(128))
            g_debug->WriteDebugComment(static_cast<DebugFilter>(128),
                                       "Point marked not ready to store--taking a new reading.");
        needed = true;
    }
    if (!needed)
        return true;
    const int saved = ReadingState;
    ReadingState = 4;
    // The rover's reading: several averaged when the job asks for more than
    // one reading per point.
    if (job->stake_ave > 1)
        readingResult = TakeAveragedGNSSReading(job->stake_ave);
    else
        readingResult = m_data->TakeGPSReading(1, 2);
    if (readingResult == 1)
        m_data->MarkGPSPointSet();
    ReadingState = saved;
    if (readingResult != 1)
    {
        ClearPendingObservation();
        return false;
    }
    return true;
}

bool CZyvantView::ConfirmStakeTolerance()
{
    // Only the stake routines ask about the distance to their target; they
    // hold no target until a stakeout has started.
    return false;
}

bool CZyvantView::CheckErrorsAndBlunders(bool fromGPS, char* note, int noteSize, int& result)
{
    return ErrorAndBlunderDetection(this, fromGPS, &result, note, noteSize, m_data_aux, true, false);
}

void CZyvantView::ClearPendingObservation()
{
    m_pending_observation = false;
    m_pending_index = -1;
}

int CZyvantView::CheckPointBeforeStore(bool fromGPS, PointIdDesc& point, double& newHeight)
{
    Job* job = m_job;
    double height = kNoHeight;
    GetPointFromBar(&point, &height, 0, 0);
    if (!point.HasName() || point.IsNameEmpty())
    {
        if (m_routine == 7)
            return -1;
        ShowResourceMessage(1398, 141);
        ClearPendingObservation();
        DropPendingRawText();
        return 0;
    }
    if (m_routine != 7 && m_asked_duplicate_average == 0 && fromGPS && job->use_special_store_pt_avg != 0)
    {
        double e = 0, n = 0, z = 0;
        if (job->GetCrdFile().GetPointCoordinates(point, e, n, z))
        {
            m_asked_duplicate_average = -1;
            const unsigned text = job->use_special_store_pt_avg_duplicate != 0 ? 11366 : 15231;
            const int answer =
                ShowMessageBox(GetParentFrame() != nullptr ? GetParentFrame()->m_hWnd : nullptr,
                               String::FromResource(text).c_str(), String::FromResource(1370).c_str(),
                               MB_YESNO | MB_ICONQUESTION);
            if (answer == IDYES)
                job->use_special_store_pt_avg = 0;
            else
                job->hgtdsc_prompt_on_save = 1;
        }
    }
    if (m_routine != 7 && job->hgtdsc_prompt_on_save != 0)
    {
        // The height and description prompt is a screen of the stakeout
        // half of the view; without it the point is not stored unasked.
        ShowNotInThisBuild(23014);
        ClearPendingObservation();
        DropPendingRawText();
        return 0;
    }
    newHeight = kNoHeight;
    return 1;
}
