// Store by interval (routine 7): points stored without a key press, by time,
// by the distance walked since the last stored point, or by level set, where
// the least tilted reading of a spell of holding the pole level is stored.
#include <basekit/DebugLog.h>
#include <basekit/Thread.h>
#include <cmath>
#include <core/data/Data.h>
#include <core/entry/PointRecords.h>
#include <core/instruments/DeviceManager.h>
#include <core/instruments/GPSDriverController.h>
#include <core/instruments/InstrumentSelection.h>
#include <core/job/Job.h>
#include <core/points/CrdFile.h>
#include <core/util/Conversions.h>
#include <devcore/PositionMessage.h>
#include <platform/Clock.h>
#include <platform/MessageBox.h>
#include <platform/Window.h>
#include <platform/framework/FrameWnd.h>
#include <shell/MainScreenBars.h>
#include <shell/ZyvantMessageBox.h>
#include <view/AutoByIntervalState.h>
#include <view/ErrorAndBlunderDetection.h>
#include <view/StoreValues.h>
#include <view/ZyvantView.h>

AutoByIntervalStateRecord AutoByIntervalState;

namespace
{
constexpr int kRunning = 61233;
constexpr int kPaused = 61254;

void Log(unsigned filter, const char* text)
{
    if (g_debug->IsDebugLoggingOn(static_cast<DebugFilter>(filter)))
        g_debug->WriteDebugComment(static_cast<DebugFilter>(filter), "%s", text);
}

// The last stored point back at 0, 0, 0.
void ResetLastStored(Job& job)
{
    const_cast<CrdPoint&>(job.GetCrdFile().GetLastStored()).SetCoordinates(0.0, 0.0, 0.0);
}

unsigned long Elapsed(unsigned long from, unsigned long to)
{
    return to >= from ? to - from : from - to;
}
} // namespace

double PoleIncline(double tiltX, double tiltY)
{
    return std::acos(std::cos(tiltX) * std::cos(tiltY));
}

int CZyvantView::GetAutoType() const
{
    return m_job != nullptr ? m_job->auto_type : 0;
}

void CZyvantView::OnAutoByInterval()
{
    // The instrument must answer before the settings are asked for.
    const bool gnss = InstrumentSelection::Current().IsGNSSMode();
    PositionDriverController* controller = DeviceManager::Instance().GetController(gnss);
    if (controller == nullptr || !controller->HasDriver())
        return;
    DrawNow(true, false);
    m_auto_type = 0;
    // The settings screen of the routine belongs to the general screens.
    ShowNotInThisBuild(451);
}

void CZyvantView::StartAutoByInterval()
{
    Job* job = m_job;
    if (job == nullptr)
        return;
    if (job->isEnv3D == 0)
        job->auto_valZ = 0.0;
    ResetLastStored(*job);
    SetRoutine(7);
    GetRoutineClass(7);
    GNSSStoreKind = 1;
    PointWriteFailed = 0;
    StoreFailureLatch = 0;
    m_auto_type = GetAutoType();
    GNSSStoreKind = 5;
    if (m_auto_type == 1 || m_auto_type == 2)
        AutoByIntervalState.lastStoreTime = 0.0;
    AutoByIntervalState.refreshCounter = 0;
    AutoByIntervalState.pointsStored = 0;
    const bool gnss = InstrumentSelection::Current().IsGNSSMode();
    if (AutoByInterval(gnss, gnss) != -55)
        SetInstrumentButtonCommand(gnss ? 1 : 2, kRunning);
}

int CZyvantView::AutoByInterval(bool gnss, bool gnssButton)
{
    LogFunctionEntryExit scope(static_cast<DebugFilter>(1u << 29), "CZyvantView::AutoByInterval Timer");
    AutoByIntervalStateRecord& state = AutoByIntervalState;
    Job* job = m_job;
    if (job == nullptr || m_data == nullptr)
        return 0;
    double now = static_cast<double>(TickCount());
    if (m_auto_type == 1 && now < state.lastStoreTime)
        state.lastStoreTime = now;

    const int status = UpdateInstrumentStatus(1, gnss, false);
    state.refreshCounter = state.refreshCounter >= 4 ? 0 : state.refreshCounter + 1;
    if (status != 1 || !HasTopBar())
        return status;
    const int index = gnssButton ? 1 : 2;

    int result = status;
    int stored = 0;
    const CrdPoint& last = job->GetCrdFile().GetLastStored();
    if (m_auto_type == 1)
    {
        if (GetInstrumentButtonCommand(index) == kPaused)
        {
            state.lastStoreTime = 0.0;
            return 1;
        }
        if (!(state.lastStoreTime + job->auto_valTime * 1000.0 <= now || state.lastStoreTime == 0.0))
            return status;
        stored = OnStoreStore(gnss);
        if (stored == -55)
            return -55;
        if (stored == -1)
        {
            state.lastStoreTime = 0.0;
            result = 3;
        }
        else
        {
            result = 2;
            state.lastStoreTime = now;
        }
    }
    else if (m_auto_type != 2)
    {
        const Point reading = m_data->GetForPointStorage_xyz(gnss);
        const double hd = std::hypot(reading.x - last.GetNorth(), reading.y - last.GetEast());
        const double vd = std::fabs(reading.z - last.GetElevation());
        if (GetInstrumentButtonCommand(index) == kPaused)
        {
            ResetLastStored(*job);
            return 1;
        }
        if (!((job->auto_valXY > 0.0 && hd >= job->auto_valXY) ||
              (job->auto_valZ > 0.0 && vd >= job->auto_valZ)))
            return status;
        Log(128, "Storing point in ABI by distance");
        stored = OnStoreStore(gnss);
        if (stored == -55)
            return -55;
        if (stored == -1)
        {
            ResetLastStored(*job);
            result = 3;
        }
        else
            result = 2;
    }
    else
    {
        if (!gnss)
            return status;
        if (!state.levelSetUp)
        {
            state.levelSetUp = true;
            state.levelStartTime = Uclock();
            state.bestReading = GPSRawPoint();
        }
        Log(1, "AutoByInterval: Level");
        int checked = 0;
        const bool ok = ErrorAndBlunderDetection(this, gnss, &checked, nullptr, 0, m_data, false, true);
        if (!ok)
            Log(1, "ErrorAndBlunderDetection failed");

        const double tiltX = m_data->TiltX;
        const double tiltY = m_data->TiltY;
        const int tiltStatus = static_cast<int>(static_cast<double>(m_data->TiltStatus));
        GPSDriverController* receiver = DeviceManager::Instance().GetGPSController();
        const double tolerance = receiver != nullptr ? receiver->GetGPSControllerSettings().tol_tilt : 0.0;
        const Point reading = m_data->GetForPointStorage_xyz(gnss);
        const double hd = std::hypot(reading.x - last.GetNorth(), reading.y - last.GetEast());
        const double vd = std::fabs(reading.z - last.GetElevation());
        bool passed = false;
        if (!m_data->AreTiltAnglesPresent() && tiltStatus >= 0 && tiltStatus <= 2)
            passed = false;
        else if (m_data->IsTiltBeyondTolerance(gnss))
            passed = false;
        else
            passed = hd >= job->auto_valDistTol || vd >= job->auto_valDistTol;
        if (!passed)
        {
            Log(1, "either TILT or DIST tol failed");
            state.levelStartTime = Uclock();
            state.firstDistance = -1.0;
            return status;
        }
        if (!ok)
            return status;
        Log(1, "Tilt and Dist tol passed");
        if (state.firstDistance == -1.0)
        {
            Log(1, "First reading of level set");
            state.firstDistance = hd;
            state.bestReading = m_data->m_raw_point;
        }
        else
        {
            const double old =
                PoleIncline(state.bestReading.m_reading.m_tilt[0], state.bestReading.m_reading.m_tilt[1]);
            const double incline = PoleIncline(tiltX, tiltY);
            if (incline < old)
            {
                if (g_debug->IsDebugLoggingOn(static_cast<DebugFilter>(1)))
                    g_debug->WriteDebugComment(
                        static_cast<DebugFilter>(1),
                        "new least-tilt reading selected! OLD INCLINE:%.14f NEW INCLINE:%.14f", old, incline);
                state.bestReading = m_data->m_raw_point;
            }
        }
        if (static_cast<double>(Elapsed(state.levelStartTime, Uclock())) <= job->auto_valTimeTol * 1000.0)
            return status;
        Log(128, "Time Tolerance passed!");
        if (state.firstDistance != -1.0 && std::fabs(state.firstDistance - hd) > 3.0 * tolerance)
        {
            Log(128, "Unexpected movement detected, abandon readings and refresh");
            state.levelStartTime = Uclock();
            state.firstDistance = -1.0;
            return status;
        }
        Log(1, "All tests passed, store point");
        const String name =
            receiver != nullptr && receiver->HasDriver() ? receiver->GetDriver()->GetName() : String();
        m_data->SetRawGPSMessage(GPSPositionMessage(state.bestReading, name, false));
        const int converted = m_data->lat_to_local(1, true);
        if (converted == 1)
            stored = OnStoreStore(gnss);
        else
        {
            if (g_debug->IsDebugLoggingOn(static_cast<DebugFilter>(1)))
                g_debug->WriteDebugComment(static_cast<DebugFilter>(1), "lat_to_local failed read_stat = %d",
                                           converted);
            stored = 0;
        }
        if (stored == -55)
            return -55;
        if (stored == -1)
        {
            ResetLastStored(*job);
            result = 3;
        }
        else
            result = 2;
    }

    // Counting.
    if (stored == 1 && result == 2)
        ++state.pointsStored;
    if (job->auto_maxstop == 1 && job->auto_maxstop_pts <= state.pointsStored)
    {
        Log(128, "Exit routine -- max points");
        wchar_t text[256];
        std::swprintf(text, 256, L"%ls %d", String::FromResource(3173).c_str(), job->auto_maxstop_pts);
        ShowMessageBox(GetParentFrame() != nullptr ? GetParentFrame()->m_hWnd : nullptr, text, L"", MB_OK);
        result = 4;
    }
    return result;
}
