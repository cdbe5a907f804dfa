// From an empty main screen to an open job with its instrument: the
// start-up, the working and control jobs, and the first connection.
#include <basekit/DebugLog.h>
#include <cctype>
#include <core/data/Data.h>
#include <core/instruments/DeviceManager.h>
#include <core/instruments/GPSDriverController.h>
#include <core/instruments/InstrumentSelection.h>
#include <core/job/Job.h>
#include <core/points/CrdFile.h>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <platform/framework/FrameWnd.h>
#include <shell/FeatureUsageTracking.h>
#include <shell/FirstStart.h>
#include <shell/InstrumentMessages.h>
#include <shell/InstrumentStreams.h>
#include <shell/ZyvantApp.h>
#include <string>
#include <view/ZyvantView.h>

namespace
{
bool ContainsNoCase(const char* text, const char* part)
{
    if (text == nullptr)
        return false;
    std::string a(text), b(part);
    for (char& c : a)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (char& c : b)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return a.find(b) != std::string::npos;
}
} // namespace

int CZyvantView::StartUp()
{
    SetFirstView(this);
    m_stream_state = DriverStreamState{};
    SetDriverStreamState(&m_stream_state);
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    // The last job is set up; the job chooser comes with the job screens.
    delete m_job;
    m_job = nullptr;
    RecreateWorkingJob();
    ResetJobState(0);
    delete m_control_job;
    m_control_job = nullptr;
    OpenControlJob(0);
    CheckJobOnStartup();
    if (m_job != nullptr)
        m_point_id_limit = m_job->GetCrdFormatKind(false) == 2 ? 255 : 31;
    // The receiver connected at start streams positions for the read-outs.
    if (DeviceManager::Instance().HasGPSController() && InstrumentSelection::Current().IsGNSSMode())
        SwitchInstrumentStream(DeviceManager::Instance().GetGPSController(), 1);
    if (GetParentFrame() != nullptr)
        ::SetActiveWindow(GetParentFrame()->m_hWnd);
    DrawNow();
    m_starting = 0;
    if (FeatureUsageTracking* record = GetSessionRecord())
        record->StartSession();
    return 1;
}

void CZyvantView::RecreateWorkingJob()
{
    Job* old = m_job;
    m_job = new Job(CurrentJobKind);
    SetOpenJob(m_job);
    delete old;
}

void CZyvantView::ResetJobState(int)
{
    // The stake records, map selections and two-point records come with the
    // stakeout and map screens; the working job's state is its own.
}

void CZyvantView::ReloadJob()
{
    delete m_job;
    m_job = nullptr;
    RecreateWorkingJob();
    ResetJobState(1);
}

int CZyvantView::OpenControlJob(int)
{
    const char* name = m_job != nullptr ? m_job->GetControlFile() : nullptr;
    if (name == nullptr || name[0] == '\0')
    {
        delete m_control_job;
        m_control_job = nullptr;
        return 0;
    }
    delete m_control_job;
    m_control_job = new Job(ControlJobKind);
    m_control_job->SetCoordinateFilePath(name);
    m_control_job->UpdateJobName(true, name);
    return 0;
}

bool CZyvantView::GetJobCrdFileName(Job* job, const char* baseName, char* destination, int size)
{
    if (destination == nullptr || size <= 0)
        return false;
    std::string base =
        baseName != nullptr ? baseName : (job != nullptr && job->GetJobName() ? job->GetJobName() : "");
    const char* current = job != nullptr ? job->GetCoordinateFilePath() : nullptr;
    const std::string name = base + (ContainsNoCase(current, ".crdb") ? ".crdb" : ".crd");
    if (static_cast<int>(name.size()) >= size)
    {
        destination[0] = '\0';
        return false;
    }
    std::memcpy(destination, name.c_str(), name.size() + 1);
    return true;
}

bool CZyvantView::OpenJob(int, int, int, int, const char*)
{
    // Choosing another job belongs to the job screens.
    ShowNotInThisBuild(431);
    return false;
}

void CZyvantView::ApplyJobFile(const char*, int, int) {}

void CZyvantView::OnOpenJob()
{
    m_routine = 0;
    OpenJob(1, 0, 0, -1, nullptr);
}

void CZyvantView::CheckJobOnStartup()
{
    // The job settings sheet and the attribute questions come with the job
    // screens; a new job starts with its factory settings.
}

void CZyvantView::CheckNewJobSetup(int, int) {}

int CZyvantView::PromptNewJobAttributes()
{
    if (m_job == nullptr)
        return 0;
    std::error_code ec;
    const std::string raw = m_job->GetRawFilePath();
    return !raw.empty() && std::filesystem::exists(raw, ec) ? 0 : 1;
}

void CZyvantView::StoreStartPoint(const CrdPoint*) {}

ErrorID CZyvantView::initCommOnStartup(CWnd*)
{
    LogFunctionEntryExit scope(static_cast<DebugFilter>(0x20000000), "CZyvantView::initCommOnStartup");
    if (m_job == nullptr)
        return 0;
    if (InstrumentSelection::Current().IsGNSSMode())
    {
        if (g_debug->IsDebugLoggingOn(128))
            g_debug->WriteDebugComment(static_cast<DebugFilter>(128),
                                       "Calling EstablishFirstReceiverConnection");
        return ConnectSelectedGNSSReceiver(nullptr);
    }
    return 0;
}
