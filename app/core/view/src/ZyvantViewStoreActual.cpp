// StoreActual: the one routine through which the main view stores the reading
// it has just taken. The point goes into the coordinate file first, then its
// observation records and notes into the raw file, then the routine's
// follow-up; the next point id moves on only after a store.
#include <basekit/DebugLog.h>
#include <cmath>
#include <core/data/Data.h>
#include <core/entry/PointRecords.h>
#include <core/instruments/DeviceManager.h>
#include <core/instruments/GPSDriverController.h>
#include <core/instruments/InstrumentSelection.h>
#include <core/job/Job.h>
#include <core/points/CrdFile.h>
#include <core/raw/RawRecordBuffer.h>
#include <core/util/Conversions.h>
#include <devcore/GPSAntennaHeight.h>
#include <fcntl.h>
#include <filesystem>
#include <platform/MessageBox.h>
#include <platform/framework/FrameWnd.h>
#include <shell/ZyvantMessageBox.h>
#include <unistd.h>
#include <view/StoreQualityValues.h>
#include <view/StoreValues.h>
#include <view/ZyvantView.h>

namespace
{
constexpr double kUnset = -98765432.1;

// Whether the job's raw file can take records: the point is not stored when
// its observation could not be written after it.
bool IsRawFileWritable(Job& job)
{
    const std::string path = job.GetRawFilePath();
    if (path.empty())
        return false;
    std::error_code ec;
    if (std::filesystem::exists(path, ec))
    {
        // Opened for appending and closed again: nothing of the file changes.
        if (!std::filesystem::is_regular_file(path, ec))
            return false;
        const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND);
        if (fd < 0)
            return false;
        ::close(fd);
        return true;
    }
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    return ::access(folder.empty() ? "." : folder.c_str(), W_OK) == 0;
}
} // namespace

bool CZyvantView::ConfirmStoreAgainstSetup()
{
    // Only total-station shots are compared with the last stored point; a
    // GNSS store always goes on.
    Job* job = m_job;
    if (job == nullptr || m_data == nullptr || !InstrumentSelection::Current().IsTotalStationMode() ||
        m_routine == 7 || job->bWarnDuplicateShot == 0)
        return true;
    const Point shot = m_data->GetForTSPointStorage_xyz();
    const CrdPoint& current = job->GetCrdFile().GetLastStored();
    if (std::fabs(shot.y - current.GetEast()) > 0.01 || std::fabs(shot.x - current.GetNorth()) > 0.01 ||
        std::fabs(shot.z - current.GetElevation()) > 0.01)
        return true;
    std::wstring text = String::FromResource(12973).c_str();
    text += L" ";
    text += String::FromResource(12999).c_str();
    CWnd* frame = GetParentFrame();
    return ShowMessageBox(frame != nullptr ? frame->m_hWnd : nullptr, text.c_str(),
                          String::FromResource(1370).c_str(), MB_YESNO | MB_ICONQUESTION) == IDYES;
}

int CZyvantView::GetRoutineTitleId() const
{
    switch (m_routine)
    {
    case 2:
    case 3:
    case 6:
        return 661;
    case 5:
        return 655;
    case 7:
        return 451;
    case 11:
        return 449;
    case 14:
        return 340;
    case 17:
        return 2823;
    case 23:
        return 2823;
    case 18:
        return 712;
    case 20:
        return 448;
    case 21:
        return 469;
    default:
        return 1153;
    }
}

void CZyvantView::ShowResourceMessage(unsigned textId, unsigned captionId)
{
    PlayAlertSound(0);
    CWnd* frame = GetParentFrame();
    ShowMessageBox(frame != nullptr ? frame->m_hWnd : nullptr, String::FromResource(textId).c_str(),
                   String::FromResource(captionId).c_str(), MB_OK | MB_ICONEXCLAMATION);
}

void CZyvantView::ResetPointHolders()
{
    m_store_east = m_store_north = m_store_elevation = 0.0;
    ClearPendingObservation();
}

String CZyvantView::StoreNoticeText(bool gnss, int* milliseconds) const
{
    (void)gnss;
    if (milliseconds != nullptr)
        *milliseconds = 500;
    String text = String::FromResource(23010);
    return text;
}

void CZyvantView::StoreActual(const StoreRequest& request, PointIdDesc* point, StoreOutcome& outcome)
{
    // 1. Guard: nothing to store, or the user declined.
    if (point == nullptr)
    {
        outcome.result = -2;
        return;
    }
    if (!ConfirmStoreAgainstSetup())
    {
        outcome.result = -2;
        return;
    }
    Job* job = m_job;
    if (job == nullptr)
    {
        outcome.result = 0;
        return;
    }
    CrdFile& crd = job->GetCrdFile();
    const bool gnss = request.gnss;
    const int routine = m_routine;
    GetRoutineClass(routine);

    // 2. Preparation.
    StoreQualityValues quality;
    int result = 1;
    bool stored = false;
    std::string storedId;

    // 3. Coordinate store.
    if (request.storeToFile != 0)
    {
        if (!IsRawFileWritable(*job))
        {
            // The observation could not follow the point: nothing is stored.
            ShowResourceMessage(23011, 141);
            outcome.result = -2;
            return;
        }
        // 3.1 The antenna height is noted whenever it changed.
        if (gnss && m_data_aux->GetLatitude() != 0.0 && DeviceManager::Instance().HasGPSController())
        {
            const GPSAntennaHeight& antenna =
                DeviceManager::Instance().GetGPSController()->GetGPSControllerSettings().m_antenna;
            const double entered = MetersToFeet(antenna.UserEnteredARPToGround(), job->is_metric);
            if (entered != m_written_antenna_height)
            {
                const ErrorID written = job->WriteRodHeightRecord(
                    entered, antenna.GetSlant(), MetersToFeet(antenna.APCToGround(), job->is_metric), false,
                    false);
                if (written == ERR_OK)
                    m_written_antenna_height = entered;
                else
                    ReportRawWriteFailure();
            }
        }
        // 3.3 A job without heights stores none.
        if (job->isEnv3D == 0)
            m_store_elevation = 0.0;
        // 3.4 The store call, after the reading's observation went into the
        // job.
        m_data_aux->StoreReadingInJob();
        crd.SetNextName(point->GetNameChars());
        int32_t kept = 0;
        if (!gnss && TSShotKind == 10)
            result = 1;
        else if (routine == 7 && gnss)
        {
            const int sound = (m_auto_type == 1 && job->auto_valTime <= 1.0) ? 0 : 1;
            result = job->StoreCoordinates(m_store_east, m_store_north, m_store_elevation, point, sound, 2,
                                           &kept, 1);
        }
        else if (TSShotKind == 6 && !gnss)
            result =
                job->StoreCoordinates(m_store_east, m_store_north, m_store_elevation, point, 1, 0, &kept, 1);
        else if (GetStakeListMode() == 1)
            result =
                job->StoreCoordinates(m_store_east, m_store_north, m_store_elevation, point, 1, 0, &kept, 1);
        else
        {
            result =
                job->StoreCoordinates(m_store_east, m_store_north, m_store_elevation, point, 1, 4, &kept, 1);
            if (result == 1)
            {
                const CrdPoint& current = crd.GetLastStored();
                m_store_east = current.GetEast();
                m_store_north = current.GetNorth();
                m_store_elevation = current.GetElevation();
            }
        }
        if (result == 1)
        {
            // 3.7 The stored id and description, and the reading's quality.
            const CrdPoint& current = crd.GetLastStored();
            storedId = current.HasName() ? current.GetNameChars() : point->GetNameChars();
            outcome.id = String(storedId.c_str());
            outcome.description = String(point->GetDescChars() != nullptr ? point->GetDescChars() : "");
            GetStoreQualityValues(quality);
            if (gnss)
            {
                // 3.8 The GNSS records.
                WriteGNSSStoreRecords(request, *point, storedId.c_str());
                // The reading is used up: the next store takes a fresh one.
                if (request.keepReading == 0)
                    m_data->m_gps_storage_set = 0;
            }
            else
                WriteTSStoreRecords(request, *point, storedId.c_str());
            stored = true;
            if (routine != 7)
            {
                int shown = 0;
                m_status_line = StoreNoticeText(gnss, &shown);
            }
        }
    }

    // 5. The cross-section routine keeps its section points, also when the
    // store failed.
    if (routine == 21 && job->xs_store_cutsheet == 1)
        AppendCrossSectionPointFile();

    // 6. The stored point.
    outcome.stored = stored;

    if (result != 1)
    {
        // 8. A refused store leaves no note of its codes behind.
        ClearPendingRawNote();
    }

    // 9. Messages, or the next point id.
    if (result == 0)
        ShowResourceMessage(129, 141);
    else if (result == -1)
        ShowResourceMessage(130, 141);
    else if (result == 1 && request.storeToFile != 0)
    {
        // The next id moves on only after a store that went into the file;
        // a refused or failed store keeps it for the next try.
        job->FindNextFreePointName();
    }
    outcome.result = result;
}

void CZyvantView::GetStoreQualityValues(StoreQualityValues& values) const
{
    const Data& reading = *m_data_aux;
    const GPSReading& block = reading.PositionBlock();
    const int unit = m_job != nullptr ? m_job->is_metric : 1;
    values.firstPrecision = MetersToFeet(block.m_north_precision, unit);
    values.secondPrecision = MetersToFeet(block.m_east_precision, unit);
    values.horizontalPrecision = MetersToFeet(block.m_horizontal_precision, unit);
    values.verticalPrecision = MetersToFeet(block.m_vertical_precision, unit);
    values.correctionAge = block.m_correction_age;
    values.solutionStatus = static_cast<int32_t>(block.m_solution_type);
    values.correctionSource = 0;
    values.hdop = block.m_hdop;
    values.vdop = block.m_vdop;
    values.gdop = block.m_gdop;
    values.pdop = std::sqrt(values.hdop * values.hdop + values.vdop * values.vdop);
    values.tdop = (values.gdop <= 0.0 || values.pdop <= 0.0)
                      ? 0.0
                      : std::sqrt(std::fabs(values.gdop * values.gdop - values.pdop * values.pdop));
    values.satellites = block.m_sats_used;
    values.east = m_store_east;
    values.north = m_store_north;
    values.elevation = m_store_elevation;
    values.solutionDetail = block.m_word_after_solution_type;
}
